// XDG base directories and the application's folders in them.
#pragma once

#include <string>

namespace plat
{

#define PLAT_APP_FOLDER "TOVARRA5"

// The XDG base directories without a trailing '/': the variable when it holds
// an absolute path, else the default under $HOME (~/.config, ~/.local/share,
// ~/.local/state, ~/.cache).
std::string XdgConfigHome();
std::string XdgDataHome();
std::string XdgStateHome();
std::string XdgCacheHome();

// The application's folders, each ending in '/': <base>/TOVARRA5/.
std::string AppConfigDir();
std::string AppDataDir();
std::string AppStateDir();
std::string AppCacheDir();

// Creates a folder and its parents (mode 0700 for new ones); true when it
// exists afterwards.
bool MakeDirs(const std::string& path);

bool FileExists(const std::string& path);
bool DirExists(const std::string& path);

} // namespace plat
