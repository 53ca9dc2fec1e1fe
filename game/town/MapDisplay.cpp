/*
 * Composes the town map off screen in two pictures of one image set: picture 0 holds the bare
 * background, picture 1 the same background with the houses on it. AddMapImages fills both,
 * DrawPlots redraws the whole town, and a single plot can be renewed by erasing its box, drawing
 * it again and copying the box to the screen. Houses are built up in layers from image sets found
 * by name. Init or Load must succeed first, since without the picture set the methods that use the
 * pictures return false. Decoded backgrounds are kept in a list shared by all displays.
 */
#include "game/town/MapDisplay.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cpp/UtilsImages.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/MapMgr.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownRecord.h"
#include "game/town/TownServices.h"
#include "kel32/Fixed.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/libs/rezmgr/RezMgr.h"

namespace
{

// The plot's box around its map point.
const int kPlotLeft = 73;
const int kPlotRight = 73;
const int kPlotUp = 74;
const int kPlotDown = 75;
// Below the top bar; the screen copy stops above the bar. The title's
// picture has no bars, but its screen copy stops above the welcome line.
const int kPictureTop = 35;
const int kEraseRight = 1023;
const int kEraseBottom = 767;
const int kScreenRight = 1024;
const int kScreenBottom = 632;
const int kTitleScreenBottom = 618;
// The title screen's picture.
const char* const kTitlePictureSet = "TITLE_SCREENS";
const int kTitlePicture = 1;
// Plots this far left reach under the top bar.
const int kTopBarRight = 190;

void CopyName(char* pOut, const char* pIn)
{
    // A name too long for the field is cut and still gets its closing zero, which Save and Load
    // rely on.
    std::snprintf(pOut, MAPDISPLAY_NAME_SIZE, "%s", pIn);
}

void Upper(char* p)
{
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (; *p; p++)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
}

// Puts the plot's margins around the point, then trims them to the limits. With x 50, y 80 and a
// top limit of 35, left would be -23 and becomes 0, top would be 6 and becomes 35, right is 123
// and bottom 155.
void Clip(int x, int y, int nTop, int nRight, int nBottom, RECT* pRect)
{
    pRect->left = x - kPlotLeft < 0 ? 0 : x - kPlotLeft;
    pRect->top = y - kPlotUp < nTop ? nTop : y - kPlotUp;
    pRect->right = x + kPlotRight > nRight ? nRight : x + kPlotRight;
    pRect->bottom = y + kPlotDown > nBottom ? nBottom : y + kPlotDown;
}

bool DrawImage(CImage* pTarget, CImage* pImage, int x, int y, const RECT* pClip)
{
    // Accepting null lets callers pass on the result of ImageOf unchecked; a missing layer is then
    // just not drawn.
    if (!pImage)
        return false;
    return pClip ? Utils_ImageToImageBlitTrans(pTarget, pImage, x, y, *pClip)
                 : Utils_ImageToImageBlitTrans(pTarget, pImage, x, y);
}

CImage* ImageOf(CImageSet* pSet, int nIndex)
{
    return pSet ? pSet->GetImage(nIndex) : nullptr;
}

CImageSet* HouseSet(const char* pPrefix, int nModel, const char* pKind, const char* pSuffix)
{
    char szName[200];
    std::snprintf(szName, sizeof(szName), "%s_HOUSE%i_%s%s", pPrefix, nModel, pKind, pSuffix);
    return TownServices().GetImageSet(szName);
}

// Backgrounds decoded before stay in sets of their own (the image manager
// owns them), keyed by their archive bytes, the last used first: a town
// loaded again on one of those maps copies its background rather than
// decoding it again.
struct KeptBackground
{
    std::vector<unsigned char> bytes;
    std::string sSet;
};
std::vector<KeptBackground> s_kept;
size_t s_nKeep = 1;
// Counts up and is not set back when backgrounds are forgotten, so a new set's name does not clash
// with one still kept.
unsigned s_nNextSet = 0;

void ForgetKept(CImageMgr* pImages, size_t i)
{
    // The set's name lives in the entry, so the set must be removed before the entry is erased.
    pImages->RemoveImageSet(s_kept[i].sSet.c_str());
    s_kept.erase(s_kept.begin() + (std::ptrdiff_t)i);
}

// Looks for the item's raw bytes among the kept entries and decodes only when none matches,
// putting the new entry in front. The image returned stays in the image manager and lasts only
// until its entry is forgotten, so callers copy it at once.
CImage* DecodedBackground(CRezItm* pItem)
{
    CImageMgr* pImages = Town_GetImageMgr();
    const uint32_t nSize = pItem->GetSize();
    if (!pImages || nSize == 0 || !pItem->HasData(nSize))
        return nullptr;
    std::vector<unsigned char> bytes(nSize);
    if (pItem->Read(bytes.data(), nSize, 0) != nSize)
        return nullptr;
    for (size_t i = 0; i < s_kept.size(); i++)
    {
        if (s_kept[i].bytes != bytes)
            continue;
        CImage* pKept = pImages->GetImage(s_kept[i].sSet.c_str(), 0);
        // The bytes match but the image is gone, so the entry is dropped and the background
        // decoded afresh. The loop must end here, since the erase has shifted the entries.
        if (!pKept)
        {
            ForgetKept(pImages, i);
            break;
        }
        // Moves entry i to the front and keeps the order of the others: A B C with i = 2 becomes C
        // A B.
        std::rotate(s_kept.begin(), s_kept.begin() + (std::ptrdiff_t)i,
                    s_kept.begin() + (std::ptrdiff_t)i + 1);
        return pKept;
    }
    // Makes room before decoding, dropping the entries unused longest. If the limit was lowered to
    // 3 while five were kept, three go here, and the new one brings the count back to 3.
    while (!s_kept.empty() && s_kept.size() >= s_nKeep)
        ForgetKept(pImages, s_kept.size() - 1);
    KeptBackground kept{std::move(bytes), "GAME_MAP_BACKGROUND_" + std::to_string(s_nNextSet++)};
    CImage* pImage = pImages->AddImage(pItem, kept.sSet.c_str(), 0, 0);
    if (!pImage)
    {
        // Clears away whatever the failed add may have left under this name.
        pImages->RemoveImageSet(kept.sSet.c_str());
        return nullptr;
    }
    s_kept.insert(s_kept.begin(), std::move(kept));
    return pImage;
}

// The kept backgrounds' pixels may be gone.
void ForgetKeptBackgrounds()
{
    CImageMgr* pImages = Town_GetImageMgr();
    while (pImages && !s_kept.empty())
        ForgetKept(pImages, s_kept.size() - 1);
    // Without an image manager the sets cannot be removed, but the entries must go all the same so
    // that none of them is reused.
    s_kept.clear();
}

} // namespace

