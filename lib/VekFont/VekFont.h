// CVekFont: one TrueType face that measures and draws single lines of text.
//
// The face is opened through FTGL (a pixmap font, kept for drawing into
// surfaces whose target takes foreign drawing; from a memory block only on the
// first such draw) and, for metrics, kerning and coverage, as a FreeType face
// of our own over the same file or memory block.
// Coverage bitmaps are blended into the targets with a gamma table, an
// opacity and per-pixel blending.
//
// Units: character sizes and pen positions are 26.6 fixed point (1/64 pixel)
// at 72 dpi, so one point is one pixel. Text is UTF-32, zero-terminated; code
// points 1..31 are control characters: never drawn, no width, and they leave
// the previous glyph (for kerning) unchanged.
//
// Colour words: bytes 0, 1 and 2 are the three components. For kit images
// byte 0 is red; for surfaces byte 0 goes to the channel at the surface
// format's red shift (so surface colours are written 0x00RRGGBB); for the
// debug port byte 0 goes to pixel bits 16..23.
#pragma once

#include <climits>
#include <cstdint>

#include "MacUtils/DDraw/DDrawBackend.h"

class CDirectSurf;
class CVekPicture;
class CVekLog;
class CVekFont;
class FTFont;

// The debug-text port: a plain surface written with the port's pixel rule
// (byte 0 into pixel bits 16..23, byte 1 into 8..15, byte 2 into 0..7, the
// top byte kept).
struct OpaqueGrafPort
{
    CDirectSurf* m_pSurf;
};
typedef OpaqueGrafPort* OpaqueGrafPtr;

// The device's part of drawing text into an OpenGL target through FTGL (see
// DDraw_SetTargetTextState). False refuses: the text is then blended into the
// locked pixels like on any surface.
typedef DDrawTargetTextStateFunc VekFontGLStateFunc;

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

// Font flags.
#define FONTFLAG_INKTOP 0x1u
#define FONTFLAG_TIGHT 0x2u
#define FONTFLAG_HINTED 0x4u
#define FONTFLAG_SNAPBOTTOM 0x8u
#define FONTFLAG_SNAPTOP 0x10u
#define FONTFLAG_NOANTIALIAS 0x20u

// Measures or draws chosen characters itself. Every argument is a reference
// to the font's own loop variable: a handler may change the character, move
// the pen (1/64 pixel) or advance the index past further characters.
class CVekFontCustomCharHandler
{
public:
    CVekFontCustomCharHandler();

    // True when the handler drew the character itself.
    virtual bool Draw(uint32_t& ch, int& index, int& penX, int& penY);
    // True when the handler measured the character; the four box values are
    // merged into the text's box.
    virtual bool GetBoundingRect(uint32_t& ch, int& index, int& penX, int& penY, int& left,
                                 int& top, int& right, int& bottom);

    // Written by the font before a text is measured or drawn.
    CVekPicture* m_pImage;
    OpaqueGrafPtr m_pPort;
    CDirectSurf* m_pSurf;
    const uint32_t* m_pText;
    int m_nX, m_nY;
    int m_nSizeX, m_nSizeY;
    unsigned long m_dwColor;
    unsigned char m_nOpacity;
    unsigned m_nFlags;
    int m_nSpacing;
    int m_rcClip[4];
    int m_nCount;
    unsigned char m_bKerning;
    int m_nInkHeight, m_nInkTop;
    int m_rcBox[4];
    int m_nCommonTop, m_nCommonBottom;
    int m_nPrevGlyph;
    CVekFont* m_pFont;
    int* m_pTops;
    int* m_pBottoms;
    // Written by the handler.
    int m_nBottomAdjust, m_nTopAdjust;
    unsigned long m_dwNewColor;
    unsigned char m_bNewColor;
    unsigned char m_nNewOpacity;
    unsigned char m_bNewOpacity;
    unsigned char m_bSkipGlyph;
};

class CVekFont
{
public:
    CVekFont();
    ~CVekFont();

    CVekFont(const CVekFont&) = delete;
    CVekFont& operator=(const CVekFont&) = delete;

    static bool InitFreeTypeLibrary();
    static bool TermFreeTypeLibrary();

