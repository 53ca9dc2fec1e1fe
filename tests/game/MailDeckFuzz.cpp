// The mail deck from bytes: a first byte 0 reads the rest as a mail file,
// anything else as a deck record. A deck that loads saves, loads again and
// saves the same bytes; draws and the walk stay inside the deck.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game/MailMgr.h"
#include "lib/VekInfo/VekInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    auto pDeck = std::make_unique<CMailMgr>();
    const unsigned char* p = data + 1;
    const unsigned char* pEnd = data + size;
    if (data[0] == 0)
    {
        CVekInfo info;
        if (!info.LoadFromBuf(reinterpret_cast<const char*>(p), (long)(size - 1)))
            return 0;
        pDeck->InitFromVekInfo(info);
    }
    else if (!pDeck->Load(p, pEnd))
        return 0;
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
