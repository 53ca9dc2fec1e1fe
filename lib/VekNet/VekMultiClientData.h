// The data records of the multi-player client's messages and the bounded
// little-endian readers they are parsed with.
#pragma once

#include <cstdint>

// Each reader: a value that would run past end sets error, returns 0 (an empty
// new text) and leaves the cursor; otherwise the value, the cursor moved on. A
// text without a NUL before end runs past it. Texts are new[] copies.
int16_t VekMultiClientReadShortFromBuffer(const uint8_t*& cursor, const uint8_t* end, bool& error);
int32_t VekMultiClientReadIntFromBuffer(const uint8_t*& cursor, const uint8_t* end, bool& error);
int64_t VekMultiClientReadInt64FromBuffer(const uint8_t*& cursor, const uint8_t* end, bool& error);
char* VekMultiClientReadNullTerminatedStringFromBuffer(const uint8_t*& cursor, const uint8_t* end,
                                                       bool& error);

struct VekMultiClient_Player_Join_Data
{
    const char* m_sText1 = nullptr;
    const char* m_sText2 = nullptr;
    int32_t m_nValue = 0;
    // Both texts with their NULs and the value: bytes written, 0 when size is
    // too small.
    int Put(uint8_t* buffer, int size) const;
};

struct VekMultiClient_Player_Update_Stats_Data
{
    int32_t m_nValue = 0;
    int32_t m_aStats[4] = {0, 0, 0, 0};
    int Put(uint8_t* buffer, int size) const; // 24
};

struct VekMultiClient_Player_Get_State_Data
{
    int64_t m_aValue[3] = {0, 0, 0};
    int16_t m_aShort[3] = {0, 0, 0};
    int Put(uint8_t* buffer, int size) const; // 30
};

struct VekMultiClient_Server_Joined_Data
{
    VekMultiClient_Server_Joined_Data() = default;
    ~VekMultiClient_Server_Joined_Data();
    VekMultiClient_Server_Joined_Data(const VekMultiClient_Server_Joined_Data&) = delete;
    VekMultiClient_Server_Joined_Data& operator=(const VekMultiClient_Server_Joined_Data&) = delete;

    // True when nothing ran past the end.
    bool Get(const uint8_t* data, int length);
    void Clear();

    char* m_sText = nullptr;
    int32_t m_aValue[4] = {0, 0, 0, 0};
    int32_t m_nCount = 0;
    int32_t* m_pValues = nullptr;
    int64_t m_nValue64a = 0;
    int32_t m_nValue32 = 0;
    int64_t m_nValue64b = 0;
};

struct VekMultiClient_Server_Next_Round_Data
{
    VekMultiClient_Server_Next_Round_Data() = default;
    ~VekMultiClient_Server_Next_Round_Data();
    VekMultiClient_Server_Next_Round_Data(const VekMultiClient_Server_Next_Round_Data&) = delete;
    VekMultiClient_Server_Next_Round_Data&
    operator=(const VekMultiClient_Server_Next_Round_Data&) = delete;

    bool Get(const uint8_t* data, int length);
    void Clear();

    int32_t m_nValue = 0;
    char* m_aText[3] = {nullptr, nullptr, nullptr};
};
