// PNG through libpng. Palette pictures stay 8 bits with their palette (and an
// alpha plane from a transparency chunk); everything else becomes 24 bits,
// with an alpha plane when the file has alpha or a transparent colour.
#include "platform/imagekit/VekPicture.h"
#include "platform/imagekit/VekPictureDecoders.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace
{

struct PngState
{
    const unsigned char* data;
    size_t len;
    size_t pos;
    png_structp png;
    png_infop info;
    unsigned char* rows; // decoded four-byte rows, top-down
    png_bytep* rowPointers;
    const char* error;
};

void ReadFn(png_structp png, png_bytep out, png_size_t count)
{
    PngState* st = (PngState*)png_get_io_ptr(png);
    if (count > st->len - st->pos)
        png_error(png, "file is cut short");
    std::memcpy(out, st->data + st->pos, count);
    st->pos += count;
}

void ErrorFn(png_structp png, png_const_charp msg)
{
    PngState* st = (PngState*)png_get_error_ptr(png);
    st->error = "PNG data is invalid";
    (void)msg;
    png_longjmp(png, 1);
}

void WarningFn(png_structp, png_const_charp) {}

// Four-byte pixels into three-byte ones and, when a is not null, their
// fourth bytes into a.
void SplitRow(unsigned char* __restrict d, unsigned char* __restrict a,
              const unsigned char* __restrict s, png_uint_32 width)
{
    for (png_uint_32 x = 0; x < width; ++x)
    {
        d[x * 3 + 0] = s[x * 4 + 0];
        d[x * 3 + 1] = s[x * 4 + 1];
        d[x * 3 + 2] = s[x * 4 + 2];
    }
    if (a)
        for (png_uint_32 x = 0; x < width; ++x)
            a[x] = s[x * 4 + 3];
}

// Every read's start: the reader, its limits, the chunks before the pixels
// and the header's fields.
void ReadHeader(PngState* st, png_uint_32* width, png_uint_32* height, int* bitDepth,
                int* colorType)
{
    png_set_read_fn(st->png, st, ReadFn);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Fuzz builds only: mutated files go on past chunk and zlib checksums.
    png_set_crc_action(st->png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_option(st->png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_set_user_limits(st->png, VEKPIC_MAX_DIMENSION, VEKPIC_MAX_DIMENSION);
    png_set_chunk_malloc_max(st->png, 64u << 20);
    png_read_info(st->png, st->info);
    int interlace = 0;
    png_get_IHDR(st->png, st->info, width, height, bitDepth, colorType, &interlace, nullptr,
                 nullptr);
}

// A picture without a palette becomes three- or four-byte BGR(A) pixels:
// eight bits a channel, grey spread to colour, a transparent colour as alpha.
void ToBgr(PngState* st, int colorType, int bitDepth)
{
    png_set_strip_16(st->png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(st->png);
    if (png_get_valid(st->png, st->info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(st->png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(st->png);
    png_set_bgr(st->png);
}

// Runs libpng; every libpng error comes back here through longjmp. The state
// lives in the caller's frame so nothing here is left indeterminate.
bool DecodeInner(PngState* st, CVekPicture& out)
{
    if (setjmp(png_jmpbuf(st->png)))
        return false;

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    ReadHeader(st, &width, &height, &bitDepth, &colorType);
    if (!out.DecodeSizeOk(width, height))
    {
        st->error = "PNG size out of range";
        return false;
    }

    bool palette = colorType == PNG_COLOR_TYPE_PALETTE;
    if (palette)
    {
        if (bitDepth < 8)
            png_set_packing(st->png);
    }
    else
    {
        ToBgr(st, colorType, bitDepth);
    }
    png_set_interlace_handling(st->png);
    png_read_update_info(st->png, st->info);

    int channels = png_get_channels(st->png, st->info);
    size_t rowBytes = png_get_rowbytes(st->png, st->info);
    int expected = palette ? 1 : (channels == 4 ? 4 : 3);
    if ((palette && channels != 1) || (!palette && channels != 3 && channels != 4) ||
        rowBytes < (size_t)width * (size_t)expected)
    {
        st->error = "PNG layout not supported";
        return false;
    }
    // Rows of one- and three-byte pixels are read straight into the
    // picture's rows (bottom row first there); others through a buffer.
    if (!out.InitForRows((int)width, (int)height, palette ? 8 : 24, VEKPIC_FORMAT_PNG))
        return false;
    const bool direct = channels == expected && rowBytes == (size_t)width * (size_t)expected &&
                        (channels == 1 || channels == 3);
    st->rowPointers = (png_bytep*)std::malloc(sizeof(png_bytep) * height);
    if (!direct)
        st->rows = (unsigned char*)std::malloc((size_t)((uint64_t)rowBytes * height));
    if (!st->rowPointers || (!direct && !st->rows))
    {
        st->error = "out of memory";
        return false;
    }
    for (png_uint_32 y = 0; y < height; ++y)
        st->rowPointers[y] =
            direct ? out.GetBits((int)(height - 1 - y)) : st->rows + (size_t)y * rowBytes;
    png_read_image(st->png, st->rowPointers);

    const bool split = channels == 4;
    // Every alpha byte is written below.
    const bool alpha = split ? out.AlphaCreate(false) : false;
    if (!direct)
        for (png_uint_32 y = 0; y < height; ++y)
        {
            int row = (int)(height - 1 - y);
            if (split)
                SplitRow(out.GetBits(row), alpha ? out.AlphaGetPointer(0, row) : nullptr,
                         st->rowPointers[y], width);
            else
                std::memcpy(out.GetBits(row), st->rowPointers[y], (size_t)width * expected);
        }
    if (!palette)
        return true;

    png_colorp pal = nullptr;
    int numPal = 0;
    if (png_get_PLTE(st->png, st->info, &pal, &numPal))
    {
        for (int i = 0; i < 256; ++i)
            out.SetPaletteColor(i, 0, 0, 0);
        for (int i = 0; i < numPal && i < 256; ++i)
            out.SetPaletteColor(i, pal[i].red, pal[i].green, pal[i].blue);
    }
    png_bytep trans = nullptr;
    int numTrans = 0;
    if (png_get_tRNS(st->png, st->info, &trans, &numTrans, nullptr) && trans && numTrans > 0 &&
        out.AlphaCreate(false))
        for (int row = 0; row < (int)height; ++row)
        {
            const unsigned char* s = out.GetBits(row);
            unsigned char* a = out.AlphaGetPointer(0, row);
            for (png_uint_32 x = 0; x < width; ++x)
                a[x] = s[x] < numTrans ? trans[s[x]] : 255;
        }
    return true;
}

} // namespace

bool VekDecodePng(const unsigned char* data, size_t len, CVekPicture& out)
{
    if (len < 8 || png_sig_cmp(data, 0, 8) != 0)
    {
        out.SetLastError("not a PNG file");
        return false;
    }
    PngState st;
    std::memset(&st, 0, sizeof(st));
    st.data = data;
    st.len = len;
    st.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, ErrorFn, WarningFn);
    if (!st.png)
    {
        out.SetLastError("out of memory");
        return false;
    }
    st.info = png_create_info_struct(st.png);
    bool ok = st.info && DecodeInner(&st, out);
    png_destroy_read_struct(&st.png, st.info ? &st.info : nullptr, nullptr);
    std::free(st.rows);
    std::free(st.rowPointers);
    if (!ok)
        out.SetLastError(st.error ? st.error : "PNG decoding failed");
    return ok;
}

namespace
{

// The header chunks through libpng (no pixels, so no inflate state).
bool ShapeInner(PngState* st, VekPngShape& out)
{
    if (setjmp(png_jmpbuf(st->png)))
        return false;
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    ReadHeader(st, &width, &height, &bitDepth, &colorType);
    if (!VekPicture_SizeOk(width, height))
        return false;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
    {
        png_bytep trans = nullptr;
        int numTrans = 0;
        out.alpha =
            png_get_tRNS(st->png, st->info, &trans, &numTrans, nullptr) && trans && numTrans > 0;
    }
    else
    {
        // ToBgr's fourth channel: the file's alpha or a transparent colour.
        out.alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 ||
                    png_get_valid(st->png, st->info, PNG_INFO_tRNS) != 0;
    }
    out.width = (int)width;
    out.height = (int)height;
    return true;
}

uint32_t Be32(const unsigned char* p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3];
}

// Every chunk whole with a right checksum, at least one IDAT, IEND last.
bool ChunksIntact(const unsigned char* data, size_t len)
{
    size_t pos = 8;
    bool idat = false;
    while (len - pos >= 12)
    {
        const uint32_t n = Be32(data + pos);
        if (n > 0x7FFFFFFFu || n > len - pos - 12)
            return false;
        const unsigned char* type = data + pos + 4;
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, (uInt)(n + 4));
        if (crc != Be32(data + pos + 8 + n))
            return false;
        idat = idat || std::memcmp(type, "IDAT", 4) == 0;
        pos += 12 + (size_t)n;
        if (std::memcmp(type, "IEND", 4) == 0)
            return idat && pos == len;
    }
    return false;
}

} // namespace

bool VekPicture_ReadPngShape(const unsigned char* data, size_t len, VekPngShape& out)
{
    out = VekPngShape();
    if (!data || len < 8 || png_sig_cmp(data, 0, 8) != 0)
        return false;
    PngState st;
    std::memset(&st, 0, sizeof(st));
    st.data = data;
    st.len = len;
    st.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, ErrorFn, WarningFn);
    if (!st.png)
        return false;
    st.info = png_create_info_struct(st.png);
    const bool ok = st.info && ShapeInner(&st, out);
    png_destroy_read_struct(&st.png, st.info ? &st.info : nullptr, nullptr);
    if (!ok)
    {
        out = VekPngShape();
        return false;
    }
    out.intact = ChunksIntact(data, len);
    return true;
}
