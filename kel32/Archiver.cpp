/*
 * Carries the engine's archive data as little-endian bytes. The typed calls of CArchiver go
 * through the virtual Read and Write, which CMemArchiver serves from one byte vector.
 * CFileArchiver adds the two ends: Open loads the whole file into that vector, and Close writes
 * the vector out. Init sets the name and direction and must come before Open, which acts on them.
 * The header records keep their fields at fixed offsets.
 */
#include "kel32/Archiver.h"

#include "platform/PlatBytes.h"
#include "platform/PlatFile.h"

#include <cstring>

CArchiver::CArchiver() : m_dwFlags(0), m_bReading(0) {}

CArchiver::~CArchiver() {}

BOOL CArchiver::Init(const char* name, int reading, DWORD flags)
{
    m_sName = name ? name : "";
    m_bReading = reading ? 1 : 0;
    m_dwFlags = flags;
    return TRUE;
}

void CArchiver::Clear()
{
    m_dwFlags = 0;
    m_bReading = 0;
    m_sName = "";
}

void CArchiver::Term()
{
    // Clear is virtual, so this one call also resets the buffer and open state of a derived
    // archiver.
    Clear();
}

BOOL CArchiver::ReadDWord(DWORD* value)
{
    unsigned char b[4];
    if (!Read(b, 4))
        return FALSE;
    *value = plat::GetLe32(b);
    return TRUE;
}

BOOL CArchiver::WriteDWord(DWORD value)
{
    unsigned char b[4];
    plat::SetLe32(b, (uint32_t)value);
    return Write(b, 4);
}

BOOL CArchiver::ReadInt(int* value)
{
    DWORD v = 0;
    if (!ReadDWord(&v))
        return FALSE;
    *value = (int)v;
    return TRUE;
}

BOOL CArchiver::ReadRect(RECT* rc)
{
    // Stops at the first failure, when the fields read before it have already changed.
    return ReadLong(&rc->left) && ReadLong(&rc->top) && ReadLong(&rc->right) &&
           ReadLong(&rc->bottom);
}

BOOL CArchiver::WriteRect(const RECT& rc)
{
    return WriteLong(rc.left) && WriteLong(rc.top) && WriteLong(rc.right) && WriteLong(rc.bottom);
}

BOOL CArchiver::ReadFloat(float* value)
{
    DWORD v = 0;
    if (!ReadDWord(&v))
        return FALSE;
    // Copies the bits and does not convert the number: 1.0 is stored as 0x3F800000.
    std::memcpy(value, &v, 4);
    return TRUE;
}

BOOL CArchiver::WriteFloat(float value)
{
    DWORD v = 0;
    std::memcpy(&v, &value, 4);
    return WriteDWord(v);
}

BOOL CArchiver::ReadName(char* out, DWORD size)
{
    std::vector<char> field(size);
    // The field is checked in a copy, so out is untouched on failure, though the stream has moved
    // past a field that lacks its terminator.
    if (size == 0 || !Read(field.data(), size) || !std::memchr(field.data(), 0, size))
        return FALSE;
    std::memcpy(out, field.data(), size);
    return TRUE;
}

BOOL CArchiver::WriteName(const char* text, DWORD size)
{
    std::vector<char> field(size, 0);
    if (size == 0)
        return FALSE;
    if (text)
    {
        size_t n = std::strlen(text);
        // Keeps room for the terminator: with a size of 8, a text of ten letters is cut to seven.
        if (n >= size)
            n = size - 1;
        std::memcpy(field.data(), text, n);
    }
    return Write(field.data(), size);
}

// ---------------------------------------------------------------------------

CMemArchiver::CMemArchiver() : m_dwPos(0) {}

CMemArchiver::~CMemArchiver() {}

void CMemArchiver::Clear()
{
    m_Bytes.clear();
    m_dwPos = 0;
    CArchiver::Clear();
}

BOOL CMemArchiver::OpenMemory(const unsigned char* data, size_t length)
{
    // Sizes and positions are DWORDs, which could not count a longer block.
    if (length > 0xFFFFFFFFu)
        return FALSE;
    m_bReading = 1;
    m_Bytes.assign(data, data + length);
    m_dwPos = 0;
    return TRUE;
}

BOOL CMemArchiver::Open()
{
    // When reading, the bytes stay and only the position goes back, so opening again reads them
    // from the start.
    if (!m_bReading)
        m_Bytes.clear();
    m_dwPos = 0;
    return TRUE;
}

BOOL CMemArchiver::Read(void* buffer, DWORD length)
{
    if (!buffer || length == 0 || !m_bReading)
        return FALSE;
    // m_dwPos never passes the size, so the subtraction cannot wrap. At position 8 of 10, a read
    // of 4 is refused whole and the position stays.
    if (length > m_Bytes.size() - m_dwPos)
        return FALSE;
    std::memcpy(buffer, m_Bytes.data() + m_dwPos, length);
    m_dwPos += length;
    return TRUE;
}

