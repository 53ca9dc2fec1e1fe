// The still picture of a town: the level's background (or the title
// screen's picture) with every plot's building stamped into it (paint,
// landscaping, upgrade parts). Image 0 of the shared set "GAME_DUMMY_MAPS" holds the bare
// background, image 1 the composed picture; the display owns neither, it
// only overwrites their pixels. It is composed whole once and refreshed plot
// by plot; what moves is sprites on top.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

// Size of the display's save record.
#define MAPDISPLAY_RECORD_SIZE 256
#define MAPDISPLAY_NAME_SIZE 64
// The picture set and the title picture.
#define MAPDISPLAY_PICTURE_SET "GAME_DUMMY_MAPS"
#define MAPDISPLAY_TITLE_SET "GAME_MAP_TITLE"
// The archive folder of the backgrounds.
#define MAPDISPLAY_BACKGROUNDS "MAPS_IMAGES_BKGNDS"

class CHouse;
class CImage;
class CImageSet;
class CMapMgr;
class CMapPlot;

class CMapDisplay
{
public:
    // A level's map under the bars, or the title screen's town: its picture
    // the title screen's, no bars, its plots' boxes on the screen stopping
    // above the welcome line.
    enum class Kind
    {
        kLevel,
        kTitle
    };

    CMapDisplay() { Clear(); }
    ~CMapDisplay() { Term(); }

    // False when a name is null, the picture set is missing or has fewer
    // than 2 images, or the background does not load; names are cut to 63
    // characters. Sets the house image manager's theme.
    bool Init(const char* pMapImage, const char* pTheme, Kind kind = Kind::kLevel);
    void Clear();
    void Term() { Clear(); }

    bool IsValid() const { return m_pPictureSet != nullptr; }
    const char* GetMapName() const { return m_szMap; }
    const char* GetTheme() const { return m_szTheme; }
    // "MAPS_HOUSES_" and the theme, upper-cased.
    const char* GetHouseImageSet() const { return m_szHouseSet; }
    const char* GetCommonHouseImageSet() const { return m_szCommonSet; }
    CImageSet* GetPictureSet() const { return m_pPictureSet; }

    // The background into both picture images.
    bool AddMapImages();
    bool OnRestore();
    bool OnScreenChange();

    // The composed picture (1) or the bare background (0); null when not set up.
    CImage* GetPicture(int nIndex) const;
    // The composed picture back to the bare background.
    bool ClearPicture();
    // The whole picture of the town, plots in index order.
    bool DrawPlots(CMapMgr* pTown);
    // One plot into the target image, or into the composed picture; with a
    // clip, only what falls inside it.
    bool DrawPlot(CMapPlot* pPlot, CImage* pTarget, const RECT* pClip = nullptr);
    bool DrawPlot(CMapPlot* pPlot);
    // A building standing at a map point, as DrawPlot draws a plot's: nothing
    // during its construction, demolition or restoration.
    bool DrawHouse(CHouse* pHouse, int nJobType, int x, int y, CImage* pTarget,
                   const RECT* pClip = nullptr);
    // The plot's box of the composed picture from the bare background.
    bool ErasePlot(CMapPlot* pPlot);
    bool EraseBox(int x, int y);
    // After ErasePlot: the plot, and what the other plots' buildings had in
    // its box, drawn again in index order.
    bool DrawPlotInBox(CMapMgr* pTown, CMapPlot* pPlot);
    // The plot's box, and the strip above the bar, of the composed picture
    // onto the work and the back page.
    bool DrawPlotRectToScreen(CMapPlot* pPlot);
    bool DrawBoxToScreen(int x, int y);
    bool DrawBottomBarArea();
    // The composed picture as a fixed tile of the whole screen, then the
    // top bar.
    bool DrawToScreen();

    // The plot's box clipped for erasing and for the screen (right and
    // bottom exclusive).
    static void GetEraseRect(int x, int y, RECT* pRect, Kind kind = Kind::kLevel);
    static void GetScreenRect(int x, int y, RECT* pRect, Kind kind = Kind::kLevel);

    // House image sets of the display's theme, loaded on demand; null when
    // missing. The landscaping and upgrade parts of the town's houses are
    // their "_NONE" sets.
    CImageSet* GetHousePaintImageSet(int nModel) const;
    CImageSet* GetHouseAniImageSet(int nModel) const;
    CImageSet* GetHouseDemolishImageSet(int nModel) const;
    CImageSet* GetHouseConstructImageSet(int nModel) const;
    CImageSet* GetHouseLandscapeImageSet(int nModel, int nOwner) const;
    CImageSet* GetHouseUpgradePartImageSet(int nModel, int nOwner) const;

    // The 256-byte record. Load refuses a name without its terminator; it
    // makes the picture again (a display never set up, with no map name,
    // loads as such).
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);

    char m_szMap[MAPDISPLAY_NAME_SIZE];
    char m_szTheme[MAPDISPLAY_NAME_SIZE];
    char m_szHouseSet[MAPDISPLAY_NAME_SIZE];
    char m_szCommonSet[MAPDISPLAY_NAME_SIZE];
    CImageSet* m_pPictureSet; // not owned
    Kind m_Kind;

private:
    bool TakePictureSet();
};

// How many decoded backgrounds stay for towns loaded again on their maps
// (at least 1, the default): each holds a whole screen's picture.
void MapDisplay_KeepBackgrounds(int nCount);
