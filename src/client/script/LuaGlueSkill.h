#pragma once
// Script functions of the skill window: the learned skills of one kind, twelve to a page,
// their drags towards the quick slots, use by double click and cool times.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
void uiSkill_Init(UILuaObject* frame);
void uiSkill_SkillTypeRadioButtonCheck(UILuaObject* frame, int32_t kind);
void SetSkillItem(UILuaObject* frame, int32_t kind);
void SkillDragStart(UILuaObject* item);
void SkillDoubleClick(UILuaObject* frame, UILuaObject* item, int32_t row);
void SetJobSkillCheck(UILuaObject* frame, int32_t kind);
void uiSkill_UpdateSkillItem(UILuaObject* frame);
void uiSkill_PreviousPage(UILuaObject* frame);
void uiSkill_NextPage(UILuaObject* frame);
void uiSkill_UpdateCoolTime(UILuaObject* frame);

// The page shown (from 0), the last page and the kind shown.
int32_t GetSkillWindowPage();
int32_t GetSkillWindowLastPage();
int32_t GetSkillWindowKind();
} // namespace LuaGlue
