// The resource menus that show a purchase in progress (hire and heal
// workers and farmers, deliver materials): their meter, sprites and fade.
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "game/bar/Bar.h"
#include "game/bar/menus/BarMenuRes.h"
#include "game/bar/BarSounds.h"
#include "game/bar/BarTab.h"
#include "game/town/Player.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"

namespace
{

// Offsets from the menu's centre, not screen positions: AddSprites adds them to GetCenterX() and
// GetCenterY(), so the meter moves with the plate.
const int kMeterDX = 123, kMeterDY = 7;
const int kMeterZ = 100;
const int kCaptionBuffer = 128;
const int kTextBuffer = 256;

// The kind tables store the address of this function and of its four siblings, not a record. That
// way g_Player is touched only when a menu asks for its record, not while the tables are being set
// up.
CPlrResGet& WorkersHire()
{
    return g_Player.GetWorkersResGet();
}
CPlrResGet& WorkersHeal()
{
    return g_Player.HealWorkersResGet();
}
CPlrResGet& MaterialsDeliver()
{
    return g_Player.GetMaterialsResGet();
}
CPlrResGet& FarmersHire()
{
    return g_Player.GetFarmersResGet();
}
CPlrResGet& FarmersHeal()
{
    return g_Player.HealFarmersResGet();
}

// The values are matched to BarResProgress_struct by position, so a field inserted in the middle
// there must be inserted in all five tables. The 2 is the menu Update returns to once the hire has
// ended.
const BarResProgress_struct kWorkersHire = {"GAME_BAR_MENUS_WORKERSHIRE",
                                            BARTAB_WORKERS,
                                            40002,
                                            "GAME_BAR_METERS_WORKERS",
                                            "WORKERS",
                                            "VIS_GENERAL_WORKERS",
                                            "GAME_BAR_MENUS_WORKERS",
                                            2,
                                            "VIS_WORKERS_HIRE_1",
                                            "VIS_WORKERS_HIRE_2",
                                            "VIS_WORKERS_HIRE_3",
                                            "GAME_BAR_TRAININGWORKERS",
                                            &WorkersHire};
// Healing returns to the same purchase menu 2 and shows the same picture as hiring, but has its
// own sprite, meter, captions, loop and record. Both can therefore be told apart by record alone.
const BarResProgress_struct kWorkersHeal = {"GAME_BAR_MENUS_WORKERSHEAL",
                                            BARTAB_WORKERS,
                                            40014,
                                            "GAME_BAR_METERS_ILLNESS",
                                            "ILLNESS",
                                            "VIS_GENERAL_WORKERS",
                                            "GAME_BAR_MENUS_WORKERS",
                                            2,
                                            "VIS_WORKERS_HEAL_1",
                                            "VIS_WORKERS_HEAL_2",
                                            "VIS_WORKERS_HEAL_3",
                                            "GAME_BAR_HEALWORKERS",
                                            &WorkersHeal};
// The null second caption sends DrawMeterText down its text branch, so a single caption serves
// every amount, 1 included.
const BarResProgress_struct kMaterialsDeliver = {"GAME_BAR_MENUS_MATERIALSDELIVER",
                                                 BARTAB_MATERIALS,
                                                 40003,
                                                 "GAME_BAR_METERS_MATERIALS",
                                                 "MATERIALS",
                                                 "VIS_GENERAL_MATERIALS",
                                                 "GAME_BAR_MENUS_MATERIALS",
                                                 3,
                                                 "VIS_MATERIALS_DELIVER_1",
                                                 nullptr,
                                                 "VIS_MATERIALS_DELIVER_2",
                                                 "GAME_BAR_DELIVERINGMATERIALS",
                                                 &MaterialsDeliver};
const BarResProgress_struct kFarmersHire = {"GAME_BAR_MENUS_FARMERSHIRE",
                                            BARTAB_FARMERS,
                                            40013,
                                            "GAME_BAR_METERS_FARMERS",
                                            "FARMERS",
                                            "VIS_GENERAL_FARMERS",
                                            "GAME_BAR_MENUS_FARMERS",
                                            35,
                                            "VIS_FARMERS_HIRE_1",
                                            "VIS_FARMERS_HIRE_2",
                                            "VIS_FARMERS_HIRE_3",
                                            "GAME_BAR_TRAININGFARMERS",
                                            &FarmersHire};
// Uses sprite number 40014 like kWorkersHeal. RemoveSprites goes by that number, so it does not
// distinguish the two healing meters.
const BarResProgress_struct kFarmersHeal = {"GAME_BAR_MENUS_FARMERSHEAL",
                                            BARTAB_FARMERS,
                                            40014,
                                            "GAME_BAR_METERS_ILLNESS",
                                            "ILLNESS",
                                            "VIS_GENERAL_FARMERS",
                                            "GAME_BAR_MENUS_FARMERS",
                                            35,
                                            "VIS_FARMERS_HEAL_1",
                                            "VIS_FARMERS_HEAL_2",
                                            "VIS_FARMERS_HEAL_3",
                                            "GAME_BAR_HEALFARMERS",
                                            &FarmersHeal};

} // namespace

