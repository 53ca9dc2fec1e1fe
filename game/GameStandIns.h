// Stand-ins for what later parts of the game build: the message-box state,
// the dialog shortcuts, the local score tables and the saved game. Each
// keeps its caller's place; the real piece replaces it.
#pragma once

// Formats a trace line and discards it (trace output is off).
void Vek_Trace(const char* pFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Stand-in for the message-box state: a native alert with the text of the
// key (or the raw text); the button stays 0.
void MsgBox_Do(int nBoxId, const char* pHeaderImage, const char* pTextKey, const char* pRawText,
               int nButton1, int nButton2);
int MsgBox_GetButtonPressed();

// Stand-ins for the dialog shortcuts.
void Dlg_DoAbout();
void Dlg_DoEmailCapture();
void Dlg_OnEmailCaptureExit(int nResult);
// Opens the link through the checked opener (no connection check yet); with
// bQuit the close request follows.
void Dlg_DoNetCheck(const char* pUrl, bool bQuit);
void Dlg_OnNetCheckExit(int nResult);
void Dlg_OnNoNetExit(int nResult);

// Stand-in for the local score tables.
void HighScores_ClearLocal();
// Stand-in for the saved game: nothing to continue yet.
bool LoadGame();
