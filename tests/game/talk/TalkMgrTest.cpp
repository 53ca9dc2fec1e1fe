// The talk library over fixture talk files: reading topics, handing out lines,
// lookup order, display times, shuffles and the saved cursors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/talk/TalkMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRandom/VekRandom.h"
#include "tests/support/TempDir.h"

namespace
{

// Runs the talk library from text to saved record. The topic tests parse text in memory through
// GroupFrom and read the lines back; the TalkMgrFiles tests write small talk files to a temporary
// folder, open it through the global resource manager and let g_TalkMgr.Init load them by number.
// Lines draws from a topic's cursor and so moves it, writing "-" where the topic has nothing left.
// The talk library, resource manager and random generator are shared by all tests, so the order of
// seeding, opening and loading matters.
std::vector<std::string> Lines(CTalkTopic* p, int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; i++)
    {
        CTalkItem* pItem = p->GetNextItem();
        out.push_back(pItem ? pItem->GetString() : "-");
    }
    return out;
}

// A group read from text in memory (a static slot: groups are large).
CTalkGroup& GroupFrom(const std::string& text)
{
    // Every call empties and refills this one slot, so topics and lines taken from an earlier text
    // must not be used after the next call.
    static CTalkGroup s_Group;
    s_Group.Term();
    CVekInfo info;
    // An EXPECT is used because ASSERT needs a function that returns nothing.
    EXPECT_TRUE(info.LoadFromBuf(text.data(), (long)text.size()));
    s_Group.AddTopics(info);
    return s_Group;
}

std::vector<unsigned char> SaveMgr()
{
    std::vector<unsigned char> bytes(g_TalkMgr.GetRecordSize());
    // The buffer is exactly as long as GetRecordSize says, and the returned end must match it,
    // which ties the announced size to the bytes written.
    EXPECT_EQ(bytes.data() + bytes.size(), g_TalkMgr.Save(bytes.data()));
    return bytes;
}

// Fixture with five talk files for track 2, level 3 and person 4. There is no neighbourhood file,
// so tests can see that its absence is accepted.
class TalkMgrFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Dir.Write("Talks/General.vkf", "[Intro]\ntext1=general intro\n"
                                         "[Hello]\ntext1=hello from general\n");
        m_Dir.Write("Talks/Worker.vkf", "[Worker_NoMoney]\ntext1=no money\nBubbleSize=worker\n");
        m_Dir.Write("Talks/Tracks/Track2/Glober.vkf", "[Welcome]\ntext1=welcome\n");
        m_Dir.Write("Talks/Tracks/Track2/Levels/Level3.vkf",
                    "[Hello]\ntext1=level one\ntext2=level two\n");
        // Shuffled is the one topic here that is put in random order on loading; Plain beside it
        // keeps file order, so the two can be compared after a save.
        m_Dir.Write("Talks/People/Person4.vkf",
                    "[Shuffled]\nRandomize=true\nLoop=true\ntext1=a\ntext2=b\ntext3=c\n"
                    "text4=d\ntext5=e\ntext6=f\n"
                    "[Plain]\ntext1=p1\ntext2=p2\n");
        ASSERT_TRUE(g_RezMgr.Open(m_Dir.Path().c_str(), true, false));
    }
    void TearDown() override
    {
        // This runs before m_Dir is destroyed, so the resource manager has closed the folder by
        // then.
        g_TalkMgr.Term();
        g_RezMgr.Close();
    }
    tvtest::TempDir m_Dir;
};

} // namespace

