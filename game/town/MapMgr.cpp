/*
 * Builds a town from a plots file and a layout file, keeps it updated and drawn, and saves it to
 * and loads it from a fixed-size record. Init ends the old town, adds the plots, puts houses on
 * them and sets up the picture, in that order, because a layout needs plots to fill. After that
 * Update runs the plots and has the picture composed again when the dirty flag is set. Plots are
 * known by index, with -1 for none, so the plot array, the sequence and the selected and hovered
 * indices must agree.
 */
#include "game/town/MapMgr.h"
#include "game/levels/LevelIdentity.h"
#include "game/town/PlotLogics.h"

#include <cstdio>
#include <memory>
#include <string>

#include "game/town/FrameGlobals.h"
#include "game/town/PlotsFile.h"
#include "game/town/TownRandom.h"
#include "game/town/TownRecord.h"
#include "game/town/TownServices.h"
#include "kel32/libs/rezmgr/RezDataDir.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRandom/VekRandom.h"
#include "lib/VekRez/VekRez.h"

CMapMgr g_MapMgr;

// Resets the fields and clears the parts without the Term calls that TermParts makes, so Load can
// use it on a temporary whose parts have been handed over.
void CMapMgr::Clear()
{
    m_nNumPlots = 0;
    m_nNumMapSprites = 0;
    m_nIterPlot = 0;
    m_nSelectedPlot = -1;
    m_nHoverPlot = -1;
    m_bDirty = false;
    m_bIgnoreMouseEvents = false;
    for (int& n : m_aSequence)
        n = -1;
    for (CMapPlot& plot : m_aPlots)
        plot.Clear();
    for (CMapSprite& sprite : m_aMapSprites)
        sprite.Clear();
    m_MapDisplay.Clear();
}

bool CMapMgr::OnRestore()
{
    for (int i = 0; i < m_nNumMapSprites; ++i)
        m_aMapSprites[i].OnRestore();
    return m_MapDisplay.OnRestore();
}

bool CMapMgr::OnScreenChange()
{
    for (int i = 0; i < m_nNumMapSprites; ++i)
        m_aMapSprites[i].OnScreenChange();
    return m_MapDisplay.OnScreenChange();
}

void CMapMgr::Term()
{
    RemoveSelectionSprite();
    RemoveHoverSprite();
    StopLoopingSounds();
    Town_RemoveVehicles();
    TermParts();
}

// Ends the whole arrays, not just the counted entries, and finishes with Clear, so the counts are
// 0 and the selection is -1 afterwards.
void CMapMgr::TermParts()
{
    for (CMapPlot& plot : m_aPlots)
        plot.Term();
    for (CMapSprite& sprite : m_aMapSprites)
        sprite.Term();
    m_MapDisplay.Term();
    Clear();
}

void CMapMgr::StopLoopingSounds()
{
    // The list is kept by hand: a job type left out of it would not have its loop stopped by Term.
    static const int s_anTypes[] = {1, 2, 16, 3, 4, 6, 7, 8, 11, 12, 13, 14, 15, 17};
    for (int nType : s_anTypes)
        TownServices().StopSoundLoop(CMapPlot::GetJobSound(nType), true);
}

bool CMapMgr::Init(const char* pTheme, const char* pMapImage, const char* pPlots,
                   const char* pLayout)
{
    // Tested before Term, so a null name leaves the present town standing; past this point the old
    // town is gone even if a later step fails.
    if (!pTheme || !pMapImage || !pPlots || !pLayout)
        return false;
    Term();
    if (!InitPlots(pPlots) || !InitLayout(pLayout) || !m_MapDisplay.Init(pMapImage, pTheme))
        return false;
    AddSelectionSprite();
    AddHoverSprite();
    return true;
}

