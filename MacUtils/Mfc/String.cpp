/*
 * Implements the text of CString as shared, copy-on-write blocks: m_pchData points at the
 * characters, and the CStringData header of the same block holds the owner count, the text length
 * and the capacity. Copies share a block and raise nRefs; a method that changes the text first
 * makes the block private or builds a new one. A count of -1 marks a block that must not be
 * shared: a locked one or the static empty one. AllocBuffer only repoints m_pchData, so callers
 * save the old header, copy from it and release it last. Code that writes through GetBuffer must
 * then call ReleaseBuffer to restore the length.
 */
#include "MacUtils/Mfc/String.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// The shared empty string: a header that is never counted, followed by one NUL.
struct CStringNil
{
    // The text has to follow the header directly, the same layout that AllocBuffer gives its heap
    // blocks.
    CStringData hdr;
    char chNil[4];
};
static_assert(sizeof(CStringData) == 3 * sizeof(int), "header is three ints");

// The count of -1 keeps copies from counting this block. LockBuffer uses the same value, so a test
// for a locked string must also rule out _afxDataNil.
CStringNil s_afxInitData = {{-1, 0, 0}, {0, 0, 0, 0}};

} // namespace

CStringData* _afxDataNil = &s_afxInitData.hdr;
const char* _afxPchNil = s_afxInitData.chNil;

const CString& AfxGetEmptyString()
{
    // Built on the first call, so the reference stays valid for later callers.
    static const CString s_empty;
    return s_empty;
}

// ---------------------------------------------------------------------------
// Buffers

int CString::SafeStrlen(const char* psz)
{
    if (!psz)
        return 0;
    size_t n = std::strlen(psz);
    return n > (size_t)(INT_MAX - 64) ? INT_MAX - 64 : (int)n;
}

// Points the string at a new block with one owner and room for nLen characters plus the NUL. The
// old block is not released here: a caller that had one must have saved its header. The characters
// are left unset.
void CString::AllocBuffer(int nLen)
{
    // Length 0 gets no heap block; the string goes back to the shared empty one.
    if (nLen <= 0)
    {
        Init();
        return;
    }
    CStringData* pData =
        static_cast<CStringData*>(std::malloc(sizeof(CStringData) + (size_t)nLen + 1));
    if (!pData)
        std::abort(); // memory exhaustion is not handled
    pData->nRefs = 1;
    pData->data()[nLen] = '\0';
    // The length is set to the full size at once, so a caller that fills in less must correct it,
    // as GetBuffer does.
    pData->nDataLength = nLen;
    pData->nAllocLength = nLen;
    m_pchData = pData->data();
}

// Drops one owner and frees the block with the last one. A locked block goes from -1 to -2 and is
// freed too, so a locked string can be destroyed without unlocking it. The static empty block is
// skipped, as it did not come from malloc.
void CString::Release(CStringData* pData)
{
    if (pData != _afxDataNil)
    {
        if (--pData->nRefs <= 0)
            std::free(pData);
    }
}

void CString::Release()
{
    Release(GetData());
    // The string must not keep pointing at a block it no longer owns.
    Init();
}

// Must run before any write into m_pchData, or the other owners would see the change. It may move
// the text, so pointers and headers fetched earlier are stale afterwards. Blocks with a count of 1
// or -1 are left in place.
void CString::CopyBeforeWrite()
{
    if (GetData()->nRefs > 1)
    {
        CStringData* pData = GetData();
        // With two owners, this string gets a new block with count 1, and the release below takes
        // the old one from 2 to 1.
        AllocBuffer(pData->nDataLength);
        std::memcpy(m_pchData, pData->data(), (size_t)pData->nDataLength + 1);
        Release(pData);
    }
}

// Fills dest with nCopyLen characters from nCopyIndex on and leaves nExtraLen unset characters
// after them. dest must hold no heap block yet, since its old pointer is simply overwritten.
void CString::AllocCopy(CString& dest, int nCopyLen, int nCopyIndex, int nExtraLen) const
{
    int nNewLen = nCopyLen + nExtraLen;
    if (nNewLen == 0)
    {
        dest.Init();
    }
    else
    {
        dest.AllocBuffer(nNewLen);
        std::memcpy(dest.m_pchData, m_pchData + nCopyIndex, (size_t)nCopyLen);
    }
}

