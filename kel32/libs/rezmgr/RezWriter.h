// Writes an archive from a folder. Names are upper-cased; entries go in the order
// of the folder search, so the archive's tree walks like the folder's. Bytes the
// reader ignores, ids and times are 0: the same folder gives the same bytes.
#pragma once

#include <string>

// False, with the reason in sError and no file left behind, when the folder holds
// a name the reader could never reach (a separator character or a byte of 0x80
// and above, an empty item name, an extension of more than four characters, two
// names equal but for case), a folder nested too deep, or more than 4 GB.
bool Rez_PackFolder(const char* pFolder, const char* pOut, std::string& sError);