CMapPlot* CMapMgr::AddPlot(int x, int y, int nPrime)
{
    if (x <= 0 || y <= 0 || x > PLOT_MAX_COORD || y > PLOT_MAX_COORD ||
        m_nNumPlots >= MAPMGR_MAX_PLOTS)
        return nullptr;
    // Counted first: the plot's sprites find it by its index.
    const int nIndex = m_nNumPlots++;
    CMapPlot* pPlot = &m_aPlots[nIndex];
    // The count is taken back when the plot refuses, so the next AddPlot uses the same slot and
    // the live plots stay contiguous.
    if (!pPlot->Init(nIndex, x, y, nPrime))
    {
        m_nNumPlots--;
        return nullptr;
    }
    // In the order by index until a layout shuffles it.
    m_aSequence[nIndex] = nIndex;
    return pPlot;
}

bool CMapMgr::InitPlotHouse(int nPlot, int nModel, int nOwner, bool bRundown, bool bPrime)
{
    return InitPlotHouse(GetPlotAtIndex(nPlot), nModel, nOwner, bRundown, bPrime);
}

bool CMapMgr::InitPlotHouse(CMapPlot* pPlot, int nModel, int nOwner, bool bRundown, bool bPrime)
{
    // ExistPlot compares addresses with the live plots, so null, a slot past the count and a plot
    // of another town are all refused.
    if (!ExistPlot(pPlot))
        return false;
    // A prime lot is stored as 99 rather than as its model number; InitLayoutFromInfo turns 99
    // back into model 0 when it fills free prime plots.
    if (bPrime)
        pPlot->SetPrime(nModel == HOUSEMODEL_LOT ? 99 : nModel);
    if (!pPlot->GetHouse()->Init(pPlot->GetPlotIndex(), nModel, nOwner))
        return false;
    if (bRundown)
    {
        pPlot->GetHouse()->SetRundown(true);
        pPlot->SetStateSpecial(PLOTSTATE_RUNDOWN);
    }
    return true;
}

bool CMapMgr::InitPlots(const char* pName)
{
    CVekInfo info;
    return pName && PlotsFile_Load(info, "MAPS_PLOTS", pName) && InitPlotsFromInfo(info);
}

bool CMapMgr::InitPlotsFromInfo(const CVekInfo& info)
{
    // Plots are appended to those already there, and a file without usable plots still returns
    // true; InitLayout is what then refuses the empty town.
    PlotsFile_ReadPlots(info, MAPMGR_MAX_PLOTS,
                        [this](int x, int y, int nPrime) { return AddPlot(x, y, nPrime); });
    RemoveMapSpriteSprites();
    m_nNumMapSprites = PlotsFile_ReadMapSprites(info, m_aMapSprites, MAPMGR_MAX_SPRITES);
    return true;
}

bool CMapMgr::InitLayout(const char* pName)
{
    if (!pName || m_nNumPlots < 1)
        return false;
    CVekInfo info;
    if (TownServices().IsDevMode() && g_bLoadLayoutFromFile)
    {
        // The flag serves one load and is cleared before the file is tried, so a failed load uses
        // it up too.
        g_bLoadLayoutFromFile = false;
        char szPath[96];
        // This path ignores pName and goes by the chosen track and level: track 2, level 5 gives
        // "MAPS/TRACKS/TRACK2/LAYOUTS/LEVEL05.vkf".
        std::snprintf(szPath, sizeof(szPath), "MAPS/TRACKS/TRACK%i/LAYOUTS/LEVEL%02i.vkf",
                      g_Level.Chosen.nTrack, g_Level.Chosen.nLevel);
        std::string sDir = RezData_GetDataDir();
        if (sDir.empty() || !info.LoadFromFile((sDir + szPath).c_str()))
            return false;
        return InitLayoutFromInfo(info);
    }
    char szDir[64];
    std::snprintf(szDir, sizeof(szDir), "MAPS_TRACKS_TRACK%i_LAYOUTS", g_Level.Chosen.nTrack);
    return PlotsFile_Load(info, szDir, pName) && InitLayoutFromInfo(info);
}

