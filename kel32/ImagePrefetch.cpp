#include "kel32/ImagePrefetch.h"

#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/PlatThread.h"
#include "platform/imagekit/VekPicture.h"

#include <algorithm>
#include <new>

namespace
{

// Items decoded ahead per worker: enough to keep each busy while the main
// thread makes surfaces, few enough that waiting pictures stay small.
const size_t kAheadPerWorker = 3;

} // namespace

CImagePrefetch::CImagePrefetch(const std::vector<CRezItm*>& items, int workers,
                               const DirectSurfPngForm& form)
    : m_Jobs(items.size()), m_nWindow(kAheadPerWorker * (size_t)std::max(workers, 1)), m_Form(form)
{
    for (size_t i = 0; i < items.size(); ++i)
    {
        m_Jobs[i].item = items[i];
        m_Index.emplace(items[i], i);
    }
    Feed();
    for (int i = 0; i < std::max(workers, 1); ++i)
    {
        auto thread = std::make_unique<plat::Thread>();
        if (thread->Start([this] { Work(); }))
            m_Threads.push_back(std::move(thread));
    }
}

CImagePrefetch::~CImagePrefetch()
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_bStop = true;
    }
    m_WorkReady.notify_all();
    m_Threads.clear(); // joins
}

int CImagePrefetch::DefaultWorkers()
{
    return std::min(plat::WorkerThreads(), 16);
}

void CImagePrefetch::Decode(Job& job) const
{
    auto picture = std::unique_ptr<DirectSurfDecodedPng>(new (std::nothrow) DirectSurfDecodedPng);
    if (picture && DirectSurf_DecodePngFor(job.bytes.data(), job.bytes.size(), m_Form, *picture))
    {
        picture->bytes = std::move(job.bytes);
        job.picture = std::move(picture);
    }
    job.bytes = std::vector<unsigned char>();
}

// Main thread: reads the bytes of the jobs up to the window past the last
// one asked for. Only the main thread touches the archive; a job's bytes are
// written while it is UNREAD, which no worker looks at.
void CImagePrefetch::Feed()
{
    const size_t end = std::min(m_Jobs.size(), m_nAsked + m_nWindow);
    for (size_t i = m_nFed; i < end; ++i)
    {
        Job& job = m_Jobs[i];
        uint32_t size = job.item->GetSize();
        // Jobs before the one last asked for were passed over: not read.
        bool ok = size > 0 && i + 1 >= m_nAsked;
        if (ok)
        {
            job.bytes.resize(size);
            ok = job.item->Get(job.bytes.data(), 0, size);
        }
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            job.state = ok ? READY : UNUSABLE;
            m_nFed = i + 1;
        }
        if (!ok)
            job.bytes = std::vector<unsigned char>();
        m_WorkReady.notify_one();
    }
}

void CImagePrefetch::Work()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;)
    {
        m_WorkReady.wait(lock, [this] { return m_bStop || m_nNext < m_nFed; });
        if (m_bStop)
            return;
        Job& job = m_Jobs[m_nNext++];
        if (job.state != READY)
            continue;
        job.state = BUSY;
        lock.unlock();
        Decode(job);
        lock.lock();
        job.state = DONE;
        m_Done.notify_all();
    }
}

std::unique_ptr<DirectSurfDecodedPng> CImagePrefetch::Take(CRezItm* item)
{
    auto found = m_Index.find(item);
    if (found == m_Index.end())
        return nullptr;
    const size_t at = found->second;
    std::unique_lock<std::mutex> lock(m_Lock);
    // Jobs passed over are dropped (the workers skip those not started).
    for (size_t i = m_nAsked; i < std::min(at, m_nFed); ++i)
        if (m_Jobs[i].state == READY || m_Jobs[i].state == DONE)
        {
            m_Jobs[i].state = UNUSABLE;
            m_Jobs[i].bytes = std::vector<unsigned char>();
            m_Jobs[i].picture.reset();
        }
    m_nAsked = std::max(m_nAsked, at + 1);
    lock.unlock();
    Feed();
    lock.lock();
    Job& job = m_Jobs[at];
    if (job.state == READY)
    {
        // No worker has it yet: decode it here rather than wait.
        job.state = BUSY;
        lock.unlock();
        Decode(job);
        lock.lock();
        job.state = DONE;
    }
    m_Done.wait(lock, [&job] { return job.state != BUSY; });
    if (job.state != DONE)
        return nullptr;
    job.state = UNUSABLE;
    return std::move(job.picture);
}
