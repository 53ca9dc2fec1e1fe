#include "tools/tvtool/LayoutCheck.h"

#include <algorithm>
#include <cstdio>

#include "game/core/GameMgr.h"
#include "game/play/PlayState.h"
#include "game/core/StateMgr.h"
#include "game/play/TopBar.h"
#include "kel32/Dynamic.h"
#include "kel32/Image.h"
#include "kel32/Kel.h"
#include "kel32/Page.h"
#include "kel32/PageMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace tvtool
{
namespace
{

const DWORD kCoverSpriteId = 6401;
const DWORD kTitleMapSpriteId = 7101;
const unsigned kTitleStateId = 3;
// The bar: the strip below the town.
const RECT kBarStrip = {0, 600, 1023, 767};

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

struct TextRec
{
    const void* pTarget;
    std::string text;
    Box box, ink;
    unsigned nFrame;
};

struct Placement
{
    const void* pSurf;
    const CImage* pImage;
    int x, y;
    Box drawn;
    DWORD dwId;
};

struct Control
{
    int nId;
    Box rc;
};

struct ScreenText
{
    const TextRec* pRec;
    Box ink;
};

class CRecorder : public CVekTextListener, public CImageDrawListener, public CVekGuiListener
{
public:
    std::vector<TextRec> texts;
    std::vector<Placement> back, frame, lastFrame;
    std::vector<Control> controls, lastControls;
    unsigned nFrame = 0;
    const CVekGameState* pState = nullptr;

    const void* PageSurf(bool bBack) const
    {
        CPageMgr* pages = g_Kel.IsValid() ? g_Kel.GetPageMgr() : nullptr;
        CVirtPage* page = pages ? (bBack ? pages->GetBackPage() : pages->GetWorkPage()) : nullptr;
        return page ? page->GetSurface() : nullptr;
    }

    void OnTextDrawn(const VekTextDrawn& d) override
    {
        NoteState();
        TextRec rec{d.pTarget,
                    d.pText,
                    {d.nBoxLeft, d.nBoxTop, d.nBoxRight - 1, d.nBoxBottom - 1},
                    {d.nLeft, d.nTop, d.nRight - 1, d.nBottom - 1},
                    nFrame};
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
        texts.push_back(rec);
    }

    void OnImageDrawn(CVisual* visual, CImage* image, CVirtPage* page, int x, int y,
                      const RECT& drawn) override
    {
        NoteState();
        Placement p{image->GetSurface(),         image, x, y, FromRect(drawn),
                    visual ? visual->GetID() : 0};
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
        texts.erase(std::remove_if(texts.begin(), texts.end(),
                                   [&](const TextRec& t) { return t.pTarget == pSurf; }),
                    texts.end());
        for (std::vector<Placement>* v : {&back, &frame, &lastFrame})
            v->erase(std::remove_if(v->begin(), v->end(),
                                    [&](const Placement& p) { return p.pImage == image; }),
                     v->end());
    }

    void OnGuiUpdate(const CVekGuiMgr& mgr) override
    {
        for (int i = 0; i < mgr.GetNumControls(); i++)
            if (const CVekGuiCtrl* c = mgr.GetControlAt(i))
                if (c->IsValid() && !c->IsFlagSet(VEKGUI_REMOVE))
                    controls.push_back(Control{c->GetID(), FromRect(c->GetRect())});
    }

    // A screen set in place of another (not laid over it) draws its pages
    // afresh.
    void NoteState()
    {
        CVekGameState* pCur = g_StateMgr.GetCurState();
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
                    out.push_back(ScreenText{&t, t.ink});
                continue;
            }
            for (const std::vector<Placement>* v : {&back, &lastFrame})
                for (const Placement& p : *v)
                {
                    if (p.pSurf != t.pTarget)
                        continue;
                    Box s{t.ink.l + p.x, t.ink.t + p.y, t.ink.r + p.x, t.ink.b + p.y};
                    s.l = std::max(s.l, p.drawn.l);
                    s.t = std::max(s.t, p.drawn.t);
                    s.r = std::min(s.r, p.drawn.r);
                    s.b = std::min(s.b, p.drawn.b);
                    if (s.l <= s.r && s.t <= s.b)
                        out.push_back(ScreenText{&t, s});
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
    CVekGuiMgr::SetListener(s_pRecorder);
}

void LayoutCheck_Stop()
{
    CVekText::SetListener(nullptr);
    CImage::SetDrawListener(nullptr);
    CVekGuiMgr::SetListener(nullptr);
    delete s_pRecorder;
    s_pRecorder = nullptr;
}

void LayoutCheck_Presented()
{
    if (s_pRecorder)
        s_pRecorder->Presented();
}

std::vector<std::string> LayoutCheck_Findings()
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
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace tvtool
