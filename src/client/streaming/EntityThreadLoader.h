#pragma once
// An entity loader: one thread that runs the Load of the requests handed to it, the lower load
// type first and, within one type, the older request first. It keeps plain pointers and never
// touches a request after its Load has returned (the world deletes it inside that call).
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

class CEntityLoadNotifyTarget;

class CEntityThreadLoader
{
public:
    CEntityThreadLoader() = default;
    ~CEntityThreadLoader();
    CEntityThreadLoader(const CEntityThreadLoader&) = delete;
    CEntityThreadLoader& operator=(const CEntityThreadLoader&) = delete;

    // Starts the thread when none runs and queues the request; always accepts.
    bool AddRequest(CEntityLoadNotifyTarget* target, uint32_t requestTime);
    // Empties the queue (the requests stay with the world) and waits for the thread's end.
    void Quit();
    // Requests queued and not yet started.
    size_t GetQueuedCount() const;
    bool IsRunning() const { return m_thread.joinable(); }

private:
    struct SRequest
    {
        CEntityLoadNotifyTarget* target;
        int32_t loadType;
        uint32_t requestTime;
        uint64_t serial; // arrival order for requests of the same type and time
    };
    struct SRequestLater
    {
        bool operator()(const SRequest& a, const SRequest& b) const;
    };
    void Run();

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::priority_queue<SRequest, std::vector<SRequest>, SRequestLater> m_requests;
    uint64_t m_nextSerial = 0;
    bool m_bQuit = false;
    std::thread m_thread;
};
