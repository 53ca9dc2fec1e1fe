/*
 * Parses line-based text into a tree that CVekInfo owns and answers lookups from it with a
 * fallback value. Load picks the source, and each source ends in LoadFromBuf, which pulls logical
 * lines from ReadLine and turns them into types, records and name/value parameters. Loading adds
 * to what is already stored, so lookups see the result of the loads made before them. A store
 * getter finds a record through GetType and GetElem, then passes down to the record's getter and
 * the parameter's conversion. GetWord, GetInt and GetRect stand apart: they split a text from a
 * position that the caller keeps between calls.
 */
#include "lib/VekInfo/VekInfo.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "cpp/VekLog.h"
#include "MacUtils/Mfc/FileNoCase.h"
#include "MacUtils/Win32/Win32.h"
#include "lib/VekStd/VekRezSource.h"
#include "lib/VekStd/VekString.h"
#include "platform/PlatFile.h"

// Copies n bytes and adds the terminator itself, so the source may be a piece of a longer line.
// The result belongs to the caller and must go to free, not delete; null means no memory.
static char* HeapCopy(const char* p, size_t n)
{
    char* q = static_cast<char*>(std::malloc(n + 1));
    if (q)
    {
        std::memcpy(q, p, n);
        q[n] = 0;
    }
    return q;
}

// Names match without regard to case or surrounding blanks, so "size = 3" is found as "size"
// although the stored name keeps its trailing blank.
static bool NameEquals(const char* a, const char* b)
{
    return VekCompareStringIgnoreLeadingAndTrailingBlanks(a, b, true) == 0;
}

// ---------------------------------------------------------------------------
// Parameter

CVekInfoElemParam::CVekInfoElemParam() : m_pName(nullptr), m_pVal(nullptr) {}

CVekInfoElemParam::~CVekInfoElemParam()
{
    std::free(m_pName);
    std::free(m_pVal);
}

// A null text clears the field and counts as success.
static bool ReplaceText(char*& rp, const char* pText)
{
    char* pNew = nullptr;
    if (pText)
    {
        pNew = HeapCopy(pText, std::strlen(pText));
        if (!pNew)
            return false;
    }
    // The old text is freed only after the copy exists. A failed allocation therefore leaves the
    // field as it was, and passing the field's own text works.
    std::free(rp);
    rp = pNew;
    return true;
}

bool CVekInfoElemParam::SetName(const char* pName)
{
    return ReplaceText(m_pName, pName);
}

bool CVekInfoElemParam::SetVal(const char* pVal)
{
    return ReplaceText(m_pVal, pVal);
}

// Reads the leading number and ignores what follows, so "12px" gives 12, while text with no number
// at its start gives the default.
int CVekInfoElemParam::GetValInt(int nDefault, int nBase) const
{
    if (!m_pVal)
        return nDefault;
    char* pEnd = nullptr;
    errno = 0;
    long v = std::strtol(m_pVal, &pEnd, nBase);
    if (pEnd == m_pVal)
        return nDefault;
    // Where long is wider than int, the value is clamped instead of losing its upper bits:
    // "3000000000" gives INT_MAX.
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return (int)v;
}

// Needs no clamp of its own, since strtol already stops at LONG_MIN or LONG_MAX when the number is
// too large.
long CVekInfoElemParam::GetValLong(long nDefault, int nBase) const
{
    if (!m_pVal)
        return nDefault;
    char* pEnd = nullptr;
    long v = std::strtol(m_pVal, &pEnd, nBase);
    return pEnd == m_pVal ? nDefault : v;
}

unsigned int CVekInfoElemParam::GetValUnsignedInt(unsigned int nDefault, int nBase) const
{
    if (!m_pVal)
        return nDefault;
    char* pEnd = nullptr;
    // strtoul reports overflow only through errno and does not reset it on success, so an old
    // ERANGE would be taken for a new one without this line.
    errno = 0;
    unsigned long v = std::strtoul(m_pVal, &pEnd, nBase);
    if (pEnd == m_pVal)
        return nDefault;
    if (errno == ERANGE)
        return UINT_MAX;
    // strtoul accepts a minus sign and wraps the result. With a 64-bit long "-1" becomes a huge
    // value that must not be clamped here; the cast below keeps its low bits, so "-2" gives
    // 4294967294, while "5000000000" is clamped to UINT_MAX.
    if (v > UINT_MAX && !std::strchr(m_pVal, '-'))
        return UINT_MAX;
    return (unsigned int)v;
}

