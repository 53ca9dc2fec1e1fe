// Back ends of the archive manager: an archive file on disk, an archive image in
// memory, a folder standing in for an archive, and one loose file of such a folder.
// Every item of the tree reads its bytes through the back end it came from.
#pragma once

#include <cstdint>
#include <cstdio>

#include "kel32/libs/Shared/BaseList.h"

class CRezMgr;

// Positions are 32-bit: a read whose end lies past 4 GB never succeeds.
inline bool Rez_RangeFits(uint32_t nPos, uint32_t nOffset, uint32_t nCount, uint64_t nLength)
{
    uint64_t nEnd = (uint64_t)nPos + nOffset + nCount;
    return nEnd <= 0xFFFFFFFFull && nEnd <= nLength;
}

class CBaseRezFile : public CVirtBaseListItem
{
public:
    explicit CBaseRezFile(CRezMgr* pRezMgr) : m_pRezMgr(pRezMgr) {}
    ~CBaseRezFile() override {}

    // Reads nCount bytes at nPos + nOffset; the count read, 0 on failure or for 0.
    virtual uint32_t Read(uint32_t nPos, uint32_t nOffset, uint32_t nCount, void* pData) = 0;
    virtual uint32_t Write(uint32_t nPos, uint32_t nOffset, uint32_t nCount, const void* pData) = 0;
    virtual bool Open(const char* pName, bool bReadOnly, bool bCreate) = 0;
    virtual bool Close() = 0;
    virtual bool Flush() = 0;
    virtual bool VerifyFileOpen() = 0;
    // Bytes of the source, so that sizes read from it can be checked before
    // anything is allocated; unknown (the largest value) where there is no limit.
    virtual uint64_t GetLength() const { return ~0ull; }

    CRezMgr* GetRezMgr() const { return m_pRezMgr; }

protected:
    // Asks the manager whether a failed file operation is to be tried again.
    bool Retry();
    CRezMgr* m_pRezMgr;
};

class CBaseRezFileList : public CVirtBaseList
{
public:
    void VirtualFoo() override {}
    CBaseRezFile* GetFirst() const { return static_cast<CBaseRezFile*>(CVirtBaseList::GetFirst()); }
    static CBaseRezFile* Next(CBaseRezFile* p)
    {
        return static_cast<CBaseRezFile*>(p->CVirtBaseListItem::Next());
    }
};

class CRezFile : public CBaseRezFile
{
public:
    explicit CRezFile(CRezMgr* pRezMgr);
    ~CRezFile() override;

    uint32_t Read(uint32_t nPos, uint32_t nOffset, uint32_t nCount, void* pData) override;
    uint32_t Write(uint32_t nPos, uint32_t nOffset, uint32_t nCount, const void* pData) override;
    bool Open(const char* pName, bool bReadOnly, bool bCreate) override;
    bool Close() override;
    bool Flush() override;
    bool VerifyFileOpen() override;
    uint64_t GetLength() const override { return m_nLength; }

    // How often the file was positioned (adjacent reads are not).
    uint32_t GetSeekCount() const { return m_nSeekCount; }

private:
    bool SeekTo(uint64_t nAbs);
    FILE* m_pFile;
    char* m_pName;
    bool m_bReadOnly;
    int64_t m_nCurPos; // -1: unknown
    uint64_t m_nLength;
    uint32_t m_nSeekCount;
};

class CRezFileMemory : public CBaseRezFile
{
public:
    explicit CRezFileMemory(CRezMgr* pRezMgr)
        : CBaseRezFile(pRezMgr), m_pImage(nullptr), m_nLength(0)
    {
    }
    ~CRezFileMemory() override {}

    uint32_t Read(uint32_t nPos, uint32_t nOffset, uint32_t nCount, void* pData) override;
    uint32_t Write(uint32_t, uint32_t, uint32_t, const void*) override { return 0; }
    bool Open(const char*, bool, bool) override { return false; }
    bool Close() override
    {
        m_pImage = nullptr;
        m_nLength = 0;
        return true;
    }
    bool Flush() override { return true; }
    bool VerifyFileOpen() override { return m_pImage != nullptr; }
    uint64_t GetLength() const override { return m_nLength; }

    // Keeps the image and its length; nothing past the length is ever read.
    bool Open(const void* pImage, uint32_t nLength);

private:
    const uint8_t* m_pImage; // not owned
    uint32_t m_nLength;
};

class CRezFileSingleFile;

class CRezFileSingleFileList : public CVirtBaseList
{
public:
    void VirtualFoo() override {}
    CRezFileSingleFile* GetFirst() const;
    CRezFileSingleFile* GetLast() const;
};

class CRezFileDirectoryEmulation : public CBaseRezFile
{
public:
    CRezFileDirectoryEmulation(CRezMgr* pRezMgr, int nMaxOpen);
    ~CRezFileDirectoryEmulation() override; // destroys every loose-file back end

    uint32_t Read(uint32_t, uint32_t, uint32_t, void*) override { return 0; }
    uint32_t Write(uint32_t, uint32_t, uint32_t, const void*) override { return 0; }
    bool Open(const char* pName, bool bReadOnly, bool bCreate) override;
    bool Close() override; // really closes every open loose file
    bool Flush() override { return true; }
    bool VerifyFileOpen() override { return true; }

    // A new loose-file back end for a file of the folder, closed.
    CRezFileSingleFile* MakeSingleFile(const char* pPath);

    int GetNumOpen() const { return m_nNumOpen; }
    CRezFileSingleFileList& GetOpenList() { return m_OpenList; }

private:
    friend class CRezFileSingleFile;
    CRezFileSingleFileList m_OpenList; // most recently opened first
    CRezFileSingleFileList m_ClosedList;
    int m_nNumOpen;
    int m_nMaxOpen;
    bool m_bReadOnly;
    bool m_bCreate;
};

class CRezFileSingleFile : public CBaseRezFile
{
public:
    CRezFileSingleFile(CRezMgr* pRezMgr, CRezFileDirectoryEmulation* pEmulation, const char* pPath);
    ~CRezFileSingleFile() override;

    // The position is ignored: a loose file's data starts at 0.
    uint32_t Read(uint32_t nPos, uint32_t nOffset, uint32_t nCount, void* pData) override;
    uint32_t Write(uint32_t nPos, uint32_t nOffset, uint32_t nCount, const void* pData) override;
    bool Open(const char*, bool, bool) override { return false; }
    bool Close() override { return false; }
    bool Flush() override;
    bool VerifyFileOpen() override { return false; }

    bool ReallyOpen();
    bool ReallyClose();
    bool IsReallyOpen() const { return m_pFile != nullptr; }
    const char* GetPath() const { return m_pPath; }

private:
    bool SeekTo(uint64_t nAbs);
    char* m_pPath;
    FILE* m_pFile;
    CRezFileDirectoryEmulation* m_pEmulation;
};
