#pragma once
// What the player-window script functions share: the window behind a script object, typed
// control lookups, and the money split of the item windows.
#include "client/ui/core/UIWindow.h"

#include <cstdint>

class UIItem;

namespace LuaGlueSupport
{
// The window a script object stands for; null for a null object.
inline UIWindow* WindowOf(UILuaObject* object)
{
    return object ? object->GetWindow() : nullptr;
}

// The control of that class and name under the window, when it is a T; else null.
template <typename T>
T* Find(UIWindow* window, const char* className, const char* name)
{
    if (!window)
        return nullptr;
    return dynamic_cast<T*>(window->FindControl(className, name));
}

// The window of the object when it is a T; else null, with a script error line naming what
// the argument should have been.
template <typename T>
T* ObjectAs(UILuaObject* object, const char* what);
void ReportWrongObject(const char* what);

template <typename T>
T* ObjectAs(UILuaObject* object, const char* what)
{
    UIWindow* window = WindowOf(object);
    T* typed = dynamic_cast<T*>(window);
    if (window && !typed)
        ReportWrongObject(what);
    return typed;
}

// The item control of an inventory-like slot: the control named slot - 1.
UIItem* FindSlotItem(UIWindow* frame, int32_t slot);

// Money shown in two texts: thousands and the rest ("0" and "0" for none).
void ShowMoney(UIWindow* frame, int64_t money, const char* thousandsName, const char* restName);
} // namespace LuaGlueSupport
