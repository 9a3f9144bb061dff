// The lobby and character-selection functions: screen changes through the login step and a
// change to the login mode, starting the game only with a selected character, deletion asked,
// and the new character's name leading to the next creation page.
#include "LuaGlueTestHarness.h"

#include "client/app/AppMode.h"
#include "client/game/CharacterInfo.h"
#include "client/game/GameInfo.h"

#include <cstring>
#include <memory>

namespace
{
// The login mode's side of the events: recorded as "code:a".
class LuaGlueCharSelectMode : public CAppMode
{
public:
    // The third argument is dropped, so the recorded strings show only the code and the first
    // value. StartGame() with character 2 selected leaves "1:2".
    int32_t OnEvent(int32_t code, intptr_t a, intptr_t) override
    {
        events.push_back(std::to_string(code) + ":" + std::to_string(a));
        return 0;
    }
    std::vector<std::string> events;
};

class LuaGlueCharSelectTest : public LuaGlueTest
{
protected:
    std::unique_ptr<LuaGlueCharSelectMode> m_mode;

    // The harness comes up first because the app and the UI manager are used right after it. The
    // app is given a plain pointer and the fixture keeps ownership. The calls recorded so far are
    // cleared, so a test sees only its own.
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        m_mode = std::make_unique<LuaGlueCharSelectMode>();
        app.SetMode(m_mode.get());
        UIManager::Get()->ClearCalls();
    }
    void TearDown() override
    {
        // The app must let go of the mode before the mode is destroyed, or it would keep a
        // dangling pointer through the harness's own teardown.
        app.SetMode(nullptr);
        m_mode.reset();
        LuaGlueTest::TearDown();
    }
    // Appends records named "char0", "char1" and so on. The name is copied without its terminator,
    // which the zero-filled record supplies. Nothing is cleared here, so a caller that wants an
    // exact count empties the list first.
    void AddCharacters(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            uint8_t record[SCharacterInfo::SIZE] = {};
            const std::string name = "char" + std::to_string(i);
            std::memcpy(record + SCharacterInfo::NAME_OFFSET, name.data(), name.size());
            m_info->AddCharacter(record);
        }
    }
};

TEST_F(LuaGlueCharSelectTest, ScreensChangeThroughTheLoginStep)
{
    struct Case
    {
        const char* call;
        int32_t step;
        // Windows that must be among the closed ones. Further closings would not fail the test.
        std::vector<int32_t> closed;
    };
    const Case cases[] = {
        {"CharacterSelset()", LOGIN_STEP_CHARACTER_SELECT, {UIID_LOBBY}},
        {"lobbyExit()", LOGIN_STEP_LOGIN, {UIID_LOBBY}},
        {"CharacterMakeSelset()", LOGIN_STEP_CHARACTER_CREATE, {UIID_CHARACTER_SELECT, UIID_GAME_START_BUTTON}},
        {"ClickedLogin()", LOGIN_STEP_LOGIN, {UIID_CHARACTER_SELECT, UIID_GAME_START_BUTTON}},
        {"CharacterNameCancel()", LOGIN_STEP_CHARACTER_SELECT, {48}},
    };
    for (const Case& c : cases)
    {
        UIManager::Get()->ClearCalls();
        // Set again for each row because CharacterMakeSelset() resets the selection to -1. After
        // the loop the value is therefore what the last row, CharacterNameCancel(), left behind.
        m_info->SetSelectedCharacterIndex(2);
        EXPECT_TRUE(Run(c.call).empty()) << c.call;
        EXPECT_EQ(m_info->GetLoginStep(), c.step) << c.call;
        EXPECT_TRUE(app.IsModeChangeQueued()) << c.call;
        for (int32_t uiid : c.closed)
            EXPECT_TRUE(UiCalled("CloseWindow", uiid)) << c.call << " " << uiid;
        // The queued change is run to its end, so that the next row's IsModeChangeQueued() can
        // only be true through its own call.
        while (app.IsModeChangeQueued())
            app.UpdateModeChange(1.0f);
    }
    EXPECT_EQ(m_info->GetSelectedCharacterIndex(), 2);
    // Leaving for character creation drops the selection: 2 becomes -1.
    Run("CharacterMakeSelset()");
    EXPECT_EQ(m_info->GetSelectedCharacterIndex(), -1);
    while (app.IsModeChangeQueued())
        app.UpdateModeChange(1.0f);
}

