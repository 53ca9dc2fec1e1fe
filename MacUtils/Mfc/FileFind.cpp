/*
 * Lists the entries of one folder that fit a simple wildcard pattern. FindFile reads and sorts all
 * the names at once, and FindNextFile then steps through that snapshot; it must succeed once
 * before the getters have an entry to describe. Length and write time are asked of the disk at the
 * time of the call, so an entry removed since gives 0. A separate helper reads names made only of
 * digits as bounded numbers.
 */
#include "MacUtils/Mfc/FileFind.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{

// Only ASCII letters are folded, so the order does not depend on the locale; other bytes compare
// as unsigned values. When one name begins the other, the shorter sorts first.
int CompareNoCase(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        int ca = (unsigned char)a[i], cb = (unsigned char)b[i];
        if (ca >= 'A' && ca <= 'Z')
            ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z')
            cb += 'a' - 'A';
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Copies at most nSize - 1 characters and ends the text: with room for 4, "abcdef" becomes "abc".
void CopyCut(char* pszDest, size_t nSize, const char* pszSrc, size_t nLen)
{
    if (nSize == 0)
        return;
    if (nLen > nSize - 1)
        nLen = nSize - 1;
    std::memcpy(pszDest, pszSrc, nLen);
    pszDest[nLen] = '\0';
}

} // namespace

CFileFind::CFileFind() : m_nIndex(-1), m_nNumEntries(0), m_bIsDirectory(false)
{
    m_szFileName[0] = '\0';
    m_szPattern[0] = '\0';
}

CFileFind::~CFileFind() {}

void CFileFind::Close()
{
    m_nIndex = -1;
    m_aEntries.clear();
    m_aAncestors.clear();
    m_nNumEntries = 0;
    m_sFolder.clear();
    m_szFileName[0] = '\0';
    m_bIsDirectory = false;
}

bool CFileFind::FindFile(const char* pszPath)
{
    Close();
    if (!pszPath || !*pszPath)
        return false;
    const char* pSlash = std::strrchr(pszPath + 1, '/');
    if (!pSlash)
        return false;

    m_sFolder.assign(pszPath, (size_t)(pSlash - pszPath) + 1);
    const char* pszPattern = pSlash + 1;
    CopyCut(m_szPattern, sizeof(m_szPattern), pszPattern, std::strlen(pszPattern));

    std::error_code ec;
    fs::directory_iterator it(fs::path(m_sFolder), ec);
    if (ec)
        return false;
    for (fs::directory_iterator itEnd; it != itEnd; it.increment(ec))
    {
        if (ec)
            break;
        m_aEntries.push_back(it->path().filename().string());
    }
    // A failed increment ends the loop with ec set, so a partly read folder is thrown away here.
    // An empty folder also fails, whereas one with no fitting name succeeds and leaves
    // FindNextFile to return false.
    if (ec || m_aEntries.empty() || m_aEntries.size() > (size_t)INT32_MAX)
    {
        m_aEntries.clear();
        return false;
    }
    std::sort(m_aEntries.begin(), m_aEntries.end(),
              [](const std::string& a, const std::string& b)
              {
                  // Names that differ only in case are ordered by their bytes, which keeps the
                  // result the same on every run.
                  int n = CompareNoCase(a, b);
                  return n != 0 ? n < 0 : a < b;
              });
    m_nNumEntries = (int)m_aEntries.size();

    // The searched folder and every folder above it, as the path names them.
    fs::path folder = fs::absolute(fs::path(m_sFolder), ec);
    // If the absolute path cannot be had, the list stays empty and LeadsBack finds no match.
    if (!ec)
    {
        fs::path prefix;
        for (const fs::path& part : folder)
        {
            prefix /= part;
            m_aAncestors.push_back(prefix.string());
        }
    }
    return true;
}

// Tells whether a symbolic link points to the searched folder or one above it, which would send a
// recursive walk round in circles. The comparison is by file identity, so differently spelled
// paths still match; a failed comparison counts as no match.
bool CFileFind::LeadsBack(const std::string& sPath) const
{
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(fs::path(sPath), ec)))
        return false;
    for (const std::string& sAncestor : m_aAncestors)
    {
        std::error_code ecEq;
        if (fs::equivalent(fs::path(sPath), fs::path(sAncestor), ecEq))
            return true;
    }
    return false;
}

