// Test support: the settings go to a file of their own in a fresh folder for
// the life of the object (name may hold sub-folders), then back to the default.
#pragma once

#include <string>

#include "platform/PlatPrefs.h"
#include "tests/support/TempDir.h"

namespace tvtest
{

class PrefsFile
{
public:
    explicit PrefsFile(const char* name = "prefs") : m_file(m_dir / name)
    {
        plat::PrefsSetFilePath(m_file.c_str());
    }
    ~PrefsFile() { plat::PrefsSetFilePath(nullptr); }

    const std::string& Dir() const { return m_dir.Path(); }
    const std::string& File() const { return m_file; }

private:
    TempDir m_dir;
    std::string m_file;
};

} // namespace tvtest
