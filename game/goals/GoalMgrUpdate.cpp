// The goal manager's frame: re-tests the goals and reveals hidden goals once
// their condition held for their timer and the mayor announces them.
#include <cstdio>

#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/goals/GoalTown.h"
#include "game/town/FrameGlobals.h"

namespace
{
// The bar's money menu, which lists the goals.
const int kBarMenuMoney = 1;
const unsigned kRevealTalkDelayMs = 1000;
} // namespace

bool CGoalMgr::Update()
{
    if (g_LevelInPlay.bLevelDone || g_nPlaySubState != PLAYSUB_PLAY)
        return true;
    int nChanged = 0;
    for (int i = 0; i < m_nNumGoals; i++)
        nChanged += m_apGoals[i]->Update(true) ? 1 : 0;
    if (nChanged)
    {
        UpdateMiniGoalSpriteText();
        if (m_pBar && m_pBar->GetCurMenuType() == kBarMenuMoney)
            m_pBar->OnDataChange();
    }
    for (int i = 0; i < m_nNumGoals; i++)
    {
        CGoalBase* p = m_apGoals[i];
        if (!p->IsHidden() || !(p->IsTriggerMet() || AreAllVisibleGoalsMet()))
            continue;
        if (!m_pMayor || !m_pMayor->IsTalking())
            p->UpdateRevealTimer();
        if (!p->IsRevealTimerAtZero() || !m_pMayor)
            continue;
        // A refused announcement is tried again next frame.
        char szTopic[32];
        std::snprintf(szTopic, sizeof(szTopic), "NewGoal%i", i + 1);
        if (!m_pMayor->StartTalking(szTopic, kRevealTalkDelayMs, false))
            continue;
        p->Reveal();
        GoalTown().PlayCue("Sounds_GoalRevealed");
        if (m_pTopBar)
            m_pTopBar->SetDirty();
    }
    return true;
}
