// The option windows' functions: the resolutions offered from the first half of the display
// modes (only those at least 1024 wide), the multisample items, the chosen and applied graphic
// records, volumes and switches reaching the sound groups, the game options' clicks and
// commits, the lobby request, and the options written to "system.xml".
#include "LuaGlueTestHarness.h"

#include "../sound/SoundTestSupport.h"
#include "client/app/GameConfig.h"
#include "client/game/GameInfo.h"
#include "client/render/RenderOptions.h"
#include "client/script/LuaGlueOptions.h"
#include "client/ui/core/UICheckBox.h"
#include "client/ui/core/UIComboBox.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticText.h"
#include "support/net/PacketWriter.h"

#include <fstream>
#include <sstream>

namespace
{
// The two buttons of a pair get the same group id in OptionsTestLayout, so they exclude each
// other. Their order within a pair carries no meaning for the layout: "Hide_off" simply comes
// before "Hide_on".
const char* const kOptionsRadioPairs[][2] = {
    {"graphicFullon", "graphicFulloff"},
    {"ShadowHigh", "ShadowLow"},
    {"shadeOn", "shadeOff"},
    {"shade2On", "shade2Off"},
    {"grassOn", "grassOff"},
    {"AntiAliasingOn", "AntiAliasingOff"},
    {"bgOn", "bgOff"},
    {"soundEffectOn", "soundEffectOff"},
    {"mouseMoveOn", "mouseMoveOff"},
    {"LButton_Attack_on", "LButton_Attack_off"},
    {"1_1_ChatBox_on", "1_1_ChatBox_off"},
    {"Hide_off", "Hide_on"},
    {"AutoLooting_on", "AutoLooting_off"},
    {"AutoLooting_shift", "AutoLooting_always"},
    {"Name_Show_on", "Name_Show_off"},
    {"PC_Show_on", "PC_Show_off"},
    {"NPC_Show_1_on", "NPC_Show_1_off"},
    {"NPC_Show_2_on", "NPC_Show_2_off"},
    {"Monster_Show_on", "Monster_Show_off"},
};
// Three-way detail rows from High to Low. The position in a row is the reduce count the init test
// expects: 0 checks High, 1 Middle and 2 Low.
const char* const kOptionsDetailRows[][3] = {
    {"SplittingHigh", "SplittingMiddle", "SplittingLow"},
    {"LightmapHigh", "LightmapMiddle", "LightmapLow"},
    {"ModelTextureHigh", "ModelTextureMiddle", "ModelTextureLow"},
    {"qualityHigh", "qualityMiddle", "qualityLow"},
};

// Given a control's name, the frame is built lacking just that control.
// TheInitChecksTheRadioButtonsOfTheRecord uses this to see which lookup gets reported.
std::string OptionsTestLayout(const std::string& without = "")
{
    std::string xml = "<UIXmlFrame name='options' x='0' y='0' width='600' height='600'>";
    // The group number is taken outside this lambda, so leaving a control out does not shift the
    // group ids of the others.
    auto add = [&](const char* cls, const std::string& name, const std::string& body) {
        if (name != without)
            xml += "<Object class='" + std::string(cls) + "' name='" + name + "' x='0' y='0' width='40' height='16'>" +
                   body + "</Object>";
    };
    int group = 1;
    for (const auto& pair : kOptionsRadioPairs)
    {
        // The counter moves once per pair, not once per button: the 19 pairs take groups 1 to 19,
        // and checking a button in one pair leaves the other pairs alone.
        const std::string body = "<UIRadioButton groupid='" + std::to_string(group++) + "'/>";
        add("UIRadioButton", pair[0], body);
        add("UIRadioButton", pair[1], body);
    }
    for (const auto& row : kOptionsDetailRows)
    {
        // The numbering goes on from the pairs, so the four detail rows are groups 20 to 23 and
        // never share a group with a pair.
        const std::string body = "<UIRadioButton groupid='" + std::to_string(group++) + "'/>";
        for (int i = 0; i < 3; ++i)
            add("UIRadioButton", row[i], body);
    }
    add("UIComboBox", "screenSizeComboBox", "<UIComboBox/>");
    add("UIComboBox", "Multi_Sampling_ComboBox", "<UIComboBox/>");
    add("UIStaticText", "bgVolume", "<UIStaticText/>");
    add("UIStaticText", "soundEffectVolume", "<UIStaticText/>");
    add("UICheckBox", "Slot_Ctrl", "<UICheckBox/>");
    add("UICheckBox", "Slot_Alt", "<UICheckBox/>");
    return xml + "</UIXmlFrame>";
}

// Ten modes: the first half of 32 bits, the second half the same sizes of 16 bits.
std::vector<std::pair<int32_t, int32_t>> OptionsTenModes()
{
    // The position in this list is the mode index the tests expect: 1024 wide is mode 1, 1280 is
    // mode 2, 1000 is mode 3 and 1920 is mode 4. The two narrow sizes make combo items and mode
    // indices differ, so item 2 stands for mode 4. Inserting or reordering sizes changes the
    // expectations of several tests.
    const std::vector<std::pair<int32_t, int32_t>> sizes = {
        {800, 600}, {1024, 768}, {1280, 1024}, {1000, 800}, {1920, 1080}};
    std::vector<std::pair<int32_t, int32_t>> modes = sizes;
    // The repeated sizes make a wrong halving visible: reading all ten modes would offer 1024,
    // 1280 and 1920 twice.
    modes.insert(modes.end(), sizes.begin(), sizes.end());
    return modes;
}
} // namespace

