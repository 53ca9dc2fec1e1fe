/*
 * Checks a string class that stores short texts inside the object and moves to a heap buffer once
 * a text no longer fits. The reported size counts characters without the terminator, so an inline
 * buffer of N bytes reports N - 1. Once there is a heap buffer it is kept for shorter texts, and
 * the tests follow this through the public heap pointer.
 */
#include <gtest/gtest.h>

#include <string>

#include "lib/VekStd/VekInfiniString.h"

namespace
{

// Tests both sides of the limit: N - 1 characters stay inline with a null heap pointer, and N
// characters move to a heap buffer of exactly that capacity.
template <typename T, unsigned N>
void CheckSize()
{
    static_assert(sizeof(T::m_szBuffer) == N, "inline buffer size");
    T* s = new T; // the large sizes do not belong on the stack
    EXPECT_EQ(s->GetBufferSize(), N - 1) << N;
    std::string fit(N - 1, 'a');
    s->Set(fit.c_str());
    EXPECT_EQ(s->m_pHeap, nullptr) << N;
    EXPECT_EQ(s->Get(), fit);
    std::string over(N, 'b');
    s->Set(over.c_str());
    EXPECT_NE(s->m_pHeap, nullptr) << N;
    EXPECT_EQ(s->GetBufferSize(), N) << N;
    EXPECT_EQ(s->Get(), over);
    delete s;
}

} // namespace

TEST(VekInfiniString, EverySizeHoldsNMinusOneInline)
{
    CheckSize<CVekInfiniString16, 16>();
    CheckSize<CVekInfiniString32, 32>();
    CheckSize<CVekInfiniString64, 64>();
    CheckSize<CVekInfiniString128, 128>();
    CheckSize<CVekInfiniString256, 256>();
    CheckSize<CVekInfiniString1024, 1024>();
    CheckSize<CVekInfiniString16384, 16384>();
    // The largest size is 65535 and not a power of two, so it holds 65534 characters inline.
    CheckSize<CVekInfiniString65535, 65535>();
}

TEST(VekInfiniString, GrowsExactlyAndKeepsTheHeapBuffer)
{
    CVekInfiniString32 s;
    EXPECT_STREQ(s.Get(), "");
    s.Set(std::string(31, 'x').c_str());
    EXPECT_EQ(s.m_pHeap, nullptr);
    EXPECT_EQ(s.GetBufferSize(), 31u);
    s.Set(std::string(32, 'y').c_str());
    EXPECT_EQ(s.GetBufferSize(), 32u);
    char* pHeap = s.m_pHeap;
    ASSERT_NE(pHeap, nullptr);
    s.Set("short");
    EXPECT_EQ(s.m_pHeap, pHeap);
    EXPECT_EQ(s.GetBufferSize(), 32u);
    EXPECT_STREQ(s.Get(), "short");
    // A null text acts as an empty one and does not give up the heap buffer.
    s.Set(nullptr);
    EXPECT_STREQ(s.Get(), "");
    EXPECT_EQ(s.m_pHeap, pHeap);

    // EnsureBufferSize keeps the text and never shrinks.
    s.Set("keep");
    EXPECT_EQ(s.EnsureBufferSize(100), 100u);
    EXPECT_STREQ(s.Get(), "keep");
    // A request below the present capacity changes nothing and returns the capacity there is, 100.
    EXPECT_EQ(s.EnsureBufferSize(50), 100u);
}

TEST(VekInfiniString, Constructors)
{
    // A number asks for capacity and leaves the text empty. 15 characters and the terminator just
    // fill the 16 inline bytes, while 40 need the heap.
    CVekInfiniString16 a(15u);
    EXPECT_EQ(a.m_pHeap, nullptr);
    EXPECT_EQ(a.GetBufferSize(), 15u);
    CVekInfiniString16 b(40u);
    EXPECT_NE(b.m_pHeap, nullptr);
    EXPECT_EQ(b.GetBufferSize(), 40u);
    EXPECT_STREQ(b.Get(), "");
    CVekInfiniString16 c("a text of 21 letters.");
    EXPECT_EQ(c.GetBufferSize(), 21u);
    EXPECT_STREQ(c.Get(), "a text of 21 letters.");
    CVekInfiniString16 d(static_cast<const char*>(nullptr));
    EXPECT_STREQ(d.Get(), "");
    // Writing through GetNoConst after making room.
    d.EnsureBufferSize(20);
    // The text has exactly 20 characters; the terminator fits because the capacity does not
    // include it.
    std::strcpy(d.GetNoConst(), "twenty characters!!!");
    EXPECT_STREQ(d.Get(), "twenty characters!!!");
}
