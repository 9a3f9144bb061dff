#pragma once
// The script functions of the character-creation pages and the naming rule of a new
// character's first name.
class UILuaObject;

namespace LuaGlue
{
// Starts the creation page: the radio buttons, the class description, the record reset when
// the page shows the model, the part and family-name lists.
void CharCustomInit(UILuaObject* frame);
// Tribe and gender (a negative value keeps the current one) while the page shows the model;
// then the family-name list of the tribe and the part lists.
void CharTribeGender(UILuaObject* frame, int gender, int tribe);
void CharCustomChangeLifeJob(UILuaObject* frame, int lifeJob);
void CharCustomCancel();
// Checks the first name and sends the creation request with the creation record.
void CharCustomMake(UILuaObject* frame, const char* name);
void uiCharCustom_HairStyleSelected(UILuaObject* frame);
void uiCharCustom_HairColorTypeSelected(UILuaObject* frame);
void uiCharCustom_EarTypeSelected(UILuaObject* frame);
void uiCharCustom_SkinColorTypeSelected(UILuaObject* frame);
void uiCharCustom_EyeColorTypeSelected(UILuaObject* frame);
void uiCharCustom_EyeBrowColorTypeSelected(UILuaObject* frame);
void uiCharCustom_UnderWearStyleSelected(UILuaObject* frame);
// True when the name may be used (always, unless the input language is Korean); a refusal is
// shown in a message box.
bool CheckKoreaNamingRule(const char* name, int minimumBytes);
int PartDataSize(int partKind);
const char* GetPartImageName(UILuaObject* frame, int a, int b);
void PageMake();
} // namespace LuaGlue
