// The bar's empty opponent part: its started flag in the saved game and the
// deadline meter it never shows.
#include "game/bar/BarRes.h"

#include "cpp/UtilsSprites.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "platform/PlatBytes.h"

CBarOpp::CBarOpp()
{
    Clear();
}

CBarOpp::~CBarOpp()
{
    Term();
}

bool CBarOpp::Init(int)
{
    Term();
    m_bInitialised = true;
    return true;
}

void CBarOpp::Term()
{
    Clear();
}

void CBarOpp::Clear()
{
    m_bInitialised = false;
}

bool CBarOpp::AddDeadlineMeterSprite()
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    return pMgr && pMgr->AddSprite(40008, 84, 17, 10, "BarOppDeadlineMeterLogic", 0);
}

unsigned char* CBarOpp::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    plat::SetLe32(p, m_bInitialised ? 1 : 0);
    return p + BAROPP_RECORD_SIZE;
}

unsigned char* CBarOpp::Load(unsigned char* p)
{
    if (!p)
        return nullptr;
    m_bInitialised = plat::GetLe32(p) != 0;
    return p + BAROPP_RECORD_SIZE;
}
