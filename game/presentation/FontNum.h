// A number drawn as text with the game's fonts straight into the pages:
// on a change the background under it is restored by an erase picture
// stamped as a fixed object, then the text is drawn into both pages.
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "cpp/VekDrawText.h"

class CImage;

#define FONTNUM_NOERASE 1
#define FONTNUM_NODRAW 4
#define FONTNUM_COMMAS 32
#define FONTNUM_SUFFIX 64
#define FONTNUM_PREFIX 128

// The save record: flags, number, erase x, erase y.
#define FONTNUM_RECORD_SIZE 16

class CFontNum
{
public:
    CFontNum();
    ~CFontNum();

    bool Init(const VekFontInfo_struct& font, const RECT& rect, int nFlags);
    void Clear();
    void Term();

    // Draws when the number changes or with bForce; true otherwise.
    bool SetNumber(int n, bool bForce);
    int GetNumber() const { return m_nNumber; }
    // The erase picture: image nIndex of the named set of g_Kel.
    bool SetEraseInfo(int x, int y, const char* pSetName, int nIndex);
    bool ExistEraseInfo() const { return m_pEraseImage != nullptr; }
    bool IsFlagSet(DWORD dwBits) const { return (m_dwFlags & dwBits) != 0; }
    DWORD GetFlags() const { return m_dwFlags; }
    int GetEraseX() const { return m_nEraseX; }
    int GetEraseY() const { return m_nEraseY; }
    const RECT& GetRect() const { return m_rcText; }

    // Queues the erase picture for the next fixed-object pass.
    bool Erase();
    // The erase picture stamped at once, then the text into both pages.
    bool Draw();
    // The text Draw writes.
    void GetText(char* pDest, size_t nSize) const;

    unsigned char* Save(unsigned char* p) const;
    unsigned char* Load(unsigned char* p);

private:
    DWORD m_dwFlags;
    int m_nNumber;
    VekFontInfo_struct m_Font;
    RECT m_rcText;
    int m_nEraseX;
    int m_nEraseY;
    CImage* m_pEraseImage;
    char m_szSuffix[32];
    char m_szPrefix[32];
};
