// The sample layouts of the buff bar, the combo counter, the collect choice, the looting rows and
// the item windows, driven as the game drives them: the server's packets, the windows' events and
// the player's clicks.
#include "LuaGlueTestHarness.h"
#include "support/net/PacketWriter.h"

#include "client/game/GameInfo.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/UIStaticTextMultilineOptional.h"
#include "client/ui/UITalkBalloon.h"
#include "client/ui/core/UIAlphaAniIcon.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/UIIcon.h"
#include "client/objects/EntityMessages.h"
#include "client/tables/SkillInfo.h"
#include "client/world/GameWorld.h"

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
typedef std::vector<uint8_t> Bytes;

class LuaGlueBuffLayoutsTest : public LuaGlueTest
{
protected:
    LuaGlueBuffLayoutsTest()
    {
        WriteXml("ActivePropInfo.xml", "<R><Prop typeID='1001' propName='herb' gather='1' cut='0' dig='0' "
                                       "search='0'/></R>");
    }
    std::vector<std::pair<int, std::string>> Messages() const override
    {
        return {{50, "h"}, {51, "m"}, {52, "s"}, {88, "got %s x%d"}};
    }
    // The combo skill and the four gathering skills, each used on the player itself.
    std::string Skills() const override
    {
        std::string skills = "<Skill id='10' type='1' name='slash' imageName='slash.dds' chainSkill='-1' target='2'/>";
        for (int id : {200000, 200001, 200002, 200003})
            skills += "<Skill id='" + std::to_string(id) +
                      "' type='2' name='gather' imageName='g.dds' "
                      "chainSkill='-1' target='2'/>";
        return skills;
    }
    // Whether the player was asked to use the skill (on itself) since the last call.
    bool Used(int32_t skillId)
    {
        const SSkillInfo* skill = CGameInfo::Get()->GetSkillInfo(skillId);
        bool used = false;
        for (const SEntityMessageRecord& m : CGameWorld::Get()->GetEntityMessages())
            used = used || (m.objectId == PLAYER_ID && m.message == ENTM_USE_SKILL_ON_SELF &&
                            m.arg1 == reinterpret_cast<intptr_t>(skill));
        CGameWorld::Get()->ClearRecords();
        return skill && used;
    }
    // A buff and a debuff, each with the detail text of its first level.
    std::string Buffs() const override
    {
        return "<buff id='500' buffExp='haste' imageName='haste.dds' smallImageName='haste_s.dds' buffType='0' "
               "stun='0'><Subject><SubjectList subjectLevel='1' detail='Haste Lv 1'/></Subject></buff>"
               "<buff id='501' buffExp='poison' imageName='poison.dds' smallImageName='poison_s.dds' buffType='1' "
               "stun='0'><Subject><SubjectList subjectLevel='1' detail='Poison Lv 1'/></Subject></buff>";
    }
    void TearDown() override
    {
        if (m_uiid >= 0)
            UIManager::Get()->SetWindowSlot(m_uiid, nullptr);
        LuaGlueTest::TearDown();
    }
    // The sample window as the game opens it under its id. Its start ran while it loaded, before
    // the harness bound it: it runs again on the frame, and what the load reported is left out.
    void OpenSample(const char* file, int32_t uiid)
    {
        const std::string text = LuaGlueSampleLayout(file);
        ASSERT_FALSE(text.empty()) << file;
        if (m_uiid >= 0)
            UIManager::Get()->SetWindowSlot(m_uiid, nullptr);
        LoadFrame(text);
        TakeReports();
        m_uiid = uiid;
        UIManager::Get()->SetWindowSlot(uiid, frame);
        frame->RunHandler("OnInit");
    }
    template <class T>
    T* Control(const char* cls, const char* name)
    {
        return dynamic_cast<T*>(frame->FindControl(cls, name));
    }
    // The server's "a buff was put on" packet (192) for the player.
    static Bytes InsertBuff(int32_t instance, int32_t type, int32_t duration)
    {
        return PacketWriter(192).I32(instance).I32(type).U16(0).Zeros(2).I32(duration).Id64(PLAYER_ID).Finish();
    }
    // What a buff set shows: for each icon shown, left to right, its picture, tooltip and the
    // time written under it.
    static std::vector<std::string> Shown(UIBufIconSet* set)
    {
        std::vector<std::pair<int, std::string>> icons;
        const int slotWidth = set->GetSlots().empty() ? 1 : std::max(1, set->GetSlots()[0].icon->GetWidth());
        for (const UIBufIconSet::SSlot& slot : set->GetSlots())
            if (slot.icon->IsShowed())
            {
                const int column = slot.icon->GetX() / slotWidth;
                const UIStaticText* label =
                    column < static_cast<int>(set->GetLabels().size()) ? set->GetLabels()[column] : nullptr;
                icons.emplace_back(slot.icon->GetX(),
                                   std::string(slot.icon->GetImageName()) + " " + slot.icon->GetDesc() + " " +
                                       (label ? label->GetText() : "?") + (slot.icon->IsStopped() ? "" : " blinking"));
            }
        std::sort(icons.begin(), icons.end());
        std::vector<std::string> out;
        for (const auto& icon : icons)
            out.push_back(icon.second);
        return out;
    }
    int32_t m_uiid = -1;
};