// Copies nSrcLen characters into this string's own buffer. The source may lie
// inside the current buffer: a new buffer is filled before the old one goes.
void CString::AssignCopy(int nSrcLen, const char* pszSrcData)
{
    CStringData* pData = GetData();
    // The static empty block has capacity 0, so a text of one character or more takes this branch
    // and never writes into it.
    if (pData->nRefs > 1 || nSrcLen > pData->nAllocLength)
    {
        AllocBuffer(nSrcLen);
        if (nSrcLen > 0)
            std::memcpy(m_pchData, pszSrcData, (size_t)nSrcLen);
        Release(pData);
    }
    else if (pData != _afxDataNil)
    {
        // The source may overlap the target, as when a string is assigned its own tail, so memcpy
        // would not do.
        std::memmove(m_pchData, pszSrcData, (size_t)nSrcLen);
        pData->nDataLength = nSrcLen;
        m_pchData[nSrcLen] = '\0';
    }
}

// Joins two pieces in a new block without releasing the old one: ConcatInPlace does that itself,
// and the + operators call this on a fresh, empty string. If both lengths are 0 the string is left
// as it is.
void CString::ConcatCopy(int nSrc1Len, const char* pszSrc1Data, int nSrc2Len,
                         const char* pszSrc2Data)
{
    int nNewLen = nSrc1Len + nSrc2Len;
    if (nNewLen != 0)
    {
        AllocBuffer(nNewLen);
        std::memcpy(m_pchData, pszSrc1Data, (size_t)nSrc1Len);
        std::memcpy(m_pchData + nSrc1Len, pszSrc2Data, (size_t)nSrc2Len);
    }
}

void CString::ConcatInPlace(int nSrcLen, const char* pszSrcData)
{
    if (nSrcLen == 0)
        return;
    CStringData* pData = GetData();
    if (pData->nRefs > 1 || pData->nDataLength + nSrcLen > pData->nAllocLength)
    {
        // The source may be this string's own text, as in s += s, so the old block is released
        // only after both pieces are copied.
        ConcatCopy(pData->nDataLength, m_pchData, nSrcLen, pszSrcData);
        Release(pData);
    }
    else
    {
        // Appending "cd" to "ab" with capacity 8 writes at offset 2 and makes the length 4; the
        // spare room saves a new block.
        std::memmove(m_pchData + pData->nDataLength, pszSrcData, (size_t)nSrcLen);
        pData->nDataLength += nSrcLen;
        m_pchData[pData->nDataLength] = '\0';
    }
}

// ---------------------------------------------------------------------------
// Construction and assignment

CString::CString()
{
    Init();
}

// Shares the source's block when it is counted. From a locked source the characters are copied
// instead, so that its buffer keeps a single owner; an empty source leaves the static block in
// place.
CString::CString(const CString& stringSrc)
{
    if (stringSrc.GetData()->nRefs >= 0)
    {
        m_pchData = stringSrc.m_pchData;
        ++GetData()->nRefs;
    }
    else
    {
        Init();
        *this = stringSrc.m_pchData;
    }
}

CString::CString(CString&& stringSrc) noexcept
{
    // Takes the buffer over; the source becomes empty.
    m_pchData = stringSrc.m_pchData;
    // The reference passes from one object to the other, so the count stays as it is. Without this
    // the source's destructor would release the block a second time.
    stringSrc.Init();
}

CString::CString(char ch, int nRepeat)
{
    // With nRepeat below 1 nothing is allocated, and the string has to be a valid empty one.
    Init();
    if (nRepeat >= 1)
    {
        AllocBuffer(nRepeat);
        std::memset(m_pchData, (unsigned char)ch, (size_t)nRepeat);
    }
}

CString::CString(const char* psz)
{
    Init();
    int nLen = SafeStrlen(psz);
    if (nLen != 0)
    {
        AllocBuffer(nLen);
        std::memcpy(m_pchData, psz, (size_t)nLen);
    }
}

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<const char*>(psz)) {}

