// The effects the game never starts, on the game's engine with a hand-driven
// clock: score splashes and counters, bitmap-font numbers, fireworks,
// exploding pictures, spotlights and particles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/UtilsSprites.h"
#include "game/bar/Bar.h"
#include "game/core/PlayNeighbours.h"
#include "game/talk/Effects.h"
#include "game/presentation/ExplodeImage.h"
#include "game/presentation/Fireworks.h"
#include "game/presentation/FontNum.h"
#include "game/presentation/GeneralLogics.h"
#include "game/presentation/Logics.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/Particles.h"
#include "game/talk/SignBase.h"
#include "game/talk/SignLogics.h"
#include "game/talk/SignMgr.h"
#include "game/core/GameMgr.h"
#include "game/talk/TipMgr.h"
#include "kel32/Logic.h"
#include "game/presentation/ScoreSplash.h"
#include "game/presentation/Spotlights.h"
#include "game/core/StateMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/MultiSprite.h"
#include "kel32/Page.h"
#include "kel32/PageMgr.h"
#include "kel32/Sprite.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekFuncs/VekFuncLemniscate.h"
#include "lib/VekFuncs/VekFuncSimpProjectileYFlip.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRandom/VekRandom.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

namespace
{

// Every test runs a real engine on two clocks: the fake one the engine reads, and g_dwGameTime,
// which the effects are timed by. The game time starts at 10000, so figures such as 10100 or 11300
// in the tests are offsets from that start.
class Effects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fake time is set before the engine starts, because StartEngine is handed the clock
        // that reads it.
        tvtest::FakeNow() = 1000;
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND, &tvtest::ReadFakeClock));
        // The signs hold the bar's input while they fall: the game's bar.
        PlayNeighbours n = {};
        n.pBar = &Bar_PlayBar();
        Play_SetNeighbours(n);
        GeneralLogics_Register();
        Effects_Register();
        AddLogics(&g_Kel);
        // A fixed seed makes the random places, delays and kinds the same on each run.
        Vek_SRand(7);
        // Expected times further down build on this 10000; another start value would break the
        // ones written as plain numbers.
        g_dwGameTime = 10000;
        g_Kel.UpdateObjects(1);
    }
    // The clock is handed back last, after the engine and the state manager have ended, so that no
    // later test inherits the fake one.
    void TearDown() override
    {
        g_Kel.Term();
        g_StateMgr.Term();
        CKelObj::SetClock(nullptr);
    }
    static void Images(const char* set, int first, int last, int w, int h)
    {
        // Both ends are included: 0 to 3 adds four pictures. A failed ASSERT leaves just this
        // helper, so the calling test is marked failed but runs on.
        for (int i = first; i <= last; ++i)
            ASSERT_NE(nullptr, g_Kel.GetImageMgr()->AddImage(w, h, set, i, 0));
    }
    void SignFrames(int n)
    {
        // Frames of 20 ms make the sign tests easy to count: 50 frames are one second.
        for (int i = 0; i < n; i++)
            Frame(20);
    }
    void Frame(DWORD ms = 16)
    {
        // The step and both clocks move before the update, so the logics run at the new time. A
        // test that sets g_dwGameTime by hand before calling this must aim 16 ms short of the
        // moment it wants.
        g_dwDeltaTime = ms;
        g_dwGameTime += ms;
        tvtest::FakeNow() += ms;
        g_Kel.UpdateObjects(1);
    }
    // Listed sprites with the id, in list order; those marked for removal
    // only with bMarked.
    static std::vector<CSprite*> Sprites(DWORD id, bool bMarked = false)
    {
        std::vector<CSprite*> v;
        CDynamicWalk walk(g_Kel.GetDynamicMgr());
        // The cast is unchecked, so the id must belong to sprites and to no other kind of dynamic
        // object. Objects already being removed are left out even with bMarked.
        while (CDynamic* d = walk.Next())
            if (d->GetID() == id && !d->IsBeingRemoved() &&
                (bMarked || !d->IsFlagSet(OBJFLAG_REMOVE)))
                v.push_back(static_cast<CSprite*>(d));
        return v;
    }
};

// ---- score splashes

TEST_F(Effects, GridSplashesSpanTheAreaCornerToCorner)
{
    // The area runs from 100 to 199 and from 200 to 299, both edges included. Several columns put
    // the outer ones on the edges, while a single one goes to the middle: 149.5, expected as 150.
    // Rows follow the same rule.
    struct Case
    {
        int rows, columns;
        std::vector<std::pair<int, int>> points;
    } cases[] = {
        {1, 1, {{150, 250}}},
        {2, 3, {{100, 200}, {150, 200}, {199, 200}, {100, 299}, {150, 299}, {199, 299}}},
        {3, 1, {{150, 200}, {150, 250}, {150, 299}}},
        {0, 3, {}},
    };
    for (const Case& c : cases)
    {
        RECT r = {100, 200, 199, 299};
        // The result counts rows, not splashes: the 2 by 3 grid returns 2 although six sprites are
        // found below.
        EXPECT_EQ(c.rows < 1 ? 0 : c.rows, Score_AddRectangleSplash(r, c.rows, c.columns));
        std::vector<std::pair<int, int>> got;
        // Without their animation the splashes end at their first run.
        for (CSprite* p : Sprites(SCORE_SPLASH_ID, true))
        {
            got.push_back({p->GetX(), p->GetY()});
            EXPECT_EQ(SCORE_SPLASH_Z, p->GetZ());
            EXPECT_EQ(LOGICSTATE_SHOW, p->GetLogic()->GetState()) << "ran once at once";
        }
        // Sorted by y and then x, the points match the table's row order whatever order the sprite
        // list has.
        std::sort(got.begin(), got.end(),
                  [](auto a, auto b)
                  { return a.second != b.second ? a.second < b.second : a.first < b.first; });
        EXPECT_EQ(c.points, got) << c.rows << "x" << c.columns;
        // Cleared between cases, or the next grid would be compared with these splashes as well.
        Utils_RemoveSpriteID(SCORE_SPLASH_ID, true);
    }
}

TEST_F(Effects, RandomSplashesWaitHiddenInsideTheArea)
{
    Images("GAME_SPLASH_GREEN", 0, 3, 8, 8);
    RECT r = {10, 20, 30, 40};
    // A negative count comes back unchanged, and the count further down finds just the six
    // splashes of the second call.
    EXPECT_EQ(-2, Score_AddRandomRectangleSplash(r, -2, 0, 0));
    EXPECT_EQ(6, Score_AddRandomRectangleSplash_Green(r, 6, 100, 400));
    std::vector<CSprite*> v = Sprites(SCORE_SPLASH_ID);
    ASSERT_EQ(6u, v.size());
    for (CSprite* p : v)
    {
        // The area's edges count as inside, and so do both ends of the delay range below.
        EXPECT_TRUE(p->GetX() >= 10 && p->GetX() <= 30 && p->GetY() >= 20 && p->GetY() <= 40);
        EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));
        DWORD d = p->GetLogic()->GetTimeDelay();
        EXPECT_TRUE(d >= 100 && d <= 400) << d;
        EXPECT_STREQ("GAME_SPLASH_GREEN", p->GetImageSet()->GetName());
    }
}

