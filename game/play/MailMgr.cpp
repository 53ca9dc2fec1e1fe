// The mail deck: read from the play mode's mail file, drawn by level and
// kind, walked by the developer, kept in the game's record.
#include <climits>
#include <cstring>

#include "cpp/UtilsText.h"
#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/play/MailMgr.h"
#include "game/town/TownRandom.h"
#include "game/town/TownRecord.h"
#include "game/town/TownServices.h"
#include "lib/VekInfo/VekInfo.h"

CMailMgr g_MailMgr;

namespace
{

int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

// Decides whether a card may be drawn at random. Triggered cards are excluded, as they come
// through GetTriggeredItemForLevel.
bool IsDrawable(CMailItem& item, int nLevel, int nKind)
{
    if (item.IsUsed() || item.ExistTrigger() || nLevel < item.GetMinLevel() ||
        nLevel > item.GetMaxLevel())
        return false;
    // Chance asks for cards with the flag, any other kind except MAILKIND_ANY for cards without
    // it.
    return nKind == MAILKIND_ANY || (nKind == MAILKIND_CHANCE) == item.IsChance();
}

} // namespace

const char* Mail_GetFileName(int nPlayMode)
{
    // Every mode but endless reads the career file.
    return nPlayMode == LEVELMODE_ENDLESS ? "Mail\\EndlessMail.vkf" : "Mail\\CareerMail.vkf";
}

CMailMgr::CMailMgr()
{
    Clear();
}

CMailMgr::~CMailMgr()
{
    Term();
}

bool CMailMgr::Init()
{
    CVekInfo info;
    if (!VekLoadVekInfoTryMetaFirst(info, Mail_GetFileName(g_Level.Chosen.nMode)))
        return false;
    return InitFromVekInfo(info);
}

// Makes one card from the first element of each type. Cards that cannot be added are skipped
// without failing the call; false means there were no types at all. New cards go behind those
// already in the deck.
bool CMailMgr::InitFromVekInfo(CVekInfo& info)
{
    if (!info.GetFirstType())
        return false;
    for (CVekInfoType* pType = info.GetFirstType(); pType; pType = pType->Next())
    {
        CVekInfoElem* pElem = pType->GetFirstElem();
        if (!pElem)
            continue;
        // Clamped so the money posted and the text height cannot overflow.
        int nMoney = Clamp(pElem->GetValInt("Money", 0), -MAIL_MAX_MONEY, MAIL_MAX_MONEY);
        int nMinLevel = pElem->GetValInt("MinLevel", 0);
        int nMaxLevel = pElem->GetValInt("MaxLevel", 9999);
        // A maximum of 0 becomes 99, while a missing one has already become 9999.
        if (nMaxLevel == 0)
            nMaxLevel = 99;
        int nFontAdj = Clamp(pElem->GetValInt("FontAdj", 0), MAIL_MIN_FONTADJ, MAIL_MAX_FONTADJ);
        bool bChance = pElem->GetValInt("IsChance", 0) != 0;
        const char* pText = pElem->GetVal("Text", nullptr);
        CMailItem* pItem = AddItem(pText, nMoney, nMinLevel, nMaxLevel, nFontAdj, bChance);
        if (pItem)
            ReadMailTrigger(pItem, info, pType);
    }
    return true;
}

// Returns null for a missing text or a full deck. The card lives in the deck's own array, so
// callers must not delete it.
CMailItem* CMailMgr::AddItem(const char* pText, int nMoney, int nMinLevel, int nMaxLevel,
                             int nFontAdj, bool bChance)
{
    if (!pText || m_nNumItems >= MAILMGR_MAX_ITEMS)
        return nullptr;
    CMailItem* pItem = &m_aItems[m_nNumItems];
    pItem->Init(pText, nMoney, nMinLevel, nMaxLevel, nFontAdj, bChance);
    m_nNumItems++;
    return pItem;
}

// Gives the card its trigger goal. When it returns false the card stays in the deck as it was, and
// without a trigger it can be drawn at random.
bool CMailMgr::ReadMailTrigger(CMailItem* pItem, CVekInfo& info, CVekInfoType* pType)
{
    CVekInfoElem* pElem = pType ? pType->GetFirstElem() : nullptr;
    if (!pItem || !pElem)
        return false;
    const char* pWord = pElem->GetVal("TriggerGoal_Type", nullptr);
    if (!pWord)
        return false;
    int nType = CGoalMgr::GetGoalTypeFromString(pWord);
    if (nType < 0)
        return false;
    int n1 = pElem->GetValInt("TriggerGoal_Data1", 0);
    int n2 = pElem->GetValInt("TriggerGoal_Data2", 0);
    CGoalBase* pGoal = CGoalMgr::CreateGoalObjectFromType(nType);
    if (!pGoal || !CGoalMgr::InitGoalObjectFromRawData(pGoal, nType, n1, n2, 0, 0))
    {
        // Covers both failures: deleting null does nothing when no goal was created.
        delete pGoal;
        return false;
    }
    delete pItem->GetTrigger();
    pItem->SetTrigger(pGoal);
    return true;
}

