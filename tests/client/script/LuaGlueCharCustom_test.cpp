// The character-creation functions: the naming rule of a first name with its refusals, the
// creation request's bytes, names over the request's field refused, the part choices stored as
// part type ids, and the page sequence.
#include "LuaGlueTestHarness.h"

#include "client/game/CharacterInfo.h"
#include "client/game/GameInfo.h"
#include "client/objects/SelectPc.h"
#include "client/script/LuaGlueCharCustom.h"
#include "client/tables/PcShape.h"
#include "client/ui/UIRenderedTexturesView.h"
#include "client/ui/core/UIControl.h"
#include "client/ui/core/UIComboBox.h"
#include "client/ui/core/UIHiddenEdit.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/world/GameCamera.h"
#include "client/world/LoginWorld.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Window.h"
#include "support/net/PacketWriter.h"

namespace
{
LRESULT LuaGlueCharCustomParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

const char* const kLuaGlueCharCustomLayout =
    "<UIXmlFrame name='custom' x='0' y='0' width='400' height='300'>"
    "<Object class='UISingleLineEditControl' name='FirstName' x='10' y='40' width='150' height='20'>"
    "<UIEditControl maxtext='64'/><UISingleLineEditControl/></Object>"
    "<Object class='UIComboBox' name='LastNameHumanComboBox' x='10' y='70' width='150' height='20'><UIComboBox/>"
    "</Object>"
    "<Object class='UIComboBox' name='HairStyleComboBox' x='10' y='100' width='150' height='20'><UIComboBox/></Object>"
    "</UIXmlFrame>";

class LuaGlueCharCustomTest : public LuaGlueTest
{
protected:
    HWND m_parent = nullptr;
    UIHiddenEdit m_hidden;

    std::string Layout() const override { return kLuaGlueCharCustomLayout; }
    std::vector<std::pair<int, std::string>> Messages() const override
    {
        return {{22, "choose a job"}, {23, "no name"},   {42, "slang"}, {45, "no blanks"},
                {46, " incomplete"},  {47, "too short"}, {48, "mixed"}};
    }

