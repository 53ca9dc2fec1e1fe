// Texts by key: the "val" of the "string" record whose "ID" is the key, in the
// global information store; information files loaded with their language
// overlay first; plain values of the store.
#pragma once

#include <cstddef>

#include "lib/VekStd/VekFormat.h"

class CVekInfo;

// The one store of every configuration and text file.
extern CVekInfo g_VekInfo;

// Language overlay (set at start-up).
extern char g_sVekMetaFile[1088];
extern bool g_bVekMetaFileOutsideRez;
extern char g_sMetaSectionPrefix[1024];

// The longest text vkfstrcpy and vkfsprintf take of a record.
#define VEK_TEXT_MAX 254

// Copies the text of the key (or the default, or the empty text) into the
// buffer, at most nSize - 1 characters. The default may be the buffer itself.
// Returns the length left in the buffer; 0 when nothing was found and no
// default was given, and for a null buffer or a size below 1.
int VekInfoLoadString(const char* pKey, char* pBuffer, int nSize, const char* pDefault);

// The text of the key (at most 254 characters, empty when missing) into the
// destination of nDestSize bytes. The destination, or null when either
// argument is null.
char* vkfstrncpy(char* pDest, size_t nDestSize, const char* pKey);
template <size_t N>
char* vkfstrcpy(char (&dest)[N], const char* pKey)
{
    return vkfstrncpy(dest, N, pKey);
}

// Formats the values with the key's text (at most 254 characters) as the
// format, checked against them (see Vek_FormatChecked). Returns the number of
// characters left in the destination; 0, with the empty text, for a missing
// key or when the text does not match its values (then a log line says so).
int Vek_vkfsprintf(char* pDest, size_t nDestSize, const char* pKey, const VekFmtArg* pArgs,
                   int nArgs);
template <class... A>
int vkfsnprintf(char* pDest, size_t nDestSize, const char* pKey, const A&... values)
{
    const VekFmtArg args[sizeof...(A) + 1] = {VekFmtArgOf(values)..., VekFmtArg{VEKFMT_INT, {0}}};
    return Vek_vkfsprintf(pDest, nDestSize, pKey, args, (int)sizeof...(A));
}
template <size_t N, class... A>
int vkfsprintf(char (&dest)[N], const char* pKey, const A&... values)
{
    return vkfsnprintf(dest, N, pKey, values...);
}

// The value of the parameter in the first record of the type, or the default,
// copied into the destination (at most nSize - 1 characters; nothing for a
// size of 0). Returns the value (inside the store, or the default); null for
// a null destination or a negative size. The default may be the destination.
const char* CopyVekInfoString(char* pDest, int nSize, const char* pType, const char* pParam,
                              const char* pDefault);

// The parameter of the record of the type whose "ID" is the id (case and
// surrounding blanks ignored), or the default.
const char* GetVekInfoStringByID(const char* pType, const char* pID, const char* pParam,
                                 const char* pDefault);
int GetVekInfoIntByID(const char* pType, const char* pID, const char* pParam, int nDefault);

// A value of the first record of a type, with a default.
bool GetVekInfoBool(const char* pType, const char* pParam, bool bDefault);
int GetVekInfoInt(const char* pType, const char* pParam, int nDefault);

// Loading with the language overlay. True when the file was loaded:
// - TryMetaFirst: the file's section of the meta file, then the file from the
//   archive; the result is the file's.
// - _Fixed: the section; only when that fails, the file from the archive.
// - _NoRez: the section named after pFileName, then pDiskFileName from the data
//   folder; the result is the disk file's.
bool VekLoadVekInfoTryMetaFirst(CVekInfo& store, const char* pFileName);
bool VekLoadVekInfoTryMetaFirst_Fixed(CVekInfo& store, const char* pFileName);
bool VekLoadVekInfoTryMetaFirst_NoRez(CVekInfo& store, const char* pFileName,
                                      const char* pDiskFileName);

// A loose file of the data folder into the store (pSection: only that section
// of a meta file). Names that climb out of the folder ("..", a leading "/")
// are refused.
bool Utils_LoadLooseVekInfo(CVekInfo& store, const char* pName, const char* pSection = nullptr);
// The full path of a file named pName in the data folder; false for names that
// would leave it, without a data folder or when it does not fit.
bool Utils_GetDataFilePath(const char* pName, char* pOut, size_t nOutSize);

// The bounded copy: at most nSize - 1 characters, always terminated; source
// and destination may overlap. Returns the length copied.
size_t Vek_StrCopy(char* pDest, size_t nSize, const char* pSrc);
