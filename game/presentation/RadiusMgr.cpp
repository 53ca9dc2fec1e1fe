/*
 * Holds one centre plot with its touched plots and draws a pulsing circle over the centre.
 * ActivateCenterPlot refuses every request, so the selected plot that Update offers changes
 * nothing, and a centre comes from Load. RadiusCircleLogic polls g_RadiusMgr on each run and shows
 * or hides its sprite accordingly. Save and Load share one field order; SaveRecord and LoadRecord
 * check the buffer's bounds before calling them.
 */
#include "game/presentation/RadiusMgr.h"

#include "cpp/UtilsSprites.h"
#include "game/presentation/HouseLogicsShared.h"
#include "game/town/MapMgr.h"
#include "game/town/TownRecord.h"

CRadiusMgr g_RadiusMgr;

using namespace houselogic;

// Touches fields only and no sprites, so the constructor can run it for the global object.
void CRadiusMgr::Clear()
{
    m_nType = RADIUSTYPE_NONE;
    m_pCenterPlot = nullptr;
    for (CMapPlot*& p : m_apTouched)
        p = nullptr;
    m_nNumTouched = 0;
    m_nHoverModel = 0;
}

bool CRadiusMgr::Init()
{
    Term();
    return AddSprites();
}

void CRadiusMgr::Term()
{
    RemoveSprites();
    Clear();
}

void CRadiusMgr::RemoveSprites()
{
    Utils_RemoveSpriteID(RADIUS_SPRITE_ID, false);
}

bool CRadiusMgr::ActivateCenterPlot(CMapPlot*, int)
{
    return false;
}

// Leaves the old pointers in m_apTouched; the zero count keeps IsTouchedPlot and Save from reading
// them. Without a centre it returns early, so a hover model already set survives.
void CRadiusMgr::Deactivate()
{
    if (!m_pCenterPlot)
        return;
    m_pCenterPlot = nullptr;
    m_nNumTouched = 0;
    m_nType = RADIUSTYPE_NONE;
    m_nHoverModel = 0;
}

int CRadiusMgr::GetCenterPlotAppeal() const
{
    if (m_nType == RADIUSTYPE_HOVERMODEL)
        return CMapMgr::GetAppealForModel(m_nHoverModel);
    return m_pCenterPlot ? m_pCenterPlot->GetHouseAppeal() : 0;
}

int CRadiusMgr::GetAppealType() const
{
    const int n = GetCenterPlotAppeal();
    return n > 0 ? 1 : n < 0 ? 2 : 0;
}

// Answers false without a centre, even if a loaded record brought touched plots.
bool CRadiusMgr::IsTouchedPlot(const CMapPlot* pPlot) const
{
    if (!IsActivated() || !pPlot)
        return false;
    for (int i = 0; i < m_nNumTouched; i++)
        if (m_apTouched[i] == pPlot)
            return true;
    return false;
}

void CRadiusMgr::Update()
{
    // Only a selected-type radius follows the selection. The drop comes before the offer below, so
    // a changed selection is offered in the same call.
    if (m_pCenterPlot && m_nType == RADIUSTYPE_SELECTED &&
        (g_MapMgr.GetSelectedPlot() != m_pCenterPlot || m_pCenterPlot->GetHouseAppeal() == 0))
        Deactivate();
    if (!IsActivated())
        if (CMapPlot* pSelected = g_MapMgr.GetSelectedPlot())
            ActivateCenterPlot(pSelected, RADIUSTYPE_SELECTED);
}

unsigned char* CRadiusMgr::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    p = Town_PutInt(p, m_nType);
    p = Town_PutInt(p, m_nHoverModel);
    // The flag tells a centre at index 0 from no centre, since both write 0 as the index.
    p = Town_PutInt(p, m_pCenterPlot ? 1 : 0);
    p = Town_PutInt(p, m_pCenterPlot ? g_MapMgr.GetIndexForPlot(m_pCenterPlot) : 0);
    p = Town_PutInt(p, m_nNumTouched);
    for (int i = 0; i < m_nNumTouched; i++)
        p = Town_PutInt(p, m_apTouched[i] ? g_MapMgr.GetIndexForPlot(m_apTouched[i]) : -1);
    return p;
}

