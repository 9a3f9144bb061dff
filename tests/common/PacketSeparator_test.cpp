// The separator over byte streams that arrive in pieces.
#include "common/PacketSeparator.h"

#include "common/ClientServerPacketTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace
{

// Received bytes of which only the first `arrived` are visible, and the packets dispatched.
class CBufferHandler : public ISeparateHandler
{
public:
    std::vector<uint8_t> stream;
    size_t arrived = 0;
    // Offset of the next unread byte. It must stay at or below arrived, because the sizes below
    // are unsigned differences of the two.
    size_t consumed = 0;
    std::vector<std::vector<uint8_t>> packets;
    bool refuse = false;
    // Makes Read hand over one byte fewer than it could, as if the source had failed to keep the
    // size it announced.
    bool shortRead = false;

    // All or nothing: with fewer than n bytes visible it copies nothing and returns 0. It leaves
    // consumed alone, so the same header can be looked at again in a later call.
    uint32_t Peek(uint8_t* buffer, uint32_t n) override
    {
        if (arrived - consumed < n)
            return 0;
        memcpy(buffer, stream.data() + consumed, n);
        return n;
    }
    uint32_t GetReadableSize() override { return static_cast<uint32_t>(arrived - consumed); }
    // Unlike Peek, this cuts n down to what is visible and moves consumed past the bytes copied.
    uint32_t Read(uint8_t* buffer, uint32_t n) override
    {
        n = std::min<uint32_t>(n, GetReadableSize());
        if (shortRead && n > 0)
            --n;
        memcpy(buffer, stream.data() + consumed, n);
        consumed += n;
        return n;
    }
    // The packet is copied and recorded before the refusal is returned, so a refused packet still
    // counts in packets.
    bool Dispatch(const uint8_t* packet, uint32_t size) override
    {
        packets.emplace_back(packet, packet + size);
        return !refuse;
    }
};

// Id and size field are little-endian, and the size counts the whole packet including its header:
// id 55 with 445 bytes starts 37 00 BD 01 in hex. A sizeField of 0 or more replaces the size
// written there without changing the number of bytes built. The size must be at least 2, or 4 for
// a variable packet, since the header bytes are written unconditionally.
std::vector<uint8_t> MakePacket(uint16_t id, uint32_t size, bool variable, int sizeField = -1)
{
    std::vector<uint8_t> p(size);
    // Neighbouring bytes differ by 13, so a packet cut at the wrong offset does not compare equal
    // by chance.
    for (uint32_t i = 0; i < size; ++i)
        p[i] = static_cast<uint8_t>(i * 13 + id);
    p[0] = static_cast<uint8_t>(id);
    p[1] = static_cast<uint8_t>(id >> 8);
    if (variable)
    {
        const uint32_t field = sizeField < 0 ? size : static_cast<uint32_t>(sizeField);
        p[2] = static_cast<uint8_t>(field);
        p[3] = static_cast<uint8_t>(field >> 8);
    }
    return p;
}

class PacketSeparatorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CClientServerPacketTable::Instance().RegisterAll();
        // The separator goes on using this address, so the tests can reset the handler by
        // assigning a new one to it without calling Set again.
        separator.Set(&CClientServerPacketTable::Instance(), &handler);
    }
    CBufferHandler handler;
    CPacketSeparator separator;
};

TEST_F(PacketSeparatorTest, StreamsSplitAtEveryPointYieldTheSamePackets)
{
    struct SCase
    {
        const char* name;
        std::vector<std::vector<uint8_t>> packets;
    };
    // A variable packet may have its registered size or more: id 55 is registered with 5 bytes and
    // appears here with 5 and with 445. A fixed one must have exactly its registered size, or the
    // packets behind it would be cut at the wrong place.
    const std::vector<SCase> cases = {
        {"fixed, smallest", {MakePacket(52, 2, false), MakePacket(52, 2, false)}},
        {"fixed and variable",
         {MakePacket(54, 10, false), MakePacket(55, 5 + 220 * 2, true), MakePacket(104, 6, false)}},
        {"variable at its registered size", {MakePacket(55, 5, true), MakePacket(9, 4, true)}},
        {"largest fixed", {MakePacket(6, 516, false), MakePacket(101, 334, false)}},
        {"largest registered", {MakePacket(116, 3649, true), MakePacket(116, 3700, true)}},
        {"longest allowed", {MakePacket(10, CPacketSeparator::MAX_PACKET_SIZE, true), MakePacket(107, 6, false)}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> stream;
        for (const auto& p : c.packets)
            stream.insert(stream.end(), p.begin(), p.end());
        // Both ends are included: at split 0 the first call sees no bytes, and at the full size
        // the second call has nothing left to do. The splits between fall inside ids, size fields
        // and bodies.
        for (size_t split = 0; split <= stream.size(); ++split)
        {
            handler = CBufferHandler();
            handler.stream = stream;
            handler.arrived = split;
            // An incomplete packet is no error. The call returns true and leaves the cut packet
            // unread for the next one.
            ASSERT_TRUE(separator.Process(12000));
            handler.arrived = stream.size();
            ASSERT_TRUE(separator.Process(12000));
            ASSERT_EQ(c.packets, handler.packets) << "split at " << split;
            ASSERT_EQ(stream.size(), handler.consumed);
        }
    }
}

TEST_F(PacketSeparatorTest, ProtocolErrorsThrowTheirTypeAndId)
{
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int type;
        int header;
    };
    // Type 0 is an id of 10000 or more, 1 an id in range without a registration, 2 a size above
    // the limit, and 3 a size field below the registered size. For id 55, registered with 5 bytes,
    // a field of 4 already gives type 3.
    const std::vector<SCase> cases = {
        {"id of 10000", MakePacket(10000, 8, false), 0, 10000},
        {"id of 65535", MakePacket(65535, 8, false), 0, 65535},
        {"never registered", MakePacket(267, 8, false), 1, 267},
        {"unused id", MakePacket(5, 8, false), 1, 5},
        {"variable longer than the limit", MakePacket(10, CPacketSeparator::MAX_PACKET_SIZE + 1, true), 2, 10},
        {"variable with size 0", MakePacket(55, 8, true, 0), 3, 55},
        {"variable with size 3", MakePacket(9, 8, true, 3), 3, 9},
        {"variable below its fixed part", MakePacket(55, 8, true, 4), 3, 55},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        handler = CBufferHandler();
        handler.stream = c.bytes;
        handler.arrived = c.bytes.size();
        try
        {
            separator.Process(12000);
            ADD_FAILURE() << "no exception";
        }
        catch (const CPacketSeparator::EXCEPTION& e)
        {
            EXPECT_EQ(c.type, e.type);
            EXPECT_EQ(c.header, e.header);
        }
        EXPECT_TRUE(handler.packets.empty());
    }
}

