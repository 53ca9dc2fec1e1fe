#include "kel32/libs/DSndMgr/DSndMgr.h"

#include <cstdlib>
#include <cstring>
#include <climits>
#include <vector>

#include "platform/PlatBytes.h"
#include "platform/PlatFile.h"

namespace
{

// A four-character code in file order or reversed.
bool IsCode(const unsigned char* p, const char* code)
{
    return std::memcmp(p, code, 4) == 0 ||
           (p[0] == code[3] && p[1] == code[2] && p[2] == code[1] && p[3] == code[0]);
}

// A WAVE file's bytes; false when it cannot be read or is empty.
bool ReadFile(const char* path, std::vector<unsigned char>* out)
{
    return plat::ReadWholeFile(path, out, static_cast<size_t>(LONG_MAX)) && !out->empty();
}

} // namespace

int CDirectSoundMgr::GetWaveData(const unsigned char* image, unsigned long imageBytes,
                                 WAVEFORMATEX* format, const unsigned char** samples,
                                 unsigned long* bytes)
{
    if (!image || imageBytes < 12 || !IsCode(image, "RIFF") || !IsCode(image + 8, "WAVE"))
        return 0;
    if (samples)
        *samples = nullptr;
    uint64_t end = 8 + static_cast<uint64_t>(plat::GetLe32(image + 4));
    if (end > imageBytes)
        end = imageBytes;
    bool haveFormat = false;
    uint64_t pos = 12;
    while (pos + 8 <= end)
    {
        const unsigned char* chunk = image + pos;
        uint64_t size = plat::GetLe32(chunk + 4);
        uint64_t body = pos + 8;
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
            wfx.cbSize = (size >= 18 && avail >= 18) ? plat::GetLe16(f + 16) : 0;
            if (format)
                *format = wfx;
            haveFormat = true;
        }
        else if (IsCode(chunk, "data"))
        {
            if (samples)
                *samples = image + body;
            if (bytes)
                *bytes = static_cast<unsigned long>(size < avail ? size : avail);
            return haveFormat ? 1 : 0;
        }
        pos = body + size + (size & 1);
    }
    return 0;
}

bool CDirectSoundMgr::PrepareFormat(const WAVEFORMATEX* in, unsigned long bytes,
                                    unsigned long conversion, WAVEFORMATEX* out,
                                    unsigned long* outBytes, int* convert)
{
    *out = *in;
    *outBytes = bytes;
    *convert = 0;
    if (in->wFormatTag != WAVE_FORMAT_PCM)
        return false; // ConvertWaveData converts nothing
    bool want8 = m_b8Bit || (conversion & DSMGR_CONVERT_8BIT);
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
    // The caller's record stays as it is: the 8-bit form is made in a copy.
    WAVEFORMATEX wfx;
    unsigned long outBytes = 0;
    int convert = 0;
    if (!PrepareFormat(format, bytes, conversion, &wfx, &outBytes, &convert))
        return nullptr;
    CDirectSoundBuffer* buf = CreateBuffer(&wfx, outBytes, flags);
    if (!buf)
        return nullptr;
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
    if (!buffer->IsBufferLost())
        return 1;
    if (!image)
        return 0;
    WAVEFORMATEX in, wfx;
    const unsigned char* samples = nullptr;
    unsigned long bytes = 0, outBytes = 0;
    int convert = 0;
    if (!GetWaveData(image, imageBytes, &in, &samples, &bytes) || bytes == 0)
        return 0;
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
    if (!buffer->IsBufferLost())
        return 1;
    std::vector<unsigned char> data;
    if (!ReadFile(path, &data))
        return 0;
    return RestoreBufferFromWaveData(buffer, data.data(), static_cast<unsigned long>(data.size()),
                                     conversion);
}
