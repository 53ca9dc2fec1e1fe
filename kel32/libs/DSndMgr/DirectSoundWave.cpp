/*
 * Turns WAVE images and files into sound buffers, and reloads buffers whose contents were lost.
 * GetWaveData finds the format and samples inside the image, ToMixerForm brings 24-bit, 32-bit and
 * float samples down to 16-bit PCM, and PrepareFormat works out the final format and size when
 * 8-bit output is wanted. Creating and restoring run through the same steps, ending in CopyData,
 * so that a restored buffer gets the same bytes as a new one. Samples are passed as pointers into
 * the image or a local vector, which must live until CopyData returns.
 */
#include "kel32/libs/DSndMgr/DSndMgr.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <string>
#include <vector>

#include "platform/PlatBytes.h"
#include "platform/PlatFile.h"

namespace
{

// A four-character code in file order or reversed.
bool IsCode(const unsigned char* p, const char* code)
{
    // Accepts "RIFF" as well as "FFIR", so a code stored as a byte-swapped 32-bit word is still
    // recognised.
    return std::memcmp(p, code, 4) == 0 ||
           (p[0] == code[3] && p[1] == code[2] && p[2] == code[1] && p[3] == code[0]);
}

#define WAVE_FORMAT_IEEE_FLOAT 3
#define WAVE_FORMAT_EXTENSIBLE 0xFFFE

// The sub-format of an extensible record: a format code in the first two
// bytes, then the fixed rest of the registered sub-format GUIDs.
const unsigned char kSubFormatRest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Serves only the message of WaveFormatProblem; being named here does not make a format playable.
const char* FormatName(unsigned tag)
{
    switch (tag)
    {
    case WAVE_FORMAT_PCM: return "PCM";
    case 2: return "ADPCM";
    case WAVE_FORMAT_IEEE_FLOAT: return "IEEE float";
    case 6: return "A-law";
    case 7: return "mu-law";
    case 0x11: return "IMA ADPCM";
    case 0x55: return "MPEG layer 3";
    case WAVE_FORMAT_EXTENSIBLE: return "extensible, of an unknown sub-format";
    default: return "unknown";
    }
}

// Whether the mixer takes the format as it is (8- or 16-bit PCM), or after
// ToMixerForm makes it 16-bit.
bool MixerTakes(const WAVEFORMATEX& f)
{
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.wBitsPerSample == 8 || f.wBitsPerSample == 16);
}

// The formats ToMixerForm can handle. This list and the branches there have to change together.
bool Converts(const WAVEFORMATEX& f)
{
    return (f.wFormatTag == WAVE_FORMAT_PCM &&
            (f.wBitsPerSample == 24 || f.wBitsPerSample == 32)) ||
           (f.wFormatTag == WAVE_FORMAT_IEEE_FLOAT && f.wBitsPerSample == 32);
}

