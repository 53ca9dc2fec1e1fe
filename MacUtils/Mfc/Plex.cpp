#include "MacUtils/Mfc/Object.h"

#include <cstdlib>

// The element storage starts right behind the link, which keeps pointer alignment:
// enough for the associations and nodes carved from it.
static_assert(sizeof(CPlex) % alignof(void*) == 0, "block header keeps pointer alignment");

CPlex* CPlex::Create(CPlex*& head, size_t count, size_t elementSize)
{
    CPlex* p = static_cast<CPlex*>(std::malloc(sizeof(CPlex) + count * elementSize));
    if (!p)
        std::abort(); // memory exhaustion is not handled
    p->pNext = head;
    head = p;
    return p;
}

void CPlex::FreeDataChain()
{
    CPlex* p = this;
    while (p)
    {
        CPlex* pNext = p->pNext;
        std::free(p);
        p = pNext;
    }
}
