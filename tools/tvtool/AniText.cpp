/*
 * Turns a binary animation program into text and back. AniDump reads the bytes from front to back
 * and writes a header line, then a name, a line for each command with its sound list, and a tail
 * for whatever is left. AniPack reads such lines, gathers everything in locals and writes the
 * bytes only when the whole text has parsed. Quote and Unquote are each other's reverse, and lines
 * that start with # are for the reader and skipped when packing.
 */
#include "tools/tvtool/AniText.h"

#include "kel32/Ani.h"
#include "platform/PlatBytes.h"

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace tvtool
{

namespace
{

// Bytes outside printable ASCII become \xNN, so the result stays on one line and zero bytes
// survive: the bytes 41 0A come out as "A\x0A".
void Quote(const unsigned char* p, size_t n, std::string& out)
{
    out += '"';
    for (size_t i = 0; i < n; ++i)
    {
        unsigned char c = p[i];
        if (c == '"' || c == '\\')
            out += '\\', out += (char)c;
        else if (c >= 0x20 && c < 0x7F)
            out += (char)c;
        else
        {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    out += '"';
}

void Line(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Line(std::string& out, const char* format, ...)
{
    char buf[256];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    out += buf;
}

// A quoted string at s[*i]; the position after it goes back in *i.
bool Unquote(const std::string& s, size_t* i, std::string* out)
{
    // Works on a copy, so *i moves only when the closing quote is found. On failure *out may hold
    // part of the text.
    size_t k = *i;
    if (k >= s.size() || s[k] != '"')
        return false;
    out->clear();
    for (++k; k < s.size(); ++k)
    {
        char c = s[k];
        if (c == '"')
        {
            *i = k + 1;
            return true;
        }
        if (c != '\\')
        {
            out->push_back(c);
            continue;
        }
        if (++k >= s.size())
            return false;
        // These are the escapes that Quote writes; others are refused, not kept as they are. The
        // check on k + 2 keeps both digits inside the line.
        if (s[k] == '"' || s[k] == '\\')
            out->push_back(s[k]);
        else if (s[k] == 'x' && k + 2 < s.size() && std::isxdigit((unsigned char)s[k + 1]) &&
                 std::isxdigit((unsigned char)s[k + 2]))
        {
            out->push_back((char)std::strtol(s.substr(k + 1, 2).c_str(), nullptr, 16));
            k += 2;
        }
        else
            return false;
    }
    return false;
}

// Base 0 lets the prefix decide, so 0x10 is 16 and 010 is 8. errno is cleared first because
// strtoll sets it on overflow but does not reset it on success.
bool Number(const std::string& word, long long lo, long long hi, long long* out)
{
    if (word.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(word.c_str(), &end, 0);
    if (errno || *end || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

} // namespace

// On failure *text keeps the lines decoded so far and err says why it stopped.
bool AniDump(const std::vector<unsigned char>& data, std::string* text, std::string& err)
{
    const unsigned char* p = data.data();
    size_t size = data.size();
    std::string& out = *text;
    out.clear();
    if (size < kAniHeaderSize)
    {
        err = "shorter than the 32-byte header";
        return false;
    }
    out += "header";
    for (int i = 0; i < 8; ++i)
    {
        // Words 3 and 4, the command count and the name's length, are printed in decimal, the
        // others in hex.
        uint32_t w = plat::GetLe32(p + 4 * i);
        if (i == 3)
            Line(out, " %d", (int32_t)w);
        else if (i == 4)
            Line(out, " %u", w);
        else
            Line(out, " 0x%08X", w);
    }
    out += '\n';
    uint32_t nameLength = plat::GetLe32(p + 16);
    int32_t count = (int32_t)plat::GetLe32(p + 12);
    // Compared by subtraction, which cannot wrap since size is at least the header's. It also
    // keeps pos within size, so the later size - pos cannot wrap either.
    if (nameLength > size - kAniHeaderSize)
    {
        err = "the name runs past the end";
        return false;
    }
    size_t pos = kAniHeaderSize;
    if (nameLength > 0)
    {
        out += "name ";
        Quote(p + pos, nameLength, out);
        out += '\n';
    }
    pos += nameLength;
    // A count of zero or less runs no commands, and the bytes after the name all go to the tail.
    for (int32_t c = 0; c < count; ++c)
    {
        if (size - pos < kAniCmdSize)
        {
            Line(out, "# command %d of %d runs past the end\n", c, count);
            err = "command " + std::to_string(c) + " runs past the end";
            return false;
        }
        const unsigned char* r = p + pos;
        uint16_t flags = plat::GetLe16(r);
        Line(out, "cmd 0x%04X", flags);
        for (int i = 1; i < 9; ++i)
            Line(out, " %d", (int16_t)plat::GetLe16(r + 2 * i));
        Line(out, " 0x%04X\n", plat::GetLe16(r + 18));
        pos += kAniCmdSize;
        if (flags & ANICMDFLAG_SOUNDS)
        {
            // The list ends at a zero byte, which is left out of the quoted text and put back by
            // AniPack.
            const void* end = std::memchr(p + pos, 0, size - pos);
            if (!end)
            {
                err = "the sound list of command " + std::to_string(c) + " has no end";
                return false;
            }
            size_t n = (size_t)((const unsigned char*)end - (p + pos));
            out += "sounds ";
            Quote(p + pos, n, out);
            // A comment line that shows how AniSplitSounds cuts the list; editing it changes
            // nothing when packing.
            out += "\n# names:";
            for (const std::string& name : AniSplitSounds((const char*)p + pos, n))
                out += " " + name;
            out += '\n';
            pos += n + 1;
        }
    }
    if (pos < size)
    {
        out += "tail ";
        Quote(p + pos, size - pos, out);
        out += '\n';
    }
    return true;
}

// On failure *data is untouched and err carries the number of the line reached.
bool AniPack(const std::string& text, std::vector<unsigned char>* data, std::string& err)
{
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    long long header[8] = {};
    bool autoCount = false, autoName = false, haveHeader = false, haveTail = false;
    std::string name, tail;
    struct Cmd
    {
        long long words[10];
        bool hasList;
        std::string list;
    };
    std::vector<Cmd> cmds;
    auto fail = [&](const std::string& why)
    {
        err = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line))
    {
        ++lineNo;
        size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#')
            continue;
        size_t sp = line.find_first_of(" \t", start);
        std::string key = line.substr(start, sp == std::string::npos ? sp : sp - start);
        size_t rest = sp == std::string::npos ? line.size() : line.find_first_not_of(" \t", sp);
        if (rest == std::string::npos)
            rest = line.size();
        if (!haveHeader && key != "header")
            return fail("the header comes first");
        if (haveTail)
            return fail("nothing follows the tail");
        if (key == "header" || key == "cmd")
        {
            std::istringstream words(line.substr(rest));
            std::vector<std::string> w;
            for (std::string one; words >> one;)
                w.push_back(one);
            if (key == "header")
            {
                if (haveHeader || w.size() != 8)
                    return fail("one header of eight words");
                for (int i = 0; i < 8; ++i)
                {
                    // auto leaves the word at 0 for now; it is filled in once all the lines are
                    // read.
                    if ((i == 3 || i == 4) && w[i] == "auto")
                    {
                        (i == 3 ? autoCount : autoName) = true;
                        continue;
                    }
                    if (!Number(w[i], INT32_MIN, UINT32_MAX, &header[i]))
                        return fail("header word " + std::to_string(i) + " is no 32-bit number");
                }
                haveHeader = true;
                continue;
            }
            if (w.size() != 10)
                return fail("a command has ten words");
            Cmd c{};
            // The range takes signed and unsigned spellings, so -1 and 0xFFFF both pack to the
            // bytes FF FF.
            for (int i = 0; i < 10; ++i)
                if (!Number(w[i], INT16_MIN, UINT16_MAX, &c.words[i]))
                    return fail("command word " + std::to_string(i) + " is no 16-bit number");
            cmds.push_back(c);
            continue;
        }
        std::string value;
        size_t after = rest;
        if (key != "name" && key != "sounds" && key != "tail")
            return fail("unknown line \"" + key + "\"");
        if (!Unquote(line, &after, &value))
            return fail("a quoted text is wanted");
        if (line.find_first_not_of(" \t\r", after) != std::string::npos)
            return fail("text after the quote");
        if (key == "name")
        {
            if (!cmds.empty() || !name.empty())
                return fail("one name, before the commands");
            name = value;
        }
        else if (key == "sounds")
        {
            // One list per command, before the next command. A command with the flag but no sounds
            // line is packed with an empty list, a lone zero byte.
            if (cmds.empty() || !(cmds.back().words[0] & ANICMDFLAG_SOUNDS) || cmds.back().hasList)
                return fail("a sound list follows a command with flag 0x2");
            // A zero inside would end the list early when the bytes are read back.
            if (value.find('\0') != std::string::npos)
                return fail("a sound list holds no zero byte");
            cmds.back().hasList = true;
            cmds.back().list = value;
        }
        else
        {
            tail = value;
            haveTail = true;
        }
    }
    if (!haveHeader)
        return fail("no header");
    // Without auto the numbers are written as given, even when they disagree with the lines, so a
    // dump whose count is negative still packs back to the same bytes.
    if (autoCount)
        header[3] = (long long)cmds.size();
    if (autoName)
        header[4] = (long long)name.size();
    std::vector<unsigned char>& out = *data;
    out.clear();
    for (long long w : header)
        plat::AppendLe32(out, (uint32_t)w);
    out.insert(out.end(), name.begin(), name.end());
    for (const Cmd& c : cmds)
    {
        for (long long w : c.words)
            plat::AppendLe16(out, (uint16_t)w);
        if (c.words[0] & ANICMDFLAG_SOUNDS)
        {
            out.insert(out.end(), c.list.begin(), c.list.end());
            out.push_back(0);
        }
    }
    // Raw bytes with no length or end mark, which is why no line may follow the tail.
    out.insert(out.end(), tail.begin(), tail.end());
    return true;
}

} // namespace tvtool
