/*
 * Turns a theme, a building model and a flag bit into an image set name, and uses that name to
 * load, find and remove sets in the engine's image manager. The object holds only the theme and
 * two text buffers; whether a set is loaded is asked of the image manager. A theme must be set
 * first, because without one no name can be composed and loading and unloading return early. Masks
 * are split into single flags, and each flag then goes through the name functions. Save and Load
 * carry just the theme, so images come in again through later load calls.
 */
#include "game/town/HouseImageMgr.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "game/town/House.h"
#include "game/town/PlotLogics.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/libs/rezmgr/RezMgr.h"

CHouseImageMgr g_HouseImageMgr;

namespace
{

const struct
{
    int nFlag;
    const char* pSuffix;
} s_aSuffixes[HOUSEIMAGE_NUM_FLAGS] = {
    {HOUSEIMAGE_HOUSE, ""},
    {HOUSEIMAGE_CONSTRUCT, "_CONSTRUCT"},
    {HOUSEIMAGE_DEMOLISH, "_DEMOLISH"},
    {HOUSEIMAGE_LANDSCAPE, "_LANDSCAPE"},
    {HOUSEIMAGE_LANDSCAPE_NONE, "_LANDSCAPE_NONE"},
    {HOUSEIMAGE_LANDSCAPEGLOW, "_LANDSCAPEGLOW"},
    {HOUSEIMAGE_PAINT, "_PAINT"},
    {HOUSEIMAGE_PAINTGLOW, "_PAINTGLOW"},
    {HOUSEIMAGE_UPGRADE, "_UPGRADE"},
    {HOUSEIMAGE_ANI, "_ANI"},
    {HOUSEIMAGE_RESTORE, "_RESTORE"},
    {HOUSEIMAGE_UPGRADEPART, "_UPGRADEPART"},
    {HOUSEIMAGE_UPGRADEPART_NONE, "_UPGRADEPART_NONE"},
};

// Upgrade parts come right after the building: they are drawn onto it.
const int s_anLoadOrder[HOUSEIMAGE_NUM_FLAGS] = {
    HOUSEIMAGE_HOUSE,          HOUSEIMAGE_CONSTRUCT,        HOUSEIMAGE_DEMOLISH,
    HOUSEIMAGE_UPGRADEPART,    HOUSEIMAGE_UPGRADEPART_NONE, HOUSEIMAGE_LANDSCAPE,
    HOUSEIMAGE_LANDSCAPE_NONE, HOUSEIMAGE_LANDSCAPEGLOW,    HOUSEIMAGE_PAINT,
    HOUSEIMAGE_PAINTGLOW,      HOUSEIMAGE_UPGRADE,          HOUSEIMAGE_ANI,
    HOUSEIMAGE_RESTORE};

// The loop stops at the end of the shorter text, so the last comparison is true only if both
// ended: "ab" against "abc" compares 0 with 'c' and fails.
bool SameIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; a++, b++)
    {
        if (std::toupper(static_cast<unsigned char>(*a)) !=
            std::toupper(static_cast<unsigned char>(*b)))
            return false;
    }
    return *a == *b;
}

} // namespace

CImageMgr* Town_GetImageMgr()
{
    CKel* pKel = Town_GetEngine();
    return pKel ? pKel->GetImageMgr() : nullptr;
}

bool CHouseImageMgr::Init()
{
    Term();
    return true;
}

// Unload the sets before calling this: once the theme is empty, UnloadAllHouseImageSets returns at
// once and can no longer name them.
void CHouseImageMgr::Clear()
{
    std::memset(m_szTheme, 0, sizeof(m_szTheme));
    m_szPrefix[0] = 0;
    m_szName[0] = 0;
}

bool CHouseImageMgr::SetTheme(const char* pTheme)
{
    if (!pTheme)
        return false;
    if (SameIgnoringCase(pTheme, m_szTheme))
        return true;
    // The old theme's names are composed while its sets go.
    UnloadAllHouseImageSets();
    // Zeroing the whole array ends the cut name and leaves no tail of a longer old name in the
    // bytes that Save copies.
    std::memset(m_szTheme, 0, sizeof(m_szTheme));
    for (int i = 0; i < HOUSEIMAGE_THEME_SIZE - 1 && pTheme[i]; i++)
        m_szTheme[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(pTheme[i])));
    return true;
}

// The match must be exact, so a combination of bits gives null. The plain house gives an empty
// suffix, which is a valid result and not the same as null.
const char* CHouseImageMgr::GetImageSetSuffixForFlag(int nFlag)
{
    for (const auto& s : s_aSuffixes)
    {
        if (s.nFlag == nFlag)
            return s.pSuffix;
    }
    return nullptr;
}

int CHouseImageMgr::SeperateSetFlags(int nMask, int* pFlags)
{
    int n = 0;
    // Walks the load order, not the bit values: mask 2113 (2048 + 64 + 1) gives 1, 2048, 64.
    // Unknown bits are dropped.
    for (int nFlag : s_anLoadOrder)
    {
        if (nMask & nFlag)
            pFlags[n++] = nFlag;
    }
    return n;
}

