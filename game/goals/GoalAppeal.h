// Goal kinds that judge the appeal of the town's houses (type 1, any owner)
// one by one: none below 0, none below a minimum, a number of houses of a
// model reaching an appeal.
#pragma once

#include "game/goals/GoalBase.h"

class CGoalNonNegAppeal : public CGoalBase
{
public:
    bool Init()
    {
        Term();
        return true;
    }
    int GetType() const override { return GOALTYPE_NONNEGAPPEAL; }
    bool FormatLabelString(char* pOut) override;
    bool FormatMiniLabelString(char* pOut) override;
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override {}
    bool CheckIfMet() override;
};

// Houses of a model (0 any) with at least an appeal.
class CGoalHouseAppeal : public CGoalBase
{
public:
    CGoalHouseAppeal() { m_nCount = m_nModel = m_nAppeal = 0; }
    bool Init(int nCount, int nModel, int nAppeal);
    void Clear() override
    {
        CGoalBase::Clear();
        m_nCount = m_nModel = m_nAppeal = 0;
    }
    int GetType() const override { return GOALTYPE_HOUSEAPPEAL; }
    bool FormatLabelString(char* pOut) override;
    bool FormatMiniLabelString(char* pOut) override;
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override
    {
        n1 = m_nCount;
        n2 = m_nModel;
        n3 = m_nAppeal;
    }
    bool CheckIfMet() override { return GetCurrent() >= m_nCount; }
    int GetCurrent();

    int m_nCount;
    int m_nModel;
    int m_nAppeal;

protected:
    int GetWordFields(int** ppFields) override
    {
        return WordFields(ppFields, m_nCount, m_nModel, m_nAppeal);
    }

private:
    bool Format(char* pOut, bool bFull);
};

// No house below a minimum appeal (0 becomes 5).
class CGoalMinAppeal : public CGoalBase
{
public:
    CGoalMinAppeal() { m_nMinAppeal = 0; }
    bool Init(int nMinAppeal);
    void Clear() override
    {
        CGoalBase::Clear();
        m_nMinAppeal = 0;
    }
    int GetType() const override { return GOALTYPE_MINAPPEAL; }
    bool FormatLabelString(char* pOut) override;
    bool FormatMiniLabelString(char* pOut) override;
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override { n1 = m_nMinAppeal; }
    bool CheckIfMet() override;

    int m_nMinAppeal;

protected:
    int GetWordFields(int** ppFields) override { return WordFields(ppFields, m_nMinAppeal); }
};
