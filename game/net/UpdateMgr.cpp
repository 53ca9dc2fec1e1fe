/*
 * Fetches numbered updates over HTTP and keeps them in a queue until they are processed.
 * GetUpdatesFromServer posts the query and holds a tracker; GetUpdateServerStatus polls it and,
 * when the reply is complete, releases the tracker and parses m_sReply into m_Updates.
 * ProcessUpdates then empties the queue and raises m_nLastID, which the next query sends as its
 * start. One request can be held at a time, and an asynchronous caller must keep polling, because
 * the reply is parsed in the poll itself.
 */
#include "game/net/UpdateMgr.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "MacUtils/Win32/Win32.h"
#include "game/core/GameConfig.h"
#include "game/core/GameOptions.h"
#include "lib/VekNet/VekHTTPPost.h"
#include "lib/VekNet/VekServerPost.h"
#include "lib/VekRandom/VekTime.h"

CUpdateMgr g_UpdateMgr;

namespace
{

const int kTimeOut = 60;
const int kTries = 3;
const int kStagger = 10;
const int kPollMS = 20;

// The copy belongs to the caller, who frees it with delete[]. Null stays null, which keeps an
// update without data apart from one with empty data.
char* CopyOrNull(const char* text)
{
    if (!text)
        return nullptr;
    size_t n = std::strlen(text) + 1;
    char* p = new char[n];
    std::memcpy(p, text, n);
    return p;
}

bool BeginsOk(const char* reply)
{
    // Compares the 9 characters of the marker without regard to case; what follows them is not
    // looked at here.
    return _strnicmp(reply, "retval=ok", 9) == 0;
}

} // namespace

// ---- CVekUpdate ---------------------------------------------------------------

CVekUpdate::CVekUpdate() : m_nUpdateID(-1), m_sAction(nullptr), m_sData(nullptr) {}

CVekUpdate::CVekUpdate(int64_t id, const char* action, const char* data)
    : m_nUpdateID(id), m_sAction(CopyOrNull(action)), m_sData(CopyOrNull(data))
{
}

CVekUpdate::~CVekUpdate()
{
    delete[] m_sAction;
    delete[] m_sData;
}

void CVekUpdate::SetAction(const char* action)
{
    delete[] m_sAction;
    m_sAction = CopyOrNull(action);
}

void CVekUpdate::SetData(const char* data)
{
    delete[] m_sData;
    m_sData = CopyOrNull(data);
}

// ---- CUpdateMgr ---------------------------------------------------------------

CUpdateMgr::CUpdateMgr()
    : m_nLastID(99), m_nNumAdded(0), m_nLastQueryTime(0), m_pTracker(nullptr), m_bPostFailed(false)
{
    m_sReply[0] = 0;
}

CUpdateMgr::~CUpdateMgr()
{
    Term();
}

bool CUpdateMgr::Init()
{
    // Puts the counters back to their constructor values. The queue and a held tracker are not
    // touched; those are Term's.
    m_nLastID = 99;
    m_nNumAdded = 0;
    m_nLastQueryTime = 0;
    m_sReply[0] = 0;
    m_bPostFailed = false;
    return true;
}

void CUpdateMgr::Term()
{
    // The destructor calls this too. A second run does nothing, since the tracker is nulled and
    // the queue is empty by then.
    if (m_pTracker)
    {
        g_VekServerPost.ReleaseTracker(m_pTracker);
        m_pTracker = nullptr;
    }
    ClearUpdatesToProcess();
}

bool CUpdateMgr::FormatQuery(int limit, char* out, int size) const
{
    std::string q =
        "action=update&limit=" + std::to_string(limit) + "&start=" + std::to_string(m_nLastID) +
        "&password=" + g_Config.sUpdatePassword + "&installguid=" + g_Options.sAppGuid +
        "&version=" + g_Config.sVersionStringWithTimeStamp +
        "&lastgetquestion=" + std::to_string(m_nLastQueryTime) + "&language=" + g_Config.sLanguage +
        "&region=" + g_Config.sRegion + "&lastquestionupdateindex=" + std::to_string(m_nLastID);
    if (g_Config.sPartnerID[0])
        q += std::string("&partnerid=") + g_Config.sPartnerID;
    if (g_Config.sChannelID[0])
        q += std::string("&channelid=") + g_Config.sChannelID;
    // The size test comes before the subtraction, which would wrap to a huge value for 0. A query
    // of 4095 characters still fits a buffer of 4096 with its terminator; on failure out is left
    // as it was.
    if (!out || size < 1 || q.size() > (size_t)size - 1)
        return false;
    std::memcpy(out, q.c_str(), q.size() + 1);
    return true;
}

