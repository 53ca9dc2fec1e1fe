/*
 * Puts the shire map on screen: the plots with their houses and the decorations, each tied to the
 * level that unlocks it. Init clears the old sprites and fills the records from the shire file;
 * Draw then turns the unlocked records into sprites and keeps their brands in the records, through
 * which they are later found, hit-tested and removed. From there the logic functions at the end
 * drive the sprites, the house ones through a record pointer in m_pData1 and the rain drops
 * through two global flags. ShireMgr_Register ties these functions to the names that AddSprite is
 * given.
 */
#include "game/front/ShireMgr.h"

#include <cstdio>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsImages.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "cpp/VekDrawText.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/LogicStates.h"
#include "game/presentation/Logics.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "game/town/HouseData.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/TownTypes.h"
#include "kel32/AniMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRandom/VekRandom.h"
#include "lib/VekRez/VekRez.h"

CShireMgr g_ShireMgr;
bool g_bStopShireRain = false;
// Picks what falls: true gives the sheep, false the rain drops. Each drop reads it anew whenever
// it starts a fall.
bool g_bStartShireRain = false;

namespace
{

// Belongs to the theme that UseHouseTheme selects; the set names built from it are found only if
// the two agree.
const char* const kPrefix = "MAPS_HOUSES_NORMAL";
// The rows between which the house animations and the rain may draw; both logics clip to them.
const int kClipTop = 35;
const int kClipBottom = 635;

// Logic data slots.
const int kSlotStart = 0;
const int kSlotEnd = 1;
// Shares slot 0 with kSlotStart. A fade in ShireHouseAniLogic thus overwrites the model number
// with a time, and the show step after it normally sets the image and animation again.
const int kSlotModel = 0;
// Rain drops.
const int kSlotX0 = 0, kSlotY0 = 1, kSlotX1 = 2, kSlotY1 = 3, kSlotAlpha = 4, kSlotFrom = 5,
          kSlotTo = 6;

CImageSet* FindSet(const char* pName)
{
    CImageMgr* p = Utils_KelImageMgr();
    return p ? p->GetImageSet(pName) : nullptr;
}

// Null for a null object as well as for one that is no sprite, so the logics need just one test.
CSprite* AsSprite(CDynamic* pObj)
{
    return dynamic_cast<CSprite*>(pObj);
}

CSprite* SpriteOf(DWORD dwBrand)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    return dwBrand && pMgr ? pMgr->GetSpriteFromBrand(dwBrand) : nullptr;
}

// Takes the brand by reference and zeroes it, so a second call does nothing. While the engine is
// not valid the brand is left as it is; Term drops such leftovers through Clear.
void RemoveBrand(DWORD& dwBrand)
{
    if (dwBrand && g_Kel.IsValid())
    {
        Utils_RemoveSpriteBrand(dwBrand, false);
        dwBrand = 0;
    }
}

CSprite* AddSprite(DWORD dwId, int x, int y, int z, const char* pLogic)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    return pMgr ? pMgr->AddSprite(dwId, x, y, z, pLogic, 0) : nullptr;
}

// The house sets are the normal theme's.
void UseHouseTheme()
{
    g_HouseImageMgr.SetTheme("Normal");
}

std::string Str(const CVekInfo& info, const char* pType, const char* pParam, const char* pDefault)
{
    // A null from the lookup falls back to the default, since a std::string must not be built from
    // null.
    const char* p = info.GetValString(pType, nullptr, nullptr, pParam, pDefault, true);
    return p ? p : pDefault;
}

void ReadCaption(const CVekInfo& info, const char* pType, sShireSprite& r)
{
    r.sHoverMsg = Str(info, pType, "HoverMsg", "");
    r.nHoverOffset = info.GetValInt(pType, nullptr, nullptr, "HoverOffset", 0, true);
    r.nHoverOffsetX = info.GetValInt(pType, nullptr, nullptr, "HoverOffsetX", 0, true);
    r.nHoverOffsetY = info.GetValInt(pType, nullptr, nullptr, "HoverOffsetY", 0, true);
    // -1 matches no case in ShireHoverBarLogic, so the caption sits on the record's own position,
    // moved only by the X and Y offsets. A HoverOffset of 0 there means the direction's own
    // default distance.
    r.nHoverDir = info.GetValInt(pType, nullptr, nullptr, "HoverDir", -1, true);
}

} // namespace

