/*
 * Builds one directory tree from a main source and merges further sources into it. A source is an
 * archive file, an image in memory or a folder, and each gets a back end through which its items
 * later read their bytes. The main source must be open before others are added, since they merge
 * into its root. The manager owns the back ends, the tree, the resource images and the item pool;
 * closing releases all but the pool, which lasts until destruction.
 */
#include "kel32/libs/rezmgr/RezMgr.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "MacUtils/Mfc/FileFind.h"
#include "MacUtils/Mfc/FileNoCase.h"
#include "kel32/libs/rezmgr/RezBytes.h"
#include "kel32/libs/rezmgr/RezDataDir.h"
#include "platform/PlatBytes.h"

namespace
{

// The cast matters: toupper is undefined for the negative values a plain char may hold.
void UpperCase(char* p)
{
    for (; *p; ++p)
        *p = (char)std::toupper((unsigned char)*p);
}

// File times count 100 ns steps from 1601, and the constant is the number of seconds from then to
// 1970. 116444736010000000 gives 11644473601 seconds and so 1; times before 1970 give 0.
uint32_t FileTimeToSeconds(uint64_t nFileTime)
{
    const uint64_t kUnixEpoch = 11644473600ull;
    uint64_t nSeconds = nFileTime / 10000000ull;
    return nSeconds > kUnixEpoch ? (uint32_t)(nSeconds - kUnixEpoch) : 0;
}

} // namespace

// Needs a full header in the buffer. The fields are little-endian at unaligned offsets, so they
// are read bytewise. They are filled in even when the check fails, so callers must test bMagicOk
// before using them.
void Rez_ParseHeader(const uint8_t* b, RezHeader_struct& hdr)
{
    hdr.nVersion = plat::GetLe32(b + 127);
    hdr.bMagicOk = b[0] == 13 && b[63] == 10 && b[126] == 26 && hdr.nVersion == REZ_VERSION;
    hdr.nRootPos = plat::GetLe32(b + 131);
    hdr.nRootSize = plat::GetLe32(b + 135);
    hdr.nRootTime = plat::GetLe32(b + 139);
    hdr.nNextWritePos = plat::GetLe32(b + 143);
    hdr.nTime = plat::GetLe32(b + 147);
    hdr.nMaxSize1 = plat::GetLe32(b + 151);
    hdr.nMaxDirName = plat::GetLe32(b + 155);
    hdr.nMaxItemName = plat::GetLe32(b + 159);
    hdr.nMaxSize2 = plat::GetLe32(b + 163);
    hdr.nContiguous = b[167];
    std::memcpy(hdr.szTitle, b + 64, REZ_TITLE_LEN);
    hdr.szTitle[REZ_TITLE_LEN] = 0;
    size_t n = std::strlen(hdr.szTitle);
    // The stored title is padded with spaces and may lack a terminator, hence the added zero above
    // and the trimming here: "MAPS    " becomes "MAPS".
    while (n > 0 && hdr.szTitle[n - 1] == ' ')
        hdr.szTitle[--n] = 0;
}

// Settings made here, such as bin counts and separators, survive Close, because Init resets just
// the state that belongs to an open archive.
CRezMgr::CRezMgr() : m_FreeItems(1), m_pChunks(nullptr), m_nNumChunks(0)
{
    m_pDirSeparators = nullptr;
    m_nItemNameBins = 19;
    m_nItemIDBins = 19;
    m_nSubDirBins = 5;
    m_nTypeBins = 9;
    m_szTitle[0] = 0;
    m_pMainFile = nullptr;
    m_pRootDir = nullptr;
    m_pPath = nullptr;
    m_nNumFiles = 0;
    m_bLowerCase = false;
    m_bIDHash = false;
    m_nMaxOpenLooseFiles = 3;
    Init();
}

// The result of Open is dropped; a failure shows in the manager staying closed.
CRezMgr::CRezMgr(const char* pName, bool bReadOnly, bool bCreate) : CRezMgr()
{
    Open(pName, bReadOnly, bCreate);
}

// Close deletes the tree first, while the item chunks still exist. The free items live inside the
// chunks and are not deleted one by one.
CRezMgr::~CRezMgr()
{
    Close();
    std::free(m_pDirSeparators);
    for (uint32_t i = 0; i < m_nNumChunks; ++i)
        delete[] m_pChunks[i];
    std::free(m_pChunks);
}