class LuaGlueOptionsTest : public LuaGlueTest
{
protected:
    std::string Layout() const override { return OptionsTestLayout(); }
    std::vector<std::pair<int, std::string>> Messages() const override
    {
        // BoxShown compares whole texts, so the strings here and in the tests must stay equal.
        return {{6, "quit the game?"}, {7, "options applied"}};
    }
    void SetUp() override
    {
        // The option windows sound when they open and close (page sounds 4 and 5): without the
        // table the first test to open one reports it, and a later test's reports depend on order.
        WriteXml("SoundInfo.xml",
                 "<Sound><SoundNameRoot><SoundName id='1' name='page_open.wav'/>"
                 "<SoundName id='2' name='page_close.wav'/></SoundNameRoot>"
                 "<UIRoot><U UITypeID='4' SoundID='1'/><U UITypeID='5' SoundID='2'/></UIRoot></Sound>");
        LuaGlueTest::SetUp();
        EnterZone();
        // Whatever the set-up and the zone entry reported is dropped, so a test that expects no
        // reports judges its own calls.
        ClearReports();
        display.modes = OptionsTenModes();
        display.multiSampleTypes = {0};
        display.windowWidth = 1280;
        display.windowHeight = 1024;
        // The glue gets the address of the fixture's member, not a copy. Tests can therefore
        // change display.modes or the window size afterwards and the next script call sees the new
        // values.
        LuaGlue::SetOptionsDisplay(&display);
    }
    void TearDown() override
    {
        // The display is a member of the fixture and dies with it, so the glue has to let go of
        // the pointer here. Otherwise it would still point at a destroyed object when the next
        // test starts.
        LuaGlue::SetOptionsDisplay(nullptr);
        LuaGlueTest::TearDown();
    }
    template <typename T>
    T* Control(const char* cls, const std::string& name)
    {
        // The result is null when the control is missing or has another type. Helpers such as
        // Checked and Text dereference it directly, so they may be called just for controls the
        // loaded frame contains.
        return dynamic_cast<T*>(frame->FindControl(cls, name.c_str()));
    }
    UIComboBox* Combo(const char* name) { return Control<UIComboBox>("UIComboBox", name); }
    // Reads the texts by selecting one item after another, which leaves the last item selected.
    // Check GetCurSel before calling this, as the tests below do; afterwards the selection made by
    // the init is lost.
    std::vector<std::string> Items(const char* name)
    {
        std::vector<std::string> items;
        UIComboBox* combo = Combo(name);
        for (int i = 0; combo && i < combo->GetItemCount(); ++i)
        {
            combo->SetCurSel(i);
            items.push_back(combo->GetCurSelText());
        }
        return items;
    }
    bool Checked(const std::string& name) { return Control<UIRadioButton>("UIRadioButton", name)->GetCheck(); }
    std::string Text(const char* name) { return Control<UIStaticText>("UIStaticText", name)->GetText(); }
    // This is a reference to the record held by the game info. Tests that want other values copy
    // it to a local, edit the copy and pass it to SetGraphicOptions.
    const SGraphicOptions& Chosen() { return *m_info->GetGraphicOptions(); }
    // Searches the UI calls recorded since the last ClearCalls, so a box from an earlier step
    // still counts unless the record was cleared in between.
    bool BoxShown(const std::string& text)
    {
        for (const SUiCallRecord& r : UIManager::Get()->GetCalls())
            if (r.call == "ShowMessageBox" && r.text == text)
                return true;
        return false;
    }

    LuaGlue::SOptionsDisplay display;
};

