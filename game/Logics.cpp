/*
 * Keeps the game's table of logics, the functions that drive sprites, under their names and hands
 * it to the engine. Each row starts with the placeholder LogicNotBuiltYet; registration functions
 * elsewhere, such as Effects_Register and GoalMgrView_Register, put the real function in through
 * SetGameLogic. AddLogics then gives the whole table, placeholders included, to the logic manager
 * of a CKel. Registrations have to come before AddLogics, because that call passes on the function
 * pointer a row holds at that moment.
 */
#include "game/Logics.h"

#include <cstring>

#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"

namespace
{

// Registration order is template order: keep it.
GameLogicEntry s_aLogics[] = {
    {LogicNotBuiltYet, "AniCycle", 0},
    {LogicNotBuiltYet, "DoNothing", 0},
    {LogicNotBuiltYet, "FadeInDoNothing", 0},
    {LogicNotBuiltYet, "AniCycleRemove", 0},
    {LogicNotBuiltYet, "DoNothingRemove", 0},
    {LogicNotBuiltYet, "AlphaCycle", 0},
    {LogicNotBuiltYet, "FlyingObjectLogic", 0},
    {LogicNotBuiltYet, "DirectFlyingObjectLogic", 0},
    {LogicNotBuiltYet, "PopupHintLogic", 0},
    {LogicNotBuiltYet, "PopupStaticHintLogic", 0},
    {LogicNotBuiltYet, "PopupCursorHintLogic", 0},
    {LogicNotBuiltYet, "AniAlphaForwardLogic", 0},
    {LogicNotBuiltYet, "AniAlphaForwardCustomLogic", 0},
    {LogicNotBuiltYet, "FadeInOutSignLogic", 0},
    {LogicNotBuiltYet, "AttentionFlashLogic", 0},
    {LogicNotBuiltYet, "AttentionContinueFlashLogic", 0},
    {LogicNotBuiltYet, "FlashLogic", 0},
    {LogicNotBuiltYet, "TileFadeInLogic", 0},
    {LogicNotBuiltYet, "GenericVekFuncBaseTXYLogic", 0},
    {LogicNotBuiltYet, "AlphaTrailLogic", 0},
    {LogicNotBuiltYet, "PopupPartyHintLogic", 0},
    {LogicNotBuiltYet, "DemolishCheatLogic", 0},
    {LogicNotBuiltYet, "MenuButtonLogic", 0},
    {LogicNotBuiltYet, "LogoBallLogic", 0},
    {LogicNotBuiltYet, "LogoStarLogic", 0},
    {LogicNotBuiltYet, "LogoUrlLogic", 0},
    {LogicNotBuiltYet, "LevelDialogLogic", 0},
    {LogicNotBuiltYet, "LevelGlowLogic", 0},
    {LogicNotBuiltYet, "LevelEndSignLogic", 0},
    {LogicNotBuiltYet, "LevelEndBonusSignLogic", 0},
    {LogicNotBuiltYet, "LevelEndRatingLogic", 0},
    {LogicNotBuiltYet, "LevelRequestServerDataSign", 0},
    {LogicNotBuiltYet, "LevelStarLogic", 0},
    {LogicNotBuiltYet, "GameOverSignLogic", 0},
    {LogicNotBuiltYet, "ExplodeImagePiecesLogic", 0},
    {LogicNotBuiltYet, "FireworksBallLogic", 0},
    {LogicNotBuiltYet, "PopupTipSignLogic", 0},
    {LogicNotBuiltYet, "PopupTipArrowLogic", 0},
    {LogicNotBuiltYet, "PlotSelectionLogic", 0},
    {LogicNotBuiltYet, "PlotHoverLogic", 0},
    {LogicNotBuiltYet, "PlotCollectRentAniLogic", 0},
    {LogicNotBuiltYet, "PlotSoldAniLogic", 0},
    {LogicNotBuiltYet, "PlotHardhatDriveLogic", 0},
    {LogicNotBuiltYet, "PlotFireworkLogic", 0},
    {LogicNotBuiltYet, "PlotCompoundAniLogic", 0},
    {LogicNotBuiltYet, "PlotStarLogic", 0},
    {LogicNotBuiltYet, "PlotGlowLogic", 0},
    {LogicNotBuiltYet, "PlotRejectOfferAniLogic", 0},
    {LogicNotBuiltYet, "PlotDoHarvestAniLogic", 0},
    {LogicNotBuiltYet, "PlotPaintGlowLogic", 0},
    {LogicNotBuiltYet, "PlotFlowerLogic", 0},
    {LogicNotBuiltYet, "PlotLandscapeGlowLogic", 0},
    {LogicNotBuiltYet, "HouseJobLogic", 0},
    {LogicNotBuiltYet, "HouseJobBarLogic", 0},
    {LogicNotBuiltYet, "HouseStateLogic", 0},
    {LogicNotBuiltYet, "HouseUpgradeLogic", 0},
    {LogicNotBuiltYet, "HouseUpgradePartLogic", 0},
    {LogicNotBuiltYet, "HouseWorkersLogic", 0},
    {LogicNotBuiltYet, "HouseConstructLogic", 0},
    {LogicNotBuiltYet, "HouseDemolishLogic", 0},
    {LogicNotBuiltYet, "HouseDemolishExploLogic", 0},
    {LogicNotBuiltYet, "HousePriceLogic", 0},
    {LogicNotBuiltYet, "HousePrimeLogic", 0},
    {LogicNotBuiltYet, "HouseInspectedLogic", 0},
    {LogicNotBuiltYet, "HousePermitLogic", 0},
    {LogicNotBuiltYet, "HouseDonateLogic", 0},
    {LogicNotBuiltYet, "HouseAddValueToEarningsLogic", 0},
    {LogicNotBuiltYet, "HouseAppealLogic", 0},
    {LogicNotBuiltYet, "HouseAppealRingLogic", 0},
    {LogicNotBuiltYet, "HousePaintLogic", 0},
    {LogicNotBuiltYet, "HouseLandscapeLogic", 0},
    {LogicNotBuiltYet, "HouseTouchLogic", 0},
    {LogicNotBuiltYet, "HouseLightningLogic", 0},
    {LogicNotBuiltYet, "HouseAniLogic", 0},
    {LogicNotBuiltYet, "HouseRestoreLogic", 0},
    {LogicNotBuiltYet, "HouseHarvestLogic", 0},
    {LogicNotBuiltYet, "HouseSmokeLogic", 0},
    {LogicNotBuiltYet, "BarMenuResGetMeterLogic", 0},
    {LogicNotBuiltYet, "BarMenuJobMeterLogic", 0},
    {LogicNotBuiltYet, "BarMenuBankJobMeterLogic", 0},
    {LogicNotBuiltYet, "BarMenuTabFlashLogic", 0},
    {LogicNotBuiltYet, "BarTabHeaderLogic", 0},
    {LogicNotBuiltYet, "TipArrowLogic", 0},
    {LogicNotBuiltYet, "PersonLogic", 0},
    {LogicNotBuiltYet, "PersonBlinkLogic", 0},
    {LogicNotBuiltYet, "PersonBubbleLogic", 0},
    {LogicNotBuiltYet, "SignLogic", 0},
    {LogicNotBuiltYet, "SignPersonLogic", 0},
    {LogicNotBuiltYet, "SignPersonBlinkLogic", 0},
    {LogicNotBuiltYet, "SignButtonLogic", 0},
    {LogicNotBuiltYet, "SignConfettiLogic", 0},
    {LogicNotBuiltYet, "SignRatingLogic", 0},
    {LogicNotBuiltYet, "SignBalloonLogic", 0},
    {LogicNotBuiltYet, "SignStarBurstLogic", 0},
    {LogicNotBuiltYet, "GlobeButtonGlowLogic", 0},
    {LogicNotBuiltYet, "GlobeButtonMarkerLogic", 0},
    {LogicNotBuiltYet, "GlobeGiftLogic", 0},
    {LogicNotBuiltYet, "GlobeLevelData", 0},
    {LogicNotBuiltYet, "GlobePinLogic", 0},
    {LogicNotBuiltYet, "ShirePlotLogic", 0},
    {LogicNotBuiltYet, "ShireHouseAniLogic", 0},
    {LogicNotBuiltYet, "ShireHoverBarLogic", 0},
    {LogicNotBuiltYet, "ShireRainDropLogic", 0},
    {LogicNotBuiltYet, "TitlePersonLogic", 0},
    {LogicNotBuiltYet, "TitleHouseLogic", 0},
    {LogicNotBuiltYet, "TitleLogoLogic", 0},
    {LogicNotBuiltYet, "TitleCloudLogic", 0},
    {LogicNotBuiltYet, "TitlePlotCollectRentAniLogic", 0},
    {LogicNotBuiltYet, "TitlePlotSoldAniLogic", 0},
    {LogicNotBuiltYet, "TitlePlotHardhatDriveLogic", 0},
    {LogicNotBuiltYet, "TitlePlotFireworkLogic", 0},
    {LogicNotBuiltYet, "TitlePlotStarLogic", 0},
    {LogicNotBuiltYet, "TitlePlotGlowLogic", 0},
    {LogicNotBuiltYet, "TitleHouseStateLogic", 0},
    {LogicNotBuiltYet, "TitleHouseConstructLogic", 0},
    {LogicNotBuiltYet, "TitleHouseDemolishLogic", 0},
    {LogicNotBuiltYet, "TitleHouseDemolishExploLogic", 0},
    {LogicNotBuiltYet, "TitleHousePriceLogic", 0},
    {LogicNotBuiltYet, "TitleHouseAppealLogic", 0},
    {LogicNotBuiltYet, "TitleHousePaintLogic", 0},
    {LogicNotBuiltYet, "TitleHouseLandscapeLogic", 0},
    {LogicNotBuiltYet, "TitleHouseAniLogic", 0},
    {LogicNotBuiltYet, "TitlePlotPaintGlowLogic", 0},
    {LogicNotBuiltYet, "TitlePlotFlowerLogic", 0},
    {LogicNotBuiltYet, "TitlePlotLandscapeGlowLogic", 0},
    {LogicNotBuiltYet, "GoalMiniLogic", 0},
    {LogicNotBuiltYet, "GoalMiniBarLogic", 0},
    {LogicNotBuiltYet, "MailDialogLogic", 0},
    {LogicNotBuiltYet, "TopBarDeadlineMeterLogic", 0},
    {LogicNotBuiltYet, "TopBarDeadlineBarLogic", 0},
    {LogicNotBuiltYet, "TopBarDeadlineNotchLogic", 0},
    {LogicNotBuiltYet, "TopBarGoalCheckLogic", 0},
    {LogicNotBuiltYet, "TopBarSmileyLogic", 0},
    {LogicNotBuiltYet, "TopBarAppealFlowLogic", 0},
    {LogicNotBuiltYet, "RadiusCircleLogic", 0},
    {LogicNotBuiltYet, "SpotlightLogic", 0},
    {LogicNotBuiltYet, "EffectRainDropLogic", 0},
    {LogicNotBuiltYet, "EffectSnowFlakeLogic", 0},
};

// Counted from the table itself, so adding a row needs no second change here.
const int kNumLogics = (int)(sizeof(s_aLogics) / sizeof(s_aLogics[0]));

} // namespace

