// Archive items held in memory for the image-script tests: exact paths
// (case ignored, '\' and '/' alike) and patterns with '*' and '?' in the
// file part, the way the resource access answers.
#pragma once

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "lib/VekStd/VekRezSource.h"
#include "lib/VekStd/VekString.h"

// Keeps named byte strings in a vector and serves them through the CVekRezSource interface, so
// scripts can run without a real archive. Tests fill it with Add or Set, and the code under test
// calls Get, which folds case and slashes with Norm and takes the first match in the order added.
// VkmMakeTga builds picture bytes that can be stored as such an item.
class CVkmMemSource : public CVekRezSource
{
public:
    void Add(const std::string& name, const std::string& bytes)
    {
        m_Items.emplace_back(name, bytes);
    }
    void Add(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        m_Items.emplace_back(name, std::string(bytes.begin(), bytes.end()));
    }
    // Replaces the bytes of an item added before, or adds it.
    void Set(const std::string& name, const std::string& bytes)
    {
        // Names are compared exactly as spelled, unlike in Get. Another spelling of a stored name
        // adds a second item, and Get still finds the first.
        for (auto& it : m_Items)
            if (it.first == name)
            {
                it.second = bytes;
                return;
            }
        Add(name, bytes);
    }
    // Counts each Get call, misses and null names included, so a test can check how many fetches a
    // run made.
    int m_nGets = 0;

    bool Get(const char* pName, void** ppData, long* pnSize, char** ppFoundName,
             int* pnFoundNameSize) override
    {
        ++m_nGets;
        if (!pName)
            return false;
        std::string want = Norm(pName);
        const std::pair<std::string, std::string>* hit = nullptr;
        for (const auto& it : m_Items)
        {
            std::string have = Norm(it.first);
            // Wildcards are looked for in the requested name only, so a stored name is never
            // treated as a pattern.
            if (std::strpbrk(pName, "*?") ? Vek_WildCompare(want.c_str(), have.c_str())
                                          : want == have)
            {
                hit = &it;
                break;
            }
        }
        if (!hit)
            return false;
        const std::string& found = hit->first;
        if (ppFoundName)
        {
            // With a null *ppFoundName the name is allocated with malloc and the caller must free
            // it. Otherwise it is cut to the caller's buffer, with one byte kept for the
            // terminator.
            if (!*ppFoundName)
            {
                *ppFoundName = static_cast<char*>(std::malloc(found.size() + 1));
                std::memcpy(*ppFoundName, found.c_str(), found.size() + 1);
                if (pnFoundNameSize)
                    *pnFoundNameSize = (int)found.size() + 1;
            }
            else if (pnFoundNameSize && *pnFoundNameSize > 0)
            {
                size_t n = std::min(found.size(), (size_t)*pnFoundNameSize - 1);
                std::memcpy(*ppFoundName, found.data(), n);
                (*ppFoundName)[n] = 0;
            }
        }
        long n = (long)hit->second.size();
        // A size query and an empty item both succeed here without touching *ppData, so callers
        // must look at the size before using the data.
        if (!ppData || n == 0)
        {
            if (pnSize)
                *pnSize = n;
            return true;
        }
        if (*ppData)
        {
            // A caller's own buffer needs its capacity in *pnSize, as nothing else bounds the
            // copy.
            if (!pnSize || *pnSize < 0)
                return false;
            n = std::min(n, *pnSize);
        }
        else
        {
            if (pnSize && *pnSize >= 0 && *pnSize < n)
                n = *pnSize;
            *ppData = std::malloc((size_t)n);
        }
        std::memcpy(*ppData, hit->second.data(), (size_t)n);
        if (pnSize)
            *pnSize = n;
        return true;
    }

private:
    static std::string Norm(const std::string& s)
    {
        std::string r = s;
        // The cast matters: toupper is undefined for negative char values.
        for (char& c : r)
            c = c == '\\' ? '/' : (char)std::toupper((unsigned char)c);
        return r;
    }
    std::vector<std::pair<std::string, std::string>> m_Items;
};

// An uncompressed TGA, rows bottom-up: 24 bits, or 32 with alpha when given.
// rgb[i] has red in the low byte; pixel i is (i % w, i / w) counted from the top.
inline std::vector<unsigned char> VkmMakeTga(int w, int h, const std::vector<unsigned>& rgb,
                                             const std::vector<unsigned char>* alpha = nullptr)
{
    std::vector<unsigned char> t(18, 0);
    t[2] = 2;
    t[12] = (unsigned char)(w & 0xFF);
    t[13] = (unsigned char)(w >> 8);
    t[14] = (unsigned char)(h & 0xFF);
    t[15] = (unsigned char)(h >> 8);
    t[16] = alpha ? 32 : 24;
    t[17] = alpha ? 8 : 0;
    for (int ky = 0; ky < h; ++ky)
        for (int x = 0; x < w; ++x)
        {
            // File rows run from the bottom up: with w = 3 and h = 2, ky = 0 writes pixels 3 to 5,
            // then ky = 1 writes 0 to 2.
            size_t i = (size_t)(h - 1 - ky) * w + x;
            unsigned c = rgb[i];
            // TGA stores blue, green, red, so 0x030201 is written as 3, 2, 1.
            t.push_back((unsigned char)(c >> 16));
            t.push_back((unsigned char)(c >> 8));
            t.push_back((unsigned char)c);
            if (alpha)
                t.push_back((*alpha)[i]);
        }
    return t;
}
