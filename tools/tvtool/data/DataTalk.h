// tvtool data check: the advisors' lines ask only for what the player can do
// where they are said, promise only what it does, and name only the towns of
// the levels they are said in; each line fits the bubble or sign it is
// written on without leaving one word alone on its last row, and a timed
// level's welcome says how long the level lasts.
#pragma once

#include <cstddef>
#include <functional>

class CRezMgr;
class CVekInfo;
class CVekText;
class CVekPicture;

namespace datagen
{

// Prints "talk WHERE: WHY" for each fault; their number. info: the texts;
// fonts: the game's fonts, the lines are measured with; picture: decodes
// frame 0 of an image set (the empty bubble), false when it has none.
using TalkPicture = std::function<bool(const char* set, CVekPicture& out)>;
size_t CheckTalk(CRezMgr& rez, CVekInfo& info, CVekText& fonts, const TalkPicture& picture);

} // namespace datagen
