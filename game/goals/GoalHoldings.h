// Goal kinds of what the player holds and what state the town is in now:
// money, rent, houses of a model, prime lots, houses of a model on prime lots,
// four-star buildings, a full town, empty lots, workers, buildings of a type
// with stars, no run-down house, farmers, no sickness.
#pragma once

#include "game/goals/GoalBase.h"

// An amount of money (money and rent goals): one word, refused below 0,
// 0 becomes the kind's default; labels "<PREFIX>_1" and "_2" with the amount
// as money text.
class CGoalAmount : public CGoalBase
{
public:
    CGoalAmount() { m_nAmount = 0; }
    bool Init(int nAmount);
    void Clear() override
    {
        CGoalBase::Clear();
        m_nAmount = 0;
    }
    bool FormatLabelString(char* pOut) override;
    bool FormatMiniLabelString(char* pOut) override;
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override { n1 = m_nAmount; }

    int m_nAmount;

protected:
    int GetWordFields(int** ppFields) override { return WordFields(ppFields, m_nAmount); }
    virtual int GetDefault() const = 0;
    virtual const char* GetKeyPrefix() const = 0;
    bool AreWordsValid(const int* p) const override { return p[0] >= 0; }

private:
    bool Format(char* pOut, int nKey, bool bFull);
};

class CGoalMoney : public CGoalAmount
{
public:
    int GetType() const override { return GOALTYPE_MONEY; }
    bool CheckIfMet() override;

protected:
    int GetDefault() const override { return 10000; }
    const char* GetKeyPrefix() const override { return "VIS_GOAL_MONEY"; }
};

// The rent one collection would pay now.
class CGoalRent : public CGoalAmount
{
public:
    int GetType() const override { return GOALTYPE_RENT; }
    bool CheckIfMet() override;

protected:
    int GetDefault() const override { return 5000; }
    const char* GetKeyPrefix() const override { return "VIS_GOAL_RENT"; }
};

// Player-owned plots of a model (house goals; on prime plots, premier goals):
// model and count; model 0 with count 0 becomes model 1, count 1.
class CGoalModelCount : public CGoalBase
{
public:
    CGoalModelCount() { m_nModel = m_nCount = 0; }
    bool Init(int nModel, int nCount);
    void Clear() override
    {
        CGoalBase::Clear();
        m_nModel = m_nCount = 0;
    }
    bool FormatLabelString(char* pOut) override;
    bool FormatMiniLabelString(char* pOut) override;
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override
    {
        n1 = m_nModel;
        n2 = m_nCount;
    }
    bool CheckIfMet() override { return GetCurrent() >= m_nCount; }
    virtual int GetCurrent() = 0;

    int m_nModel;
    int m_nCount;

protected:
    int GetWordFields(int** ppFields) override { return WordFields(ppFields, m_nModel, m_nCount); }
    virtual const char* GetKeyPrefix() const = 0;
    // Whether the label's "order" word may swap count and name.
    virtual bool HasOrder() const = 0;
    bool AreWordsValid(const int* p) const override;

private:
    bool Format(char* pOut, int nKey, bool bFull);
};

class CGoalHouse : public CGoalModelCount
{
public:
    int GetType() const override { return GOALTYPE_HOUSE; }
    int GetCurrent() override;

protected:
    const char* GetKeyPrefix() const override { return "VIS_GOAL_HOUSE"; }
    bool HasOrder() const override { return true; }
};

class CGoalPremier : public CGoalModelCount
{
public:
    int GetType() const override { return GOALTYPE_PREMIER; }
    int GetCurrent() override;

protected:
    const char* GetKeyPrefix() const override { return "VIS_GOAL_PREMIER"; }
    bool HasOrder() const override { return false; }
};

// Player-owned prime plots, whatever stands on them.
class CGoalPrime : public CGoalCounter
{
public:
    int GetType() const override { return GOALTYPE_PRIME; }
    int GetCurrent() override;

protected:
    const char* GetKeyPrefix() const override { return "VIS_GOAL_PRIME"; }
};

// Player-owned buildings with exactly three active upgrade slots.
class CGoalFourStar : public CGoalCounter
{
public:
    int GetType() const override { return GOALTYPE_FOURSTAR; }
    int GetCurrent() override;

protected:
    const char* GetKeyPrefix() const override { return "VIS_GOAL_FOURSTAR"; }
};

