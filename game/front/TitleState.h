// The title screen (TITLESTATE_ID, "TITLE"): the main menu of sprite buttons over
// the self-building title town, the logo that drops in from above, the
// player's name and the version, the title music and a bird ambience. What
// it keeps lives in file statics, so values outlive a visit unless Init
// resets them.
#pragma once

#include "game/front/GuiScreenState.h"
#include "game/front/FrontCommands.h"

class CDynamic;
class CTitleMapMgr;
class CVekGuiMgr;

class CTitleState : public CGuiScreenState
{
public:
    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    void Term() override;
    void Clear() override;
    bool OnExit(unsigned nNextId) override;
    bool OnUpdate() override;
    bool OnPop(unsigned nPoppedId) override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnKeyDown(int nKey, long lData) override;
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
    bool OnRePaint(bool bFlag) override;
    bool OnRestore();
    bool OnScreenChange();

    void AddGuiControls();
    void UpdateGuiAfterUserDialog();
    void AddSpecialButtons();
    void UpdatePlots();
    void DrawMainObjects() override;
    void DrawUserText();
    void DrawVersionText();
    bool DoExternalScreen();
    bool DoExternalLogo2();
    void PlayMusicLoop();
    bool DrawHouse();

    static CVekGuiMgr& GetGuiMgr();
    CVekGuiMgr& ScreenGui() override { return GetGuiMgr(); }
    static unsigned long GetStateTime();
    // The text size of the welcome line for a name of that length.
    static int UserTextSize(int nNameLength);
    // The special column's first y for that many buttons (0: none).
    static int SpecialColumnY(int nButtons);

private:
    // The commands' handlers.
    void PlayCareer();
    void PlayEndless();
    void OnBoxClosed(long nBox);
    void Continue();
    void OnListClosed(long nButton);
    void Restart();
};

// The title's logics (registered by name at start-up).
int TitleLogoLogic(CDynamic* pObj);
int TitleCloudLogic(CDynamic* pObj);
int TitleHouseLogic(CDynamic* pObj);
int TitlePersonLogic(CDynamic* pObj);

// The house models the title town constructs, in draw order of the table.
#define TITLE_NUM_MODELS 20
extern const int gModels[TITLE_NUM_MODELS];

extern bool g_bTitleShakeLogo;
extern char g_sExternalTitleLogo2[1024];

void TitleState_Register();
// Forgets what the run kept over the title's visits (its countdowns, draws
// and the town's themes), as at the program's start.
void TitleState_ForgetRun();
