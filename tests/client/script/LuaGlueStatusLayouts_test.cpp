// The sample character and status windows opened through the interface as the game opens them:
// the player status puts up its buttons, the status button opens the character window, whose
// point buttons hand out life points one at a time and whose confirmation sends them, and whose
// experience buttons open the pop-ups; the combat and life buttons open the skill window; the
// equipment window hands out the same points, shows the server's answer, takes items off and
// asks repair costs.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/ui/core/UIControl.h"
#include "client/ui/core/UIGage.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/util/DataPath.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/net/PacketWriter.h"

namespace
{
typedef std::vector<uint8_t> Bytes;

class LuaGlueStatusLayoutsTest : public LuaGlueTest
{
protected:
    std::string Items() const override
    {
        return "<Item id='151' type='1' name='blade' imageName='blade.dds' jobClassType='1'/>";
    }
    void SetUp() override
    {
        // The player views of the status and equipment windows: an engine camera from the
        // status (0) and equipment (1) cameras of each tribe and gender.
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        std::string cameras = "<RenderTargetCamerInfo>";
        for (const char* tribe : {"Pam", "Human", "Turga"})
            for (const char* gender : {"Male", "Female"})
            {
                cameras += std::string("<") + tribe + "><" + gender + ">";
                for (const char* type : {"equip", "status"})
                    cameras += std::string("<Camera uiType='") + type +
                               "' orthogonal='0' cameraLookAt='0 0 10' radius='50' longitude='90' latitude='5' "
                               "resolution='128 256' fov='30'/>";
                cameras += std::string("</") + gender + "></" + tribe + ">";
            }
        WriteXml("RenderTargetCamerInfo.xml", cameras + "</RenderTargetCamerInfo>");
        LuaGlueTest::SetUp();
        EnterZone();
        // The player status the zone entry opened could not find its layout: it opens again below.
        UIManager::Get()->CloseWindow(UIID_STATE);
        UIManager::Get()->FlushDeletedWindows();
        // The windows' layouts and scripts from the sample data.
        CDataPath::GetUIXmlPath("", m_xmlPath);
        CDataPath::GetUIScriptPath("", m_scriptPath);
        CDataPath::SetUIXmlPath(KESTRAVA_SOURCE_DIR "/data/ui/uixml/");
        CDataPath::SetUIScriptPath(KESTRAVA_SOURCE_DIR "/data/uiscript/");
        CGameInfo* info = CGameInfo::Get();
        info->SetPlayerFullName("Hero Stone");
        SPcStatus& s = *info->GetPcStatus();
        s.combatLevel = 7, s.lifeLevel = 4, s.combatExp = 300, s.lifeExp = 20;
        s.idea = 97, s.sense = 10, s.craft = 5, s.mind = 20, s.lifeStatusPoints = 2;
        ClearReports();
    }
    void TearDown() override
    {
        // The windows the interface opened go with the harness's frame.
        UIManager::Get()->Clear();
        frame = nullptr;
        CDataPath::SetUIXmlPath(m_xmlPath.c_str());
        CDataPath::SetUIScriptPath(m_scriptPath.c_str());
        LuaGlueTest::TearDown();
        if (!m_bEngineStarted)
            NiShutDownEngine();
    }
    static bool Shown(int32_t uiid) { return UIManager::Get()->IsWindowShowed(uiid); }
    static UIWindow* Window(int32_t uiid)
    {
        UIWindow* window = UIManager::Get()->GetWindow(uiid);
        EXPECT_NE(window, nullptr) << uiid;
        return window;
    }
    // Runs a control's handler as the interface does when the player acts on it.
    static void Act(int32_t uiid, const char* cls, const char* name, const char* handler = "OnClick")
    {
        UIWindow* window = Window(uiid);
        auto* control = window ? dynamic_cast<UIControl*>(window->FindControl(cls, name)) : nullptr;
        ASSERT_NE(control, nullptr) << name;
        control->RunHandler(handler);
    }
    static void Click(int32_t uiid, const char* name) { Act(uiid, "UITextButton", name); }
    static void ClickImage(int32_t uiid, const char* name) { Act(uiid, "UIImageButton", name); }
    static std::string Text(int32_t uiid, const char* name, const char* cls = "UIStaticText")
    {
        UIWindow* window = Window(uiid);
        auto* text = window ? dynamic_cast<UIStaticText*>(window->FindControl(cls, name)) : nullptr;
        return text && text->GetText() ? text->GetText() : "<none>";
    }
    static std::string Stat(int32_t uiid, const char* name) { return Text(uiid, name, "UIStaticTextToolTip"); }
    static bool ConfirmShown(int32_t uiid)
    {
        UIWindow* window = Window(uiid);
        UIWindow* confirm = window ? window->FindControl("UIImageButton", "lifeconfcomb") : nullptr;
        return confirm && confirm->IsShowed();
    }

