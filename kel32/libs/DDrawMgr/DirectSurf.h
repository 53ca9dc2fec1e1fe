// CDirectSurf: the picture object. Every loaded image, every page and the
// screen wrap one device surface. On this platform every surface is 32 bits
// per pixel, bytes red, green, blue, alpha in memory (pitch = width * 4); the
// descriptor reports the masks of the little-endian pixel value (red
// 0x00FF0000, green 0x0000FF00, blue 0x000000FF, alpha 0xFF000000), so colour
// words built from the channel shifts are written 0x00RRGGBB.
//
// Source colour key layout by depth: 32 bits red in bits 24..31, green 16..23,
// blue 8..15 (magenta is 0xFF00FF00); 24 bits the three pixel bytes in memory
// order are bits 0..7, 8..15, 16..23; 16 bits the packed pixel; 8 bits an index.
#pragma once

#include <cstdint>

#include "MacUtils/DDraw/DDraw.h"
#include "kel32/libs/DDrawMgr/DirectSurfReColor.h"

class CDirectDrawMgr;
class CDirectPal;
class CDirectSurfLowFuncs;
class CVekPicture;
struct DirectSurfDecodedPng;

// Position of a surface or palette in the manager's list.
typedef struct DDListNode* DDPOSITION;

// Image type codes.
#define IMAGETYPE_BMP 1
#define IMAGETYPE_PCX 2
#define IMAGETYPE_RID 3
#define IMAGETYPE_PID 4
#define IMAGETYPE_JPG 5
#define IMAGETYPE_PNG 6
#define IMAGETYPE_JP2 7
#define IMAGETYPE_TGA 8
#define IMAGETYPE_CUSTOM 9
#define IMAGETYPE_CXIMAGE 10

// Surface kinds (GetType).
#define DIRECTSURF_TYPE_PLAIN 0
#define DIRECTSURF_TYPE_PRIMARY 1
#define DIRECTSURF_TYPE_OFFSCREEN 2
#define DIRECTSURF_TYPE_OVERLAY 3
#define DIRECTSURF_TYPE_ZBUFFER 4

// Surface flags (m_dwFlags).
#define DIRECTSURF_FLAG_BORROWED                                                                   \
    0x1ul // device surfaces wrapped, not created: Term does not release them

#define DIRECTSURF_NOCOLORKEY 0xFFFFFFFFul

class CDirectSurf
{
public:
    CDirectSurf();
    virtual ~CDirectSurf();

    // Creation and life cycle.
    virtual int Init(CDirectDrawMgr* mgr, int width, int height, int depth, unsigned long caps);
    virtual int Init(CDirectDrawMgr* mgr, _DDSURFACEDESC* desc);
    virtual int Init(DIRECTDRAWSURFACE3* surface);
    virtual void Term();
    virtual int IsValid();
    virtual int GetType() { return DIRECTSURF_TYPE_PLAIN; }
    virtual int OnRestore();
    virtual int Create(CDirectDrawMgr* mgr);
    virtual int ReCreate(bool keepAlternate);

    // A surface of the imaging kit image's size filled from its 24-bit rows
    // (kitImage is the kit's image object; defined with the loaders).
    int Init(CDirectDrawMgr* mgr, void* kitImage);

    HRESULT Restore();
    void SetFlag(unsigned long bits) { m_dwFlags |= bits; }
    unsigned long GetFlags() const { return m_dwFlags; }
    DDPOSITION GetID() const { return m_posID; }
    void SetID(DDPOSITION pos) { m_posID = pos; }
    void SetAndSaveForceSysMemCopyOff(int off);
    void RestoreForceSysMemCopyOff();
    void CreateSysMemCopy();
    int IsSysMemCopyActive() const { return m_pSysMemSurface != nullptr && !m_bForceSysMemCopyOff; }

