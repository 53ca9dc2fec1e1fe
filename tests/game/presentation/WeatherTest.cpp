// Rain and snow on the game's engine: the drops' and flakes' draws in their
// order under a seed, the fall times, the flake's carried fraction, the
// restart rule near the bottom, stopping and adding again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "game/presentation/Weather.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/LogicMgr.h"
#include "kel32/Sprite.h"
#include "lib/VekRandom/VekRandom.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

namespace
{

DWORD ReadGameClock()
{
    return g_dwGameTime;
}

float SlotFloat(CSprite* p, int n)
{
    float f = 0;
    std::memcpy(&f, &p->GetLogic()->m_aData[n], sizeof(f));
    return f;
}

void SetSlotFloat(CSprite* p, int n, float f)
{
    std::memcpy(&p->GetLogic()->m_aData[n], &f, sizeof(f));
}

class Weather : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND, &ReadGameClock));
        g_Kel.GetLogicMgr()->AddLogic(&EffectRainDropLogic, "EffectRainDropLogic", 0);
        g_Kel.GetLogicMgr()->AddLogic(&EffectSnowFlakeLogic, "EffectSnowFlakeLogic", 0);
        g_Kel.GetImageMgr()->AddImage(4, 12, "GAME_SPECIALFX_RAIN", 0, 0);
        g_Kel.GetImageMgr()->AddImage(4, 4, "GAME_SPECIALFX_SNOWFLAKES", 0, 0);
        g_dwGameTime = 1000;
        g_dwDeltaTime = 16;
        g_bStopRain = g_bStopSnow = false;
    }
    void TearDown() override
    {
        g_Kel.Term();
        CKelObj::SetClock(nullptr);
    }
    void Frames(int n, DWORD dwDelta = 16)
    {
        for (int i = 0; i < n; i++)
        {
            g_dwDeltaTime = dwDelta;
            g_dwGameTime += dwDelta;
            g_Kel.UpdateObjects(1);
        }
    }
    CSprite* Add(const char* pLogic, DWORD dwId)
    {
        return g_Kel.GetDynamicMgr()->AddSprite(dwId, 0, 0, WEATHER_Z, pLogic, 0);
    }
    static int Live(DWORD dwId)
    {
        int n = 0;
        CDynamicWalk walk(g_Kel.GetDynamicMgr(), true);
        while (CDynamic* p = walk.Next())
            n += p->GetID() == dwId && !p->IsFlagSet(OBJFLAG_REMOVE);
        return n;
    }
};

} // namespace

TEST_F(Weather, AddStopRemoveAndExist)
{
    EXPECT_FALSE(Effects_ExistRain());
    EXPECT_EQ(WEATHER_RAIN_COUNT, Effects_AddRain());
    EXPECT_EQ(WEATHER_SNOW_COUNT, Effects_AddSnow());
    EXPECT_EQ(WEATHER_RAIN_COUNT, Live(WEATHER_RAIN_ID));
    EXPECT_EQ(WEATHER_SNOW_COUNT, Live(WEATHER_SNOW_ID));
    EXPECT_TRUE(Effects_ExistRain());
    EXPECT_TRUE(Effects_ExistSnow());
    Frames(1);
    CSprite* p = g_Kel.GetDynamicMgr()->GetSpriteFromID(WEATHER_RAIN_ID);
    ASSERT_TRUE(p);
    EXPECT_EQ(198, p->GetZ());
    EXPECT_TRUE(p->IsFlagSet(OBJFLAG_NOHIT));
    EXPECT_EQ(35, p->GetClipRect().top);
    EXPECT_EQ(635, p->GetClipRect().bottom);

    // Removing marks them: they go after the frame's pass.
    EXPECT_EQ(WEATHER_RAIN_COUNT, Effects_RemoveRain());
    EXPECT_EQ(0, Live(WEATHER_RAIN_ID));
    Frames(1);
    EXPECT_FALSE(Effects_ExistRain());
    EXPECT_TRUE(Effects_ExistSnow());

    // Without an engine nothing is added, but the attempts are counted.
    g_Kel.Term();
    EXPECT_EQ(WEATHER_RAIN_COUNT, Effects_AddRain());
    EXPECT_FALSE(Effects_ExistRain());
}