TEST(TalkTopic, KeysGapsDefaultsAndWords)
{
    // Each section carries one case: a gap in the numbering, adjustments that overlap, unknown
    // words, a missing first line, and a name used twice.
    CTalkGroup& g = GroupFrom("[Intro]\ntext1=one\ntext2=two\ntext4=four\nFontAdj2=30\n"
                              "Mood=HAPPY\nBubbleSize=Large\nFontColor=red\nChain=true\n"
                              "[Adj]\ntext1=x\nFontAdj1=30\nFontAdjX1=-10\nFontAdjY1=7\n"
                              "Mood=grumpy\nBubbleSize=huge\nFontColor=blue\n"
                              "[NoFirst]\ntext2=orphan\n"
                              "[Glober]\ntext1=g\nBubbleSize=glober\nMood=concerned\n"
                              "[Intro]\ntext1=second record ignored\n");
    ASSERT_EQ(3, g.GetNumTopics()); // the section without line 1 takes no slot
    CTalkTopic* p = g.GetTopic("intro");
    ASSERT_NE(nullptr, p);
    // Reading stops at the first missing number: text3 is absent, so text4 is dropped and two
    // lines remain.
    EXPECT_EQ(2, p->GetNumItems());
    EXPECT_EQ(0, p->GetItemAtIndex(0)->GetFontAdjX());
    EXPECT_EQ(30, p->GetItemAtIndex(1)->GetFontAdjX());
    EXPECT_EQ(0, p->GetItemAtIndex(1)->GetFontAdjY());
    EXPECT_EQ(nullptr, p->GetItemAtIndex(2));
    EXPECT_EQ(2, p->GetMood());
    EXPECT_EQ(1, p->GetBubbleSize());
    EXPECT_EQ(1, p->GetFontColor());
    EXPECT_TRUE(p->IsChain());
    EXPECT_FALSE(p->IsLoop());
    CTalkTopic* q = g.GetTopic("ADJ");
    ASSERT_NE(nullptr, q);
    EXPECT_EQ(-10, q->GetItemAtIndex(0)->GetFontAdjX());
    EXPECT_EQ(7, q->GetItemAtIndex(0)->GetFontAdjY());
    // Words that are not known, here grumpy, huge and blue, fall back to 0 instead of refusing the
    // topic.
    EXPECT_EQ(0, q->GetMood());
    EXPECT_EQ(0, q->GetBubbleSize());
    EXPECT_EQ(0, q->GetFontColor());
    EXPECT_EQ(3, g.GetTopic("Glober")->GetBubbleSize());
    EXPECT_EQ(3, g.GetTopic("Glober")->GetMood());
    EXPECT_EQ(nullptr, g.GetTopic("NoFirst"));
    EXPECT_EQ(nullptr, g.GetTopicAtIndex(3));
}

TEST(TalkTopic, CapsAndCuts)
{
    std::string text = "[Many]\n";
    for (int i = 1; i <= 25; i++)
        text += "text" + std::to_string(i) + "=line " + std::to_string(i) + "\n";
    // 510 letters, then a two-byte character across the cut at 511.
    text += "[Long]\ntext1=" + std::string(510, 'a') + "\xC3\xA9z\n";
    text += "[Exact]\ntext1=" + std::string(600, 'b') + "\n";
    for (int i = 0; i < 300; i++)
        text += "[T" + std::to_string(i) + "]\ntext1=x\n";
    CTalkGroup& g = GroupFrom(text);
    // Many, Long and Exact take three slots, so 257 of the numbered topics still fit, T0 to T256.
    // That makes 260 in all, and T257 is the first one dropped.
    EXPECT_EQ(TALK_MAX_TOPICS, g.GetNumTopics());
    EXPECT_EQ(20, g.GetTopic("Many")->GetNumItems());
    EXPECT_STREQ("line 20", g.GetTopic("Many")->GetItemAtIndex(19)->GetString());
    // Text is kept to 511 bytes. The two-byte character would begin at byte 511 and be split, so
    // it is dropped whole and 510 remain; Exact has single-byte letters and fills all 511.
    EXPECT_EQ(510u, std::strlen(g.GetTopic("Long")->GetFirstItem()->GetString()));
    EXPECT_EQ(511u, std::strlen(g.GetTopic("Exact")->GetFirstItem()->GetString()));
    EXPECT_NE(nullptr, g.GetTopic("T256"));
    EXPECT_EQ(nullptr, g.GetTopic("T257"));
}

