// The base of every bar menu: the plate in the middle of the bottom bar
// (frame 1 of "GAME_BAR_MENUS_PLATES", shown centred at (512, 708)) with its
// fixed text regions, requirement lines, house status icons and meters, the
// sprite buttons whose ids are bar command ids, hover tracking, disabled
// clicks and the one-word record. Every drawing onto the plate passes one
// funnel (a text in a rectangle, a frame at a point), which an observer may
// watch.
#pragma once

#include <string>
#include <vector>

#include "MacUtils/Win32/WinTypes.h"
#include "game/bar/BarCommands.h"

class CMapPlot;
class CHouse;
class CVekGuiMgr;
class CVekGuiKel32SpriteButtonCtrl;
class CImage;

#define BARMENU_PLATE_SET "GAME_BAR_MENUS_PLATES"
#define BARMENU_CENTER_X 512
#define BARMENU_CENTER_Y 708
#define BARMENU_WHITE 0xFFFFFF
// Character heights in 1/64 pixel.
#define BARMENU_HEIGHT_HEADER 1100
#define BARMENU_HEIGHT_BODY 1000
#define BARMENU_HEIGHT_SMALL 950
#define BARMENU_HEIGHT_TINY 900
// Text layout flags.
#define BARMENU_FMT_TOPLEFT 0x805
#define BARMENU_FMT_TOPLEFT_LINE 0xC05
#define BARMENU_FMT_CENTRED 0x800
#define BARMENU_FMT_CENTRED_LINE 0xC10
#define BARMENU_FMT_BOTTOM_LINE 0x812
#define BARMENU_FMT_TOP_LINE 0x811
// A record of a menu: its type.
#define BARMENU_RECORD_SIZE 4
// The GUI flag of a control drawn as usual that takes neither hover nor clicks.
#define BARMENU_INERT 0x400
// The height of the row of buttons most menus show.
#define BARMENU_ROW_Y (BARMENU_CENTER_Y - 14)
// The plate's foot, where a paragraph ends unless something stands below it.
#define BARMENU_PARAGRAPH_BOTTOM 120
// A building's row (RowStartX): the step between buttons, the demolish
// button's further gap, the row's centre and its leftmost start.
#define BARMENU_ROW_STEP 84
#define BARMENU_ROW_DEMOLISH_SHIFT 40
#define BARMENU_ROW_CENTRE_X 615
#define BARMENU_ROW_LEFTMOST_X 380

// A button of a menu's row.
struct HouseButton_struct
{
    int nID;
    int x;
    const char* pszImage;
    bool bDisabled;
};

// Watches the plate: each text and frame as it is drawn, and each cleaning.
class CBarPlateObserver
{
public:
    virtual ~CBarPlateObserver() {}
    virtual void OnPlateClean() = 0;
    virtual void OnPlateText(const char* psz, const RECT& rc, int nHeight, int nFormat,
                             int nColor) = 0;
    // bKeyed: blitted with the colour key.
    virtual void OnPlateImage(const char* pszSet, int nFrame, int x, int y, bool bKeyed) = 0;
};
// The observer (null: none).
void BarPlate_SetObserver(CBarPlateObserver* pObserver);

// Keeps the lines of the last plate drawn (a cleaning starts a new one), as
// tools print them.
class CBarPlateLines : public CBarPlateObserver
{
public:
    void OnPlateClean() override { m_Lines.clear(); }
    void OnPlateText(const char* psz, const RECT& rc, int nHeight, int nFormat,
                     int nColor) override;
    void OnPlateImage(const char* pszSet, int nFrame, int x, int y, bool bKeyed) override;

    std::vector<std::string> m_Lines;
};

class CBarMenuBase
{
public:
    CBarMenuBase();
    // Menus are deleted through this class.
    virtual ~CBarMenuBase();

