// The goal manager's trigger goals: the [Triggers] record of a career level
// file attaches a hidden trigger goal to the level's goals by slot.
#include <cstdio>

#include "game/core/GameMgr.h"
#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/goals/GoalTown.h"
#include "game/levels/LevelMgr.h"
#include "lib/VekInfo/VekInfo.h"

// Builds a level's goal list and hides goals behind trigger goals read from the level file.
// SetUpLevel adds the level manager's entries first, then ReadHiddenGoals picks the file and
// ReadTriggerGoal handles one slot at a time. Triggers go by position in the list, not by level
// entry: if the second entry adds no goal, the third one's goal reads the TriggerGoal2 keys.
bool g_bLoadGoalsFromFile = false;

bool CGoalMgr::ReadHiddenGoals()
{
    if (GoalTown().GetPlayMode() != LEVELMODE_CAREER)
        return false;
    if (g_bDevMode && g_bLoadGoalsFromFile)
    {
        // Cleared before reading, so the request is used up even if the file fails to load.
        g_bLoadGoalsFromFile = false;
        return ReadHiddenGoals_FromFile();
    }
    CVekInfo info;
    return CLevelMgr::LoadLevelFileItem(GoalTown().GetTrack(), GoalTown().GetLevel(), info) &&
           ReadHiddenGoals_FromVekInfo(info);
}

bool CGoalMgr::SetUpLevel()
{
    Init();
    for (int i = 0; i < LEVEL_NUM_GOALS; i++)
    {
        int nType = 0, n1 = 0, n2 = 0, n3 = 0, n4 = 0;
        if (g_LevelMgr.GetPlayerGoalInfo(i, nType, n1, n2, n3, n4))
            AddGoalFromRawData(nType, n1, n2, n3, n4);
    }
    // Has to follow the adds, since only filled slots are visited. Its result is ignored: a level
    // without triggers is still set up.
    ReadHiddenGoals();
    return UpdateMiniGoalSpriteText();
}

bool CGoalMgr::ReadHiddenGoals_FromFile()
{
    if (GoalTown().GetPlayMode() != LEVELMODE_CAREER)
        return false;
    char szPath[4096];
    if (!CLevelMgr::GetLooseLevelFilePath(GoalTown().GetTrack(), GoalTown().GetLevel(), szPath,
                                          sizeof(szPath)))
        return false;
    CVekInfo info;
    return info.LoadFromFile(szPath) && ReadHiddenGoals_FromVekInfo(info);
}

bool CGoalMgr::ReadHiddenGoals_FromVekInfo(CVekInfo& info)
{
    for (int i = 0; i < m_nNumGoals; i++)
        ReadTriggerGoal(info, i);
    return true;
}

bool CGoalMgr::ReadTriggerGoal(CVekInfo& info, int nIndex)
{
    CGoalBase* pGoal = GetGoalAtIndex(nIndex);
    if (!pGoal)
        return false;
    static const char* const kParts[6] = {"Type",  "Data1", "Data2",
                                          "Data3", "Data4", "RevealTimer"};
    int an[6];
    char szKey[48];
    for (int i = 0; i < 6; i++)
    {
        // Keys count from 1, so slot 0 reads "TriggerGoal1_Type".
        std::snprintf(szKey, sizeof(szKey), "TriggerGoal%i_%s", nIndex + 1, kParts[i]);
        an[i] = info.GetValInt("Triggers", nullptr, nullptr, szKey, 0, true);
    }
    if (an[0] <= 0)
        return false;
    CGoalBase* pTrigger = CreateGoalObjectFromType(an[0]);
    if (!pTrigger)
        return false;
    if (!InitGoalObjectFromRawData(pTrigger, an[0], an[1], an[2], an[3], an[4]))
    {
        delete pTrigger;
        return false;
    }
    // The old trigger goes only once the new one has accepted its words.
    pGoal->DeleteTrigger();
    pGoal->SetTrigger(pTrigger);
    pGoal->SetHidden();
    // Zero or less keeps the goal's present timer values; a negative number would turn huge in the
    // unsigned cast.
    if (an[5] > 0)
    {
        pGoal->SetRevealTimer((unsigned long)an[5]);
        pGoal->SetRevealTime((unsigned long)an[5]);
    }
    return true;
}
