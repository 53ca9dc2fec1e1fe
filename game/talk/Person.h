// The advisors: a talking portrait at the right edge with a speech bubble
// beside it. g_Person is the level's mayor during play and the guide on the
// globe and shire; g_Worker is the foreman. A line is a talk topic's next
// item, scheduled after a delay, shown for its display time (or held until
// ended) and chained on when the topic asks; the portrait, blink and bubble
// sprites follow the person through their logics (PersonLogics).
#pragma once

#include <cstdint>

#include "MacUtils/Win32/WinTypes.h"
#include "cpp/VekDrawText.h"
#include "game/core/PlayNeighbours.h"
#include "game/presentation/LogicStates.h"
#include "game/talk/TalkMgr.h"

class CDynamic;
class CImageSet;
class CSprite;

#define PERSON_ID_GLOBER 10
#define PERSON_ID_WORKER 11
#define PERSON_MAX_ID 11
#define PERSON_NUM_MOODS 5
#define PERSON_TOPIC_SIZE 65
#define PERSON_RECORD_SIZE 643

// A held line lasts this long; IsNoStopTalking tells it apart.
#define PERSON_HOLD_MS 1999999u
#define PERSON_NOSTOP_MS 1899998u

// Depths of the three sprites.
#define PERSON_PORTRAIT_Z 2500
#define PERSON_BLINK_Z 2501
#define PERSON_BUBBLE_Z 2502

// The bubble's logic states the talk test menu and the line's end look at.
#define PERSON_BUBBLE_REFRESH 90001

class CPerson;
// Tools: told of every line an advisor starts; null: nothing.
extern void (*g_pfnPersonTalkStarted)(const CPerson& who);

class CPerson : public CPlayPerson
{
public:
    CPerson();
    // Leaves the engine alone (it may be gone by then): only clears.
    ~CPerson() override;

    // False for an invalid id (nothing changed).
    bool Init(int nId, bool bAddSprites) override;
    void Term() override;
    void Clear();
    void Update() override;

    // The topic's next line (lookup order of the talk library).
    bool StartTalking(const char* pTopic, DWORD dwDelayMs, bool bHold) override;
    bool StartTalking(CTalkTopic* pTopic, CTalkItem* pItem, DWORD dwDelayMs, bool bHold);
    void StopTalking() { m_bTalking = false; }
    // The line ends 250 ms from now (ms + 250 for the delayed form) when
    // that is earlier.
    void EndTalking() override;
    void EndTalkingDelay(DWORD dwMs) override;
    void DoTalkClick() override { EndTalking(); }
    void OnTalkingDone();
    // Dormant (no caller).
    bool DoLastTalk();

    bool IsTalking() override { return m_bTalking; }
    bool IsReallyTalking() const override;
    bool IsNoStopTalking() const;
    DWORD GetTalkStartTime() const { return m_dwTalkStart; }
    DWORD GetTalkStopTime() override { return m_dwTalkStop; }
    // Ms since the start while really talking, else 0.
    DWORD GetTalkCurTime() const;
    int GetTalkBubbleSize() const { return m_nTalkBubbleSize; }
    int GetTalkFontColor() const { return m_nTalkFontColor; }
    int GetTalkMood() const { return m_nTalkMood; }
    const char* GetTopicName() const { return m_szTopic; }
    const CTalkItem& GetTalkItem() const { return m_TalkItem; }
    DWORD GetAppearAtTime() const { return m_dwAppearAt; }

    bool SetMood(int nMood);
    int GetMood() const { return m_nMood; }
    int GetMoodTime() const { return m_nMoodTime; }
    int GetSilentTime() const { return m_nSilentTime; }
    int GetNumTalksStarted() const { return m_nTalksStarted; }

    int GetID() const { return m_nId; }
    bool IsAppear() const override { return m_bAppeared; }
    void SetAlwaysAppear() override { m_bAlwaysAppear = true; }
    void ClearAlwaysAppear() { m_bAlwaysAppear = false; }
    bool IsAlwaysAppear() const { return m_bAlwaysAppear; }
    bool IsWorker() const { return m_nId == PERSON_ID_WORKER; }
    bool IsGlober() const { return m_nId == PERSON_ID_GLOBER; }
    static bool IsValidPersonID(int nId) { return nId >= 1 && nId <= PERSON_MAX_ID; }
    static bool IsValidMood(int nMood) { return nMood >= 0 && nMood < PERSON_NUM_MOODS; }

