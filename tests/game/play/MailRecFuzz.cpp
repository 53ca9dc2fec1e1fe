// The mail deck's record after a first byte, 7, its kind among the saved
// town's records (TownSaveFuzz.cpp; other kinds are left alone): a refused
// record leaves the deck as it was, one read saves and loads again to the
// same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "game/play/MailMgr.h"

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
    if (size >= 1 && data[0] == 7)
        RoundTripMail(data + 1, size - 1);
    return 0;
}
