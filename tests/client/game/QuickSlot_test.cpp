// Quick-slot bars and the per-character quick-slot file: save, load, relink, refused names.
#include "GameStateFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
class QuickSlotTest : public GameStateTest
{
protected:
    std::string FilePath(const std::string& name) const
    {
        return (m_dir.Path() / "user" / "character" / (name + ".xml")).string();
    }
    // The file with the line breaks and indents of the writer taken out.
    std::string ReadFile(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::string out;
        std::string line;
        while (std::getline(in, line))
            out += line.substr(std::min(line.find_first_not_of(' '), line.size()));
        return out;
    }
    void WriteFile(const std::string& path, const std::string& text) const
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    // Inventory 901 (serial 7) and 111 (serial 8); skills 10 and 11.
    void FillBars()
    {
        AddItem(901, 7, 3);
        AddItem(111, 8);
        m_info->AddLearnedSkill(10, 2);
        m_info->AddLearnedSkill(11, 1);
        Slot(m_info->GetLearnedSkill(10), 0, 0);
        Slot(m_info->GetInventoryItem(7), 1, 0);
        Slot(m_info->GetInventoryItem(8), 11, 2);
        Slot(m_info->GetLearnedSkill(11), 4, 5);
    }
};
} // namespace

TEST_F(QuickSlotTest, SaveWritesEveryBarTheQuestsComboAndCommands)
{
    m_info->SetPlayerName("Hero");
    m_info->LoadQuickSlotItem(); // the zone entry: no file yet
    FillBars();
    m_info->AddQuest(400, 2);
    m_info->SetQuestChecked(400, 0);
    m_info->SetComboSkill(10);
    ASSERT_TRUE(m_info->SaveQuickSlotItem());
    const std::string text = ReadFile(FilePath("Hero"));
    EXPECT_NE(text.find("<?xml version=\"1.0\" encoding=\"euc-kr\" ?><SlotInfo>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Slot slotID=\"0\"><slotList><slotSelect slotNum=\"0\" slotType=\"1\" typeId=\"10\" />"
                        "<slotSelect slotNum=\"1\" slotType=\"0\" typeId=\"7\" /></slotList></Slot>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<Slot slotID=\"3\"><slotList /></Slot>"), std::string::npos)
        << "an empty bar still has its Slot";
    EXPECT_NE(text.find("<slotSelect slotNum=\"11\" slotType=\"0\" typeId=\"8\" />"), std::string::npos);
    EXPECT_NE(
        text.find("<Quest typeID=\"400\" /><Combo typeID=\"10\" /><Command typeID=\"0\" /><Command typeID=\"1\" />"
                  "<Command typeID=\"3\" /><Command typeID=\"4\" /><Command typeID=\"12\" />"
                  "<Command typeID=\"13\" />"),
        std::string::npos)
        << text;
    EXPECT_FALSE(std::filesystem::exists(FilePath("Hero") + ".tmp"));
    EXPECT_EQ(GetAssertionReportCount(), 0u);
}

