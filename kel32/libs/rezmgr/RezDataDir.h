// The data folder: where the program's archives and information files live.
// In order: the folder set by the program's option, $TOVARRA5_DATA, the resources
// folder of the platform, "data" next to the program, and the installed data
// folder (share/tovarra5 under the install prefix).
#pragma once

#include <string>

// Sets (or with NULL clears) the folder given by the program's option.
void RezData_SetDataDir(const char* pPath);
// The data folder ending in "/", or "" when none of the candidates exists. A
// folder set by the option or the variable is the answer even when missing ("").
std::string RezData_GetDataDir();
// Why RezData_GetDataDir gives "": names the option's or the variable's folder
// that is missing, or says that no candidate exists. "" when it gives a folder.
std::string RezData_GetDataDirProblem();
