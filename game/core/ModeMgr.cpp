/*
 * Starts two signs as sprites and restores the pictures they show. A sprite's id is the one record
 * that its sign is up: the IsDoing and Draw methods look that id up, and no flag is kept here.
 * Each sign's image set holds a clean frame 0 and a working frame 1, and a redraw copies the first
 * over the second. The mode is the only state of the manager and all that its saved record holds.
 */
#include "game/core/ModeMgr.h"

#include <cstring>

#include "cpp/UtilsImages.h"
#include "cpp/UtilsSprites.h"
#include "cpp/VekDrawText.h"
#include "game/levels/LevelIdentity.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "platform/PlatBytes.h"

CModeMgr* g_pModeMgr = nullptr;

namespace
{

const int kOwnCommand = 50001;

// Null when the image manager, the set or the frame is missing, so callers test the one result.
CImage* Frame(const char* pSet, int nIndex)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    CImageSet* pImageSet = pImages ? pImages->GetImageSet(pSet) : nullptr;
    return pImageSet ? pImageSet->GetImage(nIndex) : nullptr;
}

void AddSign(DWORD id, const char* pLogic)
{
    if (CDynamicMgr* pMgr = Utils_KelDynamicMgr())
        pMgr->AddSprite(id, 0, 0, MODEMGR_SIGN_Z, pLogic, 0);
}

// Frame 1 of the set made again from frame 0 while the sign is up.
bool Refresh(DWORD id, const char* pSet)
{
    if (!Utils_ExistSpriteID(id))
        return false;
    // The copy wipes whatever was drawn on frame 1, so it has to be drawn again afterwards. False
    // here means a missing frame or a failed copy.
    CImage* pWork = Frame(pSet, 1);
    CImage* pClean = Frame(pSet, 0);
    return pWork && pClean && Utils_ImageCopy(pWork, pClean, true);
}

bool DrawSignText(CImage* pImage, const char* pText, const RECT& rect, int nHeight, int nShadow,
                  int nShadowOpacity, int nFlags)
{
    if (!pImage || !pText)
        return false;
    VekFontInfo_struct font;
    // Zeroes the fields that are not set below.
    std::memset(&font, 0, sizeof(font));
    std::strcpy(font.szFace, "Primary");
    font.nHeight = nHeight;
    font.dwColour = 0xFFFFE0;
    font.nOpacity = 255;
    font.nShadowX = font.nShadowY = nShadow;
    font.dwShadowColour = 0;
    font.nShadowOpacity = nShadowOpacity;
    font.dwFlags = (DWORD)nFlags;
    // The draw call gets a copy, so the caller's rectangle stays as it was passed.
    RECT r = rect;
    return Utils_DrawVekTextToImage(pImage, pText, &r, &font, 0);
}

} // namespace

CModeMgr::CModeMgr()
{
    Clear();
}

CModeMgr::~CModeMgr()
{
    // By now any derived part is gone, so the virtual Clear inside Term also resolves to this
    // class.
    CModeMgr::Term();
}

bool CModeMgr::Init(int nMode)
{
    if (!Level_IsValidMode(nMode))
        return false;
    // Must come before the mode is stored: Term ends in Clear, which sets the mode to 0, so in the
    // other order Init(1) would leave mode 0.
    Term();
    m_nMode = nMode;
    Draw();
    AddButtons();
    return true;
}

void CModeMgr::Term()
{
    Clear();
}

void CModeMgr::Clear()
{
    // 0 is also a valid mode, so a cleared manager looks the same as one in mode 0.
    m_nMode = 0;
}

void CModeMgr::Draw()
{
    if (CImage* pImage = Frame("PLAY_SCREENS", 1))
        g_Kel.GetFixedMgr()->AddTile(512, 384, pImage, 0);
}

bool CModeMgr::OnGameCommand(int nCommand, int, int)
{
    return nCommand == kOwnCommand;
}

// Writes four bytes, low byte first (mode 1 is 01 00 00 00), and returns the cursor behind them.
// No end is passed in, so the caller must have the room.
unsigned char* CModeMgr::Save(unsigned char* p)
{
    if (!p)
        return nullptr;
    plat::SetLe32(p, (uint32_t)m_nMode);
    return p + MODEMGR_RECORD_SIZE;
}

unsigned char* CModeMgr::Load(unsigned char* p)
{
    if (!p)
        return nullptr;
    // Read unsigned, so a stored -1 becomes 4294967295 and the one test refuses it too.
    const uint32_t dwMode = plat::GetLe32(p);
    if (dwMode > 1)
        return nullptr;
    m_nMode = (int)dwMode;
    return p + MODEMGR_RECORD_SIZE;
}

void CModeMgr::DoEndLevel()
{
    AddSign(MODEMGR_ENDLEVEL_ID, "LevelEndSignLogic");
}

bool CModeMgr::DrawEndLevel()
{
    return Refresh(MODEMGR_ENDLEVEL_ID, "GAME_ENDLEVEL");
}

bool CModeMgr::IsDoingEndLevel()
{
    return Utils_ExistSpriteID(MODEMGR_ENDLEVEL_ID);
}

bool CModeMgr::DrawEndLevelText(CImage* pImage, const char* pText, const RECT& rect, int nHeight,
                                int nFlags)
{
    return DrawSignText(pImage, pText, rect, nHeight, 2, 75, nFlags);
}

void CModeMgr::DoGameOver()
{
    AddSign(MODEMGR_GAMEOVER_ID, "GameOverSignLogic");
}

bool CModeMgr::DrawGameOver()
{
    return Refresh(MODEMGR_GAMEOVER_ID, "GAME_GAMEOVER");
}

bool CModeMgr::IsDoingGameOver()
{
    return Utils_ExistSpriteID(MODEMGR_GAMEOVER_ID);
}

// Unlike the end-of-level text, the height is fixed here and the shadow is nearer but more opaque.
bool CModeMgr::DrawGameOverText(CImage* pImage, const char* pText, const RECT& rect, int nFlags)
{
    return DrawSignText(pImage, pText, rect, 1500, 1, 128, nFlags);
}

bool CModeMgr::OnRestore()
{
    // The results are dropped, because false is the normal answer for a sign that is not up.
    DrawEndLevel();
    DrawGameOver();
    return true;
}

bool CModeMgr::OnScreenChange()
{
    DrawEndLevel();
    DrawGameOver();
    return true;
}
