#pragma once
// The script functions of the lobby, the character selection and the sub-menu: screens change
// through the login step and a change to the login mode.
class UILuaObject;

namespace LuaGlue
{
void InitMenu(UILuaObject* frame);
void SelectMenu(int menuId);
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
} // namespace LuaGlue
