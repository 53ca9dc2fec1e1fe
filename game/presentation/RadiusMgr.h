// The appeal radius: a pulsing circle over a centre plot, coloured by
// whether its building raises or lowers its neighbours' appeal, and the
// plots it touches. Activation does nothing (the radius never becomes active
// in play and the circle never shows); only a loaded record sets a centre.
// g_RadiusMgr is the play screen's radius, saved in the game's chain.
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "game/core/PlayNeighbours.h"

class CDynamic;
class CMapPlot;

#define RADIUS_MAX_TOUCHED 24
#define RADIUS_SPRITE_ID 6201
// The record: five words, then a word per touched plot.
#define RADIUS_RECORD_HEAD 20
#define RADIUS_RECORD_MAX (RADIUS_RECORD_HEAD + 4 * RADIUS_MAX_TOUCHED)

#define RADIUSTYPE_NONE 0
#define RADIUSTYPE_SELECTED 1
#define RADIUSTYPE_HOVERMODEL 2

class CRadiusMgr : public CPlayRadius
{
public:
    CRadiusMgr() { Clear(); }
    ~CRadiusMgr() override { Term(); }

    // Term, then AddSprites.
    bool Init() override;
    // Removes the circle sprites, then Clear.
    void Term() override;
    void Clear();
    // Adds nothing.
    bool AddSprites() { return true; }
    void RemoveSprites();

    // Refused: changes nothing.
    bool ActivateCenterPlot(CMapPlot* pPlot, int nType);
    // With a centre plot: no centre, no touched plots, type and hover model 0.
    void Deactivate();
    void SetHoverModel(int nModel) { m_nHoverModel = nModel; }
    int GetHoverModel() const { return m_nHoverModel; }
    int GetRadiusType() const { return m_nType; }
    CMapPlot* GetCenterPlot() const { return m_pCenterPlot; }
    bool IsActivated() const { return m_pCenterPlot != nullptr; }
    int GetNumTouchedPlots() const { return m_nNumTouched; }
    // The hover model's appeal for type 2, else the centre's house appeal
    // (0 without a centre).
    int GetCenterPlotAppeal() const;
    // 1 positive, 2 negative, 0 none.
    int GetAppealType() const;
    bool IsTouchedPlot(const CMapPlot* pPlot) const;
    // Once a play frame: a selected plot's radius goes when the selection
    // moves or its appeal is 0; a selected plot is offered as centre.
    void Update() override;

    // The 20 + 4n-byte record. Load refuses a touched count outside 0-24
    // (null, nothing changed); plots are looked up in the town by index.
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);
    // The same within the chain's bounds.
    unsigned char* SaveRecord(unsigned char* p, unsigned char* pEnd) override;
    const unsigned char* LoadRecord(const unsigned char* p, const unsigned char* pEnd) override;
    // The record's size as saved now.
    int GetRecordSize() const { return RADIUS_RECORD_HEAD + 4 * m_nNumTouched; }

    int m_nType;
    CMapPlot* m_pCenterPlot;
    CMapPlot* m_apTouched[RADIUS_MAX_TOUCHED];
    int m_nNumTouched;
    int m_nHoverModel;
};

extern CRadiusMgr g_RadiusMgr;

// The circle over the centre plot (installed with the house logics).
int RadiusCircleLogic(CDynamic* pObj);
