#include "game/front/OptionsState.h"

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

// The volumes' ranges are their settings'.
const OptionSetting& SoundRow()
{
    return *GameOptions_Find("Audio", "EffectsVolume");
}

const OptionSetting& MusicRow()
{
    return *GameOptions_Find("Audio", "MusicVolume");
}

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

// The settings the dialog edits as flags, in the order of its copies: the
// commands that clear and set each. Only the records box has a control.
struct EditedFlag
{
    const char* pSection;
    const char* pKey;
    unsigned nOff, nOn;
};
const EditedFlag kEditedFlags[COptionsState::kNumFlags] = {
    {"Net", "AlwaysConnected", OPTIONSCMD_CONNECTEDOFF, OPTIONSCMD_CONNECTEDON},
    // Ticked: the online records are off.
    {"Misc", "DisableWorldRecords", OPTIONSCMD_RECORDSOFF, OPTIONSCMD_RECORDSON},
    {"Content", "AlwaysDownload", OPTIONSCMD_ALWAYSDOWNLOADOFF, OPTIONSCMD_ALWAYSDOWNLOADON},
    {"Content", "NeverDownload", OPTIONSCMD_NEVERDOWNLOADOFF, OPTIONSCMD_NEVERDOWNLOADON},
};
const int kRecordsOff = 1, kAlwaysDownload = 2, kNeverDownload = 3;

// The records switch is the player's only while the run lets the online
// scores be exchanged.
bool Editable(int i)
{
    return i != kRecordsOff || !g_Config.bForceDisableInternetHighScores;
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
    CSoundMgr::SetMasterVolume(SoundRow().Clamp(nEffects));
    SetMusicVolume(g_Options.nMusicVolume);
    g_AmbientMgr.SetVolume(g_Options.nMusicVolume);
}

bool COptionsState::Do(bool bDarken)
{
    return PushDialog(OPTIONS_STATE_ID, bDarken);
}

bool COptionsState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    m_pFullScreenCtrl = m_pRecordsCtrl = nullptr;
    m_pSoundSlider = m_pMusicSlider = nullptr;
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
    auto* pFull = new CMessageBoxRadioCtrl;
    m_pFullScreenCtrl =
        add(pFull, pFull->Init(2, L + 160, T + 117, OPTIONSCMD_FULLSCREENOFF,
                               OPTIONSCMD_FULLSCREENON, &g_Kel, "GAME_CHECKBOXES", 0, kFlags))
            ? pFull
            : nullptr;
    if (m_pFullScreenCtrl)
        m_pFullScreenCtrl->ExtendRectToRight(100);
    m_pRecordsCtrl = nullptr;
    if (!g_Config.bForceDisableInternetHighScores)
    {
        auto* pRec = new CMessageBoxRadioCtrl;
        m_pRecordsCtrl =
            add(pRec, pRec->Init(2, L + 160, T + 142, OPTIONSCMD_RECORDSOFF, OPTIONSCMD_RECORDSON,
                                 &g_Kel, "GAME_CHECKBOXES", 0, kFlags))
                ? pRec
                : nullptr;
        if (m_pRecordsCtrl)
            m_pRecordsCtrl->ExtendRectToRight(168);
    }
    auto* pAbout = new CMessageBoxButtonCtrl;
    add(pAbout, pAbout->Init(99, L + m_nBoxHalfWidth + 1, T + 163, GAMECMD_ABOUT, &g_Kel,
                             "GAME_BUTTONS_ABOUT", 0, kFlags));
    auto* pClear = new CMessageBoxButtonCtrl;
    add(pClear, pClear->Init(99, L + m_nBoxHalfWidth + 1, T + 208, GAMEBTN_RESETRECORDS, &g_Kel,
                             "GAME_BUTTONS_CLEARRECORDS", 0, kFlags));
    auto* pSound = new CMessageBoxSliderCtrl;
    m_pSoundSlider =
        add(pSound, pSound->Init(3, OPTIONSCMD_SOUNDPRESS, OPTIONSCMD_SOUNDMOVE,
                                 OPTIONSCMD_SOUNDRELEASE, &g_Kel, "GAME_SLIDERKNOB", L + 71,
                                 T + 282, L + 323, T + 282, SoundRow().nMin, SoundRow().nMax,
                                 SoundRow().Clamp(CSoundMgr::GetMasterVolume()), L + 197, T + 282,
                                 true, nullptr, 0, VEKGUI_HOVERHILITE))
            ? pSound
            : nullptr;
    auto* pMusic = new CMessageBoxSliderCtrl;
    m_pMusicSlider =
        add(pMusic,
            pMusic->Init(3, OPTIONSCMD_MUSICPRESS, OPTIONSCMD_MUSICMOVE, OPTIONSCMD_MUSICRELEASE,
                         &g_Kel, "GAME_SLIDERKNOB", L + 71, T + 352, L + 323, T + 352,
                         MusicRow().nMin, MusicRow().nMax, MusicRow().Clamp(g_Options.nMusicVolume),
                         L + 197, T + 352, true, nullptr, 0, VEKGUI_HOVERHILITE))
            ? pMusic
            : nullptr;
    GetGameSettings(false);
    return true;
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
        if (m_pSoundSlider)
            m_pSoundSlider->SetVal(m_Edits.nSound);
        if (m_pMusicSlider)
            m_pMusicSlider->SetVal(m_Edits.nMusic);
    }
    else if (!bRepaint)
    {
        m_Edits.nSound = m_Edits.nSoundAtEntry = SoundRow().Clamp(CSoundMgr::GetMasterVolume());
        m_Edits.nMusic = m_Edits.nMusicAtEntry = MusicRow().Clamp(g_Options.nMusicVolume);
        m_Edits.bTipsOn = !g_User.IsDisableTips();
        for (int i = 0; i < kNumFlags; ++i)
            if (Editable(i))
                m_Edits.abFlags[i] =
                    *GameOptions_Flag(kEditedFlags[i].pSection, kEditedFlags[i].pKey);
    }
    if (!bRepaint && m_pRecordsCtrl)
        m_pRecordsCtrl->SetState(m_Edits.abFlags[kRecordsOff] ? 1 : 0);
    m_bFullScreenAtEntry = g_Kel.IsValid() && g_Kel.IsFullScreen();
    if (!bResume)
        m_Edits.bFullScreen = m_bFullScreenAtEntry;
    if (m_pFullScreenCtrl)
        m_pFullScreenCtrl->SetState(m_Edits.bFullScreen ? 1 : 0);
}

