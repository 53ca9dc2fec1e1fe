// A group of still sprites described by an information file of the archive:
// each [SPRITE] record names one image (imagenum) and one position (xstart,
// ystart). All sprites share one id, z and logic, so the set can take them
// away again by id.
#pragma once

#include "lib/VekStd/VekBaseList.h"
#include "lib/VekStd/VekInfiniString.h"

class CKel;
class CSprite;

class CSpriteSetElem : public CVekBaseListElem
{
public:
    CSpriteSetElem* Next() const { return static_cast<CSpriteSetElem*>(m_pNext); }

    CVekInfiniString64 m_sImageSetName;
    CVekInfiniString64 m_sImagePath;
    int m_nImageNum = 0;
    int m_x = 0;
    int m_y = 0;
    CSprite* m_pSprite = nullptr; // not owned
};

class CSpriteSet
{
public:
    CSpriteSet(CKel* pKel, bool bRemoveOnDestruction);
    CSpriteSet(CKel* pKel, const char* pDirPath, const char* pItemPath, const char* pImageSetName,
               const char* pImagePath, int nZ, int nSpriteId, const char* pLogicName,
               bool bCreateSprites, bool bRemoveOnDestruction);
    ~CSpriteSet();
    CSpriteSet(const CSpriteSet&) = delete;
    CSpriteSet& operator=(const CSpriteSet&) = delete;

    // Always true; a missing folder, item or [SPRITE] type leaves the set empty.
    bool Init(const char* pDirPath, const char* pItemPath, const char* pImageSetName,
              const char* pImagePath, int nZ, int nSpriteId, const char* pLogicName,
              bool bCreateSprites);
    void Term(bool bRemoveSprites);
    // Flags every sprite of g_Kel with the set's id for removal; with bNow
    // they go at once. The count.
    int RemoveSpritesByID(bool bNow);
    int CreateSprites();
    static bool InternalLoad(CSpriteSet& set, const char* pDirPath, const char* pItemPath,
                             const char* pImageSetName, const char* pImagePath);

    CSpriteSetElem* GetFirstElem() const
    {
        return static_cast<CSpriteSetElem*>(m_Elems.GetFirst());
    }
    int GetZ() const { return m_nZ; }
    int GetSpriteId() const { return m_nSpriteId; }
    const char* GetLogicName() const { return m_sLogicName.Get(); }
    bool IsInitialised() const { return m_bInitialised; }

private:
    CVekBaseList m_Elems; // owned
    CKel* m_pKel;
    int m_nZ;
    int m_nSpriteId;
    CVekInfiniString32 m_sLogicName;
    bool m_bRemoveOnDestruction;
    bool m_bInitialised;
};

// Flags every sprite of g_Kel with the id for removal (bNow: removes them at
// once); the count.
int Utils_RemoveSpriteID(int nId, bool bNow);
