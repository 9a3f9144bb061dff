/*
 * Checks the assertion macros and their report functions, the error box, the debug trace, the
 * float comparison and the two time checkers. A hook stands in for the message box: it keeps the
 * last text, caption and type and gives the answer the test chose, so a failed check can be
 * followed from its site to the report count, the recorder and the site's silenced flag. A fake
 * clock drives the time checkers, whose output is read from captured standard error. Hooks,
 * recorder and clock are global, so the fixture removes them after each test.
 */
#include "client/util/Assert.h"

#include "platform/os/MessageBox.h"
#include "platform/os/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// What the message box saw last, and what it answers.
std::atomic<int> g_answer{0};
std::atomic<int> g_boxCount{0};
// Guards the text, caption and type below, since reports can come from several threads at once.
// The counter and the answer are atomic and need no lock.
std::mutex g_boxMutex;
std::string g_boxText;
std::string g_boxCaption;
UINT g_boxType = 0;

// Stands in for the message box: it keeps copies of what it was given and returns at once with the
// chosen answer.
int BoxHook(const char* text, const char* caption, UINT type)
{
    g_boxCount.fetch_add(1);
    std::lock_guard lock(g_boxMutex);
    g_boxText = text;
    g_boxCaption = caption;
    g_boxType = type;
    return g_answer.load();
}

std::atomic<DWORD> g_now{1000};
DWORD FakeClock()
{
    return g_now.load();
}

// Starts each test with the box hooked, the answer No and the counts at zero.
class AssertTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // No is the neutral default: the program goes on and the site can report again.
        g_answer = IDNO;
        g_boxCount = 0;
        OsSetMessageBoxHook(BoxHook);
        ResetAssertionReportCount();
    }
    void TearDown() override
    {
        OsSetMessageBoxHook(nullptr);
        // The recorders capture locals of a test body by reference, so none may stay installed
        // once that test has ended.
        SetAssertionRecorder(nullptr);
        OsSetTimeSource(nullptr);
        SetTimeCheckerFrameSource(nullptr);
    }
};

// One assertion site per function, so each call below hits the same site. A site silenced
// by one test stays silenced for the rest of the run.
void SiteA(bool ok)
{
    KASSERT(ok);
}
void SiteB(bool ok)
{
    KASSERT(ok);
}
void SiteWithText(bool ok, const char* text)
{
    KASSERT_TEXT(ok, text);
}
void SiteShared(bool ok)
{
    KASSERT(ok);
}
void SiteRecorded(bool ok)
{
    KASSERT(ok);
}
void SiteHeadless(bool ok)
{
    KASSERT(ok);
}
void SiteWithDisplay(bool ok)
{
    KASSERT(ok);
}
// The condition is false for any count from 0 upwards, so the check fails on each call while calls
// counts how often it was evaluated.
void SiteSideEffect(int& calls)
{
    KASSERT(++calls < 0);
}
void SiteAs(bool ok)
{
    KASSERT_AS(ok, "m_count > 0");
}
void SiteAsText(bool ok)
{
    KASSERT_AS_TEXT(ok, "FALSE", "no record");
}
// The increment is a format argument, so formatted counts how often the message was really built.
void SiteAsFormat(bool ok, int* formatted)
{
    KASSERT_AS_FORMAT(ok, "index < size", "index %d", ++*formatted);
}

// Reads the TracerPid line of the Linux process status; a process id other than 0 means a debugger
// is attached. The label is 10 characters long, hence substr(10), and stoi skips the blank before
// the number. Without that file the answer is false.
bool TracedByDebugger()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0)
            return std::stoi(line.substr(10)) != 0;
    return false;
}
} // namespace

TEST_F(AssertTest, HeadlessAnswerIsNoAndNothingBlocks)
{
    OsSetMessageBoxHook(nullptr); // the real box: headless in tests
    ASSERT_TRUE(OsIsHeadless());
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        SiteHeadless(false);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(GetAssertionReportCount(), 3u); // No does not silence the site
    EXPECT_NE(err.find("Expression: mAssert(ok);"), std::string::npos);
    EXPECT_NE(err.find("Assertion Failed : Yes(Debug), No(Ignore), Cancel(Ignore Always)"), std::string::npos);
    // Each of the three reports reaches standard error once.
    size_t reports = 0;
    // Searching again from one character past the last match finds the next report, so the loop
    // counts the matches.
    for (size_t at = err.find("Expression: mAssert(ok);"); at != std::string::npos;
         at = err.find("Expression: mAssert(ok);", at + 1))
        ++reports;
    EXPECT_EQ(reports, 3u);
}

