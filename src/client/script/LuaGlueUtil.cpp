/*
 * Shared helpers for the script functions: window and control lookup, checks that report bad
 * arguments, and text filling and cutting that never splits a two-byte character. Range failures
 * go through LuaGlueReportOnce, whose set of keys lasts for the whole run until
 * LuaGlueResetReports clears it. Lookups return null or an empty value when something is absent,
 * so callers have to test for it.
 */
#include "client/script/LuaGlueUtil.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueFrame.h"
#include "client/tables/TableUtil.h"
#include "client/ui/UITreeControl.h"
#include "client/ui/core/UIWindow.h"
#include "platform/os/CodePage.h"

#include <set>

namespace
{
constexpr size_t kLuaGlueFilledMax = 1023;
// Caps the memory used by the report keys; once it is reached, new keys are neither stored nor
// traced.
constexpr size_t kLuaGlueReportKeysKept = 4096;

std::set<std::string>& LuaGlueUtilReported()
{
    static std::set<std::string> reported;
    return reported;
}

// The length of the longest head of text (of length size) of at most max bytes that ends on a
// character boundary.
size_t LuaGlueUtilBoundary(const char* text, size_t size, size_t max)
{
    size_t at = 0;
    while (at < size)
    {
        // A lead byte takes its following byte with it, but one at the very end of the text counts
        // as a single byte. For two double-byte characters and a max of 3, the result is 2.
        const size_t step = OsIsCp949LeadByte(static_cast<unsigned char>(text[at])) && at + 1 < size ? 2 : 1;
        if (at + step > max)
            break;
        at += step;
    }
    return at;
}

void LuaGlueUtilAppend(std::string& out, const std::string& text)
{
    // The subtraction is unsigned, so out must not already be longer than the maximum;
    // LuaGlueFillText keeps to this by checking the size before each pass.
    const size_t room = kLuaGlueFilledMax - out.size();
    out.append(text, 0, LuaGlueUtilBoundary(text.data(), text.size(), room));
}
} // namespace

UIWindow* LuaGlueWindowOf(UILuaObject* object)
{
    return object ? object->GetWindow() : nullptr;
}

UIWindow* LuaGlueFindWindow(UIWindow* window, const char* className, const char* name)
{
    if (!window || !className || !name)
        return nullptr;
    return window->FindControl(className, name);
}

int LuaGlueSelectedContentValue(UILuaObject* frame)
{
    UITreeControl* pContentTree =
        LuaGlueFindControl<UITreeControl>(LuaGlueWindowOf(frame), "UITreeControl", "ContentTree");
    KASSERT(pContentTree);
    if (!pContentTree)
        return 0;
    void* data = nullptr;
    int value = 0;
    // The tree hands back a pointer and a number; only the number is used here, and it stays 0 if
    // the call does not set it.
    pContentTree->GetSelectedData(data, value);
    return value;
}

// The caller does the class test and passes its outcome. When it passed, the window is returned
// without an alert even if it is null.
UIWindow* LuaGlueCheckedWindow(UILuaObject* object, bool isExpectedClass, const char* function, const char* expected)
{
    UIWindow* window = LuaGlueWindowOf(object);
    if (isExpectedClass)
        return window;
    std::string text = std::string(function ? function : "?") + ": ";
    text += window ? std::string("a ") + window->GetClassName() + " \"" + window->GetName() + "\"" : "no window";
    text += std::string(" is not a ") + (expected ? expected : "?");
    LuaGlue::Alert(text.c_str());
    return nullptr;
}

// The range includes low but not end: with 0 and 5, the value 4 passes and 5 is reported as
// outside 0..4.
bool LuaGlueInRange(int32_t value, int32_t low, int32_t end, const char* function, const char* name)
{
    if (value >= low && value < end)
        return true;
    // The key leaves out the value, so one argument of one function is reported once, however many
    // different bad values follow.
    const std::string key = std::string(function ? function : "?") + " " + (name ? name : "?");
    const std::string text = key + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
                             std::to_string(static_cast<int64_t>(end) - 1);
    LuaGlueReportOnce(key, text.c_str());
    return false;
}

void LuaGlueReportOnce(const std::string& key, const char* text)
{
    std::set<std::string>& reported = LuaGlueUtilReported();
    if (reported.count(key) || reported.size() >= kLuaGlueReportKeysKept)
        return;
    reported.insert(key);
    DebugTrace("%s", text ? text : "");
}

void LuaGlueResetReports()
{
    LuaGlueUtilReported().clear();
}

// Fills %s and %d from the values in order, so "%s: %d" with "Gold" and 5 gives "Gold: 5". The
// result is at most 1023 bytes, cut on a character boundary.
std::string LuaGlueFillText(const char* format, std::initializer_list<LuaGlueTextArg> values)
{
    std::string out;
    if (!format)
        return out;
    size_t used = 0;
    const char* p = format;
    while (*p && out.size() < kLuaGlueFilledMax)
    {
        if (*p != '%')
        {
            const char* start = p;
            while (*p && *p != '%')
                ++p;
            LuaGlueUtilAppend(out, std::string(start, p));
            continue;
        }
        if (p[1] == '%')
        {
            out += '%';
            p += 2;
            continue;
        }
        if (p[1] == 's' || p[1] == 'd')
        {
            const bool wantNumber = p[1] == 'd';
            const LuaGlueTextArg* value = used < values.size() ? values.begin() + used : nullptr;
            // A value is used up even when its type does not match, which keeps later placeholders
            // lined up with their own values. The unmatched placeholder stays in the text as
            // written.
            ++used;
            if (value && value->isNumber == wantNumber)
                LuaGlueUtilAppend(out, wantNumber ? std::to_string(value->number) : value->text);
            else
                LuaGlueUtilAppend(out, std::string(p, 2));
            p += 2;
            continue;
        }
        // Any other percent sign, including one at the end of the format, is copied as plain text.
        out += '%';
        ++p;
    }
    return out;
}

std::string LuaGlueCutText(const char* text, size_t maxBytes)
{
    if (!text)
        return std::string();
    const std::string whole(text);
    return whole.substr(0, LuaGlueUtilBoundary(whole.data(), whole.size(), maxBytes));
}

std::string LuaGlueSystemText(int32_t messageId)
{
    const CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return std::string();
    // A negative string id, a null string or absent game info all give an empty text.
    const int32_t stringId = info->GetSystemTextStringId(messageId);
    const char* text = stringId >= 0 ? info->GetString(stringId) : nullptr;
    return text ? text : "";
}

CGameInfo* LuaGlueGameInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

int32_t LuaGlue::Random(int32_t num)
{
    // One generator and one pick for the library and the tables (the sound table's choices).
    return RandomBelow(num);
}
