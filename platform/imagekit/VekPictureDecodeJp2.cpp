// JPEG 2000 (JP2 files and bare code streams) through OpenJPEG. One or two
// components give an 8-bit grey picture, three or four a 24-bit one; the
// second (grey) or fourth component becomes the alpha plane.
#include "platform/imagekit/VekPicture.h"
#include "platform/imagekit/VekPictureDecoders.h"

#include <openjpeg.h>

#include <cstdlib>
#include <cstring>

namespace
{

// The file in memory as OpenJPEG's callbacks see it. They keep pos between 0 and len, which is why
// len - pos never wraps below.
struct MemStream
{
    const unsigned char* data;
    size_t len;
    size_t pos;
};

OPJ_SIZE_T ReadFn(void* buffer, OPJ_SIZE_T bytes, void* user)
{
    MemStream* m = (MemStream*)user;
    size_t left = m->len - m->pos;
    // OpenJPEG takes -1 as the end of the stream; a short count means that fewer bytes were left
    // than it asked for.
    if (left == 0)
        return (OPJ_SIZE_T)-1;
    if (bytes > left)
        bytes = left;
    std::memcpy(buffer, m->data + m->pos, bytes);
    m->pos += bytes;
    return bytes;
}

OPJ_OFF_T SkipFn(OPJ_OFF_T bytes, void* user)
{
    MemStream* m = (MemStream*)user;
    // A negative count moves back and is refused if it would pass the start. A forward skip is cut
    // at the end, and the distance really moved is returned.
    if (bytes < 0)
    {
        if ((size_t)(-bytes) > m->pos)
            return -1;
        m->pos -= (size_t)(-bytes);
        return bytes;
    }
    size_t left = m->len - m->pos;
    if ((uint64_t)bytes > left)
        bytes = (OPJ_OFF_T)left;
    m->pos += (size_t)bytes;
    return bytes;
}

OPJ_BOOL SeekFn(OPJ_OFF_T at, void* user)
{
    MemStream* m = (MemStream*)user;
    // Seeking to len itself is allowed: it is the end position, where the next read reports the
    // end.
    if (at < 0 || (uint64_t)at > m->len)
        return OPJ_FALSE;
    m->pos = (size_t)at;
    return OPJ_TRUE;
}

// Swallows the library's messages; failures are picked up from the return values instead.
void QuietFn(const char*, void*) {}

unsigned char Clamp255(int v)
{
    return (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Component value at picture position (x, y from the top), scaled to 8 bits.
int Sample(const opj_image_comp_t& c, int x, int y, int width, int height)
{
    // Components may be stored at a lower resolution, so the position is scaled to the component's
    // own grid and the nearest lower sample is taken. With width 5 and c.w 3, x = 4 reads column 4
    // * 3 / 5 = 2. As x is below width, the column stays below c.w.
    size_t cx = (size_t)((uint64_t)x * c.w / (uint64_t)width);
    size_t cy = (size_t)((uint64_t)y * c.h / (uint64_t)height);
    int64_t v = c.data[cy * c.w + cx];
    int prec = (int)c.prec;
    // Signed samples are moved up by half their range, so an 8-bit -128 becomes 0 and 127 becomes
    // 255.
    if (c.sgnd)
        v += (int64_t)1 << (prec - 1);
    // Deep samples lose their low bits: 12-bit 4095 >> 4 is 255. Shallow ones are stretched so
    // that their maximum reaches 255: 4-bit 15 gives 15 * 255 / 15.
    if (prec > 8)
        v >>= (prec - 8);
    else if (prec < 8)
        v = v * 255 / ((1 << prec) - 1);
    return v < 0 ? 0 : v > 255 ? 255 : (int)v;
}

} // namespace

// Each step runs only while err is null, so every failure after the signature test falls through
// to the one cleanup block at the end. A picture already allocated in out is left there;
// CVekPicture::Decode discards it on a false result.
bool VekDecodeJp2(const unsigned char* data, size_t len, CVekPicture& out)
{
    static const unsigned char kJp2Magic[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 13, 10, 0x87, 10};
    static const unsigned char kJ2kMagic[4] = {0xFF, 0x4F, 0xFF, 0x51};
    OPJ_CODEC_FORMAT fmt;
    // The signature picks the codec: the 12-byte JP2 box, or the opening markers of a bare code
    // stream. The length is tested first so that memcmp stays inside data.
    if (len >= 12 && std::memcmp(data, kJp2Magic, 12) == 0)
        fmt = OPJ_CODEC_JP2;
    else if (len >= 4 && std::memcmp(data, kJ2kMagic, 4) == 0)
        fmt = OPJ_CODEC_J2K;
    else
    {
        out.SetLastError("not a JPEG 2000 file");
        return false;
    }

    MemStream mem = {data, len, 0};
    opj_stream_t* stream = opj_stream_create(64 * 1024, OPJ_TRUE);
    opj_codec_t* codec = opj_create_decompress(fmt);
    opj_image_t* image = nullptr;
    const char* err = nullptr;
    if (!stream || !codec)
        err = "out of memory";
    else
    {
        opj_stream_set_user_data(stream, &mem, nullptr);
        // A callback stream cannot reveal its size by itself, so the library is told the length.
        opj_stream_set_user_data_length(stream, len);
        opj_stream_set_read_function(stream, ReadFn);
        opj_stream_set_skip_function(stream, SkipFn);
        opj_stream_set_seek_function(stream, SeekFn);
        opj_set_error_handler(codec, QuietFn, nullptr);
        opj_set_warning_handler(codec, QuietFn, nullptr);
        opj_set_info_handler(codec, QuietFn, nullptr);
        opj_dparameters_t params;
        opj_set_default_decoder_parameters(&params);
        if (!opj_setup_decoder(codec, &params) || !opj_read_header(stream, codec, &image) || !image)
            err = "JPEG 2000 header is invalid";
    }
    if (!err)
    {
        // The grid corners are unsigned 32-bit values, so the subtraction is done in 64 bits. The
        // size is judged before opj_decode, so an oversized file is refused before its pixels are
        // unpacked.
        int64_t w = (int64_t)image->x1 - image->x0, h = (int64_t)image->y1 - image->y0;
        if (!out.DecodeSizeOk(w, h) || image->numcomps < 1 || image->numcomps > 4)
            err = "JPEG 2000 size or layout out of range";
        else if (!opj_decode(codec, stream, image) || !opj_end_decompress(codec, stream))
            err = "JPEG 2000 data is invalid";
    }
    if (!err)
    {
        int n = (int)image->numcomps;
        const opj_image_comp_t* c = image->comps;
        // The picture takes the size of the first component, which can differ from the grid extent
        // checked above when that component is subsampled; hence the second size check below.
        int width = (int)c[0].w, height = (int)c[0].h;
        for (int i = 0; i < n && !err; ++i)
            if (!c[i].data || c[i].w == 0 || c[i].h == 0 || c[i].prec < 1 || c[i].prec > 31)
                err = "JPEG 2000 component is invalid";
        if (!err && !out.DecodeSizeOk(width, height))
            err = "JPEG 2000 size out of range";
        // Three components have no alpha. With two or four, the last one is the alpha, which c[n -
        // 1] picks below.
        bool grey = n <= 2;
        bool alpha = n == 2 || n == 4;
        // Init supplies the grey palette, so grey samples can be stored as indices unchanged.
        if (!err && !out.Init(width, height, grey ? 8 : 24, VEKPIC_FORMAT_JP2))
            err = "out of memory";
        if (!err && alpha && !out.AlphaCreate())
            err = "out of memory";
        bool ycc = image->color_space == OPJ_CLRSPC_SYCC && !grey;
        for (int y = 0; y < height && !err; ++y)
        {
            int row = height - 1 - y;
            unsigned char* d = out.GetBits(row);
            unsigned char* a = alpha ? out.AlphaGetPointer(0, row) : nullptr;
            for (int x = 0; x < width; ++x)
            {
                if (grey)
                    d[x] = (unsigned char)Sample(c[0], x, y, width, height);
                else
                {
                    int r = Sample(c[0], x, y, width, height);
                    int g = Sample(c[1], x, y, width, height);
                    int b = Sample(c[2], x, y, width, height);
                    if (ycc)
                    {
                        // Chroma is centred on 128. Luma 100, cb 128 and cr 228 give red 240,
                        // green 28 and blue 100. Results can leave the 0 to 255 range, which is
                        // why they are clamped when stored.
                        int yy = r, cb = g - 128, cr = b - 128;
                        r = (int)(yy + 1.402 * cr);
                        g = (int)(yy - 0.344136 * cb - 0.714136 * cr);
                        b = (int)(yy + 1.772 * cb);
                    }
                    d[x * 3 + 0] = Clamp255(b);
                    d[x * 3 + 1] = Clamp255(g);
                    d[x * 3 + 2] = Clamp255(r);
                }
                if (a)
                    a[x] = (unsigned char)Sample(c[n - 1], x, y, width, height);
            }
        }
    }
    // Each of the three may be null, depending on how far the decode got.
    if (image)
        opj_image_destroy(image);
    if (codec)
        opj_destroy_codec(codec);
    if (stream)
        opj_stream_destroy(stream);
    if (err)
    {
        out.SetLastError(err);
        return false;
    }
    return true;
}
