/*
 * Drives layout-built frames end to end: each test that opens a frame writes XML and Lua files
 * below a scratch folder, loads them through Open and then feeds mouse input or events to the
 * frame. Results come back along three routes: the frame's own getters, Lua globals that the
 * handlers set, and the recorded assertion texts and console lines. The Lua state and the data
 * paths are shared by the whole process, so the fixture saves and restores them around each test.
 * The last two tests need no layout and check the tables that turn names and type numbers into
 * controls and frames.
 */
#include "client/ui/UIComboBoxListEx.h"
#include "client/ui/UIGameFrame.h"
#include "client/ui/UISubmenu.h"
#include "client/ui/UIXmlEditTool.h"
#include "UiWindowTestSupport.h"

#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UITextButton.h"
#include "client/ui/core/LuaBinder.h"
#include "client/ui/core/LuaScriptHost.h"
#include "client/ui/core/UIComboBoxList.h"
#include "client/ui/core/UIControlFactory.h"
#include "client/ui/core/UIMenu.h"
#include "client/ui/core/UIMessageBox.h"
#include "client/ui/core/UIXmlFrame.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/zip/ZipManager.h"
#include "datagen/RefWriter.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace
{
// Adds a Lua host, layout and script folders and the recorded assertion texts to the window
// fixture. L belongs to the host and must not be used once TearDown has destroyed that host.
class UIXmlFrameTest : public UiWindowFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first, because it makes the scratch folder the current one and the
        // relative paths set below resolve against that folder. The old paths are read before they
        // are replaced so that TearDown can put them back.
        UiWindowFixture::SetUp();
        CDataPath::GetUIXmlPath("", m_xmlPath);
        CDataPath::GetUIScriptPath("", m_scriptPath);
        CDataPath::SetUIXmlPath("data\\ui\\uixml\\");
        CDataPath::SetUIScriptPath("data\\uiscript\\");
        // A host that was already there is borrowed, not owned: TearDown destroys the host only
        // when this flag is false. Globals in a borrowed host outlive the test, so the scripts
        // count with "(x or 0) + 1" and several tests reset their counters first.
        m_bHostExisted = LuaScriptHost::Exists();
        if (!m_bHostExisted)
            LuaScriptHost::Create();
        L = LuaScriptHost::Get()->GetState();
        // Replaces the recorder set by the core fixture, so reports has to be filled here too.
        // Both lists grow by one entry per assertion, with an empty string for a null text, which
        // keeps equal indexes about the same assertion. The lambda captures this and must be
        // removed before the fixture dies.
        SetAssertionRecorder([this](const char* e, const char* text, const char*, int32_t) {
            reports.push_back(e);
            texts.push_back(text ? text : "");
        });
    }
    void TearDown() override
    {
        // Windows go first, while the Lua state and the interface device they may still use exist;
        // the host and the base fixture follow.
        UIManager::Get()->Clear();
        if (!m_bHostExisted)
            LuaScriptHost::Destroy();
        CDataPath::SetUIXmlPath(m_xmlPath.c_str());
        CDataPath::SetUIScriptPath(m_scriptPath.c_str());
        UiWindowFixture::TearDown();
    }
    // The folder written here must match the path given to SetUIXmlPath in SetUp, as WriteScript's
    // must match SetUIScriptPath, or the loader would not find the file.
    void WriteLayout(const std::string& name, const std::string& xml) { folder.Write("data/ui/uixml/" + name, xml); }
    void WriteScript(const std::string& name, const std::string& lua) { folder.Write("data/uiscript/" + name, lua); }
    // Loads the file before the window manager gets the frame. The manager then holds it, so tests
    // don't delete it, and the returned pointer is dead once the frame has left the window list
    // through an update.
    UIXmlFrame* Open(const char* file)
    {
        auto* frame = new UIGameFrame;
        frame->LoadXml(file);
        UIManager::Get()->AddWindow(frame);
        return frame;
    }
    // Evaluates a Lua expression by running it as "return <expression>". A chunk that fails to
    // compile or run gives -12345, a value no test expects. Lua reads nil and text that is no
    // number as 0, so a result of 0 does not prove that the global was set.
    double Number(const char* expression)
    {
        std::string chunk = std::string("return ") + expression;
        if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0)
        {
            // A failed load and a failed call each leave one error message on the stack; popping
            // it keeps the shared stack level.
            lua_pop(L, 1);
            return -12345.0;
        }
        const double v = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return v;
    }
    bool TextsContain(const std::string& part) const
    {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }
    // Compares whole lines, unlike TextsContain, which accepts a part. Lines printed before SetUp
    // are not searched.
    bool ConsoleHas(const std::string& line) const
    {
        const auto lines = ConsoleLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    lua_State* L = nullptr;
    std::vector<std::string> texts;
    bool m_bHostExisted = false;
    std::string m_xmlPath;
    std::string m_scriptPath;
};

