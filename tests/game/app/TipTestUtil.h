// The tutorial flag of g_TipMgr set as a saved game would restore it.
#pragma once

#include "game/talk/TipMgr.h"
#include "platform/PlatBytes.h"

inline void SetTutorialFlag(bool bOn)
{
    unsigned char rec[TIPMGR_RECORD_SIZE];
    g_TipMgr.Save(rec);
    plat::SetLe32(rec + 4, bOn ? 1u : 0u);
    g_TipMgr.Load(rec);
}
