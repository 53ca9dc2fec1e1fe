// tvtool data sheet: every picture of the archives on sheets, a block per
// folder in path order (side by side while they fit), large pictures scaled
// down and the many building pictures to a third, transparency shown as a
// checker board, each block named. A sheet holds rows of blocks up to
// kPageH pixels; the next sheets go to NAME-2.png, NAME-3.png, ...
#include "tools/tvtool/data/DataBuild.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// A picture fits a cell of kCellW by kCellH after scaling. Labels sit in the kLabelH pixels above
// a block's pictures.
const int kSheetW = 1536, kPageH = 12000, kMargin = 8, kGap = 8, kLabelH = 18, kCellW = 240,
          kCellH = 180;
// Folders of many pictures of one kind (every building model in every
// theme, every advisor's moods), shown at a third of their size.
const char* const kSmallTrees[] = {"MAPS/HOUSES/", "GAME/IMAGES/HOUSES/", "GAME/IMAGES/PEOPLE/"};

// One loaded picture. Its x and y are set by the layout in Sheet and run down one tall column of
// rows; the page's offset is taken off only when it is drawn.
struct Picture
{
    std::string folder, name;
    int w = 0, h = 0;        // on the sheet
    std::vector<uint8_t> px; // on the sheet, checker board composed
    int x = 0, y = 0;
    size_t row = 0;
};

// The name of sheet N (from 1): NAME.png, NAME-2.png, ...
std::string PageName(const std::string& out, size_t n)
{
    if (n == 1)
        return out;
    const size_t dot = out.rfind('.');
    const size_t slash = out.rfind('/');
    // A dot counts only in the last path part: "a/b.png" gives "a/b-2.png", while "out.d/sheet"
    // has no extension and gives "out.d/sheet-2".
    const size_t at =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? out.size() : dot;
    return out.substr(0, at) + "-" + std::to_string(n) + out.substr(at);
}

// Gathers the pictures of a directory, then calls itself for each subdirectory with the path grown
// by "NAME/". Nothing is loaded here, so the item pointers are good only while the archives stay
// open.
void Collect(CRezDir* dir, const std::string& path,
             std::vector<std::pair<std::string, CRezItm*>>& out)
{
    for (CRezTyp* t = dir->GetFirstType(); t; t = dir->GetNextType(t))
    {
        char ext[5];
        CRezMgr::TypeToStr(t->GetType(), ext);
        // A type the image loader does not know gives 0, which leaves sounds, texts and the like
        // off the sheets.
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
    // The item is released whether or not Init succeeded, and only after Init has had its bytes.
    item->UnLoad();
    std::vector<uint8_t> src;
    const int sw = ok ? surf.GetWidth() : 0, sh = ok ? surf.GetHeight() : 0;
    if (!ok || !tvtool::ReadSurfaceRows(surf, sw, sh, src))
        return false;
    // The smallest whole divisor that brings both sides into the cell, rounded up: 500 by 300
    // gives max(1, 3, 2) = 3, so 166 by 100 on the sheet.
    int k = std::max({1, (sw + kCellW - 1) / kCellW, (sh + kCellH - 1) / kCellH});
    for (const char* tree : kSmallTrees)
        if (path.compare(0, std::strlen(tree), tree) == 0)
            k = std::max(k, 3);
    p->w = std::max(1, sw / k);
    p->h = std::max(1, sh / k);
    // Filling with 255 also sets the alpha bytes, which the loop below leaves alone, so the sheet
    // form is opaque.
    p->px.assign((size_t)p->w * p->h * 4, 255);
    for (int y = 0; y < p->h; ++y)
        for (int x = 0; x < p->w; ++x)
        {
            // Each sheet pixel is the plain average of a k by k square of source pixels.
            int sum[3] = {0, 0, 0};
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i)
                {
                    const int sx = x * k + i, sy = y * k + j;
                    const uint8_t* s = &src[((size_t)sy * sw + sx) * 4];
                    // Full transparency or pure magenta (255, 0, 255) counts as clear. A partly
                    // transparent pixel adds its own colour unblended.
                    const bool clear = s[3] == 0 || (s[0] == 255 && s[1] == 0 && s[2] == 255);
                    // The checker squares are 8 source pixels wide, so they shrink with the
                    // picture.
                    const uint8_t check = ((sx / 8 + sy / 8) & 1) ? 205 : 240;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += clear ? check : s[c];
                }
            for (int c = 0; c < 3; ++c)
                p->px[((size_t)y * p->w + x) * 4 + c] = (uint8_t)(sum[c] / (k * k));
        }
    const size_t slash = path.rfind('/');
    p->folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    // Without a slash, npos + 1 wraps to 0 and the whole path becomes the name.
    p->name = path.substr(slash + 1);
    return true;
}

} // namespace

