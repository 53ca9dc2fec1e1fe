/*
 * Keeps the play screen's bar in two halves: sprites that follow live values, and one picture that
 * holds the written text. Init or Load picks the mode and makes the sprites. Update then copies
 * level statistics into the number sprites once a frame and repaints the picture when SetDirty has
 * been called. A repaint copies the clean frame over the working one, writes the text and hands
 * the result to the tile manager. While the goal line is being written, a character handler hooked
 * into the text drawer moves the check mark sprites to their places. The play screen reaches all
 * this through a thin adapter at the end, which also checks the room for the saved record.
 */
#include "game/play/TopBar.h"

#include <cstdio>
#include <cstring>

#include "cpp/UtilsImages.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "cpp/UtilsValues.h"
#include "cpp/VekDrawText.h"
#include "game/bar/Bar.h"
#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/core/PlayNeighbours.h"
#include "game/play/PlayState.h"
#include "game/presentation/SpriteNum.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekFont/VekText.h"
#include "platform/PlatBytes.h"

CTopBar g_TopBar;

namespace
{

const char kMain[] = "GAME_TOPBAR_MAIN";
const char kNumbers[] = "GAME_TOPBAR_NUMBERS";
const char kIcons[] = "GAME_TOPBAR_ICONS";
const int kZ = 50;
const int kPlusFrame = 14, kMinusFrame = 15;
// Labels: size, colour index, width, spacing.
const int kLabelSize = 800, kLabelColour = 6, kLabelWidth = 200, kLabelSpacing = 70;
// The labels' row: their letters keep two cream rows above the band's foot.
const int kLabelY = 7;
// The title and the goal line stand in the strip's two rows without touching
// the cream band's edge.
const int kTitleSize = 750, kTitleWidth = 560, kGoalSize = 850;
const int kGoalColour = 1, kGoalWidth = 635;
// The goal marks stand level with the goal line's capitals.
const int kGoalCheckY = 22;
const int kMinShrinkSize = 500, kShrinkStep = 25;
const size_t kKeyTextMax = 60;
// A buffer size that counts the terminating null, unlike kKeyTextMax, which leaves it out and has
// 1 added where it is used.
const size_t kTitleMax = 256;
// The passes of a drawn text: the text and its shadow.
const unsigned char kTextOpacity = 255, kShadowOpacity = 128;

CSprite* Add(DWORD id, int x, int y, int z, const char* pLogic)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    return pMgr ? pMgr->AddSprite(id, x, y, z, pLogic, 0) : nullptr;
}

CImage* MainFrame(int n)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    CImageSet* pSet = pImages ? pImages->GetImageSet(kMain) : nullptr;
    return pSet ? pSet->GetImage(n) : nullptr;
}

// An index outside 1-6 keeps the defaults set first. Colours 5 and 6 put the shadow at offset 0,
// and 6 draws at opacity 128, the same value as the shadow's. The goal line uses colour 1, so its
// text (255) and shadow (128) can be told apart by CTopBarCharHandler; in colour 6 they could not.
VekFontInfo_struct TextStyle(int nSize, int nColour)
{
    VekFontInfo_struct f = {};
    std::strcpy(f.szFace, "Primary");
    f.nWidth = 0;
    f.nHeight = nSize;
    f.dwColour = 0xFFFFE0;
    f.nOpacity = 255;
    f.nShadowX = f.nShadowY = 1;
    f.dwShadowColour = 0;
    f.nShadowOpacity = 128;
    f.dwFlags = 0x810;
    // Entry 0 is a filler so that the colour index can be used directly; the test below keeps it
    // from being read.
    static const DWORD kColours[] = {0, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};
    if (nColour >= 1 && nColour <= 4)
        f.dwColour = kColours[nColour];
    else if (nColour == 5 || nColour == 6)
    {
        f.dwColour = nColour == 5 ? 0x000000 : 0x301A0A;
        f.nOpacity = nColour == 5 ? 255 : 128;
        f.nShadowX = f.nShadowY = 0;
    }
    return f;
}

