/*
 * Sets up, checks and words the goals about what the player holds and how the town stands now. The
 * goals keep their target words, while the current figures are read through GoalTown() at the time
 * of each check or label. An Init that can refuse its words tests them before it calls Term. Label
 * methods choose a text key, gather the values and hand both to BuildLabel or BuildCopiedLabel;
 * the full forms also pass what is still lacking, the mini forms do not.
 */
#include "game/goals/GoalHoldings.h"

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"
#include "game/goals/GoalTown.h"
#include "game/town/House.h"
#include "game/town/HouseData.h"

namespace
{

// The words stand in the same order as the values arrays they are used with, so a change to one
// needs the same change to the other.
const char* const kCountName[] = {"COUNT", "NAME"};
const char* const kCountNameStars[] = {"COUNT", "NAME", "STARS"};

} // namespace

// A negative amount is refused before Term runs, so the goal keeps its old state. Zero asks for
// the kind's default: a money goal given 0 stores 10000, a rent goal 5000.
bool CGoalAmount::Init(int nAmount)
{
    if (!AreWordsValid(&nAmount))
        return false;
    Term();
    m_nAmount = nAmount ? nAmount : GetDefault();
    return true;
}

// GetKeyPrefix and nKey together name the text, so a money goal with nKey 2 uses VIS_GOAL_MONEY_2.
bool CGoalAmount::Format(char* pOut, int nKey, bool bFull)
{
    char szMoney[64];
    Utils_FormatMoneyString(szMoney, m_nAmount);
    char szKey[64];
    GoalValue money = GoalText(szMoney);
    GoalLabel l(Goal_Key(szKey, sizeof(szKey), GetKeyPrefix(), nKey), &money, 1);
    if (bFull)
        l.Custom();
    return BuildLabel(pOut, l);
}

bool CGoalAmount::FormatLabelString(char* pOut)
{
    return Format(pOut, 1, true);
}

bool CGoalAmount::FormatMiniLabelString(char* pOut)
{
    return Format(pOut, 2, false);
}

bool CGoalMoney::CheckIfMet()
{
    return GoalTown().GetMoney() >= m_nAmount;
}

bool CGoalRent::CheckIfMet()
{
    return GoalTown().GetCollectableRentForPlayer() >= m_nAmount;
}

bool CGoalModelCount::AreWordsValid(const int* p) const
{
    return CHouse::IsValidModel(p[0]) && p[1] >= 0;
}

// Only 0 with 0 is replaced, by one house of model 1. A valid model with count 0 is kept as given.
// The default relies on IsValidModel accepting 0, since the check comes first.
bool CGoalModelCount::Init(int nModel, int nCount)
{
    int aWords[2] = {nModel, nCount};
    if (!AreWordsValid(aWords))
        return false;
    Term();
    m_nModel = nModel;
    m_nCount = nCount;
    if (!nModel && !nCount)
        m_nModel = m_nCount = 1;
    return true;
}

bool CGoalModelCount::Format(char* pOut, int nKey, bool bFull)
{
    const HouseData_struct* pData = HD_GetDataStructFromModel(m_nModel);
    // The label needs the model's names, so a model without data gives false and no text.
    if (!pOut || !pData)
        return false;
    char szKey[64];
    // The singular is used for exactly 1, so a count of 0 takes the plural name.
    GoalValue values[2] = {GoalInt(m_nCount),
                           GoalText(m_nCount == 1 ? pData->szName : pData->szPluralName)};
    GoalLabel l(Goal_Key(szKey, sizeof(szKey), GetKeyPrefix(), nKey), values, 2);
    if (HasOrder())
        l.Order(kCountName, "COUNT_NAME");
    // The second number is what is still lacking: a target of 5 with 2 owned passes 3. It drops
    // below 0 once the player owns more than the target.
    if (bFull)
        l.Custom().Phrase(m_nCount, m_nCount - GetCurrent());
    return BuildLabel(pOut, l);
}

// Singular and plural have separate texts: keys 1 and 2 here, 3 and 4 for the mini label.
bool CGoalModelCount::FormatLabelString(char* pOut)
{
    return Format(pOut, m_nCount == 1 ? 1 : 2, true);
}

