// Chat put into windows: whisper windows per correspondent (and their cap), talk balloons
// sized to their text, and the notify subtitle; over the painter with fixed glyph widths.
#include "UiWidgetTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/ui/UIChatHistory.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIGameFrame.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/UITalkBalloon.h"
#include "client/ui/core/UIScriptBinding.h"
#include "client/render/Camera.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"

#include "../../objects/CharacterTestSupport.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
const char* const kChatTestFont = "<Font fontheight=\"12\" fontcolor=\"0 0 0\" fontweight=\"400\" />";

// Puts the given controls into a 200 x 100 frame. An empty body gives a valid window without
// controls, which the tests of incomplete layouts use.
std::string ChatTestFrame(const std::string& body)
{
    return "<UIXmlFrame x=\"0\" y=\"0\" width=\"200\" height=\"100\" name=\"f\">" + body + "</UIXmlFrame>";
}

// HistoryOf looks this control up by its class and name, so both must match there.
const std::string kChatTestHistory =
    "<Object class=\"UIChatHistory\" name=\"Chat_Box\" x=\"4\" y=\"20\" width=\"190\" height=\"70\">"
    "<UIChatHistory lineheight=\"14\" visibleheight=\"70\" textoffset=\"2 2\">" +
    std::string(kChatTestFont) + "</UIChatHistory></Object>";
// The text's place (8, 6) serves as the balloon's margin on both sides, which adds 16 to the width
// and 12 to the height. The 300 x 40 given here is replaced by the size of the actual text.
const std::string kChatTestBalloonText =
    "<Object class=\"UIStaticTextMultilineNoScrollOptional\" name=\"error\" x=\"8\" y=\"6\" width=\"300\" "
    "height=\"40\"><UIStaticTextMultilineNoScroll lineheight=\"20\" textoffset=\"0 0\" text=\"\" aligntype=\"0\">" +
    std::string(kChatTestFont) + "</UIStaticTextMultilineNoScroll></Object>";
// The wall starts at 10 x 10 and is stretched over the whole balloon. Its second wallpaper is the
// tail, whose picture height enters the balloon's height.
const std::string kChatTestBalloonWall =
    "<Object class=\"UITalkBalloon\" name=\"wall\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"><UIWallpaperTiled />"
    "<UITalkBalloon><UIWallpaper wallpaperfilename=\"tail.tga\" tile=\"0\" /></UITalkBalloon></Object>";

class UIManagerChatTest : public UiWidgetFixture
{
protected:
    void SetUp() override
    {
        UiWidgetFixture::SetUp();
        CDataPath::GetUIXmlPath("", m_xmlPath);
        CDataPath::SetUIXmlPath("data\\ui\\uixml\\");
        // The tables are read as the program reads them: through the archive manager.
        CZipManager::Create();
        CGameInfo::Create();
        // Anything reported while the tables were read is dropped, so a test that expects no
        // reports sees only its own.
        reports.clear();
        WriteLayout("UIWhisperChat.xml", ChatTestFrame(kChatTestHistory));
        WriteLayout("UITalkBalloon.xml", ChatTestFrame(kChatTestBalloonWall + kChatTestBalloonText));
        // A tail 24 pixels high adds its half, 12, below the text.
        WriteTga("data/ui/tail.tga", 8, 24, std::vector<uint32_t>(8 * 24, 0xFF00FF00u));
    }
    void TearDown() override
    {
        // The windows go before the game data and the archive manager, which are destroyed in the
        // reverse order of their creation.
        UIManager::Get()->Clear();
        CGameInfo::Destroy();
        CZipManager::Destroy();
        CDataPath::SetUIXmlPath(m_xmlPath.c_str());
        UiWidgetFixture::TearDown();
    }
    void WriteLayout(const std::string& name, const std::string& xml) { folder.Write("data/ui/uixml/" + name, xml); }
    static void SetWhisperPopup(bool on)
    {
        CGameInfo::Get()->GetOptionFlags()->whisperPopup = on ? 1 : 0;
        CGameInfo::Get()->SyncOptionFlags(true);
    }
    // Gives null both for a missing window and for a window without the control, so callers need
    // only one check.
    static UIChatHistory* HistoryOf(UIWindow* window)
    {
        return window ? dynamic_cast<UIChatHistory*>(window->FindControl("UIChatHistory", "Chat_Box")) : nullptr;
    }
    // A window counts as a whisper window by its non-empty whisper name, so balloons and other
    // frames in the list are passed over.
    static std::vector<UIWindow*> WhisperWindows()
    {
        std::vector<UIWindow*> out;
        for (UIWindow* w : UIManager::Get()->GetWindowList())
            if (auto* frame = dynamic_cast<UIGameFrame*>(w); frame && !frame->GetWhisperName().empty())
                out.push_back(w);
        return out;
    }
    void NextFrame() { Frame(-100, -100); }
    std::string m_xmlPath;
};

