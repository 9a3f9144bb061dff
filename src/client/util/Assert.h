#pragma once
// Assertions that stay active in the shipped client, debug output, the error box and two
// small timers.
//
// A failed KASSERT shows a box with the file, the line and the expression and offers
// Yes (debug), No (go on once) and Cancel (ignore this site for the rest of the run). Each
// site owns its own ignore-always flag; it is atomic, so any thread may assert or silence a
// site. Yes stops in the debugger only when one is attached; otherwise it counts as No.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// Reports a failed check. Returns true when the caller should stop in the debugger (the
// user chose Yes and a debugger is attached). Cancel sets *ignoreAlways.
bool ReportAssertion(const char* expression, int32_t line, const char* file, std::atomic<bool>* ignoreAlways);
// The same with a message that explains the failure.
bool ReportAssertionWithText(const char* expression, const char* text, int32_t line, const char* file,
                             std::atomic<bool>* ignoreAlways);

// The same with a message formatted from the arguments (at most 1023 characters).
bool ReportAssertionFormat(const char* expression, int32_t line, const char* file, std::atomic<bool>* ignoreAlways,
                           const char* format, ...) __attribute__((format(printf, 5, 6)));

// Stops in the attached debugger (SIGTRAP).
void AssertionBreak();
// True when a debugger traces the process.
bool IsDebuggerAttached();

// One debug line to the log (platform/os/Log.h); at most 1023 characters.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A warning box titled "Error Message" with one OK button; at most 1023 characters.
void ShowErrorMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True when a and b are equal or differ by less than 0.01.
bool AlmostSame(float a, float b);

// Observes every assertion report (text is "" for a plain assertion). Tests use it to see
// what was reported; pass an empty function to stop recording.
typedef std::function<void(const char* expression, const char* text, const char* file, int32_t line)> AssertionRecorder;
void SetAssertionRecorder(AssertionRecorder recorder);
// Number of assertion reports since start or since the last reset.
uint32_t GetAssertionReportCount();
void ResetAssertionReportCount();

// The frame number printed by CTimeChecker: the game world counts its frames, a map load and
// the login scene set it to 0.
extern uint32_t g_frameCount;
// A source installed in its place answers the number instead (tools and tests).
typedef int32_t (*TimeCheckerFrameSource)();
void SetTimeCheckerFrameSource(TimeCheckerFrameSource source);

// Scope timer: when the scope took 25 ms or more and the report flag is set, the destructor
// writes a debug line with the label and the elapsed time.
class CTimeChecker
{
public:
    // The threshold argument is not used: the threshold is always 25 ms.
    CTimeChecker(const char* label, int32_t threshold = 0, bool report = true);
    ~CTimeChecker();
    CTimeChecker(const CTimeChecker&) = delete;
    CTimeChecker& operator=(const CTimeChecker&) = delete;

    bool IsOverTime() const;

private:
    const char* m_label;
    int32_t m_threshold;
    uint32_t m_startTime;
    bool m_report;
};

// Accumulating timer, kept as a function-level static by its user: Begin/End pairs add up,
// and the total is written to the debug output at exit.
class CStaticTimeChecker
{
public:
    explicit CStaticTimeChecker(const char* label);
    ~CStaticTimeChecker();
    CStaticTimeChecker(const CStaticTimeChecker&) = delete;
    CStaticTimeChecker& operator=(const CStaticTimeChecker&) = delete;

    void Begin();
    void End();
    int32_t GetAccumulatedTime() const { return m_accumTime; }

private:
    std::string m_label;
    uint32_t m_startTime;
    int32_t m_accumTime;
};

// The report sites, one family for every check of the client. Each site owns its ignore-always
// switch; the condition is always evaluated, also once the site is silenced.
//   KASSERT(condition)                                  reports the condition's own text
//   KASSERT_TEXT(condition, text)                       the same with a message
//   KASSERT_AS(condition, expressionText)               reports the expression text given, for a
//                                                       check known by another text than its code
//   KASSERT_AS_TEXT(condition, expressionText, text)    the same with a message
//   KASSERT_AS_FORMAT(condition, expressionText, format, ...)
//                                                       a message formatted only when it is shown
// A report that is not a failed check passes false as the condition.
#define KASSERT_SITE_(condition, report)                                                                               \
    do                                                                                                                 \
    {                                                                                                                  \
        static std::atomic<bool> kassertIgnoreAlways_{false};                                                          \
        if (!(condition) && !kassertIgnoreAlways_.load(std::memory_order_relaxed))                                     \
        {                                                                                                              \
            if (report)                                                                                                \
                AssertionBreak();                                                                                      \
        }                                                                                                              \
    } while (0)

#define KASSERT(...)                                                                                                   \
    KASSERT_SITE_((__VA_ARGS__), ReportAssertion(#__VA_ARGS__, __LINE__, __FILE__, &kassertIgnoreAlways_))
#define KASSERT_TEXT(expr, text)                                                                                       \
    KASSERT_SITE_(expr, ReportAssertionWithText(#expr, (text), __LINE__, __FILE__, &kassertIgnoreAlways_))
#define KASSERT_AS(condition, expressionText)                                                                          \
    KASSERT_SITE_(condition, ReportAssertion((expressionText), __LINE__, __FILE__, &kassertIgnoreAlways_))
#define KASSERT_AS_TEXT(condition, expressionText, text)                                                               \
    KASSERT_SITE_(condition,                                                                                           \
                  ReportAssertionWithText((expressionText), (text), __LINE__, __FILE__, &kassertIgnoreAlways_))
#define KASSERT_AS_FORMAT(condition, expressionText, ...)                                                              \
    KASSERT_SITE_(condition,                                                                                           \
                  ReportAssertionFormat((expressionText), __LINE__, __FILE__, &kassertIgnoreAlways_, __VA_ARGS__))
