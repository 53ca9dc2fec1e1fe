/*
 * Runs the small living town behind the title menu from one global manager with a fixed pool of
 * plots, each holding a house, at most one job and its sprites. Init loads the plots, deals houses
 * onto them in shuffled order, then sets up the display. A Start...Job call sets up the job and
 * sends vehicles, while StartJob is a separate later step that begins it. Update advances the
 * jobs, and a finished one changes its house and redraws that plot's box. Sounds are shared per
 * job type, so they stop only when the last such job ends.
 */
#include "game/front/TitleTown.h"

#include <cstdio>
#include <cstring>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsImages.h"
#include "cpp/UtilsSprites.h"
#include "game/core/GameMgr.h"
#include "game/core/Sounds.h"
#include "game/front/TitleState.h"
#include "game/town/FrameGlobals.h"
#include "game/town/HouseData.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/HouseJob.h"
#include "game/town/PlotLogics.h"
#include "game/town/PlotsFile.h"
#include "game/town/TownTypes.h"
#include "kel32/AniMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sound.h"
#include "kel32/SoundMgr.h"
#include "kel32/Sprite.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRandom/VekRandom.h"
#include "lib/VekRez/VekRez.h"
#include "platform/window/PlatInput.h"

CTitleMapMgr g_TitleMapMgr;
// Optional hook, called with "start" when a job is set up and "done" when it completes; null turns
// tracing off.
void (*g_pfnTitleTrace)(const char* pKind, int nPlot, int nType, int nData) = nullptr;

namespace
{

// The run's theme draws: cleared at once by TitleTown_ForgetRun.
struct ThemeRun
{
    // Dormant (written, never read).
    int nLast = -1;
    // Stays uninitialised until GetRandomTheme needs it, so resetting the struct is enough to make
    // the draws begin afresh.
    CVekRandom draw{nullptr};
} s_Themes;

// Returns a sprite only if it has a logic, which lets the callers below use GetLogic() after a
// single null check.
CSprite* AddSprite(DWORD dwId, int x, int y, int z, const char* pLogic, DWORD dwDelay)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    CSprite* p = pMgr ? pMgr->AddSprite(dwId, x, y, z, pLogic, 0) : nullptr;
    if (p && p->GetLogic())
        p->GetLogic()->SetTimeDelay(dwDelay);
    return p && p->GetLogic() ? p : nullptr;
}

// A map point the town accepts: positive, and room below it for the truck's
// last point.
bool IsMapCoord(int n)
{
    return n > 0 && n <= TITLE_MAX_MAP_COORD;
}

void RemoveSpritesWithId(DWORD dwId)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    if (!pMgr)
        return;
    CDynamicWalk walk(pMgr, true);
    while (CDynamic* p = walk.Next())
        if (p->GetID() == dwId)
            p->Remove();
}

} // namespace

// ---- CTitleMapPlot ---------------------------------------------------------

namespace
{

// These eight kinds are the ones given a logic name in kTitleSpriteKinds below; a kind added here
// needs its name there too.
const int kTitleSpriteOrder[] = {
    CHouseSprites::kConstruct, CHouseSprites::kDemolish, CHouseSprites::kState,
    CHouseSprites::kPrice,     CHouseSprites::kAppeal,   CHouseSprites::kPaint,
    CHouseSprites::kLandscape, CHouseSprites::kAni,
};

// Lookup callback for the plot sprites. For an index outside the loaded plots it returns null and
// leaves *pX and *pY untouched, so the result must be checked before the coordinates are used.
void* TitlePlot(int nPlotIndex, int* pX, int* pY)
{
    CTitleMapPlot* pPlot = g_TitleMapMgr.GetPlotAtIndex(nPlotIndex);
    if (pPlot)
    {
        *pX = pPlot->GetMapX();
        *pY = pPlot->GetMapY();
    }
    return pPlot;
}

// Kind order: job, state, upgrade, upgrade part, workers, construct,
// demolish, price, prime, inspected, permit, donate, appeal, appeal ring,
// paint, landscape, touch, lightning, ani, restore, smoke, harvest.
const HouseSpriteKinds kTitleSpriteKinds = {
    kTitleSpriteOrder,
    sizeof(kTitleSpriteOrder) / sizeof(kTitleSpriteOrder[0]),
    {nullptr,
     "TitleHouseStateLogic",
     nullptr,
     nullptr,
     nullptr,
     "TitleHouseConstructLogic",
     "TitleHouseDemolishLogic",
     "TitleHousePriceLogic",
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     "TitleHouseAppealLogic",
     nullptr,
     "TitleHousePaintLogic",
     "TitleHouseLandscapeLogic",
     nullptr,
     nullptr,
     "TitleHouseAniLogic",
     nullptr,
     nullptr,
     nullptr},
    &TitlePlot,
};

} // namespace

CTitleMapPlot::CTitleMapPlot() : m_Sprites(kTitleSpriteKinds)
{
    Clear();
}

void CTitleMapPlot::Clear()
{
    // -1 is an index Init refuses, so a cleared plot can't be mistaken for plot 0.
    m_nPlotIndex = -1;
    m_nMapX = m_nMapY = 0;
    m_nState = 0;
    m_dwStateTime = 0;
    m_House.Clear();
    m_Job.Clear();
    m_Sprites.Clear();
    m_nNumPathPoints = 0;
}