bool CGoalModelCount::FormatMiniLabelString(char* pOut)
{
    return Format(pOut, m_nCount == 1 ? 3 : 4, false);
}

int CGoalHouse::GetCurrent()
{
    return GoalTown().GetNumHouseModelOwnedByPlayer(m_nModel);
}

int CGoalPremier::GetCurrent()
{
    return GoalTown().GetNumPrimeHouseModelOwnedByPlayer(m_nModel);
}

int CGoalPrime::GetCurrent()
{
    return GoalTown().GetNumPrimePlotsOwnedByPlayer();
}

int CGoalFourStar::GetCurrent()
{
    // Asks for level 3 itself, unlike upgrade goals, which ask for a level or better.
    return GoalTown().GetNumPlayerHousesWithUpgradeLevel(3);
}

int CGoalWorkers::GetCurrent()
{
    return GoalTown().GetTotalWorkers();
}

int CGoalFarmers::GetCurrent()
{
    return GoalTown().GetTotalFarmers();
}

bool CGoalFull::CheckIfMet()
{
    // A plot whose building is being torn down is not empty yet, so running demolitions are tested
    // too; otherwise the goal could be met just before a plot falls empty.
    return GoalTown().GetNumEmptyPlots() == 0 && GoalTown().GetNumJobs(JOBTYPE_DEMOLISH) == 0;
}

bool CGoalFull::FormatLabelString(char* pOut)
{
    return BuildCopiedLabel(pOut, "VIS_GOAL_FULL_1", "VIS_GOAL_BASE_1",
                            GoalTown().GetNumEmptyPlots());
}

bool CGoalFull::FormatMiniLabelString(char* pOut)
{
    return BuildLabel(pOut, GoalLabel("VIS_GOAL_FULL_2", nullptr, 0));
}

// Nothing is refused here: a negative count is stored as it is.
bool CGoalEmpty::Init(int nCount)
{
    Term();
    m_nCount = nCount ? nCount : 1;
    return true;
}

int CGoalEmpty::GetCurrent()
{
    // Plots being built on still count as empty in the first figure: 6 empty plots with 2
    // construction jobs give 4.
    return GoalTown().GetNumEmptyPlots() - GoalTown().GetNumJobs(JOBTYPE_CONSTRUCT);
}

bool CGoalEmpty::FormatLabelString(char* pOut)
{
    // The shortfall counts every empty plot, those under construction too.
    GoalValue count = GoalInt(m_nCount);
    return BuildLabel(pOut, GoalLabel("VIS_GOAL_EMPTY_1", &count, 1)
                                .Custom()
                                .Phrase(m_nCount, m_nCount - GoalTown().GetNumEmptyPlots()));
}

bool CGoalEmpty::FormatMiniLabelString(char* pOut)
{
    GoalValue count = GoalInt(m_nCount);
    return BuildLabel(pOut, GoalLabel("VIS_GOAL_EMPTY_2", &count, 1));
}

bool CGoalOwnType::Init(int nCount, int nHouseType, int nStars)
{
    int aWords[3] = {nCount, nHouseType, nStars};
    if (!AreWordsValid(aWords))
        return false;
    Term();
    m_nCount = nCount;
    m_nHouseType = nHouseType;
    m_nStars = nStars;
    // The stars play no part in this test and are kept: Init(0, 0, 2) asks for one
    // HOUSETYPE_BUILDING with at least 2 stars. The house type itself is not checked.
    if (!nCount && !nHouseType)
    {
        m_nCount = 1;
        m_nHouseType = HOUSETYPE_BUILDING;
    }
    return true;
}

bool CGoalOwnType::CheckIfMet()
{
    return GoalTown().GetNumHouseTypeOwnedByPlayer(m_nHouseType, m_nStars) >= m_nCount;
}

void CGoalOwnType::FillStarString(char* pOut, size_t nSize) const
{
    Goal_FillStarText(pOut, nSize, "VIS_GOAL_OWNTYPE_STAR", 1, m_nStars);
}