    // Hands out and takes back points in a window (idea 97, sense 10, mind 20, two points), then
    // sends them: one point to idea and one to mind.
    void HandOutLifePoints(int32_t uiid)
    {
        EXPECT_EQ(Stat(uiid, "ideatext"), "97");
        EXPECT_EQ(Text(uiid, "statuslife"), "2");
        EXPECT_FALSE(ConfirmShown(uiid));
        struct Step
        {
            const char* button;
            const char* stat;
            const char* value;
            const char* left;
        };
        const Step steps[] = {
            {"ideatextPlus", "ideatext", "98", "1"},
            {"ideatextPlus", "ideatext", "99", "0"},
            // No point left: refused, nothing shown.
            {"sencetextPlus", "sencetext", "10", "0"},
            {"ideatextMinus", "ideatext", "98", "1"},
            {"mindtextPlus", "mindtext", "21", "0"},
        };
        for (const Step& s : steps)
        {
            Click(uiid, s.button);
            EXPECT_EQ(Stat(uiid, s.stat), s.value) << s.button;
            EXPECT_EQ(Text(uiid, "statuslife"), s.left) << s.button;
            EXPECT_TRUE(ConfirmShown(uiid)) << s.button;
        }
        EXPECT_TRUE(TakePackets().empty());
        ClickImage(uiid, "lifeconfcomb");
        // Idea, sense, mind and craft added, in this order.
        EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0xCC, 0x01, 1, 0, 0, 0, 1, 0, 0, 0}}));
        EXPECT_FALSE(ConfirmShown(uiid));
    }

    std::string m_xmlPath;
    std::string m_scriptPath;
    bool m_bEngineStarted = false;
};

TEST_F(LuaGlueStatusLayoutsTest, TheStatusButtonOpensTheCharacterWindowWhosePointsGoToTheServer)
{
    UIManager* ui = UIManager::Get();
    ui->OpenWindow(UIID_STATE);
    for (const int32_t uiid : {UIID_STATUS_BUTTON, UIID_COMBAT_BUTTON, UIID_LIFE_BUTTON})
        EXPECT_TRUE(Shown(uiid)) << uiid;
    EXPECT_FALSE(Shown(UIID_CHAR));
    ClickImage(UIID_STATUS_BUTTON, "status");
    ASSERT_TRUE(Shown(UIID_CHAR));
    EXPECT_EQ(Text(UIID_CHAR, "name"), "Hero Stone");
    EXPECT_EQ(Text(UIID_CHAR, "combatLevel"), "7");
    EXPECT_EQ(Text(UIID_CHAR, "lifeLevel"), "4");
    HandOutLifePoints(UIID_CHAR);

    // Closed and opened again, the window starts from what the server granted.
    Click(UIID_CHAR, "ideatextPlus");
    Click(UIID_CHAR, "close");
    EXPECT_FALSE(Shown(UIID_CHAR));
    ClickImage(UIID_STATUS_BUTTON, "status");
    EXPECT_TRUE(Shown(UIID_CHAR));
    EXPECT_EQ(Stat(UIID_CHAR, "ideatext"), "97");
    EXPECT_EQ(Text(UIID_CHAR, "statuslife"), "2");
    EXPECT_FALSE(ConfirmShown(UIID_CHAR));

    // The player status opened again leaves its buttons up.
    ui->CloseWindow(UIID_STATE);
    ui->OpenWindow(UIID_STATE);
    for (const int32_t uiid : {UIID_STATUS_BUTTON, UIID_COMBAT_BUTTON, UIID_LIFE_BUTTON})
        EXPECT_TRUE(Shown(uiid)) << uiid;
    EXPECT_TRUE(TakeReports().empty());
}

