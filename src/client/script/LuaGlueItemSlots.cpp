#include "client/script/LuaGlueItemSlots.h"

#include "client/script/LuaGlueUtil.h"
#include "client/ui/UIItem.h"
#include "client/ui/core/UIStaticText.h"

#include <string>

UIItem* LuaGlueSlotItem(UIWindow* frame, int32_t slot)
{
    if (!frame || slot < 1)
        return nullptr;
    return LuaGlueFindControl<UIItem>(frame, "UIItem", std::to_string(slot - 1).c_str());
}

void LuaGlueShowMoney(UIWindow* frame, int64_t money, const char* thousandsName, const char* restName)
{
    auto* thousands = LuaGlueFindControl<UIStaticText>(frame, "UIStaticText", thousandsName);
    auto* rest = LuaGlueFindControl<UIStaticText>(frame, "UIStaticText", restName);
    const std::string high = money != 0 ? std::to_string(money / 1000) : "0";
    const std::string low = money != 0 ? std::to_string(money % 1000) : "0";
    if (thousands)
        thousands->SetText(high.c_str());
    if (rest)
        rest->SetText(low.c_str());
}
