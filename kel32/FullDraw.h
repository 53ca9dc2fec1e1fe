// The game window's geometry for the switches between window and full
// screen: the picture size, the main screen's size and the window's content
// rectangle (moved to the origin).
#pragma once

#include "MacUtils/Win32/WinTypes.h"

class CFullDraw
{
public:
    CFullDraw() { Clear(); }
    ~CFullDraw() { Term(); }

    void Clear();
    void Term();
    // False for a null window.
    BOOL Init(HWND window, int width, int height);
    BOOL IsValid() const { return m_bValid; }
    void Copy(const CFullDraw& other) { *this = other; }

    // Reads the window's content rectangle again (before going full screen).
    void UpdateWindowPosition();
    // The window covers the main screen.
    BOOL SetFullScreen();
    // The window gets its remembered content size back, centred on the
    // main screen.
    BOOL SetWindowed();
    void SetFullScreenWindowAttribs() {}
    void SetWindowedWindowAttribs() {}

    HWND GetWindow() const { return m_hWindow; }
    BOOL IsFullScreen() const { return m_bFullScreen; }
    int GetScreenWidth() const { return m_nScreenWidth; }
    int GetScreenHeight() const { return m_nScreenHeight; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // (0, 0, content width, content height).
    const RECT& GetWindowRect() const { return m_rcWindow; }

private:
    void ReadContentRect();

    BOOL m_bValid;
    HWND m_hWindow;
    BOOL m_bFullScreen;
    int m_nScreenWidth;
    int m_nScreenHeight;
    int m_nWidth;
    int m_nHeight;
    RECT m_rcWindow;
};
