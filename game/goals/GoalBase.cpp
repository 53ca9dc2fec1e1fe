/*
 * Holds what the goal kinds share: the met test and its sound, the owned trigger goal, the saved
 * record and the label texts. Update stores the result of CheckIfMet and then updates a trigger
 * goal that is not yet met. Labels run from a kind's GoalLabel through BuildLabel, which picks a
 * custom or stock text, appends phrases, settles the value order and lets Goal_Format print it.
 * Save and LoadRecord walk the same layout and reach the kind's data through GetWordFields, so a
 * kind lists its fields once for size, reading and writing.
 */
#include "game/goals/GoalBase.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include "MacUtils/Win32/Win32.h"

#include "cpp/UtilsText.h"
#include "game/goals/GoalMgr.h"
#include "game/goals/GoalTown.h"
#include "game/levels/LevelMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/House.h"
#include "game/town/HouseData.h"
#include "game/town/TownRecord.h"
#include "lib/VekStd/VekFormat.h"

// Room for a text of a key and a phrase behind it.
#define GOAL_FORMAT_SIZE (VEK_TEXT_MAX + 2 + GOAL_NAME_SIZE + 16)

CGoalBase::CGoalBase()
{
    m_pTriggerGoal = nullptr;
    // Set here and not in Clear, so the owner survives Term and a load.
    m_pOwner = nullptr;
    CGoalBase::Clear();
}

CGoalBase::~CGoalBase()
{
    DeleteTrigger();
}

void CGoalBase::Term()
{
    // Must come before Clear, which nulls the pointer without deleting and would leak the trigger
    // goal.
    DeleteTrigger();
    Clear();
}

void CGoalBase::Clear()
{
    m_bMet = false;
    m_bHidden = false;
    m_pTriggerGoal = nullptr;
    m_dwRevealTimer = 0;
    m_dwRevealTime = 0;
}

void CGoalBase::DeleteTrigger()
{
    delete m_pTriggerGoal;
    m_pTriggerGoal = nullptr;
}

int CGoalBase::GetGoalIndex() const
{
    return m_pOwner ? m_pOwner->GetGoalIndex(this) : GoalTown().GetGoalIndex(this);
}

void CGoalBase::UpdateRevealTimer()
{
    // Comparing first keeps the unsigned subtraction from wrapping: 10 ms left and a frame of 16
    // ms give 0, not a huge number.
    if (m_dwRevealTimer > g_dwDeltaTime)
        m_dwRevealTimer -= g_dwDeltaTime;
    else
        m_dwRevealTimer = 0;
}

bool CGoalBase::Update(bool bSound)
{
    bool bMet = CheckIfMet();
    bool bChanged = bMet != m_bMet;
    m_bMet = bMet;
    if (bChanged && bSound && !m_bHidden)
        GoalTown().PlayCue(bMet ? "BarSounds_GoalCheck" : "BarSounds_GoalUncheck");
    // A met trigger goal is no longer tested.
    if (m_pTriggerGoal && !m_pTriggerGoal->IsMet())
        m_pTriggerGoal->Update(false);
    // A change of the trigger goal is not reported here; callers see it through IsTriggerMet.
    return bChanged;
}

bool CGoalBase::GetCustomLabelString(char* pOut, size_t nSize)
{
    if (!pOut || nSize == 0)
        return false;
    CGoalTown& town = GoalTown();
    if (town.GetTrack() != LEVELTRACK_CAREER || town.GetPlayMode() != LEVELMODE_CAREER)
        return false;
    int nIndex = GetGoalIndex();
    if (nIndex < 0)
        return false;
    char szKey[64];
    // Slots count from 0 but keys from 1: slot 0 on level 12 reads "VIS_GOAL_1_LEVEL_12".
    std::snprintf(szKey, sizeof(szKey), "VIS_GOAL_%i_LEVEL_%i", nIndex + 1, town.GetLevel());
    char szText[GOAL_LABEL_SIZE];
    if (!VekInfoLoadString(szKey, szText, sizeof(szText), nullptr) || !szText[0])
        return false;
    Vek_StrCopy(pOut, nSize, szText);
    return true;
}

