// The engine's source colour key as the pixel conversions read it. The image
// manager keeps the key through these two calls. 32-bit layout: red in bits
// 24..31, green 16..23, blue 8..15 (magenta 0xFF00FF00); 0 disables the
// transparency of key-coloured pixels. Setting the key also hands it to the
// device, whose target composites take key-coloured alpha-0 pixels as holes.
#pragma once

unsigned long DDrawMgr_GetSourceColorKey();
void DDrawMgr_SetSourceColorKey(unsigned long key);
