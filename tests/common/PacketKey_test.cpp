// The packet key setting: the built-in key unless "config.ini" names another.
#include "common/PacketKey.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

// Writes each candidate settings file to a temporary path, loads it, and compares both the return
// value and all sixteen key bytes. A missing file, a missing element and text that is not XML
// count as success with the built-in key. A key text that is present but empty or longer than
// sixteen bytes returns false, and the built-in key is still filled in.
TEST(PacketKeyTest, ReadsTheOptionalSettingAndKeepsTheDefaultOtherwise)
{
    SPacketKey builtIn;
    GetDefaultPacketKey(builtIn);
    const uint8_t expectedDefault[16] = {'Q', 'm', '7', '#', 'v', 'R', '2', '!', 'k', 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, memcmp(expectedDefault, builtIn.bytes, 16));

    // The process id in the name keeps test processes that run at the same time off each other's
    // file.
    const std::string path =
        std::filesystem::temp_directory_path() / ("kestrava_key_" + std::to_string(getpid()) + ".ini");
    struct SCase
    {
        const char* name;
        const char* contents; // null: no file
        bool ok;
        const char* keyText; // the expected text before the zero padding
    };
    const SCase cases[] = {
        {"no file", nullptr, true, "Qm7#vR2!k"},
        {"no element", "<Config><Server port=\"9676\"/></Config>", true, "Qm7#vR2!k"},
        {"not XML", "<Config", true, "Qm7#vR2!k"},
        {"short key", "<Config><PacketKey text=\"abc\"/></Config>", true, "abc"},
        {"sixteen bytes", "<Config><PacketKey text=\"0123456789abcdef\"/></Config>", true, "0123456789abcdef"},
        {"too long", "<Config><PacketKey text=\"0123456789abcdefg\"/></Config>", false, "Qm7#vR2!k"},
        {"empty", "<Config><PacketKey text=\"\"/></Config>", false, "Qm7#vR2!k"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::remove(path.c_str());
        if (c.contents)
        {
            std::ofstream f(path);
            f << c.contents;
        }
        SPacketKey key;
        // The 0xEE fill shows that the load writes every byte: without zero padding after "abc",
        // thirteen bytes would still differ.
        memset(key.bytes, 0xEE, sizeof(key.bytes));
        EXPECT_EQ(c.ok, LoadPacketKey(path.c_str(), key));
        uint8_t expected[16] = {};
        memcpy(expected, c.keyText, strlen(c.keyText));
        EXPECT_EQ(0, memcmp(expected, key.bytes, 16));
    }
    std::remove(path.c_str());
}

} // namespace