// Copies exactly nLength characters, NULs included, so pch must have that many to read.
CString::CString(const char* pch, int nLength)
{
    Init();
    if (pch && nLength > 0)
    {
        AllocBuffer(nLength);
        std::memcpy(m_pchData, pch, (size_t)nLength);
    }
}

CString::~CString()
{
    Release(GetData());
}

void CString::Empty()
{
    // This also keeps the static empty block, whose count is negative like a locked one, out of
    // the branch that writes.
    if (GetData()->nDataLength == 0)
        return;
    if (GetData()->nRefs >= 0)
    {
        Release();
    }
    else
    {
        // A locked buffer stays.
        GetData()->nDataLength = 0;
        m_pchData[0] = '\0';
    }
}

const CString& CString::operator=(const CString& stringSrc)
{
    // Equal pointers mean self-assignment or a block already shared, and in both cases nothing has
    // to change.
    if (m_pchData != stringSrc.m_pchData)
    {
        if ((GetData()->nRefs < 0 && GetData() != _afxDataNil) || stringSrc.GetData()->nRefs < 0)
        {
            // Locked on either side: a private copy.
            AssignCopy(stringSrc.GetData()->nDataLength, stringSrc.m_pchData);
        }
        else
        {
            // The source has a different block and holds its own reference to it, so releasing
            // ours first cannot free the text about to be shared.
            Release();
            m_pchData = stringSrc.m_pchData;
            ++GetData()->nRefs;
        }
    }
    return *this;
}

const CString& CString::operator=(CString&& stringSrc) noexcept
{
    if (this == &stringSrc)
        return *this;
    if (GetData()->nRefs < 0 && GetData() != _afxDataNil)
        return *this = static_cast<const CString&>(stringSrc); // a locked string keeps its buffer
    // If both strings share one block, its count goes from 2 to 1 here, and the remaining
    // reference is the one taken over from the source.
    Release(GetData());
    m_pchData = stringSrc.m_pchData;
    stringSrc.Init();
    return *this;
}

const CString& CString::operator=(const char* psz)
{
    AssignCopy(SafeStrlen(psz), psz);
    return *this;
}

const CString& CString::operator=(const unsigned char* psz)
{
    return *this = reinterpret_cast<const char*>(psz);
}

const CString& CString::operator=(char ch)
{
    AssignCopy(1, &ch);
    return *this;
}

// ---------------------------------------------------------------------------
// Appending

const CString& CString::operator+=(const char* psz)
{
    ConcatInPlace(SafeStrlen(psz), psz);
    return *this;
}

const CString& CString::operator+=(char ch)
{
    ConcatInPlace(1, &ch);
    return *this;
}

const CString& CString::operator+=(const CString& string)
{
    ConcatInPlace(string.GetData()->nDataLength, string.m_pchData);
    return *this;
}

// The five + operators pass the result a pair of lengths and pointers in reading order; neither
// operand is changed or shared.
CString operator+(const CString& string1, const CString& string2)
{
    CString s;
    s.ConcatCopy(string1.GetData()->nDataLength, string1.m_pchData, string2.GetData()->nDataLength,
                 string2.m_pchData);
    return s;
}

CString operator+(const CString& string, char ch)
{
    CString s;
    s.ConcatCopy(string.GetData()->nDataLength, string.m_pchData, 1, &ch);
    return s;
}

CString operator+(char ch, const CString& string)
{
    CString s;
    s.ConcatCopy(1, &ch, string.GetData()->nDataLength, string.m_pchData);
    return s;
}

CString operator+(const CString& string, const char* psz)
{
    CString s;
    s.ConcatCopy(string.GetData()->nDataLength, string.m_pchData, CString::SafeStrlen(psz), psz);
    return s;
}

CString operator+(const char* psz, const CString& string)
{
    CString s;
    s.ConcatCopy(CString::SafeStrlen(psz), psz, string.GetData()->nDataLength, string.m_pchData);
    return s;
}

// ---------------------------------------------------------------------------
// Comparison

static const char* NonNull(const char* psz)
{
    return psz ? psz : "";
}

int CString::Compare(const char* psz) const
{
    return std::strcmp(m_pchData, NonNull(psz));
}

