// The merged directory tree of the archives: directories, the items of one type in
// one directory, and the items. Names compare ignoring case; type codes exactly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kel32/libs/rezmgr/RezHash.h"

class CRezMgr;
class CBaseRezFile;
class CRezTyp;
class CRezItm;
struct RezReadGuard;

class CRezDir
{
public:
    CRezDir(CRezMgr* pRezMgr, CRezDir* pParent, const char* pName, uint32_t nBlockPos,
            uint32_t nBlockSize, uint32_t nTime);
    ~CRezDir(); // destroys the sub-directories and type records below it

    const char* GetDirName() const { return m_pName; }
    CRezMgr* GetParentMgr() const { return m_pRezMgr; }
    CRezDir* GetParentDir() const { return m_pParent; }
    uint32_t GetTime() const { return m_nTime; }

    CRezDir* GetDir(const char* pName) const;
    CRezDir* GetFirstSubDir() const;
    CRezDir* GetNextSubDir(CRezDir* pDir) const;
    CRezTyp* GetFirstType() const;
    CRezTyp* GetNextType(CRezTyp* pTyp) const;
    CRezItm* GetFirstItem(CRezTyp* pTyp) const;
    CRezItm* GetNextItem(CRezItm* pItm) const;

    CRezItm* GetRez(const char* pName, uint32_t nType) const;
    CRezTyp* GetRezTyp(uint32_t nType) const;
    CRezTyp* GetOrMakeTyp(uint32_t nType);

    CRezDir* GetDirFromPath(const char* pPath) const;
    CRezItm* GetRezFromDosPath(const char* pPath) const;
    CRezItm* GetRezFromPath(const char* pPath, uint32_t nType) const;
    CRezItm* GetRezFromDosName(const char* pName) const;

    bool IsGoodChar(int c) const;

    // Reads a block and every block below it. Blocks are bounded by the source's
    // length, read at most once each, and at most kMaxDepth deep. False when a
    // block could not be read whole or an item lies past the source's end.
    bool ReadAllDirs(CBaseRezFile* pFile, uint32_t nPos, uint32_t nSize, bool bReplace);
    bool ReadDirBlock(CBaseRezFile* pFile, uint32_t nPos, uint32_t nSize, bool bReplace);

    CRezDir* CreateDir(const char* pName);
    CRezItm* CreateRezInternal(uint32_t nID, const char* pName, CRezTyp* pTyp, CBaseRezFile* pFile);
    CRezItm* CreateRez(uint32_t nID, const char* pName, uint32_t nType);
    void RemoveRezInternal(CRezTyp* pTyp, CRezItm* pItm);

    // Whole-directory load: all item data of the directory in one piece.
    bool Load(bool bRecursive);
    bool UnLoad(bool bRecursive);
    const uint8_t* GetDirData() const { return m_pDirData; }

    enum
    {
        kMaxDepth = 64,
        kMaxPathPart = 1023,
        kMaxPath = 1022,
        kMaxName = 255,
    };

private:
    friend class CRezItm;
    friend class CRezMgr;
    bool ReadAllDirsGuarded(CBaseRezFile* pFile, uint32_t nPos, uint32_t nSize, bool bReplace,
                            RezReadGuard& guard, int nDepth);
    bool ReadDirBlockGuarded(CBaseRezFile* pFile, uint32_t nPos, uint32_t nSize, bool bReplace,
                             RezReadGuard* pGuard);
    const CRezDir* WalkPath(const char* pPath, size_t nLen) const;

    char* m_pName;
    uint32_t m_nBlockPos;
    uint32_t m_nBlockSize;
    uint32_t m_nLowestPos;
    uint32_t m_nTotalSize;
    uint32_t m_nTime;
    CRezMgr* m_pRezMgr;
    CRezDir* m_pParent;
    CRezDirHash m_HashElem;
    CRezDirHashTable m_SubDirs;
    CRezTypeHashTable m_Types;
    uint8_t* m_pDirData;

    CRezDir(const CRezDir&) = delete;
    CRezDir& operator=(const CRezDir&) = delete;
};

class CRezTyp
{
public:
    CRezTyp(CRezDir* pDir, uint32_t nType, uint32_t nItemBins);
    ~CRezTyp(); // returns its items to the manager's pool

    uint32_t GetType() const { return m_nType; }
    CRezDir* GetDir() const { return m_pRezDir; }

private:
    friend class CRezDir;
    friend class CRezItm;
    uint32_t m_nType;
    CRezTypeHash m_HashElem;
    CRezItmHashTableByID m_ItemsByID;
    CRezItmHashTableByName m_ItemsByName;
    CRezDir* m_pRezDir;

    CRezTyp(const CRezTyp&) = delete;
    CRezTyp& operator=(const CRezTyp&) = delete;
};

class CRezItm
{
public:
    CRezItm();
    ~CRezItm();

    const char* GetName() const { return m_pName; }
    uint32_t GetType() const;
    CRezTyp* GetRezTyp() const { return m_pRezTyp; }
    CRezDir* GetParentDir() const { return m_pRezDir; }
    uint32_t GetSize() const { return m_nSize; }
    uint32_t GetTime() const { return m_nTime; }
    uint32_t GetSeekPos() const { return m_nReadPos; }
    uint32_t GetDataPos() const { return m_nDataPos; }
    CBaseRezFile* GetRezFile() const { return m_pRezFile; }

    bool Seek(uint32_t nPos)
    {
        m_nReadPos = nPos;
        return true;
    }
    // Copies up to nCount bytes from nOffset (or the read position for -1) and
    // advances the read position; the number copied.
    uint32_t Read(void* pBuf, uint32_t nCount, int64_t nOffset = -1);
    // The whole data, read once and kept until UnLoad; NULL for an empty item or
    // when it cannot be read.
    void* Load();
    bool UnLoad();
    // Whether the first nCount bytes lie inside the item's source, so that a
    // buffer for them may be allocated (the sizes in an archive are untrusted).
    bool HasData(uint32_t nCount) const;
    bool IsLoaded() const { return m_pData != nullptr; }
    bool EndOfRes() const { return m_nReadPos >= m_nSize; }
    int GetChar();
    bool Get(void* pBuf, uint32_t nOffset, uint32_t nCount);
    const char* GetDir() const;
    // The path of the item's directory: "\" before each directory name, "\" alone
    // for the root; cut to fit nSize.
    bool GetPath(char* pBuf, int nSize) const;
    void SetTime(uint32_t nTime) { m_nTime = nTime; }

private:
    friend class CRezDir;
    friend class CRezTyp;
    friend class CRezMgr;
    // Copies from the directory's block or the loaded copy when the bytes lie
    // there; false when they must come from the back end.
    bool CopyFromMemory(void* pBuf, uint32_t nFrom, uint32_t nCount) const;
    uint32_t ReadFromSource(void* pBuf, uint32_t nFrom, uint32_t nCount);
    void Reset();

    char* m_pName;
    CRezTyp* m_pRezTyp;
    uint32_t m_nTime;
    uint32_t m_nSize;
    CRezDir* m_pRezDir;
    uint32_t m_nDataPos;
    uint32_t m_nReadPos;
    CRezItmHashByName m_HashElem;
    CBaseRezFile* m_pRezFile;
    uint8_t* m_pData;

    CRezItm(const CRezItm&) = delete;
    CRezItm& operator=(const CRezItm&) = delete;
};
