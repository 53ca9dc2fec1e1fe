// Fuzz target: an archive image opened as the main archive and as an overlay, and
// every item read, loaded and looked up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekRez/VekRez.h"

namespace
{

void Touch(CRezMgr& m, CRezDir* d, const std::string& path, int depth)
{
    if (depth > 80)
        abort(); // deeper than the reader may go
    for (CRezTyp* t = d->GetFirstType(); t; t = d->GetNextType(t))
    {
        char ext[5];
        CRezMgr::TypeToStr(t->GetType(), ext);
        for (CRezItm* i = d->GetFirstItem(t); i; i = d->GetNextItem(i))
        {
            uint8_t buf[97];
            while (i->Read(buf, sizeof(buf)) > 0)
            {
            }
            i->Read(buf, 13, (int64_t)i->GetSize() - 5);
            i->GetChar();
            uint8_t* p = static_cast<uint8_t*>(i->Load());
            if (p && i->GetSize())
                buf[0] = p[i->GetSize() - 1];
            i->UnLoad();
            m.GetRezFromDosPath((path + i->GetName() + "." + ext).c_str());
        }
    }
    for (CRezDir* s = d->GetFirstSubDir(); s; s = d->GetNextSubDir(s))
        Touch(m, s, path + s->GetDirName() + "/", depth + 1);
}

void TouchAll(CRezMgr& m)
{
    if (!m.GetRootDir())
        return;
    Touch(m, m.GetRootDir(), "", 0);
    m.GetRootDir()->Load(true);
    Touch(m, m.GetRootDir(), "", 0);
    m.GetRootDir()->UnLoad(true);
    CVekRezWrapRezMgr rez(&m);
    for (const char* pattern : {"*/*.*", "A/*", "GAME/IMAGES/*.PNG", "A.PNG"})
    {
        void* data = nullptr;
        long size = -1;
        char* found = nullptr;
        if (rez.Get(pattern, &data, &size, &found, nullptr))
        {
            std::free(data);
            std::free(found);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // An exact-size copy, so that any read past the image shows.
    std::vector<uint8_t> image(data, data + size);
    const uint8_t* p = image.empty() ? nullptr : image.data();
    {
        CRezMgr m;
        if (p && m.OpenFromMemory(p, (uint32_t)size))
        {
            TouchAll(m);
            m.OpenAdditionalFromMemory(p, (uint32_t)size, true);
            TouchAll(m);
        }
    }
    {
        // The same bytes as an overlay of an empty archive, kept and replaced.
        static uint8_t s_empty[168] = {13};
        s_empty[63] = 10;
        s_empty[126] = 26;
        s_empty[127] = 1;
        CRezMgr m;
        if (p && m.OpenFromMemory(s_empty, sizeof(s_empty)))
        {
            m.OpenAdditionalFromMemory(p, (uint32_t)size, false);
            m.OpenAdditionalFromMemory(p, (uint32_t)size, true);
            TouchAll(m);
        }
    }
    return 0;
}