// Goes through the four combinations of the player's option and the forced flag; either one is
// enough to open a window for a new name.
TEST_F(UIManagerChatTest, AWhisperFromANewNameOpensAWindowOnlyWhenAllowed)
{
    struct SWhisperCase
    {
        const char* name;
        bool popup;
        bool forceOpen;
        bool opens;
    };
    const SWhisperCase cases[] = {{"neither: dropped", false, false, false},
                                  {"the player lets whispers pop up", true, false, true},
                                  {"forced (a menu's whisper entry)", false, true, true},
                                  {"both", true, true, true}};
    UIManager* ui = UIManager::Get();
    for (const SWhisperCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetWhisperPopup(c.popup);
        ui->AddWhisperChat(400, 400, "Mira", "hello", c.forceOpen);
        UIWindow* window = ui->FindWhisperWindow("Mira");
        EXPECT_EQ(window != nullptr, c.opens);
        if (!window)
        {
            // The window count is checked as well as the lookup, so that a window opened under
            // another name would be noticed.
            EXPECT_TRUE(WhisperWindows().empty());
            continue;
        }
        EXPECT_EQ(dynamic_cast<UIGameFrame*>(window)->GetWhisperName(), "Mira");
        ASSERT_NE(HistoryOf(window), nullptr);
        EXPECT_EQ(HistoryOf(window)->GetLineCount(), 1);
        // Each row needs a name without a window, since an open window would take the line
        // whatever the flags say.
        ui->DeleteWindow(window);
        NextFrame();
        EXPECT_EQ(ui->FindWhisperWindow("Mira"), nullptr) << "the window forgets its name when it goes";
    }
    EXPECT_TRUE(reports.empty());
}

// Keeps two correspondents open and checks that a line reaches only its own window and brings that
// one to the front.
TEST_F(UIManagerChatTest, WhispersOfOneNameShareTheirWindowAndRaiseIt)
{
    UIManager* ui = UIManager::Get();
    ui->AddWhisperChat(400, 400, "Mira", "", true);
    UIWindow* mira = ui->FindWhisperWindow("Mira");
    ASSERT_NE(mira, nullptr);
    EXPECT_EQ(HistoryOf(mira)->GetLineCount(), 0) << "an empty text only opens the window";
    ui->AddWhisperChat(400, 400, "Tomas", "", true);
    UIWindow* tomas = ui->FindWhisperWindow("Tomas");
    ASSERT_NE(tomas, nullptr);
    EXPECT_NE(tomas, mira);
    for (const char* line : {"one", "two"})
    {
        // The other window is raised before every line. The back of the list is the top, so
        // finding the first window there proves that the line moved it.
        ui->BringToTop(tomas);
        // Not forced: the window exists already, and the line only has to be added to it.
        ui->AddWhisperChat(400, 400, "Mira", line, false);
        EXPECT_EQ(ui->GetWindowList().back(), mira) << line;
        EXPECT_EQ(ui->FindWhisperWindow("Mira"), mira);
    }
    EXPECT_EQ(HistoryOf(mira)->GetLineCount(), 2);
    EXPECT_EQ(HistoryOf(tomas)->GetLineCount(), 0);
    EXPECT_EQ(WhisperWindows().size(), 2u);
    // Without a name nothing opens.
    ui->AddWhisperChat(400, 400, "", "text", true);
    // A null name is treated like an empty one.
    ui->AddWhisperChat(400, 400, nullptr, "text", true);
    EXPECT_EQ(WhisperWindows().size(), 2u);
}

