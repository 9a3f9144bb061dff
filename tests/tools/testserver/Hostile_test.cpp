// The test server's hostile plan: every family and every id of the packet table is reached, each
// kind of damage does to the stream what its name says (checked through the client's own packet
// separator, followed by a good packet), and the actions keep to their bounds.
#include "testserver/Hostile.h"

#include "common/ClientServerPacketTable.h"
#include "common/PacketSeparator.h"
#include "platform/os/ByteOrder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
const CClientServerPacketTable& HostileTable()
{
    static const std::unique_ptr<CClientServerPacketTable> table = [] {
        auto t = std::make_unique<CClientServerPacketTable>();
        t->RegisterAll();
        return t;
    }();
    return *table;
}

// The bytes as the client's separator cuts them.
class CHostileStream : public ISeparateHandler
{
public:
    explicit CHostileStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    uint32_t Peek(uint8_t* buffer, uint32_t n) override
    {
        if (m_bytes.size() - m_at < n)
            return 0;
        std::copy(m_bytes.begin() + static_cast<long>(m_at), m_bytes.begin() + static_cast<long>(m_at + n), buffer);
        return n;
    }
    uint32_t GetReadableSize() override { return static_cast<uint32_t>(m_bytes.size() - m_at); }
    uint32_t Read(uint8_t* buffer, uint32_t n) override
    {
        n = std::min<uint32_t>(n, GetReadableSize());
        Peek(buffer, n);
        m_at += n;
        return n;
    }
    bool Dispatch(const uint8_t* packet, uint32_t size) override
    {
        m_packets.emplace_back(packet, packet + size);
        return true;
    }
    std::vector<std::vector<uint8_t>> m_packets;

private:
    std::vector<uint8_t> m_bytes;
    size_t m_at = 0;
};

// What the separator made of the bytes followed by a good packet 104 (server time, 6 bytes):
// whether that packet came out whole as the last one, and whether the separator refused the
// stream.
struct SHostileCut
{
    bool sentinelWhole = false;
    bool threw = false;
    size_t packets = 0;
};

SHostileCut CutWithSentinel(std::vector<uint8_t> bytes)
{
    const std::vector<uint8_t> sentinel = {104, 0, 0x11, 0x22, 0x33, 0x44};
    bytes.insert(bytes.end(), sentinel.begin(), sentinel.end());
    CHostileStream stream(bytes);
    CPacketSeparator separator;
    separator.Set(&HostileTable(), &stream);
    SHostileCut cut;
    try
    {
        for (int i = 0; i < 100 && stream.GetReadableSize() > 0; ++i)
        {
            const uint32_t before = stream.GetReadableSize();
            if (!separator.Process(12000) || stream.GetReadableSize() == before)
                break;
        }
    }
    catch (const CPacketSeparator::EXCEPTION&)
    {
        cut.threw = true;
    }
    cut.packets = stream.m_packets.size();
    cut.sentinelWhole = !stream.m_packets.empty() && stream.m_packets.back() == sentinel;
    return cut;
}

TEST(HostilePlan, EveryFamilyIsReachedFirstAndEveryIdSoon)
{
    for (uint32_t seed : {1u, 2u, 7u, 90210u})
    {
        SCOPED_TRACE(seed);
        CHostilePlan plan(HostileTable(), seed);
        // Every registered id, no unregistered one, and the families of the table's ids.
        ASSERT_GT(plan.GetIdCount(), 400u);
        ASSERT_GT(plan.GetFamilies().size(), 15u);
        EXPECT_EQ(1u, plan.GetFamilies().count(CHostilePlan::FamilyOf(251)));
        EXPECT_EQ(1u, plan.GetFamilies().count(CHostilePlan::FamilyOf(1073)));
        int actions = 0;
        while (plan.GetFamiliesSent() != plan.GetFamilies() && actions < 200)
        {
            plan.Next();
            ++actions;
        }
        EXPECT_EQ(plan.GetFamilies(), plan.GetFamiliesSent()) << "after " << actions << " actions";
        while (plan.GetIdsSent() < plan.GetIdCount() && actions < 3000)
        {
            plan.Next();
            ++actions;
        }
        EXPECT_EQ(plan.GetIdCount(), plan.GetIdsSent()) << "after " << actions << " actions";
    }
}

