#include "game/front/OptionsState.h"

#include <algorithm>
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "game/play/AmbientMgr.h"
#include "game/core/Dialogs.h"
#include "game/core/GameCommands.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/GameOptions.h"
#include "game/core/MessageBoxCtrls.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "game/levels/User.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/SoundMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"

namespace
{

const int kFlags = VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND;
const int kMusicType = 2;

void SetMusicVolume(int nVolume)
{
    if (CSoundMgr* p = Utils_KelSoundMgr())
        p->SetVolumeForType(kMusicType, nVolume);
}

void PlayAt(const char* pName, int nVolume)
{
    if (CSoundMgr* p = Utils_KelSoundMgr())
        p->PlaySound(pName, nVolume, 0, 0, 0);
}

CVekGameState* MakeOptions()
{
    return new COptionsState;
}

// How the dialog shows a setting: a check box, a slider, or no control (it
// answers the setting's commands only).
enum class Control
{
    None,
    Box,
    Slider,
};

// A setting the dialog edits: its row of the settings table, its control and
// commands (a box: off, on; a slider: press, move, release), where the
// control sits (a box: its centre, its click area widened by nExtent to the
// right; a slider: the track's left end, nExtent long, the bar in its
// middle), and the hooks of a setting the engine holds while it runs.
struct Edited
{
    const char* pSection;
    const char* pKey;
    Control control;
    unsigned anCommand[3];
    int x = 0, y = 0, nExtent = 0;
    // Only while the run lets the online scores be exchanged.
    bool bOnlineOnly = false;
    // Set on: clears this key of the same section.
    const char* pClears = nullptr;
    // The value in use where it is the engine's, not the stored one (null:
    // the stored one). A box of the engine's is read again at each repaint,
    // dropping a choice not confirmed.
    int (*pfnNow)() = nullptr;
    // A slider's value heard at once while it moves, and again at entry on
    // Cancel.
    void (*pfnHear)(int nValue) = nullptr;
    // A slider released.
    void (*pfnReleased)() = nullptr;
    // On OK, once, when the value changed: what puts it in use.
    void (*pfnApply)() = nullptr;
};

// A switch waiting for the logos to end counts as made.
int FullScreenNow()
{
    return g_Kel.IsValid() && g_Kel.IsFullScreen() != g_GameMgr.IsScreenChangeWaiting() ? 1 : 0;
}

int MasterVolumeNow()
{
    return CSoundMgr::GetMasterVolume();
}

void ToggleScreen()
{
    PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_TOGGLESCREEN, 0);
}

// The music volume is stored by then; the effects volume is the one heard.
void ApplyVolumes()
{
    GameMgr_UpdateAudioVolumes(CSoundMgr::GetMasterVolume(), g_Options.nMusicVolume);
}

const Control None = Control::None, Box = Control::Box, Slider = Control::Slider;

// clang-format off
const Edited kEdited[] = {
    {"Display", "FullScreen", Box, {OPTIONSCMD_FULLSCREENOFF, OPTIONSCMD_FULLSCREENON}, 160, 117, 100, false, nullptr, FullScreenNow, nullptr, nullptr, ToggleScreen},
    // Ticked: the online records are off.
    {"Misc", "DisableWorldRecords", Box, {OPTIONSCMD_RECORDSOFF, OPTIONSCMD_RECORDSON}, 160, 142, 168, true},
    {"Audio", "EffectsVolume", Slider, {OPTIONSCMD_SOUNDPRESS, OPTIONSCMD_SOUNDMOVE, OPTIONSCMD_SOUNDRELEASE}, 71, 282, 252, false, nullptr, MasterVolumeNow, CSoundMgr::SetMasterVolume, [] { Sounds_Cheat(); }, ApplyVolumes},
    {"Audio", "MusicVolume", Slider, {OPTIONSCMD_MUSICPRESS, OPTIONSCMD_MUSICMOVE, OPTIONSCMD_MUSICRELEASE}, 71, 352, 252, false, nullptr, nullptr, SetMusicVolume, nullptr, ApplyVolumes},
    {"Net", "AlwaysConnected", None, {OPTIONSCMD_CONNECTEDOFF, OPTIONSCMD_CONNECTEDON}},
    {"Content", "AlwaysDownload", None, {OPTIONSCMD_ALWAYSDOWNLOADOFF, OPTIONSCMD_ALWAYSDOWNLOADON}, 0, 0, 0, false, "NeverDownload"},
    {"Content", "NeverDownload", None, {OPTIONSCMD_NEVERDOWNLOADOFF, OPTIONSCMD_NEVERDOWNLOADON}, 0, 0, 0, false, "AlwaysDownload"},
};
// clang-format on
// The state's arrays hold a value a row: the count follows the table.
static_assert(sizeof(kEdited) / sizeof(kEdited[0]) == COptionsState::kNumEdited,
              "COptionsState::kNumEdited counts the rows of kEdited");

