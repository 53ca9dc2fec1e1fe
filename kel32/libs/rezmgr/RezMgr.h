// The read-only archive manager: one main archive (a file, an image in memory or a
// folder) with any number of overlays, merged into one directory tree.
#pragma once

#include <cstdint>
#include <vector>

#include "kel32/libs/rezmgr/RezDir.h"
#include "kel32/libs/rezmgr/RezFile.h"
#include "kel32/libs/rezmgr/RezHash.h"

enum
{
    REZ_HEADER_SIZE = 168,
    REZ_VERSION = 1,
    REZ_TITLE_LEN = 60,
    REZ_FIRST_RUNNING_ID = 2000000000u,
    REZ_ITEM_CHUNK = 100,
};

// The archive header as the reader sees it.
struct RezHeader_struct
{
    bool bMagicOk; // carriage return at 0, line feed at 63, 26 at 126, version 1
    uint32_t nVersion;
    uint32_t nRootPos, nRootSize, nRootTime, nNextWritePos, nTime;
    uint32_t nMaxSize1, nMaxDirName, nMaxItemName, nMaxSize2;
    uint32_t nContiguous;
    char szTitle[REZ_TITLE_LEN + 1];
};

// Decodes a 168-byte header.
void Rez_ParseHeader(const uint8_t* pBytes, RezHeader_struct& hdr);

class CRezMgr
{
public:
    CRezMgr();
    CRezMgr(const char* pName, bool bReadOnly, bool bCreate);
    ~CRezMgr(); // not virtual, as the layout asks

    virtual void* Alloc(uint32_t nSize) { return nullptr; }
    virtual void Free(void* p) {}
    // Asked after a failed file operation: non-zero retries it. The manager gives up.
    virtual int DiskError() { return 0; }

    bool Open(const char* pName, bool bReadOnly = true, bool bCreate = false);
    bool OpenAdditional(const char* pName, bool bReplace = true);
    // The image is not copied: it must stay valid while the manager is open.
    bool OpenFromMemory(const void* pImage, uint32_t nLength);
    bool OpenAdditionalFromMemory(const void* pImage, uint32_t nLength, bool bReplace = true);
    // "<data folder>NAME.REZ" read whole into memory.
    bool OpenFromResource(void* hModule, const char* pName, const char* pType = nullptr);
    bool OpenAdditionalFromResource(void* hModule, const char* pName, bool bReplace = true,
                                    const char* pType = nullptr);
    bool Close(int nFlags = 0);
    bool Reset();
    bool VerifyFileOpen();

    bool IsOpen() const { return m_bOpen; }
    // False when a directory block or an item of the main archive lies outside
    // its file (a file cut short or damaged): the open succeeds all the same.
    bool IsWhole() const { return m_bWhole; }
    CRezDir* GetRootDir() const { return m_pRootDir; }
    CRezDir* GetDirFromPath(const char* pPath) const;
    CRezItm* GetRezFromPath(const char* pPath, uint32_t nType) const;
    CRezItm* GetRezFromDosPath(const char* pPath) const;

    static uint32_t StrToType(const char* pText);
    static char* TypeToStr(uint32_t nType, char* pBuf); // pBuf holds 5 bytes
    static bool IsDirectory(const char* pPath);
    static uint32_t GetCurTime();
    bool GetLowerCaseUsed() const { return m_bLowerCase; }

    void SetDirSeparators(const char* pSeparators);
    const char* GetDirSeparators() const { return m_pDirSeparators; }
    void SetHashTableBins(uint32_t nItemNames, uint32_t nItemIDs, uint32_t nSubDirs,
                          uint32_t nTypes);
    void SetUserTitle(const char* pTitle);
    const char* GetUserTitle() const { return m_szTitle; }

    // Reads a folder into a directory as loose files (folder emulation).
    bool ReadEmulationDirectory(CRezFileDirectoryEmulation* pEmulation, CRezDir* pDir,
                                const char* pPath, bool bReplace, int nDepth = 0);

    const char* GetPath() const { return m_pPath ? m_pPath : ""; }
    bool GetContiguous() const { return m_bContiguous; }
    int GetNumArchives() const { return m_nNumFiles; }
    CBaseRezFile* GetMainFile() const { return m_pMainFile; }
    uint32_t GetNextRunningID() const { return m_nNextID; }
    uint32_t GetVersion() const { return m_nVersion; }
    uint32_t GetMaxDirName() const { return m_nMaxDirName; }
    uint32_t GetMaxItemName() const { return m_nMaxItemName; }
    uint32_t GetNumPooledItems() const { return m_nNumChunks * REZ_ITEM_CHUNK; }

    // Bin counts of the tables of new directories and type records.
    uint32_t GetItemNameBins() const { return m_nItemNameBins; }
    uint32_t GetSubDirBins() const { return m_nSubDirBins; }
    uint32_t GetTypeBins() const { return m_nTypeBins; }

    // The item pool.
    CRezItm* AllocItm();
    void FreeItm(CRezItm* pItm);
    void ClearContiguous() { m_bContiguous = false; }

private:
    void Init();
    // The name as a path: as given with "/" or ":", else the data folder's entry
    // of that name when there is one, else the name itself.
    static char* ResolveName(const char* pName);
    bool ReadHeader(CBaseRezFile* pFile, RezHeader_struct& hdr);
    void AddFile(CBaseRezFile* pFile);
    void RaiseMaxima(const RezHeader_struct& hdr);
    bool OpenMain(CBaseRezFile* pFile, const char* pPath);
    bool OpenOverlay(CBaseRezFile* pFile, bool bReplace);
    uint8_t* ReadResourceFile(const char* pName, uint32_t& nLength);

    char* m_pDirSeparators;
    bool m_bContiguous;
    bool m_bOpen;
    bool m_bWhole;
    CBaseRezFileList m_Files; // newest first
    int m_nNumFiles;
    CBaseRezFile* m_pMainFile;
    uint32_t m_nNextID;
    int m_nMaxOpenLooseFiles;
    uint32_t m_nRootPos, m_nRootSize, m_nRootTime, m_nNextWritePos;
    bool m_bReadOnly;
    CRezDir* m_pRootDir;
    uint32_t m_nTime;
    uint32_t m_nVersion;
    uint32_t m_nMaxSize1, m_nMaxDirName, m_nMaxItemName, m_nMaxSize2;
    char* m_pPath;
    bool m_bLowerCase;
    bool m_bIDHash;
    uint32_t m_nItemNameBins, m_nItemIDBins, m_nSubDirBins, m_nTypeBins;
    CRezItmHashTableByName m_FreeItems;
    CRezItm** m_pChunks;
    uint32_t m_nNumChunks;
    std::vector<uint8_t*> m_Images; // read by the resource openers, freed at Close
    char m_szTitle[REZ_TITLE_LEN + 1];

    CRezMgr(const CRezMgr&) = delete;
    CRezMgr& operator=(const CRezMgr&) = delete;
};

extern CRezMgr g_RezMgr;
