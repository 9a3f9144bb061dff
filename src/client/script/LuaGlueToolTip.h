#pragma once
// The tooltip window's builder: lays the window out from the game state's tooltip request, a
// text or the sections of an item or a skill stacked from top to bottom, and sizes the window
// to its content.
#include <cstdint>

class UILuaObject;
class UIWindow;
struct SItemData;

namespace LuaGlue
{
void InitToolTip(UILuaObject* frame);

// The item sections of one record; the content width is written, the content height added to
// the running height.
void BuildItemTooltip(UIWindow* frame, const SItemData& item, int& width, int& runningHeight);
// The text of a learned skill, alone.
void BuildSkillTooltip(UIWindow* frame, const SItemData& item, int& width, int& runningHeight);
// One line in its section: x 0 starts a new row below the section's height, any other x joins
// the current row.
void PlaceTooltipLine(UIWindow* control, int& rowTop, int& sectionHeight);
} // namespace LuaGlue
