// Stand-ins for what later parts of the game build: the message-box state,
// the dialog shortcuts, the local score tables, the current profile and the
// play state. Each keeps its caller's place; the real piece replaces it.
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
// Stand-in for the current profile: its identifier, none yet.
const char* Profile_GetCurrentGuid();

// Stand-in for the play state: what the saved game needs of it.
class CPlayState
{
public:
    virtual ~CPlayState() {}
    // Writes the record chain from pBuffer on; the position behind it, or
    // null.
    virtual unsigned char* Save(unsigned char* pBuffer) = 0;
};
// Null while no game is played.
extern CPlayState* g_pPlayState;
