/*
 * Expands a format by letting snprintf do single conversions under a specification rebuilt here,
 * after checking each against its argument. Vek_FormatChecked copies literal text through
 * Out::Put, parses one conversion at a time, takes the next argument in order and passes its value
 * to Out::Conv. Out counts the full length apart from what fits, so truncation is not an error. A
 * failed check ends the loop and empties the destination; otherwise Out::Finish writes the final
 * terminator.
 */
#include "lib/VekStd/VekFormat.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace
{

// The output: what fits is written, the whole length is counted.
class Out
{
public:
    // A null destination gets size 0, so the text is only measured.
    Out(char* pDest, size_t nSize) : m_pDest(pDest), m_nSize(pDest ? nSize : 0), m_nLen(0) {}

    void Put(const char* p, size_t n)
    {
        if (m_nLen < m_nSize)
        {
            // One byte stays free for the terminator: with size 8 and length 5, room is 2.
            size_t room = m_nSize - 1 - m_nLen;
            std::memcpy(m_pDest + m_nLen, p, n < room ? n : room);
        }
        m_nLen += n;
    }

    // One conversion through snprintf with a format of our own making.
    template <class V>
    bool Conv(const char* pSpec, V value)
    {
        char* p = m_nLen < m_nSize ? m_pDest + m_nLen : nullptr;
        // Unlike in Put, room includes the terminator, because snprintf writes one itself; null
        // and 0 make it only measure.
        size_t room = m_nLen < m_nSize ? m_nSize - m_nLen : 0;
        int n = std::snprintf(p, room, pSpec, value);
        if (n < 0)
            return false;
        m_nLen += (size_t)n;
        return true;
    }

    size_t Len() const { return m_nLen; }

    void Finish()
    {
        // m_nLen can exceed the buffer after truncation, so the terminator then goes into the last
        // byte.
        if (m_nSize)
            m_pDest[m_nLen < m_nSize ? m_nLen : m_nSize - 1] = 0;
    }

private:
    char* m_pDest;
    size_t m_nSize;
    size_t m_nLen;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads at most three digits; false for more.
bool ReadNumber(const char*& p)
{
    int n = 0;
    while (IsDigit(*p))
    {
        // The fourth digit fails, which keeps widths and precisions at 999 or below; no digits at
        // all is accepted.
        if (++n > 3)
            return false;
        ++p;
    }
    return true;
}

bool IsSigned(const VekFmtArg& a)
{
    return a.type == VEKFMT_INT || a.type == VEKFMT_INT64;
}

bool IsInteger(const VekFmtArg& a)
{
    return a.type == VEKFMT_INT || a.type == VEKFMT_UINT || a.type == VEKFMT_INT64 ||
           a.type == VEKFMT_UINT64;
}

// The value an integer conversion prints, as printf would from a value of the
// argument's own width; "h" and "hh" narrow it.
long long SignedValue(const VekFmtArg& a, int nShort)
{
    // A 32-bit unsigned value is reread as int first, so 4294967295 under %d prints -1 and not the
    // large number.
    long long v =
        IsSigned(a) ? a.i : (a.type == VEKFMT_UINT ? (long long)(int)a.u : (long long)a.u);
    if (nShort == 1)
        v = (short)v;
    else if (nShort == 2)
        v = (signed char)v;
    return v;
}

unsigned long long UnsignedValue(const VekFmtArg& a, int nShort)
{
    // Going through unsigned int keeps an int at 32 bits: -1 under %u prints 4294967295, not the
    // 64-bit maximum.
    unsigned long long v = a.type == VEKFMT_INT ? (unsigned long long)(unsigned int)a.i : a.u;
    if (a.type == VEKFMT_INT64)
        v = (unsigned long long)a.i;
    if (nShort == 1)
        v = (unsigned short)v;
    else if (nShort == 2)
        v = (unsigned char)v;
    return v;
}

} // namespace

int Vek_FormatChecked(char* pDest, size_t nDestSize, const char* pFormat, const VekFmtArg* pArgs,
                      int nArgs)
{
    Out out(pDest, nDestSize);
    bool bOk = pFormat != nullptr && (nArgs == 0 || pArgs);
    int nNext = 0;
    const char* p = pFormat;
    while (bOk && *p)
    {
        const char* pPct = std::strchr(p, '%');
        if (!pPct)
        {
            out.Put(p, std::strlen(p));
            break;
        }
        out.Put(p, (size_t)(pPct - p));
        p = pPct + 1;
        if (*p == '%')
        {
            out.Put("%", 1);
            ++p;
            continue;
        }

        // %[flags][width][.precision][length]conversion
        const char* pSpecStart = p;
        // The test of *p comes first because strchr also finds the terminating zero, which would
        // carry p past the end of the format.
        while (*p && std::strchr("-+ #0", *p) && p - pSpecStart < 8)
            ++p;
        if (!ReadNumber(p))
        {
            bOk = false;
            break;
        }
        if (*p == '.')
        {
            ++p;
            if (!ReadNumber(p))
            {
                bOk = false;
                break;
            }
        }
        // The longest case is 8 + 3 + 1 + 3 = 15 characters; with the percent sign, "lld" and a
        // zero, szSpec then uses 20 of its 32 bytes.
        size_t nFlagsLen = (size_t)(p - pSpecStart);
        // Flags, three digits of width, a point and three of precision fit.
        if (nFlagsLen > 16)
        {
            bOk = false;
            break;
        }
        int nShort = 0;
        // Only c, s and p look at bLong, to refuse it; integers take their width from the
        // argument's type, so %d prints a 64-bit value whole.
        bool bLong = false;
        bool bLongDouble = false;
        if (p[0] == 'h' && p[1] == 'h')
        {
            nShort = 2;
            p += 2;
        }
        else if (*p == 'h')
        {
            nShort = 1;
            ++p;
        }
        else if (p[0] == 'l' && p[1] == 'l')
        {
            bLong = true;
            p += 2;
        }
        else if (*p == 'l' || *p == 'j' || *p == 'z' || *p == 't')
        {
            bLong = true;
            ++p;
        }
        else if (*p == 'L')
        {
            bLongDouble = true;
            ++p;
        }
        char c = *p;
        if (!c || nNext >= nArgs)
        {
            bOk = false;
            break;
        }
        ++p;
        const VekFmtArg& a = pArgs[nNext++];

        // Our own format: the flags, width and precision as given.
        char szSpec[32];
        szSpec[0] = '%';
        std::memcpy(szSpec + 1, pSpecStart, nFlagsLen);
        char* pEnd = szSpec + 1 + nFlagsLen;

        switch (c)
        {
        case 'd':
        case 'i':
            bOk = IsInteger(a) && !bLongDouble;
            if (bOk)
            {
                // The value arrives as long long whatever length the format gave, so the
                // specification must say ll; the fourth byte copied is the terminator.
                std::memcpy(pEnd, "lld", 4);
                bOk = out.Conv(szSpec, SignedValue(a, nShort));
            }
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            bOk = IsInteger(a) && !bLongDouble;
            if (bOk)
            {
                pEnd[0] = 'l';
                pEnd[1] = 'l';
                pEnd[2] = c;
                pEnd[3] = 0;
                bOk = out.Conv(szSpec, UnsignedValue(a, nShort));
            }
            break;
        case 'c':
            bOk = IsInteger(a) && !bLong && !bLongDouble && !nShort;
            if (bOk)
            {
                std::memcpy(pEnd, "c", 2);
                bOk = out.Conv(szSpec, (int)(unsigned char)SignedValue(a, 0));
            }
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            // An L is accepted but left out of szSpec, since the value passed is a plain double.
            bOk = a.type == VEKFMT_DOUBLE && !nShort;
            if (bOk)
            {
                pEnd[0] = c;
                pEnd[1] = 0;
                bOk = out.Conv(szSpec, a.d);
            }
            break;
        case 's':
            bOk = a.type == VEKFMT_STRING && a.s && !bLong && !bLongDouble && !nShort;
            if (bOk)
            {
                std::memcpy(pEnd, "s", 2);
                bOk = out.Conv(szSpec, a.s);
            }
            break;
        case 'p':
            bOk = a.type == VEKFMT_POINTER && !bLong && !bLongDouble && !nShort;
            if (bOk)
            {
                std::memcpy(pEnd, "p", 2);
                bOk = out.Conv(szSpec, a.p);
            }
            break;
        default:
            // "%n", "*", "$", wide and unknown conversions.
            bOk = false;
            break;
        }
        // The length is returned as int, so a longer text is an error.
        if (out.Len() > INT_MAX)
            bOk = false;
    }
    if (!bOk)
    {
        if (pDest && nDestSize)
            pDest[0] = 0;
        return -1;
    }
    out.Finish();
    return (int)out.Len();
}
