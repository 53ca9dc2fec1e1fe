/*
 * Runs a picture book whose pages are the images of a set found through the state's own name. Init
 * reads the page range from that set, builds the buttons and paints the first page. A button press
 * returns through OnCommand, which moves the page index, refreshes the disabled ends and redraws.
 * A missing page is loaded while it is being drawn, and a set with delay-load images drops the old
 * page at each turn. Term empties the engine's object managers and the GUI before Clear zeroes the
 * range.
 */
#include "game/front/GuideState.h"

#include "cpp/UtilsSprites.h"
#include "game/core/GameKeys.h"
#include <cstdio>

#include "MacUtils/Win32/Win32.h"
#include "game/presentation/Fades.h"
#include "game/core/GameCommands.h"
#include "game/core/GameMgr.h"
#include "game/core/GameKel.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "platform/window/PlatWindow.h"

namespace
{

const int kFlags = VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND;
const int kButtonDepth = 10;

CVekGameState* MakeStrategy()
{
    return new CStrategyGuideState;
}

CVekGameState* MakeMaking()
{
    return new CMakingGuideState;
}

} // namespace

CImageSet* CGuideState::GetScreenImageSet()
{
    // The set is looked up afresh at each call and nothing is cached. The result is null without
    // an image manager, so callers test it before use.
    char szName[64];
    std::snprintf(szName, sizeof(szName), "%s_SCREENS", GetStateName());
    CImageMgr* pImages = Utils_KelImageMgr();
    return pImages ? pImages->GetImageSet(szName) : nullptr;
}

bool CGuideState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    plat::SetCursorShape(plat::kCursorWatch);
    const bool bOk = CBaseState::Init(nId, nFlags, pData, nLen);
    // The arrow comes back before the result is tested, so a failed start does not leave the watch
    // cursor on screen.
    plat::SetCursorShape(plat::kCursorArrow);
    if (!bOk)
        return false;
    CImageSet* pSet = GetScreenImageSet();
    if (!pSet)
        return false;
    // The first index comes from the set and need not be 0, so page tests compare with
    // m_nFirstScreen.
    m_nCurScreen = m_nFirstScreen = pSet->GetFirstImageIndex();
    m_nLastScreen = pSet->GetLastImageIndex();
    AddGuiControls();
    // This needs both the page range and the buttons, so it has to follow them; on the first page
    // it greys out Previous.
    UpdateGuiControls();
    DrawMainObjects();
    Fades_DoRandomTransition(750);
    Vek_ForceShowCursor();
    Sounds_NextMusicTrack(3000);
    return true;
}

void CGuideState::Term()
{
    // With an id of -1 the call ends here, before it can empty managers that other states also
    // use.
    if (m_nId == (unsigned)-1)
        return;
    CBaseState::Term();
    if (g_Kel.IsValid())
    {
        if (CDynamicMgr* pDyn = g_Kel.GetDynamicMgr())
            pDyn->RemoveAll();
        if (CFixedMgr* pFixed = g_Kel.GetFixedMgr())
            pFixed->RemoveAll();
    }
    m_GuiMgr.Term();
    Clear();
}

void CGuideState::Clear()
{
    if (g_Kel.IsValid() && g_Kel.GetDynamicMgr())
        g_Kel.GetDynamicMgr()->RemoveAll();
    m_nCurScreen = m_nFirstScreen = m_nLastScreen = 0;
    CBaseState::Clear();
}

bool CGuideState::VerifyCtrl(CVekGuiKel32SpriteButtonCtrl* pButton)
{
    // On false the button has already been deleted, so the caller must not touch the pointer
    // again.
    if (pButton->GetImageSet())
        return true;
    delete pButton;
    return false;
}

void CGuideState::AddGuiControls()
{
    // Dropping the old controls first lets the row be built again without duplicates.
    m_GuiMgr.Term();
    m_GuiMgr.Init(g_hWnd, nullptr);
    // The strategy guide's adjustment of 10 puts its row at 735, while the making-of guide stays
    // at 725.
    const int y = 725 + GetButtonAdjustY();
    struct Button
    {
        int nCommand, x;
        const char* pSet;
    };
    const Button kButtons[] = {{MSGBOX_PREVIOUS, 262, "GAME_BUTTONS_GUIDE_PREVIOUS"},
                               {GUIDECMD_RETURN, 512, "GAME_BUTTONS_GUIDE_RETURN"},
                               {MSGBOX_NEXT, 762, "GAME_BUTTONS_GUIDE_NEXT"}};
    for (const Button& b : kButtons)
    {
        auto* p = new CVekGuiKel32SpriteButtonCtrl;
        p->Init(b.nCommand, b.x, y, kButtonDepth, b.nCommand, &g_Kel, b.pSet, kFlags);
        // The order avoids a double delete: VerifyCtrl frees a button without images itself and
        // stops the test, so the delete below only meets a button the manager refused.
        if (VerifyCtrl(p) && !m_GuiMgr.AddControl(p, true))
            delete p;
    }
}