// A label moved by its text record's "xadj" and "yadj".
void DrawLabel(CTopBar& bar, const char* pKey, int x, int y, bool bAdjust)
{
    // The career layout asks for this nudge, while the endless one passes false and keeps its
    // fixed positions. A record without the fields gives 0 and moves nothing.
    if (bAdjust)
    {
        x += GetVekInfoIntByID("string", pKey, "xadj", 0);
        y += GetVekInfoIntByID("string", pKey, "yadj", 0);
    }
    bar.DrawVkfText(pKey, x, y, kLabelSize, kLabelColour, kLabelWidth, kLabelSpacing);
}

void DrawTitleAndGoals(CTopBar& bar, int yGoals)
{
    char szKey[kKeyTextMax + 1];
    VekInfoLoadString("VIS_TOPBAR_NEIGHBORHOOD_GOALS", szKey, sizeof(szKey), "");
    // The level whose town and goals are up: a level chosen next (the pass
    // sign, the passport) is titled by its own reset, not by a repaint before.
    const char* pTitle = g_LevelMgr.GetLevelTitle(g_Level.Loaded.nLevel);
    char szTitle[kTitleMax];
    // The null test is needed because %s must not be given a null pointer. A title too long for
    // the buffer is cut at 255 characters.
    std::snprintf(szTitle, sizeof(szTitle), "%s %s", szKey, pTitle ? pTitle : "");
    // Nudged like the labels, by the key's own record: a font whose line
    // stands higher than the bar's top edge moves it down.
    const int x = 690 + GetVekInfoIntByID("string", "VIS_TOPBAR_NEIGHBORHOOD_GOALS", "xadj", 0);
    const int y = 6 + GetVekInfoIntByID("string", "VIS_TOPBAR_NEIGHBORHOOD_GOALS", "yadj", 0);
    bar.DrawText(szTitle, x, y, kTitleSize, kLabelColour, kTitleWidth, kLabelSpacing, false);
    // The strip in the goal manager's own size.
    char szGoals[GOAL_BAR_TEXT_SIZE];
    g_GoalMgr.FillBarGoalText(szGoals, sizeof(szGoals));
    bar.DrawGoalText(szGoals, 694, yGoals, kGoalColour, kGoalWidth, 0);
}

} // namespace

// Asked when the career sprites are added and again when their labels are painted. The loaded
// level must therefore be set before Init; if it changed in between, a label could stand without
// its number or a number without its label.
bool TopBar_IsTimedLevel()
{
    return g_Level.Loaded.nLevel > 3 || g_Level.Loaded.nTrack != LEVELTRACK_CAREER;
}

bool TopBar_IsAppealLevel()
{
    return g_Level.Loaded.nLevel > 4 || g_Level.Loaded.nTrack != LEVELTRACK_CAREER;
}

bool CTopBarCharHandler::Draw(uint32_t& ch, int&, int& penX, int&)
{
    if (ch != '#' || !m_pTopBar)
        return false;
    // Only the text's and its shadow's drawing passes move the marks.
    if (m_nOpacity == kTextOpacity || m_nOpacity == kShadowOpacity)
    {
        // A hidden goal gives up its turn: with goal 0 hidden, the first '#' moves mark 1 and the
        // next one starts from index 2. An index past the last mark does no harm, since
        // SetGoalCheckSpriteX refuses it.
        CGoalBase* pGoal = g_GoalMgr.GetGoalAtIndex(m_nGoalIndex);
        if (pGoal && pGoal->IsHidden())
            ++m_nGoalIndex;
        // The pen counts in 1/64 pixel, so a penX of 6400 puts the mark at x 106.
        m_pTopBar->SetGoalCheckSpriteX(m_nGoalIndex, penX / 64 + 6);
        ++m_nGoalIndex;
    }
    // Set for each '#', also in passes that move no mark, so the placeholder itself is not
    // painted.
    m_bSkipGlyph = 1;
    return false;
}

