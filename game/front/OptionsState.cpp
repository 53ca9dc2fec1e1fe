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

int Clamp(int n)
{
    return n < 0 ? 0 : (n > 100 ? 100 : n);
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

// What the dialog was editing when it gave way to the About box; it comes
// back with these when the box closes.
struct Resume
{
    bool bValid = false;
    int nSoundAtEntry = 100, nMusicAtEntry = 100;
    int nSound = 100, nMusic = 100;
    bool bAlwaysConnected = false, bRecordsOff = false, bFullScreen = false, bTipsOn = true;
    bool bAlwaysDownload = false, bNeverDownload = false;
} s_Resume;

} // namespace

void GameMgr_UpdateAudioVolumes(int nEffects, int nMusic)
{
    UpdateAudioVolumes(nEffects, nMusic);
    CSoundMgr::SetMasterVolume(Clamp(nEffects));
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
    m_nSoundVolumeAtEntry = m_nMusicVolumeAtEntry = 100;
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
    m_pSoundSlider = add(pSound, pSound->Init(3, OPTIONSCMD_SOUNDPRESS, OPTIONSCMD_SOUNDMOVE,
                                              OPTIONSCMD_SOUNDRELEASE, &g_Kel, "GAME_SLIDERKNOB",
                                              L + 71, T + 282, L + 323, T + 282, 0, 100,
                                              Clamp(CSoundMgr::GetMasterVolume()), L + 197, T + 282,
                                              true, nullptr, 0, VEKGUI_HOVERHILITE))
                         ? pSound
                         : nullptr;
    auto* pMusic = new CMessageBoxSliderCtrl;
    m_pMusicSlider =
        add(pMusic, pMusic->Init(3, OPTIONSCMD_MUSICPRESS, OPTIONSCMD_MUSICMOVE,
                                 OPTIONSCMD_MUSICRELEASE, &g_Kel, "GAME_SLIDERKNOB", L + 71,
                                 T + 352, L + 323, T + 352, 0, 100, Clamp(g_Options.nMusicVolume),
                                 L + 197, T + 352, true, nullptr, 0, VEKGUI_HOVERHILITE))
            ? pMusic
            : nullptr;
    GetGameSettings(false);
    return true;
}

void COptionsState::GetGameSettings(bool bRepaint)
{
    if (!bRepaint && s_Resume.bValid)
    {
        // Back from the About box: the edits go on, the knobs where they were
        // left (the volumes heard are still theirs).
        s_Resume.bValid = false;
        m_nSoundVolume = s_Resume.nSound;
        m_nMusicVolume = s_Resume.nMusic;
        if (m_pSoundSlider)
            m_pSoundSlider->SetVal(m_nSoundVolume);
        if (m_pMusicSlider)
            m_pMusicSlider->SetVal(m_nMusicVolume);
        m_nSoundVolumeAtEntry = s_Resume.nSoundAtEntry;
        m_nMusicVolumeAtEntry = s_Resume.nMusicAtEntry;
        m_bAlwaysConnected = s_Resume.bAlwaysConnected;
        m_bAlwaysDownload = s_Resume.bAlwaysDownload;
        m_bNeverDownload = s_Resume.bNeverDownload;
        m_bTipsOn = s_Resume.bTipsOn;
        m_bRecordsOff = s_Resume.bRecordsOff;
        if (m_pRecordsCtrl)
            m_pRecordsCtrl->SetState(m_bRecordsOff ? 1 : 0);
        m_bFullScreenAtEntry = g_Kel.IsValid() && g_Kel.IsFullScreen();
        m_bFullScreen = s_Resume.bFullScreen;
        if (m_pFullScreenCtrl)
            m_pFullScreenCtrl->SetState(m_bFullScreen ? 1 : 0);
        return;
    }
    if (!bRepaint)
    {
        m_nSoundVolume = m_nSoundVolumeAtEntry = Clamp(CSoundMgr::GetMasterVolume());
        m_nMusicVolume = m_nMusicVolumeAtEntry = Clamp(g_Options.nMusicVolume);
        m_bAlwaysConnected = g_Options.bAlwaysNetConnected;
        m_bAlwaysDownload = g_Options.bAlwaysDownload;
        m_bNeverDownload = g_Options.bNeverDownload;
        m_bTipsOn = !g_User.IsDisableTips();
        if (!g_Config.bForceDisableInternetHighScores)
        {
            m_bRecordsOff = g_Options.bDisableRecordsServerCommunications;
            if (m_pRecordsCtrl)
                m_pRecordsCtrl->SetState(m_bRecordsOff ? 1 : 0);
        }
    }
    m_bFullScreenAtEntry = m_bFullScreen = g_Kel.IsValid() && g_Kel.IsFullScreen();
    if (m_pFullScreenCtrl)
        m_pFullScreenCtrl->SetState(m_bFullScreen ? 1 : 0);
}

