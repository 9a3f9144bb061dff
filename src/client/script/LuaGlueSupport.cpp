/*
 * Builds the error line for script objects of a wrong class, finds numbered slot controls and
 * splits money over two texts.
 */
#include "client/script/LuaGlueSupport.h"

#include "client/script/ScriptFunctions.h"
#include "client/ui/UIItem.h"
#include "client/ui/core/UIStaticText.h"

#include <string>

namespace LuaGlueSupport
{
void ReportWrongObject(const char* what)
{
    const std::string line = std::string("a script object of the wrong class where ") + what + " is expected";
    ScriptAlert(line.c_str());
}

UIItem* FindSlotItem(UIWindow* frame, int32_t slot)
{
    // Slots count from 1, control names from "0": slot 1 finds "0", and slot 0 gives null.
    if (!frame || slot < 1)
        return nullptr;
    return Find<UIItem>(frame, "UIItem", std::to_string(slot - 1).c_str());
}

void ShowMoney(UIWindow* frame, int64_t money, const char* thousandsName, const char* restName)
{
    auto* thousands = Find<UIStaticText>(frame, "UIStaticText", thousandsName);
    auto* rest = Find<UIStaticText>(frame, "UIStaticText", restName);
    // 1234567 is shown as "1234" and "567", 45 as "0" and "45".
    const std::string high = money != 0 ? std::to_string(money / 1000) : "0";
    const std::string low = money != 0 ? std::to_string(money % 1000) : "0";
    if (thousands)
        thousands->SetText(high.c_str());
    if (rest)
        rest->SetText(low.c_str());
}
} // namespace LuaGlueSupport
