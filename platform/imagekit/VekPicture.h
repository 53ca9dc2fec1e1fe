// The imaging kit: a decoded picture of 8 bits (with a palette) or 24 bits,
// with an optional 8-bit alpha plane, and the operations the image loaders
// and the image scripts use on it.
//
// Layout, as the loaders expect it:
//  - rows are stored bottom-up: row 0 of the buffer is the bottom row;
//  - 24-bit pixels are blue, green, red; 8-bit pixels are palette indices;
//  - every row is padded to a multiple of 4 bytes (GetEffWidth);
//  - the palette holds 256 entries of blue, green, red, reserved;
//  - the alpha plane is width x height bytes, rows bottom-up, unpadded,
//    255 opaque; AlphaGet(x, y) counts y from the bottom row.
// Colours passed as one word (GetPixelColor, SetPixelColor, the rotation's
// replacement colour) have red in the low byte: r | g << 8 | b << 16.
//
// Every decoder reads only the bytes it is given and reports bad input by a
// false result; nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>

// Largest accepted picture: each side and the total pixel count.
enum
{
    VEKPIC_MAX_DIMENSION = 16384,
    VEKPIC_MAX_PIXELS = 1 << 24,
};

// File formats the kit decodes from memory.
enum
{
    VEKPIC_FORMAT_UNKNOWN = 0,
    VEKPIC_FORMAT_PNG = 1,
    VEKPIC_FORMAT_JPG = 2,
    VEKPIC_FORMAT_JP2 = 3,
    VEKPIC_FORMAT_TGA = 4,
    VEKPIC_FORMAT_PCX = 5,
};

// Interpolation filters for resampling and rotation.
enum
{
    VEKPIC_IM_NEAREST_NEIGHBOUR = 1,
    VEKPIC_IM_BILINEAR,
    VEKPIC_IM_BSPLINE,
    VEKPIC_IM_BICUBIC,
    VEKPIC_IM_BICUBIC2,
    VEKPIC_IM_LANCZOS,
    VEKPIC_IM_BOX,
    VEKPIC_IM_HERMITE,
    VEKPIC_IM_HAMMING,
    VEKPIC_IM_SINC,
    VEKPIC_IM_BLACKMAN,
    VEKPIC_IM_BESSEL,
    VEKPIC_IM_GAUSSIAN,
    VEKPIC_IM_QUADRATIC,
    VEKPIC_IM_MITCHELL,
    VEKPIC_IM_CATROM,
};

// What fills a destination pixel whose source lies outside the picture.
enum
{
    VEKPIC_OM_COLOR = 1,   // the given colour, opaque
    VEKPIC_OM_BACKGROUND,  // the picture's background colour, opaque
    VEKPIC_OM_TRANSPARENT, // the given colour, with alpha 0 where there is an alpha plane
    VEKPIC_OM_WRAP,        // coordinates wrap around
    VEKPIC_OM_REPEAT,      // the nearest edge pixel
    VEKPIC_OM_MIRROR,      // coordinates reflect at the edges
};

// Interpolation and overflow keywords by name (ignoring case); 0 when unknown.
int VekPicture_InterpolationFromName(const char* name);
int VekPicture_OverflowFromName(const char* name);

// Decodes the PCX run rule: a byte below 0xC0 is one value; from 0xC0 up its
// low 6 bits count the repeats of the next byte. The output is one continuous
// stream, so runs carry over line and plane ends. Stops when dstLen bytes are
// written; false when the input ends first (the output is then zero-filled).
// *consumed (optional) receives the number of input bytes read.
bool VekPicture_DecodePcxRuns(const unsigned char* src, size_t srcLen, unsigned char* dst,
                              size_t dstLen, size_t* consumed);

// What a PNG decodes to, read from its header chunks without decoding the
// pixels: its size and whether the picture gets an alpha plane (as
// CVekPicture::Decode gives it). `intact` is true when every chunk is whole,
// its checksum right and the file ends with IEND; a file that is not may
// still decode, so only a full decode decides for it. False when the header
// itself does not read.
struct VekPngShape
{
    int width = 0;
    int height = 0;
    bool alpha = false;
    bool intact = false;
};
bool VekPicture_ReadPngShape(const unsigned char* data, size_t len, VekPngShape& out);

// True when the size is within the kit's limits.
inline bool VekPicture_SizeOk(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= VEKPIC_MAX_DIMENSION &&
           height <= VEKPIC_MAX_DIMENSION && width * height <= (int64_t)VEKPIC_MAX_PIXELS;
}

class CVekPicture
{
public:
    CVekPicture();
    // Decodes a memory block in the given format; IsValid tells the outcome.
    CVekPicture(const unsigned char* data, size_t len, int format);
    ~CVekPicture();

    CVekPicture(const CVekPicture&) = delete;
    CVekPicture& operator=(const CVekPicture&) = delete;

    // A new picture of this size: 24 bits black, or 8 bits of index 0 with a
    // grey palette. False for other depths or sizes out of range.
    bool Init(int width, int height, int bpp, unsigned long type);
    // For decoders that write every row: the same without clearing the rows
    // (only each row's padding is cleared).
    bool InitForRows(int width, int height, int bpp, unsigned long type);
    void Term();
    void Clear();

