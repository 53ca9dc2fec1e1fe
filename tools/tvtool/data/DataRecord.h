// tvtool data: one record of a generator manifest (an information file whose
// record types are the kinds), and the archive name rules every output obeys.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace datagen
{

struct Rect
{
    int l = 0, t = 0, r = 0, b = 0; // inclusive
};

class Record
{
public:
    std::string kind;     // the record type, as written
    std::string manifest; // file name of the manifest
    int number = 0;       // 1-based position among the manifest's records
    std::vector<std::pair<std::string, std::string>> params;

    // The value of a parameter (names ignore case), or null. Every name asked
    // for is noted, so a kind can refuse parameters it never read.
    const char* Find(const char* name) const;
    // The first parameter no one asked for (a misspelt name), or null.
    const char* Unread() const;
    std::string Str(const char* name, const char* def = "") const;
    // Integers, lists and rectangles; false (with the reason in err) when the
    // value is present but malformed.
    bool Int(const char* name, int def, int lo, int hi, int* out, std::string& err) const;
    bool Ints(const char* name, size_t count, std::vector<int>* out, std::string& err) const;
    // "l,t,r,b;l,t,r,b;..." (empty or missing: none).
    bool Rects(const char* name, std::vector<Rect>* out, std::string& err) const;
    // The record as written, for messages: "shell.vkf record 3: [buttons] path=...".
    std::string Show() const;

private:
    mutable std::vector<std::string> m_asked;
};

// Appends the records of one manifest text in file order; false with the
// reason when the text holds no record.
bool ReadManifest(const std::string& text, const std::string& name, std::vector<Record>* out,
                  std::string& err);

// Archive paths: parts split by "/", each of name characters only (blank,
// "!" to ".", digits, letters) and not empty; an extension of 1 to 4 letters
// or digits when wanted. False with the reason.
bool CheckArchivePath(const std::string& path, bool wantExtension, std::string& err);
// A picture of an image set: its name starts with its frame number and holds
// no other digit ("07.png", "3-il.png").
bool CheckFrameName(const std::string& path, std::string& err);
// The frame number of an item name, as the image sets read it (0 without digits).
int FrameNumber(const std::string& name);

} // namespace datagen
