/*
 * Routes the town's requests to whichever services object is set, and implements the recording
 * one. A recorder method that stands for an action writes a text line through Record, then updates
 * the small state that later questions read: the menu type, the loops playing, the models built
 * and the upgrades done. Most bar calls also go on to m_pBar when it is set. Picture requests are
 * recorded too, but are answered by the Town_ functions here, which use the house image manager
 * and the engine.
 */
#include "game/town/TownServices.h"

#include <cstdarg>
#include <cstdio>

#include "game/town/HouseImageMgr.h"
#include "game/town/PlotLogics.h"
#include "kel32/AniMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"

namespace
{
// Stands in while no services are set, so callers of TownServices() need no null test.
CTownServices s_none;
CTownServices* s_pServices = nullptr;
} // namespace

CTownServices& TownServices()
{
    return s_pServices ? *s_pServices : s_none;
}

void SetTownServices(CTownServices* pServices)
{
    // Only the pointer is kept; ownership stays with the caller.
    s_pServices = pServices;
}

CTownServicesRecorder::CTownServicesRecorder()
{
    // The starting answers are no, 0 or null, except that tab headers exist.
    m_nMenuType = 0;
    m_bTutorialActive = false;
    m_llProfileCareerEarnings = 0;
    m_bRain = false;
    m_bSnow = false;
    m_bDevMode = false;
    m_bHaveTabs = true;
    m_bGoalsMet = false;
    m_bGoalsMetExceptRent = false;
    m_pBar = nullptr;
}

void CTownServicesRecorder::SetEventMinTimers(unsigned long dwMs)
{
    Record("events held %lu", dwMs);
}

void CTownServicesRecorder::MayorTalk(const char* pTopic)
{
    // A null name is recorded as empty text, since a null pointer must not reach %s.
    Record("mayor %s", pTopic ? pTopic : "");
}

void CTownServicesRecorder::StopSoundLoop(const char* pName, bool bFade)
{
    Record("loop %s stop%s", pName ? pName : "", bFade ? " fade" : "");
    // The name goes at once even when fading, so IsSoundLoopPlaying answers false from here on.
    m_Loops.erase(pName ? pName : "");
}

void CTownServicesRecorder::SetSoundLoopVolume(const char* pName, int nVolume)
{
    Record("loop %s volume %d", pName ? pName : "", nVolume);
}

void CTownServicesRecorder::FadeSoundLoop(const char* pName, int nVolume, unsigned long dwMs)
{
    // Leaves m_Loops as it is: a loop faded to 0 still counts as playing until it is stopped.
    Record("loop %s fade %d %lu", pName ? pName : "", nVolume, dwMs);
}

bool CTownServicesRecorder::IsSoundLoopPlaying(const char* pName)
{
    return m_Loops.count(pName ? pName : "") != 0;
}

void CTownServicesRecorder::MayorStartTalking(const char* pTopic, unsigned long dwDelayMs)
{
    Record("mayor %s after %lu", pTopic ? pTopic : "", dwDelayMs);
}

bool CTownServicesRecorder::ProfileIsFirstTimeHouseConstruction(int nModel)
{
    // Stays true until ProfileSetHouseConstructed marks the model, so a caller must ask before it
    // marks. Asking is not recorded.
    return m_ModelsBuilt.count(nModel) == 0;
}

void CTownServicesRecorder::ProfileSetHouseConstructed(int nModel)
{
    Record("profile built %d", nModel);
    m_ModelsBuilt.insert(nModel);
}

void CTownServicesRecorder::ProfileAddConstructionType(int nType)
{
    Record("profile type %d", nType);
}

bool CTownServicesRecorder::ProfileIsFirstHouseUpgrade(int nUpgradeID)
{
    // Works like the model marks, but with a set of its own: upgrade 5 and model 5 do not affect
    // each other.
    return m_UpgradesDone.count(nUpgradeID) == 0;
}

void CTownServicesRecorder::ProfileSetHouseUpgradeDone(int nUpgradeID)
{
    Record("profile upgrade %d", nUpgradeID);
    m_UpgradesDone.insert(nUpgradeID);
}

void CTownServicesRecorder::LoadHouseImageSet(int nModel, int nKindBit)
{
    Record("house images %d kind %d", nModel, nKindBit);
    // The real load follows the record, so the pictures are there for a later GetImageSet.
    Town_LoadHouseImageSet(nModel, nKindBit);
}

void CTownServicesRecorder::LoadHouseImageSets(int nModel, int nKindMask)
{
    Record("house images %d kinds %d", nModel, nKindMask);
    Town_LoadHouseImageSets(nModel, nKindMask);
}

