// The appeal radius: never activated in play, its appeal type, deactivation
// and the 20 + 4n-byte record (a touched count past 24 refused).
#include <cstring>
#include <vector>

#include "game/presentation/RadiusMgr.h"
#include "game/town/TownRecord.h"
#include "tests/game/town/MapTestUtil.h"

namespace
{

// Builds a record by hand in the order Load reads it: type, hover model, centre flag, centre index
// and touched count, then one int per touched plot. A negative nCenter means no centre.
std::vector<unsigned char> Record(int nType, int nHover, int nCenter, std::vector<int> touched)
{
    // The size is exact because the tests compare the end of this vector with the pointer Load
    // returns.
    std::vector<unsigned char> v(RADIUS_RECORD_HEAD + 4 * touched.size());
    unsigned char* p = v.data();
    p = Town_PutInt(p, nType);
    p = Town_PutInt(p, nHover);
    // Plot 0 is a valid centre, so a flag of its own tells whether there is one. Without a centre
    // the index is written as 0.
    p = Town_PutInt(p, nCenter >= 0 ? 1 : 0);
    p = Town_PutInt(p, nCenter >= 0 ? nCenter : 0);
    p = Town_PutInt(p, static_cast<int>(touched.size()));
    for (int n : touched)
        p = Town_PutInt(p, n);
    return v;
}

} // namespace

class RadiusMgrTest : public MapTest
{
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        // The tests look up plots 0 to 3 and use their houses without a null check, so four are
        // needed.
        for (int i = 0; i < 4; i++)
            Build(1);
        m_Radius.Init();
    }

    CRadiusMgr m_Radius;
};

TEST_F(RadiusMgrTest, ASelectedPlotNeverActivatesIt)
{
    g_MapMgr.SetSelectedPlotIndex(1);
    // A value other than 0, so that the last check can tell a kept hover model from a cleared one.
    m_Radius.SetHoverModel(5);
    m_Radius.Update();
    EXPECT_FALSE(m_Radius.IsActivated());
    // Even a direct request with an existing plot is refused, which is why the other tests get
    // their active radius through Load.
    EXPECT_FALSE(m_Radius.ActivateCenterPlot(g_MapMgr.GetPlotAtIndex(1), RADIUSTYPE_SELECTED));
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
        EXPECT_FALSE(m_Radius.IsTouchedPlot(g_MapMgr.GetPlotAtIndex(i)));
    EXPECT_EQ(RADIUSTYPE_NONE, m_Radius.GetRadiusType());
    // Without a centre Deactivate keeps the type and the hover model.
    m_Radius.Deactivate();
    EXPECT_EQ(5, m_Radius.GetHoverModel());
}

TEST_F(RadiusMgrTest, AppealTypeFollowsTheCentreOrTheHoverModel)
{
    CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(2);
    std::vector<unsigned char> rec = Record(RADIUSTYPE_SELECTED, 0, 2, {});
    // Load returns the position after the record, or null when it refuses, so the pointer itself
    // serves as the result.
    ASSERT_TRUE(m_Radius.Load(rec.data()));
    struct
    {
        // Only the sign counts: 0 gives type 0, 1 and 95 give 1, -1 and -95 give 2.
        int nAppeal, nType;
    } const kCases[] = {{0, 0}, {-1, 2}, {1, 1}, {95, 1}, {-95, 2}};
    for (const auto& c : kCases)
    {
        // Set after Load, so the radius must read the house's present appeal and not one taken
        // while loading.
        pPlot->GetHouse()->SetAppeal(c.nAppeal);
        EXPECT_EQ(c.nAppeal, m_Radius.GetCenterPlotAppeal());
        EXPECT_EQ(c.nType, m_Radius.GetAppealType()) << c.nAppeal;
    }
    // Type 2 asks the hover model's appeal.
    rec = Record(RADIUSTYPE_HOVERMODEL, 23, 2, {});
    // The centre's house still has -95 from the last case; the value expected now comes from model
    // 23.
    ASSERT_TRUE(m_Radius.Load(rec.data()));
    EXPECT_EQ(CMapMgr::GetAppealForModel(23), m_Radius.GetCenterPlotAppeal());
}