unsigned long CVekInfoElemParam::GetValUnsignedLong(unsigned long nDefault, int nBase) const
{
    if (!m_pVal)
        return nDefault;
    char* pEnd = nullptr;
    unsigned long v = std::strtoul(m_pVal, &pEnd, nBase);
    return pEnd == m_pVal ? nDefault : v;
}

int64_t CVekInfoElemParam::GetValInt64(int64_t nDefault) const
{
    if (!m_pVal)
        return nDefault;
    // Base 0 lets the prefix choose the base: "0x10" gives 16 and "010" gives 8. There is no test
    // for missing digits, so the default stands in only for an absent value and text without a
    // number gives 0.
    return (int64_t)std::strtoll(m_pVal, nullptr, 0);
}

double CVekInfoElemParam::GetValDouble(double fDefault) const
{
    if (!m_pVal)
        return fDefault;
    char* pEnd = nullptr;
    double d = std::strtod(m_pVal, &pEnd);
    return pEnd == m_pVal ? fDefault : d;
}

float CVekInfoElemParam::GetValFloat(float fDefault) const
{
    if (!m_pVal)
        return fDefault;
    char* pEnd = nullptr;
    double d = std::strtod(m_pVal, &pEnd);
    if (pEnd == m_pVal)
        return fDefault;
    // Only numbers beyond the single-precision range keep the default.
    if (std::fabs(d) > FLT_MAX)
        return fDefault;
    // Very small numbers pass the range test and simply lose precision: "1e-50" becomes 0, whereas
    // "1e39" has already returned the default.
    return (float)d;
}

// Only the words "true" and "false" are recognised, in any case and with blanks around them.
// Everything else, "1" and "0" included, gives the default.
bool CVekInfoElemParam::GetValBool(bool bDefault) const
{
    if (!m_pVal)
        return bDefault;
    if (VekCompareStringIgnoreLeadingAndTrailingBlanks(m_pVal, "true", true) == 0)
        return true;
    if (VekCompareStringIgnoreLeadingAndTrailingBlanks(m_pVal, "false", true) == 0)
        return false;
    return bDefault;
}

// ---------------------------------------------------------------------------
// Record

CVekInfoElem::CVekInfoElem(CVekInfoType* pType) : m_pType(pType) {}

// Each parameter is unlinked before it is freed, so GetFirst moves on to the next one. The cast to
// the real type makes its destructor release the name and value.
CVekInfoElem::~CVekInfoElem()
{
    while (CVekBaseListElem* p = m_Params.GetFirst())
    {
        m_Params.Delete(p);
        delete static_cast<CVekInfoElemParam*>(p);
    }
}

// A linear search that returns the first match. LoadFromBuf calls it before it adds a parameter,
// which keeps names unique within a record.
CVekInfoElemParam* CVekInfoElem::GetParam(const char* pName) const
{
    if (!pName)
        return nullptr;
    for (CVekInfoElemParam* p = GetFirstParam(); p; p = p->Next())
        if (NameEquals(p->m_pName, pName))
            return p;
    return nullptr;
}

const char* CVekInfoElem::GetVal(const char* pName, const char* pDefault) const
{
    CVekInfoElemParam* p = GetParam(pName);
    return p ? p->GetVal(pDefault) : pDefault;
}

// The record level converts in base 10.
#define VEK_ELEM_GETTER(Ret, Name)                                                                 \
    Ret CVekInfoElem::Name(const char* pName, Ret def) const                                       \
    {                                                                                              \
        CVekInfoElemParam* p = GetParam(pName);                                                    \
        return p ? p->Name(def) : def;                                                             \
    }

// Each getter looks the parameter up and hands over to the parameter's getter of the same name. A
// missing parameter and a parameter without a value therefore both end in the default.
VEK_ELEM_GETTER(int, GetValInt)
VEK_ELEM_GETTER(long, GetValLong)
VEK_ELEM_GETTER(unsigned int, GetValUnsignedInt)
VEK_ELEM_GETTER(unsigned long, GetValUnsignedLong)
VEK_ELEM_GETTER(int64_t, GetValInt64)
VEK_ELEM_GETTER(float, GetValFloat)
VEK_ELEM_GETTER(double, GetValDouble)
VEK_ELEM_GETTER(bool, GetValBool)

