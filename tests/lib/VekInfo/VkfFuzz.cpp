// Fuzz target: the information-file parser (plain and section parses), every
// lookup and getter over what it built, the dump, and the character table.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cpp/VekLog.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekStd/VekTranslate.h"
#include "lib/VekStd/VekUtf.h"

// Feeds the parsed names and values back in as lookup arguments, so odd bytes from the input reach
// the comparisons and the number readers, not only the parser.
static void Walk(CVekInfo& info)
{
    for (CVekInfoType* t = info.GetFirstType(); t; t = t->Next())
    {
        const char* name = t->GetTypeName();
        for (CVekInfoElem* e = t->GetFirstElem(); e; e = e->Next())
            for (CVekInfoElemParam* p = e->GetFirstParam(); p; p = p->Next())
            {
                // Uses the parameter as its own key, so the search for a record by name and value
                // runs as well as the keyless path of the getters below.
                info.GetVal(name, p->GetName(), p->GetVal(), p->GetName(), nullptr, true);
                info.GetValInt(name, nullptr, nullptr, p->GetName(), 0, true);
                info.GetValInt64(name, nullptr, nullptr, p->GetName(), 0, true);
                info.GetValUnsignedInt(name, nullptr, nullptr, p->GetName(), 0, true);
                info.GetValFloat(name, nullptr, nullptr, p->GetName(), 0, true);
                info.GetValDouble(name, nullptr, nullptr, p->GetName(), 0, true);
                info.GetValBool(name, p->GetName(), p->GetVal(), p->GetName(), false, false);
                int pos = 0;
                char word[16];
                // Ends only if successful calls move pos forward; a call that returned true
                // without doing so would show up as a hang. The 16-byte buffer makes longer words
                // take the cutting path.
                while (CVekInfo::GetWord(p->GetVal(), pos, word, sizeof(word)))
                    ;
                int l, tp, r, b;
                pos = 0;
                CVekInfo::GetRect(p->GetVal(), pos, l, tp, r, b, 0, 0, 1023, 767);
            }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The shift binds tighter than the comparison, so the limit is 1,048,576 bytes.
    if (size > 1 << 20)
        return 0;
    // A null pointer may come with an empty input, and it must not be handed to std::string or
    // read.
    if (!data)
        size = 0;
    std::string text(data ? reinterpret_cast<const char*>(data) : "", size);

    // The log formats every line into its copy buffer (no file).
    CVekLog log;
    log.Init(nullptr, false, true);

    CVekInfo plain;
    plain.SetLog(&log);
    plain.LoadFromBuf(text.data(), (long)text.size());
    Walk(plain);
    plain.DumpToLog();
    // Runs last on this store, since it overwrites the values that the walk and the dump read.
    plain.ReplaceCharsWithString(nullptr, nullptr, '_', "abc");

    // Section parses: the empty name and a name taken from the first line.
    CVekInfo empty, named;
    empty.LoadFromBuf(text.data(), (long)text.size(), "");
    size_t nl = text.find_first_of("\r\n");
    // Takes the text before the first line end, or eight characters if there is none. Going
    // through c_str() cuts it at a zero byte, as the name is passed on as a C string.
    std::string section = text.substr(0, nl == std::string::npos ? 8 : nl).c_str();
    named.SetLog(&log);
    named.LoadFromBuf(text.data(), (long)text.size(), section.c_str());
    Walk(named);
    log.Term();

    auto table = std::make_unique<CVekTranslateCharsToUniCode>();
    table->LoadTableFromBuf(text.data(), (long)text.size());

    // UTF conversions of the same bytes read as each encoding.
    uint16_t u16[64];
    uint32_t u32[64];
    char u8[128];
    // The parity of the input size picks the flag, so both settings are reached without spending
    // an input byte.
    int flags = (int)(size & 1);
    // The extra element stays zero and ends the text. For size 5 the vector has three units: two
    // hold the first four bytes, the odd byte is left out, and the third is the terminator.
    std::vector<uint16_t> w16(size / 2 + 1, 0);
    std::vector<uint32_t> w32(size / 4 + 1, 0);
    std::memcpy(w16.data(), text.data(), size / 2 * 2);
    std::memcpy(w32.data(), text.data(), size / 4 * 4);
    // The room is given in elements of the output array, not bytes: 64 for u16 and u32, 128 for
    // u8.
    VekConvertUTF8ToUTF16(text.c_str(), u16, 64, flags);
    VekConvertUTF8ToUTF32(text.c_str(), u32, 64, flags);
    VekConvertUTF16ToUTF8(w16.data(), u8, 128, flags);
    VekConvertUTF16ToUTF32(w16.data(), u32, 64, flags);
    VekConvertUTF32ToUTF8(w32.data(), u8, 128, flags);
    VekConvertUTF32ToUTF16(w32.data(), u16, 64, flags);
    return 0;
}
