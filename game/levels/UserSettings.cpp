// The profiles in the settings: one section a profile, fixed-width fields
// joined without separators, and the "Misc" keys of the list.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsLog.h"
#include "cpp/UtilsSettings.h"
#include "cpp/UtilsText.h"
#include "cpp/UtilsValues.h"
#include "game/levels/User.h"
#include "lib/VekStd/VekUtf.h"
#include "platform/PlatPrefs.h"

namespace
{

// Tracks whose rows are stored, in key order.
const int kStoredTracks[] = {1, 2, 3, 4, 5, 7};

// Every stored value fits (the store holds at most 65,535 bytes a value).
const DWORD kValueSize = 65536;

// The whole text of a key, or the default.
std::string ReadText(const char* pSection, const char* pKey, const char* pDefault,
                     const char* pFile)
{
    // One buffer for every read (a load reads dozens of keys); only the
    // value's own bytes are copied out.
    static std::vector<char> s_buf(kValueSize);
    DWORD n = GetPrivateProfileString(pSection, pKey, pDefault, s_buf.data(), kValueSize, pFile);
    return std::string(s_buf.data(), n);
}

int Clamp(int n, int nMax)
{
    return n < 0 ? 0 : (n > nMax ? nMax : n);
}

// Fields of nWidth digits, each clamped to 0..nMax, from the key's leading
// text; missing fields read 0.
void ReadFields(const char* pSection, const char* pKey, int* pOut, int nCount, int nWidth, int nMax,
                const char* pFile)
{
    std::string text = ReadText(pSection, pKey, "", pFile);
    size_t nUsed = (size_t)nCount * (size_t)nWidth;
    if (text.size() > nUsed)
        text.resize(nUsed);
    Utils_FillArrayWithIntString(text.c_str(), pOut, nCount, nWidth);
    for (int i = 0; i < nCount; i++)
        pOut[i] = Clamp(pOut[i], nMax);
}

void WriteFields(const char* pSection, const char* pKey, const int* pIn, int nCount, int nWidth,
                 int nMax, UserKeyFn fn, void* pContext)
{
    int nValues[USER_NUM_LEVELS];
    for (int i = 0; i < nCount; i++)
        nValues[i] = Clamp(pIn[i], nMax);
    char szText[USER_NUM_LEVELS * 9 + 1];
    Utils_FillStringWithIntArray(szText, nValues, nCount, nWidth);
    fn(pSection, pKey, szText, pContext);
}

void ReadFlags(const char* pSection, const char* pKey, bool* pOut, int nCount, const char* pFile)
{
    std::string text = ReadText(pSection, pKey, "", pFile);
    Utils_FillArrayWithBoolString(text.c_str(), pOut, nCount);
}

void WriteFlags(const char* pSection, const char* pKey, const bool* pIn, int nCount, UserKeyFn fn,
                void* pContext)
{
    char szText[USER_NUM_UPGRADES + 1];
    Utils_FillStringWithBoolArray(szText, pIn, nCount);
    fn(pSection, pKey, szText, pContext);
}

void WriteInt(const char* pSection, const char* pKey, long long n, UserKeyFn fn, void* pContext)
{
    char szText[32];
    std::snprintf(szText, sizeof(szText), "%lld", n);
    fn(pSection, pKey, szText, pContext);
}

void WriteToStore(const char* pSection, const char* pKey, const char* pValue, void* pFile)
{
    WritePrivateProfileString(pSection, pKey, pValue, (const char*)pFile);
}

void ReadName(const char* pSection, const char* pKey, char* pOut, const char* pFile)
{
    std::string text = ReadText(pSection, pKey, "", pFile);
    VekUtf8CopyCut(pOut, USER_NAME_SIZE, text.c_str());
}

// ---- Two copies of the game: the list merged by GUID ----------------------

typedef std::map<std::string, std::string> Values;

struct Profile
{
    std::string id; // the GUID; a slot mark for none or a repeated one
    Values fields;  // the section's keys without "UserN:"
    bool operator==(const Profile& o) const { return id == o.id && fields == o.fields; }
};

std::string SectionPrefix(size_t i)
{
    return "User" + std::to_string(i) + ":";
}

// The stored list: "Misc:NumUsers" sections (at most five).
std::vector<Profile> ListOf(const Values& v)
{
    std::vector<Profile> list;
    auto count = v.find("Misc:NumUsers");
    long n = count == v.end() ? 0 : std::strtol(count->second.c_str(), nullptr, 10);
    n = std::min<long>(std::max<long>(n, 0), USER_MAX_USERS);
    for (long i = 0; i < n; i++)
    {
        Profile p;
        std::string prefix = SectionPrefix((size_t)i);
        for (auto it = v.lower_bound(prefix);
             it != v.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
            p.fields[it->first.substr(prefix.size())] = it->second;
        p.id = p.fields["Guid"];
        if (!CUser::IsGuidUsable(p.id.c_str()))
            p.id.clear();
        for (const Profile& q : list)
            if (q.id == p.id)
                p.id.clear();
        if (p.id.empty())
            p.id = "#" + std::to_string(i);
        list.push_back(p);
    }
    return list;
}

// How a profile key that both copies changed is merged: field by field, each
// field the better of the two, so that whatever either copy won stays won.
enum class Better
{
    Higher, // statuses, flags and marks
    Faster, // best times: the lower one, 0 for none
    Count,  // counters: what each copy added
};

struct FieldRule
{
    const char* pKey; // a key, or the start of the keys of a row a track
    bool bPrefix;
    int nWidth; // 0: the whole text is one number
    long long nMax;
    Better better;
};

const FieldRule kFieldRules[] = {
    {"AllLevelStatus_Track", true, 1, USER_MAX_STATUS, Better::Higher},
    {"AllLevelBestTimes_Track", true, 9, USER_MAX_BEST_TIME, Better::Faster},
    {"AllTips", false, 2, USER_MAX_TIP, Better::Count},
    {"AllLevelConstructions", false, 8, USER_MAX_CONSTRUCTIONS, Better::Count},
    {"DidFinishedGame", false, 1, 1, Better::Higher},
    {"DidFinishedGamePerfect", false, 1, 1, Better::Higher},
    {"AllHouseConstructs", false, 1, 1, Better::Higher},
    {"AllHouseUpgrades", false, 1, 1, Better::Higher},
    {"NumPlays", false, 0, 0x7FFFFFFF, Better::Count},
    {"CareerEarnings", false, 0, USER_MAX_EARNINGS, Better::Count},
    {"LastShireVisit", false, 0, 0x7FFFFFFF, Better::Higher},
    {"LastShireGift", false, 0, 0x7FFFFFFF, Better::Higher},
};

const FieldRule* RuleOf(const std::string& key)
{
    for (const FieldRule& r : kFieldRules)
        if (r.bPrefix ? key.compare(0, std::strlen(r.pKey), r.pKey) == 0 : key == r.pKey)
            return &r;
    return nullptr;
}

// Field i of a row (the whole text when nWidth is 0); "" past its end.
std::string FieldAt(const std::string& text, size_t i, int nWidth)
{
    if (nWidth == 0)
        return text;
    size_t at = i * (size_t)nWidth;
    return at < text.size() ? text.substr(at, (size_t)nWidth) : std::string();
}

// Each field as the copy that changed it left it; where both did, the better.
std::string MergeFields(const FieldRule& r, const std::string& base, const std::string& mine,
                        const std::string& file)
{
    if (file == base)
        return mine;
    size_t nLen = std::max(base.size(), std::max(mine.size(), file.size()));
    size_t nCount = r.nWidth ? (nLen + (size_t)r.nWidth - 1) / (size_t)r.nWidth : 1;
    std::string out;
    for (size_t i = 0; i < nCount; i++)
    {
        std::string sm = FieldAt(mine, i, r.nWidth), sf = FieldAt(file, i, r.nWidth);
        auto number = [&r](const std::string& text)
        { return std::min(std::max(std::strtoll(text.c_str(), nullptr, 10), 0LL), r.nMax); };
        long long b = number(FieldAt(base, i, r.nWidth)), m = number(sm), f = number(sf), v = f;
        // One side changed: that side's text.
        const std::string* pKept = f == b ? &sm : m == b ? &sf : nullptr;
        if (pKept && (r.nWidth == 0 || pKept->size() == (size_t)r.nWidth))
        {
            out += *pKept;
            continue;
        }
        if (f == b)
            v = m;
        else if (m != b)
        {
            switch (r.better)
            {
            case Better::Higher: v = std::max(m, f); break;
            case Better::Faster: v = m == 0 || (f != 0 && f < m) ? f : m; break;
            case Better::Count: v = std::min(std::max(f + (m - b), 0LL), r.nMax); break;
            }
        }
        char sz[32];
        std::snprintf(sz, sizeof(sz), "%0*lld", r.nWidth, v);
        out += sz;
    }
    return out;
}

const Profile* Find(const std::vector<Profile>& list, const std::string& id)
{
    for (const Profile& p : list)
        if (p.id == id)
            return &p;
    return nullptr;
}

// The game's list while it follows the merges, and its settings file.
CUserMgr* s_pMerged = nullptr;
std::string s_sMergedFile;
bool s_bListChanged = false;

// The stored list (file) with this copy's changes since its last read or
// write (base to mine): its new profiles added, its deleted ones left out,
// the keys it changed in a profile over the file's. A profile another copy
// deleted stays deleted.
void MergeProfiles(const Values& base, const Values& mine, const Values& file, Values* merged)
{
    std::vector<Profile> b = ListOf(base), m = ListOf(mine), f = ListOf(file);
    // Unchanged here: the file's list as it stands.
    s_bListChanged = !(f == m);
    // Unchanged here, or the file already as here (one that could not be
    // read goes on from this copy's settings).
    if (m == b || f == m)
        return;
    // A stored profile without an identity got one when this copy read it:
    // the same profile in the same slot, so it keeps its place.
    if (m.size() == b.size())
        for (size_t i = 0; i < m.size(); i++)
            if (b[i].id[0] == '#' && !Find(b, m[i].id))
                m[i].id = b[i].id;
    std::vector<Profile> out;
    for (const Profile& p : f)
    {
        const Profile* pBase = Find(b, p.id);
        const Profile* pMine = Find(m, p.id);
        if (pBase && !pMine)
            continue;
        out.push_back(p);
        if (!pMine)
            continue;
        for (const auto& kv : pMine->fields)
        {
            auto was = pBase ? pBase->fields.find(kv.first) : Values::const_iterator();
            bool bWas = pBase && was != pBase->fields.end();
            if (bWas && was->second == kv.second)
                continue;
            std::string& value = out.back().fields[kv.first];
            const FieldRule* pRule = pBase ? RuleOf(kv.first) : nullptr;
            value =
                pRule ? MergeFields(*pRule, bWas ? was->second : "", kv.second, value) : kv.second;
        }
    }
    for (const Profile& p : m)
        if (!Find(b, p.id) && !Find(f, p.id) && out.size() < USER_MAX_USERS)
            out.push_back(p);
    (*merged)["Misc:NumUsers"] = std::to_string(out.size());
    for (size_t i = 0; i < out.size(); i++)
    {
        std::string prefix = SectionPrefix(i);
        auto it = merged->lower_bound(prefix);
        while (it != merged->end() && it->first.compare(0, prefix.size(), prefix) == 0)
            it = merged->erase(it);
        for (const auto& kv : out[i].fields)
            (*merged)[prefix + kv.first] = kv.second;
    }
    s_bListChanged = !(ListOf(*merged) == m);
}

void CollectKey(const char*, const char* pKey, const char* pValue, void* pValues)
{
    if (std::strcmp(pKey, "GlobeSelectLevel") != 0)
        (*(Values*)pValues)[pKey] = pValue;
}

bool SameKeys(const CUser& a, const CUser& b)
{
    Values va, vb;
    a.WriteKeys("", CollectKey, &va);
    b.WriteKeys("", CollectKey, &vb);
    return va == vb;
}

// After a write: the list here as the merge stored it; the current profile
// too when it holds nothing more than its slot did.
void ReadMergedList()
{
    if (!s_bListChanged || !s_pMerged)
        return;
    s_bListChanged = false;
    const CUser* pOld = s_pMerged->GetUserFromGuid(g_User.GetGuid());
    bool bInStep = pOld && SameKeys(*pOld, g_User);
    s_pMerged->LoadList(s_sMergedFile.c_str());
    if (const CUser* pNew = bInStep ? s_pMerged->GetUserFromGuid(g_User.GetGuid()) : nullptr)
        g_User.Copy(*pNew);
}

} // namespace

bool CUser::Load(const char* pSection, const char* pFile)
{
    if (!pSection || !pFile)
        return false;
    ReadName(pSection, "Name", m_szName, pFile);
    if (!m_szName[0])
    {
        char szGuest[256];
        VekInfoLoadString("VIS_USER_GUEST", szGuest, (int)sizeof(szGuest), "Guest");
        VekUtf8CopyCut(m_szName, sizeof(m_szName), szGuest);
        Utils_LogTrace("CUser::Load() - [%s] has no name; named %s\n", pSection, m_szName);
    }
    ReadName(pSection, "ScoreName", m_szScoreName, pFile);
    ReadName(pSection, "SubmitName", m_szSubmitName, pFile);
    std::string guid = ReadText(pSection, "Guid", "", pFile);
    if (IsGuidUsable(guid.c_str()))
        std::snprintf(m_szGuid, sizeof(m_szGuid), "%s", guid.c_str());
    else
    {
        NewGuid();
        Utils_LogTrace("CUser::Load() - [%s] has an unusable GUID; new GUID %s\n", pSection,
                       m_szGuid);
    }
    m_nNumPlays = GetPrivateProfileInt(pSection, "NumPlays", 0, pFile);
    m_bDisableTips = GetPrivateProfileInt(pSection, "DisableTips", 0, pFile) != 0;
    m_bMusicMute = GetPrivateProfileInt(pSection, "MusicMute", 0, pFile) != 0;
    m_bDidSaveGameWarning = GetPrivateProfileInt(pSection, "DidSaveGameWarning", 0, pFile) != 0;
    int64_t nEarnings = GetPrivateProfileInt64(pSection, "CareerEarnings", 0, pFile);
    m_nCareerEarnings = std::min(std::max(nEarnings, (int64_t)0), (int64_t)USER_MAX_EARNINGS);
    m_nLastShireVisit = GetPrivateProfileInt(pSection, "LastShireVisit", 0, pFile);
    m_nLastShireGift = GetPrivateProfileInt(pSection, "LastShireGift", 0, pFile);
    ReadFields(pSection, "AllTips", m_nTips, USER_NUM_TIPS, 2, USER_MAX_TIP, pFile);
    ReadFlags(pSection, "DidFinishedGame", m_bFinishedGame, USER_NUM_TRACKS, pFile);
    ReadFlags(pSection, "DidFinishedGamePerfect", m_bFinishedGamePerfect, USER_NUM_TRACKS, pFile);
    for (int nTrack : kStoredTracks)
    {
        char szKey[64];
        std::snprintf(szKey, sizeof(szKey), "AllLevelStatus_Track%i", nTrack);
        ReadFields(pSection, szKey, m_nLevelStatus[nTrack], USER_NUM_LEVELS, 1, USER_MAX_STATUS,
                   pFile);
        std::snprintf(szKey, sizeof(szKey), "AllLevelBestTimes_Track%i", nTrack);
        int nTimes[USER_NUM_LEVELS];
        ReadFields(pSection, szKey, nTimes, USER_NUM_LEVELS, 9, (int)USER_MAX_BEST_TIME, pFile);
        for (int i = 0; i < USER_NUM_LEVELS; i++)
            m_dwBestTimes[nTrack][i] = (uint32_t)nTimes[i];
    }
    ReadFlags(pSection, "AllHouseConstructs", m_bHouseConstructs, USER_NUM_HOUSES, pFile);
    ReadFlags(pSection, "AllHouseUpgrades", m_bHouseUpgrades, USER_NUM_UPGRADES, pFile);
    ReadFields(pSection, "AllLevelConstructions", m_nLevelConstructions, USER_NUM_TYPES, 8,
               USER_MAX_CONSTRUCTIONS, pFile);
    return true;
}

bool CUser::Save(const char* pSection, const char* pFile) const
{
    if (!pSection || !pFile)
        return false;
    WriteKeys(pSection, WriteToStore, (void*)pFile);
    return true;
}

void CUser::WriteKeys(const char* pSection, UserKeyFn fn, void* pContext) const
{
    fn(pSection, "Name", m_szName, pContext);
    fn(pSection, "ScoreName", m_szScoreName, pContext);
    fn(pSection, "SubmitName", m_szSubmitName, pContext);
    fn(pSection, "Guid", m_szGuid, pContext);
    WriteInt(pSection, "NumPlays", m_nNumPlays, fn, pContext);
    WriteInt(pSection, "DisableTips", m_bDisableTips ? 1 : 0, fn, pContext);
    WriteInt(pSection, "MusicMute", m_bMusicMute ? 1 : 0, fn, pContext);
    WriteInt(pSection, "DidSaveGameWarning", m_bDidSaveGameWarning ? 1 : 0, fn, pContext);
    WriteInt(pSection, "GlobeSelectLevel", m_bGlobeSelectLevel ? 1 : 0, fn, pContext);
    WriteInt(pSection, "CareerEarnings", m_nCareerEarnings, fn, pContext);
    WriteInt(pSection, "LastShireVisit", m_nLastShireVisit, fn, pContext);
    WriteInt(pSection, "LastShireGift", m_nLastShireGift, fn, pContext);
    WriteFields(pSection, "AllTips", m_nTips, USER_NUM_TIPS, 2, USER_MAX_TIP, fn, pContext);
    WriteFlags(pSection, "DidFinishedGame", m_bFinishedGame, USER_NUM_TRACKS, fn, pContext);
    WriteFlags(pSection, "DidFinishedGamePerfect", m_bFinishedGamePerfect, USER_NUM_TRACKS, fn,
               pContext);
    for (int nTrack : kStoredTracks)
    {
        char szKey[64];
        std::snprintf(szKey, sizeof(szKey), "AllLevelStatus_Track%i", nTrack);
        WriteFields(pSection, szKey, m_nLevelStatus[nTrack], USER_NUM_LEVELS, 1, USER_MAX_STATUS,
                    fn, pContext);
        std::snprintf(szKey, sizeof(szKey), "AllLevelBestTimes_Track%i", nTrack);
        int nTimes[USER_NUM_LEVELS];
        for (int i = 0; i < USER_NUM_LEVELS; i++)
            nTimes[i] = (int)std::min(m_dwBestTimes[nTrack][i], USER_MAX_BEST_TIME);
        WriteFields(pSection, szKey, nTimes, USER_NUM_LEVELS, 9, (int)USER_MAX_BEST_TIME, fn,
                    pContext);
    }
    WriteFlags(pSection, "AllHouseConstructs", m_bHouseConstructs, USER_NUM_HOUSES, fn, pContext);
    WriteFlags(pSection, "AllHouseUpgrades", m_bHouseUpgrades, USER_NUM_UPGRADES, fn, pContext);
    WriteFields(pSection, "AllLevelConstructions", m_nLevelConstructions, USER_NUM_TYPES, 8,
                USER_MAX_CONSTRUCTIONS, fn, pContext);
}

int CUserMgr::Load(const char* pFile)
{
    if (!pFile)
        return 0;
    LoadList(pFile);
    g_User.Clear();
    std::string guid = ReadText("Misc", "DefaultUserGuid", "None", pFile);
    if (CUser* pUser = GetUserFromGuid(guid.c_str()))
        g_User.Copy(*pUser);
    if (this == &g_UserMgr)
    {
        s_pMerged = this;
        s_sMergedFile = pFile;
    }
    plat::PrefsSetMerge(MergeProfiles, ReadMergedList);
    return m_nNumUsers;
}

void CUserMgr::StopMerging(const CUserMgr* pMgr)
{
    if (s_pMerged == pMgr)
        s_pMerged = nullptr;
}

int CUserMgr::LoadList(const char* pFile)
{
    if (!pFile)
        return 0;
    int nStored = GetPrivateProfileInt("Misc", "NumUsers", 0, pFile);
    m_nNumUsers = 0;
    for (int i = 0; i < nStored && i < USER_MAX_USERS; i++)
    {
        char szSection[16];
        std::snprintf(szSection, sizeof(szSection), "User%i", i);
        CUser& user = m_Users[i];
        user.Clear();
        if (!user.Load(szSection, pFile))
            break;
        for (int j = 0; j < i; j++)
        {
            if (std::strcmp(m_Users[j].m_szGuid, user.m_szGuid) == 0)
            {
                user.NewGuid();
                Utils_LogTrace(
                    "CUserMgr::Load() - [%s] repeats the GUID of [User%i]; new GUID %s\n",
                    szSection, j, user.m_szGuid);
                break;
            }
        }
        m_nNumUsers = i + 1;
    }
    return m_nNumUsers;
}

int CUserMgr::Save(const char* pFile, const char* pCurrentGuid)
{
    if (!pFile)
        return 0;
    SetProfileSavesDeferred(TRUE);
    WriteKeys(pCurrentGuid, WriteToStore, (void*)pFile);
    SetProfileSavesDeferred(FALSE);
    if (!WritePrivateProfileString(nullptr, nullptr, nullptr, pFile))
        Utils_LogTrace("CUserMgr::Save() - Unable to store the profiles!\n");
    return m_nNumUsers;
}

void CUserMgr::WriteKeys(const char* pCurrentGuid, UserKeyFn fn, void* pContext) const
{
    WriteInt("Misc", "NumUsers", m_nNumUsers, fn, pContext);
    fn("Misc", "DefaultUserGuid", pCurrentGuid ? pCurrentGuid : "None", pContext);
    for (int i = 0; i < m_nNumUsers; i++)
    {
        char szSection[16];
        std::snprintf(szSection, sizeof(szSection), "User%i", i);
        m_Users[i].WriteKeys(szSection, fn, pContext);
    }
}
