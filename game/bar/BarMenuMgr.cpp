#include "game/bar/BarMenuMgr.h"

#include "cpp/UtilsSprites.h"
#include "game/bar/Bar.h"
#include "game/bar/BarMenuBase.h"
#include "game/bar/BarSounds.h"
#include "game/goals/GoalMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "kel32/Fixed.h"
#include "kel32/Kel.h"
#include "platform/PlatBytes.h"

namespace
{

BarMenuMaker s_aMakers[BARMENU_MAX_TYPE + 1] = {};

const unsigned long kLoopFadeMs = 350;

void Shown(int nType)
{
    if (CBarWatcher* p = Bar_GetWatcher())
        p->OnMenuShown(nType);
}

} // namespace

bool BarMenu_SetMaker(int nType, BarMenuMaker pfn)
{
    if (nType < 1 || nType > BARMENU_MAX_TYPE)
        return false;
    s_aMakers[nType] = pfn;
    return true;
}

BarMenuMaker BarMenu_GetMaker(int nType)
{
    return nType >= 1 && nType <= BARMENU_MAX_TYPE ? s_aMakers[nType] : nullptr;
}

CBarMenuMgr::CBarMenuMgr()
{
    m_pCurMenu = nullptr;
    Clear();
}

CBarMenuMgr::~CBarMenuMgr()
{
    // At program end the engine may be gone already: only a live manager ends.
    if (m_bInitialised || m_pCurMenu)
        Term();
}

bool CBarMenuMgr::Init()
{
    Term();
    m_bInitialised = true;
    return true;
}

void CBarMenuMgr::Term()
{
    if (m_pCurMenu)
    {
        m_pCurMenu->Term();
        delete m_pCurMenu;
        m_pCurMenu = nullptr;
    }
    StopLoopingSounds();
    Clear();
}

void CBarMenuMgr::Clear()
{
    m_bInitialised = false;
    m_bDataChanged = false;
    m_nLastMenuCommandClicked = 0;
    m_pCurMenu = nullptr;
}

CBarMenuBase* CBarMenuMgr::CreateMenuObjectFromType(int nType)
{
    BarMenuMaker pfn = BarMenu_GetMaker(nType);
    return pfn ? pfn() : nullptr;
}

bool CBarMenuMgr::SetMenu(int nType)
{
    if (m_pCurMenu)
    {
        CBarMenuBase* pOld = m_pCurMenu;
        m_pCurMenu = nullptr;
        pOld->OnExit();
        pOld->Term();
        delete pOld;
    }
    if (nType == 0)
    {
        Shown(0);
        return true;
    }
    CBarMenuBase* pMenu = CreateMenuObjectFromType(nType);
    if (!pMenu)
    {
        Shown(0);
        return false;
    }
    if (!pMenu->Init(nType))
    {
        pMenu->Term();
        delete pMenu;
        Shown(0);
        return false;
    }
    m_pCurMenu = pMenu;
    pMenu->OnEnter();
    Draw();
    Shown(nType);
    return true;
}

bool CBarMenuMgr::Update()
{
    if (m_bDataChanged)
    {
        g_GoalMgr.Update();
        if (m_pCurMenu)
            m_pCurMenu->OnDataChange();
        m_bDataChanged = false;
    }
    if (m_pCurMenu)
        m_pCurMenu->Update();
    return true;
}

void CBarMenuMgr::Draw()
{
    CBarTab* pTab = g_Bar.GetCurrentTab();
    if (CImage* pImage = pTab ? pTab->GetImage(1) : nullptr)
        if (g_Kel.IsValid())
            g_Kel.GetFixedMgr()->AddTile(512, 701, pImage, 0);
    if (m_pCurMenu)
        m_pCurMenu->Draw();
}

bool CBarMenuMgr::OnCommand(int nCommand)
{
    if (g_nPlaySubState != PLAYSUB_PLAY)
        return false;
    if (!OnCommandEx(nCommand))
        return false;
    m_nLastMenuCommandClicked = nCommand;
    return true;
}

