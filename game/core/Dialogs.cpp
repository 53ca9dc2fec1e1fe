/*
 * Opens the game's message boxes and carries two longer exchanges through them: a web link behind
 * a connection check, and the e-mail capture with its post. The shortcuts look up or take their
 * texts and go through one helper to CMessageBoxState. The exchanges are split into a call that
 * opens a dialog and an exit function that takes its answer, so what must survive in between lives
 * in s_NetCheck and g_EmailCapture. The last functions bypass the game's boxes and use the
 * platform's own alert.
 */
#include "game/core/Dialogs.h"

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsSettings.h"
#include "cpp/UtilsText.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/GameOptions.h"
#include "game/core/MessageBoxState.h"
#include "game/core/StateMgr.h"
#include "lib/VekNet/VekServerPost.h"
#include "platform/window/PlatWindow.h"

EmailCapture g_EmailCapture;

namespace
{

// The link waiting for the connection check, and whether a check passed
// (it holds for the run): cleared at once by Dlg_ResetNetCheck.
struct NetCheck
{
    // Copied rather than pointed to, because the answer to the check arrives in a later call,
    // after the caller's text may be gone.
    char sUrl[256] = "";
    bool bExitAfterLaunch = false;
    bool bAlreadyCheckedAndPassed = false;
} s_NetCheck;

const char* const kGameName = "Tovarra: The Heritage Era";

// The longest looked-up texts of the shortcuts.
const int kTitleMax = 254;
const int kBodyMax = 2046;
const int kLongBodyMax = 4094;

// A looked-up text held on the stack for the length of one shortcut. nMax counts characters
// without the terminator and must not exceed kLongBodyMax, the size the buffer is built for; a
// missing key gives the empty text.
struct Text
{
    char sz[kLongBodyMax + 1];
    Text(const char* pKey, int nMax)
    {
        sz[0] = 0;
        VekInfoLoadString(pKey, sz, nMax + 1, "");
    }
};

// Shared end of the shortcuts, fixing the arguments they do not vary. With bTitleIsImage the title
// is the name of a header image, otherwise it is the text itself. Shortcuts with a single button
// pass 0 for b2.
void Open(int nID, const char* pTitle, bool bTitleIsImage, const char* pBody, int b1, int b2,
          int nBodySize, bool bDarken)
{
    CMessageBoxState::Do(nID, pTitle, pBody, b1, b2, 0, 0, bTitleIsImage, nBodySize, bDarken, 1,
                         17);
}

void OpenWaitingLink()
{
    // Set before the launch, so the check counts as passed for the run even when the browser
    // cannot be started. The game is asked to close only after a successful launch; a failure
    // shows a notice and leaves it running.
    s_NetCheck.bAlreadyCheckedAndPassed = true;
    if (!Utils_BrowseWeb(s_NetCheck.sUrl))
        Dlg_DoVkfMessage("VIS_ERROR_CANTLAUNCHWEBLINK", false, GAMEBOX_NOTICE);
    else if (s_NetCheck.bExitAfterLaunch)
        PostMessageTVR5(g_hWnd, WM_CLOSE, 0, 0);
}

} // namespace

void Dlg_DoVkfYesNoWithTitleImage(const char* pTitleImage, const char* pBodyKey, bool bDarken,
                                  int nID)
{
    Text body(pBodyKey, kBodyMax);
    Open(nID, pTitleImage, true, body.sz, MSGBOX_YES, MSGBOX_NO, 16, bDarken);
}

void Dlg_DoVkfYesNoWithTitle(const char* pTitleKey, const char* pBodyKey, bool bDarken, int nID)
{
    Text title(pTitleKey, kTitleMax), body(pBodyKey, kBodyMax);
    Open(nID, title.sz, false, body.sz, MSGBOX_YES, MSGBOX_NO, 16, bDarken);
}

void Dlg_DoRawYesNoWithTitleImage(const char* pTitleImage, const char* pBody, bool bDarken, int nID)
{
    Open(nID, pTitleImage, true, pBody, MSGBOX_YES, MSGBOX_NO, 16, bDarken);
}

void Dlg_DoRawYesNoWithTitle(const char* pTitle, const char* pBody, bool bDarken, int nID)
{
    Open(nID, pTitle, false, pBody, MSGBOX_YES, MSGBOX_NO, 16, bDarken);
}

void Dlg_DoRawYesNo(const char* pBody, bool bDarken, int nID)
{
    Open(nID, DLG_DEFAULT_HEADER, true, pBody, MSGBOX_YES, MSGBOX_NO, 16, bDarken);
}

void Dlg_DoRawMessage(const char* pBody, bool bDarken, int nID)
{
    if (pBody)
        Open(nID, DLG_DEFAULT_HEADER, true, pBody, MSGBOX_OK, 0, 16, bDarken);
}

