#include "tools/tvtool/LayoutCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "cpp/UtilsImages.h"
#include "cpp/UtilsSprites.h"
#include "game/core/GameMgr.h"
#include "game/core/MessageBoxState.h"
#include "game/play/PlayState.h"
#include "game/core/StateMgr.h"
#include "game/play/TopBar.h"
#include "game/presentation/SpriteNum.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/MapMgr.h"
#include "kel32/Dynamic.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/Page.h"
#include "kel32/PageMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "tools/tvtool/TvSurfaceRows.h"

namespace tvtool
{
namespace
{

const DWORD kCoverSpriteId = 6401;
const DWORD kTitleMapSpriteId = 7101;
// The top bar's goal check marks stand on the '#' the goal line leaves
// undrawn in front of each goal's label.
const int kGoalCheckSpriteId = 29506;
const unsigned kTitleStateId = 3;
// The bar: the strip below the town.
const RECT kBarStrip = {0, 600, 1023, 767};
static_assert(kLayoutDigitId == SPRITENUM_DIGIT_ID, "the digits' sprite id");
// The outlines of a plot: selected, under the mouse, touched by the appeal
// radius.
const int kOutlineIds[] = {MAPMGR_SELECTION_SPRITE_ID, MAPMGR_HOVER_SPRITE_ID, 5519};
// The badges the houses and the bar's house picture wear.
const char* const kBadgeSets[] = {
    "GAME_HOUSES_ICONS_APPEAL_POS",    "GAME_HOUSES_ICONS_APPEAL_NEG",
    "GAME_HOUSES_ICONS_PRIME",         "GAME_HOUSES_ICONS_INSPECTED",
    "GAME_HOUSES_ICONS_LIGHTNING",     "GAME_HOUSES_ICONS_DONATE",
    "GAME_HOUSES_ICONS_PERMIT",        "GAME_HOUSES_ICONS_UPGRADES",
    "GAME_HOUSES_ICONS_PRIME_BAR",     "GAME_HOUSES_ICONS_INSPECTED_BAR",
    "GAME_HOUSES_ICONS_PERMIT_BAR",    "GAME_HOUSES_ICONS_DONATE_BAR",
    "GAME_HOUSES_ICONS_LIGHTNING_BAR", "GAME_BAR_ICONS_UPGRADES"};

struct Box
{
    int l = 0, t = 0, r = 0, b = 0; // inclusive
};

bool Overlap(const Box& a, const Box& b, int inset)
{
    return a.l + inset <= b.r - inset && b.l + inset <= a.r - inset && a.t + inset <= b.b - inset &&
           b.t + inset <= a.b - inset;
}

bool Inside(const Box& a, const Box& outer)
{
    return a.l >= outer.l && a.r <= outer.r && a.t >= outer.t && a.b <= outer.b;
}

Box FromRect(const RECT& rc)
{
    return Box{(int)rc.left, (int)rc.top, (int)rc.right, (int)rc.bottom};
}

// The part of an image that is not the clear key, in its own pixels; an
// empty box (l > r) when all of it is clear.
Box OpaqueBounds(const CImage* image)
{
    CDirectSurf* surf = const_cast<CImage*>(image)->GetSurface();
    const int w = image->GetWidth(), h = image->GetHeight();
    std::vector<uint8_t> px;
    if (!surf || w <= 0 || h <= 0 || !tvtool::ReadSurfaceRows(*surf, w, h, px))
        return Box{0, 0, w - 1, h - 1};
    Box b{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint8_t* p = &px[((size_t)y * w + x) * 4];
            if (p[0] == 0xFF && p[1] == 0x00 && p[2] == 0xFF)
                continue;
            b.l = std::min(b.l, x);
            b.t = std::min(b.t, y);
            b.r = std::max(b.r, x);
            b.b = std::max(b.b, y);
        }
    return b;
}

// Whether the picture is one flat colour inside its rim: fewer than one
// pixel in thirty inside its shown part, 3 pixels in, differs from the
// commonest.
bool PlainInside(const CImage* image, const Box& o)
{
    CDirectSurf* surf = const_cast<CImage*>(image)->GetSurface();
    const int w = image->GetWidth(), h = image->GetHeight();
    std::vector<uint8_t> px;
    if (!surf || w <= 0 || h <= 0 || !tvtool::ReadSurfaceRows(*surf, w, h, px))
        return false;
    std::map<uint32_t, int> count;
    std::vector<uint32_t> inside;
    for (int y = o.t + 3; y <= o.b - 3; ++y)
        for (int x = o.l + 3; x <= o.r - 3; ++x)
        {
            const uint8_t* p = &px[((size_t)y * w + x) * 4];
            if (p[0] == 0xFF && p[1] == 0x00 && p[2] == 0xFF)
                continue;
            const uint32_t c = (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
            inside.push_back(c);
            ++count[c];
        }
    if (inside.empty())
        return false;
    const uint32_t common =
        std::max_element(count.begin(), count.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    size_t differ = 0;
    for (uint32_t c : inside)
    {
        int d = 0;
        for (int sh = 0; sh <= 16; sh += 8)
            d += std::abs((int)((c >> sh) & 0xFF) - (int)((common >> sh) & 0xFF));
        differ += d >= 48;
    }
    return differ * 30 < inside.size();
}

struct TextRec
{
    const void* pTarget;
    std::string text;
    Box box, ink;
    unsigned nFrame;
    unsigned long colour;
    unsigned char opacity;
    int nWrappedLastWords;
    unsigned nSeq; // texts drawn before it
};

// A picture put into another.
struct Blit
{
    const void* pDest;
    const CImage* pSrc;
    Box rc;
    unsigned nFrame;
};

struct Placement
{
    const void* pSurf;
    const CImage* pImage;
    int x, y;
    Box drawn;
    DWORD dwId;
    Box opaque; // what of it shows, on the screen (l > r: nothing)
};

struct Control
{
    int nId;
    Box rc;
    const CVekGuiMgr* pMgr;
};

struct ScreenText
{
    const TextRec* pRec;
    Box ink;
    // The picture carrying it and its place among the frame's pictures.
    const Placement* pCarrier;
    int nOrder;
};

class CRecorder : public CVekTextListener,
                  public CImageDrawListener,
                  public CVekGuiListener,
                  public CImageBlitListener
{
public:
    std::vector<TextRec> texts;
    std::vector<Blit> blits;
    std::map<const CImage*, Box> opaque;

    const Box& Opaque(const CImage* image)
    {
        auto it = opaque.find(image);
        if (it == opaque.end())
            it = opaque.emplace(image, OpaqueBounds(image)).first;
        return it->second;
    }

    void Changed(const void* pSurf)
    {
        for (auto it = opaque.begin(); it != opaque.end();)
            it = const_cast<CImage*>(it->first)->GetSurface() == pSurf ? opaque.erase(it) : ++it;
    }
    std::vector<Placement> back, frame, lastFrame;
    std::vector<Control> controls, lastControls;
    unsigned nFrame = 0;
    const CVekGameState* pState = nullptr;
    // Texts drawn so far, and how many were drawn before the current state
    // (a screen or a dialog) came.
    unsigned nTexts = 0, nStateTexts = 0;

    const void* PageSurf(bool bBack) const
    {
        CPageMgr* pages = Utils_KelPageMgr();
        CVirtPage* page = pages ? (bBack ? pages->GetBackPage() : pages->GetWorkPage()) : nullptr;
        return page ? page->GetSurface() : nullptr;
    }

    void OnTextDrawn(const VekTextDrawn& d) override
    {
        NoteState();
        Changed(d.pTarget);
        TextRec rec{d.pTarget,
                    d.pText,
                    {d.nBoxLeft, d.nBoxTop, d.nBoxRight - 1, d.nBoxBottom - 1},
                    {d.nLeft, d.nTop, d.nRight - 1, d.nBottom - 1},
                    nFrame,
                    d.nColour,
                    d.nOpacity,
                    d.nWrappedLastWords,
                    nTexts++};
        // A text drawn at the place of another replaces it; a picture's texts
        // are drawn afresh in one frame, so those of an earlier frame are gone.
        const bool bPage = d.pTarget == PageSurf(true) || d.pTarget == PageSurf(false);
        texts.erase(std::remove_if(texts.begin(), texts.end(),
                                   [&](const TextRec& t)
                                   {
                                       if (t.pTarget != rec.pTarget)
                                           return false;
                                       const bool bSameBox =
                                           t.box.l == rec.box.l && t.box.t == rec.box.t &&
                                           t.box.r == rec.box.r && t.box.b == rec.box.b;
                                       return bSameBox || (!bPage && t.nFrame != nFrame);
                                   }),
                    texts.end());
        if (!bPage)
            blits.erase(std::remove_if(blits.begin(), blits.end(),
                                       [&](const Blit& b)
                                       { return b.pDest == rec.pTarget && b.nFrame != nFrame; }),
                        blits.end());
        texts.push_back(rec);
    }

    void OnImageBlit(CImage* pDest, CImage* pSrc, const RECT& rc) override
    {
        const void* pSurf = pDest->GetSurface();
        Changed(pSurf);
        Blit b{pSurf,
               pSrc,
               {(int)rc.left, (int)rc.top, (int)rc.right - 1, (int)rc.bottom - 1},
               nFrame};
        // Only what is not clear of a picture put unscaled counts.
        if (rc.right - rc.left == pSrc->GetWidth() && rc.bottom - rc.top == pSrc->GetHeight())
        {
            const Box o = Opaque(pSrc);
            if (o.l > o.r)
                return;
            b.rc = Box{b.rc.l + o.l, b.rc.t + o.t, b.rc.l + o.r, b.rc.t + o.b};
        }
        // What the picture covers is gone; a picture is built in one frame.
        blits.erase(std::remove_if(blits.begin(), blits.end(),
                                   [&](const Blit& o) {
                                       return o.pDest == pSurf &&
                                              (o.nFrame != nFrame || Inside(o.rc, b.rc));
                                   }),
                    blits.end());
        texts.erase(std::remove_if(texts.begin(), texts.end(),
                                   [&](const TextRec& t)
                                   { return t.pTarget == pSurf && Inside(t.ink, b.rc); }),
                    texts.end());
        blits.push_back(b);
    }

    void OnImageDrawn(CVisual* visual, CImage* image, CVirtPage* page, int x, int y,
                      const RECT& drawn) override
    {
        NoteState();
        // A sprite faded almost out is not seen.
        if (visual && visual->IsDrawFlagSet(DRAWFLAG_ALPHA) && visual->GetAlphaValue() >= 200)
            return;
        Placement p{image->GetSurface(),          image, x, y, FromRect(drawn),
                    visual ? visual->GetID() : 0, Box{}};
        const Box o = Opaque(image);
        p.opaque = Box{std::max(p.drawn.l, x + o.l), std::max(p.drawn.t, y + o.t),
                       std::min(p.drawn.r, x + o.r), std::min(p.drawn.b, y + o.b)};
        if (page->GetSurface() == PageSurf(true))
        {
            // What the picture covers on the back page is gone.
            auto covered = [&](const Box& b) { return Inside(b, p.drawn); };
            back.erase(std::remove_if(back.begin(), back.end(),
                                      [&](const Placement& q) { return covered(q.drawn); }),
                       back.end());
            texts.erase(std::remove_if(texts.begin(), texts.end(),
                                       [&](const TextRec& t) {
                                           return t.pTarget == page->GetSurface() && covered(t.ink);
                                       }),
                        texts.end());
            back.push_back(p);
        }
        else
            frame.push_back(p);
    }

    void OnImageGone(CImage* image) override
    {
        const void* pSurf = image->GetSurface();
        opaque.erase(image);
        texts.erase(std::remove_if(texts.begin(), texts.end(),
                                   [&](const TextRec& t) { return t.pTarget == pSurf; }),
                    texts.end());
        for (std::vector<Placement>* v : {&back, &frame, &lastFrame})
            v->erase(std::remove_if(v->begin(), v->end(),
                                    [&](const Placement& p) { return p.pImage == image; }),
                     v->end());
        blits.erase(std::remove_if(blits.begin(), blits.end(),
                                   [&](const Blit& b)
                                   { return b.pDest == pSurf || b.pSrc == image; }),
                    blits.end());
    }

    void OnGuiUpdate(const CVekGuiMgr& mgr) override
    {
        for (int i = 0; i < mgr.GetNumControls(); i++)
            if (const CVekGuiCtrl* c = mgr.GetControlAt(i))
                if (c->IsValid() && !c->IsFlagSet(VEKGUI_REMOVE))
                    controls.push_back(Control{c->GetID(), FromRect(c->GetRect()), &mgr});
    }

    // A screen set in place of another (not laid over it) draws its pages
    // afresh.
    void NoteState()
    {
        CVekGameState* pCur = g_StateMgr.GetCurState();
        if (pCur != pState)
            nStateTexts = nTexts;
        if (pCur != pState && g_StateMgr.GetSaveState() != pState)
        {
            const void* pBack = PageSurf(true);
            back.clear();
            texts.erase(std::remove_if(texts.begin(), texts.end(),
                                       [&](const TextRec& t) { return t.pTarget == pBack; }),
                        texts.end());
        }
        pState = pCur;
    }

    void Presented()
    {
        NoteState();
        lastFrame.swap(frame);
        frame.clear();
        lastControls.swap(controls);
        controls.clear();
        // Texts on the work page last one frame.
        const void* work = PageSurf(false);
        texts.erase(std::remove_if(texts.begin(), texts.end(),
                                   [&](const TextRec& t)
                                   { return t.pTarget == work && t.nFrame != nFrame; }),
                    texts.end());
        ++nFrame;
    }

    std::vector<ScreenText> OnScreen() const
    {
        std::vector<ScreenText> out;
        const void* pBack = PageSurf(true);
        const void* pWork = PageSurf(false);
        for (const TextRec& t : texts)
        {
            if (t.pTarget == pBack || t.pTarget == pWork)
            {
                const bool bTwin = t.pTarget == pWork &&
                                   std::any_of(texts.begin(), texts.end(),
                                               [&](const TextRec& o) {
                                                   return o.pTarget == pBack && o.text == t.text &&
                                                          o.box.l == t.box.l && o.box.t == t.box.t;
                                               });
                if (!bTwin)
                    out.push_back(ScreenText{&t, t.ink, nullptr, -1});
                continue;
            }
            for (const std::vector<Placement>* v : {&back, &lastFrame})
                for (size_t k = 0; k < v->size(); ++k)
                {
                    const Placement& p = (*v)[k];
                    if (p.pSurf != t.pTarget)
                        continue;
                    Box s{t.ink.l + p.x, t.ink.t + p.y, t.ink.r + p.x, t.ink.b + p.y};
                    s.l = std::max(s.l, p.drawn.l);
                    s.t = std::max(s.t, p.drawn.t);
                    s.r = std::min(s.r, p.drawn.r);
                    s.b = std::min(s.b, p.drawn.b);
                    if (s.l <= s.r && s.t <= s.b)
                        out.push_back(ScreenText{&t, s, &p, v == &back ? -1 : (int)k});
                }
        }
        return out;
    }
};

CRecorder* s_pRecorder = nullptr;

std::string Quote(const std::string& text)
{
    std::string s = "\"";
    for (char c : text.size() > 40 ? text.substr(0, 37) + "..." : text)
        s += c == '\n' || c == '\r' ? ' ' : c;
    return s + "\"";
}

} // namespace

void LayoutCheck_Start()
{
    LayoutCheck_Stop();
    s_pRecorder = new CRecorder;
    CVekText::SetListener(s_pRecorder);
    CImage::SetDrawListener(s_pRecorder);
    Utils_SetImageBlitListener(s_pRecorder);
    CVekGuiMgr::SetListener(s_pRecorder);
}

void LayoutCheck_Stop()
{
    CVekText::SetListener(nullptr);
    CImage::SetDrawListener(nullptr);
    Utils_SetImageBlitListener(nullptr);
    CVekGuiMgr::SetListener(nullptr);
    delete s_pRecorder;
    s_pRecorder = nullptr;
}

void LayoutCheck_Presented()
{
    if (s_pRecorder)
        s_pRecorder->Presented();
}

std::vector<std::string> LayoutCheck_Findings(const std::vector<uint8_t>* pScreen, int w, int h)
{
    std::vector<std::string> out;
    if (!s_pRecorder)
        return out;
    const CRecorder& rec = *s_pRecorder;
    char sz[512];
    const std::vector<ScreenText> shown = rec.OnScreen();
    std::vector<const TextRec*> seen;
    for (size_t i = 0; i < shown.size(); i++)
    {
        const TextRec& t = *shown[i].pRec;
        if (t.text.empty())
            continue;
        if (std::find(seen.begin(), seen.end(), &t) == seen.end())
        {
            seen.push_back(&t);
            if (t.ink.l < t.box.l - 1 || t.ink.t < t.box.t - 1 || t.ink.r > t.box.r + 1 ||
                t.ink.b > t.box.b + 1)
            {
                std::snprintf(sz, sizeof(sz), "text %s runs outside its box",
                              Quote(t.text).c_str());
                out.push_back(sz);
            }
        }
        for (size_t j = i + 1; j < shown.size(); j++)
        {
            const TextRec& u = *shown[j].pRec;
            if (u.text.empty() || u.text == t.text || !Overlap(shown[i].ink, shown[j].ink, 1))
                continue;
            std::snprintf(sz, sizeof(sz), "text %s over text %s", Quote(t.text).c_str(),
                          Quote(u.text).c_str());
            out.push_back(sz);
        }
        for (const Control& c : rec.lastControls)
            if (Overlap(shown[i].ink, c.rc, 1) && !Inside(shown[i].ink, c.rc))
            {
                std::snprintf(sz, sizeof(sz), "text %s partly over control %d",
                              Quote(t.text).c_str(), c.nId);
                out.push_back(sz);
            }
    }

    // Cover and map sprites over a control, the top bar or the bar.
    const bool bTitle = g_StateMgr.GetCurStateID() == kTitleStateId;
    const bool bPlay = g_StateMgr.GetCurStateID() == PLAY_STATE_ID;
    std::vector<std::pair<Box, std::string>> panels;
    for (const Control& c : rec.lastControls)
        panels.push_back({c.rc, "control " + std::to_string(c.nId)});
    if (bPlay)
    {
        panels.push_back({FromRect(kBarStrip), "the bar"});
        const CImage* pTop = g_TopBar.GetMainImage();
        for (const std::vector<Placement>* v : {&rec.back, &rec.lastFrame})
            for (const Placement& p : *v)
                if (pTop && p.pImage == pTop)
                    panels.push_back({p.drawn, "the top bar"});
    }
    // In drawing order: a picture drawn later over the whole overlap hides it.
    const std::vector<Placement>& v = rec.lastFrame;
    for (size_t i = 0; i < v.size(); i++)
    {
        const Placement& p = v[i];
        const bool bCover = p.dwId == kCoverSpriteId;
        if (!bCover && !(bTitle && p.dwId == kTitleMapSpriteId))
            continue;
        for (const auto& panel : panels)
        {
            if (!Overlap(p.drawn, panel.first, 0))
                continue;
            const Box over{std::max(p.drawn.l, panel.first.l), std::max(p.drawn.t, panel.first.t),
                           std::min(p.drawn.r, panel.first.r), std::min(p.drawn.b, panel.first.b)};
            bool bHidden = false;
            for (size_t j = i + 1; j < v.size() && !bHidden; j++)
                bHidden = v[j].dwId != p.dwId && Inside(over, v[j].drawn);
            if (bHidden)
                continue;
            std::snprintf(sz, sizeof(sz), "%s sprite at %d,%d over %s", bCover ? "cover" : "map",
                          p.drawn.l, p.drawn.t, panel.second.c_str());
            out.push_back(sz);
        }
    }
    // The rules on what the player sees.
    LayoutScene scene;
    if (pScreen && w > 0 && h > 0 && pScreen->size() >= (size_t)w * (size_t)h * 4)
    {
        scene.w = w;
        scene.h = h;
        scene.pPixels = pScreen;
    }
    auto toBox = [](const Box& b) { return LayoutBox{b.l, b.t, b.r, b.b}; };
    auto isPanel = [&](const Placement& p)
    {
        const int area = p.pImage->GetWidth() * p.pImage->GetHeight();
        return area >= kLayoutPanelArea ||
               std::any_of(rec.texts.begin(), rec.texts.end(),
                           [&](const TextRec& t) { return t.pTarget == p.pSurf; });
    };
    // A panel shows where its pixels are not the key colour.
    auto shows = [](const Placement& p) -> std::function<bool(int, int)>
    {
        CDirectSurf* surf = const_cast<CImage*>(p.pImage)->GetSurface();
        const int w = p.pImage->GetWidth(), h = p.pImage->GetHeight();
        auto px = std::make_shared<std::vector<uint8_t>>();
        if (!surf || w <= 0 || h <= 0 || !tvtool::ReadSurfaceRows(*surf, w, h, *px))
            return nullptr;
        const int x0 = p.x, y0 = p.y;
        return [px, w, h, x0, y0](int x, int y)
        {
            x -= x0;
            y -= y0;
            if (x < 0 || y < 0 || x >= w || y >= h)
                return false;
            const uint8_t* q = &(*px)[((size_t)y * w + x) * 4];
            return !(q[0] == 0xFF && q[1] == 0x00 && q[2] == 0xFF);
        };
    };
    // The badges' pictures, each known flat or not.
    std::set<const CImage*> badges;
    if (CImageMgr* images = Utils_KelImageMgr())
        for (const char* name : kBadgeSets)
            if (const CImageSet* set = images->GetImageSet(name))
                for (int i = set->GetFirstImageIndex(); i <= set->GetLastImageIndex(); ++i)
                    if (const CImage* image = set->GetImage(i))
                        badges.insert(image);
    std::map<const CImage*, bool> plain;
    auto badge = [&](LayoutPicture& pic, const CImage* image)
    {
        if (!badges.count(image))
            return;
        pic.bBadge = true;
        auto it = plain.find(image);
        if (it == plain.end())
            it = plain.emplace(image, PlainInside(image, s_pRecorder->Opaque(image))).first;
        pic.bPlain = it->second;
    };
    auto add = [&](const Placement& p, int nOrder)
    {
        if (p.opaque.l > p.opaque.r || p.opaque.t > p.opaque.b)
            return;
        LayoutPicture pic{toBox(p.opaque), nOrder, isPanel(p), (int)p.dwId, nullptr};
        if (pic.bPanel)
            pic.shows = shows(p);
        badge(pic, p.pImage);
        scene.pictures.push_back(std::move(pic));
        // What was put into it, at its place on the screen.
        for (const Blit& b : rec.blits)
        {
            if (b.pDest != p.pSurf || b.pSrc == p.pImage)
                continue;
            const Box m{std::max(b.rc.l + p.x, p.drawn.l), std::max(b.rc.t + p.y, p.drawn.t),
                        std::min(b.rc.r + p.x, p.drawn.r), std::min(b.rc.b + p.y, p.drawn.b)};
            if (m.l > m.r || m.t > m.b)
                continue;
            const int area = b.pSrc->GetWidth() * b.pSrc->GetHeight();
            LayoutPicture mark{toBox(m), nOrder, area >= kLayoutPanelArea, 0, nullptr};
            mark.bMark = true;
            badge(mark, b.pSrc);
            scene.pictures.push_back(std::move(mark));
        }
    };
    for (const Placement& p : rec.back)
        add(p, -1);
    for (size_t i = 0; i < rec.lastFrame.size(); ++i)
        add(rec.lastFrame[i], (int)i);
    // The town's standing buildings (not those a job shows as frames).
    CImageMgr* pTownImages = bPlay ? Town_GetImageMgr() : nullptr;
    for (CMapPlot* pPlot = pTownImages ? g_MapMgr.GetFirstPlot() : nullptr; pPlot;
         pPlot = g_MapMgr.GetNextPlot())
    {
        const CHouse* pHouse = pPlot->GetHouse();
        const int nJob = pPlot->GetJobType();
        if (pHouse->GetModel() == 0 || nJob == JOBTYPE_CONSTRUCT || nJob == JOBTYPE_DEMOLISH ||
            nJob == JOBTYPE_RESTORE)
            continue;
        char szSet[96];
        std::snprintf(szSet, sizeof(szSet), "%s_HOUSE%i",
                      g_MapMgr.GetMapDisplay().GetHouseImageSet(), pHouse->GetModel());
        const CImage* image =
            pTownImages->GetImage(szSet, pHouse->GetOwner() + (pHouse->IsRundown() ? 2 : 0));
        if (!image)
            continue;
        const Box o = s_pRecorder->Opaque(image);
        const int x = pPlot->GetMapX() - image->GetWidth() / 2,
                  y = pPlot->GetMapY() - image->GetHeight() / 2;
        if (o.l <= o.r)
            scene.houses.push_back(LayoutBox{x + o.l, y + o.t, x + o.r, y + o.b});
    }
    // The dialog's frame, as its box was drawn (one as large as the screen
    // has none), and its own controls.
    const CVekGuiMgr* pDialogGui = nullptr;
    if (auto* pBox = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState()))
    {
        const Box d = FromRect(pBox->GetBoxRect());
        if (d.r > d.l && d.b > d.t && (d.l > 0 || d.t > 0 || d.r < scene.w || d.b < scene.h))
        {
            scene.dialogs.push_back(LayoutBox{d.l, d.t, d.r - 1, d.b - 1});
            pDialogGui = &pBox->GetGuiMgr();
        }
    }
    for (const ScreenText& st : shown)
    {
        const TextRec& t = *st.pRec;
        if (t.text.empty())
            continue;
        LayoutText lt;
        lt.text = t.text;
        lt.colour = t.colour;
        lt.opacity = t.opacity;
        lt.nWrappedLastWords = t.nWrappedLastWords;
        lt.nOrder = st.nOrder;
        lt.bDialog = pDialogGui && t.nSeq >= rec.nStateTexts;
        if (const Placement* p = st.pCarrier)
        {
            const int dx = p->x, dy = p->y;
            lt.ink = LayoutBox{t.ink.l + dx, t.ink.t + dy, t.ink.r + dx, t.ink.b + dy};
            lt.picture =
                LayoutBox{dx, dy, dx + p->pImage->GetWidth() - 1, dy + p->pImage->GetHeight() - 1};
            for (const Blit& b : rec.blits)
                if (b.pDest == t.pTarget)
                    lt.marks.push_back(
                        LayoutBox{b.rc.l + dx, b.rc.t + dy, b.rc.r + dx, b.rc.b + dy});
        }
        else
        {
            lt.ink = toBox(t.ink);
            lt.picture = LayoutBox{0, 0, scene.w - 1, scene.h - 1};
        }
        // A picture shown twice at one place is seen as drawn last.
        auto same = std::find_if(scene.texts.begin(), scene.texts.end(),
                                 [&](const LayoutText& o)
                                 {
                                     return o.text == lt.text && o.ink.l == lt.ink.l &&
                                            o.ink.t == lt.ink.t && o.ink.r == lt.ink.r &&
                                            o.ink.b == lt.ink.b;
                                 });
        if (same == scene.texts.end())
            scene.texts.push_back(lt);
        else if (same->nOrder < lt.nOrder)
            *same = lt;
    }
    for (const Control& c : rec.lastControls)
    {
        // A control whose picture was not seen (fading in) stands on top.
        int nOrder = (int)rec.lastFrame.size();
        for (size_t i = 0; i < rec.lastFrame.size(); ++i)
            if (rec.lastFrame[i].dwId == (DWORD)c.nId && Inside(rec.lastFrame[i].drawn, c.rc))
                nOrder = (int)i;
        scene.controls.push_back(
            LayoutControl{c.nId, toBox(c.rc), nOrder, pDialogGui && c.pMgr == pDialogGui});
    }
    // A dialog shows a still picture: its controls, on top, as they stand.
    for (int i = 0; pDialogGui && i < pDialogGui->GetNumControls(); i++)
    {
        const CVekGuiCtrl* c = pDialogGui->GetControlAt(i);
        if (!c || !c->IsValid() || c->IsFlagSet(VEKGUI_REMOVE))
            continue;
        const LayoutBox rc = toBox(FromRect(c->GetRect()));
        if (std::none_of(scene.controls.begin(), scene.controls.end(),
                         [&](const LayoutControl& o) {
                             return o.bDialog && o.nId == c->GetID() && o.rc.l == rc.l &&
                                    o.rc.t == rc.t;
                         }))
            scene.controls.push_back(
                LayoutControl{c->GetID(), rc, (int)rec.lastFrame.size(), true});
    }
    for (const std::string& f : LayoutCheck_Rules(scene))
        out.push_back(f);

    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

namespace
{

double Luminance(unsigned long c)
{
    auto lin = [](unsigned v)
    {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin((c >> 16) & 0xFF) + 0.7152 * lin((c >> 8) & 0xFF) + 0.0722 * lin(c & 0xFF);
}

// The text's last run of characters between spaces and line breaks.
std::string LastWord(const std::string& text)
{
    const char* gaps = " \t\r\n";
    const size_t end = text.find_last_not_of(gaps);
    if (end == std::string::npos)
        return "";
    const size_t gap = text.find_last_of(gaps, end);
    const size_t start = gap == std::string::npos ? 0 : gap + 1;
    return text.substr(start, end - start + 1);
}

Box FromLayout(const LayoutBox& b)
{
    return Box{b.l, b.t, b.r, b.b};
}

std::string Size(const LayoutBox& b)
{
    return std::to_string(b.r - b.l + 1) + "x" + std::to_string(b.b - b.t + 1);
}

int Area(const LayoutBox& b)
{
    return (b.r - b.l + 1) * (b.b - b.t + 1);
}

// What a text stands on: the commonest colour (by 16 steps a channel) of
// the pixels in and just around its letters' box, on the screen and within
// its picture, leaving out those of the text's own colour. False with none.
bool AroundColour(const LayoutScene& sc, const Box& ink, const Box& within, unsigned long text,
                  unsigned long* out)
{
    std::map<unsigned, std::pair<int, std::array<long, 3>>> bins;
    const std::vector<uint8_t>& rows = *sc.pPixels;
    const int tr = (text >> 16) & 0xFF, tg = (text >> 8) & 0xFF, tb = text & 0xFF;
    for (int y = std::max({ink.t - 3, within.t, 0}); y <= std::min({ink.b + 3, within.b, sc.h - 1});
         ++y)
        for (int x = std::max({ink.l - 3, within.l, 0});
             x <= std::min({ink.r + 3, within.r, sc.w - 1}); ++x)
        {
            const uint8_t* p = &rows[((size_t)y * sc.w + x) * 4];
            if (std::abs(p[0] - tr) + std::abs(p[1] - tg) + std::abs(p[2] - tb) < 48)
                continue;
            auto& bin = bins[(unsigned)(p[0] >> 4) << 8 | (unsigned)(p[1] >> 4) << 4 |
                             (unsigned)(p[2] >> 4)];
            ++bin.first;
            for (int c = 0; c < 3; ++c)
                bin.second[(size_t)c] += p[c];
        }
    if (bins.empty())
        return false;
    auto best = std::max_element(bins.begin(), bins.end(),
                                 [](const auto& a, const auto& b)
                                 { return a.second.first < b.second.first; });
    const int n = best->second.first;
    const auto& sum = best->second.second;
    *out = (unsigned long)(sum[0] / n) << 16 | (unsigned long)(sum[1] / n) << 8 |
           (unsigned long)(sum[2] / n);
    return true;
}

unsigned long Blend(unsigned long fg, unsigned long bg, unsigned char opacity)
{
    unsigned long out = 0;
    for (int sh = 0; sh <= 16; sh += 8)
    {
        const unsigned f = (fg >> sh) & 0xFF, b = (bg >> sh) & 0xFF;
        out |= (unsigned long)((f * opacity + b * (255u - opacity)) / 255u) << sh;
    }
    return out;
}

// Two RGBA pixels that read as one colour.
bool SameColour(const uint8_t* a, const uint8_t* b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 24;
}

std::string At(const LayoutBox& b)
{
    return "(" + Size(b) + ") at " + std::to_string(b.l) + "," + std::to_string(b.t);
}

bool Holds(const LayoutBox& outer, int x, int y)
{
    return x >= outer.l && x <= outer.r && y >= outer.t && y <= outer.b;
}

// Badges, meter bars and the marks over the houses' roofs.
void PictureRules(const LayoutScene& sc, const std::function<void(const std::string&)>& say)
{
    const std::vector<LayoutPicture>& v = sc.pictures;
    auto isDigit = [](const LayoutPicture& p) { return p.nId == kLayoutDigitId; };
    // A digit whose middle stands on a badge is that badge's own number.
    auto onBadge = [](const LayoutPicture& digit, const LayoutPicture& b)
    {
        return Holds(b.drawn, (digit.drawn.l + digit.drawn.r) / 2,
                     (digit.drawn.t + digit.drawn.b) / 2);
    };
    for (size_t i = 0; i < v.size(); ++i)
    {
        const LayoutPicture& b = v[i];
        if (!b.bBadge)
            continue;
        const bool bNumbered =
            std::any_of(v.begin(), v.end(),
                        [&](const LayoutPicture& d)
                        { return isDigit(d) && d.nOrder > b.nOrder && onBadge(d, b); });
        if (b.bPlain && !bNumbered)
            say("blank badge " + At(b.drawn));
        for (size_t j = 0; j < v.size(); ++j)
        {
            const LayoutPicture& o = v[j];
            if (j == i || !Overlap(FromLayout(b.drawn), FromLayout(o.drawn), 1))
                continue;
            if (o.bBadge && j > i)
                say("badge " + At(b.drawn) + " over badge " + At(o.drawn));
            else if (isDigit(o) && !onBadge(o, b))
                say("digit " + At(o.drawn) + " over badge " + At(b.drawn));
        }
    }
    // A meter's bar (long and low, drawn on the screen, not a button's
    // picture) stands inside the panel shown under its middle.
    for (const LayoutPicture& bar : v)
    {
        const int w = bar.drawn.r - bar.drawn.l + 1, h = bar.drawn.b - bar.drawn.t + 1;
        if (bar.bPanel || bar.bMark || bar.bBadge || w < 100 || h * 4 > w)
            continue;
        const int mx = (bar.drawn.l + bar.drawn.r) / 2, my = (bar.drawn.t + bar.drawn.b) / 2;
        if (std::any_of(sc.controls.begin(), sc.controls.end(),
                        [&](const LayoutControl& c) { return Holds(c.rc, mx, my); }))
            continue;
        const LayoutPicture* under = nullptr;
        for (const LayoutPicture& p : v)
            if (p.bPanel && p.nOrder < bar.nOrder && Holds(p.drawn, mx, my) &&
                (!p.shows || p.shows(mx, my)) && (!under || p.nOrder >= under->nOrder))
                under = &p;
        if (!under || (under->drawn.l <= 0 && under->drawn.t <= 0 && under->drawn.r >= sc.w - 1 &&
                       under->drawn.b >= sc.h - 1))
            continue;
        const Box d = FromLayout(under->drawn);
        if (!Inside(FromLayout(bar.drawn), Box{d.l + 2, d.t + 2, d.r - 2, d.b - 2}))
            say("bar " + At(bar.drawn) + " runs past the edge of a " + Size(under->drawn) +
                " panel");
    }
    // Over a roof (a house's top third), only the house's own outline,
    // which holds the whole house.
    for (const LayoutBox& house : sc.houses)
    {
        const LayoutBox roof{house.l, house.t, house.r, house.t + (house.b - house.t) / 3};
        for (const LayoutPicture& p : v)
        {
            const bool bOutline = std::find(std::begin(kOutlineIds), std::end(kOutlineIds),
                                            p.nId) != std::end(kOutlineIds);
            const bool bMarker = p.bBadge || isDigit(p) || bOutline;
            if (p.bMark || !bMarker || !Overlap(FromLayout(p.drawn), FromLayout(roof), 1))
                continue;
            if (bOutline && Inside(FromLayout(house), FromLayout(p.drawn)))
                continue;
            say("sprite " + std::to_string(p.nId) + " " + At(p.drawn) +
                " over the roof of the house " + At(house));
        }
    }
}

// The first row y from `from` to `to` where a line of the background runs
// on at both sides of the box (kLayoutEdgeReach pixels, 3 off the box) with
// another colour on row y + 1; -1 for none. With `middle`, a line that also
// runs on through the box's middle does not count.
int EdgeAcross(const LayoutScene& sc, const Box& rc, int from, int to, bool middle)
{
    if (!sc.pPixels || rc.r - rc.l < 16 || rc.l - kLayoutEdgeReach < 0 ||
        rc.r + kLayoutEdgeReach >= sc.w || from < 0 || to + 1 >= sc.h)
        return -1;
    auto at = [&](int x, int y) { return &(*sc.pPixels)[((size_t)y * sc.w + x) * 4]; };
    const int xs[2][2] = {{rc.l - kLayoutEdgeReach, rc.l - 3}, {rc.r + 3, rc.r + kLayoutEdgeReach}};
    const int mx = (rc.l + rc.r) / 2;
    for (int y = from; y <= to; ++y)
    {
        const uint8_t *above = at(xs[0][0], y), *below = at(xs[0][0], y + 1);
        bool bEdge = true;
        for (const auto& side : xs)
            for (int x = side[0]; x <= side[1] && bEdge; ++x)
                bEdge = SameColour(at(x, y), above) && SameColour(at(x, y + 1), below) &&
                        !SameColour(at(x, y), at(x, y + 1));
        if (bEdge && !(middle && SameColour(at(mx, y), above) && SameColour(at(mx, y + 1), below)))
            return y;
    }
    return -1;
}

} // namespace

double LayoutCheck_Contrast(unsigned long a, unsigned long b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<std::string> LayoutCheck_Rules(const LayoutScene& sc)
{
    std::vector<std::string> out;
    const Box screen{0, 0, sc.w - 1, sc.h - 1};
    auto say = [&](const std::string& s) { out.push_back(s); };
    for (const LayoutText& t : sc.texts)
    {
        const Box ink = FromLayout(t.ink), pic = FromLayout(t.picture);
        const std::string q = Quote(t.text);
        // Cut by its picture's edge, or by the screen's.
        const bool bScreen =
            pic.l == screen.l && pic.t == screen.t && pic.r == screen.r && pic.b == screen.b;
        if (!Inside(ink, pic))
            say("text " + q + (bScreen ? " runs past the screen" : " runs past its picture"));
        else if (!Inside(ink, screen))
            say("text " + q + " runs past the screen");
        // Wrapping left one word alone on its last line.
        if (t.nWrappedLastWords == 1)
            say("text " + q + " ends on a lone word \"" + LastWord(t.text) + "\"");
        // What the player sees of it.
        Box seen{std::max(ink.l, std::max(pic.l, 0)), std::max(ink.t, std::max(pic.t, 0)),
                 std::min(ink.r, std::min(pic.r, sc.w - 1)),
                 std::min(ink.b, std::min(pic.b, sc.h - 1))};
        if (seen.l > seen.r || seen.t > seen.b)
            continue;
        // Marks put into its picture over its letters (a plate it stands on
        // holds the whole text).
        for (const LayoutBox& m : t.marks)
            if (Overlap(FromLayout(m), seen, 1) && !Inside(seen, FromLayout(m)))
                say(Area(m) < kLayoutPanelArea
                        ? "picture " + Size(m) + " over text " + q
                        : "text " + q + " runs past the edge of a " + Size(m) + " panel");
        // Sprites drawn after its picture over its letters.
        bool bCovered = false;
        for (const LayoutPicture& p : sc.pictures)
        {
            if (p.bMark || p.nOrder <= t.nOrder || p.nId == kGoalCheckSpriteId ||
                !Overlap(FromLayout(p.drawn), seen, 1))
                continue;
            bCovered = true;
            if (!p.bPanel)
                say("sprite " + std::to_string(p.nId) + " (" + Size(p.drawn) + ") over text " + q);
        }
        // Its colour against what is around its letters on the drawn frame.
        unsigned long around = 0;
        if (!sc.pPixels || bCovered || t.opacity == 0 ||
            !AroundColour(sc, seen, pic, t.colour, &around))
            continue;
        if (LayoutCheck_Contrast(Blend(t.colour, around, t.opacity), around) < kLayoutMinContrast)
            say("text " + q + " reads under 3:1 against what is around it");
    }
    for (const LayoutControl& c : sc.controls)
    {
        const Box rc = FromLayout(c.rc);
        if (!Inside(rc, screen))
            say("control " + std::to_string(c.nId) + " runs past the screen");
        // Its own sprite, drawn about its middle, cut by the screen's edge.
        else
            for (const LayoutPicture& p : sc.pictures)
                if (p.nId == c.nId && !p.bMark && !Inside(FromLayout(p.drawn), screen))
                {
                    say("control " + std::to_string(c.nId) + "'s picture runs past the screen");
                    break;
                }
        // The panel it stands on (the last drawn under it that shows under
        // its middle, not its own picture): it stands inside that panel's
        // border.
        const int mx = (rc.l + rc.r) / 2, my = (rc.t + rc.b) / 2;
        const LayoutPicture* under = nullptr;
        for (const LayoutPicture& p : sc.pictures)
            if (p.bPanel && !p.bMark && p.nOrder < c.nOrder && (p.nId == 0 || p.nId != c.nId) &&
                Overlap(rc, FromLayout(p.drawn), 0) && (!p.shows || p.shows(mx, my)) &&
                (!under || p.nOrder >= under->nOrder))
                under = &p;
        if (!under)
            continue;
        const Box d = FromLayout(under->drawn);
        const Box inner{d.l + 4, d.t + 4, d.r - 4, d.b - 4};
        // A panel the size of the screen has no edge to run past.
        if (Inside(rc, inner) || (d.l <= 0 && d.t <= 0 && d.r >= sc.w - 1 && d.b >= sc.h - 1))
            continue;
        say("control " + std::to_string(c.nId) + " runs past the edge of a " + Size(under->drawn) +
            " panel");
    }
    // A control across an edge drawn under it: a line that runs on past the
    // control on both sides (a plate's border in the background) meets
    // another colour at one of its inner rows; a line running on through its
    // middle means the control is not drawn (under a dialog).
    for (const LayoutControl& c : sc.controls)
    {
        const Box rc = FromLayout(c.rc);
        const int y = rc.t < 0 || rc.b >= sc.h ? -1 : EdgeAcross(sc, rc, rc.t + 2, rc.b - 3, true);
        if (y >= 0)
            say("control " + std::to_string(c.nId) + " (" + Size(c.rc) +
                ") stands across an edge at row " + std::to_string(y));
    }
    // A text across or against an edge drawn under it (a band's foot through
    // its letters, or the band ending on the row just above them, just below
    // them or one further, where their soft foot falls).
    for (const LayoutText& t : sc.texts)
    {
        const Box ink = FromLayout(t.ink);
        const int y = EdgeAcross(sc, ink, ink.t - 1, ink.b + 1, false);
        if (y >= 0)
            say("text " + Quote(t.text) + " touches an edge at row " + std::to_string(y));
    }
    // What a dialog shows stands on its paper, clear of its frame: its own
    // controls, and the texts drawn on it since it came (the screen under
    // it draws its own again round it).
    for (const LayoutBox& dlg : sc.dialogs)
    {
        const Box d = FromLayout(dlg);
        const Box paper{d.l + kLayoutFrameWidth, d.t + kLayoutFrameWidth, d.r - kLayoutFrameWidth,
                        d.b - kLayoutFrameWidth};
        for (const LayoutText& t : sc.texts)
            if (t.bDialog && Overlap(FromLayout(t.ink), d, 0) && !Inside(FromLayout(t.ink), paper))
                say("text " + Quote(t.text) + " crosses the frame of a " + Size(dlg) + " dialog");
        for (const LayoutControl& c : sc.controls)
            if (c.bDialog && !Inside(FromLayout(c.rc), paper))
                say("control " + std::to_string(c.nId) + " crosses the frame of a " + Size(dlg) +
                    " dialog");
    }
    // A number's digits (each its own sprite, side by side on one row)
    // across or against an edge drawn under them.
    std::vector<Box> numbers;
    for (const LayoutPicture& p : sc.pictures)
    {
        if (p.nId != kLayoutDigitId || p.bMark)
            continue;
        const Box d = FromLayout(p.drawn);
        auto joined = std::find_if(numbers.begin(), numbers.end(),
                                   [&](const Box& n)
                                   {
                                       return d.l <= n.r + kLayoutDigitGap &&
                                              n.l <= d.r + kLayoutDigitGap && d.t <= n.b &&
                                              n.t <= d.b;
                                   });
        if (joined == numbers.end())
            numbers.push_back(d);
        else
            *joined = Box{std::min(joined->l, d.l), std::min(joined->t, d.t),
                          std::max(joined->r, d.r), std::max(joined->b, d.b)};
    }
    for (const Box& n : numbers)
    {
        const int y = EdgeAcross(sc, n, n.t - 1, n.b, false);
        // An edge running on through the whole number hides it (a dialog
        // over the town's price badges).
        bool bHidden = y >= 0;
        for (int x = n.l; x <= n.r && bHidden; ++x)
        {
            const uint8_t* p = &(*sc.pPixels)[((size_t)y * sc.w + x) * 4];
            const uint8_t* q = &(*sc.pPixels)[((size_t)(y + 1) * sc.w + x) * 4];
            const uint8_t* a = &(*sc.pPixels)[((size_t)y * sc.w + n.l - 3) * 4];
            const uint8_t* b = &(*sc.pPixels)[((size_t)(y + 1) * sc.w + n.l - 3) * 4];
            bHidden = SameColour(p, a) && SameColour(q, b);
        }
        if (y >= 0 && !bHidden)
            say("number " + At(LayoutBox{n.l, n.t, n.r, n.b}) + " touches an edge at row " +
                std::to_string(y));
    }
    // A dialog or sign with an empty band across it: rows of one colour
    // from side to side, a quarter of its height or more. Screen-wide
    // pictures (backgrounds, bars) are left out.
    for (const LayoutPicture& p : sc.pictures)
    {
        const Box d = FromLayout(p.drawn);
        const int w = d.r - d.l + 1, h = d.b - d.t + 1;
        if (!sc.pPixels || !p.bPanel || w < kLayoutBandMinWidth || h < kLayoutBandMinHeight ||
            w * 10 >= sc.w * 9 || h * 10 >= sc.h * 9)
            continue;
        const int x0 = std::max(d.l + w / 8, 0), x1 = std::min(d.r - w / 8, sc.w - 1);
        int run = 0, best = 0;
        for (int y = std::max(d.t + h / 16, 0); y <= std::min(d.b - h / 16, sc.h - 1); ++y)
        {
            const uint8_t* row = &(*sc.pPixels)[(size_t)y * sc.w * 4];
            const uint8_t* first = row + (size_t)x0 * 4;
            bool bPlain = true;
            for (int x = x0 + 1; x <= x1 && bPlain; ++x)
                bPlain = SameColour(row + (size_t)x * 4, first);
            run = bPlain ? run + 1 : 0;
            best = std::max(best, run);
        }
        if (best * 4 >= h)
            say("panel " + Size(p.drawn) + " has an empty band " + std::to_string(best) +
                " rows high");
    }
    PictureRules(sc, say);
    return out;
}

} // namespace tvtool