// The root leaves out its size and the panel gives a width of 0, so both fall back to a default.
// OnClick mixes a control registration with script text, while OnShowed has a registration alone;
// the two are stored apart, and the test relies on that difference.
const char kLayoutSample[] = R"(<?xml version="1.0" encoding="euc-kr" ?>
<UIXmlFrame x="10" y="20" name="sample" dragmove="0">
  <Script fileName="sample.lua" />
  <Scripts>
    <OnInit>inits = (inits or 0) + 1</OnInit>
  </Scripts>
  <Object class="UIContainer" name="panel" width="0" height="30" zoom="2.0" extraDynamicTexture="0">
    <UIWindow ignorehittest="1" vertexcolor="0.5 255 0 0" />
    <Scripts>
      <OnClick><RegisterControl class="UIStaticText" name="title" />clicked = 1</OnClick>
      <OnShowed><RegisterControl class="UIContainer" name="inner" /></OnShowed>
      <!-- a comment is skipped -->
    </Scripts>
    <UIContainer><UIWallpaper wallpaperfilename="panel.tga" x="5" y="7" tile="1" /></UIContainer>
    <Object class="UIContainer" name="inner" x="3" y="4" width="10" height="10" />
  </Object>
</UIXmlFrame>
)";

TEST_F(UIXmlFrameTest, LayoutsReadAndWriteBackTheirFields)
{
    WriteLayout("sample.xml", kLayoutSample);
    WriteScript("sample.lua", "");
    UIXmlFrame* frame = Open("sample.xml");
    EXPECT_EQ(frame->GetX(), 10);
    EXPECT_EQ(frame->GetWidth(), 100);
    EXPECT_EQ(frame->GetHeight(), 100);
    EXPECT_FALSE(frame->IsDragMove());
    EXPECT_EQ(frame->GetScriptFileName(), "sample.lua");
    EXPECT_EQ(Number("inits"), 1.0); // OnInit ran once at the load

    auto* panel = static_cast<UIContainer*>(frame->FindControl("UIContainer", "panel"));
    ASSERT_NE(panel, nullptr);
    // The width of 0 becomes 100, while the valid height of 30 is kept.
    EXPECT_EQ(panel->GetWidth(), 100);
    EXPECT_EQ(panel->GetHeight(), 30);
    EXPECT_EQ(panel->GetZoomX(), 2.0f);
    // The first number is the opacity as a fraction: 0.5 * 255 = 127.5, cut to 127, which is 0x7F
    // in the top byte. Red 255 and the two zeros fill the rest.
    EXPECT_EQ(panel->GetVertexColor(), 0x7FFF0000u);
    EXPECT_TRUE(panel->IsIgnoreHitTest());
    EXPECT_FALSE(panel->IsExtraDynamicTexture());
    EXPECT_EQ(panel->GetWallpaper().m_x, 5);
    EXPECT_EQ(panel->GetWallpaper().m_y, 7);
    // OnShowed has no script text and so makes no handler. The size is checked before the lookup
    // by key, because operator[] would add an empty entry for a missing name; count is used for
    // OnShowed below for the same reason.
    EXPECT_EQ(panel->m_handlers.size(), 1u);
    EXPECT_EQ(panel->m_handlers["OnClick"], "clicked = 1");
    ASSERT_EQ(panel->m_registeredControls["OnClick"].size(), 1u);
    EXPECT_EQ(panel->m_registeredControls["OnClick"][0],
              std::make_pair(std::string("UIStaticText"), std::string("title")));
    EXPECT_EQ(panel->m_registeredControls.count("OnShowed"), 1u);
    ASSERT_NE(frame->FindControl("UIContainer", "inner"), nullptr);

    // A child made in code is not written.
    auto* extra = new TestUIControl("extra");
    extra->Create(0, 0, 5, 5, panel);
    extra->SetNotSaved(true);
    ASSERT_TRUE(frame->SaveXml("saved.xml", false));
    const std::string saved = ReadWholeFile(folder.File("data/ui/uixml/saved.xml"));
    ASSERT_FALSE(saved.empty());
    // The opacity is written from the stored byte, not from the original text: 127 / 255 =
    // 0.498039, so 0.5 does not come back as 0.5.
    for (const char* part : {"zoom=\"2.000000\"", "vertexcolor=\"0.498039 255 0 0\"", "extraDynamicTexture=\"0\"",
                             "<RegisterControl class=\"UIStaticText\" name=\"title\" />clicked = 1",
                             "encoding=\"euc-kr\"", "fileName=\"sample.lua\"", "wallpaperfilename=\"panel.tga\""})
        EXPECT_NE(saved.find(part), std::string::npos) << part << "\n" << saved;
    EXPECT_EQ(saved.find("name=\"extra\""), std::string::npos);
    EXPECT_EQ(saved.find("OnShowed"), std::string::npos); // a registered list without text is not written

    // Saving over a file needs the overwrite flag; names leave the layout folder never.
    EXPECT_FALSE(frame->SaveXml("saved.xml", false));
    EXPECT_TRUE(ConsoleHas("xml save failed !! : data\\ui\\uixml\\saved.xml"));
    EXPECT_TRUE(frame->SaveXml("saved.xml", true));
    // The overwrite flag is on in these three calls, so the refusal comes from the name itself: a
    // backslash path, a forward slash path and an empty name.
    EXPECT_FALSE(frame->SaveXml("..\\escape.xml", true));
    EXPECT_FALSE(frame->SaveXml("sub/escape.xml", true));
    EXPECT_FALSE(frame->SaveXml("", true));

    // Read back, the saved layout gives the same frame.
    UIXmlFrame* again = Open("saved.xml");
    auto* panel2 = static_cast<UIContainer*>(again->FindControl("UIContainer", "panel"));
    ASSERT_NE(panel2, nullptr);
    // 0.498039 * 255 is about 126.99995, which plain truncation would turn into 0x7E. Were that to
    // happen, each save and load would make the panel a little more transparent.
    EXPECT_EQ(panel2->GetVertexColor() >> 24, 0x7Fu); // stable over a round trip
    EXPECT_FALSE(panel2->IsExtraDynamicTexture());
    EXPECT_EQ(panel2->m_handlers, panel->m_handlers);
}