// Releases what the members hold before Clear resets the fields. Init comes through here too, so a
// slot can be reused without its old house or job lingering.
void CTitleMapPlot::Term()
{
    m_House.Term();
    m_Job.Term();
    m_Sprites.Term();
    Clear();
}

bool CTitleMapPlot::Init(int nPlotIndex, int nMapX, int nMapY, int)
{
    // Checked before Term, so refused arguments leave the plot as it was. Coordinates start at 1,
    // and the last parameter is ignored.
    if (nPlotIndex < 0 || nMapX < 1 || nMapY < 1)
        return false;
    Term();
    m_nPlotIndex = nPlotIndex;
    m_nMapX = nMapX;
    m_nMapY = nMapY;
    m_Sprites.Init(nPlotIndex);
    return true;
}

void CTitleMapPlot::SetState(int nState)
{
    if (!IsValidState(nState))
        return;
    m_nState = nState;
    // The clock restarts even when the plot is already in nState.
    m_dwStateTime = 0;
}

bool CTitleMapPlot::AddPathPoint(int x, int y)
{
    if (m_nNumPathPoints >= TITLE_MAX_PATH)
        return false;
    m_aPath[m_nNumPathPoints++] = TitlePoint{x, y};
    return true;
}

TitlePoint CTitleMapPlot::GetPathPoint(int i) const
{
    return i >= 0 && i < m_nNumPathPoints ? m_aPath[i] : TitlePoint{0, 0};
}

// Advances the plot by one frame: first its state clock, then its job.
void CTitleMapPlot::Update()
{
    if (!IsValid())
        return;
    m_dwStateTime += g_dwDeltaTime;
    // The limit must be passed, not just reached: with frames of 16, the clock stands at 10000
    // after 625 frames and the plot leaves the for-sale state on the 626th, at 10016.
    if (m_nState == PLOTSTATE_FORSALE && m_dwStateTime > 10000)
        SetState(PLOTSTATE_NORMAL);
    // In developer mode, holding the space bar is passed on to the job as a flag.
    if (m_Job.Advance(g_dwDeltaTime, g_bDevMode && plat::IsKeyDown(plat::kKeySpace)))
        OnJobCompleted();
}

bool CTitleMapPlot::StartJob()
{
    if (!m_Job.IsValid())
        return false;
    // A repeated call counts as success but doesn't restart the sound, the logo shake or the
    // redraw.
    if (m_Job.IsJobStarted())
        return true;
    m_Job.StartJob();
    PlayJobSoundLoop(100);
    // Demolition only raises the flag for the logo. Construction redraws the plot at once, because
    // the picture depends on the job type as well as on the house.
    if (m_Job.GetType() == JOBTYPE_DEMOLISH)
        g_bTitleShakeLogo = true;
    else if (m_Job.GetType() == JOBTYPE_CONSTRUCT)
        g_TitleMapMgr.DrawPlotToScreen(this);
    return true;
}

// Applies the finished job's result to the house, then frees the plot for the next job. Returns
// false, with the job kept, if there is no finished job or its type isn't handled here.
bool CTitleMapPlot::OnJobCompleted()
{
    if (!m_Job.IsValid() || !m_Job.IsComplete())
        return false;
    // Kept in a local because the job is ended below, before the type is needed for its sound.
    const int nType = m_Job.GetType();
    bool bChanged = true;
    switch (nType)
    {
    case JOBTYPE_CONSTRUCT:
        // For construction the job's data is the new model; the owner carries over. The house has
        // to be set before the fireworks, which read their size from it.
        m_House.Init(m_nPlotIndex, m_Job.GetData(), m_House.GetOwner());
        // Fireworks are for models 10 and up; model 9 gets none.
        if (m_Job.GetData() > 9)
            DoModelConstructAni(m_Job.GetData());
        break;
    case JOBTYPE_DEMOLISH:
        // A model without a data entry is left standing, and since nothing changed the redraw is
        // skipped.
        if (HD_GetDataStructFromModel(m_House.GetModel()))
            m_House.Init(m_nPlotIndex, 0, m_House.GetOwner());
        else
            bChanged = false;
        break;
    case JOBTYPE_PAINT:
        // For painting the job's data is the colour. It must be stored first, since DoPaintAni
        // reads it back from the house for the glow.
        m_House.SetPaintColor(m_Job.GetData());
        DoPaintAni();
        break;
    case JOBTYPE_LANDSCAPE:
        m_House.SetLandscaped(true);
        DoLandscapeAni();
        break;
    default: return false;
    }
    if (g_pfnTitleTrace)
        g_pfnTitleTrace("done", m_nPlotIndex, nType, m_Job.GetData());
    // Ended before the sound check and the redraw: otherwise this plot would still count as a
    // running job of its type and its loop would never stop, and the house would be drawn as if
    // still being worked on.
    m_Job.Term();
    SetState(PLOTSTATE_NORMAL);
    StopJobSoundLoopIfLastOne(nType, true);
    if (bChanged)
        g_TitleMapMgr.DrawPlotToScreen(this);
    return true;
}

