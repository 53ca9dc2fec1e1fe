// An image script the way the game runs one, for the fuzz targets and the
// test that shows their seeds get that far. The archive holds small pictures
// of every format a script may name (TGA, PNG, JPEG, JPEG 2000, PCX), two
// nested scripts, the font of the text records and the input itself under
// "self.vkm", so nesting, self-inclusion, decoding and drawing all run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/VekFont/VekText.h"
#include "lib/VekImage/VkmProcessor.h"
#include "lib/VekInfo/VekInfo.h"
#include "tests/lib/VekImage/Vkm/VkmMemSource.h"

inline std::string VkmFuzzReadSource(const std::string& path)
{
    std::ifstream in(std::string(TV_SOURCE_DIR) + "/" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The archive every run starts from (made once).
inline const CVkmMemSource& VkmFuzzArchive()
{
    static const CVkmMemSource s_src = []
    {
        CVkmMemSource src;
        std::vector<unsigned char> a = {0, 80, 160, 255};
        src.Add("p.tga", VkmMakeTga(2, 2, {0xFF00FF, 0x030201, 0x060504, 0x090807}));
        src.Add("a.tga", VkmMakeTga(2, 2, {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}, &a));
        src.Add("n.vkm", "VKM 1.0\nstartsize 3 2\nfill 1 2 3\ndraw p.tga 1 0\ndraw m.vkm 0 0\n");
        src.Add("m.vkm", "VKM 1.0\nstartimage a.tga\ncreatemask\nfillmask 9\n");
        // 13 x 7 pictures of the other formats, alpha and 8-bit ones included.
        const char* const kit[][2] = {
            {"p.png", "rgba.png"},      {"t.png", "palette_trns.png"}, {"p.jpg", "jpeg.jpg"},
            {"g.jpg", "jpeg_grey.jpg"}, {"p.jp2", "jp2_rgba.jp2"},     {"g.jp2", "jp2_grey.jp2"},
            {"p.pcx", "pcx24.pcx"},     {"q.pcx", "pcx8.pcx"},         {"k.tga", "tga32.tga"},
        };
        for (const auto& k : kit)
            src.Add(k[0], VkmFuzzReadSource(std::string("tests/platform/imagekit/data/") + k[1]));
        src.Add("layout.ttf", VkmFuzzReadSource("tests/fuzz/corpus/font/layout.ttf"));
        return src;
    }();
    return s_src;
}

// A text set over the given records, fonts from the archive.
struct VkmFuzzText
{
    CVekInfo info;
    CVekText text;
    VkmFuzzText(const char* records, long size, CVekRezSource* rez)
    {
        info.LoadFromBuf(records, size);
        text.Init(&info, rez, nullptr, true);
    }
};

// The records of the image-script target: the archive's font and two texts.
inline CVekText* VkmFuzzDefaultText()
{
    static CVkmMemSource s_src = VkmFuzzArchive();
    static const char s_recs[] = "[font]\nname=Sans\nfile=layout.ttf\ndefault=true\n"
                                 "[text_defaults]\nscale_font_to_fit_rect_enabled=true\n"
                                 "[text]\nid=HELLO\nval=Hello there, words\nxmin_rel=-3\n"
                                 "horiz_center=LEFT\n"
                                 "[text]\nid=PIC\nval=x\nimage=p.png\nimage_adj_x=-1\n";
    static VkmFuzzText s_text(s_recs, (long)std::strlen(s_recs), &s_src);
    return &s_text.text;
}

// Runs a script; the dependency record tells which pictures and texts it used.
inline int VkmFuzzRun(const uint8_t* data, size_t size, CVekText* text,
                      CVkmDependancyInformation* deps, CVekPicture* out = nullptr)
{
    std::string script(reinterpret_cast<const char*>(data), size);
    // An odd length turns the alpha switch on; the script runs as it is.
    g_bUsePNGAlphaMasksInVkms = size & 1;
    // The archive is copied once; only the input's own item changes.
    static CVkmMemSource s_src = VkmFuzzArchive();
    CVkmMemSource& src = s_src;
    src.Set("self.vkm", script);
    CVekPicture img;
    int r = CreateImageFromVkmData(&src, size ? script.data() : nullptr, (long)size, img, 8, 24,
                                   text, deps, 0);
    for (const char* p = deps->GetFirstImage(); p; p = deps->GetNextImage())
        ;
    for (const char* p = deps->GetFirstTextID(); p; p = deps->GetNextTextID())
        ;
    if (out)
        out->Swap(img);
    return r;
}
