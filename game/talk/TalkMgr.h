// The talk library: the advisors' lines, read from the talk files of the
// track, level, neighbourhood and mayor, with a cursor per topic that the
// saved game keeps. Fixed slots only: g_TalkMgr is one static object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/core/PlayNeighbours.h"

class CVekInfo;
class CVekInfoType;
struct CTalkTopicSource;

#define TALK_MAX_GROUPS 10
#define TALK_MAX_TOPICS 260
#define TALK_MAX_ITEMS 20
#define TALK_TEXT_SIZE 514
#define TALK_MAX_TEXT 511
#define TALK_NAME_SIZE 64
#define TALK_ITEM_RECORD_SIZE 518
#define TALK_TOPIC_RECORD_SIZE 24
#define TALK_GROUP_RECORD_SIZE 68

// Moods, bubble sizes and colours a topic sets.
#define TALK_NUM_MOODS 4
#define TALK_NUM_BUBBLES 4
#define TALK_NUM_COLORS 2

// One line.
class CTalkItem
{
public:
    CTalkItem() { Clear(); }
    ~CTalkItem() { Term(); }

    // False for a null text; a longer text is cut at the last whole character
    // within TALK_MAX_TEXT bytes.
    bool Init(const char* pText, int nFontAdjX, int nFontAdjY);
    void Copy(const CTalkItem& other);
    const char* GetString() const { return m_szText; }
    int GetFontAdjX() const { return m_nFontAdjX; }
    int GetFontAdjY() const { return m_nFontAdjY; }
    // The 518-byte record: the text array, then FontAdjY and FontAdjX in one
    // combined word.
    unsigned char* Save(unsigned char* p) const;
    // Null (nothing changed) for a record cut short or a text without its zero.
    const unsigned char* Load(const unsigned char* p, const unsigned char* pEnd);
    void Clear();
    void Term() { Clear(); }

private:
    char m_szText[TALK_TEXT_SIZE];
    int32_t m_nFontAdjX;
    int32_t m_nFontAdjY;
};

// One section of a talk file.
class CTalkTopic
{
public:
    CTalkTopic() : m_nItemsUsed(TALK_MAX_ITEMS) { Clear(); }
    ~CTalkTopic() { Term(); }

    bool Init(CVekInfo* pInfo, CVekInfoType* pType);
    // The topic as its section was read; false for one without lines.
    bool Init(const CTalkTopicSource& source);
    bool AddItem(const char* pText, int nFontAdjX, int nFontAdjY);
    CTalkItem* GetNextItem();
    CTalkItem* GetFirstItem() { return GetItemAtIndex(0); }
    CTalkItem* GetItemAtIndex(int i);
    int GetNumItems() const { return m_nNumItems; }
    int GetNextIndex() const { return m_nNextItem; }
    const char* GetName() const { return m_szName; }
    int GetMood() const { return m_nMood; }
    int GetBubbleSize() const { return m_nBubbleSize; }
    int GetFontColor() const { return m_nFontColor; }
    int GetSeed() const { return m_nSeed; }
    bool IsLoop() const { return m_bLoop; }
    bool IsChain() const { return m_bChain; }
    bool IsNameMatch(const char* pName) const;
    // Shuffles the lines as they stand with the seed (reseeds the shared
    // generator); fewer than two lines: nothing.
    void Randomize(int nSeed);
    // The lines back in file order (seed 0).
    void RestoreFileOrder();
    unsigned char* Save(unsigned char* p) const;
    void Clear();
    void Term() { Clear(); }

private:
    friend class CTalkMgr;

    char m_szName[TALK_NAME_SIZE];
    CTalkItem m_aItems[TALK_MAX_ITEMS];
    // The file index of the line in each slot.
    int32_t m_anFileIndex[TALK_MAX_ITEMS];
    int32_t m_nNumItems;
    int32_t m_nNextItem;
    bool m_bLoop;
    bool m_bChain;
    int32_t m_nMood;
    int32_t m_nSeed;
    int32_t m_nBubbleSize;
    int32_t m_nFontColor;
    // Line slots written since the last clear; Clear zeroes no more.
    int32_t m_nItemsUsed;
};

