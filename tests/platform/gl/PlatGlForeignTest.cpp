// Foreign pixel drawing into a target (the font renderer's fixed-function
// calls): the bracket keeps the picture exact, refuses what it cannot take,
// and puts every state back for the calls that follow.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gl/PlatGl.h"
#include "platform/window/PlatWindow.h"
#include "tests/platform/gl/PlatGlTestUtil.h"

namespace
{

using namespace plat;

class PlatGlForeignTest : public GlWindowFixture
{
protected:
    void SetUpGl() override
    {
        ASSERT_TRUE(gl::HasForeignDrawing()) << "the context refuses fixed-function drawing";
    }
};

// Every pixel different and the picture asymmetric both ways; alpha varies.
std::vector<uint8_t> Ramp(int w, int h)
{
    std::vector<uint8_t> px((size_t)w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t* p = &px[((size_t)y * w + x) * 4];
            p[0] = (uint8_t)(x * 7);
            p[1] = (uint8_t)(y * 11);
            p[2] = (uint8_t)(x * y);
            p[3] = (uint8_t)(255 - x - y);
        }
    return px;
}

TEST_F(PlatGlForeignTest, BracketKeepsThePictureExactAndRefusesWhatItCannotTake)
{
    const int w = 23, h = 17;
    std::vector<uint8_t> pic = Ramp(w, h);
    gl::Texture tex = gl::CreateTexture(w, h, pic.data());
    gl::Target t = gl::CreateTarget(w, h);
    gl::Target other = gl::CreateTarget(5, 5);
    ASSERT_TRUE(tex && t && other);
    ASSERT_TRUE(
        gl::DrawTexture(t, gl::Rect{0, 0, w, h}, tex, gl::Rect{0, 0, w, h}, 1.f, gl::kBlendNone));

    gl::EndForeignDrawing(); // nothing open: harmless
    EXPECT_FALSE(gl::BeginForeignDrawing(0));
    EXPECT_FALSE(gl::BeginForeignDrawing(tex + 1000));
    ASSERT_TRUE(gl::BeginForeignDrawing(t));
    EXPECT_TRUE(gl::IsForeignDrawingOpen());
    EXPECT_FALSE(gl::BeginForeignDrawing(other)); // one at a time
    gl::SetForeignColor(1.f, 0.f, 0.f, 1.f);
    gl::SetForeignRasterPos(-50, 400); // off the target: nothing drawn with it
    gl::EndForeignDrawing();
    EXPECT_FALSE(gl::IsForeignDrawingOpen());
    EXPECT_EQ(pic, ReadAll(t, w, h)); // turned over and back, bit for bit

    // Another size next time; the target deleted while open is left alone.
    ASSERT_TRUE(gl::BeginForeignDrawing(other));
    gl::DeleteTarget(other);
    gl::EndForeignDrawing();
    EXPECT_FALSE(gl::IsForeignDrawingOpen());
    ASSERT_TRUE(gl::BeginForeignDrawing(t));
    gl::EndForeignDrawing();
    EXPECT_EQ(pic, ReadAll(t, w, h));
    gl::DeleteTarget(t);
    gl::DeleteTexture(tex);
}

TEST_F(PlatGlForeignTest, CallsAfterTheBracketAreExact)
{
    const int w = 16, h = 12;
    gl::Target t = gl::CreateTarget(w, h);
    ASSERT_NE(0u, t);
    ASSERT_TRUE(gl::BeginForeignDrawing(t));
    gl::SetForeignColor(0.25f, 0.5f, 0.75f, 0.5f);
    gl::SetForeignRasterPos(3, 4);
    gl::EndForeignDrawing();

    // An opaque fill, a half-transparent fill and an upload drawn 1:1.
    ASSERT_TRUE(gl::Fill(t, gl::Rect{0, 0, 4, 4}, 10 / 255.f, 20 / 255.f, 200 / 255.f, 1.f,
                         gl::kBlendNone));
    ASSERT_TRUE(gl::Fill(t, gl::Rect{4, 0, 8, 4}, 1.f, 1.f, 1.f, 0.5f, gl::kBlendAlpha));
    std::vector<uint8_t> pic = Ramp(4, 3);
    gl::Texture tex = gl::CreateTexture(4, 3, nullptr);
    ASSERT_NE(0u, tex);
    ASSERT_TRUE(gl::UploadTexture(tex, pic.data()));
    ASSERT_TRUE(
        gl::DrawTexture(t, gl::Rect{8, 5, 12, 8}, tex, gl::Rect{0, 0, 4, 3}, 1.f, gl::kBlendNone));

    std::vector<uint8_t> px = ReadAll(t, w, h);
    auto at = [&](int x, int y)
    { return std::vector<uint8_t>(&px[(y * w + x) * 4], &px[(y * w + x) * 4] + 4); };
    EXPECT_EQ((std::vector<uint8_t>{10, 20, 200, 255}), at(1, 1));
    EXPECT_NEAR(128, at(5, 1)[0], 1);
    EXPECT_NEAR(128, at(5, 1)[2], 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(std::vector<uint8_t>(&pic[(y * 4 + x) * 4], &pic[(y * 4 + x) * 4] + 4),
                      at(8 + x, 5 + y))
                << x << "," << y;
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), at(15, 11)); // untouched
    gl::DeleteTexture(tex);
    gl::DeleteTarget(t);
}

} // namespace
