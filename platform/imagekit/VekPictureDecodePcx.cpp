// PCX with 8 bits per plane: one plane (8 bits, palette in the last 768
// bytes) or three planes (24 bits). Lines are the header's bytes per line
// (at least the width), run-length coded with runs carrying over lines.
#include "platform/imagekit/VekPicture.h"
#include "platform/imagekit/VekPictureDecoders.h"

#include <cstdlib>
#include <cstring>

// Expands the whole coded image into one buffer first, because runs may cross line ends, and then
// deals the lines out to the picture's rows.
bool VekDecodePcx(const unsigned char* data, size_t len, CVekPicture& out)
{
    if (len < 128 || data[0] != 0x0A)
    {
        out.SetLastError("not a PCX file");
        return false;
    }
    int encoding = data[2];
    int bits = data[3];
    // The four bounds are signed and inclusive, so xmin 0 and xmax 639 make a width of 640.
    int xmin = (int16_t)(data[4] | data[5] << 8), ymin = (int16_t)(data[6] | data[7] << 8);
    int xmax = (int16_t)(data[8] | data[9] << 8), ymax = (int16_t)(data[10] | data[11] << 8);
    int planes = data[65];
    int lineBytes = data[66] | data[67] << 8;
    int64_t width = (int64_t)xmax - xmin + 1, height = (int64_t)ymax - ymin + 1;
    if (bits != 8 || (planes != 1 && planes != 3) || encoding > 1)
    {
        out.SetLastError("PCX layout not supported");
        return false;
    }
    // The row copies below read width bytes from a plane of lineBytes, so a shorter line would run
    // into the next plane and, on the last line, past the buffer.
    if (!out.DecodeSizeOk(width, height) || lineBytes < width)
    {
        out.SetLastError("PCX size out of range");
        return false;
    }
    size_t paletteBytes = planes == 1 ? 768 : 0;
    if (len < 128 + paletteBytes)
    {
        out.SetLastError("PCX file is cut short");
        return false;
    }
    size_t srcLen = len - 128 - (planes == 1 ? 0 : 0);
    // With three planes of 640 bytes and 480 lines this is 921,600 bytes, and run-length data must
    // then hold at least 14,628 bytes before the buffer is allocated.
    size_t total = (size_t)lineBytes * (size_t)planes * (size_t)height;
    // Every coded byte yields at most 63 pixels.
    if (encoding == 1 ? total / 63 > srcLen : total > srcLen)
    {
        out.SetLastError("PCX file is cut short");
        return false;
    }
    unsigned char* buf = (unsigned char*)std::malloc(total);
    if (!buf)
    {
        out.SetLastError("out of memory");
        return false;
    }
    bool ok = true;
    if (encoding == 1)
        ok = VekPicture_DecodePcxRuns(data + 128, srcLen, buf, total, nullptr);
    else
        std::memcpy(buf, data + 128, total);
    // Init is skipped when the runs fail to decode. If Init itself fails, no error is set here and
    // whatever it reported stands.
    if (!ok || !out.Init((int)width, (int)height, planes == 1 ? 8 : 24, VEKPIC_FORMAT_PCX))
    {
        std::free(buf);
        if (!ok)
            out.SetLastError("PCX data is cut short");
        return false;
    }
    if (planes == 1)
    {
        const unsigned char* pal = data + len - 768;
        for (int i = 0; i < 256; ++i)
            out.SetPaletteColor(i, pal[i * 3], pal[i * 3 + 1], pal[i * 3 + 2]);
    }
    for (int y = 0; y < (int)height; ++y)
    {
        const unsigned char* s = buf + (size_t)y * (size_t)lineBytes * (size_t)planes;
        // File lines run from the top while picture row 0 is the bottom one, hence the flipped
        // index.
        unsigned char* d = out.GetBits((int)height - 1 - y);
        if (planes == 1)
        {
            std::memcpy(d, s, (size_t)width);
            continue;
        }
        for (int x = 0; x < (int)width; ++x)
        {
            // A line holds its red, green and blue planes one after another. With lineBytes 4,
            // pixel 1 takes s[1], s[5] and s[9], stored as blue, green, red.
            d[x * 3 + 2] = s[x];
            d[x * 3 + 1] = s[lineBytes + x];
            d[x * 3 + 0] = s[2 * lineBytes + x];
        }
    }
    std::free(buf);
    return true;
}
