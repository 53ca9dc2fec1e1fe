// The traces: the play screen's neighbours' calls, handed to a tool, and the
// developer's trace, formatted and discarded.
#include "game/core/PlayNeighbours.h"
#include "game/core/LivePlay.h"

#include <cstdarg>
#include <cstdio>

void Vek_Trace(const char* pFormat, ...)
{
    char szBuf[1024];
    va_list args;
    va_start(args, pFormat);
    // Nothing reads the buffer afterwards; text beyond 1023 characters is cut.
    std::vsnprintf(szBuf, sizeof(szBuf), pFormat, args);
    va_end(args);
}

void (*g_pfnPlayNeighbourTrace)(const char* pLine) = nullptr;

void Play_FormatTrace(void (*pfn)(const char*), const char* pFormat, va_list args)
{
    // Tested before formatting, so a trace nobody listens to costs no formatting.
    if (!pfn)
        return;
    char szBuf[256];
    std::vsnprintf(szBuf, sizeof(szBuf), pFormat, args);
    // The line lives on this stack frame, so a hook that wants to keep it must copy it.
    pfn(szBuf);
}

void Play_NeighbourTrace(const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    Play_FormatTrace(g_pfnPlayNeighbourTrace, pFormat, args);
    va_end(args);
}

// Separate from the neighbours' hook: either can be set without the other.
void (*g_pfnPlayTrace)(const char* pLine) = nullptr;

void PlayTrace(const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    Play_FormatTrace(g_pfnPlayTrace, pFormat, args);
    va_end(args);
}
