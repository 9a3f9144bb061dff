/*
 * Binds pooled streams to connected sockets and takes them back; the pool's callbacks set up and
 * tear down the stream objects.
 */
#include "framework/network/StreamPool.h"

#include "framework/base/BaseRoutines.h"
#include "framework/base/Heap.h"
#include "framework/network/Proactor.h"
#include "platform/os/Time.h"

namespace Network
{
void CStreamPool::Init(CProactor* owner, uint32_t recvQueSize, uint32_t sendQueSize, uint32_t recvBufSize,
                       uint32_t sendBufSize)
{
    VERIFY(NULL != owner);
    VERIFY(0 < recvQueSize);
    VERIFY(0 < sendQueSize);
    VERIFY(0 < recvBufSize);
    VERIFY(0 < sendBufSize);
    m_pOwner = owner;
    m_recvQueSize = recvQueSize;
    m_sendQueSize = sendQueSize;
    m_recvBufSize = recvBufSize;
    m_sendBufSize = sendBufSize;
    m_pool.Init(CHeap::GetDefault(), 10, 10, this);
}

void CStreamPool::OnAllocate(CProactorStream* stream)
{
    stream->Init(this, m_recvQueSize, m_sendQueSize, m_recvBufSize, m_sendBufSize);
}

void CStreamPool::OnFree(CProactorStream* stream)
{
    stream->Term();
}

IStream* CStreamPool::Allocate(SOCKET socket)
{
    CProactorStream* stream = m_pool.Allocate();
    VERIFY(NULL != stream);
    // The socket has to be in the stream before the owner attaches it, and both steps come before
    // the first receive is started.
    stream->AttachSocket(socket);
    m_pOwner->Attach(stream);
    stream->StartRecv();
    return stream;
}

void CStreamPool::Free(CProactorStream* stream)
{
    stream->Close();
    // Blocks the caller, looking again every millisecond; detaching earlier would take the socket
    // away from operations that are still outstanding.
    while (stream->IsValid())
        Sleep(1);
    m_pOwner->Detach(stream);
    stream->DetacheSocket();
    m_pool.Free(stream);
}
} // namespace Network