    void SetUp() override
    {
        LuaGlueTest::SetUp();
        // The naming rule applies while the input language is Korean (the hidden edit's own
        // start state).
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = LuaGlueCharCustomParentProc;
        wc.lpszClassName = u"LuaGlueCharCustomParent";
        RegisterClassExW(&wc);
        m_parent = CreateWindowExW(0, u"LuaGlueCharCustomParent", u"custom", 0, 0, 0, 320, 200, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
        m_hidden.Create(m_parent, nullptr);
        ASSERT_EQ(UIHiddenEdit::Get(), &m_hidden);
        ASSERT_EQ(m_hidden.GetLanguageKind(), 1);
        m_info->ResetCharacterMakeInfo();
        EnterZone();
        UIManager::Get()->ClearCalls();
    }
    void TearDown() override
    {
        DestroyWindow(m_parent);
        UnregisterClassW(u"LuaGlueCharCustomParent", nullptr);
        LuaGlueTest::TearDown();
    }
    // The texts of the message boxes shown since the last look.
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> out;
        for (const SUiCallRecord& r : UIManager::Get()->GetCalls())
            if (r.call == "ShowMessageBox")
                out.push_back(r.text);
        UIManager::Get()->ClearCalls();
        return out;
    }
    UISingleLineEditControl* FirstName()
    {
        return dynamic_cast<UISingleLineEditControl*>(frame->FindControl("UISingleLineEditControl", "FirstName"));
    }
};

TEST_F(LuaGlueCharCustomTest, TheNamingRuleOfAFirstName)
{
    struct Case
    {
        std::string name;
        bool passes;
        std::string box;
    };
    const std::string syllable = "\xC7\xD1";  // one Hangul syllable
    const std::string consonant = "\xA4\xA1"; // a lone Hangul consonant
    const Case cases[] = {
        {syllable, false, "too short"},
        {syllable + syllable, true, ""},
        {"abcd", true, ""},
        {"ab12", true, ""},
        {syllable + "12", true, ""},
        {syllable + "ab", false, "mixed"},
        {"abcd efgh", false, "no blanks"},
        {syllable + consonant + syllable, false, "[" + consonant + "] incomplete"},
        {"", false, "too short"},
        {std::string(5000, 'a'), true, ""},
        {"a\xC7", false, "too short"}, // a lead byte at the end counts its two bytes but no more
    };
    for (const Case& c : cases)
    {
        Boxes();
        EXPECT_EQ(LuaGlue::CheckKoreaNamingRule(c.name.c_str(), 4), c.passes) << c.name;
        const std::vector<std::string> boxes = Boxes();
        EXPECT_EQ(boxes, c.passes ? std::vector<std::string>{} : std::vector<std::string>{c.box}) << c.name;
    }
    EXPECT_FALSE(LuaGlue::CheckKoreaNamingRule(nullptr, 4));
    EXPECT_TRUE(LuaGlue::CheckKoreaNamingRule("ab", -2147483648));
    // From the script, with another input language, anything passes.
    EXPECT_TRUE(Bool("CheckKoreaNamingRule('abcd', 4)"));
    m_hidden.SetInputAttributes(0, 0, 0, 0, 0);
}

TEST_F(LuaGlueCharCustomTest, TheCreationRequestAndItsRefusals)
{
    FirstName()->SetText("abcd");
    // No life job yet: system message 22, nothing sent.
    Run("CharCustomMake(Frame, 'abcd')");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"choose a job"});
    EXPECT_TRUE(TakePackets().empty());
    Run("CharCustomChangeLifeJob(Frame, 3)");
    TakeReports(); // the layout has no job description
    // No name: message 23; a name over the request's field: refused before anything is sent.
    Run("CharCustomMake(Frame, nil)");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"no name"});
    Run("CharCustomMake(Frame, string.rep('n', 25))");
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(TakePackets().empty());
    // A name that fits: packet 56 with the record's bytes.
    Run("CharCustomMake(Frame, 'abcd Family')");
    const auto packets = TakePackets();
    ASSERT_EQ(packets.size(), 1u);
    std::vector<uint8_t> expected(45, 0);
    expected[0] = 56;
    const std::string name = "abcd Family";
    std::copy(name.begin(), name.end(), expected.begin() + 2);
    expected[28] = 1; // tribe, 32 bits
    expected[32] = 0; // gender
    expected[33] = 3; // life job; the part bytes, the underwear style and the colours stay 0
    EXPECT_EQ(packets[0], expected);
    // The request reports nothing of its own (the page has its family-name and hair-style boxes);
    // without a hair-style box the hair style is left alone quietly.
    EXPECT_TRUE(TakeReports().empty());
    LoadFrame("<UIXmlFrame name='custom' x='0' y='0' width='400' height='300'>"
              "<Object class='UISingleLineEditControl' name='FirstName' x='10' y='40' width='150' height='20'>"
              "<UIEditControl maxtext='64'/><UISingleLineEditControl/></Object></UIXmlFrame>");
    FirstName()->SetText("abcd");
    Run("CharCustomMake(Frame, 'abcd')");
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"pComboBox"}); // the family-name box only
    EXPECT_EQ(TakePackets().size(), 1u);
    LoadFrame(kLuaGlueCharCustomLayout);
    // A first name that fails the rule is emptied and nothing is sent.
    FirstName()->SetText("\xC7\xD1");
    Run("CharCustomMake(Frame, 'x')");
    EXPECT_EQ(FirstName()->GetText(), std::string());
    EXPECT_TRUE(TakePackets().empty());
}

TEST_F(LuaGlueCharCustomTest, PagesFollowTheirSequence)
{
    struct Case
    {
        int page;
        uint8_t flag;
        int pageAfter;
        std::vector<int32_t> opened;
    };
    const Case cases[] = {{0, 0, 1, {49}}, {1, 0, 3, {49}}, {3, 0, 3, {50}}, {2, 0, 2, {}}, {0, 1, 0, {50}}};
    for (const Case& c : cases)
    {
        UIManager::Get()->ClearCalls();
        m_info->SetCharacterMakePage(c.page);
        m_info->SetCharacterMakeFlag(c.flag);
        Run("PageMake()");
        EXPECT_EQ(m_info->GetCharacterMakePage(), c.pageAfter) << c.page;
        EXPECT_EQ(m_info->GetCharacterMakeFlag(), 0);
        std::vector<int32_t> opened;
        for (const SUiCallRecord& r : UIManager::Get()->GetCalls())
            if (r.call == "OpenWindow")
                opened.push_back(r.a);
        EXPECT_EQ(opened, c.opened) << c.page;
    }
    EXPECT_EQ(Number("PartDataSize(0)"), -1);
    EXPECT_EQ(Number("PartDataSize(-2147483648)"), -1);
    EXPECT_EQ(String("GetPartImageName(Frame, 1, 2)"), "<nil>");
}

