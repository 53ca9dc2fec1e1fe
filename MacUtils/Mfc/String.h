// CString: reference-counted single-byte text. Copies share one buffer until one
// of them is changed; every empty string points at one shared, never-counted buffer.
// Reference counts are plain integers: a string and its copies stay on one thread.
#pragma once

#include <cstdarg>

// The header in front of the characters of every buffer.
struct CStringData
{
    int nRefs;        // sharing strings; -1 for a locked buffer and the empty string
    int nDataLength;  // characters in use
    int nAllocLength; // characters that fit (without the terminator)

    char* data() { return reinterpret_cast<char*>(this + 1); }
};

extern CStringData* _afxDataNil;
extern const char* _afxPchNil;

class CString;
const CString& AfxGetEmptyString();

class CString
{
public:
    CString();
    CString(const CString& stringSrc);
    CString(CString&& stringSrc) noexcept;
    CString(char ch, int nRepeat = 1);
    CString(const char* psz);
    CString(const unsigned char* psz);
    CString(const char* pch, int nLength);
    ~CString();

    // Access.
    int GetLength() const { return GetData()->nDataLength; }
    int GetAllocLength() const { return GetData()->nAllocLength; }
    bool IsEmpty() const { return GetData()->nDataLength == 0; }
    void Empty();

    char GetAt(int nIndex) const { return m_pchData[nIndex]; }
    char operator[](int nIndex) const { return m_pchData[nIndex]; }
    void SetAt(int nIndex, char ch);
    operator const char*() const { return m_pchData; }

    // Assignment.
    const CString& operator=(const CString& stringSrc);
    const CString& operator=(CString&& stringSrc) noexcept;
    const CString& operator=(char ch);
    const CString& operator=(const char* psz);
    const CString& operator=(const unsigned char* psz);

    // Appending.
    const CString& operator+=(const CString& string);
    const CString& operator+=(char ch);
    const CString& operator+=(const char* psz);

    friend CString operator+(const CString& string1, const CString& string2);
    friend CString operator+(const CString& string, char ch);
    friend CString operator+(char ch, const CString& string);
    friend CString operator+(const CString& string, const char* psz);
    friend CString operator+(const char* psz, const CString& string);

    // Comparison: negative, 0 or positive.
    int Compare(const char* psz) const;
    int CompareNoCase(const char* psz) const; // ignores the case of ASCII letters
    int Collate(const char* psz) const;       // the C library's collation order

    // Extraction.
    CString Mid(int nFirst, int nCount) const;
    CString Mid(int nFirst) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(const char* pszCharSet) const;
    CString SpanExcluding(const char* pszCharSet) const;

    // Changing the text.
    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    int Replace(char chOld, char chNew);
    int Replace(const char* pszOld, const char* pszNew);
    int Remove(char chRemove);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, const char* psz);
    int Delete(int nIndex, int nCount = 1);

    void TrimRight();
    void TrimLeft();
    void TrimRight(char chTarget);
    void TrimRight(const char* pszTargets);
    void TrimLeft(char chTarget);
    void TrimLeft(const char* pszTargets);

    // Searching: index or -1.
    int Find(char ch) const;
    int Find(char ch, int nStart) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* pszCharSet) const;
    int Find(const char* pszSub) const;
    int Find(const char* pszSub, int nStart) const;

    // Formatting printf-style ("I64" is accepted as the 64-bit size prefix).
    void Format(const char* pszFormat, ...);
    void Format(unsigned int nFormatID, ...);
    void FormatV(const char* pszFormat, va_list argList);
    void FormatMessage(const char* pszFormat, ...);
    void FormatMessage(unsigned int nFormatID, ...);

    // Raw buffer access.
    char* GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);
    char* GetBufferSetLength(int nNewLength);
    void FreeExtra();
    char* LockBuffer();
    void UnlockBuffer();

protected:
    char* m_pchData;

    CStringData* GetData() const { return reinterpret_cast<CStringData*>(m_pchData) - 1; }
    void Init() { m_pchData = const_cast<char*>(_afxPchNil); }
    void AllocBuffer(int nLen);
    void AllocCopy(CString& dest, int nCopyLen, int nCopyIndex, int nExtraLen) const;
    void AssignCopy(int nSrcLen, const char* pszSrcData);
    void ConcatCopy(int nSrc1Len, const char* pszSrc1Data, int nSrc2Len, const char* pszSrc2Data);
    void ConcatInPlace(int nSrcLen, const char* pszSrcData);
    void CopyBeforeWrite();
    void Release();
    static void Release(CStringData* pData);
    static int SafeStrlen(const char* psz);
};

bool operator==(const CString& s1, const CString& s2);
bool operator==(const CString& s1, const char* s2);
bool operator==(const char* s1, const CString& s2);
bool operator!=(const CString& s1, const CString& s2);
bool operator!=(const CString& s1, const char* s2);
bool operator!=(const char* s1, const CString& s2);
bool operator<(const CString& s1, const CString& s2);
bool operator<(const CString& s1, const char* s2);
bool operator<(const char* s1, const CString& s2);
bool operator>(const CString& s1, const CString& s2);
bool operator>(const CString& s1, const char* s2);
bool operator>(const char* s1, const CString& s2);
bool operator<=(const CString& s1, const CString& s2);
bool operator<=(const CString& s1, const char* s2);
bool operator<=(const char* s1, const CString& s2);
bool operator>=(const CString& s1, const CString& s2);
bool operator>=(const CString& s1, const char* s2);
bool operator>=(const char* s1, const CString& s2);