// Fills the plots in order of priority: fixed plots, free prime plots, then the counted houses on
// the remaining plots in random order. The same work leaves m_aSequence holding the free plots
// first, then the prime and the fixed ones.
bool CMapMgr::InitLayoutFromInfo(const CVekInfo& info)
{
    if (m_nNumPlots < 1)
        return false;
    bool abFixed[MAPMGR_MAX_PLOTS] = {};
    int anFixed[MAPMGR_MAX_PLOTS];
    int nFixed = 0;
    char szSection[32];
    // Fixed plots.
    for (int i = 0; i < MAPMGR_MAX_PLOTS; i++)
    {
        // Sections count from 1 and plots from 0, so "Plot 1" describes index 0. A section whose
        // model is not valid leaves its plot free, and sections past the last live plot are
        // skipped.
        std::snprintf(szSection, sizeof(szSection), "Plot %i", i + 1);
        int nModel = PlotsFile_GetInt(info, szSection, "Model", -1);
        if (!CHouse::IsValidModel(nModel) || i >= m_nNumPlots)
            continue;
        abFixed[i] = true;
        anFixed[nFixed++] = i;
        InitPlotHouse(i, nModel, PlotsFile_GetInt(info, szSection, "Owner", 0),
                      PlotsFile_GetInt(info, szSection, "Rundown", 0) != 0,
                      PlotsFile_GetInt(info, szSection, "Prime", 0) != 0);
    }
    // The counts, player's and game's, standing and rundown.
    int anCounts[4][HOUSEMODEL_NUM];
    PlotsFile_ReadHouseCounts(info, anCounts);
    // Free prime plots get their prime model.
    for (int i = 0; i < m_nNumPlots; i++)
    {
        if (!abFixed[i] && m_aPlots[i].IsPrime())
        {
            int nPrime = m_aPlots[i].GetPrime();
            InitPlotHouse(i, nPrime == 99 ? 0 : nPrime, OWNER_PRIVATE, false, true);
        }
    }
    // The free plots in random order.
    for (int& n : m_aSequence)
        n = -1;
    int nFree = 0;
    CVekRandom order(&g_TownRandom);
    order.Init(0, m_nNumPlots - 1);
    for (int i = 0; i < m_nNumPlots; i++)
    {
        // One draw for each live plot; fixed and prime plots are dropped here, so the first nFree
        // entries hold only plots that may still take a counted house.
        int n = order.GetUniqueValue(0, true);
        if (n >= 0 && n < m_nNumPlots && !abFixed[n] && !m_aPlots[n].IsPrime())
            m_aSequence[nFree++] = n;
    }
    // Placement; a pass ends when the free plots run out.
    static const int s_anOwner[4] = {OWNER_PLAYER, OWNER_PRIVATE, OWNER_PLAYER, OWNER_PRIVATE};
    int nCursor = 0;
    // The passes are the player's standing, the game's standing, the player's rundown and the
    // game's rundown houses, all sharing one cursor. With 10 free plots and counts of 4, 5, 3 and
    // 2, the first two passes use 9 plots, the third places one house and the fourth none.
    for (int nPass = 0; nPass < 4; nPass++)
    {
        for (int m = 0; m < HOUSEMODEL_NUM && nCursor < nFree; m++)
        {
            for (int k = 0; k < anCounts[nPass][m] && nCursor < nFree; k++)
                InitPlotHouse(m_aSequence[nCursor++], m, s_anOwner[nPass], nPass >= 2, false);
        }
    }
    // Prime plots, then the fixed ones, complete the order.
    int nSeq = nFree;
    for (int i = 0; i < m_nNumPlots; i++)
    {
        if (!abFixed[i] && m_aPlots[i].IsPrime())
            m_aSequence[nSeq++] = i;
    }
    for (int k = 0; k < nFixed; k++)
        m_aSequence[nSeq++] = anFixed[k];
    return true;
}

void CMapMgr::Update()
{
    if (!IsValid())
        return;
    // The plots run before the dirty test, so a SetDirty made during their update is drawn in this
    // same call.
    for (int i = 0; i < m_nNumPlots; i++)
        m_aPlots[i].Update();
    DrawIfDirty();
}

