// Runs the tvtool command ddscene inside a test binary: stands in for the tool's
// command table and keeps the ddscene entry. Include from one source of the test.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "tools/tvtool/TvTool.h"

namespace
{
tvtool::CommandFn s_fnScene = nullptr;
}

namespace tvtool
{
Registrar::Registrar(const char* name, const char* usage, CommandFn fn)
{
    if (std::strcmp(name, "ddscene") == 0)
        s_fnScene = fn;
}
int Usage(const char* name)
{
    return 2;
}
} // namespace tvtool

namespace
{

int RunScene(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    return s_fnScene((int)argv.size(), argv.data());
}

} // namespace
