/*
 * Resolves a path one part at a time against the real folder contents, so that a name with
 * different ASCII letter case still leads to an existing entry. ResolveParts splits the path at
 * "/", FindPart looks up each part in the folder found so far, and JoinPath adds the name as found
 * before the next part is tried. The public functions write sPath on success only.
 */
#include "MacUtils/Mfc/FileNoCase.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/PlatFile.h"

namespace fs = std::filesystem;

namespace
{

// The length is passed because b points into a longer path and need not end after nLen bytes.
// Bytes from 0x80 up compare exactly, so accented UTF-8 letters never match across case.
bool EqualNoCase(const std::string& a, const char* b, size_t nLen)
{
    if (a.size() != nLen)
        return false;
    for (size_t i = 0; i < nLen; ++i)
    {
        unsigned char ca = (unsigned char)a[i], cb = (unsigned char)b[i];
        if (ca >= 'A' && ca <= 'Z')
            ca = (unsigned char)(ca + 'a' - 'A');
        if (cb >= 'A' && cb <= 'Z')
            cb = (unsigned char)(cb + 'a' - 'A');
        if (ca != cb)
            return false;
    }
    return true;
}

// Finds one part inside a folder: exact, else ignoring case. sFound gets the name.
bool FindPart(const std::string& sFolder, const char* pPart, size_t nLen, std::string& sFound)
{
    std::string sExact(pPart, nLen);
    std::error_code ec;
    fs::path folder = sFolder.empty() ? fs::path(".") : fs::path(sFolder);
    // The exact name wins without a folder scan, and "." and ".." are taken as they stand.
    if (sExact == "." || sExact == ".." || fs::exists(folder / sExact, ec))
    {
        sFound = sExact;
        return true;
    }
    bool bFound = false;
    fs::directory_iterator it(folder, ec);
    fs::directory_iterator itEnd;
    // A folder that can't be opened sets ec, so the loop is skipped and the part counts as
    // missing.
    for (; !ec && it != itEnd; it.increment(ec))
    {
        std::string sName = it->path().filename().string();
        // Scan order is unspecified, so the smallest name is kept: with "Data" and "DATA" present,
        // "dAtA" gives "DATA".
        if (EqualNoCase(sName, pPart, nLen) && (!bFound || sName < sFound))
        {
            sFound = sName;
            bFound = true;
        }
    }
    return bFound;
}

std::string JoinPath(const std::string& sFolder, const std::string& sName)
{
    if (sFolder.empty())
        return sName;
    if (sFolder.back() == '/')
        return sFolder + sName;
    return sFolder + "/" + sName;
}

// Resolves every part of pszName below sFolder.
bool ResolveParts(std::string sFolder, const char* pszName, std::string& sResult)
{
    const char* p = pszName;
    bool bAny = false;
    while (*p)
    {
        const char* pEnd = p;
        while (*pEnd && *pEnd != '/')
            ++pEnd;
        // Empty parts are skipped, so a leading, doubled or trailing "/" changes nothing.
        if (pEnd > p)
        {
            std::string sFound;
            if (!FindPart(sFolder, p, (size_t)(pEnd - p), sFound))
                return false;
            sFolder = JoinPath(sFolder, sFound);
            bAny = true;
        }
        p = *pEnd ? pEnd + 1 : pEnd;
    }
    if (!bAny)
        return false;
    sResult = sFolder;
    return true;
}

} // namespace

bool Mfc_FindFileNoCase(const char* pszFolder, const char* pszName, CString& sPath)
{
    if (!pszName || !*pszName)
        return false;
    std::string sResult;
    if (!ResolveParts(pszFolder ? pszFolder : "", pszName, sResult))
        return false;
    sPath = sResult.c_str();
    return true;
}

bool Mfc_ResolvePathNoCase(const char* pszPath, CString& sPath)
{
    if (!pszPath || !*pszPath)
        return false;
    std::error_code ec;
    if (fs::exists(fs::path(pszPath), ec))
    {
        sPath = pszPath;
        return true;
    }
    std::string sResult;
    // Starting from "/" keeps the result absolute; JoinPath adds no second slash after it.
    bool bOk = pszPath[0] == '/' ? ResolveParts("/", pszPath + 1, sResult)
                                 : ResolveParts("", pszPath, sResult);
    if (!bOk)
        return false;
    sPath = sResult.c_str();
    return true;
}

FILE* Mfc_OpenFileNoCase(const char* pszPath, const char* pszMode)
{
    if (!pszPath || !pszMode)
        return nullptr;
    FILE* pFile = plat::OpenRegularFile(pszPath, pszMode);
    // Other modes stop here even on failure, so they never touch a file whose name differs in
    // case.
    if (pFile || pszMode[0] != 'r')
        return pFile;
    CString sPath;
    if (!Mfc_ResolvePathNoCase(pszPath, sPath))
        return nullptr;
    return plat::OpenRegularFile(sPath, pszMode);
}
