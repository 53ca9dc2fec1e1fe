/*
 * Holds the town pointer behind Town(); while it is null, g_MapMgr answers.
 */
#include "game/town/TownLink.h"

#include "game/town/MapMgr.h"

namespace
{
CTownLink* s_pTown = nullptr;
} // namespace

CTownLink& Town()
{
    return s_pTown ? *s_pTown : g_MapMgr;
}

void SetTownLink(CTownLink* pTown)
{
    s_pTown = pTown;
}
