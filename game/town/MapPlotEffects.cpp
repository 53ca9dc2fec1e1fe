// The plot's effects: worker vehicles, marks, splashes, particle bursts,
// fireworks and the mayor's first-time praise.
#include <cstdio>

#include "cpp/UtilsFormat.h"
#include "game/levels/LevelMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/HouseData.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownServices.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekRandom/VekRandom.h"

namespace
{

// Puts the plot's visible effects on screen and sends its worker vehicles. An effect goes through
// AddEffect or Town_AddBurst to the engine's dynamic manager under the name of a logic; its plot,
// kind or times are then written into that logic's data. No sprite is remembered here, so the
// logic works from then on with a bare pointer to the plot. SendVehicles is the link to the jobs,
// since its result tells the starters whether a vehicle will start the clock. The building and
// upgrade effects also reach the profile and the mayor for first-time praise.
const int kMarkZ = 1890;
const int kGlowZ = 0;
const int kVehicleZ = 1;
const int kEarningsZ = 1900;
const DWORD kMarkDelay = 700;

} // namespace

// A sprite without a logic counts as not made, so a caller that gets a non-null result may use
// GetLogic() without testing it again.
CSprite* CMapPlot::AddEffect(DWORD dwId, int x, int y, int z, const char* pLogic, DWORD dwDelay)
{
    CKel* pKel = Town_GetEngine();
    CDynamicMgr* pMgr = pKel ? pKel->GetDynamicMgr() : nullptr;
    CSprite* pSprite = pMgr ? pMgr->AddSprite(dwId, x, y, z, pLogic, 0) : nullptr;
    if (!pSprite || !pSprite->GetLogic())
        return nullptr;
    pSprite->GetLogic()->SetTimeDelay(dwDelay);
    return pSprite;
}

// Needs m_Job set up first: the job gives both the number of vehicles and the cue. A service job
// is set up with no workers, so it gets its one vehicle by rule and not by count.
bool CMapPlot::SendVehicles()
{
    const int n = IsJobServiceType() ? 1 : m_Job.GetNumWorkers();
    // The gap is worked out once from the number of vehicles and spaces them evenly: with a gap of
    // 400 the delays are 250, 650, 1050 and so on.
    const int nGap = Utils_ScaleToRange(1, 10, 400, 200, n);
    bool bFirst = false;
    for (int i = 0; i < n; i++)
    {
        CSprite* pSprite = AddEffect(PLOT_VEHICLE_SPRITE_ID, 0, 0, kVehicleZ,
                                     "PlotHardhatDriveLogic", 250 + i * nGap);
        // One missing vehicle doesn't stop the others. Only the loss of the first changes the
        // result.
        if (!pSprite)
            continue;
        pSprite->GetLogic()->m_pData2 = this;
        // Slot 15 marks the one vehicle that starts the job; a second marked one would try to
        // start it again.
        pSprite->GetLogic()->m_aData[15] = i == 0 ? 1 : 0;
        bFirst = bFirst || i == 0;
    }
    switch (GetJobType())
    {
    case JOBTYPE_WATERRESPOND: TownServices().PlayCue("Sounds_JobWaterDriveStart"); break;
    case JOBTYPE_UTILITYCORESPOND: TownServices().PlayCue("Sounds_JobUtilityDriveStart"); break;
    case JOBTYPE_MEDICRESPOND: TownServices().PlayCue("Sounds_JobMedicDriveStart"); break;
    default: TownServices().PlayCue("Sounds_JobDriveStart"); break;
    }
    // False when vehicle 0 is missing, even if later ones drive, because none of those would start
    // the clock. The callers then call StartJob themselves.
    return bFirst;
}

bool CMapPlot::DoHardhatDriveAniForJob()
{
    if (!IsJobInProgress())
        return false;
    // The result is dropped: true here says only that the plot has a job, not that a vehicle was
    // made.
    SendVehicles();
    return true;
}

