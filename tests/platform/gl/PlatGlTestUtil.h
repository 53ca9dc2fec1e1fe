// Shared by the OpenGL service tests: one hidden 64x48 window with a context
// for the whole suite, and reading a target back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gl/PlatGl.h"
#include "platform/window/PlatWindow.h"

class GlWindowFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        plat::GameWindowSettings s;
        s.logicalWidth = 64;
        s.logicalHeight = 48;
        s.hidden = true;
        s.ignoreHeadless = true;
        s_nOpen = plat::OpenGameWindow(s);
        if (s_nOpen == plat::kWindowOk)
            s_bGl = plat::gl::Init();
    }
    static void TearDownTestSuite()
    {
        plat::gl::Term();
        plat::CloseGameWindow();
    }
    // Skips where no context can be made; then the suite's own set-up.
    void SetUp() override
    {
        RequireContext();
        if (!IsSkipped() && !HasFatalFailure())
            SetUpGl();
    }
    virtual void SetUpGl() {}

    static inline int s_nOpen = -1;
    static inline bool s_bGl = false;

private:
    void RequireContext()
    {
        if (s_nOpen != plat::kWindowOk)
            GTEST_SKIP() << "no OpenGL context can be made here: " << plat::GetGameWindowError();
        ASSERT_TRUE(s_bGl) << plat::gl::GetError();
    }
};

inline std::vector<uint8_t> ReadAll(plat::gl::Target t, int w, int h)
{
    std::vector<uint8_t> px((size_t)w * h * 4, 0xEE);
    EXPECT_TRUE(plat::gl::ReadPixels(t, plat::gl::Rect{0, 0, w, h}, px.data(), w * 4));
    return px;
}