// Folds only A to Z, whatever the locale, and returns the difference of the first unequal bytes:
// "a" against "B" gives 97 - 98 = -1. Bytes compare as unsigned, so those above 127 sort after
// ASCII.
int CString::CompareNoCase(const char* psz) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_pchData);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(NonNull(psz));
    for (;; ++a, ++b)
    {
        int ca = *a, cb = *b;
        if (ca >= 'A' && ca <= 'Z')
            ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z')
            cb += 'a' - 'A';
        // Equal bytes that are both 0 mean both texts ended together, and the result is 0.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

int CString::Collate(const char* psz) const
{
    return std::strcoll(m_pchData, NonNull(psz));
}

bool operator==(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) == 0;
}
bool operator==(const CString& s1, const char* s2)
{
    return s1.Compare(s2) == 0;
}
bool operator==(const char* s1, const CString& s2)
{
    return s2.Compare(s1) == 0;
}
bool operator!=(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) != 0;
}
bool operator!=(const CString& s1, const char* s2)
{
    return s1.Compare(s2) != 0;
}
bool operator!=(const char* s1, const CString& s2)
{
    return s2.Compare(s1) != 0;
}
bool operator<(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) < 0;
}
bool operator<(const CString& s1, const char* s2)
{
    return s1.Compare(s2) < 0;
}
// With the plain text on the left, the operands are swapped for Compare and the test is mirrored:
// s1 < s2 holds when s2.Compare(s1) is above 0. The other operators of this form do the same.
bool operator<(const char* s1, const CString& s2)
{
    return s2.Compare(s1) > 0;
}
bool operator>(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) > 0;
}
bool operator>(const CString& s1, const char* s2)
{
    return s1.Compare(s2) > 0;
}
bool operator>(const char* s1, const CString& s2)
{
    return s2.Compare(s1) < 0;
}
bool operator<=(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) <= 0;
}
bool operator<=(const CString& s1, const char* s2)
{
    return s1.Compare(s2) <= 0;
}
bool operator<=(const char* s1, const CString& s2)
{
    return s2.Compare(s1) >= 0;
}
bool operator>=(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) >= 0;
}
bool operator>=(const CString& s1, const char* s2)
{
    return s1.Compare(s2) >= 0;
}
bool operator>=(const char* s1, const CString& s2)
{
    return s2.Compare(s1) <= 0;
}

// ---------------------------------------------------------------------------
// Extraction

CString CString::Mid(int nFirst) const
{
    // A start past the end gives a negative count, which the other overload turns into 0: Mid(7)
    // on 5 characters passes -2.
    return Mid(nFirst, GetData()->nDataLength - (nFirst < 0 ? 0 : nFirst));
}

// Clamps the range to the text: Mid(3, 10) on "abcde" has nLength - nFirst = 2 and gives "de".
// Comparing with that difference avoids adding nFirst and nCount, which could overflow.
CString CString::Mid(int nFirst, int nCount) const
{
    int nLength = GetData()->nDataLength;
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst > nLength)
        nCount = 0;
    else if (nCount > nLength - nFirst)
        nCount = nLength - nFirst;

    // The whole text is returned as a copy that can share the block. Left and Right do the same.
    if (nFirst == 0 && nCount == nLength)
        return *this;

    CString dest;
    AllocCopy(dest, nCount, nFirst, 0);
    return dest;
}

CString CString::Left(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    if (nCount >= GetData()->nDataLength)
        return *this;
    CString dest;
    AllocCopy(dest, nCount, 0, 0);
    return dest;
}

CString CString::Right(int nCount) const
{
    int nLength = GetData()->nDataLength;
    if (nCount < 0)
        nCount = 0;
    if (nCount >= nLength)
        return *this;
    CString dest;
    // Right(2) on "abcde" copies 2 characters from index 3.
    AllocCopy(dest, nCount, nLength - nCount, 0);
    return dest;
}

CString CString::SpanIncluding(const char* pszCharSet) const
{
    // strspn returns the length of the leading run made up of characters in the set, which is
    // exactly the count Left needs.
    return Left((int)std::strspn(m_pchData, NonNull(pszCharSet)));
}

