// The mail file reader from bytes: the deck it gives saves, loads again and
// saves the same bytes; draws and the walk stay inside the deck.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game/play/MailMgr.h"
#include "lib/VekInfo/VekInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CVekInfo info;
    if (!info.LoadFromBuf(reinterpret_cast<const char*>(data), (long)size))
        return 0;
    auto pDeck = std::make_unique<CMailMgr>();
    pDeck->InitFromVekInfo(info);
    std::vector<unsigned char> saved(pDeck->GetRecordSize()), resaved(saved.size());
    if (pDeck->Save(saved.data()) != saved.data() + saved.size())
        std::abort();
    auto pAgain = std::make_unique<CMailMgr>();
    if (pAgain->Load(saved.data(), saved.data() + saved.size()) != saved.data() + saved.size() ||
        pAgain->Save(resaved.data()) != resaved.data() + resaved.size() || saved != resaved)
        std::abort();
    for (int nKind = 0; nKind < 3; nKind++)
        pDeck->GetRandomUnusedCardItemForLevel(3, nKind);
    pDeck->GetTriggeredItemForLevel(3);
    while (pDeck->GetNextItem())
    {
    }
    return 0;
}
