// Builds archive images byte by byte, so tests can make any archive, sound or not.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/PlatBytes.h"
#include "tests/support/TempDir.h"
#include "tests/support/Files.h"

namespace reztest
{

// Overwrites four bytes in place, low byte first. The vector does not grow, so `at + 3` must
// already lie inside it. Tests use it to patch entries and headers once positions are known.
inline void Set32(std::vector<uint8_t>& v, size_t at, uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = (uint8_t)(n >> (8 * i));
}

// One directory block.
struct Block
{
    std::vector<uint8_t> b;
    // Tests patch entries by offset, so the field order matters: position at 4 and size at 8 in
    // both kinds of entry, the type code at 20 and the key count at 24 in an item. Values are
    // written as given, so a position may point anywhere.
    Block& Dir(const char* name, uint32_t pos, uint32_t size, uint32_t time = 0)
    {
        plat::AppendLe32(b, 1);
        plat::AppendLe32(b, pos);
        plat::AppendLe32(b, size);
        plat::AppendLe32(b, time);
        b.insert(b.end(), name, name + std::strlen(name) + 1);
        return *this;
    }
    // An item entry takes 28 fixed bytes, the name and the description with a zero each, and four
    // bytes per key; "LOGO" without description or keys takes 34.
    Block& Item(const char* name, const char* ext, uint32_t pos, uint32_t size, uint32_t keys = 0,
                const char* desc = "", uint32_t kind = 0)
    {
        plat::AppendLe32(b, kind);
        plat::AppendLe32(b, pos);
        plat::AppendLe32(b, size);
        plat::AppendLe32(b, 0);
        plat::AppendLe32(b, 7);
        plat::AppendLe32(b, CRezMgr::StrToType(ext));
        plat::AppendLe32(b, keys);
        b.insert(b.end(), name, name + std::strlen(name) + 1);
        b.insert(b.end(), desc, desc + std::strlen(desc) + 1);
        for (uint32_t i = 0; i < keys; ++i)
            plat::AppendLe32(b, i);
        return *this;
    }
    uint32_t Size() const { return (uint32_t)b.size(); }
};

// A 168-byte header.
inline std::vector<uint8_t> Header(uint32_t rootPos, uint32_t rootSize, uint32_t version = 1)
{
    // Fields stand at fixed byte offsets. The title fills bytes 64 to 123, padded with spaces. The
    // root size at 135 can be patched later, when the root block is built after the header.
    std::vector<uint8_t> h(REZ_HEADER_SIZE, 0);
    h[0] = 13;
    h[63] = 10;
    std::memset(h.data() + 64, ' ', 60);
    std::memcpy(h.data() + 64, "TEST TITLE", 10);
    h[126] = 26;
    Set32(h, 127, version);
    Set32(h, 131, rootPos);
    Set32(h, 135, rootSize);
    h[167] = 1;
    return h;
}

// An archive of one root block followed by data; positions in the block are
// given by the caller, so the data's offset is 168 + block size.
inline std::vector<uint8_t> Archive(const Block& root, const std::vector<uint8_t>& data = {})
{
    std::vector<uint8_t> a = Header(REZ_HEADER_SIZE, root.Size());
    a.insert(a.end(), root.b.begin(), root.b.end());
    a.insert(a.end(), data.begin(), data.end());
    return a;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

inline void WriteText(const std::string& path, const std::string& text)
{
    WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

using tvtest::TempDir;

// A tree laid out as an archive: each directory's block, then its items' data,
// then its sub-directories. Entries keep the order they were added in.
struct TreeDir
{
    struct Entry
    {
        std::string name, ext, data;
        TreeDir* dir = nullptr;
    };
    std::vector<Entry> entries;
    // Held by pointer so that a child stays at its address when the vector grows: callers keep the
    // references that Sub returns, and entries point at the children.
    std::vector<std::unique_ptr<TreeDir>> owned;

    // Returns the child, whereas Add returns the directory itself, so an Add chained after Sub
    // fills the child.
    TreeDir& Sub(const std::string& name)
    {
        owned.emplace_back(new TreeDir);
        entries.push_back({name, "", "", owned.back().get()});
        return *owned.back();
    }
    TreeDir& Add(const std::string& name, const std::string& ext, const std::string& data)
    {
        entries.push_back({name, ext, data, nullptr});
        return *this;
    }

    // Must agree byte for byte with what Block writes, since Emit reserves this much and copies
    // the block into it later; a smaller number would let the block run over the item data.
    uint32_t BlockSize() const
    {
        uint32_t n = 0;
        for (const Entry& e : entries)
            n += e.dir ? 16 + (uint32_t)e.name.size() + 1 : 28 + (uint32_t)e.name.size() + 2;
        return n;
    }
    // Appends this directory at the end of `out`, so the positions it notes are absolute in the
    // archive. Room for the block and the items' data is reserved first, the children are emitted
    // behind it, and the block is filled in last, when the positions are known.
    void Emit(std::vector<uint8_t>& out) const
    {
        uint32_t blockPos = (uint32_t)out.size();
        uint32_t pos = blockPos + BlockSize();
        std::vector<uint32_t> itemPos;
        for (const Entry& e : entries)
            if (!e.dir)
            {
                itemPos.push_back(pos);
                pos += (uint32_t)e.data.size();
            }
        out.resize(pos);
        // Sub-directories follow; their positions are known only once emitted.
        std::vector<std::pair<uint32_t, uint32_t>> subs;
        for (const Entry& e : entries)
            if (e.dir)
            {
                uint32_t at = (uint32_t)out.size();
                uint32_t size = e.dir->BlockSize();
                e.dir->Emit(out);
                // A child without entries has no block and is recorded as position 0, size 0.
                subs.push_back({size ? at : 0, size});
            }
        Block b;
        size_t i = 0, d = 0;
        for (const Entry& e : entries)
        {
            if (e.dir)
            {
                b.Dir(e.name.c_str(), subs[d].first, subs[d].second);
                ++d;
            }
            else
            {
                b.Item(e.name.c_str(), e.ext.c_str(), itemPos[i], (uint32_t)e.data.size());
                if (!e.data.empty())
                    std::memcpy(out.data() + itemPos[i], e.data.data(), e.data.size());
                ++i;
            }
        }
        if (!b.b.empty())
            std::memcpy(out.data() + blockPos, b.b.data(), b.b.size());
    }
    std::vector<uint8_t> Image() const
    {
        // Emit starts at the end of the header, byte 168, which is where the header says the root
        // block is.
        std::vector<uint8_t> out = Header(REZ_HEADER_SIZE, BlockSize());
        Emit(out);
        return out;
    }
};

// The item's bytes read through Read.
inline std::string ItemText(CRezItm* p)
{
    // A marker text lets a missing item show up as a failed comparison instead of a crash.
    if (!p)
        return "<none>";
    std::string s(p->GetSize(), '\0');
    uint32_t n = p->Read(&s[0], p->GetSize(), 0);
    s.resize(n);
    return s;
}

} // namespace reztest
