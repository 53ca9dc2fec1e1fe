// Archive items the engine passes by because they do not load (a picture,
// sound or animation that does not decode): each is named once in the
// program's log.
#pragma once

class CRezItm;

// Writes "Damaged archive item skipped: \DIR\NAME.TYPE" to the log the first time
// the item's path is reported in this run (when the log is on).
void Kel_ReportDamagedItem(const CRezItm* item);
