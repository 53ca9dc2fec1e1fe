/*
 * Checks the state that engine objects hold by themselves: flags and validity, the unset marker of
 * a location, and what a visual's Init resets or keeps. The engines here are constructed but never
 * started, which is enough to serve as an owner. Time and the clock function are statics shared by
 * the whole process, so a test that replaces the clock puts it back.
 */
#include "kel32/Kel.h"
#include "kel32/Visual.h"
#include "platform/PlatTime.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(KelObj, LifeCycleAndFlags)
{
    CKel kel;
    CKelObj obj(&kel, 7, 0x10);
    EXPECT_TRUE(obj.IsValid());
    EXPECT_EQ(0, obj.GetType());
    EXPECT_TRUE(obj.Init());
    obj.SetFlag(0x3);
    EXPECT_EQ(0x13u, obj.GetFlags());
    // One shared bit is enough: 0x2 is set, 0x100 is not, and the answer is still true.
    EXPECT_TRUE(obj.IsFlagSet(0x2 | 0x100));
    EXPECT_FALSE(obj.IsFlagSet(0x100));
    // 0x13 without 0x11 leaves 0x2.
    obj.ClearFlag(0x11);
    EXPECT_EQ(0x2u, obj.GetFlags());

    // A null engine or the id 0xFFFFFFFF is each enough to make an object invalid.
    EXPECT_FALSE(CKelObj(nullptr, 7, 0).IsValid());
    EXPECT_FALSE(CKelObj(&kel, 0xFFFFFFFF, 0).IsValid());
}

TEST(KelObj, EngineConstructionResetsClock)
{
    // Set to values other than zero, so that the constructor's reset can be seen.
    CKelObj::s_timeCur = 500;
    CKelObj::s_timeDelta = 20;
    CKel kel;
    EXPECT_EQ(0u, CKelObj::GetTime());
    EXPECT_EQ(0u, CKel::GetDeltaTime());
}

TEST(Location, UnsetUntilDrawn)
{
    CLocation loc;
    EXPECT_FALSE(loc.IsValid());
    EXPECT_EQ(KEL_UNSET, loc.m_rc.left);
    // The rectangle includes its right and bottom edges: 19 - 10 + 1 = 10 wide, 24 - 20 + 1 = 5
    // high.
    loc.Set(10, 20, RECT{10, 20, 19, 24});
    EXPECT_TRUE(loc.IsValid());
    EXPECT_EQ(10, loc.m_nWidth);
    EXPECT_EQ(5, loc.m_nHeight);
    loc.Init();
    EXPECT_TRUE(loc.IsValid());
    loc.Term();
    EXPECT_FALSE(loc.IsValid());
    EXPECT_EQ(KEL_UNSET, loc.m_rc.left);
}

TEST(Visual, ConstructionDefaults)
{
    CVisual v;
    EXPECT_EQ(KEL_UNSET, v.GetX());
    EXPECT_FALSE(v.HasClipRect());
    EXPECT_EQ(128, v.GetAlphaValue());
    EXPECT_EQ(0u, v.GetDrawFlags());
    EXPECT_EQ(nullptr, v.GetReColor());
    EXPECT_EQ(0u, v.GetCustomBlitFlags());
    DWORD size = 0;
    std::memcpy(&size, v.GetCustomBlitFx(), sizeof(size));
    EXPECT_EQ(100u, size);
    EXPECT_FALSE(v.IsVisible());
}