TEST_F(Effects, FloatingNumbersNeedTheScoreLogicsAndShowMoneySigns)
{
    // Digits 10 wide, the sign pictures 6 wide.
    Images("DIGITS", 0, 11, 10, 12);
    Images("DIGITS", 12, 13, 6, 12);
    // The call reports success although no sprite comes of it: true does not prove that a number
    // is on screen. An unknown image set, tried below, does give false.
    EXPECT_TRUE(Score_AddAlphaUpNumber(500, 300, 7, "DIGITS", -250, 200, 11000, 12000, true));
    EXPECT_TRUE(Sprites(SCORE_ITEM_ID).empty()) << "the game registers no score logic";
    EXPECT_FALSE(Score_AddAlphaUpNumber(500, 300, 7, "NONE", 5, 200, 11000, 12000, false));

    ScoreSplash_AddLogics(&g_Kel);
    ASSERT_TRUE(Score_AddAlphaUpNumber(500, 300, 7, "DIGITS", -250, 200, 11000, 12000, true));
    std::vector<std::pair<int, int>> got;
    for (CSprite* p : Sprites(SCORE_ITEM_ID))
        got.push_back({p->GetImageIndex(), p->GetX()});
    // Four characters from 500 - 10 * 4 / 2 + 5; each advances by its width + 1.
    std::vector<std::pair<int, int>> want = {{13, 485}, {2, 492}, {5, 503}, {0, 514}};
    // With the numbers put in, 500 - 20 + 5 = 485 for the sign. The sign is 6 wide, so the 2
    // stands at 485 + 7 = 492, and the digits, 10 wide, follow at 503 and 514. The centring counts
    // the narrow sign as a full digit width.
    EXPECT_EQ(want, got);
    Utils_RemoveSpriteID(SCORE_ITEM_ID, true);

    // Without the money flag a negative number shows no sign.
    ASSERT_TRUE(Score_AddAlphaUpNumber(500, 300, 7, "DIGITS", -7, 200, 11000, 12000, false));
    // One sprite, picture 7: the digit comes from the value without its sign, so -7 looks just
    // like 7 here.
    ASSERT_EQ(1u, Sprites(SCORE_ITEM_ID).size());
    EXPECT_EQ(7, Sprites(SCORE_ITEM_ID)[0]->GetImageIndex());
}

TEST_F(Effects, FloatingItemFadesInThenRisesFadingOut)
{
    ScoreSplash_AddLogics(&g_Kel);
    Images("DIGITS", 0, 9, 10, 12);
    // The item waits until 10100, fades in over 300 ms where it stands, then climbs from y 300 to
    // 200 while fading out until 11300.
    ASSERT_TRUE(Score_AddAlphaUpItem(50, 300, 7, "DIGITS", 3, 200, 10100, 11300));
    CSprite* p = Sprites(SCORE_ITEM_ID)[0];
    // Alpha here is transparency: 255 is invisible and 0 opaque. At 10900 the climb is 500 ms into
    // its 900, so alpha is 255 * 500 / 900 = 141 and y is 300 - 55 = 245. At 11299 the fractions
    // are still cut, which gives 254 and 201 rather than the end values.
    struct Step
    {
        DWORD now;
        bool hidden;
        int alpha, y;
    } steps[] = {
        {10050, true, 0, 300},  {10100, false, 255, 300}, {10250, false, 128, 300},
        {10400, false, 0, 300}, {10900, false, 141, 245}, {11299, false, 254, 201},
    };
    for (const Step& s : steps)
    {
        g_dwGameTime = s.now;
        // The logic is called directly, without a frame, so each step hits its exact millisecond.
        ScoreAlphaOutLogic(p);
        EXPECT_EQ(s.hidden, p->IsDrawFlagSet(DRAWFLAG_HIDDEN) != 0) << s.now;
        if (!s.hidden)
        {
            EXPECT_EQ(s.alpha, (int)p->GetAlphaValue()) << s.now;
        }
        EXPECT_EQ(s.y, p->GetY()) << s.now;
    }
    // The end time itself already counts as over: the item is marked for removal at 11300, not one
    // millisecond later.
    g_dwGameTime = 11300;
    ScoreAlphaOutLogic(p);
    EXPECT_TRUE(p->IsFlagSet(OBJFLAG_REMOVE));

    ASSERT_TRUE(Score_AddAlphaDestItem(0, 0, 7, "DIGITS", 1, 100, 200, 12000, 13000));
    // The first item is marked for removal, so Sprites skips it and index 0 is the new one.
    CSprite* q = Sprites(SCORE_ITEM_ID)[0];
    // Half way from 12000 to 13000, the item is half way from (0, 0) to (100, 200), and alpha is
    // 255 / 2 cut to 127.
    g_dwGameTime = 12500;
    ScoreAlphaDestLogic(q);
    EXPECT_EQ(50, q->GetX());
    EXPECT_EQ(100, q->GetY());
    EXPECT_EQ(127, (int)q->GetAlphaValue());
}

TEST_F(Effects, CounterSpinsTheChangedDigitsAndAllAfterThem)
{
    ScoreSplash_AddLogics(&g_Kel);
    CMultiSprite* m =
        g_Kel.GetDynamicMgr()->AddMultiSprite(600, 500, 300, 10, "ScoreNumberLogic", 0);
    ASSERT_NE(nullptr, m);
    // Slot 15 of the counter holds the value to show and slot 16 the number of digits. In each
    // digit sprite slot 15 holds that digit.
    m->GetLogic()->m_aData[15] = 1099;
    m->GetLogic()->m_aData[16] = 4;
    Utils_UpdateSpriteLogicFunction(m);
    ASSERT_EQ(4, m->GetNumSprites());
    std::vector<std::vector<long>> got;
    // The multi sprite keeps the place of this walk itself, so two walks over the same one must
    // not be nested.
    for (CSprite* c = m->GetFirstSprite(); c; c = m->GetNextSprite())
        got.push_back(
            {c->GetX(), (long)c->GetLogic()->m_aData[15], (long)c->GetLogic()->GetState()});
    // The digits stand 31 apart, spread evenly around x 500, and all four are in the same resting
    // state after the first run.
    std::vector<std::vector<long>> want = {
        {453, 1, 90002}, {484, 0, 90002}, {515, 9, 90002}, {546, 9, 90002}};
    EXPECT_EQ(want, got);

    // Going from 1099 to 1100 leaves the leading 1 at rest in state 90002. The other three digits
    // change: the second is already in state 20002, and the last two wait in 20001 until 10150 and
    // 10300, so each starts 150 ms after the one before it.
    m->GetLogic()->m_aData[15] = 1100;
    Utils_UpdateSpriteLogicFunction(m);
    got.clear();
    for (CSprite* c = m->GetFirstSprite(); c; c = m->GetNextSprite())
        got.push_back({(long)c->GetLogic()->m_aData[15], (long)c->GetLogic()->GetState(),
                       (long)c->GetLogic()->m_aData[66]});
    // The first spins at once (its wait is over in the same run).
    want = {{1, 90002, 0}, {1, 20002, 10000}, {0, 20001, 10150}, {0, 20001, 10300}};
    EXPECT_EQ(want, got);

    // More digits than the buffer holds are cut, not overrun.
    CMultiSprite* wide =
        g_Kel.GetDynamicMgr()->AddMultiSprite(601, 500, 300, 10, "ScoreNumberLogic", 0);
    wide->GetLogic()->m_aData[15] = 5;
    // A thousand digits are asked for, far beyond SCORE_NUMBER_TEXT. The sprite count shows where
    // the number is cut.
    wide->GetLogic()->m_aData[16] = 1000;
    Utils_UpdateSpriteLogicFunction(wide);
    EXPECT_EQ(SCORE_NUMBER_TEXT - 1, wide->GetNumSprites());
}