int CShireMgr::GetUnlockedLevel()
{
    return g_User.GetHighestUnlockedLevel(LEVELTRACK_CAREER);
}

bool CShireMgr::Init()
{
    Term();
    // Stands if the shire file can't be read: landscaping and upgrade parts then wait for level
    // 999.
    m_nLandscapeLevel = m_nUpgradeLevel = 999;
    LoadPlots();
    return true;
}

bool CShireMgr::Term()
{
    g_HouseImageMgr.UnloadAllHouseImageSets();
    for (int i = 0; i < SHIRE_NUM_PLOTS; i++)
    {
        RemoveAniSprite(i);
        RemoveBaseSprite(i);
        RemoveLandscapeSprite(i);
        RemoveUpgradeSprite(i);
    }
    for (int i = 0; i < SHIRE_NUM_DECORATIONS; i++)
        RemoveMapSprite(i);
    // Must come after the removals, which need the brands to find the sprites.
    Clear();
    return true;
}

// Only forgets the brands; a sprite still up would stay on screen and could no longer be reached
// through its record.
void CShireMgr::Clear()
{
    for (sShireSprite& r : m_aPlots)
        r.dwHouseBrand = r.dwLandscapeBrand = r.dwUpgradeBrand = r.dwAniBrand = 0;
    for (sShireSprite& r : m_aDecorations)
        r.dwHouseBrand = r.dwLandscapeBrand = r.dwUpgradeBrand = r.dwAniBrand = 0;
}

// ---- The shire file -----------------------------------------------------------

void CShireMgr::LoadPlots()
{
    CVekInfo info;
    if (g_pVekRez && info.Load("SHIRE_PLOTS/SHIRE01.VKF", g_pVekRez))
        ReadInfo(info);
}

bool CShireMgr::LoadPlotsFromText(const char* pText, size_t nSize)
{
    CVekInfo info;
    // The upper bound keeps the cast to long from overflowing where long has 32 bits.
    if (!pText || nSize == 0 || nSize > 0x7FFFFFFF || !info.LoadFromBuf(pText, (long)nSize))
        return false;
    ReadInfo(info);
    return true;
}

// Fills both record arrays, a section per record; a missing key gets a default that mostly keeps
// the record from being drawn. Plots count from 0 in the file (\"Plot 0\"), decorations from 1
// (\"Sprite 1\" is m_aDecorations[0]).
void CShireMgr::ReadInfo(const CVekInfo& info)
{
    char szType[32];
    m_nLandscapeLevel = info.GetValInt("Config", nullptr, nullptr, "LandscapeLevel", 999, true);
    m_nUpgradeLevel = info.GetValInt("Config", nullptr, nullptr, "UpgradeLevel", 999, true);
    for (int i = 0; i < SHIRE_NUM_PLOTS; i++)
    {
        sShireSprite& r = m_aPlots[i];
        std::snprintf(szType, sizeof(szType), "Plot %i", i);
        r.x = info.GetValInt(szType, nullptr, nullptr, "x", -1, true);
        r.y = info.GetValInt(szType, nullptr, nullptr, "y", -1, true);
        r.z = info.GetValInt(szType, nullptr, nullptr, "z", -1, true);
        r.nModel = info.GetValInt(szType, nullptr, nullptr, "Model", -1, true);
        // Without a level the plot stays at -1, which Draw never shows.
        r.nLevel = info.GetValInt(szType, nullptr, nullptr, "Level", -1, true);
        r.nShown = SHIRE_NOTSHOWN;
        // Zeroed without removing anything: on the way through Init, Term has already taken the
        // old sprites down.
        r.dwHouseBrand = r.dwLandscapeBrand = r.dwUpgradeBrand = r.dwAniBrand = 0;
        ReadCaption(info, szType, r);
    }
    // Takes down the decorations by their shared id, whatever brands the records hold.
    Utils_RemoveSpriteID(SHIRE_DECORATION_ID, false);
    for (int i = 0; i < SHIRE_NUM_DECORATIONS; i++)
    {
        sShireSprite& r = m_aDecorations[i];
        std::snprintf(szType, sizeof(szType), "Sprite %i", i + 1);
        r.x = info.GetValInt(szType, nullptr, nullptr, "x", -999, true);
        r.y = info.GetValInt(szType, nullptr, nullptr, "y", -999, true);
        r.z = info.GetValInt(szType, nullptr, nullptr, "z", 0, true);
        r.sImage = Str(info, szType, "Image", "");
        r.nFrame = info.GetValInt(szType, nullptr, nullptr, "Frame", -1, true);
        r.nLevel = info.GetValInt(szType, nullptr, nullptr, "Level", -1, true);
        ReadCaption(info, szType, r);
        // Used only when Frame is -1, which makes the decoration an animated one.
        r.sAni = Str(info, szType, "Ani", "GAME_CYCLE100");
    }
}

