/*
 * Sets both PNG alpha switches together; nothing here turns them off again.
 */
#include "lib/VekImage/PngAlphaSwitches.h"

#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "lib/VekImage/VkmProcessor.h"

void VekImage_EnablePngAlphaMasks()
{
    g_bLoadPngAlphaMasks = 1;
    g_bUsePNGAlphaMasksInVkms = 1;
}