TEST_F(PacketSeparatorTest, AnOverlongVariablePacketIsRefusedOnceItHasArrived)
{
    handler.stream = MakePacket(10, CPacketSeparator::MAX_PACKET_SIZE + 1, true);
    // One byte short of the whole packet: its size field already exceeds the limit, yet the call
    // only waits. The last byte brings the exception.
    handler.arrived = CPacketSeparator::MAX_PACKET_SIZE;
    EXPECT_TRUE(separator.Process(12000));
    handler.arrived = handler.stream.size();
    EXPECT_THROW(separator.Process(12000), CPacketSeparator::EXCEPTION);
}

TEST_F(PacketSeparatorTest, BudgetRefusalsAndShortReads)
{
    for (int i = 0; i < 3; ++i)
    {
        const auto p = MakePacket(107, 6, false);
        handler.stream.insert(handler.stream.end(), p.begin(), p.end());
    }
    handler.arrived = handler.stream.size();
    // A budget of 0 still handles one packet, and the budget of 1 below takes both remaining ones,
    // so the number is not a plain packet count.
    EXPECT_TRUE(separator.Process(0));
    EXPECT_EQ(1u, handler.packets.size());
    EXPECT_TRUE(separator.Process(1));
    EXPECT_EQ(3u, handler.packets.size());

    handler = CBufferHandler();
    handler.stream = MakePacket(107, 6, false);
    // A single byte cannot hold the two-byte id, so nothing is consumed.
    handler.arrived = 1;
    EXPECT_TRUE(separator.Process(12000));
    EXPECT_EQ(0u, handler.consumed);

    handler.arrived = handler.stream.size();
    handler.refuse = true;
    EXPECT_FALSE(separator.Process(12000));
    EXPECT_EQ(1u, handler.packets.size());

    handler = CBufferHandler();
    handler.stream = MakePacket(107, 6, false);
    handler.arrived = handler.stream.size();
    // The packet looks complete by its readable size, but Read returns 5 of the 6 bytes. The call
    // must fail without dispatching the partial packet.
    handler.shortRead = true;
    EXPECT_FALSE(separator.Process(12000));
    EXPECT_TRUE(handler.packets.empty());
}

} // namespace

TEST_F(PacketSeparatorTest, ATimeBudgetLeavesTheRestWholeForTheNextCallInOrder)
{
    // 40 packets of 2 ms of handling each, the last one still arriving: a call of 10 ms stops
    // after about five, each next call goes on where the last one stopped.
    class CSlowHandler : public CBufferHandler
    {
    public:
        bool Dispatch(const uint8_t* packet, uint32_t size) override
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return CBufferHandler::Dispatch(packet, size);
        }
    } slow;
    separator.Set(&CClientServerPacketTable::Instance(), &slow);
    std::vector<std::vector<uint8_t>> sent;
    for (int i = 0; i < 40; ++i)
    {
        sent.push_back(i % 2 ? MakePacket(54, 10, false) : MakePacket(55, 5 + static_cast<uint32_t>(i), true));
        slow.stream.insert(slow.stream.end(), sent.back().begin(), sent.back().end());
    }
    // The last packet, i = 39, is a fixed one of 10 bytes, so 7 of them are visible and 39 packets
    // are complete.
    slow.arrived = slow.stream.size() - 3;
    size_t calls = 0;
    // The cap of 100 calls ends the loop if the separator stops making progress.
    while (slow.packets.size() < 39 && calls < 100)
    {
        const size_t before = slow.packets.size();
        ASSERT_TRUE(separator.Process(12000, 10));
        ++calls;
        EXPECT_GE(slow.packets.size(), before + 1) << "every call handles at least one packet";
        EXPECT_LE(slow.packets.size(), before + 6) << "the budget ends the call";
    }
    // At most 6 packets a call means that 39 packets need at least 7 calls, since 6 calls reach
    // only 36.
    EXPECT_GE(calls, 7u);
    EXPECT_EQ(slow.packets.size(), 39u);
    EXPECT_TRUE(separator.Process(12000, 10)) << "the cut packet waits";
    slow.arrived = slow.stream.size();
    EXPECT_TRUE(separator.Process(12000, 10));
    EXPECT_EQ(slow.packets, sent);
    EXPECT_EQ(slow.consumed, slow.stream.size());
}