#undef VEK_ELEM_GETTER

// ---------------------------------------------------------------------------
// Type

CVekInfoType::CVekInfoType() : m_pName(nullptr) {}

CVekInfoType::~CVekInfoType()
{
    while (CVekBaseListElem* p = m_Elems.GetFirst())
    {
        m_Elems.Delete(p);
        delete static_cast<CVekInfoElem*>(p);
    }
    // The name came from HeapCopy in AddType, hence free.
    std::free(m_pName);
}

// ---------------------------------------------------------------------------
// Store

CVekInfo::CVekInfo() : m_pLog(nullptr) {}

// Deleting a type deletes its records, and they delete their parameters, so pointers to any of
// these end with the store. The log is not deleted here.
CVekInfo::~CVekInfo()
{
    while (CVekBaseListElem* p = m_Types.GetFirst())
    {
        m_Types.Delete(p);
        delete static_cast<CVekInfoType*>(p);
    }
}

CVekInfoType* CVekInfo::GetType(const char* pTypeName) const
{
    if (!pTypeName)
        return nullptr;
    for (CVekInfoType* p = GetFirstType(); p; p = p->Next())
        if (NameEquals(p->m_pName, pTypeName))
            return p;
    return nullptr;
}

// Returns the type of that name, creating it if needed, so "[Font]" and a later "[font]" collect
// their records under one type in file order. Null means no memory.
CVekInfoType* CVekInfo::AddType(const char* pName, int nLen)
{
    // The name is a piece of the line without a terminator, but GetType needs a terminated string,
    // so the copy comes before the search. A new type takes the copy over; otherwise it is freed.
    char* pCopy = HeapCopy(pName, (size_t)nLen);
    if (!pCopy)
        return nullptr;
    if (CVekInfoType* pOld = GetType(pCopy))
    {
        std::free(pCopy);
        return pOld;
    }
    CVekInfoType* pType = new (std::nothrow) CVekInfoType;
    if (!pType)
    {
        std::free(pCopy);
        return nullptr;
    }
    pType->m_pName = pCopy;
    m_Types.InsertLast(pType);
    return pType;
}

namespace
{

enum LineResult
{
    LINE_NONE, // the text is used up
    LINE_OK,
};

// A zero byte ends a line like a newline does. Stored names and values thus never contain one, and
// strlen and strchr see them whole.
inline bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r' || c == 0;
}

inline bool IsSkipped(char c)
{
    return c == ' ' || c == '\t' || IsLineEnd(c);
}

// Characters without a special meaning stand for themselves, which is how "\#" puts a "#" into a
// value and "\\" a backslash.
char Unescape(char c)
{
    switch (c)
    {
    case 'n': return '\n';
    case 't': return '\t';
    case 'v': return '\v';
    case 'b': return '\b';
    case 'r': return '\r';
    case 'f': return '\f';
    case 'a': return '\a';
    default: return c;
    }
}

// Reads one logical line into pLine (VEK_INFO_MAX_LINE + 1 bytes). *pbCut is
// set when the physical line was longer than the limit and its rest dropped.
LineResult ReadLine(const char* pText, long nLen, long& nPos, char* pLine, int& nLineLen,
                    bool* pbCut)
{
    *pbCut = false;
    for (;;)
    {
        // Skips blank lines and indentation together, so a line starts at its first visible
        // character. Trailing blanks are kept: "a=1 # note" yields "a=1 " with the blank at its
        // end.
        while (nPos < nLen && IsSkipped(pText[nPos]))
            ++nPos;
        if (nPos >= nLen)
            return LINE_NONE;
        int n = 0;
        bool bComment = false;
        while (nPos < nLen && !IsLineEnd(pText[nPos]))
        {
            char c = pText[nPos];
            if (c == '#')
            {
                bComment = true;
                break;
            }
            // The escaped character is stored without being tested for "#", so it cannot start a
            // comment. nPos already stands on it, and the increment at the end of the loop passes
            // it.
            if (c == '\\')
            {
                ++nPos;
                if (nPos >= nLen || IsLineEnd(pText[nPos]))
                    break; // a backslash before a line end is dropped
                c = Unescape(pText[nPos]);
            }
            // Tested only when another character is waiting, so a line of exactly
            // VEK_INFO_MAX_LINE characters is not reported as cut. The one byte left in the buffer
            // is for the terminator.
            if (n >= VEK_INFO_MAX_LINE)
            {
                *pbCut = true;
                break;
            }
            pLine[n++] = c;
            ++nPos;
        }
        if (bComment || *pbCut)
        {
            // Moves past the rest of the physical line; otherwise the dropped part would come back
            // as the next line.
            while (nPos < nLen && !IsLineEnd(pText[nPos]))
                ++nPos;
        }
        if (bComment && n == 0)
            continue; // a line holding only a comment is not there
        pLine[n] = 0;
        nLineLen = n;
        return LINE_OK;
    }
}

