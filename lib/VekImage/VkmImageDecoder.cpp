/*
 * Plugs image scripts into DirectSurf as its custom image decoder: registering gives one shared
 * decoder its resource source and text, and Decode then passes script bytes to
 * CreateImageFromVkmData, where a negative result means failure.
 */
#include "lib/VekImage/VkmImageDecoder.h"

#include "lib/VekImage/VkmProcessor.h"

namespace
{
CVkmImageDecoder s_VkmDecoder;
}

CVkmImageDecoder::CVkmImageDecoder(CVekRezSource* rez, CVekText* text) : m_pRez(rez), m_pText(text)
{
    m_dwType = ('V' << 16) | ('K' << 8) | 'M';
    m_szExtension[0] = '.';
    m_szExtension[1] = 'V';
    m_szExtension[2] = 'K';
    m_szExtension[3] = 'M';
    m_szExtension[4] = 0;
}

void CVkmImageDecoder::Init(CVekRezSource* rez, CVekText* text)
{
    m_pRez = rez;
    m_pText = text;
}

bool CVkmImageDecoder::Decode(CVekPicture& image, unsigned char* data, unsigned int len)
{
    if (!data || len > (unsigned int)VKM_MAX_ITEM_SIZE)
        return false;
    return CreateImageFromVkmData(m_pRez, reinterpret_cast<const char*>(data), (long)len, image, 8,
                                  24, m_pText, nullptr, 0) >= 0;
}

void Vkm_RegisterImageDecoder(CVekRezSource* rez, CVekText* text)
{
    // The pointers are set before the decoder is installed, so it is not reachable without them.
    s_VkmDecoder.Init(rez, text);
    DirectSurf_SetCustomImageDecoder(&s_VkmDecoder);
}

void Vkm_UnregisterImageDecoder()
{
    // A different decoder installed since then stays in place.
    if (g_pCustomImageDecoder == &s_VkmDecoder)
        DirectSurf_SetCustomImageDecoder(nullptr);
}

CVkmImageDecoder* Vkm_GetImageDecoder()
{
    return &s_VkmDecoder;
}
