#include "game/talk/TalkMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"
#include "cpp/UtilsValues.h"
#include "game/talk/TalkTestMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRandom/VekRandom.h"
#include "lib/VekRez/VekRez.h"
#include "platform/PlatBytes.h"

CTalkMgr g_TalkMgr;

// A section of a talk file as read, before any shuffle.
struct CTalkTopicSource
{
    struct Line
    {
        std::string sText;
        int nFontAdjX;
        int nFontAdjY;
    };
    std::string sName;
    std::vector<Line> lines;
    int nMood = 0;
    int nBubbleSize = 0;
    int nFontColor = 0;
    bool bLoop = false;
    bool bChain = false;
    bool bRandomize = false;
};

namespace
{

// The length of the text cut to at most nMax bytes without splitting a
// multi-byte character.
size_t WholeCharLength(const char* pText, size_t nMax)
{
    size_t n = std::strlen(pText);
    if (n <= nMax)
        return n;
    n = nMax;
    // Back over continuation bytes to the lead byte of the cut character.
    size_t nLead = n;
    while (nLead > 0 && ((unsigned char)pText[nLead] & 0xC0) == 0x80)
        nLead--;
    return nLead;
}

bool IsWord(const char* pValue, const char* pWord)
{
    return pValue && _stricmp(pValue, pWord) == 0;
}

int WordIndex(const char* pValue, const char* const* apWords, const int* anValues, int nCount)
{
    for (int i = 0; pValue && i < nCount; i++)
        if (IsWord(pValue, apWords[i]))
            return anValues[i];
    return 0;
}

int32_t GetInt(const unsigned char*& p)
{
    int32_t n = (int32_t)plat::GetLe32(p);
    p += 4;
    return n;
}

unsigned char* PutInt(unsigned char* p, int32_t n)
{
    plat::SetLe32(p, (uint32_t)n);
    return p + 4;
}

bool HasZero(const unsigned char* p, size_t n)
{
    return std::memchr(p, 0, n) != nullptr;
}

// Clearing writes only what is not clear already: g_TalkMgr's slots are
// megabytes, and pages that were never written take no memory. Only slots
// written since the last clear are looked at (each level keeps its mark).
void ZeroIfSet(void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    if (n && (b[0] || std::memcmp(b, b + 1, n - 1) != 0))
        std::memset(p, 0, n);
}

template <class T>
void ZeroIfSet(T& v)
{
    ZeroIfSet(&v, sizeof(v));
}

// The lookup order of the groups.
const char* const kLookupOrder[] = {"Level", "Person", "Hood", "Worker", "Glober", "General"};

} // namespace

// ---- CTalkItem

bool CTalkItem::Init(const char* pText, int nFontAdjX, int nFontAdjY)
{
    if (!pText)
        return false;
    size_t n = WholeCharLength(pText, TALK_MAX_TEXT);
    std::memset(m_szText, 0, sizeof(m_szText));
    std::memcpy(m_szText, pText, n);
    m_nFontAdjX = nFontAdjX;
    m_nFontAdjY = nFontAdjY;
    return true;
}

void CTalkItem::Copy(const CTalkItem& other)
{
    if (&other == this)
        return;
    std::memcpy(m_szText, other.m_szText, sizeof(m_szText));
    m_nFontAdjX = other.m_nFontAdjX;
    m_nFontAdjY = other.m_nFontAdjY;
}

unsigned char* CTalkItem::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    std::memcpy(p, m_szText, TALK_TEXT_SIZE);
    return PutInt(p + TALK_TEXT_SIZE, Utils_CombineInts(m_nFontAdjY, m_nFontAdjX));
}