void CRezMgr::Init()
{
    m_bContiguous = true;
    m_bOpen = false;
    m_bWhole = true;
    m_nNextID = REZ_FIRST_RUNNING_ID;
    m_nRootPos = m_nRootSize = m_nRootTime = m_nNextWritePos = 0;
    m_bReadOnly = true;
    m_nTime = 0;
    m_nVersion = 0;
    m_nMaxSize1 = m_nMaxDirName = m_nMaxItemName = m_nMaxSize2 = 0;
}

// ---- Item pool ------------------------------------------------------------------------

CRezItm* CRezMgr::AllocItm()
{
    // The pool grows by a whole chunk. Chunks are separate arrays and just the table of their
    // addresses is reallocated, so existing item pointers stay valid until the manager is
    // destroyed.
    if (!m_FreeItems.GetFirst())
    {
        CRezItm** pChunks =
            static_cast<CRezItm**>(std::realloc(m_pChunks, (m_nNumChunks + 1) * sizeof(CRezItm*)));
        if (!pChunks)
            return nullptr;
        // Stored before the next allocation, because realloc may have released the old table. If
        // the chunk then fails, the count is unchanged and the extra slot is simply reused next
        // time.
        m_pChunks = pChunks;
        CRezItm* pChunk = new (std::nothrow) CRezItm[REZ_ITEM_CHUNK];
        if (!pChunk)
            return nullptr;
        m_pChunks[m_nNumChunks++] = pChunk;
        for (int i = 0; i < REZ_ITEM_CHUNK; ++i)
            m_FreeItems.Insert(&pChunk[i].m_HashElem);
    }
    CRezItmHashByName* p = m_FreeItems.GetFirst();
    m_FreeItems.Delete(p);
    return p->GetRezItm();
}

// The item must already be out of its name table, as its link is inserted into the pool here.
// Reset releases the name and any loaded copy.
void CRezMgr::FreeItm(CRezItm* pItm)
{
    if (!pItm)
        return;
    pItm->Reset();
    m_FreeItems.Insert(&pItm->m_HashElem);
}

// ---- Opening ---------------------------------------------------------------------------

char* CRezMgr::ResolveName(const char* pName)
{
    // A name with a slash or colon is taken as a path. Other names are looked up in the data
    // folder without regard to case, and kept as given if not found there. The caller frees the
    // result.
    if (std::strchr(pName, '/') || std::strchr(pName, ':'))
        return Rez_HeapCopy(pName);
    std::string sDir = RezData_GetDataDir();
    if (!sDir.empty() && pName[0])
    {
        sDir.pop_back(); // the lookup adds the "/"
        CString sPath;
        if (Mfc_FindFileNoCase(sDir.c_str(), pName, sPath))
            return Rez_HeapCopy(sPath);
    }
    return Rez_HeapCopy(pName);
}

bool CRezMgr::IsDirectory(const char* pPath)
{
    std::error_code ec;
    // With the error code overload a path that cannot be queried counts as no folder instead of
    // throwing.
    return pPath && pPath[0] && std::filesystem::is_directory(std::filesystem::path(pPath), ec);
}

uint32_t CRezMgr::GetCurTime()
{
    return (uint32_t)std::time(nullptr);
}

// A source shorter than a header fails here and leaves hdr untouched.
bool CRezMgr::ReadHeader(CBaseRezFile* pFile, RezHeader_struct& hdr)
{
    uint8_t b[REZ_HEADER_SIZE];
    if (!pFile || pFile->Read(0, 0, REZ_HEADER_SIZE, b) != REZ_HEADER_SIZE)
        return false;
    Rez_ParseHeader(b, hdr);
    return true;
}

// Hands the back end over to the manager: Close deletes whatever is in this list.
void CRezMgr::AddFile(CBaseRezFile* pFile)
{
    m_Files.InsertFirst(pFile);
    ++m_nNumFiles;
}