// ---- bitmap-font numbers

class FontNumTest : public Effects
{
protected:
    void SetUp() override
    {
        // The engine has to be up first: the plate below goes into its image manager, and the text
        // is drawn onto its pages.
        Effects::SetUp();
        // The tests need this system font. Without the file the text setup cannot succeed and the
        // fixture stops there.
        const std::string d = "/usr/share/fonts/truetype/dejavu/";
        const std::string r = "[font]\nname=Primary\nfile=" + d + "DejaVuSans.ttf\ndefault=true\n";
        ASSERT_TRUE(m_info.LoadFromBuf(r.c_str(), (long)r.size()));
        ASSERT_TRUE(g_VekText.Init(&m_info, nullptr, nullptr, true));
        CImage* plate = g_Kel.GetImageMgr()->AddImage(40, 20, "PLATE", 0, 0);
        ASSERT_NE(nullptr, plate);
        // Solid green is chosen so that the two checks can be told apart: it is not black, so
        // Stamped sees it, yet its lowest byte is 0, so Ink does not count it. The white text has
        // 0xFF in that byte.
        plate->GetSurface()->Fill(0xFF00FF00);
        std::snprintf(m_font.szFace, sizeof(m_font.szFace), "Primary");
        m_font.nHeight = 14 * 64;
        m_font.dwColour = 0xFFFFFF;
        m_font.nOpacity = 255;
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the text first, then the engine under it.
        g_VekText.Term();
        Effects::TearDown();
    }
    // Fills both pages black; then whether a draw stamped the plate and
    // wrote text.
    static void Blank()
    {
        g_Kel.GetPageMgr()->GetBackPage()->GetSurface()->Fill(0);
        g_Kel.GetPageMgr()->GetWorkPage()->GetSurface()->Fill(0);
    }
    static uint32_t Pixel(CVirtPage* page, int x, int y)
    {
        CDirectSurf* s = page->GetSurface();
        // Reads four bytes per pixel from rows that follow each other without padding. A surface
        // without memory pixels reads as 0 and so looks black to the checks. The top byte is
        // masked off, so an opaque black pixel also counts as blank.
        const uint8_t* bits = DDraw_GetMemoryTargetPixels(s->GetSurface());
        uint32_t v = 0;
        if (bits)
            std::memcpy(&v, bits + ((size_t)y * s->GetWidth() + x) * 4, 4);
        return v & 0xFFFFFF;
    }
    // One pixel inside the plate's top left corner, because the tests place the plate at (100,
    // 50). Move the plate and this point has to move too.
    static bool Stamped() { return Pixel(g_Kel.GetPageMgr()->GetBackPage(), 101, 51) != 0; }
    static int Ink(CVirtPage* page)
    {
        // Scans exactly the rectangle the tests give to the number. The threshold drops the faint
        // edge pixels of smoothed glyphs.
        int n = 0;
        for (int y = 45; y < 65; ++y)
            for (int x = 90; x < 160; ++x)
                n += (Pixel(page, x, y) & 0xFF) > 0x80;
        return n;
    }
    CVekInfo m_info;
    VekFontInfo_struct m_font = {};
};

TEST_F(FontNumTest, DrawsOnlyOnAChangeUnlessForced)
{
    CFontNum n;
    RECT r = {90, 45, 160, 65};
    ASSERT_TRUE(n.Init(m_font, r, 0));
    // A number that was never set reads 898989 rather than 0.
    EXPECT_EQ(898989, n.GetNumber());
    // Neither an unknown set nor a picture index the set lacks is accepted, and a refused call
    // leaves no erase info behind.
    EXPECT_FALSE(n.SetEraseInfo(100, 50, "NONE", 0));
    EXPECT_FALSE(n.SetEraseInfo(100, 50, "PLATE", 3));
    EXPECT_FALSE(n.ExistEraseInfo());
    ASSERT_TRUE(n.SetEraseInfo(100, 50, "PLATE", 0));

    Blank();
    // The first value counts as a change: the plate is stamped and the text lands on the work page
    // as well as the back page.
    EXPECT_TRUE(n.SetNumber(5, false));
    EXPECT_TRUE(Stamped());
    EXPECT_GT(Ink(g_Kel.GetPageMgr()->GetWorkPage()), 0);
    EXPECT_GT(Ink(g_Kel.GetPageMgr()->GetBackPage()), 0);
    // Wiped before the repeat, since the old stamp would otherwise pass for a new draw.
    Blank();
    // The same value unforced is still a success; true says nothing about whether anything was
    // drawn.
    EXPECT_TRUE(n.SetNumber(5, false));
    EXPECT_FALSE(Stamped());
    EXPECT_TRUE(n.SetNumber(5, true));
    EXPECT_TRUE(Stamped());

    // Flag 4: the value is kept, nothing is drawn; Erase only queues the plate.
    ASSERT_TRUE(n.Init(m_font, r, FONTNUM_NODRAW));
    ASSERT_TRUE(n.SetEraseInfo(100, 50, "PLATE", 0));
    Blank();
    EXPECT_TRUE(n.SetNumber(7, false));
    EXPECT_EQ(7, n.GetNumber());
    EXPECT_FALSE(Stamped());
    EXPECT_TRUE(n.Erase());
    EXPECT_FALSE(Stamped());
    g_Kel.DrawFixedObjects();
    EXPECT_TRUE(Stamped());
}

