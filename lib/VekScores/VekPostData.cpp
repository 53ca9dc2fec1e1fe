/*
 * Runs form posts and a link check to completion on the calling thread, and converts the older
 * backslash escapes. The post functions and the link check all end in Transfer, differing in
 * time-out and in how they judge the reply. Transfer keeps its clock in two globals, so transfers
 * must not overlap. The escape functions work on their own, with allocating versions built on the
 * buffer versions.
 */
#include "lib/VekScores/VekPostData.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cpp/VekServerURLMgr.h"
#include "lib/VekNet/VekHTTPPost.h"
#include "platform/PlatHttp.h"
#include "platform/PlatTime.h"
#include "platform/window/PlatWindow.h"

long startTime = 0;
// The wait loop rereads this on each pass, so a change during a transfer moves its deadline.
long timeAvailable = 0;

namespace
{

const int kDefaultTimeOutMS = 60000;
const int kOwnReplySize = 1024;
const int kRedundantHosts = 5;

// One transfer on the calling thread; the reply (cut to size - 1 and
// terminated) into reply when given.
bool Transfer(const char* url, const char* method, const char* body, char* reply, int replySize,
              long timeOutMS)
{
    // Emptied first, so that a transfer that cannot start leaves an empty string rather than an
    // old reply.
    if (reply && replySize > 0)
        reply[0] = 0;
    if (!url || !url[0])
        return false;
    plat::HttpTransfer transfer;
    plat::HttpTransfer::Options options;
    options.method = method;
    if (body)
    {
        options.body = body;
        options.bodyLength = std::strlen(body);
        options.contentType = "application/x-www-form-urlencoded";
    }
    options.keepMax = reply && replySize > 1 ? (size_t)replySize - 1 : 0;
    options.stopWhenFull = false;
    startTime = (long)plat::TickMs();
    timeAvailable = timeOutMS;
    if (!transfer.Start(url, options))
        return false;
    while (!transfer.Done())
    {
        // The unsigned 32-bit difference survives a wrap of the tick counter: start 0xFFFFFFF0 and
        // now 0x10 give 32 ms.
        if ((long)(uint32_t)(plat::TickMs() - (uint32_t)startTime) > timeAvailable)
            transfer.Abort();
        transfer.StepWait(50);
    }
    size_t n = 0;
    if (reply && replySize > 0)
    {
        // Also done after an abort, so the buffer can hold part of a reply although the result is
        // false.
        n = transfer.Read(reply, (size_t)replySize - 1);
        reply[n] = 0;
    }
    return transfer.Ended() && transfer.Status() >= 200 && transfer.Status() < 300;
}

bool PostAndFindOk(const char* url, const char* body)
{
    // The search for "ok" is case-sensitive and sees at most the first 1,023 bytes. The
    // five-argument overload is called here; the three-argument one would lead back into this
    // function.
    char reply[kOwnReplySize];
    return HttpPostData(url, body, nullptr, reply, sizeof(reply)) && std::strstr(reply, "ok");
}

} // namespace

bool URLAccessAvailable()
{
    return true;
}

// The overloads differ by argument count, and body is the third argument here but the second in
// the shorter ones.
bool HttpPostData(const char* url, const char* file, const char* body, char* reply, int replySize,
                  int timeOut)
{
    (void)file;
    return Transfer(url, "POST", body ? body : "", reply, replySize,
                    timeOut > 0 ? timeOut * 1000L : kDefaultTimeOutMS);
}

bool HttpPostDataAsync(const char* url, const char* replyFile, const char* body, char* reply,
                       int replySize, int timeOutSeconds)
{
    (void)replyFile;
    // Unlike HttpPostData, zero or less gives no default: the transfer is aborted once more than 0
    // ms have passed.
    return Transfer(url, "POST", body ? body : "", reply, replySize,
                    timeOutSeconds > 0 ? timeOutSeconds * 1000L : 0);
}

bool HttpPostData(const char* url, const char* body, const char* extra, char* reply, int replySize)
{
    (void)extra;
    return Transfer(url, "POST", body ? body : "", reply, replySize, kDefaultTimeOutMS);
}

