// The engine-drawn controls: sizes, frames, the slider's thumb sprite and the
// sprite button's fades, on the memory device with a hand-driven clock.
#include <gtest/gtest.h>

#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Sprite.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "tests/kel32/KelTestUtil.h"

namespace
{

int DoNothing(CDynamic*)
{
    return 0;
}

class GuiKel : public keltest::KelFixture
{
protected:
    void SetUp() override
    {
        keltest::KelFixture::SetUp();
        // One odd and one even width, so that the rounding of the centre shows: around x 500, 101
        // pixels run from 450 to 550 and 100 pixels from 450 to 549.
        MakeSet("ODD", 101, 40);
        MakeSet("EVEN", 100, 40);
        m_gui.Init(nullptr, nullptr);
    }
    void TearDown() override
    {
        m_gui.Term();
        keltest::KelFixture::TearDown();
    }
    // Adds images 1 to 4 of one size, the frames a control picks from. A failed ASSERT ends this
    // helper but not SetUp, which goes on to the next set.
    void MakeSet(const char* name, int w, int h)
    {
        for (int i = 1; i <= 4; i++)
            ASSERT_NE(nullptr, m_kel->GetImageMgr()->AddImage(w, h, name, i, 0));
    }
    // The cast is unchecked, so c must have been through a successful Init and still hold its
    // sprite.
    CSprite* SpriteOf(const CVekGuiKel32SpriteButtonCtrl* c)
    {
        return static_cast<CSprite*>(c->GetSprite());
    }
    CVekGuiMgr m_gui;
};

TEST_F(GuiKel, ExactlyTheImageSizeAroundTheCentre)
{
    struct Row
    {
        const char* set;
        RECT rc;
        // The right and bottom edges belong to the control. The centre matches half the sum of the
        // edges, cut to an integer: (280 + 319) / 2 gives 299 although Init was given 300, and
        // (450 + 549) / 2 gives 499.
        int cx, cy;
    } rows[] = {{"ODD", {450, 280, 550, 319}, 500, 299}, {"EVEN", {450, 280, 549, 319}, 499, 299}};
    for (const Row& r : rows)
    {
        CVekGuiKel32ButtonCtrl b;
        ASSERT_TRUE(b.Init(1, 500, 300, 7, m_kel, r.set, 0, 0));
        CVekGuiKel32RadioCtrl c;
        ASSERT_TRUE(c.Init(2, 500, 300, 0, 7, m_kel, r.set, 0, 0));
        CVekGuiKel32SpriteButtonCtrl s;
        ASSERT_TRUE(s.Init(3, 500, 300, 0, 7, m_kel, r.set, 0));
        for (const CVekGuiCtrl* ctrl : {(CVekGuiCtrl*)&b, (CVekGuiCtrl*)&c, (CVekGuiCtrl*)&s})
        {
            const RECT& got = ctrl->GetRect();
            EXPECT_EQ(r.rc.left, got.left) << r.set;
            EXPECT_EQ(r.rc.top, got.top);
            EXPECT_EQ(r.rc.right, got.right);
            EXPECT_EQ(r.rc.bottom, got.bottom);
            EXPECT_EQ(r.cx, ctrl->GetCenterX());
            EXPECT_EQ(r.cy, ctrl->GetCenterY());
        }
    }
    CVekGuiKel32ButtonCtrl b;
    EXPECT_FALSE(b.Init(1, 0, 0, 7, m_kel, "NONE", 0, 0));
    EXPECT_FALSE(b.Init(1, 0, 0, 7, nullptr, "ODD", 0, 0));
    EXPECT_FALSE(b.IsValid());
    EXPECT_FALSE(m_gui.AddControl(&b, false));
}

TEST_F(GuiKel, FrameChoice)
{
    CVekGuiKel32ButtonCtrl b;
    ASSERT_TRUE(b.Init(1, 50, 50, 7, m_kel, "ODD", 0, 0));
    EXPECT_EQ(1, b.GetFrame());
    b.SetHilited();
    EXPECT_EQ(4, b.GetFrame());
    // The press wins over the hilite set before it: 2 and not 4.
    b.OnLButtonDown(0, 0, 0);
    EXPECT_EQ(2, b.GetFrame());
    b.SetDisabled();
    EXPECT_EQ(3, b.GetFrame());
    b.ClearDisabled();
    b.ClearHilited();
    b.ChangeFocus(false);
    b.SetFlashing(1000, 0);
    // Sets the lit phase by hand instead of running the clock to it. Hover hilite and focus were
    // cleared just before, so frame 4 can come from the flash alone.
    b.SetFlag(VEKGUI_FLASHHILITE);
    EXPECT_EQ(4, b.GetFrame());
    // Pressed stops the flashing when drawn.
    b.ChangeFocus(true);
    b.Draw();
    EXPECT_FALSE(b.IsFlashing());

    CVekGuiKel32RadioCtrl c;
    ASSERT_TRUE(c.Init(2, 50, 50, 0, 7, m_kel, "ODD", 0, 0));
    c.SetState(1);
    EXPECT_EQ(2, c.GetFrame());
    c.SetDisabled();
    EXPECT_EQ(3, c.GetFrame());
    c.SetState(0);
    EXPECT_EQ(3, c.GetFrame());
    // Without an engine the click sound fails, other kinds do nothing.
    CVekGuiKel32RadioCtrl bare;
    EXPECT_FALSE(bare.PlayGuiSound(VEKGUI_SOUND_CLICK));
    EXPECT_TRUE(bare.PlayGuiSound(VEKGUI_SOUND_HOVER));
}

TEST_F(GuiKel, SliderThumbSpriteFollowsAndGoesWithTerm)
{
    m_logics->AddLogic(&DoNothing, "DoNothing", 0);
    CVekGuiKel32SliderCtrl s;
    ASSERT_TRUE(s.Init(1, -1, -1, -1, m_kel, "EVEN", 200, 50, 100, 50, 0, 10, 0, 150, 50, false,
                       nullptr, 0, 0));
    // A reversed track still covers its points.
    EXPECT_EQ(50, s.GetRect().left);
    // Half the 100-pixel thumb sticks out past each end of the track: 100 - 50 = 50 on the left,
    // 200 + 50 = 250 on the right.
    EXPECT_EQ(250, s.GetRect().right);
    EXPECT_EQ(200, s.GetThumbX());
    s.Draw();
    CDynamic* thumb = s.GetThumbSprite();
    ASSERT_NE(nullptr, thumb);
    EXPECT_EQ(1, static_cast<CSprite*>(thumb)->GetImageIndex());
    s.SetVal(10);
    s.Draw();
    EXPECT_EQ(thumb, s.GetThumbSprite());
    // The eleven values share the 101 points of the track. 1010 / 11 is cut to 91, so the highest
    // value has its thumb at 109 and not at the end, 100.
    EXPECT_EQ(109, thumb->GetX()); // 200 - 10 * 101 / 11
    EXPECT_EQ(1, m_mgr->GetNumDynamics());
    s.Term();
    EXPECT_EQ(0, m_mgr->GetNumDynamics());
}

TEST_F(GuiKel, TwoSpriteButtonsRegisterTheLogicOnce)
{
    int before = m_logics->GetNumLogics();
    CVekGuiKel32SpriteButtonCtrl a, b;
    ASSERT_TRUE(a.Init(1, 50, 50, 0, 7, m_kel, "ODD", 0));
    ASSERT_TRUE(b.Init(2, 90, 50, 0, 8, m_kel, "ODD", 0));
    EXPECT_EQ(before + 1, m_logics->GetNumLogics());
    EXPECT_NE(nullptr, m_logics->GetLogic(VEKGUI_SPRITEBUTTON_LOGIC));
    EXPECT_EQ(2u, SpriteOf(&b)->GetID());
}

TEST_F(GuiKel, FadeInThenFadeOutAndTheManagerRemovesTheControl)
{
    auto* c = new CVekGuiKel32SpriteButtonCtrl;
    ASSERT_TRUE(c->Init(5, 40, 30, 0, 7, m_kel, "ODD", VEKGUI_FADEIN));
    ASSERT_TRUE(m_gui.AddControl(c, true));
    CSprite* s = SpriteOf(c);
    // Kept for the lookup at the end, when the manager has deleted c and s must no longer be used.
    DWORD brand = s->GetBrand();
    EXPECT_TRUE(s->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    Pass(16); // starts at 16: ends at 666
    // State 10 is the fade in, 15 the settled button and 11 the fade out.
    EXPECT_EQ(10u, s->GetLogic()->GetState());
    EXPECT_FALSE(c->IsFlagSet(VEKGUI_FADEIN));
    for (DWORD t : {16u, 341u})
    {
        Pass(t == 16 ? 0 : t - tvtest::FakeNow());
        EXPECT_EQ(VekGui_ScaleToRange(16, 666, 255, 0, (int)tvtest::FakeNow()), s->GetAlphaValue());
    }
    // Halfway, at 325 of 650 ms, 255 * 325 / 650 is cut to 127, and 255 - 127 leaves 128. The
    // alpha value counts down as the button appears.
    EXPECT_EQ(128, VekGui_ScaleToRange(16, 666, 255, 0, 341));
    EXPECT_FALSE(s->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    while (tvtest::FakeNow() < 666)
        Pass(25);
    EXPECT_EQ(15u, s->GetLogic()->GetState());
    EXPECT_FALSE(s->IsDrawFlagSet(DRAWFLAG_ALPHA | DRAWFLAG_HIDDEN));

    c->SetFlag(VEKGUI_FADEOUT);
    // The time the next Pass brings the clock to, at which the logic first sees the flag and
    // starts counting.
    DWORD t0 = tvtest::FakeNow() + 16;
    Pass(16);
    EXPECT_EQ(11u, s->GetLogic()->GetState());
    // Unchanged for 250 ms, then 650 ms of fading.
    while (tvtest::FakeNow() < t0 + 240)
    {
        // Steps of 20 end exactly at t0 + 240, short of the 250 at which the fading may start.
        Pass(20);
        EXPECT_FALSE(s->IsDrawFlagSet(DRAWFLAG_ALPHA)) << tvtest::FakeNow() - t0;
    }
    while (!c->IsFlagSet(VEKGUI_REMOVE))
    {
        Pass(20);
        DWORD now = tvtest::FakeNow();
        if (now < t0 + 900 && s->IsDrawFlagSet(DRAWFLAG_ALPHA))
        {
            EXPECT_EQ(VekGui_ScaleToRange((int)t0 + 250, (int)t0 + 900, 0, 255, (int)now),
                      s->GetAlphaValue());
        }
    }
    EXPECT_GE(tvtest::FakeNow(), t0 + 900);
    EXPECT_TRUE(s->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    m_gui.Update();
    EXPECT_EQ(0, m_gui.GetNumControls());
    // The deleted control took its sprite with it.
    Pass(16);
    EXPECT_EQ(nullptr, m_mgr->GetDynamicFromBrand(brand));
}

TEST_F(GuiKel, ALogicWhoseControlWentDoesNothing)
{
    auto* c = new CVekGuiKel32SpriteButtonCtrl;
    ASSERT_TRUE(c->Init(5, 40, 30, 0, 7, m_kel, "ODD", 0));
    CSprite* s = SpriteOf(c);
    CLogic* logic = s->GetLogic();
    m_mgr->LockRemovals(); // keep the sprite to look at it
    delete c;
    // The control's destructor has cut the logic's link back to it, so the sprite, kept by the
    // lock, can still run its logic without reaching the deleted control.
    EXPECT_EQ(nullptr, logic->m_pData1);
    EXPECT_EQ(1, VekGui_SpriteButtonLogic(s));
    m_mgr->UnlockRemovals();
}

TEST(GuiScale, ScaleToRange)
{
    struct Row
    {
        // The distance covered is cut to an integer before it is applied to from: 255 * 50 / 100
        // is 127 going up, and 255 - 127 = 128 going down. A time outside start to end gives the
        // nearer end, as -5 does.
        int start, end, from, to, t, want;
    } rows[] = {{0, 100, 0, 255, -5, 0},   {0, 100, 0, 255, 100, 255}, {0, 100, 0, 255, 50, 127},
                {0, 100, 255, 0, 50, 128}, {0, 650, 255, 0, 1, 255},   {0, 650, 0, 255, 649, 254},
                {10, 20, 5, 5, 15, 5}};
    for (const Row& r : rows)
        EXPECT_EQ(r.want, VekGui_ScaleToRange(r.start, r.end, r.from, r.to, r.t)) << r.t;
}

} // namespace
