// tvtool data check: opens the archives as the program does, loads the
// information files in the start-up order, and checks every needs table.
#include "tools/tvtool/data/DataBuild.h"
#include "tools/tvtool/data/DataNeeds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>

#include "kel32/AniMgr.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "kel32/libs/DSndMgr/DSndMgr.h"
#include "kel32/libs/rezmgr/RezDataDir.h"
#include "kel32/libs/rezmgr/RezDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "game/town/HouseData.h"
#include "lib/VekOggVorbis/VekOggVorbis.h"
#include "lib/VekRez/VekRez.h"
#include "platform/imagekit/VekPicture.h"
#include "tools/tvtool/data/DataArchives.h"
#include "tools/tvtool/data/DataLook.h"
#include "tools/tvtool/data/DataPalette.h"
#include "tools/tvtool/data/DataRates.h"
#include "tools/tvtool/data/DataRecord.h"
#include "tools/tvtool/data/DataTalk.h"
#include "tools/tvtool/data/DataTowns.h"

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
                  std::map<std::string, std::set<int>>& sets,
                  std::map<std::string, std::map<int, CRezItm*>>& items)
{
    for (CRezDir* d = dir->GetFirstSubDir(); d; d = dir->GetNextSubDir(d))
        AddImageSets(d, Join(prefix, d->GetDirName()), sets, items);
    for (CRezTyp* t = dir->GetFirstType(); t; t = dir->GetNextType(t))
        if (IsImageType(t->GetType()))
            for (CRezItm* i = dir->GetFirstItem(t); i; i = dir->GetNextItem(i))
            {
                sets[prefix].insert(FrameNumber(i->GetName()));
                items[prefix][FrameNumber(i->GetName())] = i;
            }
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
// mean power of its loudest 400 ms), both in dB of full scale; its largest
// step from one sample to the next (a fraction of full scale), which a click
// shows as; and the share of its energy in the top octave, up to the
// file's Nyquist frequency (dB), where hiss and aliased partials show.
struct Level
{
    double ms = 0, peak = -200, loud = -200, step = 0, top = -200;
    unsigned long rate = 0; // samples a second
};

// In place, a fast Fourier transform of a block whose length m is a power of
// two; w[j] is e^(-2 pi i j / (2 m)) for j < m.
void Transform(std::vector<std::complex<double>>& a, const std::vector<std::complex<double>>& w)
{
    const size_t m = a.size();
    for (size_t i = 1, j = 0; i < m; ++i)
    {
        size_t bit = m >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= m; len <<= 1)
    {
        const size_t step = 2 * m / len;
        for (size_t i = 0; i < m; i += len)
            for (size_t k = 0; k < len / 2; ++k)
            {
                const std::complex<double> t = w[k * step], u = a[i + k], b = a[i + k + len / 2];
                const double vr = b.real() * t.real() - b.imag() * t.imag();
                const double vi = b.real() * t.imag() + b.imag() * t.real();
                a[i + k] = {u.real() + vr, u.imag() + vi};
                a[i + k + len / 2] = {u.real() - vr, u.imag() - vi};
            }
    }
}

// The top octave's share of the energy, in dB: blocks of 4096 samples under
// a Hann window, half overlapping, the last one padded with silence. A real
// block of n samples is transformed as n / 2 complex ones, its even samples
// the real parts, its odd ones the imaginary parts.
double TopOctave(const double* s, size_t size)
{
    const size_t n = 4096, m = n / 2;
    std::vector<double> window(n);
    for (size_t i = 0; i < n; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2 * M_PI * (double)i / n);
    std::vector<std::complex<double>> w(m);
    for (size_t j = 0; j < m; ++j)
        w[j] = std::polar(1.0, -2 * M_PI * (double)j / n);
    double top = 0, all = 1e-30;
    std::vector<std::complex<double>> z(m);
    for (size_t at = 0; at < size; at += n / 2)
    {
        for (size_t i = 0; i < n; i += 2)
            z[i / 2] = {at + i < size ? s[at + i] * window[i] : 0.0,
                        at + i + 1 < size ? s[at + i + 1] * window[i + 1] : 0.0};
        Transform(z, w);
        for (size_t k = 1; k < m; ++k)
        {
            // Bin k of the real block from bins k and m - k of the half-length one.
            const std::complex<double> zk = z[k], zc = std::conj(z[m - k]);
            const std::complex<double> even = 0.5 * (zk + zc), d = 0.5 * (zk - zc);
            const std::complex<double> odd{d.imag(), -d.real()}; // d / i
            const double xr = even.real() + w[k].real() * odd.real() - w[k].imag() * odd.imag();
            const double xi = even.imag() + w[k].real() * odd.imag() + w[k].imag() * odd.real();
            const double p = xr * xr + xi * xi;
            all += p;
            if (k >= n / 4)
                top += p;
        }
    }
    return 10 * std::log10(std::max(top / all, 1e-20));
}

// A sound's bytes and whether it loops, as a key of the measures' cache
// (64-bit FNV-1a).
uint64_t SoundKey(const unsigned char* data, unsigned long size, bool loop)
{
    uint64_t h = 14695981039346656037ull ^ (loop ? 1 : 0);
    for (unsigned long i = 0; i < size; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// The measures already taken, by key: a line each, "KEY OK MS PEAK LOUD
// STEP TOP RATE", the numbers exact (hexadecimal floating point).
struct LevelCache
{
    std::map<uint64_t, std::pair<bool, Level>> known;
    size_t added = 0;
};

void ReadLevelCache(const std::string& path, LevelCache* c)
{
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return;
    char line[512];
    while (std::fgets(line, sizeof line, f))
    {
        unsigned long long key = 0;
        int ok = 0;
        char ms[64], peak[64], loud[64], step[64], top[64];
        unsigned long rate = 0;
        if (std::sscanf(line, "%llx %d %63s %63s %63s %63s %63s %lu", &key, &ok, ms, peak, loud,
                        step, top, &rate) != 8)
            continue;
        Level l;
        l.ms = std::strtod(ms, nullptr);
        l.peak = std::strtod(peak, nullptr);
        l.loud = std::strtod(loud, nullptr);
        l.step = std::strtod(step, nullptr);
        l.top = std::strtod(top, nullptr);
        l.rate = rate;
        c->known[key] = {ok != 0, l};
    }
    std::fclose(f);
}

// Written whole beside the file, then renamed over it: checks side by side
// never read half a cache.
void WriteLevelCache(const std::string& path, const LevelCache& c)
{
    const std::string tmp = path + "." + std::to_string(std::random_device{}());
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f)
        return;
    for (const auto& it : c.known)
    {
        const Level& l = it.second.second;
        std::fprintf(f, "%016llx %d %a %a %a %a %a %lu\n", (unsigned long long)it.first,
                     it.second.first ? 1 : 0, l.ms, l.peak, l.loud, l.step, l.top, l.rate);
    }
    if (std::fclose(f) == 0)
        std::rename(tmp.c_str(), path.c_str());
    else
        std::remove(tmp.c_str());
}

// v: room for the samples, kept from one sound to the next.
bool Measure(const unsigned char* data, unsigned long size, bool loop, Level* out,
             std::vector<double>& v)
{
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
        if (v.size() < n)
            v.resize(n);
        double peak = 0;
        for (size_t i = 0; i < n; ++i)
        {
            v[i] = (int16_t)(samples[2 * i] | samples[2 * i + 1] << 8) / 32768.0;
            peak = std::max(peak, std::fabs(v[i]));
            if (i)
                out->step = std::max(out->step, std::fabs(v[i] - v[i - 1]));
        }
        // A loop runs from its end into its start; anything else starts
        // from silence and falls back to it.
        if (n && loop)
            out->step = std::max(out->step, std::fabs(v[0] - v[n - 1]));
        else if (n)
            out->step = std::max({out->step, std::fabs(v[0]), std::fabs(v[n - 1])});
        out->top = TopOctave(v.data(), n);
        const size_t window = std::min(n, (size_t)(format.nSamplesPerSec * 2 / 5));
        double sum = 0, best = 0;
        for (size_t i = 0; i < n; ++i)
        {
            sum += v[i] * v[i];
            if (i >= window)
                sum -= v[i - window] * v[i - window];
            best = std::max(best, sum);
        }
        out->rate = format.nSamplesPerSec;
        out->ms = 1000.0 * n / format.nSamplesPerSec;
        out->peak = 20 * std::log10(std::max(peak, 1e-10));
        out->loud = 10 * std::log10(std::max(best / std::max<size_t>(window, 1), 1e-20));
    }
    std::free(owned);
    return ok;
}

// The measures of an item, from the cache when its bytes were measured before.
bool Measure(CRezItm* item, bool loop, Level* out, std::vector<double>& v, LevelCache* cache)
{
    const unsigned char* data = static_cast<const unsigned char*>(item->Load());
    if (!data)
        return false;
    const unsigned long size = (unsigned long)item->GetSize();
    const uint64_t key = cache ? SoundKey(data, size, loop) : 0;
    const auto known = cache ? cache->known.find(key) : decltype(cache->known.end())();
    bool ok;
    if (cache && known != cache->known.end())
    {
        ok = known->second.first;
        *out = known->second.second;
    }
    else
    {
        ok = Measure(data, size, loop, out, v);
        if (cache)
        {
            cache->known[key] = {ok, *out};
            ++cache->added;
        }
    }
    item->UnLoad();
    return ok;
}

// Every sound sits with the others: one format (16-bit mono; music at half
// the rate of the rest), not clipped, neither whispering nor shouting; an
// effect lasts a few seconds at most, a music track a minute at least.
// Nothing clicks: no sample steps far from the one before (music, soft under
// everything, less than the effects), and nothing hisses or whistles in the
// top octave. The sounds that do not are printed; their count.
const unsigned long kMusicRate = 22050, kEffectRate = 44100; // samples a second
const double kMusicStep = 0.22, kEffectStep = 0.45;          // of full scale
const double kMusicTop = -40, kEffectTop = -30;              // dB of the whole

size_t CheckLevels(const std::map<std::string, CRezItm*>& items, const std::string& cachePath)
{
    size_t bad = 0;
    std::vector<double> samples;
    LevelCache cache;
    if (!cachePath.empty())
        ReadLevelCache(cachePath, &cache);
    for (const auto& it : items)
    {
        const bool music = it.first.rfind("MUSIC_", 0) == 0;
        const bool loop = music || it.first.rfind("AMBIENTS_", 0) == 0;
        Level l;
        const char* why = nullptr;
        if (!Measure(it.second, loop, &l, samples, cachePath.empty() ? nullptr : &cache))
            why = "cannot be decoded";
        else if (l.rate != (music ? kMusicRate : kEffectRate))
            why = music ? "is music not at 22050 Hz" : "is not at 44100 Hz";
        else if (l.peak > -0.5)
            why = "clips";
        else if (l.loud < -26 || l.loud > -12)
            why = "is too quiet or too loud";
        else if (music && l.ms < 60000)
            why = "is a music track shorter than a minute";
        else if (!loop && l.ms > 6000)
            why = "is an effect longer than six seconds";
        else if (l.step > (music ? kMusicStep : kEffectStep))
            why = "clicks";
        else if (l.top > (music ? kMusicTop : kEffectTop))
            why = "hisses in its top octave";
        if (!why)
            continue;
        std::printf("level %s %s: peak %.1f dB, loudness %.1f dB, %.0f ms, %lu Hz, step %.2f, "
                    "top octave %.1f dB\n",
                    it.first.c_str(), why, l.peak, l.loud, l.ms, l.rate, l.step, l.top);
        ++bad;
    }
    if (cache.added)
        WriteLevelCache(cachePath, cache);
    return bad;
}

// The archive path of an item, "DIR/DIR/NAME.TYPE".
std::string ItemPathOf(CRezDir* dir, CRezItm* item)
{
    char type[5];
    CRezMgr::TypeToStr(item->GetType(), type);
    std::string path = std::string(item->GetName()) + "." + type;
    for (CRezDir* d = dir; d && d->GetParentDir(); d = d->GetParentDir())
        path = std::string(d->GetDirName()) + "/" + path;
    return path;
}

// Whether a picture's bytes decode as the engine's loaders read its type.
bool PictureDecodes(CRezItm* item)
{
    const auto* data = static_cast<const unsigned char*>(item->Load());
    if (!data)
        return false;
    const size_t size = (size_t)item->GetSize();
    char ext[5];
    CRezMgr::TypeToStr(item->GetType(), ext);
    const std::string type = ext;
    bool ok = true;
    if (type == "PNG")
    {
        // A whole file with right checksums decodes; any other only a full
        // decode decides.
        VekPngShape shape;
        ok = VekPicture_ReadPngShape(data, size, shape) && shape.intact &&
             VekPicture_SizeOk(shape.width, shape.height);
        CVekPicture pic;
        ok = ok || DirectSurf_DecodePng(data, size, pic);
    }
    else if (type == "BMP" || type == "PCX" || type == "PID")
    {
        DDLoadedImage img{};
        ok = type == "BMP"   ? DDLoad_ParseBmp(data, size, &img)
             : type == "PCX" ? DDLoad_DecodePcx(data, size, true, &img)
                             : DDLoad_DecodePid(data, size, &img);
        DDLoadedImage_Free(&img);
    }
    else if (type == "JPG" || type == "JP2" || type == "TGA")
    {
        CVekPicture pic;
        ok = pic.Decode(data, size,
                        type == "JPG"   ? VEKPIC_FORMAT_JPG
                        : type == "JP2" ? VEKPIC_FORMAT_JP2
                                        : VEKPIC_FORMAT_TGA);
    }
    item->UnLoad();
    return ok;
}

// Items the engine passes by as damaged: a picture anywhere in the archive
// that does not decode, an animation program (anis: those that loaded, by
// name) that does not load; a sound that does not decode is a level finding.
// Each is printed; their count.
size_t CheckDamaged(CRezDir* dir, const std::string& prefix, const CAniMgr& anis)
{
    size_t bad = 0;
    for (CRezDir* d = dir->GetFirstSubDir(); d; d = dir->GetNextSubDir(d))
        bad += CheckDamaged(d, Join(prefix, d->GetDirName()), anis);
    // Below a top folder's ANIS folder, animations are named by their path
    // without it: TOP_ANIS_SUB holds TOP_SUB_NAME.
    const size_t top = prefix.find('_');
    const bool inAnis = top != std::string::npos && prefix.compare(top, 5, "_ANIS") == 0 &&
                        (prefix.size() == top + 5 || prefix[top + 5] == '_');
    for (CRezTyp* t = dir->GetFirstType(); t; t = dir->GetNextType(t))
    {
        const bool picture = IsImageType(t->GetType()) && t->GetType() != CRezMgr::StrToType("VKM");
        const bool ani = inAnis && t->GetType() == CRezMgr::StrToType("ANI");
        for (CRezItm* i = dir->GetFirstItem(t); i && (picture || ani); i = dir->GetNextItem(i))
        {
            std::string name = Join(prefix, i->GetName());
            if (ani)
                name.erase(top, 5);
            if (picture ? !PictureDecodes(i) : !anis.GetAni(name.c_str()))
            {
                std::printf("damaged %s\n", ItemPathOf(dir, i).c_str());
                ++bad;
            }
        }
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
    std::map<std::string, std::map<int, CRezItm*>> frames; // each set's pictures by frame
    std::set<std::string> sounds;
    // Animation programs as the game registers them, those that load.
    CAniMgr anis{nullptr, 0, 0};
    std::string dataDir;
    size_t pageFaults = 0;
    size_t footFaults = 0; // globe plots off the land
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

// Decodes an archive item as a PNG picture; false when it is none.
bool DecodePng(CRezItm* item, CVekPicture* pic)
{
    const auto* data = static_cast<const unsigned char*>(item->Load());
    const bool ok = data && pic->Decode(data, item->GetSize(), VEKPIC_FORMAT_PNG);
    item->UnLoad();
    return ok;
}

// A picture drawn over the town with alpha shows nothing at its corners.
bool CornersCutOut(CRezItm* item)
{
    CVekPicture pic;
    const bool ok = DecodePng(item, &pic);
    if (!ok || !pic.AlphaIsValid())
        return false;
    const int r = pic.GetWidth() - 1, b = pic.GetHeight() - 1;
    return pic.AlphaGet(0, 0) == 0 && pic.AlphaGet(r, 0) == 0 && pic.AlphaGet(0, b) == 0 &&
           pic.AlphaGet(r, b) == 0;
}

// What is wrong with a picture-book page, or "": a page fills the screen,
// leaves the button row (from y 690 down) plain, and carries body text: in
// some strip of 128 columns at least eight rows of ink, one above the other
// (a heading or a picture alone makes one or two).
std::string PageFault(CRezItm* item)
{
    CVekPicture pic;
    const bool ok = DecodePng(item, &pic);
    if (!ok)
        return "not a PNG picture";
    const int w = pic.GetWidth(), h = pic.GetHeight(), kButtonRow = 690;
    if (w != 1024 || h != 768)
        return "not 1024x768";
    auto lum = [&](int x, int y)
    {
        const uint32_t c = pic.GetPixelColor(x, h - 1 - y);
        return (int)(c & 255) * 3 + (int)((c >> 8) & 255) * 6 + (int)((c >> 16) & 255);
    };
    const int paper = lum(1, 1);
    auto ink = [&](int x, int y) { return std::abs(lum(x, y) - paper) > 600; };
    for (int y = kButtonRow; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ink(x, y))
                return "draws over the button row";
    int most = 0;
    for (int strip = 0; strip < w; strip += 128)
    {
        int rows = 0;
        bool inRow = false;
        for (int y = 0; y < kButtonRow; ++y)
        {
            bool any = false;
            for (int x = strip; x < strip + 128 && !any; ++x)
                any = ink(x, y);
            rows += any && !inRow;
            inRow = any;
        }
        most = std::max(most, rows);
    }
    return most < 8 ? "no body text" : "";
}

// A button's face shows a picture, not only a word: at least two colours
// besides the face's own (the colour most of its opaque pixels have) each
// fill a 4 x 4 square somewhere. A label's strokes, its shadow and the
// face's rim and shine are all thinner than that.
bool ShowsPicture(CRezItm* item)
{
    CVekPicture pic;
    const bool ok = DecodePng(item, &pic);
    if (!ok)
        return false;
    const int w = pic.GetWidth(), h = pic.GetHeight();
    // Transparent pixels count as one colour that is never a picture's.
    constexpr uint32_t kClear = 0xFF000000u;
    auto colour = [&pic](int x, int y)
    { return pic.AlphaGet(x, y) < 128 ? kClear : pic.GetPixelColor(x, y) & 0xFFFFFF; };
    std::map<uint32_t, int> counts;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ++counts[colour(x, y)];
    uint32_t face = kClear;
    int most = 0;
    for (const auto& c : counts)
        if (c.first != kClear && c.second > most)
        {
            most = c.second;
            face = c.first;
        }
    std::set<uint32_t> filled;
    for (int y = 0; y + 4 <= h; ++y)
        for (int x = 0; x + 4 <= w; ++x)
        {
            const uint32_t c = colour(x, y);
            bool solid = c != face && c != kClear && !filled.count(c);
            for (int k = 0; solid && k < 16; ++k)
                solid = colour(x + k % 4, y + k / 4) == c;
            if (solid)
                filled.insert(c);
        }
    return filled.size() >= 2;
}

// The pixels of a rectangle of one frame of an image set ("SET FRAME
// L,T,R,B", edges inclusive), red, green, blue; empty when the frame is
// missing or the rectangle leaves it.
std::vector<int> RegionPixels(Loaded& l, const std::string& where)
{
    char set[128] = {0};
    int frame = 0, left = 0, top = 0, right = 0, bottom = 0;
    if (std::sscanf(where.c_str(), " %127s %d %d,%d,%d,%d", set, &frame, &left, &top, &right,
                    &bottom) != 6)
        return {};
    auto it = l.frames.find(set);
    auto item = it == l.frames.end() ? decltype(it->second.end())() : it->second.find(frame);
    if (it == l.frames.end() || item == it->second.end())
        return {};
    const auto* data = static_cast<const unsigned char*>(item->second->Load());
    CVekPicture pic;
    const bool ok = data && pic.Decode(data, item->second->GetSize(), VEKPIC_FORMAT_PNG);
    item->second->UnLoad();
    if (!ok || left < 0 || top < 0 || right < left || bottom < top || right >= pic.GetWidth() ||
        bottom >= pic.GetHeight())
        return {};
    // The picture's rows are counted from the bottom.
    std::vector<int> px;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
        {
            const uint32_t c = pic.GetPixelColor(x, pic.GetHeight() - 1 - y);
            px.insert(px.end(), {(int)(c & 255), (int)(c >> 8 & 255), (int)(c >> 16 & 255)});
        }
    return px;
}

// A slider of the dialogs keeps no background: its bar (frame 2), drawn
// before its knob (frame 1), must hide the knob wherever it stood on a track
// of that length, so it is opaque and at least as high as the knob and as
// wide as the track and the knob.
bool SliderCovers(CRezDir* dir, int track)
{
    CVekPicture pics[2];
    for (int f = 1; f <= 2; ++f)
    {
        CRezItm* item = nullptr;
        for (CRezTyp* t = dir ? dir->GetFirstType() : nullptr; t && !item; t = dir->GetNextType(t))
            if (IsImageType(t->GetType()))
                for (CRezItm* i = dir->GetFirstItem(t); i && !item; i = dir->GetNextItem(i))
                    if (FrameNumber(i->GetName()) == f)
                        item = i;
        if (!item)
            return false;
        const auto* data = static_cast<const unsigned char*>(item->Load());
        const bool ok = data && pics[f - 1].Decode(data, item->GetSize(), VEKPIC_FORMAT_PNG);
        item->UnLoad();
        if (!ok)
            return false;
    }
    const CVekPicture &knob = pics[0], &bar = pics[1];
    if (bar.GetWidth() < track + knob.GetWidth() || bar.GetHeight() < knob.GetHeight())
        return false;
    for (int y = 0; y < bar.GetHeight(); ++y)
        for (int x = 0; x < bar.GetWidth(); ++x)
            if ((bar.AlphaIsValid() && bar.AlphaGet(x, y) != 255) ||
                (bar.GetPixelColor(x, y) & 0xFFFFFF) == 0xFF00FF)
                return false;
    return true;
}

// A screen whose ink (the pixels plainly unlike its top-left corner, not the
// faint grain of its ground) is centred across the picture within 4 pixels.
bool InkCentred(CRezItm* item, bool png)
{
    const auto* data = static_cast<const unsigned char*>(item->Load());
    CVekPicture pic;
    const bool ok =
        png && data && pic.Decode(data, item->GetSize(), VEKPIC_FORMAT_PNG) && pic.GetWidth() > 0;
    item->UnLoad();
    if (!ok)
        return false;
    const uint32_t back = pic.GetPixelColor(0, 0);
    auto unlike = [back](uint32_t c)
    {
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8)
            d += std::abs((int)(c >> shift & 0xFF) - (int)(back >> shift & 0xFF));
        return d > 60;
    };
    int left = pic.GetWidth(), right = -1;
    for (int y = 0; y < pic.GetHeight(); ++y)
        for (int x = 0; x < pic.GetWidth(); ++x)
            if (unlike(pic.GetPixelColor(x, y)))
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right >= left && std::abs(left + right - (pic.GetWidth() - 1)) <= 8;
}

// The ink of a picture (its pixels neither clear nor the cut-out colour):
// its box, top row 0, and how many of its pixels are plainly green (green
// well above red and blue) and plainly red. False when it cannot be read or
// has no ink.
struct Ink
{
    int left = 0, top = 0, right = -1, bottom = -1;
    int green = 0, red = 0;
    int width = 0, height = 0;
};

bool ReadInk(CRezItm* item, Ink* out)
{
    CVekPicture pic;
    const bool ok = DecodePng(item, &pic);
    if (!ok)
        return false;
    const int w = pic.GetWidth(), h = pic.GetHeight();
    Ink ink;
    ink.left = w;
    ink.top = h;
    ink.width = w;
    ink.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint32_t c = pic.GetPixelColor(x, y) & 0xFFFFFF;
            if ((pic.AlphaIsValid() && pic.AlphaGet(x, y) < 128) || c == 0xFF00FF)
                continue;
            // The picture's rows are counted from the bottom.
            const int row = h - 1 - y;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, row);
            ink.bottom = std::max(ink.bottom, row);
            const int r = (int)(c & 255), g = (int)(c >> 8 & 255), b = (int)(c >> 16 & 255);
            ink.green += g > r + 40 && g > b + 40;
            ink.red += r > g + 60 && r > b + 60;
        }
    *out = ink;
    return ink.right >= ink.left;
}

