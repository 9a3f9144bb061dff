// Texts of the data with names put in, and the console history they and the handlers write.
#include "client/ui/core/UIManager.h"

#include <gtest/gtest.h>

#include <string>

TEST(FillNames, MarksTakeTheNamesInOrder)
{
    const std::string two[2] = {"Aria", "Borin"};
    struct SCase
    {
        const char* format;
        size_t count;
        const char* expected;
    };
    const SCase cases[] = {
        {"%s invites %s", 2, "Aria invites Borin"},
        {"%s joins", 2, "Aria joins"},
        {"%s and %s and %s", 2, "Aria and Borin and "}, // a mark past the names stays empty
        {"100%% of %s", 1, "100% of Aria"},
        {"%d %x %", 2, "%d %x %"}, // every other mark is kept as it stands
        {"no marks", 2, "no marks"},
        {"", 2, ""},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.expected, FillNames(c.format, two, c.count)) << c.format;
}

TEST(FillNames, CutAt1023Characters)
{
    const std::string big[1] = {std::string(1500, 'n')};
    std::string filled = FillNames("head %s tail", big, 1);
    EXPECT_EQ(1023u, filled.size());
    EXPECT_EQ("head nnn", filled.substr(0, 8));

    std::string longFormat(1200, 'f');
    EXPECT_EQ(std::string(1023, 'f'), FillNames((longFormat + "%s").c_str(), big, 1));
}

TEST(PrintConsole, HistoryKeepsTheNewest2000Lines)
{
    for (int i = 0; i < 2100; ++i)
        PrintConsole("line %d %f", i, i * 0.5);
    const auto& history = GetConsoleHistory();
    ASSERT_EQ(2000u, history.size());
    EXPECT_EQ("line 100 50.000000", history.front());
    EXPECT_EQ("line 2099 1049.500000", history.back());
}
