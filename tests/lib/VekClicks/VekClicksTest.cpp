/*
 * Exercises clickable link areas on a dialog, from placing them to opening their address. The
 * fixture builds a real dialog from a static layout, and the tests add spots either by rectangle
 * or by control number, then send mouse messages or call the launch directly. Results are read
 * back from the platform layer, which records the cursor shape, the open requests and the last
 * alert. Those records outlive a single test, so the fixture resets the requests and the cursor. A
 * spot tied to a control has no place until the dialog is handed over through OnInitDialog.
 */
#include <gtest/gtest.h>

#include <string>

#include "MacUtils/NibDialog/NibDialog.h"
#include "MacUtils/Win32/Win32.h"
#include "lib/VekClicks/VekClicks.h"
#include "platform/PlatAlert.h"
#include "platform/PlatShell.h"
#include "platform/dialog/PlatDialog.h"
#include "platform/window/PlatWindow.h"

namespace
{

// Positions are left, top, width and height, so label 1100 reaches to (110, 30) and label 1101 to
// (110, 60). The label texts double as link addresses when a spot is added without one.
const plat::DialogControlLayout kControls[] = {
    {1, 0, plat::kDialogButton, 200, 120, 80, 24, "OK", 0},
    {1100, 0, plat::kDialogLabel, 10, 10, 100, 20, "https://example.com/news", 0},
    {1101, 0, plat::kDialogLabel, 10, 40, 100, 20, "https://example.com/other", 0},
};
const plat::DialogLayout kLayout = {"CLICKS_DIALOG", "Links", 300, 160, kControls, 3, 1, 0};

class VekClicksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dialog is created by name, so its layout has to be registered first.
        plat::RegisterDialogLayout(&kLayout);
        m_pDialog = plat::CreateDialogWindow("CLICKS_DIALOG");
        ASSERT_NE(m_pDialog, nullptr);
        plat::ClearOpenRequests();
        plat::SetCursorShape(plat::kCursorArrow);
        // The two cursors differ so that a test can tell pointing at a spot from pressing on it.
        m_clicks.Init(nullptr, 0, plat::kCursorHand, plat::kCursorWatch);
    }
    void TearDown() override
    {
        m_clicks.Term();
        plat::DestroyDialogWindow(m_pDialog);
    }

    static RECT Rect(int l, int t, int r, int b)
    {
        RECT rect = {l, t, r, b};
        return rect;
    }

    plat::DialogWindow* m_pDialog = nullptr;
    CVekClicks m_clicks;
};

TEST_F(VekClicksTest, HitsTakeTheFirstSpotAndIncludeEdges)
{
    ASSERT_TRUE(m_clicks.AddSpot(Rect(10, 10, 50, 30), "https://a.example/"));
    ASSERT_TRUE(m_clicks.AddSpot(Rect(40, 20, 90, 60), "https://b.example/"));
    struct
    {
        // Right and bottom edges count as inside, unlike in a Win32 PtInRect. (50, 30) is the far
        // corner of the first spot; (51, 30) has left it and falls to the second, and (91, 60) is
        // one past both. -1 means no spot.
        int x, y, spot;
    } cases[] = {
        {10, 10, 0}, {50, 30, 0}, {45, 25, 0}, // overlap: the first added
        {51, 30, 1}, {90, 60, 1}, {91, 60, -1}, {9, 10, -1}, {50, 61, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_clicks.SetCursor(c.x, c.y, 0), c.spot) << c.x << "," << c.y;
}

TEST_F(VekClicksTest, CursorsFollowSpotAndButton)
{
    ASSERT_TRUE(m_clicks.AddSpot(Rect(0, 0, 20, 20), "https://a.example/"));
    EXPECT_TRUE(m_clicks.OnMessage(512, 0, MAKELONG(5, 5)));
    EXPECT_EQ(plat::GetCursorShape(), plat::kCursorHand);
    EXPECT_TRUE(m_clicks.OnMessage(513, 1, MAKELONG(5, 5)));
    EXPECT_EQ(plat::GetCursorShape(), plat::kCursorWatch);
    // y from the high 16 bits: off the spot.
    EXPECT_TRUE(m_clicks.OnMessage(512, 0, MAKELONG(5, 21)));
    EXPECT_EQ(plat::GetCursorShape(), plat::kCursorArrow);
    // A message the class does not handle gives false, so the caller can pass it on.
    EXPECT_FALSE(m_clicks.OnMessage(515, 0, 0));
    EXPECT_TRUE(plat::GetOpenRequests().empty());
}

TEST_F(VekClicksTest, ReleaseOverSpotRecordsLaunch)
{
    ASSERT_TRUE(m_clicks.AddSpot(Rect(0, 0, 20, 20), "https://a.example/x?y=1"));
    // A release off the spot is still reported as handled, but opens nothing.
    EXPECT_TRUE(m_clicks.OnMessage(514, 0, MAKELONG(30, 30)));
    EXPECT_TRUE(plat::GetOpenRequests().empty());
    // (20, 20) is the spot's far corner, which counts as a hit.
    EXPECT_TRUE(m_clicks.OnMessage(514, 0, MAKELONG(20, 20)));
    ASSERT_EQ(plat::GetOpenRequests().size(), 1u);
    EXPECT_EQ(plat::GetOpenRequests()[0], "url:https://a.example/x?y=1");
    // One spot was added, so index 0 is the last valid one; 1 and -1 are the nearest misses on
    // either side.
    EXPECT_FALSE(m_clicks.LaunchSpotURL(1, "t", "x"));
    EXPECT_FALSE(m_clicks.LaunchSpotURL(-1, "t", "x"));
}

TEST_F(VekClicksTest, RefusedSchemeShowsTheBoxAndAnswersFalse)
{
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "", "https://a b/"};
    for (const char* url : refused)
    {
        // The launch below uses index 0, so Init has to start the list afresh each turn; otherwise
        // each turn would retry the first address.
        m_clicks.Init(nullptr, 0, plat::kCursorHand, plat::kCursorHand);
        // Adding accepts these addresses; they are turned down at launch.
        ASSERT_TRUE(m_clicks.AddSpot(Rect(0, 0, 9, 9), url));
        // The count runs on from turn to turn, so the increase is compared and not the total.
        int before = plat::GetLastAlert().count;
        EXPECT_FALSE(m_clicks.LaunchSpotURL(0, "No link", url)) << url;
        plat::AlertRecord alert = plat::GetLastAlert();
        EXPECT_EQ(alert.count, before + 1) << url;
        EXPECT_EQ(alert.text, url);
    }
    EXPECT_TRUE(plat::GetOpenRequests().empty());
}