// ---- Drawing ----------------------------------------------------------------------

bool CShireMgr::Draw(CVekGuiMgr* pGui)
{
    if (CFixedMgr* pFixed = Utils_KelFixedMgr())
        if (CImageSet* pSet = FindSet("SHIRE_SCREENS"))
            if (CImage* p = pSet->GetImage(1))
                pFixed->AddTile(512, 384, p, 0);
    // The bound is inclusive: with level 12 unlocked, a record of level 12 is drawn and one of
    // level 13 is not.
    const int nUnlocked = GetUnlockedLevel();
    for (int i = 0; i < SHIRE_NUM_PLOTS; i++)
        if (m_aPlots[i].nLevel >= 0 && m_aPlots[i].nLevel <= nUnlocked)
            DrawPlotButton(pGui, i, false);
    for (int i = 0; i < SHIRE_NUM_DECORATIONS; i++)
        if (m_aDecorations[i].nLevel >= 0 && m_aDecorations[i].nLevel <= nUnlocked)
            DrawMapSprite(pGui, i);
    return true;
}

// Rebuilds a plot from its record: the house, its animation and, from the levels in Config on,
// landscaping and upgrade parts. Every part is removed before it is added, so repeated calls
// replace sprites instead of stacking them. The fade applies to the house sprite alone.
void CShireMgr::DrawPlotButton(CVekGuiMgr*, int nPlot, bool bFadeIn)
{
    sShireSprite* r = GetPlot(nPlot);
    // Leaves before anything is removed, so a record without a place or model keeps the sprites it
    // has.
    if (!r || r->x < 0 || r->y < 0 || r->nModel < 0)
        return;
    UseHouseTheme();
    g_HouseImageMgr.LoadHouseImageSet(r->nModel, HOUSEIMAGE_HOUSE);
    RemoveBaseSprite(nPlot);
    CSprite* p = AddSprite(EFFECT_SPRITE_ID, r->x, r->y, r->z, "ShirePlotLogic");
    if (!p || !p->GetLogic())
        return;
    r->dwHouseBrand = p->GetBrand();
    if (bFadeIn)
    {
        r->nShown = SHIRE_FADINGIN;
        // Hidden until ShirePlotLogic begins the fade; otherwise the house would stand there in
        // full during the delay.
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        p->GetLogic()->SetState(LOGICSTATE_FADEIN);
        p->GetLogic()->SetTimeDelay(250);
    }
    else
        r->nShown = SHIRE_SHOWN;
    char szSet[64];
    std::snprintf(szSet, sizeof(szSet), "%s_HOUSE%d", kPrefix, r->nModel);
    p->SetImage(szSet, 1);
    // ShirePlotLogic marks the record as shown through this pointer when its fade ends.
    p->GetLogic()->m_pData1 = r;
    AddAniSprite(nPlot);
    const int nUnlocked = GetUnlockedLevel();
    RemoveLandscapeSprite(nPlot);
    // The parts sit at fixed distances from the house's z: upgrade parts at 11, landscaping at 12,
    // the animation at 15. Keep that order when changing one of them.
    if (nUnlocked >= m_nLandscapeLevel)
        if (CSprite* q = AddSprite(EFFECT_SPRITE_ID, r->x, r->y, r->z + 12, "DoNothing"))
        {
            if (CImageSet* pSet = GetHouseLandscapeImageSet(r->nModel, 1))
                q->SetImage(pSet, (unsigned long)pSet->GetLastImageIndex());
            // Kept even when no image was found, so that RemoveLandscapeSprite can still remove
            // the empty sprite.
            r->dwLandscapeBrand = q->GetBrand();
        }
    RemoveUpgradeSprite(nPlot);
    if (nUnlocked >= m_nUpgradeLevel)
        if (CSprite* q = AddSprite(EFFECT_SPRITE_ID, r->x, r->y, r->z + 11, "DoNothing"))
        {
            // Only the houses have upgrade parts.
            if (r->nModel >= HOUSEMODEL_1BR && r->nModel <= HOUSEMODEL_6BR)
            {
                const int nId = HD_GetUpgradeID(r->nModel, 2, 0);
                CImageSet* pSet = GetHouseUpgradePartImageSet(r->nModel, nId, 1);
                // The upgrade id doubles as the frame number in the set, so the frame must exist
                // before it is set.
                if (pSet && pSet->GetImage(nId))
                    q->SetImage(pSet, (unsigned long)nId);
            }
            r->dwUpgradeBrand = q->GetBrand();
        }
}