// Shared tail of the Start...Job methods, which check the conditions first. nData is the model or
// colour, and nState the state the plot shows during the job. If the job can't be set up, state
// and vehicles are left alone. No sound starts here; that happens in StartJob.
bool CTitleMapPlot::StartAnyJob(int nType, int nData, DWORD dwDuration, int nState)
{
    // 35 % of the jobs are lightning jobs, done in half the time.
    if (!m_Job.Init(m_nPlotIndex, nType, nData, 0, dwDuration, 1, Vek_IsRandomChance(35)))
        return false;
    SetState(nState);
    if (g_pfnTitleTrace)
        g_pfnTitleTrace("start", m_nPlotIndex, nType, nData);
    DoHardhatDriveAniForJob();
    return true;
}

// The model isn't looked at: any may be built on an empty, idle plot of the player's.
bool CTitleMapPlot::CanStartConstructJob(int) const
{
    return !m_Job.IsValid() && m_House.GetOwner() == OWNER_PLAYER && IsEmpty();
}

bool CTitleMapPlot::CanStartDemolishJob() const
{
    if (m_House.GetOwner() != OWNER_PLAYER || IsEmpty())
        return false;
    return !m_Job.IsValid() ||
           (CHouse::IsBankType(m_House.GetModel()) && m_Job.IsContiniousJobType());
}

bool CTitleMapPlot::CanStartLandscapeJob() const
{
    // Landscaping is done once per house, and only for the plain house type.
    return !m_Job.IsValid() && m_House.GetOwner() == OWNER_PLAYER &&
           m_House.GetType() == HOUSETYPE_HOUSE && !m_House.IsLandscaped();
}

bool CTitleMapPlot::CanStartPaintJob() const
{
    return !m_Job.IsValid() && m_House.GetOwner() == OWNER_PLAYER && m_House.IsPaintableType();
}

bool CTitleMapPlot::StartConstructJob(int nModel)
{
    // The && matters: StartAnyJob, which alters the plot, runs only once the check has passed. The
    // other starters follow the same pattern.
    return CanStartConstructJob(nModel) && StartAnyJob(JOBTYPE_CONSTRUCT, nModel, 6000, 6);
}

bool CTitleMapPlot::StartDemolishJob()
{
    return !m_Job.IsValid() && m_House.GetOwner() == OWNER_PLAYER && !IsEmpty() &&
           StartAnyJob(JOBTYPE_DEMOLISH, 0, 5000, 5);
}

bool CTitleMapPlot::StartLandscapeJob()
{
    return CanStartLandscapeJob() && StartAnyJob(JOBTYPE_LANDSCAPE, 0, 5000, 12);
}

bool CTitleMapPlot::StartPaintJob(int nColour)
{
    return CanStartPaintJob() && StartAnyJob(JOBTYPE_PAINT, nColour, 5000, 11);
}

// Gives a model's width, height and vertical offset from the house table, or the caller's
// defaults. The lookup writes to temporaries, so a failed one can't leave a mix of both.
void CTitleMapPlot::ModelRect(int nModel, int nW, int nH, int nOff, int* pW, int* pH,
                              int* pOff) const
{
    *pW = nW;
    *pH = nH;
    *pOff = nOff;
    int w = 0, h = 0, off = 0;
    if (HD_GetModelRectInfo(nModel, w, h, off))
    {
        *pW = w;
        *pH = h;
        *pOff = off;
    }
}

// Sends one vehicle per worker, spaced out in time. With no workers nothing is added, yet the call
// still succeeds.
bool CTitleMapPlot::DoHardhatDriveAniForJob()
{
    if (!m_Job.IsValid())
        return false;
    const int n = m_Job.GetNumWorkers();
    DWORD dwDelay = 250;
    // The gap is scaled between 400 and 200 by the worker count, so larger crews follow each other
    // more closely.
    const DWORD dwStep = (DWORD)Utils_ScaleToRange(1, 10, 400, 200, n);
    for (int i = 0; i < n; i++)
    {
        if (CSprite* p =
                AddSprite(PLOT_VEHICLE_SPRITE_ID, 0, 0, 1, "TitlePlotHardhatDriveLogic", dwDelay))
        {
            // The sprite keeps a bare pointer to this plot, so it must not outlive the plot's use.
            // Slot 15 marks the first vehicle alone.
            p->GetLogic()->m_pData2 = this;
            p->GetLogic()->m_aData[15] = i == 0 ? 1 : 0;
        }
        // Added even if a sprite couldn't be made, so later ones keep their places: with a step of
        // 300 the delays run 250, 550, 850.
        dwDelay += dwStep;
    }
    return true;
}

bool CTitleMapPlot::DoModelConstructAni(int)
{
    int w, h, off;
    ModelRect(m_House.GetModel(), 60, 60, 20, &w, &h, &off);
    // Half the offset is added, then the sprite is lifted by 30: with a map y of 200 and the
    // default offset of 20, the centre is 210 and the firework starts at 180.
    const int yCentre = m_nMapY + off / 2;
    return AddSprite(EFFECT_SPRITE_ID, m_nMapX, yCentre - 30, 1890, "TitlePlotFireworkLogic",
                     500) != nullptr;
}

