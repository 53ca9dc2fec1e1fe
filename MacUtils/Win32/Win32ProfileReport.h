// Who hears of a failed write of the profile strings besides the error stream.
#pragma once

#include "MacUtils/Win32/Win32.h"

// A failed save is told to report (null: to nobody), once until the reason
// changes: stored FALSE when nothing was stored, TRUE when the settings are
// stored but not their copy; why as the error stream has it.
void SetProfileStoreReport(void (*report)(BOOL stored, const char* why));
