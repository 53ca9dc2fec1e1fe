// tvtool data check: opens the archives as the program does, loads the
// information files in the start-up order, and checks every needs table.
#include "tools/tvtool/data/DataBuild.h"
#include "tools/tvtool/data/DataNeeds.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "kel32/AniMgr.h"
#include "kel32/libs/rezmgr/RezDataDir.h"
#include "kel32/libs/rezmgr/RezDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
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

// Sounds as the sound manager names them.
void AddSounds(CRezDir* dir, const std::string& prefix, std::set<std::string>& sounds)
{
    for (CRezDir* d = dir->GetFirstSubDir(); d; d = dir->GetNextSubDir(d))
        AddSounds(d, Join(prefix, d->GetDirName()), sounds);
    for (CRezTyp* t = dir->GetFirstType(); t; t = dir->GetNextType(t))
        if (IsSoundType(t->GetType()))
            for (CRezItm* i = dir->GetFirstItem(t); i; i = dir->GetNextItem(i))
                sounds.insert(Join(prefix, i->GetName()));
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
    for (CRezDir* top = root->GetFirstSubDir(); top; top = root->GetNextSubDir(top))
    {
        if (CRezDir* images = top->GetDir("IMAGES"))
            AddImageSets(images, top->GetDirName(), l.sets);
        if (CRezDir* sounds = top->GetDir("SOUNDS"))
            AddSounds(sounds, top->GetDirName(), l.sounds);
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
    if (missing)
        return 1;
    std::printf("ok %zu\n", count);
    return 0;
}

} // namespace datagen
