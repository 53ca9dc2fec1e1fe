// The bar's advisors and appeal radius in use, and the silent ones in their
// place until the composition root wires the play screen's.
#include "game/bar/BarAdvisor.h"

#include "game/bar/BarRadius.h"
#include "game/presentation/RadiusMgr.h"

namespace
{

class CSilentAdvisor : public CBarAdvisor
{
public:
    bool ForemanTalk(const char*) override { return false; }
    bool IsTutorialScriptRunning() override { return false; }
};

class CNoRadius : public CBarRadius
{
public:
    bool ActivateCenterPlot(CMapPlot*, int) override { return false; }
    void SetHoverModel(int) override {}
    void Deactivate() override {}
    int GetKind() override { return 0; }
};

// The appeal radius (g_RadiusMgr) as the bar's menus drive it.
class CAppealRadius : public CBarRadius
{
public:
    bool ActivateCenterPlot(CMapPlot* pPlot, int nKind) override
    {
        return g_RadiusMgr.ActivateCenterPlot(pPlot, nKind);
    }
    void SetHoverModel(int nModel) override { g_RadiusMgr.SetHoverModel(nModel); }
    void Deactivate() override { g_RadiusMgr.Deactivate(); }
    int GetKind() override { return g_RadiusMgr.GetRadiusType(); }
};

CSilentAdvisor s_SilentAdvisor;
CNoRadius s_NoRadius;
CAppealRadius s_AppealRadius;
CBarAdvisor* s_pAdvisor = nullptr;
CBarRadius* s_pRadius = nullptr;

} // namespace

CBarAdvisor& BarAdvisor()
{
    return s_pAdvisor ? *s_pAdvisor : s_SilentAdvisor;
}

void Bar_SetAdvisor(CBarAdvisor* pAdvisor)
{
    s_pAdvisor = pAdvisor;
}

CBarRadius& BarRadius()
{
    return s_pRadius ? *s_pRadius : s_NoRadius;
}

void Bar_SetRadius(CBarRadius* pRadius)
{
    s_pRadius = pRadius;
}

CBarRadius& Bar_AppealRadius()
{
    return s_AppealRadius;
}
