// Full-screen transitions: the new picture in the work page of g_Kel is copied
// to the screen piece by piece, paced on the tick clock, with the sound
// effects advanced on each step. They block until the picture is up and
// return the number of steps run (0 for a duration of 0: nothing drawn).
#pragma once

#include "MacUtils/Win32/WinTypes.h"

// The picture the transitions cover.
#define FADES_WIDTH 1024
#define FADES_HEIGHT 768

// One of the seven transitions at random (the checker in 40 x 30 cells).
int Fades_DoRandomTransition(DWORD dwMs);
// A rectangle growing from the centre.
int Fades_DoAllOutTransition(DWORD dwMs);
// A frame closing in from the four edges; its second half only waits.
int Fades_DoAllInTransition(DWORD dwMs);
// A vertical band growing from the centre column.
int Fades_DoSideOutTransition(DWORD dwMs);
// Columns from the left and right edges toward the centre.
int Fades_DoSideInTransition(DWORD dwMs);
// Rows from the top and bottom edges toward the middle.
int Fades_DoIntoMiddleTransition(DWORD dwMs);
// A horizontal band growing from the middle row.
int Fades_DoMiddleOutTransition(DWORD dwMs);
// Cells of w x h in random order, each once, evenly from 100 ms on; returns
// the cells copied.
int Fades_DoCheckerTransition(int nCellWidth, int nCellHeight, DWORD dwMs);

// Paces one step of dwStepMs, then advances the sound effects. Within a
// transition, steps that run behind its schedule do not wait.
void Fades_UpdateSyncTime(DWORD dwStepMs);
// The inclusive rectangle of the work page to the screen, clipped to the
// picture; nothing when it is empty or a page is missing.
void Fades_DrawWorkToView2(int nLeft, int nTop, int nRight, int nBottom);
void Fades_DrawWorkToView(int x, int y, int nWidth, int nHeight);
// Dormant (no caller).
// A rectangle of the back page onto the work page.
void Fades_DrawBackToWork(int x, int y, int nWidth, int nHeight);

// The veil: a black picture over every sprite of the engine that darkens
// the screen over dwMs and stays, so that a screen being left shows nothing
// more of itself; the next screen's transition starts from black. Adding it
// again restarts nothing. Removal is at once.
#define FADES_VEIL_ID 6801
#define FADES_VEIL_DEPTH 9900
// How long it darkens when nothing else sets it.
#define FADES_VEIL_MS 300
bool Fades_AddVeil(DWORD dwMs);
void Fades_RemoveVeil();
bool Fades_ExistVeil();
// The veil is up and opaque.
bool Fades_IsVeilDark();

// Told of each rectangle copied to the screen (right and bottom exclusive)
// and of each step paced or cell drawn; the tools' transition log. A
// transition that draws begins before its first copy and ends once its
// last picture is shown.
class CFadesListener
{
public:
    virtual ~CFadesListener() {}
    virtual void OnFadeBegin() {}
    virtual void OnFadeCopy(const RECT& rc) = 0;
    virtual void OnFadeStep() = 0;
    virtual void OnFadeEnd() {}
};
// Null stops telling.
void Fades_SetListener(CFadesListener* pListener);
