// Fuzz target: the image-script processor. The input is the script; the
// archive holds a few small pictures, two nested scripts and the input itself
// under "self.vkm", so nesting, self-inclusion and drawing all get exercised.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "lib/VekFont/VekText.h"
#include "lib/VekImage/VkmProcessor.h"
#include "lib/VekInfo/VekInfo.h"
#include "tests/lib/VekImage/Vkm/VkmMemSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CVkmMemSource* s_pSrc = nullptr;
    static CVekInfo* s_pInfo = nullptr;
    static CVekText* s_pText = nullptr;
    if (!s_pSrc)
    {
        // A font from the system when there is one; the text commands fail without.
        const char* recs = "[font]\nname=Sans\nfile=/usr/share/fonts/truetype/dejavu/"
                           "DejaVuSans.ttf\ndefault=true\n"
                           "[text_defaults]\nscale_font_to_fit_rect_enabled=true\n"
                           "[text]\nid=HELLO\nval=Hello\nxmin_rel=-3\nhoriz_center=LEFT\n"
                           "[text]\nid=PIC\nval=x\nimage=p.tga\nimage_adj_x=-1\n";
        s_pInfo = new CVekInfo;
        s_pInfo->LoadFromBuf(recs, (long)std::strlen(recs));
        s_pText = new CVekText;
        s_pText->Init(s_pInfo, nullptr, nullptr, true);
        s_pSrc = new CVkmMemSource;
        std::vector<unsigned char> a = {0, 80, 160, 255};
        s_pSrc->Add("p.tga", VkmMakeTga(2, 2, {0xFF00FF, 0x030201, 0x060504, 0x090807}));
        s_pSrc->Add("a.tga", VkmMakeTga(2, 2, {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}, &a));
        s_pSrc->Add("n.vkm",
                    "VKM 1.0\nstartsize 3 2\nfill 1 2 3\ndraw p.tga 1 0\ndraw m.vkm 0 0\n");
        s_pSrc->Add("m.vkm", "VKM 1.0\nstartimage a.tga\ncreatemask\nfillmask 9\n");
    }
    std::string script(reinterpret_cast<const char*>(data), size);
    // The first byte picks the alpha switch; the rest runs as it is.
    g_bUsePNGAlphaMasksInVkms = size > 0 && (data[0] & 1);
    CVkmMemSource src = *s_pSrc;
    src.Add("self.vkm", script);
    CVekPicture img;
    CVkmDependancyInformation deps;
    CreateImageFromVkmData(&src, size ? script.data() : nullptr, (long)size, img, 8, 24, s_pText,
                           &deps, 0);
    for (const char* p = deps.GetFirstImage(); p; p = deps.GetNextImage())
        ;
    for (const char* p = deps.GetFirstTextID(); p; p = deps.GetNextTextID())
        ;
    return 0;
}
