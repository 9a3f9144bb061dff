// The sample quick menu, command menu, emoticon and emotion menus and the skill slot bar driven the
// way the player and the game drive them: a command carried from the command menu to a command
// button of the bar and dragged off it again, the menus' buttons to what the player does and
// sends, and the bar's and the world map's answers to the game's events.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/ui/UIItem.h"
#include "client/ui/core/UIAniButton.h"
#include "client/ui/core/UIControl.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"
#include "client/util/DataPath.h"
#include "../tables/TableTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
typedef std::vector<uint8_t> Bytes;

class LuaGlueSlotsLayoutsTest : public LuaGlueTest
{
protected:
    void SetUp() override
    {
        // The commands of the bar's buttons, each with its five pictures; 3 is the one carried.
        std::string commands = "<R>";
        for (int id : {0, 1, 3, 4, 12, 13})
        {
            commands += "<Menu typeID='" + std::to_string(id) + "' toolTip='" + (id == 3 ? "sit" : "other") + "'";
            for (int k = 1; k <= 5; ++k)
                commands += " imagename" + std::to_string(k) + "='cmd_" + std::to_string(id) + "_" + std::to_string(k) +
                            ".dds'";
            commands += "/>";
        }
        WriteXml("CommandMenuInfo.xml", commands + "</R>");
        LuaGlueTest::SetUp();
        // The windows' own scripts, beside their layouts.
        CDataPath::GetUIScriptPath("", m_scriptPath);
        CDataPath::SetUIScriptPath((SampleDataFolder() + "uiscript/").c_str());
        EnterZone();
        frame = nullptr;
        LoadFrame("");
    }
    void TearDown() override
    {
        for (UIXmlFrame* other : m_others)
            UIManager::Get()->DeleteWindow(other);
        CDataPath::SetUIScriptPath(m_scriptPath.c_str());
        LuaGlueTest::TearDown();
    }
    // A sample layout (text changed by the edits {old, new}) as the frame bound as "Frame"; what
    // its start reported is left out.
    void Open(const std::string& file, const std::vector<std::pair<std::string, std::string>>& edits = {})
    {
        std::string layout = LuaGlueSampleLayout(file);
        ASSERT_FALSE(layout.empty()) << file;
        for (const auto& [from, to] : edits)
        {
            const size_t at = layout.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            layout.replace(at, from.size(), to);
        }
        LoadFrame(layout);
        TakeReports();
    }
    // A second sample window beside the frame, deleted at the end.
    UIXmlFrame* OpenBeside(const std::string& file)
    {
        const std::string layout = LuaGlueSampleLayout(file);
        auto* other = new UIXmlFrame;
        other->LoadXmlFromMemory(layout.data(), layout.size(), file.c_str());
        UIManager::Get()->AddWindow(other);
        m_others.push_back(other);
        TakeReports();
        return other;
    }
    template <class T>
    static T* In(UIWindow* window, const char* cls, const std::string& name)
    {
        return window ? dynamic_cast<T*>(window->FindControl(cls, name.c_str())) : nullptr;
    }
    // A press on a button and the pointer leaving it held: a drag-enabled button starts its drag.
    static void PressAndLeave(UIButton* button)
    {
        button->OnLButtonDown(2, 2);
        button->OnMouseMove(button->GetWidth() + 40, button->GetHeight() + 40);
        button->OnLButtonUp(button->GetWidth() + 40, button->GetHeight() + 40);
    }
    static void Click(UIControl* control) { control->RunHandler("OnClick"); }
    // The entity messages the player was sent since the last call, as {message, argument}.
    std::vector<std::pair<int32_t, int64_t>> TakePlayerMessages()
    {
        std::vector<std::pair<int32_t, int64_t>> all = MessagesTo(PLAYER_ID);
        std::vector<std::pair<int32_t, int64_t>> fresh(all.begin() + static_cast<std::ptrdiff_t>(m_seenMessages),
                                                       all.end());
        m_seenMessages = all.size();
        return fresh;
    }
    std::vector<UIXmlFrame*> m_others;
    size_t m_seenMessages = 0;
    std::string m_scriptPath;
};

