/*
 * Keeps one tree of directories, types and items, merged from the directory blocks of one or more
 * archives, and finds entries in it by name or path. Reading a block adds what the directory lacks
 * and may replace items it has; the recursive read then follows the sub-directories that the block
 * named. Each directory owns its sub-directories and type records, while items come from the
 * manager's pool and go back to it. The lowest data position and total size gathered while reading
 * are what a whole-directory load later uses.
 */
#include "kel32/libs/rezmgr/RezDir.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <string>

#include "kel32/libs/rezmgr/RezBytes.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/PlatBytes.h"

// Bounds of one tree read: every block is read at most once, and all blocks
// together are no larger than the source, as in any well-formed archive.
struct RezReadGuard
{
    // Positions of the blocks already read, so that a directory entry pointing back to an earlier
    // block ends the walk there instead of looping.
    std::set<uint32_t> visited;
    uint64_t nBudget;
};

namespace
{

// The end of the zero-terminated text at nOff inside the block, or -1.
int64_t TextEnd(const uint8_t* pBlock, uint32_t nOff, uint32_t nSize)
{
    if (nOff >= nSize)
        return -1;
    const void* pZero = std::memchr(pBlock + nOff, 0, nSize - nOff);
    return pZero ? (static_cast<const uint8_t*>(pZero) - pBlock) : -1;
}

} // namespace

// A null manager is allowed and gives 5 and 9 hash bins; a null name becomes an empty one.
// m_nLowestPos starts at the highest value so that any lower item position replaces it.
CRezDir::CRezDir(CRezMgr* pRezMgr, CRezDir* pParent, const char* pName, uint32_t nBlockPos,
                 uint32_t nBlockSize, uint32_t nTime)
    : m_pName(Rez_HeapCopyN(pName ? pName : "", pName ? std::strlen(pName) : 0)),
      m_nBlockPos(nBlockPos), m_nBlockSize(nBlockSize), m_nLowestPos(0xFFFFFFFFu), m_nTotalSize(0),
      m_nTime(nTime), m_pRezMgr(pRezMgr), m_pParent(pParent),
      m_SubDirs(pRezMgr ? pRezMgr->GetSubDirBins() : 5),
      m_Types(pRezMgr ? pRezMgr->GetTypeBins() : 9), m_pDirData(nullptr)
{
    m_HashElem.SetRezDir(this);
}

CRezDir::~CRezDir()
{
    // The hash element lies inside the directory it links, so it leaves the table before the
    // directory is deleted.
    while (CRezDirHash* p = m_SubDirs.GetFirst())
    {
        m_SubDirs.Delete(p);
        delete p->GetRezDir();
    }
    while (CRezTypeHash* p = m_Types.GetFirst())
    {
        m_Types.Delete(p);
        delete p->GetRezTyp();
    }
    std::free(m_pDirData);
    std::free(m_pName);
}