const OptionSetting& Row(int i)
{
    return *GameOptions_Find(kEdited[i].pSection, kEdited[i].pKey);
}

bool Shown(int i)
{
    return !kEdited[i].bOnlineOnly || !g_Config.bForceDisableInternetHighScores;
}

// The value in use: the engine's, else the stored one, within the row's range.
int Now(int i)
{
    int n = 0;
    if (kEdited[i].pfnNow)
        n = kEdited[i].pfnNow();
    else
        GameOptions_Get(Row(i), &n);
    return Row(i).Clamp(n);
}

// What the dialog was editing when it gave way to the About box; it comes
// back with these when the box closes.
struct Resume
{
    bool bValid = false;
    COptionsState::Edits edits;
} s_Resume;

} // namespace

void GameMgr_UpdateAudioVolumes(int nEffects, int nMusic)
{
    UpdateAudioVolumes(nEffects, nMusic);
    CSoundMgr::SetMasterVolume(GameOptions_Find("Audio", "EffectsVolume")->Clamp(nEffects));
    SetMusicVolume(g_Options.nMusicVolume);
    g_AmbientMgr.SetVolume(g_Options.nMusicVolume);
}

bool COptionsState::Do(bool bDarken)
{
    return PushDialog(OPTIONS_STATE_ID, bDarken);
}

bool COptionsState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    for (int i = 0; i < kNumEdited; ++i)
    {
        m_apBox[i] = nullptr;
        m_apSlider[i] = nullptr;
    }
    m_Edits = Edits();
    Vek_StrCopy(m_sBoxSetName, sizeof(m_sBoxSetName), "GAME_MESSAGEBOXES");
    m_nBoxFrame = 4;
    if (CImageMgr* pImages = Utils_KelImageMgr())
        if (!pImages->GetImage(m_sBoxSetName, m_nBoxFrame))
            pImages->LoadImage(m_sBoxSetName, m_nBoxFrame, &g_RezMgr, "GAME_IMAGES_MESSAGEBOXES");
    m_nBoxYAdjust = -60;
    Setup(nId, nFlags, pData, nLen);
    m_nEnterCommand = MSGBOX_OK;
    m_nEscapeCommand = MSGBOX_CANCEL;
    return true;
}

bool COptionsState::BuildBox(bool bFromWorkPage)
{
    if (!BuildBoxSetup(bFromWorkPage))
        return false;
    SetResetControlBackgrounds(true);
    return BuildBoxFinish(bFromWorkPage);
}

