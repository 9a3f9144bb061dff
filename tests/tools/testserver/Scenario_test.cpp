// The test server's scenario: lines parsed into steps or refused with their reason, packets laid
// out at their offsets from the step's fields, "player" standing for the client's character, and
// every step of the sample scenarios building its packet.
#include "testserver/Scenario.h"

#include "platform/os/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// Takes a scenario line from its text to the bytes of its packet. One helper parses the line, the
// other hands the parsed step and a fixed context to the packet builder, and the tests read the
// result back at literal offsets, so a field moved in a builder must be moved here too. Parsing
// and building can refuse a line separately, and each has its own test of refusals. The last test
// runs both stages over the sample files.
constexpr uint64_t SCENARIO_PLAYER = 0x0000000100000009ull;

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed parse
// the caller therefore still gets a step, with whatever the parser left in it.
SScenarioStep StepOf(const std::string& line)
{
    SScenarioStep step;
    bool empty = false;
    std::string error;
    EXPECT_TRUE(ParseScenarioLine(line, 1, step, empty, error)) << line << ": " << error;
    return step;
}

// A failed build still returns its packet, possibly empty, so callers assert the size before they
// index into it.
std::vector<uint8_t> Build(const std::string& line)
{
    SScenarioContext context;
    context.playerId = SCENARIO_PLAYER;
    context.serverTime = 1234;
    std::vector<uint8_t> packet;
    std::string error;
    EXPECT_TRUE(BuildScenarioPacket(StepOf(line), context, packet, error)) << line << ": " << error;
    return packet;
}

// The low half comes first: SCENARIO_PLAYER lies in the packet as 09 00 00 00 01 00 00 00. The
// high half is widened before the shift, since shifting a 32-bit value by 32 is undefined. Eight
// bytes must be readable from the offset.
uint64_t Id64At(const std::vector<uint8_t>& p, size_t at)
{
    return uint64_t(ReadLE32(&p[at])) | (uint64_t(ReadLE32(&p[at + 4])) << 32);
}

TEST(Scenario, LinesAreStepsOrRefusedWithTheirReason)
{
    const struct
    {
        const char* line;
        bool ok;
        bool empty;
        const char* reason; // part of the error
    } cases[] = {
        {"on 905: party_seceded index=1", true, false, ""},
        {"at 250: say id=0x700000003 text=\"well met # not a comment\"  # a comment", true, false, ""},
        {"   # only a comment", true, true, ""},
        {"", true, true, ""},
        {"when 905: party_seceded index=1", false, false, "trigger"},
        {"on 70000: party_seceded index=1", false, false, "bad trigger"},
        {"on x: party_seceded", false, false, "bad trigger"},
        {"on 905 party_seceded", false, false, "':'"},
        {"on 905: no_such_builder", false, false, "no builder"},
        {"on 905: say text=\"never closed", false, false, "unterminated"},
        {"on 905: say text", false, false, "without '='"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        SScenarioStep step;
        bool empty = false;
        std::string error;
        EXPECT_EQ(c.ok, ParseScenarioLine(c.line, 7, step, empty, error));
        if (c.ok)
        {
            // A blank or comment line is a success that yields no step, so a caller has to look at
            // this flag before using the step.
            EXPECT_EQ(c.empty, empty);
        }
        else
        {
            EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
        }
    }
    // The table only shows that a quoted '#' is accepted; this shows that the text after it is
    // kept.
    const SScenarioStep say = StepOf("at 250: say id=0x700000003 text=\"well met # kept\"");
    EXPECT_TRUE(say.timed);
    EXPECT_EQ(250u, say.trigger);
    EXPECT_EQ("well met # kept", say.fields.at("text"));
}

TEST(Scenario, PacketsAreLaidOutAtTheirOffsets)
{
    const std::vector<uint8_t> say = Build("on 1: say id=player text=hi kind=1");
    // 20 bytes before the text, then "hi" and its terminator.
    ASSERT_EQ(23u, say.size());
    EXPECT_EQ(171u, ReadLE16(&say[0]));
    EXPECT_EQ(23u, ReadLE16(&say[2])) << "the whole length of a variable packet";
    EXPECT_EQ(SCENARIO_PLAYER, Id64At(say, 4));
    EXPECT_EQ(1u, ReadLE32(&say[16]));
    EXPECT_EQ(0, memcmp(&say[20], "hi\0", 3));

    const std::vector<uint8_t> joined = Build("on 1: party_joined party=Wolves local=1 leader=2 "
                                              "members=\"1:Hero:player,2:Ayla:0x700000003\"");
    // 54 bytes of head and 96 for each member, 246 here. The second member starts at 150, with its
    // name at 154 and its id at 182.
    ASSERT_EQ(54u + 2 * 96u, joined.size());
    EXPECT_EQ(0, memcmp(&joined[4], "Wolves\0", 7));
    EXPECT_EQ(1u, ReadLE32(&joined[45]));
    EXPECT_EQ(2u, ReadLE32(&joined[49]));
    EXPECT_EQ(2u, ReadLE32(&joined[54 + 96]));
    EXPECT_EQ(0, memcmp(&joined[54 + 96 + 4], "Ayla\0", 5));
    EXPECT_EQ(SCENARIO_PLAYER, Id64At(joined, 54 + 32));
    EXPECT_EQ(0x700000003ull, Id64At(joined, 54 + 96 + 32));

    // The sight-extend tail follows the 248-byte head record by record.
    const std::vector<uint8_t> pc =
        Build("on 1: enter_pc id=0x700000003 name=Ayla tails=\"moving,combat,target:player\"");
    // The tails keep the order of the list, each opening with its type byte: 1 at 248 with 22
    // bytes in all, 6 alone at 270, then 14 at 271 followed by the target's id.
    ASSERT_EQ(248u + 22u + 1u + 9u, pc.size());
    EXPECT_EQ(1, pc[248]);
    EXPECT_EQ(1234u, ReadLE32(&pc[249])) << "a move at the server's time";
    EXPECT_EQ(6, pc[270]);
    EXPECT_EQ(14, pc[271]);
    EXPECT_EQ(SCENARIO_PLAYER, Id64At(pc, 272));

    // A name longer than its field keeps its terminator inside the field.
    const std::vector<uint8_t> invite = Build("on 1: party_invited inviter=" + std::string(40, 'x') + " party=W");
    // The 40 characters are cut to the field, so the packet's size does not grow with the name.
    ASSERT_EQ(69u, invite.size());
    EXPECT_EQ(0, invite[27]);
}

TEST(Scenario, AMailCarriesItsAttachmentsAndBodyAfterTheElevenRecords)
{
    const std::vector<uint8_t> mail =
        Build("on 115: post number=7 sender=Ayla title=Hi body=\"come by\" attachments=\"2:901:3,10:0:1500\"");
    // 85 bytes of head and 11 records of 324 make 3649; the body adds seven characters and a
    // terminator.
    ASSERT_EQ(3649u + 8u, mail.size());
    // The 115 in the line is only the trigger; the packet's own id comes from the builder.
    EXPECT_EQ(116u, ReadLE16(&mail[0]));
    EXPECT_EQ(mail.size(), ReadLE16(&mail[2]));
    EXPECT_EQ(7u, ReadLE32(&mail[4]));
    EXPECT_EQ(0, memcmp(&mail[8], "Ayla\0", 5));
    EXPECT_EQ(0, memcmp(&mail[34], "Hi\0", 3));
    // An attachment reads slot:item:count, and the slot picks the record counting from 0: slot 2
    // starts at 85 + 648 = 733.
    EXPECT_EQ(901u, ReadLE32(&mail[85 + 2 * 324]));
    EXPECT_EQ(3u, ReadLE32(&mail[85 + 2 * 324 + 4]));
    EXPECT_EQ(1500u, ReadLE32(&mail[85 + 10 * 324 + 4]));
    EXPECT_EQ(0, memcmp(&mail[3649], "come by\0", 8));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<uint8_t>{118, 0, 2, 0, 0, 0}), Build("on 117: post_item_taken slot=2"));
    EXPECT_EQ((std::vector<uint8_t>{120, 0, 7, 0, 0, 0}), Build("on 119: post_deleted number=7"));
    EXPECT_EQ((std::vector<uint8_t>{122, 0, 1}), Build("on 121: post_sent"));
}

