/*
 * Finds the tvtool command that the words of the command line name, parses its options and runs
 * it, and gives commands their shared reading and writing of files. Registrar objects fill one
 * command list, which must be complete before Run searches it. Run hands the words after the
 * command's name to an Args; the command declares its options there, calls Parse, and then reads
 * its fields and positional arguments. Fail and UsageError print to stderr and return the exit
 * status the command can pass on.
 */
#include "tools/tvtool/TvArgs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace tvtool
{

namespace
{

// A static inside the function is built on first use, so a Registrar constructed during static
// initialisation finds the list ready whatever the order of the source files.
std::vector<Command>& Commands()
{
    static std::vector<Command> s_commands;
    return s_commands;
}

} // namespace

// The pointers lead into the list itself, so registering a further command can leave them
// dangling.
std::vector<const Command*> CommandList()
{
    std::vector<const Command*> list;
    for (const Command& c : Commands())
        list.push_back(&c);
    std::sort(list.begin(), list.end(),
              [](const Command* a, const Command* b) { return std::strcmp(a->name, b->name) < 0; });
    return list;
}

namespace
{

const Command* FindExact(const std::string& name)
{
    for (const Command& c : Commands())
        if (name == c.name)
            return &c;
    return nullptr;
}

// The commands named word or "word VERB".
std::vector<const Command*> Group(const std::string& word)
{
    std::vector<const Command*> list;
    // For "tick" this takes "tick" and "tick stamp" but not "ticker": the character after the
    // common part must end the name or be a space. Reading it is within bounds because the
    // characters before it have matched.
    for (const Command* c : CommandList())
        if (!std::strncmp(c->name, word.c_str(), word.size()) &&
            (c->name[word.size()] == '\0' || c->name[word.size()] == ' '))
            list.push_back(c);
    return list;
}

// Each line of the synopsis becomes a full command line. The first is led by "usage:" and later
// ones by six spaces of the same width, so they line up. An empty synopsis still prints the
// command's name.
void PrintSynopsis(FILE* out, const Command& c)
{
    const char* lead = "usage:";
    for (const char* p = c.synopsis;;)
    {
        const char* end = std::strchr(p, '\n');
        int n = end ? (int)(end - p) : (int)std::strlen(p);
        std::fprintf(out, "%s tvtool %s%s%.*s\n", lead, c.name, n ? " " : "", n, p);
        lead = "      ";
        if (!end)
            break;
        p = end + 1;
    }
}

void PrintHelp(FILE* out, const Command& c)
{
    PrintSynopsis(out, c);
    for (const char* p = c.description;;)
    {
        const char* end = std::strchr(p, '\n');
        int n = end ? (int)(end - p) : (int)std::strlen(p);
        std::fprintf(out, "  %.*s\n", n, p);
        if (!end)
            break;
        p = end + 1;
    }
}

void PrintGroupHelp(FILE* out, const std::vector<const Command*>& group)
{
    for (size_t i = 0; i < group.size(); ++i)
    {
        if (i)
            std::fputc('\n', out);
        PrintHelp(out, *group[i]);
    }
}

void PrintOverview(FILE* out)
{
    std::fprintf(out, "usage: tvtool COMMAND [ARGS...]\n"
                      "       tvtool help [COMMAND]   (or tvtool COMMAND --help)\n\ncommands:\n");
    for (const Command* c : CommandList())
    {
        // Only the first line of a description appears in the list, so it has to make sense alone.
        const char* end = std::strchr(c->description, '\n');
        int n = end ? (int)(end - c->description) : (int)std::strlen(c->description);
        std::fprintf(out, "  %-16s %.*s\n", c->name, n, c->description);
    }
    std::fprintf(out,
                 "\nOptions stand anywhere: --name VALUE, --name=VALUE, -e VALUE; \"--\" ends "
                 "them.\n"
                 "\"-\" is stdin or stdout where a file is read or written.\n"
                 "--rez PATH is an archive or a folder; --data DIR is the data folder.\n"
                 "Exit status: %d success, %d failure, %d usage, %d no display.\n",
                 kExitOk, kExitFail, kExitUsage, kExitNoDisplay);
}

// "--help" among the words before "--".
bool AsksHelp(const std::vector<std::string>& words, size_t from)
{
    for (size_t i = from; i < words.size() && words[i] != "--"; ++i)
        if (words[i] == "--help")
            return true;
    return false;
}

// A lone "-" and numbers such as "-5" or "-.5" are not options, so they can stand as positional
// arguments.
bool IsOptionWord(const char* w)
{
    return w[0] == '-' && (w[1] == '-' || std::isalpha((unsigned char)w[1]));
}

void VPrint(const Command& c, const char* format, va_list ap)
{
    std::fprintf(stderr, "tvtool %s: ", c.name);
    std::vfprintf(stderr, format, ap);
    std::fputc('\n', stderr);
}

// Takes decimal, or hexadecimal after 0x, with an optional sign: "-0x10" gives -16. "010" gives
// 10, since the base is fixed at 10 and a leading zero does not mean octal. *v is written only on
// success.
bool ParseInt(const char* s, long long* v)
{
    const char* p = s;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    {
        base = 16;
        p += 2;
    }
    // strtoull would itself skip blanks and accept another sign, so "- 5" and "--5" must be
    // stopped here. A letter in a decimal number gets past this test but fails at *end.
    if (!std::isxdigit((unsigned char)*p))
        return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long u = std::strtoull(p, &end, base);
    // Keeping the magnitude to LLONG_MAX means the negation below cannot overflow.
    if (*end || errno || u > (unsigned long long)LLONG_MAX)
        return false;
    *v = negative ? -(long long)u : (long long)u;
    return true;
}

// Refuses empty text, leading blanks, trailing characters, range errors, infinities and NaN.
// Unlike ParseInt it writes *v even when it returns false, so callers must not use the value then.
bool ParseNum(const char* s, double* v)
{
    char* end = nullptr;
    errno = 0;
    *v = std::strtod(s, &end);
    return end != s && !*end && !errno && std::isfinite(*v) && !std::isspace((unsigned char)*s);
}

} // namespace

Registrar::Registrar(const char* name, const char* synopsis, const char* description, CommandFn fn)
{
    Commands().push_back(Command{name, synopsis, description, fn});
}

// The kind tells Store what type out points to, so the two must agree; the declaring methods below
// pair them. lo and hi matter for kInt only.
struct Args::Option
{
    enum Kind
    {
        kFlag,
        kText,
        kTexts,
        kInt,
        kNum
    };
    const char* name;
    Kind kind;
    void* out;
    int lo, hi;
    bool given;
};

// Args keeps its own copy of the words because text values and positional arguments are pointers
// into them. They are valid only as long as this object lives and m_words is left unchanged.
Args::Args(const Command& command, std::vector<std::string> words)
    : m_command(command), m_words(std::move(words))
{
}

// This and the four methods after it return the object so that calls can be chained. They must be
// called before Parse, which knows only the options already declared, and the target must outlive
// the parsing.
Args& Args::Flag(const char* name, bool* out)
{
    m_options.push_back(Option{name, Option::kFlag, out, 0, 0, false});
    return *this;
}

Args& Args::Text(const char* name, const char** out)
{
    m_options.push_back(Option{name, Option::kText, out, 0, 0, false});
    return *this;
}

Args& Args::Texts(const char* name, std::vector<const char*>* out)
{
    m_options.push_back(Option{name, Option::kTexts, out, 0, 0, false});
    return *this;
}

Args& Args::Int(const char* name, int* out, int lo, int hi)
{
    m_options.push_back(Option{name, Option::kInt, out, lo, hi, false});
    return *this;
}

Args& Args::Num(const char* name, double* out)
{
    m_options.push_back(Option{name, Option::kNum, out, 0, 0, false});
    return *this;
}

Args::Option* Args::Find(const std::string& name)
{
    for (Option& o : m_options)
        if (name == o.name)
            return &o;
    return nullptr;
}

// Given twice, a text or number option keeps the last value, while a kTexts option collects them
// in order. A flag comes with a null value, which is not read.
bool Args::Store(Option& o, const char* value)
{
    switch (o.kind)
    {
    case Option::kFlag: *static_cast<bool*>(o.out) = true; break;
    case Option::kText: *static_cast<const char**>(o.out) = value; break;
    case Option::kTexts: static_cast<std::vector<const char*>*>(o.out)->push_back(value); break;
    case Option::kInt:
    {
        long long v = 0;
        if (!ParseInt(value, &v))
        {
            UsageError("%s: '%s' is not a whole number", o.name, value);
            return false;
        }
        // Compared as long long before narrowing: 4294967296 cut to a 32-bit int would become 0
        // and could pass the range.
        if (v < o.lo || v > o.hi)
        {
            UsageError("%s: %s is outside %d to %d", o.name, value, o.lo, o.hi);
            return false;
        }
        *static_cast<int*>(o.out) = (int)v;
        break;
    }
    case Option::kNum:
        if (!ParseNum(value, static_cast<double*>(o.out)))
        {
            UsageError("%s: '%s' is not a number", o.name, value);
            return false;
        }
        break;
    }
    // Reached only when the value was accepted, so Given does not report an option whose value was
    // refused.
    o.given = true;
    return true;
}

bool Args::Parse(size_t minCount, size_t maxCount)
{
    bool options = true;
    for (size_t i = 0; i < m_words.size(); ++i)
    {
        const char* w = m_words[i].c_str();
        // Only the first "--" ends the options; a later one is a positional argument like the
        // words around it.
        if (options && !std::strcmp(w, "--"))
        {
            options = false;
            continue;
        }
        if (!options || !IsOptionWord(w))
        {
            m_positional.push_back(w);
            continue;
        }
        // Only a word with two dashes is split, at its first "=": "--name=a=b" gives the value
        // "a=b" and "--name=" an empty one. "-e=5" is looked up whole.
        const char* eq = w[1] == '-' ? std::strchr(w, '=') : nullptr;
        std::string name = eq ? std::string(w, eq) : std::string(w);
        Option* o = Find(name);
        if (!o)
        {
            UsageError("unknown option %s", name.c_str());
            return false;
        }
        // An option without "=" takes the next word whatever it looks like, so "--name -5" gives
        // -5 and "--name --" takes "--" as the value. The index moves past that word so that it is
        // not parsed again.
        const char* value = nullptr;
        if (o->kind == Option::kFlag)
        {
            if (eq)
            {
                UsageError("%s takes no value", o->name);
                return false;
            }
        }
        else if (eq)
            value = eq + 1;
        else if (i + 1 < m_words.size())
            value = m_words[++i].c_str();
        else
        {
            UsageError("%s needs a value", o->name);
            return false;
        }
        if (!Store(*o, value))
            return false;
    }
    // After success indexes below minCount are valid in m_positional, which PosInt and PosNum rely
    // on, as they do not check i.
    if (m_positional.size() < minCount)
    {
        UsageError("missing arguments");
        return false;
    }
    if (maxCount != kAny && m_positional.size() > maxCount)
    {
        // The list is longer than maxCount, so this index is the first argument too many.
        UsageError("unexpected argument '%s'", m_positional[maxCount]);
        return false;
    }
    return true;
}

// Tells something only after Parse; a name that was not declared gives false.
bool Args::Given(const char* name) const
{
    for (const Option& o : m_options)
        if (!std::strcmp(o.name, name))
            return o.given;
    return false;
}

// Looks at the raw words, so it works before Parse and for options not declared. For "--rez" it
// matches "--rez" and "--rez=a" but not "--rezx", and it stops at "--".
bool Args::Mentions(const char* name) const
{
    size_t n = std::strlen(name);
    for (const std::string& w : m_words)
    {
        if (w == "--")
            break;
        if (IsOptionWord(w.c_str()) && !w.compare(0, n, name) && (w.size() == n || w[n] == '='))
            return true;
    }
    return false;
}

bool Args::PosInt(size_t i, int* out, int lo, int hi) const
{
    long long v = 0;
    if (!ParseInt(m_positional[i], &v))
    {
        UsageError("'%s' is not a whole number", m_positional[i]);
        return false;
    }
    if (v < lo || v > hi)
    {
        UsageError("%s is outside %d to %d", m_positional[i], lo, hi);
        return false;
    }
    *out = (int)v;
    return true;
}

bool Args::PosNum(size_t i, double* out) const
{
    if (!ParseNum(m_positional[i], out))
    {
        UsageError("'%s' is not a number", m_positional[i]);
        return false;
    }
    return true;
}

int Args::Fail(const char* format, ...) const
{
    va_list ap;
    va_start(ap, format);
    VPrint(m_command, format, ap);
    va_end(ap);
    return kExitFail;
}

// Prints the message and then the command's synopsis. Parse, Store and the Pos methods drop the
// status and return false, so a command that sees false returns kExitUsage itself.
int Args::UsageError(const char* format, ...) const
{
    va_list ap;
    va_start(ap, format);
    VPrint(m_command, format, ap);
    va_end(ap);
    PrintSynopsis(stderr, m_command);
    return kExitUsage;
}

int Run(const std::vector<std::string>& words)
{
    if (words.empty())
    {
        PrintOverview(stderr);
        return kExitUsage;
    }
    const std::string& first = words[0];
    if (first == "--help" || first == "-h" || (first == "help" && words.size() == 1))
    {
        PrintOverview(stdout);
        return kExitOk;
    }
    if (first == "help")
    {
        // The two-word name is tried first, so "help tick stamp" shows that verb alone where it
        // exists, and "help tick" shows the group.
        const Command* c = words.size() > 2 ? FindExact(words[1] + " " + words[2]) : nullptr;
        std::vector<const Command*> group = Group(words[1]);
        // Three words are allowed when the last two name a command, otherwise two. "help foo bar"
        // with no foo at all is let through, so that it ends in "unknown command" below instead of
        // a complaint about the count.
        if (words.size() > (c ? 3u : 2u) && !(words.size() == 3 && !c && group.empty()))
        {
            std::fprintf(stderr, "tvtool help: too many arguments\n");
            return kExitUsage;
        }
        if (c)
            PrintHelp(stdout, *c);
        else if (!group.empty())
            PrintGroupHelp(stdout, group);
        else
        {
            std::fprintf(stderr, "tvtool help: unknown command '%s'\n", words[1].c_str());
            return kExitUsage;
        }
        return kExitOk;
    }

    // used counts the words that make up the command's name, and the rest go to its Args. The
    // two-word name is tried first, or "tick stamp" would run "tick" with "stamp" as an argument.
    size_t used = 2;
    const Command* c = words.size() > 1 ? FindExact(first + " " + words[1]) : nullptr;
    if (!c)
    {
        used = 1;
        c = FindExact(first);
    }
    if (!c)
    {
        // No command has exactly this name, but the word may begin the names of several verbs,
        // which are then listed as help or as usage.
        std::vector<const Command*> group = Group(first);
        if (group.empty())
        {
            std::fprintf(stderr, "tvtool: unknown command '%s' (tvtool help lists them)\n",
                         first.c_str());
            return kExitUsage;
        }
        if (AsksHelp(words, 1))
        {
            PrintGroupHelp(stdout, group);
            return kExitOk;
        }
        if (words.size() == 1)
            std::fprintf(stderr, "tvtool %s: missing subcommand\n", first.c_str());
        else
            std::fprintf(stderr, "tvtool %s: unknown subcommand '%s'\n", first.c_str(),
                         words[1].c_str());
        for (const Command* g : group)
            PrintSynopsis(stderr, *g);
        return kExitUsage;
    }
    // Help is answered before the command runs, so the command need not handle "--help" itself.
    // After "--" the word is an ordinary argument.
    if (AsksHelp(words, used))
    {
        // A bare command with verbs ("tick", "tick stamp") shows them all.
        std::vector<const Command*> group = Group(first);
        if (used == 1 && group.size() > 1)
            PrintGroupHelp(stdout, group);
        else
            PrintHelp(stdout, *c);
        return kExitOk;
    }
    // args lives until the command returns, which keeps the pointers into its words valid for the
    // whole run.
    Args args(*c, std::vector<std::string>(words.begin() + used, words.end()));
    return c->fn(args);
}

int Main(int argc, char** argv)
{
    return Run(std::vector<std::string>(argv + 1, argv + argc));
}

bool IsStdio(const char* path)
{
    return path && !std::strcmp(path, "-");
}

// The old contents of data are dropped even when the file cannot be opened. After a read error the
// result is false and data holds what was read up to then.
bool ReadInput(const char* path, std::vector<unsigned char>& data)
{
    data.clear();
    FILE* f = IsStdio(path) ? stdin : std::fopen(path, "rb");
    if (!f)
        return false;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        data.insert(data.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    if (f != stdin)
        std::fclose(f);
    return ok;
}

bool WriteOutput(const char* path, const void* data, size_t size)
{
    FILE* f = IsStdio(path) ? stdout : std::fopen(path, "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    // stdout is flushed and left open for later output. A buffered write may fail only at the
    // flush or close, so that result counts too, and it stands first so that it happens even after
    // a short write.
    if (f == stdout)
        return std::fflush(f) == 0 && ok;
    return std::fclose(f) == 0 && ok;
}

// When the data itself goes to stdout, messages go to stderr so that they do not mix with it.
FILE* ReportStream(const char* outPath)
{
    return IsStdio(outPath) ? stderr : stdout;
}

// For "-" this makes an empty temporary file, for work that needs a file by name; Finish later
// copies it to stdout. Any other path is used as it is and nothing is created. If no temporary
// file can be made, the name stays empty and Finish returns false.
OutputPath::OutputPath(const char* path)
{
    if (!IsStdio(path))
    {
        m_name = path;
        return;
    }
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec)
        return;
    std::random_device random;
    for (int tries = 0; tries < 100; ++tries)
    {
        char leaf[32];
        std::snprintf(leaf, sizeof(leaf), "tvtool-%08x", (unsigned)random());
        std::string name = (dir / leaf).string();
        // With "x" the open fails if the name already exists, so another file is not overwritten;
        // the loop then tries a new number, up to 100 times.
        if (FILE* f = std::fopen(name.c_str(), "wbx")) // made here, not found
        {
            std::fclose(f);
            m_name = name;
            m_temporary = true;
            return;
        }
    }
}

// Removes only a file made by the constructor, not one named by the user. Finish must therefore be
// called before the object goes.
OutputPath::~OutputPath()
{
    if (m_temporary)
        std::remove(m_name.c_str());
}

// Must follow the closing of the file by its writer, or data still buffered would be missing from
// the copy. For an ordinary path there is nothing to copy, and the result only says that a name
// was given.
bool OutputPath::Finish()
{
    if (!m_temporary)
        return !m_name.empty();
    std::vector<unsigned char> data;
    return ReadInput(m_name.c_str(), data) && WriteOutput("-", data.data(), data.size());
}

} // namespace tvtool