TEST_F(LuaGlueCharCustomTest, PartChoicesWithoutTheirTableChangeNothing)
{
    // The sample state has no customising table: no part of index 0, the record stays.
    const uint8_t before = m_info->GetCharacterCreation().choices[4];
    Run("uiCharCustom_HairStyleSelected(Frame)");
    EXPECT_EQ(m_info->GetCharacterCreation().choices[4], before);
    // Combo boxes the page lacks are reported by their pointer.
    Run("uiCharCustom_EyeColorTypeSelected(Frame)");
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"pComboBox"});
}
} // namespace

namespace
{
const char* const kLuaGlueCharCustomPartsLayout =
    "<UIXmlFrame name='parts' x='0' y='0' width='400' height='300'>"
    "<Object class='UIRadioButton' name='Human' x='0' y='0' width='16' height='16'><UIRadioButton/></Object>"
    "<Object class='UIRadioButton' name='Male' x='20' y='0' width='16' height='16'><UIRadioButton/></Object>"
    "<Object class='UIStaticTextMultilineOptional' name='ClassDescription' x='0' y='20' width='200' height='40'/>"
    "<Object class='UIComboBox' name='LastNameHumanComboBox' x='0' y='70' width='150' height='20'><UIComboBox/></Object>"
    "<Object class='UIComboBox' name='LastNameTurgaComboBox' x='0' y='70' width='150' height='20'><UIComboBox/></Object>"
    "<Object class='UIComboBox' name='HairStyleComboBox' x='0' y='100' width='150' height='20'><UIComboBox/></Object>"
    "<Object class='UIComboBox' name='UnderWearStyleComboBox' x='0' y='100' width='150' height='20'><UIComboBox/>"
    "</Object>"
    "<Object class='UIComboBox' name='HairColorComboBox' x='0' y='100' width='150' height='20'><UIComboBox/></Object>"
    "<Object class='UIComboBox' name='PointComboBox' x='0' y='100' width='150' height='20'><UIComboBox/></Object>"
    "<Object class='UIComboBox' name='FaceColorComboBox' x='0' y='100' width='150' height='20'><UIComboBox/></Object>"
    "<Object class='UIComboBox' name='EyeStyleComboBox' x='0' y='100' width='150' height='20'><UIComboBox/></Object>"
    "<Object class='UIComboBox' name='EyeBrowStyleComboBox' x='0' y='100' width='150' height='20'><UIComboBox/></Object>"
    "<Object class='UIRenderedTexturesView' name='playerView' x='200' y='0' width='200' height='300'/>"
    "</UIXmlFrame>";

class LuaGlueCharPartsTest : public LuaGlueTest
{
protected:
    std::string Layout() const override { return kLuaGlueCharCustomPartsLayout; }
    std::vector<std::pair<int, std::string>> Messages() const override { return {{35, "family name"}}; }
    UIComboBox* Combo(const char* name) { return dynamic_cast<UIComboBox*>(frame->FindControl("UIComboBox", name)); }
};

TEST_F(LuaGlueCharPartsTest, TribesSwitchTheirFamilyNameListsWhichNeverGrow)
{
    m_info->GetCharacterCreation().choices[2] = 7;
    Run("CharCustomInit(Frame)");
    EXPECT_TRUE(TakeReports().empty());
    const SCharacterCreation& record = m_info->GetCharacterCreation();
    EXPECT_EQ(record.choices[0], 1);
    EXPECT_EQ(record.choices[2], 255); // the life job starts unchosen
    EXPECT_EQ(record.choices[7], 255); // the underwear style too
    EXPECT_TRUE(Combo("LastNameHumanComboBox")->IsShowed());
    struct Case
    {
        const char* call;
        int tribe;
        int gender;
    };
    const Case cases[] = {{"CharTribeGender(Frame, 1, 2)", 2, 1},
                          {"CharTribeGender(Frame, -1, 1)", 1, 1},
                          {"CharTribeGender(Frame, 0, -1)", 1, 0},
                          {"CharTribeGender(Frame, 5, 2)", 2, 1},
                          {"CharTribeGender(Frame, -2147483648, -2147483648)", 2, 1},
                          {"CharTribeGender(Frame, 0, 2147483647)", 2, 0},
                          {"CharTribeGender(Frame, 0, 200)", 200, 0}};
    for (const Case& c : cases)
    {
        Run(c.call);
        EXPECT_EQ(record.choices[0], c.tribe) << c.call;
        EXPECT_EQ(record.choices[1], c.gender) << c.call;
        // A tribe without a family-name list leaves the shown one.
        const int shown = c.tribe == 200 ? 2 : c.tribe;
        EXPECT_EQ(Combo("LastNameHumanComboBox")->IsShowed(), shown == 1) << c.call;
        EXPECT_EQ(Combo("LastNameTurgaComboBox")->IsShowed(), shown == 2) << c.call;
        for (const char* name : {"LastNameHumanComboBox", "LastNameTurgaComboBox"})
        {
            ASSERT_GE(Combo(name)->GetItemCount(), 1) << name;
            Combo(name)->SetCurSel(0);
            EXPECT_STREQ(Combo(name)->GetCurSelText(), "family name") << name;
            EXPECT_EQ(Combo(name)->GetItemCount(), 1) << c.call; // the sample state has no family names
        }
    }
    EXPECT_EQ(record.choices[2], 255); // kept through the switches
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueCharPartsTest, WithoutTheModelViewTribeAndGenderStay)
{
    LoadFrame("<UIXmlFrame name='parts' x='0' y='0' width='400' height='300'/>");
    Run("CharTribeGender(Frame, 1, 2)");
    EXPECT_EQ(m_info->GetCharacterCreation().choices[0], 1);
    // Every list the page lacks is reported by its pointer.
    const std::vector<std::string> reports = TakeReports();
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "pComboBox"), 7);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "pHumanComboBox"), 2);
}
} // namespace

