#pragma once
// A small game server on 127.0.0.1: it reads the client's encrypted frames with the packet key
// setting, logs what it decrypted (never a password) and answers the log-in, the character
// list, character creation and zone entry with the server packets the client reads. A fault
// mode makes it misbehave in one way for the client's tests.
#include "Hostile.h"
#include "Scenario.h"
#include "World.h"
#include "common/PacketKey.h"

#include <cstdio>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

enum class EFaultMode
{
    None,
    CloseMidPacket,   // half of the login result, then the connection is closed
    OversizeLength,   // a variable packet longer than any packet may be
    VariableSizeZero, // a variable packet whose size field is 0
    UnknownId,        // a packet id the protocol does not have
    RandomBytes,      // random bytes, then the connection is closed
    BadCount,         // a character list whose count reaches past the packet
    Silent,           // connections are never accepted
};

bool ParseFaultMode(const std::string& text, EFaultMode& mode);

class CTestServer
{
public:
    CTestServer(const SPacketKey& key, EFaultMode fault);

    // Logs the bytes of every decrypted packet but the login request.
    void SetDump(bool dump) { m_bDump = dump; }
    // Login requests are answered with the typed server error of that number (packet 7).
    void SetErrorOnLogin(int error) { m_errorOnLogin = error; }
    // The steps played for every connection besides the answers of the log-in and the zone.
    void SetScenario(std::vector<SScenarioStep> steps) { m_scenario = std::move(steps); }
    // Every connection plays a world of its own on that ground (World.h), entered at its place.
    void SetWorld(const SWorldSettings& settings, const CWorldGround& ground)
    {
        m_bWorld = true;
        m_worldSettings = settings;
        m_ground = ground;
    }
    // Every byte sent to a client is appended to the file (false when it cannot be opened).
    bool SetRecord(const std::string& path);
    // Every decrypted client packet is appended to the file as one line "ID SIZE HEX" (false
    // when it cannot be opened); the login request's password field is written as "**" bytes.
    bool SetRecordReceived(const std::string& path);
    // From the first zone entry on, for the seconds given, every connection in the zone gets the
    // seeded hostile play (Hostile.h); accounts get a character at log-in, reconnects are served.
    // With casesOnly the plan's cases are played and nothing else; the play ends after them.
    void SetHostile(uint32_t seconds, uint32_t seed, bool casesOnly = false, bool randomOnly = false);
    ~CTestServer();

    // Listens on 127.0.0.1:port (0 picks a free port); false when that fails.
    bool Listen(uint16_t port);
    uint16_t GetPort() const { return m_port; }
    // Serves until the process is stopped.
    void Run();

private:
    struct SConnection
    {
        int fd = -1;
        std::vector<uint8_t> in;
        std::string account;
        std::string characterName;
        size_t characterSlot = 0;
        uint64_t playerId = 0;
        // The zone entry (the client's "client ready") the timed steps count from.
        bool inZone = false;
        uint32_t zoneEntryTick = 0;
        std::vector<bool> timedSent;
        std::shared_ptr<CTestWorld> world;
        // Hostile play: the next action's time; during a stall nothing is sent until
        // stallUntil and what would have been is held.
        bool hostile = false;
        uint32_t hostileNext = 0;
        uint32_t stallUntil = 0;
        std::vector<uint8_t> held;
        bool dropNow = false;
    };

    void Accept();
    // False when the connection is to be closed.
    bool OnReadable(SConnection& c);
    bool OnFrame(SConnection& c, const uint8_t* cipher, uint32_t length);
    bool OnPacket(SConnection& c, const uint8_t* packet, uint32_t size);
    // The server's own answer to the packet.
    bool Answer(SConnection& c, const uint8_t* packet, uint32_t size);
    void Send(SConnection& c, const std::vector<uint8_t>& packet);
    void RecordReceived(const uint8_t* packet, uint32_t size);
    void SendFault(SConnection& c);
    void SendCharacterList(SConnection& c);
    // The zone load (101) of the connection's character, naming the player name, in the area.
    std::vector<uint8_t> MakeZoneLoad(const SConnection& c, const std::string& name, uint32_t area) const;
    // The steps of the client packet, after the server's own answer.
    void PlayPacketSteps(SConnection& c, uint16_t id);
    // The timed steps that are due; the milliseconds until the next one (-1 none).
    int PlayTimedSteps();
    void PlayStep(SConnection& c, const SScenarioStep& step);
    void SendAll(SConnection& c, const CTestWorld::Packets& packets);
    // Hostile.cpp's play: the milliseconds until the next action (-1 none); connections to be
    // closed are marked dropNow.
    int PlayHostile();
    void StartHostile(SConnection& c);
    void PlayHostileAction(SConnection& c, uint32_t now);
    bool HoldForStall(SConnection& c, const std::vector<uint8_t>& packet);
    void SendRaw(SConnection& c, const std::vector<uint8_t>& bytes);

    SPacketKey m_key;
    EFaultMode m_fault;
    bool m_bDump = false;
    int m_errorOnLogin = -1;
    int m_listenFd = -1;
    uint16_t m_port = 0;
    std::vector<int> m_fillers;
    std::vector<SConnection> m_connections;
    // The characters of each account, 220-byte records.
    std::map<std::string, std::vector<std::vector<uint8_t>>> m_characters;
    uint64_t m_nextObjectId = 0x0000000100000001ull;
    std::vector<SScenarioStep> m_scenario;
    FILE* m_record = nullptr;
    bool m_bWorld = false;
    SWorldSettings m_worldSettings;
    CWorldGround m_ground;
    FILE* m_recordReceived = nullptr;
    std::unique_ptr<CHostilePlan> m_hostile;
    uint32_t m_hostileSeconds = 0;
    bool m_hostileStarted = false;
    // Whether the random play's time has been counted from the end of the cases.
    bool m_hostileRandomTimed = false;
    bool m_hostileEnded = false;
    bool m_hostileCasesOnly = false;
    uint32_t m_hostileEnd = 0;
};
