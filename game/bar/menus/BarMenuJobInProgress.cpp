/*
 * Draws the bar plate for the job running on the selected plot and leaves it when that job ends.
 * AddSprites places a meter sprite and hands it the plot, RenderPlate picks a plate by job type,
 * and Update switches to the plot's own menu once the job is no longer in progress. The job type
 * is the key into kJobs for the texts, while the plot's job data changes meaning with the job: a
 * damage picture, an upgrade slot or a house model. Plates call DrawMeter first, directly or
 * through DrawOwn, and its result guards the house reads that follow.
 */
#include "game/bar/menus/BarMenuJobInProgress.h"

#include <cstdio>

#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "game/bar/BarTab.h"
#include "game/town/House.h"
#include "game/town/HouseData.h"
#include "game/town/HouseUpgrade.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"

namespace
{

const int kMeterDX = 123, kMeterDY = 7;
const int kMeterZ = 100;
const int kTextBuffer = 256;
const int kNameBuffer = 128;

struct JobKind
{
    int nType;
    const char* pszSuffix;
    const char* pszCaption;
    const char* pszHeader;
};

// One row ties a job type to its texts. A null header means that DrawHeader draws nothing for the
// job, as with JOBTYPE_PAINT. A new type needs both a row here and a case in RenderPlate: without
// the row DrawMeter fails and the plate stops, without the case no plate is chosen.
const JobKind kJobs[] = {
    {JOBTYPE_REPAIR, "REPAIRING", "VIS_JOB_IN_PROGRESS_14", "VIS_JOB_IN_PROGRESS_4"},
    {JOBTYPE_UPGRADE, "UPGRADING", "VIS_JOB_IN_PROGRESS_13", "VIS_JOB_IN_PROGRESS_5"},
    {JOBTYPE_CONSTRUCT, "CONSTRUCTING", "VIS_JOB_IN_PROGRESS_16", "VIS_JOB_IN_PROGRESS_3"},
    {JOBTYPE_DEMOLISH, "DEMOLISHING", "VIS_JOB_IN_PROGRESS_15", "VIS_JOB_IN_PROGRESS_6"},
    {JOBTYPE_INSPECT, "INSPECTING", "VIS_JOB_IN_PROGRESS_17", "VIS_JOB_IN_PROGRESS_7"},
    {JOBTYPE_PAINT, "PAINTING", "VIS_JOB_IN_PROGRESS_18", nullptr},
    {JOBTYPE_LANDSCAPE, "LANDSCAPING", "VIS_JOB_IN_PROGRESS_19", nullptr},
    {JOBTYPE_CLEAN, "CLEANING", "VIS_JOB_IN_PROGRESS_20", nullptr},
    {JOBTYPE_ASSIGN, "ASSIGNING", "VIS_JOB_IN_PROGRESS_21", nullptr},
    {JOBTYPE_RESTORE, "RESTORING", "VIS_JOB_IN_PROGRESS_22", nullptr},
    {JOBTYPE_WATERRESPOND, "WATER", "VIS_JOB_IN_PROGRESS_23", "VIS_JOB_IN_PROGRESS_26"},
    {JOBTYPE_UTILITYCORESPOND, "UTILITYCO", "VIS_JOB_IN_PROGRESS_25", "VIS_JOB_IN_PROGRESS_27"},
    {JOBTYPE_MEDICRESPOND, "MEDIC", "VIS_JOB_IN_PROGRESS_25", "VIS_JOB_IN_PROGRESS_28"},
    {JOBTYPE_FARMUPGRADE, "UPGRADING", "VIS_JOB_IN_PROGRESS_13", "VIS_JOB_IN_PROGRESS_5"},
    {JOBTYPE_HARVEST, "HARVEST", "VIS_JOB_IN_PROGRESS_30", "VIS_JOB_IN_PROGRESS_29"},
};

// Returns the first matching row, so a second row for the same type would never be reached. The
// pointer leads into the static table and stays valid; callers must test it for null before
// reading a field.
const JobKind* KindOf(int nJobType)
{
    for (const JobKind& k : kJobs)
        if (k.nType == nJobType)
            return &k;
    return nullptr;
}

} // namespace

const char* CBarMenuJobInProgress::GetRezDir()
{
    return "GAME_BAR_MENUS_JOBINPROGRESS";
}

int CBarMenuJobInProgress::GetTabType()
{
    return BARTAB_PLOT;
}

const char* CBarMenuJobInProgress::GetMeterSuffix(int nJobType)
{
    const JobKind* p = KindOf(nJobType);
    return p ? p->pszSuffix : nullptr;
}

