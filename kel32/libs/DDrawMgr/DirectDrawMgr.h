// CDirectDrawMgr: owner of the display device and registry of every surface
// and palette; keeps the display modes, the conversion colours, the restore
// handler and the error report for device result codes.
#pragma once

#include <cstdint>
#include <vector>

#include "MacUtils/DDraw/DDraw.h"
#include "kel32/libs/DDrawMgr/DirectPal.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"

// Init error codes.
#define DDMGR_INITERR_COOPLEVEL 1002
#define DDMGR_INITERR_DISPLAYMODE 1004
#define DDMGR_INITERR_RGBFORMAT 1005

struct DDListNode
{
    void* pData;
    DDListNode* pPrev;
    DDListNode* pNext;
};

// Pointer list whose positions stay valid until their own node is removed.
class CDDPtrList
{
public:
    CDDPtrList() : m_pHead(nullptr), m_pTail(nullptr), m_nCount(0) {}
    ~CDDPtrList() { RemoveAll(); }
    DDPOSITION AddTail(void* p);
    void RemoveAt(DDPOSITION pos);
    void RemoveAll();
    DDPOSITION GetHeadPosition() const { return m_pHead; }
    void* GetNext(DDPOSITION& pos) const;
    int GetCount() const { return m_nCount; }
    bool Contains(DDPOSITION pos) const;

private:
    DDListNode* m_pHead;
    DDListNode* m_pTail;
    int m_nCount;
};

typedef int (*DDRestoreSurfacesFunc)();
typedef int (*DDErrorCallback)(void* info, const char* file, int line, long code);

class CDirectDrawMgr
{
public:
    CDirectDrawMgr();
    ~CDirectDrawMgr();

    // Life cycle and display.
    int Init(void* window, const void** guid, int width, int height, int depth,
             unsigned long coopFlags);
    void Term(int restoreMode);
    HRESULT SetCooperativeLevel(void* window, unsigned long flags);
    HRESULT SetDisplayMode(int width, int height, int bitsPerPixel, int refreshRate,
                           unsigned long flags);
    HRESULT RestoreDisplayMode();
    HRESULT GetDisplayMode(_DDSURFACEDESC* desc);
    int GetDisplayMode(int* width, int* height, int* depth);
    int SetRgbFormat();
    HRESULT WaitForVerticalBlank(unsigned long flags, void* event);
    int FlipToGDISurface();
    int GetAvailableVidMem(unsigned long caps, unsigned long* total, unsigned long* free);
    unsigned long GetFreeTextureMemory();
    int GetGDISurface();

    // Surfaces.
    CPrimarySurf* AddPrimarySurface(unsigned long caps, unsigned long descFlags,
                                    unsigned long backBufferCount);
    CPrimarySurf* AddPrimarySurface(_DDSURFACEDESC* desc);
    CPrimarySurf* AddPrimaryFlippingSurface(unsigned long backBufferCount);
    COffscreenSurf* AddOffscreenSurface(int width, int height, int depth, unsigned long caps,
                                        unsigned long colorKey);
    COffscreenSurf* AddOffscreenSurface(_DDSURFACEDESC* desc);
    COffscreenSurf* AddSystemMemorySurface(int width, int height, int depth, unsigned long caps,
                                           unsigned long colorKey);
    // Picture-loading forms (defined with the loaders, tv_ddloaders).
    COffscreenSurf* AddOffscreenSurface(const char* path, unsigned long caps,
                                        unsigned long colorKey);
    COffscreenSurf* AddOffscreenSurface(unsigned char* data, int type, unsigned long length,
                                        unsigned long caps, unsigned long colorKey);
    COffscreenSurf* AddSystemMemorySurface(const char* path, unsigned long caps,
                                           unsigned long colorKey);
    COffscreenSurf* AddDecodedPngSurface(DirectSurfDecodedPng& png, unsigned long caps,
                                         unsigned long colorKey);
    // A PNG whose pixels are decoded when first asked for: the surface is made
    // from the header alone and keeps a copy of the bytes. A file whose chunks
    // are not all intact, and any form but the plain 32-bit one, loads at once
    // as AddOffscreenSurface does.
    COffscreenSurf* AddDeferredPngSurface(const unsigned char* data, unsigned long length,
                                          unsigned long caps, unsigned long colorKey);
    int AddOffscreenSurfaces(COffscreenSurf** out, int first, int count, const char* prefix,
                             const char* extension, unsigned long caps, unsigned long colorKey);
    COverlaySurf* AddOverlaySurface(int width, int height, unsigned long caps);
    COverlaySurf* AddOverlaySurface(_DDSURFACEDESC* desc);
    CZBufferSurf* AddZBufferSurface(int width, int height, int memCaps, unsigned long caps,
                                    unsigned long ignored, unsigned long zBufferDepth);
    CZBufferSurf* AddZBufferSurface(_DDSURFACEDESC* desc);
    CDirectSurf* AddCustomSurface(_DDSURFACEDESC* desc);
    CDirectSurf* GetAttachedSurface(CDirectSurf* surface, unsigned long caps);
    void AddSurface(CDirectSurf* surface);
    void RemoveSurface(CDirectSurf* surface);
    void RemoveAllSurfaces();
    int GetSurfaceCount() const { return m_lstSurfaces.GetCount(); }
    // Frees the pixels of every picture unused since it was loaded (made again
    // from its bytes on first use) and gives the memory back; the number freed.
    int DropPristinePictures();

