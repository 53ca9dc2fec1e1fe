// Image scripts (".VKM"): a small text program that composes a picture on an
// imaging-kit image instead of storing it.
//
// A script begins with the line "VKM 1.0"; every following non-empty line is
// one command: its name, then its arguments separated by blanks. '"' quotes,
// '\' makes the next character literal, '#' starts a comment (until a '\' has
// appeared on the line). Script coordinates have (0, 0) at the top-left of
// the canvas; the kit stores rows bottom-up.
//
// Scripts are untrusted: nesting is bounded by VKM_MAX_DEPTH and the number
// of nested runs under one script by VKM_MAX_NESTED_RUNS, a script that runs
// itself again (same bytes anywhere up the chain) is refused, every depth
// reads into its own load buffer and sizes are checked in 64 bits. The pixels
// that the commands of one outermost run produce (canvases, decoded pictures,
// drawn, filled, turned and resampled areas; nested runs included) are bounded
// by VKM_WORK_BUDGET: the command that would pass it fails and does nothing.
#pragma once

#include <cstdint>

#include "lib/VekStd/VekStringList.h"
#include "platform/imagekit/VekPicture.h"

class CVekRezSource;
class CVekText;

// Alpha of pictures counts only while this is set (the game sets it at start).
extern unsigned char g_bUsePNGAlphaMasksInVkms;

enum
{
    VKM_CMD_MAX = 1023,                // characters of one command line
    VKM_NAME_MAX = 1024,               // found names and wildcard names, with the terminator
    VKM_MAX_DEPTH = 8,                 // deepest nested script run
    VKM_MAX_NESTED_RUNS = 256,         // nested script runs under one outermost run
    VKM_LOAD_BUF_SIZE = 65536,         // items up to this size need no allocation
    VKM_MAX_ITEM_SIZE = 64 << 20,      // larger archive items are refused
    VKM_WORK_BUDGET = 12 * 1024 * 768, // pixels produced under one outermost run
};

// Results of CreateImageFromVkmData below 0.
enum
{
    VKM_ERR_HEADER = -1,
    VKM_ERR_VERSION = -2,
    VKM_ERR_START_AGAIN = -3,
    VKM_ERR_NO_START = -4,
    VKM_ERR_STARTSIZE = -5,
    VKM_ERR_STARTIMAGE = -6,
    VKM_ERR_UNKNOWN_CMD = -7,
};

// The names a script used: text ids and image names, each once (case ignored),
// most recently recorded first.
class CVkmDependancyInformation
{
public:
    CVkmDependancyInformation();

    const char* GetFirstTextID();
    const char* GetNextTextID();
    const char* GetFirstImage();
    const char* GetNextImage();

    bool AddTextID(const char* id);
    bool AddImage(const char* name);

    CVekStringList m_TextIDs;
    CVekStringList m_Images;
    CVekStringListElem* m_pTextCursor;
    CVekStringListElem* m_pImageCursor;
};

// Runs the script in data[0 .. size) into image. Returns the number of
// commands run (the start command included) or a VKM_ERR_ code.
int CreateImageFromVkmData(CVekRezSource* rez, const char* data, long size, CVekPicture& image,
                           unsigned long imageType, unsigned long bitsPerPixel, CVekText* text,
                           CVkmDependancyInformation* deps, int depth);

bool IsVKMExtension(const char* name);
// VEKPIC_FORMAT_ of the name's last three letters, VEKPIC_FORMAT_UNKNOWN when none.
int GetCXImageFormatFromName(const char* name);
// out = name with everything from its last '.' replaced by ext (appended when
// the name has no '.' or starts with it); empty when it does not fit.
void SwitchFileNameExtension(const char* name, char* out, int outSize, const char* ext);
// rez->Get, retried once with the extension replaced by ".*".
bool RezGetAlsoCheckWild(CVekRezSource* rez, const char* name, void** data, long* size,
                         char** foundName, int* foundNameSize);

class CVkmProcessor
{
public:
    CVkmProcessor();

    void Init(CVkmDependancyInformation* deps, unsigned long imageType, unsigned long bitsPerPixel,
              CVekText* text, int depth, const CVkmProcessor* parent, const char* data, long size);
    int Run(CVekRezSource* rez, const char* data, long size, CVekPicture& image);

    // Parsing. Positions index the command line; each call advances past what it read.
    static bool GetCmd(const char* data, long size, long& pos, char* cmd);
    static bool GetWord(const char* cmd, int& pos, char* out, int outSize);
    static bool GetInt(const char* cmd, int& pos, int& value);
    static bool GetUnsignedChar(const char* cmd, int& pos, unsigned char& value);
    static bool GetBool(const char* cmd, int& pos, bool& value);
    // Red in the low byte.
    static bool GetRGB(const char* cmd, int& pos, uint32_t& rgb);
    // Four integers, put in order and clamped to lo..hi; false (and nothing
    // changed) when one is missing.
    static bool GetXYMinMax(const char* cmd, int& pos, int& xmin, int& ymin, int& xmax, int& ymax,
                            int loX, int loY, int hiX, int hiY);
    static bool GetCxImageInterpolationMethod(const char* cmd, int& pos, int& method);
    static bool GetCxImageOverflowMethod(const char* cmd, int& pos, int& method);
    static void SkipLine(const char* data, long size, long& pos);
    static void SkipWhiteSpace(const char* data, long size, long& pos);
    static bool OutOfData(long size, long pos) { return pos >= size; }
    // Pixels of an inclusive rectangle, 0 when it is empty.
    static int64_t Area(int64_t xmin, int64_t ymin, int64_t xmax, int64_t ymax)
    {
        return xmin > xmax || ymin > ymax ? 0 : (xmax - xmin + 1) * (ymax - ymin + 1);
    }

