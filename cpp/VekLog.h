// The program's optional text log: one append-mode file of free-text lines.
// A relative path is taken inside the state folder ($XDG_STATE_HOME/TOVARRA5/,
// default ~/.local/state/TOVARRA5/); an absolute path is used as it is.
#pragma once

#include <cstdio>

class CVekLog
{
public:
    CVekLog();
    ~CVekLog();

    CVekLog(const CVekLog&) = delete;
    CVekLog& operator=(const CVekLog&) = delete;

    // False when already initialised. Opens the file ("a+") when a path is
    // given; true also when opening failed (lines are then not written).
    bool Init(const char* pPath, bool bFlushEach, bool bKeepCopy);
    void Term();
    bool IsInit() const { return m_bInit; }

    // Writes the text unchanged; false when nothing was written.
    bool printString(const char* pText);
    // Formats one line into the file (and into the copy buffer with keepCopy).
    bool printf(const char* pFormat, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    // The full path of the file, empty without one.
    const char* GetPath() const
    {
        return m_szPath;
    }
    // The last formatted line when keepCopy is set, else NULL.
    const char* GetCopy() const
    {
        return m_pCopyBuffer;
    }

    // The folder a relative log path lands in, with a trailing "/".
    static bool GetStateFolder(char* pOut, int nOutSize);

    enum
    {
        COPY_BUFFER_SIZE = 10240,
        PATH_SIZE = 1024,
    };

private:
    void Clear();
    // Opens the file at m_szPath for appending (m_pFile null when it fails).
    void Open();

    bool m_bInit;
    FILE* m_pFile;
    bool m_bFlushEach;
    char m_szPath[PATH_SIZE];
    bool m_bKeepCopy;
    char* m_pCopyBuffer;
    char m_aBuffer[BUFSIZ];
};

// The program's log; written only when g_bUseAppLog is set.
extern CVekLog g_Log;
extern bool g_bUseAppLog;
