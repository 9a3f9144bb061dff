// The login window of the running program, with the sample interface data beside it: Latin and Korean
// typed into its account field as SDL events take the program's own path (message pump,
// hidden edit window, interface manager, focused edit control).
#include "client/app/AppMode.h"
#include "client/app/GameApp.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Time.h"
#include "platform/os/Window.h"
#include "support/SdlInput.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <filesystem>
#include <string>

namespace
{
DWORD g_loginTypingNow = 0;
DWORD LoginTypingClock()
{
    return g_loginTypingNow;
}

int g_loginTypingFrame = 0;
std::string g_loginTypedAccount;
std::string g_loginTypedPassword;
bool g_loginTypingFound = false;

UISingleLineEditControl* LoginTypingField(const char* name)
{
    UIWindow* login = UIManager::Get()->GetWindow(UIID_LOGIN);
    return login ? dynamic_cast<UISingleLineEditControl*>(login->FindControl("UISingleLineEditControl", name))
                 : nullptr;
}

void LoginTypingFrames(CAppMode*)
{
    CGameApp* app = CGameApp::Get();
    HWND window = app->GetWindow().GetHWnd();
    g_loginTypingNow += 50;
    ++g_loginTypingFrame;
    if (g_loginTypingFrame == 3)
    {
        UISingleLineEditControl* account = LoginTypingField("id");
        g_loginTypingFound = account != nullptr;
        if (!account)
        {
            app->Close();
            return;
        }
        account->AcquireFocus(); // as a click on the field does
        SdlTypeLetters(window, "Kim");
        SdlPushKey(window, SDL_SCANCODE_LANG1, SDLK_UNKNOWN); // the Hangul key: Korean
        SdlTypeLetters(window, "gksrmf");
        // Tab in the same frame ends the syllable and moves on to the password: what was typed
        // stays with the account field.
        SdlPushKey(window, SDL_SCANCODE_TAB, SDLK_TAB);
        SdlPushKey(window, SDL_SCANCODE_LANG1, SDLK_UNKNOWN); // back to English
        SdlTypeLetters(window, "pw");
    }
    if (g_loginTypingFrame == 6)
    {
        if (UISingleLineEditControl* account = LoginTypingField("id"))
            g_loginTypedAccount = account->GetText();
        if (UISingleLineEditControl* password = LoginTypingField("pass"))
            g_loginTypedPassword = password->GetShownText() + "|" + password->GetText();
        app->Close();
    }
    if (g_loginTypingFrame >= 100)
        app->Quit();
}
} // namespace

TEST(LoginTyping, TheAccountFieldTakesLatinAndKoreanTypedText)
{
    g_loginTypingNow = 1000;
    g_loginTypingFrame = 0;
    OsSetTimeSource(LoginTypingClock);
    CAppMode::SetFrameHook(LoginTypingFrames);

    TempDir dir;
    const std::filesystem::path cwd = std::filesystem::current_path();
    // Only the interface's sample archives: the layouts and their scripts.
    const std::filesystem::path sample = std::filesystem::path(KESTRAVA_BINARY_DIR) / "src" / "data" / "ref";
    std::filesystem::create_directories(dir.Path() / "data" / "ref");
    for (const char* archive : {"ui.ref", "uiscript.ref"})
        std::filesystem::create_symlink(sample / archive, dir.Path() / "data" / "ref" / archive);
    OsSetModuleFileName((dir.Path() / "kestrava").string());
    {
        CGameApp app;
        ASSERT_TRUE(app.Create(nullptr, SW_SHOWDEFAULT, u"-x"));
        EXPECT_EQ(app.Run(), 0);
    }
    CAppMode::SetFrameHook(nullptr);
    OsSetTimeSource(nullptr);
    OsSetModuleFileName("");
    std::filesystem::current_path(cwd);

    ASSERT_TRUE(g_loginTypingFound) << "the sample login layout has its account field";
    EXPECT_EQ(g_loginTypedAccount, "Kim\xC7\xD1\xB1\xDB");
    EXPECT_EQ(g_loginTypedPassword, "**|pw");
}