    // Commands: the command line, the position after the name, the canvas.
    bool CmdStartSize(const char* cmd, int& pos, CVekPicture& image, unsigned long imageType,
                      unsigned long bpp);
    bool CmdStartImage(const char* cmd, int& pos, CVekPicture& image, CVekRezSource* rez,
                       unsigned long imageType, unsigned long bpp);
    bool CmdDraw(const char* cmd, int& pos, CVekPicture& image, CVekRezSource* rez);
    bool CmdDrawTrans(const char* cmd, int& pos, CVekPicture& image, CVekRezSource* rez);
    bool CmdDrawAltMask(const char* cmd, int& pos, CVekPicture& image, CVekRezSource* rez);
    bool CmdFill(const char* cmd, int& pos, CVekPicture& image);
    bool CmdSetIfColor(const char* cmd, int& pos, CVekPicture& image);
    bool CmdSetIfNotColor(const char* cmd, int& pos, CVekPicture& image);
    bool CmdSetIfColorAndOnEdge(const char* cmd, int& pos, CVekPicture& image);
    bool CmdSetIfColorAndNearColor(const char* cmd, int& pos, CVekPicture& image);
    bool CmdRecolorRange(const char* cmd, int& pos, CVekPicture& image);
    bool CmdRotateLeft(const char* cmd, int& pos, CVekPicture& image);
    bool CmdRotateRight(const char* cmd, int& pos, CVekPicture& image);
    bool CmdRotate180(const char* cmd, int& pos, CVekPicture& image);
    bool CmdFlip(const char* cmd, int& pos, CVekPicture& image);
    bool CmdMirror(const char* cmd, int& pos, CVekPicture& image);
    bool CmdFlipInRegion(const char* cmd, int& pos, CVekPicture& image);
    bool CmdMirrorInRegion(const char* cmd, int& pos, CVekPicture& image);
    bool CmdTranslate(const char* cmd, int& pos, CVekPicture& image);
    bool CmdRotate(const char* cmd, int& pos, CVekPicture& image);
    bool CmdResample(const char* cmd, int& pos, CVekPicture& image);
    bool CmdResamplePercent(const char* cmd, int& pos, CVekPicture& image);
    bool CmdLight(const char* cmd, int& pos, CVekPicture& image);
    bool CmdGamma(const char* cmd, int& pos, CVekPicture& image);
    bool CmdCreateMask(const char* cmd, int& pos, CVekPicture& image);
    bool CmdFillMask(const char* cmd, int& pos, CVekPicture& image);
    bool CmdSetMaskIfColor(const char* cmd, int& pos, CVekPicture& image);
    bool CmdComputeMaskFromColor(const char* cmd, int& pos, CVekPicture& image);
    bool CmdText(const char* cmd, int& pos, CVekPicture& image, CVekText* text, CVekRezSource* rez);
    bool CmdTextAllImg(const char* cmd, int& pos, CVekPicture& image, CVekText* text,
                       CVekRezSource* rez);
    bool CmdTextRaw(const char* cmd, int& pos, CVekPicture& image, CVekText* text,
                    CVekRezSource* rez);
    bool CmdTextAllImgRaw(const char* cmd, int& pos, CVekPicture& image, CVekText* text,
                          CVekRezSource* rez);
    bool DrawImageInsteadOfText(const char* name, CVekPicture& image, CVekRezSource* rez, int xmin,
                                int ymin, int xmax, int ymax, unsigned flags, int adjX, int adjY);

    // Fetches and decodes an archive item; scripts run nested when allowScripts.
    bool LoadPicture(CVekRezSource* rez, const char* name, CVekPicture& out, bool allowScripts);

private:
    bool DrawPicture(const char* cmd, int& pos, CVekPicture& image, const CVekPicture& pic,
                     const CVekPicture& alphaSrc, int x, int y, bool copyAlpha, bool maxAlpha,
                     bool blendColor, bool useKey, uint32_t key);
    bool ResampleTo(const char* cmd, int& pos, CVekPicture& image, int64_t width, int64_t height);
    bool TextCommand(const char* cmd, int& pos, CVekPicture& image, CVekText* text,
                     CVekRezSource* rez, bool byId, bool allImage);
    bool RunsAbove(const char* data, long size) const;
    bool TakeNestedRun() const;
    const CVkmProcessor& Root() const;
    // Takes pixels from the outermost run's work budget; false (and nothing
    // taken) when they would pass it.
    bool TakeWork(int64_t pixels) const;
    int64_t WorkLeft() const;

    CVkmDependancyInformation* m_pDeps;
    unsigned long m_dwImageType;
    unsigned long m_dwBitsPerPixel;
    CVekText* m_pText;
    int m_nDepth;
    // The chain of running scripts, for refusing a script that runs itself.
    const CVkmProcessor* m_pParent;
    const char* m_pData;
    long m_nSize;
    // Nested runs started and pixels produced under the outermost run (kept by
    // the outermost processor).
    mutable int m_nNestedRuns;
    mutable int64_t m_nWorkDone;
};
