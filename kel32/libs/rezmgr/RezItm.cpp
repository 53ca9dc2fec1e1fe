/*
 * Serves the bytes of one archive item from the directory's data block, from a private copy or
 * from the back end, tried in that order. Reads keep a position within the item, while loading
 * returns a pointer to the whole content. Range sums are made in 64 bits so that large positions
 * from an archive cannot wrap.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include "kel32/libs/rezmgr/RezDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"

CRezItm::CRezItm()
    : m_pName(nullptr), m_pRezTyp(nullptr), m_nTime(0), m_nSize(0), m_pRezDir(nullptr),
      m_nDataPos(0), m_nReadPos(0), m_pRezFile(nullptr), m_pData(nullptr)
{
    // Reset leaves this back pointer alone, because the pool needs it to get from a link to its
    // item.
    m_HashElem.SetRezItm(this);
}

CRezItm::~CRezItm()
{
    Reset();
}

void CRezItm::Reset()
{
    std::free(m_pName);
    std::free(m_pData);
    m_pName = nullptr;
    m_pData = nullptr;
    m_pRezTyp = nullptr;
    m_pRezDir = nullptr;
    m_pRezFile = nullptr;
    m_nTime = m_nSize = m_nDataPos = m_nReadPos = 0;
}

uint32_t CRezItm::GetType() const
{
    return m_pRezTyp ? m_pRezTyp->GetType() : 0;
}

// The block starts at the directory's lowest position. With lowest 1000, total size 300 and an
// item at 1200, byte 10 of the item lies at block offset 210.
bool CRezItm::CopyFromMemory(void* pBuf, uint32_t nFrom, uint32_t nCount) const
{
    const uint8_t* pBlock = m_pRezDir ? m_pRezDir->m_pDirData : nullptr;
    if (pBlock && m_nDataPos >= m_pRezDir->m_nLowestPos &&
        (uint64_t)(m_nDataPos - m_pRezDir->m_nLowestPos) + nFrom + nCount <=
            m_pRezDir->m_nTotalSize)
    {
        std::memcpy(pBuf, pBlock + (m_nDataPos - m_pRezDir->m_nLowestPos) + nFrom, nCount);
        return true;
    }
    if (m_pData && (uint64_t)nFrom + nCount <= m_nSize)
    {
        std::memcpy(pBuf, m_pData + nFrom, nCount);
        return true;
    }
    return false;
}

uint32_t CRezItm::ReadFromSource(void* pBuf, uint32_t nFrom, uint32_t nCount)
{
    if (!m_pRezFile || !Rez_RangeFits(m_nDataPos, nFrom, nCount, 0xFFFFFFFFull))
        return 0;
    return m_pRezFile->Read(m_nDataPos, nFrom, nCount, pBuf);
}

// An offset of -1 continues from the current position; another valid offset moves it even if
// nothing is then read. The count is cut at the item's end: size 10, position 8 and count 5 give 2
// bytes. A short read from the source returns 0 and does not advance.
uint32_t CRezItm::Read(void* pBuf, uint32_t nCount, int64_t nOffset)
{
    if (nOffset != -1)
    {
        if (nOffset < 0 || nOffset > 0xFFFFFFFFll)
            return 0;
        m_nReadPos = (uint32_t)nOffset;
    }
    if (!pBuf || m_nReadPos >= m_nSize)
        return 0;
    if (nCount > m_nSize - m_nReadPos)
        nCount = m_nSize - m_nReadPos;
    if (nCount == 0)
        return 0;
    if (!CopyFromMemory(pBuf, m_nReadPos, nCount) &&
        ReadFromSource(pBuf, m_nReadPos, nCount) != nCount)
        return 0;
    m_nReadPos += nCount;
    return nCount;
}

// The caller must not free the result, which points into the directory's block or to the item's
// own copy. A pointer to the copy is dead after UnLoad or Reset.
void* CRezItm::Load()
{
    if (m_nSize == 0)
        return nullptr;
    const uint8_t* pBlock = m_pRezDir ? m_pRezDir->m_pDirData : nullptr;
    if (pBlock && m_nDataPos >= m_pRezDir->m_nLowestPos &&
        (uint64_t)(m_nDataPos - m_pRezDir->m_nLowestPos) + m_nSize <= m_pRezDir->m_nTotalSize)
        return const_cast<uint8_t*>(pBlock + (m_nDataPos - m_pRezDir->m_nLowestPos));
    if (m_pData)
        return m_pData;
    // An item that claims more than its source holds is refused before allocating.
    if (!HasData(m_nSize))
        return nullptr;
    uint8_t* pData = static_cast<uint8_t*>(std::malloc(m_nSize));
    if (!pData)
        return nullptr;
    // HasData found neither block nor copy, so it succeeded through the back end, which is
    // therefore not null here.
    if (m_pRezFile->Read(m_nDataPos, 0, m_nSize, pData) != m_nSize)
    {
        std::free(pData);
        return nullptr;
    }
    m_pData = pData;
    return m_pData;
}

bool CRezItm::HasData(uint32_t nCount) const
{
    if (nCount > m_nSize)
        return false;
    if (m_pData)
        return true;
    const CRezDir* d = m_pRezDir;
    if (d && d->m_pDirData && m_nDataPos >= d->m_nLowestPos &&
        (uint64_t)(m_nDataPos - d->m_nLowestPos) + nCount <= d->m_nTotalSize)
        return true;
    return m_pRezFile && Rez_RangeFits(m_nDataPos, 0, nCount, m_pRezFile->GetLength());
}

bool CRezItm::UnLoad()
{
    std::free(m_pData);
    m_pData = nullptr;
    return true;
}

int CRezItm::GetChar()
{
    unsigned char c = 0;
    return Read(&c, 1) == 1 ? c : -1;
}

// Restores the position, so random access does not disturb a sequential reader. A count past the
// end yields false, although the bytes up to the end were copied.
bool CRezItm::Get(void* pBuf, uint32_t nOffset, uint32_t nCount)
{
    uint32_t nSaved = m_nReadPos;
    uint32_t n = Read(pBuf, nCount, nOffset);
    m_nReadPos = nSaved;
    return n == nCount;
}

const char* CRezItm::GetDir() const
{
    return m_pRezDir ? m_pRezDir->GetDirName() : nullptr;
}

bool CRezItm::GetPath(char* pBuf, int nSize) const
{
    if (!pBuf || nSize <= 0)
        return false;
    std::string sPath;
    for (const CRezDir* d = m_pRezDir; d && d->GetParentDir(); d = d->GetParentDir())
        sPath = std::string("\\") + d->GetDirName() + sPath;
    if (sPath.empty())
        sPath = "\\";
    size_t n = sPath.size() < (size_t)nSize ? sPath.size() : (size_t)nSize - 1;
    std::memcpy(pBuf, sPath.data(), n);
    pBuf[n] = 0;
    return n == sPath.size();
}
