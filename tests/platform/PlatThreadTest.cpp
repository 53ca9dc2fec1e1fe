/*
 * Checks thread identity, locking and semaphores in plat by starting real threads and joining them
 * before their results are read. Timeouts are kept at 0 or 1 ms.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/PlatThread.h"

TEST(PlatThread, MainThreadAndIds)
{
    EXPECT_TRUE(plat::IsMainThread());
    uint32_t mainId = plat::CurrentThreadId();
    EXPECT_EQ(mainId, plat::CurrentThreadId());
    // Starts as the wrong answer, so a worker that never ran fails the check below.
    std::atomic<bool> workerIsMain{true};
    std::atomic<uint32_t> workerId{0};
    plat::Thread t;
    ASSERT_TRUE(t.Start(
        [&]
        {
            workerIsMain = plat::IsMainThread();
            workerId = plat::CurrentThreadId();
        }));
    EXPECT_FALSE(t.Start([] {})); // already started
    t.Join();
    EXPECT_FALSE(workerIsMain.load());
    EXPECT_NE(workerId.load(), mainId);
    EXPECT_FALSE(t.IsRunning());
}

TEST(PlatThread, CriticalRegionIsRecursiveAndExclusive)
{
    plat::CriticalRegion region;
    // A plain long on purpose: only the region keeps the two threads from losing increments, and 2
    // x 20000 must give exactly 40000.
    long counter = 0;
    auto work = [&]
    {
        for (int i = 0; i < 20000; i++)
        {
            plat::CriticalLock outer(region);
            plat::CriticalLock inner(region); // recursive entry
            counter++;
        }
    };
    plat::Thread a, b;
    ASSERT_TRUE(a.Start(work));
    ASSERT_TRUE(b.Start(work));
    a.Join();
    b.Join();
    EXPECT_EQ(counter, 40000);

    plat::EnterGlobalCritical();
    plat::EnterGlobalCritical();
    plat::LeaveGlobalCritical();
    plat::LeaveGlobalCritical();
}

TEST(PlatThread, SemaphoreWaitAndTimeout)
{
    plat::Semaphore sem;
    EXPECT_FALSE(sem.Wait(1));
    plat::Thread t;
    ASSERT_TRUE(t.Start([&] { sem.Signal(); }));
    EXPECT_TRUE(sem.Wait());
    t.Join();
    // A starting count of 2 lets two waits through without a signal; the third finds 0 and fails
    // at once.
    plat::Semaphore two(2);
    EXPECT_TRUE(two.Wait(0));
    EXPECT_TRUE(two.Wait(0));
    EXPECT_FALSE(two.Wait(0));
}
