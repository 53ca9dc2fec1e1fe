/*
 * Runs one HTTP exchange at a time per object on a private curl multi handle, after checking the
 * link against a process-wide policy. Start checks the link, copies the shared settings and sets
 * up the handles. After that, progress happens only inside Step or StepWait, where curl calls back
 * into OnHeader, OnWrite and OnProgress on the calling thread. Finish turns curl's result into the
 * done and failed flags, and Read drains what OnWrite kept. The policy, connect override and time
 * limits are shared under one lock, while a second lock in each object lets another thread call
 * Abort.
 */
#include "platform/PlatHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/PlatEnv.h"

namespace plat
{

namespace
{

// Guards the policy, the connect override and both time limits. It is not recursive, so nothing
// that takes it may be called while it is held.
std::mutex s_lock;
HttpPolicy s_policy;
std::string s_connectTo;

void GlobalInit()
{
    // Transfers may start on several threads, but curl's global set-up must run once, before the
    // first handle is made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = (char)std::tolower((unsigned char)c);
    return s;
}

long long NowMs()
{
    // The steady clock keeps a change of the system time from causing or hiding a stall.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The system's certificate folder, searched beside a configured CA file.
const char* const kSystemCertDir = "/etc/ssl/certs";

} // namespace

void HttpSetPolicy(const HttpPolicy& policy)
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_policy = policy;
}

HttpPolicy HttpGetPolicy()
{
    std::lock_guard<std::mutex> guard(s_lock);
    // Returns a copy, so callers can match hosts without holding the lock.
    return s_policy;
}

namespace
{

int s_connectSeconds = PLAT_HTTP_CONNECT_SECONDS;
int s_stallSeconds = PLAT_HTTP_STALL_SECONDS;

// A valid environment value replaces limits set before the first transfer; a later HttpSetLimits
// call still overrides it.
void ReadLimitsOnce()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       long n = 0;
                       if (EnvInt("TV_HTTP_STALL_SECONDS", std::getenv("TV_HTTP_STALL_SECONDS"), 1,
                                  PLAT_HTTP_MAX_SECONDS, &n))
                           HttpSetLimits((int)n, (int)n);
                   });
}

} // namespace

void HttpSetLimits(int connectSeconds, int stallSeconds)
{
    std::lock_guard<std::mutex> guard(s_lock);
    if (connectSeconds > 0)
        s_connectSeconds = connectSeconds;
    if (stallSeconds > 0)
        s_stallSeconds = stallSeconds;
}

void HttpSetConnectTo(const char* addrPort)
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_connectTo = addrPort ? addrPort : "";
}

bool HttpHostMatches(const std::vector<std::string>& list, const std::string& host)
{
    std::string h = Lower(host);
    // A fully qualified name may end in a dot, so "b.example." must match the entry "b.example".
    while (!h.empty() && h.back() == '.')
        h.pop_back();
    if (h.empty())
        return false;
    for (const std::string& entry : list)
    {
        std::string e = Lower(entry);
        while (!e.empty() && (e.back() == '.' || e.back() == '/'))
            e.pop_back();
        while (!e.empty() && e.front() == '.')
            e.erase(0, 1);
        if (e.empty())
            continue;
        if (h == e)
            return true;
        // The character before the suffix must be a dot. With entry "b.example" (9 characters),
        // "a.b.example" (11) has a dot at index 1 and matches, while "xb.example" (10) has 'x' at
        // index 0 and does not.
        if (h.size() > e.size() && h.compare(h.size() - e.size(), e.size(), e) == 0 &&
            h[h.size() - e.size() - 1] == '.')
            return true;
    }
    return false;
}

