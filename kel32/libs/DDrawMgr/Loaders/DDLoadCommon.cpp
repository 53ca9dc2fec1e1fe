// The loaders' switches, the custom-format registration and the extension table.
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"

#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"

// Holds the loaders' global switches and the one registered custom decoder, and turns a file name
// into an image type by its extension. Registering a decoder copies its extension and type into
// globals, which the name lookup then consults after its built-in table.
unsigned char g_bLoadCxImageAlphaMasks = 1;
unsigned char g_bLoadPngAlphaMasks = 0;
unsigned char g_bLoadJp2AlphaMasks = 0;

CDirectSurfCustomImageDecoderBase* g_pCustomImageDecoder = nullptr;
char g_sCustomImageExtension[DIRECTSURF_EXTENSION_SIZE] = "";
unsigned long g_nCustomImageType = 0;

CDirectSurfCustomImageDecoderBase::CDirectSurfCustomImageDecoderBase()
{
    m_dwType = 0;
    std::memset(m_szExtension, 0, sizeof(m_szExtension));
}

CDirectSurfCustomImageDecoderBase::~CDirectSurfCustomImageDecoderBase() {}

void DirectSurf_SetCustomImageDecoder(CDirectSurfCustomImageDecoderBase* decoder)
{
    // Everything is cleared first, so passing null unregisters the decoder and no old extension
    // remains.
    g_pCustomImageDecoder = decoder;
    std::memset(g_sCustomImageExtension, 0, sizeof(g_sCustomImageExtension));
    g_nCustomImageType = 0;
    if (decoder)
    {
        // Copies a fixed number of bytes whatever the text length, so GetExtension must point to
        // at least that many. The last byte stays 0 and ends the string.
        std::memcpy(g_sCustomImageExtension, decoder->GetExtension(),
                    sizeof(g_sCustomImageExtension) - 1);
        g_nCustomImageType = decoder->GetType();
    }
}

int DirectSurf_ImageTypeFromName(const char* name)
{
    if (!name)
        return 0;
    // The last dot counts: "a.b.png" is looked up as ".png", in either letter case.
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return 0;
    static const struct
    {
        const char* ext;
        int type;
    } table[] = {
        {".BMP", IMAGETYPE_BMP}, {".PCX", IMAGETYPE_PCX}, {".PID", IMAGETYPE_PID},
        {".PNG", IMAGETYPE_PNG}, {".JPG", IMAGETYPE_JPG}, {".JP2", IMAGETYPE_JP2},
        {".TGA", IMAGETYPE_TGA},
    };
    for (const auto& e : table)
        if (_stricmp(dot, e.ext) == 0)
            return e.type;
    // Built-in extensions come first, so a custom decoder cannot take over ".PNG".
    if (g_sCustomImageExtension[0] && _stricmp(dot, g_sCustomImageExtension) == 0)
        return IMAGETYPE_CUSTOM;
    return 0;
}
