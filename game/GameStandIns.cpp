#include "game/GameStandIns.h"

#include <cstdarg>
#include <cstdio>

void Vek_Trace(const char* pFormat, ...)
{
    char szBuf[1024];
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(szBuf, sizeof(szBuf), pFormat, args);
    va_end(args);
}

void HighScores_ClearLocal() {}

CPlayState* g_pPlayState = nullptr;

bool Worker_IsTalkingOrOnScreen()
{
    return false;
}

bool Worker_IsOnScreen()
{
    return false;
}