    // The first face of the file is opened; index has no effect. The memory
    // block must stay alive and unchanged while the font is loaded.
    bool Load(const char* path, int index, int gamma);
    bool Load(const unsigned char* data, long size, int index, int gamma);
    void UnLoad();
    bool IsLoaded() const { return m_bLoaded != 0; }

    void SetGamma(int g);
    unsigned char Gamma(unsigned char i) const { return m_aGamma[i]; }

    bool GetBoundingRect(const uint32_t* text, int& left, int& top, int& right, int& bottom,
                         int sizeX, int sizeY, int startX, int startY, unsigned flags, int spacing,
                         int* commonTop, int* commonBottom);
    bool GetBoundingRect(const char* text, int& left, int& top, int& right, int& bottom, int sizeX,
                         int sizeY, int startX, int startY, unsigned flags, int spacing);

    bool Draw(CVekPicture* image, OpaqueGrafPtr port, CDirectSurf* surf, const uint32_t* text,
              int x, int y, int sizeX, int sizeY, unsigned long colour, unsigned char opacity,
              unsigned flags, int spacing, int clipLeft = INT_MIN, int clipTop = INT_MIN,
              int clipRight = INT_MAX, int clipBottom = INT_MAX);
    bool Draw(CVekPicture* image, OpaqueGrafPtr port, CDirectSurf* surf, const char* text, int x,
              int y, int sizeX, int sizeY, unsigned long colour, unsigned char opacity,
              unsigned flags, int spacing, int clipLeft = INT_MIN, int clipTop = INT_MIN,
              int clipRight = INT_MAX, int clipBottom = INT_MAX);

    // The rendered coverage of one glyph; mask is a new buffer of rows x pitch
    // bytes (delete[] by the caller). Only outline glyphs succeed.
    bool GetGlyphMask(uint32_t ch, int sizeX, int sizeY, int& width, int& rows, int& left, int& top,
                      int& pitch, unsigned char*& mask, unsigned flags);

    // A new zero-terminated UTF-32 copy (delete[] by the caller), or null for
    // ill-formed UTF-8. count receives the code points plus the terminator.
    static uint32_t* ConvertUTF8ToUTF32(const char* text, int* count);
    static void strcpyUTF32(uint32_t* dst, const uint32_t* src);
    static void strcpyUTF32(uint32_t* dst, const uint32_t* src, int count);
    static int strlenUTF32(const uint32_t* text);

    const char* GetFamilyName() const;
    const char* GetStyleName() const;
    // At the size last set by a measurement or a draw, 1/64 pixel.
    int GetLineSpacing() const;
    int GetHeight() const;
    int ConvertFontUnitsTo64thPixels(int v) const;

    void SetLog(CVekLog* log) { m_pLog = log; }
    void SetCustomCharHandler(CVekFontCustomCharHandler* handler)
    {
        m_pCustomCharHandler = handler;
    }
    CVekFontCustomCharHandler* GetCustomCharHandler() const { return m_pCustomCharHandler; }

    static FT_Library library;
    static unsigned char library_initialized;

    // The device's text state, installed by the OpenGL device while its
    // context is open when asked to (and the context takes fixed-function
    // drawing). Without it surfaces
    // with a target are drawn by blending coverage into their locked pixels
    // like any other.
    static void SetGLStateFunc(VekFontGLStateFunc fn) { DDraw_SetTargetTextState(fn); }
    static VekFontGLStateFunc GetGLStateFunc() { return DDraw_GetTargetTextState(); }

private:
    bool FinishLoad(FTFont* ftgl, FT_Face face, int gamma);
    bool DrawGL(CDirectSurf* surf, const char* bytes, const wchar_t* chars, int x, int y, int sizeY,
                unsigned long colour, unsigned char opacity);

    unsigned char m_bLoaded;
    FT_Face m_pFace;
    double m_dGamma;
    unsigned char m_aGamma[256];
    CVekLog* m_pLog;
    CVekFontCustomCharHandler* m_pCustomCharHandler;
    FTFont* m_pFTFont;               // null for a memory font until its first OpenGL draw
    const unsigned char* m_pGLBytes; // a memory font's bytes, for FTGL
    long m_nGLBytes;
    int m_nGLFaceSize;
};
