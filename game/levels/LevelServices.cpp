/*
 * Hands out the services last set, or a built-in default instance while none are set.
 */
#include "game/levels/LevelServices.h"

namespace
{

CLevelServices s_Default;
CLevelServices* s_pServices = nullptr;

} // namespace

CLevelServices& LevelServices()
{
    return s_pServices ? *s_pServices : s_Default;
}

void SetLevelServices(CLevelServices* pServices)
{
    s_pServices = pServices;
}
