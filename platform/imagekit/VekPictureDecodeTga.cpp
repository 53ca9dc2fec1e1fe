// TGA: colour-mapped and grey pictures (8 bits) keep 8 bits with a palette;
// 15/16-, 24- and 32-bit true colour becomes 24 bits. A 32-bit picture whose
// descriptor announces alpha bits gets an alpha plane. Plain and run-length
// coded data; every read is bounded by the input's length.
#include "platform/imagekit/VekPicture.h"
#include "platform/imagekit/VekPictureDecoders.h"
#include "platform/PlatBytes.h"

#include <cstdlib>
#include <cstring>

namespace
{

// Expands one 15/16/24/32-bit colour to blue, green, red, alpha.
void ReadColor(const unsigned char* p, int bytes, unsigned char bgra[4])
{
    // Five-bit channels are widened by repeating their top bits in the low ones, so 31 becomes 255
    // and 16 becomes 132; a plain shift would stop at 248. The word's top bit is ignored and alpha
    // is set to opaque.
    if (bytes == 2)
    {
        unsigned w = plat::GetLe16(p);
        unsigned b = w & 31, g = (w >> 5) & 31, r = (w >> 10) & 31;
        bgra[0] = (unsigned char)((b << 3) | (b >> 2));
        bgra[1] = (unsigned char)((g << 3) | (g >> 2));
        bgra[2] = (unsigned char)((r << 3) | (r >> 2));
        bgra[3] = 255;
        return;
    }
    bgra[0] = p[0];
    bgra[1] = p[1];
    bgra[2] = p[2];
    bgra[3] = bytes == 4 ? p[3] : 255;
}

} // namespace

