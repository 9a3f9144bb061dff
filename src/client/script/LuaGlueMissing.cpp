/*
 * Reports a failed look-up through ReportAssertion and calls AssertionBreak when that returns
 * true, keeping one ignore flag per expression text for the whole run.
 */
#include "client/script/LuaGlueMissing.h"

#include "client/util/Assert.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>

void LuaGlueReportMissing(const char* expression, int32_t line, const char* file)
{
    // Main thread only, as every script function.
    static std::map<std::string, std::unique_ptr<std::atomic<bool>>> ignoreAlways;
    std::unique_ptr<std::atomic<bool>>& flag = ignoreAlways[expression ? expression : ""];
    // A new key starts with a null pointer, so its first report makes the flag.
    if (!flag)
        flag = std::make_unique<std::atomic<bool>>(false);
    if (!flag->load(std::memory_order_relaxed) && ReportAssertion(expression, line, file, flag.get()))
        AssertionBreak();
}
