/*
 * Keeps a fixed array of link rectangles and drives them from a dialog's mouse messages. OnMessage
 * unpacks the position and each handler passes it to SetCursor, which finds the spot and sets the
 * cursor; a button release then opens the spot's link. Init wipes all state, so spots are added
 * after it. Spots tied to a control may be added before the dialog is known and stay unplaced
 * until OnInitDialog gives them a rectangle.
 */
#include "lib/VekClicks/VekClicks.h"

#include <cstring>

#include "MacUtils/NibDialog/NibDialog.h"
#include "MacUtils/Win32/Win32.h"
#include "platform/PlatShell.h"
#include "platform/window/PlatWindow.h"

CVekClicks g_VekClicks;

namespace
{

const UINT kMouseMove = 512;
const UINT kLButtonDown = 513;
const UINT kLButtonUp = 514;
const UINT kExclamation = 48;

} // namespace

CVekClickSpot::CVekClickSpot()
{
    Clear();
}

CVekClickSpot::~CVekClickSpot()
{
    Term();
}

void CVekClickSpot::Clear()
{
    // The left edge alone marks a spot as unplaced; IsValid looks at nothing else.
    m_rect.left = VEKCLICKS_UNPLACED;
    m_rect.top = m_rect.right = m_rect.bottom = 0;
    m_sURL[0] = 0;
    m_nControlID = 0;
}

void CVekClickSpot::Term()
{
    Clear();
}

void CVekClickSpot::Init(const RECT& rect, const char* url, int controlID)
{
    SetRect(rect);
    SetURL(url);
    m_nControlID = controlID;
}

bool CVekClickSpot::IsValid() const
{
    return m_rect.left != VEKCLICKS_UNPLACED;
}

bool CVekClickSpot::IsPointInSpot(int x, int y) const
{
    // The IsValid test matters: with edges included, a cleared rectangle from -9999 to 0 and
    // height 0 would otherwise contain the point (0, 0).
    return IsValid() && m_rect.left <= x && x <= m_rect.right && m_rect.top <= y &&
           y <= m_rect.bottom;
}

void CVekClickSpot::SetRect(const RECT& rect)
{
    m_rect = rect;
}

void CVekClickSpot::SetURL(const char* url)
{
    m_sURL[0] = 0;
    if (url)
    {
        strncpy(m_sURL, url, sizeof(m_sURL) - 1);
        // strncpy writes no zero when the link fills all 127 characters, so the last byte is set
        // by hand; longer links are cut.
        m_sURL[sizeof(m_sURL) - 1] = 0;
    }
}

CVekClicks::CVekClicks()
{
    Clear();
}

CVekClicks::~CVekClicks()
{
    Term();
}

bool CVekClicks::Init(HINSTANCE module, VEKCURSOR normalCursor, VEKCURSOR hoverCursor,
                      VEKCURSOR pressedCursor)
{
    // Drops every spot and the dialog handle, so a second Init means adding the spots and calling
    // OnInitDialog again.
    Clear();
    m_hModule = module;
    m_hNormalCursor = normalCursor ? normalCursor : plat::kCursorArrow;
    m_hHoverCursor = hoverCursor;
    m_hPressedCursor = pressedCursor;
    return true;
}

void CVekClicks::Clear()
{
    m_hModule = nullptr;
    m_hDialog = nullptr;
    m_hNormalCursor = plat::kCursorArrow;
    m_hHoverCursor = plat::kCursorArrow;
    m_hPressedCursor = plat::kCursorArrow;
    for (CVekClickSpot& spot : m_aSpots)
        spot.Clear();
    m_nNumSpots = 0;
}

void CVekClicks::Term()
{
    Clear();
}

bool CVekClicks::AddSpot(const RECT& rect, const char* url, int controlID)
{
    if (m_nNumSpots >= VEKCLICKS_MAX_SPOTS)
        return false;
    m_aSpots[m_nNumSpots++].Init(rect, url, controlID);
    return true;
}

bool CVekClicks::AddSpot(const RECT& rect, UINT stringID, int controlID)
{
    // m_hModule comes from Init, which must run before spots are added by string ID.
    char url[VEKCLICKS_URL_SIZE] = "";
    LoadString(m_hModule, stringID, url, sizeof(url));
    return AddSpot(rect, url, controlID);
}

bool CVekClicks::AddSpot(int controlID, const char* url)
{
    if (m_nNumSpots >= VEKCLICKS_MAX_SPOTS)
        return false;
    // Without a dialog the spot is stored with this unplaced rectangle and matches no point until
    // OnInitDialog places it.
    RECT rect = {VEKCLICKS_UNPLACED, 0, 0, 0};
    if (m_hDialog && !GetControlBounds(GetDlgItem(m_hDialog, controlID), &rect))
        return false;
    return AddSpot(rect, url, controlID);
}

