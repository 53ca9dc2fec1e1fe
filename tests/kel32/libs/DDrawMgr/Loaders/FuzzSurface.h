// A surface manager on the memory device for the loader fuzz targets, made
// once per process.
#pragma once

#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/SourceColorKey.h"

inline CDirectDrawMgr* FuzzManager()
{
    static CDirectDrawMgr* s_pMgr = []() -> CDirectDrawMgr*
    {
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        DDrawMgr_SetSourceColorKey(0xFF00FF00);
        static CDirectDrawMgr mgr;
        return mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL) ? &mgr : nullptr;
    }();
    return s_pMgr;
}
