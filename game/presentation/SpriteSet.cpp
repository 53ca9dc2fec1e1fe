/*
 * Loads a list of sprite placements from a resource and puts the sprites on screen as one group.
 * Init reads the records into owned elements through InternalLoad and, if asked, has CreateSprites
 * turn them into sprites with the shared id, depth and logic. The id is what ties them together
 * afterwards: Term and RemoveSpritesByID take sprites away by id, not through the elements'
 * pointers.
 */
#include "game/presentation/SpriteSet.h"

#include <vector>

#include "game/core/GameMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/Sprite.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekInfo/VekInfo.h"

// Immediate removal waits until the walk is over, so the list does not change under it. The match
// is on the id alone, so objects made elsewhere with the same id go too.
int Utils_RemoveSpriteID(int nId, bool bNow)
{
    CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
    if (!pMgr)
        return 0;
    std::vector<CDynamic*> found;
    CDynamicWalk walk(pMgr);
    while (CDynamic* p = walk.Next())
        if (p->GetID() == (DWORD)nId)
        {
            p->Remove();
            found.push_back(p);
        }
    if (bNow)
        for (CDynamic* p : found)
            pMgr->Remove(p);
    return (int)found.size();
}

CSpriteSet::CSpriteSet(CKel* pKel, bool bRemoveOnDestruction)
    : m_pKel(pKel), m_nZ(0), m_nSpriteId(0), m_bRemoveOnDestruction(bRemoveOnDestruction),
      m_bInitialised(false)
{
}

CSpriteSet::CSpriteSet(CKel* pKel, const char* pDirPath, const char* pItemPath,
                       const char* pImageSetName, const char* pImagePath, int nZ, int nSpriteId,
                       const char* pLogicName, bool bCreateSprites, bool bRemoveOnDestruction)
    : CSpriteSet(pKel, bRemoveOnDestruction)
{
    Init(pDirPath, pItemPath, pImageSetName, pImagePath, nZ, nSpriteId, pLogicName, bCreateSprites);
}

// Sprites outlive the set when m_bRemoveOnDestruction is false; the elements are freed either way.
CSpriteSet::~CSpriteSet()
{
    if (m_bInitialised)
        Term(m_bRemoveOnDestruction);
}

bool CSpriteSet::Init(const char* pDirPath, const char* pItemPath, const char* pImageSetName,
                      const char* pImagePath, int nZ, int nSpriteId, const char* pLogicName,
                      bool bCreateSprites)
{
    // Must come before m_nSpriteId changes, because the old sprites are found by the old id. They
    // go whatever m_bRemoveOnDestruction says.
    if (m_bInitialised)
        Term(true);
    m_nZ = nZ;
    m_nSpriteId = nSpriteId;
    m_sLogicName.Set(pLogicName ? pLogicName : "DoNothing");
    if (pItemPath && pDirPath &&
        InternalLoad(*this, pDirPath, pItemPath, pImageSetName, pImagePath) && bCreateSprites)
        CreateSprites();
    m_bInitialised = true;
    return true;
}

void CSpriteSet::Term(bool bRemoveSprites)
{
    if (!m_bInitialised)
        return;
    if (bRemoveSprites)
        RemoveSpritesByID(false);
    while (CSpriteSetElem* p = GetFirstElem())
    {
        m_Elems.Delete(p);
        delete p;
    }
}

int CSpriteSet::RemoveSpritesByID(bool bNow)
{
    return Utils_RemoveSpriteID(m_nSpriteId, bNow);
}

// Appends to the set without emptying it. Once Load has given data, each way out calls UnLoad; the
// earlier exits have nothing to release. A record lacking a key gets 0 for it.
bool CSpriteSet::InternalLoad(CSpriteSet& set, const char* pDirPath, const char* pItemPath,
                              const char* pImageSetName, const char* pImagePath)
{
    CRezDir* pDir = g_RezMgr.IsOpen() ? g_RezMgr.GetDirFromPath(pDirPath) : nullptr;
    if (!pDir)
        return false;
    CRezItm* pItem = pDir->GetRezFromPath(pItemPath, CRezMgr::StrToType("VKF"));
    if (!pItem)
        return false;
    const char* pData = static_cast<const char*>(pItem->Load());
    if (!pData)
        return false;
    CVekInfo info;
    if (!info.LoadFromBuf(pData, (long)pItem->GetSize()))
    {
        pItem->UnLoad();
        return false;
    }
    CVekInfoType* pType = info.GetType("SPRITE");
    if (!pType)
    {
        pItem->UnLoad();
        return false;
    }
    for (CVekInfoElem* p = pType->GetFirstElem(); p; p = p->Next())
    {
        CSpriteSetElem* pElem = new CSpriteSetElem;
        pElem->m_sImageSetName.Set(pImageSetName);
        pElem->m_sImagePath.Set(pImagePath);
        pElem->m_nImageNum = p->GetValInt("imagenum", 0);
        pElem->m_x = p->GetValInt("xstart", 0);
        pElem->m_y = p->GetValInt("ystart", 0);
        set.m_Elems.InsertLast(pElem);
    }
    pItem->UnLoad();
    return true;
}

// Returns 0 in every case, not a count. A sprite that cannot be added leaves a null m_pSprite, and
// the loop goes on with the rest.
int CSpriteSet::CreateSprites()
{
    if (!m_pKel || !m_pKel->GetDynamicMgr())
        return 0;
    for (CSpriteSetElem* p = GetFirstElem(); p; p = p->Next())
    {
        p->m_pSprite = m_pKel->GetDynamicMgr()->AddSprite((DWORD)m_nSpriteId, p->m_x, p->m_y, m_nZ,
                                                          m_sLogicName.Get(), 0);
        if (!p->m_pSprite)
            continue;
        CImageMgr* pImages = g_Kel.GetImageMgr();
        if (!pImages)
            continue;
        pImages->LoadImage(p->m_sImageSetName.Get(), p->m_nImageNum, &g_RezMgr,
                           p->m_sImagePath.Get());
        // Without the set the sprite stays in the engine but is given no picture.
        if (pImages->ExistImageSet(p->m_sImageSetName.Get()))
            p->m_pSprite->SetImage(p->m_sImageSetName.Get(), (unsigned long)p->m_nImageNum);
    }
    return 0;
}