TEST_F(FontNumTest, TextAndRecord)
{
    CFontNum n;
    RECT r = {90, 45, 160, 65};
    // The prefix and suffix flags are on but no texts were given, so just the comma shows in the
    // result.
    ASSERT_TRUE(n.Init(m_font, r, FONTNUM_COMMAS | FONTNUM_SUFFIX | FONTNUM_PREFIX));
    ASSERT_TRUE(n.SetNumber(12000, false));
    char text[64];
    n.GetText(text, sizeof(text));
    EXPECT_STREQ("12,000", text);
    // A negative x checks that the sign survives the trip through the record.
    ASSERT_TRUE(n.SetEraseInfo(-3, 77, "PLATE", 0));

    unsigned char rec[FONTNUM_RECORD_SIZE + 4] = {};
    // Save and Load both return the position just behind the record, so several records can be
    // written or read in a row.
    EXPECT_EQ(rec + FONTNUM_RECORD_SIZE, n.Save(rec));
    // Four little-endian 32-bit values: the flags 0xE0, the number 12000 = 0x2EE0, the plate's x
    // of -3 and its y of 77.
    const unsigned char want[FONTNUM_RECORD_SIZE] = {0xE0, 0,    0,    0,    0xE0, 0x2E, 0, 0,
                                                     0xFD, 0xFF, 0xFF, 0xFF, 77,   0,    0, 0};
    EXPECT_EQ(0, std::memcmp(want, rec, sizeof(want)));
    CFontNum m;
    EXPECT_EQ(rec + FONTNUM_RECORD_SIZE, m.Load(rec));
    EXPECT_EQ(n.GetFlags(), m.GetFlags());
    EXPECT_EQ(12000, m.GetNumber());
    EXPECT_EQ(-3, m.GetEraseX());
    EXPECT_EQ(77, m.GetEraseY());
    // The record carries the plate's position but not its picture, so a loaded number has no erase
    // info until SetEraseInfo is called again.
    EXPECT_FALSE(m.ExistEraseInfo());
    EXPECT_EQ(nullptr, m.Save(nullptr));
    EXPECT_EQ(nullptr, m.Load(nullptr));
}

// ---- fireworks

class FireworksTest : public Effects
{
protected:
    void SetUp() override
    {
        Effects::SetUp();
        // Each kind gets a ball set and a burst set. The burst pictures run from 1 to 16, one for
        // each piece a ball breaks into.
        for (const char* kind : {"F", "L", "I", "P"})
        {
            std::string ball = std::string("GAME_FIREWORKS_") + kind;
            Images(ball.c_str(), 0, 1, 30, 30);
            Images((ball + "_BREAKUP01").c_str(), 1, 16, 8, 8);
        }
    }
    // One frame as the owner runs it: the show, then the engine.
    void ShowFrame(CFireworks& f, DWORD ms = 16)
    {
        g_dwGameTime += ms;
        tvtest::FakeNow() += ms;
        g_dwDeltaTime = ms;
        // The show runs before the engine, so a ball launched in this frame gets its first logic
        // run in the same frame.
        f.Update();
        g_Kel.UpdateObjects(1);
    }
};

TEST_F(FireworksTest, ShowLifecycle)
{
    CFireworks f;
    EXPECT_FALSE(f.Init(-1));
    // A length of 0 sets no end: the show is still launching 40 s after its start.
    ASSERT_TRUE(f.Init(0));
    // Nothing before Start, nothing in the first moment after it.
    g_dwGameTime += 60000;
    f.Update();
    EXPECT_EQ(0, Utils_GetNumSpritesWithID(FIREWORKS_BALL_ID));
    f.Start();
    f.Update();
    EXPECT_EQ(0, Utils_GetNumSpritesWithID(FIREWORKS_BALL_ID));
    EXPECT_FALSE(f.IsFinished());

    // From 33.4 s on every call launches while fewer than five are alive.
    g_dwGameTime += 40000;
    for (int i = 0; i < 10; ++i)
        ShowFrame(f);
    EXPECT_EQ(FIREWORKS_MAX_BALLS, Utils_GetNumSpritesWithID(FIREWORKS_BALL_ID));
    // The live balls are counted in a static, shared by all shows. It must be back at 0 when a
    // show ends, or the limit would count balls that no longer exist.
    EXPECT_EQ(FIREWORKS_MAX_BALLS, CFireworks::s_nNumFireworks);
    for (CSprite* p : Sprites(FIREWORKS_BALL_ID))
    {
        EXPECT_EQ(1990, p->GetZ());
        // By now the ball has run, and slot 15 holds its kind. Before the first run the same slot
        // holds the end y, as the curve test below checks.
        LONG kind = p->GetLogic()->m_aData[15];
        // The kind indexes the name array in the next line, so a wrong value has to stop the test
        // here.
        ASSERT_TRUE(kind >= 1 && kind <= 4);
        EXPECT_STREQ(CFireworks::s_aryExpBalls[kind], p->GetImageSet()->GetName());
    }

    // The first balls burst 1215 ms after their launch into 16 pieces each.
    for (int i = 0; i < 70; ++i)
        ShowFrame(f);
    EXPECT_GE(Utils_GetNumSpritesWithID(FIREWORKS_PIECE_ID), 16);

    // Stops new launches but lets the balls in the air burst and their pieces fade, so the show is
    // not finished yet.
    f.StopNoRemove();
    f.Update();
    EXPECT_FALSE(f.IsFinished());
    // The limit of 200 frames makes a show that never ends fail the test instead of hanging it.
    for (int i = 0; i < 200 && !f.IsFinished(); ++i)
        ShowFrame(f);
    EXPECT_TRUE(f.IsFinished());
    EXPECT_EQ(0, CFireworks::s_nNumFireworks);
    EXPECT_EQ(0, Utils_GetNumSpritesWithID(FIREWORKS_PIECE_ID));
}

TEST_F(FireworksTest, StopRemovesEverythingAndADurationEndsTheShow)
{
    CFireworks f;
    // The length is in seconds, while the clock counts milliseconds: 2.5 means an end 2500 ms
    // after Start.
    ASSERT_TRUE(f.Init(2.5));
    f.Start();
    g_dwGameTime += 2000;
    f.MakeFirework();
    f.MakeFirework();
    // Removed before its first call, a ball takes its curve with it.
    ShowFrame(f);
    // Two balls have had their first run and this one has not, so the stop has to clean up both
    // kinds.
    f.MakeFirework();
    EXPECT_EQ(3, Utils_GetNumSpritesWithID(FIREWORKS_BALL_ID));
    // 2000 + 16 + 500 = 2516 ms since Start, past the 2500. The next Update ends the show and,
    // unlike StopNoRemove, takes the balls away at once.
    g_dwGameTime += 500;
    f.Update();
    EXPECT_TRUE(f.IsStopped());
    EXPECT_EQ(0, Utils_GetNumSpritesWithID(FIREWORKS_BALL_ID));
    EXPECT_EQ(0, CFireworks::s_nNumFireworks);
    EXPECT_TRUE(f.IsFinished());
    // Start again does nothing once started.
    f.Start();
    EXPECT_TRUE(f.IsStopped());
}

TEST_F(FireworksTest, BallFollowsItsCurveAndBurstsAtTheBurstTime)
{
    CFireworks f;
    ASSERT_TRUE(f.Init(0));
    ASSERT_TRUE(f.MakeFirework());
    CSprite* p = Sprites(FIREWORKS_BALL_ID)[0];
    CLogic* l = p->GetLogic();
    // Slot 66 holds the burst time. 3400 / 7 is cut to 485, so the ball bursts 1215 ms after its
    // launch, at 11215.
    EXPECT_EQ((LONG)(g_dwGameTime + 1700 - 3400 / 7), l->m_aData[66]);
    EXPECT_TRUE(l->m_aData[15] >= 30 && l->m_aData[15] <= 275) << "the end y";
    int x0 = p->GetX(), y0 = p->GetY();
    EXPECT_TRUE(x0 >= 0 && x0 <= 1000 && y0 >= 700 && y0 <= 900);
    DWORD burst = (DWORD)l->m_aData[66];
    Frame();
    int prevY = y0;
    // Runs while the next frame still falls before the burst. The loop stops at 11200, and the
    // single frame after it, at 11216, is the first past 11215.
    while (g_dwGameTime + 16 < burst)
    {
        Frame();
        // Checked before p is used again: if the ball had burst early, the pointer would be stale.
        ASSERT_EQ(1u, Sprites(FIREWORKS_BALL_ID).size());
        // Equal heights pass, since a slow ball may stay on one pixel row for a frame. Moving down
        // fails.
        EXPECT_LT(p->GetY(), prevY + 1);
        prevY = p->GetY();
    }
    Frame();
    EXPECT_TRUE(Sprites(FIREWORKS_BALL_ID).empty());
    EXPECT_EQ(16u, Sprites(FIREWORKS_PIECE_ID).size());
}

