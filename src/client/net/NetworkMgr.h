#pragma once
// The network manager: the one connection to the game server.
#include <cstdint>

class CNetworkMgr
{
public:
    static void Create();
    static void Destroy();
    static CNetworkMgr* Get();

    // Connects to the server the game state has selected; the outcome is read back with
    // GetStreamState.
    void Connect();
    // True while a connected stream exists.
    bool GetStreamState() const;
    // Writes the client packet of that type; nothing without an open stream.
    void SendPacket(int32_t packetType, intptr_t a = 0, intptr_t b = 0);

private:
    CNetworkMgr() = default;
    ~CNetworkMgr() = default;

    bool m_bConnected = false;

    static CNetworkMgr* ms_pNetworkMgr;
};