// Places a burst around the current house, using 60 by 60 with offset 20 for a model without an
// entry. The sprite returned is the one DoPaintAni colours as its glow.
CSprite* CTitleMapPlot::AddBurst(const PlotBurst& b)
{
    int w, h, off;
    ModelRect(m_House.GetModel(), 60, 60, 20, &w, &h, &off);
    return Town_AddBurst(b, m_nMapX, m_nMapY, m_House.GetModel(), w, h, off);
}

bool CTitleMapPlot::DoUpgradeAni()
{
    AddBurst({12, "TitlePlotStarLogic", nullptr, 50, 250, kBurstTop, "TitlePlotGlowLogic"});
    // Restarting the clock also puts off the for-sale timeout in Update if the plot is in that
    // state.
    m_dwStateTime = 0;
    return true;
}

bool CTitleMapPlot::DoLandscapeAni()
{
    AddBurst(
        {17, "TitlePlotFlowerLogic", nullptr, 80, 175, kBurstFoot, "TitlePlotLandscapeGlowLogic"});
    return true;
}

bool CTitleMapPlot::DoPaintAni()
{
    if (CSprite* pGlow = AddBurst({12, "AniCycleRemove", "GAME_PARTICLES_SPARKLE", 150, 250,
                                   kBurstWhole, "TitlePlotPaintGlowLogic"}))
        pGlow->GetLogic()->m_aData[28] = m_House.GetPaintColor();
    return true;
}

bool CTitleMapPlot::DoSoldAni()
{
    CSprite* p = AddSprite(EFFECT_SPRITE_ID, 0, 0, 1890, "TitlePlotSoldAniLogic", 700);
    if (!p)
        return false;
    p->GetLogic()->m_pData1 = this;
    return true;
}

bool CTitleMapPlot::DoCollectRentAni()
{
    // Only the plain house type shows rent being collected; other types are refused before the
    // state clock is touched.
    if (m_House.GetType() != HOUSETYPE_HOUSE)
        return false;
    CSprite* p = AddSprite(EFFECT_SPRITE_ID, 0, 0, 1890, "TitlePlotCollectRentAniLogic", 0);
    if (p)
        p->GetLogic()->m_pData1 = this;
    m_dwStateTime = 0;
    return p != nullptr;
}

bool CTitleMapPlot::DoSplashAni()
{
    int w = 0, h = 0, off = 0;
    // Only the offset is used. With zero defaults, a model without an entry gets its splash right
    // on the plot's point.
    ModelRect(m_House.GetModel(), 0, 0, 0, &w, &h, &off);
    CSprite* p =
        AddSprite(EFFECT_SPRITE_ID, m_nMapX, m_nMapY + off, 1890, "AniAlphaForwardCustomLogic", 0);
    if (!p)
        return false;
    p->SetImage("GAME_HOUSES_SPLASH", 0);
    p->SetAni("GAME_FORWARD100", 0);
    // Slots 66 and 67 take the start and end of a 500-long span in game time, so a start at 12000
    // ends at 12500.
    p->GetLogic()->m_aData[66] = (LONG)g_dwGameTime;
    p->GetLogic()->m_aData[67] = (LONG)(g_dwGameTime + 500);
    return true;
}

// Plays the sold animation and takes the plot off sale. The house's owner isn't changed here.
bool CTitleMapPlot::DoBuy()
{
    if (m_nState != PLOTSTATE_FORSALE)
        return false;
    DoSoldAni();
    SetState(PLOTSTATE_NORMAL);
    return true;
}

// Maps a job type to its looped sound, which all plots with that job share. Types 2 and 16 use the
// same one. Null means the type has no sound or there is no sound manager.
CSound* CTitleMapPlot::GetJobSound(int nType)
{
    const char* pName = nullptr;
    switch (nType)
    {
    case 1: pName = "GAME_HOUSE_REPAIR"; break;
    case 2:
    case 16: pName = "GAME_HOUSE_UPGRADE"; break;
    case 3: pName = "TITLE_CONSTRUCT"; break;
    case 4: pName = "GAME_HOUSE_DEMOLISH"; break;
    case 6: pName = "GAME_HOUSE_INSPECT"; break;
    default: return nullptr;
    }
    CSoundMgr* pSounds = Utils_KelSoundMgr();
    return pSounds ? pSounds->GetSound(pName) : nullptr;
}

bool CTitleMapPlot::PlayJobSoundLoop(int nVolume)
{
    CSound* p = m_Job.IsValid() ? GetJobSound(m_Job.GetType()) : nullptr;
    if (!p)
        return false;
    const int nScaled = Sounds_ScaleVolumeToMaster(nVolume);
    // Another plot may already have this sound running, in which case only the volume is set and
    // no second loop is laid over it.
    if (!p->IsAnyPlaying())
        p->Play(nScaled, 0, 0, 1);
    else
        p->SetBufVolume(nScaled);
    return true;
}