// The draws in their order: x, y, end y, alpha, end x, wait.
TEST_F(Weather, ADropFallsOnePixelAnd1Point5MsAfterItsWait)
{
    Vek_SRand(7);
    const int x0 = Vek_GetRandom(-35, 1024), y0 = Vek_GetRandom(-100, 0);
    const int y1 = Vek_GetRandom(135, 685), alpha = Vek_GetRandom(50, 180);
    const int x1 = Vek_GetRandom(x0 + 20, x0 + (y1 - y0) / 5 + 20);
    const int wait = Vek_GetRandom(0, 1000);
    Vek_SRand(7);
    CSprite* p = Add("EffectRainDropLogic", WEATHER_RAIN_ID);
    ASSERT_TRUE(p);
    Frames(1);
    CLogic* l = p->GetLogic();
    ASSERT_EQ(15u, l->GetState());
    EXPECT_EQ(x0, p->GetX());
    EXPECT_EQ(y0, p->GetY());
    EXPECT_EQ(x1, l->m_aData[2]);
    EXPECT_EQ(y1, l->m_aData[4]);
    EXPECT_EQ(alpha, l->m_aData[15]);
    EXPECT_EQ((LONG)g_dwGameTime + wait, l->m_aData[66]);
    EXPECT_EQ(l->m_aData[66] + (LONG)((y1 - y0) * 1.5), l->m_aData[67]);
    EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));

    // The table's case: from -100 to 685 is 1177 ms of fall.
    struct
    {
        LONG y0, y1, ms;
    } const kFalls[] = {{-100, 685, 1177}, {0, 135, 202}, {-1, 136, 205}};
    for (const auto& c : kFalls)
    {
        l->SetState(LOGICSTATE_SHOW);
        l->m_aData[1] = 10;
        l->m_aData[2] = 30;
        l->m_aData[3] = c.y0;
        l->m_aData[4] = c.y1;
        l->m_aData[66] = (LONG)g_dwGameTime + 1;
        l->m_aData[67] = l->m_aData[66] + (LONG)((c.y1 - c.y0) * 1.5);
        EXPECT_EQ(c.ms, l->m_aData[67] - l->m_aData[66]);
        // Half way it is half way down, shown with its alpha.
        g_dwGameTime = (DWORD)(l->m_aData[66] + c.ms / 2);
        EffectRainDropLogic(p);
        EXPECT_FALSE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));
        EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_ALPHA));
        EXPECT_EQ(Utils_ScaleToRange((int)l->m_aData[66], (int)l->m_aData[67], (int)c.y0, (int)c.y1,
                                     (int)g_dwGameTime),
                  p->GetY());
        // At the end it is hidden and starts again.
        g_dwGameTime = (DWORD)l->m_aData[67];
        EffectRainDropLogic(p);
        EXPECT_EQ(c.y1, p->GetY());
        EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));
        EXPECT_EQ(0u, l->GetState());
    }
}

TEST_F(Weather, StoppedRainFallsOutAndAddingAgainKeepsTheOldDrops)
{
    Vek_SRand(3);
    Effects_AddRain();
    Frames(1);
    Effects_StopRain();
    EXPECT_TRUE(g_bStopRain);
    Frames(40);
    const int nLeft = Live(WEATHER_RAIN_ID);
    EXPECT_LT(nLeft, WEATHER_RAIN_COUNT);
    EXPECT_GT(nLeft, 0);
    // Adding before they have all gone clears the flag: the old ones go on.
    Effects_AddRain();
    EXPECT_FALSE(g_bStopRain);
    Frames(200);
    EXPECT_EQ(nLeft + WEATHER_RAIN_COUNT, Live(WEATHER_RAIN_ID));
    // Stopped for good: every drop has gone within one fall (2.2 s at most).
    Effects_StopRain();
    Frames(2300 / 16);
    EXPECT_FALSE(Effects_ExistRain());
}