// ---- exploding pictures

TEST_F(Effects, ExplosionRefusals)
{
    Images("PIECES", 1, 2, 8, 8);
    int xs[2] = {0, 8}, ys[2] = {0, 0};
    // One case for each refusal: no set, no x list, no y list, no pieces, and then each of the
    // three ranges with its lower end above its upper.
    struct Case
    {
        const char* set;
        int* x;
        int* y;
        int count, rise0, rise1, drop0, drop1, dist0, dist1;
    } cases[] = {
        {nullptr, xs, ys, 2, 0, 0, 0, 0, 0, 0},       {"PIECES", nullptr, ys, 2, 0, 0, 0, 0, 0, 0},
        {"PIECES", xs, nullptr, 2, 0, 0, 0, 0, 0, 0}, {"PIECES", xs, ys, 0, 0, 0, 0, 0, 0, 0},
        {"PIECES", xs, ys, 2, 5, 4, 0, 0, 0, 0},      {"PIECES", xs, ys, 2, 0, 0, 9, 1, 0, 0},
        {"PIECES", xs, ys, 2, 0, 0, 0, 0, 3, 2},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ExplodeImagePieces(c.set, c.x, c.y, c.count, 100, 100, 5, 16, 8, c.rise0,
                                        c.rise1, c.drop0, c.drop1, c.dist0, c.dist1, 500, 0, 300,
                                        77, 0, 0));
    // A refusal must come before the first piece is made, so nothing may carry the id after all
    // the cases.
    EXPECT_EQ(0, Utils_GetNumSpritesWithID(77));
}

TEST_F(Effects, PiecesClampTheirArcsFadeAndGo)
{
    // Image 2 of three is missing; the others still fly.
    Images("PIECES", 1, 1, 8, 8);
    Images("PIECES", 3, 3, 8, 8);
    int xs[3] = {0, 8, 16}, ys[3] = {0, 0, 4};
    ASSERT_TRUE(ExplodeImagePieces("PIECES", xs, ys, 3, 200, 300, 5, 24, 12, 0, 0, 0, 0, 10, 10,
                                   800, 200, 400, 77, 0, 0));
    std::vector<CSprite*> v = Sprites(77);
    ASSERT_EQ(2u, v.size());
    // Pieces start where they lay: corner (188, 294) + offset + half the piece.
    EXPECT_EQ(192, v[0]->GetX());
    EXPECT_EQ(298, v[0]->GetY());
    // The second sprite is picture 3 and keeps its own offset (16, 4): 188 + 16 + 4 = 208 and 294
    // + 4 + 4 = 302. A missing picture does not shift the offsets of those after it.
    EXPECT_EQ(208, v[1]->GetX());
    EXPECT_EQ(302, v[1]->GetY());
    // The launch, 200 ms from now. The curve works on absolute game time, so every query below
    // adds to it.
    const DWORD t0 = g_dwGameTime + 200;
    for (CSprite* p : v)
    {
        auto* curve = static_cast<CVekFuncSimpProjectileYFlip*>(p->GetLogic()->m_pData1);
        ASSERT_NE(nullptr, curve);
        int px = p->GetX(), py = p->GetY();
        int x = 0, y = 0, top = py;
        curve->GetPos((int)(t0 + 800), x, y);
        // The distance is fixed at 10, but the side is left to chance, so just the size is
        // compared.
        EXPECT_EQ(10, std::abs(x - px));
        EXPECT_EQ(py + 5, y) << "a drop of 0 lands 5 below";
        // Samples the arc every 10 ms to find its highest point. The samples may miss the true
        // top, hence the tolerance of 1 below.
        for (int t = 0; t <= 800; t += 10)
        {
            curve->GetPos((int)(t0 + t), x, y);
            top = std::min(top, y);
        }
        EXPECT_NEAR(py - 5, top, 1) << "a rise of 0 lifts 5";
        EXPECT_EQ((LONG)(t0 + 800), p->GetLogic()->m_aData[66]);
    }
    // Still and opaque until the launch; opaque until the fade start.
    CSprite* p = v[0];
    const int px = p->GetX(), py = p->GetY();
    // 150 ms in all, still 50 short of the launch.
    Frame(100);
    Frame(50);
    EXPECT_EQ(px, p->GetX());
    EXPECT_EQ(py, p->GetY());
    EXPECT_EQ(0, (int)p->GetAlphaValue());
    // Frame adds 16 ms, so the logic sees exactly t0 + 350, before the fade that begins 400 ms
    // into the flight.
    g_dwGameTime = t0 + 350 - 16;
    Frame();
    EXPECT_EQ(0, (int)p->GetAlphaValue());
    // At 784 ms the fade is 384 of its 400 ms along: 255 * 384 / 400 = 244. The frame after it
    // reaches 800, the end of the flight, and the piece goes.
    g_dwGameTime = t0 + 784 - 16;
    Frame();
    EXPECT_EQ(244, (int)p->GetAlphaValue());
    EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_ALPHA));
    Frame();
    EXPECT_EQ(0, Utils_GetNumSpritesWithID(77));
}

// ---- spotlights

TEST_F(Effects, SpotlightsSpreadAlongOneFigureAlternatingDirection)
{
    Images("GAME_SPOTLIGHT", 0, 3, 16, 16);
    EXPECT_EQ(3, AddSpotlights(3));
    std::vector<CSprite*> v = Sprites(SPOTLIGHT_ID);
    ASSERT_EQ(3u, v.size());
    for (int k = 0; k < 3; ++k)
    {
        CSprite* p = v[(size_t)k];
        CVekFuncLemniscate want;
        // A second curve is built as the reference. Three lights share a round of 7000 ms, so each
        // begins 7000 / 3 = 2333 ms earlier than the one before, and odd ones run the other way.
        ASSERT_TRUE(
            want.Init(10000.0 - 2333 * k, 0, 0, 300.0, 7000, 0.0, k & 1, true, true, 50000));
        for (DWORD t : {10000u, 11000u, 13500u})
        {
            g_dwGameTime = t;
            SpotlightLogic(p);
            double x = 0, y = 0;
            want.GetPos((double)t, x, y);
            EXPECT_EQ((int)x + 350, p->GetX()) << k << " at " << t;
            // The height is cut to a whole number before the offset is added, and that order
            // matters for negative values: -12.5 gives -12 + 68 = 56, while cutting the sum 55.5
            // would give 55.
            EXPECT_EQ((int)(y / 4.0) + 68, p->GetY()) << k << " at " << t;
        }
        EXPECT_EQ(LOGICSTATE_SHOW, p->GetLogic()->GetState());
        EXPECT_FALSE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));
        EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_ADDITIVE));
        EXPECT_TRUE(p->HasClipRect());
        EXPECT_EQ(128, p->GetClipRect().bottom);
        EXPECT_EQ(7000, p->GetLogic()->m_aData[16]);
    }
}

