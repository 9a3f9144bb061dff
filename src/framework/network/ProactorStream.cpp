#include "framework/network/ProactorStream.h"

#include "framework/base/BaseRoutines.h"
#include "framework/base/CriticalSectionProxy.h"
#include "framework/base/Heap.h"
#include "framework/network/StreamPool.h"
#include "platform/os/Log.h"

#include <cstdio>
#include <cstring>

namespace Network
{
void CBuffer::Init(uint32_t size, bool receive)
{
    VERIFY(0 < size);
    m_buf = static_cast<char*>(CHeap::GetDefault()->Allocate(size));
    VERIFY(NULL != m_buf);
    std::memset(&m_overlapped, 0, sizeof m_overlapped);
    m_size = size;
    m_wsaBuf.len = size;
    m_wsaBuf.buf = m_buf;
    m_bRecv = receive ? 1 : 0;
}

void CBuffer::Term()
{
    if (m_buf)
        CHeap::GetDefault()->Free(m_buf);
    m_buf = nullptr;
    m_wsaBuf.buf = nullptr;
    m_wsaBuf.len = 0;
    m_size = 0;
}

CProactorStream::CProactorStream()
{
    InitializeCriticalSection(&m_lock);
    std::memset(&m_recvBuff, 0, sizeof m_recvBuff);
    std::memset(&m_sendBuff, 0, sizeof m_sendBuff);
    m_recvQue.Reset();
    m_sendQue.Reset();
    m_socket = INVALID_SOCKET;
    m_bClosing = 0;
    m_refCnt = 0;
    m_pPool = nullptr;
}

CProactorStream::~CProactorStream()
{
    Term();
    m_recvQue.Term();
    m_sendQue.Term();
    DeleteCriticalSection(&m_lock);
}

void CProactorStream::Init(CStreamPool* pool, uint32_t recvQueSize, uint32_t sendQueSize, uint32_t recvBufSize,
                           uint32_t sendBufSize)
{
    VERIFY(0 < recvQueSize);
    VERIFY(0 < sendQueSize);
    VERIFY(0 < recvBufSize);
    VERIFY(0 < sendBufSize);
    VERIFY(NULL != pool);
    m_pPool = pool;
    m_recvQue.Init(CHeap::GetDefault(), recvQueSize);
    m_sendQue.Init(CHeap::GetDefault(), sendQueSize);
    m_recvBuff.Init(recvBufSize, true);
    m_sendBuff.Init(sendBufSize, false);
}

void CProactorStream::Term()
{
    VERIFY(INVALID_SOCKET == m_socket);
    VERIFY(0 == m_refCnt);
    m_recvQue.Term();
    m_sendQue.Term();
    m_recvBuff.Term();
    m_sendBuff.Term();
    m_bClosing = 0;
}

void CProactorStream::AttachSocket(SOCKET socket)
{
    VERIFY(INVALID_SOCKET == m_socket);
    m_socket = socket;
    m_bClosing = 0;
    m_refCnt = 0;
}

void CProactorStream::DetacheSocket()
{
    m_bClosing = 1;
    if (m_socket != INVALID_SOCKET)
    {
        shutdown(m_socket, SD_BOTH);
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
    }
    VERIFY(0 == m_refCnt);
    m_bClosing = 0;
    m_refCnt = 0;
    m_recvQue.Clear();
    m_sendQue.Clear();
}

void CProactorStream::Shutdown()
{
    m_bClosing = 1;
    if (m_socket != INVALID_SOCKET)
    {
        shutdown(m_socket, SD_BOTH);
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
    }
}

void CProactorStream::StartRecv()
{
    CCriticalSectionProxy lock(&m_lock, "CProactorStream::StartRecv");
    RequestRecv("받기시작중 실패");
}

// Stream lock held.
void CProactorStream::RequestRecv(const char* failText)
{
    if (m_bClosing)
        return;
    std::memset(&m_recvBuff.m_overlapped, 0, sizeof m_recvBuff.m_overlapped);
    m_recvBuff.m_wsaBuf.len = m_recvBuff.m_size;
    DWORD received = 0;
    DWORD flags = 0;
    if (WSARecv(m_socket, &m_recvBuff.m_wsaBuf, 1, &received, &flags, &m_recvBuff.m_overlapped, nullptr) ==
            SOCKET_ERROR &&
        WSAGetLastError() != WSA_IO_PENDING)
    {
        OsLog(OsLogLevel::Warning, "%s", failText);
        PrintSocketError();
        Shutdown();
        return;
    }
    ++m_refCnt;
}

// Stream lock held.
void CProactorStream::RequestSend()
{
    if (m_bClosing)
        return;
    uint32_t len = m_sendQue.m_current;
    VERIFY(0 < len);
    if (len > m_sendBuff.m_size)
        len = m_sendBuff.m_size;
    VERIFY(m_sendQue.Read((BYTE*)m_sendBuff.m_buf, len) == len);
    m_sendBuff.m_wsaBuf.len = len;
    std::memset(&m_sendBuff.m_overlapped, 0, sizeof m_sendBuff.m_overlapped);
    DWORD sent = 0;
    if (WSASend(m_socket, &m_sendBuff.m_wsaBuf, 1, &sent, 0, &m_sendBuff.m_overlapped, nullptr) == SOCKET_ERROR &&
        WSAGetLastError() != WSA_IO_PENDING)
    {
        OsLog(OsLogLevel::Warning, "보내기중 실패");
        PrintSocketError();
        Shutdown();
        return;
    }
    ++m_refCnt;
}

void CProactorStream::OnCompletion(CBuffer* buf, DWORD bytes)
{
    CCriticalSectionProxy lock(&m_lock, "CProactorStream::OnCompletion");
    --m_refCnt;
    VERIFY(0 <= m_refCnt);
    if (bytes > 0)
    {
        if (buf->m_bRecv)
            OnRecvCompletion(buf, bytes);
        else
            OnSendCompletion(buf, bytes);
    }
    else
    {
        OsLog(OsLogLevel::Warning, "그냥 연결이 끊어짐");
        Shutdown();
    }
}

void CProactorStream::OnRecvCompletion(CBuffer* buf, DWORD bytes)
{
    VERIFY(buf == &m_recvBuff);
    if (m_recvQue.Push((const uint8_t*)buf->m_buf, bytes))
    {
        RequestRecv("받기중 실패");
        return;
    }
    OsLog(OsLogLevel::Warning, "받기 버퍼 부족으로 연결종료, 버퍼(%d/%d), 받을크기(%d)",
          static_cast<int>(m_recvQue.m_current), static_cast<int>(m_recvQue.GetSize()), static_cast<int>(bytes));
    Shutdown();
}

void CProactorStream::OnSendCompletion(CBuffer* buf, DWORD size)
{
    VERIFY(buf == &m_sendBuff);
    VERIFY(size == m_sendQue.Remove(size));
    if (m_sendQue.m_current > 0)
        RequestSend();
}

int CProactorStream::Send(const void* data, int size)
{
    CCriticalSectionProxy lock(&m_lock, "CProactorStream::Send");
    VERIFY(0 < size);
    if (m_bClosing || m_refCnt == 0)
        return 0;
    bool idle = m_sendQue.m_current == 0;
    if (!m_sendQue.Push(static_cast<const uint8_t*>(data), static_cast<uint32_t>(size)))
        return 0;
    // With bytes already queued a send is under way and will take these too.
    if (idle)
        RequestSend();
    return size;
}

int CProactorStream::Send(const void* data1, int size1, const void* data2, int size2)
{
    CCriticalSectionProxy lock(&m_lock, "CProactorStream::Send");
    VERIFY(0 < size1);
    VERIFY(0 < size2);
    if (m_bClosing || m_refCnt == 0)
        return 0;
    if (m_sendQue.GetFreeSize() < static_cast<uint32_t>(size1) + static_cast<uint32_t>(size2))
        return 0;
    bool idle = m_sendQue.m_current == 0;
    VERIFY(true == m_sendQue.Push((BYTE*)data1, size1));
    VERIFY(true == m_sendQue.Push((BYTE*)data2, size2));
    if (idle)
        RequestSend();
    return size1 + size2;
}

int CProactorStream::GetSendSize()
{
    CCriticalSectionProxy lock(&m_lock, "CProactorStream::GetSendSize");
    return static_cast<int>(m_sendQue.m_current);
}

int CProactorStream::Peek(void* buffer, int n)
{
    CCriticalSectionProxy lock(&m_lock, "CProactorStream::Peek");
    if (m_bClosing || m_refCnt == 0 || n <= 0 || m_recvQue.m_current < static_cast<uint32_t>(n))
        return 0;
    m_recvQue.Read(static_cast<uint8_t*>(buffer), static_cast<uint32_t>(n));
    return n;
}

int CProactorStream::Read(void* buffer, int n)
{
    CCriticalSectionProxy lock(&m_lock, "CProactorStream::Read");
    if (m_bClosing || m_refCnt == 0 || n <= 0)
        return 0;
    return static_cast<int>(m_recvQue.Pop(static_cast<uint8_t*>(buffer), static_cast<uint32_t>(n)));
}

int CProactorStream::GetRecvSize()
{
    CCriticalSectionProxy lock(&m_lock, "CProactorStream::GetRecvSize");
    return static_cast<int>(m_recvQue.m_current);
}

void CProactorStream::Close()
{
    CCriticalSectionProxy lock(&m_lock, "CProactorStream::Close");
    Shutdown();
}

bool CProactorStream::IsValid()
{
    CCriticalSectionProxy lock(&m_lock, "CProactorStream::IsValid");
    if (m_refCnt > 0)
        return true;
    OsLog(OsLogLevel::Debug, "세션 소유자 갯수 0");
    return false;
}

int CProactorStream::ReadAfterClose(void* buffer, int n)
{
    CCriticalSectionProxy lock(&m_lock, "CProactorStream::ReadAfterClose");
    // Only a stream with nothing outstanding: no completion can push more behind these bytes.
    if (m_refCnt > 0 || n <= 0)
        return 0;
    return static_cast<int>(m_recvQue.Pop(static_cast<uint8_t*>(buffer), static_cast<uint32_t>(n)));
}

void CProactorStream::Release()
{
    m_pPool->Free(this);
}
} // namespace Network