    // The portrait's image set: the mayors', the track's agent for the
    // guide, the foreman's, else the stranger's.
    static const char* GetImageSetDirStringForID(int nId);
    const char* GetImageSetDirString() const { return GetImageSetDirStringForID(m_nId); }
    CImageSet* GetMoodImageSet() const;
    bool SetImageForSprite(CSprite* pSprite) const;
    bool SetBlinkImageForSprite(CSprite* pSprite) const;
    static void GetBlinkCoordAdj(int& x, int& y)
    {
        x = 0;
        y = 0;
    }

    // Sprite ids and the portrait's position by the person's kind.
    DWORD GetPortraitID() const;
    DWORD GetBlinkID() const { return GetPortraitID() + 1; }
    DWORD GetBubbleID() const { return GetPortraitID() + 2; }
    void GetPortraitPos(int& x, int& y) const;

    bool AddPersonSprites();
    void RemovePersonSprites();
    bool DrawTalkTextToBubbleImage();
    void OnRestore() { DrawTalkTextToBubbleImage(); }
    void OnScreenChange() override { DrawTalkTextToBubbleImage(); }

    // The 643-byte record; Load refuses (null, nothing changed) a record cut
    // short, an id outside 0-11, a mood outside 0-4, a bubble size outside
    // 0-3, a colour outside 0-1 or a text without its zero; id 0 loads
    // cleared without sprites.
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p, const unsigned char* pEnd);
    // The record as a link of the saved game's chain: null when it does not
    // fit before pEnd.
    unsigned char* SaveRecord(unsigned char* p, unsigned char* pEnd) override;
    const unsigned char* LoadRecord(const unsigned char* p, const unsigned char* pEnd) override
    {
        return Load(p, pEnd);
    }

private:
    void UpdateTalking();

    int32_t m_nId;
    int32_t m_nMood;
    int32_t m_nMoodTime;
    int32_t m_nSilentTime;
    int32_t m_nTalksStarted;
    bool m_bTalking;
    char m_szTopic[PERSON_TOPIC_SIZE];
    DWORD m_dwTalkStart;
    DWORD m_dwTalkStop;
    int32_t m_nTalkMood;
    int32_t m_nTalkBubbleSize;
    int32_t m_nTalkFontColor;
    CTalkItem m_TalkItem;
    bool m_bAppeared;
    bool m_bAlwaysAppear;
    DWORD m_dwAppearAt;
    int32_t m_nReserved;
};

extern CPerson g_Person;
extern CPerson g_Worker;

// The bubble of a size: image set name, position and text rectangle; null
// for a size outside 0-3.
const char* Person_BubbleSet(int nSize);
bool Person_BubblePos(int nSize, int& x, int& y);
// How a line is written into the bubble of a size: its text rectangle in the
// picture and the font with the line's adjustments and colour (0 ink, 1 red);
// false for a size outside 0-3.
bool Person_BubbleTextStyle(int nSize, int nAdjX, int nAdjY, int nFontColour, RECT& rc,
                            VekFontInfo_struct& font);
// The extra advance after every character of a bubble's text, in 1/64 pixel.
#define PERSON_BUBBLE_CHAR_EXTRA 25

// The three sprite logics and their helpers.
int PersonLogic(CDynamic* pObj);
int PersonBubbleLogic(CDynamic* pObj);
int PersonBlinkLogic(CDynamic* pObj);
bool SetCoordForBubbleSize(CSprite* pSprite, CPerson* pPerson);
bool SetBubbleImageSet(CSprite* pSprite, CPerson* pPerson);
// Dormant (no caller).
bool SetBlinkImage(CSprite* pSprite, CPerson* pPerson);
// Installs the three logics and the profile's topic lookup (start-up).
void Person_Register();
