// A fixture that puts the town's globals in a known state: career level 5 of
// track 2, playing, 16 ms frames, recording services and a headless town.
#pragma once

#include <gtest/gtest.h>

#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "tests/game/town/HeadlessTown.h"
#include "game/levels/LevelMgr.h"
#include "game/town/Player.h"
#include "game/town/TownRecord.h"
#include "game/town/TownServices.h"

class TownTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_dwGameTime = 0;
        g_dwDeltaTime = 16;
        g_nPlaySubState = PLAYSUB_PLAY;
        g_Level.Chosen.nMode = 0;
        g_Level.Chosen.nTrack = 2;
        g_Level.Chosen.nLevel = 5;
        g_LevelInPlay.bHaveLightning = false;
        g_LevelMgr.Clear();
        g_LevelMgr.SetLevel(g_Level.Chosen.nLevel, g_Level.Chosen.nMode, g_Level.Chosen.nTrack);
        // Round figures for the timings the town reads.
        LevelData_struct* pDesc = g_LevelMgr.GetLevelDesc();
        pDesc->TaxesCompoundIntervalSecs = 30;
        pDesc->DamageHouseIntervalSecs = 90;
        pDesc->HarvestIntervalSecs = 90;
        g_GameStats.Init();
        g_LevelStats.Init();
        g_Player.Init();
        Town_ClearLoadError();
        SetTownServices(&m_Services);
        SetTownLink(&m_Town);
    }
    void TearDown() override
    {
        SetTownServices(nullptr);
        SetTownLink(nullptr);
    }

    // Runs frames of the player for that much game time.
    void RunPlayer(DWORD dwMs)
    {
        for (DWORD t = 0; t < dwMs; t += g_dwDeltaTime)
        {
            g_dwGameTime += g_dwDeltaTime;
            g_Player.Update();
        }
    }

    CTownServicesRecorder m_Services;
    CHeadlessTown m_Town;
};

// The 32-bit little-endian word at a byte offset of a record.
inline uint32_t WordAt(const unsigned char* p, size_t nOffset)
{
    const unsigned char* q = p + nOffset;
    return Town_GetWord(q);
}

inline void SetWordAt(unsigned char* p, size_t nOffset, uint32_t v)
{
    Town_PutWord(p + nOffset, v);
}
