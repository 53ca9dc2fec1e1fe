// A goal of a level: the base of every goal kind. It keeps the met flag the
// per-frame test sets, the hidden flag of a goal waiting behind its trigger
// goal, the trigger goal it owns, the reveal timer, and the rules the kinds
// build their labels by (custom per-level texts, progress phrases, names).
//
// A kind adds up to four data words. Its Init refuses bad words without
// touching the goal, else Terms it and stores them with its defaults. Labels
// are written into the caller's buffer of GOAL_LABEL_SIZE characters, cut to
// fit; texts from data are formats checked against their values.
#pragma once

#include <cstddef>

#include "game/levels/GoalTypes.h"

#define GOAL_LABEL_SIZE 128
// Texts the name and phrase helpers read: at most 60 characters.
#define GOAL_NAME_SIZE 61

// Base record: met, hidden, reveal timer, reveal time, trigger flag.
#define GOAL_BASE_RECORD_SIZE 20
// The longest record: a goal of four words with a trigger goal of four words.
#define GOAL_MAX_RECORD_SIZE (GOAL_BASE_RECORD_SIZE + 4 + GOAL_BASE_RECORD_SIZE + 16 + 16)

struct OpaqueWindowPtr;
class CGoalMgr;
struct GoalLabel;

class CGoalBase
{
public:
    CGoalBase();
    // Deletes the trigger goal; kinds own nothing else.
    virtual ~CGoalBase();

    CGoalBase(const CGoalBase&) = delete;
    CGoalBase& operator=(const CGoalBase&) = delete;

    // Deletes the trigger goal, then Clear (the kind's).
    virtual void Term();
    // Both flags false, no trigger goal (not deleted), both reveal words 0;
    // kinds then zero their words.
    virtual void Clear();
    virtual int GetType() const = 0;
    bool IsMet() const { return m_bMet; }

    // The full and the mini label into out (GOAL_LABEL_SIZE characters);
    // false for a null out.
    virtual bool FormatLabelString(char* pOut) = 0;
    virtual bool FormatMiniLabelString(char* pOut) { return FormatLabelString(pOut); }
    // The level's own text for this goal ("VIS_GOAL_<slot + 1>_LEVEL_<level>"),
    // career play on track 2 only, goals of the level's list only; false
    // when there is none.
    bool GetCustomLabelString(char* pOut, size_t nSize);
    // Appends a blank and "VIS_GOAL_BASE_1" printed with nNeeded to the format
    // (of nSize characters), its '%' doubled; nothing for a target of 1, or
    // when nothing or everything is still needed.
    bool AddNeededStringIfNeeded(char* pFmt, size_t nSize, int nTarget, int nNeeded);
    // The same with "VIS_GOAL_BASE_2" for any non-zero value.
    bool AddMoreNeededStringIfNeeded(char* pFmt, size_t nSize, int nValue);

    // Re-tests the goal; cues for visible goals; updates an unmet trigger
    // goal silently. True when the met flag changed.
    bool Update(bool bSound);

    // The kind's words in the order of the level data words; the rest untouched.
    virtual void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const = 0;

