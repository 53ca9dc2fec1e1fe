// tvtool data sheet: every picture of the archives on one sheet, a row per
// folder in path order, large pictures scaled down, transparency shown as a
// checker board, each row named.
#include "tools/tvtool/data/DataBuild.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "kel32/libs/rezmgr/RezDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRez/VekRez.h"
#include "tools/tvtool/TvSurfaceRows.h"
#include "tools/tvtool/data/DataArchives.h"
#include "tools/tvtool/data/DataCanvas.h"

namespace datagen
{

namespace
{

const int kSheetW = 1024, kMargin = 8, kGap = 8, kLabelH = 18, kCellW = 240, kCellH = 180;

struct Picture
{
    std::string folder, name;
    int w = 0, h = 0;        // on the sheet
    std::vector<uint8_t> px; // on the sheet, checker board composed
    int x = 0, y = 0;
};

void Collect(CRezDir* dir, const std::string& path,
             std::vector<std::pair<std::string, CRezItm*>>& out)
{
    for (CRezTyp* t = dir->GetFirstType(); t; t = dir->GetNextType(t))
    {
        char ext[5];
        CRezMgr::TypeToStr(t->GetType(), ext);
        if (DirectSurf_ImageTypeFromName((std::string(".") + ext).c_str()) == 0)
            continue;
        for (CRezItm* i = dir->GetFirstItem(t); i; i = dir->GetNextItem(i))
            out.push_back({path + i->GetName() + "." + ext, i});
    }
    for (CRezDir* d = dir->GetFirstSubDir(); d; d = dir->GetNextSubDir(d))
        Collect(d, path + d->GetDirName() + "/", out);
}

// Loads a picture the way the program does and makes its sheet form.
bool Load(CDirectDrawMgr& mgr, CRezItm* item, const std::string& path, Picture* p)
{
    char ext[5];
    CRezMgr::TypeToStr(item->GetType(), ext);
    unsigned char* data = (unsigned char*)item->Load();
    if (!data)
        return false;
    COffscreenSurf surf;
    bool ok = surf.Init(&mgr, data, DirectSurf_ImageTypeFromName((std::string(".") + ext).c_str()),
                        item->GetSize(), 0, DIRECTSURF_NOCOLORKEY) != 0;
    item->UnLoad();
    std::vector<uint8_t> src;
    const int sw = ok ? surf.GetWidth() : 0, sh = ok ? surf.GetHeight() : 0;
    if (!ok || !tvtool::ReadSurfaceRows(surf, sw, sh, src))
        return false;
    const int k = std::max({1, (sw + kCellW - 1) / kCellW, (sh + kCellH - 1) / kCellH});
    p->w = std::max(1, sw / k);
    p->h = std::max(1, sh / k);
    p->px.assign((size_t)p->w * p->h * 4, 255);
    for (int y = 0; y < p->h; ++y)
        for (int x = 0; x < p->w; ++x)
        {
            int sum[3] = {0, 0, 0};
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i)
                {
                    const int sx = x * k + i, sy = y * k + j;
                    const uint8_t* s = &src[((size_t)sy * sw + sx) * 4];
                    const bool clear = s[3] == 0 || (s[0] == 255 && s[1] == 0 && s[2] == 255);
                    const uint8_t check = ((sx / 8 + sy / 8) & 1) ? 205 : 240;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += clear ? check : s[c];
                }
            for (int c = 0; c < 3; ++c)
                p->px[((size_t)y * p->w + x) * 4 + c] = (uint8_t)(sum[c] / (k * k));
        }
    const size_t slash = path.rfind('/');
    p->folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    p->name = path.substr(slash + 1);
    return true;
}

} // namespace

int Sheet(const ArchiveOptions& o, const std::string& out, size_t* count)
{
    CRezMgr rez;
    std::string dataDir;
    if (!OpenArchives(rez, o, &dataDir))
        return 1;
    ProgramConfig config(rez, dataDir);
    CVekText fonts(&config.Info(), &g_VekRezWrapRezMgr, nullptr, true);

    std::vector<std::pair<std::string, CRezItm*>> items;
    Collect(rez.GetRootDir(), "", items);
    std::sort(items.begin(), items.end(),
              [](const std::pair<std::string, CRezItm*>& a,
                 const std::pair<std::string, CRezItm*>& b) { return a.first < b.first; });

    CDDrawBackend* previous = DDraw_GetBackend();
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    unsigned char savedPng = g_bLoadPngAlphaMasks;
    g_bLoadPngAlphaMasks = 1;
    int rc = 1;
    {
        CDirectDrawMgr mgr;
        std::vector<Picture> pics;
        if (!mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL))
            std::fprintf(stderr, "tvtool data sheet: display set-up failed\n");
        else
        {
            rc = 0;
            for (auto& it : items)
            {
                Picture p;
                if (!Load(mgr, it.second, it.first, &p))
                {
                    std::fprintf(stderr, "tvtool data sheet: %s does not load\n", it.first.c_str());
                    rc = 1;
                    continue;
                }
                pics.push_back(std::move(p));
            }
        }
        // A row per folder: its name, then its pictures, wrapping when full.
        std::vector<std::pair<int, std::string>> labels;
        int y = kMargin, x = kMargin, rowH = 0;
        std::string folder = "\n";
        for (Picture& p : pics)
        {
            if (p.folder != folder || x + p.w > kSheetW - kMargin)
            {
                y += rowH + (rowH ? kGap : 0);
                if (p.folder != folder)
                {
                    labels.push_back({y, p.folder});
                    y += kLabelH;
                }
                folder = p.folder;
                x = kMargin;
                rowH = 0;
            }
            p.x = x;
            p.y = y;
            x += p.w + kGap;
            rowH = std::max(rowH, p.h);
        }
        Colour paper, ink;
        PaletteColour("cream", &paper);
        {
            PaletteColour("ink", &ink);
            Canvas sheet(mgr, kSheetW, y + rowH + kMargin);
            sheet.Fill(paper);
            for (auto& l : labels)
                sheet.Text(fonts, "Primary", 12, ink, l.second, kMargin, l.first, kSheetW - kMargin,
                           l.first + kLabelH - 3, TEXTFLAG_LEFT | TEXTFLAG_TOP);
            for (Picture& p : pics)
                sheet.Put(p.x, p.y, p.px, p.w, p.h);
            if (rc == 0 && (pics.empty() || !sheet.Save(out)))
            {
                std::fprintf(stderr, "tvtool data sheet: cannot write %s\n", out.c_str());
                rc = 1;
            }
        }
        *count = pics.size();
        mgr.Term(0);
    }
    g_bLoadPngAlphaMasks = savedPng;
    DDraw_SetBackend(previous);
    return rc;
}

} // namespace datagen
