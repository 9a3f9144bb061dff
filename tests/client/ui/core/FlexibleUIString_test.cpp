// The rich text: tokens of codes and tags, layout into lines with a fixed-advance measurer
// (6 pixels a byte, the font's height), link controls and their slots, the link tag round
// trip, the font table, and lines a hostile peer may send.
#include "UiLongTextSupport.h"
#include "UiWindowTestSupport.h"
#include "client/tables/TableTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/game/ItemData.h"
#include "client/ui/UITagText.h"
#include "client/ui/core/FlexibleUIString.h"
#include "client/zip/ZipManager.h"
#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
TextSize FixedAdvance(const char*, int numBytes, const UIFont& font)
{
    return TextSize{6 * numBytes, font.m_height};
}

std::string HexColor(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%02X%02X%02X", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    return text;
}

// Tokens as "kind:detail" joined by "|": T text, X none, C colour, B blank, N newline, and
// the tag kinds with their value and arguments.
std::string TokenString(const char* text)
{
    std::vector<SFlexToken> tokens;
    FlexibleUIString::Parse(text, tokens);
    std::string out;
    for (const SFlexToken& t : tokens)
    {
        if (!out.empty())
            out += "|";
        switch (t.kind)
        {
        case FLEX_NONE: out += "X"; break;
        case FLEX_TEXT: out += "T:" + t.text; break;
        case FLEX_COLOR: out += "C:" + HexColor(t.value); break;
        case FLEX_BLANK: out += "B"; break;
        case FLEX_NEWLINE: out += "N"; break;
        default: {
            static const char* names[] = {"", "item", "char", "skill", "", "font", "size", "", "", "image", "ctable"};
            out += std::string(names[t.kind]) + "=" + std::to_string(t.value);
            for (const std::string& a : t.arguments)
                out += "," + a;
        }
        }
    }
    return out;
}

// Lines as "width/height:piece,piece" joined by "|".
std::string LineString(const FlexibleUIString& flex)
{
    std::string out;
    for (const SFlexLine& line : flex.GetLines())
    {
        if (!out.empty())
            out += "|";
        out += std::to_string(line.width) + "/" + std::to_string(line.height) + ":";
        for (size_t i = 0; i < line.pieces.size(); ++i)
            out += (i ? "," : "") + line.pieces[i].text;
    }
    return out;
}
} // namespace

