// The goals of a level: at most four in slots, the factory of the goal kinds
// (type numbers, key words, making and setting up a goal from its data
// words), hidden trigger goals and their reveal, the goal strip and the
// record.
#pragma once

#include <cstddef>

#include "game/goals/GoalBase.h"

class CGoalBase;
class CVekInfo;

#define GOALMGR_MAX_GOALS 4
// The goal strip: a blank, and per goal "# ", its mini label and five blanks.
#define GOAL_BAR_TEXT_SIZE (1 + GOALMGR_MAX_GOALS * (2 + GOAL_LABEL_SIZE + 5) + 1)

// What the manager shows: the marker sprite and the mini-goal image. The
// game's form draws; without one the manager runs headless.
class CGoalMgrView
{
public:
    virtual ~CGoalMgrView() {}
    // Removes the marker sprites.
    virtual void RemoveMarkers() = 0;
    // Adds the marker sprite; after a load its logic runs once at once and
    // then waits 250 ms.
    virtual void AddMarker(bool bLoaded) = 0;
    // Renders the goal strip into the mini-goal image; true when drawn.
    virtual bool RenderMini(const char* pStrip) = 0;
};

// The mayor, who announces revealed goals.
class CGoalMayor
{
public:
    virtual ~CGoalMayor() {}
    virtual bool IsTalking() = 0;
    // Starts a talk topic after a delay; false when he refuses (talking, or
    // no such topic).
    virtual bool StartTalking(const char* pTopic, unsigned dwDelayMs, bool bForce) = 0;
};

// The top bar, which draws the goal strip.
class CGoalTopBar
{
public:
    virtual ~CGoalTopBar() {}
    virtual void SetDirty() = 0;
};

// The bar, whose money menu (type 1) lists the goals.
class CGoalBar
{
public:
    virtual ~CGoalBar() {}
    virtual int GetCurMenuType() = 0;
    virtual void OnDataChange() = 0;
};

// In developer mode: the next ReadHiddenGoals reads the loose level file.
extern bool g_bLoadGoalsFromFile;

class CGoalMgr
{
public:
    CGoalMgr();
    ~CGoalMgr();
    CGoalMgr(const CGoalMgr&) = delete;
    CGoalMgr& operator=(const CGoalMgr&) = delete;

    // Empties the list and puts up the marker sprite.
    bool Init();
    // Deletes every goal and removes the marker sprites.
    void Term();
    // The presentation; null: headless (a scratch manager shows nothing).
    void SetView(CGoalMgrView* pView) { m_pView = pView; }
    void SetMayor(CGoalMayor* pMayor) { m_pMayor = pMayor; }
    void SetTopBar(CGoalTopBar* pTopBar) { m_pTopBar = pTopBar; }
    void SetBar(CGoalBar* pBar) { m_pBar = pBar; }
    CGoalTopBar* GetTopBar() const { return m_pTopBar; }
    CGoalBar* GetBar() const { return m_pBar; }

    // The frame, in play only: re-tests the goals (cues, strip, the bar's
    // money menu), counts the reveal timers of hidden goals whose trigger
    // goal is met (or all visible goals) while the mayor is silent, and
    // reveals one when he takes up "NewGoal<slot + 1>". Always true.
    bool Update();
    // Career play only: the trigger goals of the level file's [Triggers]
    // record (the archive item, or once the loose file in developer mode).
    bool ReadHiddenGoals();
    bool ReadHiddenGoals_FromFile();
    bool ReadHiddenGoals_FromVekInfo(CVekInfo& info);
    // The trigger goal of one slot; false for none or one refused.
    bool ReadTriggerGoal(CVekInfo& info, int nIndex);
    // The level's goals as its start sets them up: the list emptied, the
    // level manager's four entries in slot order, the trigger goals of its
    // level file, the strip. The result of the strip's update.
    bool SetUpLevel();

    // Appends the goal and takes it; false for null or a full list.
    bool AddGoal(CGoalBase* pGoal);
    // The goal in slot 0-3 (null for an empty slot or any other index).
    CGoalBase* GetGoalAtIndex(int nIndex) const;
    // The goal's slot, -1 when it is not in the list.
    int GetGoalIndex(const CGoalBase* pGoal) const;
    int GetNumGoals() const { return m_nNumGoals; }
    int GetNumGoalsMet() const;
    int GetNumGoalsRemaining() const { return GetNumGoals() - GetNumGoalsMet(); }
    bool ExistGoal(int nType) const;
    // Every goal met, hidden ones too (true for none); the forced flags of
    // a loaded record first.
    bool AreAllGoalsMet() const { return AreGoalsMet(false, false); }
    bool AreAllGoalsMetExceptRent() const { return AreGoalsMet(true, false); }
    bool AreAllVisibleGoalsMet() const { return AreGoalsMet(false, true); }
    bool IsForcedUnmet() const { return m_bForcedUnmet; }
    bool IsForcedMet() const { return m_bForcedMet; }
    // The iteration; null at the end or without goals.
    CGoalBase* GetFirstGoal();
    CGoalBase* GetNextGoal();
    // Deletes the slot's goal; later goals move down. False for no goal.
    bool RemoveGoalAtIndex(int nIndex);

