// The local high-score tables as the scores commands show them.
#pragma once

class CHighScoreMgr;

namespace tvtool
{

// The settings file under DIR/config (null: the XDG default).
void Scores_UseHome(const char* pHome);
// "[BOARD] N entries", then a line per entry (bRaw: the stored text).
void Scores_PrintTable(CHighScoreMgr& t, bool bRaw);

} // namespace tvtool
