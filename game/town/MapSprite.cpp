#include "game/town/MapSprite.h"

#include <cctype>
#include <cstring>

#include "game/town/TownRecord.h"

namespace
{

void CopyUpper(char* pOut, const char* pIn)
{
    size_t n = 0;
    for (; n < MAPSPRITE_MAX_NAME && pIn[n]; n++)
        pOut[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(pIn[n])));
    pOut[n] = 0;
}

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
    Term();
    m_x = x;
    m_y = y;
    m_z = z;
    CopyUpper(m_szImage, pImage);
    CopyUpper(m_szAni, pAni);
    return true;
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
    if (!p)
        return nullptr;
    const unsigned char* pImage = p + 12;
    const unsigned char* pAni = pImage + 128;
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
    return p + 256;
}
