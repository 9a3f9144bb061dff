/*
 * Declares the pool that keeps the queue and buffer sizes given to Init and passes them to streams
 * in OnAllocate, so Init has to run before the first Allocate.
 */
#pragma once
#include "framework/base/OptionalPool.h"
#include "framework/network/Network.h"
#include "framework/network/ProactorStream.h"

namespace Network
{
class CProactor;

class CStreamPool : public IProactor::IStreamPool, public TOptionalPool<CProactorStream>::TEventHandler
{
public:
    CStreamPool() = default;
    virtual ~CStreamPool() = default;

    IStream* Allocate(SOCKET socket) override;
    int Reserved() override { return 0; }
    uint32_t GetAllocatedCount() override { return m_pool.GetAllocatedCount(); }
    void Compact() override { m_pool.Compact(); }

    void OnAllocate(CProactorStream* stream) override;
    void OnFree(CProactorStream* stream) override;

    void Init(CProactor* owner, uint32_t recvQueSize, uint32_t sendQueSize, uint32_t recvBufSize, uint32_t sendBufSize);
    void Term() { m_pool.Term(); }
    // Closes the stream, waits until nothing of it is outstanding, and takes it back.
    void Free(CProactorStream* stream);

private:
    // Not owned. Allocate attaches streams to it and Free detaches them, so it must outlive the
    // streams in use.
    CProactor* m_pOwner = nullptr;
    TOptionalPool<CProactorStream> m_pool;
    uint32_t m_recvQueSize = 0;
    uint32_t m_sendQueSize = 0;
    uint32_t m_recvBufSize = 0;
    uint32_t m_sendBufSize = 0;
};
} // namespace Network
