/*
 * Manages one malloc'ed block of pointer slots, of which the first m_nSize are in use and
 * m_nMaxSize are allocated. Growth of every kind goes through SetSize, which may move the block,
 * so pointers into the array don't survive it. Slots that SetSize adds to the used range are null
 * until a caller fills them.
 */
#include "MacUtils/Mfc/PtrArray.h"

#include <cstdlib>
#include <cstring>

static void** AllocSlots(int nCount)
{
    void** p = static_cast<void**>(std::malloc((size_t)nCount * sizeof(void*)));
    if (!p)
        std::abort(); // memory exhaustion is not handled
    return p;
}

CPtrArray::CPtrArray() : m_pData(nullptr), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}

CPtrArray::~CPtrArray()
{
    std::free(m_pData);
}

void CPtrArray::SetSize(int nNewSize, int nGrowBy)
{
    if (nNewSize < 0)
        nNewSize = 0;
    // -1 leaves the growth step as it was.
    if (nGrowBy != -1)
        m_nGrowBy = nGrowBy;

    if (nNewSize == 0)
    {
        std::free(m_pData);
        m_pData = nullptr;
        m_nSize = m_nMaxSize = 0;
    }
    else if (!m_pData)
    {
        m_pData = AllocSlots(nNewSize);
        std::memset(m_pData, 0, (size_t)nNewSize * sizeof(void*));
        m_nSize = m_nMaxSize = nNewSize;
    }
    else if (nNewSize <= m_nMaxSize)
    {
        // Slots past m_nSize may hold old pointers after a shrink or RemoveAt, so they are cleared
        // before coming back into use.
        if (nNewSize > m_nSize)
            std::memset(&m_pData[m_nSize], 0, (size_t)(nNewSize - m_nSize) * sizeof(void*));
        m_nSize = nNewSize;
    }
    else
    {
        // With a growth step of 0, a full array of 100 growing to 101 gets 100 + 100 / 8 = 112
        // slots; a full array of 5 gets the minimum step and 9.
        int nNewMax = MfcGrownMaxSize(m_nSize, m_nMaxSize, m_nGrowBy, nNewSize);
        void** pNewData = AllocSlots(nNewMax);
        std::memcpy(pNewData, m_pData, (size_t)m_nSize * sizeof(void*));
        std::memset(&pNewData[m_nSize], 0, (size_t)(nNewSize - m_nSize) * sizeof(void*));
        std::free(m_pData);
        m_pData = pNewData;
        m_nSize = nNewSize;
        m_nMaxSize = nNewMax;
    }
}

void CPtrArray::FreeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    void** pNewData = nullptr;
    // An array emptied by RemoveAt still owns its block; here it goes back to a null m_pData,
    // which SetSize treats as unallocated.
    if (m_nSize != 0)
    {
        pNewData = AllocSlots(m_nSize);
        std::memcpy(pNewData, m_pData, (size_t)m_nSize * sizeof(void*));
    }
    std::free(m_pData);
    m_pData = pNewData;
    m_nMaxSize = m_nSize;
}

void CPtrArray::SetAtGrow(int nIndex, void* newElement)
{
    if (nIndex < 0)
        return;
    // Writing index 5 in an array of 2 makes the size 6 and leaves indexes 2 to 4 null.
    if (nIndex >= m_nSize)
        SetSize(nIndex + 1);
    m_pData[nIndex] = newElement;
}

int CPtrArray::Add(void* newElement)
{
    int nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
}

int CPtrArray::Append(const CPtrArray& src)
{
    int nOldSize = m_nSize;
    if (this == &src)
    {
        SetSize(m_nSize * 2);
        // The source is read from m_pData after SetSize, because growing may have moved the items.
        std::memcpy(m_pData + nOldSize, m_pData, (size_t)nOldSize * sizeof(void*));
        return nOldSize;
    }
    SetSize(m_nSize + src.m_nSize);
    if (src.m_nSize > 0)
        std::memcpy(m_pData + nOldSize, src.m_pData, (size_t)src.m_nSize * sizeof(void*));
    return nOldSize;
}

void CPtrArray::Copy(const CPtrArray& src)
{
    if (this == &src)
        return;
    SetSize(src.m_nSize);
    if (src.m_nSize > 0)
        std::memcpy(m_pData, src.m_pData, (size_t)src.m_nSize * sizeof(void*));
}

void CPtrArray::InsertAt(int nIndex, void* newElement, int nCount)
{
    if (nIndex < 0 || nCount <= 0)
        return;
    if (nIndex >= m_nSize)
    {
        // Inserting past the end leaves null slots between the old end and nIndex.
        SetSize(nIndex + nCount);
    }
    else
    {
        int nOldSize = m_nSize;
        SetSize(m_nSize + nCount);
        // The ranges can overlap, hence memmove. Inserting 2 items at index 1 of 3 moves the last
        // 2 items from index 1 to index 3.
        std::memmove(&m_pData[nIndex + nCount], &m_pData[nIndex],
                     (size_t)(nOldSize - nIndex) * sizeof(void*));
    }
    for (int i = 0; i < nCount; ++i)
        m_pData[nIndex + i] = newElement;
}

void CPtrArray::InsertAt(int nStartIndex, CPtrArray* pNewArray)
{
    if (!pNewArray || pNewArray->GetSize() <= 0 || nStartIndex < 0)
        return;
    // Opening the gap would otherwise shift the very items being read and change the source's
    // size.
    if (pNewArray == this)
    {
        // Inserting an array into itself works on a copy of its items.
        CPtrArray copy;
        copy.Copy(*this);
        InsertAt(nStartIndex, &copy);
        return;
    }
    // Opens the whole gap in one move, filled with the first item; the loop then writes the real
    // ones.
    InsertAt(nStartIndex, pNewArray->GetAt(0), pNewArray->GetSize());
    for (int i = 0; i < pNewArray->GetSize(); i++)
        SetAt(nStartIndex + i, pNewArray->GetAt(i));
}

void CPtrArray::RemoveAt(int nIndex, int nCount)
{
    // Out-of-range requests are cut to the elements that exist.
    if (nIndex < 0 || nCount <= 0 || nIndex >= m_nSize)
        return;
    // Removing 5 items at index 2 of 4 is cut to 2, and nothing is left to move.
    if (nCount > m_nSize - nIndex)
        nCount = m_nSize - nIndex;
    int nMoveCount = m_nSize - (nIndex + nCount);
    if (nMoveCount)
        std::memmove(&m_pData[nIndex], &m_pData[nIndex + nCount],
                     (size_t)nMoveCount * sizeof(void*));
    // The block keeps its size; FreeExtra or SetSize(0) gives the memory back.
    m_nSize -= nCount;
}
