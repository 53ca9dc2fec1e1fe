/*
 * Sells workers, farmers and materials through one shared menu class; the three subclasses differ
 * only in the constant table their MenuKind returns. Commands and controls are turned into product
 * numbers by ProductOf, and the price, permission and start of an order are asked of the player by
 * the table's kind. A successful order switches the bar to that kind's progress menu. Sick workers
 * or farmers change the menu: one heal button replaces the hire buttons until no one is sick, and
 * OnCommand holds to the same rule.
 */
#include "game/bar/menus/BarMenuRes.h"

#include <cstdio>
#include <cstring>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"
#include "game/bar/Bar.h"
#include "game/bar/BarAdvisor.h"
#include "game/bar/BarTab.h"
#include "game/levels/LevelMgr.h"
#include "game/core/Sounds.h"
#include "game/town/HouseData.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "game/town/ResData.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

const int kTextBuffer = 256;
const int kNameBuffer = 64;
// Longest discount texts, without the closing zero. The buffer in RenderPlate_Default is sized by
// the larger one, so raising kDiscountMax above 126 would need a larger buffer there.
const int kDiscountMax = 99, kMaterialsDiscountMax = 126;

// Appends the text, cut at the buffer's end.
void Append(char* psz, size_t nSize, const char* pszMore)
{
    // Needs room for at least one more character besides the closing zero: with a size of 8, a
    // text of 7 is left as it is and one of 6 gains a single character.
    size_t n = std::strlen(psz);
    if (n + 1 < nSize)
        Vek_StrCopy(psz + n, nSize - n, pszMore);
}

// Filled by position, so the order must follow BarResMenu_struct. The image name is used as a
// format and must hold exactly one %i, for the product's number from 1.
const BarResMenu_struct kWorkers = {BARRES_WORKERS,
                                    "GAME_BAR_MENUS_WORKERS",
                                    BARTAB_WORKERS,
                                    "VIS_GENERAL_WORKERS",
                                    "VIS_WORKERS_",
                                    "GAME_BAR_RES_BUTTONS_WORKERS_WORK%i",
                                    BARMENURES_CMD_HIREWORKERS,
                                    3,
                                    535,
                                    90,
                                    BARMENURES_CMD_HEALWORKERS,
                                    "GAME_BAR_RES_BUTTONS_WORKERS_HEAL",
                                    BARMENU_HIREWORKERS,
                                    BARMENU_HEALWORKERS,
                                    "Worker_CantBuyWorkers"};
const BarResMenu_struct kFarmers = {BARRES_FARMERS,
                                    "GAME_BAR_MENUS_FARMERS",
                                    BARTAB_FARMERS,
                                    "VIS_GENERAL_FARMERS",
                                    "VIS_FARMERS_",
                                    "GAME_BAR_RES_BUTTONS_FARMERS_FARMERS%i",
                                    BARMENURES_CMD_HIREFARMERS,
                                    3,
                                    535,
                                    90,
                                    BARMENURES_CMD_HEALFARMERS,
                                    "GAME_BAR_RES_BUTTONS_FARMERS_HEAL",
                                    BARMENU_HIREFARMERS,
                                    BARMENU_HEALFARMERS,
                                    "Worker_CantBuyFarmers"};
// Materials can't be sick, so the heal command is 0 and its image null; code that offers healing
// tests the command first. Six buttons from x 419 in steps of 84 end at 839.
const BarResMenu_struct kMaterials = {BARRES_MATERIALS,
                                      "GAME_BAR_MENUS_MATERIALS",
                                      BARTAB_MATERIALS,
                                      "VIS_GENERAL_MATERIALS",
                                      "VIS_MATERIALS_",
                                      "GAME_BAR_RES_BUTTONS_MATERIALS_MAT%i",
                                      BARMENURES_CMD_BUYMATERIALS,
                                      6,
                                      419,
                                      84,
                                      0,
                                      nullptr,
                                      BARMENU_BUYMATERIALS,
                                      BARMENU_NONE,
                                      "Worker_CantBuyMaterials"};

} // namespace

// This choice of table is what makes the shared class a workers menu. It returns a reference to a
// constant that lives as long as the program, so callers may hold on to it.
const BarResMenu_struct& CBarMenuWorkers::MenuKind() const
{
    return kWorkers;
}

