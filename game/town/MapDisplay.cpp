#include "game/town/MapDisplay.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "game/town/TownRecord.h"

namespace
{

void CopyName(char* pOut, const char* pIn)
{
    std::snprintf(pOut, MAPDISPLAY_NAME_SIZE, "%s", pIn);
}

void Upper(char* p)
{
    for (; *p; p++)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
}

} // namespace

void CMapDisplay::Clear()
{
    m_szMap[0] = 0;
    m_szTheme[0] = 0;
    m_szHouseSet[0] = 0;
    m_szCommonSet[0] = 0;
    m_bValid = false;
}

bool CMapDisplay::Init(const char* pMapImage, const char* pTheme)
{
    if (!pMapImage || !pTheme)
        return false;
    Term();
    CopyName(m_szMap, pMapImage);
    CopyName(m_szTheme, pTheme);
    std::string sSet = std::string("MAPS_HOUSES_") + m_szTheme;
    CopyName(m_szHouseSet, sSet.c_str());
    Upper(m_szHouseSet);
    CopyName(m_szCommonSet, "GAME_HOUSES_MODELS_COMMON");
    m_bValid = true;
    return true;
}

unsigned char* CMapDisplay::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    for (const char* pName : {m_szMap, m_szTheme, m_szHouseSet, m_szCommonSet})
    {
        std::memset(p, 0, MAPDISPLAY_NAME_SIZE);
        std::memcpy(p, pName, std::strlen(pName));
        p += MAPDISPLAY_NAME_SIZE;
    }
    return p;
}

const unsigned char* CMapDisplay::Load(const unsigned char* p)
{
    if (!p)
        return nullptr;
    for (int i = 0; i < 4; i++)
    {
        if (!std::memchr(p + i * MAPDISPLAY_NAME_SIZE, 0, MAPDISPLAY_NAME_SIZE))
        {
            Town_LoadFailed("map display: name without its end");
            return nullptr;
        }
    }
    char* aNames[4] = {m_szMap, m_szTheme, m_szHouseSet, m_szCommonSet};
    for (char* pName : aNames)
    {
        std::memcpy(pName, p, MAPDISPLAY_NAME_SIZE);
        p += MAPDISPLAY_NAME_SIZE;
    }
    m_bValid = true;
    return p;
}
