// The construct menus (bar menus 10, 12, 21, 32 and 38): one button per
// building model of a kind and a back button on an empty lot of the
// player's; the plate describes the lot, the back button or the model under
// the cursor (rent or value, the workers and materials it needs, whether it
// can be built now). An enabled model starts the construction and the bar
// switches at once to the job in progress; a disabled one has the foreman
// explain why. The family's frame is CBarMenuConstruct; each member gives
// its tables and its own rules.
#pragma once

#include "game/bar/BarMenuBase.h"

// A model button: its command (also the control's id), model and image name
// after "GAME_BAR_BUTTONS_".
struct ConstructButton_struct
{
    int nCommand;
    int nModel;
    const char* pszName;
};

// What a member shows: its folder, its buttons and their row, and its text
// keys and foreman's topics.
struct ConstructMenu_struct
{
    const char* pszRezDir;
    const ConstructButton_struct* pButtons;
    int nNumButtons;
    int nStep;
    // The back button stands one step after the last model, this much left.
    int nBackShift;
    const char* pszDefaultHeader;
    const char* pszDefaultRow;
    const char* pszDefaultStatus;
    const char* pszBackHeader;
    const char* pszBackRow;
    const char* pszBackStatus;
    const char* pszModelHeader;
    // Rows of the model plate: rent (null: none), then value.
    const char* pszRentRow;
    const char* pszValueRow;
    // Status keys: can start, locked, both short, workers short, materials
    // short, otherwise.
    const char* apszStatus[6];
    const char* pszTopic;
    const char* pszTopicLocked;
    // The hovered model's appeal shows as the radius around the lot.
    bool bRadius;
    // A command takes the radius down.
    bool bClickEndsRadius;
};

class CBarMenuConstruct : public CBarMenuBase
{
public:
    const char* GetRezDir() override { return MenuKind().pszRezDir; }
    int GetTabType() override;
    bool OnCommand(int nCommand) override;
    bool OnButtonHoverChange(int nID) override;
    bool OnDisabledButtonClick(int nID) override;
    bool AddGuiButtons() override;
    void RemoveGuiButtons() override;
    bool RenderPlate() override;

    virtual const ConstructMenu_struct& MenuKind() const = 0;
    // The model of one of this menu's buttons; 0 for none.
    virtual int GetModelOfCommand(int nCommand) const;
    // The button is on the row (the marketplace only on track 7).
    virtual bool IsButtonShown(const ConstructButton_struct&) const { return true; }
    // The member's own reason to disable a model.
    virtual bool IsExtraDisabled(int) const { return false; }
    // The first model button's x.
    virtual int GetFirstX() const = 0;
    virtual bool HasBackButton() const { return true; }
    // The row asks the level for each model (else only the construction's
    // own test: no "_LOCKED" image, no locked status).
    virtual bool ChecksAvailability() const { return true; }

    // The model is available on the level (else its image is "_LOCKED").
    static bool IsModelAvailable(int nModel);
    // The model counts as locked on this menu.
    bool IsModelLocked(int nModel) const
    {
        return ChecksAvailability() && !IsModelAvailable(nModel);
    }
    // The button's rule: shown, the construction can start, the model is
    // available and the member does not disable it.
    bool IsModelEnabled(int nModel) const;

    bool DrawHeaderText(int nModel);
    bool DrawPicture(int nModel);
    bool RenderPlate_Default();
    bool RenderPlate_Back();
    bool RenderPlate_Model(int nModel);
    // Uncalled: the model's base value into the footer.
    bool DrawFooterText(int nModel);

protected:
    using CBarMenuBase::DrawFooterText;
    using CBarMenuBase::DrawHeaderText;
    using CBarMenuBase::DrawPicture;
    // The park's case: owned or under construction; its status key then.
    virtual const char* GetUniqueStatus(int) const { return nullptr; }
    // Rows the member adds to the model plate after the materials row.
    virtual void DrawExtraRows(int, int) {}
    // The menu's plate for another mouse id (the house menu's more-houses).
    virtual bool RenderPlate_Other(int) { return RenderPlate_Default(); }
    // The lot's plate: header key, row key and status key.
    bool RenderPlate_Lot(const char* pszHeader, const char* pszRow, const char* pszStatus);
    // The foreman's topic for a disabled model (false: none).
    virtual bool SayDisabled(int nModel);
    // Lot picture frame: the lot's owner.
    static int GetOwnerFrame();
};

class CBarMenuConstructHouse : public CBarMenuConstruct
{
public:
    static CBarMenuBase* Make() { return new CBarMenuConstructHouse(); }
    const ConstructMenu_struct& MenuKind() const override;
    int GetFirstX() const override;
    // No back button on a tutorial level.
    bool HasBackButton() const override;
    bool OnCommand(int nCommand) override;
    void RemoveGuiButtons() override;
    // The more-houses plate (mouse id BARMENU_CONSTRUCT_MOREHOUSES).
    bool RenderPlate_MoreHouses();
    // Model 0: its base value; another: base value and rent.
    bool DrawFooterText(int nModel);

protected:
    using CBarMenuBase::DrawFooterText;
    bool RenderPlate_Other(int nID) override;
};