// Fills the windows up to the limit, then checks that new names are refused while the names
// already open go on working.
TEST_F(UIManagerChatTest, PastTheCapNoWhisperWindowOpens)
{
    UIManager* ui = UIManager::Get();
    SetWhisperPopup(true);
    for (size_t i = 0; i < UIManager::kMaxWhisperWindows; ++i)
        ui->AddWhisperChat(400, 400, ("name" + std::to_string(i)).c_str(), "hi", false);
    ASSERT_EQ(WhisperWindows().size(), UIManager::kMaxWhisperWindows);
    ui->AddWhisperChat(400, 400, "one more", "hi", false);
    // The forced flag overrides the player's option, but not the limit.
    ui->AddWhisperChat(400, 400, "forced too", "hi", true);
    EXPECT_EQ(ui->FindWhisperWindow("one more"), nullptr);
    EXPECT_EQ(ui->FindWhisperWindow("forced too"), nullptr);
    EXPECT_EQ(WhisperWindows().size(), UIManager::kMaxWhisperWindows);
    // The open ones still get their lines; a closed one makes room.
    ui->AddWhisperChat(400, 400, "name3", "again", false);
    // Two lines: the "hi" that opened the window and the "again" sent while the limit was reached.
    EXPECT_EQ(HistoryOf(ui->FindWhisperWindow("name3"))->GetLineCount(), 2);
    ui->DeleteWindow(ui->FindWhisperWindow("name0"));
    // The frame removes the deleted window from the list before the next name is tried.
    NextFrame();
    ui->AddWhisperChat(400, 400, "one more", "hi", false);
    EXPECT_NE(ui->FindWhisperWindow("one more"), nullptr);
    EXPECT_TRUE(reports.empty());
}

// The window opens all the same, and the missing control is reported once.
TEST_F(UIManagerChatTest, AWhisperWindowWithoutItsHistoryDropsTheText)
{
    WriteLayout("UIWhisperChat.xml", ChatTestFrame(""));
    UIManager* ui = UIManager::Get();
    ui->AddWhisperChat(400, 400, "Mira", "hello", true);
    EXPECT_NE(ui->FindWhisperWindow("Mira"), nullptr);
    EXPECT_EQ(reports, (std::vector<std::string>{"pChatHistory"}));
}

// Compares the text, the wall and the frame with sizes worked out from the text alone, then checks
// what the wall keeps about its speaker and its times.
TEST_F(UIManagerChatTest, ABalloonIsSizedToItsTextAndCentredOnThePoint)
{
    struct SBalloonCase
    {
        const char* text;
        int textWidth;
        int textHeight;
    };
    // 6 pixels a character; one line is 20 high, the last line only its font's 12.
    const SBalloonCase cases[] = {
        {"aaaaaaaaaaaaaaaa", 96, 20}, {"aaaaaaaaaaaaaaaaa", 102, 20}, {"aa/naaaa/na", 24, 60}};
    UIManager* ui = UIManager::Get();
    for (const SBalloonCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        UIWindow* balloon = ui->CreateTalkBalloon(500, 300, c.text, 10, 2400, 0x0000000700000009ull);
        ASSERT_NE(balloon, nullptr);
        EXPECT_TRUE(ui->IsTalkBalloon(balloon));
        auto* text = dynamic_cast<UIStaticTextMultilineNoScrollOptional*>(
            balloon->FindControl("UIStaticTextMultilineNoScrollOptional", "error"));
        auto* wall = dynamic_cast<UITalkBalloon*>(balloon->FindControl("UITalkBalloon", "wall"));
        ASSERT_TRUE(text && wall);
        EXPECT_EQ((std::vector<int>{text->GetX(), text->GetY(), text->GetWidth(), text->GetHeight()}),
                  (std::vector<int>{8, 6, c.textWidth, c.textHeight}));
        const int w = c.textWidth + 16;
        // The first 12 is the margin of 6 above and below, the second is half the tail. The first
        // text gives 112 x 44, placed at (500 - 56, 300 - 22) = (444, 278).
        const int h = c.textHeight + 12 + 12;
        EXPECT_EQ((std::vector<int>{wall->GetX(), wall->GetY(), wall->GetWidth(), wall->GetHeight()}),
                  (std::vector<int>{0, 0, w, h}));
        EXPECT_EQ((std::vector<int>{balloon->GetX(), balloon->GetY(), balloon->GetWidth(), balloon->GetHeight()}),
                  (std::vector<int>{500 - w / 2, 300 - h / 2, w, h}));
        int a = 0;
        int b = 0;
        // The 64-bit id is kept as two halves, the low one first: 0x0000000700000009 gives 9 and
        // 7.
        wall->GetSpeaker(a, b);
        EXPECT_EQ((std::vector<int>{a, b, wall->GetTalkStartTime(), wall->GetTalkEndTime()}),
                  (std::vector<int>{9, 7, 10, 2400}));
    }
    EXPECT_TRUE(reports.empty());
}

