// CArray<TYPE, ARG_TYPE>: growable array of elements of TYPE, passed in as ARG_TYPE.
// Slots 0 .. size-1 hold constructed elements; slots beyond hold nothing. When the
// storage moves, elements are moved with their own move or copy constructors, so
// non-trivial types such as CString stay sound.
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "MacUtils/Mfc/Object.h"

// Zero-fills the memory of nCount elements, then default-constructs each in place.
template <class TYPE>
inline void ConstructElements(TYPE* pElements, int nCount)
{
    if (nCount <= 0)
        return;
    std::memset(static_cast<void*>(pElements), 0, (size_t)nCount * sizeof(TYPE));
    for (; nCount--; pElements++)
        ::new (static_cast<void*>(pElements)) TYPE();
}

// Destroys nCount elements in place.
template <class TYPE>
inline void DestructElements(TYPE* pElements, int nCount)
{
    for (; nCount-- > 0; pElements++)
        pElements->~TYPE();
}

template <class TYPE, class ARG_TYPE>
class CArray : public CObject
{
public:
    CArray() : m_pData(nullptr), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
    ~CArray()
    {
        DestructElements(m_pData, m_nSize);
        std::free(static_cast<void*>(m_pData));
    }

    int GetSize() const { return m_nSize; }
    int GetUpperBound() const { return m_nSize - 1; }
    void RemoveAll() { SetSize(0, -1); }

    TYPE GetAt(int nIndex) const { return m_pData[nIndex]; }
    void SetAt(int nIndex, ARG_TYPE newElement) { m_pData[nIndex] = newElement; }
    TYPE& ElementAt(int nIndex) { return m_pData[nIndex]; }
    const TYPE& operator[](int nIndex) const { return m_pData[nIndex]; }
    TYPE& operator[](int nIndex) { return m_pData[nIndex]; }
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    // Resizes; a grow step other than -1 is kept first. Growing constructs the new
    // slots, shrinking destroys the removed ones, size 0 frees the storage.
    void SetSize(int nNewSize, int nGrowBy = -1)
    {
        if (nNewSize < 0)
            nNewSize = 0;
        if (nGrowBy != -1)
            m_nGrowBy = nGrowBy;

        if (nNewSize == 0)
        {
            DestructElements(m_pData, m_nSize);
            std::free(static_cast<void*>(m_pData));
            m_pData = nullptr;
            m_nSize = m_nMaxSize = 0;
        }
        else if (!m_pData)
        {
            m_pData = Allocate(nNewSize);
            ConstructElements(m_pData, nNewSize);
            m_nSize = m_nMaxSize = nNewSize;
        }
        else if (nNewSize <= m_nMaxSize)
        {
            if (nNewSize > m_nSize)
                ConstructElements(&m_pData[m_nSize], nNewSize - m_nSize);
            else if (m_nSize > nNewSize)
                DestructElements(&m_pData[nNewSize], m_nSize - nNewSize);
            m_nSize = nNewSize;
        }
        else
        {
            int nNewMax = MfcGrownMaxSize(m_nSize, m_nMaxSize, m_nGrowBy, nNewSize);
            TYPE* pNewData = Allocate(nNewMax);
            Relocate(pNewData, m_pData, m_nSize);
            ConstructElements(&pNewData[m_nSize], nNewSize - m_nSize);
            std::free(static_cast<void*>(m_pData));
            m_pData = pNewData;
            m_nSize = nNewSize;
            m_nMaxSize = nNewMax;
        }
    }

    // Shrinks the storage to exactly the size.
    void FreeExtra()
    {
        if (m_nSize == m_nMaxSize)
            return;
        TYPE* pNewData = nullptr;
        if (m_nSize != 0)
        {
            pNewData = Allocate(m_nSize);
            Relocate(pNewData, m_pData, m_nSize);
        }
        std::free(static_cast<void*>(m_pData));
        m_pData = pNewData;
        m_nMaxSize = m_nSize;
    }

    void SetAtGrow(int nIndex, ARG_TYPE newElement)
    {
        if (nIndex < 0)
            return;
        if (nIndex >= m_nSize)
        {
            TYPE value(newElement); // the argument may live in this array
            SetSize(nIndex + 1, -1);
            m_pData[nIndex] = std::move(value);
            return;
        }
        m_pData[nIndex] = newElement;
    }

    int Add(ARG_TYPE newElement)
    {
        int nIndex = m_nSize;
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }

    int Append(const CArray& src)
    {
        int nOldSize = m_nSize;
        int nSrcSize = src.m_nSize;
        SetSize(m_nSize + nSrcSize);
        for (int i = 0; i < nSrcSize; ++i)
            m_pData[nOldSize + i] = src.m_pData[i];
        return nOldSize;
    }

    void Copy(const CArray& src)
    {
        if (this == &src)
            return;
        SetSize(src.m_nSize);
        for (int i = 0; i < src.m_nSize; ++i)
            m_pData[i] = src.m_pData[i];
    }

    // Inserts nCount copies at nIndex, moving later elements up; an index at or
    // past the end grows the array to nIndex + nCount first.
    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1)
    {
        if (nIndex < 0 || nCount <= 0)
            return;
        TYPE value(newElement); // the argument may live in this array
        if (nIndex >= m_nSize)
        {
            SetSize(nIndex + nCount, -1);
        }
        else
        {
            int nOldSize = m_nSize;
            SetSize(m_nSize + nCount, -1);
            for (int i = nOldSize - 1; i >= nIndex; --i)
                m_pData[i + nCount] = std::move(m_pData[i]);
        }
        for (int i = 0; i < nCount; ++i)
            m_pData[nIndex + i] = value;
    }

    // Removes nCount elements from nIndex, moving later elements down; the storage stays.
    void RemoveAt(int nIndex, int nCount = 1)
    {
        if (nIndex < 0 || nCount <= 0 || nIndex >= m_nSize)
            return;
        if (nCount > m_nSize - nIndex)
            nCount = m_nSize - nIndex;
        for (int i = nIndex; i + nCount < m_nSize; ++i)
            m_pData[i] = std::move(m_pData[i + nCount]);
        DestructElements(&m_pData[m_nSize - nCount], nCount);
        m_nSize -= nCount;
    }

protected:
    TYPE* m_pData;
    int m_nSize;
    int m_nMaxSize;
    int m_nGrowBy;

    static TYPE* Allocate(int nCount)
    {
        void* p = std::malloc((size_t)nCount * sizeof(TYPE));
        if (!p)
            std::abort(); // memory exhaustion is not handled
        return static_cast<TYPE*>(p);
    }

    // Moves nCount constructed elements into raw storage and ends the old ones.
    static void Relocate(TYPE* pDest, TYPE* pSrc, int nCount)
    {
        for (int i = 0; i < nCount; ++i)
        {
            ::new (static_cast<void*>(pDest + i)) TYPE(std::move(pSrc[i]));
            pSrc[i].~TYPE();
        }
    }

private:
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;
};