CVekGameState* PlainState(unsigned, int, void*, unsigned)
{
    // Ignores its arguments, so whatever state is asked for, the manager gets an empty one and
    // just the id set below differs.
    return new CVekGameState;
}

TEST_F(Effects, SpotlightsOnTheHighScoreScreenRideHigherUnclipped)
{
    Images("GAME_SPOTLIGHT", 0, 3, 16, 16);
    // The manager needs its factory before SetState can make a state.
    g_StateMgr.Init(PlainState);
    ASSERT_TRUE(g_StateMgr.SetState(SPOTLIGHT_HIGHSCORE_STATE, 0, nullptr, 0));
    ASSERT_EQ(1, AddSpotlights(1));
    CSprite* p = Sprites(SPOTLIGHT_ID)[0];
    EXPECT_FALSE(p->HasClipRect());
    CVekFuncLemniscate want;
    ASSERT_TRUE(want.Init(10000.0, 0, 0, 300.0, 7000, 0.0, false, true, true, 50000));
    double x = 0, y = 0;
    want.GetPos(10000.0, x, y);
    // The offset is 56 here instead of 68, so the light hangs 12 pixels higher.
    EXPECT_EQ((int)(y / 4.0) + 56, p->GetY());
}

TEST_F(Effects, SpotlightStatesPauseFadeAndSpin)
{
    Images("GAME_SPOTLIGHT", 0, 3, 16, 16);
    ASSERT_EQ(1, AddSpotlights(1));
    CSprite* p = Sprites(SPOTLIGHT_ID)[0];
    CLogic* l = p->GetLogic();

    // A spin past its end steps on until the set's first image.
    p->SetImage(2);
    Spotlight_SetSpinning(p, g_dwGameTime + 100);
    EXPECT_EQ((DWORD)SPOTLIGHT_SPINNING, l->GetState());
    // Moves 100 ms past the end of the spin while picture 2 of 0 to 3 is showing, so it cannot
    // stop yet.
    g_dwGameTime += 200;
    SpotlightLogic(p);
    EXPECT_EQ(3, p->GetImageIndex());
    EXPECT_EQ(30u, l->GetTimeDelay());
    EXPECT_EQ(255, (int)p->GetAlphaValue());
    // The light asks to be called again after 30 ms, but a direct call does not wait. This one
    // brings picture 0, and the change to the pause follows one call later.
    SpotlightLogic(p);
    EXPECT_EQ(0, p->GetImageIndex());
    EXPECT_EQ((DWORD)SPOTLIGHT_SPINNING, l->GetState());
    SpotlightLogic(p);
    EXPECT_EQ((DWORD)SPOTLIGHT_PAUSED, l->GetState());
    EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    // While paused, slot 66 holds the end of the pause, drawn between 1000 and 2500 ms, and slot
    // 27 the state that follows it.
    LONG until = l->m_aData[66];
    EXPECT_TRUE(until >= (LONG)g_dwGameTime + 1000 && until <= (LONG)g_dwGameTime + 2500);
    EXPECT_EQ(SPOTLIGHT_FADEIN, l->m_aData[27]);

    // The pause ends in a fade in over 333 ms, then the light is active.
    g_dwGameTime = (DWORD)until;
    SpotlightLogic(p);
    EXPECT_EQ((DWORD)SPOTLIGHT_FADEIN, l->GetState());
    EXPECT_FALSE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    g_dwGameTime += 111;
    SpotlightLogic(p);
    // A third of the 333 ms has passed, so a third of the transparency is gone: 255 - 85 = 170.
    EXPECT_EQ(170, (int)p->GetAlphaValue());
    g_dwGameTime += 222;
    SpotlightLogic(p);
    EXPECT_EQ((DWORD)LOGICSTATE_SHOW, l->GetState());
    EXPECT_FALSE(p->IsDrawFlagSet(DRAWFLAG_ALPHA));

    // A fade out has no steps of its own; null sprites are ignored.
    Spotlight_SetPaused(p, g_dwGameTime, SPOTLIGHT_FADEOUT);
    SpotlightLogic(p);
    EXPECT_EQ((DWORD)SPOTLIGHT_FADEOUT, l->GetState());
    EXPECT_EQ((LONG)g_dwGameTime + 333, l->m_aData[67]);
    Spotlight_SetActive(nullptr);
    Spotlight_OnInit(nullptr, l);
    EXPECT_EQ(nullptr, Spotlight_CreateAndInitPatternFunc(p, nullptr));

    // Removal deletes the curve once.
    Utils_RemoveSpriteID(SPOTLIGHT_ID, true);
    EXPECT_EQ(0, Utils_GetNumSpritesWithID(SPOTLIGHT_ID));
}

// ---- particles

TEST_F(Effects, ParticlesFlyOutThroughTheirBands)
{
    Images("SPARK", 0, 3, 4, 4);
    // The inner area's middle is 149 and the outer one's 199. Starts within 25 of the inner middle
    // aim at 100 to 299, and the others at the strip on their own side.
    RECT in = {100, 100, 199, 199}, out = {0, 0, 399, 399};
    for (unsigned long spread : {0ul, 1000ul})
    {
        EXPECT_EQ(40, Particles_AddRandomInToOut(40, 250, 9, in, out, 0, spread, "SPARK", 2, false,
                                                 true));
        std::vector<CSprite*> v = Sprites(UTILS_FLYING_SPRITE_ID);
        ASSERT_EQ(40u, v.size());
        bool staggered = false;
        for (CSprite* p : v)
        {
            CLogic* l = p->GetLogic();
            // Slots 1 to 4 hold start x, end x, start y and end y, in that order. Slots 66 and 67
            // hold the launch and the landing.
            int sx = (int)l->m_aData[1], ex = (int)l->m_aData[2];
            int sy = (int)l->m_aData[3], ey = (int)l->m_aData[4];
            EXPECT_EQ(sx, p->GetX());
            EXPECT_EQ(2, p->GetImageIndex());
            EXPECT_EQ(1, l->m_aData[28]);
            EXPECT_EQ(0, l->m_aData[27]);
            // Near the middle (within a quarter): the outer middle; else the own band.
            bool inBand = std::abs(149 - sx) < 25 ? ex >= 100 && ex <= 299
                          : sx >= 149             ? ex >= 199 && ex <= 399
                                                  : ex >= 0 && ex <= 100;
            EXPECT_TRUE(inBand) << sx << " " << ex;
            if (std::abs(149 - sy) >= 25 && sy < 149)
            {
                EXPECT_TRUE(ey >= 0 && ey <= 100) << sy << " " << ey;
            }
            LONG start = l->m_aData[66];
            EXPECT_TRUE(start >= 10000 && start <= (LONG)(10000 + spread));
            staggered |= start != 10000;
            // The flight time uses the x and y distances added together, not the straight line.
            // From (120, 110) to (40, 40) that is 80 + 70 = 150 pixels, and at speed 250 it takes
            // 600 ms.
            EXPECT_EQ((std::abs(sx - ex) + std::abs(sy - ey)) * 1000 / 250, l->m_aData[67] - start);
        }
        // Without a spread all particles must leave at 10000. With one, at least one of the 40 has
        // to leave later.
        EXPECT_EQ(spread != 0, staggered);
        Utils_RemoveSpriteID(UTILS_FLYING_SPRITE_ID, true);
    }
}