int16_t Clamp16(long long v)
{
    // Needed because rounding can step over the top: the 32-bit sample 0x7FFFFFFF plus 32768,
    // shifted down by 16, is 32768 and has to become 32767.
    return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// 24- and 32-bit PCM and 32-bit float samples as 16-bit PCM in *held, the
// format and the sample pointers changed to match; rounded to the nearest.
void ToMixerForm(WAVEFORMATEX* f, const unsigned char** samples, unsigned long* bytes,
                 std::vector<unsigned char>* held)
{
    // Call this only for a format Converts accepts; a width of 0 would divide by zero below. On
    // return *samples points into *held, so the vector has to outlive the use of the samples and
    // must not be resized meanwhile.
    unsigned width = f->wBitsPerSample / 8;
    // An incomplete sample at the end is dropped: 10 bytes of 24-bit data are 3 samples and become
    // 6 bytes.
    unsigned long count = *bytes / width;
    held->resize(static_cast<size_t>(count) * 2);
    const unsigned char* s = *samples;
    for (unsigned long i = 0; i < count; i++, s += width)
    {
        int16_t v;
        if (f->wFormatTag == WAVE_FORMAT_IEEE_FLOAT)
        {
            uint32_t bits = plat::GetLe32(s);
            float x;
            std::memcpy(&x, &bits, sizeof(x));
            // Full scale 1.0 maps to 32767 and -1.0 to -32767; 1.5 would be 49151 and is clamped
            // to 32767. NaN has no sample value and becomes silence.
            v = std::isnan(x) ? 0 : Clamp16(std::llround(static_cast<double>(x) * 32767.0));
        }
        else if (width == 3)
        {
            // Moves the 24-bit value to the top of 32 bits and back down, which copies its sign
            // bit into the upper byte: the bytes 00 00 80 become -8388608.
            int32_t x =
                static_cast<int32_t>(static_cast<uint32_t>(s[0] | s[1] << 8 | s[2] << 16) << 8) >>
                8;
            // Adding half of 256 before the shift rounds to the nearest: 384 gives 2, 383 gives 1.
            v = Clamp16((static_cast<long long>(x) + 128) >> 8);
        }
        else
            v = Clamp16((static_cast<long long>(static_cast<int32_t>(plat::GetLe32(s))) + 32768) >>
                        16);
        (*held)[2 * i] = static_cast<unsigned char>(static_cast<uint16_t>(v) & 0xFF);
        (*held)[2 * i + 1] = static_cast<unsigned char>(static_cast<uint16_t>(v) >> 8);
    }
    // A record that claims 0 channels is treated as mono, so that the block size does not become
    // 0.
    unsigned channels = f->nChannels ? f->nChannels : 1;
    f->wFormatTag = WAVE_FORMAT_PCM;
    f->wBitsPerSample = 16;
    f->nBlockAlign = static_cast<WORD>(channels * 2);
    // Uses the block size set just above, so the order matters. Stereo at 44100 Hz gives 4 and
    // 176400.
    f->nAvgBytesPerSec = f->nSamplesPerSec * f->nBlockAlign;
    f->cbSize = 0;
    *samples = held->data();
    *bytes = static_cast<unsigned long>(held->size());
}

// A WAVE file's bytes; false when it cannot be read or is empty.
bool ReadFile(const char* path, std::vector<unsigned char>* out)
{
    // The limit keeps the size within what the callers' casts to unsigned long can hold.
    return plat::ReadWholeFile(path, out, static_cast<size_t>(LONG_MAX)) && !out->empty();
}

} // namespace

// Walks the RIFF chunks up to the first data chunk. *samples points into the image and nothing is
// copied, so the image has to stay alive as long as the samples are used. The format chunk must
// come before the data chunk, otherwise the result is 0.
int CDirectSoundMgr::GetWaveData(const unsigned char* image, unsigned long imageBytes,
                                 WAVEFORMATEX* format, const unsigned char** samples,
                                 unsigned long* bytes)
{
    if (!image || imageBytes < 12 || !IsCode(image, "RIFF") || !IsCode(image + 8, "WAVE"))
        return 0;
    if (samples)
        *samples = nullptr;
    uint64_t end = 8 + static_cast<uint64_t>(plat::GetLe32(image + 4));
    // A declared length beyond the image, as in a truncated file, is cut to what is there.
    if (end > imageBytes)
        end = imageBytes;
    bool haveFormat = false;
    uint64_t pos = 12;
    while (pos + 8 <= end)
    {
        const unsigned char* chunk = image + pos;
        uint64_t size = plat::GetLe32(chunk + 4);
        uint64_t body = pos + 8;
        // Cannot go below zero, because the loop condition guarantees that the 8-byte chunk header
        // ends at or before end.
        uint64_t avail = end - body;
        if (IsCode(chunk, "fmt "))
        {
            // A record shorter than the PCM fields cannot describe the sound.
            if (size < 16 || avail < 16)
                return 0;
            const unsigned char* f = image + body;
            WAVEFORMATEX wfx;
            wfx.wFormatTag = plat::GetLe16(f);
            wfx.nChannels = plat::GetLe16(f + 2);
            wfx.nSamplesPerSec = plat::GetLe32(f + 4);
            wfx.nAvgBytesPerSec = plat::GetLe32(f + 8);
            wfx.nBlockAlign = plat::GetLe16(f + 12);
            wfx.wBitsPerSample = plat::GetLe16(f + 14);
            // Only records of 18 bytes or more carry this field; in a plain 16-byte PCM record
            // those bytes would belong to the next chunk.
            wfx.cbSize = (size >= 18 && avail >= 18) ? plat::GetLe16(f + 16) : 0;
            // An extensible record of a registered sub-format reads as that
            // format.
            if (wfx.wFormatTag == WAVE_FORMAT_EXTENSIBLE && size >= 40 && avail >= 40 &&
                std::memcmp(f + 26, kSubFormatRest, sizeof(kSubFormatRest)) == 0)
                wfx.wFormatTag = plat::GetLe16(f + 24);
            if (format)
                *format = wfx;
            haveFormat = true;
        }
        else if (IsCode(chunk, "data"))
        {
            if (samples)
                *samples = image + body;
            // A data chunk that claims more than the image holds yields just the bytes present.
            if (bytes)
                *bytes = static_cast<unsigned long>(size < avail ? size : avail);
            return haveFormat ? 1 : 0;
        }
        // An odd body is followed by a pad byte. The sum is 64-bit, so a huge size runs past end
        // and finishes the loop instead of wrapping back.
        pos = body + size + (size & 1);
    }
    return 0;
}

