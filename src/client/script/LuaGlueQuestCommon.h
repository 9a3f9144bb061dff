#pragma once
// What the quest windows share: the quest level colour on a text's font, the group icon of a
// quest, the item records of quest rewards and the reuse of hidden copies of a template button
// in a scroll page.
#include "client/game/ItemData.h"

#include <cstddef>
#include <cstdint>

struct SQuestInfo;
struct SQuestReward;
class UIStaticText;
class UIWindow;

// The money reward's type id; its count is shown as thousands and the rest.
constexpr int32_t kQuestMoneyTypeId = 2100000000;

// The quest's level colour on the text's font. A quest without record (ids from the server)
// is reported once on the debug output and the font keeps its colour.
void LuaGlueQuestColour(int32_t questId, UIStaticText* text);
// The quest group's icon, or "" when the icon table has none.
const char* LuaGlueQuestGroupIcon(const SQuestInfo& quest);
// The record of a reward item: type id, name and image from the item table, the item type
// given, count = the reward's; the durabilities are the item's when asked for. A reward whose
// item the table lacks is reported once and gives the empty record.
SItemData LuaGlueQuestRewardItem(const SQuestReward& reward, int32_t itemType, bool withDurability, bool withOptions);
// The record of an emptied reward slot.
SItemData LuaGlueQuestEmptyReward();
// True when the player may use the item (a world is needed to tell; without one, false).
bool LuaGlueQuestCanUse(int32_t itemTypeId);
// The n-th button (0 the template itself) of the template's class and name among the page's
// children: a hidden copy of an earlier build when there is one, else a new copy made from the
// template's layout element (or its saved form). Copies are never saved with the layout. Null
// when no copy can be made or n reaches the most controls a layout may build (reported once).
UIWindow* LuaGlueQuestTemplateCopy(UIWindow* page, UIWindow* origin, size_t n);
// False, after the assertion report naming the pointer (what) that a look-up left null; each
// name is its own report site with its own ignore-always switch.
bool LuaGlueQuestFound(const void* control, const char* what);
