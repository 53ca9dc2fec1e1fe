// Byte-level decoders of BMP, PCX and PID files, and the BMP writer.
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"

#include "platform/imagekit/VekPicture.h"
#include "platform/PlatBytes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns BMP, PCX and PID data in memory into a DDLoadedImage and writes BMP files. Each decoder
// clears the result, then checks header and sizes before it touches pixels. A BMP result points
// into the caller's data, which must outlive it; PCX and PID are run-length decoded into an
// allocated buffer that the result owns. DDLoadedImage_Free serves both kinds.
static int Rd16s(const unsigned char* p)
{
    return (int16_t)plat::GetLe16(p);
}

static void ClearImage(DDLoadedImage* out)
{
    std::memset(out, 0, sizeof(*out));
}

// A decoded picture in a buffer of its own: packed rows, top row first.
static void TakePackedRows(DDLoadedImage* out, int width, int height, int depth,
                           unsigned char* rows)
{
    out->nWidth = width;
    out->nHeight = height;
    out->nDepth = depth;
    out->nOrder = 1;
    out->nPitch = 0;
    // The result takes over the buffer, so the caller must not free it afterwards. Both pointers
    // are the same here, whereas a BMP sets just pRows.
    out->pOwned = rows;
    out->pRows = rows;
}

// The 256 red, green, blue entries in the last 768 bytes of the data.
static void ReadTrailingPalette(const unsigned char* data, size_t len, DDLoadedImage* out)
{
    // The data must hold at least 768 bytes; both callers check this beforehand.
    const unsigned char* pal = data + len - 768;
    for (int i = 0; i < 256; ++i)
    {
        out->aPalette[i].peRed = pal[i * 3];
        out->aPalette[i].peGreen = pal[i * 3 + 1];
        out->aPalette[i].peBlue = pal[i * 3 + 2];
        out->aPalette[i].peFlags = 0;
    }
    out->bHasPalette = 1;
}

void DDLoadedImage_Free(DDLoadedImage* img)
{
    if (!img)
        return;
    // For a BMP pOwned is null and free does nothing. Clearing both pointers makes a second call
    // harmless and leaves no pointer to freed rows.
    std::free(img->pOwned);
    img->pOwned = nullptr;
    img->pRows = nullptr;
}

bool DDLoad_ParseBmp(const unsigned char* data, size_t len, DDLoadedImage* out)
{
    ClearImage(out);
    if (!data || len < 54)
        return false;
    uint32_t offset = plat::GetLe32(data + 10);
    // Read as signed and widened to 64 bits, so a negative size reaches the check below as
    // negative.
    int64_t width = (int32_t)plat::GetLe32(data + 18);
    int64_t height = (int32_t)plat::GetLe32(data + 22);
    int bits = data[28] | data[29] << 8;
    if (bits != 8 && bits != 24)
        return false;
    // Top-down files (negative height) are not accepted.
    if (!VekPicture_SizeOk(width, height))
        return false;
    uint64_t rowBytes = VekPicture_Pitch((uint64_t)width, bits);
    // The last row needs its pixels but not its padding: two 24-bit rows of 5 pixels with a
    // rowBytes of 16 need 16 + 15 = 31 bytes after the offset.
    uint64_t need = (uint64_t)offset + rowBytes * (uint64_t)(height - 1) +
                    (uint64_t)width * (uint64_t)(bits / 8);
    if (offset < 54 || need > len)
        return false;
    out->nWidth = (int)width;
    out->nHeight = (int)height;
    out->nDepth = bits;
    out->nOrder = 2;
    out->nPitch = (int)rowBytes;
    out->pRows = data + offset;
    if (bits == 8)
    {
        // The colour table at byte 54: blue, green, red, reserved. Entries
        // past the end of the data stay black.
        size_t entries = (len - 54) / 4;
        // The palette has 256 places, so a longer count is cut. Data of 1000 bytes yields (1000 -
        // 54) / 4 = 236 entries.
        if (entries > 256)
            entries = 256;
        for (size_t i = 0; i < entries; ++i)
        {
            const unsigned char* e = data + 54 + i * 4;
            out->aPalette[i].peRed = e[2];
            out->aPalette[i].peGreen = e[1];
            out->aPalette[i].peBlue = e[0];
            out->aPalette[i].peFlags = 0;
        }
        out->bHasPalette = 1;
    }
    return true;
}

