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

const struct
{
    DWORD dwId;
    int z;
    const char* pLogic;
} kKinds[CHouseSprites::kNumKinds] = {
    {5502, 100, "HouseJobLogic"},     {5503, 110, "HouseStateLogic"},
    {5501, 100, "HouseUpgradeLogic"}, {5524, 11, "HouseUpgradePartLogic"},
    {5504, 105, "HouseWorkersLogic"}, {5507, 40, "HouseConstructLogic"},
    {5508, 35, "HouseDemolishLogic"}, {5510, 112, "HousePriceLogic"},
    {5511, 105, "HousePrimeLogic"},   {5512, 105, "HouseInspectedLogic"},
    {5513, 105, "HousePermitLogic"},  {5514, 105, "HouseDonateLogic"},
    {5515, 105, "HouseAppealLogic"},  {5516, 104, "HouseAppealRingLogic"},
    {5517, 10, "HousePaintLogic"},    {5518, 12, "HouseLandscapeLogic"},
    {5519, 120, "HouseTouchLogic"},   {5520, 105, "HouseLightningLogic"},
    {5521, 15, "HouseAniLogic"},      {5522, 40, "HouseRestoreLogic"},
    {5523, 80, "HouseSmokeLogic"},    {5525, 40, "HouseHarvestLogic"},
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
    Term();
    m_nPlotIndex = nPlotIndex;
    AddSprites();
    return true;
}

void CHouseSprites::Term()
{
    RemoveSprites();
    Clear();
}

CMapPlot* CHouseSprites::GetPlot() const
{
    return g_MapMgr.GetPlotAtIndex(m_nPlotIndex);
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
    return IsKind(nKind) ? kKinds[nKind].pLogic : nullptr;
}

bool CHouseSprites::AddSprites()
{
    bool bResult = false;
    for (int i = 0; i < kNumKinds; i++)
        if (i != kPermit && i != kHarvest)
            bResult = AddSprite(i);
    return bResult;
}

bool CHouseSprites::RemoveSprites()
{
    bool bResult = false;
    for (int i = 0; i < kNumKinds; i++)
        if (i != kPermit && i != kHarvest)
            bResult = RemoveSprite(i);
    return bResult;
}

bool CHouseSprites::AddSprite(int nKind)
{
    if (!IsKind(nKind))
        return false;
    RemoveSprite(nKind);
    CMapPlot* pPlot = GetPlot();
    CKel* pKel = Town_GetEngine();
    CDynamicMgr* pMgr = pKel ? pKel->GetDynamicMgr() : nullptr;
    if (!pPlot || !pMgr)
        return false;
    const int y = pPlot->GetMapY() + (nKind == kSmoke ? kSmokeDy : 0);
    CSprite* pSprite = pMgr->AddSprite(kKinds[nKind].dwId, pPlot->GetMapX(), y, kKinds[nKind].z,
                                       kKinds[nKind].pLogic, 0);
    if (!pSprite || !pSprite->GetLogic())
        return false;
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
    if (CDynamic* pObj = pMgr->GetDynamicFromBrand(m_adwBrands[nKind]))
    {
        // The appeal's number goes with its badge.
        CLogic* pLogic = nKind == kAppeal ? pObj->GetLogic() : nullptr;
        if (pLogic && pLogic->m_pData2)
        {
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
    m_nPlotIndex = Town_GetInt(p);
    return p;
}

const unsigned char* CHouseSprites::Load(const unsigned char* p)
{
    p = Read(p);
    if (p)
        AddSprites();
    return p;
}
