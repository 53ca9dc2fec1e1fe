// The game's calls into the sprite engine g_Kel at start-up, per frame and at
// shut-down, each counting what reaches the view page (tools watch it).
#pragma once

#include <cstdint>
#include <vector>

#include "MacUtils/Win32/WinTypes.h"

class CRezDir;
class CRezItm;

bool GameKel_Init(HWND hWnd, int nWidth, int nHeight, int nDepth, DWORD dwFlags);
void GameKel_Term();
void GameKel_SetRestorationHandler(bool (*pfn)());
void GameKel_SetMasterVolume(int nVolume);
void GameKel_SoundOff();
// What the options keep of the engine: whether it runs, its sound switch and
// its effects (master) volume.
struct OptionsEngineState GameKel_OptionsState();
// Logs the sound device's name and switches frequency control off as asked.
void GameKel_LogSoundDevice(bool bDisableFreqControl);
int GameKel_AddSounds(CRezDir* pDir, const char* pPrefix, const char* pSeparator);
bool GameKel_SetPrimaryFormatFromFirstSound();
void GameKel_PlaySound(const char* pName);

// Hides the system cursor (full screen), or shows the arrow.
void Vek_ForceHideCursor();
void Vek_ForceShowCursor();

bool GameKel_IsDrawOK();
// A picture item or a loose file into a page: 2 the back page, others the
// work page.
bool GameKel_LoadPage(CRezItm* pItem, int nPage);
bool GameKel_LoadPageFile(const char* pPath, int nPage);
void GameKel_CopyBackToWork();
// Shows the work page on the view page.
void GameKel_UpdateView();
// Shows the work page, then copies the back page over it.
bool GameKel_FullSwap();
// Fills a rectangle of the work page (right and bottom exclusive).
bool GameKel_FillWork(int nLeft, int nTop, int nRight, int nBottom, DWORD dwColour);
int GameKel_GetViewDepth();
// The desktop's bits per pixel (the drawing back end's screen).
int GameKel_GetDesktopDepth();
// Clears every page to the colour and shows them.
void GameKel_DisplayClearPages(DWORD dwColour);

// Called after each presented picture (tools).
extern void (*g_pfnGamePresented)(void* pUser);
extern void* g_pGamePresentedUser;
// The view page as rows of 4 bytes a pixel; false without one.
bool GameKel_ReadView(std::vector<uint8_t>& px, int* pWidth, int* pHeight);
