// CRLESprite: a palette picture kept as rows of runs (transparent skip runs and
// runs of literal pixels), drawn straight onto a locked 8- or 16-bit picture,
// plain, mirrored, flipped, clipped to a source rectangle or through a
// colour-lookup effect.
//
// Runs: a control byte c >= 0x80 skips c - 128 pixels; c < 0x80 is followed by
// c literal pixels of the source pixel size (16-bit pixels little-endian). A
// row ends when its runs add up to the width; no run crosses a row end.
#pragma once

#include <cstdint>

#include "MacUtils/DDraw/DDraw.h"
#include "MacUtils/Mfc/String.h"
#include "MacUtils/Win32/WinGeometry.h"
#include "MacUtils/Win32/WinTypes.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"

class CDirectSurf;

// Blit types.
#define RLEBLT_NONE 0
#define RLEBLT_NORMAL 1
#define RLEBLT_COMPOSITE 2     // d = L[d * 256 + s]
#define RLEBLT_DEST 3          // d = L[d * 256 + v]
#define RLEBLT_SOURCE 4        // d = L[s * 256 + v]
#define RLEBLT_FILL 5          // d = low byte of v
#define RLEBLT_TRANSPORTER 6   // intensity blend through a 512-byte table
#define RLEBLT_16BITLIGHT 7    // 8 on 16: L[(s >> 4) * 4096 + D[d]]
#define RLEBLT_16BITALPHA 8    // 16 on 16 through the surfaces' alpha tables at level v >> 3
#define RLEBLT_DOWNSAMPLE 9    // draws nothing; its lookup is the down-sampling table of type 7
#define RLEBLT_PROMOTE 10      // 8 on 16: d = L[s]
#define RLEBLT_PROMOTEALPHA 11 // 8 on 16: L[s], then as type 8

// A colour-lookup table for the effect blits. It owns its bytes; 16-bit tables
// are native-order words.
class CColorLookup
{
public:
    CColorLookup();
    ~CColorLookup();
    // A zeroed table of `size` bytes (copied from `data` when given); 0 on failure.
    int Init(unsigned long size, const void* data = nullptr);
    void Term();
    unsigned char* GetData() const { return m_pData; }
    unsigned short* GetWords() const { return reinterpret_cast<unsigned short*>(m_pData); }
    unsigned long GetSize() const { return m_dwSize; }

private:
    CColorLookup(const CColorLookup&) = delete;
    CColorLookup& operator=(const CColorLookup&) = delete;

    unsigned char* m_pData;
    unsigned long m_dwSize;
};

// A locked picture to draw on: the first pixel, the row pitch in bytes, the
// size in pixels and the bytes per pixel.
struct RLETARGET
{
    unsigned char* pBits;
    long lPitch;
    int nWidth;
    int nHeight;
    int nBytesPerPixel;
};

class CRLESprite
{
public:
    CRLESprite();
    ~CRLESprite();

    // Loading and saving. Load: 1 loaded, 0 refused (the sprite is then unchanged).
    int Load(unsigned char* data, int length, unsigned char targetDepth);
    int Load(CString fileName, unsigned char targetDepth);
    int Save(CString fileName, ImageDataHdr_struc header);
    int Save(CString fileName, int adjustX, int adjustY);

    // Encoding 8-bit pixels; key: the index drawn as transparent (-1 none).
    int Create(unsigned char* pixels, int width, int height, int pitch, int key,
               PALETTEENTRY* palette);
    int Create(CDirectSurf* surface, int key, PALETTEENTRY* palette);
    // Width x height bytes, rows packed; skip pixels as the key index (0 without one).
    int Decode(unsigned char* buffer);
    // New runs with 16-bit literals from `length` bytes of 8-bit runs, through
    // the palette; the new size in *newLength. Null on failure.
    unsigned char* Convert8To16(const unsigned char* runs, int length, int* newLength);

    // Drawing. Source rectangles have inclusive edges; the destination's left
    // and top (bottom with flip) place the picture.
    int Blt(tagRECT* dest, CDirectSurf* surface, tagRECT* src, int mirror, int flip);
    int BltFast(CDirectSurf* surface, int x, int y, int mirror, int flip);
    int Blt(tagRECT* dest, RLETARGET* target, tagRECT* src, int mirror, int flip);
    int BltFast(RLETARGET* target, int x, int y, int mirror, int flip);

