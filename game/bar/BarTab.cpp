/*
 * Puts up the tab headers and paints each one's name and current figure into header frames 2 to 4
 * of its working image set. A redraw copies the clean frames over the working ones and then draws
 * two lines of text, with figures read from g_Player at that moment. CBarTabMgr keeps the tabs in
 * an array indexed by tab type, in which slots 0 and 4 stay empty, and sets up, locks, saves and
 * loads them together. A tab holds its sprite only by brand, so the sprite has to be removed
 * before the brand is forgotten.
 */
#include "game/bar/BarTab.h"

#include <cstring>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsImages.h"
#include "cpp/UtilsLog.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "cpp/VekDrawText.h"
#include "game/town/Player.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "platform/PlatBytes.h"

namespace
{

const int kHeaderZ = 200;
// Data slot of the header sprite's logic that carries the tab type.
const int kTypeSlot = 30;
// Two rows higher than the header's middle, so the figure's '$' and ','
// stand clear of the tab's foot.
const RECT kLine1 = {46, 17, 155, 26};
// Both lines span columns 46 to 155. This one holds the figure and is 16 rows tall, against 9 for
// the name.
const RECT kLine2 = {46, 27, 155, 43};
const int kTemplateBuffer = 128;
const int kKeyBuffer = 125;

// Image set names of one tab type. pWorking is the set that gets painted on, pClean the source
// that restores it, and pSick the source used instead while somebody is sick; it is null for types
// without sick people.
struct TabSets
{
    const char* pWorking;
    const char* pClean;
    const char* pSick;
};

const TabSets* SetsOf(int nType)
{
    static const TabSets s_aSets[] = {
        {nullptr, nullptr, nullptr},
        {"GAME_BAR_TABS_MONEY", "GAME_BAR_TABS_MONEY_CLEAN", nullptr},
        {"GAME_BAR_TABS_WORKERS", "GAME_BAR_TABS_WORKERS_CLEAN", "GAME_BAR_TABS_WORKERS_POISON"},
        {"GAME_BAR_TABS_MATERIALS", "GAME_BAR_TABS_MATERIALS_CLEAN", nullptr},
        {nullptr, nullptr, nullptr},
        {"GAME_BAR_TABS_FARMERS", "GAME_BAR_TABS_FARMERS_CLEAN", "GAME_BAR_TABS_FARMERS_POISON"},
        {"GAME_BAR_TABS_PLOT", "GAME_BAR_TABS_PLOT_CLEAN", nullptr},
    };
    // The range test comes before the table is indexed. Type 4 lies inside the range but has no
    // sets, so it gives null too.
    return nType >= 1 && nType <= 6 && s_aSets[nType].pWorking ? &s_aSets[nType] : nullptr;
}

CImageSet* SetNamed(const char* pszName)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    return pszName && pImages ? pImages->GetImageSet(pszName) : nullptr;
}

CImage* FrameOf(CImageSet* pSet, int nFrame)
{
    return pSet ? pSet->GetImage(nFrame) : nullptr;
}

VekFontInfo_struct HeaderStyle()
{
    VekFontInfo_struct info = {};
    Vek_StrCopy(info.szFace, sizeof(info.szFace), "Primary");
    info.nWidth = 0;
    info.nHeight = 950;
    info.dwColour = 0xFFFFE0;
    info.nOpacity = 255;
    info.nShadowX = 1;
    info.nShadowY = 1;
    info.dwShadowColour = 0;
    info.nShadowOpacity = 128;
    info.dwFlags = 0x404;
    return info;
}

// The number of conversions of a printf format ("%%" is none).
int CountConversions(const char* p)
{
    int n = 0;
    for (; *p; ++p)
    {
        if (*p != '%')
            continue;
        if (p[1] == '%')
        {
            // Steps over the second percent sign, so "%%d" counts as no conversion and "%d%%" as
            // one. A lone "%" at the end of the text does count.
            ++p;
            continue;
        }
        ++n;
    }
    return n;
}

} // namespace

CBarTab::CBarTab()
{
    // Clear and not Term: the fields hold no values yet, and Term would try to remove a sprite by
    // a random brand.
    Clear();
}

CBarTab::~CBarTab()
{
    Term();
}

// A bad type is refused before anything changes. Otherwise the old header is removed first, so a
// tab can be set up again without a Term in between.
bool CBarTab::Init(int nType, int x, int y)
{
    if (nType < 1 || nType > 6)
        return false;
    Term();
    m_nTabType = nType;
    m_nHeaderX = x;
    m_nHeaderY = y;
    return AddHeaderSprite();
}

