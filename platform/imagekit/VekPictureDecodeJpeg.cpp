// JPEG through libjpeg: every picture becomes 24 bits (grey ones too).
#include "platform/imagekit/VekPicture.h"
#include "platform/imagekit/VekPictureDecoders.h"

#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace
{

// Progressive files can hold any number of scans; more than this is refused
// so that a small hostile file cannot keep the decoder busy for minutes.
const int kMaxScans = 500;

// Everything that must survive a jump out of libjpeg. It lives on the heap and is reached by
// pointer, because local variables changed after setjmp have no dependable value once longjmp
// returns there.
struct JpegState
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    jpeg_progress_mgr progress;
    jmp_buf jump;
    unsigned char* row; // one decoded scan line
    const char* error;
};

// libjpeg requires that this handler does not return, and its default one ends the process. The
// jump lands at the setjmp in DecodeInner, which then returns false.
void ErrorExit(j_common_ptr cinfo)
{
    JpegState* st = (JpegState*)cinfo->client_data;
    st->error = "JPEG data is invalid";
    std::longjmp(st->jump, 1);
}

void OutputMessage(j_common_ptr) {}

void Progress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    j_decompress_ptr d = (j_decompress_ptr)cinfo;
    // Scan 500 is still accepted and 501 stops the decode. Leaving by longjmp is needed because
    // this callback has no result to return.
    if (d->input_scan_number > kMaxScans)
    {
        JpegState* st = (JpegState*)cinfo->client_data;
        st->error = "JPEG has too many scans";
        std::longjmp(st->jump, 1);
    }
}

// Frees nothing itself: the caller releases the libjpeg object and the row buffer on every way
// out. Keep objects with destructors out of this function, since a longjmp would skip them.
bool DecodeInner(JpegState* st, const unsigned char* data, size_t len, CVekPicture& out)
{
    if (setjmp(st->jump))
        return false;
    j_decompress_ptr c = &st->cinfo;
    jpeg_create_decompress(c);
    c->client_data = st;
    // Creating the object zeroes its fields apart from the error manager and client_data, so the
    // progress hook has to be attached after it.
    c->progress = &st->progress;
    jpeg_mem_src(c, data, (unsigned long)len);
    jpeg_read_header(c, TRUE);
    // Checked before jpeg_start_decompress, which sets up the decoder's working buffers and reads
    // all scans of a progressive file.
    if (!out.DecodeSizeOk(c->image_width, c->image_height))
    {
        st->error = "JPEG size out of range";
        return false;
    }
    // libjpeg turns YCCK into CMYK but not CMYK into RGB, so that last step is done by hand below.
    // Grey and YCbCr come out as RGB directly.
    bool cmyk = c->jpeg_color_space == JCS_CMYK || c->jpeg_color_space == JCS_YCCK;
    c->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(c);
    int comps = c->output_components;
    if ((cmyk && comps != 4) || (!cmyk && comps != 3))
    {
        st->error = "JPEG layout not supported";
        return false;
    }
    int width = (int)c->output_width, height = (int)c->output_height;
    if (!out.Init(width, height, 24, VEKPIC_FORMAT_JPG))
        return false;
    st->row = (unsigned char*)std::malloc((size_t)width * (size_t)comps);
    if (!st->row)
    {
        st->error = "out of memory";
        return false;
    }
    // Adobe files store CMYK inverted; the rest store it plain.
    bool inverted = c->saw_Adobe_marker;
    while (c->output_scanline < c->output_height)
    {
        // Read before the call below, which advances output_scanline.
        int y = (int)c->output_scanline;
        JSAMPROW rows[1] = {st->row};
        if (jpeg_read_scanlines(c, rows, 1) != 1)
        {
            st->error = "JPEG data is cut short";
            return false;
        }
        unsigned char* d = out.GetBits(height - 1 - y);
        const unsigned char* s = st->row;
        for (int x = 0; x < width; ++x, d += 3)
        {
            if (!cmyk)
            {
                d[0] = s[x * 3 + 2];
                d[1] = s[x * 3 + 1];
                d[2] = s[x * 3 + 0];
                continue;
            }
            int cc = s[x * 4 + 0], m = s[x * 4 + 1], yy = s[x * 4 + 2], k = s[x * 4 + 3];
            // Brings both kinds to the inverted form, where 255 means no ink, so ink and black
            // simply multiply. Plain cyan 55 and black 127 become 200 and 128, and red is 200 *
            // 128 / 255 = 100.
            if (!inverted)
            {
                cc = 255 - cc;
                m = 255 - m;
                yy = 255 - yy;
                k = 255 - k;
            }
            d[0] = (unsigned char)(yy * k / 255);
            d[1] = (unsigned char)(m * k / 255);
            d[2] = (unsigned char)(cc * k / 255);
        }
    }
    jpeg_finish_decompress(c);
    return true;
}

} // namespace

bool VekDecodeJpeg(const unsigned char* data, size_t len, CVekPicture& out)
{
    if (len < 4 || data[0] != 0xFF || data[1] != 0xD8)
    {
        out.SetLastError("not a JPEG file");
        return false;
    }
    // Zeroed memory matters: row and error start null, and jpeg_destroy_decompress can cope with
    // an object that was never fully created.
    JpegState* st = (JpegState*)std::calloc(1, sizeof(JpegState));
    if (!st)
    {
        out.SetLastError("out of memory");
        return false;
    }
    st->cinfo.err = jpeg_std_error(&st->err);
    st->err.error_exit = ErrorExit;
    st->err.output_message = OutputMessage;
    // Set before creation as well, because jpeg_create_decompress can already fail through
    // ErrorExit, which finds the state here.
    st->cinfo.client_data = st;
    st->progress.progress_monitor = Progress;
    bool ok = DecodeInner(st, data, len, out);
    jpeg_destroy_decompress(&st->cinfo);
    std::free(st->row);
    // The texts are string literals, so the stored pointer stays valid after st is freed.
    if (!ok)
        out.SetLastError(st->error ? st->error : "JPEG decoding failed");
    std::free(st);
    return ok;
}
