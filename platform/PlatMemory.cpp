#include "platform/PlatMemory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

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

const size_t kHugePage = 2u << 20;

void* AllocPages(size_t bytes)
{
    bytes = WholePages(bytes);
    if (bytes == 0)
        return nullptr;
    const size_t span =
        bytes < kHugePage || bytes > SIZE_MAX - kHugePage ? bytes : bytes + kHugePage;
    void* p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    if (span == bytes)
        return p;
    // A large block starts on a huge page's edge, so that the kernel may give
    // it whole huge pages: one fault for 2 MiB instead of 512. The spare ends
    // go back at once.
    const uintptr_t begin = (uintptr_t)p, start = (begin + kHugePage - 1) & ~(kHugePage - 1);
    if (start > begin)
        munmap(p, start - begin);
    if (begin + span > start + bytes)
        munmap((void*)(start + bytes), begin + span - (start + bytes));
#ifdef MADV_HUGEPAGE
    madvise((void*)start, bytes, MADV_HUGEPAGE);
#endif
    return (void*)start;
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

bool PageBuffer::Reset(size_t bytes)
{
    FreePages(m_pBytes, m_nBytes);
    m_pBytes = bytes ? (uint8_t*)AllocPages(bytes) : nullptr;
    m_nBytes = m_pBytes ? bytes : 0;
    return m_pBytes || !bytes;
}

void PageBuffer::swap(PageBuffer& other) noexcept
{
    std::swap(m_pBytes, other.m_pBytes);
    std::swap(m_nBytes, other.m_nBytes);
}

} // namespace plat