TEST_F(UIXmlFrameTest, AMissingLayoutGivesAFrameThatClosesItself)
{
    UIXmlFrame* frame = Open("nothing.xml");
    EXPECT_STREQ(frame->GetName(), "unknown");
    EXPECT_EQ(frame->GetWidth(), 100);
    EXPECT_TRUE(ConsoleHas("xml not found !! : data\\ui\\uixml\\nothing.xml"));
    UIWindow* close = frame->FindControl("textbutton", "close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetX(), 84);
    // The point (90, 5) is inside the close button, whose left edge is at 84 in a frame 100 wide.
    // Press and release make the click, and the third call gives a deletion queued by it an update
    // to happen in.
    Frame(90, 5, kUiKeyPressed);
    Frame(90, 5, kUiKeyReleased);
    Frame(90, 5);
    EXPECT_TRUE(UIManager::Get()->GetWindowList().empty());
}

TEST_F(UIXmlFrameTest, BadLayoutElementsAreReportedAndSkipped)
{
    // Nests two containers more than the limit allows. With a limit of 3 the names would run from
    // d0 to d4, d0 to d2 would be built and d3 would not, which is what the last two lookups check
    // at the real limit.
    std::string deep;
    for (int i = 0; i < kUILayoutMaxDepth + 2; ++i)
        deep += "<Object class=\"UIContainer\" name=\"d" + std::to_string(i) + "\">";
    for (int i = 0; i < kUILayoutMaxDepth + 2; ++i)
        deep += "</Object>";
    WriteLayout("bad.xml",
                "<UIXmlFrame width=\"200\" height=\"200\">"
                "<Object name=\"noclass\" /><Object class=\"UIContainer\" />"
                "<Object class=\"UIUnknownThing\" name=\"u\"><Object class=\"UIContainer\" name=\"lost\" /></Object>"
                "<Object class=\"UIContainer\" name=\"huge\" width=\"100000\" height=\"-5\" />"
                "<Object class=\"UIContainer\" name=\"rt\" renderedTexture=\"1\" />" +
                    deep + "</UIXmlFrame>");
    UIXmlFrame* frame = Open("bad.xml");
    EXPECT_TRUE(ConsoleHas("layout Object without class skipped"));
    EXPECT_TRUE(ConsoleHas("layout Object without name skipped"));
    EXPECT_TRUE(ConsoleHas("unknown control class name == UIUnknownThing"));
    EXPECT_TRUE(ConsoleHas("CONTROL_TYPE_UNKNOWN"));
    // Skipping an unknown class drops its whole subtree: the child has a valid class and name but
    // is not attached anywhere else.
    EXPECT_EQ(frame->FindControl("UIContainer", "lost"), nullptr);
    UIWindow* huge = frame->FindControl("UIContainer", "huge");
    ASSERT_NE(huge, nullptr);
    // Too large and too small are treated differently: 100000 is cut to the maximum, while -5 is
    // replaced by the default of 100. The frame is 200 high, so that 100 is not taken from the
    // parent.
    EXPECT_EQ(huge->GetWidth(), kUILayoutMaxSize);
    EXPECT_EQ(huge->GetHeight(), 100);
    // reports holds the text of the failed expression, so the assertion raised for the
    // renderedTexture attribute is found by the name of its condition.
    EXPECT_NE(std::find(reports.begin(), reports.end(), "bOwnSurface"), reports.end());
    EXPECT_NE(frame->FindControl("UIContainer", ("d" + std::to_string(kUILayoutMaxDepth - 1)).c_str()), nullptr);
    EXPECT_EQ(frame->FindControl("UIContainer", ("d" + std::to_string(kUILayoutMaxDepth)).c_str()), nullptr);
    // A root that is not a layout frame is reported and read all the same.
    WriteLayout("wrong.xml", "<Other width=\"50\" />");
    UIXmlFrame* wrong = Open("wrong.xml");
    EXPECT_EQ(wrong->GetWidth(), 50);
}

// Handlers see a registered control as a global made of class and name, such as
// UISingleLineEditControl_id for class UISingleLineEditControl and name id. The control named
// missing is registered but not defined, to show that its global stays nil. Self is the control
// whose handler runs and Frame is the frame around it.
const char kLayoutScripted[] = R"(<UIXmlFrame name="scripted" width="300" height="200">
  <Script fileName="scripted.lua" />
  <Scripts>
    <OnEventRefreshHp>hp = (hp or 0) + 1</OnEventRefreshHp>
    <OnProcessEnter>Frame:DeleteMe()</OnProcessEnter>
    <OnExit>exits = (exits or 0) + 1</OnExit>
  </Scripts>
  <Object class="UITextButton" name="ok" x="10" y="10" width="50" height="20">
    <Scripts>
      <OnClick><RegisterControl class="UISingleLineEditControl" name="id" /><RegisterControl class="UIContainer" name="missing" />seen = UISingleLineEditControl_id:GetText(); selfName = getmetatable(Self).__name; bound = UIContainer_missing</OnClick>
    </Scripts>
  </Object>
  <Object class="UISingleLineEditControl" name="id" x="10" y="40" width="100" height="20" />
</UIXmlFrame>
)";

