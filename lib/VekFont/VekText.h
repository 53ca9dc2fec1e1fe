// CVekText: a named set of fonts built from the [font] records of the
// information store, and the layout of UTF-8 text in a rectangle: line
// breaks, word or character wrapping, alignment, line spacing, a drop shadow
// and clipping. Texts can also be drawn by the id of a [text] record.
//
// Sizes, colours, opacity and character spacing have the font's units (sizes
// in 1/64 point, spacing in 1/64 pixel); shadow offsets, line spacing and
// rectangles are in pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lib/VekFont/VekFont.h"
#include "lib/VekStd/VekBaseList.h"

class CVekInfo;
class CVekRezSource;

// Text flags.
#define TEXTFLAG_TOP 0x1u
#define TEXTFLAG_BOTTOM 0x2u
#define TEXTFLAG_LEFT 0x4u
#define TEXTFLAG_RIGHT 0x8u
#define TEXTFLAG_NOWRAP 0x10u
#define TEXTFLAG_WRAPCHARS 0x20u
#define TEXTFLAG_BOUNDS 0x40u
#define TEXTFLAG_HINTED 0x80u
#define TEXTFLAG_SNAPBOTTOM 0x100u
#define TEXTFLAG_SNAPTOP 0x200u
#define TEXTFLAG_LINEBOX 0x400u
#define TEXTFLAG_CLIP 0x800u
#define TEXTFLAG_FACEBOX 0x1000u
#define TEXTFLAG_NOANTIALIAS 0x2000u

// A text laid out onto a target: its box and the extent of its lines, in the
// target's pixels.
struct VekTextDrawn
{
    const void* pTarget; // the surface, picture or port drawn on
    const char* pText;
    int nBoxLeft, nBoxTop, nBoxRight, nBoxBottom;
    int nLeft, nTop, nRight, nBottom;
    unsigned nFlags;
    unsigned long nColour; // 0xRRGGBB
    unsigned char nOpacity;
    // The words of the last line when word wrapping broke it off the line
    // before; 0 when it starts a line of the text's own.
    int nWrappedLastWords;
};

// Told of every text drawn (none by default).
class CVekTextListener
{
public:
    virtual ~CVekTextListener() {}
    virtual void OnTextDrawn(const VekTextDrawn& drawn) = 0;
};

// One font of the set.
class CVekTextFont : public CVekBaseListElem
{
public:
    CVekTextFont();
    ~CVekTextFont();

    CVekTextFont(const CVekTextFont&) = delete;
    CVekTextFont& operator=(const CVekTextFont&) = delete;

    CVekTextFont* Next() const { return static_cast<CVekTextFont*>(m_pNext); }
    CVekFont* GetFont() const { return m_pFont; }
    const char* GetName() const { return m_pName; }
    bool WrapsOnChars() const { return m_bWrapOnChars != 0; }

    CVekFont* m_pFont; // owned
    char* m_pName;     // owned copy (null: the entry has no name)
    unsigned char m_bOwnsName;
    unsigned char* m_pFaceData; // the archive item's bytes behind the face, or null
    unsigned char m_bWrapOnChars;
    // The bytes, shared by every font of the set made from the same item.
    std::shared_ptr<unsigned char> m_pFaceBytes;
    std::string m_sFaceItem;
    long m_nFaceSize;
};

class CVekText : public CVekBaseList
{
public:
    // One laid-out line, alive during one draw.
    struct CLine
    {
        std::vector<uint32_t> m_Text; // zero-terminated
        int m_nLength = 0;
        int m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
        bool m_bWrapped = false; // the rest of a line broken by word wrapping
    };

    CVekText();
    CVekText(CVekInfo* info, CVekRezSource* rez, const char* systemFolder, bool loadFonts);
    ~CVekText();

    CVekText(const CVekText&) = delete;
    CVekText& operator=(const CVekText&) = delete;

    // The system folder gets a trailing '/' when it ends with neither '/' nor '\'.
    bool Init(CVekInfo* info, CVekRezSource* rez, const char* systemFolder, bool loadFonts);
    bool Term();
    bool IsInit() const { return m_bInit != 0; }

