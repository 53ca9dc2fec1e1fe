// The mail dialog on the memory device, driven through the state manager and
// the game manager's ticks: its sub-states and their times, the cues, the OK
// button, the money posted, the bar's mouse, the royalty check's text and
// the cards it takes from the deck.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"
#include "game/core/GameCommands.h"
#include "game/core/BaseState.h"
#include "game/core/GameMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/Logics.h"
#include "game/play/MailMgr.h"
#include "game/play/MailState.h"
#include "game/core/StateMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/TownRandom.h"
#include "game/town/TownServices.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Sprite.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/PlatEvents.h"
#include "platform/PlatTime.h"
#include "tests/support/KelStart.h"

namespace
{

// Stands in for the play screen under the dialog: keeps the commands it gets.
class CPlayStandIn : public CBaseState
{
public:
    bool OnUpdate() override { return true; }
    bool OnCommand(unsigned short, unsigned long id, long lParam) override
    {
        commands.emplace_back((int)id, (int)lParam);
        return true;
    }
    // Static because the state is made through MakePlay and the tests hold no pointer to it. The
    // list therefore outlives each state and has to be cleared by hand.
    static std::vector<std::pair<int, int>> commands;
};
std::vector<std::pair<int, int>> CPlayStandIn::commands;

CVekGameState* MakePlay()
{
    return new CPlayStandIn;
}

// Middle part of the image set names. SetUp builds a _ZOOM and a _COVER set from each, and the
// card test looks the covers up under the same names.
const char* const kKinds[] = {"CHANCE", "COMMUNITYCHEST", "ROYALTYCHECK"};

class MailState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The global store only grows: its texts are loaded once.
        static bool s_bLoaded = false;
        const std::string r = "[font]\nname=MAIL\nfile=/usr/share/fonts/truetype/dejavu/"
                              "DejaVuSans.ttf\ndefault=true\n[string]\nID=VIS_ROYALTY_CHECK_TEXT\n"
                              "val=Royalty check: %s\n";
        if (!s_bLoaded)
        {
            ASSERT_TRUE(g_VekInfo.LoadFromBuf(r.c_str(), (long)r.size()));
        }
        // Set only after the load: a failed ASSERT_TRUE returns from SetUp before this line, so
        // the next test tries the load again.
        s_bLoaded = true;
        // RoyaltyTextWithASecondConversionIsEmpty overwrites this text in the global store, which
        // is not loaded again, so the value is put back for each test.
        RoyaltyText()->SetVal("Royalty check: %s");
        // Needs the store filled first, since the MAIL font is described in it.
        ASSERT_TRUE(g_VekText.Init(&g_VekInfo, nullptr, nullptr, true));
        plat::SetManualClock(true, 1000);
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND));
        MailState_Register();
        AddLogics(&g_Kel);
        CImageMgr* p = g_Kel.GetImageMgr();
        for (const char* kind : kKinds)
        {
            std::string zoom = std::string("GAME_HOUSES_ICONS_") + kind + "_ZOOM";
            std::string cover = std::string("GAME_HOUSES_ICONS_") + kind + "_COVER";
            // Each zoom frame has its own size, 4 pixels a step: frame 1 is 4x4, frame 30 is
            // 120x120.
            for (int i = 1; i <= 30; ++i)
                ASSERT_NE(nullptr, p->AddImage(4 * i, 4 * i, zoom.c_str(), i, 0));
            for (int i = 0; i <= 1; ++i)
                ASSERT_NE(nullptr, p->AddImage(552, 236, cover.c_str(), i, 0));
            // Only cover 0 gets this colour. TheCardsMoneyDecidesTheCommand scans cover 1 and
            // takes any other colour there as ink.
            p->GetImage(cover.c_str(), 0)->GetSurface()->Fill(0xF0E8D0);
        }
        for (int i = 1; i <= 4; ++i)
            ASSERT_NE(nullptr, p->AddImage(100, 40, "GAME_BUTTONS_OK", i, 0));
        // Must come before SetState below, which makes the play state through this function.
        CStateMgr::SetCreateFn(PLAY_STATE_ID, MakePlay);
        g_StateMgr.Init(nullptr);
        g_GameMgr.ClearQueue();
        plat::FlushAllEvents();
        ASSERT_TRUE(g_StateMgr.SetState(PLAY_STATE_ID, 0, nullptr, 0));
        // Drops what an earlier test left in the static list, so each test starts from no
        // commands.
        CPlayStandIn::commands.clear();
        SetTownServices(&m_Services);
        g_GameStats.Init();
        g_LevelStats.Init();
        // The level that card limits are held against: a card with MinLevel=6 is out of reach.
        g_Level.Chosen.nLevel = 5;
        // A fixed seed makes random picks and royalty amounts the same from run to run.
        g_TownRandom.SRand(7);
        g_bDevMode = false;
        g_dwGameTime = 10000;
    }
    void TearDown() override
    {
        // A test may end with the dialog still up, as the one with the second conversion does, so
        // the states go first, while the engine, the fonts and the services they use still exist.
        g_StateMgr.Term();
        CStateMgr::SetCreateFn(PLAY_STATE_ID, nullptr);
        g_GameMgr.ClearQueue();
        plat::FlushAllEvents();
        g_Kel.Term();
        g_VekText.Term();
        g_MailMgr.Term();
        SetTownServices(nullptr);
        plat::SetManualClock(false);
        g_bDevMode = false;
    }

    // Replaces the whole deck. An ASSERT that fails here leaves only this helper, not the test
    // that called it.
    static void Deck(const char* pText)
    {
        // Removes the former cards and their used marks, so a test can call Deck several times,
        // once for each table row.
        g_MailMgr.Term();
        CVekInfo deck;
        ASSERT_TRUE(deck.LoadFromBuf(pText, (long)std::strlen(pText)));
        ASSERT_TRUE(g_MailMgr.InitFromVekInfo(deck));
    }
    // Points into the global store, so SetVal on the result changes what the next royalty check
    // reads.
    static CVekInfoElemParam* RoyaltyText()
    {
        CVekInfoElem* e = g_VekInfo.GetElem("string", "ID", "VIS_ROYALTY_CHECK_TEXT", true);
        return e ? e->GetParam("val") : nullptr;
    }
    static bool Up() { return g_StateMgr.GetCurStateID() == MAIL_STATE_ID; }
    static CSprite* MailSprite()
    {
        // The mail sprite lives in the dialog's own overlay engine, not in g_Kel, so it has to be
        // looked up there.
        return CMailState::GetOverlayEngine().GetDynamicMgr()->GetSpriteFromID(MAIL_SPRITE_ID);
    }

    // Ticks of 25 ms (at most n) until the dialog is gone and its commands
    // handled; each change of sub-state is noted with the game time, and the
    // key is pressed when the sub-state given starts.
    void Run(int n, int nKeyAtSubState = -1, int nKey = 13)
    {
        // Counts ticks without the dialog, the one on which it vanished included. Going on to four
        // gives the posted money command time to pass through the game manager's queue.
        int nAfter = 0;
        for (int i = 0; i < n && nAfter < 4; ++i)
        {
            plat::AdvanceManualClock(25);
            g_GameMgr.OnUpdate();
            // -1 stands for no dialog, which is why the lists of a dialog that has closed end in
            // -1.
            int s = Up() ? CMailState::GetCurSubState() : -1;
            if (s != m_nLast)
            {
                // The time is taken after the update, so it is that of the first tick on which the
                // new sub-state was seen.
                m_Subs.emplace_back(s, (int)g_dwGameTime);
                m_nLast = s;
                if (s == nKeyAtSubState)
                    g_StateMgr.GetCurState()->OnKeyDown(nKey, 0);
            }
            // Stays set once the button was found, because the button is gone again by the time
            // the tests look at the flag.
            if (s == MAILSUB_READ && !m_bButtonSeen)
                m_bButtonSeen = CMailState::GetGuiMgr().GetControlFromID(MSGBOX_OK) != nullptr;
            // Calls are drained on each tick and gathered in order. What a test took itself before
            // Run does not turn up in m_Calls.
            for (const std::string& line : m_Services.TakeCalls())
                m_Calls.push_back(line);
            nAfter += !Up();
        }
    }
    // When a sub-state started (-1: never).
    int At(int s) const
    {
        // The first match wins: if a sub-state is entered twice, its earlier start is returned.
        // Tests that use the dialog repeatedly must clear m_Subs.
        for (auto& p : m_Subs)
            if (p.first == s)
                return p.second;
        return -1;
    }
    std::vector<int> Subs() const
    {
        std::vector<int> v;
        for (auto& p : m_Subs)
            v.push_back(p.first);
        return v;
    }

    CTownServicesRecorder m_Services;
    std::vector<std::pair<int, int>> m_Subs;
    std::vector<std::string> m_Calls;
    int m_nLast = -1;
    bool m_bButtonSeen = false;
};

