/*
 * Sets up, checks and words goals about things done to property: sales, inspections, permits,
 * repairs, restorations, donations, upgrades, paint and landscaping. The first six only supply a
 * current figure from GoalTown(). Upgrade, paint and landscape goals hold a count with filters
 * such as model, house type, stars or colour; their Init refuses bad words before Term and fills
 * in a default for blank ones. Full labels add the shortfall against a fresh figure, which mini
 * labels leave out.
 */
#include "game/goals/GoalImprovements.h"

#include <cctype>

#include "cpp/UtilsText.h"
#include "game/goals/GoalTown.h"

int CGoalSell::GetCurrent()
{
    return GoalTown().GetNumSells();
}

int CGoalInspect::GetCurrent()
{
    return GoalTown().GetNumInspections();
}

int CGoalPermit::GetCurrent()
{
    return GoalTown().GetNumPermits();
}

int CGoalRepair::GetCurrent()
{
    return GoalTown().GetNumRepairs();
}

int CGoalRestore::GetCurrent()
{
    return GoalTown().GetNumRestores();
}

int CGoalDonate::GetCurrent()
{
    return GoalTown().GetNumDonatingBanks();
}

bool CGoalUpgrade::Init(int nCount, int nModel, int nHouseType, int nStars)
{
    // SetWords takes this array whole, so its order must stay that of the goal's word fields:
    // count, model, house type, stars.
    int aWords[4] = {nCount, nModel, nHouseType, nStars};
    if (!AreWordsValid(aWords))
        return false;
    Term();
    SetWords(aWords);
    // The house type is not tested and is reset: Init(0, 0, 3, 0) becomes one building of model 1
    // with 1 star and type 0. A nonzero count, model or star word keeps all four as given.
    if (!nCount && !nModel && !nStars)
    {
        m_nCount = m_nModel = m_nStars = 1;
        m_nHouseType = 0;
    }
    return true;
}

int CGoalUpgrade::GetCurrent()
{
    // A model takes precedence; the house type matters only when the model is 0. GetName makes the
    // same choice, so label and figure speak of the same buildings.
    if (m_nModel)
        return GoalTown().GetNumPlayerHouseModelsWithUpgradeLevelOrBetter(m_nModel, m_nStars);
    return GoalTown().GetNumPlayerHouseTypeWithUpgradeLevelOrBetter(m_nHouseType, m_nStars);
}

// Numbering starts at 2 here and at 7 in FillStarString2, so level 3 uses VIS_GOAL_UPGRADE_4 or
// VIS_GOAL_UPGRADE_9.
void CGoalUpgrade::FillStarString(char* pOut, size_t nSize) const
{
    Goal_FillStarText(pOut, nSize, "VIS_GOAL_UPGRADE", 2, m_nStars);
}

void CGoalUpgrade::FillStarString2(char* pOut, size_t nSize) const
{
    Goal_FillStarText(pOut, nSize, "VIS_GOAL_UPGRADE", 7, m_nStars);
}

const char* CGoalUpgrade::GetName() const
{
    bool bPlural = m_nCount > 1;
    return m_nModel ? GetHouseModelName(m_nModel, bPlural, true)
                    : GetHouseTypeName(m_nHouseType, bPlural);
}

static const char* const kUpgradeNames[] = {"COUNT", "NAME", "STARS"};

bool CGoalUpgrade::FormatMiniLabelString(char* pOut)
{
    // Tested here because this label is written by Goal_Format directly and does not pass through
    // BuildLabel.
    if (!pOut)
        return false;
    char szStars[GOAL_NAME_SIZE];
    FillStarString(szStars, sizeof(szStars));
    GoalValue values[3] = {GoalInt(m_nCount), GoalText(GetName()), GoalText(szStars)};
    char szFmt[VEK_TEXT_MAX + 2];
    VekInfoLoadString("VIS_GOAL_UPGRADE_1A", szFmt, sizeof(szFmt), "%i %s %s");
    int aOrder[3];
    // The values lie as count, name, stars, but this text wants count, stars, name unless its
    // order word says otherwise. aOrder carries that difference to Goal_Format.
    Goal_ParseOrder(Goal_GetOrderWord("VIS_GOAL_UPGRADE_1A", "COUNT_STARS_NAME"), kUpgradeNames, 3,
                    "COUNT_STARS_NAME", aOrder);
    Goal_Format(pOut, szFmt, values, 3, aOrder);
    return true;
}

bool CGoalUpgrade::FormatLabelString(char* pOut)
{
    char szStars[GOAL_NAME_SIZE];
    FillStarString2(szStars, sizeof(szStars));
    GoalValue values[3] = {GoalInt(m_nCount), GoalText(GetName()), GoalText(szStars)};
    return BuildLabel(pOut, GoalLabel("VIS_GOAL_UPGRADE_1", values, 3)
                                .Order(kUpgradeNames, "COUNT_NAME_STARS")
                                .CustomTargetOnly(m_nCount)
                                .Phrase(m_nCount, m_nCount - GetCurrent()));
}

