/*
 * Gives the archive code one read interface over three sources: an open file, an image in memory,
 * and a folder in which each item is a file of its own. Reads report the full count or 0, and a
 * failed disk operation is generally repeated for as long as the manager's DiskError answers with
 * a nonzero value. The folder form keeps each single file on either an open or a closed list,
 * opens it when it is first needed and closes the one opened longest ago when too many are open.
 */
#include "kel32/libs/rezmgr/RezFile.h"

#include <cstdlib>
#include <cstring>

#include "MacUtils/Mfc/FileNoCase.h"
#include "kel32/libs/rezmgr/RezBytes.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/PlatFile.h"

bool CBaseRezFile::Retry()
{
    return m_pRezMgr && m_pRezMgr->DiskError() != 0;
}

// ---- CRezFile -------------------------------------------------------------------

CRezFile::CRezFile(CRezMgr* pRezMgr)
    : CBaseRezFile(pRezMgr), m_pFile(nullptr), m_pName(nullptr), m_bReadOnly(true), m_nCurPos(-1),
      m_nLength(0), m_nSeekCount(0)
{
}

CRezFile::~CRezFile()
{
    if (m_pFile)
        std::fclose(m_pFile);
    std::free(m_pName);
}

bool CRezFile::Open(const char* pName, bool bReadOnly, bool bCreate)
{
    if (!pName || (bCreate && bReadOnly))
        return false;
    if (m_pFile)
        Close();
    const char* pMode = bCreate ? "w+b" : bReadOnly ? "rb" : "r+b";
    for (;;)
    {
        m_pFile = bCreate ? plat::OpenRegularFile(pName, pMode) : Mfc_OpenFileNoCase(pName, pMode);
        if (m_pFile || !Retry())
            break;
    }
    if (!m_pFile)
        return false;
    m_nLength = 0;
    // The seek to the end moves the file pointer, which is why m_nCurPos becomes -1, unknown,
    // below. A failed measurement leaves the length at 0, and Read then refuses every nonempty
    // range.
    if (std::fseek(m_pFile, 0, SEEK_END) == 0)
    {
        long n = std::ftell(m_pFile);
        m_nLength = n > 0 ? (uint64_t)n : 0;
    }
    std::free(m_pName);
    m_pName = Rez_HeapCopy(pName);
    m_bReadOnly = bReadOnly;
    m_nCurPos = -1;
    return true;
}

bool CRezFile::SeekTo(uint64_t nAbs)
{
    // m_nCurPos is where the last read ended, or -1 when unknown. A read of 50 bytes at 100 leaves
    // 150, so the next read at 150 needs no seek.
    if ((int64_t)nAbs == m_nCurPos)
        return true;
    for (;;)
    {
        ++m_nSeekCount;
        if (std::fseek(m_pFile, (long)nAbs, SEEK_SET) == 0)
            return true;
        if (!Retry())
        {
            m_nCurPos = -1;
            return false;
        }
    }
}

uint32_t CRezFile::Read(uint32_t nPos, uint32_t nOffset, uint32_t nCount, void* pData)
{
    if (nCount == 0 || !m_pFile || !pData || !Rez_RangeFits(nPos, nOffset, nCount, m_nLength))
        return 0;
    uint64_t nAbs = (uint64_t)nPos + nOffset;
    for (;;)
    {
        if (!SeekTo(nAbs))
            return 0;
        if (std::fread(pData, 1, nCount, m_pFile) == nCount)
            break;
        // After a short read the file pointer is no longer known, so the retry must seek again.
        m_nCurPos = -1;
        if (!Retry())
            return 0;
    }
    m_nCurPos = (int64_t)(nAbs + nCount);
    return nCount;
}

