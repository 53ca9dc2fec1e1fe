// The presentation's save records: the first byte picks the record (0 the
// ambient track), the rest is the record, cut or padded with zeros to its
// size. A record that loads saves the same names and loads again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/AmbientMgr.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    switch (data[0])
    {
    case 0: Ambient(data + 1, size - 1); break;
    default: break;
    }
    return 0;
}