TEST_F(LuaGlueSlotsLayoutsTest, ACommandGoesFromTheCommandMenuToTheBarAndOffItAgain)
{
    CGameInfo* info = CGameInfo::Get();
    Open("UISkillSlot.xml");
    UIXmlFrame* menu = OpenBeside("UICommandMenu.xml");
    auto* sit = In<UIImageButton>(menu, "UIImageButton", "command3");
    ASSERT_NE(sit, nullptr);
    PressAndLeave(sit);
    ASSERT_TRUE(UIManager::Get()->GetDragInfo()->m_bDrag);
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->kind, 10);
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->typeId, 3);

    // Dropped on the bar's third command button: the button shows the command and keeps it.
    auto* button = In<UIImageButton>(frame, "UIImageButton", "CommandSlot2");
    ASSERT_NE(button, nullptr);
    button->RunHandler("OnDrop");
    EXPECT_EQ(info->GetCommandSlot(2), 3);
    EXPECT_STREQ(button->GetImage(UIImageButton::kImageNormal).GetFileName(), "cmd_3_1.dds");
    EXPECT_STREQ(button->GetImage(UIImageButton::kImageDisabled).GetFileName(), "cmd_3_5.dds");
    EXPECT_EQ(button->GetDesc(), "sit");
    UIManager::Get()->EndDrag();

    // Dragged onto the first button, which holds another command: the two exchange them.
    info->SetCommandSlot(0, 12);
    auto* first = In<UIImageButton>(frame, "UIImageButton", "CommandSlot0");
    ASSERT_NE(first, nullptr);
    PressAndLeave(button);
    first->RunHandler("OnDrop");
    UIManager::Get()->EndDrag();
    EXPECT_EQ(info->GetCommandSlot(0), 3);
    EXPECT_EQ(info->GetCommandSlot(2), 12);
    EXPECT_STREQ(first->GetImage(UIImageButton::kImageNormal).GetFileName(), "cmd_3_1.dds");
    EXPECT_STREQ(button->GetImage(UIImageButton::kImageNormal).GetFileName(), "cmd_12_1.dds");

    // Dragged from the bar and let go over no window: the button loses it.
    PressAndLeave(button);
    ASSERT_TRUE(UIManager::Get()->GetDragInfo()->m_bDrag);
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->kind, 11);
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->slot, 2);
    UIManager::Get()->DropOutside();
    EXPECT_EQ(info->GetCommandSlot(2), -1);
    frame->ProcessEvent(EVENT_DELETE_ITEM);
    EXPECT_STREQ(button->GetImage(UIImageButton::kImageNormal).GetFileName(), "UIAlpha\\UIAllNullAlpha_black.dds");
    EXPECT_TRUE(button->GetDesc().empty());
    UIManager::Get()->EndDrag();
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueSlotsLayoutsTest, TheMenusButtonsMakeThePlayerAct)
{
    // The player, who the actions go to.
    CGameWorld::Get()->SetPlayer(new CGameObject, PLAYER_ID);
    TakePlayerMessages();
    struct Case
    {
        const char* layout;
        const char* button;
        std::vector<std::pair<int32_t, int64_t>> messages;
    };
    const Case cases[] = {
        {"UIEmoticonMenu.xml", "emoticon0", {{ENTM_SET_ANIMATION, 301}}},
        {"UIEmoticonMenu.xml", "emoticon3", {{ENTM_SET_ANIMATION, 304}}},
        {"UIEmotionMenu.xml", "sit", {{ENTM_REQUEST_SIT, 0}}},
        {"UIEmotionMenu.xml", "autorun", {{ENTM_REQUEST_AUTO_MOVE, 0}}},
        {"UICommandMenu.xml", "command0", {{ENTM_REQUEST_AUTO_MOVE, 0}}},
        {"UICommandMenu.xml", "command1", {{ENTM_REQUEST_SIT, 0}}},
    };
    for (const Case& c : cases)
    {
        Open(c.layout);
        auto* button = In<UIControl>(frame, c.layout[2] == 'C' ? "UIImageButton" : "UITextButton", c.button);
        ASSERT_NE(button, nullptr) << c.layout << " " << c.button;
        Click(button);
        EXPECT_EQ(TakePlayerMessages(), c.messages) << c.layout << " " << c.button;
        EXPECT_TRUE(TakePackets().empty()) << c.button;
    }
    // The command menu's window commands toggle their windows.
    Open("UICommandMenu.xml");
    Click(In<UIControl>(frame, "UIImageButton", "command4"));
    EXPECT_TRUE(UiCalled("PlayWindowSound", UIID_WORLDMAP, 1));
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueSlotsLayoutsTest, TheQuickMenusStreamButtonWorksOnlyWhileTheGaugeIsReady)
{
    CGameInfo* info = CGameInfo::Get();
    info->SetStreamGaugeState(0);
    Open("UIQuickMenu.xml");
    auto* stream = In<UIButton>(frame, "UIImageButton", "stream");
    ASSERT_NE(stream, nullptr);
    frame->ProcessEvent(EVENT_SELECT_REFRESH);
    EXPECT_FALSE(stream->IsEnabled());
    // The game tells the window when the gauge becomes ready and when it is used.
    info->SetStreamGaugeState(1);
    frame->ProcessEvent(EVENT_SELECT_REFRESH);
    EXPECT_TRUE(stream->IsEnabled());
    Click(stream);
    const std::vector<Bytes> sent = TakePackets();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 2), (Bytes{0x34, 0x01}));
    info->SetStreamGaugeState(2);
    frame->ProcessEvent(EVENT_SELECT_REFRESH);
    EXPECT_FALSE(stream->IsEnabled());
    // The menu's buttons toggle the equipment window, the inventory and the command menu.
    const std::pair<const char*, int> buttons[] = {
        {"equip", UIID_EQUIP}, {"inven", UIID_INVENTORY}, {"command", UIID_COMMAND_MENU}};
    for (const auto& [name, uiid] : buttons)
    {
        auto* button = In<UIControl>(frame, "UITextButton", name);
        ASSERT_NE(button, nullptr) << name;
        Click(button);
        EXPECT_TRUE(UiCalled("PlayWindowSound", uiid, 1)) << name;
    }
    EXPECT_NE(In<UIWindow>(frame, "UIIcon", "combat"), nullptr);
}

