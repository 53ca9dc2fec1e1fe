// tvtool data check: opens the archives as the program does, loads the
// information files in the start-up order, and checks every needs table.
#include "tools/tvtool/data/DataBuild.h"
#include "tools/tvtool/data/DataNeeds.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "kel32/AniMgr.h"
#include "kel32/libs/DSndMgr/DSndMgr.h"
#include "kel32/libs/rezmgr/RezDataDir.h"
#include "kel32/libs/rezmgr/RezDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekOggVorbis/VekOggVorbis.h"
#include "lib/VekRez/VekRez.h"
#include "tools/tvtool/data/DataArchives.h"
#include "tools/tvtool/data/DataRecord.h"

namespace fs = std::filesystem;

namespace datagen
{

namespace
{

std::map<std::string, NeedTable>& Tables()
{
    static std::map<std::string, NeedTable> s_tables;
    return s_tables;
}

bool IsImageType(uint32_t type)
{
    for (const char* ext : {"BMP", "PCX", "RID", "PID", "JPG", "PNG", "JP2", "TGA", "VKM"})
        if (type == CRezMgr::StrToType(ext))
            return true;
    return false;
}

bool IsSoundType(uint32_t type)
{
    return type == CRezMgr::StrToType("WAV") || type == CRezMgr::StrToType("OGG");
}

std::string Join(const std::string& prefix, const char* name)
{
    return prefix.empty() ? std::string(name) : prefix + "_" + name;
}

// Image sets as the image manager names them: sub-folders first, then the
// folder's own pictures into the set named by the prefix.
void AddImageSets(CRezDir* dir, const std::string& prefix,
                  std::map<std::string, std::set<int>>& sets)
{
    for (CRezDir* d = dir->GetFirstSubDir(); d; d = dir->GetNextSubDir(d))
        AddImageSets(d, Join(prefix, d->GetDirName()), sets);
    for (CRezTyp* t = dir->GetFirstType(); t; t = dir->GetNextType(t))
        if (IsImageType(t->GetType()))
            for (CRezItm* i = dir->GetFirstItem(t); i; i = dir->GetNextItem(i))
                sets[prefix].insert(FrameNumber(i->GetName()));
}

// Sounds as the sound manager names them, with their items.
void AddSounds(CRezDir* dir, const std::string& prefix, std::set<std::string>& sounds,
               std::map<std::string, CRezItm*>* items)
{
    for (CRezDir* d = dir->GetFirstSubDir(); d; d = dir->GetNextSubDir(d))
        AddSounds(d, Join(prefix, d->GetDirName()), sounds, items);
    for (CRezTyp* t = dir->GetFirstType(); t; t = dir->GetNextType(t))
        if (IsSoundType(t->GetType()))
            for (CRezItm* i = dir->GetFirstItem(t); i; i = dir->GetNextItem(i))
            {
                sounds.insert(Join(prefix, i->GetName()));
                (*items)[Join(prefix, i->GetName())] = i;
            }
}

// What the ear meets of a sound: its length, its peak and its loudness (the
// mean power of its loudest 400 ms), both in dB of full scale.
struct Level
{
    double ms = 0, peak = -200, loud = -200;
};

bool Measure(CRezItm* item, Level* out)
{
    const unsigned char* data = static_cast<const unsigned char*>(item->Load());
    if (!data)
        return false;
    const unsigned long size = (unsigned long)item->GetSize();
    WAVEFORMATEX format{};
    const unsigned char* samples = nullptr;
    unsigned char* owned = nullptr;
    unsigned long bytes = 0;
    bool ok;
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0)
    {
        WAVEFORMATEX* f = nullptr;
        ok = VekDecodeOggFromMemToMem(data, size, &f, &owned, &bytes, VEKOGG_NEVER_HALVE, 0) ==
             VEKOGG_OK;
        if (ok)
        {
            format = *f;
            std::free(f);
            samples = owned;
        }
    }
    else
        ok = CDirectSoundMgr::GetWaveData(data, size, &format, &samples, &bytes) != 0;
    ok = ok && format.wBitsPerSample == 16 && format.nChannels == 1 && format.nSamplesPerSec > 0;
    if (ok)
    {
        const size_t n = bytes / 2;
        std::vector<double> power(n);
        double peak = 0;
        for (size_t i = 0; i < n; ++i)
        {
            const double v = (int16_t)(samples[2 * i] | samples[2 * i + 1] << 8) / 32768.0;
            peak = std::max(peak, std::fabs(v));
            power[i] = v * v;
        }
        const size_t window = std::min(n, (size_t)(format.nSamplesPerSec * 2 / 5));
        double sum = 0, best = 0;
        for (size_t i = 0; i < n; ++i)
        {
            sum += power[i];
            if (i >= window)
                sum -= power[i - window];
            best = std::max(best, sum);
        }
        out->ms = 1000.0 * n / format.nSamplesPerSec;
        out->peak = 20 * std::log10(std::max(peak, 1e-10));
        out->loud = 10 * std::log10(std::max(best / std::max<size_t>(window, 1), 1e-20));
    }
    std::free(owned);
    item->UnLoad();
    return ok;
}

// Every sound sits with the others: not clipped, neither whispering nor
// shouting; an effect lasts a few seconds at most, a music track a minute at
// least. The sounds that do not are printed; their count.
size_t CheckLevels(const std::map<std::string, CRezItm*>& items)
{
    size_t bad = 0;
    for (const auto& it : items)
    {
        const bool music = it.first.rfind("MUSIC_", 0) == 0;
        const bool loop = music || it.first.rfind("AMBIENTS_", 0) == 0;
        Level l;
        const char* why = nullptr;
        if (!Measure(it.second, &l))
            why = "cannot be decoded";
        else if (l.peak > -0.5)
            why = "clips";
        else if (l.loud < -26 || l.loud > -12)
            why = "is too quiet or too loud";
        else if (music && l.ms < 60000)
            why = "is a music track shorter than a minute";
        else if (!loop && l.ms > 6000)
            why = "is an effect longer than six seconds";
        if (!why)
            continue;
        std::printf("level %s %s: peak %.1f dB, loudness %.1f dB, %.0f ms\n", it.first.c_str(), why,
                    l.peak, l.loud, l.ms);
        ++bad;
    }
    return bad;
}

// "FILE [TYPE] PARAM" or "[TYPE] PARAM".
bool SplitInfo(const std::string& name, std::string* file, std::string* type, std::string* param)
{
    size_t open = name.find('['), close = name.find(']');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    *file = open ? name.substr(0, name.find_last_not_of(' ', open - 1) + 1) : std::string();
    *type = name.substr(open + 1, close - open - 1);
    *param = name.substr(name.find_first_not_of(' ', close + 1));
    return !type->empty() && !param->empty();
}

struct Loaded
{
    CRezMgr rez;
    CVekInfo* info = nullptr;
    std::map<std::string, CVekInfo> loose; // loose files of the data folder, by name
    std::map<std::string, CVekInfo> items; // information-file items of the archive, by path
    CVekText fonts;
    std::map<std::string, std::set<int>> sets;
    std::set<std::string> sounds;
    // Animation programs as the game registers them, those that load.
    CAniMgr anis{nullptr, 0, 0};
    std::string dataDir;
};

CVekInfo& Loose(Loaded& l, const std::string& file)
{
    auto it = l.loose.find(file);
    if (it == l.loose.end())
    {
        it = l.loose
                 .emplace(std::piecewise_construct, std::forward_as_tuple(file),
                          std::forward_as_tuple())
                 .first;
        it->second.LoadFromFile((l.dataDir + file).c_str());
    }
    return it->second;
}

CVekInfo& Item(Loaded& l, const std::string& path)
{
    auto it = l.items.find(path);
    if (it != l.items.end())
        return it->second;
    CVekInfo& info = l.items[path];
    CRezItm* item = l.rez.GetRezFromDosPath(path.c_str());
    const char* data = item ? static_cast<const char*>(item->Load()) : nullptr;
    if (data)
    {
        info.LoadFromBuf(data, (long)item->GetSize());
        item->UnLoad();
    }
    return info;
}

// Returns the frames missing (all of them as -1 when the need is unmet as a whole).
bool Met(Loaded& l, const Need& n, std::vector<int>& missingFrames)
{
    const std::string kind = n.kind, name = n.name;
    if (kind == "image")
    {
        auto it = l.sets.find(name);
        if (it == l.sets.end())
            return false;
        for (int f = n.first; f <= n.last; ++f)
            if (!it->second.count(f))
                missingFrames.push_back(f);
        return missingFrames.empty();
    }
    if (kind == "folder")
    {
        CRezDir* dir = l.rez.GetDirFromPath(n.name);
        std::set<int> frames;
        for (CRezTyp* t = dir ? dir->GetFirstType() : nullptr; t; t = dir->GetNextType(t))
            if (IsImageType(t->GetType()))
                for (CRezItm* i = dir->GetFirstItem(t); i; i = dir->GetNextItem(i))
                    frames.insert(FrameNumber(i->GetName()));
        if (frames.empty())
            return false;
        for (int f = n.first; f <= n.last; ++f)
            if (!frames.count(f))
                missingFrames.push_back(f);
        return missingFrames.empty();
    }
    if (kind == "sound")
        return l.sounds.count(name) != 0;
    if (kind == "ani")
        return l.anis.GetAni(n.name) != nullptr;
    if (kind == "screen")
    {
        size_t slash = name.find('/');
        CRezDir* dir = slash == std::string::npos
                           ? nullptr
                           : l.rez.GetDirFromPath(name.substr(0, slash).c_str());
        std::string item = "SCREENS\\" + name.substr(slash + 1);
        for (const char* ext : {"PCX", "JPG", "PNG", "JP2", "VKM"})
            if (dir && dir->GetRezFromPath(item.c_str(), CRezMgr::StrToType(ext)))
                return true;
        return false;
    }
    if (kind == "text")
        return l.info->GetVal("string", "ID", n.name, "val", nullptr, true) != nullptr;
    if (kind == "font")
        return l.fonts.GetFont(n.name) != nullptr;
    if (kind == "item")
        return l.rez.GetRezFromDosPath(n.name) != nullptr;
    if (kind == "talk")
    {
        // "FILE [TOPIC]": a topic has its first line.
        size_t open = name.find('['), close = name.rfind(']');
        if (!open || open == std::string::npos || close == std::string::npos || close < open + 2)
            return false;
        std::string file = name.substr(0, name.find_last_not_of(' ', open - 1) + 1);
        std::string topic = name.substr(open + 1, close - open - 1);
        return Item(l, file).GetVal(topic.c_str(), nullptr, nullptr, "text1", nullptr, true) !=
               nullptr;
    }
    if (kind == "music")
        return l.rez.GetRezFromPath(n.name, CRezMgr::StrToType("WAV")) ||
               l.rez.GetRezFromPath(n.name, CRezMgr::StrToType("OGG"));
    if (kind == "info")
    {
        std::string file, type, param;
        if (!SplitInfo(name, &file, &type, &param))
            return false;
        CVekInfo& store = file.empty() ? *l.info : Loose(l, file);
        return store.GetVal(type.c_str(), nullptr, nullptr, param.c_str(), nullptr, true) !=
               nullptr;
    }
    return false;
}

} // namespace

