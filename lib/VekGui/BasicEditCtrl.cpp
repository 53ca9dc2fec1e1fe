/*
 * Keeps a line of text in a fixed buffer and a blinking cursor driven by GetTickCount. Editing
 * calls change the text and set the dirty flag; the owner calls UpdateCursor regularly and fetches
 * the string from GetTextWithCursor. Nothing here clears the dirty flag after drawing: the owner
 * does that with SetDirty.
 */
#include "lib/VekGui/BasicEditCtrl.h"

#include <cstring>

#include "MacUtils/Win32/Win32.h"

CBasicEditCtrl::CBasicEditCtrl()
{
    Clear();
}

CBasicEditCtrl::~CBasicEditCtrl()
{
    Term();
}

bool CBasicEditCtrl::Init(int nID, int x, int y, int nMaxLength, unsigned long dwBlinkPeriod)
{
    Clear();
    m_nID = nID;
    m_nX = x;
    m_nY = y;
    // AddChar writes at the length: the limit stays below the text's room.
    m_nMaxLength = nMaxLength < 0                        ? 0
                   : nMaxLength > BASICEDIT_MAX_TEXT - 1 ? BASICEDIT_MAX_TEXT - 1
                                                         : nMaxLength;
    m_dwBlinkPeriod = (DWORD)dwBlinkPeriod;
    m_bDirty = true;
    return true;
}

void CBasicEditCtrl::Term()
{
    Clear();
}

void CBasicEditCtrl::Clear()
{
    m_nID = 0;
    m_nMaxLength = 0;
    m_dwBlinkPeriod = 0;
    m_szText[0] = 0;
    m_szDisplay[0] = 0;
    m_dwNextToggle = 0;
    m_bCursorVisible = false;
    m_bFocus = false;
    m_bDirty = false;
    m_nX = 0;
    m_nY = 0;
}

int CBasicEditCtrl::GetLength() const
{
    return (int)std::strlen(m_szText);
}

bool CBasicEditCtrl::AddChar(char ch)
{
    int n = GetLength();
    // Text set by SetText may already be longer than the limit; typing is then refused until
    // enough is deleted.
    if (n >= m_nMaxLength)
        return false;
    m_szText[n] = ch;
    m_szText[n + 1] = 0;
    ForceCursorOn();
    m_bDirty = true;
    return true;
}

bool CBasicEditCtrl::DeleteLastChar()
{
    int n = GetLength();
    if (n == 0)
        return false;
    m_szText[n - 1] = 0;
    ForceCursorOn();
    m_bDirty = true;
    return true;
}

void CBasicEditCtrl::AppendText(const char* pszText)
{
    if (pszText)
    {
        size_t n = (size_t)GetLength();
        // The count is capped at the room left, which keeps the last byte for the terminator. A
        // null pointer adds nothing, so SetText(nullptr) empties the field.
        size_t add = strnlen(pszText, BASICEDIT_MAX_TEXT - n);
        std::memcpy(m_szText + n, pszText, add);
        m_szText[n + add] = 0;
    }
    m_bDirty = true;
}

void CBasicEditCtrl::SetText(const char* pszText)
{
    m_szText[0] = 0;
    AppendText(pszText);
}

void CBasicEditCtrl::ForceCursorOn()
{
    m_bCursorVisible = true;
    // Restarts a full period, so the cursor stays lit while the player types.
    m_dwNextToggle = GetTickCount() + m_dwBlinkPeriod;
    m_bDirty = true;
}

void CBasicEditCtrl::ToggleCursor()
{
    m_bCursorVisible = !m_bCursorVisible;
    m_bDirty = true;
}

void CBasicEditCtrl::UpdateCursor()
{
    DWORD now = GetTickCount();
    if (now >= m_dwNextToggle)
    {
        ToggleCursor();
        // Counted from now, so a late call toggles once instead of catching up. With period 500
        // and a toggle due at 1500, a call at 1620 sets the next to 2120.
        m_dwNextToggle = now + m_dwBlinkPeriod;
    }
}

const char* CBasicEditCtrl::GetTextWithCursor()
{
    if (!m_bFocus || !m_bCursorVisible)
        return m_szText;
    size_t n = (size_t)GetLength();
    std::memcpy(m_szDisplay, m_szText, n);
    // The display buffer is one larger than the text buffer, so even 511 characters leave room for
    // the cursor and the terminator. The result points into the control and changes with later
    // calls.
    m_szDisplay[n] = '_';
    m_szDisplay[n + 1] = 0;
    return m_szDisplay;
}

void CBasicEditCtrl::SetFocus(bool bFocus)
{
    m_bFocus = bFocus;
    m_bDirty = true;
}
