// The shire screen (SHIRESTATE_ID, "SHIRE"): the player's reward village with
// the guide. A first visit opens with the shire-intro sign and the guide's
// introduction; later visits get one welcome line by career progress and a
// reminder to press play. Play leads to the globe, or to the title when the
// mode dialog opened the shire. The visit is written into the profile on
// entry; a hidden key sequence makes sheep rain.
#pragma once

#include "game/front/GuiScreenState.h"
#include "game/front/FrontCommands.h"

class CVekGuiMgr;

#define SHIRESUB_INTRO 1
#define SHIRESUB_SHOWSHIRE 2

// The hidden sequence's length.
#define SHIRE_KC_LENGTH 11

class CShireState : public CGuiScreenState
{
public:
    CShireState() { Clear(); }
    ~CShireState() override { Term(); }

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    void Term() override;
    void Clear() override;
    bool OnExit(unsigned nNextId) override;
    bool OnUpdate() override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnKeyDown(int nKey, long lData) override;
    bool OnMouseMove(unsigned short wKeys, int x, int y) override;
    // Dormant (no caller): the base's restore or re-creation of the images,
    // then the guide's and the signs'.
    bool OnRestore();
    bool OnScreenChange();

    void AddGuiControls();
    void DrawMainObjects() override;
    void UpdateSubState();
    void UpdateSubState_Intro();
    void UpdateSubState_ShowShire();
    void IncSeq();
    void ShowContinueButton(bool bShow);
    // The play button's sprite is hidden (while it cannot be pressed).
    static bool IsPlayButtonHidden();
    void FlashPlayButton();

    int GetStep() const { return m_nStep; }
    int GetIntroLine() const { return m_nIntroLine; }
    bool IsReminderOn() const { return m_bReminder; }
    bool IsCaptionsOn() const { return m_bCaptions; }
    // The caption box's brand, 0 before the first mouse move.
    unsigned long GetCaptionBrand() const { return m_dwCaptionBrand; }

    static CVekGuiMgr& GetVekGui();
    CVekGuiMgr& ScreenGui() override { return GetVekGui(); }
    static int GetSubState();
    static int GetKeysTyped();
    static CShireState* GetCurrent();

private:
    static bool IsReady();

    int m_nStep;
    int m_nIntroLine;
    unsigned long m_dwStepTime;
    bool m_bReminder;
    unsigned long m_dwCaptionBrand;
    bool m_bCaptions;
};

// Set by the mode dialog before it opens the shire; cleared when it is left.
extern bool g_bShireCameFromTitle;

void ShireState_Register();
