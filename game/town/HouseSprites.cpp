#include "game/town/HouseSprites.h"

#include "game/town/TownRecord.h"

bool CHouseSprites::Init(int nPlotIndex)
{
    if (nPlotIndex < 0)
        return false;
    Term();
    m_nPlotIndex = nPlotIndex;
    return true;
}

unsigned char* CHouseSprites::Save(unsigned char* p) const
{
    return p ? Town_PutInt(p, m_nPlotIndex) : nullptr;
}

const unsigned char* CHouseSprites::Load(const unsigned char* p)
{
    if (!p)
        return nullptr;
    m_nPlotIndex = Town_GetInt(p);
    return p;
}