// A plate's ground whose channels lie closer than this reads as grey.
const int kPlateMinTint = 24;

// The commonest opaque colour of a picture: the ground a plate's texts
// stand on. False when it cannot be read or is all transparent.
bool ReadGround(CRezItm* item, Colour* out)
{
    CVekPicture pic;
    if (!DecodePng(item, &pic))
        return false;
    std::map<uint32_t, int> counts;
    for (int y = 0; y < pic.GetHeight(); ++y)
        for (int x = 0; x < pic.GetWidth(); ++x)
        {
            const uint32_t c = pic.GetPixelColor(x, y) & 0xFFFFFF;
            if ((!pic.AlphaIsValid() || pic.AlphaGet(x, y) >= 128) && c != 0xFF00FF)
                ++counts[c];
        }
    if (counts.empty())
        return false;
    const uint32_t c =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    *out = Colour{(uint8_t)(c & 255), (uint8_t)(c >> 8 & 255), (uint8_t)(c >> 16 & 255)};
    return true;
}

// The ink of one frame of a set; false when it is missing or blank.
bool FrameInk(Loaded& l, const std::string& set, int frame, Ink* out)
{
    auto it = l.frames.find(set);
    if (it == l.frames.end())
        return false;
    auto item = it->second.find(frame);
    return item != it->second.end() && ReadInk(item->second, out);
}

