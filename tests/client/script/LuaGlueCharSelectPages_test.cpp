// The character selection's pages: six characters a page, the remembered character's page
// shown, empty slots that take no mouse, the paging buttons, and a slot's selection.
#include "LuaGlueTestHarness.h"

#include "client/game/CharacterInfo.h"
#include "client/game/GameInfo.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/UISubmenu.h"
#include "client/ui/UISubmenuItemButton.h"
#include "client/ui/core/UIButton.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticText.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Each test runs script calls against a frame built by Layout and a character list filled by
// AddCharacters, then reads the result back from the controls and from m_info. Two numberings meet
// here: a slot is 0 to 5 on the shown page, while the selected index counts through the whole
// list, so slot 1 of the second page is index 7.
class LuaGlueCharSelectPagesTest : public LuaGlueTest
{
protected:
    std::string Layout() const override
    {
        // Control names are a base plus the slot number, such as NickName0 or Slot5, and Text and
        // Slot rebuild the same names, so both sides must change together. The texts start as
        // 'old' so that a slot which is cleared can be told from one that was never touched.
        std::string xml = "<UIXmlFrame name='UICharacterSelect' x='0' y='0' width='400' height='300'>";
        for (int i = 0; i < 6; ++i)
        {
            const std::string n = std::to_string(i);
            for (const char* text : {"NickName", "Level", "Job", "Zone"})
                xml += std::string("<Object class='UIStaticText' name='") + text + n +
                       "' x='0' y='0' width='80' height='16'><UIStaticText text='old'/></Object>";
            xml += "<Object class='UIRadioButton' name='Slot" + n +
                   "' x='0' y='0' width='16' height='16'><UIRadioButton groupid='1'/></Object>";
        }
        for (const char* button : {"PagePrev", "PageNext"})
            xml += std::string("<Object class='UIImageButton' name='") + button +
                   "' x='0' y='0' width='16' height='16'><UIImageButton/></Object>";
        return xml + "</UIXmlFrame>";
    }
    // The number in a name equals the character's place in the list when the list was empty before
    // the call, which is why the tests can compare "char6" with index 6.
    void AddCharacters(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // A fresh zeroed record for each character: the copy below takes only the letters, so
            // the zero after them is what ends the name.
            uint8_t record[SCharacterInfo::SIZE] = {};
            const std::string name = "char" + std::to_string(i);
            std::memcpy(record + SCharacterInfo::NAME_OFFSET, name.data(), name.size());
            m_info->AddCharacter(record);
        }
    }
    UIStaticText* Text(const char* base, int slot)
    {
        return LuaGlueFindControl<UIStaticText>(frame, "UIStaticText", (base + std::to_string(slot)).c_str());
    }
    UIRadioButton* Slot(int slot)
    {
        return LuaGlueFindControl<UIRadioButton>(frame, "UIRadioButton", ("Slot" + std::to_string(slot)).c_str());
    }
    // The look-up goes by the class name used in the layout, UIImageButton, while the result is
    // handled as a UIButton.
    UIButton* Button(const char* name) { return LuaGlueFindControl<UIButton>(frame, "UIImageButton", name); }
    // The names of the six slots ("" for an empty one) and whether each takes the mouse.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int i = 0; i < 6; ++i)
            names.push_back(Text("NickName", i)->GetText());
        return names;
    }
    // A slot counts as clickable only if its four texts and its radio button all take the mouse;
    // one that ignores it is enough to make the entry false.
    std::vector<bool> Clickable()
    {
        std::vector<bool> out;
        for (int i = 0; i < 6; ++i)
            out.push_back(!Text("NickName", i)->IsIgnoreHitTest() && !Text("Level", i)->IsIgnoreHitTest() &&
                          !Text("Job", i)->IsIgnoreHitTest() && !Slot(i)->IsIgnoreHitTest() &&
                          !Text("Zone", i)->IsIgnoreHitTest());
        return out;
    }
    int SoundsPlayed(int32_t sound)
    {
        // Each comparison adds 0 or 1, so the count covers the calls recorded since the last
        // ClearCalls.
        int n = 0;
        for (const SUiCallRecord& c : UIManager::Get()->GetCalls())
            n += c.call == "PlaySound" && c.a == sound;
        return n;
    }
};