bool CTitleMapPlot::FadeJobSoundLoopToVolume(int nVolume, unsigned long dwMs)
{
    CSound* p = m_Job.IsValid() ? GetJobSound(m_Job.GetType()) : nullptr;
    if (!p || !p->IsAnyPlaying())
        return false;
    p->FadeBufVolume(Sounds_ScaleVolumeToMaster(nVolume), (int)dwMs, 0);
    return true;
}

bool CTitleMapPlot::StopJobSoundLoop(int nType, bool bFade)
{
    CSound* p = GetJobSound(nType);
    if (!p)
        return false;
    if (bFade)
        p->FadeBufVolume(0, 500, 1);
    else
        p->Stop();
    return true;
}

// Stops the shared loop only if no plot still has a job of this type, so the caller must end its
// own job first.
bool CTitleMapPlot::StopJobSoundLoopIfLastOne(int nType, bool bFade)
{
    return g_TitleMapMgr.GetNumJobs(nType) < 1 && StopJobSoundLoop(nType, bFade);
}

// ---- CTitleMapMgr ----------------------------------------------------------

CTitleMapMgr::~CTitleMapMgr()
{
    // Unlike Term, this leaves the sounds and the sprite manager alone: g_TitleMapMgr is a global,
    // destroyed at program exit, when they may already be gone.
    for (CMapSprite& s : m_aMapSprites)
        s.Term();
    m_Display.Term();
}

// Resets values only. Term releases the plots, map sprites and display before it calls this.
void CTitleMapMgr::Clear()
{
    m_nNumPlots = 0;
    m_nNumMapSprites = 0;
    m_nIterator = 0;
    m_anIndexes[0] = m_anIndexes[1] = -1;
    m_bDirty = false;
    for (int& n : m_anShuffled)
        n = -1;
    for (CTitleMapPlot& p : m_aPlots)
        p.Clear();
    for (CMapSprite& s : m_aMapSprites)
        s.Clear();
    m_Display.Clear();
}

bool CTitleMapMgr::OnScreenChange()
{
    for (int i = 0; i < m_nNumMapSprites; ++i)
        m_aMapSprites[i].OnScreenChange();
    return m_Display.OnScreenChange();
}

bool CTitleMapMgr::OnRestore()
{
    for (int i = 0; i < m_nNumMapSprites; ++i)
        m_aMapSprites[i].OnRestore();
    return m_Display.OnRestore();
}

void CTitleMapMgr::Term()
{
    StopLoopingSounds();
    RemoveSpritesWithId(MAPSPRITE_ID);
    for (CTitleMapPlot& p : m_aPlots)
        p.Term();
    for (CMapSprite& s : m_aMapSprites)
        s.Term();
    m_Display.Term();
    Clear();
}

// The order is fixed: the layout deals houses onto plots, so the plots must be loaded first. On
// failure, whatever was loaded stays until the next Init or Term.
bool CTitleMapMgr::Init(bool bWithButtons)
{
    Term();
    const char* pName = bWithButtons ? "TITLEWITHBUTTONS" : "TITLE";
    if (!InitPlots(pName) || !InitLayout(pName))
        return false;
    s_Themes.nLast = 1;
    if (!m_Display.Init("LEVEL12", "Normal", CMapDisplay::Kind::kTitle))
        return false;
    // Theme 1 has no snow; the screen before took its own snow away.
    return true;
}

CTitleMapPlot* CTitleMapMgr::GetPlotAtIndex(int n)
{
    return n >= 0 && n < m_nNumPlots ? &m_aPlots[n] : nullptr;
}

// Starts a walk that GetNextPlot continues until it returns null. The manager has a single
// iterator, so two walks can't be nested.
CTitleMapPlot* CTitleMapMgr::GetFirstPlot()
{
    m_nIterator = 0;
    return GetPlotAtIndex(0);
}

CTitleMapPlot* CTitleMapMgr::GetNextPlot()
{
    return GetPlotAtIndex(++m_nIterator);
}

// Compares addresses without reading through p, so null or a pointer from elsewhere can be tested.
bool CTitleMapMgr::ExistPlot(const CTitleMapPlot* p) const
{
    for (int i = 0; p && i < m_nNumPlots; i++)
        if (&m_aPlots[i] == p)
            return true;
    return false;
}

void CTitleMapMgr::Update()
{
    if (!IsValid())
        return;
    for (int i = 0; i < m_nNumPlots; i++)
        m_aPlots[i].Update();
    // Comes after the plots' updates, so a change marked during them shows in the same frame, and
    // several marks cost one full redraw.
    DrawIfDirty();
}

void CTitleMapMgr::DrawIfDirty()
{
    if (!m_bDirty)
        return;
    Draw(true);
    m_bDirty = false;
}

// With bRedrawPlots the picture is cleared and rebuilt plot by plot; without it the existing
// picture is just shown again. Plots are drawn in index order, so a later one covers an earlier
// one where they overlap.
bool CTitleMapMgr::Draw(bool bRedrawPlots)
{
    if (!IsValid() || !m_Display.IsValid())
        return false;
    if (bRedrawPlots)
    {
        if (!m_Display.ClearPicture())
            return false;
        for (int i = 0; i < m_nNumPlots; i++)
            DrawPlot(&m_aPlots[i], m_Display.GetPicture(1));
    }
    return m_Display.DrawToScreen();
}