// Only the count is checked. Three zeros become a count of 1 with model and colour left at 0; a
// colour alone, as in Init(0, 0, 5), leaves the count at 0.
bool CGoalPaint::Init(int nCount, int nModel, int nColor)
{
    if (nCount < 0)
        return false;
    Term();
    m_nCount = nCount;
    m_nModel = nModel;
    m_nColor = nColor;
    if (!nCount && !nModel && !nColor)
        m_nCount = 1;
    return true;
}

bool CGoalPaint::CheckIfMet()
{
    return GoalTown().GetNumPaintedModels(m_nModel, m_nColor) >= m_nCount;
}

// Colours 1 to 8 pick keys 0 to 7, in the order of the paint goal types; other numbers give the
// word for painted. The result lies in one static buffer that the next call overwrites, so copy it
// before asking for another name.
const char* CGoalPaint::GetColorName(int nColor)
{
    static const char* const s_apKeys[] = {
        "VIS_COLOR_BROWN", "VIS_COLOR_LIGHTBLUE", "VIS_COLOR_PINK",  "VIS_COLOR_ORANGE",
        "VIS_COLOR_RED",   "VIS_COLOR_YELLOW",    "VIS_COLOR_GREEN", "VIS_COLOR_BLUE"};
    static char s_szName[GOAL_NAME_SIZE];
    const char* pKey = nColor >= 1 && nColor <= 8 ? s_apKeys[nColor - 1] : "VIS_GOAL_PAINT_PAINTED";
    VekInfoLoadString(pKey, s_szName, sizeof(s_szName), "");
    return s_szName;
}

// The colour word in lower case.
static void LowerColor(char* pOut, size_t nSize, const char* pName)
{
    // Works on a copy so that the shared buffer of GetColorName stays unchanged.
    Vek_StrCopy(pOut, nSize, pName);
    for (char* p = pOut; *p; p++)
        *p = (char)std::tolower((unsigned char)*p);
}

bool CGoalPaint::FormatMiniLabelString(char* pOut)
{
    char szColor[GOAL_NAME_SIZE];
    LowerColor(szColor, sizeof(szColor), GetColorName(m_nColor));
    GoalValue values[3] = {GoalInt(m_nCount), GoalText(szColor),
                           GoalText(GetHouseModelName(m_nModel, m_nCount > 1, true))};
    return BuildLabel(pOut, GoalLabel("VIS_GOAL_PAINT_3", values, 3));
}

bool CGoalPaint::FormatLabelString(char* pOut)
{
    char szColor[GOAL_NAME_SIZE];
    LowerColor(szColor, sizeof(szColor), GetColorName(m_nColor));
    GoalValue count = GoalInt(m_nCount);
    GoalValue name = GoalText(GetHouseModelName(m_nModel, m_nCount > 1, true));
    GoalValue color = GoalText(szColor);
    bool bColor = m_nColor > 0;
    // No order word is used, so the values are placed to suit each text: count, name, colour when
    // a colour is set, else count, the painted word, name.
    GoalValue values[3] = {count, bColor ? name : color, bColor ? color : name};
    int nCurrent = GoalTown().GetNumPaintedModels(m_nModel, m_nColor);
    return BuildLabel(pOut, GoalLabel(bColor ? "VIS_GOAL_PAINT_2" : "VIS_GOAL_PAINT_1", values, 3)
                                .Custom()
                                .Phrase(m_nCount, m_nCount - nCurrent));
}

bool CGoalLandscape::Init(int nCount, int nModel, int nHouseType)
{
    if (nCount < 0)
        return false;
    Term();
    m_nCount = nCount;
    m_nModel = nModel;
    m_nHouseType = nHouseType;
    // The type from GetDefaultType is used only when all three words are 0; a model or type given
    // with count 0 is kept with that count.
    if (!nCount && !nModel && !nHouseType)
    {
        m_nCount = 1;
        m_nHouseType = GetDefaultType();
    }
    return true;
}

int CGoalLandscape::GetCurrent()
{
    if (m_nModel)
        return GoalTown().GetNumLandscapedModels(m_nModel);
    return GoalTown().GetNumLandscapedType(m_nHouseType);
}

bool CGoalLandscape::Format(char* pOut, int nKey, bool bFull)
{
    static const char* const s_apNames[] = {"COUNT", "NAME"};
    // One key serves singular and plural alike, so the name alone changes with the count; 0 takes
    // the singular.
    bool bPlural = m_nCount > 1;
    const char* pName = m_nModel ? GetHouseModelName(m_nModel, bPlural, true)
                                 : GetHouseTypeName(m_nHouseType, bPlural);
    char szKey[64];
    GoalValue values[2] = {GoalInt(m_nCount), GoalText(pName)};
    GoalLabel l(Goal_Key(szKey, sizeof(szKey), GetKeyPrefix(), nKey), values, 2);
    l.Order(s_apNames, "COUNT_NAME");
    if (bFull)
        l.Custom().Phrase(m_nCount, m_nCount - GetCurrent());
    return BuildLabel(pOut, l);
}

bool CGoalLandscape::FormatLabelString(char* pOut)
{
    return Format(pOut, 1, true);
}

bool CGoalLandscape::FormatMiniLabelString(char* pOut)
{
    return Format(pOut, 2, false);
}
