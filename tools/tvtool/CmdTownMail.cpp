// tvtool town mail: the mail deck read from a mail file (or restored from its
// record), its counts and cards, and the cards drawn for a level.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "game/goals/GoalBase.h"
#include "game/levels/LevelIdentity.h"
#include "game/play/MailMgr.h"
#include "game/town/TownRandom.h"
#include "game/town/TownRecord.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRez/VekRez.h"
#include "tools/tvtool/TvArchive.h"
#include "tools/tvtool/TvArgs.h"

namespace
{

// The position in this table is the kind passed to the draw: 0 any, 1 chance, 2 chest. Reordering
// the names would change what --draw selects.
const char* const kKinds[] = {"any", "chance", "chest"};

// Counts the unused cards of one kind that have no trigger and whose level range includes nLevel.
// Both ends count: a card for levels 2 to 5 is included on 2 and on 5 but not on 6.
int CountDrawable(CMailMgr& deck, int nLevel, bool bChance)
{
    int n = 0;
    for (int i = 0; i < deck.GetNumItems(); i++)
    {
        CMailItem* p = deck.GetItem(i);
        n += !p->IsUsed() && !p->ExistTrigger() && p->IsChance() == bChance &&
             nLevel >= p->GetMinLevel() && nLevel <= p->GetMaxLevel();
    }
    return n;
}

// Numbers cards from 1, leaving 0 to mean no card. The pointer subtraction needs p to point into
// this deck's own item array: the fourth item is 3 past GetItem(0) and gives 4.
int IndexOf(CMailMgr& deck, CMailItem* p)
{
    return p ? (int)(p - deck.GetItem(0)) + 1 : 0;
}

void PrintCard(CMailMgr& deck, CMailItem* p)
{
    std::printf("card %d %s money %d levels %d-%d fontadj %d used %d", IndexOf(deck, p),
                p->IsChance() ? "chance" : "chest", p->GetMoney(), p->GetMinLevel(),
                p->GetMaxLevel(), p->GetFontAdj(), p->GetUseCount());
    if (CGoalBase* pGoal = p->GetTrigger())
    {
        // The call takes four outputs, though only the first two are printed. Zeroing them first
        // means a value the goal does not set would print as 0.
        int an[4] = {0, 0, 0, 0};
        pGoal->GetRawDataValues(an[0], an[1], an[2], an[3]);
        std::printf(" trigger %d,%d,%d", pGoal->GetType(), an[0], an[1]);
    }
    std::printf(" \"%s\"\n", p->GetString());
}

// The deck from the file, the archive's mail file of the mode or a record.
int LoadDeck(tvtool::Args& a, const tvtool::ArchiveOptions& archive, const char* pFile,
             const char* pRecord, int nMode, CMailMgr& deck)
{
    if (pRecord)
    {
        std::vector<unsigned char> bytes;
        if (!tvtool::ReadInput(pRecord, bytes))
            return a.Fail("cannot read %s", pRecord);
        const unsigned char* pEnd = bytes.data() + bytes.size();
        // The record has to be used up exactly: Load must stop at the end of the input, so a file
        // with bytes left over is refused just like one that Load rejects.
        if (deck.Load(bytes.data(), pEnd) != pEnd)
            return a.Fail("%s: record refused: %s", pRecord, Town_GetLoadError());
        return tvtool::kExitOk;
    }
    CVekInfo info;
    bool bLoaded = false;
    if (archive.Given())
    {
        // The archive and its wrapper live only for this block. The text has to be read into info
        // here, as InitFromVekInfo runs after both are gone.
        CRezMgr mgr;
        if (!archive.Open(a, mgr))
            return tvtool::kExitFail;
        CVekRezWrapRezMgr rez(&mgr);
        bLoaded = info.Load(Mail_GetFileName(nMode), &rez);
    }
    else if (tvtool::IsStdio(pFile))
    {
        std::vector<unsigned char> text;
        bLoaded = tvtool::ReadInput(pFile, text) &&
                  info.LoadFromBuf((const char*)text.data(), (long)text.size());
    }
    else
        bLoaded = info.LoadFromFile(pFile);
    // With an archive pFile is null, since RunMail allows one source only, so the message takes
    // the name from the mode instead.
    if (!bLoaded)
        return a.Fail("cannot load %s", archive.Given() ? Mail_GetFileName(nMode) : pFile);
    if (!deck.InitFromVekInfo(info))
        return a.Fail("the mail file has no sections");
    return tvtool::kExitOk;
}

int RunMail(tvtool::Args& a)
{
    const char *pMode = "career", *pDraw = nullptr, *pFile = nullptr, *pDeck = nullptr;
    const char* pSave = nullptr;
    int nLevel = 0, nSeed = 1, nTimes = 1;
    bool bList = false;
    tvtool::ArchiveOptions archive;
    archive.Declare(a);
    a.Text("--file", &pFile).Text("--deck", &pDeck).Text("--mode", &pMode).Text("--draw", &pDraw);
    a.Int("--level", &nLevel, 0, 9999).Int("--seed", &nSeed, INT32_MIN, INT32_MAX);
    // The limit is one above the most cards a deck can hold, which leaves room to draw a full deck
    // empty and still see a "none".
    a.Int("--times", &nTimes, 0, MAILMGR_MAX_ITEMS + 1).Text("--save", &pSave);
    a.Flag("--list", &bList);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    // The mode only picks the mail file inside an archive. With --file or --deck it is still
    // checked for spelling but changes nothing.
    int nMode = std::strcmp(pMode, "career") == 0    ? LEVELMODE_CAREER
                : std::strcmp(pMode, "endless") == 0 ? LEVELMODE_ENDLESS
                                                     : -1;
    if (nMode < 0)
        return a.UsageError("--mode is career or endless, not '%s'", pMode);
    // Each test adds 1 when its source was given, so the sum is 1 for exactly one source; none and
    // several are both refused.
    if ((pFile != nullptr) + (pDeck != nullptr) + archive.Given() != 1)
        return a.UsageError("give one of --file F.vkf, --deck REC, --rez PATH or --data DIR");
    if (!a.Given("--level"))
        return a.UsageError("give --level N");
    int nKind = -1;
    // Without --draw the loop does not run and nKind stays -1, so a missing kind and an unknown
    // one end in the same message.
    for (int i = 0; pDraw && i < 3; i++)
        if (std::strcmp(pDraw, kKinds[i]) == 0)
            nKind = i;
    if (nKind < 0)
        return a.UsageError("--draw is any, chance or chest");
    auto pMail = std::make_unique<CMailMgr>();
    CMailMgr& deck = *pMail;
    int rc = LoadDeck(a, archive, pFile, pDeck, nMode, deck);
    if (rc != tvtool::kExitOk)
        return rc;
    int nChance = 0, nTriggers = 0;
    for (int i = 0; i < deck.GetNumItems(); i++)
    {
        nChance += deck.GetItem(i)->IsChance();
        nTriggers += deck.GetItem(i)->ExistTrigger();
    }
    std::printf("cards %d chance %d chest %d triggers %d record %zu\n", deck.GetNumItems(), nChance,
                deck.GetNumItems() - nChance, nTriggers, deck.GetRecordSize());
    // Listed before the draws, so the used figures are those the deck was loaded with. The counts
    // for the level below are taken at that point as well.
    for (int i = 0; bList && i < deck.GetNumItems(); i++)
        PrintCard(deck, deck.GetItem(i));
    std::printf("level %d chance %d chest %d triggered %d\n", nLevel,
                CountDrawable(deck, nLevel, true), CountDrawable(deck, nLevel, false),
                IndexOf(deck, deck.GetTriggeredItemForLevel(nLevel)));
    // Each card drawn is shown, as the mail dialog does.
    g_TownRandom.SRand((unsigned)nSeed);
    // Seeding just before the loop makes the draws repeatable: the same deck, level, kind and seed
    // give the same cards.
    for (int i = 0; i < nTimes; i++)
    {
        std::printf("draw %s: ", pDraw);
        CMailItem* p = deck.GetRandomUnusedCardItemForLevel(nLevel, nKind);
        if (!p)
        {
            std::printf("none\n");
            // Goes on instead of stopping, so the output has one draw line for each of the nTimes
            // rounds.
            continue;
        }
        // Marks the card before it is printed, so the used figure includes this draw. Without this
        // step the card would still count as unused and could be drawn again.
        p->IncUseCount();
        PrintCard(deck, p);
    }
    if (pSave)
    {
        // Save gets a bare pointer and no length, so the buffer must be sized from GetRecordSize
        // first. The use counts from the draws above go into the record.
        std::vector<unsigned char> bytes(deck.GetRecordSize());
        deck.Save(bytes.data());
        if (!tvtool::WriteOutput(pSave, bytes.data(), bytes.size()))
            return a.Fail("cannot write %s", pSave);
    }
    return tvtool::kExitOk;
}

} // namespace

TV_COMMAND("town mail",
           "(--file F.vkf | --deck REC | --rez PATH | --data DIR) [--mode career|endless]\n"
           "--level N --draw any|chance|chest [--seed S] [--times N] [--list] [--save OUT]",
           "read a mail deck and draw cards for a level, printing the card drawn or none\n"
           "The deck comes from a mail file (--file, - for stdin), from the mode's mail file\n"
           "of an archive (--rez/--data) or from a deck record (--deck). It prints the deck's\n"
           "counts, with --list its cards, the cards of each kind that can be drawn on the\n"
           "level and the triggered card (0: none), then --times draws (default 1), each\n"
           "marking its card used. --seed seeds the town's generator (default 1); --save\n"
           "writes the deck's record after the draws (exit 1 when --deck is refused).",
           RunMail);