void CMapDisplay::Clear()
{
    m_szMap[0] = 0;
    m_szTheme[0] = 0;
    m_szHouseSet[0] = 0;
    m_szCommonSet[0] = 0;
    // Only the pointer is dropped; the set itself stays with the image manager.
    m_pPictureSet = nullptr;
    m_Kind = Kind::kLevel;
}

bool CMapDisplay::TakePictureSet()
{
    CImageMgr* pImages = Town_GetImageMgr();
    m_pPictureSet = pImages ? pImages->GetImageSet(MAPDISPLAY_PICTURE_SET) : nullptr;
    return m_pPictureSet != nullptr;
}

bool CMapDisplay::Init(const char* pMapImage, const char* pTheme, Kind kind)
{
    if (!pMapImage || !pTheme)
        return false;
    Term();
    // The kind must be set before AddMapImages, which chooses the picture's source by it.
    m_Kind = kind;
    CopyName(m_szMap, pMapImage);
    CopyName(m_szTheme, pTheme);
    // On failure the set pointer is dropped, so GetPicture gives null and later drawing into the
    // pictures is refused. The map and theme names stay set.
    if (!TakePictureSet() || !AddMapImages())
    {
        m_pPictureSet = nullptr;
        return false;
    }
    g_HouseImageMgr.SetTheme(m_szTheme);
    // The theme goes into the set's name in capitals: a theme "spring" would give
    // MAPS_HOUSES_SPRING.
    std::string sSet = std::string("MAPS_HOUSES_") + m_szTheme;
    CopyName(m_szHouseSet, sSet.c_str());
    Upper(m_szHouseSet);
    CopyName(m_szCommonSet, "GAME_HOUSES_MODELS_COMMON");
    Upper(m_szCommonSet);
    return true;
}