    // Locking and geometry.
    unsigned char* LockBytes(RECT* rect = nullptr);
    unsigned short* LockBytes16(RECT* rect = nullptr);
    unsigned char* SysMemCopy_LockBytes(RECT* rect = nullptr);
    unsigned short* SysMemCopy_LockBytes16(RECT* rect = nullptr);
    unsigned char* Internal_LockBytes(DIRECTDRAWSURFACE3* surface, RECT* rect = nullptr);
    unsigned short* Internal_LockBytes16(DIRECTDRAWSURFACE3* surface, RECT* rect = nullptr);
    HRESULT Unlock();
    HRESULT SysMemCopy_Unlock();
    HRESULT Internal_Unlock(DIRECTDRAWSURFACE3* surface);
    DIRECTDRAWSURFACE3* GetSurface() const { return m_pSurface; }
    DIRECTDRAWSURFACE3* SysMemCopy_GetSurface() const { return m_pSysMemSurface; }
    _DDSURFACEDESC* GetDescription() { return &m_ddsd; }
    HRESULT UpdateDescription();
    RECT GetRect() const { return m_rcSurface; }
    int GetWidth() const { return (int)m_ddsd.dwWidth; }
    int GetHeight() const { return (int)m_ddsd.dwHeight; }
    int GetDepth() const { return m_nDepth; }
    int GetPitch() const { return (int)m_ddsd.lPitch; }
    int GetMemWidth() const { return m_nMemWidth; }
    int GetMemPixelWidth() const { return m_nMemPixelWidth; }
    long GetLineIndex(int row) const { return (long)row * m_ddsd.lPitch; }
    long GetIndex(int x, int y) const
    {
        return (long)y * m_ddsd.lPitch + (long)x * m_nMemPixelWidth;
    }
    unsigned char GetPixel(int x, int y);
    void SetPixel(int x, int y, unsigned char value);
    HRESULT GetDC(void** port);
    HRESULT ReleaseDC(void* port);
    int IsSystemMemory();
    int IsVideoMemory();
    int IsLost();
    unsigned char* GetAlphaMask() const { return m_pAlphaMask; }
    // Takes ownership of a width x height byte mask (null frees the current one).
    void SetAlphaMask(unsigned char* mask);
    int GetCopySrcPitch() const { return m_nCopySrcPitch; }
    void SetCopySrcPitch(int pitch) { m_nCopySrcPitch = pitch; }
    unsigned long GetCaps();

    // Blits and fills.
    HRESULT Blt(RECT* dest, CDirectSurf* src, RECT* srcRect, unsigned long flags, _DDBLTFX* fx);
    HRESULT BltFast(int x, int y, CDirectSurf* src, RECT* srcRect, unsigned long flags);
    HRESULT Blt(CDirectSurf* src);
    HRESULT Internal_Blt(RECT* dest, CDirectSurf* src, RECT* srcRect, unsigned long flags,
                         _DDBLTFX* fx);
    HRESULT Internal_BltFast(int x, int y, CDirectSurf* src, RECT* srcRect, unsigned long flags);
    HRESULT Internal_Blt(CDirectSurf* src);
    HRESULT SysMemCopy_Blt(RECT* dest, CDirectSurf* src, RECT* srcRect, unsigned long flags,
                           _DDBLTFX* fx);
    HRESULT SysMemCopy_BltFast(int x, int y, CDirectSurf* src, RECT* srcRect, unsigned long flags);
    HRESULT SysMemCopy_Blt(CDirectSurf* src);
    HRESULT BltSysMemCopyToVid(RECT* rect);
    int FillRect(RECT* rect, unsigned long color);
    int Fill(unsigned long color);
    void Clear(int white);
    void TileSurface(CDirectSurf* src, int keyed);

    // Colour keys.
    HRESULT SetColorKey(unsigned long flags, _DDCOLORKEY* key);
    HRESULT SetColorKey(unsigned long flags, unsigned long key);
    HRESULT SetColorKey(unsigned long flags, unsigned long low, unsigned long high);
    HRESULT SetSrcColorKey(unsigned long key);
    HRESULT SetDestColorKey(unsigned long key);
    unsigned long GetSrcColorKey() const { return m_dwSrcColorKey; }
    int IsTransparent() const { return m_bTransparent; }

