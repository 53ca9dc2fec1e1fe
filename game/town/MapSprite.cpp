/*
 * Keeps one decorative sprite as a position and two names, and turns them into a sprite on the
 * town's engine. Init and Load fill the fields and then call Add, which fetches the image set from
 * the archive if the image manager lacks it. The display handlers find that set again by name, and
 * Save and Read move the fields through a fixed-size record.
 */
#include "game/town/MapSprite.h"

#include <cctype>
#include <cstring>

#include "game/town/HouseImageMgr.h"
#include "game/town/MapMgr.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownRecord.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/Sprite.h"
#include "kel32/libs/rezmgr/RezMgr.h"

namespace
{

void CopyUpper(char* pOut, const char* pIn)
{
    size_t n = 0;
    // The cast matters: toupper is undefined for negative char values other than EOF.
    for (; n < MAPSPRITE_MAX_NAME && pIn[n]; n++)
        pOut[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(pIn[n])));
    pOut[n] = 0;
}

// Fills the unused bytes with zeros, which also supplies the terminator, so a name may hold at
// most 127 characters.
unsigned char* PutName(unsigned char* p, const char* pName)
{
    std::memset(p, 0, 128);
    std::memcpy(p, pName, std::strlen(pName));
    return p + 128;
}

} // namespace

void CMapSprite::Clear()
{
    m_x = -999;
    m_y = -999;
    m_z = 0;
    m_szImage[0] = 0;
    m_szAni[0] = 0;
    m_bAdded = false;
}

bool CMapSprite::Init(int x, int y, int z, const char* pImage, const char* pAni, int nImage)
{
    if (!pImage || !pAni || !pImage[0])
        return false;
    // Term empties both name buffers, so the arguments must not point into this object.
    Term();
    m_x = x;
    m_y = y;
    m_z = z;
    CopyUpper(m_szImage, pImage);
    CopyUpper(m_szAni, pAni);
    Add(nImage);
    return true;
}

CSprite* CMapSprite::Add(int nImage)
{
    CKel* pKel = Town_GetEngine();
    CImageMgr* pImages = Town_GetImageMgr();
    if (IsEmpty() || m_bAdded || !pKel || !pImages)
        return nullptr;
    if (!pImages->ExistImageSet(m_szImage))
    {
        CRezDir* pDir = g_RezMgr.IsOpen() ? g_RezMgr.GetDirFromPath(m_szImage) : nullptr;
        if (!pDir || pImages->AddImageSet(pDir, m_szImage) <= 0)
            return nullptr;
    }
    CSprite* pSprite = pKel->GetDynamicMgr()->AddSprite(MAPSPRITE_ID, m_x, m_y, m_z,
                                                        nImage == -1 ? "AniCycle" : "DoNothing", 0);
    if (!pSprite)
        return nullptr;
    if (nImage == -1)
    {
        pSprite->SetImage(m_szImage);
        pSprite->SetAni(m_szAni, 0);
    }
    else
        pSprite->SetImage(m_szImage, static_cast<unsigned long>(nImage));
    // Set only once the engine has accepted the sprite, so a failed Add can be tried again.
    m_bAdded = true;
    return pSprite;
}

namespace
{
bool RunOnSet(const char* pName, bool bReCreate)
{
    CImageMgr* pImages = Town_GetImageMgr();
    CImageSet* pSet = pImages ? pImages->GetImageSet(pName) : nullptr;
    // The archive is consulted only if the set is already loaded; this never loads a missing one.
    CRezDir* pDir = pSet && g_RezMgr.IsOpen() ? g_RezMgr.GetDirFromPath(pName) : nullptr;
    if (!pDir)
        return false;
    return (bReCreate ? pSet->ReCreateImages(pDir) : pSet->RestoreImages(pDir)) >= 0;
}
} // namespace

bool CMapSprite::OnScreenChange()
{
    return !IsEmpty() && RunOnSet(m_szImage, true);
}

bool CMapSprite::OnRestore()
{
    return !IsEmpty() && RunOnSet(m_szImage, false);
}

unsigned char* CMapSprite::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    p = Town_PutInt(p, m_x);
    p = Town_PutInt(p, m_y);
    p = Town_PutInt(p, m_z);
    p = PutName(p, m_szImage);
    return PutName(p, m_szAni);
}

const unsigned char* CMapSprite::Load(const unsigned char* p)
{
    p = Read(p);
    if (p)
        Add(-1);
    return p;
}

const unsigned char* CMapSprite::Read(const unsigned char* p)
{
    if (!p)
        return nullptr;
    const unsigned char* pImage = p + 12;
    const unsigned char* pAni = pImage + 128;
    // Both names are checked before any field is written, so a refused record leaves the object as
    // it was.
    if (!std::memchr(pImage, 0, 128) || !std::memchr(pAni, 0, 128))
    {
        Town_LoadFailed("map sprite: name without its end");
        return nullptr;
    }
    m_x = Town_GetInt(p);
    m_y = Town_GetInt(p);
    m_z = Town_GetInt(p);
    std::memcpy(m_szImage, pImage, 128);
    std::memcpy(m_szAni, pAni, 128);
    // The three reads have moved p on by 12 bytes, so this returns the end of the record: 12 + 256
    // = 268.
    return p + 256;
}
