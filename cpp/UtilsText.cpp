/*
 * Looks up texts and values in one global store and fills such stores from files. Lookups copy
 * through Vek_StrCopy, which bounds and terminates what they write, and formatted texts are
 * fetched first and then checked against their arguments. The loaders build a section name from
 * the shared prefix and the file name, try it in the language file, and then turn to the archive
 * or the data folder. The language file's name, place and prefix are globals, so they must be set
 * before the loaders run.
 */
#include "cpp/UtilsText.h"

#include <cstring>
#include <string>

#include "cpp/UtilsLog.h"
#include "kel32/libs/rezmgr/RezDataDir.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRez/VekRez.h"

CVekInfo g_VekInfo;

char g_sVekMetaFile[1088] = "";
bool g_bVekMetaFileOutsideRez = false;
char g_sMetaSectionPrefix[1024] = "";

size_t Vek_StrCopy(char* pDest, size_t nSize, const char* pSrc)
{
    if (!pDest || nSize == 0)
        return 0;
    if (!pSrc)
    {
        pDest[0] = 0;
        return 0;
    }
    size_t n = std::strlen(pSrc);
    // Cuts to leave room for the terminator: "hello" into 4 bytes leaves "hel" and returns 3.
    if (n > nSize - 1)
        n = nSize - 1;
    // memmove, because callers may pass a source that overlaps the destination, such as a default
    // that is the buffer itself.
    std::memmove(pDest, pSrc, n);
    pDest[n] = 0;
    return n;
}

const char* GetVekInfoStringByID(const char* pType, const char* pID, const char* pParam,
                                 const char* pDefault)
{
    if (!pID)
        return pDefault;
    return g_VekInfo.GetVal(pType, "ID", pID, pParam, pDefault, true);
}

int GetVekInfoIntByID(const char* pType, const char* pID, const char* pParam, int nDefault)
{
    if (!pID)
        return nDefault;
    return g_VekInfo.GetValInt(pType, "ID", pID, pParam, nDefault, true);
}

bool GetVekInfoBool(const char* pType, const char* pParam, bool bDefault)
{
    return g_VekInfo.GetValBool(pType, nullptr, nullptr, pParam, bDefault, true);
}

int GetVekInfoInt(const char* pType, const char* pParam, int nDefault)
{
    return g_VekInfo.GetValInt(pType, nullptr, nullptr, pParam, nDefault, true);
}

int VekInfoLoadString(const char* pKey, char* pBuffer, int nSize, const char* pDefault)
{
    if (!pBuffer || nSize <= 0)
        return 0;
    Vek_StrCopy(pBuffer, (size_t)nSize, pDefault ? pDefault : "");
    if (!pKey)
        return 0;
    // The default now lives in the buffer (it may have been the buffer).
    const char* pText = GetVekInfoStringByID("string", pKey, "val", nullptr);
    // The null default passed to the lookup is what tells a missing record from a found one. The
    // length is measured in the buffer, as the default may have been cut to fit.
    if (!pText)
        return pDefault ? (int)std::strlen(pBuffer) : 0;
    return (int)Vek_StrCopy(pBuffer, (size_t)nSize, pText);
}

char* vkfstrncpy(char* pDest, size_t nDestSize, const char* pKey)
{
    if (!pDest || !pKey)
        return nullptr;
    // The text goes through a local buffer, so the limit of 254 characters holds however large the
    // destination is, and the key is read before the destination is written.
    char szText[VEK_TEXT_MAX + 2];
    VekInfoLoadString(pKey, szText, VEK_TEXT_MAX + 1, "");
    Vek_StrCopy(pDest, nDestSize, szText);
    return pDest;
}

int Vek_vkfsprintf(char* pDest, size_t nDestSize, const char* pKey, const VekFmtArg* pArgs,
                   int nArgs)
{
    if (!pDest || !pKey || nDestSize == 0)
        return 0;
    char szText[VEK_TEXT_MAX + 2];
    // A record with an empty text also gives 0 and is treated like a missing key, without a log
    // line.
    if (!VekInfoLoadString(pKey, szText, VEK_TEXT_MAX + 1, ""))
    {
        pDest[0] = 0;
        return 0;
    }
    int n = Vek_FormatChecked(pDest, nDestSize, szText, pArgs, nArgs);
    if (n < 0)
    {
        Utils_LogTrace("vkfsprintf: the text of %s does not match its %i values\n", pKey, nArgs);
        return 0;
    }
    // Measured in the destination, so the result is what was really left there.
    return (int)std::strlen(pDest);
}