CImage* CMapDisplay::GetPicture(int nIndex) const
{
    return ImageOf(m_pPictureSet, nIndex);
}

bool CMapDisplay::AddMapImages()
{
    if (!m_pPictureSet || !m_szMap[0] || m_pPictureSet->GetNumImages() < 2)
        return false;
    if (m_Kind == Kind::kTitle)
    {
        CImageMgr* pImages = Town_GetImageMgr();
        CImage* pTitle = pImages ? pImages->GetImage(kTitlePictureSet, kTitlePicture) : nullptr;
        if (!pTitle || !GetPicture(0) || !GetPicture(1))
            return false;
        // The first result is held back so that the second copy is made even if the first fails.
        const bool bBare = GetPicture(0)->Copy(pTitle);
        return GetPicture(1)->Copy(pTitle) && bBare;
    }
    CRezDir* pDir = g_RezMgr.IsOpen() ? g_RezMgr.GetDirFromPath(MAPDISPLAY_BACKGROUNDS) : nullptr;
    if (!pDir)
        return false;
    CRezItm* pItem = nullptr;
    // The first type found wins: a PNG hides a JPG of the same name.
    for (const char* pType : {"PNG", "JPG", "JP2"})
    {
        if ((pItem = pDir->GetRez(m_szMap, CRezMgr::StrToType(pType))) != nullptr)
            break;
    }
    CImage* pBackground = pItem ? DecodedBackground(pItem) : nullptr;
    // Both pictures are copies, so houses drawn later do not mark the kept background that the
    // next load may reuse.
    return pBackground && GetPicture(0) && GetPicture(1) && GetPicture(0)->Copy(pBackground) &&
           GetPicture(1)->Copy(pBackground);
}

bool CMapDisplay::OnRestore()
{
    // Forgetting comes first, or AddMapImages would copy a kept image again. Both pictures come
    // back bare, so the plots have to be drawn again afterwards.
    ForgetKeptBackgrounds();
    return m_pPictureSet && AddMapImages();
}

bool CMapDisplay::OnScreenChange()
{
    ForgetKeptBackgrounds();
    return m_pPictureSet && AddMapImages();
}

void MapDisplay_KeepBackgrounds(int nCount)
{
    // Anything below 2 keeps one background. A lower limit takes effect only when the next new
    // background is decoded.
    s_nKeep = nCount > 1 ? (size_t)nCount : 1;
}

bool CMapDisplay::ClearPicture()
{
    CImage* pBare = GetPicture(0);
    CImage* pPicture = GetPicture(1);
    return pBare && pPicture && pPicture->Copy(pBare);
}

bool CMapDisplay::DrawPlots(CMapMgr* pTown)
{
    CImage* pPicture = GetPicture(1);
    if (!pTown || !ClearPicture())
        return false;
    // The level's name sign is drawn afresh.
    CImageMgr* pImages = Town_GetImageMgr();
    CImage* pTitle0 = pImages ? pImages->GetImage(MAPDISPLAY_TITLE_SET, 0) : nullptr;
    CImage* pTitle1 = pImages ? pImages->GetImage(MAPDISPLAY_TITLE_SET, 1) : nullptr;
    if (!pTitle0 || !pTitle1)
        return false;
    // Copies image 0 over image 1, wiping what was drawn on image 1 before.
    pTitle1->Copy(pTitle0);
    // This walk moves the town's own plot cursor, so do not call it from inside another
    // GetFirstPlot and GetNextPlot loop. Later plots are drawn over earlier ones, and a plot that
    // fails does not change the result.
    for (CMapPlot* pPlot = pTown->GetFirstPlot(); pPlot; pPlot = pTown->GetNextPlot())
        DrawPlot(pPlot, pPicture);
    return true;
}

