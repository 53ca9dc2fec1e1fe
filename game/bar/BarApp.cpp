// The bar's empty applicant part: only its started flag, kept in the
// saved game.
#include "game/bar/Bar.h"
#include "platform/PlatBytes.h"

bool CBarApp::Init()
{
    Term();
    m_bInitialised = true;
    return true;
}

unsigned char* CBarApp::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    plat::SetLe32(p, m_bInitialised ? 1 : 0);
    return p + 4;
}

unsigned char* CBarApp::Load(unsigned char* p)
{
    if (!p)
        return nullptr;
    m_bInitialised = plat::GetLe32(p) != 0;
    return p + 4;
}
