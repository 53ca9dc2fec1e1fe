// Memory the allocator does not hand out.
#pragma once

#include <cstddef>

namespace plat
{

// Zeroed memory in whole pages of its own, given back to the system when
// freed (it leaves no gap among the allocator's small blocks); null when there
// is none. FreePages takes the size AllocPages was given.
void* AllocPages(size_t bytes);
void FreePages(void* p, size_t bytes);
// Makes the whole pages inside [p, p + bytes) present and writable in one
// call, for memory about to be filled (one fault per page otherwise).
void PrefaultPages(void* p, size_t bytes);
// Hands the memory freed so far back to the system (the allocator otherwise
// keeps it for the process's later use).
void ReleaseFreedMemory();

} // namespace plat
