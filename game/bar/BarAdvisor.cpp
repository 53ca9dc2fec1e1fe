// The bar's advisors and appeal radius in use, and the silent ones in their
// place until the composition root wires the play screen's.
#include "game/bar/BarAdvisor.h"

#include "game/bar/BarRadius.h"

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

CSilentAdvisor s_SilentAdvisor;
CNoRadius s_NoRadius;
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