TEST(TalkTopic, OnceOrLooping)
{
    CTalkGroup& g = GroupFrom("[Once]\ntext1=1\ntext2=2\ntext3=3\n"
                              "[Loop]\nLoop=true\ntext1=1\ntext2=2\ntext3=3\n");
    // A topic that does not loop keeps answering null once its lines are used up; it does not
    // start again later.
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "-", "-"}), Lines(g.GetTopic("Once"), 5));
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "1", "2"}), Lines(g.GetTopic("Loop"), 5));
    // The first line can still be read from a topic whose cursor has run out.
    EXPECT_STREQ("1", g.GetTopic("Once")->GetFirstItem()->GetString());
}

TEST(TalkTopic, ShuffleBySeed)
{
    CTalkGroup& g = GroupFrom("[Six]\ntext1=a\ntext2=b\ntext3=c\ntext4=d\ntext5=e\ntext6=f\n"
                              "[One]\ntext1=only\n");
    CTalkTopic* p = g.GetTopic("Six");
    p->Randomize(4321);
    std::vector<std::string> first = Lines(p, 6);
    // Sorting shows that the shuffle neither lost nor repeated a line; the check after it shows
    // that this seed really changes the order.
    std::vector<std::string> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d", "e", "f"}), sorted);
    EXPECT_NE((std::vector<std::string>{"a", "b", "c", "d", "e", "f"}), first);
    EXPECT_EQ(4321, p->GetSeed());
    // The same seed over file order gives the same order.
    p->RestoreFileOrder();
    EXPECT_STREQ("a", p->GetFirstItem()->GetString());
    p->Randomize(4321);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(first[i], p->GetItemAtIndex(i)->GetString());
    // One line: nothing moves and the generator is left alone.
    Vek_SRand(77);
    int nExpected = Vek_Rand();
    Vek_SRand(77);
    g.GetTopic("One")->Randomize(1234);
    EXPECT_EQ(nExpected, Vek_Rand());
    // The seed passed in is not noted when nothing was shuffled.
    EXPECT_EQ(0, g.GetTopic("One")->GetSeed());
}

TEST(TalkMgr, DisplayTimeBands)
{
    static CTalkItem s_Item;
    const struct
    {
        // Up to 32 characters take 5000 and from 128 on 15000. The values between fit a straight
        // line with the fraction dropped: 33 gives 5000 + 1 * 10000 / 96 = 5104, and 80 gives 5000
        // + 48 * 10000 / 96 = 10000.
        int nLen;
        int nMs;
    } kCases[] = {{0, 5000},    {31, 5000},   {32, 5000},   {33, 5104},   {80, 10000},
                  {127, 14895}, {128, 15000}, {256, 15000}, {257, 15000}, {500, 15000}};
    for (const auto& c : kCases)
    {
        s_Item.Init(std::string(c.nLen, 'x').c_str(), 0, 0);
        EXPECT_EQ(c.nMs, CTalkMgr::GetDurationForItem(&s_Item)) << c.nLen;
    }
    EXPECT_EQ(0, CTalkMgr::GetDurationForItem(nullptr));
}

TEST(TalkItem, RecordKeepsAdjustmentsAndRefusesAnUnendedText)
{
    static CTalkItem s_Item, s_Back;
    s_Item.Init("hi", -40, 12);
    std::vector<unsigned char> rec(TALK_ITEM_RECORD_SIZE);
    ASSERT_EQ(rec.data() + rec.size(), s_Item.Save(rec.data()));
    ASSERT_EQ(rec.data() + rec.size(), s_Back.Load(rec.data(), rec.data() + rec.size()));
    EXPECT_STREQ("hi", s_Back.GetString());
    EXPECT_EQ(-40, s_Back.GetFontAdjX());
    EXPECT_EQ(12, s_Back.GetFontAdjY());
    std::vector<unsigned char> bad = rec;
    // The text comes first in the record, so this overwrites its ending zero along with everything
    // else in the field.
    std::memset(bad.data(), 'x', TALK_TEXT_SIZE);
    EXPECT_EQ(nullptr, s_Back.Load(bad.data(), bad.data() + bad.size()));
    EXPECT_EQ(nullptr, s_Back.Load(rec.data(), rec.data() + rec.size() - 1));
    // Both refused loads must leave the item as the good one set it.
    EXPECT_STREQ("hi", s_Back.GetString());
}

