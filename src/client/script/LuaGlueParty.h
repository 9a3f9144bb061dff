#pragma once
// The script functions of the party windows: the messenger with its nine member rows, the party
// name and invitation windows, the member state window with gauges and buffs, and the loot
// option of the setting window.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
void uiPartysMsn_Init(UILuaObject* frame);
// Fills the messenger from the party record: buttons by leadership, rows by member.
void uiPartysMsn_View(UILuaObject* frame);
void PartyMake();
void PartyInvitation();
// Asks whether to expel the selected member (the answer sends the expulsion).
void PartyExpulsion();
// The leader's setting window, opened or closed.
void PartySetting();
const char* GetPartyName();
void uiPartysMsn_ClickedExile(UILuaObject* frame);
void uiPartysMsn_Disband(UILuaObject* frame);
void uiPartysMsn_PartyMemberSelected(UILuaObject* frame, int32_t row, bool openMenu);
void TogglePartyBattleInfo();
// Checks the typed party name against the word lists and asks for the party.
void PartyNameMake(UILuaObject* edit);
void uiPartyInvitation_PcInvitation(const char* name);
void uiPartyMemberState_Init(UILuaObject* frame);
void uiPartyMemberState_View(UILuaObject* frame);
void uiPartyMemberState_ClickPartyMember(int32_t slot, bool openMenu, UILuaObject* frame);
void uiPartyMemberState_UnCheckClickPartyMember(UILuaObject* frame);
void uiPartySetting_Init(UILuaObject* frame);
void uiPartySetting_View(UILuaObject* frame);
void uiPartySetting_SelectItemDivision(UILuaObject* frame, bool up);
void uiPartySetting_Conclusion();
// The loot option being edited in the setting window (tests).
int32_t PartyWorkingLootOption();
} // namespace LuaGlue