bool CMapDisplay::DrawPlot(CMapPlot* pPlot, CImage* pTarget, const RECT* pClip)
{
    return pPlot && DrawHouse(pPlot->GetHouse(), pPlot->GetJobType(), pPlot->GetMapX(),
                              pPlot->GetMapY(), pTarget, pClip);
}

// Draws the building, then the paint, the landscape and the active upgrades, each over the last at
// the same point, so their order decides what covers what. Once the house and target are known to
// exist, only a missing building image makes it fail; missing layers are passed over.
bool CMapDisplay::DrawHouse(CHouse* pHouse, int nJob, int x, int y, CImage* pTarget,
                            const RECT* pClip)
{
    if (!pHouse || !pTarget)
        return false;
    // The plot's sprites show the building during these jobs.
    if (nJob == JOBTYPE_CONSTRUCT || nJob == JOBTYPE_DEMOLISH || nJob == JOBTYPE_RESTORE)
        return true;
    int nModel = pHouse->GetModel();
    int nOwner = pHouse->GetOwner();
    // A rundown house uses the images two places further on: an owner value of 1 picks image 1 in
    // good repair and 3 when rundown.
    int nImage = nOwner + (pHouse->IsRundown() ? 2 : 0);
    CImageMgr* pImages = Town_GetImageMgr();
    // The extra 16 bytes leave room for "_HOUSE" and the model number after a name of full length.
    char szSet[MAPDISPLAY_NAME_SIZE + 16];
    std::snprintf(szSet, sizeof(szSet), "%s_HOUSE%i", m_szHouseSet, nModel);
    CImage* pHouseImage = pImages ? pImages->GetImage(szSet, nImage) : nullptr;
    if (!pHouseImage)
    {
        // The set may simply not be loaded yet, so it is requested and looked up once more before
        // giving up.
        g_HouseImageMgr.LoadHouseImageSet(nModel, HOUSEIMAGE_HOUSE);
        pHouseImage = pImages ? pImages->GetImage(szSet, nImage) : nullptr;
    }
    if (!pHouseImage)
        return false;
    DrawImage(pTarget, pHouseImage, x, y, pClip);
    // Colour 0 means unpainted; any other colour is used directly as the image's index. Paint
    // shows only while the player owns the house.
    if (nOwner == OWNER_PLAYER && pHouse->GetPaintColor() != 0)
        DrawImage(pTarget, ImageOf(GetHousePaintImageSet(nModel), pHouse->GetPaintColor()), x, y,
                  pClip);
    if (pHouse->IsLandscaped())
    {
        CImageSet* pSet = GetHouseLandscapeImageSet(nModel, nOwner);
        if (pSet)
            DrawImage(pTarget, pSet->GetLastImage(), x, y, pClip);
    }
    for (int nSlot = 0; nSlot < HOUSE_NUM_UPGRADES; nSlot++)
    {
        CHouseUpgrade* pUpgrade = pHouse->GetUpgrade(nSlot);
        if (!pUpgrade || !pUpgrade->IsActive())
            continue;
        CImageSet* pSet = GetHouseUpgradePartImageSet(nModel, nOwner);
        // The upgrade's id is itself the index of its image in the set.
        DrawImage(pTarget, ImageOf(pSet, pUpgrade->GetUpgradeID()), x, y, pClip);
    }
    // A clipped draw only puts back what its box showed before.
    if (!pClip && x <= kTopBarRight && m_Kind == Kind::kLevel)
        TownServices().TopBarSetDirty();
    return true;
}

bool CMapDisplay::DrawPlot(CMapPlot* pPlot)
{
    CImage* pPicture = GetPicture(1);
    return pPicture && DrawPlot(pPlot, pPicture);
}