// A picture drawn centred at (x, y) over the ground picture stands on it with
// no face of its own: each pixel of its rim is opaque and within a few levels
// of the ground's pixel under it (a rim of another colour or of the
// transparent key shows a box, or a fringe round the letters).
bool StandsOnGround(CVekPicture& pic, CVekPicture& ground, int x, int y)
{
    const int w = pic.GetWidth(), h = pic.GetHeight(), gw = ground.GetWidth(),
              gh = ground.GetHeight();
    const int left = x - w / 2, top = y - h / 2;
    if (w < 1 || h < 1 || left < 0 || top < 0 || left + w > gw || top + h > gh)
        return false;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
        {
            if (row != 0 && row != h - 1 && col != 0 && col != w - 1)
                continue;
            // The pictures' rows are counted from the bottom.
            const int py = h - 1 - row;
            const uint32_t c = pic.GetPixelColor(col, py) & 0xFFFFFF;
            const uint32_t g = ground.GetPixelColor(left + col, gh - 1 - (top + row)) & 0xFFFFFF;
            if ((pic.AlphaIsValid() && pic.AlphaGet(col, py) < 128) || c == 0xFF00FF)
                return false;
            int diff = 0;
            for (int shift : {0, 8, 16})
                diff += std::abs((int)(c >> shift & 255) - (int)(g >> shift & 255));
            if (diff > 6)
                return false;
        }
    return true;
}