const unsigned char* CTalkItem::Load(const unsigned char* p, const unsigned char* pEnd)
{
    if (!p || !pEnd || pEnd < p || pEnd - p < TALK_ITEM_RECORD_SIZE)
        return nullptr;
    if (!HasZero(p, TALK_TEXT_SIZE))
        return nullptr;
    std::memcpy(m_szText, p, TALK_TEXT_SIZE);
    p += TALK_TEXT_SIZE;
    int nY = 0, nX = 0;
    Utils_UnCombineInts(GetInt(p), &nY, &nX);
    m_nFontAdjX = nX;
    m_nFontAdjY = nY;
    return p;
}

void CTalkItem::Clear()
{
    ZeroIfSet(m_szText, sizeof(m_szText));
    ZeroIfSet(m_nFontAdjX);
    ZeroIfSet(m_nFontAdjY);
}

// ---- CTalkTopic

namespace
{

// The section's topic; false for a section without a record.
bool ReadTopic(CVekInfoType* pType, CTalkTopicSource& source)
{
    source.sName = pType->GetTypeName() ? pType->GetTypeName() : "";
    CVekInfoElem* pElem = pType->GetFirstElem();
    if (!pElem)
        return false;
    char szKey[32];
    for (int i = 1; source.lines.size() < TALK_MAX_ITEMS; i++)
    {
        std::snprintf(szKey, sizeof(szKey), "FontAdj%d", i);
        int nAdj = pElem->GetValInt(szKey, 0);
        std::snprintf(szKey, sizeof(szKey), "FontAdjX%d", i);
        int nAdjX = pElem->GetValInt(szKey, nAdj);
        std::snprintf(szKey, sizeof(szKey), "FontAdjY%d", i);
        int nAdjY = pElem->GetValInt(szKey, 0);
        std::snprintf(szKey, sizeof(szKey), "text%d", i);
        const char* pText = pElem->GetVal(szKey, nullptr);
        if (!pText)
            break;
        source.lines.push_back({pText, nAdjX, nAdjY});
    }
    static const char* const kMoods[] = {"normal", "looking", "happy", "concerned"};
    static const int kMoodValues[] = {0, 1, 2, 3};
    static const char* const kBubbles[] = {"default", "small", "large", "worker", "glober"};
    static const int kBubbleValues[] = {0, 0, 1, 2, 3};
    source.nMood = WordIndex(pElem->GetVal("Mood", nullptr), kMoods, kMoodValues, 4);
    source.nBubbleSize =
        WordIndex(pElem->GetVal("BubbleSize", nullptr), kBubbles, kBubbleValues, 5);
    source.nFontColor = IsWord(pElem->GetVal("FontColor", nullptr), "red") ? 1 : 0;
    source.bLoop = pElem->GetValBool("Loop", false);
    source.bChain = pElem->GetValBool("Chain", false);
    source.bRandomize = pElem->GetValBool("Randomize", false);
    return true;
}

// The sections of a loaded store that make topics, in file order.
std::vector<CTalkTopicSource> ReadTopics(CVekInfo& info)
{
    std::vector<CTalkTopicSource> topics;
    for (CVekInfoType* pType = info.GetFirstType(); pType; pType = pType->Next())
    {
        CTalkTopicSource source;
        if (ReadTopic(pType, source))
            topics.push_back(std::move(source));
    }
    return topics;
}

// Talk files of the archive read before, keyed by their bytes, the last used
// first: a level loaded again takes its topics without reading the text.
struct KeptTalkFile
{
    std::vector<unsigned char> bytes;
    bool bRead;
    std::vector<CTalkTopicSource> topics;
};
std::vector<KeptTalkFile> s_keptTalk;
size_t s_nKeepTalk = 8;

// The topics of a talk file of the archive, as CVekInfo::Load reads it; null
// when the file cannot be read. pScratch holds them when none are kept.
const std::vector<CTalkTopicSource>* ArchiveTopics(const char* pFile,
                                                   std::vector<CTalkTopicSource>* pScratch)
{
    void* pData = nullptr;
    long nSize = -1;
    if (!g_pVekRez->Get(pFile, &pData, &nSize, nullptr, nullptr))
    {
        std::free(pData);
        return nullptr;
    }
    const unsigned char* pBytes = static_cast<const unsigned char*>(pData);
    std::vector<unsigned char> bytes(pBytes, pBytes + (pData && nSize > 0 ? nSize : 0));
    for (size_t i = 0; i < s_keptTalk.size() && pData; i++)
    {
        if (s_keptTalk[i].bytes != bytes)
            continue;
        std::free(pData);
        std::rotate(s_keptTalk.begin(), s_keptTalk.begin() + (std::ptrdiff_t)i,
                    s_keptTalk.begin() + (std::ptrdiff_t)i + 1);
        return s_keptTalk.front().bRead ? &s_keptTalk.front().topics : nullptr;
    }
    CVekInfo info;
    const bool bRead = pData && info.LoadFromBuf(static_cast<const char*>(pData), nSize);
    const bool bWasData = pData != nullptr;
    std::free(pData);
    std::vector<CTalkTopicSource> topics;
    if (bRead)
        topics = ReadTopics(info);
    if (s_nKeepTalk == 0 || !bWasData)
    {
        *pScratch = std::move(topics);
        return bRead ? pScratch : nullptr;
    }
    while (s_keptTalk.size() >= s_nKeepTalk)
        s_keptTalk.pop_back();
    s_keptTalk.insert(s_keptTalk.begin(), KeptTalkFile{std::move(bytes), bRead, std::move(topics)});
    return bRead ? &s_keptTalk.front().topics : nullptr;
}

} // namespace