bool CMapPlot::DoHardhatDriveAniTest()
{
    CSprite* pSprite =
        AddEffect(PLOT_VEHICLE_SPRITE_ID, 0, 0, kVehicleZ, "PlotHardhatDriveLogic", 0);
    if (!pSprite)
        return false;
    pSprite->GetLogic()->m_pData2 = this;
    // Marked as a first vehicle although no job was asked for, so it drives as the starting one
    // does, and without delay.
    pSprite->GetLogic()->m_aData[15] = 1;
    return true;
}

// Marks: drawn at the plot by their logic.
static bool AddMark(CSprite* pSprite, CMapPlot* pPlot)
{
    // Takes AddEffect's result as it comes, null included, so that making and linking fit in one
    // expression. Marks find their plot in m_pData1, the vehicles in m_pData2.
    if (!pSprite)
        return false;
    pSprite->GetLogic()->m_pData1 = pPlot;
    return true;
}

bool CMapPlot::DoSoldAni()
{
    return AddMark(AddEffect(EFFECT_SPRITE_ID, 0, 0, kMarkZ, "PlotSoldAniLogic", kMarkDelay), this);
}

bool CMapPlot::DoOfferRejectAni()
{
    return AddMark(AddEffect(EFFECT_SPRITE_ID, 0, 0, kMarkZ, "PlotRejectOfferAniLogic", kMarkDelay),
                   this);
}

bool CMapPlot::DoCompoundAni()
{
    return AddMark(AddEffect(EFFECT_SPRITE_ID, 0, 0, kMarkZ, "PlotCompoundAniLogic", 0), this);
}

bool CMapPlot::DoHarvestAni(int nKind)
{
    CSprite* pSprite =
        AddEffect(EFFECT_SPRITE_ID, 0, 0, kMarkZ, "PlotDoHarvestAniLogic", kMarkDelay);
    // Must come before the kind is written, since it is also the null test for pSprite.
    if (!AddMark(pSprite, this))
        return false;
    pSprite->GetLogic()->m_aData[15] = nKind;
    return true;
}

bool CMapPlot::DoCollectInterestAni()
{
    // The building test stands first so that && makes no sprite for a wrong building. Interest,
    // profit and rent share one logic and differ only in this test.
    return CHouse::IsBankType(GetHouseModel()) &&
           AddMark(AddEffect(EFFECT_SPRITE_ID, 0, 0, kMarkZ, "PlotCollectRentAniLogic", 0), this);
}

bool CMapPlot::DoCollectProfitAni()
{
    return GetHouseType() == HOUSETYPE_SHOP &&
           AddMark(AddEffect(EFFECT_SPRITE_ID, 0, 0, kMarkZ, "PlotCollectRentAniLogic", 0), this);
}

bool CMapPlot::DoCollectRentAni()
{
    return m_House.IsRentalType() &&
           AddMark(AddEffect(EFFECT_SPRITE_ID, 0, 0, kMarkZ, "PlotCollectRentAniLogic", 0), this);
}

bool CMapPlot::DoSplashAni()
{
    int w = 0, h = 0, o = 0;
    // Only the vertical offset is used here, to move the splash from the map point to the picture
    // of the model.
    HD_GetModelRectInfo(GetHouseModel(), w, h, o);
    CSprite* pSprite =
        AddEffect(EFFECT_SPRITE_ID, m_nMapX, m_nMapY + o, kMarkZ, "AniAlphaForwardCustomLogic", 0);
    if (!pSprite)
        return false;
    pSprite->SetImage("GAME_HOUSES_SPLASH");
    CLogic* pLogic = pSprite->GetLogic();
    // A span of 500 on the game's clock, starting now: at game time 12000 the slots hold 12000 and
    // 12500.
    pLogic->m_aData[66] = static_cast<LONG>(g_dwGameTime);
    pLogic->m_aData[67] = static_cast<LONG>(g_dwGameTime + 500);
    return true;
}

