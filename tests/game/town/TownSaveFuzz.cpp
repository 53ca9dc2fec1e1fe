// The town's save records: the first byte picks the record kind (0 building,
// 1 job, 2 player, 3 statistics, 4 plot 0 of a town, 5 the town, 6 the timed
// events; 7, the mail deck, is the play library's: MailRecFuzz.cpp), the rest
// is the record. A record that loads saves again and loads to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/town/EventMgr.h"
#include "game/town/GameStats.h"
#include "game/town/House.h"
#include "game/town/HouseJob.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"

template <typename T>
static void RoundTrip(const uint8_t* data, size_t size, size_t nRecord)
{
    std::vector<unsigned char> rec(nRecord, 0);
    std::memcpy(rec.data(), data, size < nRecord ? size : nRecord);
    T a;
    if (a.Load(rec.data()) != rec.data() + nRecord)
        return;
    std::vector<unsigned char> saved(nRecord), again(nRecord);
    if (a.Save(saved.data()) != saved.data() + nRecord)
        std::abort();
    T b;
    if (b.Load(saved.data()) != saved.data() + nRecord || b.Save(again.data()) == nullptr ||
        saved != again)
        std::abort();
}

static void RoundTripPlot(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> rec(MAPPLOT_RECORD_SIZE, 0);
    std::memcpy(rec.data(), data, size < rec.size() ? size : rec.size());
    CMapPlot a;
    if (a.Load(rec.data(), 0, true) != rec.data() + rec.size())
        return;
    std::vector<unsigned char> saved(rec.size()), again(rec.size());
    CMapPlot b;
    if (a.Save(saved.data()) != saved.data() + saved.size() ||
        b.Load(saved.data(), 0, true) != saved.data() + saved.size() ||
        b.Save(again.data()) == nullptr || saved != again)
        std::abort();
}

static void RoundTripTown(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> rec(MAPMGR_RECORD_SIZE, 0);
    std::memcpy(rec.data(), data, size < rec.size() ? size : rec.size());
    if (g_MapMgr.Load(rec.data()) != rec.data() + rec.size())
        return;
    // The loaded town runs a frame's update and answers its queries.
    g_MapMgr.Update();
    g_MapMgr.CalculateNeighborhoodAppeal();
    std::vector<unsigned char> saved(rec.size()), again(rec.size());
    if (g_MapMgr.Save(saved.data()) != saved.data() + saved.size() ||
        g_MapMgr.Load(saved.data()) != saved.data() + saved.size() ||
        g_MapMgr.Save(again.data()) == nullptr || saved != again)
        std::abort();
    g_MapMgr.Term();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    switch (data[0])
    {
    case 0: RoundTrip<CHouse>(data + 1, size - 1, HOUSE_RECORD_SIZE); break;
    case 1: RoundTrip<CHouseJob>(data + 1, size - 1, HOUSEJOB_RECORD_SIZE); break;
    case 2: RoundTrip<CPlayer>(data + 1, size - 1, PLAYER_RECORD_SIZE); break;
    case 3: RoundTrip<CGameStats>(data + 1, size - 1, GAMESTATS_RECORD_SIZE); break;
    case 4: RoundTripPlot(data + 1, size - 1); break;
    case 5: RoundTripTown(data + 1, size - 1); break;
    case 6: RoundTrip<CEventMgr>(data + 1, size - 1, EVENTMGR_RECORD_SIZE); break;
    default: break;
    }
    return 0;
}
