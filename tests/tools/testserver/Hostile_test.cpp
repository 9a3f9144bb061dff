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
    // The cases come first; their own test checks them.
    for (size_t i = 0; i < CHostilePlan::MakeCases().size(); ++i)
        plan.Next();
    bool seen[SHostileAction::ZoneLoad + 1] = {};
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
        case SHostileAction::ZoneLoad: ADD_FAILURE() << "zone loads are cases only"; break;
        }
    }
    for (int kind = SHostileAction::Burst; kind <= SHostileAction::Disconnect; ++kind)
        EXPECT_TRUE(seen[kind]) << kind;
}

// The texts of the chat (171) and notice (10) packets and the exception text (6) among the
// packets, in order.
struct SHostileTexts
{
    std::vector<std::string> says, notices, exceptions;
    std::vector<std::string> zoneNames;
    size_t others = 0;
};

SHostileTexts HostileCaseTexts(const std::vector<std::vector<uint8_t>>& packets)
{
    SHostileTexts texts;
    for (const std::vector<uint8_t>& p : packets)
    {
        const uint16_t id = ReadLE16(p.data());
        const auto tail = [&](size_t head) {
            // The text runs to its terminator, the packet's last byte.
            EXPECT_EQ(0, p.back());
            return std::string(p.begin() + static_cast<long>(head), p.end() - 1);
        };
        if (id == 171)
            texts.says.push_back(tail(CHostilePlan::SAY_HEAD));
        else if (id == 10)
            texts.notices.push_back(tail(CHostilePlan::NOTICE_HEAD));
        else if (id == 6)
        {
            EXPECT_EQ(1, p[515]) << "a boxed exception";
            texts.exceptions.emplace_back(p.begin() + 2, p.begin() + 515);
        }
        else
            ++texts.others;
    }
    return texts;
}

bool HostileIsCp949(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        const uint8_t lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80)
            continue;
        if (lead < 0x81 || lead > 0xFE || i + 1 >= text.size())
            return false;
        const uint8_t trail = static_cast<uint8_t>(text[++i]);
        const bool trailOk =
            (trail >= 0x41 && trail <= 0x5A) || (trail >= 0x61 && trail <= 0x7A) || (trail >= 0x81 && trail <= 0xFE);
        if (!trailOk)
            return false;
    }
    return true;
}

TEST(HostilePlan, TheCasesComeFirstInOrderEachMadeOfWholePacketsThatSayWhatItsNameSays)
{
    CHostilePlan plan(HostileTable(), 5);
    const size_t count = CHostilePlan::MakeCases().size();
    ASSERT_EQ(8u, count);
    const std::string letters513(513, 'W');
    for (size_t i = 0; i < count; ++i)
    {
        const SHostileAction action = plan.Next();
        SCOPED_TRACE(action.description);
        EXPECT_EQ(0u, action.description.rfind("case ", 0));
        EXPECT_TRUE(action.inStep);
        EXPECT_GE(action.gapMs, 1500u) << "time for the client to read it before the next";
        // Every packet whole and cut as itself, nothing left over.
        CHostileStream stream(action.bytes);
        CPacketSeparator separator;
        separator.Set(&HostileTable(), &stream);
        for (int pass = 0; pass < 100 && stream.GetReadableSize() > 0; ++pass)
            ASSERT_TRUE(separator.Process(100000));
        EXPECT_EQ(0u, stream.GetReadableSize());
        const SHostileTexts texts = HostileCaseTexts(stream.m_packets);
        EXPECT_EQ(0u, texts.others);
        for (const std::vector<uint8_t>& p : stream.m_packets)
            EXPECT_LE(p.size(), CHostilePlan::MAX_PACKET);
        size_t letters = 0;
        for (const auto* list : {&texts.says, &texts.notices})
            for (const std::string& t : *list)
                letters += t.size();
        switch (i)
        {
        case 0:
            ASSERT_EQ(1u, texts.exceptions.size());
            EXPECT_EQ(letters513, texts.exceptions[0]) << "the whole field, no terminator";
            break;
        case 1:
            EXPECT_EQ(std::vector<std::string>{letters513}, texts.says);
            EXPECT_EQ(std::vector<std::string>{letters513}, texts.notices);
            break;
        case 2:
            EXPECT_EQ(100000u, letters);
            EXPECT_FALSE(texts.says.empty());
            EXPECT_FALSE(texts.notices.empty());
            for (const auto* list : {&texts.says, &texts.notices})
                for (const std::string& t : *list)
                    EXPECT_EQ(std::string::npos, t.find_first_not_of('W'));
            break;
        case 3: {
            EXPECT_EQ(65536u, letters);
            for (const auto* list : {&texts.says, &texts.notices})
            {
                EXPECT_FALSE(list->empty());
                for (const std::string& t : *list)
                {
                    EXPECT_FALSE(HostileIsCp949(t));
                    EXPECT_EQ(std::string::npos, t.find('\0'));
                }
            }
            break;
        }
        case 4:
            EXPECT_EQ(SHostileAction::ZoneLoad, action.kind);
            EXPECT_EQ(CHostilePlan::REFUSED_NAME, action.zoneName);
            EXPECT_NE(1u, action.zoneArea) << "another area: the zone is loaded anew";
            break;
        case 5:
            EXPECT_EQ(SHostileAction::ZoneLoad, action.kind);
            EXPECT_EQ("", action.zoneName) << "the player's own name";
            EXPECT_EQ(1u, action.zoneArea);
            break;
        case 6:
            EXPECT_EQ(CHostilePlan::CHAT_FLOOD_LINES, texts.says.size());
            EXPECT_EQ("flood line 9999", texts.says.back());
            break;
        case 7:
            EXPECT_EQ(CHostilePlan::NOTICE_FLOOD, texts.notices.size());
            EXPECT_EQ("flood notice 2999", texts.notices.back());
            break;
        }
    }
    EXPECT_TRUE(plan.GetCasesDone());
    // Then the random play.
    EXPECT_EQ(std::string::npos, plan.Next().description.find("case "));
}

TEST(HostilePlan, APlanOfTheCasesOnlyPausesAfterThem)
{
    CHostilePlan plan(HostileTable(), 5);
    plan.SetCasesOnly(true);
    while (!plan.GetCasesDone())
        plan.Next();
    for (int i = 0; i < 20; ++i)
    {
        const SHostileAction action = plan.Next();
        EXPECT_TRUE(action.bytes.empty()) << action.description;
        EXPECT_EQ(SHostileAction::Burst, action.kind);
    }
    EXPECT_EQ(0u, plan.GetPacketsMade());
}
} // namespace
