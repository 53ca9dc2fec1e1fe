/*
 * Appends text to one file and can keep the latest formatted line in memory. Init settles the
 * path, allocates the copy buffer and opens the file; printString and printf then write under a
 * lock until Term closes the file and frees the buffer. A file that can't be opened still leaves
 * the log initialised, so the writers test the file pointer themselves.
 */
#include "cpp/VekLog.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MacUtils/Win32/Win32.h"
#include "platform/PlatDirs.h"
#include "platform/PlatFile.h"

CVekLog g_Log;
bool g_bUseAppLog = false;

namespace
{

// Every log line is written inside the thread critical section.
struct LogLock
{
    // Held for a scope, so an early return also leaves the critical section.
    LogLock() { ThreadBeginCritical(); }
    ~LogLock() { ThreadEndCritical(); }
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;
};

} // namespace

CVekLog::CVekLog()
{
    Clear();
}

CVekLog::~CVekLog()
{
    Term();
}

// Forgets the pointers without closing or freeing, so Term has to release them first.
void CVekLog::Clear()
{
    m_bInit = false;
    m_pFile = nullptr;
    m_bFlushEach = false;
    m_szPath[0] = 0;
    m_bKeepCopy = false;
    m_pCopyBuffer = nullptr;
}

bool CVekLog::GetStateFolder(char* pOut, int nOutSize)
{
    if (!pOut || nOutSize < 1)
        return false;
    std::string sDir = plat::AppStateDir();
    // One more for the terminator; a folder that doesn't fit is refused, not cut.
    if (sDir.empty() || sDir.size() + 1 > (size_t)nOutSize)
        return false;
    std::memcpy(pOut, sDir.c_str(), sDir.size() + 1);
    return true;
}

bool CVekLog::Init(const char* pPath, bool bFlushEach, bool bKeepCopy)
{
    if (m_bInit)
        return false;
    m_szPath[0] = 0;
    if (pPath && pPath[0])
    {
        char szDir[PATH_SIZE] = "";
        if (pPath[0] != '/')
        {
            if (GetStateFolder(szDir, sizeof(szDir)))
                plat::MakeDirs(szDir);
        }
        // Folder and path together may have 1023 characters; beyond that the path stays empty and
        // no file is opened, though Init succeeds.
        if (std::strlen(szDir) + std::strlen(pPath) < sizeof(m_szPath))
        {
            std::strcpy(m_szPath, szDir);
            std::strcat(m_szPath, pPath);
        }
    }
    m_bFlushEach = bFlushEach;
    m_bKeepCopy = bKeepCopy;
    if (bKeepCopy)
    {
        m_pCopyBuffer = static_cast<char*>(std::calloc(COPY_BUFFER_SIZE, 1));
        if (!m_pCopyBuffer)
            m_bKeepCopy = false;
    }
    if (m_szPath[0])
        Open();
    m_bInit = true;
    return true;
}

void CVekLog::Open()
{
    m_pFile = plat::OpenAppendPrivate(m_szPath);
    // The log's own buffer: a line per open would otherwise take a new one.
    if (m_pFile)
        std::setvbuf(m_pFile, m_aBuffer, _IOFBF, sizeof(m_aBuffer));
}

void CVekLog::Term()
{
    if (!m_bInit)
        return;
    LogLock lock;
    if (m_pFile)
        std::fclose(m_pFile);
    std::free(m_pCopyBuffer);
    Clear();
}

bool CVekLog::printString(const char* pText)
{
    if (!m_bInit || !pText || !pText[0])
        return false;
    LogLock lock;
    if (!m_pFile)
        return false;
    size_t n = std::strlen(pText);
    bool bOk = std::fwrite(pText, 1, n, m_pFile) == n;
    if (m_bFlushEach)
        std::fflush(m_pFile);
    return bOk;
}

bool CVekLog::printf(const char* pFormat, ...)
{
    if (!m_bInit || !pFormat)
        return false;
    LogLock lock;
    bool bOk = true;
    va_list args;
    va_start(args, pFormat);
    if (m_pFile)
    {
        va_list copy;
        // vfprintf uses up its list, and the copy buffer below needs the arguments again.
        va_copy(copy, args);
        if (std::vfprintf(m_pFile, pFormat, copy) < 0)
            bOk = false;
        va_end(copy);
        if (m_bFlushEach)
        {
            // Closing writes the line out; Open then attaches m_aBuffer to the new stream.
            std::fclose(m_pFile);
            Open();
        }
    }
    if (m_bKeepCopy && m_pCopyBuffer)
    {
        // Cut at 10239 characters without counting as a failure; the file gets the full line.
        if (std::vsnprintf(m_pCopyBuffer, COPY_BUFFER_SIZE, pFormat, args) < 0)
            bOk = false;
    }
    va_end(args);
    return bOk;
}