TEST_F(RadiusMgrTest, ALoadedRadiusGoesWhenItsSelectionMoves)
{
    CMapPlot* pCenter = g_MapMgr.GetPlotAtIndex(0);
    pCenter->GetHouse()->SetAppeal(10);
    g_MapMgr.SetSelectedPlotIndex(0);
    // The centre is the selected plot and its appeal is not 0, the two things that keep this type
    // alive in Update. The -1 entry fills a slot without naming a plot.
    std::vector<unsigned char> rec = Record(RADIUSTYPE_SELECTED, 4, 0, {1, -1, 3});
    ASSERT_EQ(rec.data() + rec.size(), m_Radius.Load(rec.data()));
    EXPECT_TRUE(m_Radius.IsActivated());
    EXPECT_TRUE(m_Radius.IsTouchedPlot(g_MapMgr.GetPlotAtIndex(1)));
    EXPECT_TRUE(m_Radius.IsTouchedPlot(g_MapMgr.GetPlotAtIndex(3)));
    EXPECT_FALSE(m_Radius.IsTouchedPlot(g_MapMgr.GetPlotAtIndex(2)));
    // Null must not match the -1 entry.
    EXPECT_FALSE(m_Radius.IsTouchedPlot(nullptr));
    m_Radius.Update();
    EXPECT_TRUE(m_Radius.IsActivated());
    // Appeal 0 ends it as moving the selection does.
    pCenter->GetHouse()->SetAppeal(0);
    m_Radius.Update();
    EXPECT_FALSE(m_Radius.IsActivated());
    EXPECT_EQ(0, m_Radius.GetNumTouchedPlots());
    // With a centre, deactivation clears the hover model too, here from 4 to 0.
    EXPECT_EQ(0, m_Radius.GetHoverModel());

    // The appeal must be back above 0, or Update would end the radius for that reason and the
    // moved selection would go untested.
    pCenter->GetHouse()->SetAppeal(10);
    ASSERT_TRUE(m_Radius.Load(rec.data()));
    g_MapMgr.SetSelectedPlotIndex(2);
    m_Radius.Update();
    EXPECT_FALSE(m_Radius.IsActivated());
    // A hover-model radius does not follow the selection.
    rec = Record(RADIUSTYPE_HOVERMODEL, 4, 0, {});
    ASSERT_TRUE(m_Radius.Load(rec.data()));
    // Plot 2 is still selected while the centre is plot 0, which ended the radius of the other
    // type.
    m_Radius.Update();
    EXPECT_TRUE(m_Radius.IsActivated());
}

TEST_F(RadiusMgrTest, TheRecordRoundTrips)
{
    unsigned char buf[RADIUS_RECORD_MAX];
    // Inactive: twenty bytes of zeros.
    EXPECT_EQ(buf + 20, m_Radius.Save(buf));
    const std::vector<unsigned char> kZero(20, 0);
    EXPECT_EQ(0, std::memcmp(buf, kZero.data(), 20));
    EXPECT_EQ(nullptr, m_Radius.Save(nullptr));
    EXPECT_EQ(nullptr, m_Radius.Load(nullptr));

    struct
    {
        int nType, nHover, nCenter;
        // The same manager loads the cases in turn, so each Load must replace all of the last one:
        // the third has 24 bytes after the second's 32, and a leftover entry would show in its
        // size.
        std::vector<int> touched;
    } const kCases[] = {
        {RADIUSTYPE_SELECTED, 0, 3, {}},
        {RADIUSTYPE_HOVERMODEL, 12, 1, {0, 2, 3}},
        {RADIUSTYPE_NONE, 7, -1, {-1}},
    };
    for (const auto& c : kCases)
    {
        std::vector<unsigned char> rec = Record(c.nType, c.nHover, c.nCenter, c.touched);
        ASSERT_EQ(rec.data() + rec.size(), m_Radius.Load(rec.data()));
        EXPECT_EQ(static_cast<int>(rec.size()), m_Radius.GetRecordSize());
        std::vector<unsigned char> again(rec.size());
        EXPECT_EQ(again.data() + again.size(), m_Radius.Save(again.data()));
        EXPECT_EQ(rec, again);
    }
}

TEST_F(RadiusMgrTest, ATouchedCountOutsideItsEntriesIsRefused)
{
    // Gives a known state, centre 1 and one touched plot, which the refused loads below must leave
    // alone.
    std::vector<unsigned char> good = Record(RADIUSTYPE_SELECTED, 0, 1, {0});
    ASSERT_TRUE(m_Radius.Load(good.data()));
    for (int nCount : {25, -1, 1000000})
    {
        std::vector<unsigned char> rec = Record(RADIUSTYPE_HOVERMODEL, 9, 2, {});
        // Room for 30 entries, 140 bytes in all. A count of 25 needs only 120, so LoadRecord must
        // refuse it for the limit and not for the buffer's end.
        rec.resize(RADIUS_RECORD_HEAD + 4 * 30, 0);
        // The count is the fifth int, after four of 4 bytes.
        unsigned char* p = rec.data() + 16;
        Town_PutInt(p, nCount);
        EXPECT_EQ(nullptr, m_Radius.Load(rec.data())) << nCount;
        EXPECT_EQ(nullptr, m_Radius.LoadRecord(rec.data(), rec.data() + rec.size())) << nCount;
        // Nothing changed.
        EXPECT_EQ(g_MapMgr.GetPlotAtIndex(1), m_Radius.GetCenterPlot());
        EXPECT_EQ(1, m_Radius.GetNumTouchedPlots());
    }
    // Within the chain: a record cut short, and one that fits.
    std::vector<unsigned char> rec = Record(RADIUSTYPE_NONE, 0, -1, {0, 1});
    // The end is one byte short of the 28 the record needs.
    EXPECT_EQ(nullptr, m_Radius.LoadRecord(rec.data(), rec.data() + rec.size() - 1));
    EXPECT_EQ(rec.data() + rec.size(), m_Radius.LoadRecord(rec.data(), rec.data() + rec.size()));
    std::vector<unsigned char> out(rec.size());
    EXPECT_EQ(nullptr, m_Radius.SaveRecord(out.data(), out.data() + out.size() - 1));
    EXPECT_EQ(out.data() + out.size(), m_Radius.SaveRecord(out.data(), out.data() + out.size()));
}
