#pragma once
// One overlapped I/O buffer: the OVERLAPPED record comes first, so that the record a
// completion reports is the buffer.
#include "platform/net/WinSock.h"

#include <cstdint>

namespace Network
{
struct CBuffer
{
    OVERLAPPED m_overlapped;
    WSABUF m_wsaBuf;
    uint32_t m_bRecv; // 1 receive buffer, 0 send buffer
    uint32_t m_size;
    char* m_buf;

    void Init(uint32_t size, bool receive);
    void Term();
    static CBuffer* FromOverlapped(OVERLAPPED* overlapped) { return reinterpret_cast<CBuffer*>(overlapped); }
};
} // namespace Network
