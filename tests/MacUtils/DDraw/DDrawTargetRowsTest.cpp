// The memory device's vector loops against its plain reference loops, byte for
// byte: the rows alone at every instruction level, then whole blits and
// composites into targets over sizes, clips, offsets and alpha values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "MacUtils/DDraw/DDraw.h"
#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/DDrawPixels.h"
#include "MacUtils/DDraw/DDrawTargetRows.h"
#include "tests/MacUtils/DDraw/DDrawSurfaces.h"

namespace
{

// Bytes that favour the values the loops treat apart: 0, 1, 2, 254, 255.
uint8_t Pick(std::mt19937& rng)
{
    static const uint8_t s_aEdges[] = {0, 1, 2, 254, 255};
    unsigned r = rng();
    return r % 3 == 0 ? s_aEdges[(r >> 8) % 5] : (uint8_t)(r >> 16);
}

// A row of n pixels: runs of one kind (all clear, all opaque, holes and
// opaque, anything) so that whole blocks take each quick path.
std::vector<uint8_t> Row(std::mt19937& rng, int n)
{
    std::vector<uint8_t> v((size_t)n * 4);
    int kind = 0;
    for (int x = 0; x < n; ++x)
    {
        if (x % 8 == 0)
            kind = (int)(rng() % 4);
        for (int c = 0; c < 4; ++c)
            v[(size_t)x * 4 + c] = Pick(rng);
        uint8_t& a = v[(size_t)x * 4 + 3];
        if (kind == 0)
            std::memset(&v[(size_t)x * 4], 0, 4);
        else if (kind == 1)
            a = 255;
        else if (kind == 2)
            a = rng() % 2 ? 255 : 0;
    }
    return v;
}

std::vector<uint8_t> MaskRow(std::mt19937& rng, int n)
{
    std::vector<uint8_t> m((size_t)n);
    int kind = 0;
    for (int x = 0; x < n; ++x)
    {
        if (x % 16 == 0)
            kind = (int)(rng() % 3);
        m[(size_t)x] = kind == 0 ? 0 : kind == 1 ? 255 : Pick(rng);
    }
    return m;
}

class TargetRowsTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { DDPix_SetInstructionLimit(GetParam()); }
    void TearDown() override { DDPix_SetInstructionLimit(2); }
};

TEST_P(TargetRowsTest, RowsMatchReference)
{
    std::mt19937 rng(7 + GetParam());
    for (int round = 0; round < 400; ++round)
    {
        int n = 1 + (int)(rng() % 80), off = (int)(rng() % 4);
        std::vector<uint8_t> s = Row(rng, n + off), d = Row(rng, n + off);
        std::vector<uint8_t> m = MaskRow(rng, n + off);
        const uint8_t* sp = s.data() + off * 4;
        for (unsigned alpha : {255u, 254u, 200u, 128u, 1u, 0u})
        {
            std::vector<uint8_t> a = d, b = d;
            DDPix_OverRowRef(a.data() + off * 4, sp, n, alpha);
            DDPix_OverRow(b.data() + off * 4, sp, n, alpha);
            ASSERT_EQ(a, b) << "over n " << n << " alpha " << alpha;
        }
        for (unsigned level : {0u, 1u, 100u, 128u, 254u})
        {
            std::vector<uint8_t> a = d, b = d;
            DDPix_MaskOverRowRef(a.data() + off * 4, sp, m.data() + off, n, level);
            DDPix_MaskOverRow(b.data() + off * 4, sp, m.data() + off, n, level);
            ASSERT_EQ(a, b) << "mask n " << n << " level " << level;
        }
        std::vector<uint8_t> a = d, b = d;
        DDPix_CompositeRowRef(a.data() + off * 4, sp, n);
        DDPix_CompositeRow(b.data() + off * 4, sp, n);
        ASSERT_EQ(a, b) << "composite n " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, TargetRowsTest, ::testing::Values(2, 1, 0));

typedef DDrawSurfPtr SurfPtr;

class TargetBlitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        DDraw_SetMemoryScreenSize(64, 48);
        dd.reset(new DIRECTDRAW2());
    }
    void TearDown() override { DDraw_SetMemoryReferenceLoops(false); }

    SurfPtr Make(int w, int h, DWORD caps)
    {
        HRESULT hr = DD_OK;
        SurfPtr s = DDrawMakeSurface(dd.get(), w, h, caps, &hr);
        EXPECT_EQ(DD_OK, hr);
        return s;
    }
    static std::vector<uint8_t> Picture(DIRECTDRAWSURFACE3* t)
    {
        const uint8_t* p = DDraw_GetMemoryTargetPixels(t);
        return std::vector<uint8_t>(p, p + (size_t)t->Width() * t->Height() * 4);
    }
    // A target filled with the rows of `seed`.
    SurfPtr Target(unsigned seed)
    {
        SurfPtr t = Make(40, 30, DDSCAPS_RENDERTARGET);
        std::mt19937 rng(seed);
        std::vector<uint8_t> pixels = Row(rng, 40 * 30);
        std::memcpy(const_cast<uint8_t*>(DDraw_GetMemoryTargetPixels(t.get())), pixels.data(),
                    pixels.size());
        return t;
    }

    std::unique_ptr<DIRECTDRAW2> dd;
};