void COptionsState::SetGameSettings()
{
    for (int i = 0; i < kNumFlags; ++i)
        if (Editable(i))
            *GameOptions_Flag(kEditedFlags[i].pSection, kEditedFlags[i].pKey) = m_Edits.abFlags[i];
    const bool bWasDisabled = g_User.IsDisableTips();
    g_User.SetDisableTips(!m_Edits.bTipsOn);
    if (bWasDisabled != g_User.IsDisableTips())
        g_User.ResetTipsFlags();
    if (m_Edits.nSound != m_Edits.nSoundAtEntry || m_Edits.nMusic != m_Edits.nMusicAtEntry)
        GameMgr_UpdateAudioVolumes(m_Edits.nSound, m_Edits.nMusic);
    if (m_Edits.bFullScreen != m_bFullScreenAtEntry)
        PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_TOGGLESCREEN, 0);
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
    for (int i = 0; i < kNumFlags; ++i)
        if (dwId == kEditedFlags[i].nOff || dwId == kEditedFlags[i].nOn)
        {
            const bool bOn = dwId == kEditedFlags[i].nOn;
            m_Edits.abFlags[i] = bOn;
            // Always and never download exclude each other.
            if (bOn && i == kAlwaysDownload)
                m_Edits.abFlags[kNeverDownload] = false;
            if (bOn && i == kNeverDownload)
                m_Edits.abFlags[kAlwaysDownload] = false;
            return true;
        }
    switch (dwId)
    {
    case OPTIONSCMD_FULLSCREENOFF: m_Edits.bFullScreen = false; return true;
    case OPTIONSCMD_FULLSCREENON: m_Edits.bFullScreen = true; return true;
    case OPTIONSCMD_TIPSOFF: m_Edits.bTipsOn = false; return true;
    case OPTIONSCMD_TIPSON: m_Edits.bTipsOn = true; return true;
    case OPTIONSCMD_SOUNDPRESS:
    case OPTIONSCMD_SOUNDMOVE:
        if (m_pSoundSlider)
            m_Edits.nSound = SoundRow().Clamp(m_pSoundSlider->GetVal());
        CSoundMgr::SetMasterVolume(m_Edits.nSound);
        if (dwId == OPTIONSCMD_SOUNDMOVE)
            PlayAt("GAME_TICK", m_Edits.nSound);
        return true;
    case OPTIONSCMD_SOUNDRELEASE: Sounds_Cheat(); return true;
    case OPTIONSCMD_MUSICPRESS:
    case OPTIONSCMD_MUSICMOVE:
        if (m_pMusicSlider)
            m_Edits.nMusic = MusicRow().Clamp(m_pMusicSlider->GetVal());
        SetMusicVolume(m_Edits.nMusic);
        if (dwId == OPTIONSCMD_MUSICMOVE)
            PlayAt("GAME_TICK", m_Edits.nMusic);
        return true;
    case OPTIONSCMD_MUSICRELEASE: return true;
    case MSGBOX_OK:
        SetGameSettings();
        g_GameMgr.WriteSettings();
        Close(MSGBOX_OK);
        return true;
    case MSGBOX_CANCEL:
        CSoundMgr::SetMasterVolume(m_Edits.nSoundAtEntry);
        SetMusicVolume(m_Edits.nMusicAtEntry);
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