    bool LoadFontsFromInfoFile(bool defaults);
    CVekTextFont* LoadFont(const char* file, const char* name, bool system, int index,
                           bool fromFileSystem, bool wrapOnChars, int gamma);
    CVekTextFont* GetFont(const char* name);
    CVekTextFont* GetDefaultFont() const { return m_pDefaultFont; }
    CVekTextFont* GetFirstFont() const { return static_cast<CVekTextFont*>(GetFirst()); }

    bool SetCustomCharHandler(CVekFontCustomCharHandler* handler, const char* fontName);
    CVekFontCustomCharHandler* GetCustomCharHandler(const char* fontName);

    // Lays out and draws text in the rectangle; with no target only lays out
    // (TEXTFLAG_BOUNDS returns the bounds in the rectangle arguments).
    bool Draw(CVekPicture* image, OpaqueGrafPtr port, CDirectSurf* surf, const char* text,
              int& left, int& top, int& right, int& bottom, const char* fontName, int sizeX,
              int sizeY, unsigned long colour, unsigned char opacity, int shadowX, int shadowY,
              unsigned long shadowColour, unsigned char shadowOpacity, int lineSpacing,
              unsigned flags, int spacing);
    bool Draw(CDirectSurf* surf, const char* text, int& left, int& top, int& right, int& bottom,
              const char* fontName, int sizeX, int sizeY, unsigned long colour,
              unsigned char opacity, int shadowX, int shadowY, unsigned long shadowColour,
              unsigned char shadowOpacity, int lineSpacing, unsigned flags, int spacing);
    bool Draw(CVekPicture* image, const char* text, int& left, int& top, int& right, int& bottom,
              const char* fontName, int sizeX, int sizeY, unsigned long colour,
              unsigned char opacity, int shadowX, int shadowY, unsigned long shadowColour,
              unsigned char shadowOpacity, int lineSpacing, unsigned flags, int spacing);
    bool Draw(OpaqueGrafPtr port, const char* text, int& left, int& top, int& right, int& bottom,
              const char* fontName, int sizeX, int sizeY, unsigned long colour,
              unsigned char opacity, int shadowX, int shadowY, unsigned long shadowColour,
              unsigned char shadowOpacity, int lineSpacing, unsigned flags, int spacing);

    // The text is the "val" of the [text] record whose "id" is id.
    bool DrawByID(CDirectSurf* surf, const char* id, int& left, int& top, int& right, int& bottom,
                  const char* fontName, int sizeX, int sizeY, unsigned long colour,
                  unsigned char opacity, int shadowX, int shadowY, unsigned long shadowColour,
                  unsigned char shadowOpacity, int lineSpacing, unsigned flags, int spacing);
    bool DrawByID(CVekPicture* image, const char* id, int& left, int& top, int& right, int& bottom,
                  const char* fontName, int sizeX, int sizeY, unsigned long colour,
                  unsigned char opacity, int shadowX, int shadowY, unsigned long shadowColour,
                  unsigned char shadowOpacity, int lineSpacing, unsigned flags, int spacing);
    bool DrawByID(OpaqueGrafPtr port, const char* id, int& left, int& top, int& right, int& bottom,
                  const char* fontName, int sizeX, int sizeY, unsigned long colour,
                  unsigned char opacity, int shadowX, int shadowY, unsigned long shadowColour,
                  unsigned char shadowOpacity, int lineSpacing, unsigned flags, int spacing);

    CVekInfo* GetVekInfo() const { return m_pInfo; }
    int GetLastNumLinesDrawn() const { return m_nLastLines; }
    // The words of the last layout's last line when word wrapping broke it
    // off the line before; 0 otherwise.
    int GetLastWrappedLastWords() const { return m_nLastWrappedWords; }
    bool DidLastDrawExceedMaxX() const { return m_bLastExceeded != 0; }

    static void SetListener(CVekTextListener* pListener) { s_pListener = pListener; }

    // Splits UTF-32 text at its line breaks (exposed for tests).
    static void SplitLines(const uint32_t* text, std::vector<CLine>& lines);

private:
    const char* LookUpText(const char* id) const;

    CVekInfo* m_pInfo;
    CVekRezSource* m_pRez;
    CVekTextFont* m_pDefaultFont;
    char* m_pSystemFolder;
    unsigned char m_bInit;
    int m_nLastLines;
    int m_nLastWrappedWords;
    unsigned char m_bLastExceeded;
    static CVekTextListener* s_pListener;
};

extern CVekText g_VekText;