bool COptionsState::AddGuiControls()
{
    m_nButton1 = ButtonTypeToButtonIndex(MSGBOX_OK);
    m_nButton2 = ButtonTypeToButtonIndex(MSGBOX_CANCEL);
    CMessageBoxState::AddGuiControls();
    SetResetControlBackgrounds(true);
    const int L = m_nBoxLeft, T = m_nBoxTop;
    auto add = [this](CVekGuiCtrl* p, bool bOk) -> bool
    {
        if (bOk && m_GuiMgr.AddControl(p, true))
            return true;
        delete p;
        return false;
    };
    for (int i = 0; i < kNumEdited; ++i)
    {
        const Edited& e = kEdited[i];
        if (e.control != Control::Box || !Shown(i))
            continue;
        auto* pBox = new CMessageBoxRadioCtrl;
        if (add(pBox, pBox->Init(2, L + e.x, T + e.y, e.anCommand[0], e.anCommand[1], &g_Kel,
                                 "GAME_CHECKBOXES", 0, kFlags)))
        {
            m_apBox[i] = pBox;
            pBox->ExtendRectToRight(e.nExtent);
        }
    }
    auto* pAbout = new CMessageBoxButtonCtrl;
    add(pAbout, pAbout->Init(99, L + m_nBoxHalfWidth + 1, T + 163, GAMECMD_ABOUT, &g_Kel,
                             "GAME_BUTTONS_ABOUT", 0, kFlags));
    auto* pClear = new CMessageBoxButtonCtrl;
    add(pClear, pClear->Init(99, L + m_nBoxHalfWidth + 1, T + 208, GAMEBTN_RESETRECORDS, &g_Kel,
                             "GAME_BUTTONS_CLEARRECORDS", 0, kFlags));
    for (int i = 0; i < kNumEdited; ++i)
    {
        const Edited& e = kEdited[i];
        if (e.control != Control::Slider || !Shown(i))
            continue;
        const OptionSetting& r = Row(i);
        const int x = L + e.x, y = T + e.y;
        auto* pSlider = new CMessageBoxSliderCtrl;
        if (add(pSlider,
                pSlider->Init(3, e.anCommand[0], e.anCommand[1], e.anCommand[2], &g_Kel,
                              "GAME_SLIDERKNOB", x, y, x + e.nExtent, y, r.nMin, r.nMax, Now(i),
                              x + e.nExtent / 2, y, true, nullptr, 0, VEKGUI_HOVERHILITE)))
            m_apSlider[i] = pSlider;
    }
    GetGameSettings(false);
    return true;
}

void COptionsState::ShowValue(int i)
{
    if (m_apBox[i])
        m_apBox[i]->SetState(m_Edits.anValue[i] ? 1 : 0);
    if (m_apSlider[i])
        m_apSlider[i]->SetVal(m_Edits.anValue[i]);
}

void COptionsState::GetGameSettings(bool bRepaint)
{
    const bool bResume = !bRepaint && s_Resume.bValid;
    if (bResume)
    {
        // Back from the About box: the edits go on, the knobs where they were
        // left (the volumes heard are still theirs).
        s_Resume.bValid = false;
        m_Edits = s_Resume.edits;
    }
    else if (!bRepaint)
        m_Edits.bTipsOn = !g_User.IsDisableTips();
    for (int i = 0; i < kNumEdited; ++i)
    {
        if (!Shown(i))
            continue;
        // The engine's box is read at every entry and repaint; a choice made
        // before the About box comes back with the dialog.
        const bool bEngineBox = kEdited[i].pfnNow && kEdited[i].control == Control::Box;
        if (!bRepaint && !bResume)
            m_Edits.anValue[i] = m_Edits.anAtEntry[i] = Now(i);
        else if (bEngineBox)
        {
            m_Edits.anAtEntry[i] = Now(i);
            if (!bResume)
                m_Edits.anValue[i] = m_Edits.anAtEntry[i];
        }
        else if (bRepaint)
            continue;
        ShowValue(i);
    }
}

void COptionsState::SetGameSettings()
{
    for (int i = 0; i < kNumEdited; ++i)
        if (Shown(i) && !kEdited[i].pfnNow)
            GameOptions_Set(Row(i), m_Edits.anValue[i]);
    const bool bWasDisabled = g_User.IsDisableTips();
    g_User.SetDisableTips(!m_Edits.bTipsOn);
    if (bWasDisabled != g_User.IsDisableTips())
        g_User.ResetTipsFlags();
    // Each way of putting values in use runs once (both volumes go together).
    void (*apDone[kNumEdited])() = {};
    int nDone = 0;
    for (int i = 0; i < kNumEdited; ++i)
    {
        void (*pfn)() = kEdited[i].pfnApply;
        if (!Shown(i) || !pfn || m_Edits.anValue[i] == m_Edits.anAtEntry[i] ||
            std::find(apDone, apDone + nDone, pfn) != apDone + nDone)
            continue;
        apDone[nDone++] = pfn;
        pfn();
    }
}