TEST_F(MailState, ChanceCardZoomsFadesWaitsForOkAndPays)
{
    // One card of three can be drawn here: the first is a chance card but has a trigger goal, the
    // second is a chest card. The result thus does not hang on the random pick.
    Deck("[T]\nIsChance=1\nText=Never shown\nTriggerGoal_Type=MONEY\n"
         "[Chest]\nText=A chest card\nMoney=7\n"
         "[C]\nIsChance=1\nText=Lucky find\nMoney=500\n");
    ASSERT_TRUE(CMailState::DoChance(200, 400));
    ASSERT_TRUE(Up());
    EXPECT_EQ((std::vector<std::string>{"bar ignoremouse 1"}), m_Services.TakeCalls());
    EXPECT_STREQ("Lucky find", CMailState::GetMailItem().GetString());
    EXPECT_TRUE(g_MailMgr.GetItem(2)->IsUsed());
    EXPECT_FALSE(g_MailMgr.GetItem(0)->IsUsed() || g_MailMgr.GetItem(1)->IsUsed());
    // The first frame puts the icon on the house; the zoom ends in the middle.
    Run(1);
    ASSERT_NE(nullptr, MailSprite());
    EXPECT_EQ(1, MailSprite()->GetImageIndex());
    // The house is at x 200 and the middle of the 1024-wide screen at 512, so a value under 300
    // shows the zoom has barely left the house.
    EXPECT_LT(MailSprite()->GetX(), 300);
    Run(200, MAILSUB_READ);
    ASSERT_FALSE(Up());
    EXPECT_EQ((std::vector<int>{MAILSUB_ZOOM, MAILSUB_FADEIN, MAILSUB_READ, MAILSUB_FADEOUT,
                                MAILSUB_NONE, -1}),
              Subs());
    // Zoom 350 ms, a 250 ms pause, fade-in 500 ms, a 250 ms pause, the read
    // stage until OK, a 400 ms pause, fade-out 500 ms.
    EXPECT_EQ(600, At(MAILSUB_FADEIN) - At(MAILSUB_ZOOM));
    // 500 + 250. Exact equality works because these times are whole numbers of 25 ms ticks, here
    // 30.
    EXPECT_EQ(750, At(MAILSUB_READ) - At(MAILSUB_FADEIN));
    // Run presses Return on the very tick that READ is first seen, so the read stage adds nothing
    // and only the 400 ms pause is left.
    EXPECT_EQ(400, At(MAILSUB_FADEOUT) - At(MAILSUB_READ));
    EXPECT_EQ(500, At(MAILSUB_NONE) - At(MAILSUB_FADEOUT));
    EXPECT_TRUE(m_bButtonSeen);
    std::vector<std::string> cues;
    // Other recorded calls are passed over; the cues and the bar's mouse switch are compared in
    // their order. The switch to 1 was taken right after opening, so only the switch back to 0 is
    // left, after the last cue.
    for (const std::string& s : m_Calls)
        if (s.compare(0, 4, "cue ") == 0 || s.compare(0, 4, "bar ") == 0)
            cues.push_back(s);
    EXPECT_EQ(
        (std::vector<std::string>{"cue HouseSounds_MailZoomIn", "cue HouseSounds_MailCoverAppear",
                                  "cue HouseSounds_MailButtonAppear", "cue HouseSounds_MailFadeOut",
                                  "bar ignoremouse 0"}),
        cues);
    // Comparing the whole list also proves that the money is posted once, not again on a later
    // tick.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{PLAYCMD_MAILMONEY, 500}}), CPlayStandIn::commands);
    EXPECT_EQ(0, g_GameStats.GetNumRoyaltyChecks());
}

