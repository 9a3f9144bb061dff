// The message box without a display: it never waits for a user. Each kind of box is answered at
// once with the button that goes on without debugging or retrying, and its caption and text go to
// the log in their place.
#include "platform/os/Log.h"
#include "platform/os/MessageBox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace
{
std::mutex g_boxLogMutex;
std::vector<std::string> g_boxLog;

void CaptureBoxLog(OsLogLevel, const char* text)
{
    std::lock_guard lock(g_boxLogMutex);
    g_boxLog.emplace_back(text ? text : "");
}

TEST(MessageBoxHeadless, EveryKindIsAnsweredAtOnceAndLogged)
{
    ASSERT_TRUE(OsIsHeadless()) << "the tests run without a display";
    OsSetMessageBoxHook(nullptr);
    const struct
    {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONWARNING, IDOK},
        {MB_OKCANCEL, IDCANCEL},
        {MB_YESNO, IDNO},
        {MB_YESNOCANCEL | MB_ICONWARNING, IDNO}, // the assertion box: No goes on without a debugger
        {MB_ABORTRETRYIGNORE, IDIGNORE},
        {MB_RETRYCANCEL | MB_ICONERROR, IDCANCEL},
    };
    OsSetLogCapture(CaptureBoxLog);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        {
            std::lock_guard lock(g_boxLogMutex);
            g_boxLog.clear();
        }
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.answer, MessageBoxA(nullptr, "the text", "the caption", c.type));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        std::lock_guard lock(g_boxLogMutex);
        ASSERT_EQ(1u, g_boxLog.size());
        EXPECT_NE(std::string::npos, g_boxLog[0].find("[the caption] the text")) << g_boxLog[0];
    }
    OsSetLogCapture(nullptr);
}
} // namespace