bool COptionsState::OnRePaint(bool bFlag)
{
    GetGameSettings(true);
    return CMessageBoxState::OnRePaint(bFlag);
}

void COptionsState::Close(int nButton)
{
    m_nButtonPressed = nButton;
    OnUpdate();
    if (CBaseState* pBelow = Below())
        pBelow->OnRePaint(true);
    // Popping ends and deletes this state.
    g_StateMgr.PopState();
    PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_OPTIONSREPLY, (LPARAM)nButton);
}

void COptionsState::Leave(int nButton)
{
    m_nButtonPressed = nButton;
    OnUpdate();
    if (nButton == GAMECMD_ABOUT)
        s_Resume.edits = m_Edits;
    if (CBaseState* pBelow = Below())
        pBelow->OnRePaint(true);
    g_StateMgr.PopState();
    if (nButton == GAMECMD_ABOUT)
    {
        // The About box's OK brings the options back as they were.
        Dlg_DoAbout();
        s_Resume.bValid = g_StateMgr.ExistSaveState();
        if (s_Resume.bValid)
            CMessageBoxState::SetCommandAfterClose(GAMECMD_OPTIONSDIALOG, 0);
    }
    else
        PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_OPTIONSREPLY, (LPARAM)nButton);
}

bool COptionsState::OnCommand(unsigned short, unsigned long dwId, long)
{
    for (int i = 0; i < kNumEdited; ++i)
    {
        const Edited& e = kEdited[i];
        if (e.control != Control::Slider && (dwId == e.anCommand[0] || dwId == e.anCommand[1]))
        {
            const bool bOn = dwId == e.anCommand[1];
            m_Edits.anValue[i] = bOn ? 1 : 0;
            ShowValue(i);
            if (bOn && e.pClears)
                for (int k = 0; k < kNumEdited; ++k)
                    if (!std::strcmp(kEdited[k].pSection, e.pSection) &&
                        !std::strcmp(kEdited[k].pKey, e.pClears))
                    {
                        m_Edits.anValue[k] = 0;
                        ShowValue(k);
                    }
            return true;
        }
        if (e.control != Control::Slider)
            continue;
        if (dwId == e.anCommand[0] || dwId == e.anCommand[1])
        {
            if (m_apSlider[i])
                m_Edits.anValue[i] = Row(i).Clamp(m_apSlider[i]->GetVal());
            if (e.pfnHear)
                e.pfnHear(m_Edits.anValue[i]);
            if (dwId == e.anCommand[1])
                PlayAt("GAME_TICK", m_Edits.anValue[i]);
            return true;
        }
        if (dwId == e.anCommand[2])
        {
            if (e.pfnReleased)
                e.pfnReleased();
            return true;
        }
    }
    switch (dwId)
    {
    case OPTIONSCMD_TIPSOFF: m_Edits.bTipsOn = false; return true;
    case OPTIONSCMD_TIPSON: m_Edits.bTipsOn = true; return true;
    case MSGBOX_OK:
        SetGameSettings();
        g_GameMgr.WriteSettings();
        Close(MSGBOX_OK);
        return true;
    case MSGBOX_CANCEL:
        for (int i = 0; i < kNumEdited; ++i)
            if (Shown(i) && kEdited[i].pfnHear)
                kEdited[i].pfnHear(m_Edits.anAtEntry[i]);
        Close(MSGBOX_CANCEL);
        return true;
    case GAMECMD_ABOUT:
    case GAMEBTN_RESETRECORDS: Leave((int)dwId); return true;
    default: return false;
    }
}

void OptionsState_Register()
{
    CStateMgr::SetCreateFn(OPTIONS_STATE_ID, MakeOptions);
}
