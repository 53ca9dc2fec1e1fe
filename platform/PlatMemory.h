// Memory the allocator does not hand out.
#pragma once

#include <cstddef>
#include <cstdint>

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

// A block from AllocPages that gives itself back.
class PageBuffer
{
public:
    PageBuffer() = default;
    ~PageBuffer() { FreePages(m_pBytes, m_nBytes); }
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    // Replaces the block with a zeroed one of `bytes`; false, and empty, when
    // there is no memory.
    bool Reset(size_t bytes);
    void swap(PageBuffer& other) noexcept;

    uint8_t* data() { return m_pBytes; }
    const uint8_t* data() const { return m_pBytes; }
    size_t size() const { return m_nBytes; }
    uint8_t& operator[](size_t i) { return m_pBytes[i]; }

private:
    uint8_t* m_pBytes = nullptr;
    size_t m_nBytes = 0;
};

} // namespace plat