// Appends " " and the key's text printed with the value, '%' doubled when
// the whole is a format still.
static void AppendPhrase(char* pFmt, size_t nSize, const char* pKey, int nValue, bool bDouble)
{
    char szText[GOAL_NAME_SIZE];
    VekInfoLoadString(pKey, szText, sizeof(szText), "");
    char szPhrase[GOAL_LABEL_SIZE];
    // If the phrase cannot be formatted, just the blank is appended.
    if (Vek_Format(szPhrase, sizeof(szPhrase), szText, nValue) < 0)
        szPhrase[0] = 0;
    size_t n = std::strlen(pFmt);
    // Keeps the last byte free for the terminator; characters that do not fit are dropped.
    auto put = [&](char c)
    {
        if (n + 1 < nSize)
            pFmt[n++] = c;
    };
    put(' ');
    for (const char* p = szPhrase; *p; p++)
    {
        // A '%' is written only with its double.
        bool bTwice = bDouble && *p == '%';
        // A lone '%' at the cut would start a conversion when the whole is formatted later. With
        // nSize 10 and n 8 the pair would fill bytes 8 and 9 and leave no room for the terminator,
        // so copying stops; at n 7 it still fits.
        if (bTwice && n + 2 >= nSize)
            break;
        put(*p);
        if (bTwice)
            put('%');
    }
    pFmt[n] = 0;
}

bool CGoalBase::AddNeededStringIfNeeded(char* pFmt, size_t nSize, int nTarget, int nNeeded)
{
    // A target of 5 with 2 needed gets the phrase; with 5 needed nothing has been done yet, and
    // with 0 or less the target is reached, so neither gets it.
    if (!pFmt || nSize == 0 || nTarget == 1 || nNeeded <= 0 || nNeeded == nTarget)
        return false;
    AppendPhrase(pFmt, nSize, "VIS_GOAL_BASE_1", nNeeded, true);
    return true;
}

bool CGoalBase::AddMoreNeededStringIfNeeded(char* pFmt, size_t nSize, int nValue)
{
    if (!pFmt || nSize == 0 || nValue == 0)
        return false;
    AppendPhrase(pFmt, nSize, "VIS_GOAL_BASE_2", nValue, true);
    return true;
}

bool CGoalBase::BuildLabel(char* pOut, const GoalLabel& l)
{
    if (!pOut)
        return false;
    char szFmt[GOAL_FORMAT_SIZE];
    bool bCustom = l.bCustom && GetCustomLabelString(szFmt, sizeof(szFmt));
    // Runs at most twice: once with the custom text, if there is one, and once with the stock text
    // when the custom one does not match its values. The second pass starts from a fresh copy of
    // the stock text, so phrases appended in the first are not repeated.
    for (;;)
    {
        const GoalValue* pValues = l.pValues;
        int nValues = l.nValues;
        GoalValue target = GoalInt(l.nTarget);
        int aOrder[3] = {0, 1, 2};
        const int* pOrder = nullptr;
        if (bCustom && l.bCustomTargetOnly)
        {
            // Here the text is formatted with the target as its sole value, and both phrases and
            // value order are skipped.
            pValues = &target;
            nValues = 1;
        }
        else
        {
            if (!bCustom)
                vkfstrncpy(szFmt, sizeof(szFmt), l.pKey);
            // The phrases go in before formatting and become part of the format, which is why
            // their '%' are doubled.
            if (l.bPhrase)
                AddNeededStringIfNeeded(szFmt, sizeof(szFmt), l.nTarget, l.nNeeded);
            if (l.bMorePhrase)
                AddMoreNeededStringIfNeeded(szFmt, sizeof(szFmt), l.nMore);
            if (l.pCountKey && l.nCount > 0)
                AppendPhrase(szFmt, sizeof(szFmt), l.pCountKey, l.nCount, true);
            if (l.pNames)
            {
                // A custom text has no order word looked up for it; it must take its values in the
                // default order.
                const char* pWord =
                    bCustom ? l.pDefaultOrder : Goal_GetOrderWord(l.pKey, l.pDefaultOrder);
                Goal_ParseOrder(pWord, l.pNames, nValues, l.pDefaultOrder, aOrder);
                pOrder = aOrder;
            }
        }
        if (Goal_Format(pOut, szFmt, pValues, nValues, pOrder))
            return true;
        // Goal_Format has already emptied the buffer, and the label still counts as built.
        if (!bCustom)
            return true; // the empty label
        bCustom = false;
    }
}

