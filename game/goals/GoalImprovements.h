// Goal kinds of the player's actions this level and of improved buildings:
// sales, inspections, permits, donating banks, repairs, restorations,
// upgraded buildings with a star level, painted and landscaped buildings.
#pragma once

#include "game/goals/GoalBase.h"

#define GOAL_DECLARE_COUNTER(Class, nType, Prefix)                                                 \
    class Class : public CGoalCounter                                                              \
    {                                                                                              \
    public:                                                                                        \
        int GetType() const override { return nType; }                                             \
        int GetCurrent() override;                                                                 \
                                                                                                   \
    protected:                                                                                     \
        const char* GetKeyPrefix() const override { return Prefix; }                               \
    }

// The level's statistics.
GOAL_DECLARE_COUNTER(CGoalSell, GOALTYPE_SELL, "VIS_GOAL_SELL");
GOAL_DECLARE_COUNTER(CGoalInspect, GOALTYPE_INSPECT, "VIS_GOAL_INSPECT");
GOAL_DECLARE_COUNTER(CGoalPermit, GOALTYPE_PERMIT, "VIS_GOAL_PERMIT");
GOAL_DECLARE_COUNTER(CGoalRepair, GOALTYPE_REPAIR, "VIS_GOAL_REPAIR");
GOAL_DECLARE_COUNTER(CGoalRestore, GOALTYPE_RESTORE, "VIS_GOAL_RESTORE");
// Donating banks of any owner.
GOAL_DECLARE_COUNTER(CGoalDonate, GOALTYPE_DONATE, "VIS_GOAL_DONATE");

// Player-owned buildings of a model (or, with model 0, of a house type) with
// at least a star level (0-5).
class CGoalUpgrade : public CGoalBase
{
public:
    CGoalUpgrade() { m_nCount = m_nModel = m_nStars = m_nHouseType = 0; }
    bool Init(int nCount, int nModel, int nHouseType, int nStars);
    void Clear() override
    {
        CGoalBase::Clear();
        m_nCount = m_nModel = m_nStars = m_nHouseType = 0;
    }
    int GetType() const override { return GOALTYPE_UPGRADE; }
    bool FormatLabelString(char* pOut) override;
    bool FormatMiniLabelString(char* pOut) override;
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override
    {
        n1 = m_nCount;
        n2 = m_nModel;
        n3 = m_nHouseType;
        n4 = m_nStars;
    }
    bool CheckIfMet() override { return GetCurrent() >= m_nCount; }
    int GetCurrent();
    // "VIS_GOAL_UPGRADE_2" to "_6" for levels 1-5, "_7" to "_11"; the empty
    // text for other levels. Nothing for a null buffer.
    void FillStarString(char* pOut, size_t nSize) const;
    void FillStarString2(char* pOut, size_t nSize) const;

    int m_nCount;
    int m_nModel;
    int m_nStars;
    int m_nHouseType;

protected:
    // Count, model, house type, star level.
    int GetWordFields(int** ppFields) override
    {
        return WordFields(ppFields, m_nCount, m_nModel, m_nHouseType, m_nStars);
    }
    bool AreWordsValid(const int* p) const override { return p[3] >= 0 && p[3] <= 5; }

private:
    const char* GetName() const;
};

// Player-owned painted buildings of a model (0 any) in a colour (1-8, 0 any).
class CGoalPaint : public CGoalBase
{
public:
    CGoalPaint() { m_nCount = m_nModel = m_nColor = 0; }
    bool Init(int nCount, int nModel, int nColor);
    void Clear() override
    {
        CGoalBase::Clear();
        m_nCount = m_nModel = m_nColor = 0;
    }
    int GetType() const override { return GOALTYPE_PAINT; }
    bool FormatLabelString(char* pOut) override;
    bool FormatMiniLabelString(char* pOut) override;
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override
    {
        n1 = m_nCount;
        n2 = m_nModel;
        n3 = m_nColor;
    }
    bool CheckIfMet() override;
    // "VIS_COLOR_BROWN" ... "VIS_COLOR_BLUE" for colours 1-8, else
    // "VIS_GOAL_PAINT_PAINTED"; in a static buffer.
    virtual const char* GetColorName(int nColor);

    int m_nCount;
    int m_nModel;
    int m_nColor;

protected:
    int GetWordFields(int** ppFields) override
    {
        return WordFields(ppFields, m_nCount, m_nModel, m_nColor);
    }
    bool AreWordsValid(const int* p) const override { return p[0] >= 0; }
};

// Player-owned landscaped buildings of a model, or with model 0 of a house
// type (0 any); all words 0 ask for one of the kind's default type.
class CGoalLandscape : public CGoalBase
{
public:
    CGoalLandscape() { m_nCount = m_nModel = m_nHouseType = 0; }
    bool Init(int nCount, int nModel, int nHouseType);
    void Clear() override
    {
        CGoalBase::Clear();
        m_nCount = m_nModel = m_nHouseType = 0;
    }
    int GetType() const override { return GOALTYPE_LANDSCAPE; }
    bool FormatLabelString(char* pOut) override;
    bool FormatMiniLabelString(char* pOut) override;
    void GetRawDataValues(int& n1, int& n2, int& n3, int& n4) const override
    {
        n1 = m_nCount;
        n2 = m_nModel;
        n3 = m_nHouseType;
    }
    bool CheckIfMet() override { return GetCurrent() >= m_nCount; }
    int GetCurrent();

    int m_nCount;
    int m_nModel;
    int m_nHouseType;

protected:
    int GetWordFields(int** ppFields) override
    {
        return WordFields(ppFields, m_nCount, m_nModel, m_nHouseType);
    }
    virtual int GetDefaultType() const { return 1; }
    virtual const char* GetKeyPrefix() const { return "VIS_GOAL_LANDSCAPE"; }
    bool AreWordsValid(const int* p) const override { return p[0] >= 0; }

private:
    bool Format(char* pOut, int nKey, bool bFull);
};

class CGoalLandscapeFarms : public CGoalLandscape
{
public:
    int GetType() const override { return GOALTYPE_LANDSCAPEFARMS; }

protected:
    int GetDefaultType() const override { return 7; }
    const char* GetKeyPrefix() const override { return "VIS_GOAL_LANDSCAPEFARMS"; }
};