TEST(Scenario, MissingOrMalformedFieldsAreReportedAndNothingIsBuilt)
{
    // Each line must still parse, because StepOf expects it to; a line the parser refuses belongs
    // in the first test's table.
    const char* lines[] = {
        "on 1: say text=hi",          // no speaker
        "on 1: say id=maybe text=hi", // not a number
        "on 1: party_joined party=W local=1 leader=1 members=\"1:Hero\"",
        "on 1: enter_pc id=3 name=A tails=flying", // no such tail record
        "on 1: skill_results user=1 target=2 skill=3 results=\"2\"",
        "on 1: move id=3 velocity=fast",
        "on 1: post title=Hi",                          // no mail number
        "on 1: post number=1 attachments=\"11:901:1\"", // past the money slot
        "on 1: post number=1 attachments=\"2:901\"",    // no count
    };
    for (const char* line : lines)
    {
        SCOPED_TRACE(line);
        std::vector<uint8_t> packet;
        std::string error;
        EXPECT_FALSE(BuildScenarioPacket(StepOf(line), SScenarioContext(), packet, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(Scenario, EveryStepOfTheSampleScenariosBuildsItsPacket)
{
    for (const char* file : {"village.txt", "trade.txt", "mail.txt"})
    {
        SCOPED_TRACE(file);
        std::vector<SScenarioStep> steps;
        std::string error;
        // A failure here ends the whole test, so the files after it are not tried.
        ASSERT_TRUE(LoadScenario(std::string(KESTRAVA_SOURCE_DIR "/tools/testserver/scenarios/") + file, steps, error))
            << error;
        EXPECT_FALSE(steps.empty());
        SScenarioContext context;
        context.playerId = SCENARIO_PLAYER;
        for (const SScenarioStep& step : steps)
        {
            // Steps of this builder are only checked to parse.
            if (step.builder == "character_list")
                continue;
            std::vector<uint8_t> packet;
            EXPECT_TRUE(BuildScenarioPacket(step, context, packet, error)) << "line " << step.line << ": " << error;
            // Two bytes hold the packet id, the least a packet can consist of.
            EXPECT_GE(packet.size(), 2u);
        }
    }
    std::vector<SScenarioStep> steps;
    std::string error;
    EXPECT_FALSE(LoadScenario(KESTRAVA_SOURCE_DIR "/tools/testserver/scenarios/none.txt", steps, error));
}

} // namespace