void TalkMgr_KeepReadFiles(int nCount)
{
    s_nKeepTalk = nCount > 0 ? (size_t)nCount : 0;
    while (s_keptTalk.size() > s_nKeepTalk)
        s_keptTalk.pop_back();
}

bool CTalkTopic::Init(CVekInfo* pInfo, CVekInfoType* pType)
{
    if (!pInfo || !pType)
        return false;
    CTalkTopicSource source;
    if (!ReadTopic(pType, source))
    {
        Term();
        Vek_StrCopy(m_szName, sizeof(m_szName), source.sName.c_str());
        return false;
    }
    return Init(source);
}

bool CTalkTopic::Init(const CTalkTopicSource& source)
{
    Term();
    Vek_StrCopy(m_szName, sizeof(m_szName), source.sName.c_str());
    for (const CTalkTopicSource::Line& line : source.lines)
        if (!AddItem(line.sText.c_str(), line.nFontAdjX, line.nFontAdjY))
            break;
    if (m_nNumItems == 0)
    {
        Clear();
        return false;
    }
    m_nMood = source.nMood;
    m_nBubbleSize = source.nBubbleSize;
    m_nFontColor = source.nFontColor;
    m_bLoop = source.bLoop;
    m_bChain = source.bChain;
    if (source.bRandomize)
        Randomize(1000 + Vek_Rand() % 9000);
    return true;
}

bool CTalkTopic::AddItem(const char* pText, int nFontAdjX, int nFontAdjY)
{
    if (!pText || m_nNumItems >= TALK_MAX_ITEMS)
        return false;
    if (m_nItemsUsed <= m_nNumItems)
        m_nItemsUsed = m_nNumItems + 1;
    if (!m_aItems[m_nNumItems].Init(pText, nFontAdjX, nFontAdjY))
        return false;
    m_anFileIndex[m_nNumItems] = m_nNumItems;
    m_nNumItems++;
    return true;
}

CTalkItem* CTalkTopic::GetNextItem()
{
    if (m_nNextItem < 0 || m_nNextItem >= m_nNumItems)
        return nullptr;
    CTalkItem* pItem = &m_aItems[m_nNextItem++];
    if (m_bLoop && m_nNextItem >= m_nNumItems)
        m_nNextItem = 0;
    return pItem;
}

CTalkItem* CTalkTopic::GetItemAtIndex(int i)
{
    return i >= 0 && i < m_nNumItems ? &m_aItems[i] : nullptr;
}

