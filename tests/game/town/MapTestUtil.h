// A fixture over the level's town g_MapMgr: plots added by hand, frames of
// the town's play frame.
#pragma once

#include <algorithm>
#include <string>

#include "game/town/MapMgr.h"
#include "game/town/TownFrame.h"
#include "tests/game/town/TownTestUtil.h"

class MapTest : public TownTest
{
protected:
    void SetUp() override
    {
        TownTest::SetUp();
        SetTownLink(nullptr);
        g_MapMgr.Term();
        g_LevelInPlay = {};
    }
    void TearDown() override
    {
        g_MapMgr.Term();
        TownTest::TearDown();
    }

    // A plot holding the model, added at the next free point.
    CMapPlot& Build(int nModel, int nOwner = OWNER_PLAYER)
    {
        int n = g_MapMgr.GetNumPlots();
        CMapPlot* p = g_MapMgr.AddPlot(100 + 120 * (n % 6), 150 + 150 * (n / 6), 0);
        EXPECT_TRUE(p);
        EXPECT_TRUE(g_MapMgr.InitPlotHouse(p, nModel, nOwner, false, false));
        p->AddPathPoint(p->GetMapX(), p->GetMapY() + 40);
        return *p;
    }

    // Frames of the town for that much game time.
    void RunTown(DWORD dwMs)
    {
        CTownFrameHooks hooks;
        for (DWORD t = 0; t < dwMs; t += g_dwDeltaTime)
        {
            g_dwGameTime += g_dwDeltaTime;
            Town_PlayFrame(hooks);
        }
    }

    // Whether the services were called so, since the last look.
    bool Called(const std::string& line)
    {
        std::vector<std::string> calls = m_Services.TakeCalls();
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }
};