CImageSet* CTownServicesRecorder::GetImageSet(const char* pName)
{
    Record("image set %s", pName ? pName : "");
    // The name goes on unchanged, and the lookup answers null for a null name.
    return Town_GetImageSet(pName);
}

CAni* CTownServicesRecorder::GetAni(const char* pName)
{
    Record("ani %s", pName ? pName : "");
    return Town_GetAni(pName);
}

void CTownServicesRecorder::BarDraw()
{
    Record("bar draw");
}

void CTownServicesRecorder::TopBarSetDirty()
{
    Record("top bar dirty");
}

void CTownServicesRecorder::TopBarDraw()
{
    Record("top bar draw");
}

void Town_LoadHouseImageSet(int nModel, int nKindBit)
{
    g_HouseImageMgr.LoadHouseImageSet(nModel, nKindBit);
}

void Town_LoadHouseImageSets(int nModel, int nKindMask)
{
    g_HouseImageMgr.LoadHouseImageSets(nModel, nKindMask);
}

CImageSet* Town_GetImageSet(const char* pName)
{
    CImageMgr* pImages = Town_GetImageMgr();
    // Null when there is no image manager, no name, or the manager finds none.
    return pImages && pName ? pImages->GetImageSet(pName) : nullptr;
}

CAni* Town_GetAni(const char* pName)
{
    CKel* pKel = Town_GetEngine();
    // Each step tests the one before, so a missing engine gives null instead of a call through a
    // null pointer.
    CAniMgr* pAnis = pKel ? pKel->GetAniMgr() : nullptr;
    return pAnis && pName ? pAnis->GetAni(pName) : nullptr;
}

void CTownServicesRecorder::PlaySoundLoop(const char* pName, int nVolume)
{
    Record("loop %s %d", pName ? pName : "", nVolume);
    // A set holds each name once: a loop started twice is ended by one stop.
    m_Loops.insert(pName ? pName : "");
}

void CTownServicesRecorder::Record(const char* pFormat, ...)
{
    // A longer line is cut to 255 characters and the closing zero; push_back copies it, so the
    // buffer can go.
    char line[256];
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(line, sizeof(line), pFormat, args);
    va_end(args);
    m_Calls.push_back(line);
}

std::vector<std::string> CTownServicesRecorder::TakeCalls()
{
    // The swap leaves m_Calls empty without copying the lines, so the next call starts a new list.
    std::vector<std::string> calls;
    calls.swap(m_Calls);
    return calls;
}

void CTownServicesRecorder::PlayCue(const char* pName)
{
    Record("cue %s", pName ? pName : "");
}

int CTownServicesRecorder::BarGetCurMenuType()
{
    // With a bar set, its own answer counts, and m_nMenuType may differ from it.
    return m_pBar ? m_pBar->BarGetCurMenuType() : m_nMenuType;
}

void CTownServicesRecorder::BarSetMenu(int nType, bool bDeferred)
{
    Record("bar menu %d%s", nType, bDeferred ? " deferred" : "");
    // Changes at once even for a deferred menu, because the recorder has no dispatch to wait for.
    m_nMenuType = nType;
    if (m_pBar)
        m_pBar->BarSetMenu(nType, bDeferred);
}

void CTownServicesRecorder::BarOnDataChange()
{
    Record("bar datachange");
    if (m_pBar)
        m_pBar->BarOnDataChange();
}

bool CTownServicesRecorder::BarGetTabHeader(int nTab, int& x, int& y)
{
    // The bar's answer wins over m_bHaveTabs and the made-up positions below.
    if (m_pBar)
        return m_pBar->BarGetTabHeader(nTab, x, y);
    // x and y are left untouched when the answer is false.
    if (!m_bHaveTabs)
        return false;
    // Tab 3, for example, stands at (300, 700).
    x = 100 * nTab;
    y = 700;
    return true;
}

void CTownServicesRecorder::BarDoSplashAni(int x, int y, const char* pSuffix)
{
    Record("bar splash %d %d %s", x, y, pSuffix ? pSuffix : "");
    if (m_pBar)
        m_pBar->BarDoSplashAni(x, y, pSuffix);
}

void CTownServicesRecorder::BarDoTabFlash(int nTab)
{
    Record("bar flash %d", nTab);
    if (m_pBar)
        m_pBar->BarDoTabFlash(nTab);
}

void CTownServicesRecorder::BarSetIgnoreMouseEvents(bool bIgnore)
{
    Record("bar ignoremouse %d", bIgnore ? 1 : 0);
}

void CTownServicesRecorder::PostCommand(int nCommand, int nParam)
{
    Record("post %d %d", nCommand, nParam);
}
