// tvtool: a picture loaded as the game loads it, written as a PNG.
#pragma once

namespace tvtool
{

class Args;

// Loads the picture or image script NAME through the loaders into a surface
// of the memory device and writes its pixels to OUT as a PNG ("OUT: W x H"
// on the report stream), with the surface's alpha mask as the alpha when
// bMask. A load that fails says "NAME: " and pLoadFail. The exit code.
int WriteLoadedPng(const Args& a, const char* name, const char* out, const char* pLoadFail,
                   bool bMask);

} // namespace tvtool
