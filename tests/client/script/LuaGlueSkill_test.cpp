// The skill window's script functions: twelve skills a page by kind, page limits, the rows
// cleared after the last skill (a page left with none is cleared whole), passive skills that
// cannot be dragged, and use by double click.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueSkill.h"
#include "client/ui/UIItem.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticText.h"

namespace
{
class LuaGlueSkillTest : public LuaGlueTest
{
protected:
    // Thirteen combat skills (20 to 32), two life skills and a passive training skill.
    std::string Skills() const override
    {
        std::string skills;
        for (int id = 20; id <= 32; ++id)
            skills += "<Skill id='" + std::to_string(id) + "' skillStatusType='1' name='c" + std::to_string(id) +
                      "' imageName='c.dds' chainSkill='-1'/>";
        skills += "<Skill id='50' skillStatusType='0' name='l50' imageName='l.dds' chainSkill='-1'/>"
                  "<Skill id='51' skillStatusType='0' name='l51' imageName='l.dds' chainSkill='-1'/>"
                  "<Skill id='60' skillStatusType='3' name='p60' imageName='p.dds' chainSkill='-1'/>";
        return skills;
    }
    std::string Layout() const override
    {
        std::string layout = "<UIXmlFrame name='skills' x='0' y='0' width='300' height='500'>"
                             "<Object class='UIRadioButton' name='LifeBtn' x='0' y='0' width='10' height='10'/>"
                             "<Object class='UIRadioButton' name='CombatBtn' x='10' y='0' width='10' height='10'/>"
                             "<Object class='UIRadioButton' name='TrainingBtn' x='20' y='0' width='10' height='10'/>"
                             "<Object class='UIStaticText' name='combatAllPage' x='0' y='480' width='60' height='14'/>";
        for (int r = 0; r < 12; ++r)
        {
            const std::string n = std::to_string(r);
            const std::string y = std::to_string(20 + r * 36);
            layout += "<Object class='UIWallpaper' name='Skill_Icon_list" + n + "' x='0' y='" + y +
                      "' width='200' height='34'/><Object class='UIItem' name='Skill" + n + "' x='0' y='" + y +
                      "' width='32' height='32'/><Object class='UIStaticText' name='Level" + n + "' x='40' y='" + y +
                      "' width='30' height='14'/><Object class='UIRadioButton' name='Selection" + n + "' x='80' y='" +
                      y + "' width='10' height='10'/>";
        }
        return layout + "</UIXmlFrame>";
    }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        // Entering the zone clears the interface and the zone's state: the frame is built again.
        EnterZone();
        frame = nullptr;
        LoadFrame(Layout());
        CGameInfo* info = CGameInfo::Get();
        for (int id = 20; id <= 32; ++id)
            info->AddLearnedSkill(id, 2);
        for (int id : {50, 51, 60})
            info->AddLearnedSkill(id, 1);
        BindObject("Row0", Row(0));
    }
    UIItem* Row(int r)
    {
        return dynamic_cast<UIItem*>(frame->FindControl("UIItem", ("Skill" + std::to_string(r)).c_str()));
    }
    std::vector<int> Shown()
    {
        std::vector<int> ids;
        for (int r = 0; r < 12; ++r)
            ids.push_back(Row(r)->GetItemData()->typeId);
        return ids;
    }
    const char* PageText()
    {
        return dynamic_cast<UIStaticText*>(frame->FindControl("UIStaticText", "combatAllPage"))->GetText();
    }
};

TEST_F(LuaGlueSkillTest, PagesOfTwelveByKind)
{
    CGameInfo::Get()->SetJobClass(1);
    Run("uiSkill_Init(Frame)");
    EXPECT_EQ(LuaGlue::GetSkillWindowKind(), 1);
    EXPECT_EQ(Shown(), (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}));
    EXPECT_STREQ(PageText(), "1 / 2");
    Run("uiSkill_NextPage(Frame)");
    EXPECT_EQ(Shown(), (std::vector<int>{32, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_FALSE(frame->FindControl("UIWallpaper", "Skill_Icon_list1")->IsShowed());
    EXPECT_STREQ(PageText(), "2 / 2");
    Run("uiSkill_NextPage(Frame)");
    EXPECT_EQ(LuaGlue::GetSkillWindowPage(), 1);
    // Fewer skills than the page needs: the page that got none is cleared from its first row.
    for (int id = 21; id <= 32; ++id)
        CGameInfo::Get()->RemoveLearnedSkill(id);
    Run("uiSkill_UpdateSkillItem(Frame)");
    EXPECT_EQ(Shown(), std::vector<int>(12, -1));
    Run("uiSkill_PreviousPage(Frame); uiSkill_PreviousPage(Frame)");
    EXPECT_EQ(LuaGlue::GetSkillWindowPage(), 0);
    EXPECT_EQ(Shown()[0], 20);
    // A kind without skills: every row cleared, one page.
    Run("uiSkill_SkillTypeRadioButtonCheck(Frame, 2)");
    EXPECT_EQ(Shown(), std::vector<int>(12, -1));
    EXPECT_STREQ(PageText(), "1 / 1");
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueSkillTest, PassiveSkillsAreNotDraggedAndADoubleClickUsesTheSkill)
{
    Run("SetJobSkillCheck(Frame, 3)");
    EXPECT_EQ(Row(0)->GetItemData()->typeId, 60);
    Run("SkillDragStart(Row0)");
    EXPECT_FALSE(UIManager::Get()->IsDragging());
    Run("SetJobSkillCheck(Frame, 0)");
    Run("SkillDragStart(Row0)");
    EXPECT_TRUE(UIManager::Get()->IsDragging());
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->kind, 2);
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->typeId, 50);
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->count, 1);
    Run("SkillDoubleClick(Frame, Row0, 0)");
    EXPECT_TRUE(dynamic_cast<UIRadioButton*>(frame->FindControl("UIRadioButton", "Selection0"))->GetCheck());
    // A row outside the twelve is reported by its pointer and checks nothing.
    Run("SkillDoubleClick(Frame, Row0, 12)");
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"pRadioButton"});
}
} // namespace
