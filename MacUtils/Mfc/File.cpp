/*
 * Wraps one C library stream and its path. Open closes a stream already held, and Close drops it.
 * Reads and writes record which came last, so that a change of direction gets the flush or seek
 * that C streams require; Seek and GetLength reposition the stream themselves and so clear that
 * record.
 */
#include "MacUtils/Mfc/File.h"

#include "MacUtils/Mfc/FileNoCase.h"
#include "platform/PlatFile.h"

CFile::CFile() : m_pFile(nullptr), m_nLastOp(0) {}

CFile::~CFile()
{
    if (m_pFile)
        Close();
}

long CFile::GetPosition() const
{
    if (!m_pFile)
        return 0;
    return std::ftell(m_pFile);
}

CString CFile::GetFileName() const
{
    return m_strFileName;
}

bool CFile::Open(const char* pszFileName, unsigned long nOpenFlags, void* pError)
{
    if (m_pFile)
        Close();
    // The path is stored before the checks, so it is remembered even when opening fails.
    m_strFileName = pszFileName;
    if (!pszFileName || !*pszFileName)
        return false;

    const char* pszMode;
    // Creating takes precedence over writing: 0x1001 opens with "wb" and empties an existing file.
    if (nOpenFlags & modeCreate)
        pszMode = "wb";
    else if (nOpenFlags & modeWrite)
        pszMode = "r+b";
    else
        pszMode = "rb";

    m_nLastOp = 0;
    // An existing file may differ from the asked name in letter case only.
    m_pFile = (nOpenFlags & modeCreate) ? plat::OpenRegularFile(pszFileName, pszMode)
                                        : Mfc_OpenFileNoCase(pszFileName, pszMode);
    return m_pFile != nullptr;
}

long CFile::Seek(long lOff, unsigned long nFrom)
{
    if (!m_pFile)
        return -1;
    int nOrigin = nFrom == current ? SEEK_CUR : (nFrom == end ? SEEK_END : SEEK_SET);
    m_nLastOp = 0;
    if (std::fseek(m_pFile, lOff, nOrigin) != 0)
        return -1;
    return std::ftell(m_pFile);
}

unsigned long CFile::GetLength() const
{
    if (!m_pFile)
        return 0;
    long lPos = std::ftell(m_pFile);
    if (lPos < 0 || std::fseek(m_pFile, 0, SEEK_END) != 0)
        return 0;
    long lLength = std::ftell(m_pFile);
    // Puts the position back, so that asking for the length does not disturb the next read or
    // write.
    std::fseek(m_pFile, lPos, SEEK_SET);
    m_nLastOp = 0;
    return lLength < 0 ? 0 : (unsigned long)lLength;
}

unsigned long CFile::Read(void* pBuf, unsigned long nCount)
{
    if (!m_pFile || !pBuf || nCount == 0)
        return 0;
    if (m_nLastOp == 2)
        std::fflush(m_pFile);
    m_nLastOp = 1;
    return (unsigned long)std::fread(pBuf, 1, nCount, m_pFile);
}

long CFile::Write(const void* pBuf, unsigned long nCount)
{
    if (!m_pFile)
        return -1;
    if (!pBuf || nCount == 0)
        return 0;
    // A seek of zero bytes leaves the position alone but satisfies the rule for going from reading
    // to writing.
    if (m_nLastOp == 1)
        std::fseek(m_pFile, 0, SEEK_CUR);
    m_nLastOp = 2;
    return (long)std::fwrite(pBuf, 1, nCount, m_pFile);
}

int CFile::Close()
{
    if (!m_pFile)
        return -1;
    int nResult = std::fclose(m_pFile);
    // The stream is gone even when fclose reports an error, so the pointer is dropped either way.
    m_pFile = nullptr;
    return nResult;
}
