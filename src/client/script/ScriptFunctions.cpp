#include "client/script/ScriptFunctions.h"

#include "client/ui/core/UIEditControl.h"
#include "client/ui/core/LuaFunctionBinding.h"
#include "client/ui/core/UIHiddenEdit.h"
#include "client/ui/core/UIIDTable.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "platform/os/Time.h"

namespace
{
uint32_t ScriptTimeGetTime()
{
    return static_cast<uint32_t>(timeGetTime());
}

// The input attributes of the hidden edit window; then its limit becomes the focused edit
// control's own maximum length.
void ScriptSetEditorAttribute(bool noBlank, bool korean, bool numbersOnly, bool lettersDigitsOnly, bool english)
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
} // namespace

void ScriptAlert(const char* text)
{
    const char* line = text ? text : "";
    DebugTrace("lua_error:%s\n", line);
    KASSERT_TEXT(false, line);
}

void ScriptLogConsole(const char* text)
{
    if (text)
        PrintConsole("%s", text);
}

void RegisterScriptFunctions(lua_State* state)
{
    if (!state)
        return;
    LuaBinder::RegisterFunction(state, "_ALERT", &ScriptAlert);
    LuaBinder::RegisterFunction(state, "LogConsole", &ScriptLogConsole);
    LuaBinder::RegisterFunction(state, "TimeGetTime", &ScriptTimeGetTime);
    LuaBinder::RegisterFunction(state, "SetEditorAttribute", &ScriptSetEditorAttribute);
    size_t count = 0;
    const SUIIDName* table = GetUIIDTable(count);
    for (size_t i = 0; i < count; ++i)
        LuaBinder::SetGlobalInt(state, table[i].name, table[i].id);
}
