// Whole files in and out of memory.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace plat
{

// Reads the regular file at path into out (replacing what it held). False
// when it cannot be opened, is no regular file, holds more than maxBytes or
// cannot be read; an empty file gives true and nothing.
bool ReadWholeFile(const char* path, std::vector<unsigned char>* out, size_t maxBytes);
bool ReadWholeFile(const char* path, std::string* out, size_t maxBytes);

// Creates or replaces the file at path with the bytes; true when every byte
// was written and the file closed.
bool WriteWholeFile(const char* path, const void* data, size_t bytes);

} // namespace plat