TEST_F(QuickSlotTest, LoadThenRelinkWhenTheItemsAndSkillsArrive)
{
    m_info->SetPlayerName("Hero");
    m_info->LoadQuickSlotItem();
    FillBars();
    m_info->SetCommandSlot(2, 40);
    ASSERT_TRUE(m_info->SaveQuickSlotItem());

    // A new session: the bars are empty until the lists arrive.
    m_info->ClearInventory();
    m_info->ClearLearnedSkills();
    m_info->SetCommandSlot(2, 3);
    m_info->LoadQuickSlotItem();
    EXPECT_FALSE(m_info->IsQuickSlotFileMissing());
    EXPECT_EQ(m_info->GetSavedQuickSlots().size(), 4u);
    EXPECT_EQ(m_info->GetCommandSlot(2), 40);
    for (int32_t bar = 0; bar < gameInfo::QUICK_SLOT_TYPE_SIZE; ++bar)
        EXPECT_TRUE(m_info->GetQuickSlotMap(bar).empty());

    // The inventory list comes first: the items link, the skills wait.
    AddItem(901, 7, 3);
    AddItem(111, 8);
    m_info->SetQuickSlotTab(3);
    m_info->RelinkQuickSlotItems(0);
    EXPECT_EQ(m_info->GetQuickSlotTab(), 0);
    ASSERT_NE(m_info->GetQuickSlotItem(1, 0), nullptr);
    EXPECT_EQ(m_info->GetQuickSlotItem(1, 0)->serial, 7);
    EXPECT_EQ(m_info->GetQuickSlotItem(1, 0)->coolTimePercent, -1);
    EXPECT_EQ(m_info->GetQuickSlotItem(11, 2)->typeId, 111);
    EXPECT_EQ(m_info->GetQuickSlotItem(0, 0), nullptr);
    EXPECT_EQ(m_info->GetInventoryItem(8)->quickSlotBar, 2);

    // Saving before the skills arrive keeps their places: the layout is not lost.
    ASSERT_TRUE(m_info->SaveQuickSlotItem());
    const std::string text = ReadFile(FilePath("Hero"));
    EXPECT_NE(text.find("<slotSelect slotNum=\"0\" slotType=\"1\" typeId=\"10\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("<Slot slotID=\"5\"><slotList><slotSelect slotNum=\"4\" slotType=\"1\" typeId=\"11\" />"),
              std::string::npos)
        << text;

    m_info->AddLearnedSkill(10, 2);
    m_info->AddLearnedSkill(11, 1);
    m_info->RelinkQuickSlotItems(1);
    ASSERT_NE(m_info->GetQuickSlotItem(0, 0), nullptr);
    EXPECT_EQ(m_info->GetQuickSlotItem(0, 0)->itemType, gameInfo::ITEM_TYPE_SKILL);
    EXPECT_EQ(m_info->GetQuickSlotItem(4, 5)->typeId, 11);

    // A linked entry the player takes off the bar is not written back.
    EXPECT_TRUE(m_info->RemoveQuickSlotItem(4, 5));
    EXPECT_EQ(m_info->GetLastQuickSlotIndex(), 4);
    EXPECT_EQ(m_info->GetLastQuickSlotBar(), 5);
    ASSERT_TRUE(m_info->SaveQuickSlotItem());
    EXPECT_EQ(ReadFile(FilePath("Hero")).find("typeId=\"11\""), std::string::npos);
    EXPECT_EQ(GetAssertionReportCount(), 0u);
}

TEST_F(QuickSlotTest, RefusedNamesWriteAndReadNothing)
{
    FillBars();
    const char* const refused[] = {"", "..", "../Hero", "a/b", "a\\b", "C:Hero", "x..y",
                                   // a two-byte character whose second byte is a backslash
                                   "\x95\x5c"};
    for (const char* name : refused)
    {
        SCOPED_TRACE(name);
        m_info->SetPlayerName(name);
        std::string relative = "unchanged";
        EXPECT_FALSE(m_info->GetQuickSlotFileName(relative));
        EXPECT_FALSE(m_info->SaveQuickSlotItem());
        m_info->LoadQuickSlotItem();
        EXPECT_TRUE(m_info->IsQuickSlotFileMissing());
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.Path()))
        if (entry.path().extension() == ".xml" && entry.path().parent_path().filename() != "xmls")
            ++files;
    EXPECT_EQ(files, 0u) << "nothing is written anywhere";

    m_info->SetPlayerName("\xc8\xab\xb1\xe6\xb5\xbf"); // a CP949 name
    m_info->LoadQuickSlotItem();
    std::string relative;
    EXPECT_TRUE(m_info->GetQuickSlotFileName(relative));
    EXPECT_EQ(relative, "character/\xc8\xab\xb1\xe6\xb5\xbf.xml");
    EXPECT_TRUE(m_info->SaveQuickSlotItem());
}

