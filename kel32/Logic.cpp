/*
 * Runs the life of a logic record, from start through delay countdown to the release of the user
 * data and user class it owns.
 */
#include "kel32/Logic.h"

#include "kel32/Kel.h"

CLogic::CLogic(CKel* engine, DWORD id, DWORD flags)
    : CKelObj(engine, id, flags), m_pData1(nullptr), m_pData2(nullptr), m_pfnLogic(nullptr),
      m_pUserData(nullptr), m_pUserClass(nullptr), m_dwState(0), m_dwTimeDelay(0),
      m_dwFrameDelay(0), m_pLinked(nullptr), m_dwLinkedBrand(0), m_dwUserDataSize(0)
{
    // Every data word of a new record starts at 0.
    std::memset(m_aData, 0, sizeof(m_aData));
}

CLogic::~CLogic()
{
    Term();
}

BOOL CLogic::Init(LogicFunction fn, DWORD flags)
{
    if (!fn)
        return FALSE;
    m_pfnLogic = fn;
    // A record started again releases what it held.
    delete[] m_pUserData;
    m_pUserData = nullptr;
    m_dwUserDataSize = 0;
    delete m_pUserClass;
    m_pUserClass = nullptr;
    m_dwTimeDelay = 0;
    m_dwFrameDelay = 0;
    m_dwFlags = flags;
    // A restart clears words 0 to 4 only; the other 75 keep their values.
    for (int i = 0; i < 5; ++i)
        m_aData[i] = 0;
    m_pData1 = nullptr;
    m_pData2 = nullptr;
    return CKelObj::Init();
}

void CLogic::Term()
{
    m_pfnLogic = nullptr;
    if (m_pUserData)
    {
        delete[] m_pUserData;
        m_pUserData = nullptr;
        m_dwUserDataSize = 0;
    }
    if (m_pUserClass)
    {
        delete m_pUserClass;
        m_pUserClass = nullptr;
    }
    m_pLinked = nullptr;
    CKelObj::Term();
}

BOOL CLogic::DecTimeDelay(DWORD elapsed)
{
    if (m_dwTimeDelay == 0)
        return FALSE;
    // With the cap flag set, a delay of 250 and a step of 400 leave 150 and give TRUE; without it
    // the delay ends at once.
    if (elapsed > 100 && m_pKel && m_pKel->IsFlagSet(KELFLAG_CAPTIMESTEP))
        elapsed = 100;
    // A delay equal to the step ends now and gives FALSE.
    if (m_dwTimeDelay > elapsed)
    {
        m_dwTimeDelay -= elapsed;
        return TRUE;
    }
    m_dwTimeDelay = 0;
    return FALSE;
}

BOOL CLogic::DecFrameDelay()
{
    if (m_dwFrameDelay == 0)
        return FALSE;
    --m_dwFrameDelay;
    return TRUE;
}

// Frames are counted only once the time delay is over, starting with the very call that ends it.
BOOL CLogic::UpdateDelays(DWORD elapsed)
{
    if (DecTimeDelay(elapsed))
        return TRUE;
    return DecFrameDelay();
}
