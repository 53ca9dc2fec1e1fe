// The level manager's view of the game: the game manager's developer mode and
// the language of the start-up configuration.
#include "game/core/GameConfig.h"
#include "game/app/GameEntry.h"
#include "game/core/GameMgr.h"
#include "game/levels/LevelServices.h"

namespace
{

class CGameLevelServices : public CLevelServices
{
public:
    bool IsDevMode() override { return g_bDevMode; }
    bool IsLanguageEnglish() override { return g_Config.bLanguageIsEnglish; }
};

CGameLevelServices s_GameLevelServices;

} // namespace

void Game_InstallLevelServices()
{
    SetLevelServices(&s_GameLevelServices);
}
