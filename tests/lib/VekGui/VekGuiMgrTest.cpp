// The manager's routing, focus, removal and iteration; the radio control and
// the slider's arithmetic; flashing.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "MacUtils/Win32/Win32.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/PlatTime.h"
#include "platform/window/PlatInput.h"

namespace
{

RECT Rect(int l, int t, int r, int b)
{
    return RECT{l, t, r, b};
}

// Counts its deletions and its calls.
struct Probe : public CVekGuiButtonCtrl
{
    explicit Probe(int* deleted = nullptr) : m_pDeleted(deleted) {}
    ~Probe() override
    {
        if (m_pDeleted)
            ++*m_pDeleted;
    }
    bool OnLButtonDown(unsigned short k, int x, int y) override
    {
        m_nDowns++;
        m_nX = x;
        m_nY = y;
        return CVekGuiButtonCtrl::OnLButtonDown(k, x, y);
    }
    bool OnLButtonUp(unsigned short k, int x, int y) override
    {
        m_nUps++;
        return CVekGuiButtonCtrl::OnLButtonUp(k, x, y);
    }
    int* m_pDeleted;
    int m_nDowns = 0, m_nUps = 0, m_nX = -1, m_nY = -1;
};

class GuiMgr : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The held-button state is not part of the fixture; without a reset here and in TearDown
        // one test's button would reach into the next.
        plat::ResetInputState();
        m_mgr.Init(nullptr, nullptr);
    }
    void TearDown() override
    {
        // m_nDeleted is declared after m_mgr and so destroyed before it. Ending the manager here
        // lets the owned probes count their deletions while the counter still exists.
        m_mgr.Term();
        plat::ResetInputState();
    }
    // With owned set the manager deletes the probe, so the returned pointer is dead once the
    // control is removed or the manager ended.
    Probe* Add(int id, RECT rc, int flags = 0, bool owned = true)
    {
        Probe* p = new Probe(&m_nDeleted);
        p->Init(id, rc, id, 0, flags);
        EXPECT_TRUE(m_mgr.AddControl(p, owned));
        return p;
    }
    CVekGuiMgr m_mgr;
    int m_nDeleted = 0;
};

TEST_F(GuiMgr, OverlappingControlsTheFirstAddedWinsInItsOwnCoordinates)
{
    Probe* a = Add(1, Rect(10, 10, 50, 50));
    Probe* b = Add(2, Rect(30, 30, 80, 80));
    // The point lies in both rectangles. Control 1 gets it less its own top left corner: 40 - 10 =
    // 30 and 45 - 10 = 35.
    EXPECT_TRUE(m_mgr.OnLButtonDown(0, 40, 45));
    EXPECT_EQ(1, a->m_nDowns);
    EXPECT_EQ(0, b->m_nDowns);
    EXPECT_EQ(30, a->m_nX);
    EXPECT_EQ(35, a->m_nY);
    EXPECT_EQ(a, m_mgr.GetFocus());
    EXPECT_TRUE(a->IsFlagSet(VEKGUI_FOCUS));
    // Edges are inclusive.
    EXPECT_EQ(b, m_mgr.GetControlFromPoint(80, 80));
    EXPECT_EQ(nullptr, m_mgr.GetControlFromPoint(81, 80));
}

TEST_F(GuiMgr, PressMoveOffReleaseCancels)
{
    Probe* a = Add(1, Rect(0, 0, 9, 9));
    m_mgr.OnLButtonDown(0, 5, 5);
    EXPECT_TRUE(a->IsPressed());
    m_mgr.OnMouseMove(0, 20, 20);
    // The release is off the control that has the focus, so it reaches nobody. The manager takes
    // the focus away, and the pressed state goes with it.
    EXPECT_FALSE(m_mgr.OnLButtonUp(0, 20, 20));
    EXPECT_EQ(0, a->m_nUps);
    EXPECT_EQ(nullptr, m_mgr.GetFocus());
    EXPECT_FALSE(a->IsPressed());
    EXPECT_FALSE(a->IsFlagSet(VEKGUI_FOCUS));
    // A release without a focus goes nowhere.
    EXPECT_FALSE(m_mgr.OnLButtonUp(0, 5, 5));
}

