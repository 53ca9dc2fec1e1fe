// Threads and critical regions over the standard library.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace plat
{

// The main thread is the one that loaded the program (or the last caller of
// SetMainThread).
bool IsMainThread();
void SetMainThread();
uint32_t CurrentThreadId();
// The processors this process may run on (at least 1).
int UsableCores();
// Worker threads for work spread beside the main thread: TV_WORKER_THREADS
// when set (0 to 16), else one fewer than UsableCores.
int WorkerThreads();

// A recursive critical region.
class CriticalRegion
{
public:
    void Enter() { m_mutex.lock(); }
    void Leave() { m_mutex.unlock(); }
    bool TryEnter() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};

class CriticalLock
{
public:
    explicit CriticalLock(CriticalRegion& region) : m_region(region) { m_region.Enter(); }
    ~CriticalLock() { m_region.Leave(); }
    CriticalLock(const CriticalLock&) = delete;
    CriticalLock& operator=(const CriticalLock&) = delete;

private:
    CriticalRegion& m_region;
};

// The one program-wide critical region (recursive).
void EnterGlobalCritical();
void LeaveGlobalCritical();

// A worker thread. The destructor joins it.
class Thread
{
public:
    Thread() = default;
    ~Thread() { Join(); }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False when already started or the thread could not be made.
    bool Start(std::function<void()> body);
    void Join();
    bool IsStarted() const { return m_thread.joinable(); }
    bool IsRunning() const;

private:
    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_running;
};

#define PLAT_WAIT_FOREVER 0xFFFFFFFFu

// A counting semaphore.
class Semaphore
{
public:
    explicit Semaphore(uint32_t initial = 0) : m_count(initial) {}
    void Signal();
    // True when taken before timeoutMs (PLAT_WAIT_FOREVER waits without end).
    bool Wait(uint32_t timeoutMs = PLAT_WAIT_FOREVER);

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    uint32_t m_count;
};

} // namespace plat
