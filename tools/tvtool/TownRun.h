// tvtool town run: the player (and later the whole town) on a hand-driven
// clock, driven by a script of verbs separated by ';' or new lines. Each verb
// lives in a table; a source file adds its own with TOWN_VERB:
//
//     static int VerbHire(CTownRun& run, int argc, char** argv);   // argv[0] is "hire"
//     TOWN_VERB(hire, 1, 1, "hire PACK", VerbHire);
//
// A verb returns 0, or non-zero to stop the script with that exit code.
#pragma once

#include <cstdio>

#include "MacUtils/Win32/WinTypes.h"
#include "game/town/HeadlessTown.h"
#include "game/town/TownServices.h"

class CTownRun
{
public:
    CTownRun();
    ~CTownRun();

    // Runs one frame of play: the clocks advance by the delta, the player updates.
    void RunFrame();
    // Prints what the services and the town were asked since the last call.
    void FlushCalls();
    // Runs the script text; 0 or the failing verb's exit code.
    int RunScript(const char* pText);

    CTownServicesRecorder m_Services;
    CHeadlessTown m_Town;
    DWORD m_dwDelta;  // frame delta in ms
    float m_fTimeMod; // the rent timer's speed, set every frame
    FILE* m_pOut;
};

typedef int (*TownVerbFn)(CTownRun& run, int argc, char** argv);

struct TownVerbRegistrar
{
    TownVerbRegistrar(const char* pName, int nMinArgs, int nMaxArgs, const char* pUsage,
                      TownVerbFn fn);
};

// Prints every verb's usage line.
void TownRun_PrintVerbs(FILE* pOut);

// Writes a record to a file; false with a message.
bool TownRun_WriteRecord(const char* pPath, const unsigned char* pRec, size_t nSize);

// Numbers of a verb's arguments; false (with a message) when not a number.
bool TownRun_Int(const char* pText, int& n);

#define TOWN_VERB(name, minArgs, maxArgs, usage, fn)                                               \
    static TownVerbRegistrar s_townVerb_##name(#name, minArgs, maxArgs, usage, fn)
