// Settings access, files, identifiers, the clipboard and web links: thin layers
// over the profile strings and the platform.
#pragma once

#include <cstdint>

// Section of the registry-style settings.
extern char g_sRegistryFolder[1024];
// Folder prefix of files that lie with the program's data (the data folder,
// ending in "/"), or empty.
extern char g_sExePath[1024];
extern char g_sPartnerLogoFullFileNameBase[64];
extern char g_sPartnerLogoTitleFileNameBase[64];
extern char g_sPartnerLogoFullFileName[1024];
extern char g_sPartnerLogoTitleFileName[1024];

// The file name the registry writers pass (the settings ignore it).
#define UTILS_REG_FILE "Tovarra5.ini"

// Reads the key of the section (at most nSize bytes, empty when missing).
// True when key and buffer are given.
bool Utils_GetRegString(const char* pKey, const char* pFolder, char* pBuffer, int nSize);
// The stored number; the default when no key is given or none is stored.
int Utils_GetRegInt(const char* pKey, const char* pFolder, int nDefault);
bool Utils_SetRegString(const char* pKey, const char* pFolder, const char* pValue);
bool Utils_SetRegInt(const char* pKey, const char* pFolder, int nValue);

// Numbers as profile strings ("%i", "%lld").
bool WritePrivateProfileInt(const char* pSection, const char* pKey, int nValue, const char* pFile);
bool WritePrivateProfileInt64(const char* pSection, const char* pKey, int64_t nValue,
                              const char* pFile);
// The default when the key is missing or its text does not begin with a number.
int64_t GetPrivateProfileInt64(const char* pSection, const char* pKey, int64_t nDefault,
                               const char* pFile);

// True when a regular file can be opened for reading (a named pipe or a
// folder: false, at once).
bool Utils_ExistFile(const char* pPath);
// The first of base.png, base.jpg, base.jp2 (after g_sExePath) that exists.
bool LookForExternalPartnerLogoFile(const char* pBase, char* pBuffer, int nSize);
#define UTILS_FOLDER_APPLICATION_SUPPORT 35
// Folder 35: the user's data folder (XDG data home), created when missing,
// without a trailing "/" (at most 512 bytes). Other ids give false.
bool Utils_GetFolderPath(char* pBuffer, int nFolder, bool bCreate);

// A new identifier: eleven groups of upper-case hex, "-" between them, inside
// braces unless bare (at most 44 characters).
#define UTILS_GUID_SIZE 45
bool Utils_CreateGuid(char* pBuffer, bool bBare);

bool Utils_SetClipboardText(const char* pText);
// At most nSize bytes of the clipboard's text, without adding a terminator.
bool Utils_GetClipboardText(char* pBuffer, int nSize);

// Opens an http or https link in the browser (anything else is refused).
bool Utils_BrowseWeb(const char* pUrl);
// True once when a link that Utils_BrowseWeb handed on found no browser.
bool Utils_TakeBrowseFailure();
bool Utils_BrowseWebFormal(const char* pUrl);

// Named texts of the resources folder: a zero-filled buffer of the file's size
// plus 32 bytes, freed with Utils_FreeResourceText; null when missing.
char* Utils_GetResourceText(void* pIgnored, const char* pName);
bool Utils_FreeResourceText(char* pText);
// Sets a dialog item's text from a named text.
bool Utils_FillControlWithResourceText(void* pIgnored, void* pDialog, int nItem, const char* pName);
// Sets the title of a window (the running dialog or the game window) or the
// text of a control of the running dialog from a named text.
bool Utils_FillResourceText(void* pIgnored, void* pWindowOrControl, const char* pName);
bool Utils_ExtractResourceToFile(const char* pName, const char* pType, const char* pFile);
bool Utils_ExtractResourceToBuffer(const char* pName, const char* pType, void** ppBuffer,
                                   long* pnSize);
