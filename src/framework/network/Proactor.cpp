#include "framework/network/Proactor.h"

#include "framework/base/BaseRoutines.h"
#include "framework/base/Heap.h"
#include "framework/network/ProactorStream.h"
#include "framework/network/StreamPool.h"

#include <new>

namespace Network
{
bool CCompletionPort::Create(DWORD concurrentThreads)
{
    m_handle = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, concurrentThreads);
    return m_handle != nullptr;
}

bool CCompletionPort::Add(HANDLE handle, ULONG_PTR key)
{
    return m_handle && CreateIoCompletionPort(handle, m_handle, key, 0) == m_handle;
}

void CCompletionPort::Close()
{
    if (m_handle)
        CloseHandle(m_handle);
    m_handle = nullptr;
}

void CWorker::Init(CCompletionPort* ports)
{
    m_ports = ports;
    VERIFY(NULL != m_ports);
}

void CWorker::RequestStop()
{
    m_bStop = 1;
}

void CWorker::ThreadMain()
{
    while (!m_bStop)
    {
        DWORD transferred = 0;
        ULONG_PTR key = 0;
        OVERLAPPED* overlapped = nullptr;
        BOOL ok = GetQueuedCompletionStatus(m_ports->Handle(), &transferred, &key, &overlapped, 1000);
        auto* stream = reinterpret_cast<CProactorStream*>(key);
        CBuffer* buff = CBuffer::FromOverlapped(overlapped);
        if (ok)
        {
            if (!stream && !buff && m_bStop)
                break; // the wake-up of RequestStop
            VERIFY(NULL != stream);
            VERIFY(NULL != buff);
            stream->OnCompletion(buff, transferred);
        }
        else if (GetLastError() == WAIT_TIMEOUT)
        {
            VERIFY(NULL == stream);
            VERIFY(NULL == buff);
            VERIFY(0 == transferred);
        }
        else
        {
            // A failed operation: the connection is broken or closed.
            VERIFY(NULL != stream);
            VERIFY(NULL != buff);
            VERIFY(0 == transferred);
            stream->OnCompletion(buff, 0);
        }
    }
}

void CProactor::Init(int workerCount)
{
    VERIFY(0 < workerCount);
    VERIFY(true == m_ports.Create(0));
    for (int i = 0; i < workerCount; ++i)
    {
        void* memory = CHeap::GetDefault()->Allocate(sizeof(CWorker));
        CWorker* worker = memory ? new (memory) CWorker : nullptr;
        VERIFY(NULL != worker);
        worker->Init(&m_ports);
        worker->Start(nullptr, -1);
        m_workers.push_back(worker);
    }
}

void CProactor::Term()
{
    // Every worker is told first; then one empty packet per worker wakes them at once
    // instead of at the end of their wait, whichever of them takes it.
    for (CWorker* worker : m_workers)
        worker->RequestStop();
    for (size_t i = 0; i < m_workers.size(); ++i)
        PostQueuedCompletionStatus(m_ports.Handle(), 0, 0, nullptr);
    for (CWorker* worker : m_workers)
    {
        VERIFY(NULL != worker);
        worker->Stop(INFINITE);
        worker->ClearPorts();
        worker->~CWorker();
        CHeap::GetDefault()->Free(worker);
    }
    m_workers.clear();
    m_ports.Close();
}

void CProactor::Attach(CProactorStream* stream)
{
    VERIFY(NULL != stream);
    VERIFY(true == m_ports.Add((HANDLE)stream->Socket(), (ULONG_PTR)stream));
}

void CProactor::Detach(CProactorStream* stream)
{
    VERIFY(NULL != stream);
    // A socket cannot leave its port; it is closed instead.
    VERIFY(false == stream->IsValid());
}

IProactor::IStreamPool* CProactor::CreateStreamPool(uint32_t recvQueSize, uint32_t sendQueSize, uint32_t recvBufSize,
                                                    uint32_t sendBufSize)
{
    void* memory = CHeap::GetDefault()->Allocate(sizeof(CStreamPool));
    CStreamPool* pool = memory ? new (memory) CStreamPool : nullptr;
    VERIFY(NULL != pool);
    pool->Init(this, recvQueSize, sendQueSize, recvBufSize, sendBufSize);
    return pool;
}

void CProactor::DestroyStreamPool(IStreamPool* base)
{
    auto* pool = static_cast<CStreamPool*>(base);
    if (!pool)
        return;
    pool->Term();
    pool->~CStreamPool();
    CHeap::GetDefault()->Free(pool);
}
} // namespace Network
