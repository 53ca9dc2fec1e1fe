/*
 * Passes drawing, erasing, swapping and logic updates on to a list of child sprites that it owns.
 * ForEachChild carries these passes and tolerates removals during a walk. GetFirstSprite and
 * GetNextSprite instead share one stored position, so only one such walk can run at a time.
 */
#include "kel32/MultiSprite.h"

#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"

CMultiSprite::CMultiSprite(CKel* engine, DWORD id, DWORD flags)
    : CSprite(engine, id, flags), m_posWalk(nullptr)
{
}

CMultiSprite::~CMultiSprite()
{
    CMultiSprite::Term();
}

BOOL CMultiSprite::IsValid()
{
    return m_pLogic != nullptr && m_pLogic->IsValid();
}

void CMultiSprite::Term()
{
    RemoveAllSprites();
    m_posWalk = nullptr;
    CSprite::Term();
}

// The children of an earlier start are deleted first. CSprite::Init is bypassed on purpose of
// having no picture here.
BOOL CMultiSprite::Init(int x, int y, int z, CLogic* logic)
{
    RemoveAllSprites();
    return CDynamic::Init(x, y, z, logic);
}

template <class Fn>
void CMultiSprite::ForEachChild(Fn fn)
{
    // Children removed meanwhile are passed over.
    m_Children.BeginWalk();
    // GetNext moves pos on before fn runs, so fn may remove the child it was given.
    for (KELPOS pos = CDynamicList::Skip(m_Children.GetHeadPosition()); pos;)
        fn(static_cast<CSprite*>(m_Children.GetNext(pos)));
    m_Children.EndWalk();
}

void CMultiSprite::Draw(CVirtPage* work)
{
    ForEachChild([&](CSprite* child) { child->Draw(work); });
}

void CMultiSprite::Erase(CVirtPage* work, CVirtPage* back)
{
    ForEachChild([&](CSprite* child) { child->Erase(work, back); });
}

void CMultiSprite::Swap(CViewPage* view, CVirtPage* work, CVirtPage* back)
{
    ForEachChild([&](CSprite* child) { child->Swap(view, work, back); });
}

void CMultiSprite::SwapSafe(CViewPage* view, CVirtPage* work, CVirtPage* back)
{
    ForEachChild([&](CSprite* child) { child->SwapSafe(view, work, back); });
}

BOOL CMultiSprite::AddSprite(CSprite* child)
{
    // A position means that the sprite is already in some list. Refusing this object itself keeps
    // the child walks from calling themselves without end.
    if (!child || child == this || child->GetPos())
        return FALSE;
    child->SetPos(m_Children.AddTail(child));
    return TRUE;
}

CSprite* CMultiSprite::AddSprite(DWORD id, int x, int y, int z, CLogic* logic, DWORD flags)
{
    CSprite* child = new CSprite(m_pKel, id, flags);
    if (!child->Init(x, y, z, logic))
    {
        delete child;
        return nullptr;
    }
    AddSprite(child);
    // The logic runs after the child is listed, so it can already find itself among the children.
    if (child->IsFlagSet(OBJFLAG_RUNATADD))
        child->UpdateLogic();
    return child;
}

CSprite* CMultiSprite::AddSprite(DWORD id, int x, int y, int z, const char* logicName, DWORD flags)
{
    CLogic* logic = CLogicMgr::Find(m_pKel, logicName);
    return logic ? AddSprite(id, x, y, z, logic, flags) : nullptr;
}

BOOL CMultiSprite::RemoveSprite(CSprite* child)
{
    if (!child || !child->GetPos())
        return FALSE;
    // Only a node of this list, holding this child, is unlinked.
    KELPOS node = child->GetPos();
    // A position does not tell which list it belongs to, so the node is searched for here before
    // anything is unlinked.
    bool mine = false;
    for (KELPOS pos = CDynamicList::Skip(m_Children.GetHeadPosition()); pos && !mine;
         pos = CDynamicList::Skip(pos->m_pNext))
        mine = pos == node && pos->m_pObj == child;
    if (!mine)
        return FALSE;
    // Moves the stored walk past the node, so that GetNextSprite does not continue from a removed
    // one.
    if (m_posWalk == node)
        m_posWalk = CDynamicList::Skip(node->m_pNext);
    m_Children.RemoveAt(node);
    child->SetPos(nullptr);
    return TRUE;
}

void CMultiSprite::RemoveAllSprites()
{
    while (KELPOS pos = m_Children.GetHeadPosition())
    {
        CSprite* child = static_cast<CSprite*>(CDynamicList::GetAt(pos));
        m_Children.RemoveAt(pos);
        // A node can be empty when its child was removed during a walk.
        if (child)
        {
            child->SetPos(nullptr);
            delete child;
        }
    }
    m_posWalk = nullptr;
}

int CMultiSprite::UpdateSpriteLogics()
{
    ForEachChild([](CSprite* child) { child->UpdateLogic(); });
    // Counted after the logics have run, so children they add or remove are reflected.
    return m_Children.GetCount();
}

CSprite* CMultiSprite::GetFirstSprite()
{
    m_posWalk = CDynamicList::Skip(m_Children.GetHeadPosition());
    return GetNextSprite();
}

CSprite* CMultiSprite::GetNextSprite()
{
    if (!m_posWalk)
        return nullptr;
    return static_cast<CSprite*>(m_Children.GetNext(m_posWalk));
}

void CMultiSprite::ForgetAni(CAni* ani)
{
    CSprite::ForgetAni(ani);
    ForEachChild([&](CSprite* child) { child->ForgetAni(ani); });
}

void CMultiSprite::ForgetImages(CImageSet* set, CImage* image, BOOL setGoes)
{
    CSprite::ForgetImages(set, image, setGoes);
    ForEachChild([&](CSprite* child) { child->ForgetImages(set, image, setGoes); });
}