void CGuideState::UpdateGuiControls()
{
    if (!GetScreenImageSet())
        return;
    if (CVekGuiCtrl* p = m_GuiMgr.GetControlFromID(MSGBOX_PREVIOUS))
    {
        // In a set with a single page the first and last index are equal, and both buttons end up
        // disabled.
        if (m_nCurScreen > m_nFirstScreen)
            p->ClearDisabled();
        else
            p->SetDisabled();
    }
    if (CVekGuiCtrl* p = m_GuiMgr.GetControlFromID(MSGBOX_NEXT))
    {
        if (m_nCurScreen < m_nLastScreen)
            p->ClearDisabled();
        else
            p->SetDisabled();
    }
}

bool CGuideState::UnloadScreen()
{
    CImageSet* pSet = GetScreenImageSet();
    // Only a loaded page of a delay-load set is released; in other sets the picture stays in
    // memory.
    if (!pSet || !pSet->HasDelayLoadImages() || !pSet->GetImage(m_nCurScreen))
        return false;
    return pSet->RemoveImage(m_nCurScreen) != FALSE;
}

void CGuideState::OnNextScreen()
{
    if (!GetScreenImageSet() || m_nCurScreen >= m_nLastScreen)
        return;
    // The unload works on m_nCurScreen, so it must come before the index moves; afterwards it
    // would look at the page about to be shown.
    UnloadScreen();
    ++m_nCurScreen;
    UpdateGuiControls();
    DrawMainObjects();
}

void CGuideState::OnPrevScreen()
{
    if (!GetScreenImageSet() || m_nCurScreen <= m_nFirstScreen)
        return;
    UnloadScreen();
    --m_nCurScreen;
    UpdateGuiControls();
    DrawMainObjects();
}

void CGuideState::OnReturnToTitle()
{
    // The change is posted and not made here, so the button or key handler can finish before the
    // command is handled.
    PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, TITLESTATE_ID);
}

void CGuideState::DrawCurrentScreen()
{
    CImageSet* pSet = GetScreenImageSet();
    if (!pSet)
        return;
    if (!pSet->GetImage(m_nCurScreen))
    {
        char szPath[64];
        std::snprintf(szPath, sizeof(szPath), "%s_IMAGES_SCREENS", GetStateName());
        plat::SetCursorShape(plat::kCursorWatch);
        pSet->LoadImage(m_nCurScreen, &g_RezMgr, szPath);
        plat::SetCursorShape(plat::kCursorArrow);
    }
    // The picture is fetched again after the load attempt, so a page that failed to load adds no
    // tile and leaves no null picture in use.
    CImage* pPicture = pSet->GetImage(m_nCurScreen);
    CFixedMgr* pFixed = Utils_KelFixedMgr();
    if (pPicture && pFixed)
        pFixed->AddTile(512, 384, pPicture, 0);
}

void CGuideState::DrawMainObjects()
{
    // The page's tile must be in the fixed manager before DrawFixedObjects runs below, or the new
    // page would be missing from this draw.
    DrawCurrentScreen();
    m_GuiMgr.Draw(true);
    if (g_Kel.IsValid())
    {
        g_Kel.DrawFixedObjects();
        g_Kel.DrawDynamicObjects();
    }
}

bool CGuideState::OnUpdate()
{
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    UpdateKel32();
    return true;
}

bool CGuideState::OnCommand(unsigned short, unsigned long dwId, long)
{
    switch (dwId)
    {
    case GUIDECMD_RETURN: OnReturnToTitle(); break;
    case MSGBOX_PREVIOUS: OnPrevScreen(); break;
    case MSGBOX_NEXT: OnNextScreen(); break;
    default: break;
    }
    return false;
}

bool CGuideState::OnKeyDown(int nKey, long)
{
    if (nKey != kCharEscape)
        return false;
    OnReturnToTitle();
    return true;
}

bool CGuideState::OnRePaint(bool)
{
    DrawMainObjects();
    return true;
}

void GuideState_Register()
{
    CStateMgr::SetCreateFn(STRATEGY_STATE_ID, MakeStrategy);
    CStateMgr::SetCreateFn(MAKING_STATE_ID, MakeMaking);
}