TEST_F(UIXmlFrameTest, HandlersRunAfterTheScriptFileWithTheirNamesBound)
{
    WriteLayout("scripted.xml", kLayoutScripted);
    WriteScript("scripted.lua", "fileRuns = (fileRuns or 0) + 1");
    UIXmlFrame* frame = Open("scripted.xml");
    auto* edit = static_cast<UISingleLineEditControl*>(frame->FindControl("UISingleLineEditControl", "id"));
    ASSERT_NE(edit, nullptr);
    edit->SetText("typed");
    // Puts a marker under the name the handler is about to bind, and zeroes the counter so that
    // just the runs from here on are counted.
    LuaBinder::RunString(L, "UISingleLineEditControl_id = 'before'; fileRuns = 0");

    // (20, 15) lies inside the ok button, which covers x 10 to 60 and y 10 to 30.
    Frame(20, 15, kUiKeyPressed);
    Frame(20, 15, kUiKeyReleased);
    EXPECT_EQ(Number("fileRuns"), 1.0);
    LuaBinder::RunString(L, "assert(seen == 'typed' and selfName == 'UITextButton' and bound == nil)");
    EXPECT_EQ(Number("UISingleLineEditControl_id"), 0.0); // unbound after the run
    EXPECT_EQ(Number("UIID_LOGIN"), 5.0);                 // the library came with the first run
    EXPECT_TRUE(AreScriptFunctionsRegistered());

    frame->ProcessEvent(3);
    // An event without a handler does not run the script file either: fileRuns goes from 1 to 2
    // over both calls, not to 3.
    frame->ProcessEvent(4); // no handler: nothing runs
    EXPECT_EQ(Number("hp"), 1.0);
    EXPECT_EQ(Number("fileRuns"), 2.0);

    // A frame's "DeleteMe" deletes it at the next update, after its OnExit ran.
    frame->OnProcessEnter();
    EXPECT_EQ(Number("exits"), 1.0);
    // OnExit has already run, yet the frame is still listed. Removal waits for the update, so the
    // frame stays valid while the handler that asked for its deletion returns.
    ASSERT_EQ(UIManager::Get()->GetWindowList().size(), 1u);
    Frame(500, 500);
    EXPECT_TRUE(UIManager::Get()->GetWindowList().empty());
}

