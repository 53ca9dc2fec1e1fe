// An archive image the way the game opens it, for the fuzz target and the
// test that shows its seeds get that far: from memory and from a file (the
// reader the game uses), as the main archive and as an overlay, with every
// item read, loaded and looked up, directly and through the game's access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekRez/VekRez.h"

// How far one input got: items read from each reader.
struct RezFuzzResult
{
    int memoryItems = 0;
    int fileItems = 0;
};

// Every item below d read, loaded and looked up by its path; the count of items.
inline int RezFuzzTouch(CRezMgr& m, CRezDir* d, const std::string& path, int depth)
{
    if (depth > 80)
        abort(); // deeper than the reader may go
    int items = 0;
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
            ++items;
        }
    }
    for (CRezDir* s = d->GetFirstSubDir(); s; s = d->GetNextSubDir(s))
        items += RezFuzzTouch(m, s, path + s->GetDirName() + "/", depth + 1);
    return items;
}

inline int RezFuzzTouchAll(CRezMgr& m)
{
    if (!m.GetRootDir())
        return 0;
    int items = RezFuzzTouch(m, m.GetRootDir(), "", 0);
    m.GetRootDir()->Load(true);
    RezFuzzTouch(m, m.GetRootDir(), "", 0);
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
    return items;
}

// A file of this process that holds the input for the file reader.
inline const std::string& RezFuzzFile()
{
    static const std::string s_path = []
    {
        std::string p = (std::filesystem::temp_directory_path() /
                         ("rez_fuzz_" + std::to_string(getpid()) + ".rez"))
                            .string();
        static std::string s_remove = p;
        std::atexit([] { std::remove(s_remove.c_str()); });
        return p;
    }();
    return s_path;
}

inline RezFuzzResult RezFuzzRun(const uint8_t* data, size_t size)
{
    RezFuzzResult r;
    if (size > (1u << 20))
        return r;
    // An exact-size copy, so that any read past the image shows.
    std::vector<uint8_t> image(data, data + size);
    const uint8_t* p = image.empty() ? nullptr : image.data();
    {
        CRezMgr m;
        if (p && m.OpenFromMemory(p, (uint32_t)size))
        {
            r.memoryItems = RezFuzzTouchAll(m);
            m.OpenAdditionalFromMemory(p, (uint32_t)size, true);
            RezFuzzTouchAll(m);
        }
    }
    {
        // The file reader, as the main archive and as an overlay of itself.
        const std::string& path = RezFuzzFile();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        bool written = f && (size == 0 || std::fwrite(data, 1, size, f) == size);
        if (f)
            std::fclose(f);
        CRezMgr m;
        if (written && m.Open(path.c_str()))
        {
            r.fileItems = RezFuzzTouchAll(m);
            m.OpenAdditional(path.c_str(), false);
            RezFuzzTouchAll(m);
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
            RezFuzzTouchAll(m);
        }
    }
    return r;
}
