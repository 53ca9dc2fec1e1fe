/*
 * Turns manifest text into a flat list of records, reads typed values out of them and checks the
 * paths they name. The typed reads go through Find, which notes each name asked for, so Unread can
 * later point at a parameter nobody asked about; call it only after the reads are done. Failures
 * come back as false with the reason in err.
 */
#include "tools/tvtool/data/DataRecord.h"

#include <cctype>
#include <cstdlib>
#include <strings.h>

#include "lib/VekInfo/VekInfo.h"

namespace datagen
{

namespace
{

// The first range stops at '.', just before '/', so separators are refused here, as are '_' and
// the backslash.
bool IsNameChar(unsigned char c)
{
    return (c >= 0x20 && c <= 0x2E) || std::isdigit(c) || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

bool ParseInt(const std::string& s, int* out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    // strtol stops at the first character it can't use, so "12x" leaves end on the x and is
    // refused. The limits also catch values too large for a long, which strtol clamps, and keep
    // the cast to int exact.
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end || v < -1000000 || v > 1000000)
        return false;
    *out = (int)v;
    return true;
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part, so the
// result has at least one entry. CheckArchivePath relies on that when it takes the last part.
std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

} // namespace

const char* Record::Find(const char* name) const
{
    // Noted even when the parameter is absent. When a name is repeated, the first one wins. The
    // pointer returned belongs to params and lasts only while they stay unchanged.
    m_asked.push_back(name);
    for (auto& p : params)
        if (strcasecmp(p.first.c_str(), name) == 0)
            return p.second.c_str();
    return nullptr;
}

const char* Record::Unread() const
{
    for (auto& p : params)
    {
        bool asked = false;
        for (const std::string& a : m_asked)
            asked = asked || strcasecmp(a.c_str(), p.first.c_str()) == 0;
        if (!asked)
            return p.first.c_str();
    }
    return nullptr;
}

// The default stands in only for a missing parameter; one present but empty gives an empty text.
// def must not be null.
std::string Record::Str(const char* name, const char* def) const
{
    const char* v = Find(name);
    return v ? v : def;
}

// A missing parameter takes def without a range check, while one present but empty is an error. On
// failure *out keeps its old value.
bool Record::Int(const char* name, int def, int lo, int hi, int* out, std::string& err) const
{
    const char* v = Find(name);
    if (!v)
    {
        *out = def;
        return true;
    }
    int n = 0;
    if (!ParseInt(Trim(v), &n) || n < lo || n > hi)
    {
        err = std::string(name) + " must be a whole number from " + std::to_string(lo) + " to " +
              std::to_string(hi);
        return false;
    }
    *out = n;
    return true;
}

// A count of 0 accepts any length. A missing parameter succeeds with an empty list even when count
// is set, so callers must check the size before indexing.
bool Record::Ints(const char* name, size_t count, std::vector<int>* out, std::string& err) const
{
    out->clear();
    const char* v = Find(name);
    if (!v)
        return true;
    for (const std::string& part : Split(v, ','))
    {
        int n = 0;
        if (!ParseInt(Trim(part), &n))
        {
            err = std::string(name) + ": not a list of whole numbers";
            return false;
        }
        out->push_back(n);
    }
    if (count && out->size() != count)
    {
        err = std::string(name) + " takes " + std::to_string(count) + " numbers";
        return false;
    }
    return true;
}

bool Record::Rects(const char* name, std::vector<Rect>* out, std::string& err) const
{
    out->clear();
    const char* v = Find(name);
    if (!v || !*v)
        return true;
    for (const std::string& part : Split(v, ';'))
    {
        std::vector<int> n;
        Record one;
        // Each rectangle is wrapped in a record of its own so that Ints parses it and names the
        // parameter in its errors. As the parameter is present there, success means exactly four
        // numbers. A trailing ';' leaves an empty part, which fails.
        one.params.push_back({name, part});
        if (!one.Ints(name, 4, &n, err))
            return false;
        if (n[2] < n[0] || n[3] < n[1])
        {
            err =
                std::string(name) + ": a rectangle's right and bottom come after its left and top";
            return false;
        }
        out->push_back(Rect{n[0], n[1], n[2], n[3]});
    }
    return true;
}

std::string Record::Show() const
{
    std::string s = manifest + " record " + std::to_string(number) + ": [" + kind + "]";
    for (auto& p : params)
        s += " " + p.first + "=" + p.second;
    return s;
}

bool ReadManifest(const std::string& text, const std::string& name, std::vector<Record>* out,
                  std::string& err)
{
    CVekInfo info;
    if (text.empty() || !info.LoadFromBuf(text.c_str(), (long)text.size()) || !info.GetFirstType())
    {
        err = name + ": no records";
        return false;
    }
    // Runs on from 1 across all types rather than starting again for each, so a number picks out
    // one record of the manifest.
    int number = 0;
    for (CVekInfoType* t = info.GetFirstType(); t; t = t->Next())
        for (CVekInfoElem* e = t->GetFirstElem(); e; e = e->Next())
        {
            Record r;
            r.kind = t->GetTypeName();
            r.manifest = name;
            r.number = ++number;
            // Only names are trimmed; values keep their blanks, which Int and Ints strip when they
            // read and Str passes on.
            for (CVekInfoElemParam* p = e->GetFirstParam(); p; p = p->Next())
                r.params.push_back({Trim(p->GetName()), p->GetVal("")});
            out->push_back(r);
        }
    return true;
}

bool CheckArchivePath(const std::string& path, bool wantExtension, std::string& err)
{
    if (path.empty())
    {
        err = "no path";
        return false;
    }
    std::vector<std::string> parts = Split(path, '/');
    for (const std::string& part : parts)
    {
        // Catches a leading, trailing or doubled '/'.
        if (part.empty())
        {
            err = "empty part in " + path;
            return false;
        }
        for (unsigned char c : part)
            if (!IsNameChar(c))
            {
                err = std::string("'") + (char)c + "' in " + path +
                      " would split the archive name (names take blanks, \"!\" to \".\", digits "
                      "and letters)";
                return false;
            }
    }
    const std::string& last = parts.back();
    size_t dot = last.rfind('.');
    if (wantExtension)
    {
        std::string ext = dot == std::string::npos ? std::string() : last.substr(dot + 1);
        // A dot of 0 means nothing stands before the extension, as in ".png"; "a." fails for its
        // empty extension.
        if (dot == 0 || ext.empty() || ext.size() > 4)
        {
            err = path + " needs a name and an extension of 1 to 4 characters";
            return false;
        }
        for (unsigned char c : ext)
            if (!std::isalnum(c))
            {
                err = path + ": extensions take letters and digits";
                return false;
            }
    }
    return true;
}

bool CheckFrameName(const std::string& path, std::string& err)
{
    // Without a '/', rfind gives npos, and adding 1 wraps it to 0, so the whole path is the name.
    std::string name = path.substr(path.rfind('/') + 1);
    name = name.substr(0, name.rfind('.'));
    size_t digits = 0;
    while (digits < name.size() && std::isdigit((unsigned char)name[digits]))
        ++digits;
    // The extension is already off, so its digits don't count. "01b.png" passes, while "b01.png"
    // and "01b2.png" fail.
    if (digits == 0 || name.find_first_of("0123456789", digits) != std::string::npos)
    {
        err = path + ": a picture of an image set is named by its frame number first, with no "
                     "other digit (\"01.png\")";
        return false;
    }
    return true;
}

// Reads the first run of digits, so "01.png" gives 1; a name without digits gives 0.
int FrameNumber(const std::string& name)
{
    size_t i = name.find_first_of("0123456789");
    return i == std::string::npos ? 0 : std::atoi(name.c_str() + i);
}

} // namespace datagen