bool CMapMgr::Draw(bool bRecompose)
{
    if (!IsValid() || !m_MapDisplay.IsValid())
        return false;
    if (bRecompose)
        m_MapDisplay.DrawPlots(this);
    m_MapDisplay.DrawToScreen();
    TownServices().BarDraw();
    return true;
}

bool CMapMgr::DrawPlotToScreen(CMapPlot* pPlot)
{
    return m_MapDisplay.ErasePlot(pPlot) && m_MapDisplay.DrawPlotInBox(this, pPlot) &&
           m_MapDisplay.DrawPlotRectToScreen(pPlot);
}

void CMapMgr::RemoveMapSpriteSprites()
{
    // Removes by the id and not through m_aMapSprites, so it still works in Load, where the array
    // already holds the new town's sprites.
    Town_RemoveSprites(MAPSPRITE_ID, true);
}

void CMapMgr::DrawIfDirty()
{
    if (!m_bDirty)
        return;
    Draw(true);
    // Cleared whatever Draw returned, so a request made while the picture is not set up is not
    // kept for later.
    m_bDirty = false;
}

CMapPlot* CMapMgr::GetPlotAtIndex(int i)
{
    return i >= 0 && i < m_nNumPlots ? &m_aPlots[i] : nullptr;
}

const CMapPlot* CMapMgr::GetPlotAtIndex(int i) const
{
    return i >= 0 && i < m_nNumPlots ? &m_aPlots[i] : nullptr;
}

int CMapMgr::GetIndexForPlot(const CMapPlot* pPlot) const
{
    for (int i = 0; i < m_nNumPlots; i++)
    {
        if (pPlot == &m_aPlots[i])
            return i;
    }
    return -1;
}

CMapPlot* CMapMgr::GetFirstPlot()
{
    m_nIterPlot = 0;
    return GetPlotAtIndex(0);
}

CMapPlot* CMapMgr::GetNextPlot()
{
    // The cursor stops at the count: with 3 plots it goes from 2 to 3, gives null and stays there.
    // It is a member shared by all callers, so a walk started inside another one would move the
    // outer one's place.
    if (m_nIterPlot < m_nNumPlots)
        m_nIterPlot++;
    return GetPlotAtIndex(m_nIterPlot);
}

bool CMapMgr::SetSelectedPlotIndex(int nPlot)
{
    if (nPlot != -1 && !GetPlotAtIndex(nPlot))
        return false;
    m_nSelectedPlot = nPlot;
    return true;
}

const CMapSprite* CMapMgr::GetMapSprite(int i) const
{
    return i >= 0 && i < m_nNumMapSprites ? &m_aMapSprites[i] : nullptr;
}

void CMapMgr::SetNoSelectOnAllPlots()
{
    for (int i = 0; i < m_nNumPlots; i++)
        m_aPlots[i].SetNoSelect();
}

void CMapMgr::ClearNoSelectOnAllPlots()
{
    for (int i = 0; i < m_nNumPlots; i++)
        m_aPlots[i].ClearNoSelect();
}

// Writes every array slot, live or not, so the record has the same size for each town; the buffer
// must hold MAPMGR_RECORD_SIZE bytes. The order of the fields has to match Read exactly.
unsigned char* CMapMgr::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    p = Town_PutInt(p, m_nNumPlots);
    for (const CMapPlot& plot : m_aPlots)
        p = plot.Save(p);
    p = Town_PutInt(p, m_nNumMapSprites);
    for (const CMapSprite& sprite : m_aMapSprites)
        p = sprite.Save(p);
    p = Town_PutInt(p, m_nIterPlot);
    p = Town_PutInt(p, m_nSelectedPlot);
    p = Town_PutInt(p, m_nHoverPlot);
    for (int n : m_aSequence)
        p = Town_PutInt(p, n);
    p = Town_PutInt(p, m_bDirty ? 1 : 0);
    p = Town_PutInt(p, m_bIgnoreMouseEvents ? 1 : 0);
    return m_MapDisplay.Save(p);
}

