// The mail deck: reading the file, draws by level and kind, trigger cards,
// the walk and the deck's record.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/goals/GoalTown.h"
#include "game/play/MailMgr.h"
#include "game/town/TownRandom.h"
#include "game/town/TownRecord.h"
#include "game/town/TownServices.h"
#include "lib/VekInfo/VekInfo.h"

namespace
{

// Lets a test set the money that the trigger goal compares.
class CMoneyTown : public CGoalTownGame
{
public:
    int GetMoney() override { return m_nMoney; }
    int m_nMoney = 0;
};

// Six sections make five cards, since the one without text is dropped. Keys are written in mixed
// case and must all be read. A maxlevel of 0 is not the same as none: it gives 99, a missing one
// 9999. A trigger of unknown type is ignored, which leaves a plain card.
const char kDeck[] = "[Plain]\nText=Any level\nMoney=-50\n"
                     "[ChanceLow]\nIsChance=1\ntext=Chance up to 99\nmaxlevel=0\nMONEY=2147483647\n"
                     "[NoText]\nMoney=5\n"
                     "[ChestMid]\nText=Chest 3-5\nMinLevel=3\nMaxLevel=5\nFontAdj=-2147483648\n"
                     "[Trigger]\nText=Rich\nTriggerGoal_Type=money\nTriggerGoal_Data1=1000\n"
                     "[BadTrigger]\nText=Plain after all\nTriggerGoal_Type=NOSUCH\nMinLevel=200\n";

class MailMgrTest : public ::testing::Test
{
protected:
    // The town is set before the deck is read and cleared again before m_Town goes. The length
    // passed leaves out the literal's closing zero.
    void SetUp() override
    {
        SetGoalTown(&m_Town);
        CVekInfo info;
        ASSERT_TRUE(info.LoadFromBuf(kDeck, (long)sizeof(kDeck) - 1));
        ASSERT_TRUE(m_pDeck->InitFromVekInfo(info));
    }
    void TearDown() override { SetGoalTown(nullptr); }

    // Saves into a buffer of exactly GetRecordSize bytes and checks that Save stops at its end, so
    // the size and the writing cannot drift apart.
    std::vector<unsigned char> Record(const CMailMgr& deck)
    {
        std::vector<unsigned char> bytes(deck.GetRecordSize());
        EXPECT_EQ(bytes.data() + bytes.size(), deck.Save(bytes.data()));
        return bytes;
    }