    virtual bool Init(int nType);
    virtual void Term();
    virtual void Clear();
    // The menu's resource folder, also its image set's name after
    // "GAME_BAR_MENUS_".
    virtual const char* GetRezDir() = 0;
    virtual int GetTabType();
    virtual bool Draw();
    virtual bool Update();
    virtual bool OnCommand(int nCommand);
    virtual bool OnDataChange();
    virtual bool OnButtonHoverChange(int nID);
    virtual bool OnDisabledButtonClick(int nID);
    virtual bool OnEnter();
    virtual bool OnExit();
    virtual bool DrawPicture(const char* pszImageSet, int nFrame);
    virtual bool DrawHeaderText(const char* psz);
    virtual bool DrawBodyText(const char* psz);
    virtual bool DrawFooterText(const char* psz, bool bSmall);
    virtual bool DrawButtonText(const char* psz);
    virtual bool DrawMeterText(const char* psz);
    virtual bool DrawMeterTextEx(const char* psz, int x, int y);
    virtual bool DrawImage(const char* pszImageSet, int nFrame, int x, int y);
    // Dormant (no caller).
    virtual bool DrawHeaderTextEx(const char* psz, RECT& rc);
    // Dormant (no caller).
    virtual bool DrawBodyTextEx(const char* psz, RECT& rc);
    virtual bool DrawHeaderTextVkf(const char* pszKey);
    virtual bool DrawMeterTextVkf(const char* pszKey);
    virtual bool DrawMeterTextExVkf(const char* pszKey, int x, int y);
    virtual unsigned char* Save(unsigned char* p);
    virtual unsigned char* Load(unsigned char* p);
    virtual bool AddGuiButtons();
    virtual bool AddGuiButton(int nID, int x, int y, const char* pszImageSet, bool bDisabled,
                              bool bNoHover, int nTrim);
    virtual void RemoveGuiButtons();
    // A sprite button made, initialised (depth 10, command nID, on g_Kel)
    // with the GUI flags and added to the GUI manager as an owned control;
    // null, with nothing left behind, when it could not be made or the
    // manager refused it.
    CVekGuiKel32SpriteButtonCtrl* AddSpriteButton(int nID, int x, int y, const char* pszImageSet,
                                                  int nFlags);
    // The three ways of buying the selected plot (buy, offer-less, low-ball
    // by these ids; on a tutorial level the buy button alone, further
    // right), enabled while the plot can be bought so.
    bool AddBuyButtons(int nBuy, int nOfferLess, int nLowBall);
    // A button on the row, its hit box trimmed unless bTrim is false.
    bool AddRowButton(int nID, int x, const char* pszImageSet, bool bDisabled, bool bTrim = true);
    void AddRowButtons(const HouseButton_struct* pRow, int nCount);
    // The command's button is on the row and enabled.
    static bool IsRowCommandEnabled(const HouseButton_struct* pRow, int nCount, int nCommand);
    // The left end of a row of nCount buttons centred on the plate.
    static int RowStartX(int nCount);
    // A disabled button of the selected building clicked: the foreman says
    // the topic pfnTopic gives (none for null), unless a tutorial script
    // runs. False without a selected plot and building.
    static bool ForemanSaysWhy(int nID, const char* (*pfnTopic)(CMapPlot&, CHouse&, int));
    // The foreman's topic for what a job on the plot lacks, the first that
    // holds: a job under way there, the tool building it needs (model, 0 for
    // none), free workers (farmers) and materials together, free workers
    // (farmers), materials; pszElse when it lacks none of these.
    static const char* LackTopic(const CMapPlot& plot, int nWorkers, int nMaterials, bool bFarmers,
                                 int nTool, const char* pszElse);
    // The same for the demolition of the building on the plot, which a bank's
    // or a shop's lasting job does not hold up.
    static const char* DemolishLackTopic(const CMapPlot& plot, const char* pszElse);
    // A grey GARDEN of the house or farm on the plot: laid already, or what
    // its job lacks.
    static const char* GardenTopic(const CMapPlot& plot);
    // A grey RESTORE: what its job lacks, else pszElse.
    static const char* RestoreLackTopic(const CMapPlot& plot, const char* pszElse);
    // Removes the controls of these ids.
    void RemoveButtons(const int* pIDs, int nCount);
    template <int N>
    void RemoveButtons(const int (&aIDs)[N])
    {
        RemoveButtons(aIDs, N);
    }
    virtual bool AddSprites();
    virtual void RemoveSprites();
    virtual bool CleanPlate();
    virtual bool RenderPlate();
    virtual bool DrawPlateToScreen();
    // The extent on the screen of a text as DrawPlateText would lay it out
    // in rc of the plate; false without the plate.
    bool PlateTextScreenBounds(const char* psz, const RECT& rc, int nHeight, int nFormat,
                               RECT& rcOut);
    // Dormant (no caller).
    virtual bool DrawGuiButtonLabels(int nID, const char* pszAbove, const char* pszBelow);
    virtual bool DrawPlateText(const char* psz, RECT& rc, int nHeight, int nFormat, int nColor);
    virtual bool DrawPlateTextVkf(const char* pszKey, RECT& rc, int nHeight, int nFormat,
                                  int nColor);
    // Dormant (no caller).
    virtual bool DrawProgressMeter();
    virtual bool DrawProgressMeterEx(const char* pszSuffix);
    virtual bool DrawHouseIcons();
    // Dormant (no caller).
    virtual bool ReAddButtonsAndSprites();
    virtual void SetButtonTextRectFromCenterWidth(int cx, int nWidth);
    // Lines for the menu's own sprites, as tools print the bar.
    virtual void DescribeSprites(std::vector<std::string>&) {}

    int GetType() const { return m_nType; }
    int GetMouseID() const { return m_nMouseID; }
    const RECT& GetButtonTextRect() const { return m_rcButtonText; }
    static int GetCenterX() { return BARMENU_CENTER_X; }
    static int GetCenterY() { return BARMENU_CENTER_Y; }