void CBarTab::Term()
{
    // Must come before Clear, which zeroes the brand needed to find the sprite.
    RemoveHeaderSprite();
    Clear();
}

// Resets the fields only. With a header up, use Term, or the sprite stays with nothing left here
// to remove it by.
void CBarTab::Clear()
{
    m_nTabType = 0;
    m_nHeaderX = 0;
    m_nHeaderY = 0;
    m_dwHeaderBrand = 0;
    m_bLocked = false;
}

bool CBarTab::AddHeaderSprite()
{
    if (m_nTabType < 1 || m_nTabType > 6)
        return false;
    RemoveHeaderSprite();
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    CSprite* p = pMgr ? pMgr->AddSprite(BARTAB_HEADER_SPRITE_ID, m_nHeaderX, m_nHeaderY, kHeaderZ,
                                        "BarTabHeaderLogic", 0)
                      : nullptr;
    if (!p || !p->GetLogic())
        return false;
    // The headers share one logic function and one sprite ID. The type stored here tells the logic
    // which tab it serves, and the brand kept below singles out this tab's sprite for removal.
    p->GetLogic()->m_aData[kTypeSlot] = m_nTabType;
    m_dwHeaderBrand = p->GetBrand();
    return true;
}

bool CBarTab::RemoveHeaderSprite()
{
    if (!m_dwHeaderBrand)
        return false;
    Utils_RemoveSpriteBrand(m_dwHeaderBrand, false);
    m_dwHeaderBrand = 0;
    return true;
}

CImageSet* CBarTab::GetImageSet() const
{
    const TabSets* p = SetsOf(m_nTabType);
    return p ? SetNamed(p->pWorking) : nullptr;
}

CImageSet* CBarTab::GetCleanImageSet() const
{
    const TabSets* p = SetsOf(m_nTabType);
    if (!p)
        return nullptr;
    // Tabs other than workers and farmers count as having nobody sick. With one sick worker the
    // source is "GAME_BAR_TABS_WORKERS_POISON"; once the number is back to 0, the next redraw
    // restores from "GAME_BAR_TABS_WORKERS_CLEAN".
    int nSick = m_nTabType == BARTAB_WORKERS   ? g_Player.GetNumSickWorkers()
                : m_nTabType == BARTAB_FARMERS ? g_Player.GetNumSickFarmers()
                                               : 0;
    return SetNamed(nSick > 0 && p->pSick ? p->pSick : p->pClean);
}

CImage* CBarTab::GetImage(int nFrame) const
{
    return FrameOf(GetImageSet(), nFrame);
}

CImage* CBarTab::GetCleanImage(int nFrame) const
{
    return FrameOf(GetCleanImageSet(), nFrame);
}

// Wipes the old texts by copying the background back; without it a new figure would be drawn over
// the last one. A frame missing from either set is skipped.
bool CBarTab::CleanHeaderImages()
{
    // The plot tab has no texts on its header, so there is nothing to wipe.
    if (m_nTabType == BARTAB_PLOT)
        return true;
    CImageSet* pSet = GetImageSet();
    CImageSet* pClean = GetCleanImageSet();
    for (int nFrame = 2; nFrame <= 4; ++nFrame)
    {
        CImage* pDest = FrameOf(pSet, nFrame);
        CImage* pSrc = FrameOf(pClean, nFrame);
        if (pDest && pSrc)
            Utils_CopyImage(pDest, pSrc, true, true);
    }
    return true;
}

bool CBarTab::DrawTextOnHeaderImages()
{
    switch (m_nTabType)
    {
    case BARTAB_PLOT: return true;
    case BARTAB_MONEY: CleanHeaderImages(); return DrawTextOnHeaders_Money();
    case BARTAB_WORKERS: CleanHeaderImages(); return DrawTextOnHeaders_Workers();
    case BARTAB_MATERIALS: CleanHeaderImages(); return DrawTextOnHeaders_Materials();
    case BARTAB_FARMERS: CleanHeaderImages(); return DrawTextOnHeaders_Farmers();
    default: return false;
    }
}

// Draws over whatever the frames hold, so CleanHeaderImages has to run first, as the overload
// without arguments does. A null line is left out.
bool CBarTab::DrawTextOnHeaderImages(const char* pszLine1, const char* pszLine2)
{
    VekFontInfo_struct info = HeaderStyle();
    RECT rc1 = kLine1, rc2 = kLine2;
    DrawTextOnHeaderImages(rc1, pszLine1, &info);
    DrawTextOnHeaderImages(rc2, pszLine2, &info);
    return true;
}

bool CBarTab::DrawVkfTextOnHeaderImages(const char* pszKey, const char* pszLine2)
{
    if (!pszKey)
        return false;
    char sz[kKeyBuffer];
    VekInfoLoadString(pszKey, sz, kKeyBuffer, "");
    return DrawTextOnHeaderImages(sz, pszLine2);
}

