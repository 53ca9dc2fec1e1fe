// The ".VKM" picture format for the surface loaders: a custom image decoder
// that runs the item's bytes as an image script.
#pragma once

#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"

class CVekRezSource;
class CVekText;

class CVkmImageDecoder : public CDirectSurfCustomImageDecoderBase
{
public:
    // Archive item type "VKM", extension ".VKM"; rez serves the items the
    // scripts name, text their text commands (either may be null).
    CVkmImageDecoder(CVekRezSource* rez = nullptr, CVekText* text = nullptr);

    void Init(CVekRezSource* rez, CVekText* text);
    // True when the script ran (a result of 0 or more): type tag 8, 24 bits,
    // no dependency lists, depth 0.
    bool Decode(CVekPicture& image, unsigned char* data, unsigned int len) override;

private:
    CVekRezSource* m_pRez;
    CVekText* m_pText;
};

// Makes the loaders decode ".VKM" items through one decoder of this library
// (the registration the image manager's AddCustomImageFormat performs).
void Vkm_RegisterImageDecoder(CVekRezSource* rez, CVekText* text);
// Removes it again when it is the registered decoder.
void Vkm_UnregisterImageDecoder();
CVkmImageDecoder* Vkm_GetImageDecoder();