bool CTitleMapMgr::DrawPlot(CTitleMapPlot* pPlot, CImage* pTarget, const RECT* pClip)
{
    return pPlot && m_Display.DrawHouse(pPlot->GetHouse(), pPlot->GetJobType(), pPlot->GetMapX(),
                                        pPlot->GetMapY(), pTarget, pClip);
}

// Repaints one plot's box after it has been erased. Neighbours may reach into the box, so every
// plot is drawn again in index order to keep the overlaps right, the others clipped to the box.
// The result is that of pPlot's own drawing, and false if it isn't one of the loaded plots.
bool CTitleMapMgr::DrawPlotInBox(CTitleMapPlot* pPlot)
{
    CImage* pPicture = m_Display.GetPicture(1);
    if (!pPicture)
        return false;
    RECT rc;
    CMapDisplay::GetEraseRect(pPlot->GetMapX(), pPlot->GetMapY(), &rc, CMapDisplay::Kind::kTitle);
    bool bOk = false;
    for (int i = 0; i < m_nNumPlots; i++)
    {
        if (&m_aPlots[i] == pPlot)
            bOk = DrawPlot(pPlot, pPicture);
        else
            DrawPlot(&m_aPlots[i], pPicture, &rc);
    }
    return bOk;
}

bool CTitleMapMgr::DrawPlotToScreen(CTitleMapPlot* pPlot)
{
    // Erase, repaint and copy to the screen must run in this order; the first step that fails ends
    // the chain.
    return pPlot && m_Display.EraseBox(pPlot->GetMapX(), pPlot->GetMapY()) &&
           DrawPlotInBox(pPlot) && m_Display.DrawBoxToScreen(pPlot->GetMapX(), pPlot->GetMapY());
}

void CTitleMapMgr::StopLoopingSounds()
{
    // The sounds are reached through the engine, so there is nothing to do unless it is up.
    if (!g_Kel.IsValid())
        return;
    // Fades the loops whether or not jobs are still counted. Types 7 and 8 have no sound in
    // GetJobSound and fall through without effect.
    for (int nType : {1, 2, 16, 3, 4, 6, 7, 8})
        CTitleMapPlot::StopJobSoundLoop(nType, true);
}

bool CTitleMapMgr::InitPlotHouse(CTitleMapPlot* pPlot, int nModel, int nOwner)
{
    // ExistPlot comes first, so a null or foreign pointer is refused before it is used.
    return ExistPlot(pPlot) && pPlot->GetHouse()->Init(pPlot->GetPlotIndex(), nModel, nOwner);
}

bool CTitleMapMgr::InitPlotHouse(int nPlotIndex, int nModel, int nOwner)
{
    CTitleMapPlot* p = GetPlotAtIndex(nPlotIndex);
    return p && InitPlotHouse(p, nModel, nOwner);
}

CTitleMapPlot* CTitleMapMgr::AddPlot(int x, int y, int nPrime)
{
    // Refused beyond 32,767 as well: the truck's last point lies 40 below.
    if (!IsMapCoord(x) || !IsMapCoord(y) || m_nNumPlots >= TITLE_MAX_PLOTS)
        return nullptr;
    // The slot is taken before Init and handed back if that fails: with 4 plots loaded, the new
    // one is slot 4 and the count becomes 5, or returns to 4.
    CTitleMapPlot* p = &m_aPlots[m_nNumPlots++];
    if (!p->Init(m_nNumPlots - 1, x, y, nPrime))
    {
        m_nNumPlots--;
        return nullptr;
    }
    return p;
}

bool CTitleMapMgr::InitPlotsFromText(const char* pText, size_t nSize)
{
    CVekInfo info;
    if (!pText || nSize == 0 || !info.LoadFromBuf(pText, (long)nSize))
        return false;
    return ReadPlots(info);
}

bool CTitleMapMgr::InitPlots(const char* pName)
{
    CVekInfo info;
    return pName && PlotsFile_Load(info, "MAPS_PLOTS", pName) && ReadPlots(info);
}

// Plots are added after those already loaded, so call Term first for a fresh town. Finding no
// plots still counts as success here; the layout step is what refuses an empty town.
bool CTitleMapMgr::ReadPlots(const CVekInfo& info)
{
    PlotsFile_ReadPlots(info, TITLE_MAX_PLOTS,
                        [this](int x, int y, int nPrime) { return AddPlot(x, y, nPrime); });
    // The old map sprites leave the sprite manager before their table is filled again.
    RemoveSpritesWithId(MAPSPRITE_ID);
    m_nNumMapSprites = PlotsFile_ReadMapSprites(info, m_aMapSprites, TITLE_MAX_SPRITES);
    return true;
}

