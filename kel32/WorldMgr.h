// The engine's world: the view rectangle that maps world positions onto the
// page and the sector sizes of the area object grids. Planes and trops join
// it with world files; without a main plane world positions are page
// positions and the plane queries answer nothing.
#pragma once

#include "kel32/KelObj.h"

class CPlane;

class CWorldMgr : public CKelObj
{
public:
    CWorldMgr(CKel* engine, DWORD id, DWORD flags);
    ~CWorldMgr() override;

    BOOL IsValid() override;
    void Term() override;
    int GetType() override { return KELTYPE_WORLDMGR; }
    using CKelObj::Init;
    // View rectangle (0, 0, width - 1, height - 1); the sector sizes.
    virtual BOOL Init(int width, int height);
    virtual BOOL Init(RECT* view);
    virtual void Unload();

    CPlane* GetPlane(int index) const { return nullptr; }
    int GetNumPlanes() const { return 0; }
    CPlane* GetMainPlane() const { return m_pMainPlane; }

    void SetName(const char* name);
    const char* GetName() const { return m_szName; }

    // Inclusive edges; left KEL_UNSET while not set.
    const RECT& GetViewRect() const { return m_rcView; }
    void SetViewRect(RECT* view);
    BOOL SetResolution(int width, int height);

    // A world position to a page position through the main plane; false
    // and unchanged without one.
    BOOL WorldToLocal(int* x, int* y);
    int DeactivateObjects();
    void UpdateSizes() {}

    SIZE GetNormalSectorSize() const { return m_aSizes[0]; }
    SIZE GetBigSectorSize() const { return m_aSizes[1]; }
    SIZE GetSmallSectorSize() const { return m_aSizes[2]; }
    SIZE GetNormalActivationSize() const { return m_aSizes[3]; }
    SIZE GetBigActivationSize() const { return m_aSizes[4]; }
    SIZE GetSmallActivationSize() const { return m_aSizes[5]; }

protected:
    void InitSizes();

    RECT m_rcView;
    CPlane* m_pMainPlane;
    int m_nMainPlane;
    int m_nStepX;
    int m_nStepY;
    char m_szName[64];
    int m_nWorldValue;
    SIZE m_aSizes[6];
};
