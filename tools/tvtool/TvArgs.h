// tvtool: one developer tool whose subcommands make each capability observable.
// Every subcommand follows one convention, given by this header.
//
// Commands. A command lives in its own source file in this folder and
// registers itself with its name (one word, or a word and a verb), the
// synopsis of its arguments and a description whose first line is shown in
// the command list (the rest only by "tvtool help NAME"):
//
//     static int RunPrefsGet(tvtool::Args& a)
//     {
//         if (!a.Parse(2, 2))
//             return tvtool::kExitUsage;
//         ...
//         return a.Fail("no value for \"%s\"", key);   // "tvtool prefs get: no value ..."
//     }
//     TV_COMMAND("prefs get", "SECTION KEY", "print a setting (exit 1 when absent)", RunPrefsGet);
//
// Exit statuses (the only ones a command returns):
//     0 success, 1 failure (with a message), 2 usage (with the synopsis), 3 no display.
//
// Arguments. Options stand anywhere among the positional arguments: "--name
// VALUE" or "--name=VALUE", flags as "--name", short options as "-e VALUE";
// "--" ends the options. A word starting with "-" and a letter is an option,
// so "-" (stdin or stdout where a file is read or written) and negative
// numbers are positional. An unknown option, a missing or mistyped value and
// a wrong number of positional arguments are usage errors. "CMD --help" and
// "tvtool help CMD" print the command's help to stdout with status 0.
//
// Shared meanings: --rez PATH is always an archive or a folder standing in
// for one, --data DIR always the data folder (see TvArchive.h). Converters
// take input and output as positional arguments (img convert IN OUT); runners
// write their one picture to --out FILE, or several pictures and logs under
// --out DIR, and read a script with --script FILE or -e TEXT.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace tvtool
{

enum
{
    kExitOk = 0,        // success
    kExitFail = 1,      // the command failed; a message on stderr says why
    kExitUsage = 2,     // wrong arguments; the message and the synopsis on stderr
    kExitNoDisplay = 3, // no display (or no OpenGL context) could be had
};

class Args;
typedef int (*CommandFn)(Args& args);

struct Command
{
    const char* name;        // "img convert"
    const char* synopsis;    // "IN OUT [--key]"; several forms on separate lines
    const char* description; // first line for the list, further lines for help
    CommandFn fn;
};

struct Registrar
{
    Registrar(const char* name, const char* synopsis, const char* description, CommandFn fn);
};

// The positional arguments can be any number.
const size_t kAny = (size_t)-1;

// The arguments of one command run: the words after the command's name.
class Args
{
public:
    Args(const Command& command, std::vector<std::string> words);

    // Declares an option before Parse; its name is written with its dashes.
    // A value given more than once keeps the last; Texts keeps them all.
    Args& Flag(const char* name, bool* out);
    Args& Text(const char* name, const char** out);
    Args& Texts(const char* name, std::vector<const char*>* out);
    Args& Int(const char* name, int* out, int lo, int hi); // decimal or 0x hex
    Args& Num(const char* name, double* out);              // a finite number

    // Reads the words: between minCount and maxCount (or kAny) positional
    // arguments. False after printing the usage error.
    bool Parse(size_t minCount, size_t maxCount);

    // Whether the option was given (after Parse).
    bool Given(const char* name) const;
    // Before Parse: whether an option word of that name stands among the
    // words (a command whose forms take different options picks one so).
    bool Mentions(const char* name) const;
    size_t Count() const { return m_positional.size(); }
    const char* operator[](size_t i) const { return m_positional[i]; }
    // Typed positional arguments; false after printing the usage error.
    bool PosInt(size_t i, int* out, int lo, int hi) const;
    bool PosNum(size_t i, double* out) const;

    const char* Name() const { return m_command.name; }
    // "tvtool NAME: message" on stderr; returns kExitFail.
    int Fail(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // The same and the synopsis; returns kExitUsage.
    int UsageError(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    struct Option;
    Option* Find(const std::string& name);
    bool Store(Option& o, const char* value);

    const Command& m_command;
    std::vector<std::string> m_words;
    std::vector<Option> m_options;
    std::vector<const char*> m_positional;
};

// Every registered command, sorted by name.
std::vector<const Command*> CommandList();

// Runs the tool: argv[0] is the program, argv[1] the command. Returns the exit status.
int Main(int argc, char** argv);
// The same in the calling process, for tests: words are what follows "tvtool".
int Run(const std::vector<std::string>& words);

// Files where "-" is stdin or stdout. False on any failure.
bool IsStdio(const char* path);
bool ReadInput(const char* path, std::vector<unsigned char>& data);
bool WriteOutput(const char* path, const void* data, size_t size);
// Where a command prints what it did: stdout, or stderr when its output goes
// to stdout.
FILE* ReportStream(const char* outPath);

// A file name for code that writes by name: the path itself, or for "-" a
// temporary file that Finish copies to stdout. The temporary file is removed.
class OutputPath
{
public:
    explicit OutputPath(const char* path);
    ~OutputPath();
    OutputPath(const OutputPath&) = delete;
    OutputPath& operator=(const OutputPath&) = delete;

    // The name to write to; nullptr when no temporary file could be made.
    const char* Get() const { return m_name.empty() ? nullptr : m_name.c_str(); }
    // After writing: copies the temporary file to stdout. False on failure.
    bool Finish();

private:
    std::string m_name;
    bool m_temporary = false;
};

} // namespace tvtool

#define TV_COMMAND_CAT2(a, b) a##b
#define TV_COMMAND_CAT(a, b) TV_COMMAND_CAT2(a, b)
#define TV_COMMAND(name, synopsis, description, fn)                                                \
    static ::tvtool::Registrar TV_COMMAND_CAT(s_tvtoolCommand, __LINE__)(name, synopsis,           \
                                                                         description, fn)
