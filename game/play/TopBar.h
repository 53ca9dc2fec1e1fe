// The top bar of the play screen (g_TopBar): career earnings and the
// deadline meter (career) or the elapsed time (endless), the town's appeal
// with its smiley, the level's title and the goal line with a check mark
// before each goal. The labels, title and goal line are written into one
// picture stamped at (512, 17) when something changed; the numbers, meter,
// smiley and marks are sprites with logics of their own (TopLogics).
#pragma once

#include <cstdint>

#include "lib/VekFont/VekFont.h"

class CImage;
class CPlayTopBar;
class CMapPlot;
class CSpriteNum;
class CSpriteNum64;
class CSpriteTimeNum;

#define TOPBAR_RECORD_SIZE 4

// Sprite ids.
#define TOPBAR_METER_ID 29501
#define TOPBAR_BAR_ID 29502
#define TOPBAR_NOTCH_ID 29503
#define TOPBAR_EARNINGS_ID 29504
#define TOPBAR_APPEAL_ID 29505
#define TOPBAR_CHECK_ID 29506
#define TOPBAR_TIME_ID 29507
#define TOPBAR_SMILEY_ID 29508
#define TOPBAR_APPEALFLOW_ID 6501

// The goal index of a check mark, and the links between the meter's three
// sprites, in their logics' data words.
#define TOPBAR_GOAL_SLOT 27
#define TOPBAR_LINK_SLOT 27
#define TOPBAR_NOTCH_LINK_SLOT 28
// An appeal-flow icon's sign (+1 or -1).
#define TOPBAR_FLOW_SIGN_SLOT 15

#define TOPBAR_MAX_GOALS 4
// Where the appeal splash plays, in both layouts.
#define TOPBAR_SPLASH_X 180
#define TOPBAR_SPLASH_Y 16
// Where the appeal-flow icons land.
#define TOPBAR_FLOW_X 364
#define TOPBAR_FLOW_Y 16

class CTopBar;

// Moves the check marks to the goal labels while the goal line is drawn: at
// each '#' of the two drawing passes (told apart by their opacity) the mark
// of the next visible goal goes to the pen; the '#' is not drawn but keeps
// its advance.
class CTopBarCharHandler : public CVekFontCustomCharHandler
{
public:
    bool Draw(uint32_t& ch, int& index, int& penX, int& penY) override;

    CTopBar* m_pTopBar = nullptr;
    int m_nGoalIndex = 0;
};

class CTopBar
{
public:
    CTopBar();
    ~CTopBar();

    // The layout of the play mode (0 career, 1 endless); false for another
    // mode or when the career layout's meter cannot be made.
    bool Init(int nMode);
    void Term();
    void Clear();

    bool AddSprites();
    bool AddSprites_Career();
    bool AddSprites_Endless();
    bool AddGoalCheckSprites();
    void RemoveSprites();
    // False for an index outside 0-3 or without a mark.
    bool SetGoalCheckSpriteX(int nIndex, int x);

    // Once a frame: the numbers, the appeal's prefix and splash, and the
    // picture when dirty.
    void Update();
    void Update_Career();
    void Update_Endless();
    // The picture made again from its clean copy and stamped.
    void Draw();
    void Draw_Career();
    void Draw_Endless();
    void CleanMainImage();
    void SetDirty() { m_bDirty = true; }
    bool IsDirty() const { return m_bDirty; }

    // Text centred on (x, y) into the picture: size in 1/64 point, colour
    // index 1-6 (any other the default), width, extra spacing; bShrink
    // drops the size by 25 while the text is too wide and above 500.
    bool DrawText(const char* pText, int x, int y, int nSize, int nColour, int nWidth, int nSpacing,
                  bool bShrink);
    // The key's text (at most 60 characters), shrink off.
    bool DrawVkfText(const char* pKey, int x, int y, int nSize, int nColour, int nWidth,
                     int nSpacing);
    // The goal line, moving the check marks to their labels.
    bool DrawGoalText(const char* pText, int x, int y, int nColour, int nWidth, int nSpacing);
    // Dormant (no caller).
    bool DrawIcon(int nFrame, int x, int y);
    // Frame 1 of "GAME_TOPBAR_MAIN", or null.
    CImage* GetMainImage();

    // The town tells of a finished building; nothing follows.
    void AddAppealFlowForPlot(CMapPlot*, int, unsigned long) {}
    // An appeal icon flying to the appeal number after the delay.
    void AddAppealFlowSprite(int x, int y, bool bPositive, unsigned long dwDelay);
    // Adds to the appeal number while the flow mode is on.
    void AddAppealFlowAdj(int n);
    // The flow mode (nothing in play turns it on).
    void SetAppealFlowActive(bool b) { m_bAppealFlowActive = b; }
    bool IsAppealFlowActive() const { return m_bAppealFlowActive; }

    // The mode as one word; Load refuses a mode other than 0 and 1,
    // changing nothing, and makes the mode's sprites again.
    unsigned char* Save(unsigned char* p) const;
    unsigned char* Load(unsigned char* p);

    int GetMode() const { return m_nMode; }
    CSpriteNum64* GetEarningsNum() const { return m_pEarningsNum; }
    CSpriteNum* GetAppealNum() const { return m_pAppealNum; }
    CSpriteTimeNum* GetTimeNum() const { return m_pTimeNum; }
    unsigned long GetGoalCheckBrand(int nIndex) const;

private:
    bool m_bDirty;
    int m_nMode;
    CSpriteNum64* m_pEarningsNum;
    CSpriteNum* m_pAppealNum;
    CSpriteTimeNum* m_pTimeNum;
    unsigned long m_adwGoalCheckBrands[TOPBAR_MAX_GOALS];
    bool m_bAppealFlowActive;
};

extern CTopBar g_TopBar;

// The timed levels (a deadline and earnings) and those with appeal: beyond
// the career track's first three, and four, levels; every level elsewhere.
// Both ask about the loaded level, the one in play.
bool TopBar_IsTimedLevel();
bool TopBar_IsAppealLevel();

// g_TopBar behind the play screen's top-bar interface.
CPlayTopBar& TopBar_PlayTopBar();