TEST(FlexibleUIStringParse, CodesAndTagsBecomeTokens)
{
    struct Case
    {
        const char* text;
        const char* tokens;
    };
    const Case cases[] = {
        {"", "T:"},
        {"abc/ndef", "T:abc|N|T:def"},
        {"abc^n", "T:abc|N"},
        {"a/xb", "T:a/xb"},
        {"a{b", "T:a{b"},
        {"a{", "T:a{"},
        {"a{{", "T:a{{"},
        {"end/", "T:end|X"},
        {"/#FF8000hot", "C:FF8000|T:hot"},
        {"^#ff8000hot", "C:FF8000|T:hot"},
        {"/#12", "T:12"},
        {"/#12G456x", "C:120000|T:456x"},
        {"/#123G45", "C:123000|T:45"},
        {"{{color:00FF00}}green{{color:FFFFFF}}white", "C:00FF00|T:green|C:FFFFFF|T:white"},
        {"{{color:F00}}", "T:F00"},
        {"{{color:00FF00zz}}", "C:00FF00"},
        {"{{}}/@^@", "B|B|B"},
        {"{{ab}c", "X|T:}c"},
        {"{{xyz}}", "T:"},
        {"{{size:20", "size=20,20"},
        {"{{item:12::3}}", "item=12,12,,3"},
        {"{{item:12:}}", "item=12,12"},
        {"{{item:}}", "item=0"},
        {"{{char:  -7x}}{{skill:5}}", "char=-7,  -7x|skill=5,5"},
        {"{{font:2}}{{ctable:5}}", "font=2,2|ctable=5,5"},
        {"{{image:3:16:16}}", "image=3,3,16,16"},
        {"{{item:99999999999}}", "item=2147483647,99999999999"},
        {"{{Color:00FF00}}", "T:"},
        {"x{{item:1}}y", "T:x|item=1,1|T:y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TokenString(c.text), c.tokens) << c.text;

    std::vector<SFlexToken> none;
    FlexibleUIString::Parse(nullptr, none);
    EXPECT_TRUE(none.empty());
}

TEST(FlexibleUIStringParse, EscapedNamesShowAsTyped)
{
    struct Case
    {
        const char* name;
        const char* tokens;
    };
    const Case cases[] = {
        {"plain", "T:plain"},
        {"a/nb", "T:a/|B|T:nb"},
        {"^#FF0000", "T:^|B|T:#FF0000"},
        {"{{item:1}}", "T:{|B|T:{|B|T:item:1}}"},
        {"end/", "T:end/|B"},
    };
    for (const Case& c : cases)
    {
        const std::string escaped = EscapeFlexText(c.name);
        EXPECT_EQ(TokenString(escaped.c_str()), c.tokens) << c.name;
        // What is drawn is the name itself: the blanks take no room.
        std::vector<SFlexToken> tokens;
        FlexibleUIString::Parse(escaped.c_str(), tokens);
        std::string shown;
        for (const SFlexToken& t : tokens)
            if (t.kind == FLEX_TEXT)
                shown += t.text;
        EXPECT_EQ(shown, c.name);
    }
    EXPECT_EQ(EscapeFlexText(nullptr), "");
}

class FlexibleUIStringTest : public UiWindowFixture
{
protected:
    void SetUp() override
    {
        UiWindowFixture::SetUp();
        FlexibleUIString::SetMeasurer(&FixedAdvance);
        window = AddFrame("chat", 0, 0, 300, 200);
        font.m_height = 12;
    }
    void TearDown() override
    {
        flex.Clear();
        FlexibleUIString::SetMeasurer(nullptr);
        UIManager::Get()->Clear();
        UiWindowFixture::TearDown();
    }
    size_t TagChildren() const
    {
        size_t n = 0;
        for (UIWindow* child : window->GetChildren())
            n += dynamic_cast<UITagText*>(child) ? 1 : 0;
        return n;
    }

    UIWindow* window = nullptr;
    UIFont font;
    FlexibleUIString flex;
};

TEST_F(FlexibleUIStringTest, LayoutWrapsAndSizesLines)
{
    const std::string ga = OsUtf8ToCp949("가나다"); // three double-byte characters, 12 px each
    struct Case
    {
        std::string text;
        int32_t maxWidth;
        bool wrap;
        int32_t base;
        std::string lines;
    };
    const Case cases[] = {
        {"abc/ndef", 100, true, 10, "18/12:abc|18/12:def"},
        {"abc/n", 100, true, 10, "18/12:abc|0/12:"},
        {"", 100, true, 10, "0/10:"},
        {"abcdefghij", 30, true, 10, "24/12:abcd|24/12:efgh|12/12:ij"},
        {"abcdefghij", 30, false, 10, "60/12:abcdefghij"},
        // One character a line; the empty rest after the last one still makes a line.
        {"abcdef", 3, true, 10, "6/12:a|6/12:b|6/12:c|6/12:d|6/12:e|6/12:f|0/12:"},
        // Double-byte characters are never cut.
        {"a" + ga, 14, true, 10,
         "6/12:a|12/12:" + ga.substr(0, 2) + "|12/12:" + ga.substr(2, 2) + "|12/12:" + ga.substr(4, 2)},
        {"ab" + ga, 25, true, 10, "24/12:ab" + ga.substr(0, 2) + "|24/12:" + ga.substr(2, 4)},
        {"ab" + ga, 40, true, 10, "36/12:ab" + ga.substr(0, 4) + "|12/12:" + ga.substr(4, 2)},
        // A line is never lower than the one before it in the same call.
        {"{{size:24}}big/n{{size:10}}low", 100, true, 10, "18/24:big|18/24:low"},
        // Sizes from a text are held to 8..48 pixels.
        {"{{size:2000}}a/n", 100, true, 0, "6/48:a|0/48:"},
        {"{{size:-5}}a", 100, true, 0, "6/8:a"},
        {"ab/#FF0000cd", 100, true, 10, "24/12:ab,cd"},
    };
    for (const Case& c : cases)
    {
        flex.Clear();
        flex.AddText(window, c.text.c_str(), font, c.maxWidth, c.base, c.wrap);
        EXPECT_EQ(LineString(flex), c.lines) << c.text << " at " << c.maxWidth;
        int32_t total = 0;
        int32_t widest = 0;
        for (const SFlexLine& line : flex.GetLines())
        {
            total += line.height;
            widest = std::max(widest, line.width);
        }
        EXPECT_EQ(flex.GetTotalHeight(), total) << c.text;
        EXPECT_EQ(flex.GetWidest(), widest) << c.text;
    }
}

TEST_F(FlexibleUIStringTest, ColoursAndFontsFollowTheTags)
{
    StringTableInfo::Table()[3] = "Fixedsys";
    flex.AddText(window, "/#FF8000hot{{font:3}}fix{{font:9}}def", font, 0, 10, false);
    StringTableInfo::Table().clear();
    const auto& pieces = flex.GetLines().at(0).pieces;
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].font.m_color[0], 255);
    EXPECT_EQ(pieces[0].font.m_color[1], 128);
    EXPECT_EQ(pieces[0].font.m_color[2], 0);
    EXPECT_EQ(pieces[1].font.m_faceName, "Fixedsys");
    EXPECT_EQ(pieces[2].font.m_faceName, "Morvath2002L");
    // Each call starts again from the given font.
    flex.AddText(window, "again", font, 0, 10, false);
    EXPECT_EQ(flex.GetLines().at(1).pieces.at(0).font, font);
}

