/*
 * Runs an offer for the selected house: three buttons, a digit sprite holding the amount, and a
 * plate with the house's picture. AddGuiButtons fixes the step from the house's value and creates
 * the number; OnCommand then moves that number, and the sprite is the only place the current offer
 * is kept. The engine can end the sprite on its own, so later uses reach it through GetOfferNumber
 * and treat null as no offer.
 */
#include "game/bar/menus/BarMenuBuyHouse.h"

#include <cstdio>

#include "cpp/UtilsSprites.h"
#include "game/bar/BarTab.h"
#include "game/core/GameMgr.h"
#include "game/presentation/SpriteNum.h"
#include "game/town/House.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "lib/VekGui/VekGuiCtrl.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

const int kNumberZ = 10;
const int kNumberPad = 7;
const int kNumberFlags = SPRITENUM_CENTER | SPRITENUM_COMMAS | SPRITENUM_PREFIX;
const int kPictureX = 83, kPictureY = 67;

struct Step_struct
{
    // The step applies to values strictly above nAbove: 100,000 gets 2,500, while 99,999 falls
    // through to kBaseStep.
    int nAbove, nStep;
};
// Highest tier first.
const Step_struct s_aSteps[] = {{499999, 10000}, {249999, 5000}, {99999, 2500}};
const int kBaseStep = 1000;

} // namespace

void CBarMenuBuyHouse::Clear()
{
    m_pOfferNumber = nullptr;
    CBarMenuBase::Clear();
}

const char* CBarMenuBuyHouse::GetRezDir()
{
    return "GAME_BAR_MENUS_BUYHOUSE";
}

int CBarMenuBuyHouse::GetTabType()
{
    return BARTAB_PLOT;
}

// Takes the first tier the value exceeds, so the table's falling order matters: 300,000 fails
// 499,999, passes 249,999 and gives 5,000. With the lowest tier first it would give 2,500.
int CBarMenuBuyHouse::GetStepForValue(int nValue)
{
    for (const Step_struct& s : s_aSteps)
        if (nValue > s.nAbove)
            return s.nStep;
    return kBaseStep;
}

CSpriteNum* CBarMenuBuyHouse::GetOfferNumber() const
{
    // The engine may have dropped it (a level reset ends every sprite).
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    // The lookup by brand must give back this very object; until it does, the pointer is compared
    // but not called through.
    if (!m_pOfferNumber || !pMgr ||
        pMgr->GetDynamicFromBrand(m_dwOfferBrand) != static_cast<CDynamic*>(m_pOfferNumber))
        return nullptr;
    return m_pOfferNumber;
}

bool CBarMenuBuyHouse::AddGuiButtons()
{
    RemoveGuiButtons();
    CHouse* pHouse = GetSelectedHouse();
    if (!pHouse || !GetGuiMgr())
        return false;
    int nValue = pHouse->GetValue(0);
    // Taken from the house's value, not from the offer, so the step stays the same while the offer
    // moves.
    m_nOfferStep = GetStepForValue(nValue);
    int cx = GetCenterX(), cy = GetCenterY();
    // A button that was not made fails the menu; Term removes the others.
    if (!AddSpriteButton(BARMENUBUYHOUSE_CMD_INCREASE, cx - 14, cy - 21,
                         "GAME_BAR_BUTTONS_INCREASE", VEKGUI_HOVERHILITE) ||
        !AddSpriteButton(BARMENUBUYHOUSE_CMD_DECREASE, cx + 65, cy - 21,
                         "GAME_BAR_BUTTONS_DECREASE", VEKGUI_HOVERHILITE))
        return false;
    int nMoney = g_Player.GetMoney();
    // With 120,000 in hand and a house worth 300,000, the offer starts at 120,000 with a step of
    // 5,000, and an increase is ignored until the player has 125,000.
    int nOffer = nMoney < nValue ? nMoney : nValue;
    m_pOfferNumber =
        CSpriteNum::CreateNew(BARMENUBUYHOUSE_NUMBER_ID, nOffer, "GAME_BAR_NUMBERS_OFFER", cx + 144,
                              cy - 21, kNumberZ, kNumberPad, 0, kNumberFlags);
    if (!m_pOfferNumber)
        return false;
    // GetOfferNumber needs this brand to recognise the sprite, so it is stored as soon as the
    // number exists.
    m_dwOfferBrand = m_pOfferNumber->GetBrand();
    return AddSpriteButton(BARMENUBUYHOUSE_CMD_BUY, cx - 14, cy + 31, "GAME_BAR_BUTTONS_BUY",
                           VEKGUI_HOVERHILITE) != nullptr;
}

void CBarMenuBuyHouse::RemoveGuiButtons()
{
    CVekGuiMgr* pGui = GetGuiMgr();
    if (!pGui)
        return;
    for (int nID :
         {BARMENUBUYHOUSE_CMD_INCREASE, BARMENUBUYHOUSE_CMD_DECREASE, BARMENUBUYHOUSE_CMD_BUY})
        pGui->RemoveControl(nID);
    if (CSpriteNum* pNum = GetOfferNumber())
        pNum->Remove();
    m_pOfferNumber = nullptr;
}

bool CBarMenuBuyHouse::OnCommand(int nCommand)
{
    CMapPlot* pPlot = GetSelectedPlot();
    CSpriteNum* pNum = GetOfferNumber();
    if (!pPlot || !pNum)
        return false;
    int n = pNum->GetNumber();
    int s = m_nOfferStep;
    switch (nCommand)
    {
    // The cap is tested by subtraction, so n + s is formed only once it is known to fit. With a
    // step of 10,000 the last offer that can still rise is 8,990,000.
    case BARMENUBUYHOUSE_CMD_INCREASE:
        // Beyond the cap or the player's money the click is ignored.
        if (n <= BARMENUBUYHOUSE_MAX_OFFER - s && n + s <= g_Player.GetMoney())
            pNum->AddNumber(s);
        return true;
    case BARMENUBUYHOUSE_CMD_DECREASE:
        // The result must stay above 999: with a step of 1,000, an offer of 2,500 drops to 1,500
        // and stops there, since 500 would be too low.
        if (n > BARMENUBUYHOUSE_FLOOR + 1 && n - s > BARMENUBUYHOUSE_FLOOR)
            pNum->SubNumber(s);
        return true;
    case BARMENUBUYHOUSE_CMD_BUY:
        // No town operation takes an offered amount: the plot's own menu
        // again, after this command.
        g_MapMgr.SetBarMenuForPlot(pPlot, true);
        return true;
    default: return false;
    }
}

bool CBarMenuBuyHouse::RenderPlate()
{
    CBarMenuBase::RenderPlate();
    CHouse* pHouse = GetSelectedHouse();
    if (!pHouse || !GetPlateImage())
        return false;
    char szSet[64];
    int nFrame = 0;
    if (!pHouse->GetDefaultPictureSet(szSet, sizeof(szSet), nFrame))
        return false;
    return PlateImage(szSet, nFrame, kPictureX, kPictureY, true);
}

void CBarMenuBuyHouse::DescribeSprites(std::vector<std::string>& v)
{
    CSpriteNum* pNum = GetOfferNumber();
    if (!pNum)
        return;
    char sz[128];
    // The position repeats the offsets AddGuiButtons gives the number; change both together.
    std::snprintf(sz, sizeof(sz), "  number %d at (%d,%d) value %d step %d",
                  BARMENUBUYHOUSE_NUMBER_ID, GetCenterX() + 144, GetCenterY() - 21,
                  pNum->GetNumber(), m_nOfferStep);
    v.push_back(sz);
}