// A key in the zoom skips the fade-in and read stages altogether, yet the card's money is still
// paid.
TEST_F(MailState, ReturnDuringTheZoomFadesOutAfterTheWait)
{
    Deck("[C]\nIsChance=1\nText=Lucky find\nMoney=500\n");
    ASSERT_TRUE(CMailState::DoChance(512, 300));
    Run(200, MAILSUB_ZOOM);
    ASSERT_FALSE(Up());
    EXPECT_EQ((std::vector<int>{MAILSUB_ZOOM, MAILSUB_FADEOUT, MAILSUB_NONE, -1}), Subs());
    EXPECT_GE(At(MAILSUB_FADEOUT) - At(MAILSUB_ZOOM), 400);
    // Leaves room for two ticks of 25 ms above the 400 ms wait.
    EXPECT_LE(At(MAILSUB_FADEOUT) - At(MAILSUB_ZOOM), 450);
    EXPECT_FALSE(m_bButtonSeen);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{PLAYCMD_MAILMONEY, 500}}), CPlayStandIn::commands);
}

TEST_F(MailState, TheCardsMoneyDecidesTheCommand)
{
    struct Row
    {
        const char* pDeck;
        bool bChest;
        const char* pText;
        std::vector<std::pair<int, int>> commands;
        bool bRed;
    };
    // Losses are posted as positive amounts under their own command: -5000 gives MAILLOSS 5000.
    // Both int limits end at 99999999; -2147483648 has no positive int counterpart, so it cannot
    // simply be negated. The extreme FontAdj values must still leave readable ink on the cover.
    const Row kRows[] = {
        {"[C]\nIsChance=1\nText=Nothing\nMoney=0\n", false, "Nothing", {}, true},
        {"[C]\nText=Fee\nMoney=-5000\n", true, "Fee", {{PLAYCMD_MAILLOSS, 5000}}, false},
        {"[C]\nText=Huge fee\nMoney=-2147483648\nFontAdj=2147483647\n",
         true,
         "Huge fee",
         {{PLAYCMD_MAILLOSS, 99999999}},
         false},
        {"[C]\nText=Huge gift\nMoney=2147483647\nFontAdj=-2147483648\n",
         true,
         "Huge gift",
         {{PLAYCMD_MAILMONEY, 99999999}},
         false},
        // No chance card for level 5: the built-in card.
        {"[C]\nIsChance=1\nText=Later\nMinLevel=6\n[D]\nText=Chest\n",
         false,
         "You are doing a great job!",
         {{PLAYCMD_MAILMONEY, 100}},
         false},
    };
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.pText);
        Deck(row.pDeck);
        CPlayStandIn::commands.clear();
        m_Subs.clear();
        m_nLast = -1;
        ASSERT_TRUE(row.bChest ? CMailState::DoCommunityChest(300, 300)
                               : CMailState::DoChance(300, 300));
        EXPECT_STREQ(row.pText, CMailState::GetMailItem().GetString());
        Run(200, MAILSUB_READ);
        // Return is only pressed when READ starts, so a missing read stage also explains a dialog
        // that is still up. The failure does not stop the loop, and the remaining rows are still
        // tried.
        if (At(MAILSUB_READ) < 0)
            ADD_FAILURE() << "no read stage";
        EXPECT_FALSE(Up());
        EXPECT_EQ(row.commands, CPlayStandIn::commands);
        // The cover's text: red for a card without money.
        CImage* pCover =
            g_Kel.GetImageMgr()->GetImage(row.bChest ? "GAME_HOUSES_ICONS_COMMUNITYCHEST_COVER"
                                                     : "GAME_HOUSES_ICONS_CHANCE_COVER",
                                          1);
        ASSERT_NE(nullptr, pCover);
        bool bRed = false, bInk = false;
        CDirectSurf* pSurf = pCover->GetSurface();
        unsigned char* pBits = pSurf->LockBytes(nullptr);
        ASSERT_NE(nullptr, pBits);
        // An inner part of the 552x236 cover, x 31 to 531 and y 33 to 189, which leaves out its
        // edges.
        for (int y = 33; y < 190; ++y)
            for (int x = 31; x < 532; ++x)
            {
                // Copied bytewise, as the pixel address has no type of its own; the mask then
                // drops the top byte, which holds no colour.
                uint32_t c = 0;
                std::memcpy(&c, pBits + (size_t)y * pSurf->GetPitch() + x * 4, 4);
                c &= 0xFFFFFF;
                // Either byte order: one outer byte strong, the others weak.
                const int a = (int)(c >> 16) & 0xFF, g = (int)(c >> 8) & 0xFF, b = (int)c & 0xFF;
                // For example 0xC81010 gives a=200, g=16, b=16 and counts as red, as does its
                // mirror 0x1010C8. The paper colour 0xF0E8D0 has g=232 and black has no strong
                // byte, so neither does.
                bRed = bRed || (g < 60 && ((a > 120 && b < 60) || (b > 120 && a < 60)));
                // Guards the red check: without it, a cover with no text at all would pass for a
                // card whose text is not red.
                bInk = bInk || c != 0xF0E8D0;
            }
        pSurf->Unlock();
        EXPECT_TRUE(bInk);
        EXPECT_EQ(row.bRed, bRed);
    }
}

