// Score effects: splashes scattered over or laid out across a rectangle,
// numbers whose digits fade in and float up, single images that glide to a
// destination while fading, and a counter whose changed digits spin. All
// sprites go to the game's engine g_Kel.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

class CDynamic;
class CKel;

// Sprite ids and depth of the effects.
#define SCORE_SPLASH_ID 2401
#define SCORE_SPLASH_Z 1990
#define SCORE_ITEM_ID 504
#define SCORE_DIGIT_ID 502
#define SCORE_DIGIT_Z 1000
#define SCORE_DIGIT_PITCH 31
// The counter's text buffer (its logic's m_pData1).
#define SCORE_NUMBER_TEXT 32

// Count splashes ("GAME_SPLASH", or the green set) at random points of the
// area, each after a random delay; the count made (count itself below 1).
int Score_AddRandomRectangleSplash(RECT& rArea, int nCount, int nMinDelay, int nMaxDelay);
int Score_AddRandomRectangleSplash_Green(RECT& rArea, int nCount, int nMinDelay, int nMaxDelay);
// A grid of splashes from corner to corner (one row or column: the middle);
// the number of rows made, 0 for rows or columns below 1.
int Score_AddRectangleSplash(RECT& rArea, int nRows, int nColumns);

// An image that fades in, then fades out rising to nEndY.
bool Score_AddAlphaUpItem(int x, int y, int z, const char* pSetName, int nIndex, int nEndY,
                          DWORD dwStart, DWORD dwEnd);
// An image that glides to (nDestX, nDestY) while fading out.
bool Score_AddAlphaDestItem(int x, int y, int z, const char* pSetName, int nIndex, int nDestX,
                            int nDestY, DWORD dwStart, DWORD dwEnd);
// The value's characters as floating items centred on x (images 0-9, 12 "$"
// and 13 the minus of a negative money value); false when the set or its
// first image is missing.
bool Score_AddAlphaUpNumber(int x, int y, int z, const char* pSetName, int nValue, int nEndY,
                            DWORD dwStart, DWORD dwEnd, bool bMoney);

int ScoreNumberLogic(CDynamic* pObj);
int ScoreDigitLogic(CDynamic* pObj);
int ScoreAlphaDestLogic(CDynamic* pObj);
int ScoreAlphaOutLogic(CDynamic* pObj);

// The game leaves the four score logics out of its table: runs that want
// them register them with their engine here.
void ScoreSplash_AddLogics(CKel* pKel);
