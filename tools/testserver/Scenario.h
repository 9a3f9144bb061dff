#pragma once
// The scenario of the test server: steps that send server packets, each triggered by a client
// packet or by the time since the client's zone entry (its "client ready"). A scenario file
// holds one step a line:
//
//   on 905: party_joined party=Wolves local=1 leader=2 members="1:Hero:player,2:Ayla:0x700000003"
//   at 500: say id=0x700000003 text="well met"
//
// "on N" fires each time the client sends packet N, "at MS" once per zone entry, MS
// milliseconds after it; steps of one trigger go out in file order. The word after the colon
// names a builder, which lays its packet out field by field; the rest are its fields as
// name=value (a value in double quotes may hold spaces). "player" as an id is the id the server
// gave the client's character; ids may be decimal or 0x hexadecimal. '#' starts a comment.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SScenarioStep
{
    bool timed = false;   // "at": trigger is milliseconds after zone entry
    uint32_t trigger = 0; // the client packet id, or the milliseconds
    std::string builder;
    std::map<std::string, std::string> fields;
    int line = 0;
};

// What the builders may refer to.
struct SScenarioContext
{
    uint64_t playerId = 0;
    std::string playerName;
    uint32_t serverTime = 0;
};

// False with the reason (file and line) when the file cannot be read or a line is not a step
// of a known builder.
bool LoadScenario(const std::string& path, std::vector<SScenarioStep>& steps, std::string& error);
bool ParseScenarioLine(const std::string& line, int number, SScenarioStep& step, bool& empty, std::string& error);
bool IsScenarioBuilder(const std::string& name);
// The packet of the step; false with the reason when a field is missing or malformed.
bool BuildScenarioPacket(const SScenarioStep& step, const SScenarioContext& context, std::vector<uint8_t>& packet,
                         std::string& error);