// The init does two separate things with the window's size: it stores the index of the matching
// mode from the first half, and it selects a combo item if that mode is also offered. The cases
// pull the two apart.
TEST_F(LuaGlueOptionsTest, ResolutionsAreTheFirstHalfOfTheModesAtLeast1024Wide)
{
    struct SCase
    {
        std::vector<std::pair<int32_t, int32_t>> modes;
        std::pair<int32_t, int32_t> window;
        std::vector<std::string> items;
        // Indexed by combo item, the value is the mode index. {1, 2, 4} means that the third item,
        // "1920 * 1080", is mode 4.
        std::vector<int32_t> remap;
        int selected;        // combo item, -1 none
        int32_t storedIndex; // the chosen record's resolution index after the init
    };
    const SCase cases[] = {
        // Ten modes offer the first five, of those only the wide ones; the window's size is mode 2.
        {OptionsTenModes(), {1280, 1024}, {"1024 * 768", "1280 * 1024", "1920 * 1080"}, {1, 2, 4}, 1, 2},
        // A window size not among the first half: the last offered mode is selected, nothing stored.
        {OptionsTenModes(), {1366, 768}, {"1024 * 768", "1280 * 1024", "1920 * 1080"}, {1, 2, 4}, 2, 7},
        // An 800 x 600 window is mode 0 but is never offered.
        {OptionsTenModes(), {800, 600}, {"1024 * 768", "1280 * 1024", "1920 * 1080"}, {1, 2, 4}, -1, 0},
        // Every mode narrower than 1024: nothing offered.
        {{{640, 480}, {800, 600}, {640, 480}, {800, 600}}, {800, 600}, {}, {}, -1, 1},
        // An odd count: the first two of five.
        {{{1024, 768}, {1600, 1200}, {1024, 768}, {1600, 1200}, {2048, 1536}},
         {2048, 1536},
         {"1024 * 768", "1600 * 1200"},
         {0, 1},
         1,
         7},
        {{}, {1024, 768}, {}, {}, -1, 7},
    };
    for (const SCase& c : cases)
    {
        // A fresh frame per case gives a combo box without the items and selection of the case
        // before.
        LoadFrame(Layout());
        SGraphicOptions preset = Chosen();
        // 7 is a marker: no case has its window at mode 7 of the first half. A 7 after the init
        // shows that nothing was stored, as for the 1366 x 768 window, while any other value was
        // written by the init.
        preset.screenMode = 7;
        m_info->SetGraphicOptions(preset);
        display.modes = c.modes;
        display.windowWidth = c.window.first;
        display.windowHeight = c.window.second;
        EXPECT_TRUE(Run("GraphicMenuInit(Frame)").empty());
        // This has to come before Items, which moves the selection.
        EXPECT_EQ(Combo("screenSizeComboBox")->GetCurSel(), c.selected) << c.window.first;
        EXPECT_EQ(Items("screenSizeComboBox"), c.items) << c.window.first;
        EXPECT_EQ(LuaGlue::OptionsResolutionRemap(), c.remap) << c.window.first;
        // Storing does not depend on the width limit: an 800 x 600 window stores mode 0 or 1
        // although that size is not offered. In the odd case 5 / 2 gives 2 modes, the 2048 wide
        // window is mode 4 and lies outside them, so 7 stays.
        EXPECT_EQ(Chosen().screenMode, c.storedIndex) << c.window.first;
    }
    // Taken after the loop, so it covers all cases, the one with an empty mode list included.
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueOptionsTest, MultisampleItemsAreTheEvenTypes)
{
    struct SCase
    {
        std::vector<int32_t> types;
        int32_t chosen;
        std::vector<std::string> items;
        int selected;
    };
    // Of the types 0, 1, 2 and 4 the odd 1 is skipped, so the items stand for 0, 2 and 4. Type 4
    // is then item 2, not item 3 as in the display's own list.
    const SCase cases[] = {
        {{0, 1, 2, 4}, 4, {"None", "x2", "x4"}, 2},
        {{0, 1, 2, 4}, 3, {"None", "x2", "x4"}, 0}, // not offered: the first item
        {{0}, 0, {"None"}, 0},                      // what the Direct3D 9 substitute supports
        {{}, 0, {}, -1},
    };
    for (const SCase& c : cases)
    {
        LoadFrame(Layout());
        display.multiSampleTypes = c.types;
        SGraphicOptions preset = Chosen();
        preset.multiSampleType = c.chosen;
        m_info->SetGraphicOptions(preset);
        // Both records get the same type, so the expected selection does not depend on which of
        // them the init reads.
        m_info->GetAppliedGraphicOptions()->multiSampleType = c.chosen;
        EXPECT_TRUE(Run("GraphicMenuInit(Frame)").empty());
        EXPECT_EQ(Combo("Multi_Sampling_ComboBox")->GetCurSel(), c.selected) << c.chosen;
        EXPECT_EQ(Items("Multi_Sampling_ComboBox"), c.items) << c.chosen;
    }
    // Choosing an item stores its type; no choice is reported and stores nothing.
    display.multiSampleTypes = {0, 1, 2, 4};
    // The frame and its items are rebuilt for the new type list, since the loop ended with an
    // empty list.
    LoadFrame(Layout());
    EXPECT_TRUE(Run("GraphicMenuInit(Frame)").empty());
    // Item 2 stands for type 4, because the offered types are 0, 2 and 4. Storing the item number
    // itself would give 2 and fail the check.
    Combo("Multi_Sampling_ComboBox")->SetCurSel(2);
    EXPECT_TRUE(Run("SelectMultisample(Frame)").empty());
    EXPECT_EQ(Chosen().multiSampleType, 4);
    // Starts the count of reports anew, so the comparison below can ask for exactly two.
    TakeReports();
    // No item chosen, or an item past the list: reported, nothing stored.
    Combo("Multi_Sampling_ComboBox")->ClearItems();
    // Without items nothing is selected, the index is negative and the lower bound of the reported
    // condition fails.
    EXPECT_TRUE(Run("SelectMultisample(Frame)").empty());
    for (const char* text : {"a", "b", "c", "d"})
        Combo("Multi_Sampling_ComboBox")->AddItem(text);
    // The combo box now has four items, but the glue's own list still has the three types of the
    // init. Item 3 fails 3 < 3, which tests the upper bound; adding texts to the control does not
    // extend that list.
    Combo("Multi_Sampling_ComboBox")->SetCurSel(3);
    EXPECT_TRUE(Run("SelectMultisample(Frame)").empty());
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"comboIndex>=0 && comboIndex<int(multiSampleDeque.size())",
                                                       "comboIndex>=0 && comboIndex<int(multiSampleDeque.size())"}));
    EXPECT_EQ(Chosen().multiSampleType, 4);
}

