#include "Hostile.h"

#include "common/PacketIds.h"
#include "platform/os/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace
{
const char* const kDamageNames[CHostilePlan::DAMAGE_KINDS] = {
    "random-body", "counts-past-end", "size-below-head", "size-under-4", "oversize", "cut", "zero-ids",
};

void PutId(std::vector<uint8_t>& bytes, uint16_t id)
{
    WriteLE16(&bytes[0], id);
}

// A variable packet of the id: its head of zeros, the text and its terminator.
std::vector<uint8_t> HostileTextPacket(uint16_t id, uint32_t head, const std::string& text)
{
    std::vector<uint8_t> bytes(head + text.size() + 1, 0);
    std::copy(text.begin(), text.end(), bytes.begin() + head);
    PutId(bytes, id);
    WriteLE16(&bytes[2], static_cast<uint32_t>(bytes.size()));
    return bytes;
}

// Bytes that are no CP949: lead bytes followed by what no trail byte may be, lone bytes that
// start nothing, and a lead byte at the very end. No zero byte: the text runs to its end.
std::string HostileNotCp949(size_t size)
{
    static const char* const kPieces[] = {"\x81\x21", "\xFF", "\x80", "\xA1\x40", "\xFE\x5B", "\xC8\x7B"};
    std::string text;
    for (size_t i = 0; text.size() < size; ++i)
        text += kPieces[i % (sizeof(kPieces) / sizeof(kPieces[0]))];
    text.resize(size);
    text.back() = '\xB0';
    return text;
}

SHostileAction HostileCase(const std::string& description, uint32_t gapMs)
{
    SHostileAction action;
    action.kind = SHostileAction::Burst;
    action.description = "case " + description;
    action.gapMs = gapMs;
    return action;
}

void HostileAppend(SHostileAction& action, const std::vector<uint8_t>& bytes)
{
    action.bytes.insert(action.bytes.end(), bytes.begin(), bytes.end());
}
} // namespace

std::vector<uint8_t> CHostilePlan::Say(const std::string& text)
{
    // Speaker 0 (no one in sight), balloon 0, kind 1: the chat window only.
    std::vector<uint8_t> bytes = HostileTextPacket(171, SAY_HEAD, text);
    WriteLE32(&bytes[16], 1);
    return bytes;
}

std::vector<uint8_t> CHostilePlan::Notice(const std::string& text)
{
    return HostileTextPacket(10, NOTICE_HEAD, text);
}

std::vector<uint8_t> CHostilePlan::BoxedException(const std::string& text)
{
    // The text field holds 513 bytes; a text of all of them has no terminator. Mode 1: a box.
    std::vector<uint8_t> bytes(516, 0);
    PutId(bytes, 6);
    std::copy_n(text.begin(), std::min<size_t>(text.size(), 513), bytes.begin() + 2);
    bytes[515] = 1;
    return bytes;
}