class CBarMenuConstructBuilding : public CBarMenuConstruct
{
public:
    static CBarMenuBase* Make() { return new CBarMenuConstructBuilding(); }
    const ConstructMenu_struct& MenuKind() const override;
    int GetFirstX() const override;
    int GetModelOfCommand(int nCommand) const override;
    bool IsExtraDisabled(int nModel) const override;
    // The construct-building command series: 3194 + model for models 8-17
    // and 19-22, 3217 for model 40; 0 for any other.
    static int _GetModelFromCommand(int nCommand);
};

class CBarMenuConstructPark : public CBarMenuConstruct
{
public:
    static CBarMenuBase* Make() { return new CBarMenuConstructPark(); }
    const ConstructMenu_struct& MenuKind() const override;
    int GetFirstX() const override;
    int GetModelOfCommand(int nCommand) const override;
    // The player owns one or has one under construction.
    bool IsExtraDisabled(int nModel) const override;

protected:
    const char* GetUniqueStatus(int nModel) const override;
    void DrawExtraRows(int nModel, int nRow) override;
    bool SayDisabled(int nModel) override;
};

class CBarMenuConstructService : public CBarMenuConstruct
{
public:
    static CBarMenuBase* Make() { return new CBarMenuConstructService(); }
    const ConstructMenu_struct& MenuKind() const override;
    int GetFirstX() const override;
    int GetModelOfCommand(int nCommand) const override;
    bool IsButtonShown(const ConstructButton_struct& b) const override;
    // The six pairs of the menu's buttons; 0 for any other command.
    static int _GetServiceModelFromCommand(int nCommand);
};

class CBarMenuConstructFarm : public CBarMenuConstruct
{
public:
    static CBarMenuBase* Make() { return new CBarMenuConstructFarm(); }
    const ConstructMenu_struct& MenuKind() const override;
    int GetFirstX() const override;
    bool OnDisabledButtonClick(int nID) override;
};

// The construct-shop menu (22): no control of the game opens it.
class CBarMenuConstructShop : public CBarMenuConstruct
{
public:
    static CBarMenuBase* Make() { return new CBarMenuConstructShop(); }
    const ConstructMenu_struct& MenuKind() const override;
    int GetFirstX() const override;
    bool ChecksAvailability() const override { return false; }
};

// The construct-hotel menu (33): hotels need the player ready for them; no
// control of the game opens it.
class CBarMenuConstructHotel : public CBarMenuConstruct
{
public:
    static CBarMenuBase* Make() { return new CBarMenuConstructHotel(); }
    const ConstructMenu_struct& MenuKind() const override;
    int GetFirstX() const override;
    bool ChecksAvailability() const override { return false; }
    bool OnDisabledButtonClick(int nID) override;
    // The foreman's topic for a disabled hotel: by the houses owned while
    // the player is not ready for hotels.
    // The foreman's topic for a grey button of the model.
    static const char* GetDisabledTopic(int nModel);

protected:
    const char* GetUniqueStatus(int nModel) const override;
    void DrawExtraRows(int nModel, int nRow) override;
};

// The second page of houses (11): the two largest house models and a back
// button to the lot menu, its plates written out in English. The construct
// house menu answers command BARMENU_CONSTRUCT_MOREHOUSES with it, but no button carries that
// command.
class CBarMenuConstructHouseMore : public CBarMenuBase
{
public:
    static CBarMenuBase* Make() { return new CBarMenuConstructHouseMore(); }
    const char* GetRezDir() override { return "GAME_BAR_MENUS_CONSTRUCTHOUSEMORE"; }
    int GetTabType() override;
    bool OnCommand(int nCommand) override;
    bool AddGuiButtons() override;
    void RemoveGuiButtons() override;
    bool RenderPlate() override;

    // "CONSTRUCT HOUSE: NAME" for a model; the key "VIS_CONSTRUCT_HOUSE_18"
    // for 98.
    bool DrawHeaderText(int nModel);
    // Model 0 (the lot): its base value; another: base value and rent.
    bool DrawFooterText(int nModel);
    bool DrawPicture(int nModel);
    bool RenderPlate_Default();
    bool RenderPlate_Back();
    bool RenderPlate_Model(int nModel);
    // The model's body: what it needs and whether it can start, each
    // shortage marked.
    static bool FormatModelBody(int nModel, char* psz, int nSize);

private:
    using CBarMenuBase::DrawFooterText;
    using CBarMenuBase::DrawHeaderText;
    using CBarMenuBase::DrawPicture;
};
