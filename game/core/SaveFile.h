// The saved game's file: a 210,000-byte image holding the snapshot as
// scrambled letters (key index 0) from offset 0, a zero byte ending them,
// zeros up to the version byte at 209,905 and the play mode at 209,910.
// Shared by the game manager, tvtool and the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PlatFile.h"

#define SAVEFILE_SIZE 210000
#define SAVEFILE_VERSION 31
#define SAVEFILE_VERSION_AT 209905
#define SAVEFILE_MODE_AT 209910
// The largest snapshot whose letters and zero end before the version byte.
#define SAVEFILE_MAX_SNAPSHOT 104951
// "%sTovarra5_Track%i_%s.sav" is at most this long.
#define SAVEFILE_NAME_SIZE 512
// How every save file's name begins.
#define SAVEFILE_NAME_PREFIX "Tovarra5_Track"

enum SaveFileResult
{
    SAVEFILE_OK,
    SAVEFILE_MISSING,     // no file that can be read
    SAVEFILE_BAD_SHORT,   // fewer than 210,000 bytes
    SAVEFILE_BAD_VERSION, // version byte not 31
    SAVEFILE_BAD_MODE,    // play mode neither 0 nor 1
    SAVEFILE_BAD_NOEND,   // no zero byte ends the letters before the version byte
    SAVEFILE_BAD_DECRYPT, // the letters do not unscramble (or hold no byte)
};

struct SaveFileInfo
{
    int nVersion = 0; // the version byte found
    int nMode = -1;   // the play mode, once it passed its check
};

// Builds the image of n bytes (1 to SAVEFILE_MAX_SNAPSHOT) and a mode of 0
// or 1; everything behind the letters is zero. False otherwise.
bool SaveFile_Encode(const unsigned char* pData, size_t n, int nMode,
                     std::vector<unsigned char>* pImage);
// Reads an image of at least 210,000 bytes (further bytes are ignored):
// the snapshot into pOut only on success. pInfo gets the version and, once
// it passed, the mode, even when a later check fails.
SaveFileResult SaveFile_Decode(const unsigned char* pImage, size_t nSize,
                               std::vector<unsigned char>* pOut, SaveFileInfo* pInfo);

// The file forms. Writing replaces the file whole or keeps the old one
// (the hook lets tests fail or stop a step); false when nothing was
// written or the write failed (errno then says why). The write holds its
// folder's lock while its temporary file exists.
bool SaveFile_Write(const char* pPath, const unsigned char* pData, size_t n, int nMode,
                    plat::WriteStepHook hook = nullptr, void* pContext = nullptr);
// Removes the temporary files that writes cut short left in the folder;
// returns how many.
size_t SaveFile_RemoveStale(const char* pFolder);
// Reads the first 210,000 bytes of the file and decodes them; the file is
// never changed.
SaveFileResult SaveFile_Read(const char* pPath, std::vector<unsigned char>* pOut,
                             SaveFileInfo* pInfo);

// A damaged saved game is moved aside as "<file>.bad", the earlier ones
// renamed "<file>.bad.1" to "<file>.bad.3" (the oldest dropped). False when
// it could not be moved; pKept, when given, gets the name it is kept as.
#define SAVEFILE_MAX_BAD 4
bool SaveFile_KeepDamaged(const char* pPath, std::string* pKept = nullptr);

// The game's line for a refusal (none for SAVEFILE_OK and SAVEFILE_MISSING).
// At most 128 characters.
void SaveFile_RefusalText(SaveFileResult result, const SaveFileInfo& info, char* pOut,
                          size_t nSize);

// "<folder>Tovarra5_Track<track>_<guid>.sav" into pOut (SAVEFILE_NAME_SIZE
// bytes). False when the identifier is empty or holds anything but hex
// digits, "-" and braces, or the name is too long.
bool SaveFile_BuildName(char* pOut, const char* pFolder, int nTrack, const char* pGuid);
