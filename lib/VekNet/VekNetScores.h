// Score entries as numbered form items ("name[1]=value&"), read back from a
// reply or from the score cache: a table's items kept scrambled in the
// settings as one value.
#pragma once

#include <cstdint>
#include <memory>

class CVekServerPost;

#define VEKNETSCORES_BUFFER_SIZE 262144
#define VEKNETSCORES_SCRAMBLE_SIZE 786432
#define VEKNETSCORES_TEXT_SIZE 256
#define VEKNETSCORES_MAX_VALUE 98304

enum VekNetScoresFlags
{
    VEKNETSCORES_TEXT = 0,
    VEKNETSCORES_RAW = 1,
    VEKNETSCORES_SIMPLEBINARY = 2,
};

class CVekNetScores
{
public:
    CVekNetScores();
    ~CVekNetScores();
    CVekNetScores(const CVekNetScores&) = delete;
    CVekNetScores& operator=(const CVekNetScores&) = delete;

    // False when the queue, domain, path, game or version is missing.
    bool Init(CVekServerPost* pQueue, const char* pDomain, const char* pPath, const char* pGame,
              const char* pVersion, const char* pLanguage, const char* pRegion, int nFlags,
              const char* pPartnerId, const char* pChannelId);
    bool Init(CVekServerPost* pQueue, const char* pDomain, const char* pPath, const char* pGame,
              int nVersion, const char* pLanguage, const char* pRegion, int nFlags,
              const char* pPartnerId, const char* pChannelId);
    void Term();
    bool IsInitialized() const { return m_bInitialized; }

    bool AddEntryItem(int nEntry, const char* pName, const char* pValue);
    bool AddEntryItem(int nEntry, const char* pName, int nValue);
    bool AddEntryItem(int nEntry, const char* pName, int64_t nValue);
    bool AddEntryItem(int nEntry, const char* pName, bool bValue);

    bool GetEntryItem(int nEntry, const char* pName, char* pOut, int nOutSize);
    bool GetEntryItemBool(int nEntry, const char* pName, bool bDefault);
    int GetEntryItemInt(int nEntry, const char* pName, int nDefault);
    int64_t GetEntryItemInt64(int nEntry, const char* pName, int64_t nDefault);
    bool GetInputItem(const char* pName, char* pOut, int nOutSize);
    // Finds "name=" at the start of pText or right behind an '&' and decodes
    // its value (up to the next '&', the end or a byte outside 0x20..0x7F).
    static bool GetItemFromBuffer(const char* pText, const char* pName, char* pOut, int nOutSize);

    // The score cache: the output items plus a header, scrambled, stored
    // under section:key; read back into the input.
    bool WriteEntriesToIni(const char* pKey, const char* pFile, const char* pSection);
    bool GetEntriesFromIni(const char* pKey, const char* pFile, const char* pSection);

    void RemoveOutputEntries();
    int GetOutputLength() const { return m_nOutputLength; }
    const char* GetOutput() const { return m_pOutput ? m_pOutput.get() : ""; }
    void RemoveInputEntries();
    const char* GetInput() const { return m_pInput ? m_pInput.get() : ""; }
    // Tests and fuzzing: replace the input text.
    void SetInput(const char* pText);

private:
    bool AddItemText(int nEntry, const char* pName, const char* pValue);
    void AppendOutput(const char* pText);
    void AppendHeader(const char* pFormat, const char* pBoard);

    std::unique_ptr<char[]> m_pInput;
    std::unique_ptr<char[]> m_pOutput;
    int m_nOutputLength;
    std::unique_ptr<char[]> m_pScramble;
    char m_szDomain[VEKNETSCORES_TEXT_SIZE];
    char m_szPath[VEKNETSCORES_TEXT_SIZE];
    char m_szGame[VEKNETSCORES_TEXT_SIZE];
    char m_szVersion[VEKNETSCORES_TEXT_SIZE];
    char m_szLanguage[VEKNETSCORES_TEXT_SIZE];
    char m_szRegion[VEKNETSCORES_TEXT_SIZE];
    char m_szChannelId[VEKNETSCORES_TEXT_SIZE];
    char m_szPartnerId[VEKNETSCORES_TEXT_SIZE];
    CVekServerPost* m_pQueue;
    int m_nFlags;
    bool m_bInitialized;
};
