// The sound cues of plots and buildings: one function per event, each playing
// its sound through Sounds_PlaySound (master volume, centred, once, honouring
// the sound's no-replay time) and returning what that returns.
#pragma once

// The list takes the name of another macro as X and applies it to each row, so one table serves
// for both declaring and defining the cues. A row pairs a bare function name with a string
// literal. The sound cannot be derived from the function name: HouseSounds_JobDone plays
// "GAME_HOUSE_DOORBELL" and HouseSounds_TitleDemolishExplo plays "TITLE_DEMOLISHEXPLO". Two rows
// may share a sound, but a repeated function name would define that function twice. Every row but
// the last needs its trailing backslash, and a // comment inside the list would swallow the rows
// after it, since lines are joined before comments are removed.
#define HOUSESOUNDS_CUES(X)                                                                        \
    X(HouseSounds_DamageAppear, "GAME_HOUSE_DAMAGEAPPEAR")                                         \
    X(HouseSounds_ForSaleAppear, "GAME_HOUSE_FORSALEAPPEAR")                                       \
    X(HouseSounds_BuyOfferAppear, "GAME_HOUSE_BUYOFFERAPPEAR")                                     \
    X(HouseSounds_TaxesAppear, "GAME_HOUSE_TAXESAPPEAR")                                           \
    X(HouseSounds_MailAppear, "GAME_HOUSE_MAILAPPEAR")                                             \
    X(HouseSounds_HelpWantedAppear, "GAME_HOUSE_HELPWANTEDAPPEAR")                                 \
    X(HouseSounds_ParkDirtyAppear, "GAME_HOUSE_PARKDIRTYAPPEAR")                                   \
    X(HouseSounds_SmokeAppear, "GAME_HOUSE_SMOKEAPPEAR")                                           \
    X(HouseSounds_MedicAppear, "GAME_HOUSE_MEDICAPPEAR")                                           \
    X(HouseSounds_RowdyAppear, "GAME_HOUSE_ROWDYAPPEAR")                                           \
    X(HouseSounds_RoyaltyCheckAppear, "GAME_HOUSE_ROYALTYCHECKAPPEAR")                             \
    X(HouseSounds_HarvestAppear, "GAME_HOUSE_HARVESTAPPEAR")                                       \
    X(HouseSounds_AddEarningsStart, "GAME_HOUSE_ADDEARNINGSSTART")                                 \
    X(HouseSounds_AddEarningsFly, "GAME_HOUSE_ADDEARNINGSFLY")                                     \
    X(HouseSounds_AddEarningsLand, "GAME_HOUSE_ADDEARNINGSLAND")                                   \
    X(HouseSounds_DemolishExplo, "GAME_HOUSE_DEMOLISHEXPLO")                                       \
    X(HouseSounds_TitleDemolishExplo, "TITLE_DEMOLISHEXPLO")                                       \
    X(HouseSounds_FireworkLaunch, "GAME_HOUSE_FIREWORKLAUNCH")                                     \
    X(HouseSounds_LandscapeFlowerLaunch, "GAME_HOUSE_LANDSCAPEFLOWERLAUNCH")                       \
    X(HouseSounds_PaintGlowLaunch, "GAME_HOUSE_PAINTGLOWLAUNCH")                                   \
    X(HouseSounds_UpgradeStarLaunch, "GAME_HOUSE_UPGRADESTARLAUNCH")                               \
    X(HouseSounds_JobStart, "GAME_HOUSE_JOBSTART")                                                 \
    X(HouseSounds_JobDone, "GAME_HOUSE_DOORBELL")                                                  \
    X(HouseSounds_JobDoneConstructBuilding, "GAME_HOUSE_ELEVATOR")                                 \
    X(HouseSounds_JobDoneDemolish, "GAME_HOUSE_REVERSE")                                           \
    X(HouseSounds_BuyPermit, "GAME_HOUSE_BUYPERMIT")                                               \
    X(HouseSounds_ForSaleUnlist, "GAME_HOUSE_FORSALEUNLIST")                                       \
    X(HouseSounds_PlotSelected, "GAME_HOUSE_PLOTSELECTED")                                         \
    X(HouseSounds_TaxesPaid, "GAME_HOUSE_TAXESPAID")                                               \
    X(HouseSounds_TaxesCompound, "GAME_HOUSE_TAXESCOMPOUND")                                       \
    X(HouseSounds_DamageCompound, "GAME_HOUSE_DAMAGECOMPOUND")                                     \
    X(HouseSounds_Sold, "GAME_HOUSE_SOLD")                                                         \
    X(HouseSounds_SoldSorry, "GAME_HOUSE_SORRY")                                                   \
    X(HouseSounds_CollectRent1, "GAME_HOUSE_COLLECTRENT1")                                         \
    X(HouseSounds_CollectRent2, "GAME_HOUSE_COLLECTRENT2")                                         \
    X(HouseSounds_TrainIncome, "GAME_HOUSE_TRAININCOME")                                           \
    X(HouseSounds_Donate, "GAME_HOUSE_DONATE")                                                     \
    X(HouseSounds_UnDonate, "GAME_HOUSE_UNDONATE")                                                 \
    X(HouseSounds_Lightning, "GAME_HOUSE_LIGHTNING")                                               \
    X(HouseSounds_MailZoomIn, "GAME_HOUSE_MAILZOOMIN")                                             \
    X(HouseSounds_MailCoverAppear, "GAME_HOUSE_MAILCOVERAPPEAR")                                   \
    X(HouseSounds_MailButtonAppear, "GAME_HOUSE_MAILBUTTONAPPEAR")                                 \
    X(HouseSounds_MailFadeOut, "GAME_HOUSE_MAILFADEOUT")                                           \
    X(HouseSounds_RoyaltyCheckZoomIn, "GAME_HOUSE_ROYALTYCHECKZOOMIN")                             \
    X(HouseSounds_RoyaltyCheckCoverAppear, "GAME_HOUSE_ROYALTYCHECKCOVERAPPEAR")                   \
    X(HouseSounds_RoyaltyCheckButtonAppear, "GAME_HOUSE_ROYALTYCHECKBUTTONAPPEAR")                 \
    X(HouseSounds_RoyaltyCheckFadeOut, "GAME_HOUSE_ROYALTYCHECKFADEOUT")                           \
    X(HouseSounds_Construct, "GAME_HOUSE_CONSTRUCT")                                               \
    X(HouseSounds_Demolish, "GAME_HOUSE_DEMOLISH")                                                 \
    X(HouseSounds_Repair, "GAME_HOUSE_REPAIR")                                                     \
    X(HouseSounds_Restore, "GAME_HOUSE_RESTORE")                                                   \
    X(HouseSounds_Upgrade, "GAME_HOUSE_UPGRADE")                                                   \
    X(HouseSounds_Liquidate, "GAME_HOUSE_LIQUIDATE")

