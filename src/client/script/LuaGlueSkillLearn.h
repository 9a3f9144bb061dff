#pragma once
// The script functions of the two skill-learning windows (combat and life): the skills the
// trainer offers, six to a page by kind with their prices, the selection and the request to
// learn the selected skill.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
void skillLearn_Init(UILuaObject* frame, int32_t kind);
void skillLearn_SkillTypeRadioButtonCheck(UILuaObject* frame, int32_t kind);
// Fills the page shown with the offered skills of the kind; clears the selection.
void skillLearn_View(UILuaObject* frame, int32_t kind);
void skillLearn_PreviousPage(UILuaObject* frame);
void skillLearn_NextPage(UILuaObject* frame);
void skillLearn_SkillClicked(UILuaObject* frame, UILuaObject* item, int32_t row);
void skillLearn_SkillClickedIndex(UILuaObject* frame, int32_t row);
// Asks the server to teach the selected skill; nothing without a selection.
void skillLearn_ClickedSkilllearn();
int32_t skillLearn_GetSkillLearnType();

// The page shown (from 0), the last page and whether a skill is selected (tests).
int32_t GetSkillLearnPage();
int32_t GetSkillLearnLastPage();
bool HasSkillLearnSelection();
} // namespace LuaGlue
