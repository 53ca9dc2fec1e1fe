/*
 * Collects score items into an output buffer, sends or stores them scrambled, and reads items back
 * from unscrambled replies. Init comes first, since it empties the buffers and sets the names that
 * go into requests. AddEntryItem then fills m_sOutput, which PostEntriesToServer and
 * WriteEntriesToIni complete with a header. GetEntriesFromServer and GetEntriesFromIni fill
 * m_sInput, which the GetEntryItem family reads. The host rotation and the post's reply buffers
 * are shared by all objects, so calls on different objects must not overlap.
 */
#include "lib/VekScores/VekScores.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MacUtils/Win32/Win32.h"
#include "lib/VekEncrypt/VekEncrypt.h"
#include "lib/VekNet/VekHTTPPost.h"
#include "lib/VekScores/VekPostData.h"

VekServerURLMgr CVekScores::m_hsum;
char CVekScores::m_sServer[VEKSCORES_TEXT_SIZE] = "";

namespace
{

// The post's reply is kept apart from m_sInput, so posting leaves fetched entries readable.
char s_sResponse[VEKSCORES_BUFFER_SIZE];
char s_sResponseEncrypt[VEKSCORES_BUFFER_SIZE];
bool s_bHostsReady = false;

const int kFirstTimeOut = 20;
const int kSecondTimeOut = 10;
const int kRequestSize = 512;
const int kItemValueSize = 64;

// Null text gives an empty string. The explicit terminator is needed because strncpy writes none
// when the text fills the space.
void CopyText(char* out, const char* text, size_t size)
{
    out[0] = 0;
    if (text)
    {
        std::strncpy(out, text, size - 1);
        out[size - 1] = 0;
    }
}

} // namespace

CVekScores::CVekScores()
{
    m_sServerName[0] = 0;
    // Set here because Clear does not touch it.
    m_bRotatingHosts = false;
    Clear();
}

CVekScores::~CVekScores()
{
    Term();
}

bool CVekScores::InitCommon(const char* server, const char* file, const char* game,
                            bool bRotatingHosts)
{
    // Wipes earlier items and names, so Init must run before items are added, and its arguments
    // must not point into this object's buffers.
    Term();
    CopyText(m_sServerName, server, sizeof(m_sServerName));
    CopyText(m_sFile, file, sizeof(m_sFile));
    CopyText(m_sGame, game, sizeof(m_sGame));
    m_bRotatingHosts = bRotatingHosts;
    // Only the first Init of the process sets up the rotation. Later objects with rotating hosts
    // share that host list, even if they name another server.
    if (!s_bHostsReady)
    {
        s_bHostsReady = true;
        m_hsum.Init(m_sServerName, 2, 1, 12, 4);
        CopyText(m_sServer, m_hsum.getNextURL(), sizeof(m_sServer));
    }
    return true;
}

bool CVekScores::Init(const char* server, const char* file, const char* game,
                      const char* versionText, bool bRotatingHosts)
{
    InitCommon(server, file, game, bRotatingHosts);
    // m_nVersion stays 0 in this form; requests use the text in m_sVersion.
    CopyText(m_sVersion, versionText, sizeof(m_sVersion));
    return true;
}

bool CVekScores::Init(const char* server, const char* file, const char* game, int versionNumber,
                      bool bRotatingHosts)
{
    InitCommon(server, file, game, bRotatingHosts);
    m_nVersion = versionNumber;
    std::snprintf(m_sVersion, sizeof(m_sVersion), "%i", versionNumber);
    return true;
}

void CVekScores::Term()
{
    Clear();
}

// Also drops the server, file, game and version, so another Init is needed before the next
// request. To empty just the items, use RemoveOutputEntries or RemoveInputEntries.
void CVekScores::Clear()
{
    m_sInput[0] = 0;
    m_sOutput[0] = 0;
    m_sReply[0] = 0;
    m_sScrambled[0] = 0;
    m_sServerName[0] = 0;
    m_sFile[0] = 0;
    m_sGame[0] = 0;
    m_sVersion[0] = 0;
    m_nVersion = 0;
}

bool CVekScores::AppendOutput(const char* text)
{
    size_t used = std::strlen(m_sOutput);
    size_t len = std::strlen(text);
    // All or nothing: text that would bring the total above 16,383 characters is refused and the
    // buffer stays as it was.
    if (used + len > sizeof(m_sOutput) - 1)
        return false;
    std::memcpy(m_sOutput + used, text, len + 1);
    return true;
}