    // The record: the base record (with the trigger goal's type and record),
    // then the kind's words. Save writes GetRecordSize() bytes. Load reads at
    // most up to pEnd and refuses a short or damaged record, an unknown or
    // nested trigger goal, and words the kind's Init refuses: null, the goal
    // unchanged.
    size_t GetRecordSize() const;
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p, const unsigned char* pEnd);

    // The goal editor: the kind fills and reads its row (GoalDlgKinds).
    virtual bool FillDialog(OpaqueWindowPtr* pWindow, int nSlot, bool bTrigger);
    virtual bool ReadDialog(OpaqueWindowPtr* pWindow, int nSlot, bool bTrigger);

    // The kind's live test.
    virtual bool CheckIfMet() = 0;

    // The goal's slot in its owning manager's list (the level's list, as
    // the town tells it, for a goal no manager holds); -1 for none.
    int GetGoalIndex() const;
    void SetOwner(CGoalMgr* pOwner) { m_pOwner = pOwner; }
    bool IsHidden() const { return m_bHidden; }
    void SetHidden() { m_bHidden = true; }
    void Reveal() { m_bHidden = false; }
    // Takes the goal; a trigger goal held before is not deleted.
    void SetTrigger(CGoalBase* pGoal) { m_pTriggerGoal = pGoal; }
    void DeleteTrigger();
    bool ExistTrigger() const { return m_pTriggerGoal != nullptr; }
    CGoalBase* GetTriggerGoal() const { return m_pTriggerGoal; }
    int GetTriggerType() const { return m_pTriggerGoal ? m_pTriggerGoal->GetType() : 0; }
    bool IsTriggerMet() const { return m_pTriggerGoal && m_pTriggerGoal->IsMet(); }
    void SetRevealTimer(unsigned long dwMs) { m_dwRevealTimer = (unsigned)dwMs; }
    void SetRevealTime(unsigned long dwMs) { m_dwRevealTime = (unsigned)dwMs; }
    unsigned long GetRevealTimer() const { return m_dwRevealTimer; }
    unsigned long GetTriggerDelay() const { return m_dwRevealTime; }
    // Counts the timer down by the frame's delta, stopping at 0.
    void UpdateRevealTimer();
    bool IsRevealTimerAtZero() const { return m_dwRevealTimer == 0; }

    // Names for labels, in static buffers the next call overwrites; empty
    // for an invalid type or model. Model 0 is "VIS_HOUSE(S)" with
    // bGenericHouse, else empty.
    static const char* GetHouseTypeName(int nType, bool bPlural);
    static const char* GetHouseModelName(int nModel, bool bPlural, bool bGenericHouse);

private:
    const unsigned char* LoadRecord(const unsigned char* p, const unsigned char* pEnd,
                                    bool bTrigger);

protected:
    // The shared label recipe of the kinds (see Goal_Label).
    bool BuildLabel(char* pOut, const GoalLabel& label);
    // A label used as it is, not as a format: the custom text or the stock
    // text, then, for a count above 0, a blank and the phrase key's text
    // printed with it.
    bool BuildCopiedLabel(char* pOut, const char* pKey, const char* pPhraseKey, int nCount);

    // The kind's words, in record order, read from and written to the fields
    // GetWordFields names.
    int GetNumWords() const;
    void GetWords(int* pWords) const;
    void SetWords(const int* pWords);
    // Points ppFields (room for four) at the fields that hold the kind's
    // words, in record order; their count.
    virtual int GetWordFields(int** ppFields) { return 0; }
    template <class... F>
    static int WordFields(int** ppFields, F&... fields)
    {
        int n = 0;
        ((ppFields[n++] = &fields), ...);
        return n;
    }
    // Whether the kind's Init would take these words (record order).
    virtual bool AreWordsValid(const int* pWords) const { return true; }

    bool m_bMet;
    bool m_bHidden;
    CGoalBase* m_pTriggerGoal;
    unsigned m_dwRevealTimer;
    unsigned m_dwRevealTime;
    CGoalMgr* m_pOwner;
};

// Label helpers shared by the kinds.

// The order of a label's values as its "order" word names them: pNames are
// the value names ("COUNT", "NAME", "STARS"), nCount of them. pOrder[i] is the
// value printed i-th; the default order for a missing or unknown word.
void Goal_ParseOrder(const char* pWord, const char* const* pNames, int nCount, const char* pDefault,
                     int* pOrder);
// The "order" word of a text key, or the default.
const char* Goal_GetOrderWord(const char* pKey, const char* pDefault);

// A value of a label: a number or a text.
struct GoalValue
{
    bool bText;
    int n;
    const char* s;
};
inline GoalValue GoalInt(int n)
{
    return GoalValue{false, n, nullptr};
}
inline GoalValue GoalText(const char* s)
{
    return GoalValue{true, 0, s ? s : ""};
}