bool DDLoad_PcxSize(const unsigned char* data, size_t len, int* width, int* height, int* planes)
{
    if (!data || len < 128)
        return false;
    // The header stores inclusive corners: 0 to 639 is a width of 640. The outputs are written
    // only once all checks have passed.
    int64_t w = (int64_t)Rd16s(data + 8) - Rd16s(data + 4) + 1;
    int64_t h = (int64_t)Rd16s(data + 10) - Rd16s(data + 6) + 1;
    int p = data[65];
    if ((p != 1 && p != 3) || !VekPicture_SizeOk(w, h))
        return false;
    *width = (int)w;
    *height = (int)h;
    *planes = p;
    return true;
}

bool DDLoad_DecodePcx(const unsigned char* data, size_t len, bool wantPalette, DDLoadedImage* out)
{
    ClearImage(out);
    int width = 0, height = 0, planes = 0;
    if (!DDLoad_PcxSize(data, len, &width, &height, &planes))
        return false;
    // A missing palette is an error just for callers that ask for one. Others still receive it
    // further down if the data is long enough.
    if (planes == 1 && wantPalette && len < 128 + 768)
        return false;
    // A width of 5 is stored as 6 bytes per plane line; an even width stays as it is.
    size_t line = (size_t)width + (size_t)(width & 1); // even bytes per plane line
    size_t total = line * (size_t)planes * (size_t)height;
    // Each coded byte pair yields at most 63 pixels: refuse data that could
    // never fill the picture before allocating for it.
    if (total / 63 > len - 128)
        return false;
    unsigned char* stream = (unsigned char*)std::malloc(total);
    if (!stream)
        return false;
    if (!VekPicture_DecodePcxRuns(data + 128, len - 128, stream, total, nullptr))
    {
        std::free(stream);
        return false;
    }
    // Pack the lines to the width, planes into red, green, blue.
    size_t packedRow = (size_t)width * (size_t)planes;
    // The second buffer leaves out the padding: 5 pixels in three planes take 18 bytes in the
    // stream but 15 when packed.
    unsigned char* packed = (unsigned char*)std::malloc(packedRow * (size_t)height);
    if (!packed)
    {
        std::free(stream);
        return false;
    }
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* s = stream + (size_t)y * line * (size_t)planes;
        unsigned char* d = packed + (size_t)y * packedRow;
        if (planes == 1)
        {
            std::memcpy(d, s, (size_t)width);
            continue;
        }
        // The planes of a line follow one another: at width 5, pixel 0 takes its red from byte 0,
        // green from byte 6 and blue from byte 12.
        for (int x = 0; x < width; ++x)
        {
            d[x * 3 + 0] = s[x];
            d[x * 3 + 1] = s[line + x];
            d[x * 3 + 2] = s[2 * line + x];
        }
    }
    std::free(stream);
    TakePackedRows(out, width, height, planes == 1 ? 8 : 24, packed);
    if (planes == 1 && len >= 128 + 768)
        ReadTrailingPalette(data, len, out);
    return true;
}

bool DDLoad_ParsePidHeader(const unsigned char* data, size_t len, ImageDataHdr_struc* hdr)
{
    if (!data || len < 32)
        return false;
    hdr->dwReserved0 = plat::GetLe32(data);
    hdr->dwFlags = plat::GetLe32(data + 4);
    hdr->dwWidth = plat::GetLe32(data + 8);
    hdr->dwHeight = plat::GetLe32(data + 12);
    hdr->nAdjustX = (int32_t)plat::GetLe32(data + 16);
    hdr->nAdjustY = (int32_t)plat::GetLe32(data + 20);
    hdr->dwKeyIndex = plat::GetLe32(data + 24);
    hdr->dwReserved7 = plat::GetLe32(data + 28);
    // Widths must be multiples of 4: 64 passes, 66 is refused. By then the header fields are
    // already filled in, so they are set even when the result is false.
    if (hdr->dwWidth % 4 != 0)
        return false;
    return VekPicture_SizeOk(hdr->dwWidth, hdr->dwHeight);
}