// The times are stored as signed ints in C++, but scripts must read them back as unsigned, or a
// clock past 2147483647 would turn negative.
TEST_F(UIManagerChatTest, ABalloonsScriptKeepsItsTimesAsUnsignedClocks)
{
    UIWindow* balloon = UIManager::Get()->CreateTalkBalloon(100, 100, "hi", 0, 2400, 1);
    ASSERT_NE(balloon, nullptr);
    auto* wall = dynamic_cast<UITalkBalloon*>(balloon->FindControl("UITalkBalloon", "wall"));
    ASSERT_NE(wall, nullptr);
    // A state of its own, separate from the script host; the wall is bound to the global "w",
    // which the chunk uses.
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    BindWindowObject(state, "w", "UITalkBalloon", wall);
    // A millisecond clock past 2^31 (25 days of uptime) and the largest one go in and come back.
    const char* chunk = "w:SetTalkStTime(3000000000) w:SetTalkEndTime(4294967295)"
                        " assert(w:GetTalkStTime() == 3000000000, w:GetTalkStTime())"
                        " assert(w:GetTalkEndTime() == 4294967295, w:GetTalkEndTime())"
                        " w:SetTalkEndTime(-1) assert(w:GetTalkEndTime() == 4294967295)";
    // The text after the check is evaluated only on failure, when Lua has left its error message
    // on top of the stack.
    EXPECT_EQ(luaL_dostring(state, chunk), 0) << lua_tostring(state, -1);
    EXPECT_EQ(static_cast<uint32_t>(wall->GetTalkStartTime()), 3000000000u);
    lua_close(state);
}

// The manager keeps a set of balloon windows beside its window list. This checks that a balloon
// leaves the set both through the balloon call and through the general one.
TEST_F(UIManagerChatTest, BalloonsLeaveTheSetHoweverTheyGo)
{
    UIManager* ui = UIManager::Get();
    UIWindow* first = ui->CreateTalkBalloon(100, 100, "one", 0, 2400, 1);
    UIWindow* second = ui->CreateTalkBalloon(100, 100, "two", 0, 2400, 2);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second) << "every balloon is a new window";

    // Only registered balloons are deleted through the balloon call.
    UIWindow* other = AddFrame("other", 0, 0, 10, 10);
    // A window that isn't a registered balloon is left alone, and so is null; the search after the
    // frame shows that this one is still listed.
    ui->DeleteTalkBalloon(other);
    ui->DeleteTalkBalloon(nullptr);
    ui->DeleteTalkBalloon(first);
    // The balloon call takes the window out of the set at once, while the list drops it only at
    // the next frame.
    EXPECT_FALSE(ui->IsTalkBalloon(first));
    NextFrame();
    const std::list<UIWindow*>& windows = ui->GetWindowList();
    EXPECT_NE(std::find(windows.begin(), windows.end(), other), windows.end());
    EXPECT_EQ(std::find(windows.begin(), windows.end(), first), windows.end());

    // Deleted by any other path: the flush takes it out of the set.
    ui->DeleteWindow(second);
    NextFrame();
    // The window is gone by now, so its pointer is used only as a key.
    EXPECT_FALSE(ui->IsTalkBalloon(second));
}

// A character that leaves the world takes its chat and talk balloons with it.
class CChatBalloonOwner : public CCharacter
{};