uint32_t CRezFile::Write(uint32_t nPos, uint32_t nOffset, uint32_t nCount, const void* pData)
{
    // A file open for update needs a seek or flush between a write and a read. Forgetting the
    // position before and after the write forces SeekTo to do that seek.
    m_nCurPos = -1;
    // The limit is the 32-bit range and not m_nLength, because a write may extend the file.
    if (nCount == 0 || !m_pFile || !pData || m_bReadOnly ||
        !Rez_RangeFits(nPos, nOffset, nCount, 0xFFFFFFFFull))
        return 0;
    uint64_t nAbs = (uint64_t)nPos + nOffset;
    for (;;)
    {
        if (!SeekTo(nAbs))
            return 0;
        if (std::fwrite(pData, 1, nCount, m_pFile) == nCount)
            break;
        m_nCurPos = -1;
        if (!Retry())
            return 0;
    }
    m_nCurPos = -1;
    if (nAbs + nCount > m_nLength)
        m_nLength = nAbs + nCount;
    return nCount;
}

bool CRezFile::Close()
{
    m_nCurPos = -1;
    if (!m_pFile)
        return false;
    bool bOk = std::fclose(m_pFile) == 0;
    m_pFile = nullptr;
    std::free(m_pName);
    m_pName = nullptr;
    return bOk;
}

bool CRezFile::Flush()
{
    m_nCurPos = -1;
    return m_pFile && std::fflush(m_pFile) == 0;
}

bool CRezFile::VerifyFileOpen()
{
    m_nCurPos = -1;
    if (m_pFile && std::ftell(m_pFile) >= 0)
        return true;
    if (!m_pName)
        return false;
    // Open frees m_pName before it copies its argument, so it must be given a separate copy of the
    // name.
    char* pName = Rez_HeapCopy(m_pName);
    bool bOk = Open(pName, m_bReadOnly, false);
    std::free(pName);
    return bOk;
}

// ---- CRezFileMemory ---------------------------------------------------------------

bool CRezFileMemory::Open(const void* pImage, uint32_t nLength)
{
    // The image is not copied: it must stay valid for as long as this object reads from it.
    m_pImage = static_cast<const uint8_t*>(pImage);
    m_nLength = pImage ? nLength : 0;
    return pImage != nullptr;
}

uint32_t CRezFileMemory::Read(uint32_t nPos, uint32_t nOffset, uint32_t nCount, void* pData)
{
    if (nCount == 0 || !m_pImage || !pData || !Rez_RangeFits(nPos, nOffset, nCount, m_nLength))
        return 0;
    std::memcpy(pData, m_pImage + (size_t)nPos + nOffset, nCount);
    return nCount;
}

// ---- Folder emulation ----------------------------------------------------------------

CRezFileSingleFile* CRezFileSingleFileList::GetFirst() const
{
    return static_cast<CRezFileSingleFile*>(CVirtBaseList::GetFirst());
}

CRezFileSingleFile* CRezFileSingleFileList::GetLast() const
{
    return static_cast<CRezFileSingleFile*>(CVirtBaseList::GetLast());
}

CRezFileDirectoryEmulation::CRezFileDirectoryEmulation(CRezMgr* pRezMgr, int nMaxOpen)
    : CBaseRezFile(pRezMgr), m_nNumOpen(0), m_nMaxOpen(nMaxOpen), m_bReadOnly(true),
      m_bCreate(false)
{
}

CRezFileDirectoryEmulation::~CRezFileDirectoryEmulation()
{
    // Each single file takes itself off its list when destroyed, which is what ends these loops.
    while (CRezFileSingleFile* p = m_OpenList.GetFirst())
        delete p;
    while (CRezFileSingleFile* p = m_ClosedList.GetFirst())
        delete p;
}

bool CRezFileDirectoryEmulation::Open(const char* pName, bool bReadOnly, bool bCreate)
{
    // Nothing is opened here. The two flags choose the mode in which ReallyOpen later opens each
    // file.
    m_bReadOnly = bReadOnly;
    m_bCreate = bCreate;
    return true;
}

bool CRezFileDirectoryEmulation::Close()
{
    bool bOk = true;
    while (CRezFileSingleFile* p = m_OpenList.GetFirst())
    {
        if (!p->ReallyClose())
        {
            bOk = false;
            // A file that failed to close stays first in the open list; going on would pick it
            // again without end.
            break;
        }
    }
    return bOk;
}

CRezFileSingleFile* CRezFileDirectoryEmulation::MakeSingleFile(const char* pPath)
{
    return new CRezFileSingleFile(m_pRezMgr, this, pPath);
}