// Deals the houses onto shuffled plots. If the first row asks for two of model 1 and one of model
// 3, and the shuffle begins 4, 0, 2, then plots 4 and 0 get model 1 and plot 2 gets model 3, all
// the player's. The second row carries on from the next shuffled plot. Only these two of the four
// rows are used, and plots left over get no house here.
bool CTitleMapMgr::PlaceLayout(const CVekInfo& info)
{
    int anCounts[4][HOUSEMODEL_NUM];
    PlotsFile_ReadHouseCounts(info, anCounts);
    for (int& n : m_anShuffled)
        n = -1;
    CVekRandom order;
    // The range holds as many values as there are plots, and as many unique draws follow, so each
    // plot has its turn. Both callers make sure there is at least one plot; without one the range
    // would be 0 to -1.
    order.Init(0, m_nNumPlots - 1);
    for (int i = 0; i < m_nNumPlots; i++)
        m_anShuffled[i] = order.GetUniqueValue(0, true);
    // The player's houses by model, then the town's, until the plots run out.
    int nCursor = 0;
    for (int nRow = 0; nRow < 2; nRow++)
        for (int m = 0; m < HOUSEMODEL_NUM; m++)
            for (int c = 0; c < anCounts[nRow][m]; c++)
            {
                if (nCursor >= m_nNumPlots)
                    return true;
                InitPlotHouse(m_anShuffled[nCursor++], m, nRow == 0 ? OWNER_PLAYER : OWNER_PRIVATE);
            }
    return true;
}

bool CTitleMapMgr::InitLayoutFromText(const char* pText, size_t nSize)
{
    CVekInfo info;
    if (!pText || nSize == 0 || m_nNumPlots < 1 || !info.LoadFromBuf(pText, (long)nSize))
        return false;
    return PlaceLayout(info);
}

bool CTitleMapMgr::InitLayout(const char* pName)
{
    CVekInfo info;
    if (!pName || m_nNumPlots < 1 || !PlotsFile_Load(info, "MAPS_TRACKS_TRACK6_LAYOUTS", pName))
        return false;
    return PlaceLayout(info);
}

// Type 0 means no job, so asking for it gives 0 and not the number of idle plots.
int CTitleMapMgr::GetNumJobs(int nType) const
{
    int n = 0;
    for (int i = 0; i < m_nNumPlots; i++)
        n += m_aPlots[i].GetJobType() == nType && nType != 0;
    return n;
}

int CTitleMapMgr::GetNumTotalJobs() const
{
    int n = 0;
    for (int i = 0; i < m_nNumPlots; i++)
        n += m_aPlots[i].GetJobType() != 0;
    return n;
}

int CTitleMapMgr::GetNumTotalJobsExceptContinuous() const
{
    int n = 0;
    for (int i = 0; i < m_nNumPlots; i++)
        n += m_aPlots[i].GetJobType() != 0 && !m_aPlots[i].IsJobTypeContinuous();
    return n;
}

int CTitleMapMgr::GetNumPlotsInState(int nState) const
{
    int n = 0;
    for (int i = 0; i < m_nNumPlots; i++)
        n += m_aPlots[i].GetState() == nState;
    return n;
}

int CTitleMapMgr::GetNumPlotsInStateAndModel(int nState, int nModel) const
{
    int n = 0;
    for (int i = 0; i < m_nNumPlots; i++)
        n += m_aPlots[i].GetState() == nState && m_aPlots[i].GetHouseModel() == nModel;
    return n;
}

int CTitleMapMgr::GetNumGameHouseModelForSale(int nModel) const
{
    int n = 0;
    for (int i = 0; i < m_nNumPlots; i++)
        n += m_aPlots[i].GetOwner() == OWNER_PRIVATE && m_aPlots[i].GetHouseModel() == nModel &&
             m_aPlots[i].GetState() == PLOTSTATE_FORSALE;
    return n;
}

int CTitleMapMgr::GetNumPlotsOfType(int nType) const
{
    int n = 0;
    for (int i = 0; i < m_nNumPlots; i++)
        n += m_aPlots[i].GetHouseType() == nType;
    return n;
}

int CTitleMapMgr::GetNumEmptyPlots() const
{
    return GetNumPlotsOfType(HOUSETYPE_LOT);
}

int CTitleMapMgr::GetNumPlotsEx(int nState, int nOwner, int nType) const
{
    int n = 0;
    for (int i = 0; i < m_nNumPlots; i++)
        n += m_aPlots[i].GetState() == nState && m_aPlots[i].GetOwner() == nOwner &&
             m_aPlots[i].GetHouseType() == nType;
    return n;
}

// Gathers the matching plots, then draws one of them: if plots 2, 5 and 9 match, the draw is from
// 0 to 2. The array has room for every plot. With no match it returns null without using up a
// random number.
template <typename F>
CTitleMapPlot* CTitleMapMgr::PickRandom(F match)
{
    CTitleMapPlot* apFound[TITLE_MAX_PLOTS];
    int n = 0;
    for (int i = 0; i < m_nNumPlots; i++)
        if (match(m_aPlots[i]))
            apFound[n++] = &m_aPlots[i];
    return n ? apFound[Vek_GetRandom(0, n - 1)] : nullptr;
}

CTitleMapPlot* CTitleMapMgr::GetRandomPlotEx(int nState, int nOwner, int nType)
{
    return PickRandom(
        [&](const CTitleMapPlot& p)
        { return p.GetState() == nState && p.GetOwner() == nOwner && p.GetHouseType() == nType; });
}