// With a display and no debugger the report goes to the log and no box stops the program: most
// reports come from what a server or a data file sent.
TEST_F(AssertTest, WithADisplayReportsAreLoggedWithoutABox)
{
    // The expectations hold only without a debugger, so the test is skipped under one.
    if (TracedByDebugger())
        GTEST_SKIP() << "running under a debugger";
    struct SavedVariable
    {
        const char* name;
        std::string value;
        bool set;
    };
    // Remembers for each variable whether it was set at all, because an unset variable and an
    // empty one must be restored differently.
    std::vector<SavedVariable> saved;
    for (const char* name : {"KESTRAVA_HEADLESS", "SDL_VIDEODRIVER", "DISPLAY"})
    {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? value : "", value != nullptr});
    }
    setenv("KESTRAVA_HEADLESS", "0", 1);
    unsetenv("SDL_VIDEODRIVER");
    setenv("DISPLAY", ":99", 1);
    ASSERT_FALSE(OsIsHeadless());
    testing::internal::CaptureStderr();
    SiteWithDisplay(false);
    SiteWithDisplay(false);
    const std::string err = testing::internal::GetCapturedStderr();
    // The environment belongs to the whole process, so it is put back before the results are
    // checked and later tests see the settings they started with.
    for (const SavedVariable& v : saved)
    {
        if (v.set)
            setenv(v.name, v.value.c_str(), 1);
        else
            unsetenv(v.name);
    }
    // The box hook is still installed here, so a count of 0 shows that the report never asked for
    // a box.
    EXPECT_EQ(g_boxCount.load(), 0) << "no box";
    EXPECT_EQ(GetAssertionReportCount(), 2u) << "each report counted; the site is not silenced";
    EXPECT_NE(err.find("Expression: mAssert(ok);"), std::string::npos) << err;
}

TEST_F(AssertTest, PassingCheckReportsNothing)
{
    SiteA(true);
    EXPECT_EQ(GetAssertionReportCount(), 0u);
    EXPECT_EQ(g_boxCount.load(), 0);
}

// Calls ReportAssertion directly with a flag of its own for each case, so an answer that silences
// cannot affect the next case.
TEST_F(AssertTest, AnswersOfTheBox)
{
    struct Case
    {
        int answer;
        bool debug;       // what ReportAssertion returns without a debugger
        bool ignoreAfter; // the site's flag afterwards
    };
    const Case cases[] = {
        {IDNO, false, false},
        {IDCANCEL, false, true},
        {IDYES, false, false},   // no debugger attached: taken as No
        {IDABORT, false, false}, // box could not be shown: as Yes
    };
    if (TracedByDebugger())
        GTEST_SKIP() << "running under a debugger";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        g_answer = c.answer;
        std::atomic<bool> flag{false};
        EXPECT_EQ(ReportAssertion("x", 1, "f.cpp", &flag), c.debug);
        // Only Cancel sets the flag; No, Yes and Abort leave the site able to report again.
        EXPECT_EQ(flag.load(), c.ignoreAfter);
        EXPECT_EQ(g_boxType, MB_YESNOCANCEL | MB_ICONWARNING);
    }
    EXPECT_FALSE(IsDebuggerAttached());
}

// Three failures at SiteA give one report, because the first Cancel silences the other two. SiteB
// has its own flag and adds one more, which makes 2.
TEST_F(AssertTest, CancelSilencesOnlyThatSite)
{
    g_answer = IDCANCEL;
    SiteA(false);
    SiteA(false);
    SiteA(false);
    EXPECT_EQ(GetAssertionReportCount(), 1u);
    SiteB(false); // same expression, other site
    SiteB(false);
    EXPECT_EQ(GetAssertionReportCount(), 2u);
}

// The second call is silenced but still evaluates its condition: 2 evaluations, 1 report. Code
// with a side effect in a check therefore behaves the same after Cancel.
TEST_F(AssertTest, ConditionIsEvaluatedAlsoWhenSilenced)
{
    g_answer = IDCANCEL;
    int calls = 0;
    SiteSideEffect(calls);
    SiteSideEffect(calls);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(GetAssertionReportCount(), 1u);
}

// Hits one site from 4 threads, 2000 calls in all, and allows at most 4 reports. The exact number
// depends on timing, so only the range is checked.
TEST_F(AssertTest, IgnoreAlwaysFromSeveralThreads)
{
    g_answer = IDCANCEL;
    constexpr int kThreads = 4;
    constexpr int kCalls = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < kCalls; ++i)
                SiteShared(false);
        });
    for (auto& thread : threads)
        thread.join();
    // Each thread can race past the flag at most once before its own Cancel sets it.
    EXPECT_GE(GetAssertionReportCount(), 1u);
    EXPECT_LE(GetAssertionReportCount(), static_cast<uint32_t>(kThreads));
    uint32_t before = GetAssertionReportCount();
    // All threads have joined and the flag is set, so one more failure must leave the count as it
    // was.
    SiteShared(false);
    EXPECT_EQ(GetAssertionReportCount(), before);
}

