// CFile: a file object over the C library's buffered files. Every file is opened
// in binary mode. A file opened for reading or for writing in place that is missing
// under its exact name is looked for ignoring case in its folder.
#pragma once

#include <cstdio>

#include "MacUtils/Mfc/String.h"

class CFile
{
public:
    // Open flags: bit 0x0001 asks for writing, 0x1000 for creating (or emptying).
    enum OpenFlags
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeCreate = 0x1000,
        typeBinary = 0x8000,
    };

    enum SeekPosition
    {
        begin = 0,
        current = 1,
        end = 2,
    };

    CFile();
    virtual long GetPosition() const;
    virtual CString GetFileName() const;
    // Remembers the path and opens it with mode "rb", "wb" (creating) or "r+b"
    // (writing an existing file); false when it cannot be opened.
    virtual bool Open(const char* pszFileName, unsigned long nOpenFlags, void* pError = nullptr);
    // Returns the new position, or -1 when there is no file or the position is invalid.
    virtual long Seek(long lOff, unsigned long nFrom);
    // The length, found by seeking to the end and back; 0 without a file.
    virtual unsigned long GetLength() const;
    // Bytes read; 0 without a file.
    virtual unsigned long Read(void* pBuf, unsigned long nCount);
    // Bytes written; -1 without a file.
    virtual long Write(const void* pBuf, unsigned long nCount);
    // The C library's close result; -1 when there was no file.
    virtual int Close();
    virtual ~CFile();

    bool IsOpen() const { return m_pFile != nullptr; }

protected:
    FILE* m_pFile;
    CString m_strFileName;
    mutable int m_nLastOp; // 0 none, 1 read, 2 write: a switch needs a flush or seek in between

private:
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
};