bool HttpUrlAllowed(const char* url, std::string* why)
{
    std::string reason;
    bool ok = false;
    CURLU* u = curl_url();
    char* scheme = nullptr;
    char* host = nullptr;
    if (!url || !u || curl_url_set(u, CURLUPART_URL, url, 0) != CURLUE_OK ||
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
        curl_url_get(u, CURLUPART_HOST, &host, 0) != CURLUE_OK)
        reason = "not a link";
    else
    {
        HttpPolicy policy = HttpGetPolicy();
        std::string s = Lower(scheme);
        if (s != "https" && s != "http")
            reason = "scheme not allowed";
        else if (!HttpHostMatches(policy.allow, host))
            reason = std::string("host not allowed: ") + host;
        else if (s == "http" && !HttpHostMatches(policy.plainHttp, host))
            reason = std::string("plain http not allowed for ") + host;
        else
            ok = true;
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(u);
    // An allowed link clears the caller's text, since the reason is then empty.
    if (why)
        *why = reason;
    return ok;
}

struct HttpTransfer::Curl
{
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_slist* connectTo = nullptr;

    // The easy handle leaves the multi handle before either is freed. The lists go last because
    // curl keeps pointers to them instead of copies.
    ~Curl()
    {
        if (multi && easy)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
        curl_slist_free_all(connectTo);
    }
};

HttpTransfer::HttpTransfer() = default;

HttpTransfer::~HttpTransfer()
{
    Close();
}

// Frees the handles under the wake lock, so Abort cannot wake a multi handle that is being
// destroyed. The request body is cleared only afterwards, because the easy handle points into it.
// Start calls this first, so an earlier Abort does not carry over into a new transfer.
void HttpTransfer::Close()
{
    {
        std::lock_guard<std::mutex> guard(m_wakeLock);
        m_curl.reset();
    }
    m_abort = false;
    m_data.clear();
    m_readPos = 0;
    m_body.clear();
    m_opened = m_done = m_failed = m_full = false;
    m_status = 0;
    m_received = 0;
    m_error.clear();
    m_upSeen = m_downSeen = 0;
    m_stalled = false;
}

void HttpTransfer::Fail(const std::string& why)
{
    m_done = true;
    m_failed = true;
    m_error = why;
}

bool HttpTransfer::Start(const char* url, const Options& o)
{
    Close();
    std::string why;
    if (!HttpUrlAllowed(url, &why))
    {
        Fail(why);
        return false;
    }
    GlobalInit();
    {
        std::lock_guard<std::mutex> guard(m_wakeLock);
        m_curl.reset(new Curl);
    }
    Curl& c = *m_curl;
    c.multi = curl_multi_init();
    c.easy = curl_easy_init();
    if (!c.multi || !c.easy)
    {
        std::lock_guard<std::mutex> guard(m_wakeLock);
        m_curl.reset();
        Fail("no transfer");
        return false;
    }
    m_keepMax = o.keepMax;
    m_stopWhenFull = o.stopWhenFull;
    // Copied because curl does not copy POSTFIELDS; the caller's buffer need only last until Start
    // returns.
    if (o.body && o.bodyLength)
        m_body.assign(static_cast<const char*>(o.body), o.bodyLength);
    HttpPolicy policy = HttpGetPolicy();
    // Must come before s_lock is taken below, as it can take that lock itself through
    // HttpSetLimits.
    ReadLimitsOnce();
    std::string connectTo;
    long connectSeconds, stallSeconds;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        connectTo = s_connectTo;
        connectSeconds = s_connectSeconds;
        stallSeconds = s_stallSeconds;
    }

    CURL* e = c.easy;
    curl_easy_setopt(e, CURLOPT_URL, url);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // The policy was checked for this link alone; a followed redirect could lead to a host it does
    // not list.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for time-outs, which would disturb a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A stalled server ends the transfer as failed: the connect time-out,
    // then the stall check of every progress step (OnProgress).
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, connectSeconds);
    m_stallMs = stallSeconds * 1000LL;
    m_lastMoveMs = NowMs();
    if (!policy.caFile.empty())
    {
        curl_easy_setopt(e, CURLOPT_CAINFO, policy.caFile.c_str());
        // CAINFO replaces curl's default bundle, so the system folder is named as well to keep its
        // certificates in use.
        curl_easy_setopt(e, CURLOPT_CAPATH, kSystemCertDir);
    }
    if (!connectTo.empty())
    {
        // "::ADDR:PORT": any host and port go to the one address.
        std::string entry = "::" + connectTo;
        c.connectTo = curl_slist_append(nullptr, entry.c_str());
        curl_easy_setopt(e, CURLOPT_CONNECT_TO, c.connectTo);
        // Turns off any proxy from the environment, so the connection goes straight to the given
        // address.
        curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    }
    const char* method = o.method && o.method[0] ? o.method : "GET";
    // A body passed with GET is not sent; only the other branch hands m_body to curl.
    if (std::strcmp(method, "GET") == 0)
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    else
    {
        if (std::strcmp(method, "POST") == 0)
            curl_easy_setopt(e, CURLOPT_POST, 1L);
        else
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method);
        // Curl reads from this buffer during later steps, so m_body must stay unchanged until the
        // handles are freed.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, m_body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)m_body.size());
    }
    if (o.contentType)
    {
        std::string h = std::string("Content-Type: ") + o.contentType;
        c.headers = curl_slist_append(c.headers, h.c_str());
    }
    // No "Expect: 100-continue" pause before the body.
    c.headers = curl_slist_append(c.headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, c.headers);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    // Curl calls OnProgress only with this set to 0; without it neither the stall check nor an
    // abort during a step would work.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
    if (curl_multi_add_handle(c.multi, e) != CURLM_OK)
    {
        std::lock_guard<std::mutex> guard(m_wakeLock);
        m_curl.reset();
        Fail("no transfer");
        return false;
    }
    Step();
    return !Failed();
}

