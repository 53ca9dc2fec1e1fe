/*
 * Gives a game state its resources and its basic frame. On Init a state finds the resource folder
 * that bears its name and loads images and sounds from it; Term removes them again by the same
 * name. Every resource is registered under the state's name with "_" as separator, so loading,
 * restoring, re-creating and removing all depend on that one key. While the state runs, OnUpdate
 * advances and draws the objects and swaps the page, and LoadScreen puts a full picture on a page.
 * A missing folder is traced and tolerated, so a state can run without resources.
 */
#include "game/core/BaseState.h"

#include <cstdio>

#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "cpp/VekDrawText.h"
#include "game/core/GameKel.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayNeighbours.h"
#include "game/core/StateMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/SoundMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/window/PlatInput.h"

namespace
{
// One re-entry guard for every state's OnScreenChange.
bool s_bInScreenChange = false;
// Screen pictures, in order of preference.
const char* const s_apScreenTypes[] = {"PCX", "JPG", "PNG", "JP2", "VKM"};
} // namespace

CBaseState::CBaseState() : m_pRezDir(nullptr)
{
    m_szScreenName[0] = 0;
}

// The call is qualified because a destructor no longer reaches a derived class's override: a
// derived state that has more to release must do so in its own destructor or by an earlier Term.
CBaseState::~CBaseState()
{
    CBaseState::Term();
}

// Gives null for a null pointer and for a state that is not built on this class, so callers must
// test the result.
CBaseState* CBaseState::FromState(CVekGameState* pState)
{
    return dynamic_cast<CBaseState*>(pState);
}

const char* CBaseState::GetStateName() const
{
    return CStateMgr::GetStateName(m_nId);
}

// The order matters: Clear wipes what an earlier use left, the base Init comes next, and only then
// is the folder looked up by the state's name, which is derived from m_nId.
bool CBaseState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    Clear();
    if (!CVekGameState::Init(nId, nFlags, pData, nLen))
        return false;
    m_pRezDir = g_RezMgr.IsOpen() ? g_RezMgr.GetDirFromPath(GetStateName()) : nullptr;
    if (!m_pRezDir)
        Vek_Trace("WARNING - Can't get rez dir for %s state!\n", GetStateName());
    // With BASESTATE_NOLOAD the folder is already known at this point, so LoadScreen still works
    // although no images or sounds were loaded.
    if (nFlags & BASESTATE_NOLOAD)
        return true;
    LoadImages();
    LoadSounds();
    LoadAnis();
    return true;
}

void CBaseState::Term()
{
    // An ID of -1 marks a state that has no name to remove by. The removal comes before the base
    // Term because it still needs the state's ID and flags.
    if (m_nId != (unsigned)-1 && g_Kel.IsValid() && !(m_nFlags & BASESTATE_NORELEASE))
    {
        if (CImageMgr* pImages = g_Kel.GetImageMgr())
            pImages->RemoveImageSets(GetStateName(), "_");
        if (CSoundMgr* pSounds = g_Kel.GetSoundMgr())
            pSounds->RemoveSounds(GetStateName(), "_");
        // Animations join with the animation manager.
    }
    CVekGameState::Term();
}

// Only forgets the folder and screen name; it releases nothing, so loaded resources must go
// through Term first.
void CBaseState::Clear()
{
    m_pRezDir = nullptr;
    m_szScreenName[0] = 0;
    CVekGameState::Clear();
}

// Returns the number of image sets added, and 0 when the folder or the image manager is missing,
// so 0 does not tell an empty folder from an absent one.
int CBaseState::LoadImages()
{
    if (!m_pRezDir)
        return 0;
    CRezDir* pDir = m_pRezDir->GetDir("IMAGES");
    if (!pDir)
    {
        Vek_Trace("Images sub-folder not found for %s state. 0 image sets added\n", GetStateName());
        return 0;
    }
    CImageMgr* pImages = g_Kel.GetImageMgr();
    return pImages ? pImages->AddImageSets(pDir, GetStateName(), "_") : 0;
}

int CBaseState::LoadSounds()
{
    if (!m_pRezDir)
        return 0;
    CRezDir* pDir = m_pRezDir->GetDir("SOUNDS");
    if (!pDir)
    {
        Vek_Trace("Sounds sub-folder not found for %s state. 0 sounds added\n", GetStateName());
        return 0;
    }
    CSoundMgr* pSounds = g_Kel.GetSoundMgr();
    return pSounds ? pSounds->AddSounds(pDir, GetStateName(), "_") : 0;
}

int CBaseState::LoadAnis()
{
    if (!m_pRezDir)
        return 0;
    if (!m_pRezDir->GetDir("ANIS"))
    {
        Vek_Trace("Anis sub-folder not found for %s state. 0 anis added\n", GetStateName());
        return 0;
    }
    // The animation manager is not there yet: nothing is added.
    return 0;
}