CMailItem* CMailMgr::GetRandomUnusedCardItemForLevel(int nLevel, int nKind)
{
    // An empty deck would give a random range of 0 to -1.
    if (m_nNumItems <= 0)
        return nullptr;
    // Starts at a random card and goes once round the deck: with 10 cards and start 7 it tries 7,
    // 8, 9, then 0 to 6. The card found is not marked as used here.
    int nStart = g_TownRandom.GetRandom(0, m_nNumItems - 1);
    for (int i = 0; i < m_nNumItems; i++)
    {
        CMailItem& item = m_aItems[(nStart + i) % m_nNumItems];
        if (IsDrawable(item, nLevel, nKind))
            return &item;
    }
    return nullptr;
}

CMailItem* CMailMgr::GetTriggeredItemForLevel(int nLevel)
{
    for (int i = 0; i < m_nNumItems; i++)
    {
        CMailItem& item = m_aItems[i];
        // The trigger is tested last because IsTriggerMet also updates the goal; cards ruled out
        // earlier are not updated.
        if (!item.IsUsed() && nLevel >= item.GetMinLevel() && nLevel <= item.GetMaxLevel() &&
            item.ExistTrigger() && item.IsTriggerMet())
            return &item;
    }
    return nullptr;
}

// A card whose trigger is met goes ahead of the random draw.
CMailItem* CMailMgr::GetRandomUnusedItemForLevel(int nLevel)
{
    CMailItem* pItem = GetTriggeredItemForLevel(nLevel);
    return pItem ? pItem : GetRandomUnusedCardItemForLevel(nLevel, MAILKIND_ANY);
}

CMailItem* CMailMgr::GetFirstItem()
{
    return m_nNumItems > 0 ? &m_aItems[0] : nullptr;
}

// Returns the card at the walk position and steps on; past the last card it gives null and stays
// there.
CMailItem* CMailMgr::GetNextItem()
{
    if (m_nWalkItem < 0 || m_nWalkItem >= m_nNumItems)
        return nullptr;
    return &m_aItems[m_nWalkItem++];
}

size_t CMailMgr::GetRecordSize() const
{
    // Two 4-byte integers lead the record: the card count and the walk position.
    size_t n = 8;
    for (int i = 0; i < m_nNumItems; i++)
        n += m_aItems[i].GetRecordSize();
    return n;
}

unsigned char* CMailMgr::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    p = Town_PutInt(p, m_nNumItems);
    p = Town_PutInt(p, m_nWalkItem);
    for (int i = 0; i < m_nNumItems; i++)
        p = m_aItems[i].Save(p);
    return p;
}

const unsigned char* CMailMgr::Load(const unsigned char* p, const unsigned char* pEnd)
{
    if (!p)
        return nullptr;
    if (!pEnd || pEnd < p || pEnd - p < 8)
        return Town_LoadFailed("mail deck: record cut short"), nullptr;
    const unsigned char* q = p;
    int nCount = Town_GetInt(q);
    int nWalk = Town_GetInt(q);
    // The walk may equal the count, which is where it stands after the last card.
    if (!Town_CheckRange("mail deck: cards", nCount, 0, MAILMGR_MAX_ITEMS) ||
        !Town_CheckRange("mail deck: walk", nWalk, 0, nCount))
        return nullptr;
    // Loaded aside first so a refused record leaves the deck as it was.
    CMailItem* pNew = new CMailItem[MAILMGR_MAX_ITEMS];
    for (int i = 0; i < nCount && q; i++)
        q = pNew[i].Load(q, pEnd);
    if (q)
    {
        // Frees the old triggers first, since Copy overwrites the pointers without deleting.
        Term();
        for (int i = 0; i < nCount; i++)
        {
            m_aItems[i].Copy(pNew[i]);
            m_aItems[i].SetTrigger(pNew[i].GetTrigger());
            // The goal now belongs to the deck; left here, it would be deleted with pNew.
            pNew[i].SetTrigger(nullptr);
        }
        m_nNumItems = nCount;
        m_nWalkItem = nWalk;
    }
    delete[] pNew;
    return q;
}

// Drops trigger pointers without freeing them, which suits the constructor; use Term on a deck in
// use.
void CMailMgr::Clear()
{
    m_nNumItems = 0;
    m_nWalkItem = 0;
    for (CMailItem& item : m_aItems)
        item.Clear();
}

void CMailMgr::Term()
{
    for (CMailItem& item : m_aItems)
        item.Term();
    Clear();
}

// Not a plain query: the search updates the trigger goals it tests.
bool Mail_IsTriggeredCardReady(int nLevel)
{
    return g_MailMgr.GetTriggeredItemForLevel(nLevel) != nullptr;
}

// Draws a card just to learn its sort. A later draw picks a new random start, so it may find a
// different card.
int Mail_GetCardSort(int nLevel, int nKind)
{
    CMailItem* pItem = g_MailMgr.GetRandomUnusedCardItemForLevel(nLevel, nKind);
    if (!pItem)
        return MAILCARD_NONE;
    return pItem->IsChance() ? MAILCARD_CHANCE : MAILCARD_COMMUNITYCHEST;
}
