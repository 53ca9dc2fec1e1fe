// tvtool net sync: the older score client's list and post, and its form-post
// helpers one by one, under the transfer policy of the start-up configuration.
#include "tools/tvtool/TvArgs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/VekScores/VekPostData.h"
#include "lib/VekScores/VekScores.h"
#include "tools/tvtool/TvNet.h"

namespace
{

// Each item of the text on a line of its own, its value unescaped.
void PrintItems(const char* text)
{
    std::string all(text);
    size_t start = 0;
    while (start < all.size())
    {
        // Pieces run up to the next '&' or to the end of the text. For "a=1&b=2" the first piece
        // ends at 3 and the next starts at 4; that one ends at 7, the length, so start becomes 8
        // and the loop stops.
        size_t end = all.find('&', start);
        if (end == std::string::npos)
            end = all.size();
        std::string item = all.substr(start, end - start);
        // A piece without '=' prints nothing, such as the empty one in "a=1&&b=2".
        size_t eq = item.find('=');
        if (eq != std::string::npos)
        {
            std::string name = item.substr(0, eq);
            char value[VEKSCORES_BUFFER_SIZE];
            // The lookup gets this one piece rather than the whole text, so a name that occurs
            // twice prints each of its values instead of the first one twice. A failed lookup
            // prints an empty value.
            if (!CVekScores::GetItemFromBuffer(item.c_str(), name.c_str(), value, sizeof(value)))
                value[0] = 0;
            std::printf("item %s = %s\n", name.c_str(), value);
        }
        start = end + 1;
    }
}

// Prints the closing result line and turns the same flag into the exit status, so the two always
// agree.
int Result(tvtool::Args& a, bool ok)
{
    std::printf("result %s\n", ok ? "true" : "false");
    return ok ? tvtool::kExitOk : tvtool::kExitFail;
}

// "INDEX:NAME=VALUE"
bool AddItem(CVekScores& scores, const char* item)
{
    // strtol leaves end at the first character it did not use. In "3:Name=Bob" that is the colon
    // and the index is 3; when end has not moved there was no number. A sign is accepted here, so
    // judging the index is left to AddEntryItem.
    char* end = nullptr;
    long index = std::strtol(item, &end, 10);
    if (end == item || *end != ':')
        return false;
    // The search starts behind the colon and takes the first '=', so later ones belong to the
    // value: "0:Name=a=b" gives the name "Name" and the value "a=b".
    const char* eq = std::strchr(end + 1, '=');
    if (!eq)
        return false;
    // The cast gives both ends of the range the same type, which the string's range constructor
    // needs.
    std::string name(static_cast<const char*>(end + 1), eq);
    return scores.AddEntryItem((int)index, name.c_str(), eq + 1);
}

// Serves three modes: get and post share a client and the closing lines, while call runs one
// helper without a client. The transfer policy is applied before any of them can reach the
// network.
int RunSync(tvtool::Args& a)
{
    tvtool::NetSetup net;
    const char* server = "net.test";
    const char* file = "";
    const char* game = "";
    const char* version = "";
    bool bRotating = false;
    int nRankIndex = 0, nSize = 1024;
    a.Text("--server", &server).Text("--file", &file).Text("--game", &game);
    a.Text("--version", &version).Flag("--rotating", &bRotating);
    a.Int("--rank-index", &nRankIndex, 0, 1 << 20).Int("--size", &nSize, 1, 1 << 20);
    net.Declare(a);
    // At least two words are required, so the mode and the board or helper name can be read below
    // without a further check.
    if (!a.Parse(2, tvtool::kAny))
        return tvtool::kExitUsage;
    if (int rc = net.Apply(a))
        return rc;
    std::string mode = a[0];
    if (mode == "get" || mode == "post")
    {
        CVekScores scores;
        scores.Init(server, file, game, version, bRotating);
        bool ok;
        // Stays -1 for get, which has no rank, and for a post that does not fill it in.
        int nRank = -1;
        if (mode == "get")
        {
            int nFirst = 0, nLast = 0;
            // The count is tested first, so PosInt is not asked for a word that was never given.
            // FIRST and LAST may be negative.
            if (a.Count() != 4 || !a.PosInt(2, &nFirst, -1000000, 1000000) ||
                !a.PosInt(3, &nLast, -1000000, 1000000))
                return a.UsageError("get BOARD FIRST LAST");
            // The reply's items are printed before the result is judged, so a failed fetch still
            // shows what the client holds.
            ok = scores.GetEntriesFromServer(a[1], nFirst, nLast, nullptr, 0);
            PrintItems(scores.GetInput());
        }
        else
        {
            // All items are added before the post, and the first refused one ends the run, so a
            // bad item means nothing is sent.
            for (size_t i = 2; i < a.Count(); i++)
                if (!AddItem(scores, a[i]))
                    return a.Fail("item refused: %s", a[i]);
            // The vector starts out zeroed, so if the post writes nothing into it PrintItems sees
            // an empty text.
            std::vector<char> copy(VEKSCORES_BUFFER_SIZE);
            ok =
                scores.PostEntriesToServer(a[1], copy.data(), (int)copy.size(), nRankIndex, &nRank);
            PrintItems(copy.data());
            std::printf("waiting %i\n", scores.GetOutputLength());
        }
        // With --rotating the host is asked of the client after the request, since it need not be
        // the --server given.
        std::printf("host %s\n", bRotating ? CVekScores::GetCurrentHost() : server);
        std::printf("rank %i\n", nRank);
        return Result(a, ok);
    }
    if (mode != "call")
        return a.UsageError("unknown mode '%s'", mode.c_str());
    std::string fn = a[1];
    // Cannot wrap below zero, because Parse insisted on two words. "call exist URL" has three
    // words and so one argument, which arg(0) reads as word 2.
    size_t nArgs = a.Count() - 2;
    auto arg = [&](size_t i) { return a[i + 2]; };
    // Zeroed and at least one byte long, so a helper that writes nothing leaves an empty string to
    // print.
    std::vector<char> reply((size_t)nSize);
    bool ok;
    // The helpers differ in where the body goes: post and async leave the second parameter null
    // and pass the body third, form does the reverse. The argument count is part of each test, so
    // arg never reads past the words given.
    if (fn == "post" && nArgs == 2)
        ok = HttpPostData(arg(0), nullptr, arg(1), reply.data(), nSize, 0);
    else if (fn == "async" && nArgs == 3)
        ok = HttpPostDataAsync(arg(0), nullptr, arg(1), reply.data(), nSize, std::atoi(arg(2)));
    else if (fn == "form" && nArgs == 2)
        ok = HttpPostData(arg(0), arg(1), nullptr, reply.data(), nSize);
    else if (fn == "ok" && nArgs == 2)
        ok = HttpPostData(arg(0), arg(1), nullptr);
    else if (fn == "redundant" && nArgs == 2)
        ok = HttpRedundantPostData(arg(0), arg(1), nullptr);
    else if (fn == "exist" && nArgs == 1)
        ok = ExistInternetConnection(arg(0));
    else if ((fn == "encode" || fn == "decode") && nArgs == 1)
    {
        // Both conversions share the reply buffer and leave here with a "text" line of their own,
        // printed only on success because the buffer means nothing after a failure.
        ok = fn == "encode" ? encodeSpecialHTTPChars(arg(0), reply.data(), nSize)
                            : decodeSpecialHTTPChars(arg(0), reply.data(), nSize);
        if (ok)
            std::printf("text %s\n", reply.data());
        return Result(a, ok);
    }
    else
        return a.UsageError("unknown call '%s' with %zu arguments", fn.c_str(), nArgs);
    // The other helpers were given no reply buffer, so they print only their result.
    if (fn == "post" || fn == "async" || fn == "form")
        std::printf("reply %s\n", reply.data());
    return Result(a, ok);
}

} // namespace

TV_COMMAND("net sync",
           "[--server HOST] [--file PATH] [--game G] [--version V] [--rotating] [--config F]\n"
           "[--connect-to ADDR:PORT] get BOARD FIRST LAST\n"
           "... [--rank-index N] post BOARD [INDEX:NAME=VALUE]...\n"
           "[--size N] [--config F] [--connect-to ADDR:PORT] call NAME ARG...",
           "the older score client: fetch or post a board, or call one post helper\n"
           "get and post print each item of the reply, the host, the rank and the result\n"
           "(exit 1 when false). --rotating: the hosts of the server's domain.\n"
           "call NAME: post URL BODY, async URL BODY SECONDS, form URL BODY (each prints\n"
           "the reply cut to --size - 1 bytes), ok URL BODY, redundant DOMAIN BODY,\n"
           "exist URL, encode TEXT, decode TEXT.",
           RunSync);
