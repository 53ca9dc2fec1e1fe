/*
 * Finds one resource by path and hands out its bytes, size and found name. A plain name goes
 * straight to the resource manager. A name with wildcards is split at its last separator, and
 * FindByPattern tries the items of that one directory. The name is delivered before the data is
 * read, so later failures go through Fail to take it back.
 */
#include "lib/VekRez/VekRez.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekStd/VekString.h"

namespace
{

std::string Upper(std::string s)
{
    for (char& c : s)
        c = (char)std::toupper((unsigned char)c);
    return s;
}

// The first item of the directory, in table order, whose "NAME.EXT" fits the pattern.
CRezItm* FindByPattern(CRezDir* pDir, const std::string& sPattern, std::string& sCandidate)
{
    for (CRezTyp* t = pDir->GetFirstType(); t; t = pDir->GetNextType(t))
    {
        char szType[5];
        CRezMgr::TypeToStr(t->GetType(), szType);
        for (CRezItm* i = pDir->GetFirstItem(t); i; i = pDir->GetNextItem(i))
        {
            // Both sides are upper-cased before the comparison, so case does not matter; the
            // caller gets this upper-case form back as the found name.
            std::string s = Upper(std::string(i->GetName() ? i->GetName() : "") + "." + szType);
            if (Vek_WildCompare(sPattern.c_str(), s.c_str()))
            {
                sCandidate = s;
                return i;
            }
        }
    }
    return nullptr;
}

} // namespace

bool CVekRezWrapRezMgr::Get(const char* pName, void** ppData, long* pnSize, char** ppFoundName,
                            int* pnFoundNameSize)
{
    if (!pName || !m_pRezMgr)
        return false;

    CRezItm* pItm = nullptr;
    std::string sFound;
    if (!std::strpbrk(pName, "*?"))
    {
        pItm = m_pRezMgr->GetRezFromDosPath(pName);
        sFound = pName;
    }
    else
    {
        // Only the last path part may hold wildcards: "GFX/A*.PCX" gives directory "GFX" and
        // pattern "A*.PCX". A pattern without a directory is refused.
        const char* pSep = nullptr;
        for (const char* p = pName; *p; ++p)
            if (*p == '/' || *p == '\\' || *p == ':')
                pSep = p;
        std::string sDir = pSep ? std::string(pName, (size_t)(pSep - pName)) : std::string();
        std::string sPattern = Upper(pSep ? pSep + 1 : pName);
        if (sPattern.empty() || sDir.empty())
            return false;
        CRezDir* pDir = m_pRezMgr->GetDirFromPath(sDir.c_str());
        if (!pDir)
            return false;
        std::string sCandidate;
        pItm = FindByPattern(pDir, sPattern, sCandidate);
        sFound = sDir + "/" + sCandidate;
    }
    if (!pItm)
        return false;

    // Remembers that the name buffer was allocated here, so that Fail never frees one the caller
    // supplied.
    bool bNameAllocated = false;
    if (ppFoundName)
    {
        if (!*ppFoundName)
        {
            char* p = static_cast<char*>(std::malloc(sFound.size() + 1));
            if (!p)
                return false;
            std::memcpy(p, sFound.c_str(), sFound.size() + 1);
            *ppFoundName = p;
            if (pnFoundNameSize)
                *pnFoundNameSize = (int)(sFound.size() + 1);
            bNameAllocated = true;
        }
        else if (pnFoundNameSize && *pnFoundNameSize > 0)
        {
            // Cuts the name to leave room for the terminator: capacity 8 and a 9-character name
            // copy 7 characters.
            size_t n = sFound.size() < (size_t)*pnFoundNameSize ? sFound.size()
                                                                : (size_t)*pnFoundNameSize - 1;
            std::memcpy(*ppFoundName, sFound.data(), n);
            (*ppFoundName)[n] = 0;
        }
    }
    auto Fail = [&]()
    {
        if (bNameAllocated)
        {
            std::free(*ppFoundName);
            *ppFoundName = nullptr;
            if (pnFoundNameSize)
                *pnFoundNameSize = 0;
        }
        return false;
    };

    const uint32_t nItemSize = pItm->GetSize();
    // A size query, or an empty item: succeeds with *ppData untouched, so success does not imply a
    // buffer.
    if (!ppData || nItemSize == 0)
    {
        if (pnSize)
            *pnSize = (long)nItemSize;
        return true;
    }
    const bool bCallerBuffer = *ppData != nullptr;
    long nCount = (long)nItemSize;
    if (bCallerBuffer)
    {
        // The size is the capacity of the caller's buffer.
        if (!pnSize || *pnSize < 0)
            return Fail();
        if (*pnSize < nCount)
            nCount = *pnSize;
    }
    else if (pnSize && *pnSize >= 0 && *pnSize < nCount)
    {
        nCount = *pnSize;
    }
    if (nCount == 0)
        return true;
    if (!pItm->HasData((uint32_t)nCount))
        return Fail();
    void* pDest = bCallerBuffer ? *ppData : std::malloc((size_t)nCount);
    if (!pDest)
        return Fail();
    // A short read counts as failure. Only a buffer allocated here is freed; the caller's may
    // already be partly overwritten.
    if (pItm->Read(pDest, (uint32_t)nCount, 0) != (uint32_t)nCount)
    {
        if (!bCallerBuffer)
            std::free(pDest);
        return Fail();
    }
    *ppData = pDest;
    if (pnSize)
        *pnSize = nCount;
    return true;
}