TEST_F(LuaGlueBuffLayoutsTest, TheBuffBarShowsThePlayersBuffsAndDebuffsWithTheirTimeLeft)
{
    OpenSample("UIBuff.xml", UIID_BUFF);
    auto* buffs = Control<UIBufIconSet>("UIBufIconSet", "buff");
    auto* debuffs = Control<UIBufIconSet>("UIBufIconSet", "debuff");
    ASSERT_NE(buffs, nullptr);
    ASSERT_NE(debuffs, nullptr);
    EXPECT_TRUE(Shown(buffs).empty());
    // Nothing shown: the bar lets the mouse through to the world.
    EXPECT_EQ(frame->HitTest(frame->GetX() + frame->GetWidth() - 8, frame->GetY() + 8), nullptr);

    // A potion's haste for 30 seconds and an endless poison: the server's packets send the bar
    // its Invalidate.
    ASSERT_TRUE(Dispatch(InsertBuff(41, 500, 30000)));
    ASSERT_TRUE(Dispatch(InsertBuff(42, 501, -1)));
    EXPECT_EQ(Shown(buffs), std::vector<std::string>{"haste.dds Haste Lv 1 31s"});
    EXPECT_EQ(Shown(debuffs), std::vector<std::string>{"poison.dds Poison Lv 1 "});
    // The oldest buff sits at the bar's right end, where the pointer finds its icon.
    UIWindow* hit = frame->HitTest(frame->GetX() + frame->GetWidth() - 8, frame->GetY() + 8);
    EXPECT_NE(dynamic_cast<UIAlphaAniIcon*>(hit), nullptr);

    // The world's step sends Invalidate every frame while the player has buffs: the time counts
    // down and the icon blinks in its last ten seconds.
    s_now += 21000;
    UIManager::Get()->SendEvent(UIID_BUFF, EVENT_INVALIDATE);
    EXPECT_EQ(Shown(buffs), std::vector<std::string>{"haste.dds Haste Lv 1 10s blinking"});

    // The server takes the haste away (193): its icon goes, the poison stays.
    ASSERT_TRUE(Dispatch(PacketWriter(193).Id64(PLAYER_ID).I32(41).Finish()));
    EXPECT_TRUE(Shown(buffs).empty());
    EXPECT_EQ(Shown(debuffs), std::vector<std::string>{"poison.dds Poison Lv 1 "});
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueBuffLayoutsTest, TheComboCounterShowsTheCountInDigitsAndUsesItsSkill)
{
    CGameInfo* info = CGameInfo::Get();
    info->AddLearnedSkill(10, 1);
    info->SetComboSkill(10);
    info->SetComboCount(12);
    OpenSample("UIComboCount.xml", UIID_COMBO_COUNT);
    auto digit = [this](int i) {
        auto* icon = Control<UIIcon>("UIIcon", std::to_string(i).c_str());
        return icon ? std::string(icon->GetIconImage().GetFileName()) : std::string("none");
    };
    EXPECT_EQ(digit(0), "UIComboCount\\combo_number_2.dds");
    EXPECT_EQ(digit(1), "UIComboCount\\combo_number_1.dds");
    EXPECT_EQ(digit(2), "");
    auto* skill = Control<UIItem>("UIItem", "comboSkill");
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->GetItemData()->typeId, 10);
    // Each hit of the combo sends RefreshHp.
    info->SetComboCount(305);
    UIManager::Get()->SendEvent(UIID_COMBO_COUNT, EVENT_REFRESH_HP);
    EXPECT_EQ(digit(0) + digit(1) + digit(2),
              "UIComboCount\\combo_number_5.ddsUIComboCount\\combo_number_0.ddsUIComboCount\\combo_number_3.dds");
    // Every digit has its picture in the sample interface data.
    const std::filesystem::path pictures = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "data/ui/UIComboCount";
    for (int d = 0; d < 10; ++d)
        EXPECT_TRUE(std::filesystem::exists(pictures / ("combo_number_" + std::to_string(d) + ".dds"))) << d;
    // A click on the skill uses it.
    CGameWorld::Get()->ClearRecords();
    skill->RunHandler("OnClick");
    EXPECT_TRUE(Used(10));
    // Below three the counter closes.
    info->SetComboCount(2);
    UIManager::Get()->SendEvent(UIID_COMBO_COUNT, EVENT_REFRESH_HP);
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_COMBO_COUNT));
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueBuffLayoutsTest, TheCollectChoiceOffersTheLearnedActionsThePropAllows)
{
    EnterZone();
    for (int32_t skill : {200000, 200001, 200002, 200003})
        CGameInfo::Get()->AddLearnedSkill(skill, 1);
    ASSERT_TRUE(CGameWorld::Get()->AddObject(9001, 3, "herb"));
    CGameWorld::Get()->FindObject(9001)->modelId = 1001;
    *CGameInfo::Get()->GetSelectedObjectId() = 9001;
    OpenSample("UICollect.xml", UIID_COLLECT);
    std::string states;
    for (const char* name : {"grub", "collect", "cut", "find"})
    {
        auto* button = Control<UIImageButton>("UIImageButton", name);
        ASSERT_NE(button, nullptr) << name;
        states += std::string(name) + (button->IsShowed() ? " shown" : " hidden") +
                  (button->IsEnabled() ? " enabled; " : " disabled; ");
    }
    // The herb allows gathering only.
    EXPECT_EQ(states, "grub shown disabled; collect shown enabled; cut shown disabled; find shown disabled; ");
    CGameWorld::Get()->ClearRecords();
    Control<UIImageButton>("UIImageButton", "collect")->RunHandler("OnClick");
    EXPECT_TRUE(Used(200001));
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_COLLECT));
    // The cancel button only closes the choice.
    UIManager::Get()->ClearCalls();
    Control<UIControl>("UITextButton", "cancel")->RunHandler("OnClick");
    EXPECT_FALSE(Used(200001));
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_COLLECT));
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueBuffLayoutsTest, ALootingRowsSlotTakesItsItemOnADoubleClickAndDragsIt)
{
    EnterZone();
    CGameInfo::Get()->AddLootItem(3, 901, 2);
    CGameInfo::Get()->AddLootItem(5, 111, 1);
    OpenSample("UILooting.xml", UIID_LOOTING);
    TakePackets();
    // The rows in the list's order; the first row's slot holds the potions.
    auto* slot = Control<UIItem>("UIItem", "lootingItem");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetItemData()->typeId, 901);
    auto* name = Control<UIStaticText>("UIStaticTextOptional", "itemName");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->GetText(), "potion");
    slot->RunHandler("OnDoubleClick");
    EXPECT_EQ(TakePackets(),
              (std::vector<Bytes>{{0xC0, 0x02, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}}));
    slot->RunHandler("OnDragStart");
    const SDragInfo* drag = UIManager::Get()->GetDragInfo();
    EXPECT_EQ(drag->kind, 6);
    EXPECT_EQ(drag->typeId, 901);
    EXPECT_EQ(drag->count, 2);
    UIManager::Get()->EndDrag();
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueBuffLayoutsTest, TheItemWindowsShowTheirItem)
{
    CGameInfo* info = CGameInfo::Get();
    info->SetItemInfoTypeId(111);
    OpenSample("UIItemInfo.xml", UIID_ITEM_INFO);
    auto* itemName = Control<UIStaticTextMultilineOptional>("UIStaticTextMultilineOptional", "itemName");
    ASSERT_NE(itemName, nullptr);
    EXPECT_STREQ(itemName->GetText(), "sword");

    info->AddInventoryItem(111, 1, 100, 100, 7, 0, 1, SItemOptionBlock());
    OpenSample("UIAddItemMessage.xml", UIID_ADD_ITEM_MESSAGE);
    auto* error = Control<UIStaticTextMultilineNoScrollOptional>("UIStaticTextMultilineNoScrollOptional", "error");
    auto* wall = Control<UITalkBalloon>("UITalkBalloon", "wall");
    ASSERT_NE(error, nullptr);
    ASSERT_NE(wall, nullptr);
    EXPECT_STREQ(error->GetText(), "got sword x1");
    // The message's box is centred at 532; the balloon is the window's size.
    EXPECT_EQ(frame->GetX(), 532 - error->GetWidth() / 2);
    EXPECT_EQ(frame->GetWidth(), error->GetWidth() + 40);
    EXPECT_EQ(wall->GetWidth(), frame->GetWidth());
    EXPECT_EQ(wall->GetHeight(), frame->GetHeight());

    // The pet status window's button opens the naming window.
    OpenSample("UIPetStatus.xml", UIID_PET_STATUS);
    UIManager::Get()->ClearCalls();
    Control<UIControl>("UITextButton", "name")->RunHandler("OnClick");
    EXPECT_TRUE(UiCalled("ShowWindow", UIID_PET_NAME_MAKE, 1));
    EXPECT_TRUE(TakeReports().empty());
}
} // namespace