bool CGoalBase::BuildCopiedLabel(char* pOut, const char* pKey, const char* pPhraseKey, int nCount)
{
    if (!pOut)
        return false;
    char szText[GOAL_FORMAT_SIZE];
    if (!GetCustomLabelString(szText, sizeof(szText)))
        vkfstrncpy(szText, sizeof(szText), pKey);
    // No doubling here, as the text is copied and never run through a formatter; a doubled '%'
    // would show up on screen.
    if (pPhraseKey && nCount > 0)
        AppendPhrase(szText, sizeof(szText), pPhraseKey, nCount, false);
    Vek_StrCopy(pOut, GOAL_LABEL_SIZE, szText);
    return true;
}

const char* CGoalBase::GetHouseTypeName(int nType, bool bPlural)
{
    return HD_GetHouseTypeName(nType, bPlural);
}

const char* CGoalBase::GetHouseModelName(int nModel, bool bPlural, bool bGenericHouse)
{
    static char sName[GOAL_NAME_SIZE];
    sName[0] = 0;
    if (!CHouse::IsValidModel(nModel))
        return sName;
    if (nModel != HOUSEMODEL_LOT)
    {
        const char* p = bPlural ? HD_GetPluralNameForModel(nModel) : HD_GetNameForModel(nModel);
        return p ? p : sName;
    }
    // The lot model stands for any house in labels that ask for it; without bGenericHouse the name
    // stays empty.
    if (bGenericHouse)
        VekInfoLoadString(bPlural ? "VIS_HOUSES" : "VIS_HOUSE", sName, sizeof(sName), "");
    return sName;
}

size_t CGoalBase::GetRecordSize() const
{
    // Three words and no trigger goal take 20 + 12 = 32 bytes. A trigger goal of one word adds 4
    // for its type and 24 for its record, 60 in all.
    size_t n = GOAL_BASE_RECORD_SIZE + 4 * (size_t)GetNumWords();
    if (m_pTriggerGoal)
        n += 4 + m_pTriggerGoal->GetRecordSize();
    return n;
}

unsigned char* CGoalBase::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    // Nothing is bounds-checked here, so the buffer must hold GetRecordSize() bytes. The order of
    // the writes has to match the reads in LoadRecord.
    p = Town_PutInt(p, m_bMet ? 1 : 0);
    p = Town_PutInt(p, m_bHidden ? 1 : 0);
    p = Town_PutWord(p, m_dwRevealTimer);
    p = Town_PutWord(p, m_dwRevealTime);
    p = Town_PutInt(p, m_pTriggerGoal ? 1 : 0);
    // The trigger goal's type and record sit between the base record and this goal's own words.
    if (m_pTriggerGoal)
    {
        p = Town_PutInt(p, m_pTriggerGoal->GetType());
        p = m_pTriggerGoal->Save(p);
    }
    int aWords[4] = {0, 0, 0, 0};
    GetWords(aWords);
    for (int i = 0; i < GetNumWords(); i++)
        p = Town_PutInt(p, aWords[i]);
    return p;
}

const unsigned char* CGoalBase::Load(const unsigned char* p, const unsigned char* pEnd)
{
    if (!p || !pEnd || pEnd < p)
        return nullptr;
    return LoadRecord(p, pEnd, true);
}

