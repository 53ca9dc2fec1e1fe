// Roots of the look-alike containers: the empty object base, the list position
// handle and the memory blocks that map associations and list nodes are carved from.
#pragma once

#include <cstddef>

// Empty base of every container and of the engine's objects.
class CObject
{
public:
    CObject() {}
};

// A list or map position: the address of a node, or NULL.
struct __POSITION
{
};
typedef __POSITION* POSITION;

// The start marker of a map walk.
#define BEFORE_START_POSITION ((POSITION)-1L)

// One memory block: the link to the next block, followed by its element storage.
struct CPlex
{
    CPlex* pNext;

    void* data() { return this + 1; }

    // Allocates a block of count elements of elementSize bytes, puts it in front of
    // the chain at head (head is updated) and returns it.
    static CPlex* Create(CPlex*& head, size_t count, size_t elementSize);

    // Frees this block and every block after it.
    void FreeDataChain();
};

// The storage size for growing past nMaxSize to nNewSize: nGrowBy more slots, or
// when it is 0 an eighth of nSize kept between 4 and 1024, and never less than
// nNewSize.
inline int MfcGrownMaxSize(int nSize, int nMaxSize, int nGrowBy, int nNewSize)
{
    int nGrow = nGrowBy;
    if (nGrow == 0)
    {
        nGrow = nSize / 8;
        nGrow = nGrow < 4 ? 4 : (nGrow > 1024 ? 1024 : nGrow);
    }
    int nNewMax = nMaxSize + nGrow;
    return nNewSize > nNewMax ? nNewSize : nNewMax;
}
