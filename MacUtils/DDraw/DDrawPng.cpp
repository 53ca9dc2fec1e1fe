/*
 * Writes and reads PNG files through libpng, using 8-bit red, green, blue, alpha rows in memory.
 * Both functions open the file, create the libpng structs and set a jump point, because libpng
 * reports errors by a long jump back to it. From there they free the structs and return false,
 * while PngFile closes the file on each return path. The reader also sets up conversions so that
 * the supported colour types arrive as four bytes a pixel.
 */
#include "MacUtils/DDraw/DDrawPng.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace
{

struct PngFile
{
    FILE* f = nullptr;
    ~PngFile()
    {
        if (f)
            std::fclose(f);
    }
};

} // namespace

bool DDraw_WritePng(const char* path, const uint8_t* pixels, int width, int height, int pitch)
{
    if (!path || !pixels || width < 1 || height < 1 || pitch < width * 4)
        return false;
    PngFile file;
    file.f = std::fopen(path, "wb");
    if (!file.f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Must be set before the first call that can fail; a later libpng error comes back here with a
    // nonzero value.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.f);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, (png_const_bytep)(pixels + (size_t)y * pitch));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // stdio may still hold the last bytes, so a full disk can first show up at this flush.
    return std::fflush(file.f) == 0;
}

// *width and *height are written only on success. A failure before decoding starts leaves pixels
// alone; a decoding error empties it.
bool DDraw_ReadPng(const char* path, std::vector<uint8_t>& pixels, int* width, int* height)
{
    if (!path || !width || !height)
        return false;
    PngFile file;
    file.f = std::fopen(path, "rb");
    if (!file.f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Rows are read into a buffer that outlives a long jump.
    std::vector<uint8_t>* out = &pixels;
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        out->clear();
        return false;
    }
    png_init_io(png, file.f);
    // Set before the header is read, so a picture wider or taller than 16384 ends in the error
    // path above instead of a huge allocation.
    png_set_user_limits(png, 16384, 16384);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
    if (depth == 16)
        png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    // Uses the type from the header, so grey with a transparency entry is widened too.
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // The filler is added only where a pixel has no alpha, making it opaque: 4-bit grey 15 ends as
    // 255, 255, 255, 255.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Puts the conversions into effect, so it follows all of them and comes before any row is
    // read.
    png_read_update_info(png, info);
    out->assign((size_t)w * h * 4, 0);
    // The row pointers lead into *out, which must not be resized until the image is read.
    std::vector<png_bytep> rows(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = out->data() + (size_t)y * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    *width = (int)w;
    *height = (int)h;
    return true;
}