    // Replaces the picture by the decoded block; false (and an invalid
    // picture) on any decoding error, or when the picture has more than
    // maxPixels pixels (refused from its header, before its data is decoded).
    bool Decode(const unsigned char* data, size_t len, int format,
                int64_t maxPixels = VEKPIC_MAX_PIXELS);
    // For the decoders: a size from a header within the kit's caps and the
    // running decode's pixel limit.
    bool DecodeSizeOk(int64_t width, int64_t height) const
    {
        return VekPicture_SizeOk(width, height) && width * height <= m_nDecodeMaxPixels;
    }

    // Makes this picture a copy of another (pixels, palette, alpha, type).
    bool Copy(const CVekPicture& from);
    // Exchanges the contents of two pictures.
    void Swap(CVekPicture& other);

    bool IsValid() const { return m_pBits != nullptr; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBpp() const { return m_nBpp; }
    unsigned long GetType() const { return m_dwType; }
    void SetType(unsigned long type) { m_dwType = type; }
    // Bytes from one row to the next.
    int GetEffWidth() const { return m_nEffWidth; }
    // The pixel rows, bottom row first; with a row number, that row (from the bottom).
    unsigned char* GetBits(int row = 0);
    const unsigned char* GetBits(int row = 0) const;
    size_t GetSize() const { return (size_t)m_nEffWidth * (size_t)m_nHeight; }

    // 256 entries of blue, green, red, reserved; null unless 8 bits.
    unsigned char* GetPalette() { return m_nBpp == 8 && m_pBits ? m_aPalette : nullptr; }
    const unsigned char* GetPalette() const
    {
        return m_nBpp == 8 && m_pBits ? m_aPalette : nullptr;
    }
    int GetNumColors() const { return m_nBpp == 8 ? 256 : 0; }
    void SetPaletteColor(int index, unsigned char r, unsigned char g, unsigned char b);

    // Raises an 8-bit picture to 24 bits through its palette (24 stays).
    bool IncreaseBpp(int bpp);

    // Colour of one pixel, y from the bottom; red in the low byte. Outside
    // the picture: 0 and no write.
    uint32_t GetPixelColor(int x, int y) const;
    void SetPixelColor(int x, int y, uint32_t rgb);
    bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }

    // Background colour used by VEKPIC_OM_BACKGROUND (black unless set).
    void SetBackgroundColor(uint32_t rgb) { m_dwBackground = rgb; }

    // Alpha plane.
    bool AlphaIsValid() const { return m_pAlpha != nullptr; }
    // A new plane is fully opaque, or left for the caller to write every byte
    // of when opaque is false; true when one exists.
    bool AlphaCreate(bool opaque = true);
    void AlphaDelete();
    unsigned char AlphaGet(int x, int y) const; // 255 without a plane or outside
    void AlphaSet(int x, int y, unsigned char a);
    unsigned char* AlphaGetPointer(int x = 0, int y = 0);

    // Geometry.
    bool Flip();        // top and bottom exchanged
    bool Mirror();      // left and right exchanged
    bool RotateLeft();  // quarter turn counter-clockwise
    bool RotateRight(); // quarter turn clockwise
    bool Rotate180();
    // Turns the picture by `angle` degrees counter-clockwise about its centre.
    // With optimizeRightAngles, multiples of 90 degrees use the exact turns;
    // with keepSize the picture keeps its size, else it grows to hold the
    // turned corners. Pixels with no source follow `overflow`.
    bool Rotate(float angle, int interpolation, int overflow, uint32_t replacement,
                bool optimizeRightAngles, bool keepSize);
    // The size Rotate would give the picture; false when it would fail at once.
    bool RotatedSize(float angle, bool optimizeRightAngles, bool keepSize, int& width,
                     int& height) const;
    // New size; with averaging (disableAveraging false) shrinking widens the
    // filter to cover every source pixel.
    bool Resample(int newWidth, int newHeight, int interpolation, int overflow,
                  bool disableAveraging);

    // Tone; the alpha plane is left alone. Light: v -> B + 128 + (v - 128) *
    // (C + 100) / 100, brightness -255..255, contrast -100..100. Gamma 0.1..5.
    bool Light(int brightness, int contrast = 0);
    bool Gamma(float gamma);

    // The reason of the last failed decode ("" when none).
    const char* GetLastError() const { return m_szError; }
    void SetLastError(const char* text) { m_szError = text ? text : ""; }

private:
    bool Make(int width, int height, int bpp, unsigned long type, bool clear);
    bool ApplyTable(const unsigned char table[256]);

    int m_nWidth;
    int m_nHeight;
    int m_nBpp;
    int m_nEffWidth;
    unsigned long m_dwType;
    uint32_t m_dwBackground;
    unsigned char* m_pBits;
    unsigned char* m_pAlpha;
    unsigned char m_aPalette[256 * 4];
    const char* m_szError;
    int64_t m_nDecodeMaxPixels;
};

// Row pitch of a picture row: width x bytes per pixel rounded up to 4 (64-bit).
inline uint64_t VekPicture_Pitch(uint64_t width, int bpp)
{
    return (width * (uint64_t)(bpp / 8) + 3) & ~(uint64_t)3;
}
