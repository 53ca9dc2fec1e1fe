// Value codecs, profile texts of flags and numbers, version texts, checks,
// timers, rectangles and the hand-over to the local score tables.
#pragma once

#include <cstdint>

#include "MacUtils/Win32/WinGeometry.h"
#include "MacUtils/Win32/WinTypes.h"

// Tick count up to which the play screen ignores clicks.
extern DWORD g_dwIgnoreClickTime;
extern DWORD g_dwTimedSectionStart;

// Two numbers in one saved word: each clamped to -32767..32767; bit 31 and bits
// 0-14 hold a, bit 30 and bits 15-29 hold b (0 and -1 of b exchanged when a is
// negative).
int Utils_CombineInts(int a, int b);
void Utils_UnCombineInts(int nWord, int* pA, int* pB);

// "1"/"0" per flag; the text, or null for a null text.
char* Utils_FillStringWithBoolArray(char* pText, const bool* pFlags, int nCount);
// Flag i is true unless character i is "0"; a shorter text stops at its end and
// leaves the rest false. Returns the count (0 for a null text).
int Utils_FillArrayWithBoolString(const char* pText, bool* pFlags, int nCount);
// Each number as "%0<width>i", no separator.
char* Utils_FillStringWithIntArray(char* pText, const int* pNumbers, int nCount, int nWidth);
// Fields of exactly nWidth characters (at most 31); a shorter text stops at
// its end and leaves the rest 0. Returns the count (0 for a null text).
int Utils_FillArrayWithIntString(const char* pText, int* pNumbers, int nCount, int nWidth);

// "1.1" -> (1, 1); a leading letter is skipped; a two-digit major moves the
// minor one place further.
bool Utils_GetVersionNumbersFromString(const char* pText, int* pMajor, int* pMinor);
bool Utils_IsValidEmail(const char* pText);

// When the delta is below the timer, lowers it and returns false; otherwise
// reloads it and returns true.
inline bool Utils_UpdateCountdownTimer(DWORD& dwTimer, DWORD dwReload, DWORD dwDelta)
{
    if (dwDelta < dwTimer)
    {
        dwTimer -= dwDelta;
        return false;
    }
    dwTimer = dwReload;
    return true;
}

DWORD Utils_AddIgnoreClickTime(DWORD dwMs);
bool Utils_IsIgnoringClicks();
void Utils_MakeRect(RECT& rect, int x, int y, int nHalfWidth, int nHalfHeight);
bool Utils_IsPointInRect(int x, int y, const RECT& rect);
int Utils_Minimum(int a, int b, int c);

bool Utils_AlphabetizeString(const char* pText, char* pOut);
int Utils_LevenshteinDistance(const char* a, const char* b);
int Utils_CalcLettersPerMinute(int nLetters, DWORD dwMs);
void Utils_StartTimedSection();
DWORD Utils_StopTimedSection();
DWORD Utils_StopTimedSectionTrace(const char* pText);
bool Utils_HeapDump(bool bFlag);
int Utils_HeapSize(bool bFlag, const char* pText);
