// The presentation's save records: the first byte picks the record (0 the
// ambient track, 1 to 3 the digit numbers of 32 bits, 64 bits and times, 4 a
// bitmap-font number, 5 the house image sets' theme, 6 the town picture, 7 a
// map decoration, 8 the appeal radius, 9 a plot's sprite group, 10 a
// digit-image number, 11 the seconds timer, 12 the mode manager, 13 the top
// bar),
// the rest is the record, cut or padded with zeros to its size. A record
// that loads saves what it read and loads again.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/play/AmbientMgr.h"
#include "game/presentation/FontNum.h"
#include "game/core/ModeMgr.h"
#include "game/presentation/PatNum.h"
#include "game/presentation/RadiusMgr.h"
#include "game/core/SecTimer.h"
#include "game/presentation/SpriteNum.h"
#include "game/play/TopBar.h"
#include "game/town/HouseSprites.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/MapDisplay.h"
#include "game/town/MapSprite.h"
#include "platform/PlatBytes.h"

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

// A record that loads saves the same bytes again (names compared up to
// their terminators: the bytes after carry no meaning).
template <class T, size_t N>
void Record(const uint8_t* data, size_t size, void (*check)(const T&, const unsigned char*))
{
    unsigned char rec[N] = {};
    std::memcpy(rec, data, size < N ? size : N);
    T obj;
    const unsigned char* pEnd = obj.Load(rec);
    if (!pEnd)
        return;
    if (pEnd != rec + N)
        std::abort();
    unsigned char saved[N], again[N];
    if (obj.Save(saved) != saved + N)
        std::abort();
    check(obj, rec);
    T other;
    if (other.Load(saved) != saved + N || other.Save(again) != again + N ||
        std::memcmp(saved, again, N) != 0)
        std::abort();
}

void CheckTheme(const CHouseImageMgr& mgr, const unsigned char* rec)
{
    const char* p = mgr.GetTheme();
    if (std::strlen(p) > 49)
        std::abort();
    for (size_t i = 0; p[i]; i++)
        if (p[i] != static_cast<char>(std::toupper(rec[i])))
            std::abort();
}

// Without an engine only a display never set up loads.
void CheckDisplay(const CMapDisplay& d, const unsigned char*)
{
    if (d.GetMapName()[0] || d.IsValid())
        std::abort();
}

void CheckSprite(const CMapSprite& s, const unsigned char* rec)
{
    if (s.IsAdded() || std::strcmp(s.m_szImage, reinterpret_cast<const char*>(rec + 12)) != 0 ||
        std::strcmp(s.m_szAni, reinterpret_cast<const char*>(rec + 140)) != 0)
        std::abort();
}

// Without a town no plot is found: the centre and touched plots save as
// none, and a count past 24 is refused.
void Radius(const uint8_t* data, size_t size)
{
    unsigned char rec[RADIUS_RECORD_MAX] = {};
    std::memcpy(rec, data, size < sizeof(rec) ? size : sizeof(rec));
    CRadiusMgr radius;
    const unsigned char* pEnd = radius.LoadRecord(rec, rec + sizeof(rec));
    const int nCount = static_cast<int>(plat::GetLe32(rec + 16));
    if (!pEnd)
    {
        if (nCount >= 0 && nCount <= RADIUS_MAX_TOUCHED)
            std::abort();
        return;
    }
    if (pEnd != rec + RADIUS_RECORD_HEAD + 4 * nCount || radius.IsActivated())
        std::abort();
    unsigned char saved[RADIUS_RECORD_MAX], again[RADIUS_RECORD_MAX];
    unsigned char* pSaved = radius.SaveRecord(saved, saved + sizeof(saved));
    if (pSaved != saved + (pEnd - rec))
        std::abort();
    CRadiusMgr other;
    if (other.LoadRecord(saved, pSaved) != pSaved ||
        other.Save(again) != again + (pSaved - saved) ||
        std::memcmp(saved, again, static_cast<size_t>(pSaved - saved)) != 0)
        std::abort();
}

void CheckGroup(const CHouseSprites& g, const unsigned char* rec)
{
    const int n = static_cast<int>(plat::GetLe32(rec));
    if (g.GetPlotIndex() != n || g.GetBrand(CHouseSprites::kJob))
        std::abort();
}

// A digit-image number that loads has a field of 0 to 32 and, without an
// engine, no set; its name saves as zeros.
void CheckPatNum(const CPatNum& n, const unsigned char* rec)
{
    const uint32_t digits = plat::GetLe32(rec + 20);
    if (digits > PATNUM_MAX_DIGITS || n.GetImageSet() || !std::memchr(rec + 48, 0, 128))
        std::abort();
}

void CheckSecTimer(const CSecTimer& t, const unsigned char*)
{
    if (t.GetSeconds() < 0 || t.GetFrameLimit() < 0 || t.GetCommand() < 0 || t.GetAccumulated() < 0)
        std::abort();
}

void CheckModeMgr(const CModeMgr& m, const unsigned char*)
{
    if (m.GetMode() != 0 && m.GetMode() != 1)
        std::abort();
}

// Without an engine the top bar makes no sprites.
void CheckTopBar(const CTopBar& t, const unsigned char*)
{
    if ((t.GetMode() != 0 && t.GetMode() != 1) || t.GetAppealNum() || t.GetTimeNum())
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
    case 5: Record<CHouseImageMgr, HOUSEIMAGE_RECORD_SIZE>(data + 1, size - 1, CheckTheme); break;
    case 6: Record<CMapDisplay, MAPDISPLAY_RECORD_SIZE>(data + 1, size - 1, CheckDisplay); break;
    case 7: Record<CMapSprite, MAPSPRITE_RECORD_SIZE>(data + 1, size - 1, CheckSprite); break;
    case 8: Radius(data + 1, size - 1); break;
    case 9: Record<CHouseSprites, HOUSESPRITES_RECORD_SIZE>(data + 1, size - 1, CheckGroup); break;
    case 10: Record<CPatNum, PATNUM_RECORD_SIZE>(data + 1, size - 1, CheckPatNum); break;
    case 11: Record<CSecTimer, SECTIMER_RECORD_SIZE>(data + 1, size - 1, CheckSecTimer); break;
    case 12: Record<CModeMgr, MODEMGR_RECORD_SIZE>(data + 1, size - 1, CheckModeMgr); break;
    case 13: Record<CTopBar, TOPBAR_RECORD_SIZE>(data + 1, size - 1, CheckTopBar); break;
    default: break;
    }
    return 0;
}