std::string CDirectSoundMgr::WaveFormatProblem(const WAVEFORMATEX* format)
{
    // An empty result means no objection. A null format gives that too, so callers have to check
    // for null themselves.
    if (!format || MixerTakes(*format) || Converts(*format))
        return std::string();
    char text[200];
    std::snprintf(text, sizeof(text),
                  "WAVE format %u (%s) of %u bits cannot be played: the game plays 8-, 16-, "
                  "24- and 32-bit PCM and 32-bit float",
                  format->wFormatTag, FormatName(format->wFormatTag), format->wBitsPerSample);
    return text;
}

// Describes the buffer to create without touching the samples. Bytes, block size and byte rate are
// halved together when 16-bit goes to 8-bit: 176400 bytes of 16-bit stereo become 88200 and a
// block of 4 becomes 2. *convert tells CopyData to do the actual narrowing.
bool CDirectSoundMgr::PrepareFormat(const WAVEFORMATEX* in, unsigned long bytes,
                                    unsigned long conversion, WAVEFORMATEX* out,
                                    unsigned long* outBytes, int* convert)
{
    *out = *in;
    *outBytes = bytes;
    *convert = 0;
    // Float input does not fail here, because both callers run ToMixerForm first, which turns it
    // into PCM.
    if (in->wFormatTag != WAVE_FORMAT_PCM)
        return false; // ConvertWaveData converts nothing
    bool want8 = m_b8Bit || (conversion & DSMGR_CONVERT_8BIT);
    // Samples that are already 8-bit pass through unchanged, even when 8-bit output is asked for.
    if (want8 && in->wBitsPerSample == 16)
    {
        *convert = 1;
        *outBytes = bytes / 2;
        out->wBitsPerSample = 8;
        out->nAvgBytesPerSec /= 2;
        out->nBlockAlign /= 2;
    }
    return true;
}

CDirectSoundBuffer* CDirectSoundMgr::CreateBufferFromWaveData(const unsigned char* image,
                                                              unsigned long imageBytes,
                                                              unsigned long flags,
                                                              unsigned long conversion)
{
    if (!m_bInitialized)
        return nullptr;
    WAVEFORMATEX wfx;
    const unsigned char* samples = nullptr;
    unsigned long bytes = 0;
    if (!GetWaveData(image, imageBytes, &wfx, &samples, &bytes))
        return nullptr;
    return CreateBufferFromSplitWaveData(&wfx, samples, bytes, flags, conversion);
}

CDirectSoundBuffer* CDirectSoundMgr::CreateBufferFromWaveFile(const char* path, unsigned long flags,
                                                              unsigned long conversion)
{
    if (!m_bInitialized)
        return nullptr;
    std::vector<unsigned char> data;
    if (!ReadFile(path, &data))
        return nullptr;
    // The file's bytes go away with this function, so the buffer must have taken them by the time
    // the call returns.
    return CreateBufferFromWaveData(data.data(), static_cast<unsigned long>(data.size()), flags,
                                    conversion);
}