// Compares nLen characters of a with the whole of b, folding ASCII letters only. The test for the
// end of b stops the loop before it can read past a shorter string, and the last test rejects a
// longer one.
bool EqualsIgnoreCaseN(const char* a, int nLen, const char* b)
{
    for (int i = 0; i < nLen; ++i)
    {
        int ca = (unsigned char)a[i], cb = (unsigned char)b[i];
        if (ca >= 'A' && ca <= 'Z')
            ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z')
            cb += 'a' - 'A';
        if (ca != cb || !cb)
            return false;
    }
    return b[nLen] == 0;
}

} // namespace

// A null pSection takes the whole text; otherwise only lines under a matching "[[name]]" line
// count. Lines that fit no form are passed over without changing the result.
bool CVekInfo::LoadFromBuf(const char* pText, long nLen, const char* pSection)
{
    if (!pText || nLen <= 0)
        return false;
    char* pLine = static_cast<char*>(std::malloc(VEK_INFO_MAX_LINE + 1));
    if (!pLine)
        return false;

    // An empty section name selects the lines before the first "[[" line, so reading starts at
    // once. Any other name waits for its heading.
    bool bTaking = pSection && !pSection[0];
    CVekInfoElem* pCur = nullptr;
    long nPos = 0;
    int nLineLen = 0;
    bool bCut = false;
    bool bResult = true;

    while (ReadLine(pText, nLen, nPos, pLine, nLineLen, &bCut) == LINE_OK)
    {
        if (bCut && m_pLog)
            m_pLog->printf("CVekInfo::Load line longer than %i characters, rest dropped\n",
                           VEK_INFO_MAX_LINE);
        if (pSection)
        {
            if (pLine[0] == '[' && pLine[1] == '[')
            {
                const char* pClose = std::strchr(pLine, ']');
                if (m_pLog)
                    m_pLog->printf("CVekInfo::Load skipping line = %s\n", pLine);
                // An unclosed section heading ends the load with false, because it is no longer
                // clear which lines belong to the section. Records stored up to here remain.
                if (!pClose)
                {
                    bResult = false;
                    break;
                }
                // For "[[intro]]" the first "]" is at index 7, and taking off the two opening
                // brackets leaves length 5. Names shorter than two characters are treated as
                // unnamed. Unlike type names, section names are compared with their blanks.
                int nNameLen = (int)(pClose - pLine) - 2;
                if (nNameLen < 2)
                    bTaking = !pSection[0];
                else
                    bTaking = EqualsIgnoreCaseN(pLine + 2, nNameLen, pSection);
                // pCur is not reset here, so if the wanted section is resumed later, its parameter
                // lines go on filling the last record.
                continue;
            }
            if (m_pLog)
                m_pLog->printf(bTaking ? "CVekInfo::Load including line = %s\n"
                                       : "CVekInfo::Load skipping line = %s\n",
                               pLine);
            if (!bTaking)
                continue;
        }
        else if (m_pLog)
            m_pLog->printf("CVekInfo::Load line = %s\n", pLine);

        // Each "[type]" line starts a new record, even when the type exists already.
        if (pLine[0] == '[')
        {
            const char* pClose = std::strchr(pLine, ']');
            // Cleared before anything can fail, so that parameters after a bad header are dropped
            // instead of landing in the previous record.
            pCur = nullptr;
            if (!pClose)
                continue; // no record until the next valid header
            CVekInfoType* pType = AddType(pLine + 1, (int)(pClose - pLine) - 1);
            if (!pType)
                continue;
            CVekInfoElem* pElem = new (std::nothrow) CVekInfoElem(pType);
            if (!pElem)
                continue;
            pType->m_Elems.InsertLast(pElem);
            pCur = pElem;
            continue;
        }

        // Only the first "=" separates: "a=b=c" has the name "a" and the value "b=c". Lines before
        // any header, without "=" or with nothing before it are skipped.
        const char* pEq = std::strchr(pLine, '=');
        if (!pCur || !pEq || pEq == pLine)
            continue;
        int nNameLen = (int)(pEq - pLine);
        pLine[nNameLen] = 0; // the name ends at the first "="
        // The first value of a name within a record wins; later ones are ignored.
        if (pCur->GetParam(pLine))
            continue;
        CVekInfoElemParam* pParam = new (std::nothrow) CVekInfoElemParam;
        if (!pParam)
            continue;
        pParam->m_pName = HeapCopy(pLine, (size_t)nNameLen);
        // For "size=12" the line length is 7 and the name length 4, which leaves 2 for the value.
        // "size=" stores an empty text, which is not the same as having no value.
        pParam->m_pVal = HeapCopy(pEq + 1, (size_t)(nLineLen - nNameLen - 1));
        if (!pParam->m_pName || !pParam->m_pVal)
        {
            // The destructor frees whichever of the two copies succeeded.
            delete pParam;
            continue;
        }
        pCur->m_Params.InsertLast(pParam);
    }
    std::free(pLine);
    return bResult;
}

