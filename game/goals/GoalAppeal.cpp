/*
 * Judges goals by counting houses through GoalTown() on each call; no count is stored. Two kinds
 * are met when the number of offending houses is 0, the third when enough houses reach an appeal.
 * The labels query the same counts, so their progress phrases agree with the test at the moment
 * they are built.
 */
#include "game/goals/GoalAppeal.h"

#include <cstring>

#include "cpp/UtilsText.h"
#include "game/goals/GoalTown.h"

bool CGoalNonNegAppeal::CheckIfMet()
{
    return GoalTown().GetNumHousesWithNegativeAppeal(false) == 0;
}

bool CGoalNonNegAppeal::FormatLabelString(char* pOut)
{
    return BuildCopiedLabel(pOut, "VIS_GOAL_NONNEGAPPEAL_1", "VIS_GOAL_NONNEGAPPEAL_3",
                            GoalTown().GetNumHousesWithNegativeAppeal(false));
}

bool CGoalNonNegAppeal::FormatMiniLabelString(char* pOut)
{
    if (!pOut)
        return false;
    vkfstrncpy(pOut, GOAL_LABEL_SIZE, "VIS_GOAL_NONNEGAPPEAL_2");
    return true;
}

bool CGoalHouseAppeal::Init(int nCount, int nModel, int nAppeal)
{
    // Term zeroes the three words through Clear, so it must run before they are stored.
    Term();
    m_nCount = nCount;
    m_nModel = nModel;
    m_nAppeal = nAppeal;
    // The defaults apply just when all three are 0: (0, 0, 0) becomes one house of any model with
    // appeal 5, while (0, 0, 3) is kept as given.
    if (!nCount && !nModel && !nAppeal)
    {
        m_nCount = 1;
        m_nAppeal = 5;
    }
    return true;
}

int CGoalHouseAppeal::GetCurrent()
{
    return GoalTown().GetNumHouseModelsWithAppeal(m_nModel, m_nAppeal);
}

bool CGoalHouseAppeal::Format(char* pOut, bool bFull)
{
    static const char* const s_apNames[] = {"COUNT", "NAME", "APPEAL"};
    GoalValue values[3] = {GoalInt(m_nCount),
                           GoalText(GetHouseModelName(m_nModel, m_nCount > 1, true)),
                           GoalInt(m_nAppeal)};
    GoalLabel l(bFull ? "VIS_GOAL_HOUSEAPPEAL_1" : "VIS_GOAL_HOUSEAPPEAL_2", values, 3);
    l.Custom().Order(s_apNames, "COUNT_NAME_APPEAL");
    // With 5 houses wanted and 3 there, the phrase is printed with 2.
    if (bFull)
        l.Phrase(m_nCount, m_nCount - GetCurrent());
    return BuildLabel(pOut, l);
}

bool CGoalHouseAppeal::FormatLabelString(char* pOut)
{
    return Format(pOut, true);
}

bool CGoalHouseAppeal::FormatMiniLabelString(char* pOut)
{
    return Format(pOut, false);
}

bool CGoalMinAppeal::Init(int nMinAppeal)
{
    Term();
    m_nMinAppeal = nMinAppeal ? nMinAppeal : 5;
    return true;
}

bool CGoalMinAppeal::CheckIfMet()
{
    return GoalTown().GetNumHousesWithoutMinAppeal(m_nMinAppeal, false) == 0;
}

bool CGoalMinAppeal::FormatLabelString(char* pOut)
{
    GoalValue min = GoalInt(m_nMinAppeal);
    // The number of houses still below the minimum follows the text, custom or stock, and vanishes
    // at 0.
    return BuildLabel(
        pOut, GoalLabel("VIS_GOAL_MINAPPEAL_1", &min, 1)
                  .Custom()
                  .CountPhrase("VIS_GOAL_MINAPPEAL_3",
                               GoalTown().GetNumHousesWithoutMinAppeal(m_nMinAppeal, false)));
}

bool CGoalMinAppeal::FormatMiniLabelString(char* pOut)
{
    GoalValue min = GoalInt(m_nMinAppeal);
    return BuildLabel(pOut, GoalLabel("VIS_GOAL_MINAPPEAL_2", &min, 1));
}