// Fills this object as it goes and may stop halfway, so Load calls it on a temporary. The plot
// count comes first because the later checks are measured against it.
const unsigned char* CMapMgr::Read(const unsigned char* p)
{
    m_nNumPlots = Town_GetInt(p);
    if (!Town_CheckRange("town: plots", m_nNumPlots, 0, MAPMGR_MAX_PLOTS))
        return nullptr;
    for (int i = 0; i < MAPMGR_MAX_PLOTS; i++)
    {
        p = m_aPlots[i].Read(p, i, i < m_nNumPlots);
        if (!p)
            return nullptr;
    }
    m_nNumMapSprites = Town_GetInt(p);
    if (!Town_CheckRange("town: map sprites", m_nNumMapSprites, 0, MAPMGR_MAX_SPRITES))
        return nullptr;
    for (CMapSprite& sprite : m_aMapSprites)
    {
        p = sprite.Read(p);
        if (!p)
            return nullptr;
    }
    m_nIterPlot = Town_GetInt(p);
    m_nSelectedPlot = Town_GetInt(p);
    m_nHoverPlot = Town_GetInt(p);
    bool abSeen[MAPMGR_MAX_PLOTS] = {};
    for (int i = 0; i < MAPMGR_MAX_PLOTS; i++)
    {
        m_aSequence[i] = Town_GetInt(p);
        int n = m_aSequence[i];
        // The live entries must name each live plot once and the rest must be -1. With 3 plots, 2,
        // 0, 1, -1 and so on passes, while 2, 0, 2 fails at the third entry.
        bool bOk = i < m_nNumPlots ? n >= 0 && n < m_nNumPlots && !abSeen[n] : n == -1;
        if (!bOk)
        {
            Town_LoadFailed("town: order entry %d is %d", i, n);
            return nullptr;
        }
        if (n >= 0)
            abSeen[n] = true;
    }
    m_bDirty = Town_GetWord(p) != 0;
    m_bIgnoreMouseEvents = Town_GetWord(p) != 0;
    // The walk cursor may equal the count, which is where GetNextPlot leaves it after the last
    // plot; the selected and hovered plots may be -1 but not the count.
    if (!Town_CheckRange("town: walk cursor", m_nIterPlot, 0, m_nNumPlots) ||
        !Town_CheckRange("town: selected plot", m_nSelectedPlot, -1, m_nNumPlots - 1) ||
        !Town_CheckRange("town: hover plot", m_nHoverPlot, -1, m_nNumPlots - 1))
        return nullptr;
    // Comes last because it makes the picture again, which should not happen for a record already
    // refused by the checks above.
    return m_MapDisplay.Load(p);
}

const unsigned char* CMapMgr::Load(const unsigned char* p)
{
    if (!p)
        return nullptr;
    std::unique_ptr<CMapMgr> pTown(new CMapMgr);
    p = pTown->Read(p);
    if (!p)
        return nullptr;
    // Must come before the copy: it ends the parts of the old town, and after the copy it would
    // end those just loaded.
    TermParts();
    *this = *pTown;
    // The temporary gives up its parts without ending them.
    pTown->Clear();
    RemoveMapSpriteSprites();
    for (CMapSprite& sprite : m_aMapSprites)
        sprite.Add(-1);
    for (int i = 0; i < m_nNumPlots; i++)
    {
        m_aPlots[i].m_Sprites.AddSprites();
        m_aPlots[i].PlayJobSoundLoop(40);
    }
    // Follows the loop above, so no call with 40 comes after the selected plot's 100. With nothing
    // selected the index is -1 and the lookup gives null.
    if (CMapPlot* pSelected = GetPlotAtIndex(m_nSelectedPlot))
        pSelected->PlayJobSoundLoop(100);
    AddSelectionSprite();
    AddHoverSprite();
    return p;
}
