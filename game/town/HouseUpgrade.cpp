/*
 * Keeps the id and active flag of one upgrade slot, and turns the id into a text key to look up
 * its name.
 */
#include "game/town/HouseUpgrade.h"

#include <cstdio>

#include "cpp/UtilsText.h"
#include "game/town/TownTypes.h"

bool CHouseUpgrade::Init(int nUpgradeID)
{
    if (nUpgradeID < 1 || nUpgradeID > HOUSE_MAX_UPGRADE_ID)
        return false;
    Clear();
    m_nUpgradeID = nUpgradeID;
    return true;
}

void CHouseUpgrade::Clear()
{
    m_nUpgradeID = 0;
    m_bActive = false;
}

const char* CHouseUpgrade::GetName() const
{
    static char s_szName[125];
    char key[64];
    int id = m_nUpgradeID;
    if (id >= 1 && id <= 54)
    {
        // The option changes fastest, then the level, then the BR number: id 32 gives 31 / 9 + 1 =
        // 4, 4 / 3 + 1 = 2 and 31 % 3 + 1 = 2, so 4BR, level 2, option 2.
        int n = (id - 1) / 9 + 1;
        int l = (id - 1) % 9 / 3 + 1;
        int o = (id - 1) % 3 + 1;
        std::snprintf(key, sizeof(key), "VIS_HOUSE_UPGRADE_%iBR_LEVEL%i_OPTION%i", n, l, o);
    }
    else if (id >= 55 && id <= 59)
        std::snprintf(key, sizeof(key), "VIS_FARM_CROPS_UPGRADE_OPTION%i", id - 54);
    else if (id >= 60 && id <= 64)
        std::snprintf(key, sizeof(key), "VIS_FARM_LIVESTOCK_UPGRADE_OPTION%i", id - 59);
    else
        std::snprintf(key, sizeof(key), "VIS_HOUSE_UPGRADE_DEFAULT");
    // The buffer is shared by all slots, so copy a name before asking for the next.
    VekInfoLoadString(key, s_szName, sizeof(s_szName), "None");
    return s_szName;
}