// Keeps the largest value over all sources: a main archive with 4096 and an overlay with 1024
// leave 4096. Init sets them back to 0.
void CRezMgr::RaiseMaxima(const RezHeader_struct& hdr)
{
    if (hdr.nMaxSize1 > m_nMaxSize1)
        m_nMaxSize1 = hdr.nMaxSize1;
    if (hdr.nMaxDirName > m_nMaxDirName)
        m_nMaxDirName = hdr.nMaxDirName;
    if (hdr.nMaxItemName > m_nMaxItemName)
        m_nMaxItemName = hdr.nMaxItemName;
    if (hdr.nMaxSize2 > m_nMaxSize2)
        m_nMaxSize2 = hdr.nMaxSize2;
}

// On false the caller still owns pFile; on true the manager does. The header check and the root
// allocation come before any member is changed, so a failure leaves nothing to undo.
bool CRezMgr::OpenMain(CBaseRezFile* pFile, const char* pPath)
{
    RezHeader_struct hdr;
    if (!ReadHeader(pFile, hdr) || !hdr.bMagicOk)
        return false;
    CRezDir* pRoot =
        new (std::nothrow) CRezDir(this, nullptr, "", hdr.nRootPos, hdr.nRootSize, hdr.nRootTime);
    if (!pRoot)
        return false;
    std::memcpy(m_szTitle, hdr.szTitle, sizeof(m_szTitle));
    m_nVersion = hdr.nVersion;
    m_nRootPos = hdr.nRootPos;
    m_nRootSize = hdr.nRootSize;
    m_nRootTime = hdr.nRootTime;
    m_nNextWritePos = hdr.nNextWritePos;
    m_nTime = hdr.nTime;
    RaiseMaxima(hdr);
    m_bContiguous = hdr.nContiguous != 0;
    m_pRootDir = pRoot;
    // A block that cannot be read leaves its part of the tree empty.
    m_bWhole = pRoot->ReadAllDirs(pFile, hdr.nRootPos, hdr.nRootSize, false);
    AddFile(pFile);
    m_pMainFile = pFile;
    m_pPath = Rez_HeapCopy(pPath);
    m_bReadOnly = true;
    m_bOpen = true;
    return true;
}

// Relies on the callers having checked m_pRootDir. The title, version and times of the main
// archive are kept, and ownership of pFile passes on success alone, as in OpenMain.
bool CRezMgr::OpenOverlay(CBaseRezFile* pFile, bool bReplace)
{
    RezHeader_struct hdr;
    // An overlay is checked like the main archive: anyone can drop one in place.
    if (!ReadHeader(pFile, hdr) || !hdr.bMagicOk)
        return false;
    RaiseMaxima(hdr);
    m_pRootDir->ReadAllDirs(pFile, hdr.nRootPos, hdr.nRootSize, bReplace);
    AddFile(pFile);
    return true;
}

// An open archive is closed before the arguments are checked, so a failed call leaves the manager
// closed. Write access is refused, and bCreate is refused for anything but an existing folder.
bool CRezMgr::Open(const char* pName, bool bReadOnly, bool bCreate)
{
    if (m_bOpen)
        Close();
    if (!pName || !bReadOnly)
        return false;
    char* pPath = ResolveName(pName);
    if (!pPath)
        return false;
    bool bOk = false;
    if (IsDirectory(pPath))
    {
        CRezFileDirectoryEmulation* pEmu =
            new (std::nothrow) CRezFileDirectoryEmulation(this, m_nMaxOpenLooseFiles);
        CRezDir* pRoot =
            pEmu ? new (std::nothrow) CRezDir(this, nullptr, "", 0, 0, GetCurTime()) : nullptr;
        if (pEmu && pRoot)
        {
            pEmu->Open(pPath, bReadOnly, bCreate);
            m_pRootDir = pRoot;
            ReadEmulationDirectory(pEmu, pRoot, pPath, false);
            AddFile(pEmu);
            m_pMainFile = pEmu;
            // The path now belongs to the manager, which is why this branch returns without
            // reaching the free below.
            m_pPath = pPath;
            m_bReadOnly = bReadOnly;
            m_bOpen = true;
            return true;
        }
        delete pEmu;
    }
    else if (!bCreate)
    {
        CRezFile* pFile = new (std::nothrow) CRezFile(this);
        // OpenMain stores its own copy of the path, so pPath is freed below on success too.
        if (pFile && pFile->Open(pPath, true, false) && OpenMain(pFile, pPath))
            bOk = true;
        else
            delete pFile;
    }
    std::free(pPath);
    return bOk;
}