TEST_F(VekClicksTest, SpotsPlacedByControl)
{
    // Before the dialog: unplaced until OnInitDialog, which gives the control's
    // place, and its text when the spot had no link.
    ASSERT_TRUE(m_clicks.AddSpot(1100));
    ASSERT_TRUE(m_clicks.AddSpot(1101, "https://given.example/"));
    EXPECT_FALSE(m_clicks.GetSpot(0)->IsValid());
    // (15, 15) lies within label 1100, but the spot has no place yet and cannot be hit.
    EXPECT_EQ(m_clicks.SetCursor(15, 15, 0), -1);
    ASSERT_TRUE(m_clicks.OnInitDialog(m_pDialog));
    EXPECT_EQ(m_clicks.GetSpot(0)->GetRect().left, 10);
    // Top 10 plus height 20.
    EXPECT_EQ(m_clicks.GetSpot(0)->GetRect().bottom, 30);
    EXPECT_STREQ(m_clicks.GetSpot(0)->GetURL(), "https://example.com/news");
    EXPECT_STREQ(m_clicks.GetSpot(1)->GetURL(), "https://given.example/");
    EXPECT_EQ(m_clicks.SetCursor(110, 60, 0), 1);

    // With the dialog known: placed at once; a missing control is refused.
    ASSERT_TRUE(m_clicks.AddSpot(1101));
    EXPECT_STREQ(m_clicks.GetSpot(2)->GetURL(), "https://example.com/other");
    EXPECT_TRUE(m_clicks.GetSpot(2)->IsValid());
    EXPECT_FALSE(m_clicks.AddSpot(4242, "https://x.example/"));
    // The refused spot took up no place in the list.
    EXPECT_EQ(m_clicks.GetNumSpots(), 3);

    // A spot waiting for a control the dialog lacks fails the dialog's start.
    CVekClicks other;
    other.Init(nullptr, 0, 0, 0);
    ASSERT_TRUE(other.AddSpot(4242, "https://x.example/"));
    EXPECT_FALSE(other.OnInitDialog(m_pDialog));
}

TEST_F(VekClicksTest, EverySpotInUseRefusesTheNext)
{
    for (int i = 0; i < VEKCLICKS_MAX_SPOTS; i++)
        ASSERT_TRUE(m_clicks.AddSpot(Rect(i, 0, i, 0), "https://a.example/"));
    EXPECT_FALSE(m_clicks.AddSpot(Rect(0, 0, 1, 1), "https://a.example/"));
    // Control 1100 is accepted in the test above under the same conditions, so this refusal comes
    // from the full list.
    EXPECT_FALSE(m_clicks.AddSpot(1100, "https://a.example/"));
    EXPECT_EQ(m_clicks.GetNumSpots(), VEKCLICKS_MAX_SPOTS);
}

TEST(VekClickSpotTest, UrlIsCutAndTerminated)
{
    CVekClickSpot spot;
    EXPECT_FALSE(spot.IsValid());
    EXPECT_FALSE(spot.IsPointInSpot(0, 0));
    std::string url = "https://a.example/" + std::string(200, 'x');
    RECT rect = {0, 0, 1, 1};
    spot.Init(rect, url.c_str(), 7);
    // The address has 18 + 200 = 218 characters; 127 are kept and the terminator follows.
    EXPECT_EQ(std::string(spot.GetURL()), url.substr(0, 127));
    EXPECT_EQ(spot.GetControlID(), 7);
    spot.Clear();
    EXPECT_STREQ(spot.GetURL(), "");
}

} // namespace