// Adds the sprite without an image. ShireHouseAniLogic finds the model through the record and sets
// image and animation on its first pass.
bool CShireMgr::AddAniSprite(int nPlot)
{
    sShireSprite* r = GetPlot(nPlot);
    if (!r)
        return false;
    RemoveAniSprite(nPlot);
    CSprite* p = AddSprite(SHIRE_ANI_ID, r->x, r->y, r->z + 15, "ShireHouseAniLogic");
    if (!p || !p->GetLogic())
        return false;
    p->GetLogic()->m_pData1 = r;
    r->dwAniBrand = p->GetBrand();
    return true;
}

// Unlike Draw, makes no check of the plot's level; that is up to the caller. The result is true
// even when the plot has nothing to draw.
bool CShireMgr::FadeInPlot(CVekGuiMgr* pGui, int nPlot)
{
    DrawPlotButton(pGui, nPlot, true);
    return true;
}

void CShireMgr::DrawMapSprite(CVekGuiMgr*, int nDecoration)
{
    sShireSprite* r = GetDecoration(nDecoration);
    if (!r)
        return;
    // Comes before the checks, so a decoration that has lost its place or image also disappears.
    RemoveMapSprite(nDecoration);
    if (r->x < 0 || r->y < 0 || r->sImage.empty())
        return;
    const char* pName = r->sImage.c_str();
    CImageMgr* pImages = Utils_KelImageMgr();
    if (!pImages)
        return;
    // Loads the set on first use. The record's image name serves both as the path in the resource
    // file and as the name the set is stored under.
    if (!pImages->ExistImageSet(pName))
    {
        CRezDir* pDir = g_RezMgr.IsOpen() ? g_RezMgr.GetDirFromPath(pName) : nullptr;
        if (!pDir || pImages->AddImageSet(pDir, pName) <= 0)
            return;
    }
    CImageSet* pSet = pImages->GetImageSet(pName);
    if (!pSet)
        return;
    CSprite* p = nullptr;
    if (r->nFrame == -1)
    {
        p = AddSprite(SHIRE_DECORATION_ID, r->x, r->y, r->z, "AniCycle");
        if (!p)
            return;
        p->SetImage(pSet);
        p->SetAni(r->sAni.c_str(), 1);
    }
    else
    {
        // Tested before the sprite is created, so a bad frame number leaves no empty sprite
        // behind.
        if (!pSet->GetImage(r->nFrame))
            return;
        p = AddSprite(SHIRE_DECORATION_ID, r->x, r->y, r->z, "DoNothing");
        if (!p)
            return;
        p->SetImage(pSet, (unsigned long)r->nFrame);
    }
    // Decorations use the house brand too, which lets GetHoverMsg test both kinds of record in the
    // same way.
    r->dwHouseBrand = p->GetBrand();
}

void CShireMgr::RemoveBaseSprite(int n)
{
    if (sShireSprite* r = GetPlot(n))
        RemoveBrand(r->dwHouseBrand);
}

