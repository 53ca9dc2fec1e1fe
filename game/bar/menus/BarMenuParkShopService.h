// The park (bar menu 27), shop (28) and service (29) menus of a selected
// structure, one pattern: demolition, and an extra job in one plot state
// (cleaning a dirty park, a worker for a shop that wants help); the plate
// shows the value and the description, and the money meter follows a shop's
// profit job or the Marketplace's interest job.
#pragma once

#include "game/bar/BarMenuBase.h"

// What tells the three menus apart.
struct StructureMenu_struct
{
    const char* pszRezDir;
    // The texts' prefix: "VIS_PARK_".
    const char* pszPrefix;
    int nDemolish;
    const char* pszDemolishTalk;
    // The extra button (0: none), the plot state that shows it.
    int nExtra;
    int nExtraState;
    const char* pszExtraImage;
    const char* pszExtraTalk;
    // The description's line and extra width.
    int nBodyLine;
    int nBodyWidth;
};

class CBarMenuStructure : public CBarMenuBase
{
public:
    explicit CBarMenuStructure(const StructureMenu_struct& kind) : m_Kind(kind) {}

    const char* GetRezDir() override { return m_Kind.pszRezDir; }
    int GetTabType() override;
    bool OnCommand(int nCommand) override;
    bool OnDisabledButtonClick(int nID) override;
    bool AddGuiButtons() override;
    void RemoveGuiButtons() override;
    void RemoveSprites() override;
    bool RenderPlate() override;

    // The model's description into the buffer; false (the buffer empty) for
    // a model without one.
    virtual bool FillBodyText(char* psz, int nSize, int nModel) = 0;

    bool DrawHeaderText();
    bool DrawDefaultPicture();
    virtual bool RenderPlate_Default();
    bool RenderPlate_Demolish();
    // The extra button's plate.
    bool RenderPlate_Extra();

protected:
    using CBarMenuBase::DrawHeaderText;
    // The extra button shows in the plot's state.
    bool HasExtra();
    // The extra job's workers and whether it can start.
    bool GetExtraJob(int& nWorkers, bool& bCan);
    // Header and picture; false without a selected plot and structure.
    bool DrawCommon();
    // A texts key by its number after the prefix.
    const char* Key(int n);

    const StructureMenu_struct& m_Kind;
    char m_szKey[48] = {};
};

class CBarMenuPark : public CBarMenuStructure
{
public:
    CBarMenuPark();
    static CBarMenuBase* Make() { return new CBarMenuPark(); }
    bool AddSprites() override;
    bool FillBodyText(char* psz, int nSize, int nModel) override;
    bool RenderPlate_Clean() { return RenderPlate_Extra(); }
};

class CBarMenuShop : public CBarMenuStructure
{
public:
    CBarMenuShop();
    static CBarMenuBase* Make() { return new CBarMenuShop(); }
    bool AddSprites() override;
    bool RenderPlate() override;
    bool RenderPlate_Default() override;
    bool FillBodyText(char* psz, int nSize, int nModel) override;
    bool RenderPlate_Assign() { return RenderPlate_Extra(); }
    void ShowProfitMeterSprite();
    void HideProfitMeterSprite();
};

class CBarMenuService : public CBarMenuStructure
{
public:
    CBarMenuService();
    static CBarMenuBase* Make() { return new CBarMenuService(); }
    bool AddSprites() override;
    bool FillBodyText(char* psz, int nSize, int nModel) override;
};