void COptionsState::SetGameSettings()
{
    g_Options.bAlwaysNetConnected = m_bAlwaysConnected;
    if (!g_Config.bForceDisableInternetHighScores)
        g_Options.bDisableRecordsServerCommunications = m_bRecordsOff;
    g_Options.bAlwaysDownload = m_bAlwaysDownload;
    g_Options.bNeverDownload = m_bNeverDownload;
    const bool bWasDisabled = g_User.IsDisableTips();
    g_User.SetDisableTips(!m_bTipsOn);
    if (bWasDisabled != g_User.IsDisableTips())
        g_User.ResetTipsFlags();
    if (m_nSoundVolume != m_nSoundVolumeAtEntry || m_nMusicVolume != m_nMusicVolumeAtEntry)
        GameMgr_UpdateAudioVolumes(m_nSoundVolume, m_nMusicVolume);
    if (m_bFullScreen != m_bFullScreenAtEntry)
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
    {
        s_Resume.nSound = m_nSoundVolume;
        s_Resume.nMusic = m_nMusicVolume;
        s_Resume.nSoundAtEntry = m_nSoundVolumeAtEntry;
        s_Resume.nMusicAtEntry = m_nMusicVolumeAtEntry;
        s_Resume.bAlwaysConnected = m_bAlwaysConnected;
        s_Resume.bRecordsOff = m_bRecordsOff;
        s_Resume.bFullScreen = m_bFullScreen;
        s_Resume.bTipsOn = m_bTipsOn;
        s_Resume.bAlwaysDownload = m_bAlwaysDownload;
        s_Resume.bNeverDownload = m_bNeverDownload;
    }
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
    switch (dwId)
    {
    case OPTIONSCMD_FULLSCREENOFF: m_bFullScreen = false; return true;
    case OPTIONSCMD_FULLSCREENON: m_bFullScreen = true; return true;
    case OPTIONSCMD_RECORDSON: m_bRecordsOff = true; return true;
    case OPTIONSCMD_RECORDSOFF: m_bRecordsOff = false; return true;
    case OPTIONSCMD_CONNECTEDOFF: m_bAlwaysConnected = false; return true;
    case OPTIONSCMD_CONNECTEDON: m_bAlwaysConnected = true; return true;
    case OPTIONSCMD_TIPSOFF: m_bTipsOn = false; return true;
    case OPTIONSCMD_TIPSON: m_bTipsOn = true; return true;
    case OPTIONSCMD_ALWAYSDOWNLOADOFF: m_bAlwaysDownload = false; return true;
    case OPTIONSCMD_ALWAYSDOWNLOADON:
        m_bAlwaysDownload = true;
        m_bNeverDownload = false;
        return true;
    case OPTIONSCMD_NEVERDOWNLOADOFF: m_bNeverDownload = false; return true;
    case OPTIONSCMD_NEVERDOWNLOADON:
        m_bNeverDownload = true;
        m_bAlwaysDownload = false;
        return true;
    case OPTIONSCMD_SOUNDPRESS:
    case OPTIONSCMD_SOUNDMOVE:
        if (m_pSoundSlider)
            m_nSoundVolume = Clamp(m_pSoundSlider->GetVal());
        CSoundMgr::SetMasterVolume(m_nSoundVolume);
        if (dwId == OPTIONSCMD_SOUNDMOVE)
            PlayAt("GAME_TICK", m_nSoundVolume);
        return true;
    case OPTIONSCMD_SOUNDRELEASE: Sounds_Cheat(); return true;
    case OPTIONSCMD_MUSICPRESS:
    case OPTIONSCMD_MUSICMOVE:
        if (m_pMusicSlider)
            m_nMusicVolume = Clamp(m_pMusicSlider->GetVal());
        SetMusicVolume(m_nMusicVolume);
        if (dwId == OPTIONSCMD_MUSICMOVE)
            PlayAt("GAME_TICK", m_nMusicVolume);
        return true;
    case OPTIONSCMD_MUSICRELEASE: return true;
    case MSGBOX_OK:
        SetGameSettings();
        g_GameMgr.WriteSettings();
        Close(MSGBOX_OK);
        return true;
    case MSGBOX_CANCEL:
        CSoundMgr::SetMasterVolume(m_nSoundVolumeAtEntry);
        SetMusicVolume(m_nMusicVolumeAtEntry);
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