// A label: its stock text key; whether a custom text may stand in for it
// (then formatted with the target alone when bCustomTargetOnly, and without
// a phrase); the progress phrase (target and shortfall); its values and, when
// pNames is given, the value names its "order" word may reorder (the stock
// text's word; the default order for a custom text). A custom text that does
// not match its values gives way to the stock text; a stock text that does
// not, to the empty label.
struct GoalLabel
{
    GoalLabel(const char* pStockKey, const GoalValue* pVals, int nVals)
        : pKey(pStockKey), pValues(pVals), nValues(nVals)
    {
    }
    GoalLabel& Custom()
    {
        bCustom = true;
        return *this;
    }
    GoalLabel& CustomTargetOnly(int nTargetValue)
    {
        bCustom = bCustomTargetOnly = true;
        nTarget = nTargetValue;
        return *this;
    }
    GoalLabel& Phrase(int nTargetValue, int nShortfall)
    {
        bPhrase = true;
        nTarget = nTargetValue;
        nNeeded = nShortfall;
        return *this;
    }
    // The second phrase ("VIS_GOAL_BASE_2") with a value.
    GoalLabel& MorePhrase(int nValue)
    {
        bMorePhrase = true;
        nMore = nValue;
        return *this;
    }
    // For a count above 0, a blank and the key's text printed with it.
    GoalLabel& CountPhrase(const char* pPhraseKey, int nValue)
    {
        pCountKey = pPhraseKey;
        nCount = nValue;
        return *this;
    }
    GoalLabel& Order(const char* const* pValueNames, const char* pDefault)
    {
        pNames = pValueNames;
        pDefaultOrder = pDefault;
        return *this;
    }

    const char* pKey;
    const GoalValue* pValues;
    int nValues;
    bool bCustom = false;
    bool bCustomTargetOnly = false;
    bool bPhrase = false;
    int nTarget = 0;
    int nNeeded = 0;
    bool bMorePhrase = false;
    int nMore = 0;
    const char* pCountKey = nullptr;
    int nCount = 0;
    const char* const* pNames = nullptr;
    const char* pDefaultOrder = nullptr;
};

// Formats pFmt with the values in the order given (null: as given), checked,
// into out (GOAL_LABEL_SIZE). False, with the empty text, when the text does
// not match its values.
bool Goal_Format(char* pOut, const char* pFmt, const GoalValue* pValues, int nValues,
                 const int* pOrder);

// The shape shared by the kinds that count something up to a target: one
// word, the count (refused below 0, 0 becomes 1); met when the current
// number reaches it; full label "<PREFIX>_1" for a count of 1, else "_2",
// with the progress phrase; mini label "_3" / "_4"; the count is the value.
class CGoalCounter : public CGoalBase
{
public:
    CGoalCounter() { m_nCount = 0; }
    bool Init(int nCount);
    void Clear() override
    {
        CGoalBase::Clear();
        m_nCount = 0;
    }
    bool FormatLabelString(char* pOut) override;
    bool FormatMiniLabelString(char* pOut) override;
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override { n1 = m_nCount; }
    bool CheckIfMet() override { return GetCurrent() >= m_nCount; }

    // The number the goal counts now.
    virtual int GetCurrent() = 0;

    int m_nCount;

protected:
    int GetWordFields(int** ppFields) override { return WordFields(ppFields, m_nCount); }
    // "VIS_GOAL_SELL".
    virtual const char* GetKeyPrefix() const = 0;
    bool AreWordsValid(const int* p) const override { return p[0] >= 0; }
};

// The text of "<prefix>_<first + stars - 1>" for star levels 1-5; the empty
// text for any other level. Nothing for a null buffer.
void Goal_FillStarText(char* pOut, size_t nSize, const char* pPrefix, int nFirst, int nStars);

// "<prefix>_<n>" into the buffer.
const char* Goal_Key(char* pBuf, size_t nSize, const char* pPrefix, int n);
