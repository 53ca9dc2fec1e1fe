// The table of low-level masked blitters, one per depth and layout. One
// instance is shared by all surfaces (CDirectSurf::SetLowFuncs chooses it).
#pragma once

#include <cstdint>

// Arguments of one masked blend row loop for 32- and 24-bit surfaces. The
// row buffers are sized by the caller for the rectangle.
struct DDMaskBlit
{
    int destXOffset;              // bytes
    int srcXOffset;               // bytes
    int srcTop;                   // first source row
    int left, top, right, bottom; // destination rectangle
    uint8_t* dest;                // destination pixels (row 0)
    uint8_t* src;                 // source pixels (row 0)
    uint8_t* destLine;            // row buffers, rowBytes each
    uint8_t* srcLine;
    int scale; // 255 - level (with-alpha forms)
    int rowBytes;
    const uint8_t* mask; // at the first pixel
    int maskSkip;        // after each row
    long destPitch;
    long srcPitch;
    uint8_t* video; // device pixels (video forms)
    long videoPitch;
};

// Arguments of a 16-bit masked blend.
struct DDMaskBlit16
{
    uint16_t* dest;      // at the first pixel
    const uint16_t* src; // at the first pixel
    uint16_t* destLine;  // one row
    int scale;           // 255 - level (with-alpha forms)
    const uint8_t* mask;
    int maskSkip;
    int destSkip; // pixels after each row (pitch / 2 - width)
    int srcSkip;
    int width, height;
    const uint16_t* red; // lookup tables, 33 x 32 x 32
    const uint16_t* green;
    const uint16_t* blue;
};

class CDirectSurfLowFuncs
{
public:
    virtual ~CDirectSurfLowFuncs() {}
    virtual bool UseMMXToVideoForBitDepth(int depth) { return false; }
    virtual void BltAlphaMask_DoBlit_32_With_Alpha(const DDMaskBlit& b);
    virtual void BltAlphaMask_DoBlit_32_No_Alpha(const DDMaskBlit& b);
    virtual void BltAlphaMask_DoBlit_24_With_Alpha(const DDMaskBlit& b);
    virtual void BltAlphaMask_DoBlit_24_No_Alpha(const DDMaskBlit& b);
    virtual void BltAlphaMask_DoBlit_16_555_With_Alpha(const DDMaskBlit16& b);
    virtual void BltAlphaMask_DoBlit_16_555_No_Alpha(const DDMaskBlit16& b);
    virtual void BltAlphaMask_DoBlit_16_565_With_Alpha(const DDMaskBlit16& b);
    virtual void BltAlphaMask_DoBlit_16_565_No_Alpha(const DDMaskBlit16& b);
    virtual void BltAlphaMask_DoBlit_32_With_Alpha_Video(const DDMaskBlit& b);
    virtual void BltAlphaMask_DoBlit_32_No_Alpha_Video(const DDMaskBlit& b);
    virtual void BltAlphaMask_DoBlit_24_With_Alpha_Video(const DDMaskBlit& b);
    virtual void BltAlphaMask_DoBlit_24_No_Alpha_Video(const DDMaskBlit& b);
    virtual void BltAlphaMask_DoBlit_16_555_With_Alpha_Video(const DDMaskBlit16& b);
    virtual void BltAlphaMask_DoBlit_16_555_No_Alpha_Video(const DDMaskBlit16& b);
    virtual void BltAlphaMask_DoBlit_16_565_With_Alpha_Video(const DDMaskBlit16& b);
    virtual void BltAlphaMask_DoBlit_16_565_No_Alpha_Video(const DDMaskBlit16& b);
};
