/*
 * Stores settings as text in a profile file and wraps platform services: folders, identifiers, the
 * clipboard, the browser and text resources. The registry-style getters and setters meet in the
 * string pair, which reads and writes UTILS_REG_FILE, with numbers kept as decimal text. A
 * resource text is a heap copy owned by the caller until Utils_FreeResourceText; the two fill
 * functions load it, hand it to a window and release it themselves.
 */
#include "cpp/UtilsSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MacUtils/NibDialog/NibDialog.h"
#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsText.h"
#include "platform/PlatDirs.h"
#include "platform/PlatFile.h"
#include "platform/PlatResources.h"
#include "platform/PlatShell.h"

char g_sRegistryFolder[1024] = "Software\\Quillfern\\Tovarra5";
// Put directly in front of a file name with no separator added, so a folder set here must end with
// one.
char g_sExePath[1024] = "";
char g_sPartnerLogoFullFileNameBase[64] = "plogof";
char g_sPartnerLogoTitleFileNameBase[64] = "plogot";
char g_sPartnerLogoFullFileName[1024] = "";
char g_sPartnerLogoTitleFileName[1024] = "";

bool Utils_GetRegString(const char* pKey, const char* pFolder, char* pBuffer, int nSize)
{
    if (!pKey || !pBuffer)
        return false;
    // A size of 0 or less leaves the buffer untouched, yet the result is still true.
    if (nSize > 0)
        GetPrivateProfileString(pFolder, pKey, "", pBuffer, (DWORD)nSize, UTILS_REG_FILE);
    return true;
}

int Utils_GetRegInt(const char* pKey, const char* pFolder, int nDefault)
{
    if (!pKey)
        return nDefault;
    char szText[64] = "";
    Utils_GetRegString(pKey, pFolder, szText, 60);
    // A missing or empty entry gives the default. Text that does not start with a number gives 0,
    // as atoi does.
    return szText[0] ? std::atoi(szText) : nDefault;
}

bool Utils_SetRegString(const char* pKey, const char* pFolder, const char* pValue)
{
    // In the Win32 API a null value deletes the key, so null is refused before it gets there.
    if (!pKey || !pValue)
        return false;
    return WritePrivateProfileString(pFolder, pKey, pValue, UTILS_REG_FILE) != 0;
}

bool Utils_SetRegInt(const char* pKey, const char* pFolder, int nValue)
{
    char szText[32];
    std::snprintf(szText, sizeof(szText), "%i", nValue);
    return Utils_SetRegString(pKey, pFolder, szText);
}

bool WritePrivateProfileInt(const char* pSection, const char* pKey, int nValue, const char* pFile)
{
    char szText[32];
    std::snprintf(szText, sizeof(szText), "%i", nValue);
    return WritePrivateProfileString(pSection, pKey, szText, pFile) != 0;
}

bool WritePrivateProfileInt64(const char* pSection, const char* pKey, int64_t nValue,
                              const char* pFile)
{
    char szText[32];
    std::snprintf(szText, sizeof(szText), "%lld", (long long)nValue);
    return WritePrivateProfileString(pSection, pKey, szText, pFile) != 0;
}

int64_t GetPrivateProfileInt64(const char* pSection, const char* pKey, int64_t nDefault,
                               const char* pFile)
{
    // The default travels as text, so a missing entry is parsed back to the same number. Text that
    // does not parse also ends in nDefault.
    char szDefault[32];
    std::snprintf(szDefault, sizeof(szDefault), "%lld", (long long)nDefault);
    char szText[64] = "";
    GetPrivateProfileString(pSection, pKey, szDefault, szText, sizeof(szText), pFile);
    long long n = 0;
    if (std::sscanf(szText, "%lld", &n) != 1)
        return nDefault;
    return n;
}

bool Utils_ExistFile(const char* pPath)
{
    return plat::CanReadFile(pPath);
}

bool LookForExternalPartnerLogoFile(const char* pBase, char* pBuffer, int nSize)
{
    if (!pBuffer)
        return false;
    if (nSize > 0)
        pBuffer[0] = 0;
    if (!pBase)
        return false;
    // The 4 is the length of the extension, and ">=" keeps a byte for the final zero: 10 + 6 + 4
    // characters need a buffer of at least 21.
    if ((int)(std::strlen(g_sExePath) + std::strlen(pBase) + 4) >= nSize)
        return false;
    static const char* const s_aFormats[] = {"%s%s.png", "%s%s.jpg", "%s%s.jp2"};
    // The order sets the preference: the first readable file wins, and its full name stays in the
    // buffer.
    for (const char* pFormat : s_aFormats)
    {
        std::snprintf(pBuffer, (size_t)nSize, pFormat, g_sExePath, pBase);
        if (Utils_ExistFile(pBuffer))
            return true;
    }
    // The buffer still holds the last name tried, so it is emptied to leave no path on failure.
    pBuffer[0] = 0;
    return false;
}