bool DDLoad_DecodePid(const unsigned char* data, size_t len, DDLoadedImage* out)
{
    ClearImage(out);
    ImageDataHdr_struc hdr;
    if (!DDLoad_ParsePidHeader(data, len, &hdr))
        return false;
    bool palette = (hdr.dwFlags & PIDFLAG_PALETTE) != 0;
    // Keeps the start of the trailing palette inside the data.
    if (palette && len <= 768)
        return false;
    size_t total = (size_t)hdr.dwWidth * (size_t)hdr.dwHeight;
    // The same limit as for PCX, with a 32-byte header: 6400 pixels need at least 6400 / 63 = 101
    // bytes of coded data.
    if (total / 63 > len - 32)
        return false;
    unsigned char* buf = (unsigned char*)std::malloc(total);
    if (!buf)
        return false;
    if (!VekPicture_DecodePcxRuns(data + 32, len - 32, buf, total, nullptr))
    {
        std::free(buf);
        return false;
    }
    TakePackedRows(out, (int)hdr.dwWidth, (int)hdr.dwHeight, 8, buf);
    out->dwPidFlags = hdr.dwFlags;
    if (palette)
        ReadTrailingPalette(data, len, out);
    return true;
}

bool DDLoad_WriteBmp(const char* path, const unsigned char* rows, int width, int height, int pitch,
                     int bits, const PALETTEENTRY* palette, bool append)
{
    if (!path || !*path || !rows || width <= 0 || height <= 0 || (bits != 8 && bits != 24) ||
        (bits == 8 && !palette))
        return false;
    uint64_t rowSize = VekPicture_Pitch((uint64_t)width, bits);
    // 8-bit pixels start after the 54 header bytes and 1024 bytes of colours. 24-bit pixels start
    // at 58, after four extra zero bytes.
    uint64_t offset = bits == 8 ? 1078 : 58;
    uint64_t fileSize = offset + rowSize * (uint64_t)height;
    // The size field in the header has 32 bits.
    if (fileSize > 0xFFFFFFFFull)
        return false;
    std::FILE* f = nullptr;
    if (append)
    {
        // This mode keeps the existing contents and fails if there is no such file. The new
        // picture goes at the end, with its size and offset counted from its own start.
        f = std::fopen(path, "r+b");
        if (f && std::fseek(f, 0, SEEK_END) != 0)
        {
            std::fclose(f);
            f = nullptr;
        }
    }
    else
        f = std::fopen(path, "wb");
    if (!f)
        return false;
    unsigned char head[58];
    // Fields not set below stay 0, among them the compression field, where 0 means uncompressed.
    std::memset(head, 0, sizeof(head));
    head[0] = 'B';
    head[1] = 'M';
    plat::SetLe32(head + 2, (uint32_t)fileSize);
    plat::SetLe32(head + 10, (uint32_t)offset);
    plat::SetLe32(head + 14, 40);
    plat::SetLe32(head + 18, (uint32_t)width);
    plat::SetLe32(head + 22, (uint32_t)height);
    plat::SetLe16(head + 26, 1);
    plat::SetLe16(head + 28, (unsigned)bits);
    bool ok = std::fwrite(head, 1, bits == 8 ? 54 : 58, f) == (size_t)(bits == 8 ? 54 : 58);
    if (ok && bits == 8)
    {
        unsigned char table[1024];
        for (int i = 0; i < 256; ++i)
        {
            // BMP colour entries are stored blue, green, red and a zero byte.
            table[i * 4 + 0] = palette[i].peBlue;
            table[i * 4 + 1] = palette[i].peGreen;
            table[i * 4 + 2] = palette[i].peRed;
            table[i * 4 + 3] = 0;
        }
        ok = std::fwrite(table, 1, sizeof(table), f) == sizeof(table);
    }
    // One zeroed row is reused for the whole picture. Only the pixel bytes are overwritten, so the
    // padding is written as zeros.
    unsigned char* row = (unsigned char*)std::calloc((size_t)rowSize, 1);
    ok = ok && row;
    // A positive height means the bottom row comes first in the file. If the row could not be
    // allocated, ok is already false and the loop does not run.
    for (int y = height - 1; ok && y >= 0; --y)
    {
        std::memcpy(row, rows + (size_t)y * (size_t)pitch, (size_t)width * (size_t)(bits / 8));
        ok = std::fwrite(row, 1, (size_t)rowSize, f) == (size_t)rowSize;
    }
    std::free(row);
    // Closing writes out buffered data, so an error here also means a failed save. A file cut
    // short by a failure stays on disk.
    if (std::fclose(f) != 0)
        ok = false;
    return ok;
}
