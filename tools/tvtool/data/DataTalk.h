// tvtool data check: the advisors' lines ask only for what the player can do
// where they are said, promise only what it does, and name only the towns of
// the levels they are said in.
#pragma once

#include <cstddef>

class CRezMgr;
class CVekInfo;

namespace datagen
{

// Prints "talk WHERE: WHY" for each fault; their number. info: the texts.
size_t CheckTalk(CRezMgr& rez, CVekInfo& info);

} // namespace datagen
