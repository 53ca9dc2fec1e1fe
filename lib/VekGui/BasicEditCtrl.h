// A single-line text field of the game's own dialogs: the text, a length
// limit, a blinking text cursor, focus and dirty flags. It draws nothing; its
// owner feeds it characters and draws GetTextWithCursor when it is dirty.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

#define BASICEDIT_MAX_TEXT 511

class CBasicEditCtrl
{
public:
    CBasicEditCtrl();
    ~CBasicEditCtrl();

    // The limit is kept within 0..510, below the text's room.
    bool Init(int nID, int x, int y, int nMaxLength, unsigned long dwBlinkPeriod);
    void Term();
    void Clear();

    // Below the limit: appends, forces the cursor on, dirty; true.
    bool AddChar(char ch);
    bool DeleteLastChar();
    // The whole kept to 511 characters; the limit does not apply.
    void AppendText(const char* pszText);
    void SetText(const char* pszText);

    void ForceCursorOn();
    void ToggleCursor();
    // Toggles once the next toggle time is reached.
    void UpdateCursor();
    // With focus and the cursor on, the text followed by "_".
    const char* GetTextWithCursor();

    void SetFocus(bool bFocus);
    bool IsFocus() const { return m_bFocus; }
    bool IsDirty() const { return m_bDirty; }
    void SetDirty(bool bDirty) { m_bDirty = bDirty; }
    bool IsCursorVisible() const { return m_bCursorVisible; }
    const char* GetText() const { return m_szText; }
    int GetLength() const;
    int GetMaxLength() const { return m_nMaxLength; }
    int GetID() const { return m_nID; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }

private:
    int m_nID;
    int m_nMaxLength;
    DWORD m_dwBlinkPeriod;
    char m_szText[BASICEDIT_MAX_TEXT + 1];
    char m_szDisplay[BASICEDIT_MAX_TEXT + 2];
    DWORD m_dwNextToggle;
    bool m_bCursorVisible;
    bool m_bFocus;
    bool m_bDirty;
    int m_nX;
    int m_nY;
};