void Dlg_DoVkfYesNoWithCustomButtons(const char* pBodyKey, bool bDarken, int nID, int nButton1,
                                     int nButton2, int nBodySize)
{
    Text body(pBodyKey, kLongBodyMax);
    Open(nID, DLG_DEFAULT_HEADER, true, body.sz, nButton1, nButton2, nBodySize, bDarken);
}

void Dlg_DoVkfYesNo(const char* pBodyKey, bool bDarken, int nID)
{
    Text body(pBodyKey, kLongBodyMax);
    Open(nID, DLG_DEFAULT_HEADER, true, body.sz, MSGBOX_YES, MSGBOX_NO, 16, bDarken);
}

void Dlg_DoVkfMessageWithTitleImage(const char* pTitleImage, const char* pBodyKey, bool bDarken,
                                    int nID)
{
    Text body(pBodyKey, kBodyMax);
    // Must come before Open, which creates the box; the yes/no shortcuts do not make this call.
    CMessageBoxState::SetDontUpperCaseBodyText();
    Open(nID, pTitleImage, true, body.sz, MSGBOX_OK, 0, 16, bDarken);
}

void Dlg_DoVkfMessageWithTitleAndSize(const char* pTitleKey, const char* pBodyKey, int nBodySize,
                                      bool bDarken, int nID)
{
    Text title(pTitleKey, kTitleMax), body(pBodyKey, kBodyMax);
    CMessageBoxState::SetDontUpperCaseBodyText();
    Open(nID, title.sz, false, body.sz, MSGBOX_OK, 0, nBodySize, bDarken);
}

void Dlg_DoVkfMessageWithTitle(const char* pTitleKey, const char* pBodyKey, bool bDarken, int nID)
{
    Dlg_DoVkfMessageWithTitleAndSize(pTitleKey, pBodyKey, 16, bDarken, nID);
}

void Dlg_DoVkfMessage(const char* pBodyKey, bool bDarken, int nID)
{
    Text body(pBodyKey, kLongBodyMax);
    CMessageBoxState::SetDontUpperCaseBodyText();
    Open(nID, DLG_DEFAULT_HEADER, true, body.sz, MSGBOX_OK, 0, 16, bDarken);
}

// ---- About ------------------------------------------------------------------

int Dlg_FormatAbout(char* pDest, size_t nDestSize, const char* pFormat, const char* pVersion)
{
    if (!pDest || nDestSize == 0)
        return 0;
    // Emptied before the format is tested, so a null format still leaves a terminated text.
    pDest[0] = 0;
    if (!pFormat)
        return 0;
    // One string or none; any other conversion refuses the text.
    int n = Vek_Format(pDest, nDestSize, pFormat, pVersion ? pVersion : "");
    if (n < 0)
        return 0;
    // The formatter's result can exceed what fits, so it is limited to the characters stored: with
    // a size of 10, a result of 25 returns 9.
    return n < (int)nDestSize ? n : (int)nDestSize - 1;
}

void Dlg_DoAbout()
{
    // Static buffers keep about 6 KB off the stack; each call overwrites both.
    static char s_szFormat[3023];
    static char s_szText[3023];
    VekInfoLoadString("MSG_ABOUT", s_szFormat, (int)sizeof(s_szFormat), "");
    Dlg_FormatAbout(s_szText, sizeof(s_szText), s_szFormat, g_Config.sVersionString);
    CMessageBoxState::Do(GAMEBOX_NOTICE, "", s_szText, MSGBOX_OK, 0, 0, 0, false, 12, true, 2, 16);
}

// ---- Links after the connection check -------------------------------------

const char* Dlg_GetNetCheckUrl()
{
    return s_NetCheck.sUrl;
}

void Dlg_ResetNetCheck()
{
    s_NetCheck = {};
}

void Dlg_DoNetCheck(const char* pUrl, bool bExitAfterLaunch)
{
    // An empty request returns before anything is stored, so a link already waiting stays in
    // place.
    if (!pUrl || !*pUrl)
        return;
    Vek_StrCopy(s_NetCheck.sUrl, sizeof(s_NetCheck.sUrl), pUrl);
    s_NetCheck.bExitAfterLaunch = bExitAfterLaunch;
    // When no check is needed, the exit function is called directly with the answer a passed check
    // would give, so both ways open the link through the same code.
    if (g_Options.bAlwaysNetConnected || s_NetCheck.bAlreadyCheckedAndPassed)
        Dlg_OnNetCheckExit(MSGBOX_OK);
    else
        CMessageBoxState::PushDialog(NETCHECK_STATE_ID, true);
}

void Dlg_OnNetCheckExit(int nResult)
{
    if (nResult == MSGBOX_OK)
        OpenWaitingLink();
    else
    {
        Sleep(100);
        Dlg_DoNoNet();
    }
    // Cleared last, because OpenWaitingLink reads it; the wish to close the game thus belongs to
    // one request and does not carry over to the next link.
    s_NetCheck.bExitAfterLaunch = false;
}