// The result of UpdateKel32 is dropped on purpose of the return value: a frame that could not be
// drawn still reports true.
bool CBaseState::OnUpdate()
{
    if (g_bDevMode && plat::IsKeyDown(plat::kKeyShift))
        DrawStatusInfo("");
    UpdateKel32();
    return true;
}

bool CBaseState::OnRePaint(bool)
{
    return true;
}

// When drawing is not possible the objects are not advanced either, so they stand still instead of
// moving on unseen. Dynamic objects are drawn after the fixed ones, and the swap comes last so
// that it shows the finished frame.
bool CBaseState::UpdateKel32()
{
    if (!g_Kel.IsValid() || !GameKel_IsDrawOK())
        return false;
    g_Kel.UpdateObjects(1);
    g_Kel.DrawFixedObjects();
    g_Kel.DrawDynamicObjects();
    return GameKel_FullSwap();
}

// Tries the picture types in the order of the list and takes the first that exists: a screen
// stored as both JPG and PNG loads the JPG. Page 2 is used only when asked for by that number; any
// other value means page 1.
bool CBaseState::LoadScreen(const char* pName, int nPage, bool bUpdate)
{
    if (!m_pRezDir || !pName || !*pName)
        return false;
    char szPath[300];
    std::snprintf(szPath, sizeof(szPath), "SCREENS\\%s", pName);
    CRezItm* pItem = nullptr;
    for (const char* pType : s_apScreenTypes)
    {
        pItem = m_pRezDir->GetRezFromPath(szPath, CRezMgr::StrToType(pType));
        if (pItem)
            break;
    }
    if (!pItem)
        return false;
    if (!GameKel_LoadPage(pItem, nPage == 2 ? 2 : 1))
        return false;
    if (bUpdate)
        GameKel_UpdateView();
    // The name is noted only after the page has loaded, so a failed call leaves the previous
    // screen's name in place.
    Vek_StrCopy(m_szScreenName, sizeof(m_szScreenName), pName);
    return true;
}

bool CBaseState::OnRestore()
{
    CRezDir* pDir = m_pRezDir ? m_pRezDir->GetDir("IMAGES") : nullptr;
    CImageMgr* pImages = g_Kel.GetImageMgr();
    if (pDir && pImages)
        pImages->RestoreImageSets(pDir, GetStateName(), "_");
    return true;
}

// Re-creates the image sets after a change of screen mode. The guard is shared by all states, so a
// call that arrives while another is at work returns true at once and does not start over.
bool CBaseState::OnScreenChange()
{
    if (s_bInScreenChange)
        return true;
    s_bInScreenChange = true;
    if (m_pRezDir && !(m_nFlags & BASESTATE_NOLOAD))
    {
        CRezDir* pDir = m_pRezDir->GetDir("IMAGES");
        CImageMgr* pImages = g_Kel.GetImageMgr();
        if (pDir && pImages)
        {
            int n = pImages->ReCreateImageSets(pDir, GetStateName(), "_");
            if (n < 0)
            {
                Vek_Trace("Unable to recreate %s image sets after screen change\n", GetStateName());
                // The guard has to be lowered on this early exit too; left up, it would make every
                // later screen change return without re-creating anything.
                s_bInScreenChange = false;
                return false;
            }
            Vek_Trace("%i %s image sets recreated due to screen change\n", n, GetStateName());
        }
        else if (!pDir)
            Vek_Trace("Image folder does not exist for %s state\n", GetStateName());
    }
    s_bInScreenChange = false;
    return true;
}

// Draws on the work page, so it needs one with a surface and returns false otherwise. The line
// sits in a strip along the bottom edge: a view of 640 by 480 gives the rectangle 20, 458, 620,
// 478.
bool CBaseState::DrawStatusInfo(const char* pText)
{
    CPageMgr* pPages = Utils_KelPageMgr();
    CVirtPage* pWork = pPages ? pPages->GetWorkPage() : nullptr;
    if (!pWork || !pWork->GetSurface())
        return false;
    char szLine[300];
    std::snprintf(szLine, sizeof(szLine), "Fps = %i%s      ", (int)g_GameMgr.GetFps(),
                  pText ? pText : "");
    const int w = g_Kel.GetViewWidth(), h = g_Kel.GetViewHeight();
    const RECT rc = {20, h - 22, w - 20, h - 2};
    return Utils_DrawVekTextToPages(szLine, &rc, "ARIAL", 0, 800, 0x0FFFFFFF, 255, 1, 1, 0x222222,
                                    180, 0, 3092, 75);
}
