#include "game/GameStandIns.h"

#include <cstdarg>
#include <cstdio>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsSettings.h"
#include "cpp/UtilsText.h"
#include "game/GameMgr.h"

void Vek_Trace(const char* pFormat, ...)
{
    char szBuf[1024];
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(szBuf, sizeof(szBuf), pFormat, args);
    va_end(args);
}

void MsgBox_Do(int, const char*, const char* pTextKey, const char* pRawText, int, int)
{
    char szText[1024] = "";
    if (pRawText)
        Vek_StrCopy(szText, sizeof(szText), pRawText);
    else if (pTextKey)
        VekInfoLoadString(pTextKey, szText, (int)sizeof(szText), "");
    MessageBox(g_hWnd, szText, "Tovarra 5 - The Heritage Era", MB_OK);
}

int MsgBox_GetButtonPressed()
{
    return 0;
}

void Dlg_DoAbout() {}
void Dlg_DoEmailCapture() {}
void Dlg_OnEmailCaptureExit(int) {}

void Dlg_DoNetCheck(const char* pUrl, bool bQuit)
{
    if (pUrl && *pUrl)
        Utils_BrowseWeb(pUrl);
    if (bQuit)
        PostMessageTVR5(g_hWnd, WM_CLOSE, 0, 0);
}

void Dlg_OnNetCheckExit(int) {}
void Dlg_OnNoNetExit(int) {}
void HighScores_ClearLocal() {}

const char* Profile_GetCurrentGuid()
{
    return nullptr;
}

CPlayState* g_pPlayState = nullptr;