CString CString::SpanExcluding(const char* pszCharSet) const
{
    return Left((int)std::strcspn(m_pchData, NonNull(pszCharSet)));
}

// ---------------------------------------------------------------------------
// Changing the text

void CString::SetAt(int nIndex, char ch)
{
    CopyBeforeWrite();
    m_pchData[nIndex] = ch;
}

void CString::MakeUpper()
{
    CopyBeforeWrite();
    // Stops at the first NUL, so an empty string is never written to. The cast keeps negative char
    // values out of toupper, which accepts only unsigned char values and EOF.
    for (char* p = m_pchData; *p; ++p)
        *p = (char)std::toupper((unsigned char)*p);
}

void CString::MakeLower()
{
    CopyBeforeWrite();
    for (char* p = m_pchData; *p; ++p)
        *p = (char)std::tolower((unsigned char)*p);
}

void CString::MakeReverse()
{
    CopyBeforeWrite();
    int n = GetData()->nDataLength;
    // Swaps from both ends to the middle: for "abc" only 0 and 2 are exchanged. It works by
    // length, so NULs inside the text move too.
    for (int i = 0, j = n - 1; i < j; ++i, --j)
    {
        char t = m_pchData[i];
        m_pchData[i] = m_pchData[j];
        m_pchData[j] = t;
    }
}

int CString::Replace(char chOld, char chNew)
{
    if (chOld == chNew)
        return 0;
    int nCount = 0;
    int n = GetData()->nDataLength;
    for (int i = 0; i < n; ++i)
    {
        if (m_pchData[i] == chOld)
        {
            // A shared block is copied only at the first hit, so a text without chOld stays
            // shared. The loop uses an index because the copy moves m_pchData.
            if (nCount == 0)
                CopyBeforeWrite();
            m_pchData[i] = chNew;
            ++nCount;
        }
    }
    return nCount;
}

int CString::Replace(const char* pszOld, const char* pszNew)
{
    int nOldLen = SafeStrlen(pszOld);
    // An empty search text would match at every position without moving forward, and the counting
    // loop would not end.
    if (nOldLen == 0)
        return 0;
    int nNewLen = SafeStrlen(pszNew);
    pszNew = NonNull(pszNew);

    // Count the occurrences, left to right, without overlaps.
    int nCount = 0;
    for (const char* p = std::strstr(m_pchData, pszOld); p; p = std::strstr(p + nOldLen, pszOld))
        ++nCount;
    if (nCount == 0)
        return 0;

    // Build the result in a fresh buffer: the new text may even point into this one.
    int nOldLength = GetData()->nDataLength;
    // Replacing "X" by "yz" in "aXbX" gives 4 + (2 - 1) * 2 = 6. The sum is made in 64 bits so
    // that a result too long for int is noticed; then the text stays as it is and 0 is returned.
    long long nResultLong = (long long)nOldLength + (long long)(nNewLen - nOldLen) * nCount;
    if (nResultLong > INT_MAX - 64)
        return 0;
    std::string result;
    result.reserve((size_t)nResultLong);
    const char* pSrc = m_pchData;
    for (const char* p = std::strstr(pSrc, pszOld); p; p = std::strstr(pSrc, pszOld))
    {
        result.append(pSrc, (size_t)(p - pSrc));
        result.append(pszNew, (size_t)nNewLen);
        pSrc = p + nOldLen;
    }
    // Adds the rest after the last match, which may be empty.
    result.append(pSrc, (size_t)(m_pchData + nOldLength - pSrc));
    AssignCopy((int)result.size(), result.c_str());
    return nCount;
}

int CString::Remove(char chRemove)
{
    // Runs even when nothing matches, because the loop below writes back every character it keeps.
    CopyBeforeWrite();
    int n = GetData()->nDataLength;
    int j = 0;
    for (int i = 0; i < n; ++i)
    {
        // j never passes i, so characters are packed forward in place: removing 'b' from "abcb"
        // leaves "ac" and returns 4 - 2 = 2.
        if (m_pchData[i] != chRemove)
            m_pchData[j++] = m_pchData[i];
    }
    int nCount = n - j;
    if (nCount > 0)
    {
        m_pchData[j] = '\0';
        GetData()->nDataLength = j;
    }
    return nCount;
}