    // Effects.
    void SetBlitType(unsigned long type, CColorLookup* lookup = nullptr);
    static void SetStaticLookup(CColorLookup* lookup, unsigned long type);
    void SetColorLookup(CColorLookup* lookup) { m_pLookup = lookup; }
    CColorLookup* GetColorLookup() const { return m_pLookup; }
    unsigned long GetBlitType() const { return m_dwBlitType; }
    void SetSFXValue(int value) { m_nSFXValue = value; }
    int GetSFXValue() const { return m_nSFXValue; }

    int GetKeyIndex() const { return m_nKeyIndex; }
    int GetWidth() const { return (int)m_size.cx; }
    int GetHeight() const { return (int)m_size.cy; }
    int GetMemSize() const { return m_nDataSize; }
    const unsigned char* GetData() const { return m_pData; }
    const PALETTEENTRY* GetPalette() const { return m_pPalette; }
    int GetSrcPixelSize() const { return m_bySrcPixelSize; }
    int GetTargetPixelSize() const { return m_byTargetPixelSize; }

    // Class-wide default lookups.
    static CColorLookup* s_pCompositeLookup;
    static CColorLookup* s_pDestLookup;
    static CColorLookup* s_pSourceLookup;
    static CColorLookup* s_pTransporterLookup;
    static CColorLookup* s_p16BitLightFXLookup;
    static CColorLookup* s_pDownSampleLookup;
    static CColorLookup* s_p8to16BitPromotionLookup;
    // One run of destination pixels, read before an effect run is written.
    static unsigned char s_nVideoBuffer[128 * 2];

    // Largest side of a sprite and largest file read.
    static const int kMaxSide = 16384;
    static const long kMaxFileSize = 256l * 1024 * 1024;

private:
    CRLESprite(const CRLESprite&) = delete;
    CRLESprite& operator=(const CRLESprite&) = delete;

    // The drawing paths; the rectangles are checked by Blt.
    void BltNormal(tagRECT* dest, RLETARGET* target, tagRECT* src, int flip);
    void BltMirror(tagRECT* dest, RLETARGET* target, tagRECT* src, int flip);
    void SFXBltNormal(tagRECT* dest, RLETARGET* target, tagRECT* src, int flip);
    void SFXBltMirror(tagRECT* dest, RLETARGET* target, tagRECT* src, int flip);
    template <class Emit>
    void Walk(tagRECT* dest, RLETARGET* target, tagRECT* src, int mirror, int flip, Emit emit);

    // One run: bytes or pixels from the sprite onto the destination; the
    // reverse forms write leftward from the rightmost pixel's address.
    void NormalMemcpy(unsigned char* dest, const unsigned char* src, int bytes);
    void ReverseMemcpy(unsigned char* dest, const unsigned char* src, int bytes);
    void ApplySFX(unsigned char* dest, const unsigned char* src, int count);
    void ReverseApplySFX(unsigned char* dest, const unsigned char* src, int count);
    unsigned int SFXPixel(unsigned int d, unsigned int s) const;
    // Whether the current type has what it needs to draw.
    bool SFXReady() const;

    // Whether `length` bytes of runs make `height` rows of `width` pixels of
    // `pixelSize` bytes; *used gets the bytes the rows take.
    static bool CheckRuns(const unsigned char* runs, long length, int width, int height,
                          int pixelSize, long* used);

    int m_bLowQuality;
    CSize m_size;
    unsigned char* m_pData;
    int m_nDataSize;
    unsigned long m_dwBlitType;
    int m_nSFXValue;
    CColorLookup* m_pLookup;
    PALETTEENTRY* m_pPalette;
    int m_nKeyIndex;
    unsigned char m_bySrcPixelSize;
    unsigned char m_byTargetPixelSize;
    int m_b555;
    const unsigned short* m_pRedAlpha;
    const unsigned short* m_pGreenAlpha;
    const unsigned short* m_pBlueAlpha;
};