std::vector<SHostileAction> CHostilePlan::MakeCases()
{
    std::vector<SHostileAction> cases;
    const uint32_t maxSay = MAX_PACKET - SAY_HEAD - 1;
    const uint32_t maxNotice = MAX_PACKET - NOTICE_HEAD - 1;
    {
        SHostileAction action = HostileCase("long-text: a boxed exception text of the whole 513-byte field", 1500);
        HostileAppend(action, BoxedException(std::string(513, 'W')));
        cases.push_back(action);
    }
    {
        SHostileAction action = HostileCase("long-text: chat and notice texts of 513 unbroken letters", 1500);
        HostileAppend(action, Say(std::string(513, 'W')));
        HostileAppend(action, Notice(std::string(513, 'W')));
        cases.push_back(action);
    }
    {
        // No packet holds 100,000 letters (its size field has 16 bits, the client takes 0x6000
        // bytes at most): the letters come in the longest texts a packet carries.
        SHostileAction action = HostileCase("long-text: 100000 unbroken letters in chat and notice texts", 3000);
        uint32_t left = 100000;
        for (int i = 0; left > 0; ++i)
        {
            const uint32_t n = std::min(left, i % 2 == 0 ? maxSay : maxNotice);
            HostileAppend(action, i % 2 == 0 ? Say(std::string(n, 'W')) : Notice(std::string(n, 'W')));
            left -= n;
        }
        action.description += " (" + std::to_string(action.bytes.size()) + " bytes)";
        cases.push_back(action);
    }
    {
        SHostileAction action = HostileCase("long-text: 64 KiB of chat and notice texts that are no CP949", 3000);
        const std::string text = HostileNotCp949(65536);
        for (size_t at = 0, i = 0; at < text.size(); ++i)
        {
            const size_t n = std::min<size_t>(text.size() - at, i % 2 == 0 ? maxSay : maxNotice);
            HostileAppend(action, i % 2 == 0 ? Say(text.substr(at, n)) : Notice(text.substr(at, n)));
            at += n;
        }
        cases.push_back(action);
    }
    {
        // Another area, so that the client loads the zone anew under the name it refuses.
        SHostileAction action =
            HostileCase(std::string("name-change: a zone load naming the player ") + REFUSED_NAME, 6000);
        action.kind = SHostileAction::ZoneLoad;
        action.zoneName = REFUSED_NAME;
        action.zoneArea = 2;
        cases.push_back(action);
    }
    {
        SHostileAction action = HostileCase("name-change: a zone load with the player's own name", 6000);
        action.kind = SHostileAction::ZoneLoad;
        action.zoneArea = 1;
        cases.push_back(action);
    }
    {
        SHostileAction action = HostileCase("flood: " + std::to_string(CHAT_FLOOD_LINES) + " chat lines", 5000);
        action.kind = SHostileAction::Flood;
        for (uint32_t i = 0; i < CHAT_FLOOD_LINES; ++i)
            HostileAppend(action, Say("flood line " + std::to_string(i)));
        action.description += " (" + std::to_string(action.bytes.size()) + " bytes)";
        cases.push_back(action);
    }
    {
        SHostileAction action = HostileCase("flood: " + std::to_string(NOTICE_FLOOD) + " notices", 5000);
        action.kind = SHostileAction::Flood;
        for (uint32_t i = 0; i < NOTICE_FLOOD; ++i)
            HostileAppend(action, Notice("flood notice " + std::to_string(i)));
        action.description += " (" + std::to_string(action.bytes.size()) + " bytes)";
        cases.push_back(action);
    }
    return cases;
}

CHostilePlan::CHostilePlan(const CPacketTable& table, uint32_t seed)
    : m_table(table), m_random(seed), m_cases(MakeCases())
{
    std::map<uint32_t, std::vector<uint16_t>> byFamily;
    for (uint32_t id = 1; id < CPacketTable::MAX_PACKET_ID; ++id)
    {
        const PACKET_INFO* info = table.Find(id);
        if (info == nullptr || info->id == 0)
            continue;
        byFamily[FamilyOf(id)].push_back(static_cast<uint16_t>(id));
        m_families.insert(FamilyOf(id));
    }
    for (auto& family : byFamily)
        std::shuffle(family.second.begin(), family.second.end(), m_random);
    // One id of each family in turn, so that the first few dozen packets reach every family.
    for (size_t round = 0;; ++round)
    {
        bool any = false;
        for (const auto& family : byFamily)
        {
            if (round < family.second.size())
            {
                m_order.push_back(family.second[round]);
                any = true;
            }
        }
        if (!any)
            break;
    }
    for (const SPacketIdName& named : kPacketIdNames)
    {
        const PACKET_INFO* info = table.Find(named.id);
        if (std::strstr(named.name, "_CS_") != nullptr && info != nullptr && info->id != 0)
            m_unhandledIds.push_back(named.id);
    }
}

uint32_t CHostilePlan::Between(uint32_t low, uint32_t high)
{
    return std::uniform_int_distribution<uint32_t>(low, high)(m_random);
}

const PACKET_INFO& CHostilePlan::NextInfo()
{
    const uint16_t id = m_order[m_next];
    m_next = (m_next + 1) % m_order.size();
    return *m_table.Find(id);
}

void CHostilePlan::Note(const PACKET_INFO& info)
{
    m_idsSent.insert(info.id);
    m_familiesSent.insert(FamilyOf(info.id));
    ++m_packets;
}

void CHostilePlan::Fill(std::vector<uint8_t>& bytes, size_t from, bool high)
{
    for (size_t i = from; i < bytes.size(); ++i)
    {
        // High bytes make every count, index and length in the body huge.
        const uint32_t r = Between(0, 255);
        bytes[i] = high && (r & 1) ? 0xFF : static_cast<uint8_t>(r);
    }
}

