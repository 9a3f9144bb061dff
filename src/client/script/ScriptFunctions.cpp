#include "client/script/ScriptFunctions.h"

#include "client/script/LuaGlueTable.h"
#include "client/ui/core/LuaFunctionBinding.h"
#include "client/ui/core/UIEditControl.h"
#include "client/ui/core/UIHiddenEdit.h"
#include "client/ui/core/UIIDTable.h"
#include "client/ui/core/UIManager.h"
#include "platform/os/Time.h"

namespace LuaGlue
{
uint32_t TimeGetTime()
{
    return static_cast<uint32_t>(timeGetTime());
}

void SetEditorAttribute(bool noBlank, bool korean, bool numbersOnly, bool lettersDigitsOnly, bool english)
{
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (!hidden)
        return;
    hidden->SetInputAttributes(noBlank, korean, numbersOnly, lettersDigitsOnly && hidden->GetLanguageKind() == 1,
                               english);
    if (!UIManager::IsCreated())
        return;
    if (auto* edit = dynamic_cast<UIEditControl*>(UIManager::Get()->GetFocusEdit()))
        hidden->SetInputLimit(edit->GetMaxText());
}
} // namespace LuaGlue

void RegisterScriptFunctions(lua_State* state)
{
    if (!state)
        return;
    RegisterLuaGlueTable(state);
    size_t count = 0;
    const SUIIDName* table = GetUIIDTable(count);
    for (size_t i = 0; i < count; ++i)
        LuaBinder::SetGlobalInt(state, table[i].name, table[i].id);
}
