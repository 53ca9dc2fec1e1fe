// Text holders that keep short texts in a buffer inside the object and move
// to an exactly sized heap buffer when a longer text arrives.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

template <unsigned N>
class CVekInfiniStringT
{
public:
    CVekInfiniStringT() : m_pHeap(nullptr), m_nBufferSize(N - 1) { m_szBuffer[0] = 0; }

    explicit CVekInfiniStringT(unsigned nSize) : CVekInfiniStringT()
    {
        if (nSize > N - 1)
            EnsureBufferSize(nSize);
    }

    explicit CVekInfiniStringT(const char* pText) : CVekInfiniStringT() { Set(pText); }

    ~CVekInfiniStringT() { std::free(m_pHeap); }

    CVekInfiniStringT(const CVekInfiniStringT&) = delete;
    CVekInfiniStringT& operator=(const CVekInfiniStringT&) = delete;

    const char* Get() const { return m_pHeap ? m_pHeap : m_szBuffer; }
    char* GetNoConst() { return m_pHeap ? m_pHeap : m_szBuffer; }
    uint32_t GetBufferSize() const { return m_nBufferSize; }

    // Copies the text in, growing the buffer when needed; NULL empties it.
    // Should memory run out, the text is cut to the current buffer.
    const char* Set(const char* pText)
    {
        if (!pText)
        {
            GetNoConst()[0] = 0;
            return Get();
        }
        size_t n = std::strlen(pText);
        size_t room = EnsureBufferSize(n > UINT32_MAX - 1 ? UINT32_MAX - 1 : (uint32_t)n);
        if (n > room)
            n = room;
        char* p = GetNoConst();
        std::memmove(p, pText, n);
        p[n] = 0;
        return p;
    }

    // Moves the text into a heap buffer of exactly nSize characters (plus the
    // terminator) when the current buffer holds fewer. Returns the buffer size.
    uint32_t EnsureBufferSize(uint32_t nSize)
    {
        if (m_nBufferSize >= nSize || nSize == UINT32_MAX)
            return m_nBufferSize;
        char* pNew = static_cast<char*>(std::malloc((size_t)nSize + 1));
        if (!pNew)
            return m_nBufferSize;
        const char* pOld = Get();
        size_t n = std::strlen(pOld);
        std::memcpy(pNew, pOld, n + 1);
        std::free(m_pHeap);
        m_pHeap = pNew;
        m_nBufferSize = nSize;
        return m_nBufferSize;
    }

    char m_szBuffer[N];
    char* m_pHeap;
    uint32_t m_nBufferSize;
};

#define VEK_INFINI_STRING(N)                                                                       \
    class CVekInfiniString##N : public CVekInfiniStringT<N>                                        \
    {                                                                                              \
    public:                                                                                        \
        CVekInfiniString##N() {}                                                                   \
        explicit CVekInfiniString##N(unsigned nSize) : CVekInfiniStringT<N>(nSize) {}              \
        explicit CVekInfiniString##N(const char* pText) : CVekInfiniStringT<N>(pText) {}           \
    }

VEK_INFINI_STRING(16);
VEK_INFINI_STRING(32);
VEK_INFINI_STRING(64);
VEK_INFINI_STRING(128);
VEK_INFINI_STRING(256);
VEK_INFINI_STRING(1024);
VEK_INFINI_STRING(16384);
VEK_INFINI_STRING(65535);

#undef VEK_INFINI_STRING