bool CTalkTopic::IsNameMatch(const char* pName) const
{
    return pName && _stricmp(pName, m_szName) == 0;
}

void CTalkTopic::Randomize(int nSeed)
{
    int n = m_nNumItems;
    if (n < 2)
        return;
    // The scratch copy and the draw are large: kept out of the stack.
    static CTalkItem s_aScratch[TALK_MAX_ITEMS];
    static int32_t s_anIndex[TALK_MAX_ITEMS];
    static CVekRandom s_Draw;
    for (int i = 0; i < n; i++)
    {
        s_aScratch[i].Copy(m_aItems[i]);
        s_anIndex[i] = m_anFileIndex[i];
    }
    Vek_SRand((unsigned)nSeed);
    s_Draw.SetSource(nullptr);
    s_Draw.Init(0, n - 1);
    for (int i = 0; i < n; i++)
    {
        int j = s_Draw.GetUniqueValue(0, false);
        if (j < 0 || j >= n)
            j = 0;
        m_aItems[i].Copy(s_aScratch[j]);
        m_anFileIndex[i] = s_anIndex[j];
    }
    m_nSeed = nSeed;
}

void CTalkTopic::RestoreFileOrder()
{
    static CTalkItem s_aScratch[TALK_MAX_ITEMS];
    int n = m_nNumItems;
    for (int i = 0; i < n; i++)
        s_aScratch[i].Copy(m_aItems[i]);
    for (int i = 0; i < n; i++)
    {
        int j = m_anFileIndex[i];
        if (j >= 0 && j < n)
            m_aItems[j].Copy(s_aScratch[i]);
    }
    for (int i = 0; i < n; i++)
        m_anFileIndex[i] = i;
    m_nSeed = 0;
}

unsigned char* CTalkTopic::Save(unsigned char* p) const
{
    p = PutInt(p, m_nNumItems);
    p = PutInt(p, m_nNextItem);
    p = PutInt(p, m_bLoop ? 1 : 0);
    p = PutInt(p, m_nSeed);
    p = PutInt(p, m_nBubbleSize);
    return PutInt(p, m_nFontColor);
}

void CTalkTopic::Clear()
{
    ZeroIfSet(m_szName, sizeof(m_szName));
    for (int i = 0; i < m_nItemsUsed && i < TALK_MAX_ITEMS; i++)
        m_aItems[i].Clear();
    m_nItemsUsed = 0;
    // A line's file index is set when the line is added.
    ZeroIfSet(m_anFileIndex, sizeof(m_anFileIndex));
    ZeroIfSet(m_nNumItems);
    ZeroIfSet(m_nNextItem);
    ZeroIfSet(m_bLoop);
    ZeroIfSet(m_bChain);
    ZeroIfSet(m_nMood);
    ZeroIfSet(m_nSeed);
    ZeroIfSet(m_nBubbleSize);
    ZeroIfSet(m_nFontColor);
}

// ---- CTalkGroup

bool CTalkGroup::Init(const char* pName, const char* pFile)
{
    if (!pName || !pFile)
        return false;
    Term();
    Vek_StrCopy(m_szName, sizeof(m_szName), pName);
    // A file of the archive, read before or now; the others (the talk-test
    // menu's loose files, a language's meta file) are read each time.
    if (!g_TalkTestMgr.IsActive() && !g_sVekMetaFile[0] && g_pVekRez)
    {
        std::vector<CTalkTopicSource> scratch;
        const std::vector<CTalkTopicSource>* pTopics = ArchiveTopics(pFile, &scratch);
        if (!pTopics)
            return false;
        for (const CTalkTopicSource& source : *pTopics)
            AddTopic(source);
        return true;
    }
    CVekInfo info;
    bool bLoaded;
    // While the talk-test menu is open, the loose file of the data folder.
    if (g_TalkTestMgr.IsActive())
    {
        char szDisk[512];
        Vek_StrCopy(szDisk, sizeof(szDisk), pFile);
        for (char* p = szDisk; *p; p++)
            if (*p == '\\')
                *p = '/';
        bLoaded = VekLoadVekInfoTryMetaFirst_NoRez(info, pFile, szDisk);
    }
    else
        bLoaded = VekLoadVekInfoTryMetaFirst(info, pFile);
    if (!bLoaded)
        return false;
    AddTopics(info);
    return true;
}

