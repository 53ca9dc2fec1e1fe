// Texts from data through the message box: the About format checked for its
// one "%s", a body split into columns, and every part drawn with the box's
// text styles onto a small page. Parts of the input are separated by NUL
// bytes: title, body, About format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/MessageBoxDraw.h"
#include "game/core/Dialogs.h"
#include "game/core/GameMgr.h"
#include "game/core/MessageBoxState.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/PlatTime.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

namespace
{

CVekInfo s_info;

bool Start()
{
    plat::SetManualClock(true, 1000); // the 10 ms waits cost nothing
    const std::string d = "/usr/share/fonts/truetype/dejavu/";
    const std::string r = "[font]\nname=Primary\nfile=" + d +
                          "DejaVuSans.ttf\ndefault=true\n[font]\nname=Title\nfile=" + d +
                          "DejaVuSans-Bold.ttf\n";
    s_info.LoadFromBuf(r.c_str(), (long)r.size());
    g_VekText.Init(&s_info, nullptr, nullptr, true);
    // Ended before the device goes.
    std::atexit(
        []
        {
            g_Kel.Term();
            g_VekText.Term();
        });
    return tvtest::StartEngine(g_Kel, 96, 64, KELFLAG_NOSOUND);
}

// What is drawn of a text: the layout of a long text in these narrow boxes
// costs with the square of its length, and more of it only adds lines below
// the box.
const size_t kDrawn = 512;

std::string Drawn(const char* p)
{
    return std::string(p, strnlen(p, kDrawn));
}

std::string Part(const uint8_t*& p, const uint8_t* end)
{
    const uint8_t* q = p;
    while (q < end && *q)
        ++q;
    std::string s(reinterpret_cast<const char*>(p), (size_t)(q - p));
    p = q < end ? q + 1 : q;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_bStarted = Start();
    if (!s_bStarted)
        return 0;
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    std::string title = Part(p, end), body = Part(p, end), format = Part(p, end);

    char about[3023];
    std::memset(about, 'x', sizeof(about));
    const int n = Dlg_FormatAbout(about, sizeof(about), format.c_str(), "1.0.0");
    if (n < 0 || (size_t)n >= sizeof(about) || std::strlen(about) != (size_t)n)
        __builtin_trap();

    CMessageBoxDrawVekFontKel32 draw;
    if (!draw.Init(&g_Kel, true, false, true))
        return 0;
    CDirectSurf* back = g_Kel.GetPageMgr()->GetBackPage()->GetSurface();
    draw.DrawColorShadowTextEx(back, Drawn(title.c_str()).c_str(), 5, 2, 90, 20, 36, 0, 0, "Title",
                               &g_VekText, 255, 128, 78, 46, 1, 0, 0, 0, DT_CENTER | DT_WORDBREAK);
    int columns = 0;
    for (const char* t : {body.c_str(), (const char*)about})
    {
        const char* q = t;
        // At most the columns the widest frame shows.
        for (int i = 0; q && i < 4; ++i, ++columns)
        {
            char part[3024];
            q = CMessageBoxState::CopyColumn(q, part, sizeof(part));
            draw.DrawColorShadowTextEx(back, Drawn(part).c_str(), 10 + 20 * i, 20, 30 + 20 * i, 60,
                                       21, 0, 0, "Primary", &g_VekText, 255, 200, 48, 26, 10, 0, 0,
                                       0, DT_CENTER);
        }
    }
    // Shown once: showing the page does not depend on the texts, and it costs
    // far more than drawing them.
    static bool s_bShown = false;
    if (!s_bShown)
        draw.UpdateDisplay(true);
    s_bShown = true;
    return 0;
}