TEST_F(AssertTest, RecorderSeesEveryReport)
{
    // Holds copies as strings, so the checks after the call do not depend on how long the reported
    // pointers stay valid.
    struct Seen
    {
        std::string expression, text, file;
        int32_t line;
    };
    std::vector<Seen> seen;
    std::mutex mutex;
    SetAssertionRecorder([&](const char* e, const char* t, const char* f, int32_t l) {
        std::lock_guard lock(mutex);
        seen.push_back({e, t, f, l});
    });
    SiteRecorded(false);
    SiteWithText(false, "motion(7)");
    ASSERT_EQ(seen.size(), 2u);
    // The recorder gets the bare expression, without the mAssert(...) wrapping that the box text
    // has. A check without a message gives an empty text.
    EXPECT_EQ(seen[0].expression, "ok");
    EXPECT_EQ(seen[0].text, "");
    EXPECT_NE(seen[0].file.find("Assert_test.cpp"), std::string::npos);
    EXPECT_GT(seen[0].line, 0);
    EXPECT_EQ(seen[1].text, "motion(7)");
    EXPECT_EQ(GetAssertionReportCount(), 2u);
}

// Loader threads report too: a recorder that keeps a plain list (as the table tests' does) is
// called by one thread at a time, and replacing it waits for a call under way.
TEST_F(AssertTest, RecorderIsCalledByOneThreadAtATime)
{
    constexpr int kThreads = 4;
    constexpr int kCalls = 300;
    std::vector<std::string> seen;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    SetAssertionRecorder([&](const char* e, const char*, const char*, int32_t) {
        // fetch_add returns the count before the call, so anything but 0 means another thread is
        // already inside the recorder.
        if (inside.fetch_add(1) != 0)
            overlapped = true;
        // Deliberately has no lock: the list stays whole only because the reporting side lets one
        // thread in at a time.
        seen.push_back(e);
        inside.fetch_sub(1);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            // Without a flag there is no site to silence, so each call reports and the total must
            // be 4 * 300 = 1200.
            for (int i = 0; i < kCalls; ++i)
                ReportAssertion("from a thread", 1, "t.cpp", nullptr);
        });
    for (auto& thread : threads)
        thread.join();
    // Removed before the list is read, so no call can still be adding to it.
    SetAssertionRecorder(nullptr);
    EXPECT_FALSE(overlapped.load());
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kCalls));
}

// Pins the two layouts letter by letter. A plain report starts with the file and ends with the
// expression; one with a message puts the message first and repeats it inside mAssert.
TEST_F(AssertTest, TextsOfTheReports)
{
    ReportAssertion("a == b", 42, "src\\x.cpp", nullptr);
    EXPECT_EQ(g_boxText, " File : src\\x.cpp \n Line : 42\n\n Expression: mAssert(a == b);");
    EXPECT_EQ(g_boxCaption, "Assertion Failed : Yes(Debug), No(Ignore), Cancel(Ignore Always)");
    ReportAssertionWithText("false", "loginType(3)", 7, "y.cpp", nullptr);
    EXPECT_EQ(g_boxText, "loginType(3) \n\n File : y.cpp \n Line : 7 \n\n mAssert(false, loginType(3))");
}

// The path and the expression alone make 700 characters. The text is cut at its end: file, line
// and labels take 342 characters here, which leaves room for 169 of the 400 letters of the
// expression.
TEST_F(AssertTest, LongReportIsCutAt511)
{
    std::string expression(400, 'e');
    std::string path(300, 'p');
    ReportAssertion(expression.c_str(), 1, path.c_str(), nullptr);
    EXPECT_EQ(g_boxText.size(), 511u);
    EXPECT_EQ(g_boxText.rfind(" File : ", 0), 0u);
}

// Uses the same box but only a warning icon and no choice of buttons, and it does not count as an
// assertion report.
TEST_F(AssertTest, ErrorMessageBox)
{
    ShowErrorMessage("device %d failed", 2);
    EXPECT_EQ(g_boxText, "device 2 failed");
    EXPECT_EQ(g_boxCaption, "Error Message");
    EXPECT_EQ(g_boxType, MB_ICONWARNING);
    EXPECT_EQ(GetAssertionReportCount(), 0u);
}

// The cut applies to the message and not to the line break: 2000 characters become 1023 plus a
// newline, so the next trace still starts on its own line.
TEST_F(AssertTest, DebugTraceWritesOneLineCutAt1023)
{
    testing::internal::CaptureStderr();
    DebugTrace("CZipManager::SetDataPath() %s", "c:\\game\\data\\");
    std::string long_(2000, 'x');
    DebugTrace("%s", long_.c_str());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "CZipManager::SetDataPath() c:\\game\\data\\\n" + std::string(1023, 'x') + "\n");
}

