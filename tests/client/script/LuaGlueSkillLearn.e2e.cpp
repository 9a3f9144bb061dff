// Learning a skill against tools/testserver playing the trainer scenario: the offer (772)
// opens the combat skill-learning window; the window's script functions list it, select the
// second row and ask to learn it (773), which the server decrypts; its answer, the offer
// without the learned skill, refreshes the list.
#include "LuaGlueE2eFixture.h"

#include "client/app/GameApp.h"
#include "client/app/GameMode.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/scene/ScreenFade.h"
#include "client/script/ScriptFunctions.h"
#include "client/ui/UIItem.h"
#include "client/ui/core/LuaBinder.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIScriptBinding.h"
#include "client/ui/core/UIXmlFrame.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"
#include "platform/os/Time.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace
{
std::string SkillLearnE2eLayout()
{
    std::string layout = "<UIXmlFrame name='learn' x='0' y='0' width='300' height='300'>";
    for (const char* button : {"LifeBtn", "CombatBtn", "TrainingBtn"})
        layout += std::string("<Object class='UIRadioButton' name='") + button +
                  "' x='0' y='0' width='16' height='16'><UIRadioButton/></Object>";
    layout += "<Object class='UIStaticText' name='combatAllPage' x='0' y='280' width='60' height='14'/>";
    for (int r = 0; r < 6; ++r)
        layout += "<Object class='UIItem' name='Skill" + std::to_string(r) + "' x='0' y='" +
                  std::to_string(20 + 40 * r) + "' width='32' height='32'/>";
    return layout + "</UIXmlFrame>";
}

class SkillLearnE2eTest : public LuaGlueE2eTest
{
protected:
    int32_t RowSkill(int r)
    {
        auto* item = dynamic_cast<UIItem*>(m_frame->FindControl("UIItem", ("Skill" + std::to_string(r)).c_str()));
        return item ? item->GetItemData()->typeId : -2;
    }
};

TEST_F(SkillLearnE2eTest, ATrainersSkillIsListedChosenAndAskedFor)
{
    CTestServerProcess server({"--scenario", KESTRAVA_SOURCE_DIR "/tools/testserver/scenarios/trainer.txt"});
    ASSERT_NE(0, server.GetPort()) << server.GetLog();
    ASSERT_NO_FATAL_FAILURE(LogInAndEnter(server.GetPort()));
    CGameInfo* info = CGameInfo::Get();
    ASSERT_TRUE(PollUntil([&] { return info->GetLearnableSkills().size() == 3; })) << server.GetLog();
    ASSERT_TRUE(PollUntil([&] {
        for (const SUiCallRecord& c : UIManager::Get()->GetCalls())
            if ((c.call == "OpenWindow" || c.call == "SendEvent") && c.a == UIID_SKILLLEARN_COMBAT)
                return true;
        return false;
    }));

    LoadFrame(SkillLearnE2eLayout(), "learn.xml");
    // Kind 0 lists every offered skill; the one that cannot be learned yet comes last.
    LuaBinder::RunString(L, "skillLearn_Init(Frame, 0)");
    EXPECT_EQ(RowSkill(0), 1002);
    EXPECT_EQ(RowSkill(1), 2001);
    EXPECT_EQ(RowSkill(2), 1001);
    LuaBinder::RunString(L, "skillLearn_SkillClickedIndex(Frame, 0) skillLearn_ClickedSkilllearn()");
    ASSERT_TRUE(server.WaitForLog("decrypted packet 773 ")) << server.GetLog();
    // The answer: the offer without the learned skill, shown again.
    ASSERT_TRUE(PollUntil([&] { return info->GetLearnableSkills().size() == 2; })) << server.GetLog();
    LuaBinder::RunString(L, "skillLearn_View(Frame, skillLearn_GetSkillLearnType())");
    EXPECT_EQ(RowSkill(0), 2001);
    EXPECT_EQ(RowSkill(1), 1001);
    EXPECT_EQ(RowSkill(2), -1);
    CNetworkMgr::Get()->Close();
}
} // namespace
