// The mail deck: chance and community-chest cards read from the play mode's
// mail file, drawn by level and kind, each shown at most once per game, and
// the deck's record.
#pragma once

#include <cstddef>

class CGoalBase;
class CVekInfo;
class CVekInfoType;

#define MAIL_TEXT_SIZE 514
#define MAIL_MAX_TEXT 511
#define MAILMGR_MAX_ITEMS 200
// A card's record without its trigger goal.
#define MAIL_ITEM_RECORD_SIZE 542
// Money and font adjustment are held within these (the height stays 1 to 40 points).
#define MAIL_MAX_MONEY 99999999
#define MAIL_MIN_FONTADJ (-836)
#define MAIL_MAX_FONTADJ 1660

// Kinds a draw accepts.
#define MAILKIND_ANY 0
#define MAILKIND_CHANCE 1
#define MAILKIND_CHEST 2

class CMailItem
{
public:
    CMailItem();
    ~CMailItem();
    CMailItem(const CMailItem&) = delete;
    CMailItem& operator=(const CMailItem&) = delete;

    // False for a null text; else Term, keeps at most 511 characters, use count 0.
    bool Init(const char* pText, int nMoney, int nMinLevel, int nMaxLevel, int nFontAdj,
              bool bChance);
    // Everything but the trigger.
    void Copy(const CMailItem& item);
    // True without a trigger; else the trigger is updated once and asked.
    bool IsTriggerMet();
    bool ExistTrigger() const { return m_pTrigger != nullptr; }
    // Takes the goal; one held before is not deleted.
    void SetTrigger(CGoalBase* pGoal) { m_pTrigger = pGoal; }
    CGoalBase* GetTrigger() const { return m_pTrigger; }
    const char* GetString() const { return m_szText; }
    int GetMoney() const { return m_nMoney; }
    int GetFontAdj() const { return m_nFontAdj; }
    int GetMinLevel() const { return m_nMinLevel; }
    int GetMaxLevel() const { return m_nMaxLevel; }
    int GetUseCount() const { return m_nUseCount; }
    bool IsChance() const { return m_bChance; }
    bool IsUsed() const { return m_nUseCount > 0; }
    void IncUseCount() { m_nUseCount++; }

    // The record: 542 bytes, then with a trigger its type word and record.
    // Load reads at most up to pEnd and refuses a damaged record (text
    // without its end, flags other than 0/1, a negative use count, money or
    // font adjustment out of range, an unknown or refused trigger): null, the
    // card unchanged. Null in, null out.
    size_t GetRecordSize() const;
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p, const unsigned char* pEnd);

    // Empty, all 0, no trigger (not deleted).
    void Clear();
    // Deletes the trigger, then Clear.
    void Term();

private:
    char m_szText[MAIL_TEXT_SIZE];
    int m_nMoney;
    int m_nFontAdj;
    int m_nMinLevel;
    int m_nMaxLevel;
    int m_nUseCount;
    CGoalBase* m_pTrigger;
    bool m_bChance;
};

class CMailMgr
{
public:
    CMailMgr();
    ~CMailMgr();
    CMailMgr(const CMailMgr&) = delete;
    CMailMgr& operator=(const CMailMgr&) = delete;

    // Reads the play mode's mail file (meta file first); false when it cannot
    // be loaded or has no sections.
    bool Init();
    // One card per section of the store, in order; false without sections.
    bool InitFromVekInfo(CVekInfo& info);
    // Null for a null text or a full deck.
    CMailItem* AddItem(const char* pText, int nMoney, int nMinLevel, int nMaxLevel, int nFontAdj,
                       bool bChance);
    // The section's trigger goal for the card; false without one or when
    // its key word or data are refused.
    bool ReadMailTrigger(CMailItem* pItem, CVekInfo& info, CVekInfoType* pType);

    // From a random card on (the town's generator), every card once: the first
    // unused card without a trigger, of the kind, in its level range.
    CMailItem* GetRandomUnusedCardItemForLevel(int nLevel, int nKind);
    // The first unused card in range with a trigger that is met now.
    CMailItem* GetTriggeredItemForLevel(int nLevel);
    // The triggered card, else a random one as above.
    CMailItem* GetRandomUnusedItemForLevel(int nLevel);
    // The developer walk.
    CMailItem* GetFirstItem();
    CMailItem* GetNextItem();
    int GetNumItems() const { return m_nNumItems; }
    CMailItem* GetItem(int i) { return i >= 0 && i < m_nNumItems ? &m_aItems[i] : nullptr; }

    // Count, cursor, then the cards' records. Load reads at most up to pEnd
    // and refuses more than 200 cards, a cursor outside 0..count or a refused
    // card: null, the deck unchanged. Null in, null out.
    size_t GetRecordSize() const;
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p, const unsigned char* pEnd);

    void Clear();
    void Term();

private:
    CMailItem m_aItems[MAILMGR_MAX_ITEMS];
    int m_nNumItems;
    int m_nWalkItem;
};

extern CMailMgr g_MailMgr;

// The mail file of a play mode (0 career, 1 endless).
const char* Mail_GetFileName(int nPlayMode);

// The town's mail event asks: whether a card whose trigger is met waits for
// the level; the sort (MAILCARD_*) of the card a draw of the kind gives.
bool Mail_IsTriggeredCardReady(int nLevel);
int Mail_GetCardSort(int nLevel, int nKind);
