// The chat line of a change in the bag: an item gained or lost shows its name through its link,
// whatever kind of item it is, and the line goes to the general and the system tabs.
#include "GameStateFixture.h"

#include "client/ui/core/FlexibleUIString.h"

#include <string>
#include <vector>

namespace
{
TextSize NoticeFixedAdvance(const char*, int numBytes, const UIFont&)
{
    return TextSize{6 * numBytes, 12};
}

class ItemChangeNotice : public GameStateTest
{
protected:
    void SetUp() override
    {
        FlexibleUIString::SetMeasurer(&NoticeFixedAdvance);
        GameStateTest::SetUp();
    }
    void TearDown() override
    {
        GameStateTest::TearDown();
        FlexibleUIString::SetMeasurer(nullptr);
    }
    std::vector<std::pair<int, std::string>> Messages() const override
    {
        return {{88, "got %s x%s"}, {89, "lost %s x%s"}, {90, "got %s coins"}, {91, "coins %s"}};
    }
    // The notice's chat lines since the last call: their kind, and their text as the history
    // lays it out (the pieces' texts one after the other).
    std::vector<std::pair<int32_t, std::string>> NoticeLines()
    {
        std::vector<std::pair<int32_t, std::string>> lines;
        for (const SUiCallRecord& c : UIManager::Get()->GetCalls())
        {
            if (c.call != "AddChatMessage")
                continue;
            FlexibleUIString rich;
            rich.AddTextNoWrap(nullptr, c.text.c_str(), UIFont(), 12);
            std::string shown;
            for (const SFlexLine& line : rich.GetLines())
                for (const SFlexPiece& piece : line.pieces)
                    shown += piece.text;
            lines.emplace_back(c.a, shown);
        }
        UIManager::Get()->ClearCalls();
        return lines;
    }
};
} // namespace

TEST_F(ItemChangeNotice, TheLineNamesTheItemOfEveryKind)
{
    // 111 a sword (equipment, item type 1), 901 a potion (97), 950 a jewel (103).
    struct Case
    {
        const char* what;
        int32_t typeId, before, after; // before 0: added; after 0: removed
        const char* shown;
    };
    const Case cases[] = {
        {"equipment added", 111, 0, 1, "got [sword] x1"},    {"a potion added", 901, 0, 5, "got [potion] x5"},
        {"potions more", 901, 2, 7, "got [potion] x5"},      {"potions fewer", 901, 7, 3, "lost [potion] x4"},
        {"equipment removed", 111, 1, 0, "lost [sword] x1"}, {"a jewel removed", 950, 3, 0, "lost [jewel] x3"},
    };
    const int32_t serial = 40;
    for (const Case& c : cases)
    {
        m_info->ClearInventory();
        if (c.before > 0)
            m_info->AddInventoryItem(c.typeId, c.before, 10, 20, serial, 0, 1, SItemOptionBlock());
        if (c.before == 0)
            m_info->AddInventoryItem(c.typeId, c.after, 10, 20, serial, 0, 1, SItemOptionBlock());
        else if (c.after == 0)
            m_info->RemoveInventoryItem(serial);
        else
            m_info->SetInventoryItemCount(serial, c.after);
        UIManager::Get()->ClearCalls();
        m_info->ShowItemChangeNotice();
        const std::vector<std::pair<int32_t, std::string>> expected{{2, c.shown}};
        EXPECT_EQ(NoticeLines(), expected) << c.what;
    }
    // Money has no link: its change as it is.
    m_info->AddInventoryItem(0, 100, 0, 0, 0, 0, 1, SItemOptionBlock());
    m_info->SetInventoryItemCount(0, 85);
    UIManager::Get()->ClearCalls();
    m_info->ShowItemChangeNotice();
    EXPECT_EQ(NoticeLines(), (std::vector<std::pair<int32_t, std::string>>{{2, "coins -15"}}));
    EXPECT_TRUE(Expressions().empty());
}
