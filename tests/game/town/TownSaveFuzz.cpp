// The town's save records: the first byte picks the record kind (0 building,
// 1 job, 2 player, 3 statistics, 4 plot 0 of a town, 5 the town, 6 the timed
// events, 7 the mail deck), the rest is the record. A record that loads saves again and loads
// to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "game/play/MailMgr.h"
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

// The mail deck's record has its own length; a refused one leaves the deck
// as it was.
static void RoundTripMail(const uint8_t* data, size_t size)
{
    auto pDeck = std::make_unique<CMailMgr>();
    std::vector<unsigned char> before(pDeck->GetRecordSize());
    pDeck->Save(before.data());
    const unsigned char* pEnd = data + size;
    const unsigned char* p = pDeck->Load(data, pEnd);
    if (!p)
    {
        std::vector<unsigned char> after(pDeck->GetRecordSize());
        if (pDeck->Save(after.data()) == nullptr || before != after)
            std::abort();
        return;
    }
    if (p > pEnd)
        std::abort();
    std::vector<unsigned char> saved(pDeck->GetRecordSize()), again(saved.size());
    if (pDeck->Save(saved.data()) != saved.data() + saved.size() ||
        (size_t)(p - data) != saved.size() || std::memcmp(data, saved.data(), 8) != 0)
        std::abort();
    // Each card as read: its text up to its NUL (what follows saves as zeros),
    // its numbers. A trigger goal's record is the goal's own: the round trip
    // below checks it.
    size_t nAt = 8;
    for (int i = 0; i < pDeck->GetNumItems(); ++i)
    {
        unsigned char card[MAIL_ITEM_RECORD_SIZE];
        std::memcpy(card, data + nAt, sizeof(card));
        const size_t nLen = strnlen(reinterpret_cast<const char*>(card), MAIL_TEXT_SIZE);
        std::memset(card + nLen, 0, MAIL_TEXT_SIZE - nLen);
        if (std::memcmp(card, saved.data() + nAt, sizeof(card)) != 0)
            std::abort();
        nAt += pDeck->GetItem(i)->GetRecordSize();
    }
    auto pAgain = std::make_unique<CMailMgr>();
    if (pAgain->Load(saved.data(), saved.data() + saved.size()) != saved.data() + saved.size() ||
        pAgain->Save(again.data()) == nullptr || saved != again)
        std::abort();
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
    case 7: RoundTripMail(data + 1, size - 1); break;
    default: break;
    }
    return 0;
}
