#include "game/town/TownLink.h"

namespace
{
CTownLink s_empty;
CTownLink* s_pTown = nullptr;
} // namespace

CTownLink& Town()
{
    return s_pTown ? *s_pTown : s_empty;
}

void SetTownLink(CTownLink* pTown)
{
    s_pTown = pTown;
}