TEST_F(LuaGlueCharSelectPagesTest, PagesShowSixCharactersAndTheRememberedOnesPage)
{
    struct Case
    {
        const char* label;
        int characters;
        const char* remembered;
        std::vector<const char*> paging; // calls after CharacterSelectInit
        std::vector<std::string> names;
        // An index into the whole list, or -1 for no selection. With seven characters the second
        // page shows char6 in slot 0, yet the expected value is 6.
        int selected;
        bool prevEnabled;
        bool nextEnabled;
    };
    const std::vector<std::string> empty(6, "");
    // Paging selects the first character of the page it reaches: from char12 on the third page,
    // two steps back give index 0. A further step past the last page keeps the page and its
    // selection, and the next button is still expected to be enabled there.
    const Case cases[] = {
        {"no characters", 0, "", {}, empty, -1, false, false},
        {"one page", 6, "", {}, {"char0", "char1", "char2", "char3", "char4", "char5"}, 0, false, false},
        {"two pages", 7, "", {}, {"char0", "char1", "char2", "char3", "char4", "char5"}, 0, false, true},
        {"remembered on page 0",
         7,
         "char3",
         {},
         {"char0", "char1", "char2", "char3", "char4", "char5"},
         3,
         false,
         true},
        {"remembered on page 1", 7, "char6", {}, {"char6", "", "", "", "", ""}, 6, true, true},
        {"next page", 7, "", {"uiCharSelect_NextPage(Frame)"}, {"char6", "", "", "", "", ""}, 6, true, true},
        {"next on the last page",
         7,
         "",
         {"uiCharSelect_NextPage(Frame)", "uiCharSelect_NextPage(Frame)"},
         {"char6", "", "", "", "", ""},
         6,
         true,
         true},
        {"back to page 0",
         13,
         "char12",
         {"uiCharSelect_PreviousPage(Frame)", "uiCharSelect_PreviousPage(Frame)"},
         {"char0", "char1", "char2", "char3", "char4", "char5"},
         0,
         false,
         true},
        {"previous with no characters", 0, "", {"uiCharSelect_PreviousPage(Frame)"}, empty, -1, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The cases share one frame and one m_info, so the list and the selection are reset before
        // each.
        m_info->ClearCharacterList();
        m_info->SetSelectedCharacterIndex(-1);
        AddCharacters(c.characters);
        // Written even when empty, so that a name from an earlier case does not carry over:
        // "char6" left behind would open the "next page" case on the second page already.
        m_info->WriteRegistryString("AutoPlayer", c.remembered);
        EXPECT_TRUE(Run("CharacterSelectInit(Frame)").empty());
        for (const char* call : c.paging)
            EXPECT_TRUE(Run(call).empty()) << call;
        EXPECT_EQ(Names(), c.names);
        // The expected mouse state follows from the names: a slot with an empty name must not be
        // clickable.
        std::vector<bool> clickable;
        for (const std::string& name : c.names)
            clickable.push_back(!name.empty());
        EXPECT_EQ(Clickable(), clickable);
        EXPECT_EQ(m_info->GetSelectedCharacterIndex(), c.selected);
        EXPECT_EQ(Button("PagePrev")->IsEnabled(), c.prevEnabled);
        EXPECT_EQ(Button("PageNext")->IsEnabled(), c.nextEnabled);
        // Empty slots lose the texts they had.
        for (int i = 0; i < 6; ++i)
        {
            // Names are already compared above; the job text stands for the other texts of an
            // empty slot.
            if (c.names[size_t(i)].empty())
            {
                EXPECT_STREQ(Text("Job", i)->GetText(), "") << i;
            }
        }
        // No control is missing (the test tables hold no music: those reports are left aside).
        for (const std::string& report : TakeReports())
            EXPECT_NE(report.rfind("p", 0), 0u) << report;
    }
}

TEST_F(LuaGlueCharSelectPagesTest, TheRememberedCharacterIsANewOneBeforeTheRegistrys)
{
    AddCharacters(8);
    m_info->WriteRegistryString("AutoPlayer", "char2");
    EXPECT_TRUE(Run("CharacterSelectInit(Frame)").empty());
    EXPECT_EQ(m_info->GetSelectedCharacterIndex(), 2);
    // The registry still holds "char2", so index 7 can only come from the created name.
    m_info->SetCreatedCharacterName("char7");
    EXPECT_TRUE(Run("CharacterSelectInit(Frame)").empty());
    EXPECT_EQ(m_info->GetSelectedCharacterIndex(), 7);
    // Index 7 lies on the second page, and 7 - 6 gives slot 1.
    EXPECT_TRUE(Slot(1)->GetCheck());
}

TEST_F(LuaGlueCharSelectPagesTest, ASlotSelectsItsCharacterOnce)
{
    AddCharacters(3);
    EXPECT_TRUE(Run("CharacterSelectInit(Frame)").empty());
    ASSERT_EQ(m_info->GetSelectedCharacterIndex(), 0);
    // Drops the calls made while the page was set up, so the sound counts below start at zero.
    UIManager::Get()->ClearCalls();
    EXPECT_TRUE(Run("MyCharacterSelect(Frame, 2)").empty());
    EXPECT_EQ(m_info->GetSelectedCharacterIndex(), 2);
    EXPECT_TRUE(Slot(2)->GetCheck());
    EXPECT_EQ(SoundsPlayed(3), 1);
    // The selected one again: the sound and nothing else.
    Slot(2)->SetCheck(false);
    EXPECT_TRUE(Run("MyCharacterSelect(Frame, 2)").empty());
    EXPECT_EQ(SoundsPlayed(3), 2);
    // The check was taken off by hand, so finding it still off shows that the repeated selection
    // returned before touching the button.
    EXPECT_FALSE(Slot(2)->GetCheck());
    // An empty slot stops at its empty name; a slot past the list clears the selection.
    EXPECT_TRUE(Run("MyCharacterSelect(Frame, 4)").empty());
    EXPECT_EQ(m_info->GetSelectedCharacterIndex(), 2);
    // A text in the empty slot gets the call past the name check. Slot 4 on the first page means
    // index 4, beyond a list of three, hence the -1 below.
    Text("NickName", 4)->SetText("ghost");
    EXPECT_TRUE(Run("MyCharacterSelect(Frame, 4)").empty());
    EXPECT_EQ(m_info->GetSelectedCharacterIndex(), -1);
    // Slots outside the six are refused before any look-up.
    TakeReports();
    // These are the values just outside the valid range of 0 to 5.
    for (const char* call : {"MyCharacterSelect(Frame, 6)", "MyCharacterSelect(Frame, -1)"})
    {
        EXPECT_TRUE(Run(call).empty()) << call;
        EXPECT_TRUE(TakeReports().empty()) << call;
    }
}

TEST_F(LuaGlueCharSelectPagesTest, APlayerWithAFamilyNameStillSelectsCharacters)
{
    // The name line then holds the family name (the table gives the empty text): selecting
    // takes the character of the slot, not the one of the line's text.
    m_info->SetFamilyNameIndex(1);
    AddCharacters(2);
    EXPECT_TRUE(Run("CharacterSelectInit(Frame)").empty());
    // The line is the character's name, a space and the family name; with an empty family name the
    // trailing space remains. A look-up by this text would search for "char1 " and not "char1".
    EXPECT_EQ(Names(), (std::vector<std::string>{"char0 ", "char1 ", "", "", "", ""}));
    EXPECT_EQ(m_info->GetSelectedCharacterIndex(), 0);
    EXPECT_TRUE(Run("MyCharacterSelect(Frame, 1)").empty());
    EXPECT_EQ(m_info->GetSelectedCharacterIndex(), 1);
    m_info->SetFamilyNameIndex(0);
}

TEST_F(LuaGlueCharSelectPagesTest, MissingSlotControlsAreReported)
{
    LoadFrame("<UIXmlFrame name='bare' x='0' y='0' width='100' height='100'/>");
    AddCharacters(1);
    EXPECT_TRUE(Run("CharacterSelectInit(Frame)").empty());
    EXPECT_FALSE(TakeReports().empty());
    // The list does hold a character, but without the slot controls none becomes selected.
    EXPECT_EQ(m_info->GetSelectedCharacterIndex(), -1);
}

TEST_F(LuaGlueCharSelectPagesTest, TheSubmenuMakesTheTablesItemsAndHides)
{
    WriteXml("Menuinfo.xml", "<MenuInfo>"
                             "<menuiteminfo index='0' text='whisper' distance='0' image1='a.dds' image2='b.dds'/>"
                             "<menuiteminfo index='-1' text='' distance='0'/>"
                             "<menuiteminfo index='4' text='trade' distance='5.0' image1='c.dds'/>"
                             "</MenuInfo>");
    // The game info is made again after the menu table is written, so that the new one works from
    // that table. The old pointer is dead after Destroy, so m_info has to be fetched anew.
    CGameInfo::Destroy();
    CGameInfo::Create();
    m_info = CGameInfo::Get();
    const std::string layout = "<UIXmlFrame x='0' y='0' width='120' height='80' name='submenu'>"
                               "<UISubmenu drawoffsetx='0' drawoffsety='6'><UIStaticText text='' aligntype='1'/>"
                               "</UISubmenu></UIXmlFrame>";
    auto* menu = new UISubmenu;
    menu->LoadXmlFromMemory(layout.data(), layout.size(), "UISubmenu.xml");
    UIManager::Get()->AddWindow(menu);
    // Shown first, so that the hidden state checked later is the work of InitSubmenu.
    menu->SetShow(true);
    BindObject("Menu", menu);
    EXPECT_TRUE(Run("InitSubmenu(Menu)").empty());
    std::vector<int> ids;
    for (const UISubmenuItemButton* entry : menu->GetEntries())
        ids.push_back(entry->m_menuId);
    // One entry for each table row, in the table's order, including the row with index -1.
    EXPECT_EQ(ids, (std::vector<int>{0, -1, 4}));
    ASSERT_EQ(menu->GetEntries().size(), 3u);
    // The row with index -1 and no text makes an entry that takes no mouse, unlike the ordinary
    // first row.
    EXPECT_TRUE(menu->GetEntries()[1]->IsIgnoreHitTest());
    EXPECT_FALSE(menu->GetEntries()[0]->IsIgnoreHitTest());
    // Made, then detached and hidden with the menu until it opens with a set.
    EXPECT_TRUE(menu->GetShownEntries().empty());
    EXPECT_FALSE(menu->IsShowed());
    // Another class of window is refused with a script error, and changes nothing.
    EXPECT_FALSE(Run("InitSubmenu(Frame)").empty());
    EXPECT_EQ(menu->GetEntries().size(), 3u);
    UIManager::Get()->DeleteWindow(menu);
}
} // namespace