TEST_F(GuiMgr, DisabledAndMouseIgnoringControlsSwallowPresses)
{
    Probe* a = Add(1, Rect(0, 0, 9, 9), VEKGUI_DISABLED);
    Probe* b = Add(2, Rect(20, 0, 29, 9), VEKGUI_IGNOREMOUSE | VEKGUI_HOVERHILITE);
    for (int x : {5, 25})
    {
        // The press is reported as handled though the control never sees it. No focus was given,
        // so the release that follows is not handled.
        EXPECT_TRUE(m_mgr.OnLButtonDown(0, x, 5));
        EXPECT_EQ(nullptr, m_mgr.GetFocus());
        EXPECT_FALSE(m_mgr.OnLButtonUp(0, x, 5));
    }
    EXPECT_EQ(0, a->m_nDowns + b->m_nDowns);
    EXPECT_TRUE(m_mgr.OnMouseMove(0, 25, 5));
    EXPECT_FALSE(b->IsHilited());
    EXPECT_EQ(nullptr, m_mgr.GetMouseControl());
    // A disabled control cannot take the focus.
    m_mgr.SetFocus(a);
    EXPECT_EQ(nullptr, m_mgr.GetFocus());
}

TEST_F(GuiMgr, HoverHilitesAndReleaseClearsItWithoutBit512)
{
    Probe* a = Add(1, Rect(0, 0, 9, 9), VEKGUI_HOVERHILITE);
    // HOVERSOUND makes the difference below: the release takes the hover from a, while b keeps it
    // until the pointer leaves.
    Probe* b = Add(2, Rect(20, 0, 29, 9), VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND);
    m_mgr.OnMouseMove(0, 5, 5);
    EXPECT_EQ(a, m_mgr.GetHoverControl());
    EXPECT_TRUE(a->IsHilited());
    m_mgr.OnLButtonDown(0, 5, 5);
    EXPECT_TRUE(m_mgr.OnLButtonUp(0, 5, 5));
    EXPECT_FALSE(a->IsHilited());
    EXPECT_EQ(nullptr, m_mgr.GetHoverControl());
    EXPECT_EQ(a, m_mgr.GetFocus()); // kept after the release
    m_mgr.OnMouseMove(0, 25, 5);
    m_mgr.OnLButtonDown(0, 25, 5);
    m_mgr.OnLButtonUp(0, 25, 5);
    EXPECT_TRUE(b->IsHilited());
    EXPECT_EQ(b, m_mgr.GetHoverControl());
    m_mgr.OnMouseMove(0, 50, 5);
    EXPECT_FALSE(b->IsHilited());
    EXPECT_EQ(nullptr, m_mgr.GetHoverControl());
}

TEST_F(GuiMgr, FocusGoesOnTheFourthUpdateWithoutAHeldButton)
{
    Add(1, Rect(0, 0, 9, 9));
    // Update goes by this platform state and not by the press message, so both are set. The six
    // updates with the button held do not count towards the four that take the focus away.
    plat::SetMouseButtonState(1, true);
    m_mgr.OnLButtonDown(0, 5, 5);
    for (int i = 0; i < 6; i++)
        m_mgr.Update();
    EXPECT_NE(nullptr, m_mgr.GetFocus()); // held
    plat::SetMouseButtonState(1, false);
    m_mgr.OnLButtonUp(0, 5, 5);
    for (int i = 0; i < 3; i++)
        m_mgr.Update();
    EXPECT_NE(nullptr, m_mgr.GetFocus());
    m_mgr.Update();
    EXPECT_EQ(nullptr, m_mgr.GetFocus());
}

