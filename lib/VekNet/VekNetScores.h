// Score entries as numbered form items ("name[1]=value&"), read back from a
// reply or from the score cache: a table's items kept scrambled in the
// settings as one value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CVekServerPost;
class CVekServerPostTracker;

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

// Results of the exchange operations.
enum
{
    VekNetScores_Working = 1,
    VekNetScores_Done = 2,
    VekNetScores_Cancelled = 3,
    VekNetScores_Failed = 4,
    VekNetScores_FailedLate = 5,
    VekNetScores_FailedSoon = 6,
    VekNetScores_NotInitialized = 7,
    VekNetScores_BadArgument = 8,
    VekNetScores_Refused = 11,
    VekNetScores_Busy = 12,
    VekNetScores_NoItems = 13,
    VekNetScores_NotInProgress = 14,
    VekNetScores_TooLong = 15,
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

    // Replaces the data sent behind the items (a missing prefix or data
    // clears that piece).
    void AppendBinaryData(const char* pPrefix, const void* pData, int nLength);
    // A put of the output's items to the board, or a get of entries nFirst
    // to nLast: a result code (1 started). The reply's "rank" item of entry
    // nRankEntry (the unnumbered one when below 0; none when 0) goes to
    // *pRank, "dailyrank" likewise.
    int BeginPutToServer(const char* pBoard, char* pResult, int nResultSize, int nRankEntry,
                         int* pRank, int nDailyRankEntry, int* pDailyRank);
    int BeginGetFromServer(const char* pBoard, int nFirst, int nLast, char* pResult,
                           int nResultSize, int* pRank, int nRankEntry, const void* pData,
                           int nDataLength, int* pDailyRank, int nDailyRankEntry);
    // 1 working, 2 done (the reply read), 14 nothing in progress, else a
    // failure: the client stays busy until cancelled.
    int UpdateServerComm();
    int CancelServerComm();
    bool IsBusy() const { return m_pTracker != nullptr; }
    const char* GetPutReply() const { return m_pPutReply ? m_pPutReply.get() : ""; }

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
    // The rank item of entry nEntry ("NAME[n]", "NAME" alone below 0, none
    // for 0) read by whole name into *pOut, kept when missing.
    static void ReadRank(const char* pReply, const char* pName, int nEntry, int* pOut);

private:
    bool AddItemText(int nEntry, const char* pName, const char* pValue);
    void AppendOutput(const char* pText);
    void AppendHeader(const char* pFormat, const char* pBoard);
    void AppendIds();
    void KeepResult(char* pResult, int nResultSize, int nRankEntry, int* pRank, int nDailyRankEntry,
                    int* pDailyRank);
    int QueueFlags() const;

    char* m_pResult;
    int m_nResultSize;
    int m_nRankEntry;
    int m_nDailyRankEntry;
    int* m_pRank;
    int* m_pDailyRank;
    std::unique_ptr<char[]> m_pPutReply;
    CVekServerPostTracker* m_pTracker;
    bool m_bGetInProgress;
    std::string m_sDataPrefix;
    std::string m_sData;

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
