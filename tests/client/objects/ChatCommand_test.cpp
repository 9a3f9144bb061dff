// Chat command words: every row of the table, exact and case-sensitive matches, words that only
// begin like a command, and the code page 949 bytes the chat line really carries.
#include "client/objects/ChatCommand.h"

#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct ChatWordCase
{
    const char* word; // UTF-8, converted to code page 949 as typed text is
    int32_t type;
};

const ChatWordCase chatWordCases[] = {
    // every command word
    {"/귓속말", 1},
    {"/귓", 1},
    {"/whisper", 1},
    {"/w", 1},
    {"/ㅈ", 1},
    {"/관", 2},
    {"/oc", 3},
    {"/ob", 4},
    {"/s", 5},
    {"/ㄴ", 5},
    {"/post", 6},
    {"/파티", 7},
    {"/vkxl", 7},
    {"/p", 7},
    {"/P", 7},
    {"/ㅔ", 7},
    {"/길드초대", 8},
    {"/g", 9},
    {"/G", 9},
    {"/ㅎ", 9},
    {"/파티생성", 10},
    {"/탈출", 11},
    // case counts except for p and g
    {"/W", 0},
    {"/WHISPER", 0},
    {"/S", 0},
    {"/Post", 0},
    // a word that begins with a command word, or a prefix of one
    {"/whispers", 0},
    {"/wx", 0},
    {"/whisp", 0},
    {"/파티생", 0},
    {"/귓속", 0},
    {"/길드", 0},
    {"/pp", 0},
    // no slash, only a slash, nothing
    {"w", 0},
    {"whisper", 0},
    {"파티", 0},
    {"/", 0},
    {"", 0},
    // words sorting before the first and after the last entry
    {"!", 0},
    {"\x7f", 0},
    {"\xfe\xfe", 0},
    {"/\xff", 0},
};

class ChatCommandWords : public testing::TestWithParam<ChatWordCase>
{};

TEST_P(ChatCommandWords, GiveTheirType)
{
    const std::string word = OsUtf8ToCp949(GetParam().word);
    EXPECT_EQ(GetChatCommandType(word.c_str()), GetParam().type) << GetParam().word;
}

INSTANTIATE_TEST_SUITE_P(Table, ChatCommandWords, testing::ValuesIn(chatWordCases));

TEST(ChatCommand, MatchesTheCodePageBytesOfTheTypedLine)
{
    EXPECT_EQ(GetChatCommandType("/\xb1\xd3"), 1);         // "/귓"
    EXPECT_EQ(GetChatCommandType("/\xa4\xb8"), 1);         // "/ㅈ"
    EXPECT_EQ(GetChatCommandType("/\xc6\xc4\xc6\xbc"), 7); // "/파티"
    // The UTF-8 spelling of the same word is no command word.
    EXPECT_EQ(GetChatCommandType("/\xea\xb7\x93"), 0);
}

TEST(ChatCommand, AnAbsentWordIsNoCommand)
{
    EXPECT_EQ(GetChatCommandType(nullptr), 0);
}
} // namespace