int CString::Insert(int nIndex, char ch)
{
    char sz[2] = {ch, 0};
    if (ch == '\0')
        return GetData()->nDataLength;
    return Insert(nIndex, sz);
}

// Clamps nIndex to the text, so an index past the end appends. Returns the new length, or the
// current one when there is nothing to insert.
int CString::Insert(int nIndex, const char* psz)
{
    int nInsertLength = SafeStrlen(psz);
    int nNewLength = GetData()->nDataLength;
    if (nInsertLength == 0)
        return nNewLength;

    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > nNewLength)
        nIndex = nNewLength;

    // A fresh buffer is built when the text does not fit or the buffer is shared;
    // the inserted text may point into this string.
    CStringData* pOldData = GetData();
    int nOldLength = nNewLength;
    nNewLength += nInsertLength;
    if (pOldData->nRefs > 1 || pOldData->nAllocLength < nNewLength)
    {
        char* pOld = m_pchData;
        AllocBuffer(nNewLength);
        std::memcpy(m_pchData, pOld, (size_t)nIndex);
        std::memcpy(m_pchData + nIndex, psz, (size_t)nInsertLength);
        // The tail is copied with its NUL: inserting "XY" at 2 in "abcd" moves 4 - 2 + 1 = 3 bytes
        // to offset 4.
        std::memcpy(m_pchData + nIndex + nInsertLength, pOld + nIndex,
                    (size_t)(nOldLength - nIndex) + 1);
        Release(pOldData);
    }
    else
    {
        // Opening the gap would shift or overwrite a source lying in this same buffer, so it is
        // saved first.
        std::string copy(psz, (size_t)nInsertLength);
        std::memmove(m_pchData + nIndex + nInsertLength, m_pchData + nIndex,
                     (size_t)(nOldLength - nIndex) + 1);
        std::memcpy(m_pchData + nIndex, copy.data(), (size_t)nInsertLength);
        GetData()->nDataLength = nNewLength;
    }
    return nNewLength;
}

int CString::Delete(int nIndex, int nCount)
{
    if (nIndex < 0)
        nIndex = 0;
    int nLength = GetData()->nDataLength;
    if (nCount > 0 && nIndex < nLength)
    {
        // Deleting 10 characters from index 2 of "abcde" is cut to 3, so the move below only
        // brings the NUL forward.
        if (nCount > nLength - nIndex)
            nCount = nLength - nIndex;
        CopyBeforeWrite();
        std::memmove(m_pchData + nIndex, m_pchData + nIndex + nCount,
                     (size_t)(nLength - nIndex - nCount) + 1);
        GetData()->nDataLength = nLength - nCount;
    }
    return nLength;
}

// Cuts the text to [nStart, nEnd) in place.
static void KeepRange(char* pchData, CStringData* pData, int nStart, int nEnd)
{
    int nNew = nEnd - nStart;
    if (nStart > 0)
        std::memmove(pchData, pchData + nStart, (size_t)nNew);
    pchData[nNew] = '\0';
    pData->nDataLength = nNew;
}

void CString::TrimRight()
{
    int n = GetData()->nDataLength;
    int nEnd = n;
    while (nEnd > 0 && std::isspace((unsigned char)m_pchData[nEnd - 1]))
        --nEnd;
    // Like the other trims, this scans first and copies a shared block only when there is
    // something to cut. An empty string never gets that far, so the static block is not written
    // to.
    if (nEnd != n)
    {
        CopyBeforeWrite();
        KeepRange(m_pchData, GetData(), 0, nEnd);
    }
}

void CString::TrimLeft()
{
    int n = GetData()->nDataLength;
    int nStart = 0;
    while (nStart < n && std::isspace((unsigned char)m_pchData[nStart]))
        ++nStart;
    if (nStart != 0)
    {
        CopyBeforeWrite();
        KeepRange(m_pchData, GetData(), nStart, n);
    }
}

void CString::TrimRight(char chTarget)
{
    int n = GetData()->nDataLength;
    int nEnd = n;
    while (nEnd > 0 && m_pchData[nEnd - 1] == chTarget)
        --nEnd;
    if (nEnd != n)
    {
        CopyBeforeWrite();
        KeepRange(m_pchData, GetData(), 0, nEnd);
    }
}

