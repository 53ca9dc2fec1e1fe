// The goal manager's list: slots, queries, removal, the editor's
// changes, the goal strip and the record.
#include <cstring>
#include <memory>

#include "cpp/UtilsText.h"
#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/town/TownRecord.h"

// Keeps up to four owned goals packed from slot 0, answers questions about them, and turns them
// into the strip text and the saved record. Loops run to m_nNumGoals and use the slots without a
// null test, so adding, removing and loading must leave no gap below the count and null above it.
// Changing the list does not redraw the strip: Load does so itself, while callers of AddGoal,
// RemoveGoalAtIndex, ChangeGoal and ChangeTriggerGoal have to call UpdateMiniGoalSpriteText.
CGoalMgr g_GoalMgr;

namespace
{
// Appends to a text of nSize characters, cut to fit.
void Append(char* pOut, size_t nSize, const char* pText)
{
    size_t n = std::strlen(pOut);
    // Needs room for at least one more character and the terminator: with nSize 8 and 7 characters
    // present, 7 + 1 < 8 fails and the text stays as it is.
    if (n + 1 < nSize)
        Vek_StrCopy(pOut + n, nSize - n, pText);
}

// The header words of the record: count, position, forced unmet, forced met.
const size_t kHeaderSize = 16;
} // namespace

CGoalMgr::CGoalMgr()
{
    // Clear leaves these four alone, so they stay connected through Init, Term and Load.
    m_pView = nullptr;
    m_pMayor = nullptr;
    m_pTopBar = nullptr;
    m_pBar = nullptr;
    Clear();
}

CGoalMgr::~CGoalMgr()
{
    DeleteGoals();
}

void CGoalMgr::Clear()
{
    // Drops the pointers without deleting, so DeleteGoals has to run first once there are goals.
    // The constructor needs just this, as its slots hold no valid pointers yet.
    for (CGoalBase*& p : m_apGoals)
        p = nullptr;
    m_nNumGoals = 0;
    m_nCurGoal = 0;
    m_bForcedUnmet = false;
    m_bForcedMet = false;
}

void CGoalMgr::DeleteGoals()
{
    // Walks all four slots, not the count, and leaves m_nNumGoals stale; Term and Load follow it
    // with Clear.
    for (int i = 0; i < GOALMGR_MAX_GOALS; i++)
    {
        if (m_apGoals[i])
            m_apGoals[i]->SetOwner(nullptr);
        delete m_apGoals[i];
        m_apGoals[i] = nullptr;
    }
}

bool CGoalMgr::Init()
{
    Term();
    if (m_pView)
    {
        m_pView->RemoveMarkers();
        m_pView->AddMarker(false);
    }
    return true;
}

void CGoalMgr::Term()
{
    DeleteGoals();
    if (m_pView)
        m_pView->RemoveMarkers();
    Clear();
}

bool CGoalMgr::AddGoal(CGoalBase* pGoal)
{
    // On false the caller still owns the goal.
    if (!pGoal || m_nNumGoals >= GOALMGR_MAX_GOALS)
        return false;
    pGoal->SetOwner(this);
    m_apGoals[m_nNumGoals++] = pGoal;
    return true;
}

CGoalBase* CGoalMgr::GetGoalAtIndex(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GOALMGR_MAX_GOALS)
        return nullptr;
    return m_apGoals[nIndex];
}

int CGoalMgr::GetGoalIndex(const CGoalBase* pGoal) const
{
    for (int i = 0; pGoal && i < m_nNumGoals; i++)
    {
        if (m_apGoals[i] == pGoal)
            return i;
    }
    return -1;
}

int CGoalMgr::GetNumGoalsMet() const
{
    int n = 0;
    for (int i = 0; i < m_nNumGoals; i++)
        n += m_apGoals[i]->IsMet() ? 1 : 0;
    return n;
}

bool CGoalMgr::ExistGoal(int nType) const
{
    for (int i = 0; i < m_nNumGoals; i++)
    {
        if (m_apGoals[i]->GetType() == nType)
            return true;
    }
    return false;
}