TEST_F(GuiMgr, AddRefusalsOwnershipAndIteration)
{
    EXPECT_FALSE(m_mgr.AddControl(nullptr, false));
    CVekGuiButtonCtrl invalid;
    EXPECT_FALSE(m_mgr.AddControl(&invalid, false));
    for (int i = 0; i < VEKGUI_MAX_CONTROLS; i++)
        Add(100 + i, Rect(i, 0, i, 0));
    // Valid in itself, so the refusal can come from the full table alone.
    Probe extra;
    extra.Init(7, Rect(0, 0, 1, 1), 7, 0, 0);
    EXPECT_FALSE(m_mgr.AddControl(&extra, false));
    int n = 0;
    // The position of the walk is kept in the manager: GetFirstControl starts it over, and past
    // the end GetNextControl goes on giving null. Two walks at once would disturb each other.
    for (CVekGuiCtrl* c = m_mgr.GetFirstControl(); c; c = m_mgr.GetNextControl())
        EXPECT_EQ(100 + n++, c->GetID());
    EXPECT_EQ(64, n);
    EXPECT_EQ(nullptr, m_mgr.GetNextControl());
    // An owned control is deleted on removal, a borrowed one is not.
    EXPECT_TRUE(m_mgr.RemoveControl(100));
    EXPECT_EQ(1, m_nDeleted);
    Probe borrowed;
    borrowed.Init(9, Rect(0, 0, 1, 1), 9, 0, 0);
    // There is room because removing 100 freed a place. The probe is on the stack and m_mgr
    // outlives it, so it has to be removed before it goes out of scope.
    EXPECT_TRUE(m_mgr.AddControl(&borrowed, false));
    EXPECT_TRUE(m_mgr.RemoveControl(&borrowed));
    EXPECT_FALSE(m_mgr.RemoveControl(&borrowed));
    EXPECT_EQ(1, m_nDeleted);
    EXPECT_EQ(101, m_mgr.GetFirstControl()->GetID());
    m_mgr.Term();
    EXPECT_EQ(64, m_nDeleted);
}

TEST_F(GuiMgr, AControlAlreadyHeldIsRefused)
{
    Probe* a = Add(1, Rect(0, 0, 9, 9));
    // A second entry for the same pointer would have Term delete it twice.
    EXPECT_FALSE(m_mgr.AddControl(a, true));
    EXPECT_EQ(1, m_mgr.GetNumControls());
    m_mgr.Term();
    EXPECT_EQ(1, m_nDeleted);
}

TEST_F(GuiMgr, AtMost31FlaggedRemovalsPerUpdate)
{
    for (int i = 0; i < 40; i++)
        Add(i, Rect(0, 0, 1, 1), VEKGUI_REMOVE);
    Add(99, Rect(0, 0, 1, 1));
    // Update reports the 41 controls it started with. IDs 0 to 30 are then gone, which leaves 9
    // flagged ones and 99; the next Update takes those 9.
    EXPECT_EQ(41, m_mgr.Update());
    EXPECT_EQ(10, m_mgr.GetNumControls());
    EXPECT_EQ(31, m_mgr.GetFirstControl()->GetID());
    m_mgr.Update();
    EXPECT_EQ(1, m_mgr.GetNumControls());
    EXPECT_EQ(99, m_mgr.GetFirstControl()->GetID());
}

TEST_F(GuiMgr, SaveAndRestoreByID)
{
    Probe* a = Add(1, Rect(0, 0, 9, 9), VEKGUI_HOVERHILITE);
    m_mgr.OnMouseMove(0, 4, 4); // the pointer comes onto it
    m_mgr.OnLButtonDown(0, 5, 5);
    // Saved by ID, since the control itself is deleted on the next line. The new control 1 takes
    // over focus, hover and mouse although it lacks HOVERHILITE.
    m_mgr.SaveControlInfo();
    m_mgr.RemoveControl(a);
    EXPECT_EQ(nullptr, m_mgr.GetFocus());
    Probe* again = Add(1, Rect(0, 0, 9, 9));
    m_mgr.RestoreControlInfo();
    EXPECT_EQ(again, m_mgr.GetFocus());
    EXPECT_EQ(again, m_mgr.GetHoverControl());
    EXPECT_EQ(again, m_mgr.GetMouseControl());
}