    CMoneyTown m_Town;
    std::unique_ptr<CMailMgr> m_pDeck = std::make_unique<CMailMgr>();
};

TEST_F(MailMgrTest, OneCardPerSectionWithDefaultsAndClamps)
{
    struct Row
    {
        const char* pText;
        int nMoney, nMin, nMax, nFontAdj;
        bool bChance, bTrigger;
    };
    // The extreme numbers in the deck end at the limits: money 2147483647 becomes MAIL_MAX_MONEY
    // and a font adjustment of -2147483648 becomes MAIL_MIN_FONTADJ.
    const Row kRows[] = {
        {"Any level", -50, 0, 9999, 0, false, false},
        {"Chance up to 99", MAIL_MAX_MONEY, 0, 99, 0, true, false},
        {"Chest 3-5", 0, 3, 5, MAIL_MIN_FONTADJ, false, false},
        {"Rich", 0, 0, 9999, 0, false, true},
        {"Plain after all", 0, 200, 9999, 0, false, false},
    };
    ASSERT_EQ(5, m_pDeck->GetNumItems());
    for (int i = 0; i < 5; i++)
    {
        SCOPED_TRACE(i);
        CMailItem* p = m_pDeck->GetItem(i);
        EXPECT_STREQ(kRows[i].pText, p->GetString());
        EXPECT_EQ(kRows[i].nMoney, p->GetMoney());
        EXPECT_EQ(kRows[i].nMin, p->GetMinLevel());
        EXPECT_EQ(kRows[i].nMax, p->GetMaxLevel());
        EXPECT_EQ(kRows[i].nFontAdj, p->GetFontAdj());
        EXPECT_EQ(kRows[i].bChance, p->IsChance());
        EXPECT_EQ(kRows[i].bTrigger, p->ExistTrigger());
    }
    // The walk visits every card once.
    EXPECT_EQ(m_pDeck->GetItem(0), m_pDeck->GetFirstItem());
    // GetFirstItem does not use up the first card: the next call gives card 0 again, and after
    // card 4 comes null.
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(m_pDeck->GetItem(i), m_pDeck->GetNextItem());
    EXPECT_EQ(nullptr, m_pDeck->GetNextItem());
}

TEST_F(MailMgrTest, TextKeepsAtMost511CharactersAndDeckHolds200)
{
    CMailMgr& deck = *m_pDeck;
    deck.Term();
    std::string text(600, 'x');
    CMailItem* p = deck.AddItem(text.c_str(), 0, 0, 1, 0, false);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(MAIL_MAX_TEXT, (int)std::strlen(p->GetString()));
    EXPECT_EQ(nullptr, deck.AddItem(nullptr, 0, 0, 1, 0, false));
    while (deck.GetNumItems() < MAILMGR_MAX_ITEMS)
        ASSERT_NE(nullptr, deck.AddItem("card", 0, 0, 1, 0, false));
    EXPECT_EQ(nullptr, deck.AddItem("one too many", 0, 0, 1, 0, false));
    CVekInfo empty;
    EXPECT_FALSE(CMailMgr().InitFromVekInfo(empty));
}

TEST_F(MailMgrTest, DrawsByLevelAndKindNeverTriggerOrUsedCards)
{
    m_Town.m_nMoney = 5000; // the trigger is met: still never drawn
    struct Row
    {
        int nLevel, nKind;
        std::vector<std::string> allowed;
    };
    // At level 1 the card for 3 to 5 and the one from 200 on are out; at 100 the chance card is
    // past its limit of 99, so nothing is left; at 250 both plain cards that reach up to 9999
    // qualify.
    const Row kRows[] = {
        {1, MAILKIND_ANY, {"Any level", "Chance up to 99"}},
        {1, MAILKIND_CHANCE, {"Chance up to 99"}},
        {1, MAILKIND_CHEST, {"Any level"}},
        {4, MAILKIND_CHEST, {"Any level", "Chest 3-5"}},
        {100, MAILKIND_CHANCE, {}},
        {250, MAILKIND_ANY, {"Any level", "Plain after all"}},
    };
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.nLevel * 10 + row.nKind);
        // The draw is random, so each row is tried with twelve seeds. A draw need only be one of
        // the allowed cards; that each of them turns up is not checked.
        for (unsigned seed = 1; seed <= 12; seed++)
        {
            g_TownRandom.SRand(seed);
            CMailItem* p = m_pDeck->GetRandomUnusedCardItemForLevel(row.nLevel, row.nKind);
            if (row.allowed.empty())
            {
                EXPECT_EQ(nullptr, p);
                continue;
            }
            ASSERT_NE(nullptr, p);
            EXPECT_NE(row.allowed.end(),
                      std::find(row.allowed.begin(), row.allowed.end(), p->GetString()));
        }
    }
    // Used cards are never drawn again, also after the record's round trip.
    m_pDeck->GetItem(0)->IncUseCount();
    std::vector<unsigned char> bytes = Record(*m_pDeck);
    auto pLoaded = std::make_unique<CMailMgr>();
    ASSERT_EQ(bytes.data() + bytes.size(),
              pLoaded->Load(bytes.data(), bytes.data() + bytes.size()));
    EXPECT_EQ(bytes, Record(*pLoaded));
    for (unsigned seed = 1; seed <= 12; seed++)
    {
        g_TownRandom.SRand(seed);
        // Card 0 is the only chest card for level 1, and its use count came through the record, so
        // no seed finds any.
        EXPECT_EQ(nullptr, pLoaded->GetRandomUnusedCardItemForLevel(1, MAILKIND_CHEST));
    }
}

TEST_F(MailMgrTest, TriggeredCardWhileItsGoalIsMet)
{
    m_Town.m_nMoney = 10;
    EXPECT_EQ(nullptr, m_pDeck->GetTriggeredItemForLevel(1));
    m_Town.m_nMoney = 1000;
    EXPECT_EQ(m_pDeck->GetItem(3), m_pDeck->GetTriggeredItemForLevel(1));
    // Unlike the card draw in the test above, this one can give the trigger card. No seed is set,
    // because a ready trigger should not depend on chance.
    EXPECT_EQ(m_pDeck->GetItem(3), m_pDeck->GetRandomUnusedItemForLevel(1));
    // One use retires the card even though its goal is still met.
    m_pDeck->GetItem(3)->IncUseCount();
    EXPECT_EQ(nullptr, m_pDeck->GetTriggeredItemForLevel(1));
}

