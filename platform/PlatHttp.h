// HTTP transfers over libcurl, the program's one network client, and the
// policy every transfer obeys: https with peer and host verification (the
// system's certificates plus an optional CA file), redirects never followed (a
// 3xx reply is the reply), only hosts on the allowlist, and plain http only
// for hosts listed for it.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat
{

struct HttpPolicy
{
    // A host passes when it equals an entry or lies under one ("a.b.example"
    // under "b.example"), ignoring case. Empty: no host passes.
    std::vector<std::string> allow;
    // Hosts that may be reached over plain http (the same matching).
    std::vector<std::string> plainHttp;
    // A PEM file of further trusted certificates, used beside the system's.
    std::string caFile;
};

void HttpSetPolicy(const HttpPolicy& policy);
HttpPolicy HttpGetPolicy();

// Whether the host matches an entry of the list (equal, or under it).
bool HttpHostMatches(const std::vector<std::string>& list, const std::string& host);
// Whether the policy lets a transfer fetch the link; why not in *why.
bool HttpUrlAllowed(const char* url, std::string* why);

// Developer hook: every connection goes to "ADDR:PORT" instead of the host's
// address; the host name, its certificate check and the Host header stay.
// Null or empty turns it off. The game never sets it.
void HttpSetConnectTo(const char* addrPort);

// Every transfer fails when connecting takes longer than connectSeconds or
// when, once connected, not one byte moves either way for stallSeconds (a
// server that accepts and then says nothing), checked at every step of the
// transfer. Defaults: 20 and 30; the environment variable
// TV_HTTP_STALL_SECONDS (1 to PLAT_HTTP_MAX_SECONDS), read at the first
// transfer, sets both for tests. A value below 1 keeps the current one.
#define PLAT_HTTP_CONNECT_SECONDS 20
#define PLAT_HTTP_STALL_SECONDS 30
#define PLAT_HTTP_MAX_SECONDS 3600
void HttpSetLimits(int connectSeconds, int stallSeconds);

// One transfer. Start never waits; Step moves it on as far as it can without
// waiting. The reply's body is kept in a bounded buffer that the owner empties
// with Read. Abort may be called from any thread.
class HttpTransfer
{
public:
    struct Options
    {
        const char* method = "GET";
        const void* body = nullptr; // sent as given
        size_t bodyLength = 0;
        const char* contentType = nullptr;
        // At most this many body bytes are kept unread. Once more arrive: with
        // stopWhenFull the transfer ends (Full), else the rest is dropped.
        size_t keepMax = 65536;
        bool stopWhenFull = true;
    };

    HttpTransfer();
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // False when the policy refuses the link or the transfer cannot be set
    // up (Error says why); the transfer has then failed.
    bool Start(const char* url, const Options& options);
    // Moves the transfer on without waiting.
    void Step();
    // Steps, waiting at most ms for network activity; returns at once after
    // Abort.
    void StepWait(int ms);
    // Asks the transfer to stop; its progress check ends it at its next step.
    void Abort();
    // Stops and frees the transfer; Start may be called again.
    void Close();

    // The reply has begun (its status line arrived).
    bool Opened() const { return m_opened; }
    // Unread body bytes.
    size_t Available() const { return m_data.size() - m_readPos; }
    size_t Read(void* out, size_t max);
    // Complete: the whole reply arrived, or the buffer filled (Full).
    bool Ended() const { return m_done && !m_failed; }
    bool Failed() const { return m_done && m_failed; }
    bool Full() const { return m_full; }
    bool Done() const { return m_done; }
    // The HTTP status (0 before the reply).
    long Status() const { return m_status; }
    // Body bytes received, the dropped ones included.
    size_t Received() const { return m_received; }
    const std::string& Error() const { return m_error; }

private:
    struct Curl;
    static size_t OnWrite(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static int OnProgress(void* self, long long, long long, long long, long long);
    void Finish(int code);
    void Fail(const std::string& why);
    // Bytes moved: the stall clock starts again.
    void Moved();

    std::unique_ptr<Curl> m_curl;
    std::mutex m_wakeLock; // guards m_curl against Abort
    std::atomic<bool> m_abort{false};
    std::vector<unsigned char> m_data;
    size_t m_readPos = 0;
    std::string m_body;
    size_t m_keepMax = 0;
    bool m_stopWhenFull = true;
    bool m_opened = false;
    bool m_done = false;
    bool m_failed = false;
    bool m_full = false;
    long m_status = 0;
    size_t m_received = 0;
    std::string m_error;
    // The stall check: the limit, when bytes last moved (steady clock, ms)
    // and the counts seen then.
    long long m_stallMs = 0;
    long long m_lastMoveMs = 0;
    long long m_upSeen = 0;
    long long m_downSeen = 0;
    bool m_stalled = false;
};

} // namespace plat