TEST(GuiRadio, ClicksWithAndWithoutBit16)
{
    struct Row
    {
        // Without the RADIO flag a click flips the state; with it a click can check the control
        // but not uncheck it.
        int flags, before, after;
    } rows[] = {{0, 0, 1}, {0, 1, 0}, {VEKGUI_RADIO, 0, 1}, {VEKGUI_RADIO, 1, 1}};
    for (const Row& r : rows)
    {
        CVekGuiRadioCtrl c;
        c.Init(1, Rect(0, 0, 9, 9), 10, 11, 0, r.flags);
        c.SetState(r.before);
        c.OnLButtonDown(0, 1, 1);
        EXPECT_EQ(1, c.GetState()); // shows checked while held
        c.OnLButtonUp(0, 1, 1);
        EXPECT_EQ(r.after, c.GetState()) << r.flags << " " << r.before;
        // A cancelled press goes back.
        c.OnLButtonDown(0, 1, 1);
        c.ChangeFocus(false);
        EXPECT_EQ(r.after, c.GetState());
    }
    CVekGuiRadioCtrl c;
    c.Init(1, Rect(0, 0, 9, 9), 0, 0, 0, 0);
    EXPECT_FALSE(c.SetState(2));
    EXPECT_TRUE(c.SetState(0));
    EXPECT_EQ(1, c.ToggleState());
}

// Presses on the manual clock, the pointer moved to each press's point
// first unless it rests: which reach the control.
class GuiMgrTimed : public GuiMgr
{
protected:
    void SetUp() override
    {
        GuiMgr::SetUp();
        // Set before a test adds its controls, as their waiting time counts from their adding.
        plat::SetManualClock(true, 100000);
    }
    void TearDown() override
    {
        plat::SetManualClock(false);
        GuiMgr::TearDown();
    }
    // Tells whether the press reached p, by the probe's own count. The manager's return value
    // would not do, since a press swallowed by a disabled control is reported as handled too.
    bool Press(Probe* p, int x, int y, bool bMove = true)
    {
        int n = p->m_nDowns;
        if (bMove)
        {
            // One pixel beside the point first, so that the pointer really moves even when it
            // already rests there.
            m_mgr.OnMouseMove(0, x + 1, y);
            m_mgr.OnMouseMove(0, x, y);
        }
        m_mgr.OnLButtonDown(0, x, y);
        m_mgr.OnLButtonUp(0, x, y);
        return p->m_nDowns > n;
    }
};

TEST_F(GuiMgrTimed, AGuardedControlWaitsAfterItsComingAndAfterAGreyPress)
{
    Probe* grey = Add(1, Rect(0, 0, 9, 9), VEKGUI_DISABLED);
    Probe* plain = Add(2, Rect(20, 0, 29, 9));
    Probe* guarded = Add(3, Rect(40, 0, 49, 9), VEKGUI_GUARDED);
    plat::AdvanceManualClock(CVekGuiMgr::kGuardMs - 1);
    EXPECT_TRUE(Press(plain, 25, 5));
    EXPECT_FALSE(Press(guarded, 45, 5));
    plat::AdvanceManualClock(1);
    EXPECT_TRUE(Press(guarded, 45, 5));
    // A press on the grey control holds it back again, from that press.
    EXPECT_FALSE(Press(grey, 5, 5));
    plat::AdvanceManualClock(CVekGuiMgr::kGuardMs - 1);
    EXPECT_FALSE(Press(guarded, 45, 5));
    EXPECT_TRUE(Press(plain, 25, 5));
    plat::AdvanceManualClock(1);
    EXPECT_TRUE(Press(guarded, 45, 5));
}

