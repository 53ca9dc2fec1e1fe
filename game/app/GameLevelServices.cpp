// The level manager's view of the game: the game manager's developer mode and
// the language of the start-up configuration.
#include "game/GameConfig.h"
#include "game/GameEntry.h"
#include "game/GameMgr.h"
#include "game/LevelServices.h"

namespace
{

class CGameLevelServices : public CLevelServices
{
public:
    bool IsDevMode() override { return g_bDevMode; }
    bool IsLanguageEnglish() override { return g_bLanguageIsEnglish; }
};

CGameLevelServices s_GameLevelServices;

} // namespace

void Game_InstallLevelServices()
{
    SetLevelServices(&s_GameLevelServices);
}
