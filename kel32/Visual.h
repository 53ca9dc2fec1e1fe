// An engine object that can be put on a page: position, adjustment, draw
// flags, alpha, clip rectangle and the record of its last draw.
#pragma once

#include "kel32/KelObj.h"
#include "kel32/Location.h"

class CWorldMgr;
class CColorLookup;
class CDirectSurfReColor;
class CVirtPage;

class CVisual : public CKelObj
{
public:
    enum
    {
        CUSTOM_BLTFX_SIZE = 100
    };

    CVisual();
    CVisual(CKel* engine, DWORD id, DWORD flags);
    ~CVisual() override;

    void Term() override;
    // Init() of the base stays callable beside the position form.
    using CKelObj::Init;
    virtual BOOL Init(int x, int y);

    BOOL Init(CKel* engine, DWORD id, int x, int y, DWORD drawFlags, DWORD objectFlags);

    // Position.
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    void SetX(int x) { m_nX = x; }
    void SetY(int y) { m_nY = y; }
    void AddX(int n) { m_nX += n; }
    void SubX(int n) { m_nX -= n; }
    void AddY(int n) { m_nY += n; }
    void SubY(int n) { m_nY -= n; }
    void AddPos(int dx, int dy)
    {
        m_nX += dx;
        m_nY += dy;
    }

    // Adjustment added to the position when drawing.
    int GetAdjX() const { return m_nAdjX; }
    int GetAdjY() const { return m_nAdjY; }
    void SetAdj(int x, int y)
    {
        m_nAdjX = x;
        m_nAdjY = y;
    }
    void ClearAdj() { SetAdj(0, 0); }

    // Draw flags.
    DWORD GetDrawFlags() const { return m_dwDrawFlags; }
    void SetDrawFlags(DWORD flags) { m_dwDrawFlags = flags; }
    void SetDrawFlag(DWORD bits) { m_dwDrawFlags |= bits; }
    void ClearDrawFlag(DWORD bits) { m_dwDrawFlags &= ~bits; }
    void ToggleDrawFlag(DWORD bits) { m_dwDrawFlags ^= bits; }
    BOOL IsDrawFlagSet(DWORD bits) const { return (m_dwDrawFlags & bits) != 0; }

    // Blinking.
    DWORD GetBlinkTime() const { return m_dwBlinkTime; }
    void SetBlinkTime(DWORD ms) { m_dwBlinkTime = ms; }
    int GetBlinkPeriod() const { return m_nBlinkPeriod; }
    void SetBlinkPeriod(int ms) { m_nBlinkPeriod = ms; }

    BYTE GetAlphaValue() const { return m_byAlpha; }
    void SetAlphaValue(BYTE alpha) { m_byAlpha = alpha; }
    CDirectSurfReColor* GetReColor() const { return m_pReColor; }
    void SetReColor(CDirectSurfReColor* chain) { m_pReColor = chain; }

    CColorLookup* GetRleClut() const { return m_pRleClut; }
    int GetRleBlitType() const { return m_nRleBlitType; }
    int GetRleSfxValue() const { return m_nRleSfxValue; }
    BOOL ExistRleInfo() const { return m_bRleInfo; }
    void SetRleInfo(int blitType, int sfxValue, CColorLookup* clut);

    // The 100-byte blit-effect record handed to the custom draw; its first
    // word holds its size.
    void* GetCustomBlitFx() { return m_aCustomBltFx; }
    DWORD GetCustomBlitFlags() const { return m_dwCustomBltFlags; }
    void SetCustomBlitFlags(DWORD flags) { m_dwCustomBltFlags = flags; }

    // Inclusive clip rectangle; a left edge of KEL_UNSET means none.
    void SetClipRect(const RECT& rc) { m_rcClip = rc; }
    void SetClipRect(int left, int top, int right, int bottom);
    const RECT& GetClipRect() const { return m_rcClip; }
    BOOL HasClipRect() const { return m_rcClip.left != KEL_UNSET; }

    // True when the last draw put something on a page.
    BOOL IsVisible() const { return m_DrawLoc.IsValid(); }
    CLocation& GetDrawLocation() { return m_DrawLoc; }

    CWorldMgr* GetWorldMgr() const { return m_pWorldMgr; }
    // World to page coordinates; unchanged without a world manager.
    BOOL WorldToLocal(int* x, int* y);

protected:
    void Construct();

    int m_nAdjX;
    int m_nAdjY;
    CLocation m_DrawLoc;
    CWorldMgr* m_pWorldMgr;
    DWORD m_dwDrawFlags;
    DWORD m_dwBlinkTime;
    int m_nBlinkPeriod;
    CColorLookup* m_pRleClut;
    int m_nRleBlitType;
    int m_nRleSfxValue;
    BOOL m_bRleInfo;
    alignas(4) BYTE m_aCustomBltFx[CUSTOM_BLTFX_SIZE];
    DWORD m_dwCustomBltFlags;
    BYTE m_byAlpha;
    CDirectSurfReColor* m_pReColor;
    int m_nX;
    int m_nY;
    RECT m_rcClip;
};

// A visual stamped onto the pages a fixed number of times.
class CFixed : public CVisual
{
public:
    CFixed() : m_nDrawCount(0) {}
    CFixed(CKel* engine, DWORD id, DWORD flags) : CVisual(engine, id, flags), m_nDrawCount(0) {}

    using CVisual::Init;
    BOOL Init(int x, int y) override;
    virtual void Draw(CVirtPage* work, CVirtPage* back) {}

    int GetDrawCount() const { return m_nDrawCount; }
    void DecDrawCount() { --m_nDrawCount; }

protected:
    int m_nDrawCount;
};