const BarResMenu_struct& CBarMenuFarmers::MenuKind() const
{
    return kFarmers;
}

const BarResMenu_struct& CBarMenuMaterials::MenuKind() const
{
    return kMaterials;
}

// Either of two houses gives the discount on materials; workers and farmers share a single one,
// the workshop.
bool CBarMenuResBuy::IsDiscounted() const
{
    if (MenuKind().nKind == BARRES_MATERIALS)
        return g_MapMgr.IsHouseModelOwnedByPlayerEx(HOUSEMODEL_QUARRY) ||
               g_MapMgr.IsHouseModelOwnedByPlayerEx(HOUSEMODEL_RECYCLING);
    return g_MapMgr.IsHouseModelOwnedByPlayerEx(HOUSEMODEL_WORKSHOP);
}

// Materials answer 0, which keeps the sick branches of the shared methods out of their menu.
int CBarMenuResBuy::GetNumSick() const
{
    switch (MenuKind().nKind)
    {
    case BARRES_WORKERS: return g_Player.GetNumSickWorkers();
    case BARRES_FARMERS: return g_Player.GetNumSickFarmers();
    default: return 0;
    }
}

// The time is asked for because the player's methods demand it, and is then dropped. A false
// result means the outputs shouldn't be used.
bool CBarMenuResBuy::GetCost(int nProduct, int& nCost, int& nAmount) const
{
    int nSeconds = 0;
    switch (MenuKind().nKind)
    {
    case BARRES_WORKERS: return g_Player.GetCostForWorkers(nProduct, nCost, nAmount, nSeconds);
    case BARRES_FARMERS: return g_Player.GetCostForFarmers(nProduct, nCost, nAmount, nSeconds);
    default: return g_Player.GetCostForMaterials(nProduct, nCost, nAmount, nSeconds);
    }
}

// On a tutorial level just the first materials product can be bought, even if the player could pay
// for the others; workers and farmers have no such limit here.
bool CBarMenuResBuy::CanBuy(int nProduct) const
{
    switch (MenuKind().nKind)
    {
    case BARRES_WORKERS: return g_Player.CanGetWorkers(nProduct);
    case BARRES_FARMERS: return g_Player.CanGetFarmers(nProduct);
    default:
        return g_Player.CanGetMaterials(nProduct) &&
               (nProduct == 0 || !g_LevelMgr.IsTutorialLevel(-1));
    }
}

bool CBarMenuResBuy::CanHeal() const
{
    switch (MenuKind().nKind)
    {
    case BARRES_WORKERS: return g_Player.CanHealWorkers(1);
    case BARRES_FARMERS: return g_Player.CanHealFarmers(1);
    default: return false;
    }
}

// Image names count from 1 and products from 0: product 0 of the workers gives "..._WORK1", with a
// discount "..._WORK1_DISCOUNT".
void CBarMenuResBuy::GetButtonImage(int nProduct, char* psz, int nSize) const
{
    std::snprintf(psz, (size_t)nSize, MenuKind().pszImage, nProduct + 1);
    if (IsDiscounted())
        Append(psz, (size_t)nSize, "_DISCOUNT");
}

// Relies on a menu's product commands being consecutive. With six materials, the first command
// plus 5 is product 5, while plus 6 gives -1, as does any command below the first.
int CBarMenuResBuy::ProductOf(int nCommand) const
{
    const BarResMenu_struct& k = MenuKind();
    int n = nCommand - k.nFirstCommand;
    return n >= 0 && n < k.nNumProducts ? n : -1;
}

bool CBarMenuResBuy::AddGuiButtons()
{
    RemoveGuiButtons();
    if (!GetGuiMgr())
        return false;
    const BarResMenu_struct& k = MenuKind();
    // With anyone sick, the heal button is the whole row. It stands in the middle of the places
    // the hire buttons would take: 535 + 2 * 90 / 2 = 625, where the second of the three would be.
    if (k.nHealCommand && GetNumSick() >= 1)
    {
        if (!RD_GetHealProduct(0))
            return false;
        return AddGuiButton(k.nHealCommand, k.nFirstX + (k.nNumProducts - 1) * k.nStep / 2,
                            BARMENURES_ROW_Y, k.pszHealImage, !CanHeal(), false, 0);
    }
    for (int i = 0; i < k.nNumProducts; ++i)
    {
        // The amounts aren't used here; the call makes sure the product has a cost before it gets
        // a button.
        int nCost = 0, nAmount = 0;
        if (!GetCost(i, nCost, nAmount))
            return false;
        char szImage[kNameBuffer];
        GetButtonImage(i, szImage, sizeof(szImage));
        AddGuiButton(k.nFirstCommand + i, k.nFirstX + i * k.nStep, BARMENURES_ROW_Y, szImage,
                     !CanBuy(i), false, 0);
    }
    return true;
}

