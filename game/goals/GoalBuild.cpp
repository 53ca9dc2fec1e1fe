/*
 * Implements goals that test the town's current state against a target stored in the goal; the
 * empty goal is the exception, with no target and a fixed label. Init stores the target,
 * CheckIfMet reads the town anew on each call, and the label methods turn the target into text
 * through GoalLabel and BuildLabel. The goals derived from CGoalCounter supply just their current
 * figure here and leave the rest to that base.
 */
#include "game/goals/GoalBuild.h"

#include "cpp/UtilsText.h"
#include "game/goals/GoalTown.h"
#include "game/town/House.h"
#include "game/town/HouseData.h"

bool CGoalNone::FormatLabelString(char* pOut)
{
    if (!pOut)
        return false;
    Vek_StrCopy(pOut, GOAL_LABEL_SIZE, "None");
    return true;
}

bool CGoalAppeal::Init(int nAppeal)
{
    Term();
    m_nAppeal = nAppeal;
    return true;
}

bool CGoalAppeal::CheckIfMet()
{
    int nAppeal = GoalTown().GetAppeal();
    // The sign of the target picks the direction: 40 is met by an appeal of 40 or more, while -5
    // is met by -7 but not by -3.
    return m_nAppeal >= 0 ? nAppeal >= m_nAppeal : nAppeal <= m_nAppeal;
}

bool CGoalAppeal::FormatLabelString(char* pOut)
{
    GoalValue value = GoalInt(m_nAppeal);
    GoalLabel l(m_nAppeal >= 1 ? "VIS_GOAL_APPEAL_1" : "VIS_GOAL_APPEAL_1_NEG", &value, 1);
    l.Custom();
    int nAppeal = GoalTown().GetAppeal();
    // The second argument is what is still lacking, 20 for a target of 50 and an appeal of 30.
    // With a negative number on either side no such difference is passed.
    if (m_nAppeal >= 0 && nAppeal >= 0)
        l.Phrase(m_nAppeal, m_nAppeal - nAppeal);
    return BuildLabel(pOut, l);
}

bool CGoalAppeal::FormatMiniLabelString(char* pOut)
{
    GoalValue value = GoalInt(m_nAppeal);
    return BuildLabel(
        pOut, GoalLabel(m_nAppeal >= 1 ? "VIS_GOAL_APPEAL_3" : "VIS_GOAL_APPEAL_3_NEG", &value, 1));
}

bool CGoalBlueprint::AreWordsValid(const int* p) const
{
    return CHouse::IsValidModel(p[0]);
}

bool CGoalBlueprint::Init(int nModel)
{
    // Checked before Term, so a refused model leaves the goal as it was.
    if (!AreWordsValid(&nModel))
        return false;
    Term();
    m_nModel = nModel ? nModel : 1;
    return true;
}

bool CGoalBlueprint::CheckIfMet()
{
    return GoalTown().IsBlueprintOwned(m_nModel);
}

bool CGoalBlueprint::FormatLabelString(char* pOut)
{
    const HouseData_struct* pData = HD_GetDataStructFromModel(m_nModel);
    if (!pOut || !pData)
        return false;
    GoalValue name = GoalText(pData->szName);
    return BuildLabel(pOut, GoalLabel("VIS_GOAL_BLUEPRINT_1", &name, 1).Custom());
}

bool CGoalBlueprint::FormatMiniLabelString(char* pOut)
{
    const HouseData_struct* pData = HD_GetDataStructFromModel(m_nModel);
    if (!pOut || !pData)
        return false;
    GoalValue name = GoalText(pData->szName);
    BuildLabel(pOut, GoalLabel("VIS_GOAL_BLUEPRINT_2", &name, 1));
    // Written whatever the text's length, so pOut needs room for at least 126 bytes.
    pOut[125] = 0; // the mini label keeps 125 characters
    return true;
}

int CGoalBuy::GetCurrent()
{
    return GoalTown().GetNumBuys();
}

int CGoalConstruct::GetCurrent()
{
    return GoalTown().GetNumConstructs();
}

int CGoalCount::GetCurrent()
{
    return GoalTown().GetNumHousesOwned(HOUSETYPE_HOUSE, 0);
}

int CGoalDemolish::GetCurrent()
{
    return GoalTown().GetNumDemolishes();
}

bool CGoalBuyType::Init(int nHouseType, int nCount)
{
    if (nHouseType < 0 || nCount < 0)
        return false;
    Term();
    m_nHouseType = nHouseType;
    // A count of 0 becomes 1, since having bought nothing would otherwise meet the goal.
    m_nCount = nCount ? nCount : 1;
    return true;
}

bool CGoalBuyType::CheckIfMet()
{
    return GoalTown().GetNumModelTypeBuys(m_nHouseType) >= m_nCount;
}

bool CGoalBuyType::Format(char* pOut, int nKey, bool bFull)
{
    static const char* const s_apNames[] = {"COUNT", "TYPE"};
    char szKey[64];
    GoalValue values[2] = {GoalInt(m_nCount),
                           GoalText(GetHouseTypeName(m_nHouseType, m_nCount > 1))};
    GoalLabel l(Goal_Key(szKey, sizeof(szKey), "VIS_GOAL_BUYTYPE", nKey), values, 2);
    l.Order(s_apNames, "COUNT_TYPE");
    if (bFull)
        l.Custom().Phrase(m_nCount, m_nCount - GoalTown().GetNumModelTypeBuys(m_nHouseType));
    return BuildLabel(pOut, l);
}

bool CGoalBuyType::FormatLabelString(char* pOut)
{
    // Keys 1 and 2 are the full label for one and for several, 3 and 4 the mini label.
    return Format(pOut, m_nCount == 1 ? 1 : 2, true);
}

bool CGoalBuyType::FormatMiniLabelString(char* pOut)
{
    return Format(pOut, m_nCount == 1 ? 3 : 4, false);
}
