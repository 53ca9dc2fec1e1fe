#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "cpp/UtilsValues.h"
#include "lib/VekStd/VekFormat.h"

// Profile texts of flags and numbers may be short or hold anything.
static void ReadProfileTexts(const std::string& text)
{
    bool flags[40];
    Utils_FillArrayWithBoolString(text.c_str(), flags, 40);
    int numbers[20];
    for (int width = 1; width <= 32; width += 7)
        Utils_FillArrayWithIntString(text.c_str(), numbers, 20, width);
}

// Texts from data are formats: any text, with any values, must format
// within its buffer or be refused with the empty text. The first byte picks
// the kinds of four values, the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    VekFmtArg args[4];
    const char* strings[] = {"town", "", "%s%n"};
    for (int i = 0; i < 4; ++i)
    {
        switch ((data[0] >> (2 * i)) & 3)
        {
        case 0: args[i] = VekFmtArgOf(-123456 * (i + 1)); break;
        case 1: args[i] = VekFmtArgOf((long long)INT64_MIN + i); break;
        case 2: args[i] = VekFmtArgOf(1e300 * i); break;
        default: args[i] = VekFmtArgOf(strings[i % 3]); break;
        }
    }
    ReadProfileTexts(text);
    char out[64];
    std::memset(out, 'x', sizeof(out));
    int n = Vek_FormatChecked(out, 40, text.c_str(), args, (int)(data[0] % 5));
    size_t len = std::strlen(out);
    if (len > 39 || out[40] != 'x' || (n < 0 && len != 0) || (n >= 0 && (size_t)n < len))
        __builtin_trap();
    return 0;
}
