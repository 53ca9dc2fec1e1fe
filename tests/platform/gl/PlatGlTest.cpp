// The OpenGL service on a real context (Xvfb or SDL's offscreen driver with
// Mesa): targets, uploads, blends, read-back and presenting, checked by
// reading pixels back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/PlatTime.h"
#include "platform/gl/PlatGl.h"
#include "platform/window/PlatWindow.h"
#include "tests/platform/gl/PlatGlTestUtil.h"

namespace
{

using namespace plat;

class PlatGlTest : public GlWindowFixture
{
protected:
    void SetUpGl() override { gl::SetMaxTextureSizeLimit(0); }

    // A shown window for a picture of w x h, given another size, with the
    // service started on it; skipped where the size cannot change. The test
    // puts the suite's window back (SetUpTestSuite).
    void OpenShownWindow(int w, int h, int width, int height)
    {
        GameWindowSettings s;
        s.logicalWidth = w;
        s.logicalHeight = h;
        s.ignoreHeadless = true;
        ASSERT_EQ(kWindowOk, OpenGameWindow(s));
        if (std::string(GetVideoDriverName()) == "offscreen")
        {
            SetUpTestSuite();
            GTEST_SKIP() << "SDL's offscreen driver keeps its drawing surface at the first size";
        }
        ASSERT_TRUE(SetGameWindowSize(width, height));
        ASSERT_TRUE(gl::Init()) << gl::GetError();
    }
};

// A picture whose four corners differ: red top left, green top right, blue
// bottom left, white bottom right; the rest grey with alpha 128.
std::vector<uint8_t> Corners(int w, int h)
{
    std::vector<uint8_t> px((size_t)w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t* p = &px[((size_t)y * w + x) * 4];
            p[0] = p[1] = p[2] = 90;
            p[3] = 128;
            if (x == 0 && y == 0)
                p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
            if (x == w - 1 && y == 0)
                p[0] = 0, p[1] = 255, p[2] = 0, p[3] = 255;
            if (x == 0 && y == h - 1)
                p[0] = 0, p[1] = 0, p[2] = 255, p[3] = 255;
            if (x == w - 1 && y == h - 1)
                p[0] = 255, p[1] = 255, p[2] = 255, p[3] = 255;
        }
    return px;
}

TEST_F(PlatGlTest, NewTargetIsOpaqueBlackAndFillsAreExactWhenOpaque)
{
    gl::Target t = gl::CreateTarget(8, 6);
    ASSERT_NE(0u, t);
    std::vector<uint8_t> px = ReadAll(t, 8, 6);
    for (size_t i = 0; i < px.size(); i += 4)
        ASSERT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), std::vector<uint8_t>(&px[i], &px[i] + 4));
    ASSERT_TRUE(gl::Fill(t, gl::Rect{2, 1, 5, 3}, 10 / 255.f, 20 / 255.f, 200 / 255.f, 1.f,
                         gl::kBlendNone));
    px = ReadAll(t, 8, 6);
    const uint8_t* in = &px[(1 * 8 + 2) * 4];
    EXPECT_EQ(10, in[0]);
    EXPECT_EQ(20, in[1]);
    EXPECT_EQ(200, in[2]);
    EXPECT_EQ(255, in[3]);
    const uint8_t* out = &px[(3 * 8 + 2) * 4];
    EXPECT_EQ(0, out[2]); // the bottom edge is exclusive
    gl::DeleteTarget(t);
}

TEST_F(PlatGlTest, UploadDrawAndReadKeepTheTopRowFirst)
{
    const int w = 5, h = 4;
    std::vector<uint8_t> pic = Corners(w, h);
    gl::Texture tex = gl::CreateTexture(w, h, pic.data());
    gl::Target t = gl::CreateTarget(w, h);
    ASSERT_NE(0u, tex);
    ASSERT_NE(0u, t);
    ASSERT_TRUE(
        gl::DrawTexture(t, gl::Rect{0, 0, w, h}, tex, gl::Rect{0, 0, w, h}, 1.f, gl::kBlendNone));
    EXPECT_EQ(pic, ReadAll(t, w, h));
    // A sub-rectangle read lands at its own place, rows top first.
    std::vector<uint8_t> part(2 * 2 * 4);
    ASSERT_TRUE(gl::ReadPixels(t, gl::Rect{3, 2, 5, 4}, part.data(), 8));
    EXPECT_EQ(255, part[12 + 0]);
    EXPECT_EQ(255, part[12 + 2]);
    EXPECT_FALSE(gl::ReadPixels(t, gl::Rect{3, 2, 6, 4}, part.data(), 12));
    gl::DeleteTarget(t);
    gl::DeleteTexture(tex);
}