TEST_F(LuaGlueOptionsTest, ChoosingAndSteppingResolutions)
{
    EXPECT_TRUE(Run("GraphicMenuInit(Frame)").empty());
    // Item 2 leads through the remap {1, 2, 4} to mode 4, and the width and height stored are
    // those of that mode.
    Combo("screenSizeComboBox")->SetCurSel(2);
    EXPECT_TRUE(Run("SelectResolution(Frame)").empty());
    EXPECT_EQ(Chosen().screenMode, 4);
    EXPECT_EQ(Chosen().width, 1920);
    EXPECT_EQ(Chosen().height, 1080);
    Combo("screenSizeComboBox")->ClearItems();
    TakeReports();
    EXPECT_TRUE(Run("SelectResolution(Frame)").empty());
    EXPECT_EQ(TakeReports(),
              (std::vector<std::string>{"comboIndex>=0 && comboIndex<int(resolutionRemapIndex.size())"}));
    struct SCase
    {
        const char* call;
        int32_t from;
        int32_t index;
        int32_t width;
    };
    // A step moves by one mode index and not by one offered item, and a narrow neighbour stops it.
    // From mode 2 the next is mode 3, 1000 wide, so Up stays at 2 and does not jump on to mode 4.
    const SCase cases[] = {
        {"ResolutionUp(Frame)", 4, 4, 1920}, // the last offered mode stays
        {"ResolutionUp(Frame)", 1, 2, 1280},
        {"ResolutionUp(Frame)", 2, 2, 1280}, // mode 3 is 1000 wide: nothing changes
        {"ResolutionDown(Frame)", 2, 1, 1024},
        {"ResolutionDown(Frame)", 1, 1, 1024}, // mode 0 is 800 wide
        {"ResolutionDown(Frame)", -5, -5, 1024},
    };
    for (const SCase& c : cases)
    {
        SGraphicOptions preset = Chosen();
        preset.screenMode = c.from;
        // The width is preset to match the starting mode, so a refused step must show the same
        // width again. For the index -5, which is no mode, 1024 is just a value that has to
        // survive.
        preset.width = c.from == 4 ? 1920 : c.from == 2 ? 1280 : 1024;
        m_info->SetGraphicOptions(preset);
        EXPECT_TRUE(Run(c.call).empty());
        EXPECT_EQ(Chosen().screenMode, c.index) << c.call << " " << c.from;
        EXPECT_EQ(Chosen().width, c.width) << c.call << " " << c.from;
    }
}

TEST_F(LuaGlueOptionsTest, FullScreenTakesTheLastOfferedModeWhenTheWindowIsNoneOfThem)
{
    struct SCase
    {
        std::vector<std::pair<int32_t, int32_t>> modes;
        std::pair<int32_t, int32_t> window;
        int32_t on;
        int32_t index, width, height;
    };
    // 9, 111 and 222 are markers no mode has, so a case that expects them expects the record's
    // mode and size to be left alone. With no modes at all the result is index -1 and a size of 0
    // x 0.
    const SCase cases[] = {
        {OptionsTenModes(), {1366, 768}, 1, 4, 1920, 1080},
        {OptionsTenModes(), {1280, 1024}, 1, 9, 111, 222}, // the window's mode: unchanged
        {OptionsTenModes(), {1366, 768}, 0, 9, 111, 222},  // windowed: only the flag
        {{}, {1024, 768}, 1, -1, 0, 0},
    };
    for (const SCase& c : cases)
    {
        display.modes = c.modes;
        display.windowWidth = c.window.first;
        display.windowHeight = c.window.second;
        SGraphicOptions preset = Chosen();
        preset.screenMode = 9;
        preset.width = 111;
        preset.height = 222;
        // The flag starts as the opposite of the wanted one, so it can be right afterwards only if
        // ChangeScreen wrote it.
        preset.fullScreen = c.on ? 0 : 1;
        m_info->SetGraphicOptions(preset);
        // No GraphicMenuInit runs in this test. ChangeScreen has to work from the display as it
        // stands at the call, and the case without modes would not give -1 otherwise.
        EXPECT_TRUE(Run("ChangeScreen(" + std::to_string(c.on) + ")").empty());
        EXPECT_EQ(Chosen().fullScreen, c.on);
        EXPECT_EQ(Chosen().screenMode, c.index) << c.window.first;
        EXPECT_EQ(Chosen().width, c.width) << c.window.first;
        EXPECT_EQ(Chosen().height, c.height) << c.window.first;
    }
}