bool CUpdateMgr::GetUpdatesFromServer(int limit, bool bAsync)
{
    // A query already held keeps its status.
    if (m_pTracker)
        return false;
    // Assumed failed until the post is accepted, so that each early return below leaves
    // GetUpdateServerStatus answering UpdateStatus_Failed.
    m_bPostFailed = true;
    if (limit < 0)
        return false;
    char query[UPDATEMGR_QUERY_SIZE];
    if (!FormatQuery(limit, query, sizeof(query)))
        return false;
    // The reply buffer is a member because an asynchronous request outlives this call.
    m_sReply[0] = 0;
    if (!g_VekServerPost.Post(g_Config.sUpdateServerBase, UPDATEMGR_PATH, query, 0, m_sReply,
                              sizeof(m_sReply), &m_pTracker, 0, kTimeOut, kTries, kStagger))
    {
        m_pTracker = nullptr;
        return false;
    }
    m_bPostFailed = false;
    if (bAsync)
        return true;
    int status;
    while ((status = GetUpdateServerStatus()) == UpdateStatus_Working)
        Sleep(kPollMS);
    // True means the exchange came to an end, not that updates arrived: UpdateStatus_NoUpdates and
    // UpdateStatus_BadReply also give true.
    return status != UpdateStatus_Failed;
}

// The final status is given once: a finished request is released here, so a further call finds no
// tracker and answers UpdateStatus_Failed. A request that failed on the way keeps its tracker
// until CancelUpdateServerComm or Term, and no new query starts before that.
int CUpdateMgr::GetUpdateServerStatus()
{
    if (m_bPostFailed || !m_pTracker)
        return UpdateStatus_Failed;
    int state = g_VekServerPost.GetState(m_pTracker);
    if (state == VekServerPost_Working)
        return UpdateStatus_Working;
    if (state != VekServerPost_Done)
        return UpdateStatus_Failed;
    g_VekServerPost.ReleaseTracker(m_pTracker);
    m_pTracker = nullptr;
    if (!BeginsOk(m_sReply))
        return UpdateStatus_BadReply;
    m_nLastQueryTime = Vek_GetSystemTime_Seconds();
    // Skips the 9 characters of the marker and one separator: "retval=ok&id[1]=100" is parsed from
    // "id[1]=100" on. A reply of 10 characters or fewer carries no items.
    if (std::strlen(m_sReply) > 10)
        AddUpdatesFromCmdString(m_sReply + 10);
    // Counts the whole queue, so updates left from an earlier reply also give
    // UpdateStatus_Updates.
    return m_Updates.GetCount() ? UpdateStatus_Updates : UpdateStatus_NoUpdates;
}

void CUpdateMgr::CancelUpdateServerComm()
{
    if (!m_pTracker)
        return;
    g_VekServerPost.Cancel(m_pTracker);
    g_VekServerPost.ReleaseTracker(m_pTracker);
    m_pTracker = nullptr;
}

const CVekUpdate* CUpdateMgr::GetFirstUpdate() const
{
    return static_cast<const CVekUpdate*>(m_Updates.GetFirst());
}

int CUpdateMgr::ProcessUpdates()
{
    int n = 0;
    while (CVekUpdate* p = static_cast<CVekUpdate*>(m_Updates.GetFirst()))
    {
        // Unlinked first, so the element belongs to this loop alone until it is deleted.
        m_Updates.Delete(p);
        ProcessUpdate(p->GetAction(), p->GetData());
        // Keeps the highest id, whatever the order: from 99, the ids 100, 103 and 101 leave 103.
        if (p->GetID() > m_nLastID)
            m_nLastID = p->GetID();
        delete p;
        n++;
    }
    return n;
}

