// What the program asks of the desktop: the clipboard's text, opening a web
// link or a folder, and bytes from the system's random source.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace plat
{

// The clipboard's text. With a display whose video driver runs, the system's
// clipboard; otherwise (headless, or before any window) a clipboard in memory
// that behaves the same.
bool SetClipboardText(const char* text);
// False, out untouched, when the clipboard holds no text.
bool GetClipboardText(std::string* out);

// Whether a text is a link the program opens: http or https, at most
// PLAT_URL_MAX characters, no blanks or control characters.
bool IsOpenableUrl(const char* url);
#define PLAT_URL_MAX 2048

// Opens the link in the user's browser: "xdg-open" is started with the link as
// its one argument (no shell). False for a link IsOpenableUrl refuses or when
// the program cannot be started. Headless nothing opens: the request is
// recorded and true is returned.
bool OpenUrl(const char* url);
// Opens an existing folder (an absolute path) in the file manager, the same way.
bool OpenFolder(const char* path);
// What was opened or recorded, oldest first ("url:..." or "folder:...").
std::vector<std::string> GetOpenRequests();
void ClearOpenRequests();
// True once after an opener started by OpenUrl or OpenFolder ended in failure
// within seconds (no browser or file manager could be started); the opener
// runs on after those calls return true, so its failure comes later.
bool TakeOpenFailure();

// Fills the buffer from the system's random source; false when it fails.
bool GetRandomBytes(void* buffer, size_t size);

} // namespace plat