TEST(Visual, InitResetsDrawStateButKeepsAlphaAndClip)
{
    CKel kel;
    CVisual v(&kel, 3, 0);
    v.SetAlphaValue(40);
    v.SetClipRect(0, 35, 1023, 635);
    v.SetDrawFlags(DRAWFLAG_HIDDEN | DRAWFLAG_BLINK);
    v.SetAdj(4, 5);
    v.SetBlinkPeriod(200);
    v.SetBlinkTime(70);
    v.SetRleInfo(3, 9, nullptr);
    v.GetDrawLocation().Set(1, 1, RECT{0, 0, 1, 1});

    EXPECT_TRUE(v.Init(100, 200));
    EXPECT_EQ(100, v.GetX());
    EXPECT_EQ(200, v.GetY());
    EXPECT_EQ(0, v.GetAdjX());
    EXPECT_EQ(0u, v.GetDrawFlags());
    EXPECT_EQ(50, v.GetBlinkPeriod());
    EXPECT_EQ(0u, v.GetBlinkTime());
    EXPECT_EQ(1, v.GetRleBlitType());
    EXPECT_FALSE(v.ExistRleInfo());
    EXPECT_FALSE(v.IsVisible());
    // These two outlive Init, so a visual that is used again carries its old alpha and clip until
    // they are set anew.
    EXPECT_EQ(40, v.GetAlphaValue());
    EXPECT_TRUE(v.HasClipRect());
    EXPECT_EQ(635, v.GetClipRect().bottom);

    // KEL_UNSET as the left edge switches clipping off.
    v.SetClipRect(KEL_UNSET, 0, 0, 0);
    EXPECT_FALSE(v.HasClipRect());

    v.Term();
    EXPECT_EQ(KEL_UNSET, v.GetX());
}

TEST(Visual, InitWithEngineSetsDrawFlagsLast)
{
    CKel kel;
    CVisual v;
    EXPECT_TRUE(v.Init(&kel, 12, 5, 6, DRAWFLAG_ALPHA, OBJFLAG_WORLD));
    EXPECT_EQ(&kel, v.GetKel());
    EXPECT_EQ(12u, v.GetID());
    EXPECT_EQ((DWORD)OBJFLAG_WORLD, v.GetFlags());
    EXPECT_EQ((DWORD)DRAWFLAG_ALPHA, v.GetDrawFlags());
    EXPECT_EQ(5, v.GetX());
}

TEST(Visual, PositionAndDrawFlagOperations)
{
    CVisual v;
    v.Init(0, 0);
    v.AddPos(3, 4);
    v.AddX(10);
    v.SubY(1);
    EXPECT_EQ(13, v.GetX());
    EXPECT_EQ(3, v.GetY());
    v.SetDrawFlag(DRAWFLAG_HIDDEN | DRAWFLAG_ALPHA);
    // Each bit flips by itself: HIDDEN was on and goes off, MIRROR comes on, ALPHA is not named
    // and stays.
    v.ToggleDrawFlag(DRAWFLAG_HIDDEN | DRAWFLAG_MIRROR);
    EXPECT_EQ((DWORD)(DRAWFLAG_ALPHA | DRAWFLAG_MIRROR), v.GetDrawFlags());
    EXPECT_TRUE(v.IsDrawFlagSet(DRAWFLAG_HIDDEN | DRAWFLAG_MIRROR));
    v.ClearDrawFlag(DRAWFLAG_MIRROR);
    EXPECT_FALSE(v.IsDrawFlagSet(DRAWFLAG_HIDDEN | DRAWFLAG_MIRROR));
}

TEST(Visual, FixedStartsWithTwoDraws)
{
    CFixed f;
    EXPECT_TRUE(f.Init(1, 2));
    EXPECT_EQ(2, f.GetDrawCount());
    f.DecDrawCount();
    EXPECT_EQ(1, f.GetDrawCount());
}

TEST(KelObj, ClockIsTheTickCountUnlessReplaced)
{
    plat::SetManualClock(true, 1234);
    CKelObj::SetClock(nullptr);
    EXPECT_EQ(1234u, CKelObj::ReadClock());
    CKelObj::SetClock([]() -> DWORD { return 77; });
    EXPECT_EQ(77u, CKelObj::ReadClock());
    CKelObj::SetClock(nullptr);
    plat::SetManualClock(false);
}
