#pragma once
// A pooled stream over one connected socket: a receive queue filled by the completions of
// the one outstanding receive, and a send queue drained by at most one outstanding send.
#include "framework/base/CircleQueue.h"
#include "framework/network/Buffer.h"
#include "framework/network/Network.h"
#include "platform/os/Sync.h"

namespace Network
{
class CStreamPool;

class CProactorStream : public IStream
{
public:
    CProactorStream();
    virtual ~CProactorStream();

    int Send(const void* data, int size) override;
    int Send(const void* data1, int size1, const void* data2, int size2) override;
    int GetSendSize() override;
    int Peek(void* buffer, int n) override;
    int Read(void* buffer, int n) override;
    int GetRecvSize() override;
    void Close() override;
    bool IsValid() override;
    int ReadAfterClose(void* buffer, int n) override;
    void Release() override;

    void Init(CStreamPool* pool, uint32_t recvQueSize, uint32_t sendQueSize, uint32_t recvBufSize,
              uint32_t sendBufSize);
    void Term();
    void AttachSocket(SOCKET socket);
    void DetacheSocket();
    void StartRecv();
    SOCKET Socket() const { return m_socket; }

    // Worker thread: one completed operation (bytes 0: the connection is closed or broken).
    void OnCompletion(CBuffer* buf, DWORD bytes);

private:
    void OnRecvCompletion(CBuffer* buf, DWORD bytes);
    void OnSendCompletion(CBuffer* buf, DWORD size);
    void RequestRecv(const char* failText);
    void RequestSend();
    void Shutdown();

    CRITICAL_SECTION m_lock;
    SOCKET m_socket;
    LONG m_refCnt;
    CBuffer m_recvBuff;
    CBuffer m_sendBuff;
    CCircleQueue m_recvQue;
    CCircleQueue m_sendQue;
    BYTE m_bClosing;
    CStreamPool* m_pPool;
};
} // namespace Network
