// The saved game's snapshot in memory and the file of a profile and track:
// loading it, whether it exists, deleting it, writing it. The play state's
// chain fills the snapshot (game/play/GameMgrSave.cpp).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cpp/UtilsLog.h"
#include "cpp/UtilsSettings.h"
#include "game/core/GameMgr.h"
#include "game/core/GameStateId.h"
#include "game/core/SaveFile.h"
#include "game/core/StateMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/levels/User.h"
#include "kel32/Kel.h"

unsigned char g_SaveData[SAVEFILE_SIZE];
DWORD g_dwSaveDataSize = 0;
bool g_bUseSaveGameData = false;

namespace
{

// The current profile's file of the track.
bool ProfileFile(char (&szName)[SAVEFILE_NAME_SIZE], int nTrack)
{
    // Brings g_User up to date first; the name could otherwise be built from an earlier profile.
    g_UserMgr.UpdateDefaultUser();
    return g_User.GetSaveFileName(szName, nTrack);
}

} // namespace

// Writes the first n bytes of g_SaveData, which must have been filled before. Zero bytes, too many
// bytes, no file name or a failed write all give false; pszFunction only names the caller in the
// log.
bool CGameMgr::WriteSnapshot(const char* pszFunction, DWORD n)
{
    char szName[SAVEFILE_NAME_SIZE];
    if (!ProfileFile(szName, g_Level.Chosen.nTrack) || n == 0)
        return false;
    if (n > SAVEFILE_MAX_SNAPSHOT)
    {
        Utils_LogTrace("CGameMgr::%s() - Save data too large to save (%u bytes)!\n", pszFunction,
                       (unsigned)n);
        return false;
    }
    if (!SaveFile_Write(szName, g_SaveData, n, g_Level.Chosen.nMode))
    {
        // Copied at once, since the logging call may change errno before strerror reads it.
        int nErr = errno;
        Utils_LogTrace("CGameMgr::%s() - Unable to write the save file!\n", pszFunction);
        std::fprintf(stderr, "TOVARRA5: Unable to write the saved game %s: %s\n", szName,
                     std::strerror(nErr));
        return false;
    }
    return true;
}

// True means the snapshot is in memory and the play state has been asked for. On false, *pDamaged
// tells a refused file from a missing one, which OnContinue uses to choose its message.
bool CGameMgr::LoadGame(bool* pDamaged)
{
    if (pDamaged)
        *pDamaged = false;
    char szName[SAVEFILE_NAME_SIZE];
    if (!g_Kel.IsValid() || !ProfileFile(szName, g_Level.Chosen.nTrack))
        return false;
    // Into scratch: a refused file leaves the snapshot in memory as it was.
    std::vector<unsigned char> data;
    SaveFileInfo info;
    SaveFileResult r = SaveFile_Read(szName, &data, &info);
    // Taken before the result is judged, so a refused file whose mode could be read still sets it,
    // and OnContinue then branches on that mode. A negative value leaves the choice alone.
    if (info.nMode >= 0)
        g_Level.Chosen.nMode = info.nMode;
    if (r == SAVEFILE_MISSING)
        return false;
    if (r != SAVEFILE_OK)
    {
        char szLine[128];
        SaveFile_RefusalText(r, info, szLine, sizeof(szLine));
        Utils_LogTrace("%s", szLine);
        KeepDamagedSaveFile(g_Level.Chosen.nTrack);
        if (pDamaged)
            *pDamaged = true;
        return false;
    }
    std::memcpy(g_SaveData, data.data(), data.size());
    g_dwSaveDataSize = (DWORD)data.size();
    // Size and flag are set before SetState, so that they are ready when the play state starts.
    g_bUseSaveGameData = true;
    g_StateMgr.SetState(PLAY_STATE_ID, 0, nullptr, 0);
    return true;
}

// Looks only for the file; its contents are judged when LoadGame reads it.
bool CGameMgr::ExistValidSaveFile(int nTrack)
{
    char szName[SAVEFILE_NAME_SIZE];
    return ProfileFile(szName, nTrack) && Utils_ExistFile(szName);
}

bool CGameMgr::KeepDamagedSaveFile(int nTrack)
{
    char szName[SAVEFILE_NAME_SIZE];
    if (!ProfileFile(szName, nTrack))
        return false;
    // Aside, so that no later start offers a game that cannot be loaded.
    std::string kept;
    if (SaveFile_KeepDamaged(szName, &kept))
    {
        std::fprintf(stderr, "TOVARRA5: the saved game %s could not be read; it is kept as %s\n",
                     szName, kept.c_str());
        return true;
    }
    int nErr = errno;
    std::fprintf(stderr, "TOVARRA5: the saved game %s could not be read nor kept aside: %s\n",
                 szName, std::strerror(nErr));
    return false;
}

// Also false when there was no file to delete.
bool CGameMgr::DeleteSaveFile(int nTrack)
{
    char szName[SAVEFILE_NAME_SIZE];
    return ProfileFile(szName, nTrack) && std::remove(szName) == 0;
}

const char* CGameMgr::GetHighScoreDefaultName()
{
    g_UserMgr.UpdateDefaultUser();
    return g_User.GetScoreName();
}

void CGameMgr::SetHighScoreDefaultName(const char* pName)
{
    g_UserMgr.UpdateDefaultUser();
    g_User.SetScoreName(pName);
}
