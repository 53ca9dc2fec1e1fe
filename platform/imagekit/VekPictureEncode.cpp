/*
 * Turns the caller's rows of four-byte pixels into a finished JPEG or JPEG 2000 file in a vector,
 * dropping each pixel's fourth byte. Both encoders begin with the same argument check. The JPEG
 * path feeds libjpeg one packed row at a time, lets it grow its own memory block and copies that
 * block out at the end. The JPEG 2000 path spreads the picture into three planes and has OpenJPEG
 * write straight into the vector through callbacks that share one Sink.
 */
#include "platform/imagekit/VekPictureEncode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <openjpeg.h>

#include "platform/imagekit/VekPicture.h"

namespace
{

// The sides are limited before the area is computed, and the area is computed in 64 bits. A pitch
// below four bytes per pixel, such as 399 for a width of 100, is refused, and so is a negative
// one.
bool SizeOk(const uint8_t* p, int w, int h, int pitch)
{
    return p && w > 0 && h > 0 && w <= VEKPIC_MAX_DIMENSION && h <= VEKPIC_MAX_DIMENSION &&
           (long long)w * h <= VEKPIC_MAX_PIXELS && pitch >= w * 4;
}

// Memory stream of the JPEG 2000 encoder.
struct Sink
{
    std::vector<uint8_t>* out;
    // Next write position; after a backward seek it lies below the vector's size, and writes then
    // replace bytes.
    size_t pos;
};

// Grows the vector just as far as the write needs. At position 10 of 100 bytes, four bytes replace
// 10 to 13 and the size stays 100.
OPJ_SIZE_T WriteFn(void* buf, OPJ_SIZE_T n, void* user)
{
    Sink* s = static_cast<Sink*>(user);
    if (s->pos + n > s->out->size())
        s->out->resize(s->pos + n);
    std::memcpy(s->out->data() + s->pos, buf, n);
    s->pos += n;
    return n;
}

// Moves relative to the current position, refusing to go before the start. A forward skip past the
// end pads with zero bytes.
OPJ_OFF_T SkipFn(OPJ_OFF_T n, void* user)
{
    Sink* s = static_cast<Sink*>(user);
    if (n < 0 && (size_t)-n > s->pos)
        return -1;
    s->pos += n;
    if (s->pos > s->out->size())
        s->out->resize(s->pos);
    return n;
}

// Absolute positioning, which the JP2 writer needs to go back and fill in a box length once it is
// known.
OPJ_BOOL SeekFn(OPJ_OFF_T n, void* user)
{
    Sink* s = static_cast<Sink*>(user);
    if (n < 0)
        return OPJ_FALSE;
    s->pos = (size_t)n;
    if (s->pos > s->out->size())
        s->out->resize(s->pos);
    return OPJ_TRUE;
}

void QuietFn(const char*, void*) {}

} // namespace

bool VekPicture_EncodeJpeg(const uint8_t* pRgba, int nWidth, int nHeight, int nPitch, int nQuality,
                           std::vector<uint8_t>& out)
{
    if (!SizeOk(pRgba, nWidth, nHeight, nPitch) || nQuality < 1 || nQuality > 100)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error manager must be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* pMem = nullptr;
    unsigned long nMem = 0;
    // A null pointer with size 0 makes libjpeg allocate the block. Both variables are final after
    // jpeg_finish_compress, and the block is then the caller's to free.
    jpeg_mem_dest(&cinfo, &pMem, &nMem);
    cinfo.image_width = (JDIMENSION)nWidth;
    cinfo.image_height = (JDIMENSION)nHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above and include a quality of their own,
    // so jpeg_set_quality has to follow them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, nQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row((size_t)nWidth * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height)
    {
        const uint8_t* src = pRgba + (size_t)cinfo.next_scanline * (size_t)nPitch;
        for (int x = 0; x < nWidth; ++x)
            std::memcpy(&row[(size_t)x * 3], src + (size_t)x * 4, 3);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    out.assign(pMem, pMem + nMem);
    std::free(pMem);
    return !out.empty();
}

bool VekPicture_EncodeJp2(const uint8_t* pRgba, int nWidth, int nHeight, int nPitch,
                          std::vector<uint8_t>& out)
{
    if (!SizeOk(pRgba, nWidth, nHeight, nPitch))
        return false;
    // Zeroing leaves the samples unsigned and the component origins at 0; the loop sets full
    // resolution and 8 bits.
    opj_image_cmptparm_t comps[3];
    std::memset(comps, 0, sizeof(comps));
    for (opj_image_cmptparm_t& c : comps)
    {
        c.dx = c.dy = 1;
        c.w = (OPJ_UINT32)nWidth;
        c.h = (OPJ_UINT32)nHeight;
        c.prec = 8;
    }
    opj_image_t* image = opj_image_create(3, comps, OPJ_CLRSPC_SRGB);
    if (!image)
        return false;
    image->x1 = (OPJ_UINT32)nWidth;
    image->y1 = (OPJ_UINT32)nHeight;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            for (int c = 0; c < 3; ++c)
                image->comps[c].data[(size_t)y * nWidth + x] =
                    pRgba[(size_t)y * (size_t)nPitch + (size_t)x * 4 + (size_t)c];
    opj_cparameters_t params;
    opj_set_default_encoder_parameters(&params);
    params.tcp_numlayers = 1;
    params.tcp_rates[0] = 0; // lossless
    params.cp_disto_alloc = 1;
    params.tcp_mct = 1;
    // Each level halves the picture: small pictures take fewer.
    params.numresolution = 1;
    // A shorter side of 20 gives five resolutions, since 16 fits and 32 does not; from 32 pixels
    // on the limit of six applies.
    while (params.numresolution < 6 && (1 << params.numresolution) <= std::min(nWidth, nHeight))
        params.numresolution++;
    // Old contents must go, or bytes beyond the new stream's end would remain. After a failure the
    // vector may hold part of a file.
    out.clear();
    Sink sink = {&out, 0};
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    opj_stream_t* stream = opj_stream_create(64 * 1024, OPJ_FALSE);
    bool ok = codec && stream;
    if (ok)
    {
        opj_set_error_handler(codec, QuietFn, nullptr);
        opj_set_warning_handler(codec, QuietFn, nullptr);
        opj_set_info_handler(codec, QuietFn, nullptr);
        // No free function is given because the sink lives in this stack frame.
        opj_stream_set_user_data(stream, &sink, nullptr);
        opj_stream_set_write_function(stream, WriteFn);
        opj_stream_set_skip_function(stream, SkipFn);
        opj_stream_set_seek_function(stream, SeekFn);
        ok = opj_setup_encoder(codec, &params, image) && opj_start_compress(codec, image, stream) &&
             opj_encode(codec, stream) && opj_end_compress(codec, stream);
    }
    if (stream)
        opj_stream_destroy(stream);
    if (codec)
        opj_destroy_codec(codec);
    opj_image_destroy(image);
    return ok && !out.empty();
}