void CShireMgr::RemoveLandscapeSprite(int n)
{
    if (sShireSprite* r = GetPlot(n))
        RemoveBrand(r->dwLandscapeBrand);
}

void CShireMgr::RemoveUpgradeSprite(int n)
{
    if (sShireSprite* r = GetPlot(n))
        RemoveBrand(r->dwUpgradeBrand);
}

void CShireMgr::RemoveAniSprite(int n)
{
    if (sShireSprite* r = GetPlot(n))
        RemoveBrand(r->dwAniBrand);
}

void CShireMgr::RemoveMapSprite(int n)
{
    if (sShireSprite* r = GetDecoration(n))
        RemoveBrand(r->dwHouseBrand);
}

// Returns the record under the point, not its text, or null. Plots are tried before decorations,
// so a plot wins where they overlap; within each array the first hit counts.
sShireSprite* CShireMgr::GetHoverMsg(int x, int y)
{
    auto hit = [x, y](sShireSprite& r)
    {
        // Records without a caption never hit, nor do those not drawn, whose brand is 0.
        CSprite* p = r.sHoverMsg.empty() ? nullptr : SpriteOf(r.dwHouseBrand);
        return p && Utils_IsPointInSprite(p, x, y, 0, 0);
    };
    for (sShireSprite& r : m_aPlots)
        if (hit(r))
            return &r;
    for (sShireSprite& r : m_aDecorations)
        if (hit(r))
            return &r;
    return nullptr;
}

CImageSet* CShireMgr::GetHouseAniImageSet(int nModel)
{
    UseHouseTheme();
    g_HouseImageMgr.LoadHouseImageSet(nModel, HOUSEIMAGE_ANI);
    char szSet[64];
    std::snprintf(szSet, sizeof(szSet), "%s_HOUSE%i_ANI", kPrefix, nModel);
    return FindSet(szSet);
}

CAni* CShireMgr::GetHouseAniAni(int nModel)
{
    CAniMgr* pAnis = Utils_KelAniMgr();
    char szAni[48];
    std::snprintf(szAni, sizeof(szAni), "GAME_HOUSES_HOUSE%i", nModel);
    return pAnis ? pAnis->GetAni(szAni) : nullptr;
}

// Loads the model's sets before looking one up by name. Model 3 gives
// MAPS_HOUSES_NORMAL_HOUSE3_LANDSCAPE when landscaped and the same name with _NONE when not. Null
// if the set is not there.
CImageSet* GetHouseLandscapeImageSet(int nModel, int nLandscaped)
{
    UseHouseTheme();
    g_HouseImageMgr.LoadHouseImageSets(nModel, HOUSEIMAGE_LANDSCAPE | HOUSEIMAGE_LANDSCAPEGLOW);
    char szSet[80];
    std::snprintf(szSet, sizeof(szSet), "%s_HOUSE%i_LANDSCAPE%s", kPrefix, nModel,
                  nLandscaped ? "" : "_NONE");
    return FindSet(szSet);
}

// The part id is ignored: the set holds the model's parts together, and the caller picks the frame
// by id.
CImageSet* GetHouseUpgradePartImageSet(int nModel, int, int nUpgraded)
{
    UseHouseTheme();
    g_HouseImageMgr.LoadHouseImageSets(nModel,
                                       HOUSEIMAGE_UPGRADEPART | HOUSEIMAGE_UPGRADEPART_NONE);
    char szSet[80];
    std::snprintf(szSet, sizeof(szSet), "%s_HOUSE%i_UPGRADEPART%s", kPrefix, nModel,
                  nUpgraded ? "" : "_NONE");
    return FindSet(szSet);
}

// ---- The caption box ---------------------------------------------------------------