bool CVekClicks::AddSpot(int controlID)
{
    char url[VEKCLICKS_URL_SIZE] = "";
    // Before the dialog is known the link stays empty, which makes PlaceSpot read the control's
    // text later.
    if (m_hDialog)
        GetDlgItemText(m_hDialog, controlID, url, sizeof(url));
    return AddSpot(controlID, url);
}

bool CVekClicks::AddSpot(int controlID, UINT stringID)
{
    char url[VEKCLICKS_URL_SIZE] = "";
    LoadString(m_hModule, stringID, url, sizeof(url));
    return AddSpot(controlID, url);
}

bool CVekClicks::PlaceSpot(CVekClickSpot& spot)
{
    RECT rect;
    if (!GetControlBounds(GetDlgItem(m_hDialog, spot.GetControlID()), &rect))
        return false;
    spot.SetRect(rect);
    // Only an empty link is filled from the control, so one given to AddSpot is kept.
    if (!spot.GetURL()[0])
    {
        char url[VEKCLICKS_URL_SIZE] = "";
        GetDlgItemText(m_hDialog, spot.GetControlID(), url, sizeof(url));
        spot.SetURL(url);
    }
    return true;
}

bool CVekClicks::OnInitDialog(HWND dialog)
{
    m_hDialog = dialog;
    for (int i = 0; i < m_nNumSpots; i++)
    {
        CVekClickSpot& spot = m_aSpots[i];
        // Spots that already have a rectangle, or have control ID 0, are passed over. On failure
        // the spots placed so far stay placed and the later ones stay unplaced.
        if (!spot.IsValid() && spot.GetControlID() && !PlaceSpot(spot))
            return false;
    }
    return true;
}

bool CVekClicks::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // For example, lParam 0x00140032 gives x 50 and y 20.
    int x = (int)(lParam & 0xFFFF);
    int y = (int)((lParam >> 16) & 0xFFFF);
    int flags = (int)wParam;
    switch (message)
    {
    case kMouseMove: return OnMouseMove(x, y, flags);
    case kLButtonDown: return OnLButtonDown(x, y, flags);
    case kLButtonUp: return OnLButtonUp(x, y, flags);
    default: return false;
    }
}

bool CVekClicks::OnMouseMove(int x, int y, int flags)
{
    // The index is not needed here; the call is made for the cursor. The message counts as handled
    // even when no spot is hit.
    SetCursor(x, y, flags);
    return true;
}

bool CVekClicks::OnLButtonDown(int x, int y, int flags)
{
    SetCursor(x, y, flags);
    return true;
}

bool CVekClicks::OnLButtonUp(int x, int y, int flags)
{
    // Only the release point decides: the button need not have gone down on the same spot. Null
    // title and text become empty strings in DisplayError.
    int index = SetCursor(x, y, flags);
    if (index >= 0)
        LaunchSpotURL(index, (const char*)nullptr, (const char*)nullptr);
    return true;
}

int CVekClicks::SetCursor(int x, int y, int flags)
{
    // Spots are tried in the order they were added, so the earliest wins where two overlap.
    for (int i = 0; i < m_nNumSpots; i++)
    {
        if (m_aSpots[i].IsPointInSpot(x, y))
        {
            // Bit 0 of the flags is the left button, held down during a press or drag.
            plat::SetCursorShape((flags & 1) ? m_hPressedCursor : m_hHoverCursor);
            return i;
        }
    }
    plat::SetCursorShape(m_hNormalCursor);
    return -1;
}

bool CVekClicks::LaunchSpotURL(int index, const char* errorTitle, const char* errorText)
{
    if (index < 0 || index >= m_nNumSpots)
        return false;
    // Only web links, opened without a shell.
    if (!plat::IsOpenableUrl(m_aSpots[index].GetURL()) || !plat::OpenUrl(m_aSpots[index].GetURL()))
    {
        // Reached both when the link is refused, in which case OpenUrl is not called, and when
        // opening fails.
        DisplayError(errorTitle, errorText, kExclamation);
        return false;
    }
    return true;
}

bool CVekClicks::LaunchSpotURL(int index, UINT titleStringID, UINT textStringID)
{
    // Both strings are loaded before the attempt, whether or not an error box follows.
    char title[VEKCLICKS_URL_SIZE] = "";
    char text[VEKCLICKS_URL_SIZE] = "";
    LoadString(m_hModule, titleStringID, title, sizeof(title));
    LoadString(m_hModule, textStringID, text, sizeof(text));
    return LaunchSpotURL(index, title, text);
}

int CVekClicks::DisplayError(const char* title, const char* text, UINT type)
{
    return MessageBox(m_hDialog, text ? text : "", title ? title : "", type);
}

const CVekClickSpot* CVekClicks::GetSpot(int index) const
{
    // The pointer leads into m_aSpots itself, so Clear, Term or Init resets the spot it refers to.
    return index >= 0 && index < m_nNumSpots ? &m_aSpots[index] : nullptr;
}