CRezFileSingleFile::CRezFileSingleFile(CRezMgr* pRezMgr, CRezFileDirectoryEmulation* pEmulation,
                                       const char* pPath)
    : CBaseRezFile(pRezMgr), m_pPath(Rez_HeapCopy(pPath)), m_pFile(nullptr),
      m_pEmulation(pEmulation)
{
    // A new file starts closed. The emulation's destructor deletes whatever is on its lists, so
    // the object must come from new, as in MakeSingleFile.
    m_pEmulation->m_ClosedList.InsertFirst(this);
}

CRezFileSingleFile::~CRezFileSingleFile()
{
    ReallyClose();
    if (m_pFile) // the close failed: let it go all the same
    {
        m_pEmulation->m_OpenList.Delete(this);
        --m_pEmulation->m_nNumOpen;
    }
    else
    {
        m_pEmulation->m_ClosedList.Delete(this);
    }
    std::free(m_pPath);
}

bool CRezFileSingleFile::ReallyOpen()
{
    if (m_pFile)
        return true;
    if (!m_pPath)
        return false;
    CRezFileDirectoryEmulation* e = m_pEmulation;
    if (e->m_nNumOpen > e->m_nMaxOpen)
    {
        // Files join the open list at its front, so the last one was opened longest ago; reading
        // does not move a file forward.
        CRezFileSingleFile* pOldest = e->m_OpenList.GetLast();
        if (pOldest && !pOldest->ReallyClose())
            return false;
    }
    if (e->m_bCreate && e->m_bReadOnly)
        return false;
    const char* pMode = e->m_bCreate ? "w+b" : e->m_bReadOnly ? "rb" : "r+b";
    for (;;)
    {
        m_pFile = plat::OpenRegularFile(m_pPath, pMode);
        if (m_pFile || !Retry())
            break;
    }
    if (!m_pFile)
        return false;
    e->m_ClosedList.Delete(this);
    e->m_OpenList.InsertFirst(this);
    ++e->m_nNumOpen;
    return true;
}

bool CRezFileSingleFile::ReallyClose()
{
    if (!m_pFile)
        return true;
    for (;;)
    {
        if (std::fclose(m_pFile) == 0)
            break;
        if (!Retry())
            return false;
    }
    // Handle, lists and counter change together: a file is on the open list, and counted, just
    // while m_pFile is set.
    m_pFile = nullptr;
    m_pEmulation->m_OpenList.Delete(this);
    --m_pEmulation->m_nNumOpen;
    m_pEmulation->m_ClosedList.InsertFirst(this);
    return true;
}

bool CRezFileSingleFile::SeekTo(uint64_t nAbs)
{
    for (;;)
    {
        if (std::fseek(m_pFile, (long)nAbs, SEEK_SET) == 0)
            return true;
        if (!Retry())
            return false;
    }
}

uint32_t CRezFileSingleFile::Read(uint32_t nPos, uint32_t nOffset, uint32_t nCount, void* pData)
{
    // nPos is not used: each file begins at its own 0, so nOffset alone is the place. The file is
    // opened last, after the arguments have passed.
    if (nCount == 0 || !pData || !Rez_RangeFits(0, nOffset, nCount, 0xFFFFFFFFull) || !ReallyOpen())
        return 0;
    for (;;)
    {
        if (!SeekTo(nOffset))
            return 0;
        if (std::fread(pData, 1, nCount, m_pFile) == nCount)
            return nCount;
        if (!Retry())
            return 0;
    }
}

uint32_t CRezFileSingleFile::Write(uint32_t nPos, uint32_t nOffset, uint32_t nCount,
                                   const void* pData)
{
    if (nCount == 0 || !pData || !Rez_RangeFits(0, nOffset, nCount, 0xFFFFFFFFull) || !ReallyOpen())
        return 0;
    for (;;)
    {
        if (!SeekTo(nOffset))
            return 0;
        if (std::fwrite(pData, 1, nCount, m_pFile) == nCount)
            return nCount;
        if (!Retry())
            return 0;
    }
}

bool CRezFileSingleFile::Flush()
{
    // A closed file has nothing left to flush, as fclose did it.
    return !m_pFile || std::fflush(m_pFile) == 0;
}