TEST_F(LuaGlueSlotsLayoutsTest, TheBarAnswersTheGamesEventsForRowsMailAndQuickSlots)
{
    CGameInfo* info = CGameInfo::Get();
    Open("UISkillSlot.xml");
    struct Row
    {
        int event;
        void (CGameInfo::*set)(uint8_t);
        const char* item;
        const char* picture;
    };
    const Row rows[] = {{52, &CGameInfo::SetQuickSlotAltVisibility, "text0", "Alt_Img"},
                        {51, &CGameInfo::SetQuickSlotCtrlVisibility, "ctrl11", "Shift_Img"}};
    for (const Row& r : rows)
        for (const uint8_t shown : {0, 1, 0})
        {
            (info->*r.set)(shown);
            frame->ProcessEvent(r.event);
            EXPECT_EQ(In<UIWindow>(frame, "UIItem", r.item)->IsShowed(), shown != 0) << r.item;
            EXPECT_EQ(In<UIWindow>(frame, "UIWallpaper", r.picture)->IsShowed(), shown != 0) << r.picture;
        }
    auto* email = In<UIAniButton>(frame, "UIAniButton", "Email");
    ASSERT_NE(email, nullptr);
    info->SetUnreadPostCount(2);
    frame->ProcessEvent(EVENT_POST_ALARM);
    EXPECT_TRUE(email->IsAni());
    info->SetUnreadPostCount(0);
    frame->ProcessEvent(EVENT_POST_ALARM);
    EXPECT_FALSE(email->IsAni());
    // A new inventory list relinks the quick slots: the bar shows them again.
    SItemData skill;
    skill.typeId = 10;
    skill.itemType = 100;
    skill.count = 1;
    skill.quickSlotIndex = 4;
    info->SetQuickSlotTab(0);
    info->SetQuickSlotItem(skill, 0);
    frame->ProcessEvent(EVENT_REFRESH_QUICK_SLOT);
    EXPECT_EQ(In<UIItem>(frame, "UIItem", "num4")->GetItemData()->typeId, 10);
    frame->ProcessEvent(8); // "RefreshJob": the experience gauges' tooltips
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueSlotsLayoutsTest, TheBarAndTheWorldMapForgetThePartyMembersWhoLeft)
{
    CGameInfo* info = CGameInfo::Get();
    auto member = [info](int32_t index) {
        uint8_t e[SPartyMemberInfo::ELEMENT_SIZE] = {};
        e[0] = static_cast<uint8_t>(index);
        e[4] = 'm';
        e[30] = 1;
        info->AddPartyMember(e, sizeof(e));
    };
    struct Case
    {
        const char* layout;
        const char* holder; // the control of the map whose symbols are the party's
        const char* holderClass;
        const char* prefix;
    };
    const Case cases[] = {{"UISkillSlot.xml", "miniMap", "UIMiniMapView", "partyIcon"},
                          {"UIMiniMap.xml", "worldView", "UIWallpaper", "party"}};
    for (const Case& c : cases)
    {
        info->ClearPartyInfo();
        member(2);
        member(3);
        // The map shows a symbol of each member.
        const std::string layout = LuaGlueSampleLayout(c.layout);
        const size_t at = layout.find(std::string("name=\"") + c.holder + "\"");
        ASSERT_NE(at, std::string::npos) << c.layout;
        const std::string tag = layout.substr(at, layout.find('>', at) + 1 - at);
        std::string symbols;
        for (int n : {2, 3})
            symbols += std::string("<Object class=\"UIIcon\" name=\"") + c.prefix + std::to_string(n) +
                       "\" x=\"0\" y=\"0\" width=\"20\" height=\"20\" />";
        Open(c.layout, {{tag, tag + symbols}});
        UIWindow* map = In<UIWindow>(frame, c.holderClass, c.holder);
        ASSERT_NE(map, nullptr) << c.layout;
        const std::string two = std::string(c.prefix) + "2";
        const std::string three = std::string(c.prefix) + "3";
        ASSERT_NE(In<UIWindow>(map, "UIIcon", two), nullptr) << c.layout;
        // Member 2 leaves: its symbol goes, the other stays.
        info->RemovePartyMember(2);
        frame->ProcessEvent(EVENT_DELETE_PARTY_MEMBER);
        EXPECT_EQ(In<UIWindow>(map, "UIIcon", two), nullptr) << c.layout;
        EXPECT_NE(In<UIWindow>(map, "UIIcon", three), nullptr) << c.layout;
        // The player leaves the party: every symbol goes.
        frame->ProcessEvent(EVENT_DELETE_ALL_PARTY_MEMBERS);
        EXPECT_EQ(In<UIWindow>(map, "UIIcon", three), nullptr) << c.layout;
        EXPECT_TRUE(TakeReports().empty()) << c.layout;
    }
}
} // namespace