// The script file comes from the newest archive that holds it, else from the disk, at every
// handler run: a new archive, a new data path or another archive manager changes what the next
// run reads, and so does a script folder moved elsewhere.
TEST_F(UIXmlFrameTest, ScriptFilesFollowTheArchivesAtEveryRun)
{
    WriteLayout("scripted.xml", kLayoutScripted);
    WriteScript("scripted.lua", "source = 'disk'; fileRuns = (fileRuns or 0) + 1");
    folder.Write("data/moved/scripted.lua", "source = 'moved on disk'; fileRuns = (fileRuns or 0) + 1");
    // The steps need full control over which archives are mounted, so an archive manager that
    // already exists is removed first and one is created again at the end.
    const bool zipExisted = CZipManager::Exists();
    if (zipExisted)
        CZipManager::Destroy();
    int archives = 0;
    // Builds an archive with a single entry and registers it with the current manager, so a
    // manager must have been created before. The counter gives each archive its own file name
    // (archive0.ref, archive1.ref), and a later mount does not overwrite one still in use.
    auto mount = [&](const char* entry, const std::string& lua) {
        datagen::RefWriter writer;
        writer.AddFile(entry, lua);
        CZipManager::Get()->RegisterZip(
            folder.Write("archive" + std::to_string(archives++) + ".ref", writer.Build()).c_str(), false);
    };
    CZipManager::Create();
    mount("data\\uiscript\\scripted.lua", "source = 'first'; fileRuns = (fileRuns or 0) + 1");
    UIXmlFrame* frame = Open("scripted.xml");
    LuaBinder::RunString(L, "fileRuns = 0");
    struct SStep
    {
        const char* what;
        std::function<void()> change;
        const char* source;
    };
    // The steps build on each other and can't be reordered. For example, "no archives" still reads
    // the moved folder because the step before it changed the script path, and that path also
    // explains why the archive holding 'third' no longer matches.
    const std::vector<SStep> steps = {
        {"the first archive", [] {}, "first"},
        {"again, nothing changed", [] {}, "first"},
        {"another archive without the file", [&] { mount("data\\uiscript\\else.lua", "source = 'else'"); }, "first"},
        {"a newer archive with the file",
         [&] { mount("data\\uiscript\\scripted.lua", "source = 'second'; fileRuns = (fileRuns or 0) + 1"); }, "second"},
        {"the data path set again", [] { CZipManager::Get()->SetDataPath("/elsewhere/"); }, "second"},
        {"another archive manager",
         [&] {
             // Destroying the manager drops the first two archives with it. A lookup remembered
             // from the old manager would still give 'second' here instead of 'third'.
             CZipManager::Destroy();
             CZipManager::Create();
             mount("data\\uiscript\\scripted.lua", "source = 'third'; fileRuns = (fileRuns or 0) + 1");
         },
         "third"},
        {"the script folder moved", [] { CDataPath::SetUIScriptPath("data\\moved\\"); }, "moved on disk"},
        {"no archives", [] { CZipManager::Destroy(); }, "moved on disk"},
        {"the archives again with the moved file",
         [&] {
             CZipManager::Create();
             mount("data\\moved\\scripted.lua", "source = 'moved'; fileRuns = (fileRuns or 0) + 1");
         },
         "moved"},
    };
    for (size_t i = 0; i < steps.size(); ++i)
    {
        steps[i].change();
        // Clearing the global keeps a value left by the step before from passing as this step's
        // result. That matters where two steps expect the same source.
        LuaBinder::RunString(L, "source = nil");
        frame->ProcessEvent(3);
        // One event must run the file exactly once, even when nothing changed since the last run,
        // so after step i the counter is i + 1.
        EXPECT_EQ(Number("fileRuns"), static_cast<double>(i + 1)) << steps[i].what;
        // Number can only hand back numbers, so the strings are compared inside Lua and the
        // boolean is turned into 1 or 0.
        LuaBinder::RunString(L, (std::string("sourceMatches = source == '") + steps[i].source + "'").c_str());
        EXPECT_EQ(Number("sourceMatches and 1 or 0"), 1.0) << steps[i].what;
    }
    EXPECT_TRUE(reports.empty());
    if (CZipManager::Exists())
        CZipManager::Destroy();
    if (zipExisted)
        CZipManager::Create();
}

