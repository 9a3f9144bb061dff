// The server list and login functions: the combo box filled from the list and "AutoServer",
// the selection, the remembered values under the game's own key whatever a script read, and
// the texts handed to the login mode.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/ui/core/UIComboBox.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "platform/os/Registry.h"

namespace
{
// Drives the server list and login script functions on a frame with a combo box and two edit
// controls, and checks the selection, the registry values and the UI calls. SetUp fills the game
// info with four servers; ServerListView copies them into the combo box and picks the remembered
// one, SetSelectServer takes the combo's current item, and Login stores the server's name and the
// account. The tests share the registry with the code under test, so what one step stores is still
// there for the next.
const char* const kLuaGlueLoginLayout =
    "<UIXmlFrame name='severselect' x='0' y='0' width='400' height='300'>"
    "<Object class='UIComboBox' name='serverComboBox' x='10' y='10' width='150' height='20'><UIComboBox/></Object>"
    "<Object class='UISingleLineEditControl' name='id' x='10' y='40' width='150' height='20'>"
    "<UIEditControl maxtext='64'/><UISingleLineEditControl/></Object>"
    "<Object class='UISingleLineEditControl' name='pass' x='10' y='70' width='150' height='20'>"
    "<UIEditControl maxtext='64'/><UISingleLineEditControl usemaskchar='1' maskchar='*'/></Object>"
    "</UIXmlFrame>";

class LuaGlueLoginTest : public LuaGlueTest
{
protected:
    std::string Layout() const override { return kLuaGlueLoginLayout; }

    void SetUp() override
    {
        LuaGlueTest::SetUp();
        // Beta is in the list twice, at index 1 and 3, so that a lookup by name has to settle
        // which of the two it gives.
        for (const char* name : {"Alpha", "Beta", "Gamma", "Beta"})
            m_info->AddServer(SServerInfo{"", name, "127.0.0.1", 1000});
    }
    UIComboBox* Combo() { return dynamic_cast<UIComboBox*>(frame->FindControl("UIComboBox", "serverComboBox")); }
    UISingleLineEditControl* Edit(const char* name)
    {
        return dynamic_cast<UISingleLineEditControl*>(frame->FindControl("UISingleLineEditControl", name));
    }
    // Writes the value directly through the Windows API, as if it had been left by an earlier run.
    // The function returns void because a failing ASSERT leaves it with a plain return; such a
    // failure ends Store but not the test that called it.
    static void Store(const char* key, const char* name, const char* text)
    {
        HKEY handle = nullptr;
        DWORD disposition = 0;
        ASSERT_EQ(
            RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, &disposition),
            ERROR_SUCCESS);
        // The size of a REG_SZ value counts the closing zero, hence the + 1.
        RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       static_cast<DWORD>(std::strlen(text) + 1));
        RegCloseKey(handle);
    }
    std::string Stored(const char* key, const char* name) { return m_info->ReadRegistryString(key, name); }
    const SServerInfo* Selected() const { return m_info->GetSelectedServer(); }
    // Which entry of the list is selected: its index, -1 for none.
    int SelectedIndex() const
    {
        int i = 0;
        for (const SServerInfo& s : m_info->GetServers())
        {
            // Compares addresses, not names, since both Beta entries have the same name and must
            // be told apart.
            if (&s == Selected())
                return i;
            ++i;
        }
        return -1;
    }
};

TEST_F(LuaGlueLoginTest, TheServerListRemembersTheLastServer)
{
    struct Case
    {
        const char* remembered;
        int current;
        int selected;
    };
    // Nothing remembered or an unknown name: the first; a name twice: the later one.
    const Case cases[] = {{nullptr, 0, 0}, {"Gamma", 2, 2}, {"Beta", 3, 3}, {"gamma", 0, 0}, {"Nowhere", 0, 0}};
    for (const Case& c : cases)
    {
        if (c.remembered)
            Store("SOFTWARE\\Morvath", "AutoServer", c.remembered);
        // A fresh frame for each pass, so the count of 4 is the work of a single ServerListView.
        LoadFrame(kLuaGlueLoginLayout);
        EXPECT_TRUE(Run("ServerListView(Frame)").empty());
        EXPECT_EQ(Combo()->GetItemCount(), 4) << (c.remembered ? c.remembered : "-");
        EXPECT_EQ(Combo()->GetCurSel(), c.current) << (c.remembered ? c.remembered : "-");
        EXPECT_EQ(SelectedIndex(), c.selected) << (c.remembered ? c.remembered : "-");
    }
    // An empty list selects nothing; a frame without the combo box is left alone quietly.
    m_info->ClearServerList();
    LoadFrame(kLuaGlueLoginLayout);
    Run("ServerListView(Frame)");
    EXPECT_EQ(Combo()->GetCurSel(), -1);
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(String("GetServerName()"), "<nil>");
    // Both functions run on a frame that lacks the combo box; neither may report it.
    LoadFrame("");
    Run("ServerListView(Frame); SetSelectServer(Frame)");
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueLoginTest, AChoiceSelectsItsServerAndRegistryReadsCanSelect)
{
    EXPECT_EQ(String("GetServerName()"), "<nil>");
    Run("SetSelectServer(Frame)"); // no current item
    EXPECT_EQ(Selected(), nullptr);
    Run("ServerListView(Frame)");
    Combo()->SetCurSel(2);
    Run("SetSelectServer(Frame)");
    EXPECT_EQ(String("GetServerName()"), "Gamma");

    Store("SOFTWARE\\Other", "Pick", "Alpha");
    Store("SOFTWARE\\Other", "Odd", "Nowhere");
    // The backslash is escaped twice, once for C++ and once for Lua, so the script passes the key
    // with a single one. GetRegServer gives the text it read in any case, but moves the selection
    // only when a server has that name: Nowhere leaves Gamma selected, Alpha replaces it.
    EXPECT_EQ(String("GetRegServer('SOFTWARE\\\\Other', 'Odd')"), "Nowhere");
    EXPECT_EQ(String("GetServerName()"), "Gamma");
    EXPECT_EQ(String("GetRegServer('SOFTWARE\\\\Other', 'Pick')"), "Alpha");
    EXPECT_EQ(String("GetServerName()"), "Alpha");
    // GetRegId reads the same value as GetRegServer but as plain text.
    EXPECT_EQ(String("GetRegId('SOFTWARE\\\\Other', 'Pick')"), "Alpha");
    // Absent keys and values, nil and huge arguments read as empty texts.
    for (const char* call :
         {"GetRegId('SOFTWARE\\\\Missing', 'x')", "GetRegId(nil, nil)", "GetRegId('SOFTWARE\\\\Other')",
          "GetRegServer(string.rep('k', 5000), string.rep('v', 5000))"})
        EXPECT_EQ(String(call), "") << call;
}

