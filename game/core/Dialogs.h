// The dialog shortcuts: the generic message box with a fixed choice of
// buttons and of title and body sources (text keys, raw texts, header
// images), the About box, opening a web link after the connection check,
// the e-mail capture and its post; and the platform's alerts.
#pragma once

#include <cstddef>

#include "MacUtils/Win32/WinTypes.h"

#define DLG_DEFAULT_HEADER "GAME_MESSAGEBOXHEADERS_DEFAULT"

void Dlg_DoVkfYesNoWithTitleImage(const char* pTitleImage, const char* pBodyKey, bool bDarken,
                                  int nID);
void Dlg_DoVkfYesNoWithTitle(const char* pTitleKey, const char* pBodyKey, bool bDarken, int nID);
void Dlg_DoRawYesNoWithTitleImage(const char* pTitleImage, const char* pBody, bool bDarken,
                                  int nID);
// Dormant (no caller).
void Dlg_DoRawYesNoWithTitle(const char* pTitle, const char* pBody, bool bDarken, int nID);
// Dormant (no caller).
void Dlg_DoRawYesNo(const char* pBody, bool bDarken, int nID);
// Nothing opens for a null body.
void Dlg_DoRawMessage(const char* pBody, bool bDarken, int nID);
// Dormant (no caller).
void Dlg_DoVkfYesNoWithCustomButtons(const char* pBodyKey, bool bDarken, int nID, int nButton1,
                                     int nButton2, int nBodySize);
void Dlg_DoVkfYesNo(const char* pBodyKey, bool bDarken, int nID);
void Dlg_DoVkfMessageWithTitleImage(const char* pTitleImage, const char* pBodyKey, bool bDarken,
                                    int nID);
void Dlg_DoVkfMessageWithTitleAndSize(const char* pTitleKey, const char* pBodyKey, int nBodySize,
                                      bool bDarken, int nID);
void Dlg_DoVkfMessageWithTitle(const char* pTitleKey, const char* pBodyKey, bool bDarken, int nID);
void Dlg_DoVkfMessage(const char* pBodyKey, bool bDarken, int nID);

// "MSG_ABOUT" with the version in its one "%s", in two columns (frame 2).
void Dlg_DoAbout();
// The About text: the format (from data) checked to hold at most one "%s"
// and nothing else; the empty text when it does not. Its length.
int Dlg_FormatAbout(char* pDest, size_t nDestSize, const char* pFormat, const char* pVersion);

// Opens the link after the connection check; with bExitAfterLaunch the game
// closes once it is open.
void Dlg_DoNetCheck(const char* pUrl, bool bExitAfterLaunch);
// MSGBOX_OK: the check passed; anything else: the no-connection prompt.
void Dlg_OnNetCheckExit(int nResult);
bool Dlg_DoNoNet();
void Dlg_OnNoNetExit(int nButton);
// The link waiting for the check ("" when none).
const char* Dlg_GetNetCheckUrl();
// The run's state of the check (tests).
void Dlg_ResetNetCheck();

// A form value with '&', '=', '+', '%', the blank and every byte outside
// printable ASCII percent-encoded (%XX); cut, never split, to fit.
void Dlg_EncodeFormValue(const char* pText, char* pOut, size_t nOutSize);
void Dlg_DoEmailCapture();
void Dlg_OnEmailCaptureExit(int nButton);
// Dormant (no caller).
void Dlg_DoMoreGames(bool bUnused);

// The platform's alert (texts cut at 255 bytes on a character boundary).
int Dlg_DoMessageBox(const char* pText, const char* pCaption, HWND hParent, UINT nType);
// IDYES or IDNO.
int Dlg_AskYesNoQuestion(const char* pText, const char* pCaption, HWND hParent);
// Dormant (no caller).
// Texts of the keys; the caption defaults to the game's name.
int Dlg_DoVkfMessageBox(const char* pTextKey, const char* pCaptionKey, HWND hParent, UINT nType);

// The player's e-mail address and whether it was posted or the dialog shown:
// the settings keep them, for the run.
struct EmailCapture
{
    char sEmail[256] = "";
    bool bPosted = false;
    bool bDidDialog = false;
};
extern EmailCapture g_EmailCapture;