// The player status's job gauge follows the job class and its points; the job change button shows
// once there is a combat job.
TEST_F(LuaGlueStatusLayoutsTest, ThePlayerStatusShowsTheJobGaugeOfTheJobClass)
{
    CGameInfo* info = CGameInfo::Get();
    SPcStatus& s = *info->GetPcStatus();
    s.mp = 30, s.maxMp = 120, s.lp = 35, s.maxLp = 50;
    info->SetJobClass(1);
    info->SetCombatJob(0);
    UIManager* ui = UIManager::Get();
    ui->OpenWindow(UIID_STATE);
    UIWindow* status = Window(UIID_STATE);
    ASSERT_NE(status, nullptr);
    auto* gauge = dynamic_cast<UIGage*>(status->FindControl("UIGage", "jobGage"));
    UIWindow* jobChange = status->FindControl("UIImageButton", "jobChange");
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(jobChange, nullptr);
    EXPECT_EQ(Text(UIID_STATE, "jobLevel"), "Lv.7");
    EXPECT_EQ(gauge->GetPercent(), 25.0f);
    EXPECT_FALSE(jobChange->IsShowed());
    // The mana changes; then the player changes to the life job, with a combat job chosen.
    s.mp = 60;
    ui->SendEvent(UIID_STATE, EVENT_REFRESH_MP);
    EXPECT_EQ(gauge->GetPercent(), 50.0f);
    info->SetJobClass(0);
    info->SetCombatJob(1);
    ui->SendEvent(UIID_STATE, EVENT_JOB_LINE_CHANGED);
    EXPECT_EQ(Text(UIID_STATE, "jobLevel"), "Lv.4");
    EXPECT_EQ(gauge->GetPercent(), 70.0f);
    EXPECT_TRUE(jobChange->IsShowed());
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueStatusLayoutsTest, TheExperienceButtonsOpenTheirPopUps)
{
    CGameInfo* info = CGameInfo::Get();
    UIManager::Get()->ShowWindow(UIID_CHAR, true);
    const struct
    {
        const char* button;
        int32_t popup;
        std::string level, exp;
    } cases[] = {
        {"combatExp", UIID_COMBAT_EXP_POPUP, "Lv.7", "300 / " + std::to_string(info->GetMaxCombatExp())},
        {"lifeExp", UIID_LIFE_EXP_POPUP, "Lv.4", "20 / " + std::to_string(info->GetMaxLifeExp())},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(Shown(c.popup)) << c.button;
        ClickImage(UIID_CHAR, c.button);
        ASSERT_TRUE(Shown(c.popup)) << c.button;
        EXPECT_EQ(Text(c.popup, "level"), c.level);
        EXPECT_EQ(Text(c.popup, "exp"), c.exp);
        Click(c.popup, "close");
        UIManager::Get()->FlushDeletedWindows();
        EXPECT_FALSE(Shown(c.popup)) << c.button;
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueStatusLayoutsTest, TheCombatAndLifeButtonsOpenTheSkillWindow)
{
    CGameInfo* info = CGameInfo::Get();
    UIManager* ui = UIManager::Get();
    for (const int32_t uiid : {UIID_COMBAT_BUTTON, UIID_LIFE_BUTTON})
        ui->ShowWindow(uiid, true);
    const struct
    {
        int32_t uiid;
        const char* button;
        uint8_t combatJob;
        bool opens;
    } cases[] = {
        {UIID_COMBAT_BUTTON, "combat", 0, false},
        {UIID_COMBAT_BUTTON, "combat", 1, true},
        {UIID_LIFE_BUTTON, "life", 0, true},
    };
    for (const auto& c : cases)
    {
        info->SetCombatJob(c.combatJob);
        ClickImage(c.uiid, c.button);
        EXPECT_EQ(Shown(UIID_SKILL), c.opens) << c.button << int(c.combatJob);
        ui->CloseWindow(UIID_SKILL);
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueStatusLayoutsTest, TheEquipmentWindowHandsOutLifePointsAndShowsTheServersAnswer)
{
    UIManager::Get()->ShowWindow(UIID_EQUIP, true);
    HandOutLifePoints(UIID_EQUIP);
    // The server's answer sets the values and drops what was pending.
    Click(UIID_EQUIP, "crafttextPlus");
    EXPECT_TRUE(ConfirmShown(UIID_EQUIP));
    ASSERT_TRUE(Dispatch(PacketWriter(489).U16(98).U16(10).U16(0).U16(5).U16(0).Finish()));
    EXPECT_EQ(Stat(UIID_EQUIP, "ideatext"), "98");
    EXPECT_EQ(Stat(UIID_EQUIP, "crafttext"), "5");
    EXPECT_FALSE(ConfirmShown(UIID_EQUIP));
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueStatusLayoutsTest, AWornItemComesOffOnADoubleClickAndShowsItsRepairCostOnce)
{
    CGameInfo* info = CGameInfo::Get();
    SEquipItem blade;
    blade.typeId = 151;
    blade.equipSlot = 1;
    blade.durability = 50;
    blade.maxDurability = 100;
    info->AddCombatEquip(blade);
    info->SetCombatJob(0);
    UIManager* ui = UIManager::Get();
    ui->ShowWindow(UIID_EQUIP, true);
    // No combat job: the combat page cannot be picked; once one is chosen, it can be when the
    // window shows again.
    UIWindow* combatPage = Window(UIID_EQUIP)->FindControl("UIRadioButton", "combatequipButton");
    ASSERT_NE(combatPage, nullptr);
    EXPECT_TRUE(combatPage->IsIgnoreHitTest());
    ui->ShowWindow(UIID_EQUIP, false);
    info->SetCombatJob(1);
    ui->ShowWindow(UIID_EQUIP, true);
    EXPECT_FALSE(combatPage->IsIgnoreHitTest());

    const struct
    {
        int tabMode;
        std::vector<Bytes> packets;
    } offs[] = {{1, {{0x8E, 0x02, 1, 0xFF, 0xFF, 0xFF, 0xFF}}}, {2, {}}};
    for (const auto& o : offs)
    {
        info->SetEquipTabMode(o.tabMode);
        Act(UIID_EQUIP, "UIItem", "equip1", "OnDoubleClick");
        EXPECT_EQ(TakePackets(), o.packets) << o.tabMode;
    }
    // The pointer resting on the worn item in repair mode asks its cost, once.
    ui->SetAlternateCursor(true);
    Act(UIID_EQUIP, "UIItem", "equip1", "OnEvent");
    Act(UIID_EQUIP, "UIItem", "equip1", "OnEvent");
    ui->SetAlternateCursor(false);
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x9B, 0x02, 1, 1, 0, 0, 0}}));
    EXPECT_TRUE(TakeReports().empty());
}
} // namespace
