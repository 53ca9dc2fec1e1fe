// The buy-house menu (bar menu 17): an offer for the selected house, shown
// as a digit-sprite number between increase and decrease buttons, with a
// buy button under it. The offer starts at the house's value or the
// player's money, whichever is smaller, and moves by a step that grows with
// the value. Buy only goes back to the plot's own menu: the town takes no
// offered amount. No control of the game opens this menu.
#pragma once

#include "game/bar/BarMenuBase.h"

#define BARMENUBUYHOUSE_NUMBER_ID 40007
// The offer's bounds: at most this, and above the floor.
#define BARMENUBUYHOUSE_MAX_OFFER 9000000
#define BARMENUBUYHOUSE_FLOOR 999

class CSpriteNum;

class CBarMenuBuyHouse : public CBarMenuBase
{
public:
    static CBarMenuBase* Make() { return new CBarMenuBuyHouse(); }

    // Forgets the number; the step stays. (Init is the base's: its Term
    // removes an earlier number before it is forgotten.)
    void Clear() override;
    const char* GetRezDir() override;
    int GetTabType() override;
    bool OnCommand(int nCommand) override;
    bool AddGuiButtons() override;
    void RemoveGuiButtons() override;
    bool RenderPlate() override;
    void DescribeSprites(std::vector<std::string>& v) override;

    // The step for a house of this value: 1,000, or 2,500, 5,000 or 10,000
    // above 99,999, 249,999 and 499,999.
    static int GetStepForValue(int nValue);
    int GetOfferStep() const { return m_nOfferStep; }
    // The number while the engine still holds it; null otherwise.
    CSpriteNum* GetOfferNumber() const;

private:
    CSpriteNum* m_pOfferNumber = nullptr;
    // The number's brand: whether the engine still holds it.
    DWORD m_dwOfferBrand = 0;
    int m_nOfferStep = 0;
};