TEST_F(LuaGlueOptionsTest, OnlyGrassAndPostEffectChangeOnApplyTheRestWaitsForTheNextStart)
{
    // The running switches all start at 0, so a 1 after applying was put there by the apply. They
    // are set before the init because the init reloads the applied record from them.
    g_bShadow = 0, g_bGrass = 0, g_bPostEffect = 0, g_bSilShader = 0;
    EXPECT_TRUE(Run("GraphicMenuInit(Frame)").empty());
    // The 5 given to ChangedSilShader is on purpose not 0 or 1: the record is expected to hold 1
    // afterwards.
    EXPECT_TRUE(Run("ChangedShadow(1) ChangedSilShader(5) ModelTextureDetailChanged(2) ChangedGrass(1) "
                    "ChangedPostEffect(1) AntialiasingChanged(1)")
                    .empty());
    EXPECT_EQ(Chosen().shadow, 1);
    EXPECT_EQ(Chosen().silShader, 1);
    EXPECT_EQ(Chosen().textureReduceCount, 2);
    // The chosen record already says 1 for the shadow, the applied one still 0. Grass goes into
    // the applied record with the click itself, before ChangedSystem runs.
    EXPECT_EQ(m_info->GetAppliedGraphicOptions()->shadow, 0);
    EXPECT_EQ(m_info->GetAppliedGraphicOptions()->grass, 1);
    // The close and show calls looked for below must come from ChangedSystem, so earlier ones are
    // dropped.
    UIManager::Get()->ClearCalls();
    EXPECT_TRUE(Run("ChangedSystem()").empty());
    EXPECT_EQ(g_bGrass, 1);
    EXPECT_EQ(g_bPostEffect, 1);
    EXPECT_EQ(g_bShadow, 0);
    EXPECT_EQ(g_bSilShader, 0);
    EXPECT_TRUE(BoxShown("options applied"));
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_GRAPHIC_MENU));
    EXPECT_TRUE(UiCalled("ShowWindow", UIID_SYSTEM_MENU, 1));

    // The defaults go into both records and run at once (the shadow switch stays off).
    EXPECT_TRUE(Run("ClickGraphicDefaultSeting()").empty());
    // 1440 x 900 is not among the display's modes: the defaults are fixed values and are not
    // fitted to the list.
    EXPECT_EQ(Chosen().width, 1440);
    EXPECT_EQ(Chosen().height, 900);
    EXPECT_EQ(Chosen().textureReduceCount, 0);
    EXPECT_EQ(Chosen().fullScreen, 1);
    EXPECT_EQ(g_bSilShader, 1);
    EXPECT_EQ(g_bShadow, 0);
}

TEST_F(LuaGlueOptionsTest, TheInitChecksTheRadioButtonsOfTheRecord)
{
    SGraphicOptions o = Chosen();
    o.fullScreen = 0, o.shadow = 1, o.postEffect = 0, o.silShader = 1, o.grass = 0, o.antialiasing = 1;
    // Three different outcomes in one record: 1 checks the Middle button, 2 the Low button, and 5
    // has no button in its row.
    o.splittingReduceCount = 1, o.lightmapReduceCount = 2, o.textureReduceCount = 5;
    m_info->SetGraphicOptions(o);
    *m_info->GetAppliedGraphicOptions() = o;
    // The init reloads the applied record from the running switches: they agree with it here.
    g_bShadow = 1, g_bGrass = 0, g_bPostEffect = 0, g_bSilShader = 1, g_bFullScreen = 0, g_bAntialiasing = 1;
    EXPECT_TRUE(Run("GraphicMenuInit(Frame)").empty());
    for (const char* name : {"graphicFulloff", "ShadowHigh", "shadeOff", "shade2On", "grassOff", "AntiAliasingOn",
                             "SplittingMiddle", "LightmapLow"})
        EXPECT_TRUE(Checked(name)) << name;
    for (const char* name : {"ModelTextureHigh", "ModelTextureMiddle", "ModelTextureLow"})
        EXPECT_FALSE(Checked(name)) << name << ": a detail outside 0 to 2 checks none";
    // The quality row belongs to the layout, but the init hides it. Its buttons must still exist,
    // as the "qualityLow" case below shows.
    for (const char* name : {"qualityHigh", "qualityMiddle", "qualityLow"})
        EXPECT_FALSE(Control<UIRadioButton>("UIRadioButton", name)->IsShowed()) << name;

    struct SCase
    {
        const char* without;
        const char* expression;
    };
    // Each entry leaves out one control and names the condition expected in the report. These
    // strings are the text of the checks in the glue, so renaming a variable there means changing
    // the entry here.
    const SCase cases[] = {
        {"screenSizeComboBox", "resolutionCombo"},
        {"Multi_Sampling_ComboBox", "multisampleCombo"},
        {"graphicFulloff", "pFullOffRadiobutton"},
        {"ShadowHigh", "pShadowHighRadiobutton"},
        {"shade2Off", "pShade2OffRadiobutton"},
        {"grassOn", "pGrassOnRadiobutton"},
        {"LightmapMiddle", "pRadiobutton"},
        {"AntiAliasingOff", "pAntialiasingOffRadiobutton"},
        {"qualityLow", "pRadio"},
    };
    for (const SCase& c : cases)
    {
        LoadFrame(OptionsTestLayout(c.without));
        // Drops what loading the incomplete frame may have reported, so the search below sees the
        // init's reports.
        TakeReports();
        // The script's result is not checked here, in contrast to the other tests: what counts is
        // that the missing control is reported.
        Run("GraphicMenuInit(Frame)");
        const std::vector<std::string> reports = TakeReports();
        // Looks for the expected report among others, because one missing control may lead to
        // further reports.
        EXPECT_NE(std::find(reports.begin(), reports.end(), c.expression), reports.end()) << c.without;
    }
}

