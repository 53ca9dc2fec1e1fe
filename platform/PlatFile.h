// Whole files in and out of memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace plat
{

// Reads the regular file at path into out (replacing what it held). False
// when it cannot be opened, is no regular file, holds more than maxBytes or
// cannot be read; an empty file gives true and nothing.
bool ReadWholeFile(const char* path, std::vector<unsigned char>* out, size_t maxBytes);
bool ReadWholeFile(const char* path, std::string* out, size_t maxBytes);

// Reads at most maxBytes from the start of the regular file at path into
// out; what follows them is not read. False when it cannot be opened, is no
// regular file or cannot be read.
bool ReadFileHead(const char* path, std::vector<unsigned char>* out, size_t maxBytes);

// Creates or replaces the file at path with the bytes; true when every byte
// was written and the file closed.
bool WriteWholeFile(const char* path, const void* data, size_t bytes);

// The steps of WriteFileReplace, in order; Remove only after a failure.
enum class WriteStep
{
    Create,     // the temporary file beside the target
    Write,      // the bytes
    Sync,       // the file's data to the disk
    Close,      //
    Rename,     // over the target
    SyncFolder, // the folder's entry to the disk
    Remove,     // the temporary file, after a failure
};
// Called before each step; false makes the step fail as the system would
// (a write then writes only the first half of the bytes).
typedef bool (*WriteStepHook)(WriteStep step, void* context);

// Replaces the file at path so that a failure or a crash at any moment
// leaves either the old file or the new one whole: writes a temporary file
// with the mode in the same folder, checks every write, syncs it, renames
// it over path and syncs the folder. On a failure the temporary file is
// removed and the result is false; the old file stays unless the failure
// came after the rename (syncing the folder), where the new one is in place.
bool WriteFileReplace(const char* path, const void* data, size_t bytes, unsigned mode,
                      WriteStepHook hook = nullptr, void* context = nullptr);

// An exclusive lock on a folder between processes (flock on the folder), held
// for the life of the object; waits for another holder, saying so on the
// error stream after a second. A quit signal (InstallQuitSignals) ends the
// wait, and once one came no wait lasts past two seconds after it: the lock
// is then not held, errno EWOULDBLOCK. Writers that leave temporary files in
// a folder hold its lock while those files exist.
class FolderLock
{
public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The folder of a path without a trailing '/' ("." for a bare name).
std::string FolderOf(const std::string& path);

// Removes the regular files in folder whose names begin with prefix and end
// in marker and then suffixLength characters (any number, at least one, when
// 0) that are letters, digits or '.': temporary files of writes cut short.
// The caller holds the folder's lock. Returns how many were removed.
size_t RemoveStaleTemps(const std::string& folder, const std::string& prefix,
                        const std::string& marker, size_t suffixLength);

// Opens path for reading and appending (stdio mode "a+"); a file it creates
// gets mode 0600 (only the user reads it). Null on failure.
std::FILE* OpenAppendPrivate(const char* path);

// Whether path names a regular file that can be opened for reading (opened
// without waiting, so a named pipe answers at once: false).
bool CanReadFile(const char* path);

// fopen for regular files only: a named pipe, a device or a folder is refused
// at once (null, errno EINVAL) instead of being waited on or truncated. The
// modes are fopen's ("r", "w", "a", each with "+" and "b" as wished).
std::FILE* OpenRegularFile(const char* path, const char* mode);

} // namespace plat