TEST_F(PlatGlTest, BlendFunctionsAreSetPerCall)
{
    // Source (200, 100, 50, 128) over (10, 20, 30, 255), alpha constant 1 or 0.5.
    struct Case
    {
        gl::Blend blend;
        float alpha;
        double expect[4];
    };
    const double a = 128 / 255.0;
    const double ah = a * 0.5;
    const Case cases[] = {
        {gl::kBlendNone, 1.f, {200, 100, 50, 128}},
        {gl::kBlendAlpha,
         1.f,
         {200 * a + 10 * (1 - a), 100 * a + 20 * (1 - a), 50 * a + 30 * (1 - a),
          128 * a + 255 * (1 - a)}},
        {gl::kBlendAlpha,
         0.5f,
         {200 * ah + 10 * (1 - ah), 100 * ah + 20 * (1 - ah), 50 * ah + 30 * (1 - ah),
          64 * ah + 255 * (1 - ah)}},
        {gl::kBlendAdd, 1.f, {std::min(255.0, 200 * a + 10), 100 * a + 20, 50 * a + 30, 255}},
        {gl::kBlendAlphaZero, 1.f, {200 * a, 100 * a, 50 * a, 128 * a}},
        {gl::kBlendPremultiplied,
         1.f,
         {std::min(255.0, 200 + 10 * (1 - a)), 100 + 20 * (1 - a), 50 + 30 * (1 - a), 255}},
    };
    const uint8_t src[4] = {200, 100, 50, 128};
    gl::Texture tex = gl::CreateTexture(1, 1, src);
    gl::Target t = gl::CreateTarget(1, 1);
    ASSERT_NE(0u, tex);
    for (const Case& c : cases)
    {
        ASSERT_TRUE(gl::Fill(t, gl::Rect{0, 0, 1, 1}, 10 / 255.f, 20 / 255.f, 30 / 255.f, 1.f,
                             gl::kBlendNone));
        ASSERT_TRUE(
            gl::DrawTexture(t, gl::Rect{0, 0, 1, 1}, tex, gl::Rect{0, 0, 1, 1}, c.alpha, c.blend));
        std::vector<uint8_t> px = ReadAll(t, 1, 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(c.expect[i], px[i], 1.0)
                << "blend " << c.blend << " alpha " << c.alpha << " channel " << i;
    }
    gl::DeleteTarget(t);
    gl::DeleteTexture(tex);
}

TEST_F(PlatGlTest, StretchingSamplesNearestAndATargetCanDrawIntoItself)
{
    const int w = 4, h = 3;
    std::vector<uint8_t> pic = Corners(w, h);
    gl::Texture tex = gl::CreateTexture(w, h, pic.data());
    gl::Target t = gl::CreateTarget(3 * w, 3 * h);
    ASSERT_TRUE(gl::DrawTexture(t, gl::Rect{0, 0, 3 * w, 3 * h}, tex, gl::Rect{0, 0, w, h}, 1.f,
                                gl::kBlendNone));
    std::vector<uint8_t> px = ReadAll(t, 3 * w, 3 * h);
    for (int y = 0; y < 3 * h; ++y)
        for (int x = 0; x < 3 * w; ++x)
            ASSERT_EQ(0, std::memcmp(&px[((size_t)y * 3 * w + x) * 4],
                                     &pic[((size_t)(y / 3) * w + x / 3) * 4], 4))
                << x << "," << y;
    // Copy the top-left 6 x 3 block onto the bottom right, within one target.
    ASSERT_TRUE(gl::DrawTexture(t, gl::Rect{6, 6, 12, 9}, gl::GetTargetTexture(t),
                                gl::Rect{0, 0, 6, 3}, 1.f, gl::kBlendNone));
    std::vector<uint8_t> after = ReadAll(t, 3 * w, 3 * h);
    EXPECT_EQ(0, std::memcmp(&after[((size_t)6 * 12 + 6) * 4], &px[0], 4));
    EXPECT_EQ(0, std::memcmp(&after[((size_t)8 * 12 + 11) * 4], &px[((size_t)2 * 12 + 5) * 4], 4));
    gl::DeleteTarget(t);
    gl::DeleteTexture(tex);
}

TEST_F(PlatGlTest, OpaqueCopiesBetweenTargetsKeepEveryByte)
{
    const int w = 9, h = 7;
    std::vector<uint8_t> pic = Corners(w, h);
    for (size_t i = 0; i < pic.size(); i++)
        pic[i] = (uint8_t)(pic[i] ^ (i * 37)); // every byte its own value, alpha too
    gl::Texture tex = gl::CreateTexture(w, h, pic.data());
    gl::Target from = gl::CreateTarget(w, h);
    ASSERT_TRUE(gl::DrawTexture(from, gl::Rect{0, 0, w, h}, tex, gl::Rect{0, 0, w, h}, 1.f,
                                gl::kBlendNone));
    ASSERT_EQ(pic, ReadAll(from, w, h));
    const struct
    {
        gl::Rect src, dest;
    } cases[] = {
        {{0, 0, w, h}, {0, 0, w, h}}, // the whole picture
        {{1, 2, 5, 6}, {4, 0, 8, 4}}, // a part, moved
        {{0, 0, 3, 2}, {6, 5, 9, 7}}, // the top-left corner to the bottom right
    };
    for (const auto& c : cases)
    {
        gl::Target to = gl::CreateTarget(w, h);
        ASSERT_TRUE(
            gl::DrawTexture(to, c.dest, gl::GetTargetTexture(from), c.src, 1.f, gl::kBlendNone));
        std::vector<uint8_t> want(pic.size());
        for (size_t i = 3; i < want.size(); i += 4)
            want[i] = 255; // a new target is opaque black
        for (int y = 0; y < c.src.bottom - c.src.top; y++)
            std::memcpy(&want[((size_t)(c.dest.top + y) * w + c.dest.left) * 4],
                        &pic[((size_t)(c.src.top + y) * w + c.src.left) * 4],
                        (size_t)(c.src.right - c.src.left) * 4);
        EXPECT_EQ(want, ReadAll(to, w, h)) << c.dest.left << "," << c.dest.top;
        gl::DeleteTarget(to);
    }
    gl::DeleteTarget(from);
    gl::DeleteTexture(tex);
}

TEST_F(PlatGlTest, PresentShowsThePictureUprightAndScaled)
{
    const int w = 64, h = 48;
    std::vector<uint8_t> pic = Corners(w, h);
    for (size_t i = 3; i < pic.size(); i += 4)
        pic[i] = 255;
    gl::Texture tex = gl::CreateTexture(w, h, pic.data());
    gl::Target t = gl::CreateTarget(w, h);
    ASSERT_TRUE(
        gl::DrawTexture(t, gl::Rect{0, 0, w, h}, tex, gl::Rect{0, 0, w, h}, 1.f, gl::kBlendNone));
    gl::SetPresentCapture(true);
    unsigned swaps = GetSwapCount();
    ASSERT_TRUE(gl::Present(t));
    EXPECT_EQ(swaps + 1, GetSwapCount());
    const uint8_t* cap = nullptr;
    int cw = 0, ch = 0;
    ASSERT_TRUE(gl::GetPresentCapture(&cap, &cw, &ch));
    int px, py, pw, ph;
    GetPictureRect(&px, &py, &pw, &ph);
    ASSERT_GT(pw, 0);
    auto at = [&](int x, int y) { return cap + ((size_t)y * cw + x) * 4; };
    // Top-left of the picture is red, bottom-left blue, top-right green.
    EXPECT_EQ(255, at(px, py)[0]);
    EXPECT_EQ(0, at(px, py)[2]);
    EXPECT_EQ(255, at(px, py + ph - 1)[2]);
    EXPECT_EQ(0, at(px, py + ph - 1)[0]);
    EXPECT_EQ(255, at(px + pw - 1, py)[1]);
    gl::SetPresentCapture(false);
    gl::DeleteTarget(t);
    gl::DeleteTexture(tex);
}

// The engine's frame: the clean back page copied over the work page, sprites
// and a text box drawn into it, the work page copied to the screen and the
// screen presented. A frame that gives the screen the picture the window
// shows already swaps nothing, until the window asks to be drawn again.
TEST_F(PlatGlTest, APresentOfThePictureTheWindowShowsIsLeftOut)
{
    const int w = 32, h = 24;
    std::vector<uint8_t> spritePx = Corners(8, 6), textPx = Corners(4, 4);
    gl::Texture sprite = gl::CreateTexture(8, 6, spritePx.data());
    gl::Target back = gl::CreateTarget(w, h), work = gl::CreateTarget(w, h),
               screen = gl::CreateTarget(w, h);
    ASSERT_TRUE(sprite && back && work && screen);
    ASSERT_TRUE(gl::Fill(back, gl::Rect{0, 0, w, h}, 0.2f, 0.6f, 0.3f, 1.f, gl::kBlendNone));
    const gl::Rect full{0, 0, w, h};
    struct Frame
    {
        const char* what;
        int spriteX;
        uint8_t textByte;
        bool presented;
    } frames[] = {
        {"the first frame", 3, 10, true},
        {"the same frame again", 3, 10, false},
        {"once more", 3, 10, false},
        {"the sprite moved", 4, 10, true},
        {"the same as the last", 4, 10, false},
        {"the text box changed", 4, 11, true},
        {"the text box as before", 4, 11, false},
    };
    gl::SetPresentCapture(true);
    for (const Frame& f : frames)
    {
        ASSERT_TRUE(
            gl::DrawTexture(work, full, gl::GetTargetTexture(back), full, 1.f, gl::kBlendNone));
        ASSERT_TRUE(gl::DrawTexture(work, gl::Rect{f.spriteX, 2, f.spriteX + 8, 8}, sprite,
                                    gl::Rect{0, 0, 8, 6}, 1.f, gl::kBlendAlpha));
        // A text box: a new texture of its bytes each frame.
        textPx[0] = f.textByte;
        gl::Texture text = gl::CreateTexture(4, 4, textPx.data());
        ASSERT_TRUE(gl::DrawTexture(work, gl::Rect{20, 10, 24, 14}, text, gl::Rect{0, 0, 4, 4}, 1.f,
                                    gl::kBlendPremultiplied));
        gl::DeleteTexture(text);
        ASSERT_TRUE(
            gl::DrawTexture(screen, full, gl::GetTargetTexture(work), full, 1.f, gl::kBlendNone));
        const unsigned swaps = GetSwapCount();
        ASSERT_TRUE(gl::Present(screen)) << f.what;
        EXPECT_EQ(swaps + (f.presented ? 1 : 0), GetSwapCount()) << f.what;
        // What the window shows is the frame's picture either way.
        const uint8_t* cap = nullptr;
        int cw = 0, ch = 0, px, py, pw, ph;
        ASSERT_TRUE(gl::GetPresentCapture(&cap, &cw, &ch));
        GetPictureRect(&px, &py, &pw, &ph);
        if (pw == w && ph == h)
        {
            std::vector<uint8_t> shown;
            for (int y = 0; y < h; ++y)
                shown.insert(shown.end(), cap + ((size_t)(py + y) * cw + px) * 4,
                             cap + ((size_t)(py + y) * cw + px + w) * 4);
            std::vector<uint8_t> drawn = ReadAll(screen, w, h);
            for (size_t i = 3; i < drawn.size(); i += 4)
                drawn[i] = shown[i]; // the window's alpha is its own
            EXPECT_EQ(drawn, shown) << f.what;
        }
    }
    gl::SetPresentCapture(false);
    // Drawing the same picture another way still presents (keys follow the
    // drawing, not the pixels); asking the window to be drawn again does too.
    unsigned swaps = GetSwapCount();
    ASSERT_TRUE(gl::Fill(screen, gl::Rect{0, 0, 1, 1}, 0.f, 0.f, 0.f, 0.f, gl::kBlendAlpha));
    ASSERT_TRUE(gl::Present(screen));
    EXPECT_EQ(swaps + 1, GetSwapCount());
    ASSERT_TRUE(gl::Present(screen));
    EXPECT_EQ(swaps + 1, GetSwapCount());
    int dw = 0, dh = 0;
    GetDrawableSize(&dw, &dh);
    ASSERT_TRUE(SetGameWindowSize(dw, dh)); // a size event, even to the same size
    ASSERT_TRUE(gl::Present(screen));
    EXPECT_EQ(swaps + 2, GetSwapCount());
    // Another target presented, then this one again: both swap.
    ASSERT_TRUE(gl::Present(back));
    ASSERT_TRUE(gl::Present(screen));
    EXPECT_EQ(swaps + 4, GetSwapCount());
    gl::DeleteTarget(screen);
    gl::DeleteTarget(work);
    gl::DeleteTarget(back);
    gl::DeleteTexture(sprite);
}

TEST_F(PlatGlTest, ALargerWindowShowsThePictureScaledInTheMiddle)
{
    // A shown window made wider than the picture; the suite's window after.
    const int w = 64, h = 48;
    ASSERT_NO_FATAL_FAILURE(OpenShownWindow(w, h, 160, 90));
    if (IsSkipped())
        return;
    gl::Target t = gl::CreateTarget(w, h);
    ASSERT_TRUE(gl::Fill(t, gl::Rect{0, 0, w, h}, 1.f, 1.f, 1.f, 1.f, gl::kBlendNone));
    ASSERT_TRUE(gl::Fill(t, gl::Rect{0, 0, w / 2, h / 2}, 1.f, 0.f, 0.f, 1.f, gl::kBlendNone));
    // The window system may take a moment to give the window its new size.
    for (int i = 0; i < 20; ++i)
    {
        PumpGameWindowEvents();
        gl::Present(t);
        SleepMs(20);
    }
    gl::SetPresentCapture(true);
    ASSERT_TRUE(gl::Present(t));
    const uint8_t* cap = nullptr;
    int cw = 0, ch = 0, px, py, pw, ph;
    ASSERT_TRUE(gl::GetPresentCapture(&cap, &cw, &ch));
    GetPictureRect(&px, &py, &pw, &ph);
    gl::SetPresentCapture(false);
    gl::DeleteTarget(t);
    SetUpTestSuite();
    ASSERT_TRUE(s_bGl);
    if (cw == w && ch == h)
        GTEST_SKIP() << "the window kept its size";
    EXPECT_EQ(pw * h, ph * w) << cw << "x" << ch << " picture " << px << "," << py << " " << pw
                              << "x" << ph; // aspect kept
    auto at = [&](int x, int y) { return cap + ((size_t)y * cw + x) * 4; };
    // Red top-left quarter of the picture, white elsewhere, black bars around.
    EXPECT_EQ(255, at(px + pw / 8, py + ph / 8)[0]);
    EXPECT_EQ(0, at(px + pw / 8, py + ph / 8)[1]);
    EXPECT_EQ(255, at(px + pw * 7 / 8, py + ph * 7 / 8)[1]);
    EXPECT_EQ(255, at(px + pw / 8, py + ph * 7 / 8)[2]);
    // Every pixel outside the picture is black.
    int lit = 0;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            if ((x < px || x >= px + pw || y < py || y >= py + ph) &&
                (at(x, y)[0] | at(x, y)[1] | at(x, y)[2]) != 0)
                lit++;
    EXPECT_EQ(0, lit);
}

// A picture of varied pixels (a hash of place and seed), so a filtered
// present shows any texel out of place.
std::vector<uint8_t> Noise(int w, int h, uint32_t seed, bool opaque)
{
    std::vector<uint8_t> px((size_t)w * h * 4);
    for (size_t i = 0; i < px.size(); ++i)
    {
        uint32_t v = (uint32_t)i * 2654435761u ^ seed * 40503u;
        v ^= v >> 13;
        v *= 0x5bd1e995u;
        px[i] = (uint8_t)(v >> 24);
        if (opaque && i % 4 == 3)
            px[i] = 255;
    }
    return px;
}

// A scaled present draws again only where the picture differs from the one
// the window shows; what the window shows is byte for byte what a present
// of the whole picture gives. The engine's frame as before: the back page
// (itself made from a picture and drawn into) copied over the work page,
// drawings into it, the work page copied to the screen, the screen shown.
TEST_F(PlatGlTest, APresentOfOnlyTheChangedPartsShowsWhatAWholeOneWould)
{
    const int w = 64, h = 48;
    // 133x100 in the middle: not a whole scale.
    ASSERT_NO_FATAL_FAILURE(OpenShownWindow(w, h, 150, 100));
    if (IsSkipped())
        return;
    const gl::Rect full{0, 0, w, h};
    std::vector<uint8_t> field = Noise(w, h, 1, true), spritePx = Noise(8, 6, 2, false);
    gl::Texture fieldTex = gl::CreateTexture(w, h, field.data());
    gl::Texture sprite = gl::CreateTexture(8, 6, spritePx.data());
    gl::Target back = gl::CreateTarget(w, h), work = gl::CreateTarget(w, h),
               screen = gl::CreateTarget(w, h);
    ASSERT_TRUE(fieldTex && sprite && back && work && screen);
    ASSERT_TRUE(gl::DrawTexture(back, full, fieldTex, full, 1.f, gl::kBlendNone));
    ASSERT_TRUE(gl::Fill(back, gl::Rect{10, 10, 30, 20}, 0.9f, 0.1f, 0.4f, 0.5f, gl::kBlendAlpha));
    // The window system may take a moment to give the window its new size.
    int dw = 0, dh = 0, px, py, pw, ph;
    for (int i = 0; i < 20; ++i)
    {
        PumpGameWindowEvents();
        gl::Present(back);
        SleepMs(20);
    }
    GetDrawableSize(&dw, &dh);
    GetPictureRect(&px, &py, &pw, &ph);
    if (pw == w && ph == h)
    {
        SetUpTestSuite();
        GTEST_SKIP() << "the window kept its size";
    }
    gl::SetPresentCapture(true);

    enum Change
    {
        kNone,
        kBackFilled,   // the back page drawn into
        kScreenFilled, // drawn into the screen after its copy
        kForeign,      // other code drew into the work page
        kRedraw        // the window asked to be drawn again
    };
    struct Frame
    {
        const char* what;
        std::vector<gl::Rect> sprites; // into the work page, blended
        uint8_t textByte;              // a text box at 40,30 of these bytes
        Change change;
        bool partial;
    } frames[] = {
        {"the first frame (its back page shown before)", {{3, 2, 11, 8}}, 10, kNone, true},
        {"a sprite moved", {{4, 3, 12, 9}}, 10, kNone, true},
        {"the text box changed", {{4, 3, 12, 9}}, 11, kNone, true},
        {"sprites at the picture's edges",
         {{4, 3, 12, 9}, {0, 0, 8, 6}, {56, 42, 64, 48}},
         11,
         kNone,
         true},
        {"a sprite fewer, one stretched", {{4, 3, 12, 9}, {50, 20, 66, 32}}, 11, kNone, true},
        {"the back page drawn into", {{4, 3, 12, 9}, {50, 20, 66, 32}}, 11, kBackFilled, true},
        {"drawn into the screen after its copy", {{4, 3, 12, 9}}, 12, kScreenFilled, true},
        {"a foreign drawing into the work page", {{4, 3, 12, 9}}, 12, kForeign, false},
        {"the frame after it (the window's picture unknown)", {{5, 3, 13, 9}}, 12, kNone, false},
        {"and the next", {{5, 3, 13, 9}}, 13, kNone, true},
        {"the window asked to be drawn again", {{5, 3, 13, 9}}, 12, kRedraw, false},
        {"the frame after that", {{5, 4, 13, 10}}, 13, kNone, true},
    };
    for (const Frame& f : frames)
    {
        if (f.change == kBackFilled)
        {
            ASSERT_TRUE(
                gl::Fill(back, gl::Rect{30, 40, 34, 44}, 0.f, 1.f, 0.f, 1.f, gl::kBlendNone));
        }
        ASSERT_TRUE(
            gl::DrawTexture(work, full, gl::GetTargetTexture(back), full, 1.f, gl::kBlendNone));
        for (const gl::Rect& r : f.sprites)
            ASSERT_TRUE(
                gl::DrawTexture(work, r, sprite, gl::Rect{0, 0, 8, 6}, 1.f, gl::kBlendAlpha));
        std::vector<uint8_t> textPx = Noise(4, 4, f.textByte, false);
        gl::Texture text = gl::CreateTexture(4, 4, textPx.data());
        ASSERT_TRUE(gl::DrawTexture(work, gl::Rect{40, 30, 44, 34}, text, gl::Rect{0, 0, 4, 4}, 1.f,
                                    gl::kBlendPremultiplied));
        gl::DeleteTexture(text);
        if (f.change == kForeign)
        {
            ASSERT_TRUE(gl::BindTarget(work));
            ASSERT_TRUE(
                gl::Fill(work, gl::Rect{20, 20, 22, 22}, 1.f, 1.f, 1.f, 1.f, gl::kBlendNone));
        }
        ASSERT_TRUE(
            gl::DrawTexture(screen, full, gl::GetTargetTexture(work), full, 1.f, gl::kBlendNone));
        if (f.change == kScreenFilled)
        {
            ASSERT_TRUE(
                gl::Fill(screen, gl::Rect{60, 0, 64, 4}, 0.f, 0.f, 1.f, 0.7f, gl::kBlendAlpha));
        }
        if (f.change == kRedraw)
        {
            ASSERT_TRUE(SetGameWindowSize(dw, dh));
        }

        ASSERT_TRUE(gl::Present(screen)) << f.what;
        const gl::Rect drawn = gl::GetPresentedRect();
        const bool whole =
            drawn.left == 0 && drawn.top == 0 && drawn.right == dw && drawn.bottom == dh;
        EXPECT_EQ(f.partial, !whole) << f.what;
        const uint8_t* cap = nullptr;
        int cw = 0, ch = 0;
        ASSERT_TRUE(gl::GetPresentCapture(&cap, &cw, &ch));
        std::vector<uint8_t> shown(cap, cap + (size_t)cw * ch * 4);
        // The same picture presented whole: the window asked to be drawn again.
        ASSERT_TRUE(SetGameWindowSize(dw, dh));
        ASSERT_TRUE(gl::Present(screen));
        ASSERT_TRUE(gl::GetPresentCapture(&cap, &cw, &ch));
        std::vector<uint8_t> whole2(cap, cap + (size_t)cw * ch * 4);
        ASSERT_EQ(whole2.size(), shown.size()) << f.what;
        size_t differ = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            differ += shown[i] != whole2[i];
        EXPECT_EQ(0u, differ) << f.what;
        for (size_t i = 0; i < shown.size() && differ; ++i)
            if (shown[i] != whole2[i])
            {
            }
    }
    gl::SetPresentCapture(false);
    SetUpTestSuite();
    ASSERT_TRUE(s_bGl);
}

TEST_F(PlatGlTest, SizesAboveTheMaximumAreRefusedAndStaleHandlesIgnored)
{
    EXPECT_GE(gl::MaxTextureSize(), 1024);
    gl::SetMaxTextureSizeLimit(32);
    EXPECT_EQ(32, gl::MaxTextureSize());
    EXPECT_EQ(0u, gl::CreateTexture(33, 8, nullptr));
    EXPECT_EQ(0u, gl::CreateTarget(8, 33));
    EXPECT_EQ(0u, gl::CreateTexture(0, 8, nullptr));
    gl::Texture tex = gl::CreateTexture(32, 32, nullptr);
    EXPECT_NE(0u, tex);
    gl::SetMaxTextureSizeLimit(0);
    gl::DeleteTexture(tex);
    gl::DeleteTexture(tex);
    uint8_t px[4] = {1, 2, 3, 4};
    EXPECT_FALSE(gl::UploadTexture(tex, px));
    gl::Target t = gl::CreateTarget(2, 2);
    gl::Texture inner = gl::GetTargetTexture(t);
    gl::DeleteTexture(inner); // owned by the target: ignored
    EXPECT_TRUE(gl::GetTextureSize(inner, nullptr, nullptr));
    gl::DeleteTarget(t);
    EXPECT_FALSE(gl::GetTextureSize(inner, nullptr, nullptr));
    EXPECT_FALSE(gl::Fill(t, gl::Rect{0, 0, 1, 1}, 1, 1, 1, 1, gl::kBlendNone));
}

} // namespace