bool CBarTab::DrawTextOnHeaderImages(RECT& rc, const char* psz, VekFontInfo_struct* pInfo)
{
    if (!psz || !pInfo)
        return false;
    CImageSet* pSet = GetImageSet();
    for (int nFrame = 2; nFrame <= 4; ++nFrame)
    {
        CImage* p = FrameOf(pSet, nFrame);
        if (!p)
            continue;
        // A fresh copy for each frame, so that the shift for frame 3 reaches neither frame 4 nor
        // the caller's rectangle.
        RECT r = rc;
        if (nFrame == 3)
        {
            // Frame 3 has its text four rows higher: the figure's rows 27 to 43 become 23 to 39.
            r.top -= 4;
            r.bottom -= 4;
        }
        Utils_DrawVekTextToImage(p, psz, &r, pInfo, 0);
    }
    return true;
}

bool CBarTab::DrawVkfTextOnHeaderImages(RECT& rc, const char* pszKey, VekFontInfo_struct* pInfo)
{
    if (!pszKey)
        return false;
    char sz[kKeyBuffer];
    VekInfoLoadString(pszKey, sz, kKeyBuffer, "");
    return DrawTextOnHeaderImages(rc, sz, pInfo);
}

bool CBarTab::DrawTextOnHeaders_Money()
{
    char sz[32];
    Utils_FormatMoneyString(sz, g_Player.GetMoney());
    return DrawVkfTextOnHeaderImages("VIS_BAR_TAB_MONEY_AND_GOALS", sz);
}

bool CBarTab::DrawTextOnHeaders_Materials()
{
    char sz[32];
    Utils_FormatNumberStringWithCommas(sz, g_Player.GetMaterials(), ",");
    return DrawVkfTextOnHeaderImages("VIS_BAR_TAB_MATERIALS", sz);
}

void CBarTab::FormatCountLine(char (&out)[BARTAB_LINE_MAX + 1], const char* pszTemplateKey,
                              int nTotal, int nAvailable)
{
    // Emptied first, so that the early return below leaves a valid empty line.
    out[0] = 0;
    char szFormat[kTemplateBuffer];
    VekInfoLoadString(pszTemplateKey, szFormat, kTemplateBuffer, "");
    // The format comes from the text data, not from the code, so its conversions are counted
    // before two numbers are passed. "%d / %d" goes on to be formatted; "%d" alone leaves the line
    // empty.
    if (CountConversions(szFormat) != 2)
    {
        Utils_LogTrace("bar: the text of %s is not a format of two numbers\n", pszTemplateKey);
        return;
    }
    // The total comes first, so a template has to name the two counts in that order.
    const VekFmtArg args[2] = {VekFmtArgOf(nTotal), VekFmtArgOf(nAvailable)};
    if (Vek_FormatChecked(out, sizeof(out), szFormat, args, 2) < 0)
    {
        // Drops whatever a failed format may have left in the buffer.
        out[0] = 0;
        Utils_LogTrace("bar: the text of %s is not a format of two numbers\n", pszTemplateKey);
    }
}

bool CBarTab::DrawCountHeader(const char* pszNameKey, const char* pszTemplateKey, int nTotal,
                              int nAvailable)
{
    char sz[BARTAB_LINE_MAX + 1];
    // If the template is refused, the header still gets its name, with an empty second line.
    FormatCountLine(sz, pszTemplateKey, nTotal, nAvailable);
    return DrawVkfTextOnHeaderImages(pszNameKey, sz);
}

bool CBarTab::DrawTextOnHeaders_Workers()
{
    return DrawCountHeader("VIS_BAR_TAB_WORKERS", "VIS_BAR_RES_WORKERS_TEMPLATE",
                           g_Player.GetTotalWorkers(), g_Player.GetNumAvailableWorkers());
}

bool CBarTab::DrawTextOnHeaders_Farmers()
{
    return DrawCountHeader("VIS_BAR_TAB_FARMERS", "VIS_BAR_RES_FARMERS_TEMPLATE",
                           g_Player.GetTotalFarmers(), g_Player.GetNumAvailableFarmers());
}

// Writes four little-endian 32-bit fields: type, x, y and lock, at bytes 0, 4, 8 and 12. The brand
// is left out because Load creates a new sprite.
unsigned char* CBarTab::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    plat::SetLe32(p, (uint32_t)m_nTabType);
    plat::SetLe32(p + 4, (uint32_t)m_nHeaderX);
    plat::SetLe32(p + 8, (uint32_t)m_nHeaderY);
    plat::SetLe32(p + 12, m_bLocked ? 1 : 0);
    return p + BARTAB_RECORD_SIZE;
}