// Merges a folder or archive into the existing root, so it needs an open main source.
bool CRezMgr::OpenAdditional(const char* pName, bool bReplace)
{
    if (!m_bOpen || !m_pRootDir || !pName)
        return false;
    m_bContiguous = false;
    char* pPath = ResolveName(pName);
    if (!pPath)
        return false;
    bool bOk = false;
    if (IsDirectory(pPath))
    {
        CRezFileDirectoryEmulation* pEmu =
            new (std::nothrow) CRezFileDirectoryEmulation(this, m_nMaxOpenLooseFiles);
        if (pEmu)
        {
            pEmu->Open(pPath, true, false);
            ReadEmulationDirectory(pEmu, m_pRootDir, pPath, bReplace);
            AddFile(pEmu);
            bOk = true;
        }
    }
    else
    {
        CRezFile* pFile = new (std::nothrow) CRezFile(this);
        if (pFile && pFile->Open(pPath, true, false) && OpenOverlay(pFile, bReplace))
            bOk = true;
        else
            delete pFile;
    }
    std::free(pPath);
    return bOk;
}

// The image is borrowed, not copied, and must stay in place until Close. The path is stored empty,
// which makes Reset refuse an archive opened this way.
bool CRezMgr::OpenFromMemory(const void* pImage, uint32_t nLength)
{
    if (m_bOpen)
        Close();
    if (!pImage)
        return false;
    CRezFileMemory* pMem = new (std::nothrow) CRezFileMemory(this);
    if (pMem && pMem->Open(pImage, nLength) && OpenMain(pMem, ""))
        return true;
    delete pMem;
    return false;
}

bool CRezMgr::OpenAdditionalFromMemory(const void* pImage, uint32_t nLength, bool bReplace)
{
    if (!m_bOpen || !m_pRootDir || !pImage)
        return false;
    m_bContiguous = false;
    CRezFileMemory* pMem = new (std::nothrow) CRezFileMemory(this);
    if (pMem && pMem->Open(pImage, nLength) && OpenOverlay(pMem, bReplace))
        return true;
    delete pMem;
    return false;
}

// The resource is a file named after it in the data folder, with .REZ added. The caller owns the
// buffer; on failure the result is null.
uint8_t* CRezMgr::ReadResourceFile(const char* pName, uint32_t& nLength)
{
    std::string sDir = RezData_GetDataDir();
    if (sDir.empty())
        return nullptr;
    std::string sPath = sDir + pName + ".REZ";
    FILE* f = Mfc_OpenFileNoCase(sPath.c_str(), "rb");
    if (!f)
        return nullptr;
    long n = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        n = std::ftell(f);
    uint8_t* pBuf = nullptr;
    // An empty file is refused, and the upper limit keeps the length within the 32 bits that the
    // memory back end takes.
    if (n > 0 && (unsigned long)n <= 0xFFFFFFFFul && std::fseek(f, 0, SEEK_SET) == 0)
    {
        pBuf = static_cast<uint8_t*>(std::malloc((size_t)n));
        if (pBuf && std::fread(pBuf, 1, (size_t)n, f) != (size_t)n)
        {
            std::free(pBuf);
            pBuf = nullptr;
        }
    }
    std::fclose(f);
    nLength = pBuf ? (uint32_t)n : 0;
    return pBuf;
}

bool CRezMgr::OpenFromResource(void* hModule, const char* pName, const char* pType)
{
    if (!hModule || !pName)
        return false;
    uint32_t nLength = 0;
    uint8_t* pBuf = ReadResourceFile(pName, nLength);
    if (!pBuf)
        return false;
    if (!OpenFromMemory(pBuf, nLength))
    {
        std::free(pBuf);
        return false;
    }
    // Recorded only after the open succeeded: OpenFromMemory may close an earlier archive, and
    // Close frees every image in this list, which would include the new one.
    m_Images.push_back(pBuf);
    return true;
}