CTopBar::CTopBar()
{
    Clear();
}

CTopBar::~CTopBar()
{
    Term();
}

// Forgets the sprites without removing them, so Term calls RemoveSprites first. The mode falls
// back to 0, which is why Init and Load store theirs after Term.
void CTopBar::Clear()
{
    m_bDirty = false;
    m_nMode = 0;
    m_pEarningsNum = nullptr;
    m_pAppealNum = nullptr;
    m_pTimeNum = nullptr;
    for (unsigned long& b : m_adwGoalCheckBrands)
        b = 0;
    m_bAppealFlowActive = false;
}

// The picture is not painted here: Term has left the dirty flag off, so the text appears after
// SetDirty or a direct Draw.
bool CTopBar::Init(int nMode)
{
    Term();
    m_nMode = nMode;
    return AddSprites();
}

void CTopBar::Term()
{
    RemoveSprites();
    Clear();
}

// RemoveSprites leaves the number pointers as they were. Init and Load come here through Term,
// whose Clear has nulled them, so a number the new layout doesn't make stays null and Update
// passes it by.
bool CTopBar::AddSprites()
{
    RemoveSprites();
    if (m_nMode == LEVELMODE_ENDLESS)
        return AddSprites_Endless();
    if (m_nMode == LEVELMODE_CAREER)
        return AddSprites_Career();
    return false;
}

// The bar fills up as the career goes on: level 3 has goal marks alone, level 4 adds the meter and
// earnings, level 5 the appeal and smiley. Of these, a failed meter alone makes the result false.
bool CTopBar::AddSprites_Career()
{
    if (TopBar_IsTimedLevel())
    {
        if (!Add(TOPBAR_METER_ID, 80, 13, kZ, "TopBarDeadlineMeterLogic"))
            return false;
        m_pEarningsNum =
            CSpriteNum64::CreateNew(TOPBAR_EARNINGS_ID, g_LevelStats.GetTotalCareerEarnings(),
                                    kNumbers, 324, 23, kZ, 10, 0, 168);
    }
    if (TopBar_IsAppealLevel())
    {
        m_pAppealNum =
            CSpriteNum::CreateNew(TOPBAR_APPEAL_ID, 0, kNumbers, 229, 23, kZ + 1, 4, 1, 40);
        Add(TOPBAR_SMILEY_ID, 180, 16, kZ, "TopBarSmileyLogic");
    }
    return AddGoalCheckSprites();
}

bool CTopBar::AddSprites_Endless()
{
    m_pTimeNum = CSpriteTimeNum::CreateNew(TOPBAR_TIME_ID, g_LevelInPlay.dwLevelTime, kNumbers, 105,
                                           23, kZ, 10, 0, 16);
    if (m_pTimeNum)
        m_pTimeNum->Update();
    m_pAppealNum = CSpriteNum::CreateNew(TOPBAR_APPEAL_ID, 0, kNumbers, 279, 23, kZ + 1, 4, 1, 40);
    Add(TOPBAR_SMILEY_ID, 230, 16, kZ, "TopBarSmileyLogic");
    return AddGoalCheckSprites();
}

bool CTopBar::AddGoalCheckSprites()
{
    for (int i = 0; i < TOPBAR_MAX_GOALS; ++i)
    {
        // The marks share one sprite id, so each is told apart by its brand. They start at x 0 and
        // get their real place when the goal line is drawn.
        CSprite* p = Add(TOPBAR_CHECK_ID, 0, kGoalCheckY, kZ, "TopBarGoalCheckLogic");
        m_adwGoalCheckBrands[i] = p ? p->GetBrand() : 0;
        // Tells the mark's logic which goal it stands for.
        if (p && p->GetLogic())
            p->GetLogic()->m_aData[TOPBAR_GOAL_SLOT] = i;
    }
    return true;
}