// Takes away the heal button and all product buttons, whichever were added, since the number of
// sick may have changed since then.
void CBarMenuResBuy::RemoveGuiButtons()
{
    CVekGuiMgr* pGui = GetGuiMgr();
    if (!pGui)
        return;
    const BarResMenu_struct& k = MenuKind();
    if (k.nHealCommand)
        pGui->RemoveControl(k.nHealCommand);
    for (int i = 0; i < k.nNumProducts; ++i)
        pGui->RemoveControl(k.nFirstCommand + i);
}

bool CBarMenuResBuy::OnCommand(int nCommand)
{
    const BarResMenu_struct& k = MenuKind();
    if (k.nHealCommand && nCommand == k.nHealCommand)
    {
        // Healing is offered only while someone is sick.
        bool bDone = false;
        // Only the workers and farmers tables have a heal command, so a kind that isn't workers
        // must be farmers here.
        if (GetNumSick() >= 1)
            bDone = k.nKind == BARRES_WORKERS ? g_Player.StartHealWorkers(1)
                                              : g_Player.StartHealFarmers(1);
        // The progress menu opens after a real start; if healing couldn't begin, this menu stays
        // but the command still counts as handled.
        if (bDone)
            g_Bar.SetMenu(k.nHealProgressType, true);
        return true;
    }
    // A command outside the product range isn't this menu's, and false tells the caller so.
    int nProduct = ProductOf(nCommand);
    if (nProduct < 0)
        return false;
    // Hiring is not offered while anyone is sick; a button it would disable
    // buys nothing.
    if (GetNumSick() >= 1 || !CanBuy(nProduct))
        return true;
    bool bDone = false;
    switch (k.nKind)
    {
    case BARRES_WORKERS: bDone = g_Player.StartGetWorkers(nProduct); break;
    case BARRES_FARMERS: bDone = g_Player.StartGetFarmers(nProduct); break;
    default: bDone = g_Player.StartGetMaterials(nProduct); break;
    }
    if (bDone)
        g_Bar.SetMenu(k.nProgressType, true);
    return true;
}

// A running tutorial script swallows the click without a word. On a tutorial level with no script
// running, materials past the first product get their own topic, since the level and not the money
// bars them.
bool CBarMenuResBuy::OnDisabledButtonClick(int nID)
{
    bool bTutorial = g_LevelMgr.IsTutorialLevel(-1);
    if (BarAdvisor().IsTutorialScriptRunning())
        return true;
    const BarResMenu_struct& k = MenuKind();
    const char* pszTopic = k.pszTopic;
    if (k.nKind == BARRES_MATERIALS && bTutorial && nID > k.nFirstCommand)
        pszTopic = "Worker_CantBuyMaterialsOnTutorial";
    // If the foreman doesn't take the topic, a sound answers the click instead, so that it isn't
    // met with silence.
    if (!BarAdvisor().ForemanTalk(pszTopic))
        Sounds_BadBarButtonClick();
    return true;
}

// ---- the plate

bool CBarMenuResBuy::RenderPlate()
{
    CBarMenuBase::RenderPlate();
    const BarResMenu_struct& k = MenuKind();
    int nID = GetMouseID();
    if (k.nHealCommand && nID == k.nHealCommand)
        return RenderPlate_Heal(1);
    int nProduct = ProductOf(nID);
    if (nProduct >= 0)
        return RenderPlate_Ex(nProduct);
    return RenderPlate_Default();
}

bool CBarMenuResBuy::DrawHeaderText(int)
{
    return DrawHeaderTextVkf(MenuKind().pszHeader);
}

bool CBarMenuResBuy::DrawDefaultPicture()
{
    return DrawPicture(GetRezDir(), 1);
}

