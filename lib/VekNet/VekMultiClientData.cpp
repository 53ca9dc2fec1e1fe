/*
 * Turns message records into little-endian bytes and back. Each Put checks the full size before
 * its first write, since WriteLE has no bound of its own. Each Get moves a cursor through the data
 * with the bounded readers, which share one error flag: a failed read sets it and nothing resets
 * it, so one test at the end covers the whole record. Records filled by Get own their texts and
 * arrays, which Clear or the destructor frees.
 */
#include "lib/VekNet/VekMultiClientData.h"

#include <cstring>

namespace
{

// Builds the value from the highest byte down, so bytes 01 20 give 0x2001. The test compares the
// distance left instead of forming cursor + bytes, which could point past the buffer.
uint64_t ReadLE(const uint8_t*& cursor, const uint8_t* end, int bytes, bool& error)
{
    if (!cursor || !end || end - cursor < bytes)
    {
        error = true;
        return 0;
    }
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; i--)
        v = (v << 8) | cursor[i];
    cursor += bytes;
    return v;
}

void WriteLE(uint8_t*& out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; i++)
        *out++ = (uint8_t)(v >> (8 * i));
}

char* EmptyText()
{
    // new[] even for one byte, because Clear releases texts with delete[].
    char* p = new char[1];
    p[0] = 0;
    return p;
}

} // namespace

int16_t VekMultiClientReadShortFromBuffer(const uint8_t*& cursor, const uint8_t* end, bool& error)
{
    return (int16_t)ReadLE(cursor, end, 2, error);
}

int32_t VekMultiClientReadIntFromBuffer(const uint8_t*& cursor, const uint8_t* end, bool& error)
{
    return (int32_t)ReadLE(cursor, end, 4, error);
}

int64_t VekMultiClientReadInt64FromBuffer(const uint8_t*& cursor, const uint8_t* end, bool& error)
{
    return (int64_t)ReadLE(cursor, end, 8, error);
}

char* VekMultiClientReadNullTerminatedStringFromBuffer(const uint8_t*& cursor, const uint8_t* end,
                                                       bool& error)
{
    const void* nul =
        cursor && end > cursor ? std::memchr(cursor, 0, (size_t)(end - cursor)) : nullptr;
    if (!nul)
    {
        error = true;
        return EmptyText();
    }
    size_t n = (size_t)((const uint8_t*)nul - cursor);
    // n leaves out the NUL: for "ab" it is 2, and three bytes are copied and skipped.
    char* text = new char[n + 1];
    std::memcpy(text, cursor, n + 1);
    cursor += n + 1;
    return text;
}

int VekMultiClient_Player_Join_Data::Put(uint8_t* buffer, int size) const
{
    const char* a = m_sText1 ? m_sText1 : "";
    const char* b = m_sText2 ? m_sText2 : "";
    size_t na = std::strlen(a), nb = std::strlen(b);
    // Six is the two NULs and the 4-byte value: "ab" and "c" need 2 + 1 + 6 = 9 bytes, with the
    // value at offset 5.
    size_t total = na + nb + 6;
    if (!buffer || size < 0 || (size_t)size < total)
        return 0;
    std::memcpy(buffer, a, na + 1);
    std::memcpy(buffer + na + 1, b, nb + 1);
    uint8_t* out = buffer + na + nb + 2;
    WriteLE(out, (uint32_t)m_nValue, 4);
    return (int)total;
}

int VekMultiClient_Player_Update_Stats_Data::Put(uint8_t* buffer, int size) const
{
    if (!buffer || size < 24)
        return 0;
    uint8_t* out = buffer;
    WriteLE(out, (uint32_t)m_nValue, 4);
    // A constant 4 goes between the value and the four stats: 4 + 4 + 16 = 24.
    WriteLE(out, 4, 4);
    for (int32_t s : m_aStats)
        WriteLE(out, (uint32_t)s, 4);
    return 24;
}

int VekMultiClient_Player_Get_State_Data::Put(uint8_t* buffer, int size) const
{
    if (!buffer || size < 30)
        return 0;
    uint8_t* out = buffer;
    // Each value is followed by its short: three times 8 + 2 bytes.
    for (int i = 0; i < 3; i++)
    {
        WriteLE(out, (uint64_t)m_aValue[i], 8);
        WriteLE(out, (uint16_t)m_aShort[i], 2);
    }
    return 30;
}

VekMultiClient_Server_Joined_Data::~VekMultiClient_Server_Joined_Data()
{
    Clear();
}

void VekMultiClient_Server_Joined_Data::Clear()
{
    delete[] m_sText;
    m_sText = nullptr;
    delete[] m_pValues;
    m_pValues = nullptr;
    m_nCount = 0;
}

bool VekMultiClient_Server_Joined_Data::Get(const uint8_t* data, int length)
{
    Clear();
    const uint8_t* p = data;
    const uint8_t* end = data && length > 0 ? data + length : data;
    bool error = false;
    // Read only to move the cursor on; the value is not kept.
    VekMultiClientReadIntFromBuffer(p, end, error);
    m_sText = VekMultiClientReadNullTerminatedStringFromBuffer(p, end, error);
    for (int32_t& v : m_aValue)
        v = VekMultiClientReadIntFromBuffer(p, end, error);
    int32_t n = VekMultiClientReadIntFromBuffer(p, end, error);
    // No more values than the bytes left can hold.
    if (n < 0 || (end && p && n > (end - p) / 4))
    {
        // With 12 bytes left at most 3 values fit, so a count of 4 ends here, before it can size
        // the allocation.
        error = true;
        n = 0;
    }
    m_nCount = n;
    // At least one element, so m_pValues is not null after Get even when the count is 0.
    m_pValues = new int32_t[n > 0 ? n : 1];
    for (int32_t i = 0; i < n; i++)
        m_pValues[i] = VekMultiClientReadIntFromBuffer(p, end, error);
    m_nValue64a = VekMultiClientReadInt64FromBuffer(p, end, error);
    m_nValue32 = VekMultiClientReadIntFromBuffer(p, end, error);
    m_nValue64b = VekMultiClientReadInt64FromBuffer(p, end, error);
    return !error;
}

VekMultiClient_Server_Next_Round_Data::~VekMultiClient_Server_Next_Round_Data()
{
    Clear();
}

void VekMultiClient_Server_Next_Round_Data::Clear()
{
    for (char*& t : m_aText)
    {
        delete[] t;
        t = nullptr;
    }
}

bool VekMultiClient_Server_Next_Round_Data::Get(const uint8_t* data, int length)
{
    Clear();
    const uint8_t* p = data;
    const uint8_t* end = data && length > 0 ? data + length : data;
    bool error = false;
    m_nValue = VekMultiClientReadIntFromBuffer(p, end, error);
    // A failed read still yields a new empty text, so no entry is null after Get, even when it
    // returns false.
    for (char*& t : m_aText)
        t = VekMultiClientReadNullTerminatedStringFromBuffer(p, end, error);
    return !error;
}