bool Utils_GetFolderPath(char* pBuffer, int nFolder, bool bCreate)
{
    if (!pBuffer || nFolder != UTILS_FOLDER_APPLICATION_SUPPORT)
        return false;
    std::string sDir = plat::XdgDataHome();
    // The caller's buffer must hold 512 bytes: at most 511 characters and the zero. The folder is
    // made whatever bCreate says.
    if (sDir.empty() || sDir.size() >= 512 || !plat::MakeDirs(sDir))
        return false;
    std::memcpy(pBuffer, sDir.c_str(), sDir.size() + 1);
    return true;
}

bool Utils_CreateGuid(char* pBuffer, bool bBare)
{
    if (!pBuffer)
        return false;
    unsigned char b[16];
    if (!plat::GetRandomBytes(b, sizeof(b)))
        return false;
    // A version 4 (random) identifier.
    b[7] = (unsigned char)((b[7] & 0x0F) | 0x40);
    // The top two bits become binary 10, the standard variant: 0xFF turns into 0xBF.
    b[8] = (unsigned char)((b[8] & 0x3F) | 0x80);
    // The bytes are joined lowest first, which puts b[7], with its version digit 4, at the top of
    // the third group.
    unsigned int a =
        (unsigned)b[0] | (unsigned)b[1] << 8 | (unsigned)b[2] << 16 | (unsigned)b[3] << 24;
    unsigned int c = (unsigned)b[4] | (unsigned)b[5] << 8;
    unsigned int d = (unsigned)b[6] | (unsigned)b[7] << 8;
    // The numbers are not padded with zeros, so the length varies: a byte of 0x05 prints as "5".
    // The buffer must hold UTILS_GUID_SIZE characters.
    std::snprintf(pBuffer, UTILS_GUID_SIZE,
                  bBare ? "%X-%X-%X-%X-%X-%X-%X-%X-%X-%X-%X" : "{%X-%X-%X-%X-%X-%X-%X-%X-%X-%X-%X}",
                  a, c, d, b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return true;
}

bool Utils_SetClipboardText(const char* pText)
{
    return plat::SetClipboardText(pText);
}

bool Utils_GetClipboardText(char* pBuffer, int nSize)
{
    if (!pBuffer || nSize < 0)
        return false;
    std::string sText;
    if (!plat::GetClipboardText(&sText))
        return false;
    // The clipboard's text carries its terminating zero.
    size_t n = sText.size() + 1;
    std::memcpy(pBuffer, sText.c_str(), n < (size_t)nSize ? n : (size_t)nSize);
    return true;
}

bool Utils_BrowseWeb(const char* pUrl)
{
    return plat::OpenUrl(pUrl);
}

bool Utils_TakeBrowseFailure()
{
    return plat::TakeOpenFailure();
}

bool Utils_BrowseWebFormal(const char* pUrl)
{
    return false;
}

char* Utils_GetResourceText(void* pIgnored, const char* pName)
{
    // Only a plain file name is accepted. It is appended to the resource folder, and a slash or
    // ".." could lead out of it.
    if (!pName || !pName[0] || std::strchr(pName, '/') || std::strstr(pName, ".."))
        return nullptr;
    std::string sPath = plat::ResourceDir();
    if (sPath.empty())
        return nullptr;
    sPath += pName;
    std::string sText;
    if (!plat::ReadWholeFile(sPath.c_str(), &sText, (1u << 24) - 1))
        return nullptr;
    // calloc clears the block, so the 32 spare bytes also terminate the text. The caller releases
    // it with Utils_FreeResourceText.
    char* pText = static_cast<char*>(std::calloc(sText.size() + 32, 1));
    if (pText)
        std::memcpy(pText, sText.data(), sText.size());
    return pText;
}

bool Utils_FreeResourceText(char* pText)
{
    if (!pText)
        return false;
    std::free(pText);
    return true;
}

bool Utils_FillControlWithResourceText(void* pIgnored, void* pDialog, int nItem, const char* pName)
{
    char* pText = Utils_GetResourceText(pIgnored, pName);
    if (!pText)
        return false;
    // The control is looked up first so that a missing dialog or item gives false. The text is
    // released either way.
    bool bOk = pDialog && GetDlgItem((HWND)pDialog, nItem);
    if (bOk)
        SetDlgItemText((HWND)pDialog, nItem, pText);
    Utils_FreeResourceText(pText);
    return bOk;
}

bool Utils_FillResourceText(void* pIgnored, void* pWindowOrControl, const char* pName)
{
    char* pText = Utils_GetResourceText(pIgnored, pName);
    if (!pText)
        return false;
    // Without a window the call is skipped and the result is false, but the text is still released
    // below.
    bool bOk = pWindowOrControl && SetWindowText((HWND)pWindowOrControl, pText);
    Utils_FreeResourceText(pText);
    return bOk;
}

bool Utils_ExtractResourceToFile(const char* pName, const char* pType, const char* pFile)
{
    return true;
}

bool Utils_ExtractResourceToBuffer(const char* pName, const char* pType, void** ppBuffer,
                                   long* pnSize)
{
    return false;
}
