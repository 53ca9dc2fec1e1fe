#include "platform/PlatMemory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define TV_PAGES_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TV_PAGES_FROM_HEAP 1
#endif
#endif

namespace plat
{

// Under the address sanitizer the pages come from the heap, where it sees
// every overrun.
#ifdef TV_PAGES_FROM_HEAP
void* AllocPages(size_t bytes)
{
    return bytes ? std::calloc(bytes, 1) : nullptr;
}

void FreePages(void* p, size_t)
{
    std::free(p);
}
#else
size_t WholePages(size_t bytes)
{
    const size_t page = 4096;
    return bytes > SIZE_MAX - page ? 0 : (bytes + page - 1) & ~(page - 1);
}

void* AllocPages(size_t bytes)
{
    bytes = WholePages(bytes);
    if (bytes == 0)
        return nullptr;
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void FreePages(void* p, size_t bytes)
{
    bytes = WholePages(bytes);
    if (p && bytes)
        munmap(p, bytes);
}
#endif

void PrefaultPages(void* p, size_t bytes)
{
#if defined(MADV_POPULATE_WRITE) && !defined(TV_PAGES_FROM_HEAP)
    const uintptr_t page = 4096, begin = ((uintptr_t)p + page - 1) & ~(page - 1),
                    end = ((uintptr_t)p + bytes) & ~(page - 1);
    // Older kernels refuse the advice; the pages then fault in one by one.
    if (p && bytes <= UINTPTR_MAX - (uintptr_t)p && end > begin)
        madvise((void*)begin, end - begin, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)bytes;
#endif
}

void ReleaseFreedMemory()
{
    malloc_trim(0);
}

} // namespace plat