TEST_F(FlexibleUIStringTest, LinksMakeControlsAtTheirPieces)
{
    // Without the item table a link shows its id in brackets.
    flex.AddTextNoWrap(window, "{{item:501}} and {{item:502}}", font, 10);
    ASSERT_EQ(flex.GetLineCount(), 1u);
    EXPECT_EQ(LineString(flex), "90/12:[501], and ,[502]");
    ASSERT_EQ(flex.GetSlotCount(), 2u);
    UITagText* second = flex.GetLinkControl(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetX(), 60);
    EXPECT_EQ(second->GetWidth(), 30);
    EXPECT_EQ(second->GetItemData().typeId, 502);
    EXPECT_EQ(second->GetItemData().itemType, 102);
    EXPECT_EQ(second->GetItemData().linkKind, 1);
    EXPECT_EQ(second->GetText(), "[502]");

    // Drawing moves the controls to where their pieces are drawn.
    struct Case
    {
        int32_t alignment;
        int32_t offset;
        int firstX;
    };
    for (const Case& c : {Case{0, 7, 7}, Case{2, 5, 300 - 90 - 5}, Case{1, 0, (300 - 90) / 2}})
    {
        flex.Draw(window, c.offset, 20, c.alignment);
        EXPECT_EQ(flex.GetLinkControl(0)->GetX(), c.firstX) << c.alignment;
        EXPECT_EQ(flex.GetLinkControl(0)->GetY(), 20);
        EXPECT_EQ(flex.GetLinkControl(1)->GetX(), c.firstX + 60) << c.alignment;
    }

    // Character, skill and blank links take no width and show nothing, but are controls.
    flex.Clear();
    EXPECT_EQ(TagChildren(), 0u);
    flex.AddText(window, "a{{char:5}}{{skill:6}}/@b", font, 100, 10, true);
    EXPECT_EQ(LineString(flex), "12/12:a,,,,b");
    EXPECT_EQ(TagChildren(), 3u);
}

TEST_F(FlexibleUIStringTest, WrappedLinksStartTheNextLineOrAreDropped)
{
    flex.AddText(window, "abcdefgh{{item:7}}", font, 60, 10, true);
    EXPECT_EQ(LineString(flex), "48/12:abcdefgh|18/12:[7]");
    EXPECT_EQ(flex.GetLinkControl(0)->GetY(), 12);
    flex.Clear();
    // Too wide for an empty line: the empty line stays, the link goes.
    flex.AddText(window, "{{item:123456}}", font, 30, 10, true);
    EXPECT_EQ(LineString(flex), "0/10:|0/10:");
    EXPECT_EQ(flex.GetSlotCount(), 0u);
    EXPECT_EQ(TagChildren(), 0u);
}