bool CVekScores::AddEntryItem(int index, const char* name, const char* value)
{
    if (index == 0 || !name || !name[0] || !value || std::strlen(name) > VEKSCORES_MAX_VALUE ||
        std::strlen(value) > VEKSCORES_MAX_VALUE)
        return false;
    char escaped[512];
    if (!encodeSpecialHTTPChars(value, escaped, sizeof(escaped)))
        return false;
    // Index 2, name "score" and value 50 give "score[2]=50&". The closing "&" matters, because the
    // header is later appended directly behind the last item. The name is not escaped, so it must
    // not contain separators itself.
    std::string item = std::string(name) + "[" + std::to_string(index) + "]=" + escaped + "&";
    return AppendOutput(item.c_str());
}

bool CVekScores::AddEntryItem(int index, const char* name, int value)
{
    return AddEntryItem(index, name, std::to_string(value).c_str());
}

bool CVekScores::AddEntryItem(int index, const char* name, int64_t value)
{
    return AddEntryItem(index, name, std::to_string(value).c_str());
}

bool CVekScores::AddEntryItem(int index, const char* name, bool value)
{
    return AddEntryItem(index, name, value ? "true" : "false");
}

void CVekScores::RemoveOutputEntries()
{
    m_sOutput[0] = 0;
}

void CVekScores::RemoveInputEntries()
{
    m_sInput[0] = 0;
}

int CVekScores::GetOutputLength() const
{
    return (int)std::strlen(m_sOutput);
}

bool CVekScores::GetItemFromBuffer(const char* buffer, const char* name, char* out, int size)
{
    if (!buffer || !name || !name[0] || !out || size < 1)
        return false;
    out[0] = 0;
    std::string key = std::string(name) + "=";
    // Only whole names: at the start or right after "&".
    const char* p = buffer;
    for (;;)
    {
        p = std::strstr(p, key.c_str());
        if (!p)
            return false;
        // Looking for "rank" in "xrank=1&rank=2" rejects the first hit, whose preceding character
        // is "x", and finds 2. The start test comes first so that p[-1] is never read before the
        // buffer.
        if (p == buffer || p[-1] == '&')
            break;
        // Steps past the rejected hit; otherwise strstr would return it forever.
        p++;
    }
    p += key.size();
    std::string value;
    while (*p && *p != '&' && (unsigned char)*p >= 32 && (unsigned char)*p <= 127 &&
           (int)value.size() < size - 1)
        value += *p++;
    if (value.empty())
        return false;
    // At most size - 1 raw bytes were taken and unescaping never lengthens them, so the result
    // fits out.
    return decodeSpecialHTTPChars(value.c_str(), out, size);
}

bool CVekScores::GetInputItem(const char* name, char* out, int size) const
{
    return GetItemFromBuffer(m_sInput, name, out, size);
}

bool CVekScores::GetEntryItem(int index, const char* name, char* out, int size) const
{
    // Indexes start at 1, in line with AddEntryItem refusing 0.
    if (index <= 0 || !name)
        return false;
    std::string key = std::string(name) + "[" + std::to_string(index) + "]";
    return GetInputItem(key.c_str(), out, size);
}

bool CVekScores::GetEntryItemBool(int index, const char* name, bool def) const
{
    char value[kItemValueSize];
    if (!GetEntryItem(index, name, value, sizeof(value)))
        return def;
    // The default covers only a missing or empty item; a present value other than "true", in any
    // case, gives false.
    return _stricmp(value, "true") == 0;
}

int CVekScores::GetEntryItemInt(int index, const char* name, int def) const
{
    char value[kItemValueSize];
    if (!GetEntryItem(index, name, value, sizeof(value)))
        return def;
    // Text without leading digits gives 0, not def.
    return (int)std::strtol(value, nullptr, 10);
}

int64_t CVekScores::GetEntryItemInt64(int index, const char* name, int64_t def) const
{
    char value[kItemValueSize];
    if (!GetEntryItem(index, name, value, sizeof(value)))
        return def;
    return (int64_t)std::strtoll(value, nullptr, 10);
}

bool CVekScores::PostTwice(const char* body, char* reply, int replySize)
{
    for (int attempt = 0; attempt < 2; attempt++)
    {
        // The new host is stored in the shared m_sServer, so later requests start with it. Without
        // rotation both tries go to m_sServerName. The two time-outs can block the caller for
        // about 30 s.
        if (attempt == 1 && m_bRotatingHosts)
            CopyText(m_sServer, m_hsum.getNextURL(), sizeof(m_sServer));
        const char* host = m_bRotatingHosts ? m_sServer : m_sServerName;
        char url[VEKHTTPPOST_MAX_ADDRESS + 1];
        CVekHTTPPost::JoinAddress(host, m_sFile, url, sizeof(url));
        if (HttpPostDataAsync(url, m_sFile, body, reply, replySize,
                              attempt == 0 ? kFirstTimeOut : kSecondTimeOut))
            return true;
    }
    return false;
}