bool CMapPlot::DoEarningsAni(DWORD dwFlightStart, DWORD dwLanding)
{
    // Tested before anything is made, so in these modes, or on a plot that isn't the player's, no
    // sprite is left behind.
    if (g_Level.Chosen.nMode == LEVELMODE_ENDLESS || g_Level.Chosen.IsTutorial() || !IsPlayers())
        return false;
    CSprite* pSprite = AddEffect(PLOT_EARNINGS_SPRITE_ID, m_nMapX, m_nMapY, kEarningsZ,
                                 "HouseAddValueToEarningsLogic", 0);
    if (!pSprite)
        return false;
    // The number appears at the first time and flies at the second.
    CLogic* pLogic = pSprite->GetLogic();
    pLogic->m_pData1 = this;
    pLogic->m_pData2 = nullptr;
    pLogic->m_aData[68] = static_cast<LONG>(dwFlightStart);
    pLogic->m_aData[69] = static_cast<LONG>(dwLanding);
    return true;
}

// Scatters b.nCount particles over part of a model's rectangle and adds one glow at x, y. The
// result is the glow alone, for the caller to add data to; it can be null although particles were
// made.
CSprite* Town_AddBurst(const PlotBurst& b, int x, int y, int nModel, int w, int h, int off)
{
    CKel* pKel = Town_GetEngine();
    CDynamicMgr* pMgr = pKel ? pKel->GetDynamicMgr() : nullptr;
    if (!pMgr)
        return nullptr;
    // Example with x 300, y 400, w 120, h 80, off -40: the middle yc is 380 and the whole area is
    // 240-360 by 340-420. The top narrows y to 360-380; the foot gives 270-330 by 380-406, as 80 /
    // 3 is cut to 26.
    const int yc = y + off / 2;
    int xLow = x - w / 2, xHigh = x + w / 2, yLow = yc - h / 2, yHigh = yc + h / 2;
    if (b.area == kBurstTop)
    {
        yLow = yc - h / 4;
        yHigh = yc;
    }
    else if (b.area == kBurstFoot)
    {
        xLow = x - w / 4;
        xHigh = x + w / 4;
        yLow = yc;
        yHigh = yc + h / 3;
    }
    auto add = [&](int px, int py, int z, const char* pLogic, DWORD dwDelay)
    {
        CSprite* p = pMgr->AddSprite(EFFECT_SPRITE_ID, px, py, z, pLogic, 0);
        if (!p || !p->GetLogic())
            return static_cast<CSprite*>(nullptr);
        p->GetLogic()->SetTimeDelay(dwDelay);
        return p;
    };
    DWORD dwDelay = 0;
    for (int i = 0; i < b.nCount; i++)
    {
        // The steps add up, so the particles start one after another. Twenty stars with steps of
        // 50 to 250 have 19 steps, which puts the last one 950 to 4750 after the first.
        if (i > 0)
            dwDelay += static_cast<DWORD>(Vek_GetRandom(b.nStepLow, b.nStepHigh));
        const int px = Vek_GetRandom(xLow, xHigh);
        const int py = Vek_GetRandom(yLow, yHigh);
        CSprite* p = add(px, py, kMarkZ, b.pLogic, dwDelay);
        // Only a burst that names an image is dressed here, and it begins hidden because its delay
        // may still have to run. With a null image the look is left to the particle's logic.
        if (p && b.pImage)
        {
            p->SetDrawFlag(DRAWFLAG_HIDDEN);
            p->SetImage(b.pImage);
            p->SetAni("GAME_FORWARD125", 0);
            p->GetLogic()->m_aData[66] = 0;
        }
    }
    CSprite* pGlow = add(x, y, kGlowZ, b.pGlow, 0);
    if (pGlow)
        pGlow->GetLogic()->m_aData[27] = nModel;
    return pGlow;
}

namespace
{

// Takes place and size from the plot's present model, so the house must already be the one to be
// decorated.
CSprite* AddBurst(CMapPlot* pPlot, const PlotBurst& b)
{
    int w = 0, h = 0, o = 0;
    HD_GetModelRectInfo(pPlot->GetHouseModel(), w, h, o);
    return Town_AddBurst(b, pPlot->GetMapX(), pPlot->GetMapY(), pPlot->GetHouseModel(), w, h, o);
}

} // namespace

bool CMapPlot::DoUpgradeAni()
{
    const int nStars = g_LevelMgr.IsTutorialLevel(-1) ? 10 : 20;
    const PlotBurst b = {nStars, "PlotStarLogic", nullptr, 50, 250, kBurstTop, "PlotGlowLogic"};
    CSprite* pGlow = AddBurst(this, b);
    // The cue plays even when the burst failed; only the result tells of the glow.
    TownServices().PlayCue("HouseSounds_UpgradeStarLaunch");
    return pGlow != nullptr;
}

