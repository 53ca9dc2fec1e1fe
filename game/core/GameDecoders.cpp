/*
 * Creates the game's sound and image decoders, registers them with the engine's managers and
 * deletes them again. Each global pointer holds one instance at most: an add call fills it when
 * empty, a delete call frees and clears it, so adding after deleting starts afresh. A sound passes
 * from Decode, which supplies the current option, to DecodeWith, which calls the Ogg library.
 */
#include "game/core/GameDecoders.h"

#include <cstring>

#include "game/core/GameMgr.h"
#include "game/core/GameOptions.h"
#include "kel32/ImageMgr.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "kel32/Kel.h"
#include "kel32/SoundMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekOggVorbis/VekOggVorbis.h"
#include "lib/VekRez/VekRez.h"

CVekOggVorbisDecoderKel32* g_pOggVorbisDecoder = nullptr;
CVekVkmDirectSurfCustomImageDecoder* g_pVekVkmDirectSurfCustomImageDecoder = nullptr;

CVekOggVorbisDecoderKel32::CVekOggVorbisDecoderKel32()
{
    m_dwType = CRezMgr::StrToType("OGG");
    std::strcpy(m_szExtension, ".OGG");
}

BOOL CVekOggVorbisDecoderKel32::Decode(unsigned char const* pData, unsigned long nSize,
                                       WAVEFORMATEX** ppFormat, unsigned char** ppSamples,
                                       unsigned long* pBytes)
{
    return DecodeWith(GetSettings(), pData, nSize, ppFormat, ppSamples, pBytes);
}

bool CVekOggVorbisDecoderKel32::IsWhole(const unsigned char* pData, unsigned long nSize)
{
    return VekOggIsWhole(pData, nSize);
}

// The value can be taken once and handed to DecodeWith later, which does not read g_Options
// itself.
unsigned long CVekOggVorbisDecoderKel32::GetSettings() const
{
    return g_Options.bConvertSoundsTo8Bit ? VEKOGG_OPT_8BIT : 0;
}

BOOL CVekOggVorbisDecoderKel32::DecodeWith(unsigned long nSettings, unsigned char const* pData,
                                           unsigned long nSize, WAVEFORMATEX** ppFormat,
                                           unsigned char** ppSamples, unsigned long* pBytes)
{
    // Any status other than VEKOGG_OK becomes FALSE; the reason is not passed on.
    return VekDecodeOggFromMemToMem(pData, nSize, ppFormat, ppSamples, pBytes, VEKOGG_NEVER_HALVE,
                                    nSettings) == VEKOGG_OK;
}

CVekVkmDirectSurfCustomImageDecoder::CVekVkmDirectSurfCustomImageDecoder()
    : CVkmImageDecoder(&g_VekRezWrapRezMgr, &g_VekText)
{
}

void GameDecoders_AddOgg()
{
    if (!g_pOggVorbisDecoder)
        g_pOggVorbisDecoder = new CVekOggVorbisDecoderKel32;
    // Without a sound manager the decoder still exists, and a later call registers that same
    // object.
    if (CSoundMgr* pSounds = g_Kel.GetSoundMgr())
        pSounds->AddSoundFormat(g_pOggVorbisDecoder);
}

void GameDecoders_AddVkm()
{
    if (!g_pVekVkmDirectSurfCustomImageDecoder)
        g_pVekVkmDirectSurfCustomImageDecoder = new CVekVkmDirectSurfCustomImageDecoder;
    if (CImageMgr* pImages = g_Kel.GetImageMgr())
        pImages->AddCustomImageFormat(g_pVekVkmDirectSurfCustomImageDecoder);
}

void GameDecoders_DeleteOgg()
{
    delete g_pOggVorbisDecoder;
    g_pOggVorbisDecoder = nullptr;
}

void GameDecoders_DeleteVkm()
{
    // The loaders' global may still point at this object, so it is cleared before the delete; a
    // different decoder set there stays.
    if (g_pCustomImageDecoder == g_pVekVkmDirectSurfCustomImageDecoder)
        DirectSurf_SetCustomImageDecoder(nullptr);
    delete g_pVekVkmDirectSurfCustomImageDecoder;
    g_pVekVkmDirectSurfCustomImageDecoder = nullptr;
}