bool CTalkGroup::InitFromInfo(const char* pName, CVekInfo& info)
{
    if (!pName)
        return false;
    Term();
    Vek_StrCopy(m_szName, sizeof(m_szName), pName);
    AddTopics(info);
    return true;
}

void CTalkGroup::AddTopics(CVekInfo& info)
{
    for (const CTalkTopicSource& source : ReadTopics(info))
        AddTopic(source);
}

bool CTalkGroup::AddTopic(CVekInfo* pInfo, CVekInfoType* pType)
{
    CTalkTopicSource source;
    return pInfo && pType && ReadTopic(pType, source) && AddTopic(source);
}

bool CTalkGroup::AddTopic(const CTalkTopicSource& source)
{
    if (m_nNumTopics >= TALK_MAX_TOPICS)
        return false;
    if (m_nTopicsUsed <= m_nNumTopics)
        m_nTopicsUsed = m_nNumTopics + 1;
    if (!m_aTopics[m_nNumTopics].Init(source))
        return false;
    m_nNumTopics++;
    return true;
}

CTalkTopic* CTalkGroup::GetTopic(const char* pName)
{
    for (int i = 0; pName && i < m_nNumTopics; i++)
        if (m_aTopics[i].IsNameMatch(pName))
            return &m_aTopics[i];
    return nullptr;
}

CTalkItem* CTalkGroup::GetTopicItem(const char* pName)
{
    CTalkTopic* pTopic = GetTopic(pName);
    return pTopic ? pTopic->GetNextItem() : nullptr;
}

CTalkTopic* CTalkGroup::GetTopicAtIndex(int i)
{
    return i >= 0 && i < m_nNumTopics ? &m_aTopics[i] : nullptr;
}

bool CTalkGroup::IsNameMatch(const char* pName) const
{
    return pName && _stricmp(pName, m_szName) == 0;
}

void CTalkGroup::Clear()
{
    ZeroIfSet(m_szName, sizeof(m_szName));
    ZeroIfSet(m_nNumTopics);
    for (int i = 0; i < m_nTopicsUsed && i < TALK_MAX_TOPICS; i++)
        m_aTopics[i].Clear();
    m_nTopicsUsed = 0;
}

void CTalkGroup::Term()
{
    for (int i = 0; i < m_nTopicsUsed && i < TALK_MAX_TOPICS; i++)
        m_aTopics[i].Term();
    Clear();
}

// ---- CTalkMgr

bool CTalkMgr::Init(int nTrack, int nLevel, int nHood, int nPerson)
{
    Term();
    char szFile[128];
    if (!AddGroup("General", "Talks\\General.vkf") || !AddGroup("Worker", "Talks\\Worker.vkf"))
        return false;
    std::snprintf(szFile, sizeof(szFile), "Talks\\Tracks\\Track%d\\Glober.vkf", nTrack);
    if (!AddGroup("Glober", szFile))
        return false;
    std::snprintf(szFile, sizeof(szFile), "Talks\\Tracks\\Track%d\\Levels\\Level%d.vkf", nTrack,
                  nLevel);
    AddGroup("Level", szFile);
    std::snprintf(szFile, sizeof(szFile), "Talks\\Hoods\\Hood%d.vkf", nHood);
    AddGroup("Hood", szFile);
    std::snprintf(szFile, sizeof(szFile), "Talks\\People\\Person%d.vkf", nPerson);
    AddGroup("Person", szFile);
    return true;
}

