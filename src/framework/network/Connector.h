#pragma once
#include "framework/network/Network.h"

namespace Network
{
class CConnector : public IConnector
{
public:
    CConnector() = default;
    virtual ~CConnector() = default;

    bool TryConnect(const char* address, int port, DWORD timeOut) override;
    SOCKET DetachSocket() override;
    int State() override;
    uint32_t GetIP() override { return m_address; }
    uint32_t GetPort() override { return m_port; }

    void CloseSocket();

private:
    SOCKET m_socket = INVALID_SOCKET;
    DWORD m_deadline = 0;
    uint32_t m_address = 0;
    uint32_t m_port = 0;
};
} // namespace Network