bool CVekInfo::LoadFromFile(const char* pPath, const char* pSection)
{
    if (!pPath || !pPath[0])
        return false;
    // Loose information files were named on a file system that ignores case.
    CString sPath;
    if (!Mfc_ResolvePathNoCase(pPath, sPath))
        return false;
    // Only a regular file, opened without waiting (a named pipe would hang the
    // start), of at most VEK_INFO_MAX_FILE bytes; an empty file fails.
    std::string text;
    if (!plat::ReadWholeFile(sPath, &text, VEK_INFO_MAX_FILE) || text.empty())
        return false;
    // The parser copies what it keeps, so the text may go when this function returns.
    return LoadFromBuf(text.c_str(), (long)text.size(), pSection);
}

// With pMetaFile, that file is read and pFileName serves as the name of the section inside it.
// Without it, pFileName is the file itself and is taken whole.
bool CVekInfo::Load(const char* pFileName, CVekRezSource* pRez, const char* pMetaFile)
{
    if (!pFileName || !pFileName[0])
        return false;
    if (m_pLog)
        m_pLog->printf("CVekInfo::Load file name = %s pRez = %p sMetaFile = %s\n", pFileName,
                       (void*)pRez, pMetaFile ? pMetaFile : "(null)");
    const char* pRead = pMetaFile ? pMetaFile : pFileName;
    const char* pSection = pMetaFile ? pFileName : nullptr;

    if (pRez)
    {
        void* pData = nullptr;
        long nSize = -1;
        // The buffer handed back by Get is freed here on every path, failure included. A size left
        // at -1 is refused by LoadFromBuf.
        if (!pRez->Get(pRead, &pData, &nSize, nullptr, nullptr))
        {
            std::free(pData);
            return false;
        }
        bool bOk = pData && LoadFromBuf(static_cast<const char*>(pData), nSize, pSection);
        std::free(pData);
        return bOk;
    }

    char szPath[512];
    if (!GetResourcePath(nullptr, szPath, sizeof(szPath)))
        return false;
    size_t nDir = std::strlen(szPath);
    size_t nName = std::strlen(pRead);
    // The name is appended directly with no separator added, so the resource path has to end with
    // one. 511 characters plus the terminator fill the buffer exactly.
    if (nDir + nName > 511)
        return false;
    std::memcpy(szPath + nDir, pRead, nName + 1);
    return LoadFromFile(szPath, pSection);
}

bool CVekInfo::LoadFromWinResource(const char* pName, const char* pType, void* hModule,
                                   const char* pSpare)
{
    return false;
}