TEST_F(MailState, RoyaltyCheckCountsItselfAndFormatsItsText)
{
    // A chance card that could be drawn is in the deck on purpose: the check further down that it
    // is unused shows that a royalty check takes its money and text from elsewhere.
    Deck("[C]\nIsChance=1\nText=Lucky find\nMoney=500\n");
    ASSERT_TRUE(CMailState::DoRoyaltyCheck(100, 100));
    EXPECT_EQ(1, g_GameStats.GetNumRoyaltyChecks());
    EXPECT_EQ(1, g_LevelStats.GetNumRoyaltyChecks());
    // The amount is random, so it is read once and the text and the posted command are compared
    // with it. It must be a multiple of 500 from 20000 to 75000.
    const int nMoney = CMailState::GetMailItem().GetMoney();
    EXPECT_EQ(0, nMoney % 500);
    EXPECT_GE(nMoney, 20000);
    EXPECT_LE(nMoney, 75000);
    char szMoney[64];
    Utils_FormatMoneyString(szMoney, nMoney);
    EXPECT_EQ(std::string("Royalty check: ") + szMoney, CMailState::GetMailItem().GetString());
    EXPECT_FALSE(g_MailMgr.GetItem(0)->IsUsed());
    // A second opener while the dialog is up does nothing.
    EXPECT_FALSE(CMailState::DoRoyaltyCheck(100, 100));
    EXPECT_FALSE(CMailState::DoChance(100, 100));
    // A refused opener must not count a check either, so the number is still 1.
    EXPECT_EQ(1, g_GameStats.GetNumRoyaltyChecks());
    // 27 is Escape, which closes the read stage and pays just as Return does.
    Run(200, MAILSUB_READ, 27);
    EXPECT_FALSE(Up());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{PLAYCMD_MAILMONEY, nMoney}}),
              CPlayStandIn::commands);
    EXPECT_EQ(1, g_GameStats.GetNumRoyaltyChecks());
}

