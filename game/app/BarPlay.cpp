// The bar as the play screen sees it: g_Bar behind the play state's narrow
// bar interface, each call traced; and the advisors the bar asks in play,
// the play screen's foreman and tutorial.
#include <cstdarg>
#include <cstddef>
#include <cstring>

#include "game/app/BarPlay.h"
#include "game/bar/Bar.h"
#include "game/bar/BarAdvisor.h"
#include "game/talk/TipMgr.h"
#include "game/core/PlayNeighbours.h"
#include "game/play/PlayState.h"

namespace
{

void Record(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
void Record(const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    Play_FormatTrace(g_pfnPlayNeighbourTrace, pFormat, args);
    va_end(args);
}

class CPlayBarGame : public CPlayBar
{
public:
    bool Init() override
    {
        const int nTheme = g_Bar.GetTheme();
        Record("bar Init");
        if (g_Bar.Init(nTheme, nTheme))
            return true;
        Record("bar refused theme %d", nTheme);
        return false;
    }
    void Term() override { g_Bar.Term(); }
    void Update() override { g_Bar.Update(); }
    void Draw() override { g_Bar.Draw(); }
    bool SetMenu(int nType, bool bDeferred) override
    {
        Record("bar SetMenu %d%s", nType, bDeferred ? " deferred" : "");
        return g_Bar.SetMenu(nType, bDeferred);
    }
    int GetCurMenuType() override { return g_Bar.GetCurMenuType(); }
    void OnDataChange() override { g_Bar.OnDataChange(); }
    bool OnCommand(int nCommand) override { return g_Bar.OnCommand(nCommand); }
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override
    {
        return g_Bar.OnLButtonDown(wKeys, x, y);
    }
    bool OnLButtonUp(unsigned short wKeys, int x, int y) override
    {
        return g_Bar.OnLButtonUp(wKeys, x, y);
    }
    // The bar's record in the saved game's chain.
    unsigned char* SaveRecord(unsigned char* p, unsigned char* pEnd) override
    {
        unsigned char a[BAR_RECORD_MAX];
        const size_t n = (size_t)(g_Bar.Save(a) - a);
        if ((size_t)(pEnd - p) < n)
            return nullptr;
        std::memcpy(p, a, n);
        return p + n;
    }
    const unsigned char* LoadRecord(const unsigned char* p, const unsigned char* pEnd) override
    {
        const ptrdiff_t n = pEnd - p;
        return g_Bar.Load(const_cast<unsigned char*>(p),
                          n > BAR_RECORD_MAX ? BAR_RECORD_MAX : (int)n);
    }
    void DisableAllInput() override
    {
        Record("bar DisableAllInput");
        g_Bar.DisableAllInput();
    }
    void EnableAllInput() override
    {
        Record("bar EnableAllInput");
        g_Bar.EnableAllInput();
    }
    void SetIgnoreMouseEvents() override
    {
        Record("bar SetIgnoreMouseEvents");
        g_Bar.SetIgnoreMouseEvents();
    }
    void ClearIgnoreMouseEvents() override
    {
        Record("bar ClearIgnoreMouseEvents");
        g_Bar.ClearIgnoreMouseEvents();
    }
    void StopLoopingSounds() override
    {
        Record("bar StopLoopingSounds");
        g_Bar.StopLoopingSounds();
    }
};

// The foreman explains refused orders; a tutorial script keeps the menus
// silent on a tutorial level.
class CPlayBarAdvisor : public CBarAdvisor
{
public:
    bool ForemanTalk(const char* pszTopic) override
    {
        return PlayForeman().StartTalking(pszTopic, 0, false);
    }
    bool IsTutorialScriptRunning() override
    {
        return Play_IsTutorialLevel() && PlayTips().IsTutorialActive();
    }
    bool AddTipArrowAtPlot(CMapPlot* pPlot, bool bStay, int nDelayMs) override
    {
        return g_TipMgr.AddTipArrowAtPlot(pPlot, bStay, (DWORD)nDelayMs);
    }
};

CPlayBarGame s_PlayBar;
CPlayBarAdvisor s_PlayAdvisor;

} // namespace

CPlayBar& Bar_PlayBar()
{
    return s_PlayBar;
}

CBarAdvisor& BarPlay_Advisor()
{
    return s_PlayAdvisor;
}