bool CBarMenuMgr::OnCommandEx(int nCommand)
{
    if (nCommand < BARMENU_CMD_BLOCK_FIRST || nCommand > BARMENU_CMD_BLOCK_LAST)
        return false;
    switch (nCommand)
    {
    case BARTAB_COMMAND_BASE + BARTAB_MONEY:
        g_MapMgr.ClearSelectedPlot();
        SetMenu(BARMENU_MONEY);
        return true;
    case BARTAB_COMMAND_BASE + BARTAB_WORKERS:
        g_MapMgr.ClearSelectedPlot();
        SetMenu(g_Player.IsHealingWorkers()   ? BARMENU_HEALWORKERS
                : g_Player.IsGettingWorkers() ? BARMENU_HIREWORKERS
                                              : BARMENU_WORKERS);
        return true;
    case BARTAB_COMMAND_BASE + BARTAB_MATERIALS:
        g_MapMgr.ClearSelectedPlot();
        SetMenu(g_Player.IsGettingMaterials() ? BARMENU_BUYMATERIALS : BARMENU_MATERIALS);
        return true;
    case BARTAB_COMMAND_BASE + BARTAB_FARMERS:
        g_MapMgr.ClearSelectedPlot();
        SetMenu(g_Player.IsHealingFarmers()   ? BARMENU_HEALFARMERS
                : g_Player.IsGettingFarmers() ? BARMENU_HIREFARMERS
                                              : BARMENU_FARMERS);
        return true;
    default: return m_pCurMenu && m_pCurMenu->OnCommand(nCommand);
    }
}

void CBarMenuMgr::StopLoopingSounds()
{
    if (!g_Kel.IsValid())
        return;
    BarSounds_StopTrainWorkersLoop(kLoopFadeMs);
    BarSounds_StopDeliverMaterialsLoop(kLoopFadeMs);
}

int CBarMenuMgr::GetCurMenuType() const
{
    return m_pCurMenu ? m_pCurMenu->GetType() : 0;
}

int CBarMenuMgr::GetMenuMouseID() const
{
    return m_pCurMenu ? m_pCurMenu->GetMouseID() : 0;
}

unsigned char* CBarMenuMgr::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    plat::SetLe32(p, m_bInitialised ? 1 : 0);
    plat::SetLe32(p + 4, m_bDataChanged ? 1 : 0);
    plat::SetLe32(p + 8, (uint32_t)m_nLastMenuCommandClicked);
    plat::SetLe32(p + 12, (uint32_t)GetCurMenuType());
    p += BARMENUMGR_RECORD_SIZE;
    return m_pCurMenu ? m_pCurMenu->Save(p) : p;
}

int CBarMenuMgr::CheckRecord(const unsigned char* p, int nAvail)
{
    if (!p || nAvail < BARMENUMGR_RECORD_SIZE)
        return 0;
    int nLast = (int)plat::GetLe32(p + 8);
    if (nLast != 0 && (nLast < BARMENU_CMD_BLOCK_FIRST || nLast > BARMENU_CMD_BLOCK_LAST))
        return 0;
    int nType = (int)plat::GetLe32(p + 12);
    if (nType == 0)
        return BARMENUMGR_RECORD_SIZE;
    if (!BarMenu_GetMaker(nType) || nAvail < BARMENUMGR_RECORD_SIZE + BARMENU_RECORD_SIZE ||
        (int)plat::GetLe32(p + BARMENUMGR_RECORD_SIZE) != nType)
        return 0;
    return BARMENUMGR_RECORD_SIZE + BARMENU_RECORD_SIZE;
}

unsigned char* CBarMenuMgr::Load(unsigned char* p)
{
    if (!p)
        return nullptr;
    m_bInitialised = plat::GetLe32(p) != 0;
    m_bDataChanged = plat::GetLe32(p + 4) != 0;
    m_nLastMenuCommandClicked = (int)plat::GetLe32(p + 8);
    int nType = (int)plat::GetLe32(p + 12);
    p += BARMENUMGR_RECORD_SIZE;
    if (nType == 0)
    {
        SetMenu(BARMENU_NONE);
        return p;
    }
    CBarMenuBase* pMenu = CreateMenuObjectFromType(nType);
    if (!pMenu)
        return nullptr;
    if (m_pCurMenu)
    {
        m_pCurMenu->Term();
        delete m_pCurMenu;
    }
    m_pCurMenu = pMenu;
    p = pMenu->Load(p);
    SetMenu(nType);
    return p;
}