// One talk file.
class CTalkGroup
{
public:
    CTalkGroup() : m_nTopicsUsed(TALK_MAX_TOPICS) { Clear(); }
    ~CTalkGroup() { Term(); }

    bool Init(const char* pName, const char* pFile);
    // The group from a loaded store; false for a null name.
    bool InitFromInfo(const char* pName, CVekInfo& info);
    // The sections of a loaded store as topics (the group keeps its name).
    void AddTopics(CVekInfo& info);
    bool AddTopic(CVekInfo* pInfo, CVekInfoType* pType);
    bool AddTopic(const CTalkTopicSource& source);
    CTalkTopic* GetTopic(const char* pName);
    // Dormant (no caller).
    CTalkItem* GetTopicItem(const char* pName);
    CTalkTopic* GetTopicAtIndex(int i);
    int GetNumTopics() const { return m_nNumTopics; }
    const char* GetName() const { return m_szName; }
    bool IsNameMatch(const char* pName) const;
    void Clear();
    void Term();

private:
    friend class CTalkMgr;

    char m_szName[TALK_NAME_SIZE];
    CTalkTopic m_aTopics[TALK_MAX_TOPICS];
    int32_t m_nNumTopics;
    // Topic slots written since the last clear; Clear and Term go no further.
    int32_t m_nTopicsUsed;
};

class CTalkMgr : public CPlayTalk
{
public:
    CTalkMgr() : m_nNumGroups(0), m_nGroupsUsed(0) {}
    ~CTalkMgr() override { Term(); }

    // Loads General, Worker and the track's Glober file (each required), then
    // the level's, neighbourhood's and person's files when they exist.
    bool Init(int nTrack, int nLevel, int nHood, int nPerson) override;
    bool AddGroup(const char* pName, const char* pFile);
    // A group from a loaded store, into the next slot.
    bool AddGroupFromInfo(const char* pName, CVekInfo& info);
    CTalkGroup* GetGroup(const char* pName);
    CTalkGroup* GetGroupAtIndex(int i);
    CTalkTopic* GetGroupTopic(const char* pGroup, const char* pTopic);
    bool ExistGroupTopic(const char* pGroup, const char* pTopic)
    {
        return GetGroupTopic(pGroup, pTopic) != nullptr;
    }
    CTalkItem* GetGroupTopicItem(const char* pGroup, const char* pTopic);
    // Level, Person, Hood, Worker, Glober, General: the first group holding
    // the topic; FindTopicItem skips groups whose topic is used up.
    CTalkTopic* FindTopic(const char* pTopic);
    CTalkItem* FindTopicItem(const char* pTopic);
    static int GetDurationForItem(const CTalkItem* pItem);
    int GetNumGroups() const { return m_nNumGroups; }

    // The cursors: 4 + G x 68 + 24 x (sum of T) bytes.
    size_t GetRecordSize() const;
    unsigned char* Save(unsigned char* p) const;
    // Restores the cursors and the saved line order over the loaded files.
    // Null, nothing changed, for a record cut short, beyond the capacities or
    // value ranges, or with a group name lacking its zero.
    const unsigned char* Load(const unsigned char* p, const unsigned char* pEnd);
    // The record as a link of the saved game's chain: null when it does not
    // fit before pEnd.
    unsigned char* SaveRecord(unsigned char* p, unsigned char* pEnd) override;
    const unsigned char* LoadRecord(const unsigned char* p, const unsigned char* pEnd) override
    {
        return Load(p, pEnd);
    }
    void Clear();
    void Term() override;

private:
    void MarkGroupUsed(int i);
    // The group slots, made for the first group added: they are large and
    // most runs of the program never load a talk file. False without memory.
    bool MakeGroups();

    std::unique_ptr<CTalkGroup[]> m_pGroups;
    int32_t m_nNumGroups;
    // Group slots written since the last clear; Clear and Term go no further.
    int32_t m_nGroupsUsed;
};

extern CTalkMgr g_TalkMgr;

// How many talk files of the archive stay read, keyed by their bytes, for
// the next loads (8 unless set; 0: each load reads its files again).
void TalkMgr_KeepReadFiles(int nCount);