// Null comes from two cases, an unknown type or a row without a header, and DrawHeader treats them
// alike.
const char* CBarMenuJobInProgress::GetHeaderKey(int nJobType)
{
    const JobKind* p = KindOf(nJobType);
    return p ? p->pszHeader : nullptr;
}

bool CBarMenuJobInProgress::AddSprites()
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot || !g_Kel.IsValid())
        return false;
    CSprite* p = g_Kel.GetDynamicMgr()->AddSprite(BARMENUJOB_METER_SPRITE_ID,
                                                  GetCenterX() + kMeterDX, GetCenterY() + kMeterDY,
                                                  kMeterZ, "BarMenuJobMeterLogic", 0);
    if (!p || !p->GetLogic())
        return false;
    // JOBTYPE_PAINT gives the set name GAME_BAR_METERS_PAINTING. The longest name, with
    // CONSTRUCTING, takes 28 characters and the terminator, so it fits szSet. Without a suffix no
    // image is set here, yet the plot is still attached below.
    if (const char* pszSuffix = GetMeterSuffix(pPlot->GetJobType()))
    {
        char szSet[64];
        std::snprintf(szSet, sizeof(szSet), "GAME_BAR_METERS_%s", pszSuffix);
        p->SetImage(szSet, 1);
    }
    // The logic holds the plot's address, not a copy, so the plot has to exist for as long as the
    // sprite uses it.
    p->GetLogic()->m_pData1 = pPlot;
    return true;
}

// Finds the sprite by the id AddSprites gave it, so no pointer to it is kept in the menu.
void CBarMenuJobInProgress::RemoveSprites()
{
    Utils_RemoveSpriteID(BARMENUJOB_METER_SPRITE_ID, false);
}

// Polls the job instead of being told of its end. With no plot selected it leaves the menu as it
// is, and the result is true in either case.
bool CBarMenuJobInProgress::Update()
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (pPlot && !pPlot->IsJobInProgress())
        g_MapMgr.SetBarMenuForPlot(pPlot, true);
    return true;
}

// ---- the plate

bool CBarMenuJobInProgress::RenderPlate()
{
    CBarMenuBase::RenderPlate();
    DrawImage("GAME_BAR_MENUS_HOUSE", 3, 589, 61);
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot || !GetSelectedHouse())
        return false;
    // The base plate and the background are already drawn at this point, so a false result leaves
    // them on the bar without the job's details. Both upgrade types lead to one plate, which tells
    // farms apart by the house type.
    switch (pPlot->GetJobType())
    {
    case JOBTYPE_REPAIR: return RenderPlate_Repair();
    case JOBTYPE_UPGRADE:
    case JOBTYPE_FARMUPGRADE: return RenderPlate_Upgrade();
    case JOBTYPE_CONSTRUCT: return RenderPlate_Construct();
    case JOBTYPE_DEMOLISH: return RenderPlate_Demolish();
    case JOBTYPE_INSPECT: return RenderPlate_Inspect();
    case JOBTYPE_PAINT: return RenderPlate_Paint();
    case JOBTYPE_LANDSCAPE: return RenderPlate_Landscape();
    case JOBTYPE_CLEAN: return RenderPlate_Clean();
    case JOBTYPE_ASSIGN: return RenderPlate_Assign();
    case JOBTYPE_RESTORE: return RenderPlate_Restore();
    case JOBTYPE_WATERRESPOND: return RenderPlate_RespondWater();
    case JOBTYPE_UTILITYCORESPOND: return RenderPlate_RespondUtility();
    case JOBTYPE_MEDICRESPOND: return RenderPlate_RespondMedic();
    case JOBTYPE_HARVEST: return RenderPlate_Harvest();
    default: return false;
    }
}

bool CBarMenuJobInProgress::DrawHeader()
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse)
        return false;
    const char* pszKey = GetHeaderKey(pPlot->GetJobType());
    if (!pszKey)
        return false;
    // During construction the name comes from the model being built, whose number is the job data;
    // other jobs use the name of the house on the plot.
    const char* pszName = pPlot->GetJobType() == JOBTYPE_CONSTRUCT
                              ? HD_GetNameForModel(pPlot->GetJobData())
                              : pHouse->GetName();
    char szName[kTextBuffer];
    Vek_StrCopy(szName, sizeof(szName), pszName ? pszName : "");
    // The name is put in capitals before it goes into the header text, so the wording around it
    // keeps its own case.
    UpperIfEnglish(szName);
    char sz[kTextBuffer];
    vkfsprintf(sz, pszKey, (const char*)szName);
    return DrawHeaderText(sz);
}