    // Flipping and attached surfaces.
    HRESULT Flip(CDirectSurf* target = nullptr);
    HRESULT WaitForFlip();
    void EnumAttachedSurfaces();
    CDirectSurf* GetAttachedSurface(int i);
    int GetAttachedSurfaceCount() const { return m_nAttached; }
    int SetPalette(CDirectPal* palette, unsigned long flags);

    // Pixel helpers and bulk copies.
    static unsigned short RgbToWord(unsigned char r, unsigned char g, unsigned char b);
    static void WordToRgb(unsigned short w, unsigned char* r, unsigned char* g, unsigned char* b);
    static int GetNearestColor(PALETTEENTRY* pal, unsigned char r, unsigned char g,
                               unsigned char b);
    int CopyPixels(unsigned char* src, int order);
    static void NormalMemcpy(unsigned char* dst, const unsigned char* src, int n);
    void Invert();
    int CreateAlternateSurface();
    CDirectSurf* GetAlternateSurface() const { return m_pAlternate; }
    void OutputDebugInfo(int verbose);

    // Reload pixels into this surface by type code or by file name (defined
    // with the loaders).
    int Load(CDirectDrawMgr* mgr, unsigned char* data, int type, unsigned long length,
             unsigned long extra);
    int Load(CDirectDrawMgr* mgr, const char* path, unsigned long extra);
    int Save(const char* path, int type, CDirectPal* palette, unsigned long flags);

    // Geometry through the raster utilities.
    int Scale(CDirectSurf* src, RECT* srcRect, int x, int y, float scale, int flags,
              unsigned short color);
    int Rotate(CDirectSurf* src, RECT* srcRect, int x, int y, float angle, int flags,
               unsigned short color);
    int ScaleAndRotate(CDirectSurf* src, RECT* srcRect, int x, int y, float a, float b, int flags,
                       unsigned short color);
    int Scale(CDirectSurf* src, RECT* srcRect, RECT* destRect, int flags, unsigned short color);
    int DrawLine(int x1, int y1, int x2, int y2, int width, unsigned short color, RECT clip);

    // Blending blits and alpha masks. level: 0 opaque copy .. 255 invisible.
    int BltAlpha(RECT* dest, CDirectSurf* src, RECT* srcRect, unsigned char level,
                 CDirectSurfReColor* recolor = nullptr);
    int BltAlphaMask(RECT* dest, CDirectSurf* src, RECT* srcRect, unsigned char level,
                     CDirectSurfReColor* recolor = nullptr);
    int Internal_BltAlphaMask(RECT* dest, DIRECTDRAWSURFACE3* destSurface, CDirectSurf* src,
                              DIRECTDRAWSURFACE3* srcSurface, RECT* srcRect, unsigned char level);
    int BltAdd(RECT* dest, CDirectSurf* src, RECT* srcRect, CDirectSurfReColor* recolor = nullptr);
    int SetBrightness(int level, RECT* rect);
    void CreateAlphaMask(unsigned char value);
    void FillAlphaMask(unsigned char value);
    int BltCopyAlphaMask(RECT* dest, CDirectSurf* src, RECT* srcRect);
    static int CombineMask(unsigned char* a, int b, unsigned char* c, int d, int e);
    static void CalculateAlphaLookups();
    static void SetLowFuncs(int choice);
    static int GetLowFuncsChoice() { return s_nCurForceInstructionSet; }
    static CDirectSurfLowFuncs* GetLowFuncs() { return s_pLowFuncs; }

    // Recolours every pixel of a 32-bit surface with the first element of the chain; 1.
    int ReColor(CDirectSurfReColor* recolor);