BOOL CMemArchiver::Write(const void* data, DWORD length)
{
    if (!data || length == 0 || m_bReading)
        return FALSE;
    // Added in 64 bits so that the sum cannot wrap. The file limit holds for archives in memory
    // too.
    if ((unsigned long long)m_Bytes.size() + length > CFileArchiver::MAX_FILE_SIZE)
        return FALSE;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    m_Bytes.insert(m_Bytes.end(), p, p + length);
    m_dwPos += length;
    return TRUE;
}

// ---------------------------------------------------------------------------

CFileArchiver::CFileArchiver() : m_bOpen(FALSE) {}

CFileArchiver::~CFileArchiver()
{
    // Saves nothing: bytes written without a Close are dropped.
    Term();
}

void CFileArchiver::Clear()
{
    m_bOpen = FALSE;
    CMemArchiver::Clear();
}

BOOL CFileArchiver::Open()
{
    if (m_sName.IsEmpty())
        return FALSE;
    m_dwPos = 0;
    m_Bytes.clear();
    if (m_bReading && !plat::ReadWholeFile(m_sName, &m_Bytes, MAX_FILE_SIZE))
        return FALSE;
    m_bOpen = TRUE;
    return TRUE;
}

BOOL CFileArchiver::Close()
{
    if (!m_bOpen)
        return TRUE;
    // Cleared before the write, so a second Close writes nothing and returns TRUE.
    m_bOpen = FALSE;
    if (m_bReading)
        return TRUE;
    return plat::WriteFileReplace(m_sName, m_Bytes.data(), m_Bytes.size(), 0644) ? TRUE : FALSE;
}

void CFileArchiver::Discard()
{
    // If the flag stayed set, a later Close would replace the file with an empty one.
    m_bOpen = FALSE;
    m_Bytes.clear();
    m_dwPos = 0;
}

// ---------------------------------------------------------------------------

void KelArchiveHdr_struct::Clear()
{
    std::memset(this, 0, sizeof(*this));
}

void KelArchiveHdr_struct::Read(const unsigned char* p, size_t length)
{
    unsigned char b[SIZE] = {};
    std::memcpy(b, p, length < (size_t)SIZE ? length : (size_t)SIZE);
    dwVersion = plat::GetLe32(b);
    dwMonth = plat::GetLe32(b + 4);
    dwDay = plat::GetLe32(b + 8);
    dwYear = plat::GetLe32(b + 12);
    std::memcpy(szDescription, b + 16, DESCRIPTION);
    szDescription[DESCRIPTION - 1] = 0;
    dwNumObjects = plat::GetLe32(b + 272);
    dwNextBrand = plat::GetLe32(b + 276);
    adwZero[0] = plat::GetLe32(b + 280);
    adwZero[1] = plat::GetLe32(b + 284);
}

void KelArchiveHdr_struct::Write(unsigned char* p) const
{
    // Also zeroes bytes 280 to 287, so whatever adwZero holds is not written out.
    std::memset(p, 0, SIZE);
    plat::SetLe32(p, dwVersion);
    plat::SetLe32(p + 4, dwMonth);
    plat::SetLe32(p + 8, dwDay);
    plat::SetLe32(p + 12, dwYear);
    std::memcpy(p + 16, szDescription, DESCRIPTION);
    p[16 + DESCRIPTION - 1] = 0;
    plat::SetLe32(p + 272, dwNumObjects);
    plat::SetLe32(p + 276, dwNextBrand);
}

BOOL KelObjectHdr_struct::Read(CArchiver* a)
{
    unsigned char b[SIZE];
    if (!a || !a->Read(b, SIZE))
        return FALSE;
    dwID = plat::GetLe32(b);
    dwBrand = plat::GetLe32(b + 4);
    dwType = plat::GetLe32(b + 8);
    dwCustom = plat::GetLe32(b + 12);
    dwUserClass = plat::GetLe32(b + 16);
    // The 160 bytes are consumed and the fields filled even when the name then turns out to lack
    // its terminator and the result is FALSE.
    std::memcpy(szLogic, b + 20, NAME);
    nX = (LONG)plat::GetLe32(b + 148);
    nY = (LONG)plat::GetLe32(b + 152);
    nZ = (LONG)plat::GetLe32(b + 156);
    // A name without its zero is no name the engine wrote.
    return std::memchr(szLogic, 0, NAME) != nullptr;
}

BOOL KelObjectHdr_struct::Write(CArchiver* a) const
{
    unsigned char b[SIZE] = {};
    plat::SetLe32(b, dwID);
    plat::SetLe32(b + 4, dwBrand);
    plat::SetLe32(b + 8, dwType);
    plat::SetLe32(b + 12, dwCustom);
    plat::SetLe32(b + 16, dwUserClass);
    std::memcpy(b + 20, szLogic, NAME);
    // Gives up the last name byte for the terminator, without which Read would refuse the record.
    b[20 + NAME - 1] = 0;
    plat::SetLe32(b + 148, (uint32_t)nX);
    plat::SetLe32(b + 152, (uint32_t)nY);
    plat::SetLe32(b + 156, (uint32_t)nZ);
    return a && a->Write(b, SIZE);
}
