// A small software rasteriser for 16-bit pictures: convex polygon clipping,
// affine texture mapping in 14-bit fixed point, rotated and scaled bitmaps and
// thick lines. It draws on locked pixel buffers (RASTERSURF); pictures of any
// other pixel size are refused.
#pragma once

#include <cstdint>

#include "MacUtils/Win32/WinTypes.h"

// A polygon vertex: position on the destination and texture coordinate in
// texels, then the edge tables' fixed-point x, u and v.
struct CRasterVect
{
    float x;
    float y;
    float u;
    float v;
    int32_t fx;
    int32_t fu;
    int32_t fv;
};
static_assert(sizeof(CRasterVect) == 28, "CRasterVect is 28 bytes");

// A locked picture: the first pixel, the row pitch in bytes, the size in
// pixels and the bytes per pixel (the rasteriser draws only 2).
struct RASTERSURF
{
    unsigned char* pBits;
    long lPitch;
    int nWidth;
    int nHeight;
    int nBytesPerPixel;
};

#define RASTER_FIXSHIFT 14
#define RASTER_MAXVERTS 100
#define RASTER_MAXLINES 4096
// Positions and texture coordinates beyond this magnitude are refused.
#define RASTER_MAXCOORD 32768.0f

// The result of the last Clip: its vertices and their count. The rest of
// the state (the other vertex buffer, the edge tables, the span state) is
// Raster.cpp's own. One caller at a time.
extern CRasterVect* g_pVerts2;
extern int g_nVerts;

// 1 when exactly one bit of n is set.
int IsPowerOfTwo(int n);
// 1 when every turn of the polygon goes the same way and that way gives
// negative cross products.
int ConvexAndClockwise(CRasterVect* v, int count);
// Clips to left <= x < right, top <= y < bottom (x and y only); the result is
// in g_pVerts2, its count in g_nVerts. 0 when nothing is left.
int Clip(CRasterVect* v, int count, int left, int top, int right, int bottom);
// Fills the polygon with the texture (its width a power of two, read as a
// square of that width); transparent: texels equal to key are skipped.
// 0 when the texture width is not a power of two or a picture is refused.
int AffineMap(CRasterVect* v, int count, RASTERSURF* dest, RASTERSURF* texture, int transparent,
              unsigned short key);
// Clips x, y, u and v to left <= x < right, top <= y < bottom, then AffineMap;
// a left of -1 clips to the whole destination. 0 when nothing is left.
int ClipAffineMap(CRasterVect* v, int count, RASTERSURF* dest, RASTERSURF* texture, int transparent,
                  unsigned short key, int left, int right, int top, int bottom);
// The source rectangle of the texture (null: 0, 0, width - 1, height - 1)
// centred on (x, y), turned by angle degrees and scaled; ClipAffineMap's result.
int RenderBitmap(int x, int y, RECT* source, RASTERSURF* dest, RASTERSURF* texture, float angle,
                 float scale, int transparent, unsigned short key);
// Fills the polygon with one colour. 1, or 0 when the picture is refused.
int FlatShade(CRasterVect* v, int count, RASTERSURF* dest, unsigned short colour);
// A line of the given width as a filled rectangle clipped to `clip`. 1, or 0
// when the picture is refused.
int DrawLine(RASTERSURF* dest, int x1, int y1, int x2, int y2, int width, unsigned short colour,
             RECT clip);
