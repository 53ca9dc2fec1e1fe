// Goal kinds of what the player builds up: the empty goal, the town's appeal,
// a blueprint, purchases (of any building, or of a house type), constructions,
// houses owned and demolitions.
#pragma once

#include "game/goals/GoalBase.h"

class CGoalNone : public CGoalBase
{
public:
    CGoalNone() {}
    bool Init() { return true; }
    int GetType() const override { return GOALTYPE_NONE; }
    // "None".
    bool FormatLabelString(char* pOut) override;
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override {}
    bool FillDialog(OpaqueWindowPtr* pWindow, int nSlot, bool bTrigger) override { return true; }
    bool ReadDialog(OpaqueWindowPtr* pWindow, int nSlot, bool bTrigger) override { return true; }
    bool CheckIfMet() override { return false; }
};

// The town's appeal reaches the value; a negative value asks for an appeal at
// or below it.
class CGoalAppeal : public CGoalBase
{
public:
    CGoalAppeal() { m_nAppeal = 0; }
    bool Init(int nAppeal);
    void Clear() override
    {
        CGoalBase::Clear();
        m_nAppeal = 0;
    }
    int GetType() const override { return GOALTYPE_APPEAL; }
    bool FormatLabelString(char* pOut) override;
    bool FormatMiniLabelString(char* pOut) override;
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override { n1 = m_nAppeal; }
    bool CheckIfMet() override;

    int m_nAppeal;

protected:
    int GetWordFields(int** ppFields) override { return WordFields(ppFields, m_nAppeal); }
};

// The player owns a model's blueprint (model 0 stands for 1).
class CGoalBlueprint : public CGoalBase
{
public:
    CGoalBlueprint() { m_nModel = 0; }
    bool Init(int nModel);
    void Clear() override
    {
        CGoalBase::Clear();
        m_nModel = 0;
    }
    int GetType() const override { return GOALTYPE_BLUEPRINT; }
    bool FormatLabelString(char* pOut) override;
    bool FormatMiniLabelString(char* pOut) override;
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override { n1 = m_nModel; }
    bool CheckIfMet() override;

    int m_nModel;

protected:
    int GetWordFields(int** ppFields) override { return WordFields(ppFields, m_nModel); }
    bool AreWordsValid(const int* p) const override;
};

class CGoalBuy : public CGoalCounter
{
public:
    int GetType() const override { return GOALTYPE_BUY; }
    // Purchases this level.
    int GetCurrent() override;

protected:
    const char* GetKeyPrefix() const override { return "VIS_GOAL_BUY"; }
};

class CGoalConstruct : public CGoalCounter
{
public:
    int GetType() const override { return GOALTYPE_CONSTRUCT; }
    // Constructions this level.
    int GetCurrent() override;

protected:
    const char* GetKeyPrefix() const override { return "VIS_GOAL_CONSTRUCT"; }
};

class CGoalCount : public CGoalCounter
{
public:
    int GetType() const override { return GOALTYPE_COUNT; }
    // Houses (type 1) the player owns, at any star level.
    int GetCurrent() override;

protected:
    const char* GetKeyPrefix() const override { return "VIS_GOAL_COUNT"; }
};

class CGoalDemolish : public CGoalCounter
{
public:
    int GetType() const override { return GOALTYPE_DEMOLISH; }
    // Demolitions this level.
    int GetCurrent() override;

protected:
    const char* GetKeyPrefix() const override { return "VIS_GOAL_DEMOLISH"; }
};

// Purchases this level of buildings of a house type. Its words are the count,
// then the type; only the count is a raw value.
class CGoalBuyType : public CGoalBase
{
public:
    CGoalBuyType() { m_nCount = m_nHouseType = 0; }
    bool Init(int nHouseType, int nCount);
    void Clear() override
    {
        CGoalBase::Clear();
        m_nCount = m_nHouseType = 0;
    }
    int GetType() const override { return GOALTYPE_BUYTYPE; }
    bool FormatLabelString(char* pOut) override;
    bool FormatMiniLabelString(char* pOut) override;
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override { n1 = m_nCount; }
    bool CheckIfMet() override;

    int m_nCount;
    int m_nHouseType;

protected:
    int GetWordFields(int** ppFields) override
    {
        return WordFields(ppFields, m_nCount, m_nHouseType);
    }
    bool AreWordsValid(const int* p) const override { return p[0] >= 0 && p[1] >= 0; }

private:
    bool Format(char* pOut, int nKey, bool bFull);
};
