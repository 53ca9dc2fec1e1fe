// The tutorial manager's level scripts: the guided steps of career levels
// 1-3 and the hints of the later levels.
#include "game/TipMgr.h"

bool CTipMgr::UpdateLevel(int nLevel)
{
    switch (nLevel)
    {
    default: return false;
    }
}