TEST_F(FlexibleUIStringTest, ImagesTakeWidthButNotHeight)
{
    struct Case
    {
        const char* text;
        const char* lines;
        int imageWidth;
        int imageHeight;
    };
    const Case cases[] = {
        {"a{{image:3:16:16}}b", "28/12:a,,b", 16, 16},
        {"a{{image:3:16}}b", "12/12:a,b", -1, -1},
        // Sizes from a text are bounded.
        {"{{image:3:99999:-4}}", "256/10:", 256, 0},
    };
    for (const Case& c : cases)
    {
        flex.Clear();
        flex.AddText(window, c.text, font, 0, 10, false);
        EXPECT_EQ(LineString(flex), c.lines) << c.text;
        UITagText* image = flex.GetLinkControl(0);
        if (c.imageWidth < 0)
        {
            EXPECT_EQ(image, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(image, nullptr) << c.text;
        EXPECT_EQ(image->GetWidth(), c.imageWidth);
        EXPECT_EQ(image->GetHeight(), c.imageHeight);
        EXPECT_TRUE(image->IsIgnoreHitTest());
    }
}

TEST_F(FlexibleUIStringTest, RemovedLinesFreeTheirSlotsForTheNextLinks)
{
    for (int i = 0; i < 501; ++i)
        flex.AddText(window, (i % 2 == 0 ? "{{item:" + std::to_string(i) + "}}x" : std::string("line")).c_str(), font,
                     300, 10, true);
    ASSERT_EQ(flex.GetLineCount(), 501u);
    const int32_t total = flex.GetTotalHeight();
    const size_t slots = flex.GetSlotCount();
    EXPECT_EQ(slots, 251u);
    flex.RemoveFirstLine();
    EXPECT_EQ(flex.GetLineCount(), 500u);
    EXPECT_EQ(flex.GetTotalHeight(), total - 12);
    EXPECT_EQ(flex.GetLinkControl(0), nullptr);
    EXPECT_EQ(TagChildren(), 250u);
    // The widest stays; the next link takes the emptied first slot.
    const int32_t widest = flex.GetWidest();
    flex.AddText(window, "{{item:9000}}", font, 300, 10, true);
    EXPECT_EQ(flex.GetSlotCount(), slots);
    ASSERT_NE(flex.GetLinkControl(0), nullptr);
    EXPECT_EQ(flex.GetLinkControl(0)->GetItemData().typeId, 9000);
    EXPECT_EQ(flex.GetWidest(), widest);
    flex.Clear();
    EXPECT_EQ(flex.GetWidest(), 0);
    EXPECT_EQ(flex.GetTotalHeight(), 0);
    EXPECT_EQ(TagChildren(), 0u);
}

TEST_F(FlexibleUIStringTest, HostileLinesStayBoundedAndSilent)
{
    // Unknown colour-table and image ids: no report box, nothing changes.
    // The tables are read as the program reads them: through the archive manager.
    CZipManager::Create();
    CGameInfo::Create();
    reports.clear(); // the tables this test does not write
    std::string many;
    for (int i = 0; i < 100; ++i)
        many += "{{item:" + std::to_string(i) + "}}{{image:77:4:4}}";
    const char* lines[] = {
        "{{ctable:99999}}a{{ctable:-1}}b",
        "{{image:123456:8:8}}",
        many.c_str(),
        "{{item:1:eg:-3:st:1:2}}{{item:1:eg}}{{item:1:st:1:2:3:st:4:5:6:st}}",
        "/#zzzzzz{{size:}}{{font:-2147483648}}{{image:::}}",
    };
    for (const char* line : lines)
    {
        flex.Clear();
        flex.AddText(window, line, font, 120, 10, true);
        flex.Draw(window, 0, 0, 0);
    }
    EXPECT_TRUE(reports.empty()) << reports.front();
    // The last long line made at most the capped number of controls; its links still show.
    flex.Clear();
    flex.AddText(window, many.c_str(), font, 0, 10, false);
    EXPECT_EQ(TagChildren(), static_cast<size_t>(kFlexMaxLinksPerLayout));
    EXPECT_NE(LineString(flex).find("[99]"), std::string::npos);
    flex.Clear();
    CGameInfo::Destroy();
    CZipManager::Destroy();
}

// A measurer that walks every byte it is given, as the device's does: 6 pixels a byte, and the
// bytes walked are counted.
namespace
{
size_t g_flexBytesMeasured = 0;
TextSize FlexWalkingAdvance(const char* text, int numBytes, const UIFont& font)
{
    int32_t width = 0;
    for (int i = 0; i < numBytes; ++i)
        width += text[i] == '\0' ? 0 : 6;
    g_flexBytesMeasured += static_cast<size_t>(numBytes);
    return TextSize{width, font.m_height};
}
} // namespace

TEST_F(FlexibleUIStringTest, LayoutTimeGrowsWithTheTextNotWithItsSquare)
{
    FlexibleUIString::SetMeasurer(&FlexWalkingAdvance);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    const double limitMs = 150.0; // the sanitizers' run time; the scaling below holds regardless
#else
    const double limitMs = 5.0;
#endif
    struct Case
    {
        const char* name;
        std::string (*make)(size_t);
        size_t bytes;
    };
    auto word = [](size_t n) { return std::string(n, 'w'); };
    auto invalid = [](size_t n) { return ui_test::InvalidDoubleByteText(n); };
    const Case cases[] = {
        {"a word of 100,000 letters", word, 100000},
        {"64 KiB of invalid double-byte text", invalid, 65536},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        size_t work[2] = {0, 0};
        for (int big = 0; big < 2; ++big)
        {
            const size_t bytes = big ? c.bytes : c.bytes / 10;
            const std::string text = c.make(bytes);
            flex.Clear();
            g_flexBytesMeasured = 0;
            // The thread's own time: on a loaded machine the wall clock counts other processes too.
            const double ms =
                ui_test::ThreadMillisecondsOf([&] { flex.AddText(window, text.c_str(), font, 300, 10, true); });
            work[big] = g_flexBytesMeasured;
            // 49 bytes a line of 300 pixels (the 50th byte's prefix reaches the width); every
            // byte laid out once.
            EXPECT_EQ(flex.GetLineCount(), (bytes + 48) / 49);
            size_t placed = 0;
            for (const SFlexLine& line : flex.GetLines())
            {
                EXPECT_LE(line.width, 300);
                for (const SFlexPiece& piece : line.pieces)
                    placed += piece.text.size();
            }
            EXPECT_EQ(placed, bytes);
            if (big)
            {
                EXPECT_LT(ms, limitMs) << bytes << " bytes";
            }
        }
        // Ten times the text: about ten times the measuring, not a hundred.
        EXPECT_LT(work[1], 15 * work[0]) << work[0] << " then " << work[1] << " bytes measured";
    }
    flex.Clear();
}

// The same texts measured as the program measures them (the interface device's text measure,
// through the font layer): each line of the device's own width at most, in the time the layout
// alone takes. A text measured again and again, prefix after prefix, once loaded every glyph
// of every prefix: 1.7 s for the 100,000 letters in an optimised build.
TEST_F(FlexibleUIStringTest, LongTextsAreLaidOutQuicklyWithTheDevicesOwnMeasure)
{
    FlexibleUIString::SetMeasurer(nullptr);
    ASSERT_GT(FlexibleUIString::Measure("w", 1, font).cx, 0) << "the device measures";
    const double limitMs = ui_test::LongTextLimitMs();
    const std::string invalid = ui_test::InvalidDoubleByteText();
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"a word of 100,000 letters", std::string(100000, 'w')},
        {"64 KiB of invalid double-byte text", invalid},
    };
    // The glyphs the texts use, loaded once before the timing (as a running program has them).
    for (const auto& c : cases)
        FlexibleUIString::Measure(c.text.data(), 64, font);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        flex.Clear();
        const double ms =
            ui_test::ThreadMillisecondsOf([&] { flex.AddText(window, c.text.c_str(), font, 300, 10, true); });
        EXPECT_LT(ms, limitMs) << flex.GetLineCount() << " lines";
        EXPECT_GT(flex.GetLineCount(), 1u);
        size_t placed = 0;
        for (const SFlexLine& line : flex.GetLines())
        {
            EXPECT_LE(line.width, 300);
            for (const SFlexPiece& piece : line.pieces)
                placed += piece.text.size();
        }
        EXPECT_EQ(placed, c.text.size());
    }
    flex.Clear();
}