class CGoalWorkers : public CGoalCounter
{
public:
    int GetType() const override { return GOALTYPE_WORKERS; }
    int GetCurrent() override;

protected:
    const char* GetKeyPrefix() const override { return "VIS_GOAL_WORKERS"; }
};

class CGoalFarmers : public CGoalCounter
{
public:
    int GetType() const override { return GOALTYPE_FARMERS; }
    int GetCurrent() override;

protected:
    const char* GetKeyPrefix() const override { return "VIS_GOAL_FARMERS"; }
};

// No empty plot and no demolition running.
class CGoalFull : public CGoalBase
{
public:
    bool Init()
    {
        Term();
        return true;
    }
    int GetType() const override { return GOALTYPE_FULL; }
    bool FormatLabelString(char* pOut) override;
    bool FormatMiniLabelString(char* pOut) override;
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override {}
    bool CheckIfMet() override;
};

// Empty plots not under construction: any count taken, 0 becomes 1.
class CGoalEmpty : public CGoalCounter
{
public:
    bool Init(int nCount);
    int GetType() const override { return GOALTYPE_EMPTY; }
    bool FormatLabelString(char* pOut) override;
    bool FormatMiniLabelString(char* pOut) override;
    // Empty plots less those under construction.
    int GetCurrent() override;

protected:
    const char* GetKeyPrefix() const override { return "VIS_GOAL_EMPTY"; }
    bool AreWordsValid(const int* p) const override { return true; }
};

// Player-owned buildings of a house type with at least a star level.
class CGoalOwnType : public CGoalBase
{
public:
    CGoalOwnType() { m_nCount = m_nHouseType = m_nStars = 0; }
    bool Init(int nCount, int nHouseType, int nStars);
    void Clear() override
    {
        CGoalBase::Clear();
        m_nCount = m_nHouseType = m_nStars = 0;
    }
    int GetType() const override { return GOALTYPE_OWNTYPE; }
    bool FormatLabelString(char* pOut) override;
    bool FormatMiniLabelString(char* pOut) override;
    // Count and type; the star level is no raw value.
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override
    {
        n1 = m_nCount;
        n2 = m_nHouseType;
    }
    bool CheckIfMet() override;
    // "VIS_GOAL_OWNTYPE_STAR_1" to "_5" for levels 1-5, "_6" to "_10"; the
    // empty text for other levels. Nothing for a null buffer.
    void FillStarString(char* pOut, size_t nSize) const;
    void FillStarString2(char* pOut, size_t nSize) const;

    int m_nCount;
    int m_nHouseType;
    int m_nStars;

protected:
    int GetWordFields(int** ppFields) override
    {
        return WordFields(ppFields, m_nCount, m_nHouseType, m_nStars);
    }
    bool AreWordsValid(const int* p) const override { return p[0] >= 0 && p[2] >= 0; }

private:
    bool Format(char* pOut, bool bFull);
};

// No plot of any owner holds a run-down house.
class CGoalNoRundown : public CGoalBase
{
public:
    bool Init()
    {
        Term();
        return true;
    }
    int GetType() const override { return GOALTYPE_NORUNDOWN; }
    bool FormatLabelString(char* pOut) override;
    bool FormatMiniLabelString(char* pOut) override;
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override {}
    bool CheckIfMet() override;
};

// No sick workers (mode 0), farmers (mode 1) or either (other modes).
class CGoalSickness : public CGoalBase
{
public:
    CGoalSickness() { m_nMode = 0; }
    bool Init(int nMode);
    void Clear() override
    {
        CGoalBase::Clear();
        m_nMode = 0;
    }
    int GetType() const override { return GOALTYPE_SICKNESS; }
    bool FormatLabelString(char* pOut) override;
    bool FormatMiniLabelString(char* pOut) override;
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override { n1 = m_nMode; }
    bool CheckIfMet() override { return GetSickTotal() <= 0; }
    int GetSickTotal();

    int m_nMode;

protected:
    int GetWordFields(int** ppFields) override { return WordFields(ppFields, m_nMode); }
};