const char* CopyVekInfoString(char* pDest, int nSize, const char* pType, const char* pParam,
                              const char* pDefault)
{
    if (!pDest || nSize < 0)
        return nullptr;
    const char* pVal = g_VekInfo.GetVal(pType, nullptr, nullptr, pParam, pDefault, true);
    if (nSize > 0)
        Vek_StrCopy(pDest, (size_t)nSize, pVal);
    // This is the uncut value even when the copy was shortened, and it is null when nothing was
    // found and the default is null; the destination is then empty.
    return pVal;
}

bool Utils_GetDataFilePath(const char* pName, char* pOut, size_t nOutSize)
{
    if (!pName || !pName[0] || !pOut || nOutSize == 0)
        return false;
    if (pName[0] == '/' || pName[0] == '\\')
        return false;
    // No part may be "..".
    for (const char* p = pName; *p;)
    {
        // Both kinds of slash end a part, and only a part that is exactly ".." is refused:
        // "a/../b" fails, "a..b" passes.
        const char* pEnd = p + std::strcspn(p, "/\\");
        if (pEnd - p == 2 && p[0] == '.' && p[1] == '.')
            return false;
        p = *pEnd ? pEnd + 1 : pEnd;
    }
    std::string sDir = RezData_GetDataDir();
    // The folder and name are joined with nothing between them, so the folder must bring its own
    // separator. The extra byte is the terminator: a folder of 10 and a name of 5 need 16.
    if (sDir.empty() || sDir.size() + std::strlen(pName) + 1 > nOutSize)
        return false;
    std::memcpy(pOut, sDir.c_str(), sDir.size());
    std::memcpy(pOut + sDir.size(), pName, std::strlen(pName) + 1);
    return true;
}

bool Utils_LoadLooseVekInfo(CVekInfo& store, const char* pName, const char* pSection)
{
    char szPath[2048];
    if (!Utils_GetDataFilePath(pName, szPath, sizeof(szPath)))
        return false;
    return store.LoadFromFile(szPath, pSection);
}

namespace
{

// The file's section of the language meta file; false when there is none.
bool LoadMetaSection(CVekInfo& store, const char* pFileName)
{
    if (!g_sVekMetaFile[0] || !pFileName)
        return false;
    char szSection[2048];
    // This check on the joined length is what keeps the unbounded strcpy and strcat below inside
    // szSection.
    if (std::strlen(g_sMetaSectionPrefix) + std::strlen(pFileName) + 1 > sizeof(szSection))
        return false;
    std::strcpy(szSection, g_sMetaSectionPrefix);
    std::strcat(szSection, pFileName);
    if (g_bVekMetaFileOutsideRez)
        return Utils_LoadLooseVekInfo(store, g_sVekMetaFile, szSection);
    return store.Load(szSection, g_pVekRez, g_sVekMetaFile);
}

} // namespace

bool VekLoadVekInfoTryMetaFirst(CVekInfo& store, const char* pFileName)
{
    // The result is dropped on purpose, as a missing language section must not keep the file
    // itself from loading.
    LoadMetaSection(store, pFileName);
    return store.Load(pFileName, g_pVekRez);
}

bool VekLoadVekInfoTryMetaFirst_Fixed(CVekInfo& store, const char* pFileName)
{
    if (LoadMetaSection(store, pFileName))
        return true;
    return store.Load(pFileName, g_pVekRez);
}

bool VekLoadVekInfoTryMetaFirst_NoRez(CVekInfo& store, const char* pFileName,
                                      const char* pDiskFileName)
{
    // The section is looked up by pFileName, so the file on disk may carry another name.
    LoadMetaSection(store, pFileName);
    return Utils_LoadLooseVekInfo(store, pDiskFileName);
}