void CString::TrimRight(const char* pszTargets)
{
    if (!pszTargets || !*pszTargets)
        return;
    int n = GetData()->nDataLength;
    int nEnd = n;
    // strchr also matches the terminator of pszTargets, so a NUL counted in the text is trimmed as
    // well.
    while (nEnd > 0 && std::strchr(pszTargets, m_pchData[nEnd - 1]))
        --nEnd;
    if (nEnd != n)
    {
        CopyBeforeWrite();
        KeepRange(m_pchData, GetData(), 0, nEnd);
    }
}

void CString::TrimLeft(char chTarget)
{
    int n = GetData()->nDataLength;
    int nStart = 0;
    while (nStart < n && m_pchData[nStart] == chTarget)
        ++nStart;
    if (nStart != 0)
    {
        CopyBeforeWrite();
        KeepRange(m_pchData, GetData(), nStart, n);
    }
}

void CString::TrimLeft(const char* pszTargets)
{
    if (!pszTargets || !*pszTargets)
        return;
    int n = GetData()->nDataLength;
    int nStart = 0;
    while (nStart < n && std::strchr(pszTargets, m_pchData[nStart]))
        ++nStart;
    if (nStart != 0)
    {
        CopyBeforeWrite();
        KeepRange(m_pchData, GetData(), nStart, n);
    }
}

// ---------------------------------------------------------------------------
// Searching

int CString::Find(char ch) const
{
    return Find(ch, 0);
}

int CString::Find(char ch, int nStart) const
{
    int nLength = GetData()->nDataLength;
    if (nStart < 0)
        nStart = 0;
    if (nStart >= nLength)
        return -1;
    const char* p = std::strchr(m_pchData + nStart, ch);
    // The index counts from the start of the text, not from nStart.
    return p ? (int)(p - m_pchData) : -1;
}

int CString::ReverseFind(char ch) const
{
    const char* p = std::strrchr(m_pchData, ch);
    return p ? (int)(p - m_pchData) : -1;
}

int CString::FindOneOf(const char* pszCharSet) const
{
    const char* p = std::strpbrk(m_pchData, NonNull(pszCharSet));
    return p ? (int)(p - m_pchData) : -1;
}

int CString::Find(const char* pszSub) const
{
    return Find(pszSub, 0);
}

int CString::Find(const char* pszSub, int nStart) const
{
    int nLength = GetData()->nDataLength;
    if (nStart < 0)
        nStart = 0;
    // Unlike the character search, a start equal to the length is allowed: an empty pszSub is then
    // found right there.
    if (nStart > nLength)
        return -1;
    const char* p = std::strstr(m_pchData + nStart, NonNull(pszSub));
    return p ? (int)(p - m_pchData) : -1;
}

// ---------------------------------------------------------------------------
// Formatting

void CString::FormatV(const char* pszFormat, va_list argList)
{
    if (!pszFormat)
    {
        Empty();
        return;
    }
    // The 64-bit size prefix "I64" becomes the C library's "ll".
    std::string fmt;
    for (const char* p = pszFormat; *p; ++p)
    {
        fmt += *p;
        if (*p != '%')
            continue;
        // Both signs are copied together, so the second is not taken for the start of a new
        // conversion.
        if (p[1] == '%')
        {
            fmt += *++p;
            continue;
        }
        ++p;
        // The test of *p comes first because strchr would also match the terminating NUL and carry
        // the scan past the end.
        while (*p && std::strchr("-+ #0", *p))
            fmt += *p++;
        while (*p && (std::isdigit((unsigned char)*p) || *p == '*' || *p == '.'))
            fmt += *p++;
        // "%08I64X" becomes "%08llX": flags and width are already copied, and the conversion
        // letter is added below.
        if (p[0] == 'I' && p[1] == '6' && p[2] == '4')
        {
            fmt += "ll";
            p += 3;
        }
        // The format ended inside a conversion; going on would let the loop step over the NUL.
        if (!*p)
            break;
        fmt += *p;
    }

    va_list args;
    // Each vsnprintf call uses up its argument list, so both passes work on a copy.
    va_copy(args, argList);
    int nLen = std::vsnprintf(nullptr, 0, fmt.c_str(), args);
    va_end(args);
    if (nLen <= 0 || nLen > INT_MAX - 64)
    {
        Empty();
        return;
    }
    char* pBuffer = GetBuffer(nLen);
    va_copy(args, argList);
    std::vsnprintf(pBuffer, (size_t)nLen + 1, fmt.c_str(), args);
    va_end(args);
    ReleaseBuffer(nLen);
}