TEST_F(MailState, RoyaltyTextWithASecondConversionIsEmpty)
{
    ASSERT_NE(nullptr, RoyaltyText());
    // The text is given one string, so a second %s would have no argument to read. The result must
    // be an empty text, while the check keeps its amount.
    RoyaltyText()->SetVal("%s and %s");
    ASSERT_TRUE(CMailState::DoRoyaltyCheck(100, 100));
    EXPECT_STREQ("", CMailState::GetMailItem().GetString());
    EXPECT_GE(CMailState::GetMailItem().GetMoney(), 20000);
}

TEST_F(MailState, DeveloperWalkShowsTheDeckInOrder)
{
    Deck("[A]\nIsChance=1\nText=First\nMoney=1\n[B]\nText=Second\nMoney=-2\n");
    g_bDevMode = true;
    ASSERT_TRUE(CMailState::DoChance(300, 300));
    // Space at the read stage starts the walk at the deck's first card. It does not close the
    // dialog, so Run uses up all its 200 ticks.
    Run(200, MAILSUB_READ, 32);
    EXPECT_TRUE(Up());
    EXPECT_STREQ("First", CMailState::GetMailItem().GetString());
    // The walk goes by deck order and not by kind: a dialog opened for a chance card now shows the
    // chest card.
    g_StateMgr.GetCurState()->OnKeyDown(32, 0);
    Run(3);
    EXPECT_STREQ("Second", CMailState::GetMailItem().GetString());
    // Past the last card the walk stays where it is and answers with the BadClick cue instead of
    // Cheat.
    g_StateMgr.GetCurState()->OnKeyDown(32, 0);
    Run(3);
    EXPECT_STREQ("Second", CMailState::GetMailItem().GetString());
    std::vector<std::string> cues;
    for (const std::string& s : m_Calls)
        if (s.compare(0, 10, "cue Sounds") == 0)
            cues.push_back(s);
    EXPECT_EQ(
        (std::vector<std::string>{"cue Sounds_Cheat", "cue Sounds_Cheat", "cue Sounds_BadClick"}),
        cues);
    // Without developer mode Space does nothing.
    g_bDevMode = false;
    // Had this Space still counted, another cue or card would follow; the Return after it then
    // closes the dialog.
    g_StateMgr.GetCurState()->OnKeyDown(32, 0);
    g_StateMgr.GetCurState()->OnKeyDown(13, 0);
    Run(200);
    EXPECT_FALSE(Up());
    // Only the card on show at the close is settled: -2 from the second card gives MAILLOSS 2, and
    // the first card's 1 is never paid.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{PLAYCMD_MAILLOSS, 2}}), CPlayStandIn::commands);
}

} // namespace