// Hands two balloons to a character by message and then removes the character, which must delete
// both and forget them.
TEST_F(UIManagerChatTest, ACharacterGoingDeletesItsBalloons)
{
    UIManager* ui = UIManager::Get();
    UIWindow* chat = ui->CreateTalkBalloon(100, 100, "chat", 0, 2400, 1);
    UIWindow* talk = ui->CreateTalkBalloon(100, 100, "talk", 0, 2400, 1);
    ASSERT_TRUE(chat && talk);
    {
        CChatBalloonOwner owner;
        // Window pointers travel through the message's integer parameter and are cast back by
        // whoever reads them.
        owner.OnMessage(nullptr, ENTM_SET_CHAT_BALLOON, reinterpret_cast<intptr_t>(chat), 0);
        owner.OnMessage(nullptr, ENTM_SET_TALK_BALLOON, reinterpret_cast<intptr_t>(talk), 0);
        // Called directly, without a game world. Afterwards both slots answer 0, so the character
        // keeps no pointer to windows that the next frame destroys.
        owner.OnRemove();
        EXPECT_EQ(0, owner.OnMessage(nullptr, ENTM_GET_CHAT_BALLOON, 0, 0));
        EXPECT_EQ(0, owner.OnMessage(nullptr, ENTM_GET_TALK_BALLOON, 0, 0));
    }
    // Both are out of the set at once, and out of the window list after the frame.
    EXPECT_FALSE(ui->IsTalkBalloon(chat));
    EXPECT_FALSE(ui->IsTalkBalloon(talk));
    NextFrame();
    const std::list<UIWindow*>& windows = ui->GetWindowList();
    EXPECT_EQ(std::find(windows.begin(), windows.end(), chat), windows.end());
    EXPECT_EQ(std::find(windows.begin(), windows.end(), talk), windows.end());
}

// A balloon needs both the wall and the text. The frame is already created when a missing part is
// noticed, so it has to be deleted again.
TEST_F(UIManagerChatTest, ABalloonLayoutWithoutItsPartsIsDeletedAndGivesNull)
{
    UIManager* ui = UIManager::Get();
    // The three bodies lack the text, the wall and both.
    for (const std::string& body : {kChatTestBalloonWall, kChatTestBalloonText, std::string()})
    {
        // The layout is read again for every balloon, so rewriting the file is enough to change
        // the next one.
        WriteLayout("UITalkBalloon.xml", ChatTestFrame(body));
        const size_t before = ui->GetWindowList().size();
        EXPECT_EQ(ui->CreateTalkBalloon(100, 100, "text", 0, 2400, 1), nullptr);
        NextFrame();
        EXPECT_EQ(ui->GetWindowList().size(), before) << "the frame is gone at the next update";
    }
    EXPECT_TRUE(reports.empty()) << "a bad layout is a debug line, not a box";
}

// Every message builds a new window in the same slot, unlike the whisper windows, which are
// reused.
TEST_F(UIManagerChatTest, EachSubtitleReplacesTheLastOne)
{
    WriteLayout("notifySubtitles.xml",
                ChatTestFrame("<Object class=\"UIStaticTextOptional\" name=\"error\" x=\"0\" y=\"0\" width=\"200\" "
                              "height=\"20\"><UIStaticText text=\"\">" +
                              std::string(kChatTestFont) + "</UIStaticText></Object>"));
    UIManager* ui = UIManager::Get();
    ui->ShowErrorMessage("first");
    UIWindow* first = ui->GetWindow(UIID_NOTIFY_SUBTITLES);
    ui->ShowErrorMessage("second");
    UIWindow* second = ui->GetWindow(UIID_NOTIFY_SUBTITLES);
    ASSERT_TRUE(first && second);
    // The first window is still allocated until the next frame, so the two addresses can't be
    // equal by chance.
    EXPECT_NE(first, second);
    auto* text = dynamic_cast<UIStaticTextOptional*>(second->FindControl("UIStaticTextOptional", "error"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), std::string("second"));
    EXPECT_EQ(ui->GetNotifyText(), "second");
    NextFrame();
    const std::list<UIWindow*>& windows = ui->GetWindowList();
    EXPECT_EQ(std::find(windows.begin(), windows.end(), first), windows.end());
    EXPECT_NE(std::find(windows.begin(), windows.end(), second), windows.end());

    // A layout without its text says so on the console.
    WriteLayout("notifySubtitles.xml", ChatTestFrame(""));
    ui->ShowErrorMessage("third");
    const std::vector<std::string> lines = ConsoleLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "null errormessage"), lines.end());
}

// Two hits is the last count that stays hidden, three the first that shows.
TEST_F(UIManagerChatTest, TheComboCounterShowsFromThreeHits)
{
    UIManager* ui = UIManager::Get();
    for (const int32_t count : {0, 2, 3, 7})
    {
        // Closed before each count, so a window shown for an earlier one can't make a later check
        // pass.
        ui->CloseWindow(UIID_COMBO_COUNT);
        CGameInfo::Get()->SetComboCount(count);
        ui->ShowComboCount();
        EXPECT_EQ(ui->IsWindowShowed(UIID_COMBO_COUNT), count >= 3) << count;
    }
}