// The shared base class reaches everything that differs between the five menus through this
// override. It hands out a reference to a constant with static lifetime, so callers may hold on to
// it for a whole method.
const BarResProgress_struct& CBarMenuWorkersHire::MenuKind() const
{
    return kWorkersHire;
}
const BarResProgress_struct& CBarMenuWorkersHeal::MenuKind() const
{
    return kWorkersHeal;
}
const BarResProgress_struct& CBarMenuMaterialsDeliver::MenuKind() const
{
    return kMaterialsDeliver;
}
const BarResProgress_struct& CBarMenuFarmersHire::MenuKind() const
{
    return kFarmersHire;
}
const BarResProgress_struct& CBarMenuFarmersHeal::MenuKind() const
{
    return kFarmersHeal;
}

// Creates the meter sprite and ties it to the running purchase. The sprite pointer isn't kept;
// RemoveSprites finds the sprite again by the kind's number, so both must use the same table
// entry.
bool CBarMenuResProgress::AddSprites()
{
    if (!g_Kel.IsValid())
        return false;
    const BarResProgress_struct& k = MenuKind();
    CSprite* p = g_Kel.GetDynamicMgr()->AddSprite(k.nSpriteID, GetCenterX() + kMeterDX,
                                                  GetCenterY() + kMeterDY, kMeterZ,
                                                  "BarMenuResGetMeterLogic", 0);
    // The logic is needed below to receive the record, so a sprite without one counts as a
    // failure, and neither image nor record is set.
    if (!p || !p->GetLogic())
        return false;
    p->SetImage(k.pszMeterSet, 1);
    // Passes the address of the player's own record, not a copy, so the logic can follow the
    // purchase as it advances. The record must stay at that address as long as the sprite exists.
    p->GetLogic()->m_pData1 = &k.pRecord();
    return true;
}

void CBarMenuResProgress::RemoveSprites()
{
    Utils_RemoveSpriteID(MenuKind().nSpriteID, false);
}

// Polls the record and leaves for the purchase menu as soon as it is no longer valid. This also
// covers a menu opened when nothing is running: the first update switches away.
bool CBarMenuResProgress::Update()
{
    if (!MenuKind().pRecord().IsValid())
        g_Bar.SetMenu(MenuKind().nBuyType, true);
    return true;
}

// Starts the loop under the name that OnExit later stops. Both read it from pszLoop, so start and
// stop stay paired for each kind.
bool CBarMenuResProgress::OnEnter()
{
    BarSounds_StartResLoop(MenuKind().pszLoop);
    return true;
}

bool CBarMenuResProgress::OnExit()
{
    const BarResProgress_struct& k = MenuKind();
    // A record still valid here means the menu is left in mid-purchase, which takes the longer
    // fade of 1500. When Update has switched away because the purchase ended, the record is
    // invalid and the fade is 350.
    BarSounds_StopResLoop(k.pszLoop,
                          k.pRecord().IsValid() ? BARMENURES_FADE_LEFT : BARMENURES_FADE_ENDED);
    return true;
}

// The base plate comes first and the menu's own parts follow. Their results are ignored, so one
// part that fails to draw does not keep the others from being drawn.
bool CBarMenuResProgress::RenderPlate()
{
    CBarMenuBase::RenderPlate();
    DrawHeader();
    DrawProgressMeterEx(MenuKind().pszMeter);
    DrawMeterText();
    DrawPicture();
    DrawFooter();
    return true;
}

bool CBarMenuResProgress::DrawHeader()
{
    return DrawHeaderTextVkf(MenuKind().pszHeader);
}

bool CBarMenuResProgress::DrawPicture()
{
    // The base class must be named here: this class has a DrawPicture of its own without
    // parameters, which takes its folder from the table and calls the base version with image 1.
    return CBarMenuBase::DrawPicture(MenuKind().pszPicture, 1);
}

bool CBarMenuResProgress::DrawBody()
{
    char sz[kTextBuffer];
    vkfsprintf(sz, MenuKind().pszBody);
    return DrawBodyText(sz);
}

bool CBarMenuResProgress::DrawMeterText()
{
    const BarResProgress_struct& k = MenuKind();
    // The amount is refreshed only while the record is valid. If it was 5 when the purchase ended,
    // the caption goes on showing 5; before any valid record has been seen it is 0.
    if (k.pRecord().IsValid())
        m_nAmount = k.pRecord().GetAmount();
    const int nAmount = m_nAmount;
    char sz[kCaptionBuffer];
    // Tested before the amount, because this caption needs the number even for 1, while the
    // singular branch below passes none. The number goes in as finished text here, but as an int
    // in the plural branch, so the text keys need matching placeholders. With a plural caption, 1
    // picks pszCaptionOne, and 0 or 2 picks pszCaptionMore.
    if (!k.pszCaptionMore)
    {
        char szAmount[32];
        Utils_FormatNumberStringWithCommas(szAmount, nAmount, nullptr);
        vkfsprintf(sz, k.pszCaptionOne, (const char*)szAmount);
    }
    else if (nAmount == 1)
        vkfsprintf(sz, k.pszCaptionOne);
    else
        vkfsprintf(sz, k.pszCaptionMore, nAmount);
    return CBarMenuBase::DrawMeterText(sz);
}
