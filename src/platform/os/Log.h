#pragma once
// The one log of the process. Every line goes to the debug output (standard error; text that
// is not UTF-8 is game text in CP949 and is converted there) unless its level is below the threshold, and to the capture
// hook when one is set, so tests read what was logged in one place.
#include <atomic>
#include <cstdarg>

enum class OsLogLevel
{
    Debug,
    Warning,
    Error,
};

// One line; the line break is added here. At most 1023 characters.
void OsLog(OsLogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void OsLogV(OsLogLevel level, const char* format, va_list args) __attribute__((format(printf, 2, 0)));
// A line taken as it is, for text that is not a format (e.g. from outside).
void OsLogText(OsLogLevel level, const char* text);

// One line the first time a site reports: `reported` is the site's own flag, set by the first
// call; later calls write nothing. Each use of OS_LOG_ONCE is a site with its own flag.
void OsLogOnce(std::atomic<bool>& reported, OsLogLevel level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
#define OS_LOG_ONCE(level, ...)                                                                                        \
    do                                                                                                                 \
    {                                                                                                                  \
        static std::atomic<bool> osLogReported_{false};                                                                \
        OsLogOnce(osLogReported_, (level), __VA_ARGS__);                                                               \
    } while (0)

// Lines below this level are not written to the debug output (they still reach the capture
// hook). Default: Debug, everything is written.
void OsSetLogLevel(OsLogLevel minimum);

// Sees every line (without the added line break) before it is written; nullptr stops
// capturing.
typedef void (*OsLogCapture)(OsLogLevel level, const char* text);
void OsSetLogCapture(OsLogCapture capture);