// Walks the unbroken id range 29501 to 29508, so a new bar sprite needs an id inside it to be
// removed here. The appeal-flow icons (6501) lie outside and are not touched.
void CTopBar::RemoveSprites()
{
    for (DWORD id = TOPBAR_METER_ID; id <= TOPBAR_SMILEY_ID; ++id)
        Utils_RemoveSpriteID(id, false);
}

// Brand 0 stands for "no mark", both for an index out of range and for a sprite that could not be
// made.
unsigned long CTopBar::GetGoalCheckBrand(int nIndex) const
{
    return nIndex >= 0 && nIndex < TOPBAR_MAX_GOALS ? m_adwGoalCheckBrands[nIndex] : 0;
}

bool CTopBar::SetGoalCheckSpriteX(int nIndex, int x)
{
    const unsigned long dwBrand = GetGoalCheckBrand(nIndex);
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    // The sprite is looked up by brand at each call instead of being held by pointer, and a null
    // result counts as no mark.
    CSprite* p = dwBrand && pMgr ? pMgr->GetSpriteFromBrand(dwBrand) : nullptr;
    if (!p)
        return false;
    p->SetX(x);
    return true;
}

void CTopBar::Update()
{
    if (m_nMode == LEVELMODE_ENDLESS)
        Update_Endless();
    else
        Update_Career();
    if (m_pAppealNum)
    {
        int nValue = g_LevelInPlay.nAppeal;
        // In flow mode the number keeps what AddAppealFlowAdj has made of it as long as an icon
        // exists. Once none is left, the mode ends and the true appeal is shown in this same call.
        if (m_bAppealFlowActive)
        {
            if (Utils_ExistSpriteID(TOPBAR_APPEALFLOW_ID))
                nValue = m_pAppealNum->GetNumber();
            else
                m_bAppealFlowActive = false;
        }
        // Read before SetNumber, because the splash below compares the old number with the new
        // one: 5 becoming 8 plays it, 8 staying 8 does not.
        const int nShown = m_pAppealNum->GetNumber();
        m_pAppealNum->SetFlag(SPRITENUM_ABS);
        m_pAppealNum->SetNumber(nValue);
        // The sign comes from a prefix frame: -7 takes frame 15, 7 takes frame 14, and 0 has no
        // prefix.
        if (nValue != 0)
        {
            m_pAppealNum->SetFlag(SPRITENUM_PREFIX);
            m_pAppealNum->SetPrefixImage(nValue < 0 ? kMinusFrame : kPlusFrame);
        }
        else
            m_pAppealNum->ClearFlag(SPRITENUM_PREFIX);
        if (nValue != nShown && g_nPlaySubState != PLAYSUB_RESET)
            g_Bar.DoSplashAni(TOPBAR_SPLASH_X, TOPBAR_SPLASH_Y, "_WHITE");
    }
    // Any number of SetDirty calls since the last frame cost a single repaint.
    if (m_bDirty)
        Draw();
}

void CTopBar::Update_Career()
{
    if (m_pEarningsNum)
        m_pEarningsNum->SetNumber(g_LevelStats.GetTotalCareerEarnings());
}

void CTopBar::Update_Endless()
{
    if (m_pTimeNum)
        m_pTimeNum->SetTime(g_LevelInPlay.dwLevelTime);
}

// Frame 0 stays untouched as the source, and frame 1 is the one written on. Without this copy, new
// text would be drawn over the old.
void CTopBar::CleanMainImage()
{
    CImage* pClean = MainFrame(0);
    CImage* pWork = MainFrame(1);
    if (pClean && pWork)
        Utils_CopyImage(pWork, pClean, true, true);
}

CImage* CTopBar::GetMainImage()
{
    return MainFrame(1);
}

void CTopBar::Draw()
{
    CleanMainImage();
    if (m_nMode == LEVELMODE_ENDLESS)
        Draw_Endless();
    else
        Draw_Career();
    // Has to follow the drawing above, so that the stamped picture carries the finished text.
    if (CImage* pImage = GetMainImage())
        g_Kel.GetFixedMgr()->AddTile(512, 17, pImage, 0);
    m_bDirty = false;
}

