// The presentation's save records: the first byte picks the record (0 the
// ambient track, 1 to 3 the digit numbers of 32 bits, 64 bits and times, 4 a
// bitmap-font number),
// the rest is the record, cut or padded with zeros to its size. A record
// that loads saves what it read and loads again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/AmbientMgr.h"
#include "game/FontNum.h"
#include "game/SpriteNum.h"

namespace
{

void Ambient(const uint8_t* data, size_t size)
{
    unsigned char rec[AMBIENT_RECORD_SIZE] = {};
    std::memcpy(rec, data, size < sizeof(rec) ? size : sizeof(rec));
    CAmbientMgr mgr;
    unsigned char* pEnd = mgr.Load(rec);
    if (!pEnd)
        return;
    if (pEnd != rec + sizeof(rec))
        std::abort();
    std::string sPath = mgr.GetPath(), sName = mgr.GetName();
    if (sPath.size() > 63 || sName.size() > 63)
        std::abort();
    unsigned char saved[AMBIENT_RECORD_SIZE];
    if (mgr.Save(saved) != saved + sizeof(saved))
        std::abort();
    CAmbientMgr again;
    if (again.Load(saved) != saved + sizeof(saved) || sPath != again.GetPath() ||
        sName != again.GetName())
        std::abort();
}

// Without an engine no image set is found: the name saves as zeros.
template <class T, size_t N>
void Number(const uint8_t* data, size_t size)
{
    unsigned char rec[N] = {};
    std::memcpy(rec, data, size < N ? size : N);
    T num;
    unsigned char* pEnd = num.Load(rec);
    if (!pEnd)
        return;
    if (pEnd != rec + N || num.GetImageSet())
        std::abort();
    unsigned char saved[N], again[N];
    if (num.Save(saved) != saved + N)
        std::abort();
    T other;
    if (other.Load(saved) != saved + N || other.Save(again) != again + N ||
        std::memcmp(saved, again, N) != 0 || std::memcmp(saved, rec, N - 128) != 0)
        std::abort();
}

void FontNum(const uint8_t* data, size_t size)
{
    unsigned char rec[FONTNUM_RECORD_SIZE] = {};
    std::memcpy(rec, data, size < sizeof(rec) ? size : sizeof(rec));
    CFontNum num;
    if (num.Load(rec) != rec + sizeof(rec) || num.ExistEraseInfo())
        std::abort();
    unsigned char saved[FONTNUM_RECORD_SIZE];
    if (num.Save(saved) != saved + sizeof(saved) || std::memcmp(saved, rec, sizeof(rec)) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    switch (data[0])
    {
    case 0: Ambient(data + 1, size - 1); break;
    case 1: Number<CSpriteNum, 144>(data + 1, size - 1); break;
    case 2: Number<CSpriteNum64, 148>(data + 1, size - 1); break;
    case 3: Number<CSpriteTimeNum, 144>(data + 1, size - 1); break;
    case 4: FontNum(data + 1, size - 1); break;
    default: break;
    }
    return 0;
}
