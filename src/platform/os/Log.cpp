#include "platform/os/Log.h"

#include "platform/crash/BugTrap.h"
#include "platform/os/CodePage.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace
{
std::mutex g_logMutex;
std::atomic<OsLogLevel> g_minimum{OsLogLevel::Debug};
std::atomic<OsLogCapture> g_capture{nullptr};

// True for ASCII and for well-formed UTF-8 (the framework's own literals); game text is
// CP949, whose Hangul byte pairs are hardly ever well-formed UTF-8.
bool IsUtf8(const char* text)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;)
    {
        int follow = *p < 0x80 ? 0 : (*p & 0xE0) == 0xC0 ? 1 : (*p & 0xF0) == 0xE0 ? 2 : (*p & 0xF8) == 0xF0 ? 3 : -1;
        if (follow < 0 || (follow == 1 && *p < 0xC2))
            return false;
        ++p;
        for (int i = 0; i < follow; ++i, ++p)
            if ((*p & 0xC0) != 0x80)
                return false;
    }
    return true;
}
} // namespace

void OsLogText(OsLogLevel level, const char* text)
{
    if (!text)
        text = "";
    if (OsLogCapture capture = g_capture.load())
        capture(level, text);
    if (level < g_minimum.load())
        return;
    // What was written is also kept for a crash report.
    OsCrashLogLine(text);
    std::lock_guard lock(g_logMutex);
    if (IsUtf8(text))
        std::fputs(text, stderr);
    else
        std::fputs(OsCp949ToUtf8(text).c_str(), stderr);
    std::fputs("\n", stderr);
    std::fflush(stderr);
}

void OsLogOnce(std::atomic<bool>& reported, OsLogLevel level, const char* format, ...)
{
    if (reported.exchange(true, std::memory_order_relaxed))
        return;
    va_list args;
    va_start(args, format);
    OsLogV(level, format, args);
    va_end(args);
}

void OsLogV(OsLogLevel level, const char* format, va_list args)
{
    // A line nobody takes is not formatted.
    if (!g_capture.load() && level < g_minimum.load())
        return;
    char text[1024];
    std::vsnprintf(text, sizeof(text), format, args);
    OsLogText(level, text);
}

void OsLog(OsLogLevel level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    OsLogV(level, format, args);
    va_end(args);
}

void OsSetLogLevel(OsLogLevel minimum)
{
    g_minimum.store(minimum);
}

void OsSetLogCapture(OsLogCapture capture)
{
    g_capture.store(capture);
}