NeedsRegistrar::NeedsRegistrar(const char* capability, const Need* needs, size_t count)
{
    Tables()[capability] = NeedTable{capability, needs, count};
}

BuiltNeedsRegistrar::BuiltNeedsRegistrar(const char* capability, void (*pfnBuild)(NeedBuilder& add))
{
    static std::deque<NeedBuilder> s_built;
    s_built.emplace_back();
    pfnBuild(s_built.back());
    (void)NeedsRegistrar(capability, s_built.back().Needs().data(), s_built.back().Needs().size());
}

const NeedTable* NeedTables(size_t* count)
{
    static std::vector<NeedTable> s_list;
    s_list.clear();
    for (auto& t : Tables())
        s_list.push_back(t.second);
    *count = s_list.size();
    return s_list.data();
}

int Check(const ArchiveOptions& o)
{
    Loaded l;
    if (!OpenArchives(l.rez, o, &l.dataDir))
        return 1;
    ProgramConfig config(l.rez, l.dataDir);
    l.info = &config.Info();
    l.fonts.Init(l.info, &g_VekRezWrapRezMgr, nullptr, true);
    CRezDir* root = l.rez.GetRootDir();
    std::map<std::string, CRezItm*> levels;
    std::set<std::string> tracks;
    for (CRezDir* top = root->GetFirstSubDir(); top; top = root->GetNextSubDir(top))
    {
        if (CRezDir* images = top->GetDir("IMAGES"))
            AddImageSets(images, top->GetDirName(), l.sets);
        if (CRezDir* sounds = top->GetDir("SOUNDS"))
            AddSounds(sounds, top->GetDirName(), l.sounds, &levels);
        if (!std::strcmp(top->GetDirName(), "MUSIC") || !std::strcmp(top->GetDirName(), "AMBIENTS"))
            AddSounds(top, top->GetDirName(), tracks, &levels);
        if (CRezDir* anis = top->GetDir("ANIS"))
            l.anis.AddAnis(anis, top->GetDirName(), "_");
    }

    size_t tables = 0, count = 0, missing = 0;
    const NeedTable* t = NeedTables(&tables);
    for (size_t i = 0; i < tables; ++i)
        for (size_t k = 0; k < t[i].count; ++k)
        {
            const Need& n = t[i].needs[k];
            std::vector<int> frames;
            ++count;
            if (Met(l, n, frames))
                continue;
            if (frames.empty())
            {
                std::printf("missing %s %s\n", n.kind, n.name);
                ++missing;
            }
            for (int f : frames)
            {
                std::printf("missing %s %s %d\n", n.kind, n.name, f);
                ++missing;
            }
        }
    missing += CheckLevels(levels);
    if (missing)
        return 1;
    std::printf("ok %zu\n", count);
    return 0;
}

} // namespace datagen