bool CTalkMgr::AddGroup(const char* pName, const char* pFile)
{
    if (!pName || !pFile || m_nNumGroups >= TALK_MAX_GROUPS || !MakeGroups())
        return false;
    MarkGroupUsed(m_nNumGroups);
    if (!m_pGroups[m_nNumGroups].Init(pName, pFile))
    {
        m_pGroups[m_nNumGroups].Term();
        return false;
    }
    m_nNumGroups++;
    return true;
}

bool CTalkMgr::AddGroupFromInfo(const char* pName, CVekInfo& info)
{
    if (m_nNumGroups >= TALK_MAX_GROUPS || !MakeGroups())
        return false;
    MarkGroupUsed(m_nNumGroups);
    if (!m_pGroups[m_nNumGroups].InitFromInfo(pName, info))
        return false;
    m_nNumGroups++;
    return true;
}

CTalkGroup* CTalkMgr::GetGroup(const char* pName)
{
    for (int i = 0; pName && i < m_nNumGroups; i++)
        if (m_pGroups[i].IsNameMatch(pName))
            return &m_pGroups[i];
    return nullptr;
}

CTalkGroup* CTalkMgr::GetGroupAtIndex(int i)
{
    return i >= 0 && i < m_nNumGroups ? &m_pGroups[i] : nullptr;
}

CTalkTopic* CTalkMgr::GetGroupTopic(const char* pGroup, const char* pTopic)
{
    CTalkGroup* p = GetGroup(pGroup);
    return p ? p->GetTopic(pTopic) : nullptr;
}

CTalkItem* CTalkMgr::GetGroupTopicItem(const char* pGroup, const char* pTopic)
{
    CTalkTopic* p = GetGroupTopic(pGroup, pTopic);
    return p ? p->GetNextItem() : nullptr;
}

CTalkTopic* CTalkMgr::FindTopic(const char* pTopic)
{
    for (const char* pGroup : kLookupOrder)
        if (CTalkTopic* p = GetGroupTopic(pGroup, pTopic))
            return p;
    return nullptr;
}

CTalkItem* CTalkMgr::FindTopicItem(const char* pTopic)
{
    for (const char* pGroup : kLookupOrder)
        if (CTalkItem* p = GetGroupTopicItem(pGroup, pTopic))
            return p;
    return nullptr;
}

int CTalkMgr::GetDurationForItem(const CTalkItem* pItem)
{
    if (!pItem)
        return 0;
    int nLen = (int)std::strlen(pItem->GetString());
    if (nLen <= 31)
        return 5000;
    if (nLen > 256)
        return 15000;
    return Utils_ScaleToRange(32, 128, 5000, 15000, nLen);
}

size_t CTalkMgr::GetRecordSize() const
{
    size_t n = 4;
    for (int i = 0; i < m_nNumGroups; i++)
        n += TALK_GROUP_RECORD_SIZE + (size_t)TALK_TOPIC_RECORD_SIZE * m_pGroups[i].m_nNumTopics;
    return n;
}

unsigned char* CTalkMgr::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    p = PutInt(p, m_nNumGroups);
    for (int i = 0; i < m_nNumGroups; i++)
    {
        const CTalkGroup& group = m_pGroups[i];
        std::memcpy(p, group.m_szName, TALK_NAME_SIZE);
        p = PutInt(p + TALK_NAME_SIZE, group.m_nNumTopics);
        for (int t = 0; t < group.m_nNumTopics; t++)
            p = group.m_aTopics[t].Save(p);
    }
    return p;
}

unsigned char* CTalkMgr::SaveRecord(unsigned char* p, unsigned char* pEnd)
{
    if (!p || !pEnd || pEnd < p || (size_t)(pEnd - p) < GetRecordSize())
        return nullptr;
    return Save(p);
}

