// The application's resources: the resources folder and the string table.
#pragma once

#include <cstdint>
#include <string>

namespace plat
{

// The resources folder, ending in '/': the one set by SetResourceDir, else
// $TV_RESOURCE_DIR, else "Resources" next to the program. Empty when none
// exists.
std::string ResourceDir();
void SetResourceDir(const char* path);

// The string table (string resources by number) and the localized strings
// that translate a text (the text itself is the key and the fallback).
void SetStringResource(uint32_t id, const char* text);
bool GetStringResource(uint32_t id, std::string* out);
void SetLocalizedString(const char* key, const char* text);
std::string LocalizeString(const std::string& key);
void ClearStringResources();

} // namespace plat