void CString::Format(const char* pszFormat, ...)
{
    va_list argList;
    va_start(argList, pszFormat);
    FormatV(pszFormat, argList);
    va_end(argList);
}

void CString::Format(unsigned int nFormatID, ...)
{
    // There are no string resources: the format is empty.
    Empty();
}

void CString::FormatMessage(const char* pszFormat, ...)
{
    va_list argList;
    va_start(argList, pszFormat);
    FormatV(pszFormat, argList);
    va_end(argList);
}

void CString::FormatMessage(unsigned int nFormatID, ...)
{
    Empty();
}

// ---------------------------------------------------------------------------
// Raw buffer access

char* CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength < 0)
        nMinBufLength = 0;
    CStringData* pData = GetData();
    if (pData->nRefs > 1 || nMinBufLength > pData->nAllocLength)
    {
        int nOldLen = pData->nDataLength;
        // A shared "hello" asked for 2 characters still gets room for 5, so no text is lost in the
        // copy.
        if (nMinBufLength < nOldLen)
            nMinBufLength = nOldLen;
        AllocBuffer(nMinBufLength);
        std::memcpy(m_pchData, pData->data(), (size_t)nOldLen + 1);
        // AllocBuffer set the length to the whole capacity; this restores the length of the real
        // text.
        GetData()->nDataLength = nOldLen;
        Release(pData);
    }
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength)
{
    // The string may have been copied since GetBuffer, and setting the length in a shared block
    // would change the copies too.
    CopyBeforeWrite();
    CStringData* pData = GetData();
    if (pData == _afxDataNil)
        return; // nothing was written into the shared empty string
    // The length never runs past the buffer.
    if (nNewLength == -1)
    {
        // With -1 the length is found by looking for the NUL, no further than the byte after the
        // capacity.
        const void* pEnd = std::memchr(m_pchData, 0, (size_t)pData->nAllocLength + 1);
        nNewLength = pEnd ? (int)(static_cast<const char*>(pEnd) - m_pchData) : pData->nAllocLength;
    }
    if (nNewLength < 0)
        nNewLength = 0;
    if (nNewLength > pData->nAllocLength)
        nNewLength = pData->nAllocLength;
    pData->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
}

// Sets the length before the caller writes, so no ReleaseBuffer is needed when exactly nNewLength
// characters are filled in. Characters past the old text are not set here.
char* CString::GetBufferSetLength(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = 0;
    GetBuffer(nNewLength);
    if (GetData() != _afxDataNil)
    {
        GetData()->nDataLength = nNewLength;
        m_pchData[nNewLength] = '\0';
    }
    return m_pchData;
}

void CString::FreeExtra()
{
    CStringData* pData = GetData();
    if (pData->nDataLength != pData->nAllocLength)
    {
        // Moves the text to a block of exactly its length. If the old block was shared, the other
        // owners keep it with its spare room.
        AllocBuffer(pData->nDataLength);
        std::memcpy(m_pchData, pData->data(), (size_t)pData->nDataLength + 1);
        Release(pData);
    }
}

char* CString::LockBuffer()
{
    char* psz = GetBuffer(0);
    // GetBuffer(0) has made a shared block private, so -1 replaces a count of 1. From now on
    // copies of this string duplicate the text, and the returned pointer is not shared with them.
    GetData()->nRefs = -1;
    return psz;
}

// Call it only on a locked string: a locked block has a single owner, so the count goes straight
// to 1, whatever it was.
void CString::UnlockBuffer()
{
    if (GetData() != _afxDataNil)
        GetData()->nRefs = 1;
}