void CMapDisplay::GetEraseRect(int x, int y, RECT* pRect, Kind kind)
{
    // The box reaches further down than the one copied to the screen: for a level's plot at y 600
    // the bottom is 675 here but 632 in GetScreenRect, so the picture is also renewed below the
    // visible part.
    Clip(x, y, kind == Kind::kTitle ? 0 : kPictureTop, kEraseRight, kEraseBottom, pRect);
}

void CMapDisplay::GetScreenRect(int x, int y, RECT* pRect, Kind kind)
{
    Clip(x, y, kind == Kind::kTitle ? 0 : kPictureTop, kScreenRight,
         kind == Kind::kTitle ? kTitleScreenBottom : kScreenBottom, pRect);
}

bool CMapDisplay::ErasePlot(CMapPlot* pPlot)
{
    return pPlot && EraseBox(pPlot->GetMapX(), pPlot->GetMapY());
}

bool CMapDisplay::EraseBox(int x, int y)
{
    CImage* pBare = GetPicture(0);
    CImage* pPicture = GetPicture(1);
    if (!pBare || !pPicture)
        return false;
    RECT rc;
    GetEraseRect(x, y, &rc, m_Kind);
    // The same box is used on both sides, so the background lands exactly where it was taken from.
    // Parts of neighbouring houses inside the box are wiped too; DrawPlotInBox puts them back.
    return Utils_ImageToImageBlit(pPicture, &rc, pBare, &rc);
}

// Goes through all plots in index order, drawing the given one whole and the others cut to its
// box, so that neighbours overlapping it are restored. It does not erase the box itself.
bool CMapDisplay::DrawPlotInBox(CMapMgr* pTown, CMapPlot* pPlot)
{
    CImage* pPicture = GetPicture(1);
    if (!pTown || !pPlot || !pPicture)
        return false;
    RECT rc;
    GetEraseRect(pPlot->GetMapX(), pPlot->GetMapY(), &rc, m_Kind);
    // Only the given plot's own result counts, so it stays false if the town does not hold that
    // plot.
    bool bOk = false;
    // By index: the town's plot cursor may be in use by a caller.
    for (int i = 0; i < pTown->GetNumPlots(); i++)
    {
        CMapPlot* p = pTown->GetPlotAtIndex(i);
        if (p == pPlot)
            bOk = DrawPlot(p, pPicture);
        else
            DrawPlot(p, pPicture, &rc);
    }
    return bOk;
}

bool CMapDisplay::DrawPlotRectToScreen(CMapPlot* pPlot)
{
    return pPlot && DrawBoxToScreen(pPlot->GetMapX(), pPlot->GetMapY());
}

bool CMapDisplay::DrawBoxToScreen(int x, int y)
{
    CImage* pPicture = GetPicture(1);
    if (!pPicture)
        return false;
    RECT rc;
    // Nothing is drawn into the picture here, so changes must be made there before this copy.
    GetScreenRect(x, y, &rc, m_Kind);
    return Utils_ScreenImageToPagesBlit(Town_GetEngine(), pPicture, &rc);
}

bool CMapDisplay::DrawBottomBarArea()
{
    CImage* pPicture = GetPicture(1);
    if (!pPicture)
        return false;
    // The strip begins at 630, just above the 632 where a level's plot boxes stop, so the two
    // copies leave no gap.
    RECT rc = {0, 630, 1024, 650};
    return Utils_ScreenImageToPagesBlit(Town_GetEngine(), pPicture, &rc);
}

bool CMapDisplay::DrawToScreen()
{
    CImage* pPicture = GetPicture(1);
    CKel* pKel = Town_GetEngine();
    // The picture must be in place as a tile before the top bar is drawn below; if the tile fails,
    // the bar is not drawn either.
    if (!pPicture || !pKel || !pKel->GetFixedMgr() ||
        !pKel->GetFixedMgr()->AddTile(512, 384, pPicture, 0))
        return false;
    if (m_Kind == Kind::kLevel)
        TownServices().TopBarDraw();
    return true;
}

CImageSet* CMapDisplay::GetHousePaintImageSet(int nModel) const
{
    // Paint comes from the common set, not the theme's, and unlike the getters below this one asks
    // for no loading first.
    return HouseSet(m_szCommonSet, nModel, "PAINT", "");
}