std::vector<uint8_t> CHostilePlan::Body(const PACKET_INFO& info, uint32_t tail, bool high)
{
    uint32_t size =
        std::max<uint32_t>(info.size, info.variable ? PACKET_HEADER::VAR_HEAD_SIZE : PACKET_HEADER::ID_SIZE);
    if (info.variable)
        size = std::min(size + tail, MAX_PACKET);
    std::vector<uint8_t> bytes(size, 0);
    Fill(bytes, 0, high);
    PutId(bytes, info.id);
    if (info.variable)
        WriteLE16(&bytes[2], size);
    return bytes;
}

std::vector<uint8_t> CHostilePlan::Damaged(const PACKET_INFO& info, int damage, bool& inStep, std::string& name)
{
    inStep = true;
    name = kDamageNames[damage];
    Note(info);
    switch (damage)
    {
    case 0: // random bytes of the registered size (or a random tail)
        return Body(info, Between(0, 300), false);
    case 1: // the bytes say much more than the packet holds: counts and lengths past the end
        return Body(info, Between(0, 8), true);
    case 2: {
        // A variable packet whose size field is below its registered head, the bytes as many as
        // it says (the client refuses it); a fixed packet has no size field: random bytes as case 0.
        if (!info.variable || info.size <= PACKET_HEADER::VAR_HEAD_SIZE)
        {
            name = kDamageNames[0];
            return Body(info, Between(0, 40), false);
        }
        const uint32_t size = Between(PACKET_HEADER::VAR_HEAD_SIZE, info.size - 1u);
        std::vector<uint8_t> bytes(size, 0);
        Fill(bytes, 0, false);
        PutId(bytes, info.id);
        WriteLE16(&bytes[2], size);
        inStep = false;
        return bytes;
    }
    case 3: {
        // A size field of 0 to 3: less than the head itself; the stream is out of step after it.
        if (!info.variable)
        {
            name = kDamageNames[0];
            return Body(info, 0, false);
        }
        std::vector<uint8_t> bytes(PACKET_HEADER::VAR_HEAD_SIZE, 0);
        PutId(bytes, info.id);
        WriteLE16(&bytes[2], Between(0, 3));
        inStep = false;
        return bytes;
    }
    case 4: {
        // A size field beyond the longest packet, with all the bytes it says.
        if (!info.variable)
        {
            name = kDamageNames[1];
            return Body(info, 0, true);
        }
        const uint32_t size = Between(MAX_PACKET + 1, 0xFFFF);
        std::vector<uint8_t> bytes(size, 0);
        Fill(bytes, 4, false);
        PutId(bytes, info.id);
        WriteLE16(&bytes[2], size);
        inStep = false;
        return bytes;
    }
    case 5: {
        // Cut: part of the packet only, the next packet's bytes taken as its rest.
        std::vector<uint8_t> bytes = Body(info, Between(0, 60), false);
        bytes.resize(Between(1, static_cast<uint32_t>(bytes.size() - 1)));
        inStep = false;
        return bytes;
    }
    default: {
        // Ids and counts of zero in a packet of the right size: objects that do not exist.
        std::vector<uint8_t> bytes = Body(info, Between(0, 60), false);
        std::fill(bytes.begin() + (info.variable ? 4 : 2), bytes.end(), 0);
        return bytes;
    }
    }
}

uint16_t CHostilePlan::UnregisteredId()
{
    for (;;)
    {
        const uint32_t id = Between(0, 0xFFFF);
        const PACKET_INFO* info = m_table.Find(id);
        if (info == nullptr || info->id == 0)
            return static_cast<uint16_t>(id);
    }
}

SHostileAction CHostilePlan::MakeBurst()
{
    SHostileAction action;
    action.kind = SHostileAction::Burst;
    const uint32_t count = Between(1, 40);
    // Damage that keeps the stream in step; a quarter of the bursts end with one that does not
    // (or that the client must refuse), after which nothing more would be read.
    const bool breaking = Between(0, 3) == 0;
    action.description = "burst of " + std::to_string(count + (breaking ? 1 : 0)) + " damaged packets:";
    for (uint32_t i = 0; i < count + (breaking ? 1 : 0); ++i)
    {
        const PACKET_INFO& info = NextInfo();
        static const int kInStep[] = {0, 0, 0, 1, 1, 6};
        static const int kBreaking[] = {2, 3, 4, 5};
        const int damage = i < count ? kInStep[Between(0, 5)] : kBreaking[Between(0, 3)];
        bool inStep = true;
        std::string name;
        const std::vector<uint8_t> bytes = Damaged(info, damage, inStep, name);
        action.bytes.insert(action.bytes.end(), bytes.begin(), bytes.end());
        action.inStep = action.inStep && inStep;
        action.description.append(" ").append(std::to_string(info.id)).append(" ").append(name);
        action.description.append(" (").append(std::to_string(bytes.size())).append(")");
    }
    return action;
}

