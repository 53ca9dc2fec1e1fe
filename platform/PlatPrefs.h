// The application's preferences store: text values under text keys, kept in
// one file under $XDG_CONFIG_HOME/TOVARRA5/, read on first use and written
// whole and atomically (temporary file, fsync, rename) with mode 0600.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "platform/PlatDirs.h"

namespace plat
{

#define PLAT_PREFS_FILE_NAME "TOVARRA5.prefs"
#define PLAT_PREFS_MAX_KEY 255
#define PLAT_PREFS_MAX_VALUE 65535
#define PLAT_PREFS_MAX_FILE (16 * 1024 * 1024)
// The file's first line; its last line is PLAT_PREFS_END, the number of lines
// before it and the CRC-32 of every byte before it in 8 hexadecimal digits.
#define PLAT_PREFS_HEADER "#2 " PLAT_APP_FOLDER " settings\n"
#define PLAT_PREFS_END "#end "
// The first line of the earlier form, which has no end line.
#define PLAT_PREFS_OLD_HEADER "# " PLAT_APP_FOLDER " preferences\n"
// Each write keeps the good file it replaces under this suffix.
#define PLAT_PREFS_LAST_SUFFIX ".last"
// Each write then writes the same text again under this suffix, by the same
// synced steps, so what every complete write wrote is kept twice.
#define PLAT_PREFS_COPY_SUFFIX ".copy"
// The second line of the current form: the number of the write, one more
// than the number of the file it replaced.
#define PLAT_PREFS_WRITE_LINE "#write "
// Damaged files kept: ".bad", ".bad.1" ... (the newest first).
#define PLAT_PREFS_MAX_BAD 4

// False when the key is absent (out untouched).
bool PrefsGet(const char* key, std::string* out);
// Sets a value in memory; false for a null, empty or too long key or value.
bool PrefsSet(const char* key, const char* value);
bool PrefsRemove(const char* key);
// Writes the store to its file when it changed since the last write; true
// when the file holds the store afterwards. Under a lock on the folder the
// file is read again and only the keys this process set or removed since its
// last write change, so two processes keep each other's changes. The good
// file replaced stays as PrefsFilePath() + PLAT_PREFS_LAST_SUFFIX, and the
// new text is written again as PrefsFilePath() + PLAT_PREFS_COPY_SUFFIX. A
// link in place of the file is written through to its target when that is a
// regular file (the kept files stay beside the link); nothing else outside
// the file's folder is written, moved or renamed. On a failure the changes
// stay pending and PrefsWriteError() says why.
bool PrefsSync();
// A merge of the caller's own in every PrefsSync, under the folder's lock:
// once the file was read again (file) and this process's changed keys
// applied to it (merged), proc may change what is written, knowing the store
// as this process's last read or write left it (base) and as it is now
// (mine). It must not call the store. After each write that succeeded, done
// (when given) is called outside the store's lock. Null procs: none.
typedef void (*PrefsMergeProc)(const std::map<std::string, std::string>& base,
                               const std::map<std::string, std::string>& mine,
                               const std::map<std::string, std::string>& file,
                               std::map<std::string, std::string>* merged);
void PrefsSetMerge(PrefsMergeProc proc, void (*done)());
// Why the last PrefsSync failed, as "cannot STEP PATH: REASON"; empty after
// a write that succeeded. PrefsWriteErrno() gives the system's error number
// (0 when there was none).
std::string PrefsWriteError();
int PrefsWriteErrno();
// After a PrefsSync that wrote the file but not its copy (which the next
// PrefsSync writes again): why, as PrefsWriteError says it; else empty.
std::string PrefsCopyError();
size_t PrefsCount();
// How many times this process wrote the store to its file.
size_t PrefsWriteCount();

// The file in use.
std::string PrefsFilePath();
// Tests and tools: use another file (null or empty: the default). The store
// is emptied and read again from that file on next use.
void PrefsSetFilePath(const char* path);
// Forgets the in-memory store; the next use reads the file again.
void PrefsReload();
// Whether the last read found the file damaged (unreadable, too large, no
// regular file or a link to none, empty, cut or altered, of neither form, or
// with lines that are not "key=value") or missing beside a kept copy. The
// damaged file is kept as PrefsFilePath() + ".bad" (earlier ones numbered; an
// unreadable one moved there, a link as a link); the store holds the newest
// whole file among the copy and the last good file (by write number), else
// what could be read. A
// file is read as the earlier form only when it begins with that form's first
// line and holds no end line. Temporary files of earlier writes cut short are
// removed at the first read.
bool PrefsWasDamaged();
// What the last read said about a damaged file (also on the error stream),
// naming the file whose settings it took; empty when it was not damaged.
std::string PrefsDamageNote();

// The file format, open for tests and fuzzing: one "key=value" per line,
// '#' lines are comments, "\xHH" and "\\" escapes. Parse skips malformed
// lines and never fails on content; false only for input over the size limit.
// skipped, when given, receives the number of malformed lines.
bool PrefsParse(const char* data, size_t size, std::map<std::string, std::string>* out,
                size_t* skipped = nullptr);
// The file's text; a write number above 0 gives the PLAT_PREFS_WRITE_LINE.
std::string PrefsFormat(const std::map<std::string, std::string>& values,
                        unsigned long long writeNumber = 0);

} // namespace plat