// Every blit of the table drawn with the vector loops and with the reference
// loops gives the same picture.
TEST_F(TargetBlitTest, BlitsMatchReferenceLoops)
{
    struct Case
    {
        int sw, sh;  // source size
        RECT dest;   // may reach outside the target, may stretch
        DWORD flags; // DDBLT_ALPHACONST, DDBLT_ALPHASRC
        DWORD alpha; // the constant
    };
    const Case cases[] = {
        {1, 1, {3, 4, 4, 5}, 0, 0},
        {17, 9, {5, 2, 22, 11}, 0, 0},
        {17, 9, {-6, -3, 11, 6}, 0, 0},
        {33, 20, {20, 15, 53, 35}, 0, 0},
        {33, 20, {1, 1, 34, 21}, DDBLT_ALPHACONST, 128},
        {33, 20, {-9, 12, 24, 32}, DDBLT_ALPHACONST, 255},
        {16, 16, {0, 0, 16, 16}, DDBLT_ALPHACONST, 1},
        {16, 16, {24, 0, 40, 16}, DDBLT_ALPHACONST, 0},
        {5, 3, {2, 2, 27, 20}, 0, 0},                     // stretched
        {20, 12, {30, 20, 36, 24}, DDBLT_ALPHACONST, 77}, // shrunk
        {17, 9, {4, 4, 21, 13}, DDBLT_ALPHASRC, 0},
        {17, 9, {4, 4, 21, 13}, DDBLT_ALPHASRC | DDBLT_ALPHACONST, 200},
    };
    std::mt19937 rng(3);
    for (const Case& c : cases)
    {
        SurfPtr src = Make(c.sw, c.sh, DDSCAPS_OFFSCREENPLAIN);
        std::vector<uint8_t> pixels = Row(rng, c.sw * c.sh);
        std::memcpy(src->m_pPixels, pixels.data(), pixels.size());
        _DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwAlphaDestConst = c.alpha;
        std::vector<uint8_t> pictures[2];
        for (int ref = 0; ref < 2; ++ref)
        {
            DDraw_SetMemoryReferenceLoops(ref == 1);
            SurfPtr t = Target(11);
            RECT dest = c.dest;
            ASSERT_EQ(DD_OK, t->Blt(&dest, src.get(), nullptr, c.flags, &fx));
            pictures[ref] = Picture(t.get());
        }
        EXPECT_EQ(pictures[1], pictures[0])
            << "source " << c.sw << "x" << c.sh << " at " << c.dest.left << "," << c.dest.top;
    }
}