    // Pixel conversions from decoded rows of another depth (order 2: bottom-up).
    int ConvertCopyPixels(unsigned char* data, int srcDepth, PALETTEENTRY* palette, int order);
    int ConvertCopyPixels16To8(unsigned char* data, PALETTEENTRY* palette, int order);
    int ConvertCopyPixels24To8(unsigned char* data, PALETTEENTRY* palette, int order);
    int ConvertCopyPixels8To16(unsigned char* data, PALETTEENTRY* palette, int order);
    int ConvertCopyPixels24To16(unsigned char* data, int order);
    int ConvertCopyPixels8To24(unsigned char* data, PALETTEENTRY* palette, int order);
    int ConvertCopyPixels16To24(unsigned char* data, int order);
    int ConvertCopyPixels8To32(unsigned char* data, PALETTEENTRY* palette, int order);
    int ConvertCopyPixels24To32(unsigned char* data, int order);

    // Image loaders, defined with the loaders (tv_ddloaders, which code that
    // loads pictures links). 1 loaded, 0 failed.
    int InitBmp(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len, unsigned long flags);
    int InitPcx(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len, unsigned long flags);
    int InitPid(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len, unsigned long flags,
                unsigned long key);
    int InitJpg(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len, unsigned long flags,
                int depth);
    int InitPng(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len, unsigned long flags,
                int depth);
    int InitJp2(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len, unsigned long flags);
    int InitTga(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len, unsigned long flags);
    int InitCustom(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len,
                   unsigned long flags);
    int InitCxImage(CDirectDrawMgr* mgr, void* kitImage, unsigned long len, unsigned long flags);
    int LoadBmp(CDirectDrawMgr* mgr, unsigned char* data);
    int LoadBmp(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len);
    int LoadPcx(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len);
    int LoadPid(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len, unsigned long key);
    int LoadJpg(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len, int depth);
    int LoadPng(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len, int depth);
    int LoadJp2(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len);
    int LoadTga(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len);
    int LoadCustom(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len);
    int LoadCxImage(CDirectDrawMgr* mgr, void* kitImage, unsigned long len);
    int InitBmp(CDirectDrawMgr* mgr, const char* name, unsigned long flags);
    int InitPcx(CDirectDrawMgr* mgr, const char* name, unsigned long flags);
    int InitPid(CDirectDrawMgr* mgr, const char* name, unsigned long flags, unsigned long key);
    int InitJpg(CDirectDrawMgr* mgr, const char* name, unsigned long flags, int depth);
    int InitPng(CDirectDrawMgr* mgr, const char* name, unsigned long flags, int depth);
    int InitJp2(CDirectDrawMgr* mgr, const char* name, unsigned long flags);
    int InitTga(CDirectDrawMgr* mgr, const char* name, unsigned long flags);
    int InitCustom(CDirectDrawMgr* mgr, const char* name, unsigned long flags);
    int InitRes(CDirectDrawMgr* mgr, const char* name, unsigned long flags);
    int LoadBmp(CDirectDrawMgr* mgr, const char* name);
    int LoadPcx(CDirectDrawMgr* mgr, const char* name);
    int LoadPid(CDirectDrawMgr* mgr, const char* name, unsigned long key);
    int LoadJpg(CDirectDrawMgr* mgr, const char* name, int depth);
    int LoadPng(CDirectDrawMgr* mgr, const char* name, int depth);
    int LoadJp2(CDirectDrawMgr* mgr, const char* name);
    int LoadTga(CDirectDrawMgr* mgr, const char* name);
    int LoadCustom(CDirectDrawMgr* mgr, const char* name);
    int SaveBmp(const char* path, CDirectPal* palette, unsigned long flags);
    int SaveBmp8(const char* path, CDirectPal* palette, unsigned long append);
    int SaveBmp16(const char* path, CDirectPal* palette, unsigned long append);
    int SaveBmp24(const char* path, CDirectPal* palette, unsigned long append);

