// The score name entry (SCORENAME_STATE_ID, "SCORENAME"), a dialog over the screen
// beneath. Over the play state at the end of an endless game the player
// types the name under which the game enters its local table, or after a
// cheat reads why it does not; from the title screen and the endless select
// (or after OK with the exchange on) it is the records exchange: every local
// table posted to the leaderboards and the leaderboard tables fetched behind
// a working box, an error box with a check box that switches the exchange
// off when a fetch fails or the player cancels. With the exchange off it has
// nothing to do and closes at its first frame. Whoever opened it then sets
// the table screen.
#pragma once

#include <cstdint>

#include "game/core/MessageBoxState.h"
#include "game/net/NetCommands.h"

class CHighScoreMgr;

#define SCORENAME_TEXT_SIZE 130
#define SCORENAME_MAX_BYTES 127

class CScoreNameState : public CMessageBoxState
{
public:
    CScoreNameState();
    ~CScoreNameState() override;

    // Nothing while a dialog is up; else pushes SCORENAME_STATE_ID.
    static bool Do(bool bDarken);

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    void Term() override;
    bool OnUpdate() override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnChar(int nChar, long lData) override;
    bool OnImeChar(unsigned nChar, long lData) override;
    bool OnUniChar(unsigned, long) override { return false; }
    bool OnImeComposition(WindowRef, unsigned, long) override { return false; }
    bool OnImeStartComposition(WindowRef window, unsigned nChar, long lData) override;
    bool OnImeEndComposition(WindowRef window, unsigned nChar, long lData) override;
    bool OnKeyDown(int nKey, long lData) override;
    bool OnRePaint(bool bFlag) override;
    bool AddGuiControls() override;
    bool BuildBox(bool bFromWorkPage) override;

    // One edit of the name; false when the dialog takes no characters.
    bool HandleUTF16Char(unsigned nUnit, long lData);
    void DrawName(bool bToScratch);

    // The name as drawn (with the cursor while it shows) and as edited.
    const char* GetNameUTF8() const { return m_sNameUTF8; }
    const uint16_t* GetNameUTF16() const { return m_wsNameUTF16; }
    bool IsCursorShown() const { return m_bCursorShown; }
    bool IsDone() const { return m_bDone; }
    bool IsRecordsMode() const { return m_bRecordsMode; }
    bool IsErrorShown() const { return m_bErrorShown; }
    bool IsExchangeRunning() const { return m_bExchangeRunning; }
    int GetWorkingFrame() const { return m_nWorkingFrame; }

    // The most UTF-16 units a typed name may have ([BUILD]
    // "SCORE_NAME_MAX_SIZE" on each entry).
    static int s_nHighScoreNameLengthLimit;
    static bool m_bInIMEComposition;

private:
    bool ExchangeOff() const;
    void RemoveCursor();
    void AppendCursor();
    void Close(int nCommand);
    void UseBox(const char* pSet, int nFrame);
    // A row of buttons 41 pixels above the box's bottom.
    void AddGuiControls2(const char* pButtonImageSet);
    // The exchange over the places of g_aryHighScoresAllTypes; false when
    // it failed or is not running.
    bool StartGetHighScoreData();
    bool UpdateGetHighScoreData();
    bool CancelGetHighScoreData();
    void UpdateWorkingDisplay();
    void DisplayComError();
    // The finished game in the leaderboard table at its rank.
    static void JoinLeaderboard(CHighScoreMgr* pTable, int nRank);

    char m_sNameUTF8[SCORENAME_TEXT_SIZE];
    uint16_t m_wsNameUTF16[SCORENAME_TEXT_SIZE];
    int m_nLeadByte;
    bool m_bCursorShown;
    uint32_t m_nCursorTime;
    bool m_bRecordsMode;
    bool m_bExchangeRunning;
    bool m_bErrorShown;
    bool m_bDone;
    int m_nWorkingFrame;
    int64_t m_nLastWorkingFrameTime;
    int64_t m_nExchangeStartTime;
    int m_nNextExchange;
    bool m_bFlipping;
    bool m_bNoCursor;
};

// Dormant (written, never read).
extern int g_nLastImePos;

void ScoreNameState_Register();
