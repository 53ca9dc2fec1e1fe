/*
 * Brackets a headless run: the start puts the platform on a manual clock with empty event and
 * input state, and the end restores the clock and empties both again. Between the two, a caller
 * can parse an input script, print lines stamped with the tick and save the view page as a
 * picture. The stamp is shared through g_nLineTick, which is only reset here, so advancing it is
 * up to the caller.
 */
#include "tools/tvtool/TvHeadlessRun.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawPng.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/SoundMgr.h"
#include "platform/PlatEvents.h"
#include "platform/PlatTime.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatInputScript.h"
#include "tools/tvtool/TvArgs.h"
#include "tools/tvtool/TvSurfaceRows.h"

namespace tvtool
{

unsigned g_nLineTick = 0;

// A file wins over text, which is then not looked at. With both null the script stays untouched
// and the result is still kExitOk.
int ParseScriptInput(const Args& a, const char* pszFile, const char* pszText,
                     plat::InputScript& script)
{
    std::string error;
    if (pszFile)
    {
        std::vector<unsigned char> file;
        if (!ReadInput(pszFile, file))
            return a.Fail("cannot read %s", pszFile);
        if (!script.Parse(std::string(file.begin(), file.end()), &error))
            return a.Fail("%s", error.c_str());
    }
    else if (pszText && !script.Parse(pszText, &error))
        return a.Fail("%s", error.c_str());
    return kExitOk;
}

void StartHandDriven(unsigned startMs)
{
    setenv("TV_HEADLESS", "1", 1);
    plat::SetManualClock(true, startMs);
    plat::FlushAllEvents();
    plat::ResetInputState();
    g_nLineTick = 0;
}

void EndHandDriven()
{
    plat::FlushAllEvents();
    plat::ResetInputState();
    plat::SetManualClock(false);
}

// With g_nLineTick at 12, the format "x=%d" and the value 3 print "12 x=3".
void TickLine(const char* format, ...)
{
    std::printf("%u ", g_nLineTick);
    va_list ap;
    va_start(ap, format);
    std::vprintf(format, ap);
    va_end(ap);
    std::printf("\n");
}

bool WriteViewPage(CKel* kel, const char* path)
{
    CViewPage* view = kel && kel->GetPageMgr() ? kel->GetPageMgr()->GetViewPage() : nullptr;
    CDirectSurf* screen = view ? view->GetSurface() : nullptr;
    if (!screen)
        return false;
    int w = view->GetWidth(), h = view->GetHeight();
    std::vector<uint8_t> px;
    OutputPath out(path);
    // The chain stops at the first failure. Finish comes last because for "-" it copies the
    // temporary file to stdout, which needs the whole PNG in it.
    return out.Get() && ReadSurfaceRows(*kel->GetDirectDrawMgr(), *screen, w, h, px) &&
           DDraw_WritePng(out.Get(), px.data(), w, h, w * 4) && out.Finish();
}

void DecodeOnFirstUse(CKel* kel)
{
    if (CImageMgr* images = kel->GetImageMgr())
        images->SetDeferDecoding(TRUE);
    if (CSoundMgr* sounds = kel->GetSoundMgr())
        sounds->SetDeferDecoding(TRUE);
}

} // namespace tvtool