bool CRezMgr::OpenAdditionalFromResource(void* hModule, const char* pName, bool bReplace,
                                         const char* pType)
{
    if (!hModule || !pName || !m_bOpen)
        return false;
    uint32_t nLength = 0;
    uint8_t* pBuf = ReadResourceFile(pName, nLength);
    if (!pBuf)
        return false;
    if (!OpenAdditionalFromMemory(pBuf, nLength, bReplace))
    {
        std::free(pBuf);
        return false;
    }
    // The back end reads from the buffer until Close, so the manager keeps it and frees it there.
    m_Images.push_back(pBuf);
    return true;
}

// Returns what the main back end's Close reports, or false if there was none. Back ends go first,
// then the tree; items hold pointers to their back ends but do not use them while being reset.
bool CRezMgr::Close(int nFlags)
{
    bool bResult = false;
    if (m_pMainFile)
    {
        bResult = m_pMainFile->Close();
        m_Files.Delete(m_pMainFile);
        delete m_pMainFile;
        m_pMainFile = nullptr;
    }
    while (CBaseRezFile* p = m_Files.GetFirst())
    {
        p->Close();
        m_Files.Delete(p);
        delete p;
    }
    m_nNumFiles = 0;
    delete m_pRootDir;
    m_pRootDir = nullptr;
    std::free(m_pPath);
    m_pPath = nullptr;
    // Freed after the memory back ends that point into these images are gone.
    for (uint8_t* p : m_Images)
        std::free(p);
    m_Images.clear();
    Init();
    return bResult;
}

// Reopens the main source alone; overlays have to be added again by the caller.
bool CRezMgr::Reset()
{
    if (!m_pPath || !m_pPath[0])
        return false;
    // Copied first, because Close frees m_pPath.
    char* pPath = Rez_HeapCopy(m_pPath);
    bool bReadOnly = m_bReadOnly;
    Close();
    bool bOk = pPath && Open(pPath, bReadOnly, false);
    std::free(pPath);
    return bOk;
}

bool CRezMgr::VerifyFileOpen()
{
    bool bOk = true;
    for (CBaseRezFile* p = m_Files.GetFirst(); p; p = CBaseRezFileList::Next(p))
        bOk = p->VerifyFileOpen() && bOk;
    return bOk;
}

// ---- Folder emulation ----------------------------------------------------------------------

bool CRezMgr::ReadEmulationDirectory(CRezFileDirectoryEmulation* pEmulation, CRezDir* pDir,
                                     const char* pPath, bool bReplace, int nDepth)
{
    // The depth limit bounds the recursion. Reaching it, like an unreadable folder, leaves that
    // branch empty and is not an error.
    if (!pEmulation || !pDir || !pPath || nDepth >= CRezDir::kMaxDepth)
        return true;
    std::string sFolder = pPath;
    if (sFolder.empty() || sFolder.back() != '/')
        sFolder += '/';
    CFileFind ff;
    if (!ff.FindFile((sFolder + "*.*").c_str()))
        return true;
    while (ff.FindNextFile())
    {
        char szEntry[CFileFind::kMaxName + 1];
        ff.GetFileName(szEntry);
        if (ff.IsDirectory())
        {
            char szName[CFileFind::kMaxName + 1];
            // The tree gets the upper-case name, while szEntry keeps the spelling on disk for
            // building the path further down.
            std::strcpy(szName, szEntry);
            if (!m_bLowerCase)
                UpperCase(szName);
            // A directory that an earlier source already made is reused, which is how folders
            // merge.
            CRezDir* pSub = pDir->GetDir(szName);
            if (!pSub)
                pSub = pDir->CreateDir(szName);
            if (pSub)
                ReadEmulationDirectory(pEmulation, pSub, (sFolder + szEntry + "/").c_str(),
                                       bReplace, nDepth + 1);
            continue;
        }
        char szName[CRezDir::kMaxName + 1];
        char szExt[CRezDir::kMaxName + 1];
        // Splits at the last dot: "a.b.txt" gives the name A.B and the extension TXT. Without a
        // dot the extension is empty and the type is 0.
        const char* pDot = std::strrchr(szEntry, '.');
        size_t nName = pDot ? (size_t)(pDot - szEntry) : std::strlen(szEntry);
        std::memcpy(szName, szEntry, nName);
        szName[nName] = 0;
        std::strcpy(szExt, pDot ? pDot + 1 : "");
        if (!m_bLowerCase)
            UpperCase(szName);
        UpperCase(szExt);
        uint32_t nID = 0;
        // A name made of digits supplies its own ID; others take the next running number, which
        // continues across overlays until Close.
        if (!Mfc_ParseDigitName(szName, 0xFFFFFFFFu, nID))
            nID = m_nNextID++;
        uint32_t nType = StrToType(szExt);
        CRezTyp* pTyp = pDir->GetOrMakeTyp(nType);
        if (!pTyp)
            continue;
        // A file too large to be an item is skipped and replaces nothing.
        uint64_t nLength = ff.GetLength();
        if (nLength > 0xFFFFFFFFull)
            continue;
        // Names were upper-cased above unless m_bLowerCase is set, so files differing in case
        // alone meet here as one item. Without bReplace the item already present stays; otherwise
        // it is removed before the new one is made.
        if (CRezItm* pOld = pDir->GetRez(szName, nType))
        {
            if (!bReplace)
                continue;
            pDir->RemoveRezInternal(pTyp, pOld);
        }
        CRezFileSingleFile* pLoose = pEmulation->MakeSingleFile((sFolder + szEntry).c_str());
        CRezItm* pItm = pDir->CreateRezInternal(nID, szName, pTyp, pLoose);
        if (!pItm)
        {
            // Without an item nothing would refer to this back end.
            delete pLoose;
            continue;
        }
        pItm->m_nSize = (uint32_t)nLength;
        pItm->m_nDataPos = 0;
        pItm->m_nTime = FileTimeToSeconds(ff.GetLastWriteTime());
    }
    return true;
}