TEST_F(GuiMgrTimed, EveryControlComesAgainWhenTheScreenChanges)
{
    Probe* a = Add(1, Rect(0, 0, 9, 9));
    m_mgr.OnMouseMove(0, 5, 5);
    // Long after its adding (a transition), the screen is in place.
    plat::AdvanceManualClock(5000);
    CVekGuiMgr::NoteScreenChange();
    plat::AdvanceManualClock(CVekGuiMgr::kRestingMs - 1);
    // The pointer has not moved since the change, so this press has to wait for kRestingMs. The
    // next one, at the same clock time, moves first and gets through.
    EXPECT_FALSE(Press(a, 5, 5, false));
    EXPECT_TRUE(Press(a, 5, 5));
    CVekGuiMgr::NoteScreenChange();
    plat::AdvanceManualClock(CVekGuiMgr::kRestingMs);
    EXPECT_TRUE(Press(a, 5, 5, false));
}

TEST_F(GuiMgr, ADraggedThumbHasThePointerOffTheSlider)
{
    CVekGuiSliderCtrl* s = new CVekGuiSliderCtrl;
    ASSERT_TRUE(s->Init(1, Rect(90, 40, 210, 60), -1, -1, -1, 100, 50, 200, 50, 0, 100, 50, 10, 10,
                        nullptr, 0, 0));
    ASSERT_TRUE(m_mgr.AddControl(s, true));
    Probe* b = Add(2, Rect(300, 40, 320, 60), VEKGUI_HOVERHILITE);
    // The press lands on the thumb and starts a drag. Until the release the moves go to the slider
    // wherever the pointer is: x 310 is past 200 and gives the maximum, x 0 gives the minimum, and
    // b is not hilited.
    m_mgr.OnLButtonDown(0, 150, 50);
    // Past the end in one move, over another control.
    m_mgr.OnMouseMove(0, 310, 50);
    EXPECT_EQ(100, s->GetVal());
    m_mgr.OnMouseMove(0, 0, 90);
    EXPECT_EQ(0, s->GetVal());
    EXPECT_FALSE(b->IsHilited());
    // Unlike a button's, this release off the control still reaches it. It ends the drag and the
    // value stays.
    m_mgr.OnLButtonUp(0, 0, 90);
    EXPECT_FALSE(s->IsDragging());
    EXPECT_EQ(0, s->GetVal());
    // Not dragged, it has no moves off it.
    m_mgr.OnMouseMove(0, 310, 50);
    EXPECT_EQ(0, s->GetVal());
}

// A slider on a track, stepped by value and by point.
struct Track
{
    // The minimum is at x1, y1 and the maximum at x2, y2, so a track may run right to left.
    int x1, y1, x2, y2, min, max;
};

CVekGuiSliderCtrl* MakeSlider(CVekGuiSliderCtrl& s, const Track& t, int value)
{
    // The rectangle starts at the origin, so that control and screen coordinates are the same.
    EXPECT_TRUE(s.Init(1, Rect(0, 0, 300, 300), -1, -1, -1, t.x1, t.y1, t.x2, t.y2, t.min, t.max,
                       value, 10, 10, nullptr, 0, 0));
    return &s;
}