const unsigned char* CGoalBase::LoadRecord(const unsigned char* p, const unsigned char* pEnd,
                                           bool bTrigger)
{
    auto left = [&](size_t n) { return (size_t)(pEnd - p) >= n; };
    if (!left(GOAL_BASE_RECORD_SIZE))
    {
        Town_LoadFailed("goal: record cut short");
        return nullptr;
    }
    // All values are read into locals, and the goal is left alone until the last check has passed.
    // On an early return the unique_ptr frees a trigger goal already made.
    bool bMet = Town_GetWord(p) != 0;
    bool bHidden = Town_GetWord(p) != 0;
    unsigned dwTimer = Town_GetWord(p);
    unsigned dwTime = Town_GetWord(p);
    bool bHasTrigger = Town_GetWord(p) != 0;
    std::unique_ptr<CGoalBase> pTrigger;
    if (bHasTrigger)
    {
        if (!bTrigger)
        {
            Town_LoadFailed("goal: a trigger goal holds a trigger goal");
            return nullptr;
        }
        if (!left(4))
        {
            Town_LoadFailed("goal: record cut short");
            return nullptr;
        }
        int nType = Town_GetInt(p);
        pTrigger.reset(CGoalMgr::CreateGoalObjectFromType(nType));
        if (!pTrigger)
        {
            Town_LoadFailed("goal: trigger type %d is no goal type", nType);
            return nullptr;
        }
        // Passing false refuses a further trigger goal, so damaged data cannot drive the recursion
        // deeper than one level. The inner call has already reported its failure.
        p = pTrigger->LoadRecord(p, pEnd, false);
        if (!p)
            return nullptr;
    }
    int nWords = GetNumWords();
    int aWords[4] = {0, 0, 0, 0};
    if (!left(4 * (size_t)nWords))
    {
        Town_LoadFailed("goal: record cut short");
        return nullptr;
    }
    for (int i = 0; i < nWords; i++)
        aWords[i] = Town_GetInt(p);
    if (!AreWordsValid(aWords))
    {
        Town_LoadFailed("goal: type %d refuses its words %d %d %d %d", GetType(), aWords[0],
                        aWords[1], aWords[2], aWords[3]);
        return nullptr;
    }
    // Term deletes the old trigger goal and zeroes the fields, so it has to precede the
    // assignments. The release() then hands the new trigger goal to this goal, which deletes it
    // from now on.
    Term();
    m_bMet = bMet;
    m_bHidden = bHidden;
    m_dwRevealTimer = dwTimer;
    m_dwRevealTime = dwTime;
    m_pTriggerGoal = pTrigger.release();
    SetWords(aWords);
    return p;
}

// Fills pOrder from the word: each of its '_' parts names one value, every
// value once. False when it does not.
static bool ParseOrderWord(const char* pWord, const char* const* pNames, int nCount, int* pOrder)
{
    if (!pWord)
        return false;
    bool abUsed[3] = {false, false, false};
    int nParts = 0;
    const char* p = pWord;
    for (;;)
    {
        // With the names COUNT, NAME and APPEAL, the word "NAME_COUNT_APPEAL" gives the order 1,
        // 0, 2. Lengths are compared too, so "NAM" does not pass for NAME; case is ignored.
        size_t nLen = std::strcspn(p, "_");
        int nFound = -1;
        for (int i = 0; i < nCount; i++)
        {
            if (std::strlen(pNames[i]) == nLen && !_strnicmp(p, pNames[i], nLen))
                nFound = i;
        }
        // Refuses an unknown name, a repeated one or one part too many. pOrder may be partly
        // filled by then.
        if (nFound < 0 || abUsed[nFound] || nParts >= nCount)
            return false;
        abUsed[nFound] = true;
        pOrder[nParts++] = nFound;
        if (!p[nLen])
            break;
        p += nLen + 1;
    }
    return nParts == nCount;
}

void Goal_ParseOrder(const char* pWord, const char* const* pNames, int nCount, const char* pDefault,
                     int* pOrder)
{
    // The used flags and the callers' order array hold three entries.
    if (nCount > 3)
        nCount = 3;
    if (ParseOrderWord(pWord, pNames, nCount, pOrder) ||
        ParseOrderWord(pDefault, pNames, nCount, pOrder))
        return;
    // With both words refused the values keep their given order, and this overwrites whatever a
    // failed parse left behind.
    for (int i = 0; i < nCount; i++)
        pOrder[i] = i;
}

