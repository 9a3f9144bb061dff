#pragma once
#include "framework/base/Array.h"
#include "framework/base/Thread.h"
#include "framework/network/Network.h"
#include "platform/net/CompletionPort.h"

namespace Network
{
class CProactorStream;

// The completion port of a proactor.
class CCompletionPort
{
public:
    CCompletionPort() = default;
    ~CCompletionPort() { Close(); }
    bool Create(DWORD concurrentThreads);
    // Associates a socket with the port; true when the system gave back this port.
    bool Add(HANDLE handle, ULONG_PTR key);
    void Close();
    HANDLE Handle() const { return m_handle; }
    bool operator!=(std::nullptr_t) const { return m_handle != nullptr; }

private:
    HANDLE m_handle = nullptr;
};

class CWorker : public CThread
{
public:
    void Init(CCompletionPort* ports);
    void ThreadMain() override;
    // Asks the worker to end after its current wait (an empty packet ends the wait).
    void RequestStop();
    void ClearPorts() { m_ports = nullptr; }

private:
    CCompletionPort* m_ports = nullptr;
};

class CProactor : public IProactor
{
public:
    CProactor() = default;
    virtual ~CProactor() = default;

    IStreamPool* CreateStreamPool(uint32_t recvQueSize, uint32_t sendQueSize, uint32_t recvBufSize,
                                  uint32_t sendBufSize) override;
    void DestroyStreamPool(IStreamPool* pool) override;

    void Init(int workerCount);
    void Term();
    void Attach(CProactorStream* stream);
    void Detach(CProactorStream* stream);

private:
    TArray<CWorker*> m_workers;
    CCompletionPort m_ports;
};
} // namespace Network