bool CBarMenuJobInProgress::DrawPicture()
{
    // The tests run left to right, so the picture is not attempted without a plot or a plate
    // image.
    return GetSelectedPlot() && GetPlateImage() && DrawSelectedHousePicture(true);
}

// With bHouse true, success also promises a selected house, which later steps rely on without
// testing again. RenderPlate_Construct passes false because its figures come from the model data
// rather than from the house.
bool CBarMenuJobInProgress::DrawMeter(bool bHouse)
{
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot || (bHouse && !GetSelectedHouse()))
        return false;
    const JobKind* p = KindOf(pPlot->GetJobType());
    if (!p)
        return false;
    DrawProgressMeterEx(p->pszSuffix);
    DrawMeterTextVkf(p->pszCaption);
    return true;
}

// The result depends on the meter alone. A missing header or picture is ignored, so a paint job,
// which has no header key, still goes on to its money lines.
bool CBarMenuJobInProgress::DrawOwn()
{
    if (!DrawMeter(true))
        return false;
    DrawHeader();
    DrawPicture();
    return true;
}

// Call it only after DrawMeter(true) or DrawOwn has succeeded, since the house is used here
// without a null test. The same nAdjust goes into both figures, which keeps the rent and the value
// on one basis.
bool CBarMenuJobInProgress::DrawRentValue(const char* pszRentKey, const char* pszValueKey,
                                          int nAdjust)
{
    CHouse* pHouse = GetSelectedHouse();
    DrawLineItemVkf_Money(1, pszRentKey, pHouse->GetRent(nAdjust));
    DrawLineItemVkf_Money(2, pszValueKey, pHouse->GetValue(nAdjust));
    return true;
}

bool CBarMenuJobInProgress::DrawWorth()
{
    CHouse* pHouse = GetSelectedHouse();
    if (pHouse->GetType() == HOUSETYPE_BUILDING)
        return DrawLineItemVkf_Money(1, "VIS_GENERAL_BUILDING_VALUE", pHouse->GetValue(0));
    return DrawRentValue("VIS_GENERAL_RENTAL_INCOME", "VIS_GENERAL_HOUSE_VALUE", 0);
}

// Does not use DrawOwn, because the header names the damage instead of the house and the picture
// is chosen by the job data from the damage pictures.
bool CBarMenuJobInProgress::RenderPlate_Repair()
{
    if (!DrawMeter(true))
        return false;
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    char szName[kNameBuffer];
    Vek_StrCopy(szName, sizeof(szName), pHouse->GetDamageName());
    UpperIfEnglish(szName);
    char sz[kNameBuffer];
    vkfsprintf(sz, "VIS_JOB_IN_PROGRESS_2", (const char*)szName);
    DrawHeaderText(sz);
    CBarMenuBase::DrawPicture("GAME_BAR_MENUS_PICTURES_DAMAGES", pPlot->GetJobData());
    DrawWorth();
    return true;
}

bool CBarMenuJobInProgress::RenderPlate_Upgrade()
{
    if (!DrawMeter(true))
        return false;
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    int nSlot = pPlot->GetJobData();
    // The slot is checked against the range 0 to HOUSE_NUM_UPGRADES - 1 before the lookup. A bad
    // slot or an empty one ends the plate with just the meter drawn.
    CHouseUpgrade* pUpgrade =
        nSlot >= 0 && nSlot < HOUSE_NUM_UPGRADES ? pHouse->GetUpgrade(nSlot) : nullptr;
    if (!pUpgrade)
        return false;
    char szName[kNameBuffer];
    Vek_StrCopy(szName, sizeof(szName), pUpgrade->GetName());
    UpperIfEnglish(szName);
    char sz[kNameBuffer];
    vkfsprintf(sz, "VIS_JOB_IN_PROGRESS_1", (const char*)szName);
    DrawHeaderText(sz);
    CBarMenuBase::DrawPicture("GAME_BAR_MENUS_PICTURES_UPGRADES", pUpgrade->GetUpgradeID());
    int nLine = 1;
    if (pHouse->GetType() != HOUSETYPE_FARM)
        DrawLineItemVkf_Money(nLine++, "VIS_GENERAL_UPGRADED_INCOME",
                              pHouse->GetNextUpgradeRent(nSlot, 0));
    DrawLineItemVkf_Money(nLine, "VIS_GENERAL_UPGRADED_VALUE", pHouse->GetNextUpgradeValue(nSlot));
    return true;
}

