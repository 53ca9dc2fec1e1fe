// The saved game from the play state: its chain into the snapshot in memory,
// and the snapshot to the profile's file (game/core/GameMgrSnapshot.cpp).
#include <cstdlib>

#include "game/core/GameMgr.h"
#include "game/play/PlayState.h"
#include "kel32/Kel.h"

namespace
{

bool PlayAndEngine()
{
    return g_pPlayState && g_Kel.IsValid();
}

} // namespace

bool CGameMgr::SaveGameDataToMemory()
{
    if (!PlayAndEngine())
        return false;
    unsigned char* p = g_pPlayState->Save(g_SaveData, g_SaveData + sizeof(g_SaveData));
    if (!p || p < g_SaveData || p > g_SaveData + sizeof(g_SaveData))
        return false;
    g_dwSaveDataSize = (DWORD)(p - g_SaveData);
    return true;
}

bool CGameMgr::SaveGameDataToFile()
{
    // Without a snapshot (a failed load emptied it) nothing is written.
    return PlayAndEngine() && WriteSnapshot("SaveGameDataToFile", g_dwSaveDataSize);
}

bool CGameMgr::SaveGame()
{
    if (!PlayAndEngine())
        return false;
    for (unsigned char& c : g_SaveData)
        c = (unsigned char)(std::rand() & 255);
    unsigned char* p = g_pPlayState->Save(g_SaveData, g_SaveData + sizeof(g_SaveData));
    if (!p || p < g_SaveData || p > g_SaveData + sizeof(g_SaveData))
        return false;
    g_dwSaveDataSize = (DWORD)(p - g_SaveData);
    return WriteSnapshot("SaveGame", g_dwSaveDataSize);
}
