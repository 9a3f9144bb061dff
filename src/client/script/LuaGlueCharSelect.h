#pragma once
// The script functions of the lobby, the character selection and the sub-menu: screens change
// through the login step and a change to the login mode.
class UILuaObject;

namespace LuaGlue
{
void InitMenu(UILuaObject* frame);
void SelectMenu(int menuId);
// Makes the sub-menu's items from the menu table, then hides them and the menu.
void InitSubmenu(UILuaObject* frame);
void CharacterSelset();
void lobbyExit();
const char* GetCharacterRegName();
// Starts the game with the selected character; without a character or a selection only the
// sound plays.
void StartGame();
void CharacterDel();
void CharacterMakeSelset();
void ClickedLogin();
// Takes the new character's name and opens the next creation page.
void CharacterNameMake(const char* name);
void CharacterNameCancel();
void InitCharSelectPage(UILuaObject* frame);
// Starts the selection screen on the page of the remembered character (a character the server
// just reported as added, else "AutoPlayer"), six characters a page.
void CharacterSelectInit(UILuaObject* frame);
// Selects the character shown in the slot: its scene, the slot's button and its tribe's music.
void MyCharacterSelect(UILuaObject* frame, int slot);
void uiCharSelect_PreviousPage(UILuaObject* frame);
void uiCharSelect_NextPage(UILuaObject* frame);
} // namespace LuaGlue
