/*
 * Keeps the process-wide thread facts and implements the thread and semaphore classes. The main
 * thread's id is taken during static initialization and guarded by a mutex, since SetMainThread
 * may replace it later. A Thread shares a flag with its running body, so its state can be asked
 * without joining.
 */
#include "platform/PlatThread.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <system_error>

#include "platform/PlatEnv.h"

namespace plat
{

namespace
{

std::mutex s_mainLock;
std::thread::id s_mainThread = std::this_thread::get_id();

std::recursive_mutex& GlobalRegion()
{
    // Built on first use, so static initializers in other files can already enter the region.
    static std::recursive_mutex s_region;
    return s_region;
}

} // namespace

bool IsMainThread()
{
    std::lock_guard<std::mutex> guard(s_mainLock);
    return std::this_thread::get_id() == s_mainThread;
}

void SetMainThread()
{
    std::lock_guard<std::mutex> guard(s_mainLock);
    s_mainThread = std::this_thread::get_id();
}

uint32_t CurrentThreadId()
{
    static std::atomic<uint32_t> s_next{1};
    // A thread takes its number at its first call and keeps it; numbers of ended threads are not
    // given out again.
    thread_local uint32_t t_id = s_next.fetch_add(1);
    return t_id;
}

int UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // The mask counts just the permitted processors: 4 allowed out of 16 gives 4. The fallback may
    // report 0, hence the lower bound.
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

int WorkerThreads()
{
    long n = 0;
    if (EnvInt("TV_WORKER_THREADS", std::getenv("TV_WORKER_THREADS"), 0, 16, &n))
        return (int)n;
    // On a single core this is 0, so callers must manage without workers.
    return UsableCores() - 1;
}

void EnterGlobalCritical()
{
    GlobalRegion().lock();
}

void LeaveGlobalCritical()
{
    GlobalRegion().unlock();
}

bool Thread::Start(std::function<void()> body)
{
    // A finished thread stays joinable until Join, so Join must come before a second Start.
    if (m_thread.joinable() || !body)
        return false;
    // Set before the thread exists, so IsRunning is true as soon as Start returns unless the body
    // has already ended. The body holds its own reference to the flag.
    auto running = std::make_shared<std::atomic<bool>>(true);
    try
    {
        m_thread = std::thread(
            [running, body]()
            {
                body();
                running->store(false);
            });
    }
    catch (const std::system_error&)
    {
        return false;
    }
    m_running = running;
    return true;
}

void Thread::Join()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

bool Thread::IsRunning() const
{
    return m_running && m_running->load();
}

void Semaphore::Signal()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_count++;
    }
    m_cond.notify_one();
}

bool Semaphore::Wait(uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_mutex);
    // The predicate absorbs spurious wakeups, and a timeout of 0 still takes a count that is
    // already there.
    if (timeoutMs == PLAT_WAIT_FOREVER)
        m_cond.wait(guard, [this] { return m_count > 0; });
    else if (!m_cond.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                              [this] { return m_count > 0; }))
        return false;
    m_count--;
    return true;
}

} // namespace plat