TEST(HostilePlan, EachDamageDoesToTheStreamWhatItsNameSays)
{
    // A fixed packet (104, 6 bytes), a variable one with a head (55, the character list, 5
    // bytes of head) and one whose head is larger (114, the post list).
    CHostilePlan plan(HostileTable(), 3);
    for (uint16_t id : {uint16_t{104}, uint16_t{55}, uint16_t{114}, uint16_t{251}, uint16_t{601}})
    {
        const PACKET_INFO& info = *HostileTable().Find(id);
        ASSERT_NE(0, info.id);
        for (int damage = 0; damage < CHostilePlan::DAMAGE_KINDS; ++damage)
        {
            for (int round = 0; round < 20; ++round)
            {
                SCOPED_TRACE(testing::Message() << "id " << id << " damage " << damage << " round " << round);
                bool inStep = false;
                std::string name;
                const std::vector<uint8_t> bytes = plan.Damaged(info, damage, inStep, name);
                ASSERT_GE(bytes.size(), 1u);
                EXPECT_FALSE(name.empty());
                const SHostileCut cut = CutWithSentinel(bytes);
                if (inStep)
                {
                    // The damaged packet and the good one after it, each whole.
                    EXPECT_FALSE(cut.threw);
                    EXPECT_TRUE(cut.sentinelWhole);
                    EXPECT_EQ(2u, cut.packets);
                    EXPECT_EQ(id, ReadLE16(bytes.data()));
                    if (info.variable)
                        EXPECT_EQ(bytes.size(), ReadLE16(bytes.data() + 2));
                    else
                        EXPECT_EQ(bytes.size(), info.size);
                    continue;
                }
                // Out of step or refused: the good packet never comes out as itself.
                EXPECT_TRUE(cut.threw || !cut.sentinelWhole) << name << " " << bytes.size();
                if (name == "oversize")
                {
                    EXPECT_GT(ReadLE16(bytes.data() + 2), CHostilePlan::MAX_PACKET);
                }
                else if (name == "size-under-4")
                {
                    EXPECT_LT(ReadLE16(bytes.data() + 2), 4u);
                }
                else if (name == "size-below-head")
                {
                    EXPECT_LT(ReadLE16(bytes.data() + 2), info.size);
                }
            }
        }
    }
}

TEST(HostilePlan, ActionsKeepToTheirBounds)
{
    CHostilePlan plan(HostileTable(), 11);
    bool seen[4] = {};
    for (int i = 0; i < 400; ++i)
    {
        const SHostileAction action = plan.Next();
        seen[action.kind] = true;
        EXPECT_GE(action.gapMs, 20u);
        EXPECT_LE(action.gapMs, 250u);
        EXPECT_FALSE(action.description.empty());
        switch (action.kind)
        {
        case SHostileAction::Stall:
            EXPECT_GT(action.stallMs, 3000u) << "longer than the client's connection time-out";
            EXPECT_LE(action.stallMs, CHostilePlan::MAX_STALL_MS);
            break;
        case SHostileAction::Flood: {
            // Thousands of whole packets, each cut as itself.
            CHostileStream stream(action.bytes);
            CPacketSeparator separator;
            separator.Set(&HostileTable(), &stream);
            EXPECT_TRUE(separator.Process(12000));
            EXPECT_EQ(0u, stream.GetReadableSize());
            EXPECT_GE(stream.m_packets.size(), CHostilePlan::MIN_FLOOD);
            EXPECT_LE(stream.m_packets.size(), CHostilePlan::MAX_FLOOD);
            break;
        }
        case SHostileAction::Disconnect:
            EXPECT_FALSE(action.bytes.empty());
            EXPECT_FALSE(action.inStep);
            break;
        case SHostileAction::Burst: EXPECT_FALSE(action.bytes.empty()); break;
        }
    }
    for (bool s : seen)
        EXPECT_TRUE(s);
}
} // namespace
