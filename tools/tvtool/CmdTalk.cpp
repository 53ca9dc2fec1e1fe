// tvtool talk: the talk library loaded for a track, level, neighbourhood and
// person, its groups and topics, the lines lookups hand out, and its record.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/talk/TalkMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekRandom/VekRandom.h"
#include "tools/tvtool/TvArchive.h"
#include "tools/tvtool/TvArgs.h"

namespace
{

// Printable ASCII as is; quotes, backslashes and other bytes escaped.
std::string Escaped(const char* p)
{
    std::string out;
    for (; *p; p++)
    {
        // Without the unsigned type a byte such as 0xE9 could be negative: it would print as
        // FFFFFFE9 instead of E9. As it is, an escape takes four characters, which fit sz with the
        // terminator; a newline becomes \x0A.
        unsigned char c = (unsigned char)*p;
        char sz[8];
        if (c == '"' || c == '\\')
            out += '\\', out += (char)c;
        else if (c >= 0x20 && c < 0x7F)
            out += (char)c;
        else
        {
            std::snprintf(sz, sizeof(sz), "\\x%02X", c);
            out += sz;
        }
    }
    return out;
}

void PrintGroups()
{
    std::printf("groups %d\n", g_TalkMgr.GetNumGroups());
    for (int i = 0; i < g_TalkMgr.GetNumGroups(); i++)
    {
        CTalkGroup* p = g_TalkMgr.GetGroupAtIndex(i);
        std::printf("slot %d %s topics %d\n", i, p->GetName(), p->GetNumTopics());
    }
}

// The group that holds the topic FindTopic gives.
const char* GroupOf(const CTalkTopic* pTopic)
{
    // Compares addresses, not names, so if two groups hold a topic of the same name this reports
    // the one the lookup really chose. Gives "?" when no group holds the pointer.
    for (int i = 0; i < g_TalkMgr.GetNumGroups(); i++)
    {
        CTalkGroup* p = g_TalkMgr.GetGroupAtIndex(i);
        for (int t = 0; t < p->GetNumTopics(); t++)
            if (p->GetTopicAtIndex(t) == pTopic)
                return p->GetName();
    }
    return "?";
}

void PrintTopic(const char* pName)
{
    CTalkTopic* p = g_TalkMgr.FindTopic(pName);
    if (!p)
    {
        std::printf("topic %s none\n", pName);
        return;
    }
    // The next index is printed as the topic stores it, while the lines below are numbered from 1.
    std::printf("topic %s group %s mood %d bubble %d colour %d loop %d chain %d seed %d next %d "
                "lines %d\n",
                p->GetName(), GroupOf(p), p->GetMood(), p->GetBubbleSize(), p->GetFontColor(),
                p->IsLoop(), p->IsChain(), p->GetSeed(), p->GetNextIndex(), p->GetNumItems());
    for (int i = 0; i < p->GetNumItems(); i++)
    {
        CTalkItem* pItem = p->GetItemAtIndex(i);
        // The byte count is that of the stored text, so it can be smaller than the quoted text, in
        // which one byte may take four characters.
        std::printf("  line %d adj %d,%d bytes %zu ms %d \"%s\"\n", i + 1, pItem->GetFontAdjX(),
                    pItem->GetFontAdjY(), std::strlen(pItem->GetString()),
                    CTalkMgr::GetDurationForItem(pItem), Escaped(pItem->GetString()).c_str());
    }
}

// Splits at runs of spaces, tabs and newlines: " topic  Hi " gives "topic" and "Hi". Blank text
// gives an empty list, which RunTalk relies on to skip empty steps. There is no quoting, so a name
// containing a space cannot be written in a script.
std::vector<std::string> Words(const std::string& s)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size())
    {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n'))
            i++;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\n')
            j++;
        // Trailing blanks leave i and j both at the end of the string; the test keeps an empty
        // word from being added.
        if (j > i)
            out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// One command of the script; kExitOk or the exit status.
int RunStep(tvtool::Args& a, const std::vector<std::string>& w)
{
    // The list must not be empty, which the caller ensures. Every branch also checks the number of
    // words, so a known step with too few or too many ends up in the "unknown script step" error.
    const std::string& verb = w[0];
    if (verb == "groups" && w.size() == 1)
        PrintGroups();
    else if (verb == "topic" && w.size() == 2)
        PrintTopic(w[1].c_str());
    else if (verb == "next" && (w.size() == 2 || w.size() == 3))
    {
        // atoi gives 0 for text that is not a number, so the range check refuses that as well.
        int n = w.size() == 3 ? std::atoi(w[2].c_str()) : 1;
        if (n < 1 || n > 1000)
            return a.UsageError("next NAME [N]: N is 1 to 1000");
        for (int i = 0; i < n; i++)
        {
            CTalkItem* p = g_TalkMgr.FindTopicItem(w[1].c_str());
            if (p)
                std::printf("next %s \"%s\"\n", w[1].c_str(), Escaped(p->GetString()).c_str());
            else
                std::printf("next %s none\n", w[1].c_str());
        }
    }
    else if (verb == "save" && w.size() == 2)
    {
        // Save receives no length, so the buffer has to be sized from GetRecordSize beforehand.
        std::vector<unsigned char> rec(g_TalkMgr.GetRecordSize());
        g_TalkMgr.Save(rec.data());
        if (!tvtool::WriteOutput(w[1].c_str(), rec.data(), rec.size()))
            return a.Fail("cannot write %s", w[1].c_str());
        std::printf("saved %zu bytes\n", rec.size());
    }
    else if (verb == "restore" && w.size() == 2)
    {
        std::vector<unsigned char> rec;
        if (!tvtool::ReadInput(w[1].c_str(), rec))
            return a.Fail("cannot read %s", w[1].c_str());
        const unsigned char* pEnd = rec.data() + rec.size();
        // Load is told where the data ends and returns the position it reached, or null when it
        // refuses the record. The count printed is therefore the bytes consumed, which need not be
        // the size of the file.
        const unsigned char* p = g_TalkMgr.Load(rec.data(), pEnd);
        if (!p)
            return a.Fail("%s: record refused", w[1].c_str());
        std::printf("restored %zu bytes\n", (size_t)(p - rec.data()));
    }
    else
        return a.UsageError("unknown script step '%s'", verb.c_str());
    return tvtool::kExitOk;
}

int RunTalk(tvtool::Args& a)
{
    const char* pScript = nullptr;
    int nSeed = 1;
    tvtool::ArchiveOptions archive;
    // The archive options have to be declared before Parse, like the command's own, and the
    // archive is opened only after the positionals have been checked.
    archive.Declare(a);
    a.Text("-e", &pScript).Int("--seed", &nSeed, 0, INT32_MAX);
    if (!a.Parse(4, 4))
        return tvtool::kExitUsage;
    int an[4];
    for (int i = 0; i < 4; i++)
        if (!a.PosInt(i, &an[i], 0, 9999))
            return tvtool::kExitUsage;
    // Must come before Init, which loads the talk files from this archive.
    if (!archive.Open(a, g_RezMgr))
        return tvtool::kExitFail;
    // Seeding comes before Init so that the same seed and script start from the same generator
    // state on each run.
    Vek_SRand((unsigned)nSeed);
    // A failed Init does not end the command: the result is printed as 0, and the groups and
    // script steps still run on whatever is loaded.
    bool bOk = g_TalkMgr.Init(an[0], an[1], an[2], an[3]);
    std::printf("init %d\n", bOk ? 1 : 0);
    PrintGroups();
    std::string script = pScript ? pScript : "";
    size_t i = 0;
    // Each pass takes the text up to the next ';' or the end, and i then moves one past it. For
    // "groups;topic A", 14 characters, i goes 0, 7, 15 and the loop ends. An empty script makes
    // one pass that finds no words.
    while (i <= script.size())
    {
        size_t j = script.find(';', i);
        if (j == std::string::npos)
            j = script.size();
        std::vector<std::string> w = Words(script.substr(i, j - i));
        i = j + 1;
        if (w.empty())
            continue;
        // The first failing step ends the script with its status, so later steps do not run;
        // output already printed stands.
        int rc = RunStep(a, w);
        if (rc != tvtool::kExitOk)
            return rc;
    }
    g_TalkMgr.Term();
    return tvtool::kExitOk;
}

} // namespace

// The default seed given here repeats the initial value of nSeed in RunTalk, and the list of steps
// mirrors the branches of RunStep; a new step needs adding in both places.
TV_COMMAND("talk", "[--rez PATH | --data DIR] [--seed S] TRACK LEVEL HOOD PERSON [-e SCRIPT]",
           "load the talk library and look topics up\n"
           "Loads the six talk files of the track, level, neighbourhood and person from the\n"
           "archive (--rez DIR: a folder standing in for it), the shared generator\n"
           "seeded with S (default 1) first, and prints the result and the groups' slots.\n"
           "The script's steps, separated by ';': groups; topic NAME (the topic FindTopic\n"
           "gives: group, mood, bubble, colour, Loop, Chain, seed, next index and each line's\n"
           "font adjustments, bytes, display ms and text, or none); next NAME [N] (N lines of\n"
           "FindTopicItem, or none); save F (the record); restore F (exit 1 when refused).",
           RunTalk);