// Blends from a picture with clear margins skip them; after each way of
// changing the picture (ink put into the margins or taken out of the middle)
// the blends still match the reference loops, at offsets, clipped and from
// part of the picture.
TEST_F(TargetBlitTest, BlendsFromAChangedPictureMatchReferenceLoops)
{
    enum Change
    {
        kNone,
        kLock,
        kFill,
        kBlitInto,
        kBltFastInto,
        kPort,
        kClearFill
    };
    const Change changes[] = {kNone, kLock, kFill, kBlitInto, kBltFastInto, kPort, kClearFill};
    const int kW = 24, kH = 10;
    std::mt19937 rng(9);
    // Ink in columns 6..17 of every row but the first two, clear elsewhere.
    std::vector<uint8_t> pixels = Row(rng, kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
        {
            uint8_t* p = &pixels[((size_t)y * kW + x) * 4];
            if (y < 2 || x < 6 || x >= 18)
                p[3] = 0;
            else if (p[3] == 0)
                p[3] = 200;
        }
    SurfPtr opaque = Make(kW, kH, DDSCAPS_OFFSCREENPLAIN);
    std::vector<uint8_t> ink = Row(rng, kW * kH);
    for (size_t i = 3; i < ink.size(); i += 4)
        ink[i] = 255;
    std::memcpy(opaque->m_pPixels, ink.data(), ink.size());
    for (Change change : changes)
    {
        std::vector<uint8_t> pictures[2];
        for (int ref = 0; ref < 2; ++ref)
        {
            DDraw_SetMemoryReferenceLoops(ref == 1);
            SurfPtr src = Make(kW, kH, DDSCAPS_OFFSCREENPLAIN);
            std::memcpy(src->m_pPixels, pixels.data(), pixels.size());
            SurfPtr t = Target(21);
            // Blended twice unchanged: the spans are made.
            RECT at = {2, 3, 2 + kW, 3 + kH};
            ASSERT_EQ(DD_OK, t->Blt(&at, src.get(), nullptr, 0, nullptr));
            ASSERT_EQ(DD_OK, t->Blt(&at, src.get(), nullptr, DDBLT_ALPHACONST, nullptr));
            _DDBLTFX fx;
            std::memset(&fx, 0, sizeof(fx));
            RECT margin = {0, 0, 4, kH};
            switch (change)
            {
            case kNone: break;
            case kLock:
            {
                _DDSURFACEDESC d;
                std::memset(&d, 0, sizeof(d));
                ASSERT_EQ(DD_OK, src->Lock(nullptr, &d, 0, nullptr));
                uint8_t* p = (uint8_t*)d.lpSurface + (size_t)d.lPitch * 5 + 21 * 4;
                p[0] = 10, p[1] = 200, p[2] = 30, p[3] = 255;
                ASSERT_EQ(DD_OK, src->Unlock(nullptr));
                break;
            }
            case kFill:
                fx.dwFillColor = 0xFF3366CC;
                ASSERT_EQ(DD_OK, src->Blt(&margin, nullptr, nullptr, DDBLT_COLORFILL, &fx));
                break;
            case kBlitInto:
                ASSERT_EQ(DD_OK, src->Blt(&margin, opaque.get(), &margin, 0, nullptr));
                break;
            case kBltFastInto:
                ASSERT_EQ(DD_OK, src->BltFast(18, 0, opaque.get(), &margin, 0));
                break;
            case kPort:
            {
                void* port = nullptr;
                ASSERT_EQ(DD_OK, src->GetDC(&port));
                std::memset(port, 0xFF, 16); // the first pixels of a row, opaque white
                ASSERT_EQ(DD_OK, src->ReleaseDC(port));
                break;
            }
            case kClearFill:
            {
                RECT middle = {0, 4, kW, 7};
                fx.dwFillColor = 0x00000000;
                ASSERT_EQ(DD_OK, src->Blt(&middle, nullptr, nullptr, DDBLT_COLORFILL, &fx));
                break;
            }
            }
            // Whole, clipped at the left and top, and part of the picture.
            RECT whole = {9, 12, 9 + kW, 12 + kH}, clipped = {-7, -1, -7 + kW, -1 + kH};
            RECT part = {5, 1, 21, 9}, partAt = {20, 18, 36, 26};
            fx.dwAlphaDestConst = 140;
            ASSERT_EQ(DD_OK, t->Blt(&whole, src.get(), nullptr, 0, nullptr));
            ASSERT_EQ(DD_OK, t->Blt(&whole, src.get(), nullptr, 0, nullptr));
            ASSERT_EQ(DD_OK, t->Blt(&clipped, src.get(), nullptr, DDBLT_ALPHACONST, &fx));
            ASSERT_EQ(DD_OK, t->Blt(&partAt, src.get(), &part, 0, nullptr));
            pictures[ref] = Picture(t.get());
        }
        EXPECT_EQ(pictures[1], pictures[0]) << "change " << change;
    }
}

// A lock's buffer composited over the target, and a masked blend drawn
// straight into it, against the reference composite of the same buffer.
TEST_F(TargetBlitTest, CompositesAndMaskedBlendsMatchReferenceLoops)
{
    const RECT rects[] = {{0, 0, 40, 30}, {3, 5, 4, 6}, {7, 1, 30, 29}, {21, 10, 40, 30}};
    std::mt19937 rng(5);
    for (const RECT& r : rects)
    {
        int w = r.right - r.left, h = r.bottom - r.top;
        std::vector<uint8_t> buffer = Row(rng, w * h);
        std::vector<uint8_t> pictures[2];
        for (int ref = 0; ref < 2; ++ref)
        {
            DDraw_SetMemoryReferenceLoops(ref == 1);
            SurfPtr t = Target(13);
            _DDSURFACEDESC d;
            std::memset(&d, 0, sizeof(d));
            RECT lock = r;
            ASSERT_EQ(DD_OK, t->Lock(&lock, &d, 0, nullptr));
            for (int y = 0; y < h; ++y)
                std::memcpy((uint8_t*)d.lpSurface + (size_t)y * d.lPitch,
                            &buffer[(size_t)y * w * 4], (size_t)w * 4);
            ASSERT_EQ(DD_OK, t->Unlock(nullptr));
            pictures[ref] = Picture(t.get());
        }
        EXPECT_EQ(pictures[1], pictures[0]) << "lock at " << r.left << "," << r.top;
    }
    // The masked blend: drawn by the device, or refused under the reference
    // loops; both against the reference row over the same rows.
    for (const RECT& r : rects)
        for (unsigned level : {0u, 1u, 128u, 254u})
        {
            int w = r.right - r.left, h = r.bottom - r.top;
            std::vector<uint8_t> src = Row(rng, w * h), mask((size_t)w * h);
            for (uint8_t& m : mask)
                m = Pick(rng);
            SurfPtr t = Target(17);
            std::vector<uint8_t> want = Picture(t.get());
            for (int y = 0; y < h; ++y)
                DDPix_MaskOverRowRef(&want[((size_t)(r.top + y) * 40 + r.left) * 4],
                                     &src[(size_t)y * w * 4], &mask[(size_t)y * w], w, level);
            DDraw_SetMemoryReferenceLoops(true);
            EXPECT_FALSE(t->DrawMaskBlend(r, src.data(), w * 4, mask.data(), w, level));
            DDraw_SetMemoryReferenceLoops(false);
            ASSERT_TRUE(t->DrawMaskBlend(r, src.data(), w * 4, mask.data(), w, level));
            EXPECT_EQ(want, Picture(t.get())) << "mask at " << r.left << "," << r.top;
        }
    // Outside the target: refused.
    SurfPtr t = Target(1);
    uint8_t px[4] = {}, m = 255;
    EXPECT_FALSE(t->DrawMaskBlend(RECT{39, 0, 41, 1}, px, 4, &m, 1, 0));
    EXPECT_FALSE(t->DrawMaskBlend(RECT{5, 5, 5, 6}, px, 4, &m, 1, 0));
}

// A frame loop as the pages run it: sprites, fills, lock composites and
// blends drawn on the work page, the work page shown on the screen,
// the background page copied whole over the work page, now and then a change
// to the background itself. The copy that takes only the parts drawn since
// the last one gives the same pictures as the whole copies of the reference.
TEST_F(TargetBlitTest, PageRestoresMatchWholeCopies)
{
    // A width of whole marks and one that ends inside a mark.
    for (const int W : {64, 70})
    {
        std::vector<uint8_t> runs[2];
        for (int ref = 0; ref < 2; ++ref)
        {
            DDraw_SetMemoryReferenceLoops(ref == 1);
            DDraw_SetMemoryScreenSize(W, 48);
            std::mt19937 rng(9);
            SurfPtr screen = DDrawMakeScreen(dd.get());
            ASSERT_TRUE(screen != nullptr);
            const DWORD pageCaps = DDSCAPS_RENDERTARGET | DDSCAPS_OPAQUESOURCE;
            SurfPtr back = Make(W, 48, pageCaps), work = Make(W, 48, pageCaps);
            SurfPtr sprite = Make(19, 7, DDSCAPS_OFFSCREENPLAIN);
            std::vector<uint8_t> pixels = Row(rng, 19 * 7);
            std::memcpy(sprite->m_pPixels, pixels.data(), pixels.size());
            pixels = Row(rng, W * 48);
            std::memcpy(back->m_pPixels, pixels.data(), pixels.size());
            RECT all = {0, 0, W, 48};
            ASSERT_EQ(DD_OK, back->Blt(&all, sprite.get(), nullptr, 0, nullptr));
            _DDBLTFX fx;
            std::memset(&fx, 0, sizeof(fx));
            auto record = [&](DIRECTDRAWSURFACE3* s)
            {
                std::vector<uint8_t> p = Picture(s);
                runs[ref].insert(runs[ref].end(), p.begin(), p.end());
            };
            for (int frame = 0; frame < 60; ++frame)
            {
                for (int n = (int)(rng() % 6); n > 0; --n)
                {
                    // Anywhere, over the edges too; odd sizes.
                    const int x = (int)(rng() % 80) - 10, y = (int)(rng() % 60) - 6;
                    const int w = 1 + (int)(rng() % 30), h = 1 + (int)(rng() % 12);
                    RECT r = {x, y, x + w, y + h};
                    switch (rng() % 4)
                    {
                    case 0:
                        ASSERT_EQ(DD_OK, work->Blt(&r, sprite.get(), nullptr, 0, nullptr));
                        break;
                    case 1:
                        fx.dwFillColor = rng();
                        ASSERT_EQ(DD_OK, work->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx));
                        break;
                    case 2:
                    {
                        RECT in = {std::max(x, 0), std::max(y, 0), std::min(x + w, W),
                                   std::min(y + h, 48)};
                        if (in.left >= in.right || in.top >= in.bottom)
                            break;
                        _DDSURFACEDESC ld;
                        ASSERT_EQ(DD_OK, work->Lock(&in, &ld, 0, nullptr));
                        for (long j = in.top; j < in.bottom; ++j)
                            for (long i = in.left; i < in.right; ++i)
                                std::memcpy(work->m_pPixels + j * work->m_ddsd.lPitch + i * 4,
                                            &pixels[(size_t)(j * W + i) * 4], 4);
                        ASSERT_EQ(DD_OK, work->Unlock(nullptr));
                        break;
                    }
                    default:
                        fx.dwAlphaDestConst = rng() % 256;
                        ASSERT_EQ(DD_OK,
                                  work->Blt(&r, sprite.get(), nullptr, DDBLT_ALPHACONST, &fx));
                    }
                }
                if (frame % 9 == 4)
                {
                    RECT r = {(int)(rng() % 50), (int)(rng() % 40), 0, 0};
                    r.right = r.left + 19;
                    r.bottom = r.top + 7;
                    ASSERT_EQ(DD_OK, back->Blt(&r, sprite.get(), nullptr, 0, nullptr));
                }
                // Shown, then the background copied over, as a frame ends.
                ASSERT_EQ(DD_OK, screen->Blt(nullptr, work.get(), nullptr, 0, nullptr));
                ASSERT_EQ(DD_OK, work->BltFast(0, 0, back.get(), nullptr, 0));
                record(work.get());
            }
            record(screen.get());
            record(back.get());
        }
        EXPECT_TRUE(runs[0] == runs[1]) << "width " << W;
    }
    DDraw_SetMemoryScreenSize(64, 48);
}

} // namespace
