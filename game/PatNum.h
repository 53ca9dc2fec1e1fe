// A number drawn with the images of a digit set as fixed tiles of the game's
// engine: images 0-9 the digits, 10 the suffix "S", 11 the comma, 12 the
// prefix "P" (and, in the older style, 10 the blank tile).
#pragma once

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

    int CalcImageWidthForChar(char c) const;
    int CalcImageWidthForString(const char* pText) const;
    bool Draw();

    CImageSet* GetImageSet() const { return m_pImageSet; }
    int IsFlagSet(int nMask) const { return m_nFlags & nMask; }

private:
    // The image a character draws with (-1 for none).
    int ImageForChar(char c) const;
    CImage* Image(int nIndex) const;
    // A tile of the image (nothing for a missing image).
    void Tile(int x, int y, int nIndex) const;
    void DrawOldStyle();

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