bool HttpPostData(const char* url, const char* body, const char* extra)
{
    (void)extra;
    return PostAndFindOk(url, body);
}

bool HttpRedundantPostData(const char* domain, const char* body, const char* extra)
{
    (void)extra;
    VekServerURLMgr hosts;
    if (!domain || !hosts.Init(domain, 3, 2, 12, 4))
        return false;
    // Each host may take the full 60 s, so five silent hosts block the caller for about 300 s. A
    // host that answers without "ok" also moves the loop on, so several hosts can receive the same
    // body.
    for (int i = 0; i < kRedundantHosts; i++)
    {
        const char* host = hosts.getNextURL();
        if (!host)
            return false;
        char url[VEKHTTPPOST_MAX_ADDRESS + 1];
        CVekHTTPPost::JoinAddress(host, "", url, sizeof(url));
        if (PostAndFindOk(url, body))
            return true;
    }
    return false;
}

bool ExistInternetConnection(const char* url)
{
    plat::SetCursorShape(plat::kCursorWatch);
    bool ok = Transfer(url, "GET", nullptr, nullptr, 0, kDefaultTimeOutMS);
    // Sets the arrow whatever shape was shown before the call.
    plat::SetCursorShape(plat::kCursorArrow);
    return ok;
}

// ---- Escapes ----------------------------------------------------------------

bool encodeSpecialHTTPChars(const char* text, char* out, int size)
{
    if (!text || !out || size < 1)
        return false;
    int n = 0;
    for (const char* p = text; *p; p++)
    {
        const char* code = nullptr;
        switch (*p)
        {
        // The codes are octal character values: "&" is 38, written 046. These characters separate
        // items or enclose an index, so a value must not contain them raw.
        case '&': code = "\\046"; break;
        case '=': code = "\\075"; break;
        case '[': code = "\\133"; break;
        case ']': code = "\\135"; break;
        case '\\': code = "\\\\"; break;
        default: break;
        }
        int len = code ? 4 : 1;
        // On false, out is left without a terminator and must not be read as a string.
        if (n + len + 1 > size)
            return false;
        if (code)
            std::memcpy(out + n, code, std::strlen(code));
        else
            out[n] = *p;
        n += code ? (int)std::strlen(code) : 1;
    }
    out[n] = 0;
    return true;
}

bool decodeSpecialHTTPChars(const char* text, char* out, int size)
{
    if (!text || !out || size < 1)
        return false;
    int n = 0;
    for (const char* p = text; *p;)
    {
        char c = *p;
        int used = 1;
        // The doubled backslash is tested first, so an escaped backslash followed by 046 stays
        // text and does not become "&".
        if (p[0] == '\\' && p[1] == '\\')
            used = 2;
        else if (p[0] == '\\' && p[1] >= '0' && p[1] <= '7' && p[2] >= '0' && p[2] <= '7' &&
                 p[3] >= '0' && p[3] <= '7')
        {
            int v = (p[1] - '0') * 64 + (p[2] - '0') * 8 + (p[3] - '0');
            // 046 gives 4 * 8 + 6 = 38, "&". Zero is left as text because it would end the string
            // early.
            if (v >= 1 && v <= 127)
            {
                c = (char)v;
                used = 4;
            }
        }
        if (n + 2 > size)
            return false;
        out[n++] = c;
        p += used;
    }
    out[n] = 0;
    return true;
}

namespace
{

char* Coded(const char* text, bool (*code)(const char*, char*, int))
{
    if (!text)
        return nullptr;
    // Four bytes per character is the encoder's worst case: 3 characters get 13 bytes. Decoding
    // never lengthens the text, so the size serves both directions.
    size_t size = 4 * std::strlen(text) + 1;
    char* out = static_cast<char*>(std::malloc(size));
    if (out && !code(text, out, (int)size))
    {
        std::free(out);
        out = nullptr;
    }
    return out;
}

} // namespace

char* encodeSpecialHTTPChars(const char* text)
{
    // The parameter type of Coded selects the three-argument overload.
    return Coded(text, encodeSpecialHTTPChars);
}

char* decodeSpecialHTTPChars(const char* text)
{
    return Coded(text, decodeSpecialHTTPChars);
}
