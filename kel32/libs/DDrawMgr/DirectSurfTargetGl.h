// Masked blends onto render targets. Locking a target hands out a cleared
// buffer that the device composites over the target as premultiplied colour
// when it is unlocked, so a blended pixel is written premultiplied with its
// own alpha: the composite then mixes it with the target exactly.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

class CDirectSurf;

// dest is a 32-bit render target; colours gives the source colours, mask the
// per-pixel alpha (rows of maskWidth bytes); the rectangles have the same
// size and lie inside their surfaces. Level as for BltAlphaMask. 1 done, 0
// when a lock failed.
int DDrawMgr_MaskBlendOntoTarget(CDirectSurf* dest, const RECT& destRect, CDirectSurf* colours,
                                 const RECT& srcRect, const unsigned char* mask, int maskWidth,
                                 unsigned char level);