TEST_F(Effects, ParticleEdgeCases)
{
    RECT point = {150, 150, 150, 150};
    // A zero-length flight goes at its first update.
    EXPECT_EQ(3,
              Particles_AddRandomInToOut(3, 100, 9, point, point, 0, 0, "NONE", 0, false, false));
    std::vector<CSprite*> v = Sprites(UTILS_FLYING_SPRITE_ID);
    ASSERT_EQ(3u, v.size());
    EXPECT_EQ(nullptr, v[0]->GetImageSet()) << "an unknown set: no image";
    // Start and end are the same point, so the flight takes 0 ms and launch and landing coincide.
    EXPECT_EQ(v[0]->GetLogic()->m_aData[66], v[0]->GetLogic()->m_aData[67]);
    Frame();
    EXPECT_EQ(0, Utils_GetNumSpritesWithID(UTILS_FLYING_SPRITE_ID));
    // Below speed 1 nothing is released.
    RECT in = {0, 0, 10, 10};
    // The flight time is a distance divided by the speed, so speed 0 has no answer; the call
    // returns 0 and makes no sprites.
    EXPECT_EQ(0, Particles_AddRandomInToOut(3, 0, 9, in, in, 0, 0, "NONE", 0, false, false));
    EXPECT_EQ(0, Utils_GetNumSpritesWithID(UTILS_FLYING_SPRITE_ID));
}

// ---- sign celebrations

void SignImages()
{
    for (const char* c : {"RED", "GREEN", "BLUE", "YELLOW", "ORANGE", "WHITE", "BLACK"})
        for (int i = 0; i < 3; i++)
            g_Kel.GetImageMgr()->AddImage(
                4, 4, (std::string("GAME_PARTICLES_CONFETTI_") + c).c_str(), i, 0);
    for (int i = 0; i < 4; i++)
        g_Kel.GetImageMgr()->AddImage(8, 8, "GAME_PARTICLES_STARS_BIGSTAR01", i, 0);
    // The level data is global and outlives a test, so the mode is set here. A test that wants
    // another mode must set it after this call.
    g_Level.Chosen.nMode = 0;
    g_SignMgr.Init();
}

TEST_F(Effects, ConfettiShowerFallsAndFadesOut)
{
    SignImages();
    EXPECT_TRUE(g_SignMgr.StartConfetti());
    // Starting again during a shower succeeds but adds nothing: the count below is 120, not 240.
    EXPECT_TRUE(g_SignMgr.StartConfetti());
    std::vector<CSprite*> pieces = Sprites(SIGN_CONFETTI_ID);
    ASSERT_EQ(120u, pieces.size());
    for (CSprite* p : pieces)
    {
        // The waiting pieces are parked below the bottom edge, at 768, out of sight until their
        // delay is over.
        EXPECT_GE(p->GetY(), 768 + 125);
        EXPECT_LE(p->GetY(), 768 + 300);
        EXPECT_EQ(SIGN_CONFETTI_DEPTH, p->GetZ());
        ASSERT_NE(nullptr, p->GetImageSet());
        DWORD d = p->GetLogic()->GetTimeDelay();
        EXPECT_TRUE(d >= 3500 && d <= 5500) << d;
    }
    // Nothing falls before 3.5 s; by 6 s every piece is falling from the top.
    SignFrames(170);
    for (CSprite* p : Sprites(SIGN_CONFETTI_ID))
        EXPECT_GT(p->GetY(), 768);
    // 6000 ms in all, past the longest delay of 5500. The check allows 150 pixels above and below
    // the screen.
    SignFrames(130);
    int nOnScreen = 0;
    for (CSprite* p : Sprites(SIGN_CONFETTI_ID))
        nOnScreen += p->GetY() >= -150 && p->GetY() <= 918;
    EXPECT_EQ(120, nOnScreen);
    // The end: pieces mid-fall fade out over 500 ms.
    g_SignMgr.EndConfetti(false);
    EXPECT_FALSE(g_SignMgr.IsDoingConfetti());
    // 240 of the 500 ms have passed, so the pieces are nearly half faded. Another 300 ms below go
    // past the end.
    SignFrames(12);
    EXPECT_TRUE(g_SignMgr.ExistConfettiSprites());
    for (CSprite* p : Sprites(SIGN_CONFETTI_ID))
        EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_ALPHA) && p->GetAlphaValue() > 100);
    SignFrames(15);
    EXPECT_FALSE(g_SignMgr.ExistConfettiSprites());
}

TEST_F(Effects, ConfettiEndlessMoneyRemovedAtOnce)
{
    SignImages();
    // Mode 1 halves the shower to 60 pieces.
    g_Level.Chosen.nMode = 1;
    g_SignMgr.StartConfetti();
    std::vector<CSprite*> pieces = Sprites(SIGN_CONFETTI_ID);
    EXPECT_EQ(60u, pieces.size());
    // No money pictures loaded: the pieces have none.
    for (CSprite* p : pieces)
        EXPECT_EQ(nullptr, p->GetImageSet());
    g_SignMgr.EndConfetti(true);
    EXPECT_FALSE(g_SignMgr.ExistConfettiSprites());
    // Ended twice: nothing more.
    g_SignMgr.EndConfetti(true);
    // Put back, because later tests share this global.
    g_Level.Chosen.nMode = 0;
}

TEST_F(Effects, StarBurstPairsFlyAndGo)
{
    SignImages();
    g_SignMgr.DoStarBurst(7);
    std::vector<CSprite*> stars = Sprites(SIGN_STAR_ID);
    ASSERT_EQ(14u, stars.size());
    // One frame in, every star is still hidden below the screen, waiting for its turn.
    SignFrames(1);
    for (CSprite* p : Sprites(SIGN_STAR_ID))
    {
        EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN));
        EXPECT_EQ(SIGN_STAR_DEPTH, p->GetZ());
        EXPECT_GT(p->GetY(), 768);
    }
    // The first pair is up from 250 ms, higher as it flies, fading.
    SignFrames(20);
    int nShown = 0;
    for (CSprite* p : Sprites(SIGN_STAR_ID))
        if (!p->IsDrawFlagSet(DRAWFLAG_HIDDEN))
        {
            nShown++;
            EXPECT_LT(p->GetY(), 768 + 100);
            EXPECT_GT(p->GetAlphaValue(), 0);
        }
    EXPECT_EQ(2, nShown);
    // All gone once the last pair has landed (7 x 300 + 1450 ms at most).
    SignFrames(200);
    EXPECT_TRUE(Sprites(SIGN_STAR_ID).empty());
    // Stars removed early free their curves too.
    g_SignMgr.DoStarBurst(2);
    SignFrames(2);
    Utils_RemoveSpriteID(SIGN_STAR_ID, true);
    g_SignMgr.Term();
}