TEST_F(LuaGlueCharSelectTest, TheGameStartsOnlyWithASelectedCharacter)
{
    struct Case
    {
        int characters;
        int32_t selected;
        std::vector<std::string> events;
    };
    // With three characters the valid indexes are 0 to 2. The refused rows are index 0 in an empty
    // list, -1 for no selection, 3 as one past the end, and the largest 32-bit value.
    const Case cases[] = {
        {0, 0, {}}, {3, -1, {}}, {3, 3, {}}, {3, 2147483647, {}}, {3, 0, {"1:0"}}, {3, 2, {"1:2"}},
    };
    for (const Case& c : cases)
    {
        m_info->ClearCharacterList();
        AddCharacters(c.characters);
        m_info->SetSelectedCharacterIndex(c.selected);
        m_mode->events.clear();
        UIManager::Get()->ClearCalls();
        Run("StartGame()");
        // The click sound is expected in the refused rows too, so it does not depend on the
        // selection.
        EXPECT_TRUE(UiCalled("PlaySound", 0));
        EXPECT_EQ(m_mode->events, c.events) << c.characters << " " << c.selected;
        // The selection window closes exactly when the start event was sent. On a refusal it has
        // to stay open.
        EXPECT_EQ(UiCalled("CloseWindow", UIID_CHARACTER_SELECT), !c.events.empty());
    }
}

TEST_F(LuaGlueCharSelectTest, DeletionIsAskedAndNamesLeadToTheNextPage)
{
    Run("CharacterDel()");
    EXPECT_TRUE(UiCalled("PlaySound", 0));
    EXPECT_TRUE(UiCalled("ShowMessageBox", -1, -1));
    // Only the question is shown at this point: no packet goes out before an answer.
    EXPECT_TRUE(TakePackets().empty());

    // From the name entry to the part selection, or back to the last page when it came from
    // there; a nil name changes nothing.
    m_info->SetCharacterMakePage(4);
    Run("CharacterNameMake('Newbie')");
    EXPECT_EQ(m_info->GetCharacterCreation().name, "Newbie");
    // The page was set to 4 beforehand, so 0 shows that the accepted name reset it.
    EXPECT_EQ(m_info->GetCharacterMakePage(), 0);
    EXPECT_TRUE(UiCalled("CloseWindow", 48));
    EXPECT_TRUE(UiCalled("OpenWindow", 49));
    UIManager::Get()->ClearCalls();
    // With the flag at 1 the name leads to window 50 instead of 49. The call uses the flag up, as
    // the check for 0 below shows.
    m_info->SetCharacterMakeFlag(1);
    // Lua reads \199\209 as the decimal bytes 0xC7 and 0xD1, so a two-byte character must arrive
    // in the name unchanged.
    Run("CharacterNameMake('\\199\\209')");
    EXPECT_EQ(m_info->GetCharacterCreation().name, "\xC7\xD1");
    EXPECT_TRUE(UiCalled("OpenWindow", 50));
    EXPECT_EQ(m_info->GetCharacterMakeFlag(), 0);
    UIManager::Get()->ClearCalls();
    Run("CharacterNameMake(nil)");
    EXPECT_EQ(m_info->GetCharacterCreation().name, "\xC7\xD1");
    // With nil not even a sound or a window call is made, and the earlier name stays.
    EXPECT_TRUE(UIManager::Get()->GetCalls().empty());
}

TEST_F(LuaGlueCharSelectTest, TheRememberedCharacterIsTheRegistrysOwn)
{
    EXPECT_EQ(String("GetCharacterRegName()"), "");
    m_info->WriteRegistryString("AutoPlayer", "char1");
    // The second read follows the newly written value, so the first answer was not kept.
    EXPECT_EQ(String("GetCharacterRegName()"), "char1");
    // Menus that do nothing take anything.
    EXPECT_TRUE(Run("InitMenu(Frame); SelectMenu(-1); InitCharSelectPage(Frame)").empty());
}
} // namespace