// Fills a row until its real function is set. It doesn't touch the object, so a null one is fine.
// It answers 0, as GoalMiniBarLogic does after removing its object, while a logic that carries on,
// such as GoalMiniLogic, answers 1.
int LogicNotBuiltYet(CDynamic*)
{
    return 0;
}

// Gives out the table itself, not a copy: the pointer stays good for the whole run, must not be
// freed, and shows later changes made by SetGameLogic. The count is optional; a null pointer skips
// it.
const GameLogicEntry* GetGameLogics(int* pCount)
{
    if (pCount)
        *pCount = kNumLogics;
    return s_aLogics;
}

// Replaces the function of a row that already exists; it can't add one. The name is compared
// exactly, case included: "GoalMiniLogic" finds its row, "goalminilogic" gives false. The name
// must not be null, since strcmp reads it at once.
bool SetGameLogic(const char* pszName, LogicFunction pfn)
{
    for (GameLogicEntry& e : s_aLogics)
        if (!std::strcmp(e.pszName, pszName))
        {
            // The row keeps its place and flags, so giving a logic its real function doesn't
            // disturb the registration order. A second call for the same name replaces the first
            // function.
            e.pfn = pfn;
            return true;
        }
    // An unknown name leaves the table as it was; a new logic needs its own row first.
    return false;
}

// Registers the table with an engine and returns the same pointer, null included, so the call can
// be wrapped around the expression that supplies the engine.
CKel* AddLogics(CKel* pKel)
{
    if (!pKel)
        return pKel;
    // Walks the rows from first to last, which is what turns table order into registration order.
    // Rows without a logic manager to take them are passed over. A row still on the placeholder is
    // registered as well, so that its name and place exist. A later SetGameLogic changes the
    // table, not the pointer already handed over.
    for (const GameLogicEntry& e : s_aLogics)
        if (CLogicMgr* pMgr = pKel->GetLogicMgr())
            pMgr->AddLogic(e.pfn, e.pszName, e.dwFlags);
    return pKel;
}