bool CUpdateMgr::ProcessUpdate(const char* action, const char* data)
{
    if (action && data)
        delete[] VekDecodeSpecialHTTPChars(data);
    return false;
}

void CUpdateMgr::ClearUpdatesToProcess()
{
    while (CVekBaseListElem* p = m_Updates.GetFirst())
    {
        m_Updates.Delete(p);
        // The cast makes ~CVekUpdate run, which frees the two strings. m_nLastID is not raised, so
        // the next query starts where the last one did.
        delete static_cast<CVekUpdate*>(p);
    }
}

void CUpdateMgr::AddUpdatesFromCmdString(const char* text)
{
    if (!text)
        return;
    struct Slot
    {
        int64_t id = -1;
        std::string action, data;
        bool hasAction = false, hasData = false;
    };
    // Only the indices present get a slot, in index order.
    std::map<long long, Slot> slots;
    std::string all(text);
    size_t start = 0;
    while (start <= all.size())
    {
        size_t end = all.find('&', start);
        if (end == std::string::npos)
            end = all.size();
        std::string item = all.substr(start, end - start);
        start = end + 1;
        size_t open = item.find('[');
        size_t close = open == std::string::npos ? open : item.find(']', open);
        size_t eq = close == std::string::npos ? close : item.find('=', close);
        // A missing '[', ']' or '=' is passed along as npos and ends here, as do an empty name and
        // an empty index.
        if (eq == std::string::npos || open == 0 || close == open + 1)
            continue;
        std::string name = item.substr(0, open);
        std::string index = item.substr(open + 1, close - open - 1);
        char* stop = nullptr;
        long long nIndex = std::strtoll(index.c_str(), &stop, 10);
        if (stop == index.c_str() || nIndex < 1)
            continue;
        // Everything after the first '=' behind the bracket, so a value may hold further '='
        // signs. A repeated item overwrites the earlier one.
        std::string value = item.substr(eq + 1);
        Slot& slot = slots[nIndex];
        // Base 0 also accepts hexadecimal: "0x65" is 101.
        if (_stricmp(name.c_str(), "id") == 0)
            slot.id = (int64_t)std::strtoll(value.c_str(), nullptr, 0);
        else if (_stricmp(name.c_str(), "action") == 0)
        {
            slot.action = value;
            slot.hasAction = true;
        }
        else if (_stricmp(name.c_str(), "data") == 0)
        {
            slot.data = value;
            slot.hasData = true;
        }
    }
    for (const auto& s : slots)
    {
        // An update needs an id and an action; data may be missing and is then null. With index 2
        // sent before index 1, the map still queues 1 first.
        if (s.second.id < 0 || !s.second.hasAction)
            continue;
        m_Updates.InsertLast(new CVekUpdate(s.second.id, s.second.action.c_str(),
                                            s.second.hasData ? s.second.data.c_str() : nullptr));
        m_nNumAdded++;
    }
}

bool CUpdateMgr::ReadStringFromBuffer(const char* data, int& position, int size, char* out,
                                      int outSize)
{
    if (!data || position >= size || position < 0)
        return false;
    auto inLine = [](unsigned char c)
    { return (c >= 32 && c <= 127) || c == 201 || c == 176 || c == 198 || c == 233 || c == 146; };
    int n = 0;
    while (position < size && inLine((unsigned char)data[position]))
    {
        unsigned char c = (unsigned char)data[position++];
        // Bytes that do not fit are still consumed, so position reaches the line's end even when
        // the copy is cut. Byte 146 becomes a plain apostrophe.
        if (out && n < outSize - 1)
            out[n++] = c == 146 ? '\'' : (char)c;
    }
    // Skips blank lines as well: from "ab\r\n\r\ncd" the first call reads "ab" and leaves position
    // at 6, on the 'c'.
    while (position < size && !inLine((unsigned char)data[position]))
        position++;
    if (out && outSize > 0)
        out[n] = 0;
    return true;
}
