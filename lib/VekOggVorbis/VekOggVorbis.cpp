/*
 * Decodes Ogg Vorbis held in memory into one malloc'd block of PCM with its WAVEFORMATEX, and can
 * check beforehand that the bytes form one whole stream. In the decoder a CFeeder passes the input
 * to libogg, pages become packets, libvorbis turns packets into float samples, and WriteBlock
 * converts these into a COutput whose size was fixed from the "ORIGSIZE" comment before the first
 * sample. The check walks the pages in the same way but unpacks the headers alone. Both go through
 * OrigSize and so share one process-wide size limit, which has no lock.
 */
#include "lib/VekOggVorbis/VekOggVorbis.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
#include <vector>
#endif

namespace
{

const long kFeedBytes = 4096;
const int kConvValues = 4096;

unsigned long s_dwMaxOrigSize = 256ul * 1024 * 1024;

// Hands the input to the sync layer in 4096-byte pieces.
struct CFeeder
{
    ogg_sync_state* sync;
    const unsigned char* pos;
    unsigned long left;

    // Returns the bytes handed over. A 0 means the input is used up or libogg gave no buffer; the
    // reading loops take either as the end.
    long Feed()
    {
        char* buf = ogg_sync_buffer(sync, kFeedBytes);
        long n =
            left < static_cast<unsigned long>(kFeedBytes) ? static_cast<long>(left) : kFeedBytes;
        if (!buf)
            return 0;
        if (n)
            std::memcpy(buf, pos, static_cast<size_t>(n));
        ogg_sync_wrote(sync, n);
        pos += n;
        left -= static_cast<unsigned long>(n);
        return n;
    }
};

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// Fuzz builds only: a copy whose whole pages carry their right checksums, so
// mutated input reaches the decoder instead of being dropped by the sync layer.
std::vector<unsigned char> WithPageChecksumsSet(const unsigned char* data, unsigned long size)
{
    std::vector<unsigned char> buf(data, data + size);
    size_t i = 0;
    while (i + 27 <= buf.size())
    {
        if (std::memcmp(&buf[i], "OggS", 4) != 0)
        {
            ++i;
            continue;
        }
        // A page header is 27 bytes plus one length byte per segment, and those lengths add up to
        // the body. Two segments of 255 and 10 give a 29-byte header and a 265-byte body.
        size_t head = 27 + (size_t)buf[i + 26], body = 0;
        if (i + head > buf.size())
            break;
        for (size_t k = 27; k < head; ++k)
            body += buf[i + k];
        if (i + head + body > buf.size())
            break;
        ogg_page page;
        page.header = &buf[i];
        page.header_len = (long)head;
        page.body = &buf[i + head];
        page.body_len = (long)body;
        ogg_page_checksum_set(&page);
        i += head + body;
    }
    return buf;
}
#endif

// Truncates towards zero after scaling, so 0.5 becomes 16383. The limits are tested before the
// cast, since casting a float outside the range of int16_t is undefined.
int16_t ToSample(float f)
{
    float v = f * 32767.0f;
    if (v >= 32767.0f)
        return 32767;
    if (v <= -32768.0f)
        return -32768;
    // Only NaN differs from itself; both comparisons above are false for it, and it becomes
    // silence here.
    if (v != v)
        return 0;
    return static_cast<int16_t>(v);
}

// Maps silence to 127, the value the decoder also pads 8-bit output with. The loudest sample,
// 32767, gives 127 + 127 = 254; -32768 gives -128 + 127 = -1, which the clamp lifts to 0.
unsigned char To8(int v)
{
    v = v / 256 + 127;
    return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

unsigned char To8Halved(int a, int b)
{
    int v = (a + b) / 512 + 127;
    return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The result while it is being built. pos counts the bytes written and stays at or below bytes,
// which WriteBlock relies on when it subtracts them.
struct COutput
{
    WAVEFORMATEX* format = nullptr;
    unsigned char* samples = nullptr;
    unsigned long bytes = 0;
    unsigned long pos = 0;
    bool eightBit = false;
    bool halve = false;

    void Free()
    {
        std::free(format);
        std::free(samples);
        format = nullptr;
        samples = nullptr;
        bytes = pos = 0;
    }
};

// Converts n frames of c channels and writes what fits.
void WriteBlock(COutput& out, float** pcm, int c, int n)
{
    // c * n may not exceed kConvValues, or both arrays overflow; the caller limits n to
    // kConvValues / channels.
    int16_t values[kConvValues];
    unsigned char bytesOut[kConvValues * 2];
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < c; ++ch)
            values[i * c + ch] = ToSample(pcm[ch][i]);
    unsigned long t = static_cast<unsigned long>(c) * n * 2;
    unsigned long wanted = 0;
    if (!out.halve)
    {
        if (!out.eightBit)
        {
            wanted = t;
            std::memcpy(bytesOut, values, t);
        }
        else
        {
            wanted = t / 2;
            for (unsigned long i = 0; i < wanted; ++i)
                bytesOut[i] = To8(values[i]);
        }
    }
    else
    {
        // Two consecutive frames of each channel become one.
        int frames = n / 2;
        int16_t* out16 = reinterpret_cast<int16_t*>(bytesOut);
        for (int i = 0; i < frames; ++i)
            for (int ch = 0; ch < c; ++ch)
            {
                int a = values[(2 * i) * c + ch], b = values[(2 * i + 1) * c + ch];
                if (out.eightBit)
                    bytesOut[i * c + ch] = To8Halved(a, b);
                else
                    out16[i * c + ch] = static_cast<int16_t>((a + b) / 2);
            }
        wanted = static_cast<unsigned long>(frames) * c * (out.eightBit ? 1 : 2);
    }
    // Anything past the announced size is dropped here, so the decoder can run on to the end of
    // the stream, where a following one may begin, without writing past the buffer.
    unsigned long room = out.bytes - out.pos;
    unsigned long w = wanted < room ? wanted : room;
    if (w)
        std::memcpy(out.samples + out.pos, bytesOut, w);
    out.pos += w;
}

} // namespace

namespace
{

// The output size from the "ORIGSIZE" comment; 0 when it is missing or
// out of range.
unsigned long OrigSize(vorbis_comment& vc)
{
    const char* origText = vorbis_comment_query(&vc, "ORIGSIZE", 0);
    long orig = origText ? std::atol(origText) : 0;
    return orig > 0 && static_cast<unsigned long>(orig) <= s_dwMaxOrigSize
               ? static_cast<unsigned long>(orig)
               : 0;
}

} // namespace

const char* VekOggErrorText(int result)
{
    switch (result)
    {
    case VEKOGG_OK: return "no error";
    case VEKOGG_ERR_STREAM: return "no Ogg Vorbis stream, or its headers are damaged or missing";
    case VEKOGG_ERR_SIZE:
        return "the \"ORIGSIZE\" comment that gives the decoded size is missing, not a "
               "positive number or above the limit, or there is no memory for the samples";
    default: return "unknown error";
    }
}

// Accepts no gap between pages, which the decoder would skip. After the first test each refusal
// clears ok and leads to the shared cleanup at the end.
bool VekOggIsWhole(const unsigned char* data, unsigned long size)
{
    if (!data || size < 4 || std::memcmp(data, "OggS", 4) != 0 || size > 0x7FFFFFFFul)
        return false;
    ogg_sync_state oy;
    ogg_sync_init(&oy);
    ogg_stream_state os;
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_info_init(&vi);
    vorbis_comment_init(&vc);
    bool stream = false, ok = true, eos = false;
    int headers = 0;
    ogg_page og;
    ogg_packet op;
    // Fed a piece at a time: the sync state holds a page or two, not the
    // whole stream.
    const unsigned long kPiece = 1ul << 14;
    unsigned long fed = 0;
    for (int r; ok;)
    {
        if ((r = ogg_sync_pageout(&oy, &og)) == 0)
        {
            if (fed == size)
                break;
            const unsigned long n = std::min(kPiece, size - fed);
            char* buf = ogg_sync_buffer(&oy, (long)n);
            if (!buf)
                ok = false;
            else
            {
                std::memcpy(buf, data + fed, n);
                ogg_sync_wrote(&oy, (long)n);
                fed += n;
            }
            continue;
        }
        // A gap or a bad checksum, or a page after the last.
        if (r < 0 || eos)
        {
            ok = false;
            break;
        }
        // The stream state needs the serial number from the first page, so it is set up only now;
        // the flag tells the cleanup whether there is anything to clear.
        if (!stream)
        {
            ok = ogg_page_bos(&og) != 0;
            ogg_stream_init(&os, ogg_page_serialno(&og));
            stream = true;
        }
        // Another stream's page is refused here. Past the headers no packet
        // is wanted: a page is told apart as the stream would, not copied in.
        if (ok && headers < 3)
            ok = ogg_stream_pagein(&os, &og) == 0;
        else if (ok)
            ok = ogg_page_version(&og) == 0 && ogg_page_serialno(&og) == os.serialno;
        while (ok && headers < 3 && (r = ogg_stream_packetout(&os, &op)) != 0)
        {
            if (r < 0 || vorbis_synthesis_headerin(&vi, &vc, &op) < 0)
                ok = false;
            else
                ++headers;
        }
        eos = ogg_page_eos(&og) != 0;
    }
    // Every byte in whole pages, the last one ending the stream.
    ok = ok && eos && headers == 3 && oy.fill == oy.returned && OrigSize(vc) != 0;
    if (stream)
        ogg_stream_clear(&os);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    ogg_sync_clear(&oy);
    return ok;
}

void VekOggSetMaxOrigSize(unsigned long bytes)
{
    s_dwMaxOrigSize = bytes;
}

unsigned long VekOggGetMaxOrigSize()
{
    return s_dwMaxOrigSize;
}

// Decodes each logical stream in turn; with several chained together the last one's samples are
// returned. A lost audio packet costs only the sound concerned, while a lost or unreadable header
// fails the call.
int VekDecodeOggFromMemToMem(const unsigned char* data, unsigned long size, WAVEFORMATEX** format,
                             unsigned char** samples, unsigned long* bytes,
                             unsigned long rateThreshold, unsigned long options)
{
    if (!data)
        size = 0;
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    std::vector<unsigned char> fixed = WithPageChecksumsSet(data, size);
    data = fixed.data();
#endif
    ogg_sync_state oy;
    ogg_sync_init(&oy);
    CFeeder feeder{&oy, data, size};
    COutput out;
    bool decodedOne = false;

    for (;;)
    {
        ogg_page og;
        ogg_packet op;
        long got = feeder.Feed();
        if (ogg_sync_pageout(&oy, &og) != 1)
        {
            // A piece shorter than 4096 bytes means the input is at its end, so this is success
            // once a stream was finished. A full piece that yields no page is an error.
            if (got < kFeedBytes && decodedOne)
            {
                ogg_sync_clear(&oy);
                // The outputs are written only here; a result whose output pointer is null is
                // freed instead, since no one would own it.
                if (format)
                    *format = out.format;
                else
                    std::free(out.format);
                if (samples)
                    *samples = out.samples;
                else
                    std::free(out.samples);
                if (bytes)
                    *bytes = out.bytes;
                return VEKOGG_OK;
            }
            out.Free();
            ogg_sync_clear(&oy);
            return VEKOGG_ERR_STREAM;
        }

        ogg_stream_state os;
        vorbis_info vi;
        vorbis_comment vc;
        ogg_stream_init(&os, ogg_page_serialno(&og));
        vorbis_info_init(&vi);
        vorbis_comment_init(&vc);
        int result = VEKOGG_OK;

        // Releases what exists before the synthesis state is set up. Once vorbis_synthesis_init
        // has succeeded it may not be used, as it would leave vd and vb allocated.
        auto fail = [&](int code)
        {
            ogg_stream_clear(&os);
            vorbis_comment_clear(&vc);
            vorbis_info_clear(&vi);
            ogg_sync_clear(&oy);
            out.Free();
            return code;
        };

        if (ogg_stream_pagein(&os, &og) < 0 || ogg_stream_packetout(&os, &op) != 1 ||
            vorbis_synthesis_headerin(&vi, &vc, &op) < 0)
            return fail(VEKOGG_ERR_STREAM);

        // Counts the two remaining headers, comment and setup. Pages already buffered are used up
        // before more input is fed, and audio packets behind the setup header stay in os for the
        // decoding loop.
        int headers = 0;
        while (headers < 2)
        {
            while (headers < 2)
            {
                int r = ogg_sync_pageout(&oy, &og);
                if (r == 0)
                    break;
                if (r < 0)
                    continue;
                ogg_stream_pagein(&os, &og);
                while (headers < 2)
                {
                    r = ogg_stream_packetout(&os, &op);
                    if (r == 0)
                        break;
                    if (r < 0 || vorbis_synthesis_headerin(&vi, &vc, &op) < 0)
                        return fail(VEKOGG_ERR_STREAM);
                    ++headers;
                }
            }
            if (headers < 2 && feeder.Feed() == 0)
                return fail(VEKOGG_ERR_STREAM);
        }

        const unsigned long n = OrigSize(vc);
        if (n == 0)
            return fail(VEKOGG_ERR_SIZE);

        // A further stream replaces what an earlier one gave.
        out.Free();
        out.eightBit = (options & VEKOGG_OPT_8BIT) != 0;
        out.halve = rateThreshold != VEKOGG_NEVER_HALVE &&
                    static_cast<unsigned long>(vi.rate) >= rateThreshold;
        unsigned long rate = static_cast<unsigned long>(vi.rate);
        if (out.halve)
        {
            rate = (rate / 4) * 2;
            // n counts 16-bit bytes at the full rate. With n = 102, 8-bit halved output takes 25
            // bytes; 16-bit takes 51, rounded down to 50 so that no sample is cut in two.
            out.bytes = out.eightBit ? n / 4 : (n / 2) & ~1ul;
        }
        else
            out.bytes = out.eightBit ? n / 2 : n;
        unsigned long bytesPerSample = out.eightBit ? 1 : 2;
        out.format = static_cast<WAVEFORMATEX*>(std::malloc(sizeof(WAVEFORMATEX)));
        // malloc(0) may return null, which the test below would take for lack of memory; n = 1
        // with 8-bit samples gives such a size.
        out.samples = static_cast<unsigned char*>(std::malloc(out.bytes ? out.bytes : 1));
        if (!out.format || !out.samples)
            return fail(VEKOGG_ERR_SIZE);
        out.format->wFormatTag = WAVE_FORMAT_PCM;
        out.format->nChannels = static_cast<WORD>(vi.channels);
        out.format->nSamplesPerSec = static_cast<DWORD>(rate);
        out.format->nAvgBytesPerSec = static_cast<DWORD>(vi.channels * rate * bytesPerSample);
        out.format->nBlockAlign = static_cast<WORD>(vi.channels * bytesPerSample);
        out.format->wBitsPerSample = static_cast<WORD>(bytesPerSample * 8);
        out.format->cbSize = 0;
        // Frames per WriteBlock call, 2048 for stereo. The divisor is not zero because libvorbis
        // refuses an identification header with no channels.
        int convFrames = kConvValues / vi.channels;

        vorbis_dsp_state vd;
        vorbis_block vb;
        if (vorbis_synthesis_init(&vd, &vi) != 0)
            return fail(VEKOGG_ERR_STREAM);
        vorbis_block_init(&vd, &vb);

        bool eos = false;
        while (!eos)
        {
            while (!eos)
            {
                int r = ogg_sync_pageout(&oy, &og);
                if (r == 0)
                    break;
                if (r < 0)
                    continue;
                ogg_stream_pagein(&os, &og);
                for (;;)
                {
                    r = ogg_stream_packetout(&os, &op);
                    if (r == 0)
                        break;
                    if (r < 0)
                        continue;
                    if (vorbis_synthesis(&vb, &op) == 0)
                        vorbis_synthesis_blockin(&vd, &vb);
                    float** pcm;
                    int frames;
                    // Drains all finished samples before the next packet. vorbis_synthesis_read
                    // must report the frames taken, or pcmout would offer the same ones again
                    // without end.
                    while ((frames = vorbis_synthesis_pcmout(&vd, &pcm)) > 0)
                    {
                        int block = frames < convFrames ? frames : convFrames;
                        WriteBlock(out, pcm, vi.channels, block);
                        vorbis_synthesis_read(&vd, block);
                    }
                }
                if (ogg_page_eos(&og))
                    eos = true;
            }
            // Input that stops without an end mark still counts as decoded; the rest of the buffer
            // is padded with silence below.
            if (!eos && feeder.Feed() == 0)
                eos = true;
        }

        ogg_stream_clear(&os);
        // The block and the synthesis state refer to vi, so they are cleared before it.
        vorbis_block_clear(&vb);
        vorbis_dsp_clear(&vd);
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
        if (out.pos < out.bytes)
            std::memset(out.samples + out.pos, out.eightBit ? 127 : 0, out.bytes - out.pos);
        out.pos = out.bytes;
        decodedOne = true;
        (void)result;
    }
}