bool CFileFind::FindNextFile()
{
    while (m_nIndex < m_nNumEntries)
    {
        // The index starts at -1 and stops at the entry count, so calls after the last entry keep
        // returning false.
        ++m_nIndex;
        if (m_nIndex >= m_nNumEntries)
            break;
        const std::string& sName = m_aEntries[(size_t)m_nIndex];
        CopyCut(m_szFileName, sizeof(m_szFileName), sName.c_str(), sName.size());
        if (m_szFileName[0] == '\0' || !checkWildcardFit(m_szFileName))
            continue;
        std::string sPath = m_sFolder + sName;
        std::error_code ec;
        // The test follows links, and on an error the entry counts as a file.
        m_bIsDirectory = fs::is_directory(fs::path(sPath), ec);
        if (m_bIsDirectory && LeadsBack(sPath))
            continue;
        return true;
    }
    m_szFileName[0] = '\0';
    m_bIsDirectory = false;
    return false;
}

char* CFileFind::GetFileName(char* pszBuffer) const
{
    // The caller's buffer must hold kMaxName + 1 bytes.
    if (pszBuffer)
        CopyCut(pszBuffer, kMaxName + 1, m_szFileName, std::strlen(m_szFileName));
    return pszBuffer;
}

char* CFileFind::GetFilePath(char* pszBuffer, int nSize) const
{
    if (!pszBuffer || nSize <= 0)
        return pszBuffer;
    std::string sPath = m_sFolder + m_szFileName;
    CopyCut(pszBuffer, (size_t)nSize, sPath.c_str(), sPath.size());
    return pszBuffer;
}

CString CFileFind::GetFilePath() const
{
    std::string sPath = m_sFolder + m_szFileName;
    return CString(sPath.c_str());
}

uint64_t CFileFind::GetLength() const
{
    if (m_nIndex < 0 || m_nIndex >= m_nNumEntries || m_bIsDirectory)
        return 0;
    std::error_code ec;
    uintmax_t n = fs::file_size(fs::path(m_sFolder + m_aEntries[(size_t)m_nIndex]), ec);
    return ec ? 0 : (uint64_t)n;
}

uint64_t CFileFind::GetLastWriteTime() const
{
    if (m_nIndex < 0 || m_nIndex >= m_nNumEntries)
        return 0;
    std::error_code ec;
    fs::file_time_type ft =
        fs::last_write_time(fs::path(m_sFolder + m_aEntries[(size_t)m_nIndex]), ec);
    if (ec)
        return 0;
    // The file clock may count from another epoch, so the time is carried over through its
    // distance from now. The two clocks are read one after the other, so repeated calls can differ
    // slightly.
    auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        ft - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
    long long n100ns =
        std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10000000>>>(
            sys.time_since_epoch())
            .count();
    // The number of 100-nanosecond steps from 1601 to 1970; one second into 1970 gives
    // 116444736010000000. Earlier times than 1601 become 0.
    const long long kEpoch1601 = 116444736000000000LL;
    return n100ns + kEpoch1601 < 0 ? 0 : (uint64_t)(n100ns + kEpoch1601);
}

// The name is walked against the pattern: an equal character advances the pattern;
// at a "*", the character after it ends the star when the name shows it, otherwise
// the star absorbs the character. Case-sensitive, no "?", nothing is retried.
bool CFileFind::checkWildcardFit(const char* pszName) const
{
    if (!pszName)
        return false;
    const char* pPat = m_szPattern;
    // With "*.txt", the name "a.txt" fits: the star takes "a", the dot ends it and "txt" matches.
    // "a.b.txt" does not, since its first dot ends the star and "b" then meets "t".
    for (const char* p = pszName; *p; ++p)
    {
        if (*p == *pPat)
            ++pPat;
        else if (*pPat != '*')
            return false;
        else if (*p == pPat[1])
            pPat += 2;
    }
    if (*pPat == '\0')
        return true;
    // A leftover "*" may stand for nothing, and a leftover "*.*" also fits names without a dot,
    // such as "README".
    return *pPat == '*' &&
           (pPat[1] == '\0' || (pPat[1] == '.' && pPat[2] == '*' && pPat[3] == '\0'));
}

// Leading zeros are accepted, so "007" gives 7. On failure nValue is left as it was.
bool Mfc_ParseDigitName(const char* pszName, uint32_t nMax, uint32_t& nValue)
{
    if (!pszName || !*pszName)
        return false;
    uint64_t n = 0;
    for (const char* p = pszName; *p; ++p)
    {
        if (*p < '0' || *p > '9')
            return false;
        n = n * 10 + (uint64_t)(*p - '0');
        // Checking after each digit keeps n within 32 bits before the next multiplication, so the
        // 64-bit sum cannot overflow however long the name is.
        if (n > nMax)
            return false;
    }
    nValue = (uint32_t)n;
    return true;
}