void CGoalOwnType::FillStarString2(char* pOut, size_t nSize) const
{
    Goal_FillStarText(pOut, nSize, "VIS_GOAL_OWNTYPE_STAR", 6, m_nStars);
}

// Three texts share this path. Without stars it is key 1 with two values. With stars, a count
// above 1 takes key 3 and the first set of star texts, other counts key 4 and the second set: 3
// buildings at level 2 use STAR_2, one building uses STAR_7. Full and mini labels use the same
// keys.
bool CGoalOwnType::Format(char* pOut, bool bFull)
{
    char szStars[GOAL_NAME_SIZE] = "";
    const char* pKey = "VIS_GOAL_OWNTYPE_1";
    int nValues = 2;
    if (m_nStars >= 1)
    {
        nValues = 3;
        if (m_nCount > 1)
        {
            pKey = "VIS_GOAL_OWNTYPE_3";
            FillStarString(szStars, sizeof(szStars));
        }
        else
        {
            pKey = "VIS_GOAL_OWNTYPE_4";
            FillStarString2(szStars, sizeof(szStars));
        }
    }
    GoalValue values[3] = {GoalInt(m_nCount),
                           GoalText(GetHouseTypeName(m_nHouseType, m_nCount > 1)),
                           GoalText(szStars)};
    GoalLabel l(pKey, values, nValues);
    l.Order(nValues == 2 ? kCountName : kCountNameStars,
            nValues == 2 ? "COUNT_NAME" : "COUNT_NAME_STARS");
    if (bFull)
    {
        int nCurrent = GoalTown().GetNumHouseTypeOwnedByPlayer(m_nHouseType, m_nStars);
        l.CustomTargetOnly(m_nCount).Phrase(m_nCount, m_nCount - nCurrent);
    }
    return BuildLabel(pOut, l);
}

bool CGoalOwnType::FormatLabelString(char* pOut)
{
    return Format(pOut, true);
}

bool CGoalOwnType::FormatMiniLabelString(char* pOut)
{
    return Format(pOut, false);
}

bool CGoalNoRundown::CheckIfMet()
{
    return GoalTown().GetNumRundownHouses() == 0;
}

bool CGoalNoRundown::FormatLabelString(char* pOut)
{
    return BuildCopiedLabel(pOut, "VIS_GOAL_NORUNDOWN_1", "VIS_GOAL_NORUNDOWN_3",
                            GoalTown().GetNumRundownHouses());
}

bool CGoalNoRundown::FormatMiniLabelString(char* pOut)
{
    return BuildLabel(pOut, GoalLabel("VIS_GOAL_NORUNDOWN_2", nullptr, 0));
}

bool CGoalSickness::Init(int nMode)
{
    Term();
    m_nMode = nMode;
    return true;
}

// The two tests are not exclusive: mode 0 adds workers, mode 1 adds farmers, and other modes add
// both.
int CGoalSickness::GetSickTotal()
{
    int n = 0;
    if (m_nMode != 1)
        n += GoalTown().GetNumSickWorkers();
    if (m_nMode != 0)
        n += GoalTown().GetNumSickFarmers();
    return n;
}

bool CGoalSickness::FormatLabelString(char* pOut)
{
    char szKey[64];
    int nKey = m_nMode == 0 ? 1 : (m_nMode == 1 ? 2 : 3);
    // The target is zero sick, so the total itself is what remains and no subtraction is needed.
    return BuildLabel(
        pOut, GoalLabel(Goal_Key(szKey, sizeof(szKey), "VIS_GOAL_SICKNESS", nKey), nullptr, 0)
                  .Custom()
                  .MorePhrase(GetSickTotal()));
}

bool CGoalSickness::FormatMiniLabelString(char* pOut)
{
    char szKey[64];
    int nKey = m_nMode == 0 ? 4 : (m_nMode == 1 ? 5 : 6);
    return BuildLabel(
        pOut, GoalLabel(Goal_Key(szKey, sizeof(szKey), "VIS_GOAL_SICKNESS", nKey), nullptr, 0));
}