// The board, its backgrounds and the rating stars as plain pictures.
void BoardImages()
{
    SignImages();
    for (int i : {1, 12, 99})
        g_Kel.GetImageMgr()->AddImage(680, 520, SIGN_IMAGESET, i, 0);
    for (int i = 0; i <= 4; i++)
        g_Kel.GetImageMgr()->AddImage(280, 56, "GAME_SIGNS_RATINGS_STARS", i, 0);
    // The command queue is global too; anything left in it would upset the counts of posted
    // commands.
    g_GameMgr.ClearQueue();
}

CSprite* BoardSprite()
{
    // Looked up anew on each call, so a test never holds a pointer to a board that has been
    // removed.
    return g_Kel.GetDynamicMgr()->GetSpriteFromID(SIGN_BOARD_ID);
}

TEST_F(Effects, SignFallsLandsAndLeavesPostingOnce)
{
    BoardImages();
    ASSERT_TRUE(g_SignMgr.StartSign(SIGN_FAIL, 500));
    // While a sign is active a second one is refused, and the first keeps its type.
    EXPECT_FALSE(g_SignMgr.StartSign(SIGN_PASS, 0));
    EXPECT_EQ(SIGN_FAIL, g_SignMgr.GetCurSignType());
    ASSERT_NE(nullptr, BoardSprite());
    EXPECT_EQ(SIGN_BOARD_DEPTH, BoardSprite()->GetZ());
    EXPECT_TRUE(Utils_ExistSpriteID(SIGN_HEAD_ID));
    // 500 ms of delay, then 400 ms held above the screen, then the fall.
    SignFrames(30);
    EXPECT_LT(BoardSprite()->GetY(), -500);
    int y = BoardSprite()->GetY();
    SignFrames(30);
    EXPECT_GT(BoardSprite()->GetY(), y);
    SignFrames(100);
    EXPECT_EQ(SIGN_LANDING_Y, BoardSprite()->GetY());
    EXPECT_EQ((DWORD)LOGICSTATE_SHOW, BoardSprite()->GetLogic()->GetState());
    // The head rides with the board.
    CSprite* pHead = g_Kel.GetDynamicMgr()->GetSpriteFromID(SIGN_HEAD_ID);
    ASSERT_NE(nullptr, pHead);
    EXPECT_EQ(512 + 170, pHead->GetX());
    EXPECT_EQ(SIGN_LANDING_Y - 39, pHead->GetY());
    // Replay: nothing posted until the 300 ms fade has ended, then once.
    EXPECT_TRUE(g_SignMgr.OnCommand(19506));
    // The sign stops being active at the command, long before its board has faded from the screen.
    EXPECT_FALSE(g_SignMgr.IsSignActive());
    int nFrames = 0;
    // Counts the frames until the command appears, up to 40, so a command that is never posted
    // fails the test instead of hanging it. At 20 ms each, at least 15 frames must pass.
    while (g_GameMgr.GetQueueSize() == 0 && nFrames < 40)
    {
        SignFrames(1);
        nFrames++;
    }
    ASSERT_EQ(1u, g_GameMgr.GetQueueSize());
    EXPECT_EQ(43034u, g_GameMgr.GetQueuedCommand(0)->dwId);
    EXPECT_GE(nFrames * 20, 300);
    g_GameMgr.ClearQueue();
    // A few more frames would bring a second command to light if the sign posted more than once.
    SignFrames(5);
    EXPECT_EQ(0u, g_GameMgr.GetQueueSize());
    EXPECT_FALSE(Utils_ExistSpriteID(SIGN_BOARD_ID));
    EXPECT_FALSE(Utils_ExistSpriteID(SIGN_HEAD_ID));
    g_SignMgr.Update();
    EXPECT_EQ(nullptr, g_SignMgr.GetCurSign());
    g_SignMgr.Term();
}

TEST_F(Effects, SignStartedAsTheLastLeavesReplacesIt)
{
    BoardImages();
    ASSERT_TRUE(g_SignMgr.StartSign(SIGN_INTRO, 0));
    SignFrames(200);
    g_SignMgr.EndSign();
    // 60 ms, well inside the 300 ms fade.
    SignFrames(3);
    // The old board is fading; the new sign replaces the object at once.
    ASSERT_TRUE(g_SignMgr.StartSign(SIGN_PASS, 500));
    EXPECT_EQ(SIGN_PASS, g_SignMgr.GetCurSignType());
    // 600 ms are longer than the old board's fade, so the one board counted is the new sign's.
    SignFrames(30);
    EXPECT_EQ(1u, Sprites(SIGN_BOARD_ID).size());
    EXPECT_TRUE(g_SignMgr.IsSignActive());
    // Forced off: the board goes at once, and the sign object with it.
    g_SignMgr.ForceRemoveSign();
    EXPECT_FALSE(g_SignMgr.IsSignActive());
    EXPECT_EQ(nullptr, g_SignMgr.GetCurSign());
    SignFrames(2);
    EXPECT_FALSE(Utils_ExistSpriteID(SIGN_BOARD_ID));
    g_SignMgr.Term();
}

TEST_F(Effects, RateSignStarsAndArrowsGoWithTheSign)
{
    BoardImages();
    g_Kel.GetImageMgr()->AddImage(56, 56, "GAME_POPUPS_ARROWS_DIR6", 1, 0);
    g_Kel.GetImageMgr()->AddImage(56, 56, "GAME_POPUPS_ARROWS_DIR4", 1, 0);
    g_Level.Chosen.nLevel = 4;
    ASSERT_TRUE(g_SignMgr.StartSign(SIGN_RATE, 0));
    ASSERT_EQ(1u, Sprites(SIGN_RATING_ID).size());
    // The stars are hidden while the board is above the screen.
    SignFrames(2);
    EXPECT_TRUE(Sprites(SIGN_RATING_ID)[0]->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    // After 2 s of frames the two arrows, once.
    SignFrames(95);
    EXPECT_EQ(0u, Sprites(TIPARROW_SPRITE_ID).size());
    SignFrames(10);
    std::vector<CSprite*> arrows = Sprites(TIPARROW_SPRITE_ID);
    ASSERT_EQ(2u, arrows.size());
    // Two more seconds, in which a second pair of arrows would show up if they were added
    // repeatedly.
    SignFrames(100);
    EXPECT_EQ(2u, Sprites(TIPARROW_SPRITE_ID).size());
    CSprite* pStars = Sprites(SIGN_RATING_ID)[0];
    EXPECT_EQ(467, pStars->GetY());
    EXPECT_FALSE(pStars->IsDrawFlagSet(DRAWFLAG_HIDDEN));
    // Deleting the sign removes its stars.
    g_SignMgr.Term();
    // One update after the sign is gone, the list is checked for stars left behind.
    SignFrames(1);
    EXPECT_TRUE(Sprites(SIGN_RATING_ID).empty());
}

} // namespace
