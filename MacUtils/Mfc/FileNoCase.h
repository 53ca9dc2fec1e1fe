// Loose files that the game ships were named on a file system that ignores letter
// case. These helpers find such a file when its exact name is missing: an entry of
// the same folder whose name differs in ASCII letter case only (the first in byte
// order when several do).
#pragma once

#include <cstdio>

#include "MacUtils/Mfc/String.h"

// Finds pszName (one or more parts separated by "/") inside pszFolder, which is
// taken as it stands (NULL or "" is the current folder). sPath gets the folder, a
// "/" and the name as found. False when no entry fits.
bool Mfc_FindFileNoCase(const char* pszFolder, const char* pszName, CString& sPath);

// The same for a whole path: the path itself when it exists, otherwise every part
// that is missing under its exact name is matched ignoring case.
bool Mfc_ResolvePathNoCase(const char* pszPath, CString& sPath);

// fopen with the case-insensitive fallback for the modes that need an existing
// file ("r", "rb", "r+", "r+b"); other modes open the exact path. Only regular
// files open: a named pipe or a device gives null at once.
FILE* Mfc_OpenFileNoCase(const char* pszPath, const char* pszMode);
