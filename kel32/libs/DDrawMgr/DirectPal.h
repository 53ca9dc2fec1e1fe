// CDirectPal: a 256-colour palette with colour ranges and fades. The device
// of this platform supports no palettes, so every Init ends in failure after
// the colours were read; the colour table itself works as described.
#pragma once

#include <cstddef>
#include <cstdint>

#include "MacUtils/DDraw/DDraw.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"

class CDirectDrawMgr;

// Owns its colour tables, but not the manager or the target entries of a fade. Any call that
// changes colours may be made during a fade, but the next step writes the fading range again.
class CDirectPal
{
public:
    CDirectPal();
    ~CDirectPal();

    int Init(DIRECTDRAW2* dd, PALETTEENTRY* entries, unsigned long flags);
    int Init(DIRECTDRAW2* dd, unsigned char* rgb, unsigned long flags);
    int Init(DIRECTDRAW2* dd, const char* path, unsigned long flags);
    int InitRaw(DIRECTDRAW2* dd, const char* path, unsigned long flags);
    int InitBmp(DIRECTDRAW2* dd, const char* path, unsigned long flags);
    int InitPcx(DIRECTDRAW2* dd, const char* path, unsigned long flags);
    int InitPcx(DIRECTDRAW2* dd, unsigned char* data, unsigned long length, unsigned long flags);
    int InitRes(DIRECTDRAW2* dd, const char* name, unsigned long flags);
    // Returns the object to its empty state; every path through the main Init that has entries
    // starts with it.
    void Term();

    HRESULT SetEntries(unsigned long flags, int first, int count, PALETTEENTRY* entries);
    HRESULT SetColorRange(int first, int count, PALETTEENTRY* entries, unsigned long flags);
    HRESULT SetColorRange(int first, int count, unsigned char* rgb, unsigned long flags);
    HRESULT SetColorRange(int first, int count, RGBQUAD* quads, unsigned long flags);
    HRESULT SetRangeToRgb(int first, int count, unsigned char r, unsigned char g, unsigned char b,
                          unsigned long flags);
    HRESULT SetRangeToRgb(int first, int count, PALETTEENTRY colour);
    HRESULT ScaleRangeToRgb(int percent, int first, int count, unsigned char r, unsigned char g,
                            unsigned char b);
    HRESULT SaveColors();
    HRESULT RestoreColors(unsigned long flags);
    void FadeRangeToColors(int first, int count, PALETTEENTRY* entries, unsigned long ms);
    void FadeRangeToRgb(int first, int count, unsigned char r, unsigned char g, unsigned char b,
                        unsigned long ms);
    // These two return at once and leave the stepping to UpdateFade, while the FadeRange calls
    // above do the stepping themselves.
    int StartRangeFade(int first, int count, PALETTEENTRY* entries, unsigned long ms);
    int StartRangeFade(int first, int count, unsigned char r, unsigned char g, unsigned char b,
                       unsigned long ms);
    int UpdateFade();
    int EndFade();
    int IsFading() const { return m_bFading; }
    HRESULT WaitForVerticalBlank();
    int ForceIdentity();
    int ClearSystemPalette();
    void TraceColors();

    // Null when no device palette was created.
    DIRECTDRAWPALETTE* GetPalette() const { return m_pPalette; }
    // Gives direct access to the live table; writes through it reach the device only with a later
    // range call. The pointer dies with Term or a new Init.
    PALETTEENTRY* GetColors() const { return m_pColors; }
    PALETTEENTRY* GetSavedColors() const { return m_pSavedColors; }
    // The position is only stored for the caller, and Term clears it.
    DDPOSITION GetID() const { return m_posID; }
    void SetID(DDPOSITION pos) { m_posID = pos; }

    static void SetDirectDrawMgr(CDirectDrawMgr* mgr) { s_pDirectDrawMgr = mgr; }
    static CDirectDrawMgr* GetDirectDrawMgr() { return s_pDirectDrawMgr; }
    // One manager for all palettes, not owned; it has to outlive their use of it.
    static CDirectDrawMgr* s_pDirectDrawMgr;

private:
    void SetRangeFromStart(unsigned long elapsed, unsigned long duration);

    DDPOSITION m_posID;
    DIRECTDRAWPALETTE* m_pPalette;
    // The working colours, 256 entries, or null before a successful allocation.
    PALETTEENTRY* m_pColors;
    PALETTEENTRY* m_pSavedColors;
    // Borrowed from the caller during a fade; null selects m_byFadeRgb.
    PALETTEENTRY* m_pFadeEntries;
    // A copy of the whole table at the start of the fade, allocated at the first fade and reused
    // until Term.
    PALETTEENTRY* m_pFadeStart;
    unsigned char m_byFadeRgb[3];
    unsigned long m_dwFadeDuration;
    unsigned long m_dwFadeStart;
    // Elapsed milliseconds of the last step done, used to skip repeats.
    unsigned long m_dwFadeLastStep;
    // The fading range, already checked against the 256 entries when the fade began.
    int m_nFadeFirst;
    int m_nFadeCount;
    int m_bFading;
};

// Reads the first n bytes of the file at path, or its last n bytes (fromEnd);
// false when it cannot be opened or is shorter.
bool DDrawMgr_ReadFileBytes(const char* path, bool fromEnd, unsigned char* buf, size_t n);
