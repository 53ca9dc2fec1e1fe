// tvtool: one developer tool whose subcommands make each capability observable.
// A subcommand lives in its own source file in this folder and registers itself:
//
//     static int RunPrefs(int argc, char** argv);   // argv[0] is "prefs"
//     TV_COMMAND(prefs, "prefs set SECTION KEY VALUE | prefs get SECTION KEY", RunPrefs);
//
// It returns the process exit code (0 success).
#pragma once

namespace tvtool
{

typedef int (*CommandFn)(int argc, char** argv);

struct Registrar
{
    Registrar(const char* name, const char* usage, CommandFn fn);
};

// Prints the usage line of a command to stderr and returns 2.
int Usage(const char* name);

} // namespace tvtool

#define TV_COMMAND(name, usage, fn)                                                                \
    static ::tvtool::Registrar s_tvtoolRegistrar_##name(#name, usage, fn)
