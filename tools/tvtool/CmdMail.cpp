// tvtool mail: the mail deck read from a mail file, its cards and draws.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "game/GoalBase.h"
#include "game/GoalMgr.h"
#include "game/MailMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRez/VekRez.h"
#include "tools/tvtool/TvArchive.h"
#include "tools/tvtool/TvArgs.h"

namespace
{

// Reads a mail file from an archive, standard input or a path into a CVekInfo, builds a CMailMgr
// from it and prints from that deck alone. RunDeck prints the totals first and then a line for
// each card. With a level given, it asks the deck for the triggered card and uses CountDrawable
// for the others: a card counts if it is unused, has no trigger, is of the wanted kind and has the
// level within its bounds, both ends included. The deck's record is written last.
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

// mail deck [FILE] [--mode career|endless] [--level N] [--record OUT] [--rez PATH | --data DIR]
int RunDeck(tvtool::Args& a)
{
    const char *pMode = "career", *pRecord = nullptr;
    // -1 lies outside the accepted 0 to 9999 and so means that no level was given.
    int nLevel = -1;
    tvtool::ArchiveOptions archive;
    archive.Declare(a);
    a.Text("--mode", &pMode).Int("--level", &nLevel, 0, 9999).Text("--record", &pRecord);
    if (!a.Parse(0, 1))
        return tvtool::kExitUsage;
    // The mode only selects the file name inside an archive. It is still checked when FILE is
    // given, so a misspelt mode is refused either way.
    int nMode = std::strcmp(pMode, "career") == 0 ? 0 : std::strcmp(pMode, "endless") == 0 ? 1 : -1;
    if (nMode < 0)
        return a.UsageError("--mode is career or endless, not '%s'", pMode);
    // Exactly one source is required. Both sides are true when a file and an archive are given and
    // both false when neither is, so equality catches the two mistakes at once.
    if ((a.Count() == 1) == archive.Given())
        return a.UsageError("give FILE, or --rez PATH or --data DIR");
    CVekInfo info;
    bool bLoaded = false;
    if (archive.Given())
    {
        // The resource manager lives only in this block, so everything needed from the archive
        // must be in info before it ends.
        CRezMgr mgr;
        if (!archive.Open(a, mgr))
            return tvtool::kExitFail;
        CVekRezWrapRezMgr rez(&mgr);
        bLoaded = info.Load(Mail_GetFileName(nMode), &rez);
    }
    else if (tvtool::IsStdio(a[0]))
    {
        std::vector<unsigned char> text;
        // The text is parsed only if reading succeeded, so a failed read cannot pass as a short
        // mail file.
        bLoaded = tvtool::ReadInput(a[0], text) &&
                  info.LoadFromBuf((const char*)text.data(), (long)text.size());
    }
    else
        bLoaded = info.LoadFromFile(a[0]);
    if (!bLoaded)
        return a.Fail("cannot load %s", archive.Given() ? Mail_GetFileName(nMode) : a[0]);
    auto pDeck = std::make_unique<CMailMgr>();
    if (!pDeck->InitFromVekInfo(info))
        return a.Fail("the mail file has no sections");
    int nChance = 0, nTriggers = 0;
    for (int i = 0; i < pDeck->GetNumItems(); i++)
    {
        nChance += pDeck->GetItem(i)->IsChance();
        nTriggers += pDeck->GetItem(i)->ExistTrigger();
    }
    // Chest cards are whatever is not a chance card: 40 cards with 22 chance give 18 chest.
    // Triggers are counted across both kinds.
    std::printf("cards %d chance %d chest %d triggers %d record %zu\n", pDeck->GetNumItems(),
                nChance, pDeck->GetNumItems() - nChance, nTriggers, pDeck->GetRecordSize());
    for (int i = 0; i < pDeck->GetNumItems(); i++)
    {
        CMailItem* p = pDeck->GetItem(i);
        std::printf("%d %s money %d levels %d-%d fontadj %d", i + 1,
                    p->IsChance() ? "chance" : "chest", p->GetMoney(), p->GetMinLevel(),
                    p->GetMaxLevel(), p->GetFontAdj());
        if (CGoalBase* pGoal = p->GetTrigger())
        {
            // The call fills four values by reference, but only the first two are printed.
            int an[4] = {0, 0, 0, 0};
            pGoal->GetRawDataValues(an[0], an[1], an[2], an[3]);
            std::printf(" trigger %d,%d,%d", pGoal->GetType(), an[0], an[1]);
        }
        std::printf(" \"%s\"\n", p->GetString());
    }
    if (nLevel >= 0)
    {
        CMailItem* pTriggered = pDeck->GetTriggeredItemForLevel(nLevel);
        // Subtracting the first item's address gives the card's index, which requires the items to
        // lie in one array. Adding 1 matches the numbering of the list above, so the third card
        // prints 3 and 0 is free to mean none.
        std::printf("level %d chance %d chest %d triggered %d\n", nLevel,
                    CountDrawable(*pDeck, nLevel, true), CountDrawable(*pDeck, nLevel, false),
                    pTriggered ? (int)(pTriggered - pDeck->GetItem(0)) + 1 : 0);
    }
    if (pRecord)
    {
        // Save gets only a pointer, so the buffer must already have the deck's full record size.
        std::vector<unsigned char> bytes(pDeck->GetRecordSize());
        pDeck->Save(bytes.data());
        if (!tvtool::WriteOutput(pRecord, bytes.data(), bytes.size()))
            return a.Fail("cannot write %s", pRecord);
    }
    return tvtool::kExitOk;
}

} // namespace

TV_COMMAND("mail deck",
           "[FILE] [--mode career|endless] [--level N] [--record OUT] [--rez PATH | --data DIR]",
           "Reads a mail file (FILE, - for stdin, or with --rez/--data the mode's mail file\n"
           "of the archive) into the deck and prints its counts and cards: kind, money, level\n"
           "range, font adjustment, trigger goal (type,data1,data2), text. --level N: the cards\n"
           "of each kind that can be drawn on that level and the triggered card (0: none).\n"
           "--record OUT: writes the deck's record.",
           RunDeck);