TEST_F(QuickSlotTest, SlotsAreSavedOnlyUnderTheNameTheyWereLoadedFor)
{
    // Each zone load names the player, then the game mode saves the slots it held (its stop)
    // and loads the new name's (its start).
    auto zoneLoad = [this](const char* name) {
        m_info->SetPlayerName(name);
        const bool saved = m_info->SaveQuickSlotItem();
        m_info->LoadQuickSlotItem();
        return saved;
    };
    m_info->SetPlayerName("Hero");
    m_info->LoadQuickSlotItem();
    FillBars();
    ASSERT_TRUE(m_info->SaveQuickSlotItem());
    const std::string heroFile = ReadFile(FilePath("Hero"));
    ASSERT_NE(heroFile.find("typeId=\"7\""), std::string::npos);

    // A name the client refuses, then the real one: the refused session's empty bars are
    // nobody's, and the real character's file keeps its slots.
    EXPECT_TRUE(zoneLoad("../Hero"));
    EXPECT_EQ(ReadFile(FilePath("Hero")), heroFile) << "saved as it was loaded";
    EXPECT_FALSE(zoneLoad("Hero"));
    EXPECT_EQ(ReadFile(FilePath("Hero")), heroFile);
    EXPECT_EQ(m_info->GetSavedQuickSlots().size(), 4u);
    EXPECT_FALSE(m_info->IsQuickSlotFileMissing());

    // Another accepted name: Hero's slots go to Hero's file, none to Ayla's.
    EXPECT_TRUE(zoneLoad("Ayla"));
    EXPECT_EQ(ReadFile(FilePath("Hero")), heroFile);
    EXPECT_FALSE(std::filesystem::exists(FilePath("Ayla")));
    EXPECT_TRUE(zoneLoad("Hero"));
    EXPECT_TRUE(std::filesystem::exists(FilePath("Ayla"))) << "Ayla's own, empty, bars";
    EXPECT_EQ(m_info->GetSavedQuickSlots().size(), 4u);

    // Bars emptied without the player taking anything off them are not written over the file.
    m_info->RelinkQuickSlotItems(0);
    m_info->RelinkQuickSlotItems(1);
    for (int32_t bar = 0; bar < gameInfo::QUICK_SLOT_TYPE_SIZE; ++bar)
        m_info->GetQuickSlotMap(bar).clear();
    EXPECT_FALSE(m_info->SaveQuickSlotItem());
    EXPECT_NE(ReadFile(FilePath("Hero")).find("typeId=\"7\""), std::string::npos);
    // What the player takes off is gone from the file.
    m_info->LoadQuickSlotItem();
    m_info->RelinkQuickSlotItems(0);
    m_info->RelinkQuickSlotItems(1);
    for (const auto& [bar, index] : {std::pair{0, 0}, {0, 1}, {2, 11}, {5, 4}})
        EXPECT_TRUE(m_info->RemoveQuickSlotItem(index, bar)) << bar << " " << index;
    EXPECT_TRUE(m_info->SaveQuickSlotItem());
    EXPECT_EQ(ReadFile(FilePath("Hero")).find("slotSelect"), std::string::npos);
}

TEST_F(QuickSlotTest, AFailedWriteKeepsTheOldFileAndIsReported)
{
    m_info->SetPlayerName("Hero");
    m_info->LoadQuickSlotItem();
    FillBars();
    ASSERT_TRUE(m_info->SaveQuickSlotItem());
    const std::string before = ReadFile(FilePath("Hero"));
    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directories(FilePath("Hero") + ".tmp");
    m_info->RemoveQuickSlotItem(0, 0);
    EXPECT_FALSE(m_info->SaveQuickSlotItem());
    EXPECT_EQ(ReadFile(FilePath("Hero")), before);
    const auto& console = GetConsoleHistory();
    ASSERT_FALSE(console.empty());
    EXPECT_NE(console.back().find("failed"), std::string::npos) << console.back();
}