SHostileAction CHostilePlan::MakeFlood()
{
    SHostileAction action;
    action.kind = SHostileAction::Flood;
    const uint32_t count = Between(MIN_FLOOD, MAX_FLOOD);
    // One family's packets with random bodies, over and over.
    const PACKET_INFO& first = NextInfo();
    std::vector<const PACKET_INFO*> family;
    for (uint32_t id = FamilyOf(first.id) * 50 + 1; id <= FamilyOf(first.id) * 50 + 50; ++id)
    {
        const PACKET_INFO* info = m_table.Find(id);
        if (info != nullptr && info->id != 0)
            family.push_back(info);
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const PACKET_INFO& info = *family[Between(0, static_cast<uint32_t>(family.size() - 1))];
        const std::vector<uint8_t> bytes = Body(info, Between(0, 24), false);
        Note(info);
        action.bytes.insert(action.bytes.end(), bytes.begin(), bytes.end());
    }
    action.description = "flood of " + std::to_string(count) + " packets of family " +
                         std::to_string(FamilyOf(first.id)) + " (" + std::to_string(action.bytes.size()) + " bytes)";
    return action;
}

SHostileAction CHostilePlan::MakeUnknown()
{
    SHostileAction action;
    if (!m_unhandledIds.empty() && Between(0, 1) == 0)
    {
        // A registered id that no handler takes: reported and dropped, the stream goes on.
        const PACKET_INFO& info =
            *m_table.Find(m_unhandledIds[Between(0, static_cast<uint32_t>(m_unhandledIds.size() - 1))]);
        action.bytes = Body(info, Between(0, 30), false);
        Note(info);
        action.description = "unhandled id " + std::to_string(info.id);
        return action;
    }
    const uint16_t id = UnregisteredId();
    action.bytes.assign(Between(2, 64), 0);
    Fill(action.bytes, 2, false);
    PutId(action.bytes, id);
    action.inStep = false;
    action.description = "unregistered id " + std::to_string(id);
    return action;
}

SHostileAction CHostilePlan::MakeStall()
{
    SHostileAction action;
    action.kind = SHostileAction::Stall;
    action.stallMs = Between(MIN_STALL_MS, MAX_STALL_MS);
    action.description = "stall of " + std::to_string(action.stallMs) + " ms";
    if (Between(0, 1) == 0)
    {
        // Half a packet first; the rest after the stall.
        const PACKET_INFO& info = NextInfo();
        std::vector<uint8_t> bytes = Body(info, Between(0, 40), false);
        Note(info);
        const size_t half = std::max<size_t>(1, bytes.size() / 2);
        action.bytes.assign(bytes.begin(), bytes.begin() + static_cast<long>(half));
        action.rest.assign(bytes.begin() + static_cast<long>(half), bytes.end());
        action.description += " inside packet " + std::to_string(info.id) + " (" + std::to_string(half) + " of " +
                              std::to_string(bytes.size()) + " bytes first)";
    }
    return action;
}

SHostileAction CHostilePlan::MakeDisconnect()
{
    SHostileAction action;
    action.kind = SHostileAction::Disconnect;
    const PACKET_INFO& info = NextInfo();
    std::vector<uint8_t> bytes = Body(info, Between(0, 40), false);
    Note(info);
    const size_t part = Between(1, static_cast<uint32_t>(std::max<size_t>(1, bytes.size() - 1)));
    action.bytes.assign(bytes.begin(), bytes.begin() + static_cast<long>(part));
    action.inStep = false;
    action.description = "disconnect inside packet " + std::to_string(info.id) + " (" + std::to_string(part) + " of " +
                         std::to_string(bytes.size()) + " bytes)";
    return action;
}

SHostileAction CHostilePlan::Next()
{
    if (m_nextCase < m_cases.size())
        return m_cases[m_nextCase++];
    if (m_casesOnly)
    {
        SHostileAction pause;
        pause.description = "pause: the cases are over";
        pause.gapMs = 1000;
        return pause;
    }
    const uint32_t r = Between(0, 99);
    SHostileAction action = r < 62   ? MakeBurst()
                            : r < 72 ? MakeFlood()
                            : r < 82 ? MakeUnknown()
                            : r < 91 ? MakeStall()
                                     : MakeDisconnect();
    action.gapMs = Between(20, 250);
    return action;
}
