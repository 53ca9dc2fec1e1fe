// Web links on a dialog: rectangles (hot spots) that show a hand while the
// mouse is over them and open their link when the left button is released
// there. Spots may take the place and text of a dialog control.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

#define VEKCLICKS_MAX_SPOTS 32
#define VEKCLICKS_URL_SIZE 128
#define VEKCLICKS_UNPLACED (-9999)

class CVekClickSpot
{
public:
    CVekClickSpot();
    ~CVekClickSpot();

    void Clear();
    void Term();
    void Init(const RECT& rect, const char* url, int controlID);

    bool IsValid() const;
    // Edges included.
    bool IsPointInSpot(int x, int y) const;

    void SetRect(const RECT& rect);
    const RECT& GetRect() const { return m_rect; }
    // Copied, at most 127 characters.
    void SetURL(const char* url);
    const char* GetURL() const { return m_sURL; }
    int GetControlID() const { return m_nControlID; }

private:
    RECT m_rect;
    char m_sURL[VEKCLICKS_URL_SIZE];
    int m_nControlID;
};

// Cursors are platform cursor shapes (plat::CursorShape); 0 is the arrow.
typedef int VEKCURSOR;

class CVekClicks
{
public:
    CVekClicks();
    ~CVekClicks();

    // A normal cursor of 0 is the arrow. Always true.
    bool Init(HINSTANCE module, VEKCURSOR normalCursor, VEKCURSOR hoverCursor,
              VEKCURSOR pressedCursor);
    void Clear();
    void Term();

    // False when every spot is in use.
    bool AddSpot(const RECT& rect, const char* url, int controlID = 0);
    bool AddSpot(const RECT& rect, UINT stringID, int controlID = 0);
    // Placed by the control once the dialog is known; false when the dialog
    // is known and has no such control.
    bool AddSpot(int controlID, const char* url);
    // The link is the control's text.
    bool AddSpot(int controlID);
    bool AddSpot(int controlID, UINT stringID);

    // Places the spots waiting for their control; false at the first control
    // the dialog does not have.
    bool OnInitDialog(HWND dialog);
    // Mouse move, left button down and up (x and y in the low and high 16
    // bits of lParam, button flags in wParam); false for other messages.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnMouseMove(int x, int y, int flags);
    bool OnLButtonDown(int x, int y, int flags);
    bool OnLButtonUp(int x, int y, int flags);

    // The first spot holding the point (its cursor set), or -1 (the normal
    // cursor set).
    int SetCursor(int x, int y, int flags);

    // Opens the spot's link. False for no such spot, and, after an error
    // box, for a link that is not http or https or an opener that cannot run.
    bool LaunchSpotURL(int index, const char* errorTitle, const char* errorText);
    bool LaunchSpotURL(int index, UINT titleStringID, UINT textStringID);
    int DisplayError(const char* title, const char* text, UINT type);

    int GetNumSpots() const { return m_nNumSpots; }
    const CVekClickSpot* GetSpot(int index) const;
    HWND GetDialog() const { return m_hDialog; }

private:
    bool PlaceSpot(CVekClickSpot& spot);

    HINSTANCE m_hModule;
    HWND m_hDialog;
    VEKCURSOR m_hNormalCursor;
    VEKCURSOR m_hHoverCursor;
    VEKCURSOR m_hPressedCursor;
    CVekClickSpot m_aSpots[VEKCLICKS_MAX_SPOTS];
    int m_nNumSpots;
};

extern CVekClicks g_VekClicks;
