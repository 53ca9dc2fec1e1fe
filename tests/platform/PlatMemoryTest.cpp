#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "platform/PlatMemory.h"

namespace
{

bool AllZero(const uint8_t* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

} // namespace

// Blocks below, at and past a page and a huge page: zeroed, writable to their
// last byte, and given back whole when replaced or dropped.
TEST(PlatMemory, PageBuffersAreZeroedAndWholeAtEverySize)
{
    const size_t kSizes[] = {1, 4095, 4096, 65536 + 3, 2u << 20, (2u << 20) + 1, (3u << 20) + 5};
    plat::PageBuffer buffer;
    for (size_t bytes : kSizes)
    {
        SCOPED_TRACE(bytes);
        ASSERT_TRUE(buffer.Reset(bytes));
        ASSERT_NE(buffer.data(), nullptr);
        EXPECT_EQ(buffer.size(), bytes);
        EXPECT_TRUE(AllZero(buffer.data(), bytes));
        buffer[0] = 1;
        buffer[bytes - 1] = 2;
        EXPECT_EQ(buffer.data()[bytes - 1], 2);
    }
    EXPECT_TRUE(buffer.Reset(0));
    EXPECT_EQ(buffer.data(), nullptr);
    EXPECT_EQ(buffer.size(), 0u);
}

TEST(PlatMemory, PageBuffersSwapTheirBlocks)
{
    plat::PageBuffer a, b;
    ASSERT_TRUE(a.Reset(3u << 20));
    a[5] = 7;
    const uint8_t* block = a.data();
    a.swap(b);
    EXPECT_EQ(a.data(), nullptr);
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(b.data(), block);
    EXPECT_EQ(b.size(), 3u << 20);
    EXPECT_EQ(b[5], 7);
}

// Raw blocks too: a large one is usable to its end and freed by its size.
TEST(PlatMemory, LargeRawBlocksAreUsableToTheirEnd)
{
    for (size_t bytes : {size_t(2u << 20) - 1, size_t(5u << 20) + 123})
    {
        uint8_t* p = static_cast<uint8_t*>(plat::AllocPages(bytes));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(AllZero(p + bytes - 4096, 4096));
        p[0] = p[bytes - 1] = 9;
        plat::FreePages(p, bytes);
    }
    EXPECT_EQ(plat::AllocPages(0), nullptr);
}