namespace
{
// The creation page with the login scene, a creation camera (type 2) for the human and Turga
// characters and two hair styles and two face colours for each of the six tribe-genders.
class LuaGlueCharModelTest : public LuaGlueCharPartsTest
{
protected:
    void SetUp() override
    {
        std::string cameras = "<RenderTargetCamerInfo>";
        for (const char* tribe : {"Human", "Turga"})
        {
            cameras += std::string("<") + tribe + ">";
            for (const char* gender : {"Male", "Female"})
            {
                cameras += std::string("<") + gender + ">";
                for (const char* type : {"status", "equip"})
                    cameras += std::string("<Camera uiType='") + type +
                               "' orthogonal='0' cameraLookAt='0 0 10' radius='50' longitude='90' latitude='5' "
                               "resolution='256 512' fov='30'/>";
                cameras += "<Camera uiType='customize' orthogonal='0' cameraLookAt='0 0 15' radius='25' "
                           "longitude='90' latitude='5' resolution='128 256' fov='30'/>";
                cameras += std::string("</") + gender + ">";
            }
            cameras += std::string("</") + tribe + ">";
        }
        WriteXml("RenderTargetCamerInfo.xml", cameras + "</RenderTargetCamerInfo>");
        std::string parts = "<PcCustomizingInfo><CustomizingPart><Part slotId='0' slotName='HairStyle'>";
        for (int race = 0; race < 6; ++race)
            parts += "<Select race='" + std::to_string(race) +
                     "'><custom typeId='0' name='a' imageName='a.dds'/><custom typeId='7' name='b' "
                     "imageName='b.dds'/></Select>";
        parts += "</Part><Part slotId='4' slotName='FaceColor'>";
        for (int race = 0; race < 6; ++race)
            parts += "<Select race='" + std::to_string(race) +
                     "'><custom typeId='0' name='a' imageName='a.dds'/><custom typeId='3' name='c' "
                     "imageName='c.dds'/></Select>";
        WriteXml("PcCustomizingInfo.xml", parts + "</Part></CustomizingPart></PcCustomizingInfo>");
        LuaGlueCharPartsTest::SetUp();
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        CLoginWorld::Create();
        TakeReports();
    }
    void TearDown() override
    {
        CLoginWorld::Destroy();
        LuaGlueCharPartsTest::TearDown();
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    UIRenderedTexturesView* View()
    {
        return dynamic_cast<UIRenderedTexturesView*>(frame->FindControl("UIRenderedTexturesView", "playerView"));
    }
    bool m_engineStarted = false;
};

TEST_F(LuaGlueCharModelTest, TheViewShowsACreationModelThatFollowsTribeGenderAndParts)
{
    CLoginWorld* world = CLoginWorld::Get();
    Run("CharCustomInit(Frame)");
    CSelectPc* first = world->GetCustomizeCharacter();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTribeGenderType(), 2) << "a human man to begin with";
    EXPECT_EQ(View()->GetRenderObject(), first);
    ASSERT_NE(View()->GetCamera(), nullptr) << "the creation camera";
    EXPECT_FLOAT_EQ(View()->GetCamera()->GetDistance(), 25.0f);

