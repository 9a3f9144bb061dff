#pragma once
// What the script function families share: the window behind a Lua object, control look-ups
// that report the pointer they looked for, class checks of object arguments, range checks of
// the integers a script passes, the positional filler for texts of the data and the cut of a
// text on a character boundary.
#include "client/util/Assert.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

class UILuaObject;
class UIWindow;

// The window of a Lua object argument; null for a null object.
UIWindow* LuaGlueWindowOf(UILuaObject* object);
// The control of the class name and name below the window, when it is a T; else null.
UIWindow* LuaGlueFindWindow(UIWindow* window, const char* className, const char* name);
template <typename T>
T* LuaGlueFindControl(UIWindow* window, const char* className, const char* name)
{
    return dynamic_cast<T*>(LuaGlueFindWindow(window, className, name));
}

// The data value of the selected entry of the window's "ContentTree" tree control; 0 without a
// selection or without the tree (reported).
int LuaGlueSelectedContentValue(UILuaObject* frame);

// Declares `Type* var`, the control found, and reports a missing one by the pointer's name
// (its own site, with its ignore-always switch). The caller returns when var is null.
#define LUAGLUE_FIND(Type, var, window, className, name)                                                               \
    Type* var = LuaGlueFindControl<Type>((window), (className), (name));                                               \
    KASSERT(var)

// The window of an object argument when it is a T. Any other class is reported through the
// script error report ("<function>: <what> is not a <expected>") and gives null.
UIWindow* LuaGlueCheckedWindow(UILuaObject* object, bool isExpectedClass, const char* function, const char* expected);
template <typename T>
T* LuaGlueObjectAs(UILuaObject* object, const char* function, const char* expected)
{
    T* typed = dynamic_cast<T*>(LuaGlueWindowOf(object));
    LuaGlueCheckedWindow(object, typed != nullptr, function, expected);
    return typed;
}

// True when low <= value < end. A value outside is written to the debug output, once per
// function and name for the run, and the caller does nothing with it.
bool LuaGlueInRange(int32_t value, int32_t low, int32_t end, const char* function, const char* name);
// A debug line reported once per key for the run (values from outside reaching a check).
void LuaGlueReportOnce(const std::string& key, const char* text);
// The keys reported once are forgotten (tests).
void LuaGlueResetReports();

// One value for a mark of a data text: a text for "%s", a number for "%d".
struct LuaGlueTextArg
{
    LuaGlueTextArg(const char* value) : text(value ? value : ""), isNumber(false) {}
    LuaGlueTextArg(const std::string& value) : text(value), isNumber(false) {}
    LuaGlueTextArg(int32_t value) : number(value), isNumber(true) {}
    std::string text;
    int32_t number = 0;
    bool isNumber;
};
// The text of the data with its marks filled by position: the n-th "%s" or "%d" takes the
// n-th value when that value is of its kind; "%%" gives "%"; any other mark, a mark of the
// other kind and a mark beyond the values stand as written. At most 1023 bytes, never cut
// inside a character. The text is never a printf format.
std::string LuaGlueFillText(const char* format, std::initializer_list<LuaGlueTextArg> values);

// The text cut to at most maxBytes bytes without splitting a two-byte character; null is "".
std::string LuaGlueCutText(const char* text, size_t maxBytes);

// The text of a system message (by its system-text id); "" when the tables have none.
std::string LuaGlueSystemText(int32_t messageId);

class CGameInfo;
// The game state, or null while there is none (its own accessor asserts then).
CGameInfo* LuaGlueGameInfo();

namespace LuaGlue
{
// The library's shared random pick: the run-time generator's next value below num (0 to
// num - 1). 0 reports and gives 0.
int32_t Random(int32_t num);
} // namespace LuaGlue
