#include "client/util/Assert.h"

#include "framework/base/CriticalSectionProxy.h"
#include "platform/os/Log.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Time.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
const char kAssertCaption[] = "Assertion Failed : Yes(Debug), No(Ignore), Cancel(Ignore Always)";

// Held while the recorder is called: reports come from loader threads too, and a recorder
// (a test's list of reports) is called by one thread at a time; setting another recorder waits
// for the call under way, so the old one is never called after it was replaced. Recursive, for
// a recorder that reports in turn.
CRITICAL_SECTION g_recorderMutex;
AssertionRecorder g_recorder;
std::atomic<uint32_t> g_reportCount{0};
std::atomic<TimeCheckerFrameSource> g_frameSource{nullptr};

void Record(const char* expression, const char* text, const char* file, int32_t line)
{
    g_reportCount.fetch_add(1);
    CCriticalSectionProxy lock(&g_recorderMutex);
    if (g_recorder)
        g_recorder(expression, text, file, line);
}

bool AskUser(const char* text, std::atomic<bool>* ignoreAlways)
{
    // Without a display the box itself writes its text to standard error, where the
    // log goes too: the report is written once.
    if (!OsIsHeadless())
    {
        OsLogText(OsLogLevel::Error, text);
        // Many reports come from what the server or a data file sent; a modal box for each would
        // stop the game on bad input. The box is for a developer who can take over in a debugger;
        // otherwise the report stays in the log and the caller goes on as after No.
        if (!IsDebuggerAttached())
            return false;
    }
    int answer = MessageBoxA(nullptr, text, kAssertCaption, MB_YESNOCANCEL | MB_ICONWARNING);
    switch (answer)
    {
    case IDNO: return false;
    case IDCANCEL:
        if (ignoreAlways)
            ignoreAlways->store(true);
        return false;
    default:
        // Yes, or the box could not be shown: stop only where a debugger can take over;
        // otherwise the breakpoint would end the process, so go on as after No.
        return IsDebuggerAttached();
    }
}

const char* OrEmpty(const char* text)
{
    return text ? text : "";
}
} // namespace

bool IsDebuggerAttached()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return false;
    char line[256];
    bool attached = false;
    while (std::fgets(line, sizeof(line), status))
    {
        if (std::strncmp(line, "TracerPid:", 10) == 0)
        {
            attached = std::strtol(line + 10, nullptr, 10) != 0;
            break;
        }
    }
    std::fclose(status);
    return attached;
}

void AssertionBreak()
{
    std::raise(SIGTRAP);
}

bool ReportAssertion(const char* expression, int32_t line, const char* file, std::atomic<bool>* ignoreAlways)
{
    expression = OrEmpty(expression);
    file = OrEmpty(file);
    Record(expression, "", file, line);
    char text[512];
    std::snprintf(text, sizeof(text), " File : %s \n Line : %d\n\n Expression: mAssert(%s);", file, line, expression);
    return AskUser(text, ignoreAlways);
}

// Kept out of the formatted report's caller: inlined there, the compiler sees the 1,024-byte message
// go into the 512-byte text and warns of the cut, which the dialog's text is meant to make.
[[gnu::noinline]] bool ReportAssertionWithText(const char* expression, const char* message, int32_t line,
                                               const char* file, std::atomic<bool>* ignoreAlways)
{
    expression = OrEmpty(expression);
    message = OrEmpty(message);
    file = OrEmpty(file);
    Record(expression, message, file, line);
    char text[512];
    std::snprintf(text, sizeof(text), "%s \n\n File : %s \n Line : %d \n\n mAssert(%s, %s)", message, file, line,
                  expression, message);
    return AskUser(text, ignoreAlways);
}

bool ReportAssertionFormat(const char* expression, int32_t line, const char* file, std::atomic<bool>* ignoreAlways,
                           const char* format, ...)
{
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), OrEmpty(format), args);
    va_end(args);
    return ReportAssertionWithText(expression, message, line, file, ignoreAlways);
}

void DebugTrace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    OsLogV(OsLogLevel::Debug, format, args);
    va_end(args);
}

void ShowErrorMessage(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    MessageBoxA(nullptr, text, "Error Message", MB_ICONWARNING);
}

bool AlmostSame(float a, float b)
{
    if (a == b)
        return true;
    float larger = a > b ? a : b;
    float smaller = a > b ? b : a;
    return larger < smaller + 0.01f;
}

void SetAssertionRecorder(AssertionRecorder recorder)
{
    CCriticalSectionProxy lock(&g_recorderMutex);
    g_recorder = std::move(recorder);
}

uint32_t GetAssertionReportCount()
{
    return g_reportCount.load();
}
void ResetAssertionReportCount()
{
    g_reportCount.store(0);
}

uint32_t g_frameCount = 0;

void SetTimeCheckerFrameSource(TimeCheckerFrameSource source)
{
    g_frameSource.store(source);
}

CTimeChecker::CTimeChecker(const char* label, int32_t, bool report)
    : m_label(OrEmpty(label)), m_threshold(25), m_startTime(timeGetTime()), m_report(report)
{}

CTimeChecker::~CTimeChecker()
{
    uint32_t elapsed = timeGetTime() - m_startTime;
    if (elapsed >= static_cast<uint32_t>(m_threshold) && m_report)
    {
        TimeCheckerFrameSource source = g_frameSource.load();
        const int32_t frame = source ? source() : static_cast<int32_t>(g_frameCount);
        DebugTrace("%s(%d) %s deltaTick(     %d     )", "!! CTimeChecker", frame, m_label,
                   static_cast<int32_t>(elapsed));
    }
}

bool CTimeChecker::IsOverTime() const
{
    return timeGetTime() - m_startTime >= static_cast<uint32_t>(m_threshold);
}

CStaticTimeChecker::CStaticTimeChecker(const char* label) : m_label(OrEmpty(label)), m_startTime(0), m_accumTime(0)
{}

CStaticTimeChecker::~CStaticTimeChecker()
{
    DebugTrace("CStaticTimeChecker: %s accumSecond(%f)", m_label.c_str(), m_accumTime / 1000.0);
}

void CStaticTimeChecker::Begin()
{
    m_startTime = timeGetTime();
}

void CStaticTimeChecker::End()
{
    uint32_t elapsed = timeGetTime() - m_startTime;
    m_accumTime = static_cast<int32_t>(static_cast<uint32_t>(m_accumTime) + elapsed);
}
