// What the bar asks of the libraries above it, stood in for its tests without
// the app: a foreman who notes each topic he is given (and takes none while
// one waits to be heard), a tutorial script the test switches, and the
// town's bar calls passed to g_Bar; the radius is the game's, g_RadiusMgr.
// Installed while a BarStandIns lives; the ones in use before come back
// after it.
#pragma once

#include <string>
#include <vector>

#include "game/bar/Bar.h"
#include "game/bar/BarAdvisor.h"
#include "game/bar/BarRadius.h"
#include "game/bar/BarTab.h"
#include "game/town/TownServices.h"

class CBarTestAdvisor : public CBarAdvisor
{
public:
    bool ForemanTalk(const char* pszTopic) override
    {
        if (m_bTalking)
            return false;
        m_Said.push_back(pszTopic);
        m_bTalking = true;
        return true;
    }
    bool IsTutorialScriptRunning() override { return m_bScript; }

    // The topics said since the last look; the foreman is free again.
    std::vector<std::string> Heard()
    {
        std::vector<std::string> v;
        v.swap(m_Said);
        m_bTalking = false;
        return v;
    }

    bool m_bTalking = false;
    bool m_bScript = false;
    std::vector<std::string> m_Said;
};

// The town's calls to the bar, straight to g_Bar.
class CBarTestServices : public CTownServices
{
public:
    int BarGetCurMenuType() override { return g_Bar.GetCurMenuType(); }
    void BarSetMenu(int nType, bool bDeferred) override { g_Bar.SetMenu(nType, bDeferred); }
    void BarOnDataChange() override { g_Bar.OnDataChange(); }
    void BarSetIgnoreMouseEvents(bool bIgnore) override
    {
        if (bIgnore)
            g_Bar.SetIgnoreMouseEvents();
        else
            g_Bar.ClearIgnoreMouseEvents();
    }
    bool BarGetTabHeader(int nTab, int& x, int& y) override
    {
        const CBarTab* p = g_Bar.GetTab(nTab);
        if (!p || !p->GetType())
            return false;
        x = p->GetHeaderX();
        y = p->GetHeaderY();
        return true;
    }
    void BarDoSplashAni(int x, int y, const char* pSuffix) override
    {
        g_Bar.DoSplashAni(x, y, pSuffix);
    }
    void BarDoTabFlash(int nTab) override { g_Bar.DoTabFlash(g_Bar.GetTab(nTab)); }
    void BarDraw() override { g_Bar.Draw(); }
};

struct BarStandIns
{
    BarStandIns() : pOldAdvisor(&BarAdvisor()), pOldRadius(&BarRadius())
    {
        Bar_SetAdvisor(&advisor);
        Bar_SetRadius(&Bar_AppealRadius());
    }
    ~BarStandIns()
    {
        Bar_SetAdvisor(pOldAdvisor);
        Bar_SetRadius(pOldRadius);
    }
    BarStandIns(const BarStandIns&) = delete;
    BarStandIns& operator=(const BarStandIns&) = delete;

    CBarTestAdvisor advisor;
    CBarTestServices services;
    CBarAdvisor* pOldAdvisor;
    CBarRadius* pOldRadius;
};
