/*
 * Keeps private copies of texts in an intrusive list and searches them one by one. AllocAndInsert
 * creates the element with new and its text with malloc, and Delete releases each with the
 * matching call. It inserts at the head, so among equal texts added this way a search meets the
 * latest first. The ownership flags decide what Delete frees, and the element flag also whether
 * the destructor empties the list.
 */
#include "lib/VekStd/VekStringList.h"

#include <cstdlib>
#include <cstring>
#include <new>

static int AsciiLower(int c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

static bool EqualIgnoreCase(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        int ca = AsciiLower((unsigned char)*a);
        int cb = AsciiLower((unsigned char)*b);
        if (ca != cb)
            return false;
        if (!ca)
            return true;
    }
}

CVekStringList::CVekStringList() : m_bOwnElements(true), m_bOwnStrings(true) {}

CVekStringList::CVekStringList(bool bOwnElements)
    : m_bOwnElements(bOwnElements), m_bOwnStrings(true)
{
}

CVekStringList::~CVekStringList()
{
    if (!m_bOwnElements)
        return;
    // Delete unlinks the head, so GetFirst moves on until the list is empty.
    while (CVekStringListElem* p = GetFirst())
        Delete(p);
}

bool CVekStringList::AllocAndInsert(const char* pText)
{
    if (!pText)
        return false;
    CVekStringListElem* pElem = new (std::nothrow) CVekStringListElem;
    if (!pElem)
        return false;
    size_t n = std::strlen(pText);
    pElem->m_pString = static_cast<char*>(std::malloc(n + 1));
    if (!pElem->m_pString)
    {
        delete pElem;
        return false;
    }
    std::memcpy(pElem->m_pString, pText, n + 1);
    m_List.InsertFirst(pElem);
    return true;
}

CVekStringListElem* CVekStringList::Find(const char* pText) const
{
    if (!pText)
        return nullptr;
    for (CVekStringListElem* p = GetFirst(); p; p = p->Next())
        if (p->m_pString && std::strcmp(p->m_pString, pText) == 0)
            return p;
    return nullptr;
}

CVekStringListElem* CVekStringList::FindIgnoreCase(const char* pText) const
{
    if (!pText)
        return nullptr;
    for (CVekStringListElem* p = GetFirst(); p; p = p->Next())
        if (p->m_pString && EqualIgnoreCase(p->m_pString, pText))
            return p;
    return nullptr;
}

void CVekStringList::Delete(CVekStringListElem* pElem)
{
    if (!pElem)
        return;
    // Must come before delete, because unlinking needs the element's links.
    m_List.Delete(pElem);
    if (m_bOwnStrings && pElem->m_pString)
    {
        std::free(pElem->m_pString);
        // An element the list does not own lives on, and must not keep a pointer to freed text.
        pElem->m_pString = nullptr;
    }
    if (m_bOwnElements)
        delete pElem;
}