bool CBarMenuJobInProgress::RenderPlate_Construct()
{
    if (!DrawMeter(false))
        return false;
    DrawHeader();
    DrawPicture();
    CMapPlot* pPlot = GetSelectedPlot();
    int nModel = pPlot->GetJobData();
    // Figures are looked up by model and plot index, as the house being built is not the source of
    // them. An unknown model stops here, after the meter, header and picture have been drawn.
    const HouseData_struct* pData = HD_GetDataStructFromModel(nModel);
    if (!pData)
        return false;
    int nIndex = pPlot->GetPlotIndex();
    // Lots and houses show rent and value; the remaining types show the building value alone.
    if (pData->nType != HOUSETYPE_LOT && pData->nType != HOUSETYPE_HOUSE)
        DrawLineItemVkf_Money(1, "VIS_GENERAL_BUILDING_VALUE", HD_GetValueForModel(nIndex, nModel));
    else
    {
        DrawLineItemVkf_Money(1, "VIS_GENERAL_RENTAL_INCOME",
                              HD_GetRentForModel(nIndex, nModel, 0));
        DrawLineItemVkf_Money(2, "VIS_GENERAL_HOUSE_VALUE", HD_GetValueForModel(nIndex, nModel));
    }
    return true;
}

bool CBarMenuJobInProgress::RenderPlate_Demolish()
{
    return DrawOwn() && DrawWorth();
}

bool CBarMenuJobInProgress::RenderPlate_Inspect()
{
    return DrawOwn() && DrawRentValue("VIS_GENERAL_RENTAL_INCOME", "VIS_GENERAL_HOUSE_VALUE", 0);
}

// The adjustment of 5 matches what CBarMenuPaint shows for an unpainted house, so the figures of
// the offer and of the running job agree.
bool CBarMenuJobInProgress::RenderPlate_Paint()
{
    return DrawOwn() && DrawRentValue("VIS_GENERAL_PAINTED_INCOME", "VIS_GENERAL_PAINTED_VALUE", 5);
}

bool CBarMenuJobInProgress::RenderPlate_Landscape()
{
    if (!DrawOwn())
        return false;
    // A painted house is read at adjustment 0 and an unpainted one at 5.
    int nAdjust = GetSelectedHouse()->IsPainted() ? 0 : 5;
    return DrawRentValue("VIS_GENERAL_LANDSCAPED_INCOME", "VIS_GENERAL_LANDSCAPED_VALUE", nAdjust);
}

bool CBarMenuJobInProgress::RenderPlate_Clean()
{
    if (!DrawOwn())
        return false;
    DrawLineItemVkf_Money(1, "VIS_GENERAL_PARK_VALUE", GetSelectedHouse()->GetValue(0));
    return true;
}

bool CBarMenuJobInProgress::RenderPlate_Assign()
{
    if (!DrawOwn())
        return false;
    DrawLineItemVkf_Money(1, "VIS_GENERAL_SHOP_VALUE", GetSelectedHouse()->GetValue(0));
    return true;
}

bool CBarMenuJobInProgress::RenderPlate_Restore()
{
    if (!DrawOwn())
        return false;
    // What the house is worth restored: read without its run-down mark.
    CHouse* pHouse = GetSelectedHouse();
    bool bRundown = pHouse->IsRundown();
    pHouse->SetRundown(false);
    int nRent = pHouse->GetRent(10), nValue = pHouse->GetValue(10);
    // The mark must go back before the method ends, because this plate is only a preview and is
    // drawn while the job still runs. Both figures are held in locals first, so drawing happens
    // with the house in its real state. A return placed between the two SetRundown calls would
    // lose the mark.
    pHouse->SetRundown(bRundown);
    DrawLineItemVkf_Money(1, "VIS_GENERAL_RESTORED_INCOME", nRent);
    DrawLineItemVkf_Money(2, "VIS_GENERAL_RESTORED_VALUE", nValue);
    return true;
}

bool CBarMenuJobInProgress::RenderPlate_RespondWater()
{
    return DrawOwn() && DrawRentValue("VIS_GENERAL_RENTAL_INCOME", "VIS_GENERAL_HOUSE_VALUE", 5);
}

// Differs from the water and medic plates just in the adjustment: 10 here, 5 for water, 0 for
// medic.
bool CBarMenuJobInProgress::RenderPlate_RespondUtility()
{
    return DrawOwn() && DrawRentValue("VIS_GENERAL_RENTAL_INCOME", "VIS_GENERAL_HOUSE_VALUE", 10);
}

bool CBarMenuJobInProgress::RenderPlate_RespondMedic()
{
    return DrawOwn() && DrawRentValue("VIS_GENERAL_RENTAL_INCOME", "VIS_GENERAL_HOUSE_VALUE", 0);
}

// Shows the job without any money lines.
bool CBarMenuJobInProgress::RenderPlate_Harvest()
{
    return DrawOwn();
}