void CTopBar::Draw_Career()
{
    if (TopBar_IsTimedLevel())
        DrawLabel(*this, "VIS_TOPBAR_CAREER_EARNINGS", 324, kLabelY, true);
    if (TopBar_IsAppealLevel())
        DrawLabel(*this, "VIS_TOPBAR_APPEAL", 229, kLabelY, true);
    // Low in the brown strip, as in the endless layout: a tall glyph ('$',
    // 'B') keeps a row clear of the cream band's foot.
    DrawTitleAndGoals(*this, 24);
}

void CTopBar::Draw_Endless()
{
    DrawLabel(*this, "VIS_TOPBAR_ELAPSED_TIME", 122, kLabelY, false);
    if (g_Level.Loaded.nLevel > 0)
        DrawLabel(*this, "VIS_TOPBAR_APPEAL", 279, kLabelY, false);
    DrawTitleAndGoals(*this, 24);
}

bool CTopBar::DrawText(const char* pText, int x, int y, int nSize, int nColour, int nWidth,
                       int nSpacing, bool bShrink)
{
    if (!pText)
        return false;
    VekFontInfo_struct f = TextStyle(nSize, nColour);
    RECT rc;
    Utils_MakeRect(rc, x, y, nWidth / 2, 8);
    // Measured without a target: the layout says whether a line went past
    // the right edge.
    while (bShrink)
    {
        // Fresh copies for each round keep rc as it was built for the final draw, whatever the
        // measuring does to its arguments.
        int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
        g_VekText.Draw(nullptr, nullptr, nullptr, pText, l, t, r, b, f.szFace, f.nWidth, f.nHeight,
                       f.dwColour, (unsigned char)f.nOpacity, f.nShadowX, f.nShadowY,
                       f.dwShadowColour, (unsigned char)f.nShadowOpacity, 0, f.dwFlags, nSpacing);
        // The goal line starts at 850 and can lose 25 fourteen times before it reaches 500. At
        // that size it is drawn even if still too wide.
        if (!g_VekText.DidLastDrawExceedMaxX() || f.nHeight <= kMinShrinkSize)
            break;
        f.nHeight -= kShrinkStep;
    }
    return Utils_DrawVekTextToImage(GetMainImage(), pText, &rc, &f, nSpacing);
}

bool CTopBar::DrawVkfText(const char* pKey, int x, int y, int nSize, int nColour, int nWidth,
                          int nSpacing)
{
    char szText[kKeyTextMax + 1];
    VekInfoLoadString(pKey, szText, sizeof(szText), "");
    return DrawText(szText, x, y, nSize, nColour, nWidth, nSpacing, false);
}

bool CTopBar::DrawGoalText(const char* pText, int x, int y, int nColour, int nWidth, int nSpacing)
{
    if (!pText)
        return false;
    // Parks the marks left of the screen first, so a mark that gets no '#' in the new text doesn't
    // stay at its old place. A null text returns before this and leaves them where they are.
    for (int i = 0; i < TOPBAR_MAX_GOALS; ++i)
        SetGoalCheckSpriteX(i, -100);
    static CTopBarCharHandler s_Handler;
    s_Handler.m_pTopBar = this;
    s_Handler.m_nGoalIndex = 0;
    g_VekText.SetCustomCharHandler(&s_Handler, nullptr);
    const bool bOk = DrawText(pText, x, y, kGoalSize, nColour, nWidth, nSpacing, true);
    // The handler must be taken off again, or a '#' in any later text would be swallowed and move
    // the marks.
    g_VekText.SetCustomCharHandler(nullptr, nullptr);
    return bOk;
}