// Keeps what fits and counts everything. With keepMax 65536, 60000 bytes unread and 16384
// arriving, room is 5536: those are stored, and the other 10848 either end the transfer or are
// dropped, while m_received grows by 16384.
size_t HttpTransfer::OnWrite(char* data, size_t size, size_t count, void* self)
{
    HttpTransfer* t = static_cast<HttpTransfer*>(self);
    size_t n = size * count;
    t->Moved();
    t->m_received += n;
    size_t kept = t->m_data.size() - t->m_readPos;
    size_t room = t->m_keepMax > kept ? t->m_keepMax - kept : 0;
    size_t take = std::min(n, room);
    // Bytes already read are removed before appending, so the vector itself never outgrows
    // m_keepMax.
    if (t->m_readPos > 0 && take > 0)
    {
        t->m_data.erase(t->m_data.begin(), t->m_data.begin() + (long)t->m_readPos);
        t->m_readPos = 0;
    }
    t->m_data.insert(t->m_data.end(), data, data + take);
    // Filling the buffer exactly does not end the transfer; it takes at least one byte too many.
    if (take < n && t->m_stopWhenFull)
    {
        t->m_full = true;
        return 0; // ends the transfer
    }
    return n;
}

size_t HttpTransfer::OnHeader(char* data, size_t size, size_t count, void* self)
{
    HttpTransfer* t = static_cast<HttpTransfer*>(self);
    size_t n = size * count;
    t->Moved();
    if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0)
    {
        // Each status line passes here, so the final reply's status overwrites that of an interim
        // 1xx reply.
        t->m_opened = true;
        curl_easy_getinfo(t->m_curl->easy, CURLINFO_RESPONSE_CODE, &t->m_status);
    }
    return n;
}

void HttpTransfer::Moved()
{
    m_lastMoveMs = NowMs();
}

// Every step: an abort, or the stall limit reached with nothing moved since
// the connection was made (until then the connect time-out rules).
int HttpTransfer::OnProgress(void* self, long long, long long down, long long, long long up)
{
    HttpTransfer* t = static_cast<HttpTransfer*>(self);
    // A nonzero return makes curl end the transfer with an error, which Finish then puts into
    // words.
    if (t->m_abort)
        return 1;
    curl_off_t connectUs = 0;
    bool connected =
        curl_easy_getinfo(t->m_curl->easy, CURLINFO_CONNECT_TIME_T, &connectUs) == CURLE_OK &&
        connectUs > 0;
    if (!connected || up != t->m_upSeen || down != t->m_downSeen)
    {
        t->m_upSeen = up;
        t->m_downSeen = down;
        t->Moved();
        return 0;
    }
    // With a limit of 30 s, 29999 ms without movement goes on and 30000 ms ends the transfer.
    if (NowMs() - t->m_lastMoveMs < t->m_stallMs)
        return 0;
    t->m_stalled = true;
    return 1;
}

void HttpTransfer::Finish(int code)
{
    m_done = true;
    long status = 0;
    if (curl_easy_getinfo(m_curl->easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status)
        m_status = status;
    // OnWrite's refusal of surplus bytes reaches here as a write error; with m_full set it counts
    // as a normal end.
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && m_full))
        return;
    m_failed = true;
    // A stall and an abort both come back from curl as a callback abort, so the flags tell them
    // apart.
    if (m_stalled)
        m_error = "nothing moved for " + std::to_string(m_stallMs / 1000) + " s";
    else
        m_error = m_abort ? "aborted" : curl_easy_strerror((CURLcode)code);
}

void HttpTransfer::Step()
{
    if (!m_curl || m_done)
        return;
    if (m_abort)
    {
        Fail("aborted");
        return;
    }
    int running = 0;
    curl_multi_perform(m_curl->multi, &running);
    int left = 0;
    // Curl reports the end of a transfer only through this queue. Finish leaves the handles in
    // place, so the message stays valid while it is used.
    while (CURLMsg* msg = curl_multi_info_read(m_curl->multi, &left))
        if (msg->msg == CURLMSG_DONE)
            Finish(msg->data.result);
}

void HttpTransfer::StepWait(int ms)
{
    if (!m_curl || m_done)
        return;
    Step();
    if (m_done || m_abort)
        return;
    // A wakeup sent just before this call still ends it at once, so an Abort that falls between
    // the check above and the wait is not lost.
    curl_multi_poll(m_curl->multi, nullptr, 0, ms, nullptr);
    Step();
}

void HttpTransfer::Abort()
{
    // Set before the wakeup, so the woken thread finds the flag in its next Step.
    m_abort = true;
    // Ends a wait in StepWait.
    std::lock_guard<std::mutex> guard(m_wakeLock);
    if (m_curl && m_curl->multi)
        curl_multi_wakeup(m_curl->multi);
}

// Taking 40 of 100 bytes only moves m_readPos to 40, leaving 60 available; the storage is reset
// once everything is read. Bytes left when the transfer ends can still be read until Close.
size_t HttpTransfer::Read(void* out, size_t max)
{
    size_t n = std::min(max, Available());
    if (n)
        std::memcpy(out, m_data.data() + m_readPos, n);
    m_readPos += n;
    if (m_readPos == m_data.size())
    {
        m_data.clear();
        m_readPos = 0;
    }
    return n;
}

} // namespace plat
