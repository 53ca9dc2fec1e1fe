// Test support: the engine started for a test, headless: windowed on the
// memory device, its objects on a clock the test moves by hand when asked.
#pragma once

#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/Kel.h"
#include "kel32/KelObj.h"
#include "platform/window/PlatInput.h"

namespace tvtest
{

// The platform's window record that exists without a display.
inline HWND TestWindow()
{
    return const_cast<void*>(plat::GetWindowlessTarget());
}

// The hand-moved clock: the time ReadFakeClock gives.
inline DWORD& FakeNow()
{
    static DWORD s_now = 0;
    return s_now;
}

inline DWORD ReadFakeClock()
{
    return FakeNow();
}

// Starts kel windowed on the memory device with a page of that size; flags
// beside KELFLAG_WINDOWED (KELFLAG_NOSOUND for no sound). The objects' clock
// is left as it is.
inline bool StartEngine(CKel& kel, int nWidth, int nHeight, DWORD dwFlags)
{
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    return kel.Init(TestWindow(), nWidth, nHeight, 32, KELFLAG_WINDOWED | dwFlags);
}

// The same, with the objects reading pfnClock (ReadFakeClock, or one of the
// test's); the test sets the clock back to null when it ends.
inline bool StartEngine(CKel& kel, int nWidth, int nHeight, DWORD dwFlags, DWORD (*pfnClock)())
{
    CKelObj::SetClock(pfnClock);
    return StartEngine(kel, nWidth, nHeight, dwFlags);
}

} // namespace tvtest
