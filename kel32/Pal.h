// Engine palettes: one 256-colour device palette as an engine object, and
// the engine's palettes by name. They serve 8-bit displays only; the device
// refuses every palette, so the adds answer null.
#pragma once

#include "MacUtils/DDraw/DDraw.h"
#include "MacUtils/Mfc/MapString.h"
#include "kel32/KelObj.h"

class CDirectPal;
class CRezItm;

class CPal : public CKelObj
{
public:
    CPal(CKel* engine, DWORD id, DWORD flags);
    ~CPal() override;

    BOOL IsValid() override { return m_pPalette != nullptr; }
    void Term() override;
    int GetType() override { return KELTYPE_PAL; }
    using CKelObj::Init;
    // Flag 0x1 asks for an identity palette.
    virtual BOOL Init(const char* path, DWORD flags);
    virtual BOOL Init(unsigned char* data, DWORD flags);
    virtual BOOL Init(PALETTEENTRY* entries, DWORD flags);
    virtual BOOL InitPcx(unsigned char* data, unsigned long size, DWORD flags);
    // Onto the view page's surface at depth 8; true and nothing otherwise.
    virtual BOOL Select();

    CDirectPal* GetPalette() const { return m_pPalette; }

protected:
    BOOL Take(CDirectPal* palette, DWORD flags);
    CDirectPal* m_pPalette;
};

class CPalMgr : public CKelObj
{
public:
    CPalMgr(CKel* engine, DWORD id, DWORD flags);
    ~CPalMgr() override;

    void Term() override;
    int GetType() override { return KELTYPE_PALMGR; }
    // A null name takes the item's name.
    virtual CPal* AddPalette(const char* path, const char* name, DWORD flags);
    virtual CPal* AddPalette(unsigned char* data, const char* name, DWORD flags);
    virtual CPal* AddPalette(CRezItm* item, const char* name, DWORD flags);
    virtual CPal* AddPaletteFromPcx(CRezItm* item, const char* name, DWORD flags);

    CPal* GetPalette(const char* name) const;
    int GetNumPalettes() const { return m_Palettes.GetCount(); }
    CPal* GetActivePalette() const { return m_pActive; }
    BOOL RemovePalette(CPal* pal);
    BOOL RemovePalette(const char* name);
    void RemovePalettes();

protected:
    CPal* Enter(CPal* pal, BOOL ok, const char* name);
    CPal* AddFromItem(CRezItm* item, const char* name, DWORD flags, BOOL pcx);

    CMapStringToOb m_Palettes;
    CMapStringToOb m_Unused1;
    CMapStringToOb m_Unused2;
    CPal* m_pActive;
};