// Checks the header fields, steps over the id text and the colour map, expands run-length data
// into a temporary buffer if needed, and then writes both kinds of data through the same row loop.
bool VekDecodeTga(const unsigned char* data, size_t len, CVekPicture& out)
{
    if (len < 18)
    {
        out.SetLastError("TGA file is cut short");
        return false;
    }
    int idLength = data[0];
    int mapType = data[1];
    int imageType = data[2];
    int mapFirst = (int)plat::GetLe16(data + 3);
    int mapLength = (int)plat::GetLe16(data + 5);
    int mapBits = data[7];
    int width = (int)plat::GetLe16(data + 12);
    int height = (int)plat::GetLe16(data + 14);
    int bits = data[16];
    int desc = data[17];
    // Types 9 to 11 are the run-length forms of 1 to 3, so type 10 becomes kind 2. Types 4 to 8
    // and those above 11 give a kind over 3 and are refused below.
    bool rle = imageType >= 9;
    int kind = rle ? imageType - 8 : imageType; // 1 mapped, 2 true colour, 3 grey

    if (kind < 1 || kind > 3 || mapType > 1 || (kind == 1 && mapType != 1))
    {
        out.SetLastError("TGA type not supported");
        return false;
    }
    if ((kind == 1 || kind == 3) && bits != 8)
    {
        out.SetLastError("TGA depth not supported");
        return false;
    }
    if (kind == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
    {
        out.SetLastError("TGA depth not supported");
        return false;
    }
    if (!out.DecodeSizeOk(width, height))
    {
        out.SetLastError("TGA size out of range");
        return false;
    }
    // Entry widths round up to whole bytes, so 15 bits take 2. A map is measured even for true
    // colour and grey pictures, since its bytes must be skipped to reach the pixels.
    int mapBytes = mapType ? (mapBits + 7) / 8 : 0;
    if (mapType && (mapBytes < 2 || mapBytes > 4))
    {
        out.SetLastError("TGA colour map not supported");
        return false;
    }
    size_t pos = 18 + (size_t)idLength;
    size_t mapSize = (size_t)mapLength * (size_t)mapBytes;
    // pos is compared first so that len - pos cannot wrap around; the map size is then held
    // against what is really left.
    if (pos > len || mapSize > len - pos)
    {
        out.SetLastError("TGA file is cut short");
        return false;
    }
    const unsigned char* map = data + pos;
    pos += mapSize;

    int pixelBytes = (bits + 7) / 8;
    size_t count = (size_t)width * (size_t)height;
    size_t total = count * (size_t)pixelBytes;
    // Plain data must be all there; run-length data needs at least one byte
    // per 128 pixels, which keeps tiny files from asking for huge buffers.
    if ((!rle && total > len - pos) || (rle && count / 128 > len - pos))
    {
        out.SetLastError("TGA file is cut short");
        return false;
    }
    unsigned char* raw = nullptr;
    const unsigned char* px = data + pos;
    if (rle)
    {
        raw = (unsigned char*)std::malloc(total);
        if (!raw)
        {
            out.SetLastError("out of memory");
            return false;
        }
        size_t o = 0;
        while (o < total)
        {
            if (pos >= len)
                break;
            unsigned char h = data[pos++];
            // The low seven bits hold the pixel count less one and the high bit marks a repeat:
            // 0x83 repeats one pixel four times, while 0x03 is followed by four separate pixels.
            size_t n = (size_t)(h & 0x7F) + 1;
            size_t bytes = n * (size_t)pixelBytes;
            // A last packet may reach past the picture, so its output is clipped. total and o are
            // both multiples of pixelBytes, which keeps the clipped size a whole number of pixels.
            if (bytes > total - o)
                bytes = total - o;
            if (h & 0x80)
            {
                if ((size_t)pixelBytes > len - pos)
                    break;
                for (size_t i = 0; i < bytes; i += (size_t)pixelBytes)
                    std::memcpy(raw + o + i, data + pos,
                                (size_t)pixelBytes < bytes - i ? (size_t)pixelBytes : bytes - i);
                pos += (size_t)pixelBytes;
            }
            else
            {
                // The input must hold the full packet even when its output was clipped, and pos
                // moves on by the full packet too.
                size_t need = n * (size_t)pixelBytes;
                if (need > len - pos)
                    break;
                std::memcpy(raw + o, data + pos, bytes);
                pos += need;
            }
            o += bytes;
        }
        // The loop is left early just when input runs out, so a short buffer here means a failed
        // decode and its unwritten tail is never shown.
        if (o < total)
        {
            std::free(raw);
            out.SetLastError("TGA run data is cut short");
            return false;
        }
        px = raw;
    }

    bool eight = kind != 2;
    // The descriptor's low four bits count the alpha bits. A 32-bit picture with a count of zero
    // treats its fourth byte as filler and gets no alpha plane.
    bool alpha = bits == 32 && (desc & 0x0F) != 0;
    // AlphaCreate runs after a successful Init because the plane belongs to the picture being set
    // up. On failure raw may be null, which free accepts.
    if (!out.Init(width, height, eight ? 8 : 24, VEKPIC_FORMAT_TGA) ||
        (alpha && !out.AlphaCreate()))
    {
        std::free(raw);
        return false;
    }
    // Grey pictures skip this block and so depend on the palette that Init leaves in place.
    if (kind == 1)
    {
        for (int i = 0; i < 256; ++i)
            out.SetPaletteColor(i, 0, 0, 0);
        for (int i = 0; i < mapLength; ++i)
        {
            // The map may start above index 0: with mapFirst 16 and 240 entries, indices 16 to 255
            // are set and 0 to 15 stay black. Entries past 255 cannot be named by an 8-bit pixel
            // and are dropped.
            int index = mapFirst + i;
            if (index > 255)
                break;
            unsigned char c[4];
            ReadColor(map + (size_t)i * (size_t)mapBytes, mapBytes == 3 ? 3 : mapBytes, c);
            // ReadColor yields blue first, while the palette call takes red first.
            out.SetPaletteColor(index, c[2], c[1], c[0]);
        }
    }
    bool topDown = (desc & 0x20) != 0;
    bool rightToLeft = (desc & 0x10) != 0;
    for (int y = 0; y < height; ++y)
    {
        // File row y; stored bottom-up unless the descriptor says top-down.
        int row = topDown ? height - 1 - y : y;
        unsigned char* d = out.GetBits(row);
        unsigned char* a = alpha ? out.AlphaGetPointer(0, row) : nullptr;
        const unsigned char* s = px + (size_t)y * (size_t)width * (size_t)pixelBytes;
        for (int x = 0; x < width; ++x)
        {
            // Right-to-left files are mirrored while writing; at width 10, file column 0 lands in
            // column 9, and the alpha byte uses the same index.
            int dx = rightToLeft ? width - 1 - x : x;
            const unsigned char* p = s + (size_t)x * (size_t)pixelBytes;
            if (eight)
            {
                d[dx] = p[0];
                continue;
            }
            unsigned char c[4];
            ReadColor(p, pixelBytes, c);
            d[dx * 3 + 0] = c[0];
            d[dx * 3 + 1] = c[1];
            d[dx * 3 + 2] = c[2];
            if (a)
                a[dx] = c[3];
        }
    }
    std::free(raw);
    return true;
}
