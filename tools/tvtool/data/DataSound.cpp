/*
 * Shapes, scales and stores mono sound. The filters take one sample per call and carry their state
 * to the next, so each stream of noise needs its own object, fed in order. Normalise turns the
 * finished doubles into 16-bit samples, and WriteSound stores these as WAVE directly or as Ogg
 * through EncodeOgg, which builds the whole stream in memory first.
 */
#include "tools/tvtool/data/DataSound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <vorbis/vorbisenc.h>

#include "platform/PlatBytes.h"
#include "platform/PlatFile.h"
#include "platform/audio/PlatWav.h"

namespace datagen
{

double KeepPartial(double hz, int rate)
{
    // Fades linearly from 0.2 to 0.25 of the rate: at 44,100 Hz all is kept up to 8,820 Hz, half
    // at 9,922.5 and nothing from 11,025.
    return std::clamp((0.25 * rate - hz) / (0.05 * rate), 0.0, 1.0);
}

BandNoise::BandNoise(double hz, double damping, int rate)
    : m_f(2 * std::sin(M_PI * std::min(hz, 0.2 * rate) / rate)), m_q(damping)
{
}

double BandNoise::operator()(double in)
{
    // The order matters: low moves by the previous band, high uses the new low, and band then
    // takes the new high.
    m_low += m_f * m_band;
    const double high = in - m_low - m_q * m_band;
    m_band += m_f * high;
    return m_band;
}

LowPass::LowPass(double hz, int poles, int rate)
    : m_k(1 - std::exp(-2 * M_PI * hz / rate)), m_state((size_t)std::max(1, poles), 0.0)
{
}

double LowPass::operator()(double in)
{
    for (double& s : m_state)
    {
        s += m_k * (in - s);
        in = s;
    }
    return in;
}

std::vector<int16_t> Normalise(const std::vector<double>& s, int percent)
{
    // The tiny floor keeps silence from dividing by zero. percent must not exceed 100, or the
    // loudest samples leave the 16-bit range.
    double peak = 1e-9;
    for (double v : s)
        peak = std::max(peak, std::fabs(v));
    const double k = 32767.0 * percent / 100.0 / peak;
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = (int16_t)std::lrint(s[i] * k);
    return out;
}

namespace
{

// Without flush only pages libogg considers full come out; with it, everything waiting does. The
// bytes are copied at once because the page points into the stream's own buffers.
void Pages(ogg_stream_state& os, std::vector<unsigned char>* out, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page))
    {
        out->insert(out->end(), page.header, page.header + page.header_len);
        out->insert(out->end(), page.body, page.body + page.body_len);
    }
}

} // namespace

bool EncodeOgg(const std::vector<int16_t>& samples, uint32_t serial, float quality,
               std::vector<unsigned char>* out, int rate)
{
    out->clear();
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0)
    {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    // The size in bytes of the decoded 16-bit samples: 44,100 samples give "88200".
    vorbis_comment_add_tag(&vc, "ORIGSIZE", std::to_string(samples.size() * 2).c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, (int)serial);

    ogg_packet head, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &head, &comment, &code);
    ogg_stream_packetin(&os, &head);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    // Vorbis audio must start on a fresh page, so the three headers are flushed out first.
    Pages(os, out, true);

    const size_t chunk = 1024;
    // The last pass writes 0 samples, which tells the encoder the stream has ended and releases
    // its remaining blocks: 2,500 samples go in as 1024, 1024, 452 and 0.
    for (size_t at = 0;; at += chunk)
    {
        size_t n = at < samples.size() ? std::min(chunk, samples.size() - at) : 0;
        if (n)
        {
            float** buf = vorbis_analysis_buffer(&vd, (int)n);
            for (size_t i = 0; i < n; ++i)
                buf[0][i] = samples[at + i] / 32768.0f;
        }
        vorbis_analysis_wrote(&vd, (int)n);
        while (vorbis_analysis_blockout(&vd, &vb) == 1)
        {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet))
            {
                ogg_stream_packetin(&os, &packet);
                Pages(os, out, false);
            }
        }
        if (!n)
            break;
    }
    Pages(os, out, true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    // The info goes last, as the encoder state refers to it.
    vorbis_info_clear(&vi);
    return !out->empty();
}

bool WriteSound(const std::string& file, const std::vector<int16_t>& samples, uint32_t serial,
                std::string& err, float quality, int rate)
{
    const std::string ext = file.substr(file.rfind('.') + 1);
    // Samples go out little-endian whatever the host.
    std::vector<unsigned char> pcm(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        plat::SetLe16(&pcm[i * 2], (uint16_t)samples[i]);
    bool ok;
    if (!strcasecmp(ext.c_str(), "wav"))
    {
        plat::WavFormat f;
        f.channels = 1;
        f.samplesPerSec = (uint32_t)rate;
        f.avgBytesPerSec = (uint32_t)rate * 2;
        f.blockAlign = 2;
        f.bitsPerSample = 16;
        ok = plat::WriteWav(file.c_str(), f, pcm.data(), pcm.size());
    }
    else if (!strcasecmp(ext.c_str(), "ogg"))
    {
        std::vector<unsigned char> bytes;
        // A refused encoding skips the write, so no file is touched.
        ok = EncodeOgg(samples, serial, quality, &bytes, rate) &&
             plat::WriteWholeFile(file.c_str(), bytes.data(), bytes.size());
    }
    else
    {
        err = file + ": sounds are written as .wav or .ogg";
        return false;
    }
    if (!ok)
        err = "cannot write " + file;
    return ok;
}

} // namespace datagen