TEST_F(MailMgrTest, RecordSizesAndRefusedDamage)
{
    CMailMgr plain;
    plain.AddItem("a", 1, 0, 3, 0, true);
    plain.AddItem("b", -1, 2, 3, 5, false);
    // The record is 8 bytes, with the count at 0 and the walk position at 4, then one fixed-size
    // block per card.
    EXPECT_EQ(8u + 2 * MAIL_ITEM_RECORD_SIZE, Record(plain).size());

    std::vector<unsigned char> good = Record(*m_pDeck);
    // Card 3 (the trigger card) starts after three plain cards.
    const size_t kCard0 = 8, kTrig = 8 + 3 * MAIL_ITEM_RECORD_SIZE;
    struct Row
    {
        const char* pWhat;
        size_t nAt;
        int nValue;
    };
    // The rows hit values that Load must range-check. Offsets count from the card's start: money
    // 514, font adjustment 526, use count 530, the two flags 534 and 538, trigger type 542.
    const Row kRows[] = {
        {"count above 200", 0, 201},
        {"negative count", 0, -1},
        {"walk beyond count", 4, 6},
        {"negative walk", 4, -1},
        {"money too large", kCard0 + 514, MAIL_MAX_MONEY + 1},
        {"money INT_MIN", kCard0 + 514, INT_MIN},
        {"font adjustment", kCard0 + 526, MAIL_MAX_FONTADJ + 1},
        {"negative use count", kCard0 + 530, -1},
        {"chance flag 2", kCard0 + 534, 2},
        {"trigger flag 2", kCard0 + 538, 2},
        {"unknown trigger type", kTrig + 542, 5},
        {"text without its end", kCard0 + 508, 0x41414141},
    };
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.pWhat);
        std::vector<unsigned char> bad = good;
        // The whole text field is filled, since a zero left anywhere in it would still end the
        // text.
        if (std::strcmp(row.pWhat, "text without its end") == 0)
            std::memset(bad.data() + kCard0, 'A', MAIL_TEXT_SIZE);
        else
            Town_PutInt(bad.data() + row.nAt, row.nValue);
        CMailMgr deck;
        // A card already in the deck shows that a refused record changes nothing: Load must finish
        // its checks before it replaces the old cards.
        deck.AddItem("kept", 7, 0, 1, 0, false);
        EXPECT_EQ(nullptr, deck.Load(bad.data(), bad.data() + bad.size()));
        ASSERT_EQ(1, deck.GetNumItems());
        EXPECT_STREQ("kept", deck.GetItem(0)->GetString());
    }
    // Cut anywhere short of the end: refused.
    for (size_t n : {size_t(0), size_t(7), kTrig + 545, good.size() - 1})
    {
        // The cuts leave nothing at all, part of the 8-byte head, three of the four bytes of the
        // trigger type at 542, and all but the last byte.
        CMailMgr deck;
        EXPECT_EQ(nullptr, deck.Load(good.data(), good.data() + n));
    }
    EXPECT_EQ(nullptr, m_pDeck->Load(nullptr, nullptr));
    EXPECT_EQ(nullptr, m_pDeck->Save(nullptr));
}

} // namespace

namespace
{

TEST(MailTownTest, TheTownAsksTheGameDeck)
{
    CMoneyTown town;
    SetGoalTown(&town);
    CVekInfo info;
    ASSERT_TRUE(info.LoadFromBuf(kDeck, (long)sizeof(kDeck) - 1));
    // The Mail_ functions read the global deck, which outlives the test, so it is emptied below
    // before the town is unset.
    ASSERT_TRUE(g_MailMgr.InitFromVekInfo(info));
    EXPECT_EQ(MAILCARD_COMMUNITYCHEST, Mail_GetCardSort(1, MAILKIND_CHEST));
    EXPECT_EQ(MAILCARD_CHANCE, Mail_GetCardSort(1, MAILKIND_CHANCE));
    EXPECT_EQ(MAILCARD_NONE, Mail_GetCardSort(100, MAILKIND_CHANCE));
    EXPECT_FALSE(Mail_IsTriggeredCardReady(1));
    town.m_nMoney = 1000;
    EXPECT_TRUE(Mail_IsTriggeredCardReady(1));
    g_MailMgr.Term();
    EXPECT_EQ(MAILCARD_NONE, Mail_GetCardSort(1, MAILKIND_ANY));
    SetGoalTown(nullptr);
}

} // namespace
