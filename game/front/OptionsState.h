// The options dialog (OPTIONS_STATE_ID, "OPTIONS"): full screen, the effects and music
// volumes (heard while the knobs move), About and Clear records. Its closing
// goes to the game manager as GAMECMD_OPTIONSREPLY with the button.
#pragma once

#include "game/core/MessageBoxState.h"
#include "game/front/FrontCommands.h"

class CMessageBoxRadioCtrl;
class CMessageBoxSliderCtrl;

class COptionsState : public CMessageBoxState
{
public:
    // Dormant (the game pushes OPTIONS_STATE_ID by its id): nothing while a dialog is
    // up; else pushes OPTIONS_STATE_ID.
    static bool Do(bool bDarken);

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnRePaint(bool bFlag) override;
    bool AddGuiControls() override;
    bool BuildBox(bool bFromWorkPage) override;

    // The settings the dialog edits, each a row of the settings table with
    // its control or only its commands (kEdited in its file), in that order.
    static const int kNumEdited = 7;
    // What the dialog edits: kept across the About box as one.
    struct Edits
    {
        int anValue[kNumEdited] = {};
        int anAtEntry[kNumEdited] = {};
        bool bTipsOn = true;
    };

private:
    void GetGameSettings(bool bRepaint);
    void SetGameSettings();
    // The control of edited setting i (its check box or slider) shows its value.
    void ShowValue(int i);
    void Close(int nButton);
    // About and Clear records: the dialog goes without applying anything;
    // after About it comes back as it was when the About box closes.
    void Leave(int nButton);

    // Each edited setting's control, null while it has none.
    CMessageBoxRadioCtrl* m_apBox[kNumEdited] = {};
    CMessageBoxSliderCtrl* m_apSlider[kNumEdited] = {};
    Edits m_Edits;
};

// Both volumes clamped to 0..100: the effects volume becomes the engine's
// master volume, the music volume g_Options.nMusicVolume, the music sounds' and the
// ambient track's.
void GameMgr_UpdateAudioVolumes(int nEffects, int nMusic);

void OptionsState_Register();
