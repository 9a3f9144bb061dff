/*
 * Holds a layout number to its bounds and tells whether it already fit; a set kept for the whole
 * run lets each attribute name be logged only once.
 */
#include "client/ui/core/UIWidgetLimits.h"

#include "platform/os/Log.h"

#include <set>
#include <string>

bool UIClampLayoutValue(int32_t& value, int32_t lo, int32_t hi, const char* attribute)
{
    if (value >= lo && value <= hi)
        return true;
    static std::set<std::string> reported;
    const std::string name = attribute ? attribute : "?";
    if (reported.insert(name).second)
        OsLog(OsLogLevel::Warning, "layout: \"%s\" %d outside %d..%d, held to the range", name.c_str(), value, lo, hi);
    value = value < lo ? lo : hi;
    return false;
}
