/*
 * Runs a position through a list of curves in the order they were added, for example a path and
 * then a rotation. Init allocates the slots, AddFunc fills them and GetPos walks them.
 */
#include "lib/VekFuncs/VekFuncCombine.h"

#include <new>

CVekFuncCombine::CVekFuncCombine()
    : m_ppFuncs(nullptr), m_iNumFuncs(0), m_iCapacity(0), m_bOwns(false), m_bInit(false)
{
}

CVekFuncCombine::~CVekFuncCombine()
{
    if (m_bInit)
        Term();
}

bool CVekFuncCombine::Init(int capacity, bool owns)
{
    if (capacity < 1)
        return false;
    if (m_bInit)
        Term();
    m_ppFuncs = new (std::nothrow) CVekFuncBaseTXY*[capacity];
    if (!m_ppFuncs)
        return false;
    for (int i = 0; i < capacity; i++)
        m_ppFuncs[i] = nullptr;
    m_iNumFuncs = 0;
    m_iCapacity = capacity;
    m_bOwns = owns;
    m_bInit = true;
    return true;
}

bool CVekFuncCombine::AddFunc(CVekFuncBaseTXY* func)
{
    // The combination itself is refused because GetPos would recurse without end. On false nothing
    // is stored.
    if (!func || func == this || m_iNumFuncs >= m_iCapacity)
        return false;
    m_ppFuncs[m_iNumFuncs++] = func;
    return true;
}

void CVekFuncCombine::Term()
{
    if (!m_bInit)
        return;
    if (m_bOwns)
    {
        for (int i = 0; i < m_iNumFuncs; i++)
        {
            delete m_ppFuncs[i];
            m_ppFuncs[i] = nullptr;
        }
    }
    delete[] m_ppFuncs;
    m_ppFuncs = nullptr;
    m_iNumFuncs = 0;
    m_iCapacity = 0;
    m_bInit = false;
}

bool CVekFuncCombine::GetPos(double t, double& x, double& y)
{
    // A member that returns false passes its input on to the next; an empty chain leaves the
    // position unchanged.
    for (int i = 0; i < m_iNumFuncs; i++)
        m_ppFuncs[i]->GetPos(t, x, y);
    return true;
}