bool MakeSign(CSprite* pBox, sShireSprite* pRecord)
{
    // Frame 0 is the blank sign and frame 1 the one written on. Copying the blank over it first
    // wipes the previous caption. As frame 1 belongs to the set, all sprites showing it would show
    // the same text.
    CImageSet* pSet = FindSet("SHIRE_BOXES");
    CImage* pBlank = pSet ? pSet->GetImage(0) : nullptr;
    CImage* pText = pSet ? pSet->GetImage(1) : nullptr;
    if (!pBox || !pRecord || !pBlank || !pText || !Utils_ImageCopy(pText, pBlank, false))
        return false;
    char szText[VEK_TEXT_MAX + 1];
    vkfstrcpy(szText, pRecord->sHoverMsg.c_str());
    if (!szText[0])
        return false;
    // Margins of 60 at the sides and 20 above and below: a sign 300 wide leaves the text columns
    // 60 to 240.
    RECT rc = {60, 20, pText->GetWidth() - 60, pText->GetHeight() - 20};
    VekFontInfo_struct info = {};
    Vek_StrCopy(info.szFace, sizeof(info.szFace), "Comic");
    info.nWidth = 1100;
    info.nHeight = 1100;
    info.dwColour = 0x301A0A;
    info.nOpacity = 255;
    info.dwFlags = TEXTFLAG_CLIP;
    Utils_DrawVekTextToImage(pText, szText, &rc, &info, 25);
    pBox->SetImage(pSet, 1);
    return true;
}

// ---- Rain ---------------------------------------------------------------------------

void Shire_AddRain(bool bSheep)
{
    // Both flags are set before the drops exist, because their logic reads them. Drops already
    // falling are not removed, so a second call adds to them.
    g_bStopShireRain = false;
    g_bStartShireRain = bSheep;
    for (int i = 0; i < SHIRE_RAIN_DROPS; i++)
        AddSprite(SHIRE_RAIN_ID, 0, 0, SHIRE_RAIN_Z, "ShireRainDropLogic");
}

void Shire_StopRain()
{
    // Nothing vanishes at once: each drop finishes its fall and then removes itself, so
    // Shire_ExistRain stays true until the last one has landed.
    g_bStopShireRain = true;
    g_bStartShireRain = false;
}

bool Shire_ExistRain()
{
    return Utils_ExistSpriteID(SHIRE_RAIN_ID);
}

void Shire_RemoveRain()
{
    Utils_RemoveSpriteID(SHIRE_RAIN_ID, false);
}

// ---- Logics ----------------------------------------------------------------------

namespace
{

// Transparency from a to b over the logic's window; true at its end.
bool Fade(CSprite* p, CLogic* pLogic, int a, int b)
{
    const LONG now = (LONG)g_dwGameTime;
    LONG* d = pLogic->m_aData;
    // The end value itself is never set; the caller finishes by clearing the alpha flag or hiding
    // the sprite.
    if (now >= d[kSlotEnd])
        return true;
    // 255 is invisible and 0 solid. Fading in from time 1000 to 1750, the value at 1375 is about
    // half, near 127.
    p->SetAlphaValue(
        (BYTE)Utils_ScaleToRange((int)d[kSlotStart], (int)d[kSlotEnd], a, b, (int)now));
    p->SetDrawFlag(DRAWFLAG_ALPHA);
    return false;
}

void StartFade(CLogic* pLogic, DWORD dwMs, DWORD dwNextState)
{
    pLogic->m_aData[kSlotStart] = (LONG)g_dwGameTime;
    pLogic->m_aData[kSlotEnd] = (LONG)(g_dwGameTime + dwMs);
    pLogic->SetState(dwNextState);
}

} // namespace

int ShirePlotLogic(CDynamic* pObj)
{
    CSprite* p = AsSprite(pObj);
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !pLogic)
        return 1;
    // The state DrawPlotButton asks for. The fade starts and takes its first step in the same
    // pass; a house drawn without a fade goes no further than the next test.
    if (pLogic->GetState() == LOGICSTATE_FADEIN)
        StartFade(pLogic, 750, LOGICSTATE_FADINGIN);
    if (pLogic->GetState() != LOGICSTATE_FADINGIN)
        return 1;
    // Fade makes the sprite fully transparent in this same pass, so unhiding it causes no flash.
    p->ClearDrawFlag(DRAWFLAG_HIDDEN);
    if (!Fade(p, pLogic, 255, 0))
        return 1;
    p->ClearDrawFlag(DRAWFLAG_ALPHA);
    pLogic->SetState(LOGICSTATE_SHOW);
    if (auto* r = static_cast<sShireSprite*>(pLogic->m_pData1))
        r->nShown = SHIRE_SHOWN;
    return 1;
}