TEST_F(TalkMgrFiles, LoadsSixFilesAndLooksUpByOrder)
{
    ASSERT_TRUE(g_TalkMgr.Init(2, 3, 1, 4));
    // The four numbers choose track 2, level 3, neighbourhood 1 and person 4. Of the six files
    // only the neighbourhood's may be missing.
    EXPECT_EQ(5, g_TalkMgr.GetNumGroups()); // no Hood1 file
    EXPECT_EQ(nullptr, g_TalkMgr.GetGroup("Hood"));
    EXPECT_NE(nullptr, g_TalkMgr.GetGroup("level"));
    // The record is a 4 byte group count, then 64 bytes of name and a 4 byte topic count per
    // group, then 24 bytes per topic. Five groups with seven topics make 4 + 340 + 168 = 512.
    EXPECT_EQ(4u + 5 * 68 + 24 * (2 + 1 + 1 + 1 + 2), g_TalkMgr.GetRecordSize());
    // The level's topic over the general one; a used-up level topic falls
    // through for lines only.
    CTalkTopic* pLevel = g_TalkMgr.GetGroupTopic("Level", "Hello");
    EXPECT_EQ(pLevel, g_TalkMgr.FindTopic("hello"));
    EXPECT_STREQ("level one", g_TalkMgr.FindTopicItem("HELLO")->GetString());
    EXPECT_STREQ("level two", g_TalkMgr.FindTopicItem("Hello")->GetString());
    EXPECT_STREQ("hello from general", g_TalkMgr.FindTopicItem("Hello")->GetString());
    EXPECT_EQ(nullptr, g_TalkMgr.FindTopicItem("Hello"));
    // FindTopic ignores the cursor: it still returns the level's topic when FindTopicItem has no
    // line left in any group.
    EXPECT_EQ(pLevel, g_TalkMgr.FindTopic("Hello"));
    EXPECT_EQ(2, g_TalkMgr.FindTopic("Worker_NoMoney")->GetBubbleSize());
    EXPECT_EQ(nullptr, g_TalkMgr.FindTopic("Nobody"));
    EXPECT_TRUE(g_TalkMgr.ExistGroupTopic("general", "intro"));
    EXPECT_FALSE(g_TalkMgr.ExistGroupTopic("Worker", "intro"));
    // The seed is drawn during loading, and stays within four digits.
    int nSeed = g_TalkMgr.FindTopic("Shuffled")->GetSeed();
    EXPECT_GE(nSeed, 1000);
    EXPECT_LE(nSeed, 9999);
}

TEST_F(TalkMgrFiles, ARequiredFileMissing)
{
    std::filesystem::remove(m_Dir / "Talks/Tracks/Track2/Glober.vkf");
    // The folder is opened again so that the resource manager sees the removal.
    g_RezMgr.Close();
    ASSERT_TRUE(g_RezMgr.Open(m_Dir.Path().c_str(), true, false));
    EXPECT_FALSE(g_TalkMgr.Init(2, 3, 1, 4));
    EXPECT_EQ(2, g_TalkMgr.GetNumGroups()); // the ones before it stay
    std::filesystem::remove(m_Dir / "Talks/General.vkf");
    g_RezMgr.Close();
    ASSERT_TRUE(g_RezMgr.Open(m_Dir.Path().c_str(), true, false));
    EXPECT_FALSE(g_TalkMgr.Init(2, 3, 1, 4));
    // A refused load also clears the groups that the attempt before it had left behind.
    EXPECT_EQ(0, g_TalkMgr.GetNumGroups());
}

