// The foreman's topics a test's menus give him, over those of the bar-menu
// fixture (each line its topic's name).
#pragma once

#include <initializer_list>
#include <string>

#include "game/talk/Person.h"
#include "game/talk/TalkMgr.h"
#include "lib/VekInfo/VekInfo.h"

inline bool BarMenuTopics(std::initializer_list<const char*> topics)
{
    std::string talks;
    for (const char* t : topics)
        talks += std::string("[") + t + "]\nBubbleSize=worker\nLoop=true\ntext1=" + t + "\n";
    CVekInfo info;
    if (!info.LoadFromBuf(talks.c_str(), (long)talks.size()))
        return false;
    g_Worker.Term();
    g_TalkMgr.Term();
    return g_TalkMgr.AddGroupFromInfo("Worker", info) && g_Worker.Init(PERSON_ID_WORKER, false);
}
