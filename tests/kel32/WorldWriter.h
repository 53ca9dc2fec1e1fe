// Writes small world files for the tests: the 1524-byte header, the plane
// records, their tile maps, image-set names and object records, and the
// trop table; the data behind the header optionally compressed.
#pragma once

#include "platform/PlatBytes.h"

#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

namespace keltest
{

// One object record as a test describes it. The defaults give an object with id 1 at the origin
// without names or logic.
struct ObjectSpec
{
    unsigned id = 1;
    int x = 0, y = 0, z = 0;
    int image = -1;
    unsigned objectFlags = 0, drawFlags = 0;
    int logicData0 = 0;
    int hitRect[4] = {0, 0, 0, 0};
    int speedX = 0, speedY = 0;
    unsigned hitType = 0;
    int moveResX = 0, moveResY = 0;
    std::string name, logic, set, ani;

    // Builds 284 fixed bytes of little-endian numbers followed by the four strings. Fields without
    // a member here stay zero.
    std::vector<unsigned char> Bytes() const
    {
        std::vector<unsigned char> r(284, 0);
        auto put = [&](int at, unsigned v) { plat::SetLe32(r.data() + at, v); };
        put(0, id);
        put(4, (unsigned)name.size());
        put(8, (unsigned)logic.size());
        put(12, (unsigned)set.size());
        put(16, (unsigned)ani.size());
        put(20, (unsigned)x);
        put(24, (unsigned)y);
        put(28, (unsigned)z);
        put(32, (unsigned)image);
        put(40, objectFlags);
        put(44, drawFlags);
        put(48, (unsigned)logicData0);
        for (int i = 0; i < 4; ++i)
            put(92 + 4 * i, (unsigned)hitRect[i]);
        put(220, (unsigned)speedX);
        put(224, (unsigned)speedY);
        put(268, hitType);
        put(276, (unsigned)moveResX);
        put(280, (unsigned)moveResY);
        // The strings have no terminating zeros and are told apart only by the lengths at 4 to 16,
        // so this order must match the order of those lengths.
        for (const std::string* s : {&name, &logic, &set, &ani})
            r.insert(r.end(), s->begin(), s->end());
        return r;
    }
};

// One plane with its map and objects. The sets string is written as raw bytes and numSets as
// given, so several names need zeros between them and the count has to be set by hand.
struct PlaneSpec
{
    unsigned flags = 0;
    std::string name = "plane";
    int tileW = 16, tileH = 16, wide = 4, high = 4;
    int startX = 0, startY = 0, percentX = 100, percentY = 100;
    int fill = 0;
    std::string sets;
    unsigned numSets = 0;
    std::vector<unsigned> map;
    std::vector<ObjectSpec> objects;
    int z = 0;
};

// One entry of the trop table: outer applies outside the rectangle, inner within it, edges
// included. By default the rectangle fills a 16 x 16 tile.
struct TropSpec
{
    unsigned type = 2;
    int w = 16, h = 16;
    unsigned outer = 0, inner = 1;
    int rect[4] = {0, 0, 15, 15};
};

struct WorldSpec
{
    unsigned flags = 0;
    std::string name = "world";
    int startX = 0, startY = 0;
    int worldValue = 0;
    std::vector<PlaneSpec> planes;
    std::vector<TropSpec> trops;
};

// The world file; compressed sets the flag and deflates the data.
inline std::vector<unsigned char> WriteWorld(const WorldSpec& w, bool compressed = false)
{
    const size_t h = 1524;
    std::vector<unsigned char> f(h, 0);
    // Asks for f.data() at each call because f grows further down and its bytes may move; a
    // pointer kept from here would go stale.
    auto put = [&](size_t at, unsigned v) { plat::SetLe32(f.data() + at, v); };
    put(0, (unsigned)h);
    put(8, w.flags | (compressed ? 2u : 0u));
    // At most 63 characters are copied, so a zero from the initial fill ends the name.
    std::memcpy(f.data() + 16, w.name.c_str(), std::min<size_t>(w.name.size(), 63));
    put(720, (unsigned)w.startX);
    put(724, (unsigned)w.startY);
    put(732, (unsigned)w.planes.size());
    put(736, (unsigned)h);
    put(748, (unsigned)w.worldValue);
    // Room for all plane records is made before any data is appended. Maps, names and objects then
    // follow the whole table, and their offsets, counted from the start of the uncompressed file,
    // are simply f.size() at that moment.
    f.resize(h + 160 * w.planes.size(), 0);
    for (size_t i = 0; i < w.planes.size(); ++i)
    {
        const PlaneSpec& p = w.planes[i];
        const size_t at = h + 160 * i;
        put(at, 160);
        put(at + 8, p.flags);
        std::memcpy(f.data() + at + 16, p.name.c_str(), std::min<size_t>(p.name.size(), 63));
        const int nums[] = {p.tileW,  p.tileH,    p.wide,     p.high, p.startX,
                            p.startY, p.percentX, p.percentY, p.fill};
        // Nine numbers at 88 to 120, which is why the next field starts at 124.
        for (int k = 0; k < 9; ++k)
            put(at + 88 + 4 * k, (unsigned)nums[k]);
        put(at + 124, p.numSets);
        put(at + 128, (unsigned)p.objects.size());
        put(at + 144, (unsigned)p.z);
        std::vector<unsigned> map = p.map;
        // The map gets exactly wide x high cells: a short one is padded with 0xFFFFFFFF and a long
        // one is cut.
        map.resize((size_t)p.wide * p.high, 0xFFFFFFFFu);
        put(at + 132, (unsigned)f.size());
        for (unsigned v : map)
            plat::AppendLe32(f, v);
        put(at + 136, (unsigned)f.size());
        f.insert(f.end(), p.sets.begin(), p.sets.end());
        f.push_back(0);
        // Without objects the offset at 140 stays 0; the trop table's offset at 740 is treated the
        // same way.
        if (!p.objects.empty())
        {
            put(at + 140, (unsigned)f.size());
            for (const ObjectSpec& o : p.objects)
            {
                std::vector<unsigned char> r = o.Bytes();
                f.insert(f.end(), r.begin(), r.end());
            }
        }
    }
    if (!w.trops.empty())
    {
        put(740, (unsigned)f.size());
        size_t at = f.size();
        // The table starts with 32 bytes, of which only the count at 8 is set, followed by ten
        // 4-byte words for each trop.
        f.resize(at + 32, 0);
        put(at + 8, (unsigned)w.trops.size());
        for (const TropSpec& t : w.trops)
        {
            const unsigned words[] = {t.type,
                                      0,
                                      (unsigned)t.w,
                                      (unsigned)t.h,
                                      t.outer,
                                      t.inner,
                                      (unsigned)t.rect[0],
                                      (unsigned)t.rect[1],
                                      (unsigned)t.rect[2],
                                      (unsigned)t.rect[3]};
            for (unsigned v : words)
                plat::AppendLe32(f, v);
        }
    }
    // The length before compression, without the header. It has to be stored before the header is
    // copied into the compressed file.
    put(744, (unsigned)(f.size() - h));
    if (!compressed)
        return f;
    // The bound is the most that compress can need. The call replaces n with the real length, and
    // the buffer is then cut to it; the header itself stays uncompressed.
    uLongf n = compressBound(f.size() - h);
    std::vector<unsigned char> out(h + n);
    std::memcpy(out.data(), f.data(), h);
    compress(out.data() + h, &n, f.data() + h, f.size() - h);
    out.resize(h + n);
    return out;
}

} // namespace keltest