CImageSet* CMapDisplay::GetHouseAniImageSet(int nModel) const
{
    // The load must come before the lookup, since HouseSet only fetches a set by its name.
    TownServices().LoadHouseImageSet(nModel, HOUSEIMAGE_ANI);
    return HouseSet(m_szHouseSet, nModel, "ANI", "");
}

CImageSet* CMapDisplay::GetHouseDemolishImageSet(int nModel) const
{
    TownServices().LoadHouseImageSet(nModel, HOUSEIMAGE_DEMOLISH);
    return HouseSet(m_szHouseSet, nModel, "DEMOLISH", "");
}

CImageSet* CMapDisplay::GetHouseConstructImageSet(int nModel) const
{
    TownServices().LoadHouseImageSet(nModel, HOUSEIMAGE_CONSTRUCT);
    return HouseSet(m_szHouseSet, nModel, "CONSTRUCT", "");
}

CImageSet* CMapDisplay::GetHouseLandscapeImageSet(int nModel, int nOwner) const
{
    // The sets with and without the _NONE ending are both requested whatever the owner; the owner
    // decides only which one is returned.
    TownServices().LoadHouseImageSets(nModel, HOUSEIMAGE_LANDSCAPE | HOUSEIMAGE_LANDSCAPEGLOW);
    TownServices().LoadHouseImageSets(nModel, HOUSEIMAGE_LANDSCAPE_NONE);
    return HouseSet(m_szHouseSet, nModel, "LANDSCAPE", nOwner == OWNER_PRIVATE ? "_NONE" : "");
}

CImageSet* CMapDisplay::GetHouseUpgradePartImageSet(int nModel, int nOwner) const
{
    TownServices().LoadHouseImageSet(nModel, HOUSEIMAGE_UPGRADEPART);
    TownServices().LoadHouseImageSet(nModel, HOUSEIMAGE_UPGRADEPART_NONE);
    return HouseSet(m_szHouseSet, nModel, "UPGRADEPART", nOwner == OWNER_PRIVATE ? "_NONE" : "");
}

unsigned char* CMapDisplay::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    for (const char* pName : {m_szMap, m_szTheme, m_szHouseSet, m_szCommonSet})
    {
        // The zero fill keeps stray bytes out of the record and supplies the closing zero that
        // Load looks for, as the copy leaves it out.
        std::memset(p, 0, MAPDISPLAY_NAME_SIZE);
        std::memcpy(p, pName, std::strlen(pName));
        p += MAPDISPLAY_NAME_SIZE;
    }
    return p;
}

const unsigned char* CMapDisplay::Load(const unsigned char* p)
{
    if (!p)
        return nullptr;
    // All four names are checked before one is copied, so a record refused here changes nothing. A
    // name without its zero would let later string reads run past the buffer.
    for (int i = 0; i < 4; i++)
    {
        if (!std::memchr(p + i * MAPDISPLAY_NAME_SIZE, 0, MAPDISPLAY_NAME_SIZE))
        {
            Town_LoadFailed("map display: name without its end");
            return nullptr;
        }
    }
    char* aNames[4] = {m_szMap, m_szTheme, m_szHouseSet, m_szCommonSet};
    for (char* pName : aNames)
    {
        std::memcpy(pName, p, MAPDISPLAY_NAME_SIZE);
        p += MAPDISPLAY_NAME_SIZE;
    }
    m_pPictureSet = nullptr;
    // An empty map name is a display that was saved without a map; it loads successfully with no
    // picture.
    if (!m_szMap[0])
        return p;
    // The kind is not part of the record, so the pictures are made for whatever kind is set at
    // this moment. A failure here, unlike the one above, leaves the loaded names in place.
    if (!TakePictureSet() || !AddMapImages())
    {
        m_pPictureSet = nullptr;
        Town_LoadFailed("map display: the picture of %s cannot be made", m_szMap);
        return nullptr;
    }
    return p;
}
