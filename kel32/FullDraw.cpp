/*
 * Remembers the sizes needed to move the game window between window and full screen. Init reads
 * them and sets m_bValid last; both switches refuse to work without it. SetWindowed uses the
 * content size that ReadContentRect stored most recently.
 */
#include "kel32/FullDraw.h"

#include "MacUtils/DDraw/DDrawBackend.h"
#include "platform/window/PlatWindow.h"

#include <cstring>

void CFullDraw::Clear()
{
    // Zeroing the raw bytes works because the members are plain data and the class has no virtual
    // methods.
    std::memset(this, 0, sizeof(*this));
}

void CFullDraw::Term()
{
    if (m_bValid)
        Clear();
}

void CFullDraw::ReadContentRect()
{
    // The size the device gives the window's surface (it scales the
    // picture into the window itself).
    int w = 0, h = 0;
    DDraw_GetBackend()->GetWindowSize(&w, &h);
    if (w <= 0 || h <= 0)
    {
        w = m_nWidth;
        h = m_nHeight;
    }
    m_rcWindow.left = 0;
    m_rcWindow.top = 0;
    m_rcWindow.right = w;
    m_rcWindow.bottom = h;
}

BOOL CFullDraw::Init(HWND window, int width, int height)
{
    Clear();
    if (!window)
        return FALSE;
    m_hWindow = window;
    m_nWidth = width;
    m_nHeight = height;
    int depth = 0;
    DDraw_GetBackend()->GetScreenSize(&m_nScreenWidth, &m_nScreenHeight, &depth);
    ReadContentRect();
    m_bValid = TRUE;
    return TRUE;
}

void CFullDraw::UpdateWindowPosition()
{
    ReadContentRect();
}

BOOL CFullDraw::SetFullScreen()
{
    if (!m_bValid)
        return FALSE;
    if (plat::IsGameWindowOpen())
        plat::SetGameWindowFullScreen(true);
    m_bFullScreen = TRUE;
    return TRUE;
}

BOOL CFullDraw::SetWindowed()
{
    if (!m_bValid)
        return FALSE;
    if (plat::IsGameWindowOpen())
    {
        plat::SetGameWindowFullScreen(false);
        // The rectangle starts at (0, 0), so right and bottom are the width and height.
        plat::SetGameWindowSize(m_rcWindow.right, m_rcWindow.bottom);
        plat::CenterGameWindow();
    }
    m_bFullScreen = FALSE;
    return TRUE;
}