TEST(GuiSlider, ValuesAndThumbPositions)
{
    struct Row
    {
        Track t;
        bool byValue;
        // in is a value when byValue is set, otherwise a coordinate along the track. Values and
        // points past the ends come back as the nearest end.
        int in, val, thumb;
    } rows[] = {
        {{100, 50, 200, 50, 0, 100}, true, 50, 50, 150},
        {{100, 50, 200, 50, 0, 100}, true, 200, 100, 200},
        {{100, 50, 200, 50, 0, 100}, true, -5, 0, 100},
        {{100, 50, 200, 50, 0, 100}, false, 300, 100, 200},
        {{100, 50, 200, 50, 0, 100}, false, 99, 0, 100},
        {{100, 50, 200, 50, 0, 100}, false, 125, 25, 125},
        {{200, 50, 100, 50, 0, 100}, true, 0, 0, 200},
        {{200, 50, 100, 50, 0, 100}, true, 100, 100, 100},
        {{200, 50, 100, 50, 0, 100}, false, 150, 50, 150},
        {{200, 50, 100, 50, 0, 100}, false, 90, 100, 100},
        {{200, 50, 100, 50, 0, 100}, false, 250, 0, 200},
        // Vertical: y only.
        {{40, 10, 40, 110, -50, 50}, false, 60, 0, 60},
        // The widest range on a long track: 64-bit products.
        {{0, 5, 1000, 5, INT_MIN, INT_MAX}, true, INT_MAX, INT_MAX, 1000},
        {{0, 5, 1000, 5, INT_MIN, INT_MAX}, true, 0, 0, 500},
        {{0, 5, 1000, 5, INT_MIN, INT_MAX}, false, 500, -2145339, 500},
    };
    // The widest range works out as follows. The track has 1001 points for 2^32 values. Value 0 is
    // 2^31 above the minimum, and 2^31 * 1001 / 2^32 = 500.5 is cut to point 500. Back from there,
    // 500 * 2^32 / 1001 is cut to 2145338309, and adding INT_MIN gives -2145339.
    for (const Row& r : rows)
    {
        CVekGuiSliderCtrl s;
        MakeSlider(s, r.t, 0);
        bool vertical = r.t.x1 == r.t.x2;
        if (r.byValue)
            s.SetVal(r.in);
        else
            s.SetValFromPos(vertical ? 0 : r.in, vertical ? r.in : 0);
        EXPECT_EQ(r.val, s.GetVal()) << r.in;
        EXPECT_EQ(r.thumb, vertical ? s.GetThumbY() : s.GetThumbX()) << r.in;
    }
}

// The point found for a value reads back as that value, and it is the
// first such point from the minimum's end; a value no point reads is none.
TEST(GuiSlider, APointFoundForAValueReadsAsIt)
{
    const Track tracks[] = {
        {100, 50, 150, 50, 0, 100},  // more values than points
        {200, 50, 100, 50, 0, 100},  // right to left
        {40, 10, 40, 110, -50, 50},  // vertical
        {71, 282, 323, 282, 0, 100}, // fewer values than points
    };
    for (const Track& t : tracks)
    {
        CVekGuiSliderCtrl s;
        MakeSlider(s, t, t.min);
        const bool vertical = t.x1 == t.x2;
        const int step = (vertical ? t.y1 < t.y2 : t.x1 < t.x2) ? 1 : -1;
        int found = 0;
        for (int v = t.min; v <= t.max; v++)
        {
            int x = 0, y = 0;
            // On the first track 101 values share 51 points, so about half of them have no point
            // and are passed over.
            if (!s.FindPosOfVal(v, &x, &y))
                continue;
            found++;
            EXPECT_EQ(vertical ? t.x1 : t.y1, vertical ? x : y); // on the thumb's line
            CVekGuiSliderCtrl r;
            MakeSlider(r, t, t.min);
            r.SetValFromPos(x, y);
            EXPECT_EQ(v, r.GetVal()) << t.x1 << "," << t.y1 << " value " << v;
            // Before the track's start every point reads the minimum.
            const int p = vertical ? y : x, back = p - step;
            if (p == (vertical ? t.y1 : t.x1))
                continue;
            r.SetValFromPos(vertical ? x : back, vertical ? back : y);
            EXPECT_NE(v, r.GetVal()) << "not the first point of " << v;
        }
        // Every value some point reads is found.
        std::set<int> read;
        // The sweep goes two points past each end; those read as the end values and add nothing to
        // the set. Each found value was shown above to be read at its point, so equal counts mean
        // the same values.
        for (int p = std::min(vertical ? t.y1 : t.x1, vertical ? t.y2 : t.x2) - 2;
             p <= std::max(vertical ? t.y1 : t.x1, vertical ? t.y2 : t.x2) + 2; p++)
        {
            s.SetValFromPos(vertical ? t.x1 : p, vertical ? p : t.y1);
            read.insert(s.GetVal());
        }
        EXPECT_EQ((int)read.size(), found) << t.x1 << "," << t.y1;
    }
    CVekGuiSliderCtrl s;
    MakeSlider(s, {100, 50, 200, 50, 0, 100}, 0);
    int x = 0, y = 0;
    EXPECT_FALSE(s.FindPosOfVal(101, &x, &y));
    EXPECT_FALSE(s.FindPosOfVal(-1, &x, &y));
}