void CVekScores::CopyInput(char* copy, int copySize) const
{
    // Copies all or nothing: 10 characters need a copySize of at least 11. A smaller buffer keeps
    // the empty string the caller put there.
    if (copy && copySize > (int)std::strlen(m_sInput))
        std::strcpy(copy, m_sInput);
}

bool CVekScores::GetEntriesFromServer(const char* board, int first, int last, char* copy,
                                      int copySize)
{
    if (!board || !board[0] || first == 0 || last < first)
        return false;
    // Emptied before the request, so a failed fetch cannot leave old entries to be taken for new
    // ones.
    m_sInput[0] = 0;
    if (copy && copySize > 0)
        copy[0] = 0;
    std::string request = std::string("action=getscores&board=") + board + "&game=" + m_sGame +
                          "&version=" + m_sVersion + "&start=" + std::to_string(first) +
                          "&end=" + std::to_string(last);
    // The scrambled request and its terminator must fit 512 bytes, which limits the length of
    // board, game and version together.
    char scrambled[kRequestSize];
    if (!vekEncryptToHTTPString(request.c_str(), scrambled, sizeof(scrambled), 0))
        return false;
    if (!PostTwice(scrambled, m_sReply, sizeof(m_sReply)))
        return false;
    vekDecryptFromHTTPString(m_sReply, m_sInput, sizeof(m_sInput), 0);
    CopyInput(copy, copySize);
    char retval[kItemValueSize];
    // Success depends on the reply's own "retval" item. The text has been copied by then, so the
    // caller can inspect a refusal too.
    return GetInputItem("retval", retval, sizeof(retval)) && std::strcmp(retval, "ok") == 0;
}

bool CVekScores::PostEntriesToServer(const char* board, char* copy, int copySize, int rankIndex,
                                     int* rank)
{
    // A post without collected items is refused before anything is sent.
    if (!board || !board[0] || !m_sOutput[0])
        return false;
    if (copy && copySize > 0)
        copy[0] = 0;
    std::string header = std::string("action=addscores&game=") + m_sGame + "&board=" + board +
                         "&version=" + m_sVersion;
    if (!AppendOutput(header.c_str()) ||
        !vekEncryptToHTTPString(m_sOutput, m_sScrambled, sizeof(m_sScrambled), 0))
        return false;
    if (!PostTwice(m_sScrambled, s_sResponseEncrypt, sizeof(s_sResponseEncrypt)))
        return false;
    vekDecryptFromHTTPString(s_sResponseEncrypt, s_sResponse, sizeof(s_sResponse), 0);
    // Copied before "retval" is checked, so the caller also sees a reply that reports failure.
    if (copy && copySize > (int)std::strlen(s_sResponse))
        std::strcpy(copy, s_sResponse);
    char value[kItemValueSize];
    if (!GetItemFromBuffer(s_sResponse, "retval", value, sizeof(value)) ||
        std::strcmp(value, "ok") != 0)
        return false;
    if (rankIndex > 0 && rank)
    {
        // For rankIndex 2 this looks up "rank[2]". If the reply lacks it, *rank keeps its value
        // and the post still succeeds.
        std::string key = "rank[" + std::to_string(rankIndex) + "]";
        if (GetItemFromBuffer(s_sResponse, key.c_str(), value, sizeof(value)))
            *rank = (int)std::strtol(value, nullptr, 10);
    }
    // The accepted items are dropped, so the next set starts from an empty buffer.
    m_sOutput[0] = 0;
    return true;
}

bool CVekScores::GetEntriesFromIni(const char* key, const char* file, const char* section)
{
    // m_sReply serves as scratch space, which overwrites the last server reply. With a missing key
    // the method returns before touching m_sInput.
    m_sReply[0] = 0;
    GetPrivateProfileString(section, key, "", m_sReply, sizeof(m_sReply), file);
    if (!m_sReply[0])
        return false;
    return vekDecryptFromHTTPString(m_sReply, m_sInput, sizeof(m_sInput), 0);
}

bool CVekScores::WriteEntriesToIni(const char* board, const char* file, const char* section)
{
    if (!board)
        return false;
    std::string header =
        std::string("game=") + m_sGame + "&board=" + board + "&version=" + m_sVersion;
    if (!AppendOutput(header.c_str()) ||
        !vekEncryptToHTTPString(m_sOutput, m_sScrambled, sizeof(m_sScrambled), 0))
        return false;
    // The board name is the settings key, so GetEntriesFromIni must be given the same name as key.
    return WritePrivateProfileString(section, board, m_sScrambled, file) != 0;
}