const char* Goal_GetOrderWord(const char* pKey, const char* pDefault)
{
    return GetVekInfoStringByID("string", pKey, "order", pDefault);
}

bool Goal_Format(char* pOut, const char* pFmt, const GoalValue* pValues, int nValues,
                 const int* pOrder)
{
    VekFmtArg aArgs[4];
    if (nValues > 3)
        nValues = 3;
    for (int i = 0; i < nValues; i++)
    {
        // pOrder[i] names the value printed at place i, not the place of value i: the order 1, 0,
        // 2 prints the second value first.
        const GoalValue& v = pValues[pOrder ? pOrder[i] : i];
        aArgs[i] = v.bText ? VekFmtArgOf(v.s) : VekFmtArgOf(v.n);
    }
    if (Vek_FormatChecked(pOut, GOAL_LABEL_SIZE, pFmt ? pFmt : "", aArgs, nValues) < 0)
    {
        pOut[0] = 0;
        return false;
    }
    return true;
}

const char* Goal_Key(char* pBuf, size_t nSize, const char* pPrefix, int n)
{
    std::snprintf(pBuf, nSize, "%s_%i", pPrefix, n);
    return pBuf;
}

void Goal_FillStarText(char* pOut, size_t nSize, const char* pPrefix, int nFirst, int nStars)
{
    if (!pOut || nSize == 0)
        return;
    pOut[0] = 0;
    if (nStars < 1 || nStars > 5)
        return;
    char szKey[64];
    // With nFirst 3, two stars read "<prefix>_4".
    vkfstrncpy(pOut, nSize, Goal_Key(szKey, sizeof(szKey), pPrefix, nFirst + nStars - 1));
}

bool CGoalCounter::Init(int nCount)
{
    // Refused before Term, so a bad count leaves the goal as it was.
    if (nCount < 0)
        return false;
    Term();
    m_nCount = nCount ? nCount : 1;
    return true;
}

bool CGoalCounter::FormatLabelString(char* pOut)
{
    char szKey[64];
    GoalValue count = GoalInt(m_nCount);
    // A count of 5 with 2 reached uses key "_2" and a shortfall of 3; past the target the
    // shortfall is negative and the phrase is left out. GoalLabel keeps bare pointers, so szKey
    // and count must live until BuildLabel returns.
    return BuildLabel(
        pOut,
        GoalLabel(Goal_Key(szKey, sizeof(szKey), GetKeyPrefix(), m_nCount == 1 ? 1 : 2), &count, 1)
            .Custom()
            .Phrase(m_nCount, m_nCount - GetCurrent()));
}

bool CGoalCounter::FormatMiniLabelString(char* pOut)
{
    char szKey[64];
    GoalValue count = GoalInt(m_nCount);
    return BuildLabel(
        pOut, GoalLabel(Goal_Key(szKey, sizeof(szKey), GetKeyPrefix(), m_nCount == 1 ? 3 : 4),
                        &count, 1));
}

int CGoalBase::GetNumWords() const
{
    int* apFields[4];
    // GetWordFields is not const because it hands out writable pointers; the cast is sound here as
    // nothing is written through them. The array limits a kind to four fields.
    return const_cast<CGoalBase*>(this)->GetWordFields(apFields);
}

void CGoalBase::GetWords(int* pWords) const
{
    int* apFields[4];
    const int n = const_cast<CGoalBase*>(this)->GetWordFields(apFields);
    for (int i = 0; i < n; ++i)
        pWords[i] = *apFields[i];
}

void CGoalBase::SetWords(const int* pWords)
{
    int* apFields[4];
    // Stores the words unchecked; LoadRecord asks AreWordsValid first, and any other caller must
    // do the same.
    const int n = GetWordFields(apFields);
    for (int i = 0; i < n; ++i)
        *apFields[i] = pWords[i];
}
