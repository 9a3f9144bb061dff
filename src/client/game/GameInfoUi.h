/*
 * Gives names to the window and event numbers that game state code passes to the interface, and
 * declares the helpers that forward them to the UIManager.
 */
#pragma once
// The interface windows and events the game state's groups address.
#include <cstdint>

namespace gameInfoUi
{
constexpr int32_t WND_CHAT = 6;
constexpr int32_t WND_STATE = 9;
constexpr int32_t WND_INVENTORY = 11;
constexpr int32_t WND_EQUIP = 12;
constexpr int32_t WND_QUEST = 15;
constexpr int32_t WND_WORLDMAP = 24;
constexpr int32_t WND_QUICK_SLOT = 26;
constexpr int32_t WND_QUEST_PROCESS = 30;
constexpr int32_t WND_SKILL = 31;
constexpr int32_t WND_SKILL_CAST_BAR = 32;
constexpr int32_t WND_TRADE = 33;
constexpr int32_t WND_BUFF = 69;
constexpr int32_t WND_DEBUFF = 70;
constexpr int32_t WND_SERVER_IMAGE = 115;
constexpr int32_t WND_SERVER_IMAGE_FULL = 116;

// Event numbers are counted apart from window numbers and overlap with them: 6 is both WND_CHAT
// and EV_REFRESH_LP. Both are int32_t, so Send compiles with its arguments swapped.
constexpr int32_t EV_INVALIDATE = 0;
constexpr int32_t EV_SELECT_REFRESH = 1;
constexpr int32_t EV_REFRESH_HP = 3;
constexpr int32_t EV_REFRESH_MP = 4;
constexpr int32_t EV_REFRESH_LP = 6;
constexpr int32_t EV_REFRESH_JOB = 8;
constexpr int32_t EV_REFRESH_TRADE = 18;
constexpr int32_t EV_UPDATE_COOL_TIME = 23;
constexpr int32_t EV_UPDATE_INVEN_CHECK_USE_ITEM = 36;
constexpr int32_t EV_DELETE_MAP_ICON = 40;
constexpr int32_t EV_CHECK_BROKEN_ITEM = 47;
constexpr int32_t EV_CHECK_QUICKSLOT_CTRL = 51;
constexpr int32_t EV_CHECK_QUICKSLOT_ALT = 52;
constexpr int32_t EV_DELETE_CHECK_QUEST_NPC = 56;
constexpr int32_t EV_ADD_TAG_TEXT = 68;

// Sends the event when the interface manager exists.
void Send(int32_t uiid, int32_t eventId);
// Also false when there is no interface manager, so false does not prove that a window was closed.
bool IsShown(int32_t uiid);
void Open(int32_t uiid);
void Close(int32_t uiid);
void PlayUiSound(int32_t soundId);
} // namespace gameInfoUi