// Joins the menu's prefix and the number, so ButtonText(14, 3) in the farmers menu fills
// VIS_FARMERS_14 with 3. The template is defined here, so its uses have to stay in this source
// file.
template <class... A>
bool CBarMenuResBuy::ButtonText(int nKey, const A&... values)
{
    char szKey[kNameBuffer];
    std::snprintf(szKey, sizeof(szKey), "%s%i", MenuKind().pszKeys, nKey);
    char sz[kTextBuffer];
    vkfsprintf(sz, szKey, values...);
    return DrawButtonText(sz);
}

bool CBarMenuResBuy::RenderPlate_Default()
{
    const BarResMenu_struct& k = MenuKind();
    DrawHeaderText(0);
    DrawDefaultPicture();
    char szKey[kNameBuffer];
    std::snprintf(szKey, sizeof(szKey), "%s1", k.pszKeys);
    char sz[kTextBuffer];
    vkfsprintf(sz, szKey);
    if (IsDiscounted())
    {
        std::snprintf(szKey, sizeof(szKey), "%s2", k.pszKeys);
        // The limit is passed on with one more for the closing zero, 127 for materials and 100 for
        // the others, and the text then follows the body after a space.
        int nMax = k.nKind == BARRES_MATERIALS ? kMaterialsDiscountMax : kDiscountMax;
        char szDiscount[kMaterialsDiscountMax + 1];
        VekInfoLoadString(szKey, szDiscount, nMax + 1, nullptr);
        Append(sz, sizeof(sz), " ");
        Append(sz, sizeof(sz), szDiscount);
    }
    DrawBodyText(sz);
    // Sickness outranks buying in the hint, matching the buttons: 13 for one sick, 14 with the
    // number for more. With no one sick, the first product decides between 3 and 4.
    int nSick = GetNumSick();
    if (nSick == 1)
        ButtonText(13);
    else if (nSick > 1)
        ButtonText(14, nSick);
    else
        ButtonText(CanBuy(0) ? 3 : 4);
    DrawFooterText();
    return true;
}

// Key numbers mean different things by kind: 6 is a refusal for materials, but for workers and
// farmers an order of several that can go ahead. Hiring 3 uses 6 or 8, hiring 1 uses 5 or 7.
bool CBarMenuResBuy::RenderPlate_Ex(int nProduct)
{
    DrawHeaderText(0);
    DrawDefaultPicture();
    int nCost = 0, nAmount = 0;
    if (!GetCost(nProduct, nCost, nAmount))
        return false;
    // The cost line judges by money alone, so it can show a price as affordable while CanBuy
    // refuses the product, as for later materials on a tutorial level.
    DrawLineItem_Cost(1, nCost, g_Player.GetMoney() >= nCost);
    bool bCan = CanBuy(nProduct);
    if (MenuKind().nKind == BARRES_MATERIALS)
    {
        char szAmount[32];
        Utils_FormatNumberStringWithCommas(szAmount, nAmount, nullptr);
        // The cast makes the template take a pointer to the text; without it, the type deduced
        // would be an array of 32 characters.
        ButtonText(bCan ? 5 : 6, (const char*)szAmount);
    }
    else if (nAmount == 1)
        ButtonText(bCan ? 5 : 7);
    else
        ButtonText(bCan ? 6 : 8, nAmount);
    DrawFooterText();
    return true;
}

// CanHeal asks about a count of 1, which agrees with the 1 that RenderPlate passes; another count
// here would need the same change there. Texts 15 and 17 are for an amount of one, 16 and 18 for
// more, the higher of each pair being the refusal.
bool CBarMenuResBuy::RenderPlate_Heal(int nCount)
{
    DrawHeaderText(0);
    DrawDefaultPicture();
    int nCost = 0, nAmount = 0, nSeconds = 0;
    if (!RD_GetHealProduct(0) || !g_Player.GetCostForHeals(nCount, nCost, nAmount, nSeconds))
        return false;
    DrawLineItem_Cost(1, nCost, g_Player.GetMoney() >= nCost);
    bool bCan = CanHeal();
    if (nAmount == 1)
        ButtonText(bCan ? 15 : 17);
    else
        ButtonText(bCan ? 16 : 18, nAmount);
    DrawFooterText();
    return true;
}