int ShireHouseAniLogic(CDynamic* pObj)
{
    CSprite* p = AsSprite(pObj);
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !pLogic)
        return 1;
    auto* r = static_cast<sShireSprite*>(pLogic->m_pData1);
    switch (pLogic->GetState())
    {
    case LOGICSTATE_START:
        // No model has this number, so the comparison below fails and the images are set. The
        // state becomes SHOW at once, and this pass goes on to that step.
        pLogic->m_aData[kSlotModel] = -1;
        p->SetClipRect(0, kClipTop, 1023, kClipBottom);
        pLogic->SetState(LOGICSTATE_SHOW);
        break;
    case LOGICSTATE_FADEIN: StartFade(pLogic, 200, LOGICSTATE_FADINGIN); break;
    case LOGICSTATE_FADINGIN:
        p->ClearDrawFlag(DRAWFLAG_HIDDEN);
        if (Fade(p, pLogic, 255, 0))
        {
            p->ClearDrawFlag(DRAWFLAG_ALPHA);
            pLogic->SetState(LOGICSTATE_SHOW);
        }
        return 1;
    case LOGICSTATE_FADEOUT: StartFade(pLogic, 500, LOGICSTATE_FADINGOUT); break;
    case LOGICSTATE_FADINGOUT:
        if (Fade(p, pLogic, 0, 255))
        {
            p->SetDrawFlag(DRAWFLAG_HIDDEN);
            pLogic->SetState(LOGICSTATE_SHOW);
        }
        return 1;
    default: break;
    }
    if (pLogic->GetState() != LOGICSTATE_SHOW || !r)
        return 1;
    // Compared on each pass, so a new model in the record changes the animation without a new
    // sprite.
    if (r->nModel != pLogic->m_aData[kSlotModel])
    {
        p->ClearImage();
        p->SetImage(g_ShireMgr.GetHouseAniImageSet(r->nModel));
        p->SetAni(g_ShireMgr.GetHouseAniAni(r->nModel), 0);
        pLogic->m_aData[kSlotModel] = r->nModel;
    }
    p->ClearDrawFlag(DRAWFLAG_HIDDEN);
    p->UpdateAni();
    return 1;
}

// Moves and letters the one caption box. m_pData1 is the record wanted, m_pData2 the one last
// handled; the sign is redrawn only when they differ or the last attempt failed.
int ShireHoverBarLogic(CDynamic* pObj)
{
    CSprite* p = AsSprite(pObj);
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !pLogic)
        return 1;
    auto* r = static_cast<sShireSprite*>(pLogic->m_pData1);
    if (pLogic->GetState() == LOGICSTATE_SHOW)
    {
        if (r && r == pLogic->m_pData2)
            return 1;
        // Goes straight on to the start step below, so the new caption appears in the same pass.
        pLogic->SetState(LOGICSTATE_START);
    }
    if (pLogic->GetState() != LOGICSTATE_START)
        return 1;
    pLogic->m_pData2 = r;
    // No record: the box turns invisible and stays in the start state, looking for a record on
    // every pass.
    if (!r)
    {
        p->SetDrawFlag(DRAWFLAG_ALPHA);
        p->SetAlphaValue(255);
        return 1;
    }
    // The state is still START here, so a sign that could not be made is tried again next pass.
    if (!MakeSign(p, r))
        return 1;
    pLogic->SetState(LOGICSTATE_SHOW);
    int x = r->x, y = r->y;
    CImage* pImage = p->GetImage();
    const int w = pImage ? pImage->GetWidth() : 0, h = pImage ? pImage->GetHeight() : 0;
    const int nOff = r->nHoverOffset;
    // 1 is left, 2 above, 3 right and 4 below. The distance runs from the sign's middle: a sign
    // 200 wide, direction 1, no offset and x 500 give 500 - (100 + 55) = 345.
    switch (r->nHoverDir)
    {
    case 1: x -= w / 2 + (nOff ? nOff : 55); break;
    case 2: y -= h / 2 + (nOff ? nOff : 40); break;
    case 3: x += w / 2 + (nOff ? nOff : 55); break;
    case 4: y += h / 2 + (nOff ? nOff : 60); break;
    default: break;
    }
    p->SetX(x + r->nHoverOffsetX);
    p->SetY(y + r->nHoverOffsetY);
    // Solid again, undoing the 255 set while there was no record.
    p->SetAlphaValue(0);
    p->SetDrawFlag(DRAWFLAG_ALPHA);
    return 1;
}

