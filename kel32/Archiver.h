// Streams of the engine's object archives: the abstract archiver, one over
// bytes in memory and one over a file. A file being written is replaced
// only when Close succeeds, so a failed save leaves the old file as it was.
#pragma once

#include "MacUtils/Mfc/String.h"
#include "MacUtils/Win32/WinTypes.h"

#include <vector>

// Archive steps, handed to every Archive operation and to the
// application's archive callback.
#define ARCHIVE_WRITEHEADER 1
#define ARCHIVE_READHEADER 2
#define ARCHIVE_PRESAVE 3
#define ARCHIVE_SAVE 4
#define ARCHIVE_POSTSAVE 5
#define ARCHIVE_PRELOAD 6
#define ARCHIVE_LOAD 7
#define ARCHIVE_POSTLOAD 8
#define ARCHIVE_MAKEUSERCLASS 9
#define ARCHIVE_MAKECUSTOM 10

class CArchiver
{
public:
    CArchiver();
    virtual ~CArchiver();

    virtual BOOL Init(const char* name, int reading, DWORD flags);
    virtual void Term();
    virtual void Clear();
    virtual CString GetName() const { return m_sName; }
    virtual DWORD GetSize() = 0;
    virtual DWORD GetPosition() = 0;
    virtual BOOL IsReading() const { return m_bReading != 0; }
    virtual BOOL IsWriting() const { return m_bReading == 0; }
    virtual BOOL Open() = 0;
    virtual BOOL Close() = 0;
    virtual BOOL Read(void* buffer, DWORD length) = 0;
    virtual BOOL Write(const void* data, DWORD length) = 0;

    // Little-endian words.
    BOOL ReadDWord(DWORD* value);
    BOOL WriteDWord(DWORD value);
    BOOL ReadLong(LONG* value) { return ReadDWord(reinterpret_cast<DWORD*>(value)); }
    BOOL WriteLong(LONG value) { return WriteDWord((DWORD)value); }
    BOOL ReadInt(int* value);
    BOOL WriteInt(int value) { return WriteDWord((DWORD)value); }
    BOOL ReadRect(RECT* rc);
    BOOL WriteRect(const RECT& rc);
    BOOL ReadFloat(float* value);
    BOOL WriteFloat(float value);
    // A fixed field of size bytes: the text zero-filled; reading refuses a
    // field without its terminator.
    BOOL ReadName(char* out, DWORD size);
    BOOL WriteName(const char* text, DWORD size);
    // Bytes not yet read (reading only).
    DWORD GetRemaining() { return GetSize() - GetPosition(); }

protected:
    DWORD m_dwFlags;
    int m_bReading;
    CString m_sName;
};

// An archive held in memory: reads the bytes it was given, or collects
// what is written.
class CMemArchiver : public CArchiver
{
public:
    CMemArchiver();
    ~CMemArchiver() override;

    void Clear() override;
    // Reading from a copy of the bytes.
    BOOL OpenMemory(const unsigned char* data, size_t length);
    DWORD GetSize() override { return (DWORD)m_Bytes.size(); }
    DWORD GetPosition() override { return m_dwPos; }
    BOOL Open() override;
    BOOL Close() override { return TRUE; }
    BOOL Read(void* buffer, DWORD length) override;
    BOOL Write(const void* data, DWORD length) override;
    const std::vector<unsigned char>& GetBytes() const { return m_Bytes; }

protected:
    std::vector<unsigned char> m_Bytes;
    DWORD m_dwPos;
};

class CFileArchiver : public CMemArchiver
{
public:
    enum
    {
        // Archives are refused beyond this size.
        MAX_FILE_SIZE = 256 * 1024 * 1024
    };

    CFileArchiver();
    ~CFileArchiver() override;

    void Clear() override;
    // Reading: the file's bytes; writing: nothing yet on disk.
    BOOL Open() override;
    // Writing: the bytes replace the file (temporary file, synced, renamed);
    // false when that fails.
    BOOL Close() override;
    // Writing: forgets what was written; the file stays as it was.
    void Discard();

private:
    BOOL m_bOpen;
};

// The header at the start of an engine archive file, 288 bytes.
struct KelArchiveHdr_struct
{
    enum
    {
        SIZE = 288,
        DESCRIPTION = 256
    };
    DWORD dwVersion;
    DWORD dwMonth;
    DWORD dwDay;
    DWORD dwYear;
    char szDescription[DESCRIPTION];
    DWORD dwNumObjects;
    DWORD dwNextBrand;
    DWORD adwZero[2];

    void Clear();
    // From length bytes; what they do not hold stays zero.
    void Read(const unsigned char* p, size_t length);
    void Write(unsigned char* p) const;
};

// The header of one saved object, 160 bytes.
struct KelObjectHdr_struct
{
    enum
    {
        SIZE = 160,
        NAME = 128
    };
    DWORD dwID;
    DWORD dwBrand;
    DWORD dwType;
    DWORD dwCustom;
    DWORD dwUserClass;
    char szLogic[NAME];
    LONG nX;
    LONG nY;
    LONG nZ;

    BOOL Read(CArchiver* archiver);
    BOOL Write(CArchiver* archiver) const;
};
