// CPtrArray: growable array of pointers. Indexes are not checked: 0 <= i < size is
// the caller's duty. The array never touches what its items point to.
#pragma once

#include "MacUtils/Mfc/Object.h"

// Holds pointers in one contiguous block that the array owns and frees, while the inline accessors
// read and write slots directly. Methods that add items can move the block, so references from
// ElementAt or operator[] and pointers from GetData must be fetched again afterwards.
class CPtrArray : public CObject
{
public:
    CPtrArray();
    ~CPtrArray();

    int GetSize() const { return m_nSize; }
    // -1 for an empty array.
    int GetUpperBound() const { return m_nSize - 1; }
    void SetSize(int nNewSize, int nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0); }

    void* GetAt(int nIndex) const { return m_pData[nIndex]; }
    void SetAt(int nIndex, void* newElement) { m_pData[nIndex] = newElement; }
    void*& ElementAt(int nIndex) { return m_pData[nIndex]; }
    void* operator[](int nIndex) const { return m_pData[nIndex]; }
    void*& operator[](int nIndex) { return m_pData[nIndex]; }
    const void** GetData() const { return const_cast<const void**>(m_pData); }
    void** GetData() { return m_pData; }

    void SetAtGrow(int nIndex, void* newElement);
    int Add(void* newElement);
    int Append(const CPtrArray& src);
    void Copy(const CPtrArray& src);

    void InsertAt(int nIndex, void* newElement, int nCount = 1);
    void InsertAt(int nStartIndex, CPtrArray* pNewArray);
    void RemoveAt(int nIndex, int nCount = 1);

protected:
    void** m_pData;
    int m_nSize;
    // Slots allocated, never below m_nSize.
    int m_nMaxSize;
    int m_nGrowBy;

private:
    // Copying is barred because two arrays sharing m_pData would both free it.
    CPtrArray(const CPtrArray&) = delete;
    CPtrArray& operator=(const CPtrArray&) = delete;
};
