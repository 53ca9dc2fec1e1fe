// The e-mail post's form value: ordinary addresses unchanged, the form's own
// characters and bytes outside printable ASCII percent-encoded, cut to fit
// without splitting an escape.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/core/Dialogs.h"

TEST(EncodeFormValue, Cases)
{
    struct Row
    {
        const char* in;
        size_t size;
        const char* out;
    };
    const Row rows[] = {
        {"me@here.example", 64, "me@here.example"},
        {"a&b=c@d.e", 64, "a%26b%3Dc@d.e"},
        {"x+y%z@d.e", 64, "x%2By%25z@d.e"},
        {"a b", 64, "a%20b"},
        {"\xC3\xA9@d.e", 64, "%C3%A9@d.e"},
        {"\x01\x7F", 64, "%01%7F"},
        {"", 64, ""},
        // Cut before an escape that would not fit with its terminator.
        {"ab&c", 5, "ab"},
        {"abcd", 3, "ab"},
    };
    for (const Row& r : rows)
    {
        char sz[64];
        std::memset(sz, 'Z', sizeof(sz));
        Dlg_EncodeFormValue(r.in, sz, r.size);
        EXPECT_EQ(std::string(sz), r.out) << r.in;
    }
    Dlg_EncodeFormValue(nullptr, nullptr, 0); // nothing to write: no crash
}
