// The older score client: score items are collected as numbered form items,
// posted and fetched with blocking calls on the calling thread (two tries),
// kept scrambled in the settings, and read back out of replies.
#pragma once

#include <cstdint>

#include "cpp/VekServerURLMgr.h"

#define VEKSCORES_BUFFER_SIZE 16384
#define VEKSCORES_REPLY_SIZE 49152
#define VEKSCORES_TEXT_SIZE 256
#define VEKSCORES_MAX_VALUE 128

class CVekScores
{
public:
    CVekScores();
    ~CVekScores();

    bool Init(const char* server, const char* file, const char* game, const char* versionText,
              bool bRotatingHosts);
    bool Init(const char* server, const char* file, const char* game, int versionNumber,
              bool bRotatingHosts);
    void Term();
    void Clear();

    // Appends "name[index]=value&" (value escaped); false for index 0, an
    // empty or over-long name or value, or a full output buffer.
    bool AddEntryItem(int index, const char* name, const char* value);
    bool AddEntryItem(int index, const char* name, int value);
    bool AddEntryItem(int index, const char* name, int64_t value);
    bool AddEntryItem(int index, const char* name, bool value);
    void RemoveOutputEntries();
    void RemoveInputEntries();
    int GetOutputLength() const;
    const char* GetOutput() const { return m_sOutput; }
    const char* GetInput() const { return m_sInput; }

    // The value of "name=" at the buffer's start or right after "&", up to the
    // next "&", the end or a byte outside 32..127, unescaped; false when the
    // name is missing or has no value.
    static bool GetItemFromBuffer(const char* buffer, const char* name, char* out, int size);
    bool GetInputItem(const char* name, char* out, int size) const;
    bool GetEntryItem(int index, const char* name, char* out, int size) const;
    bool GetEntryItemBool(int index, const char* name, bool def) const;
    int GetEntryItemInt(int index, const char* name, int def) const;
    int64_t GetEntryItemInt64(int index, const char* name, int64_t def) const;

    bool GetEntriesFromServer(const char* board, int first, int last, char* copy, int copySize);
    bool PostEntriesToServer(const char* board, char* copy, int copySize, int rankIndex, int* rank);
    bool GetEntriesFromIni(const char* key, const char* file, const char* section);
    bool WriteEntriesToIni(const char* board, const char* file, const char* section);

    // The current host of the rotating hosts.
    static const char* GetCurrentHost() { return m_sServer; }

private:
    bool InitCommon(const char* server, const char* file, const char* game, bool bRotatingHosts);
    bool AppendOutput(const char* text);
    // Two tries, 20 s then 10 s, the host moving on before the second.
    bool PostTwice(const char* body, char* reply, int replySize);
    void CopyInput(char* copy, int copySize) const;

    char m_sInput[VEKSCORES_BUFFER_SIZE];
    char m_sOutput[VEKSCORES_BUFFER_SIZE];
    char m_sReply[VEKSCORES_REPLY_SIZE];
    char m_sScrambled[VEKSCORES_REPLY_SIZE];
    char m_sServerName[VEKSCORES_TEXT_SIZE];
    char m_sFile[VEKSCORES_TEXT_SIZE];
    char m_sGame[VEKSCORES_TEXT_SIZE];
    char m_sVersion[VEKSCORES_TEXT_SIZE];
    int m_nVersion;
    bool m_bRotatingHosts;

    static VekServerURLMgr m_hsum;
    static char m_sServer[VEKSCORES_TEXT_SIZE];
};
