// The purchase menus of the workers, materials and farmers tabs (bar menus
// 2, 3 and 35): hire a crew, heal one sick worker or farmer, buy a lot of
// materials; and the progress menus (6, 40, 7, 36, 37) that show a running
// purchase's meter until it ends. The player pays at once; the purchase
// record brings the resource when its time is up. The workers and farmers
// menus are twins, the materials menu the same scheme without healing; the
// five progress menus are one scheme. Each family's frame gives the rules,
// each member its table.
#pragma once

#include "game/bar/BarMenuBase.h"

class CPlrResGet;

#define BARMENURES_ROW_Y (BARMENU_CENTER_Y - 14)

// What a purchase menu offers.
enum BarResKind
{
    BARRES_WORKERS,
    BARRES_FARMERS,
    BARRES_MATERIALS
};

struct BarResMenu_struct
{
    BarResKind nKind;
    const char* pszRezDir;
    int nTab;
    const char* pszHeader;
    // The text keys' stem: "VIS_WORKERS_".
    const char* pszKeys;
    // The products' image names ("%i" the product plus 1).
    const char* pszImage;
    int nFirstCommand;
    int nNumProducts;
    // The products' row: the first x and the step.
    int nFirstX;
    int nStep;
    // Healing (0 and null: none).
    int nHealCommand;
    const char* pszHealImage;
    // The progress menus a started purchase or healing switches to.
    int nProgressType;
    int nHealProgressType;
    const char* pszTopic;
};

class CBarMenuResBuy : public CBarMenuBase
{
public:
    const char* GetRezDir() override { return MenuKind().pszRezDir; }
    int GetTabType() override { return MenuKind().nTab; }
    bool OnCommand(int nCommand) override;
    bool OnDisabledButtonClick(int nID) override;
    bool AddGuiButtons() override;
    void RemoveGuiButtons() override;
    bool RenderPlate() override;

    virtual const BarResMenu_struct& MenuKind() const = 0;

    // The discount (a Workshop, or a Quarry or Recycling Center for
    // materials) halves the prices.
    bool IsDiscounted() const;
    // Sick people of the menu's kind (none for materials).
    int GetNumSick() const;
    // The product's figures after the discount; false without the product.
    bool GetCost(int nProduct, int& nCost, int& nAmount) const;
    // The product can be bought now (materials: on a tutorial level only the
    // first).
    bool CanBuy(int nProduct) const;
    bool CanHeal() const;
    // The button's image name with "_DISCOUNT" while the discount applies.
    void GetButtonImage(int nProduct, char* psz, int nSize) const;

    bool DrawHeaderText(int nUnused);
    bool DrawDefaultPicture();
    bool DrawFooterText() { return true; }
    bool RenderPlate_Default();
    bool RenderPlate_Ex(int nProduct);
    bool RenderPlate_Heal(int nCount);

private:
    using CBarMenuBase::DrawFooterText;
    using CBarMenuBase::DrawHeaderText;
    // The product of a command of the menu, or -1.
    int ProductOf(int nCommand) const;
    // The text of the key after the stem with the values, into the button
    // line.
    template <class... A>
    bool ButtonText(int nKey, const A&... values);
};

class CBarMenuWorkers : public CBarMenuResBuy
{
public:
    static CBarMenuBase* Make() { return new CBarMenuWorkers(); }
    const BarResMenu_struct& MenuKind() const override;
};

class CBarMenuFarmers : public CBarMenuResBuy
{
public:
    static CBarMenuBase* Make() { return new CBarMenuFarmers(); }
    const BarResMenu_struct& MenuKind() const override;
};

class CBarMenuMaterials : public CBarMenuResBuy
{
public:
    static CBarMenuBase* Make() { return new CBarMenuMaterials(); }
    const BarResMenu_struct& MenuKind() const override;
};

// What a progress menu shows.
struct BarResProgress_struct
{
    const char* pszRezDir;
    int nTab;
    int nSpriteID;
    const char* pszMeterSet;
    // The plate's meter after "GAME_BAR_METERS_".
    const char* pszMeter;
    const char* pszHeader;
    // The purchase menu's folder, whose picture the plate shows, and type.
    const char* pszPicture;
    int nBuyType;
    // Meter captions for one and for more (null: the amount as text always
    // with the first).
    const char* pszCaptionOne;
    const char* pszCaptionMore;
    const char* pszBody;
    const char* pszLoop;
    // The purchase record of the player.
    CPlrResGet& (*pRecord)();
};

#define BARMENURES_FADE_LEFT 1500
#define BARMENURES_FADE_ENDED 350

class CBarMenuResProgress : public CBarMenuBase
{
public:
    const char* GetRezDir() override { return MenuKind().pszRezDir; }
    int GetTabType() override { return MenuKind().nTab; }
    bool Update() override;
    bool OnEnter() override;
    bool OnExit() override;
    bool AddGuiButtons() override { return true; }
    void RemoveGuiButtons() override {}
    bool AddSprites() override;
    void RemoveSprites() override;
    bool RenderPlate() override;
    // The meter's caption.
    virtual bool DrawMeterText();

    virtual const BarResProgress_struct& MenuKind() const = 0;

    bool DrawHeader();
    bool DrawPicture();
    bool DrawFooter() { return true; }
    // Dormant (no caller): the body text.
    bool DrawBody();

private:
    using CBarMenuBase::DrawMeterText;
    using CBarMenuBase::DrawPicture;

    // The purchase's amount while it ran: the caption keeps it for the
    // frames between its end and the switch back to the purchase menu.
    int m_nAmount = 0;
};

#define BARMENURES_PROGRESS(Class)                                                                 \
    class Class : public CBarMenuResProgress                                                       \
    {                                                                                              \
    public:                                                                                        \
        static CBarMenuBase* Make() { return new Class(); }                                        \
        const BarResProgress_struct& MenuKind() const override;                                    \
    };
BARMENURES_PROGRESS(CBarMenuWorkersHire)
BARMENURES_PROGRESS(CBarMenuWorkersHeal)
BARMENURES_PROGRESS(CBarMenuMaterialsDeliver)
BARMENURES_PROGRESS(CBarMenuFarmersHire)
BARMENURES_PROGRESS(CBarMenuFarmersHeal)
#undef BARMENURES_PROGRESS