bool CGoalMgr::AreGoalsMet(bool bSkipRent, bool bSkipHidden) const
{
    // Forced unmet wins if both flags are set. Either flag decides before the rent and hidden
    // exceptions are looked at.
    if (m_bForcedUnmet)
        return false;
    if (m_bForcedMet)
        return true;
    for (int i = 0; i < m_nNumGoals; i++)
    {
        const CGoalBase* p = m_apGoals[i];
        if ((bSkipRent && p->GetType() == GOALTYPE_RENT) || (bSkipHidden && p->IsHidden()))
            continue;
        if (!p->IsMet())
            return false;
    }
    return true;
}

CGoalBase* CGoalMgr::GetFirstGoal()
{
    if (m_nNumGoals <= 0)
        return nullptr;
    // The manager has this one position, so a second walk started inside a first one moves the
    // first as well.
    m_nCurGoal = 0;
    return m_apGoals[0];
}

CGoalBase* CGoalMgr::GetNextGoal()
{
    // A position loaded from a record may be anything: walk only the slots.
    if (m_nCurGoal < -1 || m_nCurGoal >= m_nNumGoals)
        return nullptr;
    // Stops at the count: with 3 goals the step from slot 2 gives 3 and null, and further calls
    // are caught by the test above.
    m_nCurGoal++;
    return m_nCurGoal < m_nNumGoals ? m_apGoals[m_nCurGoal] : nullptr;
}

bool CGoalMgr::RemoveGoalAtIndex(int nIndex)
{
    CGoalBase* p = GetGoalAtIndex(nIndex);
    if (!p)
        return false;
    p->SetOwner(nullptr);
    delete p;
    // Removing slot 1 of four moves slot 2 to 1 and slot 3 to 2. Slot 3 would then still point to
    // the same goal as slot 2 and be deleted twice, so it is set to null.
    for (int i = nIndex; i + 1 < GOALMGR_MAX_GOALS; i++)
        m_apGoals[i] = m_apGoals[i + 1];
    m_apGoals[GOALMGR_MAX_GOALS - 1] = nullptr;
    m_nNumGoals--;
    return true;
}

bool CGoalMgr::ChangeGoal(int nIndex, int nType)
{
    // Only a slot in the list or the one just behind it.
    if (nIndex < 0 || nIndex >= GOALMGR_MAX_GOALS || nIndex > m_nNumGoals)
        return false;
    if (nType == GOALTYPE_NONE)
    {
        // The result is ignored: emptying the free slot behind the last goal also counts as
        // success.
        RemoveGoalAtIndex(nIndex);
        return true;
    }
    // The replacement is made and set up before the old goal is touched, so a refusal leaves the
    // slot as it was.
    std::unique_ptr<CGoalBase> p(CreateGoalObjectFromType(nType));
    if (!p || !InitGoalObjectFromRawData(p.get(), nType, 0, 0, 0, 0))
        return false;
    // The index test above keeps this below four, so AddGoal has room and the released goal is not
    // lost.
    if (nIndex == m_nNumGoals)
        return AddGoal(p.release());
    CGoalBase* pOld = m_apGoals[nIndex];
    if (pOld->ExistTrigger())
    {
        p->SetTrigger(pOld->GetTriggerGoal());
        // Detached before the delete below, so that only the new goal holds the trigger.
        pOld->SetTrigger(nullptr);
        if (pOld->IsHidden())
            p->SetHidden();
    }
    pOld->SetOwner(nullptr);
    delete pOld;
    p->SetOwner(this);
    m_apGoals[nIndex] = p.release();
    return true;
}

bool CGoalMgr::ChangeTriggerGoal(int nIndex, int nType)
{
    CGoalBase* pGoal = GetGoalAtIndex(nIndex);
    if (!pGoal)
        return false;
    std::unique_ptr<CGoalBase> p(CreateGoalObjectFromType(nType));
    if (!p || !InitGoalObjectFromRawData(p.get(), nType, 0, 0, 0, 0))
        return false;
    pGoal->DeleteTrigger();
    pGoal->SetTrigger(p.release());
    pGoal->SetHidden();
    return true;
}