TEST_F(LuaGlueOptionsTest, VolumesStepWithinZeroAndAHundredAndReachTheSoundGroups)
{
    SoundTestScope sound;
    struct SCase
    {
        const char* call;
        float volume;
        uint8_t on;
        std::string label;
        float stored;
        const char* group; // the group call expected, null for none
    };
    // The step is in percent and is added to the stored level: 0.95 + 0.10 would be 1.05 and is
    // held at 1.0, 0.3 - 1.0 is held at 0, and 0.5 + 0.25 gives 0.75. The two extreme integers
    // make sure a huge step ends at a limit and does not wrap round.
    const SCase cases[] = {
        {"SetBgSound(Frame, 10)", 0.95f, 1, "100%", 1.0f, "SoundGroup bgm setVolume 1.000"},
        {"SetBgSound(Frame, -100)", 0.3f, 1, "0%", 0.0f, "SoundGroup bgm setVolume 0.000"},
        {"SetBgSound(Frame, -10)", 0.5f, 0, "40%", 0.4f, nullptr}, // music off: only the record
        {"SetEffectSound(Frame, 25)", 0.5f, 1, "75%", 0.75f, "ChannelGroup effect setVolume 0.750"},
        {"SetEffectSound(Frame, 2147483647)", 0.5f, 1, "100%", 1.0f, "ChannelGroup effect setVolume 1.000"},
        {"SetEffectSound(Frame, -2147483648)", 0.5f, 1, "0%", 0.0f, "ChannelGroup effect setVolume 0.000"},
    };
    for (const SCase& c : cases)
    {
        // The name of the call decides whether the case is about music or effects; the record
        // field, the label and the final check all follow from it.
        const bool music = std::string(c.call).find("Bg") != std::string::npos;
        SSoundOptions record = *m_info->GetSoundOptions();
        (music ? record.bgSoundVolume : record.effectSoundVolume) = c.volume;
        (music ? record.bgSound : record.effectSound) = c.on;
        m_info->SetSoundOptions(record);
        // Clears the device's record for each case, since the count below must be exactly one.
        sound.Device()->m_calls.clear();
        EXPECT_TRUE(Run(c.call).empty());
        EXPECT_EQ(Text(music ? "bgVolume" : "soundEffectVolume"), c.label) << c.call;
        const SSoundOptions& after = *m_info->GetSoundOptions();
        EXPECT_FLOAT_EQ(music ? after.bgSoundVolume : after.effectSoundVolume, c.stored) << c.call;
        if (c.group)
        {
            EXPECT_EQ(sound.Device()->CallsStartingWith(c.group).size(), 1u) << c.call;
        }
        else
        {
            // Searches by the start of the call without a level, so no volume of any size may have
            // been set on the music group.
            EXPECT_TRUE(sound.Device()->CallsStartingWith("SoundGroup bgm setVolume").empty()) << c.call;
        }
    }
    // Switching music off silences its group; on again restores the record's level.
    sound.Device()->m_calls.clear();
    // The third case left music off with a level of 0.4. Switching it off once more still sets the
    // group to 0, and the 0.400 expected after switching on is that stored level.
    EXPECT_TRUE(Run("ChangedBgmSound(0)").empty());
    EXPECT_EQ(sound.Device()->CallsStartingWith("SoundGroup bgm setVolume 0.000").size(), 1u);
    EXPECT_EQ(m_info->GetSoundOptions()->bgSound, 0);
    EXPECT_TRUE(Run("ChangedBgmSound(1)").empty());
    EXPECT_EQ(sound.Device()->CallsStartingWith("SoundGroup bgm setVolume 0.400").size(), 1u);
}

TEST_F(LuaGlueOptionsTest, SoundSettingsRunOnlyWhenAppliedAndCloseKeepsTheRunningSwitches)
{
    SoundTestScope sound;
    // The running values are the source here: SoundMenuInit copies them into the record, and 0.5
    // and 0.25 appear as 50% and 25%.
    g_bgSound = 1, g_effectSound = 0, g_bgSoundVolume = 0.5f, g_effectSoundVolume = 0.25f;
    EXPECT_TRUE(Run("SoundMenuInit(Frame)").empty());
    EXPECT_EQ(Text("bgVolume"), "50%");
    EXPECT_EQ(Text("soundEffectVolume"), "25%");
    EXPECT_TRUE(Checked("bgOn"));
    EXPECT_TRUE(Checked("soundEffectOff"));
    // Two edits followed by a close without applying. The effect level goes from 0.25 by 50
    // percent points to 0.75, and the checks below show that the close treats switch and level
    // differently.
    EXPECT_TRUE(Run("ChangedBgmSound(0) SetEffectSound(Frame, 50) CloseSoundMenu()").empty());
    EXPECT_EQ(g_bgSound, 1) << "not applied";
    EXPECT_EQ(m_info->GetSoundOptions()->bgSound, 1) << "the running switch again";
    EXPECT_FLOAT_EQ(m_info->GetSoundOptions()->effectSoundVolume, 0.75f) << "the level stays as edited";
    EXPECT_TRUE(UiCalled("PlaySound", 1));
    // The defaults need no separate apply: the running switches and levels are already at 1 when
    // the call returns.
    EXPECT_TRUE(Run("SetDefaultSoundMenu(Frame)").empty());
    EXPECT_EQ(g_bgSound, 1);
    EXPECT_EQ(g_effectSound, 1);
    EXPECT_FLOAT_EQ(g_bgSoundVolume, 1.0f);
    EXPECT_FLOAT_EQ(g_effectSoundVolume, 1.0f);
    // Starts from the default level: 1.0 - 0.3 gives 0.7, and ChangedSoundSystem is what carries
    // it into the running value.
    EXPECT_TRUE(Run("SetBgSound(Frame, -30) ChangedSoundSystem()").empty());
    EXPECT_FLOAT_EQ(g_bgSoundVolume, 0.7f);
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_SOUND_MENU));
}