unsigned char* CBarTab::Load(unsigned char* p)
{
    if (!p)
        return nullptr;
    // Removes the present header while its brand is still known; this also leaves the brand at 0
    // for a record that brings no sprite.
    RemoveHeaderSprite();
    m_nTabType = (int)plat::GetLe32(p);
    m_nHeaderX = (int)plat::GetLe32(p + 4);
    m_nHeaderY = (int)plat::GetLe32(p + 8);
    m_bLocked = plat::GetLe32(p + 12) != 0;
    // Unused slots are saved with type 0 and get no header.
    if (m_nTabType >= 1 && m_nTabType <= 6)
        AddHeaderSprite();
    return p + BARTAB_RECORD_SIZE;
}

// ---- the slots

namespace
{
struct Placement
{
    int nType;
    int x;
};
// Types 0 and 4 are not listed, so their slots keep type 0, which CheckRecord expects.
const Placement kPlacements[] = {{BARTAB_MONEY, 84},
                                 {BARTAB_WORKERS, 245},
                                 {BARTAB_MATERIALS, 409},
                                 {BARTAB_FARMERS, 573},
                                 {BARTAB_PLOT, 0}};
} // namespace

CBarTabMgr::CBarTabMgr()
{
    m_bInitialised = false;
}

CBarTabMgr::~CBarTabMgr()
{
    Term();
}

bool CBarTabMgr::Init()
{
    Term();
    for (const Placement& p : kPlacements)
        m_aTabs[p.nType].Init(p.nType, p.x, BARTAB_HEADER_Y);
    m_bInitialised = true;
    return true;
}

void CBarTabMgr::Term()
{
    for (CBarTab& t : m_aTabs)
        t.Term();
    Clear();
}

void CBarTabMgr::Clear()
{
    for (CBarTab& t : m_aTabs)
        t.Clear();
    m_bInitialised = false;
}

// Slot 0 is not handed out. Type 4 gives a valid pointer to an empty tab, whose draw calls return
// false.
CBarTab* CBarTabMgr::GetTab(int nType)
{
    return nType >= 1 && nType <= 6 ? &m_aTabs[nType] : nullptr;
}

// The excepted tab keeps the lock state it has; it is not unlocked. A type outside 1 to 6, such as
// 0, locks all of them.
void CBarTabMgr::LockAllTabs(int nExceptType)
{
    for (int i = 1; i <= 6; ++i)
        if (i != nExceptType)
            m_aTabs[i].SetLocked();
}

void CBarTabMgr::UnlockAllTabs()
{
    for (int i = 1; i <= 6; ++i)
        m_aTabs[i].SetUnlocked();
}

void CBarTabMgr::UnlockTab(int nType)
{
    if (CBarTab* p = GetTab(nType))
        p->SetUnlocked();
}

bool CBarTabMgr::DrawTextOnHeaderImages(int nType)
{
    CBarTab* p = GetTab(nType);
    return p && p->DrawTextOnHeaderImages();
}

unsigned char* CBarTabMgr::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    plat::SetLe32(p, m_bInitialised ? 1 : 0);
    p += 4;
    // Unused slots are written too, so the record has a fixed size: 4 + 7 * 16 = 116 bytes.
    for (const CBarTab& t : m_aTabs)
        p = t.Save(p);
    return p;
}

// Reads the types in place, so p must be non-null and cover the whole record. Positions and locks
// are not looked at.
bool CBarTabMgr::CheckRecord(const unsigned char* p)
{
    // Initialised: every used slot holds its own type; else all are empty.
    bool bInit = plat::GetLe32(p) != 0;
    for (int i = 0; i < BARTAB_NUM_SLOTS; ++i)
    {
        // Slot 2's type is at byte 4 + 2 * 16 = 36 and must be 2 in an initialised record; slot
        // 4's is at byte 68 and must be 0 either way.
        int nType = (int)plat::GetLe32(p + 4 + i * BARTAB_RECORD_SIZE);
        bool bUsed = bInit && i != 0 && i != 4;
        if (nType != (bUsed ? i : 0))
            return false;
    }
    return true;
}

// Takes the types as they stand; CheckRecord is a separate step for the caller. No Term is needed
// before it, since each tab removes its own old header.
unsigned char* CBarTabMgr::Load(unsigned char* p)
{
    if (!p)
        return nullptr;
    m_bInitialised = plat::GetLe32(p) != 0;
    p += 4;
    for (CBarTab& t : m_aTabs)
        p = t.Load(p);
    return p;
}
