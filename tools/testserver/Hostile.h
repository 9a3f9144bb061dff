#pragma once
// The hostile play of the test server: after the client has entered the zone, a seeded random
// sequence of actions that a broken or malicious server could take. Packets of every registered
// id, taken family by family (ids in blocks of 50), go out damaged: random bodies, counts that
// reach past the end, size fields below the packet's head or above any packet's limit, cut
// packets, ids the protocol does not have; between them floods of thousands of packets, stalls
// longer than the client's time-outs (with half a packet held) and disconnects in the middle of
// a packet. Before the random play come the plan's cases, once, in order: long texts (a boxed
// exception text of the whole field, chat and notice texts of 513 unbroken letters and of the
// most a packet holds, 100,000 letters of them in all, and 64 KiB of bytes that are no CP949),
// a zone load naming the player with a name the client refuses and then with the real one, and
// floods of 10,000 chat lines and 3,000 notices. The plan only makes the bytes; the server sends
// them and logs each description.
#include "common/PacketTable.h"

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

struct SHostileAction
{
    enum EKind
    {
        Burst,      // a few damaged packets
        Flood,      // thousands of packets at once
        Stall,      // nothing for stallMs; bytes may be the first part of a packet, rest follows
        Disconnect, // the bytes (part of a packet), then the connection is closed
        ZoneLoad,   // the server's zone load naming the player zoneName (its own name when empty)
    };
    EKind kind = Burst;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> rest;
    uint32_t stallMs = 0;
    std::string zoneName;
    uint32_t zoneArea = 0;
    // Milliseconds until the next action.
    uint32_t gapMs = 0;
    // How the stream stays after the action: false when the packets cut the stream out of step
    // (or end it), so that the client may well drop the connection.
    bool inStep = true;
    std::string description;
};

class CHostilePlan
{
public:
    // The stalls last longer than this (the client's connection time-out, 3 s).
    static constexpr uint32_t MIN_STALL_MS = 3500;
    static constexpr uint32_t MAX_STALL_MS = 6000;
    static constexpr uint32_t MIN_FLOOD = 1000;
    static constexpr uint32_t MAX_FLOOD = 4000;
    // The longest packet the client takes.
    static constexpr uint32_t MAX_PACKET = 0x6000;

    CHostilePlan(const CPacketTable& table, uint32_t seed);

    SHostileAction Next();

    // The cases, in the order they are played.
    static std::vector<SHostileAction> MakeCases();
    // Only the cases are played; Next() after the last one is a quiet pause.
    void SetCasesOnly(bool only) { m_casesOnly = only; }
    // The random play alone, without the cases first.
    void SkipCases() { m_nextCase = m_cases.size(); }
    bool GetCasesDone() const { return m_nextCase >= m_cases.size(); }

    // The longest text a chat (171) and a notice (10) packet carry, and their heads.
    static constexpr uint32_t SAY_HEAD = 20;
    static constexpr uint32_t NOTICE_HEAD = 30;
    static constexpr uint32_t CHAT_FLOOD_LINES = 10000;
    static constexpr uint32_t NOTICE_FLOOD = 3000;
    // The name of the refused zone load: the file layer would take it as a path.
    static constexpr const char* REFUSED_NAME = "..\\Hostile";
    // Packets of the cases, for the tests.
    static std::vector<uint8_t> Say(const std::string& text);
    static std::vector<uint8_t> Notice(const std::string& text);
    static std::vector<uint8_t> BoxedException(const std::string& text);

    // The family of an id: ids 1-50 are family 0, 51-100 family 1, and so on.
    static uint32_t FamilyOf(uint32_t id) { return id == 0 ? 0 : (id - 1) / 50; }
    // Every family with a registered id, and those a damaged packet has been made for.
    const std::set<uint32_t>& GetFamilies() const { return m_families; }
    const std::set<uint32_t>& GetFamiliesSent() const { return m_familiesSent; }
    size_t GetIdCount() const { return m_order.size(); }
    size_t GetIdsSent() const { return m_idsSent.size(); }
    uint64_t GetPacketsMade() const { return m_packets; }

    // One damaged packet of the id, for the tests: the kind of damage by index (0 to
    // DAMAGE_KINDS - 1); inStep tells whether the stream stays in step after it.
    static constexpr int DAMAGE_KINDS = 7;
    std::vector<uint8_t> Damaged(const PACKET_INFO& info, int damage, bool& inStep, std::string& name);

private:
    const PACKET_INFO& NextInfo();
    uint32_t Between(uint32_t low, uint32_t high);
    void Fill(std::vector<uint8_t>& bytes, size_t from, bool high);
    std::vector<uint8_t> Body(const PACKET_INFO& info, uint32_t tail, bool high);
    uint16_t UnregisteredId();
    void Note(const PACKET_INFO& info);

    SHostileAction MakeBurst();
    SHostileAction MakeFlood();
    SHostileAction MakeUnknown();
    SHostileAction MakeStall();
    SHostileAction MakeDisconnect();

    const CPacketTable& m_table;
    std::mt19937 m_random;
    // Registered ids, one family after another in turn, each family's ids shuffled.
    std::vector<uint16_t> m_order;
    size_t m_next = 0;
    std::vector<uint16_t> m_unhandledIds; // registered ids the client never handles (client packets)
    std::set<uint32_t> m_families;
    std::set<uint32_t> m_familiesSent;
    std::set<uint16_t> m_idsSent;
    uint64_t m_packets = 0;
    std::vector<SHostileAction> m_cases;
    size_t m_nextCase = 0;
    bool m_casesOnly = false;
};
