#include "kel32/libs/DDrawMgr/SourceColorKey.h"

static unsigned long s_dwSrcColorKey = 0;

unsigned long DDrawMgr_GetSourceColorKey()
{
    return s_dwSrcColorKey;
}

void DDrawMgr_SetSourceColorKey(unsigned long key)
{
    s_dwSrcColorKey = key;
}
