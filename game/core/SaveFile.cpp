/*
 * Turns a snapshot of the game into a fixed-size save image and back, and looks after the files
 * that hold it. Writing encodes the snapshot first and then replaces the file under a lock on its
 * folder; reading takes the head of the file and lets the decoder judge it. The image carries the
 * scrambled text, ended by a zero, with a version byte and a mode byte at fixed places. Each
 * refusal has its own result code, which can be turned into a message, and a damaged file can be
 * renamed aside.
 */
#include "game/core/SaveFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "game/levels/LevelIdentity.h"
#include "game/levels/User.h"
#include "lib/VekEncrypt/VekEncrypt.h"

// Builds the image in a local buffer and swaps it in at the end, so a failure leaves the caller's
// vector as it was.
bool SaveFile_Encode(const unsigned char* pData, size_t n, int nMode,
                     std::vector<unsigned char>* pImage)
{
    if (!pData || !pImage || n < 1 || n > SAVEFILE_MAX_SNAPSHOT || !Level_IsValidMode(nMode))
        return false;
    // The zero fill also ends the text: a 100-byte snapshot gives 202 letters, and byte 202 stays
    // zero.
    std::vector<unsigned char> image(SAVEFILE_SIZE, 0);
    // 2n+2 letters and their zero end before the version byte (the scrambler
    // asks one byte more room than it writes).
    if (!vekEncryptFromBuf(pData, (int)n, reinterpret_cast<char*>(image.data()),
                           SAVEFILE_VERSION_AT + 1, 0))
        return false;
    image[SAVEFILE_VERSION_AT] = SAVEFILE_VERSION;
    image[SAVEFILE_MODE_AT] = (unsigned char)nMode;
    pImage->swap(image);
    return true;
}

// The checks run from cheap to costly and the first failure decides the result. A null pOut only
// validates the image. pInfo is filled on failure too, with what was learned up to then.
SaveFileResult SaveFile_Decode(const unsigned char* pImage, size_t nSize,
                               std::vector<unsigned char>* pOut, SaveFileInfo* pInfo)
{
    SaveFileInfo info;
    SaveFileResult result = SAVEFILE_OK;
    if (!pImage || nSize < SAVEFILE_SIZE)
        result = SAVEFILE_BAD_SHORT;
    else if ((info.nVersion = pImage[SAVEFILE_VERSION_AT]) != SAVEFILE_VERSION)
        result = SAVEFILE_BAD_VERSION;
    else if (pImage[SAVEFILE_MODE_AT] > 1)
        result = SAVEFILE_BAD_MODE;
    else
    {
        info.nMode = pImage[SAVEFILE_MODE_AT];
        // The search stops short of the version byte, so the text must end inside its own area
        // before the decoder, which is given no input length, may read it.
        const void* pEnd = std::memchr(pImage, 0, SAVEFILE_VERSION_AT);
        if (!pEnd)
            result = SAVEFILE_BAD_NOEND;
        else
        {
            // Into scratch, left unset (the scrambler writes what it reports):
            // the caller's snapshot changes only on success. The zero before
            // the version byte leaves room for at most SAVEFILE_MAX_SNAPSHOT
            // bytes.
            std::unique_ptr<unsigned char[]> scratch(new unsigned char[SAVEFILE_MAX_SNAPSHOT]);
            int nLength = 0;
            if (!vekDecryptToBuf(reinterpret_cast<const char*>(pImage), scratch.get(),
                                 SAVEFILE_MAX_SNAPSHOT, &nLength, 0) ||
                nLength < 1)
                result = SAVEFILE_BAD_DECRYPT;
            else if (pOut)
                pOut->assign(scratch.get(), scratch.get() + nLength);
        }
    }
    if (pInfo)
        *pInfo = info;
    return result;
}

bool SaveFile_Write(const char* pPath, const unsigned char* pData, size_t n, int nMode,
                    plat::WriteStepHook hook, void* pContext)
{
    std::vector<unsigned char> image;
    if (!pPath || !SaveFile_Encode(pData, n, nMode, &image))
    {
        // Encoding sets no error code of its own, so callers that read errno get one for bad
        // arguments as well.
        errno = EINVAL;
        return false;
    }
    bool bOk;
    int nErr;
    {
        plat::FolderLock lock(plat::FolderOf(pPath));
        bOk = plat::WriteFileReplace(pPath, image.data(), image.size(), 0600, hook, pContext);
        // Taken before the lock is released, since releasing it may change errno.
        nErr = errno;
    }
    // The reason of a failure outlives the lock.
    errno = nErr;
    return bOk;
}