    // A level goal entry: type 0 adds nothing and succeeds; false for no
    // goal type, words the kind refuses or a full list.
    bool AddGoalFromRawData(int nType, int n1, int n2, int n3, int n4);
    // One per kind: makes the goal, sets it up with the words and adds it;
    // false (nothing added) when the kind refuses the words or the list is
    // full.
    bool AddMoneyGoal(int nAmount);
    bool AddHouseGoal(int nModel, int nCount);
    bool AddCountGoal(int nCount);
    bool AddBlueprintGoal(int nModel);
    bool AddBuyGoal(int nCount);
    bool AddBuyTypeGoal(int nHouseType, int nCount);
    bool AddSellGoal(int nCount);
    bool AddConstructGoal(int nCount);
    bool AddRentGoal(int nAmount);
    bool AddPrimeGoal(int nCount);
    bool AddInspectGoal(int nCount);
    bool AddPermitGoal(int nCount);
    bool AddPremierGoal(int nModel, int nCount);
    bool AddDonateGoal(int nCount);
    bool AddUpgradeGoal(int nCount, int nModel, int nHouseType, int nStars);
    bool AddFourStarGoal(int nCount);
    bool AddFullGoal();
    bool AddEmptyGoal(int nCount);
    bool AddWorkersGoal(int nCount);
    bool AddFarmersGoal(int nCount);
    bool AddSicknessGoal(int nMode);
    bool AddDemolishGoal(int nCount);
    bool AddRepairGoal(int nCount);
    bool AddAppealGoal(int nAppeal);
    bool AddPaintGoal(int nCount, int nModel, int nColor);
    bool AddLandscapeGoal(int nCount, int nModel, int nHouseType);
    bool AddLandscapeFarmsGoal(int nCount, int nModel, int nHouseType);
    bool AddNonNegAppealGoal();
    bool AddHouseAppealGoal(int nCount, int nModel, int nAppeal);
    bool AddMinAppealGoal(int nMinAppeal);
    bool AddOwnTypeGoal(int nCount, int nHouseType, int nStars);
    bool AddRestoreGoal(int nCount);
    bool AddNoRundownGoal();

    // The editor: the goal of a slot becomes a new one of the type with zero
    // words (its trigger goal kept), or is added just behind the last; type
    // 0 removes the slot's goal as RemoveGoalAtIndex does. False for a slot
    // beyond the one behind the last, or a type refused.
    bool ChangeGoal(int nIndex, int nType);
    // A new trigger goal of the type with zero words; the goal is hidden.
    bool ChangeTriggerGoal(int nIndex, int nType);

    // The goal strip: " ", then per visible goal "# " and its mini label,
    // five blanks behind it when any goal follows; cut to nSize. False for
    // a null buffer.
    bool FillBarGoalText(char* pOut, size_t nSize);
    // Renders the strip through the view and marks the top bar dirty; false
    // headless or when not drawn.
    bool UpdateMiniGoalSpriteText();
    bool OnRestore() { return UpdateMiniGoalSpriteText(), true; }
    bool OnScreenChange() { return UpdateMiniGoalSpriteText(), true; }

    // The record: count, position, the two forced flags, then per goal its
    // type and its record. Load reads at most up to pEnd and refuses a
    // count above 4, an unknown type or a goal's refused record: null, the
    // manager unchanged. Null in, null out.
    size_t GetRecordSize() const;
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p, const unsigned char* pEnd);

private:
    void Clear();
    void DeleteGoals();
    bool AreGoalsMet(bool bSkipRent, bool bSkipHidden) const;
    template <class K, class... A>
    bool AddKind(A... args);

    CGoalBase* m_apGoals[GOALMGR_MAX_GOALS];
    int m_nNumGoals;
    int m_nCurGoal;
    bool m_bForcedUnmet;
    bool m_bForcedMet;
    CGoalMgrView* m_pView;
    CGoalMayor* m_pMayor;
    CGoalTopBar* m_pTopBar;
    CGoalBar* m_pBar;

public:
    // Whether the number is a goal type.
    static bool IsGoalType(int nType);
    // The type of a key word ("UPGRADE3", any case), -1 for anything else.
    static int GetGoalTypeFromString(const char* pWord);
    // The key word of a type, null for types without one.
    static const char* GetGoalTypeString(int nType);
    // A new, cleared goal of the type's kind, not set up; null for a number
    // that is no goal type. The caller owns it.
    static CGoalBase* CreateGoalObjectFromType(int nType);
    // Sets up a goal made for the type from four data words, as trigger goals
    // take them (type 26: Data3 is the model, Data2 the appeal). True for type
    // 0 without a call; false for a null goal or a number that is no goal type;
    // else what the kind's Init answers.
    static bool InitGoalObjectFromRawData(CGoalBase* pGoal, int nType, int n1, int n2, int n3,
                                          int n4);
};

extern CGoalMgr g_GoalMgr;
