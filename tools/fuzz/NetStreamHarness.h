#pragma once
// One fuzz input through the client's separator, dispatch and handlers: the first byte sets
// the mode flags (bit 0 region mode, bit 1 client ready), the rest is the server's stream.
// Shared by the libFuzzer target and the corpus replay of the tests.
#include "client/app/GameMode.h"
#include "client/net/NetworkMgr.h"
#include "client/net/SeparateHandler.h"
#include "common/ClientServerPacketTable.h"
#include "common/PacketSeparator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

class CNetInputStream : public ISeparateHandler
{
public:
    CNetInputStream(const uint8_t* data, size_t size, CSeparateHandler& dispatcher)
        : m_data(data), m_size(size), m_dispatcher(dispatcher)
    {}
    uint32_t Peek(uint8_t* buffer, uint32_t n) override
    {
        if (m_size - m_at < n)
            return 0;
        memcpy(buffer, m_data + m_at, n);
        return n;
    }
    uint32_t GetReadableSize() override { return static_cast<uint32_t>(std::min<size_t>(m_size - m_at, 0xFFFFFFFFu)); }
    uint32_t Read(uint8_t* buffer, uint32_t n) override
    {
        n = std::min<uint32_t>(n, GetReadableSize());
        memcpy(buffer, m_data + m_at, n);
        m_at += n;
        return n;
    }
    bool Dispatch(const uint8_t* packet, uint32_t size) override { return m_dispatcher.Dispatch(packet, size); }

private:
    const uint8_t* m_data;
    size_t m_size;
    CSeparateHandler& m_dispatcher;
    size_t m_at = 0;
};

// Runs the input to its end, or until the separator stops (a refused packet or a protocol
// error, after which the client would drop the connection). The number of packets refused.
inline uint32_t RunNetInput(CSeparateHandler& dispatcher, const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    CNetworkMgr::ms_bRegionPacketMode = (data[0] & 1) != 0;
    CGameMode::ms_bSendCRReady = (data[0] & 2) != 0;
    const uint32_t refusedBefore = dispatcher.GetRefusedCount();
    CNetInputStream stream(data + 1, size - 1, dispatcher);
    CPacketSeparator separator;
    separator.Set(&CClientServerPacketTable::Instance(), &stream);
    try
    {
        uint32_t before = stream.GetReadableSize() + 1;
        while (stream.GetReadableSize() > 0 && stream.GetReadableSize() < before)
        {
            before = stream.GetReadableSize();
            if (!separator.Process(CNetworkMgr::PACKET_BUDGET))
                break;
        }
    }
    catch (const CPacketSeparator::EXCEPTION&)
    {
        // A protocol error ends the stream, as it ends the connection.
    }
    return dispatcher.GetRefusedCount() - refusedBefore;
}
