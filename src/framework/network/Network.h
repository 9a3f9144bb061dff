#pragma once
// The transport of the network framework: a completion-port proactor with worker threads,
// a connector that opens one non-blocking TCP connection with a deadline, and pooled
// streams with a receive queue and a send queue.
#include "platform/net/WinSock.h"

#include <cstdint>

namespace Network
{
// One connection's byte streams. Sizes are in bytes; every operation takes the stream's
// lock for itself.
class IStream
{
public:
    // Queues the data for sending; returns size, or 0 when nothing was queued (closing,
    // not connected, or the send queue has no room for all of it).
    virtual int Send(const void* data, int size) = 0;
    virtual int Send(const void* data1, int size1, const void* data2, int size2) = 0;
    virtual int GetSendSize() = 0;
    // Copies n received bytes without removing them; n, or 0 when fewer are queued.
    virtual int Peek(void* buffer, int n) = 0;
    // Removes up to n received bytes; returns how many.
    virtual int Read(void* buffer, int n) = 0;
    virtual int GetRecvSize() = 0;
    virtual void Close() = 0;
    // True while an overlapped operation is outstanding; false once the connection is
    // closed and the last one has completed.
    virtual bool IsValid() = 0;
    // Once the stream is no longer valid: removes up to n of the bytes received before the
    // close and never read (Peek and Read answer nothing by then); returns how many. A stream
    // that keeps nothing past its close answers 0.
    virtual int ReadAfterClose(void*, int) { return 0; }
    // Closes, waits for the outstanding operations and gives the stream back to its pool.
    virtual void Release() = 0;

protected:
    ~IStream() = default;
};

class IProactor
{
public:
    class IStreamPool
    {
    public:
        // A stream over the connected socket, with its first receive posted.
        virtual IStream* Allocate(SOCKET socket) = 0;
        virtual int Reserved() = 0;
        virtual uint32_t GetAllocatedCount() = 0;
        virtual void Compact() = 0;

    protected:
        ~IStreamPool() = default;
    };

    virtual IStreamPool* CreateStreamPool(uint32_t recvQueSize, uint32_t sendQueSize, uint32_t recvBufSize,
                                          uint32_t sendBufSize) = 0;
    virtual void DestroyStreamPool(IStreamPool* pool) = 0;

protected:
    ~IProactor() = default;
};

class IConnector
{
public:
    enum
    {
        STATE_PENDING = 0,
        STATE_TIMEOUT = 1,
        STATE_FAILED = 2,
        STATE_CONNECTED = 3,
    };
    // Starts connecting to a dotted IPv4 address; false when the attempt cannot start.
    virtual bool TryConnect(const char* address, int port, DWORD timeOut) = 0;
    // The connected socket; the connector forgets it.
    virtual SOCKET DetachSocket() = 0;
    // 0 pending, 1 timed out, 2 failed, 3 connected.
    virtual int State() = 0;
    // Address in network byte order.
    virtual uint32_t GetIP() = 0;
    virtual uint32_t GetPort() = 0;

protected:
    ~IConnector() = default;
};

// Starts the socket library (WinSock 2.2); the application calls WSACleanup at the end.
void Init();
IProactor* CreateProactor(int workerCount);
void DestroyProactor(IProactor* proactor);
IConnector* CreateConnector();
void DestroyConnector(IConnector* connector);
} // namespace Network
