#include "client/streaming/EntityThreadLoader.h"

#include "client/streaming/EntityLoadNotifyTarget.h"

CEntityThreadLoader::~CEntityThreadLoader()
{
    Quit();
}

bool CEntityThreadLoader::SRequestLater::operator()(const SRequest& a, const SRequest& b) const
{
    if (a.loadType != b.loadType)
        return a.loadType > b.loadType;
    // Older first; request times are ticks of the wrapping millisecond clock.
    const int32_t age = static_cast<int32_t>(a.requestTime - b.requestTime);
    if (age != 0)
        return age > 0;
    return a.serial > b.serial;
}

bool CEntityThreadLoader::AddRequest(CEntityLoadNotifyTarget* target, uint32_t requestTime)
{
    if (!target)
        return true;
    std::lock_guard<std::mutex> guard(m_lock);
    m_requests.push({target, target->GetLoadType(), requestTime, m_nextSerial++});
    if (!m_thread.joinable())
    {
        m_bQuit = false;
        m_thread = std::thread(&CEntityThreadLoader::Run, this);
    }
    m_wake.notify_one();
    return true;
}

void CEntityThreadLoader::Quit()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bQuit = true;
        m_requests = decltype(m_requests)();
        m_wake.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> guard(m_lock);
    m_bQuit = false;
}

size_t CEntityThreadLoader::GetQueuedCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests.size();
}

void CEntityThreadLoader::Run()
{
    for (;;)
    {
        CEntityLoadNotifyTarget* target = nullptr;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_wake.wait(guard, [this] { return m_bQuit || !m_requests.empty(); });
            if (m_bQuit)
                return;
            target = m_requests.top().target;
            m_requests.pop();
        }
        // The request may be deleted once Load returns.
        target->Load(nullptr);
    }
}