// A drop runs in a loop: the start state picks a path and times, the show state moves it along,
// and at the end it starts over or, once the rain is stopped, removes itself.
int ShireRainDropLogic(CDynamic* pObj)
{
    CSprite* p = AsSprite(pObj);
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !pLogic)
        return 1;
    LONG* d = pLogic->m_aData;
    const LONG now = (LONG)g_dwGameTime;
    if (pLogic->GetState() == LOGICSTATE_START)
    {
        const bool bSheep = g_bStartShireRain;
        d[kSlotX0] = Vek_GetRandom(-35, 1024);
        d[kSlotY0] = Vek_GetRandom(-100, 0);
        p->SetX((int)d[kSlotX0]);
        p->SetY((int)d[kSlotY0]);
        p->SetFlag(OBJFLAG_NOHIT);
        p->SetClipRect(0, kClipTop, 1023, kClipBottom);
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        p->SetImage(bSheep ? "SHIRE_SPRITES_ANISHEEP" : "GAME_SPECIALFX_RAIN", 0);
        // The start is at or above row 0, so a fall is never shorter than 135 rows, and its
        // duration is never zero.
        d[kSlotY1] = Vek_GetRandom(135, 685);
        d[kSlotAlpha] = bSheep ? 0 : Vek_GetRandom(50, 180);
        const int nFall = (int)(d[kSlotY1] - d[kSlotY0]);
        // The slant grows with the fall: over 500 rows the drop drifts between 20 and 120 to the
        // right.
        d[kSlotX1] = Vek_GetRandom((int)d[kSlotX0] + 20, (int)d[kSlotX0] + nFall / 5 + 20);
        // A random wait of up to a second keeps the drops from falling in step.
        d[kSlotFrom] = now + Vek_GetRandom(0, 1000);
        // Time in proportion to the height gives all drops of a kind the same downward speed: 500
        // rows take 750 ms for rain and 2250 ms for sheep.
        d[kSlotTo] = d[kSlotFrom] + (LONG)(nFall * (bSheep ? 4.5 : 1.5));
        pLogic->SetState(LOGICSTATE_SHOW);
        return 1;
    }
    if (pLogic->GetState() != LOGICSTATE_SHOW || now < d[kSlotFrom])
        return 1;
    if (now >= d[kSlotTo])
    {
        if (g_bStopShireRain)
            p->Remove();
        else
        {
            // Hidden until the next fall begins, as the drop would otherwise hang at its landing
            // place for a pass.
            p->SetDrawFlag(DRAWFLAG_HIDDEN);
            pLogic->SetState(LOGICSTATE_START);
        }
        return 1;
    }
    p->ClearDrawFlag(DRAWFLAG_HIDDEN);
    p->SetX(Utils_ScaleToRange((int)d[kSlotFrom], (int)d[kSlotTo], (int)d[kSlotX0], (int)d[kSlotX1],
                               (int)now));
    p->SetY(Utils_ScaleToRange((int)d[kSlotFrom], (int)d[kSlotTo], (int)d[kSlotY0], (int)d[kSlotY1],
                               (int)now));
    p->SetAlphaValue((BYTE)d[kSlotAlpha]);
    p->SetDrawFlag(DRAWFLAG_ALPHA);
    return 1;
}

// The names must match the strings given to AddSprite exactly, as they are the only link between a
// sprite and its function.
void ShireMgr_Register()
{
    SetGameLogic("ShirePlotLogic", ShirePlotLogic);
    SetGameLogic("ShireHouseAniLogic", ShireHouseAniLogic);
    SetGameLogic("ShireHoverBarLogic", ShireHoverBarLogic);
    SetGameLogic("ShireRainDropLogic", ShireRainDropLogic);
}