bool CMapPlot::DoPaintAni()
{
    const PlotBurst b = {12,  "AniCycleRemove", "GAME_PARTICLES_SPARKLE", 150,
                         250, kBurstWhole,      "PlotPaintGlowLogic"};
    CSprite* pGlow = AddBurst(this, b);
    // Slot 27 already holds the model from Town_AddBurst; the colour goes beside it. It is read
    // from the house, so the new colour must be set before this call.
    if (pGlow)
        pGlow->GetLogic()->m_aData[28] = m_House.GetPaintColor();
    TownServices().PlayCue("HouseSounds_PaintGlowLaunch");
    return pGlow != nullptr;
}

bool CMapPlot::DoLandscapeAni()
{
    const PlotBurst b = {17,         "PlotFlowerLogic",       nullptr, 80, 175,
                         kBurstFoot, "PlotLandscapeGlowLogic"};
    CSprite* pGlow = AddBurst(this, b);
    TownServices().PlayCue("HouseSounds_LandscapeFlowerLaunch");
    return pGlow != nullptr;
}

// Measures the model passed in, not the plot's own. The result is true on every path, whether or
// not the firework was made or the mayor speaks.
bool CMapPlot::DoModelConstructAni(int nModel)
{
    int w = 0, h = 0, o = 0;
    HD_GetModelRectInfo(nModel, w, h, o);
    AddEffect(EFFECT_SPRITE_ID, m_nMapX, m_nMapY + o / 2 - 30, kMarkZ, "PlotFireworkLogic", 500);
    TownServices().PlayCue("HouseSounds_FireworkLaunch");
    CTownServices& s = TownServices();
    // In a career the surf shop is noted in the profile before the tests below, so it is recorded
    // even when the praise is skipped.
    const bool bCareer = g_Level.Chosen.nMode == LEVELMODE_CAREER;
    if (bCareer && nModel == HOUSEMODEL_SURFSHOP)
        s.ProfileSetHouseConstructed(HOUSEMODEL_SURFSHOP);
    // The praise is for the player's first of the model: not for one built
    // beside another the player bought or was given.
    if (s.IsTutorialActive() || !CHouse::IsValidModel(nModel) ||
        !s.ProfileIsFirstTimeHouseConstruction(nModel) ||
        (GetOwner() == OWNER_PLAYER &&
         g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, nModel) > 1))
        return true;
    // These career cases get no praise from here: the kid park on any level, the others only on
    // the level named. A windmill built on level 9 is still praised.
    if (bCareer && (nModel == HOUSEMODEL_KIDPARK ||
                    (nModel == HOUSEMODEL_WINDMILL && g_Level.Chosen.nLevel == 8) ||
                    (nModel == HOUSEMODEL_STONEMASON && g_Level.Chosen.nLevel == 12) ||
                    (nModel == HOUSEMODEL_QUARRY && g_Level.Chosen.nLevel == 16) ||
                    (nModel == HOUSEMODEL_TAXOFFICE && g_Level.Chosen.nLevel == 24)))
        return true;
    // The longest topic fits: 15 characters of prefix, up to 11 for an int and the closing zero
    // make 27.
    char szTopic[32];
    std::snprintf(szTopic, sizeof(szTopic), "FirstTimeHouse_%i", nModel);
    s.MayorStartTalking(szTopic, 500);
    return true;
}

bool CMapPlot::DoFirstUpgradeKudos(int nUpgradeID)
{
    // Id 0 is no upgrade and the only case that gives false; true doesn't mean that the mayor
    // spoke.
    if (nUpgradeID == 0)
        return false;
    CTownServices& s = TownServices();
    if (!s.IsTutorialActive() && s.ProfileIsFirstHouseUpgrade(nUpgradeID))
    {
        char szTopic[32];
        std::snprintf(szTopic, sizeof(szTopic), "FirstUpgrade_%i", nUpgradeID);
        s.MayorStartTalking(szTopic, 500);
    }
    return true;
}
