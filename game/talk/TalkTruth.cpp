#include "game/talk/TalkTruth.h"

#include <cstring>

#include "game/levels/LevelMgr.h"
#include "game/talk/TipMgr.h"
#include "game/town/GameStats.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "game/town/TownTypes.h"

namespace
{

bool LotForSale()
{
    return g_MapMgr.GetNumPlotsEx(PLOTSTATE_FORSALE, OWNER_PRIVATE, HOUSETYPE_LOT) != 0;
}

// The selected lot takes the model now: the level builds it and the
// player has the workers and materials.
bool CanBuild(int nModel)
{
    const CMapPlot* p = g_MapMgr.GetSelectedPlot();
    return p && p->GetOwner() == OWNER_PLAYER && p->CanStartConstructJob(nModel);
}

bool StoneMasonBuildable()
{
    return CanBuild(HOUSEMODEL_STONEMASON);
}

bool SelectedTakesStoneWall()
{
    const CMapPlot* p = g_MapMgr.GetSelectedPlot();
    return p && p->GetOwner() == OWNER_PLAYER && p->CanStartLandscapeJob();
}

// The house menu's inspection: offered on the level, and the Carpenter it
// needs owned.
bool InspectionOffered()
{
    return g_LevelMgr.IsInspectionAvailable() &&
           g_MapMgr.IsHouseModelOwnedByPlayer(&g_Player, HOUSEMODEL_CARPENTER);
}

// The rent bar fills now, or starts with the money tab: on a guided level
// only the first collection comes while the tutorial runs.
bool RentComing()
{
    if (g_Player.GetMoneyResGet().IsValid())
        return true;
    return g_TipMgr.IsTutorialActive() && g_LevelStats.GetNumRentCollections() == 0;
}

bool RentRunning()
{
    return g_Player.GetMoneyResGet().IsValid();
}

const TalkTruth kRows[] = {
    {"SecondCottageHelp", "an empty lot for sale", LotForSale},
    {"TryBuyingEmptyLot", "an empty lot for sale", LotForSale},
    {"ExplainStoneWalls2", "the Stone Mason can be built on the selected lot", StoneMasonBuildable},
    {"TryStoneWall", "the selected house can get a garden now", SelectedTakesStoneWall},
    {"EndlessIntro_Inspections", "inspections offered and a Carpenter owned", InspectionOffered},
    {"TutYouCollectRent", "the rent bar running or starting with the money tab", RentComing},
    {"TutMoneyMenu", "the rent bar running", RentRunning},
};

} // namespace

const TalkTruth* TalkTruth_Find(const char* pTopic)
{
    if (!pTopic)
        return nullptr;
    for (const TalkTruth& r : kRows)
        if (!std::strcmp(r.pTopic, pTopic))
            return &r;
    return nullptr;
}

bool TalkTruth_Holds(const char* pTopic, const char** ppWhen)
{
    const TalkTruth* r = TalkTruth_Find(pTopic);
    if (!r || r->pfnHolds())
        return true;
    if (ppWhen)
        *ppWhen = r->pWhen;
    return false;
}
