// The cheat codes: keys typed in quick succession during play that spell a
// code post the code's command into the game's command queue. Real cheats
// mark the game as played by a cheater; the mark is saved with the game.
#pragma once

#include <cstdint>

#include "MacUtils/Win32/WinTypes.h"

#define CHEAT_MAX 32
#define CHEAT_NAME_SIZE 32
#define CHEAT_FLAG_NONCHEAT 1
#define CHEAT_RECORD_SIZE 4

class CCheatMgr
{
public:
    struct _Cheat
    {
        char szName[CHEAT_NAME_SIZE];
        int32_t nCommand;
        uint32_t dwFlags; // CHEAT_FLAG_NONCHEAT: not a cheat
    };

    CCheatMgr();
    ~CCheatMgr();

    // Empties the table and the typed keys, stores the window and fills the
    // default codes; clears the cheater mark.
    bool Init(HWND hWnd);
    void Term();

    // Adds a code while there is room; the new entry count, or the old one
    // when the table is full.
    int SetCheat(const char* pName, int nCommand, uint32_t dwFlags);
    int SetNonCheat(const char* pName, int nCommand);
    void SetDefaultCheats();
    // The first code spelt exactly so (case-sensitive), or null.
    const _Cheat* GetCheat(const char* pText) const;
    int GetNumCheats() const { return m_nNumCheats; }

    // Key-down of the play screen: letters as 65-90, digits as 48-57; any
    // other key starts a new attempt.
    void OnKeyDown(int nKey);

    bool IsCheater() const { return m_bCheater != 0; }

    // The cheater mark as one 32-bit word. Null in, null out.
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);

private:
    void ResetKeys();

    HWND m_hWnd;
    _Cheat m_Cheats[CHEAT_MAX];
    char m_szKeys[256];
    int m_nNumKeys;
    uint32_t m_dwLastKeyTime;
    uint32_t m_bCheater;
    int m_nNumCheats;
};

extern CCheatMgr g_CheatMgr;
