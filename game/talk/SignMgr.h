// The mayor sign manager: the one sign on screen, the commands of its
// buttons turned into a final command posted once the sign has gone, and the
// celebrations of a passed level.
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "game/talk/TalkCommands.h"

// Sign kinds.
#define SIGN_INTRO 1
#define SIGN_FAIL 2
#define SIGN_PASS 3
#define SIGN_GIFT 4
#define SIGN_RATE 5
#define SIGN_END 6
#define SIGN_SHIREINTRO 7

// What a sign command depends on.
struct SignCommandContext
{
    bool bTalkTester;
    int nPlayMode;
    bool bReturnToMap;
    // The profile for the current track.
    bool bAllPerfect;
    bool bFinishedPerfect;
    bool bAllPlayed;
    bool bFinished;
    // The current level is the track's last main level.
    bool bLastMainLevel;
};

// What a sign command does.
struct SignCommandAction
{
    bool bHandled;
    bool bEndSign;
    // Posted once the sign has gone (0: none).
    DWORD dwFinal;
    long lFinalParam;
    // Posted at once (0: none); the sign stays.
    DWORD dwPostNow;
    long lPostParam;
    // The music back to full volume over 5 s.
    bool bMusicUp;
    // The final command leaves this screen (another level, the same one
    // again, the globe or the title): the screen darkens with the sign.
    bool bLeave;
};

// The context from the play globals and the working profile.
SignCommandContext SignMgr_CurrentContext();
SignCommandAction SignMgr_DecideCommand(int nCommand, const SignCommandContext& ctx);

// The confetti colour sets of a city (career) as image set names; returns
// how many (at most 7).
int SignMgr_ConfettiPalette(int nCityId, const char* apNames[7]);
// The picture of one confetti piece; nRandom picks at even odds.
const char* SignMgr_ConfettiImageSet(int nPlayMode, int nCityId, int nRandom);
// Pieces of a shower: 120, or 60 in endless play.
int SignMgr_ConfettiCount(int nPlayMode);

class CDynamic;
class CSignBase;
class CSprite;

// The sign family's sprites: ids and depths.
#define SIGN_BOARD_ID 5801
#define SIGN_BOARD_DEPTH 9000
// The board fades out over this long once ended.
#define SIGN_FADEOUT_MS 300
#define SIGN_HEAD_ID 5802
#define SIGN_HEAD_DEPTH 9010
#define SIGN_BLINK_ID 5803
#define SIGN_BLINK_DEPTH 9011
#define SIGN_RATING_ID 16402
#define SIGN_RATING_DEPTH 9001
#define SIGN_CONFETTI_ID 5806
#define SIGN_CONFETTI_DEPTH 8000
#define SIGN_STAR_ID 201
#define SIGN_STAR_DEPTH 1890

int SignConfettiLogic(CDynamic* pObj);
int SignStarBurstLogic(CDynamic* pObj);

class CSignMgr
{
public:
    CSignMgr();
    ~CSignMgr();

    void Clear();
    bool Init();
    void Term();

    // A sign of the kind (1..7) after the delay; false for another kind, while
    // a sign is up, or when its board cannot be made.
    bool StartSign(int nKind, DWORD dwDelayMs);
    bool IsSignActive() const { return m_bActive; }
    // The sign's logic then fades it out.
    void EndSign();
    void SetFinalCommand(unsigned long dwCommand, long lParam);
    // Posts the final command once; false when there is none.
    bool PostFinalCommand();
    // The board has faded out: the final command, the bar's input back.
    void OnSignGone();
    // The sign goes at once, its final command posted.
    void ForceRemoveSign();
    // Once a frame: deletes a sign whose board has gone.
    void Update();
    // True when handled (the play state then ignores it).
    bool OnCommand(int nCommand);
    // The command Return, Space and Escape press on the sign up: its
    // Continue button's, while that button is there and enabled; 0 for none.
    int GetKeyCommand() const;
    CSignBase* GetCurSign() const { return m_pCurSign; }
    // The current sign's kind; 0 when none.
    int GetCurSignType() const;
    // The board drawn again.
    bool OnRestore();
    bool OnScreenChange();
    bool IsDoingConfetti() const { return m_bConfetti; }

    // The confetti shower of a passed level; nothing while one runs.
    bool StartConfetti();
    // With bRemoveNow the pieces go at once, else each fades out.
    void EndConfetti(bool bRemoveNow);
    bool ExistConfettiSprites() const;
    // n pairs of stars crossing from the lower corners.
    void DoStarBurst(int nPairs);
    // A star on a path from (x0, y0) to (x1, y1) with its highest point at
    // nApexY, flying from dwStart to dwEnd; null when refused.
    CSprite* AddStarBurstSprite(int x0, int y0, int x1, int y1, int nDepth, int nApexY,
                                unsigned long dwStart, unsigned long dwEnd, const char* pSetName);

    // The record is 0 bytes long.
    BYTE* Save(BYTE* p) { return p; }
    const BYTE* Load(const BYTE* p) { return p; }

protected:
    void DeleteSign();

    bool m_bActive;
    CSignBase* m_pCurSign;
    DWORD m_dwFinalCommand;
    long m_lFinalParam;
    bool m_bConfetti;
};

extern CSignMgr g_SignMgr;

class CPlaySigns;
// g_SignMgr as the play screen's signs.
CPlaySigns& Sign_PlaySigns();