    // Palettes (the device refuses every palette: these return null).
    CDirectPal* AddPalette(const char* path, unsigned long flags);
    CDirectPal* AddPalette(unsigned char* rgb, unsigned long flags);
    CDirectPal* AddPalette(PALETTEENTRY* entries, unsigned long flags);
    CDirectPal* AddPaletteFromPcx(unsigned char* data, unsigned long length, unsigned long flags);
    CDirectPal* AddPaletteFromPcx(const char* path, unsigned long flags);
    void AddPalette(CDirectPal* palette);
    void RemovePalette(CDirectPal* palette);
    void RemoveAllPalettes();
    int GetPaletteCount() const { return m_lstPalettes.GetCount(); }

    // Conversion colours for 8-bit displays.
    int SetConversionColors(CDirectPal* palette, unsigned long flags);
    int SetConversionColors(unsigned char* rgb, unsigned long flags);
    int SetConversionColors(PALETTEENTRY* entries, unsigned long flags);
    int SetConversionColorsFromPcx(unsigned char* data, unsigned long length, unsigned long flags);
    int SetConversionColorsFromPcx(const char* path, unsigned long flags);
    int HaveConversionColors() const { return m_bHaveConversionColors; }
    PALETTEENTRY* GetConversionColors()
    {
        return m_bHaveConversionColors ? m_aConversionColors : nullptr;
    }
    unsigned long GetConversionFlags() const { return m_dwConversionFlags; }

    // Display modes.
    void EnumDisplayModes();
    int GetModeCount() const { return (int)m_aryModes.size(); }
    _DDSURFACEDESC* GetMode(int i) const
    {
        return i >= 0 && i < (int)m_aryModes.size() ? m_aryModes[i] : nullptr;
    }
    int FindMode(int width, int height, int bits);
    int FindClosestMode(int width, int height, int bits);
    int64_t GetClosestDisplayModeSize(int width, int height, int bits);
    int64_t GetNextBiggerDisplayModeSize(int width, int height, int bits);
    int64_t GetNextSmallerDisplayModeSize(int width, int height, int bits);
    static int IsSurfaceGreater(_DDSURFACEDESC* a, _DDSURFACEDESC* b);
    // Test hook: replaces the mode list by these descriptors and sorts it.
    void SetModesForTest(const std::vector<_DDSURFACEDESC>& modes);

    // Core accessors.
    DIRECTDRAW2* GetDirectDraw() const { return m_pDD; }
    int GetDepth() const { return (int)m_dwDepth; }
    unsigned long GetInitError() const { return m_dwInitError; }
    unsigned long SetInitError(unsigned long code);
    int GetKeepVidMemCopyInSysMem() const { return m_bKeepVidMemCopyInSysMem; }
    void SetKeepVidMemCopyInSysMem(int keep) { m_bKeepVidMemCopyInSysMem = keep; }
    int IsWindowed() const { return m_bWindowed; }
    void* GetWindow() const { return m_pWindow; }
    unsigned long GetBankSwitched() const { return m_dwBankSwitched; }
    _DDCAPS* GetDriverCaps() { return &m_ddcapsDriver; }
    static int DepthToBd(int depth) { return depth; }
    static int BdToDepth(int bits) { return bits; }
    _DDSURFACEDESC* GetTempSurfaceDesc();
    void TraceSurfaceInfo() {}

    // Restore handler and error report.
    static void RegisterRestoreSurfacesHandler(DDRestoreSurfacesFunc fn)
    {
        s_pRestoreSurfacesFunc = fn;
    }
    static int OnRestoreSurfaces();
    static void SetErrorReporting(int trace, int message, int beep, int assert);
    static void SetErrorCallback(DDErrorCallback fn, void* info);
    static int ReportError(const char* file, int line, long code);
    static int ReportError(long code);
    static void DDbgTrace(const char* format, ...);
    // The name and message of a result code ("Unknown Error Code" outside the table).
    static const char* GetErrorName(long code);
    static const char* GetErrorMessage(long code);
    // The text the trace switch writes (also kept for tests: the last one written).
    static const char* GetLastErrorText() { return s_szLastErrorText; }

    static DIRECTDRAW2* s_pDD;
    static void* s_pGuid;
    static void* s_hInst;
    static DDRestoreSurfacesFunc s_pRestoreSurfacesFunc;
    static int s_bTraceErrors, s_bMessageErrors, s_bBeepErrors, s_bAssertErrors;
    static DDErrorCallback s_pErrCallback;
    static void* s_pCallbackInfo;

private:
    template <class T>
    T* Register(T* surface, int ok);

    DIRECTDRAW2* m_pDD;
    DIRECTDRAW2* m_pOwnedDD;
    _DDCAPS m_ddcapsDriver;
    _DDCAPS m_ddcapsEmulation;
    CDDPtrList m_lstSurfaces;
    CDDPtrList m_lstPalettes;
    std::vector<_DDSURFACEDESC*> m_aryModes;
    _DDSURFACEDESC m_ddsdTemp;
    unsigned long m_dwBankSwitched;
    unsigned long m_dwDepth;
    PALETTEENTRY m_aConversionColors[256];
    int m_bHaveConversionColors;
    unsigned long m_dwConversionFlags;
    unsigned long m_dwInitError;
    int m_bWindowed;
    void* m_pWindow;
    int m_bKeepVidMemCopyInSysMem;

    static char s_szLastErrorText[512];
};

#define DDMGR_REPORT(code) CDirectDrawMgr::ReportError(__FILE__, __LINE__, (long)(code))