const unsigned char* CTalkMgr::Load(const unsigned char* p, const unsigned char* pEnd)
{
    if (!p || !pEnd || pEnd < p || pEnd - p < 4)
        return nullptr;
    // First pass: the whole record checked before anything changes.
    const unsigned char* q = p;
    int nGroups = GetInt(q);
    if (nGroups < 0 || nGroups > TALK_MAX_GROUPS)
        return nullptr;
    for (int i = 0; i < nGroups; i++)
    {
        if (pEnd - q < TALK_GROUP_RECORD_SIZE || !HasZero(q, TALK_NAME_SIZE))
            return nullptr;
        q += TALK_NAME_SIZE;
        int nTopics = GetInt(q);
        if (nTopics < 0 || nTopics > TALK_MAX_TOPICS ||
            pEnd - q < (ptrdiff_t)TALK_TOPIC_RECORD_SIZE * nTopics)
            return nullptr;
        for (int t = 0; t < nTopics; t++)
        {
            int nItems = GetInt(q), nNext = GetInt(q), nLoop = GetInt(q), nSeed = GetInt(q);
            int nBubble = GetInt(q), nColor = GetInt(q);
            if (nItems < 0 || nItems > TALK_MAX_ITEMS || nNext < 0 || nNext > TALK_MAX_ITEMS ||
                nLoop < 0 || nLoop > 1 || (nSeed != 0 && (nSeed < 1000 || nSeed > 9999)) ||
                nBubble < 0 || nBubble >= TALK_NUM_BUBBLES || nColor < 0 ||
                nColor >= TALK_NUM_COLORS)
                return nullptr;
        }
    }
    // Second pass: the values over the loaded files, counts clamped to them.
    q = p + 4;
    int nLoaded = m_nNumGroups;
    m_nNumGroups = nGroups < nLoaded ? nGroups : nLoaded;
    for (int i = 0; i < nGroups; i++)
    {
        const unsigned char* pName = q;
        q += TALK_NAME_SIZE;
        int nTopics = GetInt(q);
        if (i >= m_nNumGroups)
        {
            q += (size_t)TALK_TOPIC_RECORD_SIZE * nTopics;
            continue;
        }
        CTalkGroup& group = m_pGroups[i];
        Vek_StrCopy(group.m_szName, sizeof(group.m_szName), (const char*)pName);
        if (nTopics < group.m_nNumTopics)
            group.m_nNumTopics = nTopics;
        for (int t = 0; t < nTopics; t++)
        {
            int nItems = GetInt(q), nNext = GetInt(q), nLoop = GetInt(q), nSeed = GetInt(q);
            int nBubble = GetInt(q), nColor = GetInt(q);
            if (t >= group.m_nNumTopics)
                continue;
            CTalkTopic& topic = group.m_aTopics[t];
            // The saved order: the lines in file order shuffled with the saved seed.
            topic.RestoreFileOrder();
            if (nItems < topic.m_nNumItems)
                topic.m_nNumItems = nItems;
            topic.m_nNextItem = nNext;
            topic.m_bLoop = nLoop != 0;
            topic.m_nBubbleSize = nBubble;
            topic.m_nFontColor = nColor;
            if (nSeed > 0)
                topic.Randomize(nSeed);
            topic.m_nSeed = nSeed;
        }
    }
    return q;
}

void CTalkMgr::Clear()
{
    m_nNumGroups = 0;
    for (int i = 0; i < m_nGroupsUsed && i < TALK_MAX_GROUPS; i++)
        m_pGroups[i].Clear();
    m_nGroupsUsed = 0;
}

void CTalkMgr::Term()
{
    for (int i = 0; i < m_nGroupsUsed && i < TALK_MAX_GROUPS; i++)
        m_pGroups[i].Term();
    Clear();
}

bool CTalkMgr::MakeGroups()
{
    if (!m_pGroups)
        m_pGroups.reset(new (std::nothrow) CTalkGroup[TALK_MAX_GROUPS]);
    return m_pGroups != nullptr;
}

void CTalkMgr::MarkGroupUsed(int i)
{
    if (m_nGroupsUsed <= i)
        m_nGroupsUsed = i + 1;
}
