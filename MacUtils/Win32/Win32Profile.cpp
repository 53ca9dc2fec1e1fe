#include "MacUtils/Win32/Win32.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/PlatPrefs.h"

namespace
{

// Nesting depth of SetProfileSavesDeferred(TRUE).
int s_deferSaves = 0;

// "section:key" in a 64-byte buffer: false when either is missing or the
// joined form needs more than 63 characters.
bool MakeKey(LPCSTR section, LPCSTR key, char (&out)[PROFILE_KEY_SIZE])
{
    if (!section || !key)
        return false;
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
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    while (IsBlank(*end))
        end++;
    if (*end)
        return false;
    *out = static_cast<int>(v);
    return true;
}

// Writes the store; a failure is said on the error stream, once until the
// reason changes or a write succeeds.
BOOL Sync()
{
    static std::string s_sSaid;
    if (plat::PrefsSync())
    {
        s_sSaid.clear();
        return TRUE;
    }
    std::string why = plat::PrefsWriteError();
    if (why != s_sSaid)
    {
        s_sSaid = why;
        std::fprintf(stderr, "%s: Unable to store the settings: %s\n", PLAT_APP_FOLDER,
                     why.c_str());
    }
    return FALSE;
}

DWORD CopyCut(LPSTR out, DWORD size, const char* text)
{
    size_t n = text ? std::strlen(text) : 0;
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
    if (MakeKey(section, key, name) && plat::PrefsGet(name, &text) && text.size() < size)
        return CopyCut(out, size, text.c_str());
    return CopyCut(out, size, def);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file)
{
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

void SetProfileSavesDeferred(BOOL defer)
{
    if (defer)
        s_deferSaves++;
    else if (s_deferSaves > 0)
        s_deferSaves--;
}
