/*
 * Raises both left-click flags before the GUI is asked, so they are set for the frame even when a
 * control takes the press, and reports the click as handled.
 */
#include "game/front/GuiScreenState.h"

#include "game/talk/Person.h"
#include "game/play/PlayState.h"
#include "game/town/FrameGlobals.h"
#include "lib/VekGui/VekGuiMgr.h"

bool CGuiScreenState::OnLButtonDown(unsigned short wKeys, int x, int y)
{
    g_FrameInput.bLeftClick = true;
    g_FrameInput.bRawLeftClick = true;
    if (!ScreenGui().OnLButtonDown(wKeys, x, y) && g_Person.IsReallyTalking())
        g_Person.DoTalkClick();
    return true;
}

bool CGuiScreenState::OnRePaint(bool)
{
    DrawMainObjects();
    return true;
}
