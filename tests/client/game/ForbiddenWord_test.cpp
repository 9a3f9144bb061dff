// The forbidden-word filter: slang replacement in both scripts, permitted prefixes and
// suffixes, prohibited and restricted names, with code page 949 text.
#include "../tables/TableTestSupport.h"

#include "client/game/ForbiddenWord.h"
#include "platform/os/CodePage.h"

namespace
{
// Converts the UTF-8 literals of this source to code page 949, where a Hangul syllable takes two
// bytes. Word list, inputs and expected outputs with Korean text pass through it, so they meet the
// filter in the same encoding.
std::string K(const char* utf8)
{
    return OsUtf8ToCp949(utf8);
}

// The filter is shared by the whole process rather than owned by the fixture. SetUp therefore
// builds it from a small word list, and TearDown rebuilds it from a file that does not exist,
// which leaves it without words for whatever test runs next.
class ForbiddenWordTest : public TableTest
{
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        // The list holds deliberate overlaps: "ab" is the start of "abc", and "ab" is both
        // prohibited and restricted as a name, so the two name lookups can be told apart on the
        // same word.
        WriteXml("words.xml", K("<Words><Slang>"
                                "<Korea PermitPre='시,개' Word='바보' PermitSuf='상자' Convert='**'/>"
                                "<Korea Word='멍청이' Convert=''/>"
                                "<English English='BAD' Convert='***'/><English English='dumb' Convert='d***'/>"
                                "<English English='ab' Convert='[x]'/><English English='abc' Convert='[y]'/>"
                                "<Prefix Korea='왕' Convert=''/><Other English='zzz'/></Slang>"
                                "<Name><PublicName Prohibit='ab' Restrict='ab'/><NpcName Prohibit='운영자'/>"
                                "<PublicName Restrict='GM'/><Unknown Prohibit='qq'/></Name>"
                                "<Misc><English English='misc'/></Misc></Words>"));
        BuildForbiddenWordFilterFrom("xmls\\words.xml");
    }
    void TearDown() override
    {
        BuildForbiddenWordFilterFrom("xmls\\none.xml");
        TableTest::TearDown();
    }
};
} // namespace

TEST_F(ForbiddenWordTest, FilterSlangCases)
{
    struct Case
    {
        const char* name;
        std::string text;
        int32_t result;
        std::string output;
    };
    // 251 + 3 bytes is the longest text here that is filtered; one byte more and the filter leaves
    // it alone.
    const std::string long254 = std::string(251, 'x') + "bad";
    const std::string long255 = std::string(252, 'x') + "bad";
    // A replacement goes where the word began, and the characters skipped inside the word follow
    // it: "B.A-D!" becomes "***", then ".-", then "!". Latin words match in either case. With
    // "abc", the entry "ab" completes first, so its "[x]" is written and the "c" remains.
    const Case cases[] = {
        {"no slang", "hello there", 0, "hello there"},
        {"capitals with punctuation inside", "B.A-D!", 1, "***.-!"},
        {"two Latin words next to each other", "badbad", 1, "******"},
        {"blanks inside a Latin word", "d u m b", 1, "d***   "},
        {"the first word end wins", "abc", 1, "[x]c"},
        {"Korean word in a sentence", K("너 바보야"), 1, K("너 **야")},
        {"blank between Korean syllables", K("바 보"), 1, K("** ")},
        {"Latin letter between Korean syllables", K("바a보"), 1, K("**a")},
        {"permitted prefix", K("시바보"), 0, K("시바보")},
        {"permitted prefix with a blank between", K("개 바보"), 0, K("개 바보")},
        {"permitted suffix", K("바보상자"), 0, K("바보상자")},
        {"permitted once, replaced elsewhere", K("시바보 바보"), 1, K("시바보 **")},
        {"empty replacement and a Latin word", K("멍청이 bad"), 1, K(" ***")},
        {"replacements of other lengths keep later words in place", K("bad 바보 dumb 멍청이!"), 1, K("*** ** d*** !")},
        {"a symbol's lead byte is dropped on its own", K("※바보"), 1, K("※**")},
        {"254 bytes are filtered", long254, 1, std::string(251, 'x') + "***"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A marker that shows whether FilterSlang wrote at all: a text without slang is still
        // copied to the output, although the result is 0.
        std::string output = "untouched";
        EXPECT_EQ(FilterSlang(c.text, output), c.result);
        // Both sides are turned back into UTF-8, so a failure prints Korean text in the source's
        // encoding.
        EXPECT_EQ(OsCp949ToUtf8(output), OsCp949ToUtf8(c.output));
    }
    std::string output = "untouched";
    // The result 0 alone does not tell "too long" from "no slang"; only the unchanged output does.
    EXPECT_EQ(FilterSlang(long255, output), 0);
    EXPECT_EQ(output, "untouched") << "255 bytes leave the output as it was";
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(ForbiddenWordTest, ProhibitedAndRestrictedNames)
{
    struct Case
    {
        std::string name;
        const char* prohibited; // null for none
        const char* restricted;
    };
    // A prohibited word matches inside a longer name, as in "xaby", but not across a blank. A
    // restricted word must make up the whole name once blanks and punctuation are skipped: "a-b"
    // counts as "ab", "abc" does not. Case matters here, so "gm" passes where "G.M" is caught.
    const Case cases[] = {
        {"xaby", "ab", nullptr},   {"aab", nullptr, nullptr}, {K("나는운영자다"), "\xBF\xEE\xBF\xB5\xC0\xDA", nullptr},
        {"a b", nullptr, "ab"},    {"a-b", nullptr, "ab"},    {"abc", "ab", nullptr},
        {"G.M", nullptr, "GM"},    {"gm", nullptr, nullptr},  {"qq", nullptr, nullptr},
        {"...", nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const char* p = FindProhibitedName(c.name.c_str());
        if (c.prohibited)
        {
            ASSERT_NE(p, nullptr);
            // The result is the word as the list spells it, not the matching part of the name:
            // "G.M" yields "GM".
            EXPECT_STREQ(p, c.prohibited);
        }
        else
            EXPECT_EQ(p, nullptr);
        const char* r = FindRestrictedName(c.name.c_str());
        if (c.restricted)
        {
            ASSERT_NE(r, nullptr);
            EXPECT_STREQ(r, c.restricted);
        }
        else
            EXPECT_EQ(r, nullptr);
    }
    EXPECT_EQ(FindRestrictedName(std::string(255, 'a').c_str()), nullptr);
}

TEST_F(ForbiddenWordTest, WithoutAFileNothingMatches)
{
    // Rebuilding replaces the words SetUp loaded instead of adding to them, and a missing file is
    // not reported.
    BuildForbiddenWordFilterFrom("xmls\\none.xml");
    std::string output;
    EXPECT_EQ(FilterSlang("bad", output), 0);
    EXPECT_EQ(output, "bad");
    EXPECT_EQ(FindProhibitedName("ab"), nullptr);
    EXPECT_EQ(FindRestrictedName("ab"), nullptr);
    EXPECT_TRUE(m_reports.empty());
}
