/*
 * Makes and removes the engine sprites that dress one plot, remembering them by brand in an array
 * indexed by kind. Init removes the previous group, stores the plot index and walks the kinds
 * table's order; for each kind, AddSprite asks the table for the plot and its map point, makes the
 * sprite and hands the plot to its logic. Removal looks the brand up in the engine again, so a
 * sprite that went by itself is simply not found. The level's own table is defined here, along
 * with the sprite ids and depths that hold for any table.
 */
#include "game/town/HouseSprites.h"

#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownRecord.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"

namespace
{

// Rows stand in the order of the Kind enum, so a kind inserted there needs its row at the same
// place.
const struct
{
    DWORD dwId;
    int z;
} kKinds[CHouseSprites::kNumKinds] = {
    {5502, 100}, {5503, 110}, {5501, 100}, {5524, 11},  {5504, 105}, {5507, 40},
    {5508, 35},  {5510, 112}, {5511, 105}, {5512, 105}, {5513, 105}, {5514, 105},
    {5515, 105}, {5516, 104}, {5517, 10},  {5518, 12},  {5519, 120}, {5520, 105},
    {5521, 15},  {5522, 40},  {5523, 80},  {5525, 40},
};

// Permit and harvest are made on their own.
const int kLevelOrder[] = {
    CHouseSprites::kJob,         CHouseSprites::kState,     CHouseSprites::kUpgrade,
    CHouseSprites::kUpgradePart, CHouseSprites::kWorkers,   CHouseSprites::kConstruct,
    CHouseSprites::kDemolish,    CHouseSprites::kPrice,     CHouseSprites::kPrime,
    CHouseSprites::kInspected,   CHouseSprites::kDonate,    CHouseSprites::kAppeal,
    CHouseSprites::kAppealRing,  CHouseSprites::kPaint,     CHouseSprites::kLandscape,
    CHouseSprites::kTouch,       CHouseSprites::kLightning, CHouseSprites::kAni,
    CHouseSprites::kRestore,     CHouseSprites::kSmoke,
};

// Serves as the level table's pfnPlot. When the index has no plot it returns null and leaves the
// coordinates untouched.
void* LevelPlot(int nPlotIndex, int* pX, int* pY)
{
    CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(nPlotIndex);
    if (pPlot)
    {
        *pX = pPlot->GetMapX();
        *pY = pPlot->GetMapY();
    }
    return pPlot;
}

// The logic names are indexed by kind, not by making order. Permit and harvest are absent from the
// order but have names here, so AddPermitSprite and AddHarvestSprite still work.
const HouseSpriteKinds kLevelKinds = {
    kLevelOrder,
    sizeof(kLevelOrder) / sizeof(kLevelOrder[0]),
    {"HouseJobLogic",     "HouseStateLogic",      "HouseUpgradeLogic",  "HouseUpgradePartLogic",
     "HouseWorkersLogic", "HouseConstructLogic",  "HouseDemolishLogic", "HousePriceLogic",
     "HousePrimeLogic",   "HouseInspectedLogic",  "HousePermitLogic",   "HouseDonateLogic",
     "HouseAppealLogic",  "HouseAppealRingLogic", "HousePaintLogic",    "HouseLandscapeLogic",
     "HouseTouchLogic",   "HouseLightningLogic",  "HouseAniLogic",      "HouseRestoreLogic",
     "HouseSmokeLogic",   "HouseHarvestLogic"},
    &LevelPlot,
};

// The smoke hangs this far below the plot's point.
const int kSmokeDy = 55;

bool IsKind(int nKind)
{
    return nKind >= 0 && nKind < CHouseSprites::kNumKinds;
}

// The engine while it is valid, else null.
CDynamicMgr* ValidEngine()
{
    CKel* pKel = Town_GetEngine();
    return pKel && pKel->IsValid() ? pKel->GetDynamicMgr() : nullptr;
}

} // namespace

CHouseSprites::CHouseSprites() : m_pKinds(&kLevelKinds)
{
    Clear();
}

void CHouseSprites::ClearBrands()
{
    for (DWORD& dw : m_adwBrands)
        dw = 0;
}

void CHouseSprites::Clear()
{
    m_nPlotIndex = -1;
    ClearBrands();
}

bool CHouseSprites::Init(int nPlotIndex)
{
    if (nPlotIndex < 0)
        return false;
    // Term has to come before the new index is stored, because it ends in Clear, which sets the
    // index back to -1.
    Term();
    m_nPlotIndex = nPlotIndex;
    // The result is not passed on: true from Init means that the index was accepted, not that the
    // sprites were made.
    AddSprites();
    return true;
}