TEST_F(UIXmlFrameTest, BrokenScriptsAndStaleObjectsAreScriptErrors)
{
    WriteLayout("scripted.xml", kLayoutScripted);
    WriteScript("scripted.lua", "this is not lua");
    UIXmlFrame* frame = Open("scripted.xml");
    LuaBinder::RunString(L, "hp = 0");
    // Drops whatever loading the frame reported, so the count below covers this one event: the
    // broken file is reported once and does not stop the handler.
    texts.clear();
    frame->ProcessEvent(3);
    EXPECT_EQ(Number("hp"), 1.0); // the handler still ran
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("scripted.lua") != std::string::npos; }),
              1);

    struct Case
    {
        const char* script;
        const char* error;
    };
    // In order: a call with a dot that passes no object, an unknown method, an object made in a
    // script without a window, a method given an object of another class, and an object whose
    // window was deleted. The last message names UIEditControl although the control was registered
    // as UISingleLineEditControl.
    const Case cases[] = {
        {"Frame.DoRefresh()", "no class at first argument. (forgot ':' expression ?)"},
        {"Frame:NoSuchMethod()", "can't find 'NoSuchMethod' class variable."},
        {"local o = UIGameFrame(); o:DoRefresh()", "the window of this UIGameFrame object is gone"},
        {"UIManager.SetFocusEditNull(Frame)", "UIManager method called on a UIGameFrame object"},
        {"kept:SetText('x')", "the window of this UIEditControl object is gone"},
    };
    // An object kept past its window's deletion.
    frame->OnProcessEnter(); // binds Frame; keep an edit control object through a handler
    texts.clear();
    auto* keeper = static_cast<UIXmlFrame*>(frame);
    // The handler is added from code to copy the control's object into a global of its own, since
    // the registered name is unbound after the run. This has to happen before the next update,
    // which deletes the frame and leaves frame and keeper dangling.
    keeper->m_handlers["OnRefresh"] = "kept = UISingleLineEditControl_id";
    keeper->m_registeredControls["OnRefresh"] = {{"UISingleLineEditControl", "id"}};
    keeper->OnRefresh();
    LuaBinder::RunString(L, "keptFrame = Frame");
    Frame(500, 500); // the frame queued itself: gone now
    ASSERT_TRUE(UIManager::Get()->GetWindowList().empty());
    // Some cases below use the Lua global Frame, so it is set again to the object saved before the
    // deletion. That object still exists in Lua although its window is gone.
    LuaBinder::RunString(L, "Frame = keptFrame");
    for (const Case& c : cases)
    {
        texts.clear();
        LuaBinder::RunString(L, c.script);
        EXPECT_TRUE(TextsContain(c.error)) << c.script << " -> " << (texts.empty() ? "" : texts[0]);
    }
}

