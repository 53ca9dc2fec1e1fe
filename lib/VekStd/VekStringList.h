// A list of heap-copied texts with exact and case-insensitive search.
#pragma once

#include "lib/VekStd/VekBaseList.h"

class CVekStringListElem : public CVekBaseListElem
{
public:
    CVekStringListElem() : m_pString(nullptr) {}

    CVekStringListElem* Next() const { return static_cast<CVekStringListElem*>(m_pNext); }
    const char* GetString() const { return m_pString; }

    char* m_pString;
};

class CVekStringList
{
public:
    // Owns its elements and their texts.
    CVekStringList();
    // Owns its elements when bOwnElements; always owns the texts of elements it frees.
    explicit CVekStringList(bool bOwnElements);
    ~CVekStringList();

    CVekStringList(const CVekStringList&) = delete;
    CVekStringList& operator=(const CVekStringList&) = delete;

    CVekStringListElem* GetFirst() const
    {
        return static_cast<CVekStringListElem*>(m_List.GetFirst());
    }

    // Copies the text and inserts it at the head; false for NULL or no memory.
    bool AllocAndInsert(const char* pText);
    CVekStringListElem* Find(const char* pText) const;
    CVekStringListElem* FindIgnoreCase(const char* pText) const;
    void Delete(CVekStringListElem* pElem);

    CVekBaseList m_List;
    bool m_bOwnElements;
    bool m_bOwnStrings;
};