// Checks that the toggle reaches the icon inside the quick window, and that a change of input mode
// is passed to the chat window as an event.
TEST_F(UIManagerChatTest, TheCombatIconAndTheLanguageMarkerReachTheirWindows)
{
    UIManager* ui = UIManager::Get();
    ui->SetCombatIconToggle(true); // no quick window: nothing
    WriteLayout("UIQuickMenu.xml", ChatTestFrame("<Object class=\"UIIcon\" name=\"combat\" x=\"0\" y=\"0\" "
                                                 "width=\"20\" height=\"20\" />"));
    ASSERT_NE(ui->OpenWindow(UIID_QUICK), nullptr);
    auto* icon = dynamic_cast<UIIcon*>(ui->GetWindow(UIID_QUICK)->FindControl("UIIcon", "combat"));
    ASSERT_NE(icon, nullptr);
    // Switched on, off and on again, so the icon must follow the value and not merely flip or stay
    // on.
    for (const bool on : {true, false, true})
    {
        ui->SetCombatIconToggle(on);
        EXPECT_EQ(icon->GetToggle(), on);
    }
    ui->ClearSentEvents();
    EXPECT_TRUE(ui->NotifyImeModeChanged());
    // Exactly one event, number 50. It is listed although this test never opened a chat window.
    EXPECT_EQ(ui->GetSentEvents(), (std::vector<std::pair<int32_t, int32_t>>{{UIID_CHAT, 50}}));
}

// Sends chat lines through the world to a character with a balloon slot and checks that a new line
// removes the balloon of the previous one.
TEST_F(UIManagerChatTest, AChatLineOverACharacterReplacesItsBalloon)
{
    // The world may already exist; only one created here is destroyed at the end.
    const bool worldExisted = CGameWorld::Exists();
    if (!worldExisted)
        CGameWorld::Create();
    CGameWorld* world = CGameWorld::Get();
    constexpr uint64_t kSpeaker = 0x0000000300000005ull;
    CCharacterTestScene* scene = nullptr;
    std::unique_ptr<CPcUnderTest> pc = MakeRecordedPc(&scene);
    // Kept because ownership passes to the world on the next line. The pointer is good until
    // DeleteAllGameObjects.
    CPcUnderTest* speaker = pc.get();
    world->AddGameObject(pc.release(), kSpeaker);
    // A local object that the world only points to, so it is detached again before the test
    // returns.
    CCamera camera;
    world->SetCamera(&camera);
    UIManager* ui = UIManager::Get();

    world->ShowChatBalloon(kSpeaker, "hello", 2400);
    auto* first = reinterpret_cast<UIWindow*>(speaker->OnMessage(nullptr, ENTM_GET_CHAT_BALLOON, 0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ui->IsTalkBalloon(first));
    auto* wall = dynamic_cast<UITalkBalloon*>(first->FindControl("UITalkBalloon", "wall"));
    ASSERT_NE(wall, nullptr);
    int a = 0;
    int b = 0;
    wall->GetSpeaker(a, b);
    // The speaker's id splits into 5 (low half) and 3 (high half). The line's duration appears as
    // the end time.
    EXPECT_EQ((std::vector<int>{a, b, wall->GetTalkEndTime()}), (std::vector<int>{5, 3, 2400}));

    world->ShowChatBalloon(kSpeaker, "again", 2400);
    auto* second = reinterpret_cast<UIWindow*>(speaker->OnMessage(nullptr, ENTM_GET_CHAT_BALLOON, 0, 0));
    // The first balloon is still allocated until the next frame, so a different address proves
    // that a new window was made.
    EXPECT_NE(second, first);
    EXPECT_TRUE(ui->IsTalkBalloon(second));
    EXPECT_FALSE(ui->IsTalkBalloon(first)) << "one balloon a speaker";
    NextFrame();
    // Nobody by that id: nothing.
    world->ShowChatBalloon(0x99, "nobody", 2400);
    world->SetCamera(nullptr);
    world->DeleteAllGameObjects();
    if (!worldExisted)
        CGameWorld::Destroy();
}
} // namespace