    // Tribe and gender make a new model in the view.
    Run("CharTribeGender(Frame, 1, 2)");
    CSelectPc* second = world->GetCustomizeCharacter();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetTribeGenderType(), 5);
    EXPECT_EQ(View()->GetRenderObject(), second);

    // A part chosen: the record takes its type id and the same model wears it.
    UIComboBox* hair = Combo("HairStyleComboBox");
    ASSERT_EQ(hair->GetItemCount(), 2);
    hair->SetCurSel(1);
    Run("uiCharCustom_HairStyleSelected(Frame)");
    EXPECT_EQ(m_info->GetCharacterCreation().choices[4], 7);
    EXPECT_EQ(world->GetCustomizeCharacter(), second);
    EXPECT_EQ(View()->GetRenderObject(), second);
    UIComboBox* face = Combo("FaceColorComboBox");
    ASSERT_EQ(face->GetItemCount(), 2);
    face->SetCurSel(1);
    Run("uiCharCustom_SkinColorTypeSelected(Frame)");
    EXPECT_EQ(m_info->GetCharacterCreation().choices[9], 3);
    EXPECT_EQ(View()->GetRenderObject(), second);
    // The colours apply at once (the parts follow as they load).
    world->Update();
    const SPcShape* shape = second->GetPcShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->skinColorType, 3);
    EXPECT_EQ(shape->tribe, 2);
    EXPECT_EQ(shape->gender, 1);
    TakeReports();
}

TEST_F(LuaGlueCharModelTest, WhatWasChosenStaysWhenNextOpensThePageAgain)
{
    // Opened from the name entry (part page 0), the page begins a fresh record; a woman with the
    // second hair style is chosen.
    m_info->SetCharacterMakePage(0);
    Run("CharCustomInit(Frame)");
    Run("CharTribeGender(Frame, 1, -1)");
    Combo("HairStyleComboBox")->SetCurSel(1);
    Run("uiCharCustom_HairStyleSelected(Frame)");
    ASSERT_EQ(m_info->GetCharacterCreation().choices[4], 7);
    // "Next" builds the page anew for part pages 1 and 3 (PageMake), and its start runs again.
    for (const int page : {1, 3})
    {
        m_info->SetCharacterMakePage(page);
        LoadFrame(kLuaGlueCharCustomPartsLayout);
        Run("CharCustomInit(Frame)");
        const SCharacterCreation& record = m_info->GetCharacterCreation();
        EXPECT_EQ(record.choices[1], 1) << page;
        EXPECT_EQ(record.choices[4], 7) << page;
        EXPECT_EQ(Combo("HairStyleComboBox")->GetCurSel(), 1) << page;
        CLoginWorld::Get()->Update();
        const SPcShape* shape = CLoginWorld::Get()->GetCustomizeCharacter()->GetPcShape();
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->gender, 1) << page;
        EXPECT_EQ(shape->hairType, 7) << page;
    }
    // The next creation begins afresh from the name entry.
    m_info->SetCharacterMakePage(0);
    LoadFrame(kLuaGlueCharCustomPartsLayout);
    Run("CharCustomInit(Frame)");
    EXPECT_EQ(m_info->GetCharacterCreation().choices[1], 0);
    EXPECT_EQ(m_info->GetCharacterCreation().choices[4], 0);
    TakeReports();
}

// Both sample pages that choose the life job show its description: neither reports a missing text.
TEST_F(LuaGlueCharCustomTest, TheSamplePagesChooseALifeJobWithoutAReport)
{
    for (const char* layout : {"UIPcSelectPage.xml", "UIPcCustomLastPage.xml"})
    {
        LoadFrame(LuaGlueSampleLayout(layout));
        TakeReports();
        for (const char* button : {"job1", "job2"})
        {
            auto* job = dynamic_cast<UIControl*>(frame->FindControl("UITextButton", button));
            ASSERT_NE(job, nullptr) << layout << " " << button;
            job->RunHandler("OnClick");
            const std::vector<std::string> reports = TakeReports();
            EXPECT_TRUE(reports.empty()) << layout << " " << button << ": " << (reports.empty() ? "" : reports.front());
        }
    }
}
} // namespace
