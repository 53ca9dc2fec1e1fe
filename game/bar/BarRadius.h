// What the bar menus ask of the appeal radius around the selected plot: the
// construct menus show it while a model with a fixed appeal is hovered, and a
// closing menu takes down the kind it showed.
#pragma once

class CMapPlot;

// The radius kind the construct menus show.
#define BARRADIUS_KIND_HOVER 2

class CBarRadius
{
public:
    virtual ~CBarRadius() {}
    // Centred on the plot, of the kind.
    virtual bool ActivateCenterPlot(CMapPlot* pPlot, int nKind) = 0;
    // The model whose appeal the radius shows.
    virtual void SetHoverModel(int nModel) = 0;
    virtual void Deactivate() = 0;
    // The kind shown; 0 when none.
    virtual int GetKind() = 0;
};

// The radius in use: the one the composition root (game/app) wires at load,
// g_RadiusMgr; else one that shows nothing.
CBarRadius& BarRadius();
// Sets the radius (null: the one that shows nothing); the caller keeps it
// alive.
void Bar_SetRadius(CBarRadius* pRadius);
// The game's radius, g_RadiusMgr, which the app wires.
CBarRadius& Bar_AppealRadius();
