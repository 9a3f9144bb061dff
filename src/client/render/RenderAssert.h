/*
 * Raises an assertion report from a place that has already found a check failed. Each macro asks
 * its site's switch first, then passes that switch's address to the report function with the text,
 * line and file, and breaks when the function returns true. No condition is tested here, so the
 * caller has to guard the use.
 */
#pragma once
// A failed check of the render layer reported with the expression text it is known by, where the
// values it names are not variables of the reporting code. One ignore-always switch per site.
#include "client/util/Assert.h"

#include <atomic>

// Once the switch is set the argument is no longer evaluated, so it must not carry side effects
// the caller needs. The do/while wrapper keeps the macro one statement under an unbraced if.
#define RENDER_REPORT(expressionText)                                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        static std::atomic<bool> renderReportIgnoreAlways_{false};                                                     \
        if (!renderReportIgnoreAlways_.load(std::memory_order_relaxed) &&                                              \
            ReportAssertion((expressionText), __LINE__, __FILE__, &renderReportIgnoreAlways_))                         \
            AssertionBreak();                                                                                          \
    } while (0)

// The second text is likewise evaluated only when a report is made.
#define RENDER_REPORT_TEXT(expressionText, text)                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        static std::atomic<bool> renderReportIgnoreAlways_{false};                                                     \
        if (!renderReportIgnoreAlways_.load(std::memory_order_relaxed) &&                                              \
            ReportAssertionWithText((expressionText), (text), __LINE__, __FILE__, &renderReportIgnoreAlways_))         \
            AssertionBreak();                                                                                          \
    } while (0)