TEST(AlmostSame, Cases)
{
    struct Case
    {
        float a, b;
        bool same;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {1.0f, 1.0f, true},     {1.0f, 1.0099f, true},
        {1.0099f, 1.0f, true},  {1.0f, 1.0101f, false},
        {1.0101f, 1.0f, false}, {inf, inf, true},
        {-inf, -inf, true},     {inf, -inf, false},
        {0.0f, -0.0f, true},    {std::nanf(""), std::nanf(""), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlmostSame(c.a, c.b), c.same) << c.a << " " << c.b;
}

// A threshold of 0 or 10 still reports only from 25 ms on, so 25 is the lowest that takes effect.
// Turning the report off stops the output but not IsOverTime, as the case with 100 ms shows.
TEST_F(AssertTest, TimeCheckerReportsFrom25Milliseconds)
{
    struct Case
    {
        int32_t threshold;
        bool report;
        DWORD elapsed;
        bool written;
    };
    const Case cases[] = {
        {0, true, 24, false}, {0, true, 25, true},    {10, true, 24, false},
        {10, true, 25, true}, {0, false, 100, false}, {0, true, 100, true},
    };
    OsSetTimeSource(FakeClock);
    SetTimeCheckerFrameSource([] { return int32_t{77}; });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.elapsed);
        // The clock starts 16 ticks before the wrap, so 25 ticks later it reads 9. The elapsed
        // time must still come out as 25, which holds for unsigned subtraction.
        g_now = 0xFFFFFFF0u; // across the wrap of the clock
        testing::internal::CaptureStderr();
        bool over = false;
        {
            // The line is written when the checker goes out of scope, so the inner block has to
            // close before the captured output is read.
            CTimeChecker check("CGameApp::Init()", c.threshold, c.report);
            g_now = g_now + c.elapsed;
            over = check.IsOverTime();
        }
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(over, c.elapsed >= 25);
        // 77 is what the frame source above returns; it appears in brackets in the line.
        if (c.written)
            EXPECT_EQ(err,
                      "!! CTimeChecker(77) CGameApp::Init() deltaTick(     " + std::to_string(c.elapsed) + "     )\n");
        else
            EXPECT_EQ(err, "");
    }
}

TEST_F(AssertTest, StaticTimeCheckerAccumulates)
{
    OsSetTimeSource(FakeClock);
    testing::internal::CaptureStderr();
    {
        // The total is written when this object is destroyed, hence the block around it.
        CStaticTimeChecker total("LoadModel");
        for (DWORD step : {100u, 250u, 1150u})
        {
            total.Begin();
            g_now = g_now + step;
            total.End();
            g_now = g_now + 1000; // outside Begin/End: not counted
        }
        // 100 + 250 + 1150 = 1500 ms, printed below as 1.500000 seconds.
        EXPECT_EQ(total.GetAccumulatedTime(), 1500);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "CStaticTimeChecker: LoadModel accumSecond(1.500000)\n");
}

TEST_F(AssertTest, ChecksKnownByAnotherTextReportThatTextAndFormatOnlyWhenShown)
{
    struct Seen
    {
        std::string expression, text;
    };
    std::vector<Seen> seen;
    SetAssertionRecorder([&](const char* e, const char* t, const char*, int32_t) { seen.push_back({e, t}); });
    int formatted = 0;
    SiteAs(true);
    SiteAsText(true);
    SiteAsFormat(true, &formatted);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(formatted, 0); // a check that holds formats nothing
    SiteAs(false);
    SiteAsText(false);
    SiteAsFormat(false, &formatted);
    ASSERT_EQ(seen.size(), 3u);
    // The recorder sees the text given to the macro and not the real condition, which is "ok" at
    // all three sites.
    EXPECT_EQ(seen[0].expression, "m_count > 0");
    EXPECT_EQ(seen[0].text, "");
    EXPECT_EQ(seen[1].expression, "FALSE");
    EXPECT_EQ(seen[1].text, "no record");
    EXPECT_EQ(seen[2].expression, "index < size");
    // The first failure is also the first time the message is built, so the counter goes from 0 to
    // 1 and the text reads "index 1".
    EXPECT_EQ(seen[2].text, "index 1");
    // Cancel silences the site: its message is not formatted again.
    g_answer = IDCANCEL;
    // Cancel takes effect only after a report has been shown, so the first of these two calls
    // still formats and records. The second does neither, which leaves 2 formatted messages and 4
    // records.
    SiteAsFormat(false, &formatted);
    SiteAsFormat(false, &formatted);
    EXPECT_EQ(formatted, 2);
    EXPECT_EQ(seen.size(), 4u);
}