// Files kept read give what reading them again gives: the same topics, the
// same shuffles and draws, and a file changed under its name read anew.
TEST_F(TalkMgrFiles, FilesKeptReadGiveWhatReadingAgainGives)
{
    // Every group's topics as the manager has them, and the next draw.
    auto Dump = [](bool bLoaded)
    {
        std::string s = bLoaded ? "loaded" : "refused";
        for (int g = 0; g < g_TalkMgr.GetNumGroups(); g++)
        {
            CTalkGroup* pGroup = g_TalkMgr.GetGroupAtIndex(g);
            s += std::string("\n") + pGroup->GetName();
            for (int t = 0; t < pGroup->GetNumTopics(); t++)
            {
                CTalkTopic* p = pGroup->GetTopicAtIndex(t);
                s += std::string("\n ") + p->GetName() + " " + std::to_string(p->GetMood()) +
                     std::to_string(p->GetBubbleSize()) + std::to_string(p->GetFontColor()) +
                     std::to_string(p->IsLoop()) + std::to_string(p->IsChain()) + " " +
                     std::to_string(p->GetSeed()) + " " + std::to_string(p->GetNextIndex());
                for (int i = 0; i < p->GetNumItems(); i++)
                    s += " [" + std::string(p->GetItemAtIndex(i)->GetString()) + " " +
                         std::to_string(p->GetItemAtIndex(i)->GetFontAdjX()) + "," +
                         std::to_string(p->GetItemAtIndex(i)->GetFontAdjY()) + "]";
            }
        }
        // The next random number is part of the dump, so a load that takes more or fewer draws
        // than another shows up even when its topics look the same.
        return s + "\ndraw " + std::to_string(Vek_Rand());
    };
    auto Reopen = [this]
    {
        g_RezMgr.Close();
        ASSERT_TRUE(g_RezMgr.Open(m_Dir.Path().c_str(), true, false));
    };
    const std::string sPerson = "Talks/People/Person4.vkf";
    // Plays one fixed sequence of loads under the given keep count and returns a dump for each.
    // Entries 0 to 2 repeat a load, 3 asks for another level, 4 has changed bytes, 5 an empty
    // person file and 6 lacks a required file.
    auto Run = [&](int nKeep)
    {
        TalkMgr_KeepReadFiles(nKeep);
        m_Dir.Write(sPerson, "[Shuffled]\nRandomize=true\ntext1=a\ntext2=b\ntext3=c\n"
                             "[Both]\nRandomize=1\ntext1=x\ntext2=y\nFontAdj2=4\n");
        Reopen();
        std::vector<std::string> out;
        // Every run starts from the same seed, otherwise the shuffles could not be compared
        // between runs.
        Vek_SRand(5);
        for (int i = 0; i < 3; i++)
            out.push_back(Dump(g_TalkMgr.Init(2, 3, 1, 4)));
        out.push_back(Dump(g_TalkMgr.Init(2, 1, 1, 4)));
        // Other bytes under the same name, then none.
        m_Dir.Write(sPerson, "[Shuffled]\nRandomize=true\ntext1=a\ntext2=B\ntext3=c\n"
                             "Mood=happy\n");
        Reopen();
        out.push_back(Dump(g_TalkMgr.Init(2, 3, 1, 4)));
        m_Dir.Write(sPerson, "");
        Reopen();
        out.push_back(Dump(g_TalkMgr.Init(2, 3, 1, 4)));
        std::filesystem::remove(m_Dir / "Talks/Tracks/Track2/Glober.vkf");
        Reopen();
        out.push_back(Dump(g_TalkMgr.Init(2, 3, 1, 4)));
        // The removed file is put back because the next run needs the full set from its start.
        m_Dir.Write("Talks/Tracks/Track2/Glober.vkf", "[Welcome]\ntext1=welcome\n");
        return out;
    };
    // Keeping 0 files gives the reference. The three checks below it make sure that the reference
    // itself saw the new bytes, the empty file and the refusal.
    const std::vector<std::string> read = Run(0);
    EXPECT_NE(std::string::npos, read[4].find("[B 0,0]")) << read[4];
    EXPECT_EQ(std::string::npos, read[5].find("Person")) << read[5];
    EXPECT_EQ(0u, read[6].find("refused")) << read[6];
    // A count of 1 is fewer than the files one load reads and 8 is more, so both a crowded and a
    // roomy store are compared.
    for (int nKeep : {1, 8})
    {
        const std::vector<std::string> kept = Run(nKeep);
        ASSERT_EQ(read.size(), kept.size());
        for (size_t i = 0; i < read.size(); i++)
            EXPECT_EQ(read[i], kept[i]) << "keeping " << nKeep << ", load " << i;
    }
    TalkMgr_KeepReadFiles(8);
}