TEST_F(LuaGlueOptionsTest, GameOptionClicksAreLiveUntilCommittedAndTheInitDropsTheRest)
{
    // Three places hold these options: the saved record, the live values and the buttons. The init
    // copies the saved record to the other two, a click changes the live value, and
    // ChangedSystemMenuSet brings the live values back into the record.
    SOptionFlags saved = *m_info->GetOptionFlags();
    saved.leftClickAttack = 0;
    saved.autoLooting = 1;
    saved.autoLootingShift = 0;
    saved.quickSlotCtrlVisibility = 1;
    saved.quickSlotAltVisibility = 0;
    saved.pcName = 1;
    saved.showHelmet = 1;
    m_info->SetOptionFlags(saved);
    EXPECT_TRUE(Run("SystemMenuSetInit(Frame)").empty());
    // Two names read the other way round from their flags: showHelmet 1 checks "Hide_off", and
    // autoLootingShift 0 checks "AutoLooting_always".
    for (const char* name : {"LButton_Attack_off", "Hide_off", "AutoLooting_on", "AutoLooting_always", "PC_Show_on"})
        EXPECT_TRUE(Checked(name)) << name;
    EXPECT_TRUE(Control<UICheckBox>("UICheckBox", "Slot_Ctrl")->GetCheck());
    EXPECT_FALSE(Control<UICheckBox>("UICheckBox", "Slot_Alt")->GetCheck());

    // Clicks change the live options at once; the saved record only on commit.
    EXPECT_TRUE(Run("SystemMenuSetItemClick(Frame, 2, true) SystemMenuSetItemClick(Frame, 10, false)").empty());
    EXPECT_EQ(m_info->GetLeftClickAttack(), 1);
    EXPECT_EQ(m_info->IsShowPcName(), 0);
    EXPECT_EQ(m_info->GetOptionFlags()->leftClickAttack, 0);
    EXPECT_TRUE(UiCalled("PlayWindowSound", UIID_SYSTEM_MENU_SET, 1));
    EXPECT_TRUE(Run("SystemMenuSetInit(Frame)").empty());
    EXPECT_EQ(m_info->GetLeftClickAttack(), 0) << "the uncommitted click is dropped";
    EXPECT_TRUE(Run("SystemMenuSetItemClick(Frame, 2, true) ChangedSystemMenuSet()").empty());
    EXPECT_EQ(m_info->GetOptionFlags()->leftClickAttack, 1);

    // Item 6 with false flips the box, with true always checks it; the row follows.
    struct SCase
    {
        const char* call;
        bool checked;
    };
    // The entries run in order and build on one another. The box starts checked from the saved
    // record, the first false unchecks it, the second checks it again, and the two true calls
    // leave it checked.
    const SCase cases[] = {{"SystemMenuSetItemClick(Frame, 6, false)", false},
                           {"SystemMenuSetItemClick(Frame, 6, false)", true},
                           {"SystemMenuSetItemClick(Frame, 6, true)", true},
                           {"SystemMenuSetItemClick(Frame, 6, true)", true}};
    for (const SCase& c : cases)
    {
        EXPECT_TRUE(Run(c.call).empty());
        EXPECT_EQ(Control<UICheckBox>("UICheckBox", "Slot_Ctrl")->GetCheck(), c.checked) << c.call;
        EXPECT_EQ(m_info->IsCtrlSlotRowShown(), c.checked ? 1 : 0) << c.call;
    }
    // Auto looting off: both Shift buttons unchecked and deaf to the mouse; on again they answer.
    EXPECT_TRUE(Run("SystemMenuSetItemClick(Frame, 5, false)").empty());
    for (const char* name : {"AutoLooting_shift", "AutoLooting_always"})
    {
        EXPECT_FALSE(Checked(name)) << name;
        EXPECT_TRUE(Control<UIRadioButton>("UIRadioButton", name)->IsIgnoreHitTest()) << name;
    }
    EXPECT_FALSE(m_info->IsAutoLootOn());
    // The Shift choice is made while auto looting is still off. It is kept and shows as a checked
    // button once item 5 turns auto looting on again, so the order of these two calls matters.
    EXPECT_TRUE(Run("SystemMenuSetItemClick(Frame, 8, true) SystemMenuSetItemClick(Frame, 5, true)").empty());
    EXPECT_TRUE(Checked("AutoLooting_shift"));
    EXPECT_FALSE(Control<UIRadioButton>("UIRadioButton", "AutoLooting_always")->IsIgnoreHitTest());
    // The helmet item stores the negation; other items only sound.
    EXPECT_TRUE(Run("SystemMenuSetItemClick(Frame, 4, true) SystemMenuSetItemClick(Frame, 99, true)").empty());
    EXPECT_EQ(m_info->IsShowHelmet(), 0);
}