bool CRezDir::IsGoodChar(int c) const
{
    c &= 0xFF;
    const char* pSeps = m_pRezMgr ? m_pRezMgr->GetDirSeparators() : nullptr;
    if (pSeps)
        return c != 0 && !std::strchr(pSeps, c);
    // Without a separator list, the characters not named here part a path. The first range stops
    // at '.', just before '/', and '_' is outside all the ranges, so "MY_DIR" would be split in
    // two.
    return (c >= 0x20 && c <= 0x2E) || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

CRezDir* CRezDir::GetDir(const char* pName) const
{
    return m_SubDirs.Find(pName, !(m_pRezMgr && m_pRezMgr->GetLowerCaseUsed()));
}

CRezDir* CRezDir::GetFirstSubDir() const
{
    CRezDirHash* p = m_SubDirs.GetFirst();
    return p ? p->GetRezDir() : nullptr;
}

CRezDir* CRezDir::GetNextSubDir(CRezDir* pDir) const
{
    if (!pDir)
        return nullptr;
    CRezDirHash* p = pDir->m_HashElem.Next();
    return p ? p->GetRezDir() : nullptr;
}

CRezTyp* CRezDir::GetFirstType() const
{
    CRezTypeHash* p = m_Types.GetFirst();
    return p ? p->GetRezTyp() : nullptr;
}

CRezTyp* CRezDir::GetNextType(CRezTyp* pTyp) const
{
    if (!pTyp)
        return nullptr;
    CRezTypeHash* p = pTyp->m_HashElem.Next();
    return p ? p->GetRezTyp() : nullptr;
}

CRezItm* CRezDir::GetFirstItem(CRezTyp* pTyp) const
{
    if (!pTyp)
        return nullptr;
    CRezItmHashByName* p = pTyp->m_ItemsByName.GetFirst();
    return p ? p->GetRezItm() : nullptr;
}

CRezItm* CRezDir::GetNextItem(CRezItm* pItm) const
{
    if (!pItm)
        return nullptr;
    CRezItmHashByName* p = pItm->m_HashElem.Next();
    return p ? p->GetRezItm() : nullptr;
}

CRezTyp* CRezDir::GetRezTyp(uint32_t nType) const
{
    return m_Types.Find(nType);
}

CRezItm* CRezDir::GetRez(const char* pName, uint32_t nType) const
{
    CRezTyp* pTyp = m_Types.Find(nType);
    if (!pTyp)
        return nullptr;
    return pTyp->m_ItemsByName.Find(pName, !(m_pRezMgr && m_pRezMgr->GetLowerCaseUsed()));
}

CRezTyp* CRezDir::GetOrMakeTyp(uint32_t nType)
{
    CRezTyp* pTyp = m_Types.Find(nType);
    if (pTyp)
        return pTyp;
    pTyp = new (std::nothrow) CRezTyp(this, nType, m_pRezMgr ? m_pRezMgr->GetItemNameBins() : 19);
    if (pTyp)
        m_Types.Insert(&pTyp->m_HashElem);
    return pTyp;
}

// ---- Paths ------------------------------------------------------------------------

const CRezDir* CRezDir::WalkPath(const char* pPath, size_t nLen) const
{
    // Follows the path one directory at a time and gives null as soon as a part is missing. "A/B"
    // and "A//B/" lead to the same directory when '/' separates, but "//A" gives null: one leading
    // separator is skipped, and the second leaves an empty first part.
    const CRezDir* pDir = this;
    const char* p = pPath;
    const char* pEnd = pPath + nLen;
    if (nLen > 1 && !IsGoodChar((unsigned char)*p))
        ++p;
    char szPart[kMaxPathPart + 1];
    for (;;)
    {
        size_t n = 0;
        while (p < pEnd && *p && IsGoodChar((unsigned char)*p))
        {
            if (n >= kMaxPathPart)
                return nullptr;
            szPart[n++] = *p++;
        }
        szPart[n] = 0;
        if (n == 0)
            return nullptr;
        pDir = pDir->GetDir(szPart);
        if (!pDir)
            return nullptr;
        while (p < pEnd && *p && !IsGoodChar((unsigned char)*p))
            ++p;
        if (p >= pEnd || !*p)
            return pDir;
    }
}

CRezDir* CRezDir::GetDirFromPath(const char* pPath) const
{
    if (!pPath)
        return nullptr;
    return const_cast<CRezDir*>(WalkPath(pPath, std::strlen(pPath)));
}

namespace
{

// Splits "NAME.EXT" at its last "."; false when a part is too long.
bool SplitDosName(const char* pItem, char* pName, uint32_t& nType)
{
    // The last dot decides: "A.B.TXT" gives the name "A.B" and the extension "TXT". Without a dot
    // the whole text is the name and the type stays 0.
    const char* pDot = std::strrchr(pItem, '.');
    size_t nName = pDot ? (size_t)(pDot - pItem) : std::strlen(pItem);
    if (nName > CRezDir::kMaxName)
        return false;
    std::memcpy(pName, pItem, nName);
    pName[nName] = 0;
    nType = 0;
    if (pDot)
    {
        char szExt[CRezDir::kMaxName + 1];
        size_t nExt = std::strlen(pDot + 1);
        if (nExt > CRezDir::kMaxName)
            return false;
        // The bound includes the terminating zero. The extension is raised to upper case because
        // type codes, unlike names, are compared exactly.
        for (size_t i = 0; i <= nExt; ++i)
            szExt[i] = (char)std::toupper((unsigned char)pDot[1 + i]);
        nType = CRezMgr::StrToType(szExt);
    }
    return true;
}

} // namespace

CRezItm* CRezDir::GetRezFromDosName(const char* pName) const
{
    if (!pName || !pName[0])
        return nullptr;
    char szName[kMaxName + 1];
    uint32_t nType = 0;
    if (!SplitDosName(pName, szName, nType))
        return nullptr;
    return GetRez(szName, nType);
}

static CRezItm* FindItem(const CRezDir* pStart, const char* pPath, bool bDos, uint32_t nType)
{
    if (!pPath)
        return nullptr;
    size_t nLen = std::strlen(pPath);
    if (nLen > CRezDir::kMaxPath)
        return nullptr;
    if (nLen > 1 && !pStart->IsGoodChar((unsigned char)pPath[0]))
    {
        ++pPath;
        --nLen;
    }
    // With '/' as separator, "/DIR/A.TXT" is "DIR/A.TXT" by now; the last separator is at 3, so
    // "DIR" is the directory and "A.TXT" the item. At 0 the item is looked up in pStart itself,
    // and so it is at -1, when there is no separator.
    long nLastSep = -1;
    for (size_t i = 0; i < nLen; ++i)
    {
        if (!pStart->IsGoodChar((unsigned char)pPath[i]))
            nLastSep = (long)i;
    }
    const CRezDir* pDir = pStart;
    const char* pItem = pPath;
    if (nLastSep >= 0)
    {
        pItem = pPath + nLastSep + 1;
        // A one-character directory part is walked too.
        if (nLastSep >= 1)
        {
            pDir = pStart->GetDirFromPath(std::string(pPath, (size_t)nLastSep).c_str());
            if (!pDir)
                return nullptr;
        }
    }
    if (!*pItem)
        return nullptr;
    if (!bDos)
        return std::strlen(pItem) > CRezDir::kMaxName ? nullptr : pDir->GetRez(pItem, nType);
    return pDir->GetRezFromDosName(pItem);
}

CRezItm* CRezDir::GetRezFromDosPath(const char* pPath) const
{
    return FindItem(this, pPath, true, 0);
}

CRezItm* CRezDir::GetRezFromPath(const char* pPath, uint32_t nType) const
{
    return FindItem(this, pPath, false, nType);
}

// ---- Building the tree ----------------------------------------------------------------

CRezDir* CRezDir::CreateDir(const char* pName)
{
    if (!pName || GetDir(pName))
        return nullptr;
    CRezDir* pDir = new (std::nothrow) CRezDir(m_pRezMgr, this, pName, 0, 0, CRezMgr::GetCurTime());
    if (pDir)
        m_SubDirs.Insert(&pDir->m_HashElem);
    return pDir;
}

CRezItm* CRezDir::CreateRezInternal(uint32_t nID, const char* pName, CRezTyp* pTyp,
                                    CBaseRezFile* pFile)
{
    if (!pName || !pTyp || !m_pRezMgr)
        return nullptr;
    // Items come from the manager's pool, so they must go back through FreeItm, also when the name
    // copy fails.
    CRezItm* pItm = m_pRezMgr->AllocItm();
    if (!pItm)
        return nullptr;
    pItm->m_pName = Rez_HeapCopyN(pName, std::strlen(pName));
    if (!pItm->m_pName)
    {
        m_pRezMgr->FreeItm(pItm);
        return nullptr;
    }
    pItm->m_pRezTyp = pTyp;
    pItm->m_pRezDir = this;
    pItm->m_nTime = CRezMgr::GetCurTime();
    pItm->m_nSize = 0;
    pItm->m_nDataPos = 0;
    pItm->m_nReadPos = 0;
    pItm->m_pRezFile = pFile;
    pItm->m_HashElem.SetRezItm(pItm);
    pTyp->m_ItemsByName.Insert(&pItm->m_HashElem);
    return pItm;
}

CRezItm* CRezDir::CreateRez(uint32_t nID, const char* pName, uint32_t nType)
{
    if (!pName || GetRez(pName, nType) || !m_pRezMgr)
        return nullptr;
    CRezTyp* pTyp = GetOrMakeTyp(nType);
    return pTyp ? CreateRezInternal(nID, pName, pTyp, m_pRezMgr->GetMainFile()) : nullptr;
}

void CRezDir::RemoveRezInternal(CRezTyp* pTyp, CRezItm* pItm)
{
    if (!pTyp || !pItm)
        return;
    pTyp->m_ItemsByName.Delete(&pItm->m_HashElem);
    m_nTotalSize -= pItm->m_nSize;
    if (m_pRezMgr)
    {
        m_pRezMgr->ClearContiguous();
        m_pRezMgr->FreeItm(pItm);
    }
}

bool CRezDir::ReadAllDirs(CBaseRezFile* pFile, uint32_t nPos, uint32_t nSize, bool bReplace)
{
    // One guard serves the whole walk, so the limits apply to the archive as a whole and not to
    // each directory; each call starts afresh, as another archive may use the same positions.
    RezReadGuard guard;
    guard.nBudget = pFile ? pFile->GetLength() : 0;
    return ReadAllDirsGuarded(pFile, nPos, nSize, bReplace, guard, 0);
}

bool CRezDir::ReadAllDirsGuarded(CBaseRezFile* pFile, uint32_t nPos, uint32_t nSize, bool bReplace,
                                 RezReadGuard& guard, int nDepth)
{
    if (nSize == 0)
        return true;
    // Sub-directories may remain from an earlier archive. Clearing their positions marks them as
    // not named; the block read below sets the position again for those it names, and a stale
    // position would be read from the wrong file.
    for (CRezDir* p = GetFirstSubDir(); p; p = GetNextSubDir(p))
        p->m_nBlockPos = 0;
    bool bOk = ReadDirBlockGuarded(pFile, nPos, nSize, bReplace, &guard);
    for (CRezDir* p = GetFirstSubDir(); p; p = GetNextSubDir(p))
    {
        if (p->m_nBlockPos == 0)
            continue;
        // The start directory has depth 0 and the last level read has depth 63. A deeper one makes
        // the result false, but the rest of the tree is still read.
        if (nDepth + 1 >= kMaxDepth)
            bOk = false;
        else if (!p->ReadAllDirsGuarded(pFile, p->m_nBlockPos, p->m_nBlockSize, bReplace, guard,
                                        nDepth + 1))
            bOk = false;
    }
    return bOk;
}

bool CRezDir::ReadDirBlock(CBaseRezFile* pFile, uint32_t nPos, uint32_t nSize, bool bReplace)
{
    return ReadDirBlockGuarded(pFile, nPos, nSize, bReplace, nullptr);
}

bool CRezDir::ReadDirBlockGuarded(CBaseRezFile* pFile, uint32_t nPos, uint32_t nSize, bool bReplace,
                                  RezReadGuard* pGuard)
{
    if (!pFile || !m_pRezMgr)
        return false;
    if (nSize == 0)
        return true;
    if (!Rez_RangeFits(nPos, 0, nSize, pFile->GetLength()))
        return false;
    if (pGuard)
    {
        // The size is tested first, so that the subtraction below cannot wrap. insert reports
        // false in .second for a position seen before, which refuses a block named twice.
        if (nSize > pGuard->nBudget || !pGuard->visited.insert(nPos).second)
            return false;
        pGuard->nBudget -= nSize;
    }
    uint8_t* pBlock = static_cast<uint8_t*>(std::malloc(nSize));
    if (!pBlock)
        return false;
    if (pFile->Read(nPos, 0, nSize, pBlock) != nSize)
    {
        std::free(pBlock);
        return false;
    }
    const bool bIgnoreCase = !m_pRezMgr->GetLowerCaseUsed();
    m_nLowestPos = 0xFFFFFFFFu;
    m_nTotalSize = 0;
    bool bOk = true;
    uint32_t nOff = 0;
    while (nOff < nSize)
    {
        if (nSize - nOff < 4)
        {
            bOk = false;
            break;
        }
        uint32_t nKind = plat::GetLe32(pBlock + nOff);
        if (nKind == 1)
        {
            // A directory record has 16 fixed bytes, then its name and a zero. For a record at
            // offset 0 with the name "ART", the zero is at 19 and the next record starts at 20.
            if (nSize - nOff < 16)
            {
                bOk = false;
                break;
            }
            uint32_t nSubPos = plat::GetLe32(pBlock + nOff + 4);
            uint32_t nSubSize = plat::GetLe32(pBlock + nOff + 8);
            uint32_t nSubTime = plat::GetLe32(pBlock + nOff + 12);
            int64_t nNameEnd = TextEnd(pBlock, nOff + 16, nSize);
            if (nNameEnd < 0)
            {
                bOk = false;
                break;
            }
            const char* pName = reinterpret_cast<const char*>(pBlock + nOff + 16);
            nOff = (uint32_t)nNameEnd + 1;
            CRezDir* pSub = m_SubDirs.Find(pName, bIgnoreCase);
            // A directory known from an earlier block is pointed at the new position, so that
            // ReadAllDirsGuarded merges the new contents into it and no second entry of that name
            // arises.
            if (pSub)
            {
                pSub->m_nBlockPos = nSubPos;
                pSub->m_nBlockSize = nSubSize;
                pSub->m_nTime = nSubTime;
            }
            else
            {
                pSub =
                    new (std::nothrow) CRezDir(m_pRezMgr, this, pName, nSubPos, nSubSize, nSubTime);
                if (!pSub)
                {
                    bOk = false;
                    break;
                }
                m_SubDirs.Insert(&pSub->m_HashElem);
            }
            continue;
        }
        // Each kind other than 1 is taken as an item: 28 fixed bytes, two zero-terminated texts,
        // then 4 bytes per key. At offset 0, the name "A", an empty second text and 2 keys end the
        // record at 30 + 1 + 8 = 39, where the next begins.
        if (nSize - nOff < 28)
        {
            bOk = false;
            break;
        }
        uint32_t nDataPos = plat::GetLe32(pBlock + nOff + 4);
        uint32_t nDataSize = plat::GetLe32(pBlock + nOff + 8);
        uint32_t nTime = plat::GetLe32(pBlock + nOff + 12);
        uint32_t nType = plat::GetLe32(pBlock + nOff + 20);
        uint32_t nKeys = plat::GetLe32(pBlock + nOff + 24);
        int64_t nNameEnd = TextEnd(pBlock, nOff + 28, nSize);
        int64_t nDescEnd = nNameEnd < 0 ? -1 : TextEnd(pBlock, (uint32_t)nNameEnd + 1, nSize);
        // The sum is made in 64 bits, because a large nKeys would wrap in 32 bits and pass the
        // test.
        if (nDescEnd < 0 || (uint64_t)nDescEnd + 1 + 4ull * nKeys > nSize)
        {
            bOk = false;
            break;
        }
        const char* pName = reinterpret_cast<const char*>(pBlock + nOff + 28);
        nOff = (uint32_t)((uint64_t)nDescEnd + 1 + 4ull * nKeys);

        CRezTyp* pTyp = GetOrMakeTyp(nType);
        if (!pTyp)
        {
            bOk = false;
            break;
        }
        if (CRezItm* pOld = pTyp->m_ItemsByName.Find(pName, bIgnoreCase))
        {
            // Without bReplace the first item of a name and type wins, and the skipped one does
            // not count in the totals.
            if (!bReplace)
                continue;
            RemoveRezInternal(pTyp, pOld);
        }
        CRezItm* pItm = CreateRezInternal(0, pName, pTyp, pFile);
        if (!pItm)
        {
            bOk = false;
            break;
        }
        pItm->m_nSize = nDataSize;
        pItm->m_nDataPos = nDataPos;
        pItm->m_nTime = nTime;
        // An item past the file's end is kept (reading it fails) and reported.
        if (!Rez_RangeFits(nDataPos, 0, nDataSize, pFile->GetLength()))
            bOk = false;
        // Load reads m_nTotalSize bytes from m_nLowestPos: items at 100 with 20 bytes and at 120
        // with 30 give 50 bytes from 100, which covers both exactly because no gap lies between
        // them.
        m_nTotalSize += nDataSize;
        if (nDataPos < m_nLowestPos)
            m_nLowestPos = nDataPos;
    }
    std::free(pBlock);
    return bOk;
}

// ---- Whole-directory load ---------------------------------------------------------------

bool CRezDir::Load(bool bRecursive)
{
    bool bOk = true;
    // The sum of sizes equals the stretch to read only when the items lie side by side in a single
    // archive. When these conditions fail, nothing is read for this directory and that does not
    // count as a failure.
    if (!m_pDirData && m_nTotalSize > 0 && m_nLowestPos != 0xFFFFFFFFu && m_pRezMgr &&
        m_pRezMgr->GetContiguous() && m_pRezMgr->GetNumArchives() == 1)
    {
        CBaseRezFile* pFile = m_pRezMgr->GetMainFile();
        if (!pFile || !Rez_RangeFits(m_nLowestPos, 0, m_nTotalSize, pFile->GetLength()))
            bOk = false;
        else
        {
            m_pDirData = static_cast<uint8_t*>(std::malloc(m_nTotalSize));
            if (!m_pDirData ||
                pFile->Read(m_nLowestPos, 0, m_nTotalSize, m_pDirData) != m_nTotalSize)
            {
                std::free(m_pDirData);
                m_pDirData = nullptr;
                bOk = false;
            }
        }
    }
    if (bRecursive)
    {
        // Load stands before bOk in the expression so that it runs for each sub-directory even
        // after a failure.
        for (CRezDir* p = GetFirstSubDir(); p; p = GetNextSubDir(p))
            bOk = p->Load(true) && bOk;
    }
    return bOk;
}

bool CRezDir::UnLoad(bool bRecursive)
{
    if (m_pDirData)
    {
        std::free(m_pDirData);
        m_pDirData = nullptr;
    }
    else
    {
        for (CRezTyp* t = GetFirstType(); t; t = GetNextType(t))
            for (CRezItm* i = GetFirstItem(t); i; i = GetNextItem(i))
                i->UnLoad();
    }
    if (bRecursive)
    {
        for (CRezDir* p = GetFirstSubDir(); p; p = GetNextSubDir(p))
            p->UnLoad(true);
    }
    return true;
}

// ---- CRezTyp -----------------------------------------------------------------------------

CRezTyp::CRezTyp(CRezDir* pDir, uint32_t nType, uint32_t nItemBins)
    : m_nType(nType), m_ItemsByName(nItemBins), m_pRezDir(pDir)
{
    m_HashElem.SetRezTyp(this);
}

CRezTyp::~CRezTyp()
{
    // The manager is reached through the directory, which must therefore outlive its types;
    // ~CRezDir keeps to this by deleting them in its body. Without a manager there are no items to
    // return, since CreateRezInternal refuses to make them.
    CRezMgr* pMgr = m_pRezDir ? m_pRezDir->GetParentMgr() : nullptr;
    while (CRezItmHashByName* p = m_ItemsByName.GetFirst())
    {
        m_ItemsByName.Delete(p);
        if (pMgr)
            pMgr->FreeItm(p->GetRezItm());
    }
}