TEST_F(LuaGlueLoginTest, LoginRemembersUnderTheGameKeyWhateverWasReadBefore)
{
    Run("ServerListView(Frame)");
    Combo()->SetCurSel(1);
    Run("SetSelectServer(Frame)");
    Edit("id")->SetText("player1");
    Edit("pass")->SetText("secret");
    // A script reading another key does not move where the game's values go.
    Store("SOFTWARE\\Other", "Pick", "x");
    Run("GetRegId('SOFTWARE\\\\Other', 'Pick')");
    // BindObject gives the controls names in the script, since Login takes the edit controls
    // themselves and not their texts.
    BindObject("Id", Edit("id"));
    BindObject("Pass", Edit("pass"));
    EXPECT_TRUE(Run("Login(Id, Pass)").empty());
    EXPECT_EQ(Stored("SOFTWARE\\Morvath", "AutoServer"), "Beta");
    EXPECT_EQ(Stored("SOFTWARE\\Morvath", "AutoID"), "player1");
    // The key read last must not become the target of the writes.
    EXPECT_EQ(Stored("SOFTWARE\\Other", "AutoID"), "");
    EXPECT_TRUE(UiCalled("PlaySound", 0));
    // Without a mode nothing is sent; the password is nowhere in the registry.
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_EQ(Stored("SOFTWARE\\Morvath", "AutoPassword"), "");
}

TEST_F(LuaGlueLoginTest, TextsOverTheLoginFieldsAreRefusedBeforeAnything)
{
    BindObject("Id", Edit("id"));
    BindObject("Pass", Edit("pass"));
    // The longest accepted text has 24 characters and 25 is one too many. The edit controls of
    // this layout allow 64, so the limit has to come from Login itself.
    const std::string ok(24, 'a');
    const std::string over(25, 'a');
    struct Case
    {
        std::string account;
        std::string password;
        bool accepted;
    };
    // The third case has a valid account and a password that is too long: both must be checked
    // before the account is written, or AutoID would become "a". The last case shows that empty
    // texts are accepted and overwrite the old value.
    const Case cases[] = {{ok, ok, true}, {over, "p", false}, {"a", over, false}, {"", "", true}};
    for (const Case& c : cases)
    {
        // A known value before each pass makes a refused login visible, as it must still be there
        // afterwards.
        m_info->WriteRegistryString("AutoID", "before");
        // Without this a message box from the pass before would count for an accepted login.
        UIManager::Get()->ClearCalls();
        Edit("id")->SetText(c.account.c_str());
        Edit("pass")->SetText(c.password.c_str());
        Run("Login(Id, Pass)");
        EXPECT_EQ(Stored("SOFTWARE\\Morvath", "AutoID"), c.accepted ? c.account : "before") << c.account.size();
        EXPECT_EQ(UiCalled("ShowMessageBox", -1), !c.accepted) << c.account.size() << " " << c.password.size();
    }
}

TEST_F(LuaGlueLoginTest, MissingAndWrongControlsAreReportedAndDoNothing)
{
    // With both controls in place login_Init is silent, so the two reports below come from the
    // missing controls alone.
    EXPECT_TRUE(Run("login_Init(Frame)").empty());
    EXPECT_TRUE(TakeReports().empty());
    LoadFrame("");
    Run("login_Init(Frame)");
    // The comparison includes the order: the password control is looked up first, and its absence
    // does not stop the lookup of the other.
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"pPass", "PId"}));
    // The frame is no edit control: a script error line, nothing remembered.
    m_info->WriteRegistryString("AutoID", "before");
    // The frame is a valid UI object of the wrong class. The error line names the class that was
    // passed, and the call must end before anything is written.
    const std::vector<std::string> errors = Run("Login(Frame, Frame)");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Login: a UIXmlFrame"), std::string::npos) << errors[0];
    EXPECT_EQ(Stored("SOFTWARE\\Morvath", "AutoID"), "before");
}

TEST_F(LuaGlueLoginTest, CancelGoesBackToTheServerSelection)
{
    Run("LoginCancel()");
    EXPECT_TRUE(UiCalled("PlaySound", 0));
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_LOGIN));
    EXPECT_TRUE(UiCalled("ShowWindow", UIID_LOGIN_BACKGROUND));
}
} // namespace
