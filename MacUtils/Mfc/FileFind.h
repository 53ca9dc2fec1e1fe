// CFileFind: searches one folder for the entries whose names fit a pattern.
// Entries come in name order, ignoring ASCII letter case. A symbolic link that
// leads back to the searched folder or one of the folders above it is left out,
// so a walk down the folders always ends.
//
//     CFileFind ff;
//     if (ff.FindFile("/data/images/*.*"))
//         while (ff.FindNextFile())
//             ... ff.GetFileName(name), ff.IsDirectory() ...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MacUtils/Mfc/String.h"

class CFileFind
{
public:
    enum
    {
        kMaxName = 255,   // bytes of an entry's name kept
        kMaxPattern = 64, // characters of the pattern kept
    };

    CFileFind();
    ~CFileFind();

    // Starts a search of the folder part of pszPath (up to its last "/") with the
    // pattern after it. False for a path without a "/" after its first character
    // and for a missing, empty or unreadable folder.
    bool FindFile(const char* pszPath);
    // Moves to the next entry whose name is not empty and fits the pattern.
    bool FindNextFile();
    void Close();

    // Copies the current entry's name into a buffer of 256 bytes; returns it.
    char* GetFileName(char* pszBuffer) const;
    CString GetFileName() const { return CString(m_szFileName); }
    // The current entry's full path, cut to fit nSize bytes.
    char* GetFilePath(char* pszBuffer, int nSize) const;
    CString GetFilePath() const;
    bool IsDirectory() const { return m_nIndex >= 0 && m_bIsDirectory; }
    // The current file's length in bytes (0 for a folder).
    uint64_t GetLength() const;
    // The current entry's modification time in 100-nanosecond units since 1601.
    uint64_t GetLastWriteTime() const;

    bool checkWildcardFit(const char* pszName) const;

protected:
    int m_nIndex; // current entry, -1 before the first
    std::vector<std::string> m_aEntries;
    char m_szFileName[kMaxName + 1];
    char m_szPattern[kMaxPattern + 1];
    int m_nNumEntries;
    std::string m_sFolder;                 // ends in "/"
    std::vector<std::string> m_aAncestors; // the searched folder and those above it
    bool m_bIsDirectory;

    bool LeadsBack(const std::string& sPath) const;

private:
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;
};

// Reads an entry name made only of the digits 0 to 9 as a decimal number. False for
// an empty name, any other character, or a value above nMax.
bool Mfc_ParseDigitName(const char* pszName, uint32_t nMax, uint32_t& nValue);