// Without a key name the first record of the type is returned; with a key name but no key value
// nothing matches. Otherwise it is the first record whose key parameter has that value.
// bIgnoreCase affects only the value, as names ignore case in any event.
CVekInfoElem* CVekInfo::GetElem(const char* pTypeName, const char* pKeyName, const char* pKeyVal,
                                bool bIgnoreCase) const
{
    CVekInfoType* pType = GetType(pTypeName);
    if (!pType)
        return nullptr;
    if (!pKeyName)
        return pType->GetFirstElem();
    if (!pKeyVal)
        return nullptr;
    for (CVekInfoElem* p = pType->GetFirstElem(); p; p = p->Next())
    {
        CVekInfoElemParam* pKey = p->GetParam(pKeyName);
        if (pKey && pKey->m_pVal &&
            VekCompareStringIgnoreLeadingAndTrailingBlanks(pKey->m_pVal, pKeyVal, bIgnoreCase) == 0)
            return p;
    }
    return nullptr;
}

const char* CVekInfo::GetVal(const char* pType, const char* pKeyName, const char* pKeyVal,
                             const char* pParam, const char* pDefault, bool bIgnoreCase) const
{
    if (!pType || !pParam)
        return pDefault;
    CVekInfoElem* pElem = GetElem(pType, pKeyName, pKeyVal, bIgnoreCase);
    return pElem ? pElem->GetVal(pParam, pDefault) : pDefault;
}

// The record is found first, then its getter of the same name does the rest. A null type needs no
// test here, because GetType answers it with null and the default follows.
#define VEK_STORE_GETTER(Ret, Name)                                                                \
    Ret CVekInfo::Name(const char* pType, const char* pKeyName, const char* pKeyVal,               \
                       const char* pParam, Ret def, bool bIgnoreCase) const                        \
    {                                                                                              \
        if (!pParam)                                                                               \
            return def;                                                                            \
        CVekInfoElem* pElem = GetElem(pType, pKeyName, pKeyVal, bIgnoreCase);                      \
        return pElem ? pElem->Name(pParam, def) : def;                                             \
    }

VEK_STORE_GETTER(int, GetValInt)
VEK_STORE_GETTER(long, GetValLong)
VEK_STORE_GETTER(unsigned int, GetValUnsignedInt)
VEK_STORE_GETTER(unsigned long, GetValUnsignedLong)
VEK_STORE_GETTER(int64_t, GetValInt64)
VEK_STORE_GETTER(float, GetValFloat)
VEK_STORE_GETTER(double, GetValDouble)
VEK_STORE_GETTER(bool, GetValBool)

#undef VEK_STORE_GETTER

template <typename Sink>
void CVekInfo::Dump(Sink sink)
{
    // The sink takes a format and two texts. Formats that use fewer get null for the rest, which
    // printf-style functions ignore, but a text that is used must not be null, hence the empty
    // strings below.
    sink("CVekInfo::DumpToLog start\n", nullptr, nullptr);
    for (CVekInfoType* pType = GetFirstType(); pType; pType = pType->Next())
    {
        sink("  type = %s\n", pType->m_pName ? pType->m_pName : "", nullptr);
        for (CVekInfoElem* pElem = pType->GetFirstElem(); pElem; pElem = pElem->Next())
        {
            sink("    ---\n", nullptr, nullptr);
            for (CVekInfoElemParam* p = pElem->GetFirstParam(); p; p = p->Next())
                sink("      name = %s val = %s\n", p->m_pName ? p->m_pName : "",
                     p->m_pVal ? p->m_pVal : "");
        }
    }
    sink("CVekInfo::DumpToLog end\n", nullptr, nullptr);
}

void CVekInfo::DumpToLog()
{
    if (!m_pLog)
        return;
    CVekLog* pLog = m_pLog;
    Dump([pLog](const char* pFormat, const char* a, const char* b)
         { pLog->printf(pFormat, a, b); });
}

// The file stays open and belongs to the caller.
void CVekInfo::DumpToFile(FILE* pFile)
{
    if (!pFile)
        return;
    Dump([pFile](const char* pFormat, const char* a, const char* b)
         { std::fprintf(pFile, pFormat, a, b); });
}