const unsigned char* CRadiusMgr::Load(const unsigned char* p)
{
    if (!p)
        return nullptr;
    // The head is read into locals first, so a refused count leaves the present radius as it was.
    const int nType = Town_GetInt(p);
    const int nHover = Town_GetInt(p);
    const bool bCenter = Town_GetWord(p) != 0;
    const int nCenter = Town_GetInt(p);
    const int nCount = Town_GetInt(p);
    // More entries than the radius holds would be written past its end.
    if (nCount < 0 || nCount > RADIUS_MAX_TOUCHED)
        return nullptr;
    // Term clears every field, so it must come before the loaded values are stored.
    Term();
    m_nType = nType;
    m_nHoverModel = nHover;
    m_pCenterPlot = bCenter ? g_MapMgr.GetPlotAtIndex(nCenter) : nullptr;
    m_nNumTouched = nCount;
    for (int i = 0; i < nCount; i++)
        m_apTouched[i] = g_MapMgr.GetPlotAtIndex(Town_GetInt(p));
    AddSprites();
    return p;
}

unsigned char* CRadiusMgr::SaveRecord(unsigned char* p, unsigned char* pEnd)
{
    if (!p || !pEnd || pEnd < p || pEnd - p < GetRecordSize())
        return nullptr;
    return Save(p);
}

const unsigned char* CRadiusMgr::LoadRecord(const unsigned char* p, const unsigned char* pEnd)
{
    if (!p || !pEnd || pEnd < p || pEnd - p < RADIUS_RECORD_HEAD)
        return nullptr;
    // Skips the four words before the count, using a copy so that Load still starts at p. The
    // count's range is checked before it is multiplied: 24 plots need 20 + 96 = 116 bytes.
    const unsigned char* q = p + 16;
    const int nCount = Town_GetInt(q);
    if (nCount < 0 || nCount > RADIUS_MAX_TOUCHED || pEnd - p < RADIUS_RECORD_HEAD + 4 * nCount)
        return nullptr;
    return Load(p);
}

int RadiusCircleLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !l)
        return 0;
    // A reference into the logic's data, so the phase lasts between runs.
    LONG& nPhase = l->m_aData[15];
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        p->SetImage("GAME_RADIUS_CIRCLE");
        SetPlayAreaClip(p);
        Hide(p);
        l->SetState(LOGICSTATE_WAIT);
        return 0;
    case LOGICSTATE_WAIT:
        Hide(p);
        if (g_RadiusMgr.IsActivated())
        {
            nPhase = 1;
            l->SetState(LOGICSTATE_SHOW);
        }
        return 0;
    case LOGICSTATE_SHOW: break;
    default: return 0;
    }
    if (g_nPlaySubState != PLAYSUB_PLAY || !g_RadiusMgr.IsActivated())
    {
        Hide(p);
        l->SetState(LOGICSTATE_WAIT);
        return 0;
    }
    // Odd phases start a ramp, even ones run it: 0 to 100, then back.
    if (nPhase == 1 || nPhase == 3)
    {
        SetWindow(l, 500);
        nPhase++;
    }
    // The phase is now 2 or 4. A pulse goes 1, 2 (0 to 100), 3, 4 (100 to 0) and back to 1.
    const bool bUp = nPhase == 2;
    SetTranslucent(p, ScaleNow(l, bUp ? 0 : 100, bUp ? 100 : 0));
    if (WindowEnded(l))
        nPhase = nPhase == 4 ? 1 : nPhase + 1;
    CMapPlot* pCenter = g_RadiusMgr.GetCenterPlot();
    if (!pCenter)
        return 0;
    int x = 0, y = 0;
    CMapMgr::GetPlotAdjustedCenterCoord(pCenter, x, y);
    if (pCenter->GetHouseModel() == HOUSEMODEL_LOT)
        y += 11;
    p->SetX(x);
    p->SetY(y);
    // The appeal type, 0 to 2, serves directly as the image index.
    p->SetImage(g_RadiusMgr.GetAppealType());
    Show(p);
    return 0;
}
