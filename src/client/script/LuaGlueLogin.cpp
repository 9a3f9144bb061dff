/*
 * Fills the server list, keeps the chosen server in the game info, and passes a login from the two
 * edit controls to the running application mode. The selected server is shared state:
 * ServerListView, SetSelectServer and GetRegServer set it, while Login and GetServerName read it.
 * Login refuses overlong texts first, then stores the server and account names, and only then
 * raises the mode event, so a refused attempt leaves the stored names unchanged. Most functions
 * return without effect when the game info, UI manager or a control they need is absent.
 */
#include "client/script/LuaGlueLogin.h"

#include "client/app/AppMode.h"
#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/core/UIComboBox.h"
#include "client/ui/core/UIEditControl.h"
#include "client/ui/core/UIIDTable.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIWindow.h"

#include <cstring>
#include <string>

namespace
{
constexpr const char* kLoginGameKey = "SOFTWARE\\Morvath";
// The limit is spelled out in this text but tested against CNetworkMgr::MAX_LOGIN_TEXT_LEN, so a
// change to one needs a change to the other.
constexpr const char* kLoginTooLongText = "The account name and the password hold at most 24 characters.";

UIComboBox* LoginServerCombo(UILuaObject* frame)
{
    return LuaGlueFindControl<UIComboBox>(LuaGlueWindowOf(frame), "UIComboBox", "serverComboBox");
}

// Without an application object or a current mode the event is dropped silently; the caller gets
// no result to test.
void LoginSendModeEvent(int32_t code, intptr_t a, intptr_t b)
{
    CGameApp* app = CGameApp::Get();
    if (app && app->GetMode())
        app->GetMode()->OnEvent(code, a, b);
}
} // namespace

namespace LuaGlue
{
void ServerListView(UILuaObject* frame)
{
    UIComboBox* combo = LoginServerCombo(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!combo || !info)
        return;
    // Held as a std::string so that the comparison in the loop is by content, not by pointer.
    const std::string remembered = info->ReadRegistryString(kLoginGameKey, "AutoServer");
    bool matched = false;
    int index = 0;
    for (const SServerInfo& server : info->GetServers())
    {
        combo->AddItem(server.name.c_str());
        if (server.name == remembered)
        {
            combo->SetCurSel(index);
            info->SelectServer(server.name.c_str());
            matched = true;
        }
        // Counts along with AddItem, so it equals the combo row only if the combo box was empty on
        // entry.
        ++index;
    }
    // Reached when the remembered name is not in the list. Combo box and game info are set
    // together here as well, so the row shown and the server used for login agree.
    if (!matched && combo->GetItemCount() > 0 && !info->GetServers().empty())
    {
        combo->SetCurSel(0);
        info->SelectServer(info->GetServers().front().name.c_str());
    }
}

void SetSelectServer(UILuaObject* frame)
{
    UIComboBox* combo = LoginServerCombo(frame);
    if (!combo || !LuaGlueGameInfo() || combo->GetCurSel() < 0)
        return;
    if (const char* name = combo->GetCurSelText())
        LuaGlueGameInfo()->SelectServer(name);
}

void login_Init(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    LUAGLUE_FIND(UISingleLineEditControl, pPass, window, "UISingleLineEditControl", "pass");
    LUAGLUE_FIND(UISingleLineEditControl, PId, window, "UISingleLineEditControl", "id");
}

void Login(UILuaObject* account, UILuaObject* password)
{
    auto* accountEdit = LuaGlueObjectAs<UIEditControl>(account, "Login", "UIEditControl");
    auto* passwordEdit = LuaGlueObjectAs<UIEditControl>(password, "Login", "UIEditControl");
    CGameInfo* info = LuaGlueGameInfo();
    if (!accountEdit || !passwordEdit || !info)
        return;
    const std::string accountText = accountEdit->GetText();
    const std::string passwordText = passwordEdit->GetText();
    // The login request holds at most 24 bytes of each; a longer one is refused here, before
    // anything is remembered or sent.
    if (accountText.size() > CNetworkMgr::MAX_LOGIN_TEXT_LEN || passwordText.size() > CNetworkMgr::MAX_LOGIN_TEXT_LEN)
    {
        if (UIManager::IsCreated())
            UIManager::Get()->ShowMessageBox(-1, -1, kLoginTooLongText, 0);
        return;
    }
    // With no server selected the stored "AutoServer" stays as it was, while the account name is
    // still written.
    if (const SServerInfo* server = info->GetSelectedServer())
        info->WriteRegistryString("AutoServer", server->name.c_str());
    info->WriteRegistryString("AutoID", accountText.c_str());
    if (UIManager::IsCreated())
        UIManager::Get()->PlaySound(0);
    // The event carries raw pointers into the two local strings. They end with this function, so a
    // handler must use or copy the texts before OnEvent returns.
    LoginSendModeEvent(0, reinterpret_cast<intptr_t>(accountText.c_str()),
                       reinterpret_cast<intptr_t>(passwordText.c_str()));
}

void LoginCancel()
{
    if (!UIManager::IsCreated())
        return;
    UIManager::Get()->PlaySound(0);
    UIManager::Get()->CloseWindow(UIID_LOGIN);
    UIManager::Get()->ShowWindow(UIID_LOGIN_BACKGROUND, true);
}

// The pointer refers to the name inside the server record and is good only while that record
// exists unchanged.
const char* GetServerName()
{
    const SServerInfo* server = LuaGlueGameInfo() ? LuaGlueGameInfo()->GetSelectedServer() : nullptr;
    return server ? server->name.c_str() : nullptr;
}

const char* GetRegId(const char* keyPath, const char* valueName)
{
    return LuaGlueGameInfo() ? LuaGlueGameInfo()->ReadRegistryString(keyPath, valueName) : nullptr;
}

const char* GetRegServer(const char* keyPath, const char* valueName)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return nullptr;
    const char* text = info->ReadRegistryString(keyPath, valueName);
    // The text goes on as read, without a check here that the server list contains it.
    info->SelectServer(text);
    return text;
}
} // namespace LuaGlue