TEST_F(LuaGlueOptionsTest, DefaultsAreCommittedAndTheWindowShownAgain)
{
    SOptionFlags none;
    // The helmet flag is cleared by hand, so that the 1 expected for it at the end has to come
    // from ClickDefault.
    none.showHelmet = 0;
    m_info->SetOptionFlags(none);
    m_info->SyncOptionFlags(true);
    EXPECT_TRUE(Run("ClickDefault(Frame)").empty());
    const SOptionFlags& saved = *m_info->GetOptionFlags();
    // The one flag in these checks whose default is 0; those in the list below must all be 1 in
    // the saved record, without a separate commit call.
    EXPECT_EQ(saved.mouseClickSwap, 0);
    for (uint8_t flag :
         {saved.mouseMove, saved.leftClickAttack, saved.whisperPopup, saved.showHelmet, saved.monsterName,
          saved.villagerName, saved.merchantName, saved.pcName, saved.playerName, saved.quickSlotAltVisibility,
          saved.quickSlotCtrlVisibility, saved.autoLooting, saved.autoLootingShift})
        EXPECT_EQ(flag, 1);
}

TEST_F(LuaGlueOptionsTest, SystemMenuQuitsGoesToTheLobbyAndCloses)
{
    UIManager::Get()->ClearCalls();
    EXPECT_TRUE(Run("MakeQuitMessageBox() systemMenu_Init() systemMenu_Exit()").empty());
    EXPECT_TRUE(BoxShown("quit the game?"));
    EXPECT_TRUE(Run("systemMenu_ClickedGoLobby()").empty());
    EXPECT_TRUE(HasMessage(PLAYER_ID, 216));
    // The lobby request is a bare packet 110 without fields. Comparing the whole list also proves
    // that nothing else was sent.
    EXPECT_EQ(TakePackets(), (std::vector<std::vector<uint8_t>>{PacketWriter(110).Finish()}));
    EXPECT_TRUE(Run("systemMenu_Close()").empty());
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_SYSTEM_MENU));
}

TEST_F(LuaGlueOptionsTest, ChosenValuesReachSystemXmlAlsoWithoutApplying)
{
    // The menu is closed without ChangedSystem, so these values are in the chosen record but were
    // never applied. The file must contain them all the same.
    EXPECT_TRUE(Run("GraphicMenuInit(Frame) ChangedShadow(1) TerrainLightmapTextureDetailChanged(2) "
                    "CloseGraphicMenu()")
                    .empty());
    app.GetConfig().SaveSystem();
    std::string path;
    CDataPath::GetUserPath("system.xml", path);
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << path;
    std::stringstream text;
    text << in.rdbuf();
    // The attributes are searched as plain text with their quotes, so the test does not depend on
    // their order or on the elements around them.
    EXPECT_NE(text.str().find("shadow=\"1\""), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("lightmapReduceCount=\"2\""), std::string::npos) << text.str();
}

// The sample windows of the making, jewel and option functions hold every control the functions
// look for: their handlers run without a report.
TEST_F(LuaGlueOptionsTest, TheSampleWindowsHoldEveryControlTheirFunctionsFind)
{
    struct SCase
    {
        const char* layout;
        const char* calls;
    };
    const SCase cases[] = {
        {"UIStuffMake.xml", "StuffMake_Init(Frame) StuffMake_RefreshStuffMake(Frame) StuffMake_SelectUnable(Frame) "
                            "StuffMake_SelectAble(Frame) StuffMake_UpStuffItem(Frame, 4) "
                            "StuffMake_AllStuffItem(Frame, 0)"},
        {"UIItemMake.xml", "ItemMakeing_Init(Frame) ItemMaking_RefreshItemMake(Frame) "
                           "ItemMakeing_PlusMakingClicked(Frame) ItemMaking_SelectUnable(Frame)"},
        {"UIJewelBox.xml", "InitJewelComposition(Frame) SetJewelSlotFromInventory(Frame) "
                           "jewelComposition_StartJewelComposition(Frame)"},
        {"UIGraphicMenu.xml", "GraphicMenuInit(Frame) SelectResolution(Frame) SelectMultisample(Frame)"},
        {"UISoundMenu.xml", "SoundMenuInit(Frame) SetBgSound(Frame, 10) SetEffectSound(Frame, -10)"},
        {"UISystemMenuSet.xml", "SystemMenuSetInit(Frame) SystemMenuSetItemClick(Frame, 5, false) "
                                "SystemMenuSetItemClick(Frame, 6, false) SystemMenuSetItemClick(Frame, 7, true)"},
        {"UISystemMenu.xml", "systemMenu_Init()"},
    };
    m_info->SetItemMakeInfo(0, 1, 100, 2000, 111, 1, 5000, 5000);
    for (const SCase& c : cases)
    {
        const std::string text = LuaGlueSampleLayout(c.layout);
        // An unreadable sample ends the whole test here, because loading an empty layout would
        // make the later checks meaningless.
        ASSERT_FALSE(text.empty()) << c.layout;
        LoadFrame(text);
        // Reports from loading are dropped; the test is about what the handlers fail to find.
        TakeReports();
        EXPECT_TRUE(Run(c.calls).empty()) << c.layout;
        const std::vector<std::string> reports = TakeReports();
        // The first report is added to the message to name the control at fault. The condition
        // around front() is needed because the message must not read from an empty list.
        EXPECT_TRUE(reports.empty()) << c.layout << ": " << (reports.empty() ? "" : reports.front());
    }
    // Takes away whatever packets the handlers sent; this test does not look at them.
    TakePackets();
}