CTitleMapPlot* CTitleMapMgr::GetRandomPlotEx(int nState, int nOwner)
{
    return PickRandom([&](const CTitleMapPlot& p)
                      { return p.GetState() == nState && p.GetOwner() == nOwner; });
}

CTitleMapPlot* CTitleMapMgr::GetRandomPlotEx2(int nState, int nOwner, int nModel)
{
    return PickRandom(
        [&](const CTitleMapPlot& p) {
            return p.GetState() == nState && p.GetOwner() == nOwner && p.GetHouseModel() == nModel;
        });
}

CTitleMapPlot* CTitleMapMgr::GetRandomHouseOrBuildingPlot(int nState, int nOwner)
{
    return PickRandom(
        [&](const CTitleMapPlot& p)
        {
            // Types 1 to 7 count as a house or building here.
            return p.GetState() == nState && p.GetOwner() == nOwner && p.GetHouseType() >= 1 &&
                   p.GetHouseType() <= 7;
        });
}

CTitleMapPlot* CTitleMapMgr::GetRandomEmptyPlot()
{
    return PickRandom([](const CTitleMapPlot& p) { return p.GetHouseType() == HOUSETYPE_LOT; });
}

CTitleMapPlot* CTitleMapMgr::GetRandomUnownedPlot(bool bExcludeEmpty)
{
    // Empty plots are left out only when bExcludeEmpty is set.
    return PickRandom([&](const CTitleMapPlot& p)
                      { return p.GetOwner() == OWNER_PRIVATE && !(bExcludeEmpty && p.IsEmpty()); });
}

CTitleMapPlot* CTitleMapMgr::GetMapPlotForHouse(const CHouse* pHouse)
{
    for (int i = 0; pHouse && i < m_nNumPlots; i++)
        if (m_aPlots[i].GetHouse() == pHouse)
            return &m_aPlots[i];
    return nullptr;
}

// The lowest index wins. Unlike GetNumJobs, type 0 is matched here and finds the first idle plot.
CTitleMapPlot* CTitleMapMgr::GetPlotWithJobType(int nType)
{
    for (int i = 0; i < m_nNumPlots; i++)
        if (m_aPlots[i].GetJobType() == nType)
            return &m_aPlots[i];
    return nullptr;
}

// Finds the plot whose house box, widened by 2 on each side, contains the point, taking the
// nearest centre when boxes overlap. Null means the point hits none.
CTitleMapPlot* CTitleMapMgr::GetPlotNearPoint(int x, int y)
{
    CTitleMapPlot* pBest = nullptr;
    long long nBest = 0;
    for (int i = 0; i < m_nNumPlots; i++)
    {
        CTitleMapPlot& p = m_aPlots[i];
        // A plot under construction is measured by the model being built, not by the one it still
        // holds.
        const int nModel = p.GetJobType() == JOBTYPE_CONSTRUCT ? p.GetJobData() : p.GetHouseModel();
        int w = 140, h = 140, off = 0;
        int rw = 0, rh = 0, roff = 0;
        if (HD_GetModelRectInfo(nModel, rw, rh, roff))
        {
            w = rw;
            h = rh;
            off = roff;
        }
        const int s = p.GetState();
        // In these states a low box grows to a height of 100 with its lower edge kept: height 60
        // at offset 10 spans -20 to 40, and becomes height 100 at offset -10, spanning -60 to 40.
        if ((s == 1 || s == 3 || s == 7 || s == 8 || s == 9 || s == 17) && h < 100)
        {
            off -= (100 - h) / 2;
            h = 100;
        }
        // Widened to 64 bits so that far-off points can't overflow the subtraction or the squares
        // below.
        const long long dx = (long long)p.GetMapX() - x;
        const long long dy = (long long)p.GetMapY() + off - y;
        if ((dx < 0 ? -dx : dx) > w / 2 + 2 || (dy < 0 ? -dy : dy) > h / 2 + 2)
            continue;
        const long long d = dx * dx + dy * dy;
        // On equal distance the plot with the lower index is kept.
        if (!pBest || d < nBest)
        {
            pBest = &p;
            nBest = d;
        }
    }
    return pBest;
}

// Builds the animation's name from the model, so model 12 looks up GAME_HOUSES_HOUSE12.
CAni* CTitleMapMgr::GetHouseAniAni(int nModel)
{
    char szName[64];
    std::snprintf(szName, sizeof(szName), "GAME_HOUSES_HOUSE%i", nModel);
    CAniMgr* pAnis = Utils_KelAniMgr();
    return pAnis ? pAnis->GetAni(szName) : nullptr;
}

void TitleTown_ForgetRun()
{
    s_Themes = {};
}

// Weights the themes by mapping six values onto three: 1 gives theme 1, 2 to 4 give theme 2, and 5
// or 6 give theme 3.
int CTitleMapMgr::GetRandomTheme()
{
    if (!s_Themes.draw.IsInitialized())
        s_Themes.draw.Init(1, 6);
    const int n = s_Themes.draw.GetUniqueValue(2, true);
    if (n == 1)
        return 1;
    if (n == 5 || n == 6)
        return 3;
    return 2;
}
