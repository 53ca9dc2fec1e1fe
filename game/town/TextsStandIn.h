// Stand-in for the shell's texts by key and percentage rule, with the same
// names and signatures; removed once the shell's own are built.
#pragma once

#include "lib/VekInfo/VekInfo.h"

// The one information store of the game.
extern CVekInfo g_VekInfo;

// The text of the "string" record whose "ID" is the key, into the buffer (at
// most size - 1 characters); the default, or the empty text, when missing.
// Returns the length left in the buffer.
int VekInfoLoadString(const char* pKey, char* pBuf, int nSize, const char* pDefault);

// value x percent / 100 in single precision, truncated, then truncated to a
// multiple of the step when the step is positive; percent 100 returns value.
int Utils_GetPercentageInMultiple(int nValue, int nPercent, int nMultiple);
