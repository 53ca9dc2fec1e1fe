#include "kel32/libs/DDrawMgr/SourceColorKey.h"

#include "MacUtils/DDraw/DDraw.h"

static unsigned long s_dwSrcColorKey = 0;

unsigned long DDrawMgr_GetSourceColorKey()
{
    return s_dwSrcColorKey;
}

void DDrawMgr_SetSourceColorKey(unsigned long key)
{
    s_dwSrcColorKey = key;
    // The device composites target buffers with the same key.
    DDraw_SetHoleColorKey((DWORD)key);
}