const char* CHouseImageMgr::GetImageSetPrefixForModel(int nModel)
{
    if (!m_szTheme[0])
        return nullptr;
    std::snprintf(m_szPrefix, sizeof(m_szPrefix), "MAPS_HOUSES_%s_HOUSE%i", m_szTheme, nModel);
    return m_szPrefix;
}

const char* CHouseImageMgr::GetImageSetNameForModelAndFlag(int nModel, int nFlag)
{
    const char* pSuffix = GetImageSetSuffixForFlag(nFlag);
    const char* pPrefix = GetImageSetPrefixForModel(nModel);
    if (!pSuffix || !pPrefix)
        return nullptr;
    // The prefix lives in its own buffer because snprintf must not read from the text it is
    // writing.
    std::snprintf(m_szName, sizeof(m_szName), "%s%s", pPrefix, pSuffix);
    return m_szName;
}

bool CHouseImageMgr::LoadHouseImageSet(int nModel, int nFlag)
{
    if (!m_szTheme[0] || !CHouse::IsValidModel(nModel))
        return false;
    const char* pName = GetImageSetNameForModelAndFlag(nModel, nFlag);
    CImageMgr* pImages = Town_GetImageMgr();
    if (!pName || !pImages)
        return false;
    // This check makes repeated requests cheap and keeps a set from being added twice.
    if (pImages->ExistImageSet(pName))
        return true;
    CRezDir* pDir = g_RezMgr.IsOpen() ? g_RezMgr.GetDirFromPath(pName) : nullptr;
    return pDir && pImages->AddImageSet(pDir, pName) > 0;
}

bool CHouseImageMgr::LoadHouseImageSets(int nModel, int nMask)
{
    int anFlags[HOUSEIMAGE_NUM_FLAGS];
    int nFlags = SeperateSetFlags(nMask, anFlags);
    if (!m_szTheme[0] || !CHouse::IsValidModel(nModel) || nFlags == 0)
        return false;
    for (int i = 0; i < nFlags; i++)
        LoadHouseImageSet(nModel, anFlags[i]);
    return true;
}

bool CHouseImageMgr::UnloadHouseImageSets(int nModel, int nMask)
{
    int anFlags[HOUSEIMAGE_NUM_FLAGS];
    int nFlags = SeperateSetFlags(nMask, anFlags);
    if (!m_szTheme[0] || !CHouse::IsValidModel(nModel) || nFlags == 0)
        return false;
    CImageMgr* pImages = Town_GetImageMgr();
    for (int i = 0; pImages && i < nFlags; i++)
        pImages->RemoveImageSet(GetImageSetNameForModelAndFlag(nModel, anFlags[i]));
    return true;
}

void CHouseImageMgr::UnloadAllHouseImageSets()
{
    if (!m_szTheme[0])
        return;
    // 0xFFFF covers all 13 flag bits, whose sum is 8191.
    for (int nModel = 0; nModel < HOUSEMODEL_NUM; nModel++)
        UnloadHouseImageSets(nModel, 0xFFFF);
}

// An empty theme counts as success since there is nothing to refresh; a folder that can't be found
// is a failure.
bool CHouseImageMgr::RunOnThemeFolder(bool bReCreate)
{
    if (!m_szTheme[0])
        return true;
    char szFolder[64];
    std::snprintf(szFolder, sizeof(szFolder), "MAPS_HOUSES_%s", m_szTheme);
    CRezDir* pDir = g_RezMgr.IsOpen() ? g_RezMgr.GetDirFromPath(szFolder) : nullptr;
    if (!pDir)
        return false;
    if (CImageMgr* pImages = Town_GetImageMgr())
    {
        if (bReCreate)
            pImages->ReCreateImageSets(pDir, szFolder, "_");
        else
            pImages->RestoreImageSets(pDir, szFolder, "_");
    }
    return true;
}

bool CHouseImageMgr::OnRestore()
{
    return RunOnThemeFolder(false);
}

bool CHouseImageMgr::OnScreenChange()
{
    return RunOnThemeFolder(true);
}

unsigned char* CHouseImageMgr::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    std::memcpy(p, m_szTheme, HOUSEIMAGE_RECORD_SIZE);
    return p + HOUSEIMAGE_RECORD_SIZE;
}

const unsigned char* CHouseImageMgr::Load(const unsigned char* p)
{
    if (!p)
        return nullptr;
    // A name that fills the record still ends.
    char szTheme[64] = {};
    std::memcpy(szTheme, p, HOUSEIMAGE_RECORD_SIZE);
    // Going through SetTheme unloads the sets of the previous theme before the saved name replaces
    // it.
    SetTheme(szTheme);
    return p + HOUSEIMAGE_RECORD_SIZE;
}
