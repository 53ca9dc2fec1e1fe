/*
 * Wraps device palettes as engine objects and files them by name. An add creates a CPal, whose
 * Init asks the DirectDraw manager for a device palette and passes it to Take; Enter then stores
 * the object under its name or deletes it on failure. CPalMgr owns the CPal objects, and each of
 * them hands its device palette back to the DirectDraw manager in Term. Select puts a palette on
 * the screen.
 */
#include "kel32/Pal.h"

#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/rezmgr/RezDir.h"

#include <cstring>

namespace
{
// 8 bits, all 256 entries usable.
const unsigned long kPalCaps = 0x44;
const uint32_t kRezTypePcx = 0x504358;
} // namespace

// ---------------------------------------------------------------------------
// CPal

CPal::CPal(CKel* engine, DWORD id, DWORD flags) : CKelObj(engine, id, flags), m_pPalette(nullptr) {}

CPal::~CPal()
{
    CPal::Term();
}

void CPal::Term()
{
    // The device palette is released through the manager that made it, not deleted here. Without
    // that manager only the pointer is dropped.
    if (m_pPalette)
    {
        CDirectDrawMgr* dd = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
        if (dd)
            dd->RemovePalette(m_pPalette);
        m_pPalette = nullptr;
    }
    CKelObj::Term();
}

BOOL CPal::Take(CDirectPal* palette, DWORD flags)
{
    if (!palette)
        return FALSE;
    m_pPalette = palette;
    // Bit 0x1 is both remembered on this object and applied to the device palette at once.
    if (flags & 0x1)
    {
        SetFlag(0x1);
        m_pPalette->ForceIdentity();
    }
    return TRUE;
}

BOOL CPal::Init(const char* path, DWORD flags)
{
    CDirectDrawMgr* dd = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
    return dd && Take(dd->AddPalette(path, kPalCaps), flags);
}

BOOL CPal::Init(unsigned char* data, DWORD flags)
{
    CDirectDrawMgr* dd = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
    return dd && Take(dd->AddPalette(data, kPalCaps), flags);
}

BOOL CPal::Init(PALETTEENTRY* entries, DWORD flags)
{
    CDirectDrawMgr* dd = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
    return dd && Take(dd->AddPalette(entries, kPalCaps), flags);
}

BOOL CPal::InitPcx(unsigned char* data, unsigned long size, DWORD flags)
{
    CDirectDrawMgr* dd = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
    return dd && Take(dd->AddPaletteFromPcx(data, size, kPalCaps), flags);
}

BOOL CPal::Select()
{
    CPageMgr* pages = m_pKel ? m_pKel->GetPageMgr() : nullptr;
    CViewPage* view = pages ? pages->GetViewPage() : nullptr;
    // A missing view page counts as success, just like a depth other than 8. Failure is left for
    // an 8-bit view page that lacks a surface, or a palette that was not made.
    if (!view || view->GetDepth() != 8)
        return TRUE;
    if (!view->GetSurface() || !m_pPalette)
        return FALSE;
    return view->GetSurface()->SetPalette(m_pPalette, 0);
}

// ---------------------------------------------------------------------------
// CPalMgr

CPalMgr::CPalMgr(CKel* engine, DWORD id, DWORD flags)
    : CKelObj(engine, id, flags), m_Palettes(10), m_Unused1(10), m_Unused2(10), m_pActive(nullptr)
{
}

CPalMgr::~CPalMgr()
{
    CPalMgr::Term();
}

void CPalMgr::Term()
{
    RemovePalettes();
    CKelObj::Term();
}

// Takes ownership of pal in both outcomes: it is stored or deleted. A null name fails even when
// the palette was made, because the map needs a key.
CPal* CPalMgr::Enter(CPal* pal, BOOL ok, const char* name)
{
    if (!ok || !name)
    {
        delete pal;
        return nullptr;
    }
    m_Palettes.SetAt(name, pal);
    return pal;
}

CPal* CPalMgr::AddPalette(const char* path, const char* name, DWORD flags)
{
    // The id is the number of palettes held at this moment, so it can repeat. With ids 0 to 3 in
    // use, removing one leaves a count of 3 and the next palette gets id 3 again; the name is the
    // key to look up by.
    CPal* pal = new CPal(m_pKel, (DWORD)GetNumPalettes(), 0);
    return Enter(pal, pal->Init(path, flags), name);
}

CPal* CPalMgr::AddPalette(unsigned char* data, const char* name, DWORD flags)
{
    CPal* pal = new CPal(m_pKel, (DWORD)GetNumPalettes(), 0);
    return Enter(pal, pal->Init(data, flags), name);
}

CPal* CPalMgr::AddFromItem(CRezItm* item, const char* name, DWORD flags, BOOL pcx)
{
    if (!item)
        return nullptr;
    unsigned char* data = (unsigned char*)item->Load();
    if (!data)
        return nullptr;
    char buf[64];
    // The given name wins, then the item's name, then an empty one. The key keeps at most 63
    // characters, since strncpy may leave the last byte for the terminator set below.
    std::strncpy(buf, name ? name : item->GetName() ? item->GetName() : "", sizeof(buf) - 1);
    buf[sizeof(buf) - 1] = 0;
    CPal* pal = new CPal(m_pKel, (DWORD)GetNumPalettes(), 0);
    BOOL ok = pcx ? pal->InitPcx(data, item->GetSize(), flags) : pal->Init(data, flags);
    // The item's bytes must stay loaded until Init has read them, and they are unloaded whether it
    // worked or not.
    item->UnLoad();
    return Enter(pal, ok, buf);
}

CPal* CPalMgr::AddPalette(CRezItm* item, const char* name, DWORD flags)
{
    return AddFromItem(item, name, flags, FALSE);
}

CPal* CPalMgr::AddPaletteFromPcx(CRezItm* item, const char* name, DWORD flags)
{
    // The type is checked before loading, because InitPcx reads the bytes as a PCX picture.
    if (!item || item->GetType() != kRezTypePcx)
        return nullptr;
    return AddFromItem(item, name, flags, TRUE);
}

CPal* CPalMgr::GetPalette(const char* name) const
{
    CObject* ob = nullptr;
    // The cast relies on Enter, which puts nothing but CPal objects into this map.
    return name && m_Palettes.Lookup(name, ob) ? static_cast<CPal*>(ob) : nullptr;
}

BOOL CPalMgr::RemovePalette(CPal* pal)
{
    if (!pal)
        return FALSE;
    if (m_pActive == pal)
        m_pActive = nullptr;
    POSITION pos = m_Palettes.GetStartPosition();
    while (pos)
    {
        CString key;
        CObject* ob = nullptr;
        m_Palettes.GetNextAssoc(pos, key, ob);
        if (ob == pal)
        {
            // Removing an entry during the walk is fine here because the method returns at once
            // and does not use pos again. A palette that is not in the map is not deleted, and the
            // result is false.
            m_Palettes.RemoveKey(key);
            delete pal;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CPalMgr::RemovePalette(const char* name)
{
    CPal* pal = GetPalette(name);
    return pal && RemovePalette(pal);
}

void CPalMgr::RemovePalettes()
{
    POSITION pos = m_Palettes.GetStartPosition();
    while (pos)
    {
        CString key;
        CObject* ob = nullptr;
        m_Palettes.GetNextAssoc(pos, key, ob);
        delete ob;
    }
    // Until this call the map still holds pointers to deleted palettes; the walk above only reads
    // them out and does not follow them.
    m_Palettes.RemoveAll();
    m_pActive = nullptr;
}
