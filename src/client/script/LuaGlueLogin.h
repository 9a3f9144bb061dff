#pragma once
// The script functions of the server-selection window (window 45) and the login window.
class UILuaObject;

namespace LuaGlue
{
// Fills "serverComboBox" with the server list; the server named by "AutoServer" (else the
// first) becomes current and selected.
void ServerListView(UILuaObject* frame);
// Selects the server named by the combo box's current item.
void SetSelectServer(UILuaObject* frame);
// Looks up the "pass" and "id" edit controls, reporting each one missing.
void login_Init(UILuaObject* frame);
// Remembers the server and the account ("AutoServer", "AutoID") and hands account and password
// to the running mode, which connects and sends the login request.
void Login(UILuaObject* account, UILuaObject* password);
// Closes the login window and shows the server selection again.
void LoginCancel();
// The selected server's name; nil when none is selected.
const char* GetServerName();
// A registry text of the key path and value name.
const char* GetRegId(const char* keyPath, const char* valueName);
// The same read; the server of that name becomes the selected one.
const char* GetRegServer(const char* keyPath, const char* valueName);
} // namespace LuaGlue