TEST(GuiSlider, InitRefusesBadGeometry)
{
    CVekGuiSliderCtrl s;
    RECT rc = Rect(0, 0, 10, 10);
    // In turn: a track of no length, a range with a single value, a thumb of no width.
    EXPECT_FALSE(s.Init(1, rc, -1, -1, -1, 5, 5, 5, 5, 0, 10, 0, 4, 4, nullptr, 0, 0));
    EXPECT_FALSE(s.Init(1, rc, -1, -1, -1, 0, 5, 9, 5, 10, 10, 0, 4, 4, nullptr, 0, 0));
    EXPECT_FALSE(s.Init(1, rc, -1, -1, -1, 0, 5, 9, 5, 0, 10, 0, 0, 4, nullptr, 0, 0));
}

TEST(GuiSlider, PressJumpsOutsideTheThumbAndDragsByTheGrab)
{
    CVekGuiSliderCtrl s;
    // The control's rectangle starts at (90, 40).
    int lockWindow = 0;
    ASSERT_TRUE(s.Init(1, Rect(90, 40, 210, 60), -1, -1, -1, 100, 50, 200, 50, 0, 100, 50, 10, 10,
                       &lockWindow, 0, 0));
    // The press is 3 pixels right of the thumb's centre at 150. The drag keeps that offset: after
    // the move, 90 + 73 - 3 = 160 reads as 60.
    s.OnLButtonDown(0, 63, 10); // screen 153: on the thumb, no jump
    EXPECT_EQ(50, s.GetVal());
    // A horizontal track: a row 3 pixels high through the grab point.
    EXPECT_EQ(90, s.GetLockRect().left);
    EXPECT_EQ(49, s.GetLockRect().top);
    EXPECT_EQ(210, s.GetLockRect().right);
    EXPECT_EQ(51, s.GetLockRect().bottom);
    s.OnMouseMove(0, 73, 10); // 10 to the right
    EXPECT_EQ(60, s.GetVal());
    s.OnLButtonUp(0, 73, 10);
    EXPECT_FALSE(s.IsDragging());
    EXPECT_FALSE(s.OnMouseMove(0, 0, 0));
    s.OnLButtonDown(0, 20, 10); // screen 110: outside, a jump
    EXPECT_EQ(10, s.GetVal());
    s.ChangeFocus(false);
    EXPECT_FALSE(s.IsDragging());
}

TEST(GuiFlash, StepsAreLimitedTo100Ms)
{
    plat::SetManualClock(true, 5000);
    CVekGuiCtrl c;
    c.Init(1, Rect(0, 0, 1, 1), 0, 0);
    c.SetFlashing(1000, 300);
    plat::AdvanceManualClock(250);
    c.Update(); // counts 100
    EXPECT_FALSE(c.IsFlashingHilite());
    for (int i = 0; i < 2; i++)
    {
        plat::AdvanceManualClock(100);
        c.Update();
    }
    EXPECT_TRUE(c.IsFlashingHilite()); // 300 counted
    // Six steps of 5000 ms count 100 each, 300 + 600 = 900, so a long stall between updates cannot
    // use up the flash at once.
    for (int i = 0; i < 6; i++)
    {
        plat::AdvanceManualClock(5000);
        c.Update();
    }
    EXPECT_TRUE(c.IsFlashing()); // 900 counted
    plat::AdvanceManualClock(5000);
    c.Update();
    EXPECT_FALSE(c.IsFlashing());
    EXPECT_FALSE(c.IsFlagSet(VEKGUI_FLASHHILITE));
    plat::SetManualClock(false);
}

} // namespace
