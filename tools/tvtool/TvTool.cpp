/*
 * Keeps a table from command name to usage and function, which static registrars fill before main
 * starts. main then looks up argv[1] there and returns the command's own result as the exit
 * status.
 */
#include "TvTool.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace tvtool
{

namespace
{

struct Command
{
    const char* usage;
    CommandFn fn;
};

// The static inside the function is built on first use, so registrars in other source files can
// run in any order during static initialisation.
std::map<std::string, Command>& Commands()
{
    static std::map<std::string, Command> s_commands;
    return s_commands;
}

void PrintHelp(FILE* out)
{
    std::fprintf(out, "usage: tvtool COMMAND [ARGS...]\n\ncommands:\n");
    for (auto& c : Commands())
        std::fprintf(out, "  %s\n", c.second.usage);
}

} // namespace

Registrar::Registrar(const char* name, const char* usage, CommandFn fn)
{
    Commands()[name] = Command{usage, fn};
}

// An unknown name prints nothing but still gives 2.
int Usage(const char* name)
{
    auto it = Commands().find(name);
    if (it != Commands().end())
        std::fprintf(stderr, "usage: tvtool %s\n", it->second.usage);
    return 2;
}

} // namespace tvtool

int main(int argc, char** argv)
{
    if (argc < 2 || !std::strcmp(argv[1], "help") || !std::strcmp(argv[1], "--help") ||
        !std::strcmp(argv[1], "-h"))
    {
        tvtool::PrintHelp(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    auto& cmds = tvtool::Commands();
    auto it = cmds.find(argv[1]);
    if (it == cmds.end())
    {
        std::fprintf(stderr, "tvtool: unknown command '%s'\n", argv[1]);
        tvtool::PrintHelp(stderr);
        return 2;
    }
    // The command sees its own name as argv[0]: "tvtool a b" arrives with argc 2.
    return it->second.fn(argc - 1, argv + 1);
}