// How far a plot's ground must reach round its point: the pin's shadow and
// the marker's ring stand there.
const int kFootReach = 6;

// The plots of a globe file whose point is not on land in the globe
// picture: within kFootReach of it lies the shore (sand) or the sea (the
// colour of the picture's corner). Each is printed and counted; false when
// the file or the picture cannot be read.
bool PlotsOnLand(Loaded& l, const std::string& file, const std::string& set, int frame,
                 size_t* faults)
{
    CVekInfo& globe = Item(l, file);
    auto it = l.frames.find(set);
    auto item = it == l.frames.end() ? decltype(it->second.end())() : it->second.find(frame);
    CVekPicture pic;
    const int plots = globe.GetValInt("Plots", nullptr, nullptr, "NumPlots", 0, true);
    if (plots <= 0 || it == l.frames.end() || item == it->second.end() ||
        !DecodePng(item->second, &pic))
        return false;
    const int w = pic.GetWidth(), h = pic.GetHeight();
    // The picture's rows are counted from the bottom.
    auto at = [&](int x, int y) { return pic.GetPixelColor(x, h - 1 - y) & 0xFFFFFF; };
    auto near = [](uint32_t c, Colour k)
    {
        return std::abs((int)(c & 255) - k.r) + std::abs((int)(c >> 8 & 255) - k.g) +
                   std::abs((int)(c >> 16 & 255) - k.b) <
               40;
    };
    const uint32_t corner = at(0, 0);
    const Colour sea{(uint8_t)(corner & 255), (uint8_t)(corner >> 8 & 255),
                     (uint8_t)(corner >> 16 & 255)};
    const Colour shore = Pal("sand");
    for (int n = 1; n <= plots; ++n)
    {
        char rec[32];
        std::snprintf(rec, sizeof(rec), "Plot %d", n);
        const int x = globe.GetValInt(rec, nullptr, nullptr, "xMap", -1, true),
                  y = globe.GetValInt(rec, nullptr, nullptr, "yMap", -1, true);
        const char* what = nullptr;
        for (int dy = -kFootReach; dy <= kFootReach && !what; ++dy)
            for (int dx = -kFootReach; dx <= kFootReach && !what; ++dx)
            {
                const int px = x + dx, py = y + dy;
                if (dx * dx + dy * dy > kFootReach * kFootReach)
                    continue;
                if (px < 0 || py < 0 || px >= w || py >= h)
                    what = "off the picture";
                else if (near(at(px, py), sea))
                    what = "in the sea";
                else if (near(at(px, py), shore))
                    what = "on the shore";
            }
        if (what)
        {
            std::printf("foot %s plot %d at %d,%d: %s\n", file.c_str(), n, x, y, what);
            ++*faults;
        }
    }
    return true;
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
    if (kind == "face")
    {
        auto it = l.frames.find(name);
        if (it == l.frames.end())
            return false;
        for (int f = n.first; f <= n.last; ++f)
        {
            auto item = it->second.find(f);
            if (item == it->second.end() || !ShowsPicture(item->second))
                missingFrames.push_back(f);
        }
        return missingFrames.empty();
    }
    if (kind == "unlike")
    {
        // Pictures that must tell apart: each region whose pixels differ from
        // an earlier one's by less than 4 a channel on average, or that
        // cannot be read, is reported by its number (from 1).
        std::vector<std::vector<int>> seen;
        size_t at = 0;
        for (int k = 1; at <= name.size(); ++k)
        {
            size_t bar = name.find('|', at);
            if (bar == std::string::npos)
                bar = name.size();
            std::vector<int> px = RegionPixels(l, name.substr(at, bar - at));
            bool alike = px.empty();
            for (const auto& other : seen)
            {
                if (alike || other.size() != px.size())
                    continue;
                long diff = 0;
                for (size_t i = 0; i < px.size(); ++i)
                    diff += std::abs(px[i] - other[i]);
                alike = diff < 4L * (long)px.size();
            }
            if (alike)
                missingFrames.push_back(k);
            seen.push_back(std::move(px));
            at = bar + 1;
        }
        return missingFrames.empty();
    }
    if (kind == "number")
    {
        // A number's comma (frame 11) stands on the digits' line: its ink
        // reaches the foot of the 0's and lies below the 0's middle.
        Ink zero, comma;
        if (!FrameInk(l, name, 0, &zero) || !FrameInk(l, name, 11, &comma))
            return false;
        if (comma.bottom < zero.bottom - 1 || comma.top <= (zero.top + zero.bottom) / 2)
            missingFrames.push_back(11);
        return missingFrames.empty();
    }
    if (kind == "met")
    {
        // Frame `last` marks a goal met, frame `first` one not yet met: the
        // met mark is the green one, and the other is not green.
        Ink unmet, met;
        if (!FrameInk(l, name, n.first, &unmet) || !FrameInk(l, name, n.last, &met))
            return false;
        if (met.green <= met.red || met.green <= unmet.green)
            missingFrames.push_back(n.last);
        if (unmet.green > unmet.red && unmet.green > 0)
            missingFrames.push_back(n.first);
        return missingFrames.empty();
    }
    if (kind == "plate")
    {
        // A ground the game writes its white and cream texts on: it reads
        // 3:1 or better against cream, and is a colour, not a grey that
        // reads as a disabled control.
        auto it = l.frames.find(name);
        if (it == l.frames.end())
            return false;
        const Colour cream{255, 255, 224};
        for (int f = n.first; f <= n.last; ++f)
        {
            auto item = it->second.find(f);
            Colour c;
            if (item == it->second.end() || !ReadGround(item->second, &c) ||
                Contrast(cream, c) < 3.0 ||
                std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < kPlateMinTint)
                missingFrames.push_back(f);
        }
        return missingFrames.empty();
    }
    if (kind == "aloft")
    {
        // A marker lifted off its point: each frame's ink centred in it both
        // ways (within a pixel), as the game centres the frame on the point.
        for (int f = n.first; f <= n.last; ++f)
        {
            Ink ink;
            if (!FrameInk(l, name, f, &ink) || std::abs(ink.left + ink.right - ink.width + 1) > 2 ||
                std::abs(ink.top + ink.bottom - ink.height + 1) > 2)
                missingFrames.push_back(f);
        }
        return missingFrames.empty();
    }
    if (kind == "below")
    {
        // "SET Y LIMIT": each frame, centred at row Y, keeps its ink at or
        // below row LIMIT of the screen.
        char set[128];
        int y = 0, limit = 0;
        if (std::sscanf(n.name, "%127s %d %d", set, &y, &limit) != 3)
            return false;
        for (int f = n.first; f <= n.last; ++f)
        {
            Ink ink;
            if (!FrameInk(l, set, f, &ink) || y - ink.height / 2 + ink.top < limit)
                missingFrames.push_back(f);
        }
        return missingFrames.empty();
    }
    if (kind == "mark")
    {
        // "SET GROUNDSET X Y": each frame, centred at (X, Y) over frame 1 of
        // GROUNDSET, stands on that ground with no face of its own.
        char set[128], groundSet[128];
        int x = 0, y = 0;
        if (std::sscanf(n.name, "%127s %127s %d %d", set, groundSet, &x, &y) != 4)
            return false;
        auto it = l.frames.find(set), under = l.frames.find(groundSet);
        if (it == l.frames.end() || under == l.frames.end() || !under->second.count(1))
            return false;
        CVekPicture ground;
        if (!DecodePng(under->second[1], &ground))
            return false;
        for (int f = n.first; f <= n.last; ++f)
        {
            auto item = it->second.find(f);
            CVekPicture pic;
            if (item == it->second.end() || !DecodePng(item->second, &pic) ||
                !StandsOnGround(pic, ground, x, y))
                missingFrames.push_back(f);
        }
        return missingFrames.empty();
    }
    if (kind == "foot")
    {
        // "GLOBEFILE PINSET GLOBESET FRAME": the pins (frames first to last of
        // the archive folder PINSET) stand on their points' foot, as the game
        // rests a pin's lower edge on its plot's point; the plots on land.
        char file[128], pins[128], set[128];
        int frame = 0;
        if (std::sscanf(n.name, "%127s %127s %127s %d", file, pins, set, &frame) != 4)
            return false;
        CRezDir* dir = l.rez.GetDirFromPath(pins);
        for (int f = n.first; f <= n.last; ++f)
        {
            CRezItm* pin = nullptr;
            for (CRezTyp* t = dir ? dir->GetFirstType() : nullptr; t; t = dir->GetNextType(t))
                for (CRezItm* i = IsImageType(t->GetType()) ? dir->GetFirstItem(t) : nullptr; i;
                     i = dir->GetNextItem(i))
                    if (FrameNumber(i->GetName()) == f)
                        pin = i;
            Ink ink;
            if (!pin || !ReadInk(pin, &ink) || ink.bottom < ink.height - 3)
                missingFrames.push_back(f);
        }
        return PlotsOnLand(l, file, set, frame, &l.footFaults) && missingFrames.empty();
    }
    if (kind == "folder" || kind == "cutout" || kind == "page")
    {
        CRezDir* dir = l.rez.GetDirFromPath(n.name);
        std::set<int> frames, opaque;
        for (CRezTyp* t = dir ? dir->GetFirstType() : nullptr; t; t = dir->GetNextType(t))
            if (IsImageType(t->GetType()))
                for (CRezItm* i = dir->GetFirstItem(t); i; i = dir->GetNextItem(i))
                {
                    frames.insert(FrameNumber(i->GetName()));
                    if (kind == "cutout" && !CornersCutOut(i))
                        opaque.insert(FrameNumber(i->GetName()));
                    const std::string fault = kind == "page" ? PageFault(i) : std::string();
                    if (!fault.empty())
                    {
                        std::printf("page %s %d: %s\n", n.name, FrameNumber(i->GetName()),
                                    fault.c_str());
                        ++l.pageFaults;
                    }
                }
        if (frames.empty())
            return false;
        for (int f = n.first; f <= n.last; ++f)
            if (!frames.count(f) || opaque.count(f))
                missingFrames.push_back(f);
        return missingFrames.empty();
    }
    if (kind == "slider")
        return SliderCovers(l.rez.GetDirFromPath(n.name), n.first);
    if (kind == "sound")
        return l.sounds.count(name) != 0;
    if (kind == "ani")
        return l.anis.GetAni(n.name) != nullptr;
    if (kind == "screen" || kind == "centred")
    {
        size_t slash = name.find('/');
        CRezDir* dir = slash == std::string::npos
                           ? nullptr
                           : l.rez.GetDirFromPath(name.substr(0, slash).c_str());
        std::string item = "SCREENS\\" + name.substr(slash + 1);
        for (const char* ext : {"PCX", "JPG", "PNG", "JP2", "VKM"})
            if (CRezItm* i =
                    dir ? dir->GetRezFromPath(item.c_str(), CRezMgr::StrToType(ext)) : nullptr)
                return kind == "screen" || InkCentred(i, !strcmp(ext, "PNG"));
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

// One name per model. A building is named in a text by its model's name
// text (VIS_HOUSE_NAME_*, singular or plural): a word for a kind of dwelling
// that is no model's name is a mismatch, and so is a house's name (models 1
// to 6) written with other capitals; a shire plot's caption names the
// plot's model. Every text is read: the [string] texts and every value of
// every information file in the archive (talk files, mail, levels, plots).
class NameCheck
{
public:
    explicit NameCheck(Loaded& l)
    {
        for (int m = 1; m < HOUSEMODEL_NUM; ++m)
        {
            const HouseData_struct* p = HD_GetDataStructFromModel(m);
            for (const char* key : {p->szNameKey, p->szPluralKey})
            {
                const char* name = l.info->GetVal("string", "ID", key, "val", nullptr, true);
                if (!name || !*name)
                    continue;
                // The game keeps its built-in name for one too long: refuse it here.
                if (std::strlen(name) >= sizeof(p->szName))
                {
                    std::printf("mismatch name %s: \"%s\" is longer than a name's %zu letters\n",
                                key, name, sizeof(p->szName) - 1);
                    ++m_count;
                }
                m_names.push_back({name, m});
                if (m <= 6)
                    m_houses[Lower(name)] = name;
            }
        }
    }

    void Text(const std::string& where, const std::string& text)
    {
        // A text key or another name the program reads is no text.
        if (text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos)
            return;
        if (const char* note = NoteOfTheMaking(text))
        {
            std::printf("making %s: \"%s\" speaks of the making, not of the game\n", where.c_str(),
                        note);
            ++m_count;
        }
        if (const WrongWord* w = SaysWrongWord(text))
        {
            std::printf("words %s: \"%s\": %s\n", where.c_str(), w->pWords, w->pWhy);
            ++m_count;
        }
        for (size_t i = 0; i < text.size();)
        {
            if (!IsLetter(text[i]))
            {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < text.size() && IsLetter(text[j]))
                ++j;
            std::string word = text.substr(i, j - i), low = Lower(word);
            if (IsOtherName(low))
                Report(where, word + " (no model has this name)");
            auto h = m_houses.find(low);
            if (h != m_houses.end() && h->second != word)
                Report(where, word + " (the model's name is " + h->second + ")");
            i = j;
        }
    }

    // A caption shown over a plot of the model names that model.
    void Caption(const std::string& where, const std::string& text, int model)
    {
        bool own = false;
        for (const auto& n : m_names)
            if (Contains(text, n.first))
            {
                if (n.second == model)
                    own = true;
                else
                    Report(where, n.first + " (the plot's model is " + NameOf(model) + ")");
            }
        if (!own)
            Report(where,
                   "\"" + text + "\" (does not name the plot's model " + NameOf(model) + ")");
    }

    int Count() const { return m_count; }

private:
    static bool IsLetter(char c) { return std::isalpha((unsigned char)c) != 0; }
    static std::string Lower(std::string s)
    {
        for (char& c : s)
            c = (char)std::tolower((unsigned char)c);
        return s;
    }
    static bool IsOtherName(const std::string& low)
    {
        static const char* const kOther[] = {"rambler", "cottage", "townhouse", "manor",
                                             "villa",   "cabin",   "ranch",     "duplex",
                                             "condo",   "shack",   "homestead", "hut"};
        for (const char* o : kOther)
        {
            size_t n = std::strlen(o);
            if (low.compare(0, n, o) == 0 &&
                (low.size() == n || low.substr(n) == "s" || low.substr(n) == "es"))
                return true;
        }
        return false;
    }
    // Whole words, as written.
    static bool Contains(const std::string& text, const std::string& name)
    {
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
        {
            size_t end = at + name.size();
            if ((at == 0 || !IsLetter(text[at - 1])) &&
                (end == text.size() || !IsLetter(text[end])))
                return true;
        }
        return false;
    }
    std::string NameOf(int model) const
    {
        for (const auto& n : m_names)
            if (n.second == model)
                return n.first;
        return std::to_string(model);
    }
    void Report(const std::string& where, const std::string& what)
    {
        std::printf("mismatch name %s: %s\n", where.c_str(), what.c_str());
        ++m_count;
    }

    std::vector<std::pair<std::string, int>> m_names;
    std::map<std::string, std::string> m_houses;
    int m_count = 0;
};

std::string ItemPath(CRezDir* dir, CRezItm* item)
{
    std::string path = item->GetName();
    for (CRezDir* d = dir; d && d->GetParentDir(); d = d->GetParentDir())
        path = std::string(d->GetDirName()) + "/" + path;
    return path + ".VKF";
}

void CheckInfoItems(Loaded& l, NameCheck& names, CRezDir* dir)
{
    for (CRezDir* d = dir->GetFirstSubDir(); d; d = dir->GetNextSubDir(d))
        CheckInfoItems(l, names, d);
    CRezTyp* vkf = dir->GetFirstType();
    for (; vkf && vkf->GetType() != CRezMgr::StrToType("VKF"); vkf = dir->GetNextType(vkf))
    {
    }
    for (CRezItm* i = vkf ? dir->GetFirstItem(vkf) : nullptr; i; i = dir->GetNextItem(i))
    {
        const std::string path = ItemPath(dir, i);
        // The start-up information files are read as loaded, above.
        if (path.rfind("INFO/", 0) == 0)
            continue;
        CVekInfo info;
        const char* data = static_cast<const char*>(i->Load());
        if (!data)
            continue;
        info.LoadFromBuf(data, (long)i->GetSize());
        i->UnLoad();
        const bool plots = path.rfind("SHIRE/PLOTS/", 0) == 0;
        for (CVekInfoType* t = info.GetFirstType(); t; t = t->Next())
            for (CVekInfoElem* e = t->GetFirstElem(); e; e = e->Next())
            {
                const std::string where = path + " [" + t->GetTypeName() + "]";
                for (CVekInfoElemParam* p = e->GetFirstParam(); p; p = p->Next())
                    if (p->GetVal())
                        names.Text(where + " " + p->GetName(), p->GetVal());
                const char* key = e->GetVal("HoverMsg", nullptr);
                const char* caption =
                    key ? l.info->GetVal("string", "ID", key, "val", nullptr, true) : nullptr;
                if (plots && caption && std::strncmp(t->GetTypeName(), "Plot", 4) == 0)
                    names.Caption(where + " " + key, caption, e->GetValInt("Model", 0));
            }
    }
}

int CheckNames(Loaded& l)
{
    NameCheck names(l);
    if (CVekInfoType* strings = l.info->GetType("string"))
        for (CVekInfoElem* e = strings->GetFirstElem(); e; e = e->Next())
        {
            const char* id = e->GetVal("ID", "");
            const char* val = e->GetVal("val", nullptr);
            if (val)
                names.Text(std::string("text ") + id, val);
        }
    CheckInfoItems(l, names, l.rez.GetRootDir());
    return names.Count();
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
            AddImageSets(images, top->GetDirName(), l.sets, l.frames);
        if (CRezDir* sounds = top->GetDir("SOUNDS"))
            AddSounds(sounds, top->GetDirName(), l.sounds, &levels);
        if (!std::strcmp(top->GetDirName(), "MUSIC") || !std::strcmp(top->GetDirName(), "AMBIENTS"))
            AddSounds(top, top->GetDirName(), tracks, &levels);
        if (CRezDir* anis = top->GetDir("ANIS"))
            l.anis.AddAnis(anis, top->GetDirName(), "_");
    }
    const size_t damaged = CheckDamaged(root, "", l.anis);

    size_t tables = 0, count = 0, missing = 0;
    const NeedTable* t = NeedTables(&tables);
    // A need two tables share is said once.
    std::set<std::string> said;
    auto say = [&said, &missing](const std::string& line)
    {
        if (said.insert(line).second)
        {
            std::printf("%s\n", line.c_str());
            ++missing;
        }
    };
    for (size_t i = 0; i < tables; ++i)
        for (size_t k = 0; k < t[i].count; ++k)
        {
            const Need& n = t[i].needs[k];
            std::vector<int> frames;
            ++count;
            if (Met(l, n, frames))
                continue;
            const std::string what = std::string("missing ") + n.kind + " " + n.name;
            if (frames.empty())
                say(what);
            for (int f : frames)
                say(what + " " + std::to_string(f));
        }
    missing += damaged;
    missing += l.pageFaults;
    missing += l.footFaults;
    missing += CheckLevels(levels, o.soundCache);
    missing += CheckTowns(l.rez);
    missing += CheckRates(l.rez);
    missing += CheckTalk(l.rez, *l.info, l.fonts,
                         [&l](const char* set, CVekPicture& out)
                         {
                             auto it = l.frames.find(set ? set : "");
                             if (it == l.frames.end() || !it->second.count(0))
                                 return false;
                             return DecodePng(it->second.at(0), &out);
                         });
    if (CheckNames(l) || missing)
        return 1;
    std::printf("ok %zu\n", count);
    return 0;
}

} // namespace datagen