// ---- Lookups and helpers ------------------------------------------------------------------------

CRezDir* CRezMgr::GetDirFromPath(const char* pPath) const
{
    return m_pRootDir ? m_pRootDir->GetDirFromPath(pPath) : nullptr;
}

CRezItm* CRezMgr::GetRezFromPath(const char* pPath, uint32_t nType) const
{
    return m_pRootDir ? m_pRootDir->GetRezFromPath(pPath, nType) : nullptr;
}

CRezItm* CRezMgr::GetRezFromDosPath(const char* pPath) const
{
    return m_pRootDir ? m_pRootDir->GetRezFromDosPath(pPath) : nullptr;
}

// Packs the characters with the first one highest: "WAV" gives 0x574156. Past four characters the
// earliest are shifted out, so "ABCDE" gives the same code as "BCDE". Case is kept, so callers
// must fold it themselves.
uint32_t CRezMgr::StrToType(const char* pText)
{
    uint32_t nType = 0;
    if (pText)
    {
        for (const unsigned char* p = (const unsigned char*)pText; *p; ++p)
            nType = (nType << 8) | *p;
    }
    return nType;
}

// Reverses StrToType and needs room for 5 bytes. Leading zero bytes are skipped, so 0x574156 gives
// "WAV" and 0 gives an empty string.
char* CRezMgr::TypeToStr(uint32_t nType, char* pBuf)
{
    if (!pBuf)
        return nullptr;
    int n = 0;
    for (int nShift = 24; nShift >= 0; nShift -= 8)
    {
        char c = (char)((nType >> nShift) & 0xFF);
        if (c || n > 0)
            pBuf[n++] = c;
    }
    pBuf[n] = 0;
    return pBuf;
}

// The manager keeps its own copy, which outlives Close and is freed by the destructor.
void CRezMgr::SetDirSeparators(const char* pSeparators)
{
    std::free(m_pDirSeparators);
    m_pDirSeparators = Rez_HeapCopy(pSeparators);
}

// Zero is raised to 1, since a lookup in a table without bins finds nothing.
void CRezMgr::SetHashTableBins(uint32_t nItemNames, uint32_t nItemIDs, uint32_t nSubDirs,
                               uint32_t nTypes)
{
    m_nItemNameBins = nItemNames ? nItemNames : 1;
    m_nItemIDBins = nItemIDs ? nItemIDs : 1;
    m_nSubDirBins = nSubDirs ? nSubDirs : 1;
    m_nTypeBins = nTypes ? nTypes : 1;
}

// A longer title is cut to fit and null clears it. Opening a main archive overwrites it with the
// title from the header.
void CRezMgr::SetUserTitle(const char* pTitle)
{
    std::snprintf(m_szTitle, sizeof(m_szTitle), "%s", pTitle ? pTitle : "");
}