// False when no link waits or the dialog could not be pushed. With the always-connected option it
// returns true without opening anything.
bool Dlg_DoNoNet()
{
    if (!s_NetCheck.sUrl[0])
        return false;
    if (g_Options.bAlwaysNetConnected)
        return true;
    return CMessageBoxState::PushDialog(NONET_STATE_ID, false);
}

void Dlg_OnNoNetExit(int nButton)
{
    // Either button opens the stored link without another check, and OpenWaitingLink then marks
    // the check as passed.
    if (s_NetCheck.sUrl[0] && (nButton == MSGBOX_OK || nButton == MSGBOX_YES))
        OpenWaitingLink();
}

// ---- E-mail capture ---------------------------------------------------------

void Dlg_EncodeFormValue(const char* pText, char* pOut, size_t nOutSize)
{
    static const char kHex[] = "0123456789ABCDEF";
    if (!pOut || nOutSize == 0)
        return;
    size_t n = 0;
    // Read as unsigned bytes: with a signed char, values from 128 up would be negative and give a
    // wrong index into kHex. The byte 0xC3 becomes %C3, a blank becomes %20.
    for (const unsigned char* p = (const unsigned char*)(pText ? pText : ""); *p; ++p)
    {
        const bool bPlain = *p > 32 && *p < 127 && *p != '&' && *p != '=' && *p != '+' && *p != '%';
        const size_t nNeed = bPlain ? 1 : 3;
        // Using >= keeps one byte for the terminator. An encoded byte needs an output of at least
        // 4: with a size of 3 the loop stops at once and the result is empty.
        if (n + nNeed >= nOutSize)
            break;
        if (bPlain)
            pOut[n++] = (char)*p;
        else
        {
            pOut[n++] = '%';
            pOut[n++] = kHex[*p >> 4];
            pOut[n++] = kHex[*p & 15];
        }
    }
    pOut[n] = 0;
}

void Dlg_DoEmailCapture()
{
    if (!g_Config.bDoEmailCapture)
        return;
    // Recorded only when the dialog really opened.
    if (CMessageBoxState::PushDialog(EMAILCAPTURE_STATE_ID, true))
        g_EmailCapture.bDidDialog = true;
}

void Dlg_OnEmailCaptureExit(int nButton)
{
    // One successful post per run is enough; any button but submit, or an empty address, sends
    // nothing.
    if (g_EmailCapture.bPosted || nButton != MSGBOX_SUBMIT || !g_EmailCapture.sEmail[0])
        return;
    // The post's form comes from data: one "%s" for the address, nothing else.
    // The address goes in percent-encoded, so it cannot add form fields.
    char szAddress[3 * sizeof(g_EmailCapture.sEmail)];
    // The buffer takes the worst case: 255 characters at three bytes each and the terminator make
    // 766 of its 768 bytes, so the address is never cut here.
    Dlg_EncodeFormValue(g_EmailCapture.sEmail, szAddress, sizeof(szAddress));
    char szPost[1024];
    if (Vek_Format(szPost, sizeof(szPost), g_Config.sEmailPostString, (const char*)szAddress) < 0)
        return;
    plat::SetCursorShape(plat::kCursorWatch);
    const bool bQueued = g_Config.bRedundantEmailPost
                             ? g_VekServerPost.Post(g_Config.sEmailServer, g_Config.sEmailFile,
                                                    szPost, 0, nullptr, 0, nullptr, 0, 180, 3, 60)
                             : g_VekServerPost.Post(g_Config.sEmailServer, g_Config.sEmailFile,
                                                    szPost, 15, nullptr, 0, nullptr, 0, 60, 1, 60);
    // Set only when the post was queued, so after a failure a later submit can try again.
    if (bQueued)
        g_EmailCapture.bPosted = true;
    plat::SetCursorShape(plat::kCursorArrow);
}

void Dlg_DoMoreGames(bool)
{
    CMessageBoxState::PushDialog(MOREGAMES_STATE_ID, true);
}

// ---- Alerts -----------------------------------------------------------------

int Dlg_DoMessageBox(const char* pText, const char* pCaption, HWND hParent, UINT nType)
{
    return MessageBox(hParent, pText, pCaption, nType);
}

int Dlg_AskYesNoQuestion(const char* pText, const char* pCaption, HWND hParent)
{
    return MessageBox(hParent, pText, pCaption, MB_YESNO | MB_ICONQUESTION);
}

int Dlg_DoVkfMessageBox(const char* pTextKey, const char* pCaptionKey, HWND hParent, UINT nType)
{
    char szText[510], szCaption[126];
    VekInfoLoadString(pTextKey, szText, (int)sizeof(szText), "");
    VekInfoLoadString(pCaptionKey, szCaption, (int)sizeof(szCaption), kGameName);
    return MessageBox(hParent, szText, szCaption, nType);
}
