/*
 * Keeps the one table that ties logic names to functions and passes it to the engine. Each entry
 * starts out with LogicUnset; the code that owns a logic puts its function in by name through
 * SetGameLogic, and AddLogics then hands the entries to the logic manager in table order.
 * Registration therefore has to come first: AddLogics passes on the function an entry holds at
 * that moment, and a later SetGameLogic changes the table but not what was already handed over.
 */
#include "game/presentation/Logics.h"

#include <cstring>

#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"

namespace
{

// Registration order is template order: keep it.
GameLogicEntry s_aLogics[] = {
    {LogicUnset, "AniCycle", 0},
    {LogicUnset, "DoNothing", 0},
    {LogicUnset, "FadeInDoNothing", 0},
    {LogicUnset, "AniCycleRemove", 0},
    {LogicUnset, "DoNothingRemove", 0},
    {LogicUnset, "AlphaCycle", 0},
    {LogicUnset, "FlyingObjectLogic", 0},
    {LogicUnset, "DirectFlyingObjectLogic", 0},
    {LogicUnset, "PopupHintLogic", 0},
    {LogicUnset, "PopupStaticHintLogic", 0},
    {LogicUnset, "PopupCursorHintLogic", 0},
    {LogicUnset, "AniAlphaForwardLogic", 0},
    {LogicUnset, "AniAlphaForwardCustomLogic", 0},
    {LogicUnset, "FadeInOutSignLogic", 0},
    {LogicUnset, "AttentionFlashLogic", 0},
    {LogicUnset, "AttentionContinueFlashLogic", 0},
    {LogicUnset, "FlashLogic", 0},
    {LogicUnset, "TileFadeInLogic", 0},
    {LogicUnset, "GenericVekFuncBaseTXYLogic", 0},
    {LogicUnset, "AlphaTrailLogic", 0},
    {LogicUnset, "PopupPartyHintLogic", 0},
    {LogicUnset, "DemolishCheatLogic", 0},
    {LogicUnset, "MenuButtonLogic", 0},
    {LogicUnset, "LogoBallLogic", 0},
    {LogicUnset, "LogoStarLogic", 0},
    {LogicUnset, "LogoUrlLogic", 0},
    {LogicUnset, "LevelDialogLogic", 0},
    {LogicUnset, "LevelGlowLogic", 0},
    {LogicUnset, "LevelEndSignLogic", 0},
    {LogicUnset, "LevelEndBonusSignLogic", 0},
    {LogicUnset, "LevelEndRatingLogic", 0},
    {LogicUnset, "LevelRequestServerDataSign", 0},
    {LogicUnset, "LevelStarLogic", 0},
    {LogicUnset, "GameOverSignLogic", 0},
    {LogicUnset, "ExplodeImagePiecesLogic", 0},
    {LogicUnset, "FireworksBallLogic", 0},
    {LogicUnset, "PopupTipSignLogic", 0},
    {LogicUnset, "PopupTipArrowLogic", 0},
    {LogicUnset, "PlotSelectionLogic", 0},
    {LogicUnset, "PlotHoverLogic", 0},
    {LogicUnset, "PlotCollectRentAniLogic", 0},
    {LogicUnset, "PlotSoldAniLogic", 0},
    {LogicUnset, "PlotHardhatDriveLogic", 0},
    {LogicUnset, "PlotFireworkLogic", 0},
    {LogicUnset, "PlotCompoundAniLogic", 0},
    {LogicUnset, "PlotStarLogic", 0},
    {LogicUnset, "PlotGlowLogic", 0},
    {LogicUnset, "PlotRejectOfferAniLogic", 0},
    {LogicUnset, "PlotDoHarvestAniLogic", 0},
    {LogicUnset, "PlotPaintGlowLogic", 0},
    {LogicUnset, "PlotFlowerLogic", 0},
    {LogicUnset, "PlotLandscapeGlowLogic", 0},
    {LogicUnset, "HouseJobLogic", 0},
    {LogicUnset, "HouseJobBarLogic", 0},
    {LogicUnset, "HouseStateLogic", 0},
    {LogicUnset, "HouseUpgradeLogic", 0},
    {LogicUnset, "HouseUpgradePartLogic", 0},
    {LogicUnset, "HouseWorkersLogic", 0},
    {LogicUnset, "HouseConstructLogic", 0},
    {LogicUnset, "HouseDemolishLogic", 0},
    {LogicUnset, "HouseDemolishExploLogic", 0},
    {LogicUnset, "HousePriceLogic", 0},
    {LogicUnset, "HousePrimeLogic", 0},
    {LogicUnset, "HouseInspectedLogic", 0},
    {LogicUnset, "HousePermitLogic", 0},
    {LogicUnset, "HouseDonateLogic", 0},
    {LogicUnset, "HouseAddValueToEarningsLogic", 0},
    {LogicUnset, "HouseAppealLogic", 0},
    {LogicUnset, "HouseAppealRingLogic", 0},
    {LogicUnset, "HousePaintLogic", 0},
    {LogicUnset, "HouseLandscapeLogic", 0},
    {LogicUnset, "HouseTouchLogic", 0},
    {LogicUnset, "HouseLightningLogic", 0},
    {LogicUnset, "HouseAniLogic", 0},
    {LogicUnset, "HouseRestoreLogic", 0},
    {LogicUnset, "HouseHarvestLogic", 0},
    {LogicUnset, "HouseSmokeLogic", 0},
    {LogicUnset, "BarMenuResGetMeterLogic", 0},
    {LogicUnset, "BarMenuJobMeterLogic", 0},
    {LogicUnset, "BarMenuBankJobMeterLogic", 0},
    {LogicUnset, "BarMenuTabFlashLogic", 0},
    {LogicUnset, "BarTabHeaderLogic", 0},
    {LogicUnset, "TipArrowLogic", 0},
    {LogicUnset, "PersonLogic", 0},
    {LogicUnset, "PersonBlinkLogic", 0},
    {LogicUnset, "PersonBubbleLogic", 0},
    {LogicUnset, "SignLogic", 0},
    {LogicUnset, "SignPersonLogic", 0},
    {LogicUnset, "SignPersonBlinkLogic", 0},
    {LogicUnset, "SignButtonLogic", 0},
    {LogicUnset, "SignConfettiLogic", 0},
    {LogicUnset, "SignRatingLogic", 0},
    {LogicUnset, "SignBalloonLogic", 0},
    {LogicUnset, "SignStarBurstLogic", 0},
    {LogicUnset, "GlobeButtonGlowLogic", 0},
    {LogicUnset, "GlobeButtonMarkerLogic", 0},
    {LogicUnset, "GlobeGiftLogic", 0},
    {LogicUnset, "GlobeLevelData", 0},
    {LogicUnset, "GlobePinLogic", 0},
    {LogicUnset, "ShirePlotLogic", 0},
    {LogicUnset, "ShireHouseAniLogic", 0},
    {LogicUnset, "ShireHoverBarLogic", 0},
    {LogicUnset, "ShireRainDropLogic", 0},
    {LogicUnset, "TitlePersonLogic", 0},
    {LogicUnset, "TitleHouseLogic", 0},
    {LogicUnset, "TitleLogoLogic", 0},
    {LogicUnset, "TitleCloudLogic", 0},
    {LogicUnset, "TitlePlotCollectRentAniLogic", 0},
    {LogicUnset, "TitlePlotSoldAniLogic", 0},
    {LogicUnset, "TitlePlotHardhatDriveLogic", 0},
    {LogicUnset, "TitlePlotFireworkLogic", 0},
    {LogicUnset, "TitlePlotStarLogic", 0},
    {LogicUnset, "TitlePlotGlowLogic", 0},
    {LogicUnset, "TitleHouseStateLogic", 0},
    {LogicUnset, "TitleHouseConstructLogic", 0},
    {LogicUnset, "TitleHouseDemolishLogic", 0},
    {LogicUnset, "TitleHouseDemolishExploLogic", 0},
    {LogicUnset, "TitleHousePriceLogic", 0},
    {LogicUnset, "TitleHouseAppealLogic", 0},
    {LogicUnset, "TitleHousePaintLogic", 0},
    {LogicUnset, "TitleHouseLandscapeLogic", 0},
    {LogicUnset, "TitleHouseAniLogic", 0},
    {LogicUnset, "TitlePlotPaintGlowLogic", 0},
    {LogicUnset, "TitlePlotFlowerLogic", 0},
    {LogicUnset, "TitlePlotLandscapeGlowLogic", 0},
    {LogicUnset, "GoalMiniLogic", 0},
    {LogicUnset, "GoalMiniBarLogic", 0},
    {LogicUnset, "MailDialogLogic", 0},
    {LogicUnset, "TopBarDeadlineMeterLogic", 0},
    {LogicUnset, "TopBarDeadlineBarLogic", 0},
    {LogicUnset, "TopBarDeadlineNotchLogic", 0},
    {LogicUnset, "TopBarGoalCheckLogic", 0},
    {LogicUnset, "TopBarSmileyLogic", 0},
    {LogicUnset, "TopBarAppealFlowLogic", 0},
    {LogicUnset, "RadiusCircleLogic", 0},
    {LogicUnset, "SpotlightLogic", 0},
    {LogicUnset, "EffectRainDropLogic", 0},
    {LogicUnset, "EffectSnowFlakeLogic", 0},
};

// Taken from the array's own size, so a new entry is counted without a second number to keep in
// step.
const int kNumLogics = (int)(sizeof(s_aLogics) / sizeof(s_aLogics[0]));

} // namespace