TEST(FlexibleUIStringLinks, AppendParseReadRoundTrip)
{
    struct Case
    {
        int32_t itemType;
        int32_t linkKind;
        int32_t grade;
        std::vector<SItemOption> options;
        const char* tag;
    };
    const Case cases[] = {
        {102, 0, 3, {{7, 40, 2}}, "{{item:501:eg:3:st:7:2:40}}"},
        {97, 0, 0, {}, "{{item:501}}"},
        {100, 0, 0, {}, "{{skill:501}}"},
        {120, 0, 0, {}, "{{501}}"},
        {102, 2, 0, {}, "{{char:501}}"},
        {103, 0, 1, {{1, -5, 300}, {0, 9, 9}, {2, 6, 255}}, "{{item:501:eg:1:st:1:44:-5:st:2:255:6}}"},
    };
    for (const Case& c : cases)
    {
        SItemData item;
        item.typeId = 501;
        item.itemType = c.itemType;
        item.linkKind = c.linkKind;
        item.extraValue = c.grade;
        for (size_t i = 0; i < c.options.size(); ++i)
            item.optionBlock.options[i] = c.options[i];
        std::string text;
        FlexibleUIString::AppendLinkTag(item, text);
        EXPECT_EQ(text, c.tag);
        std::vector<SFlexToken> tokens;
        FlexibleUIString::Parse(text.c_str(), tokens);
        ASSERT_EQ(tokens.size(), 1u);
        if (tokens[0].kind != FLEX_ITEM)
            continue;
        SItemData back;
        FlexibleUIString::ReadLinkItemData(tokens[0], back);
        EXPECT_EQ(back.typeId, 501);
        EXPECT_EQ(back.extraValue, c.grade);
        size_t filled = 0;
        for (const SItemOption& o : c.options)
        {
            if (o.optionId == 0)
                continue;
            EXPECT_EQ(back.optionBlock.options[filled].optionId, o.optionId);
            EXPECT_EQ(back.optionBlock.options[filled].value, o.value);
            EXPECT_EQ(back.optionBlock.options[filled].third, o.third & 0xFF);
            ++filled;
        }
        EXPECT_EQ(back.optionBlock.options[filled].optionId, 0);
    }
}