// Loads every picture, lays the blocks out in one tall column of rows, cuts that column into pages
// and then draws each page. Returns 0 on success and 1 on failure. pages may be null but count may
// not; neither is written when the archives do not open.
int Sheet(const ArchiveOptions& o, const std::string& out, const std::string& base, size_t* count,
          size_t* pages)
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

    // The backend and the PNG flag are global, so both are saved here and put back at the end. An
    // early return added in between would leave them changed for the rest of the program.
    CDDrawBackend* previous = DDraw_GetBackend();
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    unsigned char savedPng = g_bLoadPngAlphaMasks;
    g_bLoadPngAlphaMasks = 1;
    // Stays 1 if the display set-up fails. The inner scope destroys the manager before the
    // previous backend returns.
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
                    // The loop goes on so that every bad picture is reported, but the non-zero rc
                    // then keeps any sheet from being written.
                    rc = 1;
                    continue;
                }
                pics.push_back(std::move(p));
            }
        }
        // A block per folder: its name, then its pictures; blocks side by
        // side while they fit, a block wider than the sheet wraps its pictures.
        struct Label
        {
            int x, y, w;
            std::string text;
            size_t row;
        };
        std::vector<Label> labels;
        // rowTop holds the open row too, so it is one longer than rowBottom until the last row is
        // closed after the loop. The open row's index is rowTop.size() - 1.
        std::vector<int> rowTop{kMargin}, rowBottom;
        int y = kMargin, x = kMargin, rowH = 0;
        auto newRow = [&]()
        {
            rowBottom.push_back(y + rowH);
            y += rowH + kGap;
            rowTop.push_back(y);
            x = kMargin;
            rowH = 0;
        };
        // Used only to measure the labels, before the size of any sheet is known.
        Canvas probe(mgr, 1, 1);
        for (size_t first = 0; first < pics.size();)
        {
            size_t end = first;
            // Starting at -kGap cancels the gap after the last picture: three of width 100 give -8
            // + 3 * 108 = 316.
            int picsW = -kGap, picsH = 0;
            for (; end < pics.size() && pics[end].folder == pics[first].folder; ++end)
            {
                picsW += pics[end].w + kGap;
                picsH = std::max(picsH, pics[end].h);
            }
            // A small tree's blocks are named below the tree.
            std::string name = pics[first].folder;
            for (const char* tree : kSmallTrees)
                if (name.compare(0, std::strlen(tree), tree) == 0)
                    name = name.substr(std::strlen(tree));
            const int textW = probe.TextWidth(fonts, "Primary", 12, name) + 4;
            const int blockW = std::max(textW, picsW);
            const bool wide = blockW > kSheetW - 2 * kMargin;
            // The test on x avoids closing a row that has nothing in it yet.
            if (x > kMargin && (wide || x + blockW > kSheetW - kMargin))
                newRow();
            labels.push_back(
                {x, y, wide ? kSheetW - 2 * kMargin : blockW, name, rowTop.size() - 1});
            int px = x, py = y + kLabelH, lineH = 0;
            for (size_t i = first; i < end; ++i)
            {
                Picture& p = pics[i];
                // Only a wide block can wrap, as any other was placed where it fits whole. The px
                // > x test keeps a line from being left empty.
                if (px > x && px + p.w > kSheetW - kMargin)
                {
                    py += lineH + kGap;
                    px = x;
                    lineH = 0;
                }
                p.x = px;
                p.y = py;
                p.row = rowTop.size() - 1;
                px += p.w + kGap;
                lineH = std::max(lineH, p.h);
            }
            // The row is as high as its tallest block, label included.
            rowH = std::max(rowH, py + lineH - y);
            // A wide block has its row to itself: one is opened before it if needed, and another
            // after it.
            if (wide)
                newRow();
            else
                x += blockW + 2 * kGap;
            first = end;
        }
        rowBottom.push_back(y + rowH);
        // Rows to sheets: each sheet takes rows while they fit in kPageH.
        std::vector<size_t> pageOfRow(rowTop.size());
        std::vector<int> pageTop, pageBottom;
        for (size_t r = 0; r < rowTop.size(); ++r)
        {
            // A row is never split, so one taller than kPageH gets a taller sheet. With rows at
            // 8-5000, 5008-11000 and 11008-13000, the third would reach 12992 pixels from the
            // page's top and starts sheet two.
            if (pageTop.empty() || rowBottom[r] - pageTop.back() > kPageH)
            {
                pageTop.push_back(rowTop[r]);
                pageBottom.push_back(rowBottom[r]);
            }
            pageBottom.back() = std::max(pageBottom.back(), rowBottom[r]);
            pageOfRow[r] = pageTop.size() - 1;
        }
        Colour paper, ink;
        PaletteColour("cream", &paper);
        PaletteColour("ink", &ink);
        for (size_t page = 0; page < pageTop.size() && rc == 0; ++page)
        {
            // Moves the page's first row up to the margin: a page starting at 11008 has dy =
            // 11000, so that row is drawn at 8.
            const int dy = pageTop[page] - kMargin;
            Canvas sheet(mgr, kSheetW, pageBottom[page] - dy + kMargin);
            sheet.Fill(paper);
            for (const Label& l : labels)
                if (pageOfRow[l.row] == page)
                    sheet.Text(fonts, "Primary", 12, ink, l.text, l.x, l.y - dy, l.x + l.w,
                               l.y - dy + kLabelH - 3, TEXTFLAG_LEFT | TEXTFLAG_TOP);
            for (Picture& p : pics)
                if (pageOfRow[p.row] == page)
                    sheet.Put(p.x, p.y - dy, p.px, p.w, p.h);
            // The first sheet goes to out as given; the later names are built from base, which may
            // differ from it.
            const std::string name = page == 0 ? out : PageName(base, page + 1);
            // A base of "-" cannot carry a number, so a second sheet is refused, after the first
            // has already been saved.
            if (page > 0 && base == "-")
            {
                std::fprintf(stderr, "tvtool data sheet: more than one sheet: give a file name\n");
                rc = 1;
            }
            else if (pics.empty() || !sheet.Save(name))
            {
                std::fprintf(stderr, "tvtool data sheet: cannot write %s\n", name.c_str());
                rc = 1;
            }
        }
        // The number of sheets the layout needs, even if writing stopped early.
        if (pages)
            *pages = pageTop.size();
        *count = pics.size();
        mgr.Term(0);
    }
    g_bLoadPngAlphaMasks = savedPng;
    DDraw_SetBackend(previous);
    return rc;
}

} // namespace datagen
