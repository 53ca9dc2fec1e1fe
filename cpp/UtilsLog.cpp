/*
 * Formats a trace line in a stack buffer and passes it to g_Log.
 */
#include "cpp/UtilsLog.h"

#include <cstdarg>
#include <cstdio>

#include "cpp/VekLog.h"

void Utils_LogTrace(const char* pFormat, ...)
{
    if (!g_bUseAppLog || !pFormat)
        return;
    char szLine[UTILS_LOG_LINE_SIZE];
    va_list args;
    va_start(args, pFormat);
    int n = std::vsnprintf(szLine, sizeof(szLine), pFormat, args);
    va_end(args);
    if (n < 0)
        return;
    // Passed through "%s" so that percent signs in the finished text are not formatted again.
    g_Log.printf("%s", szLine);
}
