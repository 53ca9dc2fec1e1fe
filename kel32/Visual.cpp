/*
 * Sets up and resets the drawing state of an object placed on a page. Both constructors take their
 * defaults from Construct(); the Init() forms then give a position and look up the world manager
 * through the engine, and Term() drops the position and the draw record. CFixed adds a draw count
 * on top.
 */
#include "kel32/Visual.h"

#include "kel32/Kel.h"
#include "kel32/WorldMgr.h"

#include <cstring>

CVisual::CVisual()
{
    Construct();
}

CVisual::CVisual(CKel* engine, DWORD id, DWORD flags) : CKelObj(engine, id, flags)
{
    Construct();
}

CVisual::~CVisual() {}

void CVisual::Construct()
{
    m_nAdjX = 0;
    m_nAdjY = 0;
    m_pWorldMgr = nullptr;
    m_dwDrawFlags = 0;
    m_dwBlinkTime = 0;
    m_nBlinkPeriod = 50;
    m_pRleClut = nullptr;
    m_nRleBlitType = 1;
    m_nRleSfxValue = 0;
    m_bRleInfo = FALSE;
    std::memset(m_aCustomBltFx, 0, sizeof(m_aCustomBltFx));
    DWORD size = CUSTOM_BLTFX_SIZE;
    std::memcpy(m_aCustomBltFx, &size, sizeof(size));
    m_dwCustomBltFlags = 0;
    m_byAlpha = 128;
    m_pReColor = nullptr;
    m_nX = KEL_UNSET;
    m_nY = 0;
    m_rcClip.left = KEL_UNSET;
    m_rcClip.top = 0;
    m_rcClip.right = 0;
    m_rcClip.bottom = 0;
}

// Alpha, recolour chain, clip rectangle and custom blit data are not reset here, so a reused
// object keeps them.
BOOL CVisual::Init(int x, int y)
{
    m_nX = x;
    m_nY = y;
    m_nAdjX = 0;
    m_nAdjY = 0;
    m_DrawLoc.Term();
    m_dwDrawFlags = 0;
    m_dwBlinkTime = 0;
    m_nBlinkPeriod = 50;
    m_pRleClut = nullptr;
    m_nRleBlitType = 1;
    m_bRleInfo = FALSE;
    m_pWorldMgr = m_pKel ? m_pKel->GetWorldMgr() : nullptr;
    return TRUE;
}

BOOL CVisual::Init(CKel* engine, DWORD id, int x, int y, DWORD drawFlags, DWORD objectFlags)
{
    // The engine must be stored before Init(x, y), which fetches the world manager from it.
    m_pKel = engine;
    m_dwID = id;
    ++s_nIdChanges;
    m_dwFlags = objectFlags;
    m_pRleClut = nullptr;
    m_nRleBlitType = 1;
    m_bRleInfo = FALSE;
    // A virtual call, so a CFixed gets its draw count here too. It zeroes the draw flags, which is
    // why they are stored after it.
    Init(x, y);
    m_dwDrawFlags = drawFlags;
    return TRUE;
}

void CVisual::Term()
{
    m_nX = KEL_UNSET;
    m_DrawLoc.Term();
    CKelObj::Term();
}

void CVisual::SetRleInfo(int blitType, int sfxValue, CColorLookup* clut)
{
    m_nRleBlitType = blitType;
    m_nRleSfxValue = sfxValue;
    m_pRleClut = clut;
    m_bRleInfo = TRUE;
}

void CVisual::SetClipRect(int left, int top, int right, int bottom)
{
    m_rcClip.left = left;
    m_rcClip.top = top;
    m_rcClip.right = right;
    m_rcClip.bottom = bottom;
}

BOOL CVisual::WorldToLocal(int* x, int* y)
{
    // With no world (or no main plane) a world position is a page position.
    return m_pWorldMgr ? m_pWorldMgr->WorldToLocal(x, y) : FALSE;
}

BOOL CFixed::Init(int x, int y)
{
    // Set again on each Init(), so a reused object starts with two draws whatever was left over.
    m_nDrawCount = 2;
    return CVisual::Init(x, y);
}