TEST(FlexibleUIStringLinks, ReadsAtMostTwentyFiveOptions)
{
    std::string tag = "{{item:5:x:eg";
    for (int i = 1; i <= 30; ++i)
        tag += ":st:" + std::to_string(i) + ":1:" + std::to_string(i * 10);
    tag += "}}";
    std::vector<SFlexToken> tokens;
    FlexibleUIString::Parse(tag.c_str(), tokens);
    ASSERT_EQ(tokens.size(), 1u);
    SItemData item;
    FlexibleUIString::ReadLinkItemData(tokens[0], item);
    // "eg" followed by "st" takes "st" as its grade (0), so the first group is passed over.
    EXPECT_EQ(item.extraValue, 0);
    EXPECT_EQ(item.optionBlock.options[0].optionId, 2);
    EXPECT_EQ(item.optionBlock.options[24].optionId, 26);
    EXPECT_EQ(item.optionBlock.options[24].value, 260);
}

class StringTableInfoTest : public TableTest
{};

TEST_F(StringTableInfoTest, FirstNameOfAnIndexWins)
{
    WriteXml("StringTableInfo.xml", "<root><table index=\"1\" name=\"Dotum\"/><!-- c --><table index=\"1\" "
                                    "name=\"Second\"/><table name=\"Zero\"/><table index=\"4\"/><other index=\"2\" "
                                    "name=\"Kept\"/></root>");
    LoadStringTableInfo();
    EXPECT_STREQ(FlexibleUIString::GetFontFamily(1), "Dotum");
    EXPECT_STREQ(FlexibleUIString::GetFontFamily(0), "Zero");
    EXPECT_STREQ(FlexibleUIString::GetFontFamily(2), "Kept");
    EXPECT_STREQ(FlexibleUIString::GetFontFamily(4), "Morvath2002L");
    EXPECT_EQ(m_reports.size(), 1u); // the element that is not "table"
    m_dir.Write("xmls/StringTableInfo.xml", "");
    LoadStringTableInfo();
    EXPECT_TRUE(StringTableInfo::Table().empty());
}

TEST_F(StringTableInfoTest, TheSampleFontTableKeepsTheFirstOfItsTwins)
{
    std::ifstream in(std::filesystem::path(KESTRAVA_SOURCE_DIR) / "data/xmls/StringTableInfo.xml", std::ios::binary);
    ASSERT_TRUE(in) << "sample font table";
    m_dir.Write("xmls/StringTableInfo.xml",
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    LoadStringTableInfo();
    EXPECT_STREQ(FlexibleUIString::GetFontFamily(1), "Fixedsys");
    EXPECT_STREQ(FlexibleUIString::GetFontFamily(2), "Morvath2002L");
    EXPECT_EQ(StringTableInfo::Table().size(), 3u);
    EXPECT_TRUE(m_reports.empty());
    StringTableInfo::Table().clear();
}