    // Class statics.
    static CDirectDrawMgr* s_pDDrawMgr;
    static unsigned long s_dwRedRightShift, s_dwGreenRightShift, s_dwBlueRightShift;
    static unsigned long s_dwRedLeftShift, s_dwGreenLeftShift, s_dwBlueLeftShift;
    static unsigned short* s_wAlphaRedLookup; // 33 x 32 x 32
    static unsigned short* s_wAlphaGreenLookup;
    static unsigned short* s_wAlphaBlueLookup;
    static CDirectSurfLowFuncs* s_pLowFuncs;
    static int s_nCurForceInstructionSet;
    static bool s_bUseMMXToVideoFor32Bit;

protected:
    void ClearFields();
    void FillDerivedFields();
    void DeleteAttached();

    DDPOSITION m_posID;
    DIRECTDRAWSURFACE3* m_pSurface;
    DIRECTDRAWSURFACE3* m_pCreatedSurface;
    DIRECTDRAWSURFACE3* m_pSysMemSurface;
    DIRECTDRAWSURFACE3* m_pCreatedSysMemSurface;
    int m_bForceSysMemCopyOff;
    int m_bSavedForceSysMemCopyOff;
    _DDSURFACEDESC m_ddsd;
    _DDSURFACEDESC m_ddsdSysMem;
    unsigned long m_dwFlags;
    RECT m_rcSurface;
    CDirectSurf** m_aryAttached;
    int m_nAttached;
    int m_nDepth;
    int m_nMemWidth;
    int m_nMemPixelWidth;
    int m_bTransparent;
    int m_nCopySrcPitch;
    unsigned long m_dwSrcColorKey;
    unsigned char* m_pAlphaMask;
    CDirectSurf* m_pAlternate;
};

// Sets the surfaces' colour shifts from a pixel format's channel masks and
// rebuilds the alpha lookups.
void DDrawMgr_SetRgbShifts(const _DDPIXELFORMAT& pf);

class CPrimarySurf : public CDirectSurf
{
public:
    using CDirectSurf::Init;
    int GetType() override { return DIRECTSURF_TYPE_PRIMARY; }
    int Init(CDirectDrawMgr* mgr, _DDSURFACEDESC* desc) override;
    virtual int Init(CDirectDrawMgr* mgr, unsigned long caps, unsigned long descFlags,
                     unsigned long backBufferCount);
    virtual int SetRgbFormat();
};

class COffscreenSurf : public CDirectSurf
{
public:
    using CDirectSurf::Init;
    int GetType() override { return DIRECTSURF_TYPE_OFFSCREEN; }
    virtual int Init(CDirectDrawMgr* mgr, int width, int height, int depth, unsigned long caps,
                     unsigned long colorKey);
    // By file name (the extension chooses the loader) and by type code;
    // defined with the loaders. Not virtual: only the code that loads
    // pictures links them.
    int Init(CDirectDrawMgr* mgr, const char* path, unsigned long caps, unsigned long colorKey);
    int Init(CDirectDrawMgr* mgr, unsigned char* data, int type, unsigned long length,
             unsigned long caps, unsigned long colorKey);
    // From a PNG already decoded by DirectSurf_DecodePngFor: the same surface
    // as the PNG form of the type-code Init.
    int InitDecodedPng(CDirectDrawMgr* mgr, DirectSurfDecodedPng& png, unsigned long caps,
                       unsigned long colorKey);
};

class COverlaySurf : public CDirectSurf
{
public:
    using CDirectSurf::Init;
    int GetType() override { return DIRECTSURF_TYPE_OVERLAY; }
    virtual int Init(CDirectDrawMgr* mgr, int width, int height, unsigned long caps);
    virtual HRESULT UpdateOverlay(RECT* rect, CDirectSurf* dest, RECT* destRect,
                                  unsigned long flags, _DDOVERLAYFX* fx);
};

class CZBufferSurf : public CDirectSurf
{
public:
    using CDirectSurf::Init;
    int GetType() override { return DIRECTSURF_TYPE_ZBUFFER; }
    int Init(CDirectDrawMgr* mgr, _DDSURFACEDESC* desc) override;
    virtual int Init(CDirectDrawMgr* mgr, int width, int height, int memCaps, unsigned long caps,
                     unsigned long ignored, unsigned long zBufferDepth);
};