// Overwrites characters of the values in place with cReplace, except those listed in pKeep, so
// lengths do not change: "ab-12" with '*' and "-" kept becomes "**-**". A null type or parameter
// name means all of them, and a null pKeep spares nothing.
void CVekInfo::ReplaceCharsWithString(const char* pTypeName, const char* pParamName, char cReplace,
                                      const char* pKeep)
{
    for (CVekInfoType* pType = GetFirstType(); pType; pType = pType->Next())
    {
        if (pTypeName && !NameEquals(pType->m_pName, pTypeName))
            continue;
        for (CVekInfoElem* pElem = pType->GetFirstElem(); pElem; pElem = pElem->Next())
            for (CVekInfoElemParam* p = pElem->GetFirstParam(); p; p = p->Next())
            {
                if ((pParamName && !NameEquals(p->m_pName, pParamName)) || !p->m_pVal)
                    continue;
                for (char* q = p->m_pVal; *q; ++q)
                    if (!pKeep || !std::strchr(pKeep, *q))
                        *q = cReplace;
            }
    }
}

// ---------------------------------------------------------------------------
// Word helpers

static bool IsWordBreak(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Copies the next word to pOut and moves nPos behind it, so repeated calls walk through the text.
// nPos must lie within the text. When only blanks remain, it returns false, leaves pOut alone and
// sets nPos to the end.
bool CVekInfo::GetWord(const char* pText, int& nPos, char* pOut, int nOutSize)
{
    if (!pText || nPos < 0 || !pOut || nOutSize < 1)
        return false;
    int i = nPos;
    while (pText[i] && IsWordBreak(pText[i]))
        ++i;
    if (!pText[i])
    {
        nPos = i;
        return false;
    }
    int n = 0;
    bool bQuoted = false;
    while (pText[i])
    {
        char c = pText[i];
        // The next character is taken literally, so a quote or blank can be part of a word, and
        // "\n" gives the letter n. Values from LoadFromBuf have already lost one level of
        // backslashes, so a file needs them doubled to reach this point.
        if (c == '\\')
        {
            if (!pText[i + 1])
            {
                ++i;
                break;
            }
            c = pText[i + 1];
            i += 2;
        }
        else if (c == '"')
        {
            // A quote may open inside a word, but the closing one ends it: ab"c d"e gives "abc d"
            // and then "e". An empty pair of quotes is a valid empty word and returns true.
            ++i;
            if (bQuoted)
                break;
            bQuoted = true;
            continue;
        }
        else if (!bQuoted && IsWordBreak(c))
        {
            ++i;
            break;
        }
        else
            ++i;
        // A word that is too long is cut to nOutSize - 1 characters but still read to its end, so
        // the next call does not start in the middle of it.
        if (n < nOutSize - 1)
            pOut[n++] = c;
    }
    pOut[n] = 0;
    nPos = i;
    return true;
}

// Only a missing word fails. A word without a leading number gives 0 and returns true, and numbers
// outside the int range are clamped.
bool CVekInfo::GetInt(const char* pText, int& nPos, int& nOut)
{
    char szWord[64];
    if (!GetWord(pText, nPos, szWord, sizeof(szWord)))
        return false;
    long v = std::strtol(szWord, nullptr, 10);
    nOut = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v;
    return true;
}

bool CVekInfo::GetRect(const char* pText, int& nPos, int& nLeft, int& nTop, int& nRight,
                       int& nBottom, int nMinLeft, int nMinTop, int nMaxRight, int nMaxBottom)
{
    // The order in the text is left, top, right, bottom. On failure the numbers read so far and
    // nPos have already been changed.
    if (!GetInt(pText, nPos, nLeft) || !GetInt(pText, nPos, nTop) || !GetInt(pText, nPos, nRight) ||
        !GetInt(pText, nPos, nBottom))
        return false;
    // The corners are put in order before the limits apply, since the minimums touch only left and
    // top and the maximums only right and bottom. "50 10 20 40" with limits 0, 0, 30, 30 is
    // swapped to 20 10 50 40 and ends as 20 10 30 30.
    if (nLeft > nRight)
        Vek_SwapInt(nLeft, nRight);
    if (nTop > nBottom)
        Vek_SwapInt(nTop, nBottom);
    if (nLeft < nMinLeft)
        nLeft = nMinLeft;
    if (nTop < nMinTop)
        nTop = nMinTop;
    if (nRight > nMaxRight)
        nRight = nMaxRight;
    if (nBottom > nMaxBottom)
        nBottom = nMaxBottom;
    return true;
}
