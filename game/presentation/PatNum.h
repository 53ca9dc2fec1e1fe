// A number drawn with the images of a digit set as fixed tiles of the game's
// engine: images 0-9 the digits, 10 the suffix "S", 11 the comma, 12 the
// prefix "P" (and, in the older style, 10 the blank tile).
#pragma once

#include <cstddef>

class CImage;
class CImageSet;

#define PATNUM_NOBLANKS 1
#define PATNUM_RIGHT 2
#define PATNUM_HIDDEN 4
#define PATNUM_CENTRE 8
#define PATNUM_ZEROS 16
#define PATNUM_COMMAS 32
#define PATNUM_SUFFIX 64
#define PATNUM_PREFIX 128
#define PATNUM_OLDSTYLE 4096

#define PATNUM_RECORD_SIZE 176
#define PATNUM_NAME_SIZE 128
// A field of at most this many characters loads.
#define PATNUM_MAX_DIGITS 32
#define PATNUM_SPLASH_ID 2401

class CPatNum
{
public:
    CPatNum();
    ~CPatNum();

    // False when the set or its image 0 is missing.
    bool Init(const char* pImageSet, int x, int y, int nDigits, int nFlags);
    void Term();
    void Clear();

    // Draws when the value changed or when forced; true without drawing
    // otherwise.
    bool SetNumber(int nValue, bool bForce);
    int GetNumber() const { return m_nNumber; }
    void SetSpacing(int n) { m_nSpacing = n; }
    // The erase image (index of the named set) drawn before the number.
    bool SetEraseInfo(int x, int y, const char* pImageSet, int nIndex);
    bool ExistEraseInfo() const { return m_pEraseImage != nullptr; }
    // The named set of the game's engine (false when missing), or the set
    // itself; the digit width stays.
    bool SetImageSet(const char* pName);
    void SetImageSet(CImageSet* pSet) { m_pImageSet = pSet; }
    int GetDrawX() const { return m_x; }
    int GetDrawY() const { return m_y; }

    int CalcImageWidthForChar(char c) const;
    int CalcImageWidthForString(const char* pText) const;
    bool Draw();
    // The erase tile, or in the older style the field's blank tiles; true.
    bool Erase();
    // A splash sprite (2401) on each character of the number, placed as
    // Draw places them; false for a null text.
    bool AddDigitSplash(const char* pText, int nDepth);

    // The 176-byte record: twelve words, then the set's name in 128 bytes.
    // Load refuses a name that does not end within them and a field wider
    // than 32 characters (null, nothing changed); it keeps the erase image.
    unsigned char* Save(unsigned char* p) const;
    unsigned char* Load(unsigned char* p);

    CImageSet* GetImageSet() const { return m_pImageSet; }
    int IsFlagSet(int nMask) const { return m_nFlags & nMask; }

private:
    // The image a character draws with (-1 for none).
    int ImageForChar(char c) const;
    CImage* Image(int nIndex) const;
    // A tile of the image (nothing for a missing image).
    void Tile(int x, int y, int nIndex) const;
    void DrawOldStyle();
    // The number's text as Draw shows it (not the older style); its length.
    size_t FormatText(char* pText, size_t nSize) const;
    // Calls pfn at each character's centre, as Draw places them.
    template <class F>
    void Place(const char* pText, size_t nLen, F pfn) const;

    int m_nFlags;
    int m_nNumber;
    CImageSet* m_pImageSet;
    int m_nDigitWidth;
    int m_x, m_y;
    int m_nDigits;
    int m_nSpacing;
    int m_xErase, m_yErase;
    CImage* m_pEraseImage;
    int m_nCommaImage;
    int m_nSuffixImage;
    int m_nPrefixImage;
};
