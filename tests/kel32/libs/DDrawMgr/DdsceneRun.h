// Runs the tvtool command ddscene inside a test binary, which links the
// command's source files and tvtool_args.
#pragma once

#include <string>
#include <vector>

#include "tools/tvtool/TvArgs.h"

namespace
{

int RunScene(const std::vector<std::string>& args)
{
    return tvtool::Run(args);
}

} // namespace
