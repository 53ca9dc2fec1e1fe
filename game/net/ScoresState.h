// The high-score table screen (SCORES_STATE_ID, "SCORES"): eight city tabs choose
// the board, the table shows up to 20 entries with rank, name, workers and
// farmers, materials and time, and a first row for the game just finished.
// Menu, Return, Escape or Space lead to the title screen, Play to the
// endless map select.
#pragma once

#include "game/core/GuiBaseState.h"
#include "game/net/NetCommands.h"

class CDirectSurf;
class CHighScoreMgr;

#define SCORES_TABSPRITE_ID 202

class CScoresState : public CGuiBaseState
{
public:
    CScoresState();
    ~CScoresState() override;

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    void Term() override;
    void Clear() override;
    bool OnEnter(unsigned) override { return true; }
    bool OnExit(unsigned nNextId) override;
    bool OnUpdate() override;
    bool OnPush(unsigned) override { return true; }
    bool OnPop(unsigned) override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnKeyDown(int nKey, long lData) override;
    CVekGuiMgr& ScreenGui() override;
    bool OnRePaint(bool bFlag) override;

    void DisplayScores(bool bTransition);
    void SetViewLargeTab(int nTab);
    int GetSmallTab() const { return m_nSmallTab; }
    int GetLargeTab() const { return m_nLargeTab; }

    // The view shown on entry: 1 local, 2 daily, 3 all-time.
    static int ChooseView();
    // The table of a board (1 to 8) in a view; null outside them.
    static CHighScoreMgr* ViewTable(int nView, int nBoard);
    // The place of rows 1 to 20 to highlight for the finished game, 0 when
    // none (the finished game takes no part, or no row matches).
    static int HighlightRow(CHighScoreMgr* pTable, int nRank);
    // The tab (1 to 8) whose rectangle, widened by 2 on every side, holds
    // the point; else 0.
    static int CheckLargeTabPos(int x, int y);
    // Top of a row: 0 the finished game's, 1 to 20 the entries.
    static int RowTop(int nRow);

private:
    void DisplayScoresNormal(bool bTransition);
    bool AddGuiControls();
    bool AddGuiButton(int nId, int x, int y, const char* pSet, bool bDisabled, bool bPlainFlags,
                      int nWiden);
    void RemoveGuiButtons();
    void DrawRow(CDirectSurf* pSurf, int nRow, int nRank, const char* pName, int nWorkers,
                 int nFarmers, int nMaterials, int nTime, bool bHighlight);
    // A place of the table no game holds yet: its number and dashes.
    void DrawFreeRow(CDirectSurf* pSurf, int nRow);

    int m_nSmallTab;
    int m_nLargeTab;
};

void ScoresState_Register();