TEST_F(TalkMgrFiles, SaveAndLoadKeepCursorsAndLineOrder)
{
    Vek_SRand(5);
    ASSERT_TRUE(g_TalkMgr.Init(2, 3, 1, 4));
    // Shuffled loops, so taking all six lines brings its cursor round to the start; the two lines
    // drawn next leave it at 2.
    std::vector<std::string> order = Lines(g_TalkMgr.FindTopic("Shuffled"), 6);
    g_TalkMgr.FindTopicItem("Shuffled");
    g_TalkMgr.FindTopicItem("Shuffled"); // next index 2
    g_TalkMgr.FindTopicItem("Plain");    // next index 1
    std::vector<unsigned char> rec = SaveMgr();

    // A fresh load shuffles with another seed; the record brings the order back.
    Vek_SRand(99);
    ASSERT_TRUE(g_TalkMgr.Init(2, 3, 1, 4));
    ASSERT_EQ(rec.data() + rec.size(), g_TalkMgr.Load(rec.data(), rec.data() + rec.size()));
    // Saving again must give the same bytes, which covers the fields not checked one by one below.
    EXPECT_EQ(rec, SaveMgr());
    CTalkTopic* p = g_TalkMgr.FindTopic("Shuffled");
    EXPECT_EQ(2, p->GetNextIndex());
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(order[i], p->GetItemAtIndex(i)->GetString());
    EXPECT_EQ(1, g_TalkMgr.FindTopic("Plain")->GetNextIndex());

    // Refused records change nothing.
    const int kTopic0 = 4 + 64 + 4; // the first topic of the first group
    // Each entry puts one value just outside its range at a byte offset: offset 0 is the group
    // count, 68 the topic count of the first group, where 260 is the limit, and kTopic0 that
    // topic's line count, where 20 is.
    struct
    {
        size_t nAt;
        int32_t nValue;
    } kBad[] = {{0, 11},           {0, -1},           {68, 261},
                {kTopic0, 21},     {kTopic0 + 4, -1}, {kTopic0 + 8, 2},
                {kTopic0 + 12, 5}, {kTopic0 + 16, 4}, {kTopic0 + 20, 2}};
    for (const auto& b : kBad)
    {
        // Every case starts from a fresh copy, so exactly one field is bad and causes the refusal.
        std::vector<unsigned char> bad = rec;
        std::memcpy(bad.data() + b.nAt, &b.nValue, 4);
        EXPECT_EQ(nullptr, g_TalkMgr.Load(bad.data(), bad.data() + bad.size())) << b.nAt;
    }
    std::vector<unsigned char> noZero = rec;
    std::memset(noZero.data() + 4, 'x', 64);
    EXPECT_EQ(nullptr, g_TalkMgr.Load(noZero.data(), noZero.data() + noZero.size()));
    EXPECT_EQ(nullptr, g_TalkMgr.Load(rec.data(), rec.data() + rec.size() - 1));
    // A record has to be checked as a whole before any of it is applied, or one of the refused
    // loads would have left a trace here.
    EXPECT_EQ(rec, SaveMgr());

    // Counts above the loaded files are clamped; a count of 0 empties.
    std::vector<unsigned char> more = rec;
    // 20 is within the allowed range, so the record is accepted, but Intro has one line in the
    // loaded file and the count comes down to 1.
    int32_t nItems = 20;
    std::memcpy(more.data() + kTopic0, &nItems, 4);
    ASSERT_NE(nullptr, g_TalkMgr.Load(more.data(), more.data() + more.size()));
    EXPECT_EQ(1, g_TalkMgr.GetGroup("General")->GetTopicAtIndex(0)->GetNumItems());
    // Four zero bytes are a complete record with no groups: it is read to its end and leaves the
    // library empty.
    const unsigned char kEmpty[4] = {0, 0, 0, 0};
    EXPECT_EQ(kEmpty + 4, g_TalkMgr.Load(kEmpty, kEmpty + 4));
    EXPECT_EQ(0, g_TalkMgr.GetNumGroups());
    EXPECT_EQ(nullptr, g_TalkMgr.FindTopic("Intro"));
}