// Turns a row into a prototype: X(HouseSounds_Sold, "GAME_HOUSE_SOLD") becomes int
// HouseSounds_Sold(); and the string is dropped. Changing only a sound's name therefore leaves the
// interface as it was. The semicolon belongs in this macro because the rows have no separator of
// their own; without it the prototypes would run together. The return type and the empty parameter
// list must match HOUSESOUNDS_DEFINE in HouseSounds.cpp, as a different return type there would be
// a conflicting declaration and a compile error.
#define HOUSESOUNDS_DECLARE(fn, name) int fn();
// This one line declares all the cues of the list, so a search for a cue's function leads to its
// row above and not to a written-out prototype. A new cue needs just a new row, which gives it
// both prototype and body. Removing a row takes both away, so a caller left behind fails when it
// is compiled, not later at link time. The helper macro is dropped straight after this use, but
// HOUSESOUNDS_CUES has to stay defined, because HouseSounds.cpp expands it again after including
// this header.
HOUSESOUNDS_CUES(HOUSESOUNDS_DECLARE)
#undef HOUSESOUNDS_DECLARE

// One of "GAME_HOUSE_FIREWORKEXPLODE1" to "3", drawn at random.
void HouseSounds_FireworkExplode();

// The minimum times between two starts of the same shared sound, set once the
// shared sounds are loaded (start-up and the tools that load them).
void Sounds_SetStartupNoReplayTimes();
