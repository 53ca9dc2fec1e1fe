// Decoding archive items ahead on worker threads while the main thread loads
// a folder tree (pictures, sounds). The main thread alone reads the archive,
// makes the surfaces or buffers and runs the progress calls; the workers only
// turn bytes into what those are made from.
// An item that is not planned, cannot be read or fails to decode is given
// back as null, and the caller then loads it itself as it always has, so
// results, failures and their order do not depend on the workers.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class CRezItm;
namespace plat
{
class Thread;
}

template <class T>
class CDecodeAhead
{
public:
    // Any thread: an item's bytes made into its result; null when they fail.
    // The item is only a key there (the archive is the main thread's).
    typedef std::function<std::unique_ptr<T>(CRezItm* item, const unsigned char* data, size_t size)>
        Decoder;

    // The items in the order they will be asked for; `workers` threads (at
    // least 1) decode at most a few items beyond the one last asked for.
    CDecodeAhead(const std::vector<CRezItm*>& items, int workers, Decoder decode);
    ~CDecodeAhead();
    CDecodeAhead(const CDecodeAhead&) = delete;
    CDecodeAhead& operator=(const CDecodeAhead&) = delete;

    // Main thread: the decoded result of a planned item, waiting for it when
    // a worker is still on it; null otherwise. Each item is given once.
    std::unique_ptr<T> Take(CRezItm* item);

    // Worker threads to use on this machine: one fewer than the usable
    // processors, none on a single one (or when TV_WORKER_THREADS=0).
    static int DefaultWorkers();

private:
    enum State
    {
        UNREAD,   // bytes not read yet
        READY,    // bytes read, waiting for a worker
        BUSY,     // a thread is decoding it
        DONE,     // decoded (result set) or failed (null)
        UNUSABLE, // unreadable, given out or passed over
    };
    struct Job
    {
        CRezItm* item = nullptr;
        std::vector<unsigned char> bytes;
        std::unique_ptr<T> result;
        State state = UNREAD;
    };

    void Feed();
    void Work();
    void Decode(Job& job) const;

    std::vector<Job> m_Jobs;
    std::unordered_map<CRezItm*, size_t> m_Index;
    size_t m_nWindow;
    Decoder m_Decode;
    // Under m_Lock: every job's state, and the three positions below.
    std::mutex m_Lock;
    std::condition_variable m_WorkReady;
    std::condition_variable m_Done;
    size_t m_nFed = 0;   // jobs before this have left UNREAD
    size_t m_nNext = 0;  // the next job a worker looks at
    size_t m_nAsked = 0; // one past the last job asked for
    bool m_bStop = false;
    std::vector<std::unique_ptr<plat::Thread>> m_Threads;
};

struct DirectSurfDecodedPng;
struct DecodedSound;
typedef CDecodeAhead<DirectSurfDecodedPng> CImagePrefetch;
typedef CDecodeAhead<DecodedSound> CSoundPrefetch;