bool CGoalMgr::FillBarGoalText(char* pOut, size_t nSize)
{
    if (!pOut || nSize == 0)
        return false;
    Vek_StrCopy(pOut, nSize, " ");
    for (int i = 0; i < m_nNumGoals; i++)
    {
        CGoalBase* p = m_apGoals[i];
        if (p->IsHidden())
            continue;
        char szLabel[GOAL_LABEL_SIZE] = "";
        if (p->FormatMiniLabelString(szLabel))
        {
            Append(pOut, nSize, "# ");
            Append(pOut, nSize, szLabel);
        }
        // A following goal counts even if hidden, so the strip can end in blanks. Visible labels
        // "A" and "B" give " # A     # B".
        if (i + 1 < m_nNumGoals)
            Append(pOut, nSize, "     ");
    }
    return true;
}

size_t CGoalMgr::GetRecordSize() const
{
    size_t n = kHeaderSize;
    // 4 bytes for the type word that Save writes ahead of the goal's own record. Save checks no
    // bounds, so the two must agree.
    for (int i = 0; i < m_nNumGoals; i++)
        n += 4 + m_apGoals[i]->GetRecordSize();
    return n;
}

unsigned char* CGoalMgr::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    p = Town_PutInt(p, m_nNumGoals);
    p = Town_PutInt(p, m_nCurGoal);
    p = Town_PutInt(p, m_bForcedUnmet ? 1 : 0);
    p = Town_PutInt(p, m_bForcedMet ? 1 : 0);
    for (int i = 0; i < m_nNumGoals; i++)
    {
        p = Town_PutInt(p, m_apGoals[i]->GetType());
        p = m_apGoals[i]->Save(p);
    }
    return p;
}

const unsigned char* CGoalMgr::Load(const unsigned char* p, const unsigned char* pEnd)
{
    if (!p || !pEnd || pEnd < p || (size_t)(pEnd - p) < kHeaderSize)
        return nullptr;
    int nNum = Town_GetInt(p);
    int nCur = Town_GetInt(p);
    bool bUnmet = Town_GetInt(p) != 0;
    bool bMet = Town_GetInt(p) != 0;
    if (nNum < 0 || nNum > GOALMGR_MAX_GOALS)
        return nullptr;
    // Frees the goals read so far whenever a later one is refused.
    std::unique_ptr<CGoalBase> apGoals[GOALMGR_MAX_GOALS];
    for (int i = 0; i < nNum; i++)
    {
        if (pEnd - p < 4)
            return nullptr;
        int nType = Town_GetInt(p);
        apGoals[i].reset(CreateGoalObjectFromType(nType));
        if (!apGoals[i])
            return nullptr;
        p = apGoals[i]->Load(p, pEnd);
        if (!p)
            return nullptr;
    }
    // Only a whole record replaces the goals.
    DeleteGoals();
    // Resets the count so that AddGoal fills from slot 0. It also resets position and flags, which
    // is why those are set afterwards.
    Clear();
    for (int i = 0; i < nNum; i++)
        AddGoal(apGoals[i].release());
    m_nCurGoal = nCur;
    m_bForcedUnmet = bUnmet;
    m_bForcedMet = bMet;
    if (m_pView)
    {
        m_pView->RemoveMarkers();
        m_pView->AddMarker(true);
    }
    UpdateMiniGoalSpriteText();
    return p;
}

bool CGoalMgr::UpdateMiniGoalSpriteText()
{
    char szStrip[GOAL_BAR_TEXT_SIZE];
    FillBarGoalText(szStrip, sizeof(szStrip));
    // The top bar is marked dirty only after the image has really been drawn.
    if (!m_pView || !m_pView->RenderMini(szStrip))
        return false;
    if (m_pTopBar)
        m_pTopBar->SetDirty();
    return true;
}