// Centres the icon on (x, y): one of 24 by 24 at (100, 20) has its corner at (88, 8). It goes into
// the working frame, so the next CleanMainImage wipes it.
bool CTopBar::DrawIcon(int nFrame, int x, int y)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    CImageSet* pSet = pImages ? pImages->GetImageSet(kIcons) : nullptr;
    CImage* pIcon = pSet ? pSet->GetImage(nFrame) : nullptr;
    CImage* pMain = GetMainImage();
    if (!pIcon || !pMain)
        return false;
    return Utils_ImageToImageBlit(pMain, pIcon, x - pIcon->GetWidth() / 2,
                                  y - pIcon->GetHeight() / 2);
}

// The icon starts hidden and carries its sign and delay in its logic. Making one doesn't turn the
// flow mode on; that is left to SetAppealFlowActive.
void CTopBar::AddAppealFlowSprite(int x, int y, bool bPositive, unsigned long dwDelay)
{
    CSprite* p = Add(TOPBAR_APPEALFLOW_ID, x, y, 200, "TopBarAppealFlowLogic");
    if (!p || !p->GetLogic())
        return;
    p->SetImage(bPositive ? "GAME_HOUSES_ICONS_APPEAL_POS" : "GAME_HOUSES_ICONS_APPEAL_NEG", 0);
    p->SetDrawFlag(DRAWFLAG_HIDDEN);
    p->GetLogic()->m_aData[TOPBAR_FLOW_SIGN_SLOT] = bPositive ? 1 : -1;
    p->GetLogic()->SetTimeDelay((DWORD)dwDelay);
}

void CTopBar::AddAppealFlowAdj(int n)
{
    // Outside the flow mode an adjustment would be pointless, as the next Update sets the number
    // from the level's appeal.
    if (m_bAppealFlowActive && m_pAppealNum)
        m_pAppealNum->AddNumber(n);
}

unsigned char* CTopBar::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    plat::SetLe32(p, (uint32_t)m_nMode);
    return p + TOPBAR_RECORD_SIZE;
}

unsigned char* CTopBar::Load(unsigned char* p)
{
    if (!p)
        return nullptr;
    const uint32_t dwMode = plat::GetLe32(p);
    // Checked before Term, so a refused record leaves the present bar standing. The comparison is
    // unsigned, so a stored -1 reads as 0xFFFFFFFF and is refused too.
    if (dwMode > 1)
        return nullptr;
    Term();
    m_nMode = (int)dwMode;
    AddSprites();
    // Means that the record was read; it doesn't tell whether all sprites could be made.
    return p + TOPBAR_RECORD_SIZE;
}

namespace
{

// g_TopBar as the play screen sees it, its Init traced.
class CPlayTopBarGame : public CPlayTopBar
{
public:
    bool Init(int nPlayMode) override
    {
        Play_NeighbourTrace("topbar Init %d", nPlayMode);
        return g_TopBar.Init(nPlayMode);
    }
    void Term() override { g_TopBar.Term(); }
    void Update() override { g_TopBar.Update(); }
    void Draw() override { g_TopBar.Draw(); }
    void SetDirty() override { g_TopBar.SetDirty(); }
    unsigned char* SaveRecord(unsigned char* p, unsigned char* pEnd) override
    {
        if (pEnd - p < TOPBAR_RECORD_SIZE)
            return nullptr;
        return g_TopBar.Save(p);
    }
    const unsigned char* LoadRecord(const unsigned char* p, const unsigned char* pEnd) override
    {
        if (pEnd - p < TOPBAR_RECORD_SIZE)
            return nullptr;
        // Load takes a pointer to writable bytes, so it gets a local copy. Its result points into
        // that copy and serves just as a yes or no; the position returned is worked out from p.
        unsigned char rec[TOPBAR_RECORD_SIZE];
        std::memcpy(rec, p, sizeof(rec));
        return g_TopBar.Load(rec) ? p + TOPBAR_RECORD_SIZE : nullptr;
    }
};

// Adds no fields of its own: the bar's state is in g_TopBar, so calls through this object and
// direct calls act on the same bar.
CPlayTopBarGame s_PlayTopBar;

} // namespace

CPlayTopBar& TopBar_PlayTopBar()
{
    return s_PlayTopBar;
}