CDirectSoundBuffer* CDirectSoundMgr::CreateBufferFromSplitWaveData(const WAVEFORMATEX* format,
                                                                   const unsigned char* samples,
                                                                   unsigned long bytes,
                                                                   unsigned long flags,
                                                                   unsigned long conversion)
{
    if (!m_bInitialized || !format || !samples || bytes == 0)
        return nullptr;
    // Unplayable formats are refused before a buffer is made, and the reason goes to the trace,
    // since the caller sees only a null pointer.
    std::string problem = WaveFormatProblem(format);
    if (!problem.empty())
    {
        TraceText((problem + "\n").c_str());
        return nullptr;
    }
    // The caller's record stays as it is: the mixer's form is made in a copy.
    WAVEFORMATEX in = *format;
    // Declared at this level because samples may point into it until CopyData is done.
    std::vector<unsigned char> held;
    if (Converts(in))
        ToMixerForm(&in, &samples, &bytes, &held);
    WAVEFORMATEX wfx;
    unsigned long outBytes = 0;
    int convert = 0;
    if (!PrepareFormat(&in, bytes, conversion, &wfx, &outBytes, &convert))
        return nullptr;
    CDirectSoundBuffer* buf = CreateBuffer(&wfx, outBytes, flags);
    if (!buf)
        return nullptr;
    // outBytes is the size after conversion; when convert is set, the source holds twice as many
    // bytes.
    if (!buf->CopyData(samples, static_cast<unsigned int>(outBytes), convert))
    {
        DestroyBuffer(buf);
        return nullptr;
    }
    return buf;
}

int CDirectSoundMgr::ConvertWaveData(WAVEFORMATEX* from, unsigned char* samples,
                                     unsigned long bytes, WAVEFORMATEX* to,
                                     unsigned char** converted, unsigned long* convertedBytes)
{
    return 0;
}

CDirectSoundBuffer* CDirectSoundMgr::CreateBufferFromWinRes(const char* name, unsigned long flags,
                                                            unsigned long conversion)
{
    return nullptr;
}

int CDirectSoundMgr::RestoreBufferFromWinRes(CDirectSoundBuffer* buffer, const char* name,
                                             unsigned long conversion)
{
    return 0;
}

int CDirectSoundMgr::RestoreBuffer(CDirectSoundBuffer* buffer, const WAVEFORMATEX* format,
                                   unsigned long bytes)
{
    // Format and size are only checked here, not passed on. Restoring brings back the buffer, not
    // its sound, so the samples have to be copied in afterwards.
    if (!m_bInitialized || !buffer || !format || bytes == 0 ||
        format->wFormatTag != WAVE_FORMAT_PCM)
        return 0;
    return buffer->Restore();
}

int CDirectSoundMgr::RestoreBufferFromWaveData(CDirectSoundBuffer* buffer,
                                               const unsigned char* image, unsigned long imageBytes,
                                               unsigned long conversion)
{
    if (!m_bInitialized || !buffer)
        return 0;
    // Tested before the image, so a buffer that still has its contents reports success even with a
    // null image.
    if (!buffer->IsBufferLost())
        return 1;
    if (!image)
        return 0;
    WAVEFORMATEX in, wfx;
    const unsigned char* samples = nullptr;
    unsigned long bytes = 0, outBytes = 0;
    int convert = 0;
    if (!GetWaveData(image, imageBytes, &in, &samples, &bytes) || bytes == 0 ||
        !WaveFormatProblem(&in).empty())
        return 0;
    std::vector<unsigned char> held;
    if (Converts(in))
        ToMixerForm(&in, &samples, &bytes, &held);
    // The same image and conversion flags as at creation lead to the same outBytes, so the samples
    // fit the existing buffer.
    if (!PrepareFormat(&in, bytes, conversion, &wfx, &outBytes, &convert))
        return 0;
    if (!RestoreBuffer(buffer, &wfx, outBytes))
        return 0;
    return buffer->CopyData(samples, static_cast<unsigned int>(outBytes), convert);
}

int CDirectSoundMgr::RestoreBufferFromWaveFile(CDirectSoundBuffer* buffer, const char* path,
                                               unsigned long conversion)
{
    if (!m_bInitialized || !buffer)
        return 0;
    // Checked here as well, so that the file is read from disk only when the buffer really needs
    // it.
    if (!buffer->IsBufferLost())
        return 1;
    std::vector<unsigned char> data;
    if (!ReadFile(path, &data))
        return 0;
    return RestoreBufferFromWaveData(buffer, data.data(), static_cast<unsigned long>(data.size()),
                                     conversion);
}
