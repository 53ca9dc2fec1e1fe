/*
 * Serves the Win32 profile calls from the plat:: preference store, so the same store answers
 * whatever file the caller names. Reads and writes first join section and key into one name; a
 * read that finds nothing usable falls back to the caller's default. A write changes the store and
 * then calls Sync, unless saves are deferred. Sync reports trouble on the error stream and to the
 * callback held in s_report.
 */
#include "MacUtils/Win32/Win32.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MacUtils/Win32/Win32ProfileReport.h"
#include "platform/PlatPrefs.h"

namespace
{

// Nesting depth of SetProfileSavesDeferred(TRUE).
int s_deferSaves = 0;
void (*s_report)(BOOL stored, const char* why) = nullptr;

// "section:key" in a 64-byte buffer: false when either is missing or the
// joined form needs more than 63 characters.
bool MakeKey(LPCSTR section, LPCSTR key, char (&out)[PROFILE_KEY_SIZE])
{
    if (!section || !key)
        return false;
    // snprintf returns the length the whole name needs, not what it wrote, so a cut name is
    // noticed and refused instead of matching some other key.
    int n = std::snprintf(out, sizeof(out), "%s:%s", section, key);
    return n >= 0 && n < PROFILE_KEY_SIZE;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A whole number, optionally surrounded by blanks; nothing else.
bool ParseInt(const std::string& text, int* out)
{
    const char* p = text.c_str();
    while (IsBlank(*p))
        p++;
    if (!*p)
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number fail.
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    // The value is parsed wider than int, so "3000000000" is read whole and then refused by the
    // range test. "12x" passes here and is refused below, where the rest must be blank.
    if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    while (IsBlank(*end))
        end++;
    if (*end)
        return false;
    *out = static_cast<int>(v);
    return true;
}

// Writes the store; a failure, or a copy not written beside a file that was,
// is said on the error stream, once until the reason changes or a write
// succeeds whole.
BOOL Sync()
{
    static std::string s_sSaid;
    BOOL stored = plat::PrefsSync() ? TRUE : FALSE;
    std::string why = stored ? plat::PrefsCopyError() : plat::PrefsWriteError();
    // An empty reason also clears s_sSaid, so the same failure is told again if it returns after a
    // whole success.
    if (why.empty() || why == s_sSaid)
    {
        s_sSaid = why;
        return stored;
    }
    s_sSaid = why;
    if (stored)
        std::fprintf(stderr, "%s: The settings are stored in %s, but not their copy: %s\n",
                     PLAT_APP_FOLDER, plat::PrefsFilePath().c_str(), why.c_str());
    else
        std::fprintf(stderr, "%s: Unable to store the settings: %s\n", PLAT_APP_FOLDER,
                     why.c_str());
    if (s_report)
        s_report(stored, why.c_str());
    return stored;
}

DWORD CopyCut(LPSTR out, DWORD size, const char* text)
{
    size_t n = text ? std::strlen(text) : 0;
    // The caller must pass a size of at least 1, since 0 - 1 would wrap to a huge limit. With size
    // 4, "abcdef" becomes "abc" and 3 is returned.
    if (n > size - 1)
        n = size - 1;
    if (n)
        std::memcpy(out, text, n);
    out[n] = 0;
    return static_cast<DWORD>(n);
}

} // namespace

int GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file)
{
    char name[PROFILE_KEY_SIZE];
    std::string text;
    int value = 0;
    if (!MakeKey(section, key, name) || !plat::PrefsGet(name, &text) || !ParseInt(text, &value))
        return def;
    return value;
}

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, DWORD size,
                              LPCSTR file)
{
    if (!out || size == 0)
        return 0;
    char name[PROFILE_KEY_SIZE];
    std::string text;
    // A stored value that does not fit is not cut: a buffer of 8 takes 7 characters, and a longer
    // value gives the default instead. Only the default may be shortened by CopyCut.
    if (MakeKey(section, key, name) && plat::PrefsGet(name, &text) && text.size() < size)
        return CopyCut(out, size, text.c_str());
    return CopyCut(out, size, def);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file)
{
    // Three nulls ask for a flush. While saves are deferred it answers TRUE without writing.
    if (!section && !key && !value)
        return s_deferSaves > 0 ? TRUE : Sync();
    char name[PROFILE_KEY_SIZE];
    if (!value || !MakeKey(section, key, name))
        return FALSE;
    if (!plat::PrefsSet(name, value))
        return FALSE;
    if (s_deferSaves)
        return TRUE;
    return Sync();
}

// Calls nest, and releasing the last one writes nothing itself: changes made meanwhile wait for
// the next write or an all-null flush. A release without a matching defer is ignored.
void SetProfileSavesDeferred(BOOL defer)
{
    if (defer)
        s_deferSaves++;
    else if (s_deferSaves > 0)
        s_deferSaves--;
}

void SetProfileStoreReport(void (*report)(BOOL stored, const char* why))
{
    s_report = report;
}