size_t SaveFile_RemoveStale(const char* pFolder)
{
    if (!pFolder || !pFolder[0])
        return 0;
    std::string folder = pFolder;
    // Trims trailing slashes but keeps the root: "saves//" becomes "saves", while "/" stays.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // Every writer holds the lock while its temporary file exists: what is
    // found under it is left over.
    plat::FolderLock lock(folder);
    // Without the lock a temporary file may belong to a write in progress, so nothing is removed.
    if (!lock.Held())
        return 0;
    return plat::RemoveStaleTemps(folder, SAVEFILE_NAME_PREFIX, ".sav.", 6);
}

SaveFileResult SaveFile_Read(const char* pPath, std::vector<unsigned char>* pOut,
                             SaveFileInfo* pInfo)
{
    std::vector<unsigned char> image;
    if (!pPath || !plat::ReadFileHead(pPath, &image, SAVEFILE_SIZE))
    {
        // Any failed read counts as missing, and the info goes back to its defaults so that no
        // values from an earlier read remain.
        if (pInfo)
            *pInfo = SaveFileInfo();
        return SAVEFILE_MISSING;
    }
    return SaveFile_Decode(image.data(), image.size(), pOut, pInfo);
}

bool SaveFile_KeepDamaged(const char* pPath, std::string* pKept)
{
    if (!pPath || !pPath[0])
        return false;
    const std::string bad = std::string(pPath) + ".bad";
    // Runs from the oldest copy down so that none is overwritten before it has moved. With a
    // maximum of 3, .bad.1 becomes .bad.2, then .bad becomes .bad.1, which leaves .bad free. A
    // rename that fails because there is no such copy yet is ignored.
    for (int i = SAVEFILE_MAX_BAD - 1; i >= 1; i--)
    {
        std::string from = i == 1 ? bad : bad + "." + std::to_string(i - 1);
        std::rename(from.c_str(), (bad + "." + std::to_string(i)).c_str());
    }
    // On failure the older copies have already moved up, and pKept is not written.
    if (std::rename(pPath, bad.c_str()) != 0)
        return false;
    if (pKept)
        *pKept = bad;
    return true;
}

void SaveFile_RefusalText(SaveFileResult result, const SaveFileInfo& info, char* pOut, size_t nSize)
{
    if (!pOut || nSize < 1)
        return;
    switch (result)
    {
    case SAVEFILE_BAD_SHORT:
        std::snprintf(pOut, nSize,
                      "CGameMgr::LoadGame() - Unable to read all the data from the save file!");
        break;
    case SAVEFILE_BAD_VERSION:
        std::snprintf(pOut, nSize, "CGameMgr::LoadGame() - Save file version mismatch! (%i / %i)",
                      info.nVersion, SAVEFILE_VERSION);
        break;
    case SAVEFILE_BAD_MODE:
        std::snprintf(pOut, nSize, "CGameMgr::LoadGame() - Invalid game mode in save data!");
        break;
    case SAVEFILE_BAD_NOEND:
    case SAVEFILE_BAD_DECRYPT:
        std::snprintf(pOut, nSize, "CGameMgr::LoadGame() - Unable to decrypt the save data!");
        break;
    // Results without a refusal message, such as SAVEFILE_OK and SAVEFILE_MISSING, give an empty
    // text.
    default: pOut[0] = 0; break;
    }
}

// The folder is joined on as it stands, so it must bring its own trailing slash. pOut must hold
// SAVEFILE_NAME_SIZE bytes.
bool SaveFile_BuildName(char* pOut, const char* pFolder, int nTrack, const char* pGuid)
{
    if (!pOut || !pFolder || !CUser::IsGuidUsable(pGuid))
        return false;
    int n = std::snprintf(pOut, SAVEFILE_NAME_SIZE, "%sTovarra5_Track%i_%s.sav", pFolder, nTrack,
                          pGuid);
    // snprintf returns the length it needed, so a value at or above the size means the path was
    // cut. It is emptied, because a cut path would name another file.
    if (n < 0 || n >= SAVEFILE_NAME_SIZE)
    {
        pOut[0] = 0;
        return false;
    }
    return true;
}
