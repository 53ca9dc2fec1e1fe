// Stand-ins for what later parts of the game build: the local score tables
// and the play state. Each keeps its caller's place; the real piece
// replaces it.
#pragma once

// Formats a trace line and discards it (trace output is off).
void Vek_Trace(const char* pFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Stand-in for the local score tables.
void HighScores_ClearLocal();

// Stand-in for the play state: what the saved game needs of it.
class CPlayState
{
public:
    virtual ~CPlayState() {}
    // Writes the record chain from pBuffer on; the position behind it, or
    // null.
    virtual unsigned char* Save(unsigned char* pBuffer) = 0;
};
// Null while no game is played.
extern CPlayState* g_pPlayState;

// Stand-in for the foreman advisor: whether he talks or is on screen (never
// yet), and whether he is on screen.
bool Worker_IsTalkingOrOnScreen();
bool Worker_IsOnScreen();