TEST_F(QuickSlotTest, LoadReadsWhatTheFileHolds)
{
    m_info->SetPlayerName("Hero");
    // Four commands change slots 0 to 3; a missing slotNum keeps the one before; a seventh
    // Command changes nothing; unknown children are skipped.
    WriteFile(FilePath("Hero"),
              "<?xml version=\"1.0\" encoding=\"euc-kr\" ?><SlotInfo>"
              "<Slot slotID=\"1\"><slotList><slotSelect slotNum=\"3\" slotType=\"0\" typeId=\"7\"/>"
              "<slotSelect slotType=\"1\" typeId=\"10\"/></slotList></Slot>"
              "<Other/><Quest typeID=\"55\"/><Combo typeID=\"12\"/>"
              "<Command typeID=\"20\"/><Command typeID=\"21\"/><Command typeID=\"22\"/><Command typeID=\"23\"/>"
              "</SlotInfo>");
    m_info->LoadQuickSlotItem();
    ASSERT_EQ(m_info->GetSavedQuickSlots().size(), 2u);
    EXPECT_EQ(m_info->GetSavedQuickSlots()[1].slotIndex, 3);
    EXPECT_EQ(m_info->GetSavedQuickSlots()[1].kind, 1);
    EXPECT_EQ(m_info->GetSavedQuickSlots()[1].bar, 1);
    EXPECT_EQ(m_info->GetSavedCheckedQuests(), std::deque<int32_t>{55});
    EXPECT_EQ(m_info->GetComboSkill(), 12);
    EXPECT_EQ(m_info->GetCommandSlot(3), 23);
    EXPECT_EQ(m_info->GetCommandSlot(4), 12);
    EXPECT_EQ(m_info->GetCommandSlot(5), 13);
    EXPECT_EQ(m_info->GetCommandSlot(6), -1);
    EXPECT_EQ(Expressions(), std::vector<std::string>{"szslotNum"});

    // A file that is not there: a new character.
    m_info->SetPlayerName("Newcomer");
    m_info->LoadQuickSlotItem();
    EXPECT_TRUE(m_info->IsQuickSlotFileMissing());
    EXPECT_TRUE(m_info->GetSavedQuickSlots().empty());
}

TEST_F(QuickSlotTest, BarsFollowTheItemsAndSkills)
{
    FillBars();
    Slot(m_info->GetInventoryItem(7), 6, 3);
    UIManager::Get()->ClearSentEvents();

    // Two items exchanging serials keep their places.
    m_info->SwapQuickSlotSerials(7, 8);
    EXPECT_EQ(m_info->GetQuickSlotItem(1, 0)->serial, 8);
    EXPECT_EQ(m_info->GetQuickSlotItem(11, 2)->serial, 7);
    m_info->SwapQuickSlotSerials(7, 8);

    m_info->SetQuickSlotItemCount(7, 5);
    EXPECT_EQ(m_info->GetQuickSlotItem(6, 3)->count, 5);
    EXPECT_EQ(m_info->GetQuickSlotItem(1, 0)->stackFlag, 1);

    m_info->SetQuickSlotSkillLevel(10, 4);
    EXPECT_EQ(m_info->GetQuickSlotItem(0, 0)->count, 4);
    m_info->SetQuickSlotSkillUsable(11, 0);
    EXPECT_EQ(m_info->GetQuickSlotItem(4, 5)->usable, 0);

    // An item on two bars leaves both; the last index and bar are the second's.
    m_info->RemoveQuickSlotsOfItem(7);
    EXPECT_EQ(m_info->GetQuickSlotItem(1, 0), nullptr);
    EXPECT_EQ(m_info->GetQuickSlotItem(6, 3), nullptr);
    EXPECT_EQ(m_info->GetLastQuickSlotIndex(), 6);
    EXPECT_EQ(m_info->GetLastQuickSlotBar(), 3);
    m_info->RemoveQuickSlotsOfSkill(10);
    EXPECT_EQ(m_info->GetQuickSlotItem(0, 0), nullptr);
    EXPECT_EQ(CountEvents(26, 0), 2 + 1 + 2 + 1);

    // A bar outside 0..5 is reported and holds nothing.
    SItemData record = *m_info->GetInventoryItem(8);
    m_info->SetQuickSlotItem(record, 6);
    EXPECT_EQ(m_info->GetQuickSlotItem(0, -1), nullptr);
    EXPECT_TRUE(m_info->GetQuickSlotMap(9).empty());
    EXPECT_FALSE(m_info->RemoveQuickSlotItem(0, 7));
    EXPECT_EQ(Expressions(), (std::vector<std::string>{"slotType>=0 && slotType<gameInfo::QUICK_SLOT_TYPE_SIZE",
                                                       "slotType >=0 && slotType < gameInfo::QUICK_SLOT_TYPE_SIZE",
                                                       "slotType >=0 && slotType < gameInfo::QUICK_SLOT_TYPE_SIZE"}));
}
