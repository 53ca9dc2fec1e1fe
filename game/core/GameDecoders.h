// The two decoders the game gives the engine: Ogg Vorbis sounds decoded into
// PCM, and ".VKM" image scripts run into a picture.
#pragma once

#include "kel32/Sound.h"
#include "lib/VekImage/VkmImageDecoder.h"

// The Ogg Vorbis sound decoder: archive type "OGG", extension ".OGG".
class CVekOggVorbisDecoderKel32 : public CSoundDecoderBase
{
public:
    CVekOggVorbisDecoderKel32();
    // True when the stream decoded; 8-bit samples with g_Options.bConvertSoundsTo8Bit.
    BOOL Decode(unsigned char const* pData, unsigned long nSize, WAVEFORMATEX** ppFormat,
                unsigned char** ppSamples, unsigned long* pBytes) override;
    bool IsWhole(const unsigned char* pData, unsigned long nSize) override;
    // The 8-bit switch as VekDecodeOggFromMemToMem's options.
    unsigned long GetSettings() const override;
    BOOL DecodeWith(unsigned long nSettings, unsigned char const* pData, unsigned long nSize,
                    WAVEFORMATEX** ppFormat, unsigned char** ppSamples,
                    unsigned long* pBytes) override;
};

// The image-script decoder over the archives and the game's text object.
class CVekVkmDirectSurfCustomImageDecoder : public CVkmImageDecoder
{
public:
    CVekVkmDirectSurfCustomImageDecoder();
};

extern CVekOggVorbisDecoderKel32* g_pOggVorbisDecoder;
extern CVekVkmDirectSurfCustomImageDecoder* g_pVekVkmDirectSurfCustomImageDecoder;

// Create and register each decoder (start-up); delete both (shut-down).
void GameDecoders_AddOgg();
void GameDecoders_AddVkm();
void GameDecoders_DeleteOgg();
void GameDecoders_DeleteVkm();
