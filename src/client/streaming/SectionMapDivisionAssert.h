#pragma once
// The section-map division's assertions, reported under its own member names (the expression
// text is given, not the code that tests it). Included by the division's sources only.
#include "client/util/Assert.h"

#include <atomic>

#define DIVISION_ASSERT(condition, expressionText)                                                                     \
    do                                                                                                                 \
    {                                                                                                                  \
        static std::atomic<bool> divisionIgnore_{false};                                                               \
        if (!(condition) && !divisionIgnore_.load(std::memory_order_relaxed))                                          \
        {                                                                                                              \
            if (ReportAssertion(expressionText, __LINE__, __FILE__, &divisionIgnore_))                                 \
                AssertionBreak();                                                                                      \
        }                                                                                                              \
    } while (0)

// The same with a text that names the file or model (made by the caller, not a format).
#define DIVISION_ASSERT_TEXT(condition, expressionText, text)                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        static std::atomic<bool> divisionIgnore_{false};                                                               \
        if (!(condition) && !divisionIgnore_.load(std::memory_order_relaxed))                                          \
        {                                                                                                              \
            if (ReportAssertionWithText(expressionText, (text), __LINE__, __FILE__, &divisionIgnore_))                 \
                AssertionBreak();                                                                                      \
        }                                                                                                              \
    } while (0)
