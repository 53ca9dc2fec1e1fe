// The game's trace call into the log.
#pragma once

// When g_bUseAppLog is set, formats one line (at most 511 characters; a longer
// one is cut) and hands it to g_Log as plain text.
void Utils_LogTrace(const char* pFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

#define UTILS_LOG_LINE_SIZE 512