// e = carry + speed * delta; the step is e + 0.5 truncated; a carry of
// exactly 0 with no step becomes 0.1.
TEST_F(Weather, AFlakeCarriesItsFractionOverFrames)
{
    CSprite* p = Add("EffectSnowFlakeLogic", WEATHER_SNOW_ID);
    ASSERT_TRUE(p);
    Frames(1);
    ASSERT_EQ(15u, p->GetLogic()->GetState());
    struct
    {
        float fSpeed, fCarry;
        DWORD dwDelta;
        int nStep;
        float fCarryAfter;
    } const kCases[] = {
        {0.02f, 0.0f, 16, 0, 0.32f},   // the first frame: not yet a pixel
        {0.02f, 0.32f, 16, 1, -0.36f}, // the second: one
        {0.02f, 0.0f, 0, 0, 0.1f},     // delta 0: the fraction becomes 0.1
        {0.06f, 0.1f, 0, 0, 0.1f},     // and stays so while nothing moves
        {0.06f, 0.0f, 100, 6, 0.0f},   // whole pixels leave nothing
        {0.04f, -0.4f, 25, 1, -0.4f},  // a negative carry is taken back
    };
    for (const auto& c : kCases)
    {
        p->SetY(300);
        p->GetLogic()->m_aData[66] = 0;
        SetSlotFloat(p, 73, c.fSpeed);
        SetSlotFloat(p, 70, c.fCarry);
        g_dwDeltaTime = c.dwDelta;
        EffectSnowFlakeLogic(p);
        EXPECT_EQ(300 + c.nStep, p->GetY()) << c.fSpeed << " " << c.fCarry << " " << c.dwDelta;
        EXPECT_NEAR(c.fCarryAfter, SlotFloat(p, 70), 1e-5) << c.fSpeed << " " << c.fCarry;
    }
}

// Past 640 a flake is hidden and starts a new fall: where it is while above
// 646, else at the top after a wait; stopped snow removes it instead.
TEST_F(Weather, AFlakeRestartsWhereItIsAbove646)
{
    CSprite* p = Add("EffectSnowFlakeLogic", WEATHER_SNOW_ID);
    ASSERT_TRUE(p);
    Frames(1);
    CLogic* l = p->GetLogic();
    struct
    {
        int y;
        bool bAtTop;
    } const kCases[] = {{643, false}, {645, false}, {646, true}, {700, true}};
    for (const auto& c : kCases)
    {
        l->SetState(23);
        p->SetY(c.y);
        const int x = p->GetX();
        g_dwDeltaTime = 0;
        EffectSnowFlakeLogic(p);
        if (c.bAtTop)
        {
            EXPECT_LE(p->GetY(), 30) << c.y;
            EXPECT_GE(p->GetY(), -16) << c.y;
            EXPECT_GE(l->m_aData[66], (LONG)g_dwGameTime + 100) << c.y;
            EXPECT_LE(l->m_aData[66], (LONG)g_dwGameTime + 500) << c.y;
            EXPECT_EQ(15u, l->GetState());
        }
        else
        {
            // Still below the area after its next move: hidden again.
            EXPECT_EQ(0, l->m_aData[66]) << c.y;
            EXPECT_LE(std::abs(p->GetX() - x), 1);
            EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN)) << c.y;
            EXPECT_EQ(23u, l->GetState()) << c.y;
        }
        EXPECT_GE(l->m_aData[15], 0);
        EXPECT_LE(l->m_aData[15], 16);
        EXPECT_GE(l->m_aData[16], 96);
        EXPECT_LE(l->m_aData[16], 150);
        EXPECT_GE(SlotFloat(p, 73), 0.02f);
        EXPECT_LE(SlotFloat(p, 73), 0.06f);
    }
    // Stopped: the flake that ends its fall goes.
    Effects_StopSnow();
    l->SetState(LOGICSTATE_SHOW);
    l->m_aData[66] = 0;
    p->SetY(641);
    g_dwDeltaTime = 16;
    EffectSnowFlakeLogic(p);
    EXPECT_TRUE(p->IsFlagSet(OBJFLAG_REMOVE));
}

// Flakes start spread over the area and fade as they fall; the same seed
// makes the same snow.
TEST_F(Weather, SnowUnderASeedIsTheSame)
{
    auto Run = [this]
    {
        Vek_SRand(11);
        Effects_AddSnow();
        Frames(50);
        std::vector<int> v;
        CDynamicWalk walk(g_Kel.GetDynamicMgr(), true);
        while (CDynamic* p = walk.Next())
        {
            CSprite* s = dynamic_cast<CSprite*>(p);
            v.push_back(s->GetX());
            v.push_back(s->GetY());
            v.push_back(s->GetAlphaValue());
        }
        Effects_RemoveSnow();
        Frames(1);
        return v;
    };
    const std::vector<int> a = Run();
    EXPECT_EQ(a, Run());
    ASSERT_EQ(3u * WEATHER_SNOW_COUNT, a.size());
    int nLow = 0;
    for (size_t i = 0; i < a.size(); i += 3)
    {
        EXPECT_GE(a[i], -60);
        EXPECT_LE(a[i], 1083);
        nLow += a[i + 1] > 400;
        EXPECT_LE(a[i + 2], 150);
    }
    EXPECT_GT(nLow, 0);
}