TEST_F(UIXmlFrameTest, FactoriesByNameAndType)
{
    struct Case
    {
        const char* name;
        int id;
    };
    // Names match exactly and by case: "uistatictext" gives 0, as do the empty and the null name.
    // UIStaticText and UIStaticTextToolTip have separate ids, so matching by prefix would be
    // wrong.
    const Case cases[] = {{"UIStaticText", 25},
                          {"uistatictext", 0},
                          {"UIControlSet", 88},
                          {"UIContainer", 13},
                          {"UITextButton", 1},
                          {"UISingleLineEditControlSupportedTag", 7},
                          {"", 0},
                          {"UIStaticTextToolTip", 97}};
    for (const Case& c : cases)
        EXPECT_EQ(GetControlTypeId(c.name), c.id) << c.name;
    EXPECT_EQ(GetControlTypeId(nullptr), 0);
    const size_t before = ConsoleLines().size();
    // Having an id does not mean a control can be built from it: 88 is the id of UIControlSet, yet
    // the factory returns null and prints one console line.
    EXPECT_EQ(CreateControlByTypeId(88), nullptr);
    EXPECT_EQ(ConsoleLines().size(), before + 1);
}

TEST_F(UIXmlFrameTest, EachFrameTypeBuildsItsOwnClassAndEveryOtherAGameFrame)
{
    struct Case
    {
        int type;
        std::type_index built;
    };
    // The numbers without a class of their own, including -1 and 500, still give a usable
    // UIGameFrame, never null.
    const Case cases[] = {
        {1, typeid(UIXmlEditTool)},      {3, typeid(UIMenu)},        {5, typeid(UIComboBoxList)},
        {8, typeid(UIMessageBox)},       {9, typeid(UIMessageBox)},  {106, typeid(UISubmenu)},
        {110, typeid(UIComboBoxListEx)}, {0, typeid(UIGameFrame)},   {2, typeid(UIGameFrame)},
        {4, typeid(UIGameFrame)},        {10, typeid(UIGameFrame)},  {11, typeid(UIGameFrame)},
        {50, typeid(UIGameFrame)},       {120, typeid(UIGameFrame)}, {500, typeid(UIGameFrame)},
        {-1, typeid(UIGameFrame)},
    };
    for (const Case& c : cases)
    {
        // These frames are not handed to the window manager, so the test owns them and deletes
        // each through UIFrame.
        std::unique_ptr<UIFrame> frame(CreateFrameByTypeId(c.type));
        ASSERT_NE(frame, nullptr) << c.type;
        // typeid of the object gives its exact class, so a derived class would not pass for its
        // base; a dynamic_cast would let it through.
        EXPECT_EQ(std::type_index(typeid(*frame)), c.built) << c.type << " built " << typeid(*frame).name();
    }
}
} // namespace