// Stands in for a logic whose owner has not registered it, so an entry has a function that can be
// called from the start and not a null pointer. It leaves the sprite alone and returns 0, where
// the level logics return 1.
int LogicUnset(CDynamic*)
{
    return 0;
}

// The caller gets the table itself, not a copy, so functions set later show through the same
// pointer. It is read-only from outside, which leaves SetGameLogic as the way to change an entry.
// The count is optional: pass null when it is not wanted.
const GameLogicEntry* GetGameLogics(int* pCount)
{
    if (pCount)
        *pCount = kNumLogics;
    return s_aLogics;
}

// Fills an entry that is already in the table and never adds one, so a new logic needs its line in
// s_aLogics first. False means the name is not there, and the table is then unchanged. The name
// must not be null, as it goes straight to strcmp.
bool SetGameLogic(const char* pszName, LogicFunction pfn)
{
    // The match is exact, case included, and the search stops at the first hit: a name listed
    // twice would get its function only in the earlier entry. Setting the same name again replaces
    // the function set before.
    for (GameLogicEntry& e : s_aLogics)
        if (!std::strcmp(e.pszName, pszName))
        {
            e.pfn = pfn;
            return true;
        }
    return false;
}

// Returns the pointer it was given, null included, so the call can be wrapped around the
// expression that supplies the engine object.
CKel* AddLogics(CKel* pKel)
{
    if (!pKel)
        return pKel;
    // Entries go over in the order they are listed, those still on LogicUnset among them, so a
    // logic nobody registered keeps its place and the ones after it do not move up. Where the
    // engine object has no logic manager, nothing is added and the pointer is returned all the
    // same.
    for (const GameLogicEntry& e : s_aLogics)
        if (CLogicMgr* pMgr = pKel->GetLogicMgr())
            pMgr->AddLogic(e.pfn, e.pszName, e.dwFlags);
    return pKel;
}
