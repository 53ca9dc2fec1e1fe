// The application's preferences store: text values under text keys, kept in
// one file under $XDG_CONFIG_HOME/TOVARRA5/, read on first use and written
// whole and atomically (temporary file, fsync, rename) with mode 0600.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace plat
{

#define PLAT_PREFS_FILE_NAME "TOVARRA5.prefs"
#define PLAT_PREFS_MAX_KEY 255
#define PLAT_PREFS_MAX_VALUE 65535
#define PLAT_PREFS_MAX_FILE (16 * 1024 * 1024)

// False when the key is absent (out untouched).
bool PrefsGet(const char* key, std::string* out);
// Sets a value in memory; false for a null, empty or too long key or value.
bool PrefsSet(const char* key, const char* value);
bool PrefsRemove(const char* key);
// Writes the store to its file when it changed since the last write; true
// when the file holds the store afterwards.
bool PrefsSync();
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
// Whether the last read found the file damaged (unreadable, too large or
// with lines that are not "key=value"). The damaged file is kept as
// PrefsFilePath() + ".bad" and the store holds what could be read.
bool PrefsWasDamaged();

// The file format, open for tests and fuzzing: one "key=value" per line,
// '#' lines are comments, "\xHH" and "\\" escapes. Parse skips malformed
// lines and never fails on content; false only for input over the size limit.
// skipped, when given, receives the number of malformed lines.
bool PrefsParse(const char* data, size_t size, std::map<std::string, std::string>* out,
                size_t* skipped = nullptr);
std::string PrefsFormat(const std::map<std::string, std::string>& values);

} // namespace plat