    static CMapPlot* GetSelectedPlot();
    // The house is the player's.
    static bool IsPlayers(const CHouse* pHouse);
    // The command sells, lists or demolishes the plot's building: its
    // button is guarded (CVekGuiMgr::kGuardMs).
    static bool GivesPlotAway(int nCommand);
    static CHouse* GetSelectedHouse();
    // The play screen's GUI manager; null while no play state lives.
    static CVekGuiMgr* GetGuiMgr();
    static CImage* GetPlateImage();
    static const char* GetCommandName(int nCommand);
    // Dormant (no caller).
    static bool IsBlueprintAvailableOnLevel(int nModel);
    // Dormant (no caller).
    static bool IsPrimeLotRequiredForModel(int nModel);
    // Dormant (no caller).
    static bool IsBarMenuButtonLocked(int nCommand);
    // Upper-cases the text in place while the language is English (headers
    // built from names).
    static void UpperIfEnglish(char* psz);

    // Requirement lines 1-5: false for a line outside them.
    static bool GetLineItemIconCoord(int i, int& x, int& y);
    static bool GetLineItemRect(int i, RECT& rc);
    // A line item's text; on the lines beside the button panel it ends left
    // of the panel, set smaller when it would not.
    bool DrawLineItemText(int i, const char* psz, bool bWide);
    // Dormant (no caller).
    bool DrawLineItemTextVkf(int i, const char* pszKey, bool bUnused);
    // A paragraph from line item i down to plate row nBottom: its box, however
    // widened, ends left of the button panel, and the text is set smaller
    // when its lines would reach nBottom.
    bool DrawLineItem_Pagragraph(int i, const char* psz, int nExtraWidth,
                                 int nBottom = BARMENU_PARAGRAPH_BOTTOM);
    // A paragraph from line item i whose lines all end left of the button
    // panel, set smaller when they would not.
    bool DrawLineItem_ParagraphBesidePanel(int i, const char* psz);
    bool DrawLineItemVkf_Pagragraph(int i, const char* pszKey,
                                    int nBottom = BARMENU_PARAGRAPH_BOTTOM);
    // Dormant (no caller).
    bool DrawLineItemIcon(int i, const char* pszName, bool bMet);
    bool DrawLineItemIconEx(int i, const char* pszName, int nFrame);
    bool DrawLineItem_Unique(int i, int nFrame);
    bool DrawLineItem_Prime(int i, int n, bool bMet);
    bool DrawLineItem_Landscape(int i, bool bMet);
    bool DrawLineItem_Permit(int i, int n, bool bMet);
    bool DrawLineItem_SawMill(int i, int n, bool bMet);
    bool DrawLineItem_GardenCenter(int i, int n, bool bMet);
    bool DrawLineItem_Carpenter(int i, int n, bool bMet);
    // Dormant (no caller).
    bool DrawLineItem_WorkShop(int i, int n, bool bMet);
    // Dormant (no caller).
    bool DrawLineItem_Blueprint(int i, int n, bool bMet);
    bool DrawLineItem_Houses(int i, int n, bool bMet);
    bool DrawLineItem_Farmers(int i, int n, bool bMet);
    bool DrawLineItem_Workers(int i, int n, bool bMet);
    bool DrawLineItem_Materials(int i, int n, bool bMet);
    bool DrawLineItem_Offer(int i, int nMoney, bool bMet);
    bool DrawLineItem_Cost(int i, int nMoney, bool bMet);
    bool DrawLineItem_Harvest(int i, int n, int nKind);
    bool DrawLineItem_Money(int i, const char* pszLabel, int nMoney);
    // The selected house's own picture, and with bIcons its status icons;
    // false without a house or when the picture was not drawn.
    bool DrawSelectedHousePicture(bool bIcons);
    // A text key, with a price as its argument when nPrice is not negative,
    // into the button-text line.
    bool DrawButtonTextVkf(const char* pszKey, int nPrice = -1);
    bool DrawLineItemVkf_Money(int i, const char* pszKey, int nMoney);

    // The character height, from nHeight down in steps to the smallest,
    // at which every line of the text laid out from rc's left ends by
    // column nLastX (the smallest when none does).
    static int FitHeight(const char* psz, const RECT& rc, int nHeight, int nFormat, int nLastX);
    // The character height, from nHeight down in steps to the smallest, at
    // which the text wrapped in rc ends above its bottom.
    static int FitParagraphHeight(const char* psz, const RECT& rc, int nHeight);

protected:
    // The funnel: a text into a plate rectangle, a frame at a plate point.
    bool PlateText(const char* psz, const RECT& rc, int nHeight, int nFormat, int nColor);
    bool PlateImage(const char* pszSet, int nFrame, int x, int y, bool bKeyed);

    int m_nType;
    int m_nMouseID;
    RECT m_rcButtonText;

private:
    // A paragraph's box from line item i down to the plate's foot.
    static bool GetParagraphRect(int i, RECT& rc);
    // A requirement line: the key's text formatted with the values, then
    // the icon when the text was drawn.
    template <class... A>
    bool LineItem(int i, const char* pszIcon, int nFrame, const char* pszKey, const A&... values);
    // The control under the cursor inside the area, or 0; with
    // pPressedDisabled, whether it is disabled and the last press landed on it.
    int ControlUnderCursor(int nLeft, int nTop, int nRight, int nBottom, bool* pInside,
                           bool* pPressedDisabled);
};