void CHouseSprites::Term()
{
    // Removal finds the sprites by their brands, so Clear, which zeroes the brands, must come
    // second.
    RemoveSprites();
    Clear();
}

DWORD CHouseSprites::GetBrand(int nKind) const
{
    return IsKind(nKind) ? m_adwBrands[nKind] : 0;
}

DWORD CHouseSprites::GetSpriteId(int nKind)
{
    return IsKind(nKind) ? kKinds[nKind].dwId : 0;
}

int CHouseSprites::GetSpriteZ(int nKind)
{
    return IsKind(nKind) ? kKinds[nKind].z : 0;
}

const char* CHouseSprites::GetLogicName(int nKind)
{
    return IsKind(nKind) ? kLevelKinds.apLogic[nKind] : nullptr;
}

bool CHouseSprites::AddSprites()
{
    bool bResult = false;
    // A kind that fails does not stop the ones after it.
    for (int i = 0; i < m_pKinds->nOrder; i++)
        bResult = AddSprite(m_pKinds->pOrder[i]);
    return bResult;
}

bool CHouseSprites::RemoveSprites()
{
    bool bResult = false;
    for (int i = 0; i < m_pKinds->nOrder; i++)
        bResult = RemoveSprite(m_pKinds->pOrder[i]);
    return bResult;
}

bool CHouseSprites::AddSprite(int nKind)
{
    const char* pLogic = IsKind(nKind) ? m_pKinds->apLogic[nKind] : nullptr;
    if (!pLogic)
        return false;
    // The old sprite goes before the plot and the engine are checked, so a failed add can leave
    // the kind without a sprite.
    RemoveSprite(nKind);
    int x = 0, y = 0;
    void* pPlot = m_pKinds->pfnPlot(m_nPlotIndex, &x, &y);
    CKel* pKel = Town_GetEngine();
    CDynamicMgr* pMgr = pKel ? pKel->GetDynamicMgr() : nullptr;
    if (!pPlot || !pMgr)
        return false;
    if (nKind == kSmoke)
        y += kSmokeDy;
    CSprite* pSprite = pMgr->AddSprite(kKinds[nKind].dwId, x, y, kKinds[nKind].z, pLogic, 0);
    if (!pSprite || !pSprite->GetLogic())
        return false;
    // With the level's table this is a CMapPlot passed as void*. Another table may hand over
    // another type, so its logics must expect what its pfnPlot returns.
    pSprite->GetLogic()->m_pData1 = pPlot;
    m_adwBrands[nKind] = pSprite->GetBrand();
    return true;
}

bool CHouseSprites::RemoveSprite(int nKind)
{
    if (!IsKind(nKind) || !m_adwBrands[nKind])
        return false;
    CDynamicMgr* pMgr = ValidEngine();
    if (!pMgr)
        return false;
    // If the engine no longer knows the brand there is nothing to remove, but the brand is still
    // cleared and the result is true.
    if (CDynamic* pObj = pMgr->GetDynamicFromBrand(m_adwBrands[nKind]))
    {
        // The appeal's number goes with its badge.
        CLogic* pLogic = nKind == kAppeal ? pObj->GetLogic() : nullptr;
        if (pLogic && pLogic->m_pData2)
        {
            // The appeal logic's second data pointer holds the number's own object. It is set to
            // null afterwards so that the logic does not keep pointing at a removed object.
            static_cast<CDynamic*>(pLogic->m_pData2)->Remove();
            pLogic->m_pData2 = nullptr;
        }
        pObj->Remove();
    }
    m_adwBrands[nKind] = 0;
    return true;
}

unsigned char* CHouseSprites::Save(unsigned char* p) const
{
    return p ? Town_PutInt(p, m_nPlotIndex) : nullptr;
}

const unsigned char* CHouseSprites::Read(const unsigned char* p)
{
    if (!p)
        return nullptr;
    // Only the index changes here; the brands stay, so sprites already made can still be found and
    // removed.
    m_nPlotIndex = Town_GetInt(p);
    return p;
}

const unsigned char* CHouseSprites::Load(const unsigned char* p)
{
    p = Read(p);
    // AddSprite removes each kind's old sprite itself, so no Term is needed before. A sprite that
    // cannot be made does not fail the load.
    if (p)
        AddSprites();
    return p;
}
