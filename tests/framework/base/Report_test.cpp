/*
 * Provokes failed verifications and warnings and reads back the files they leave: name, text,
 * folder and number. The fixture moves the process into a fresh directory and installs an exit
 * hook that throws, so a failed verification ends the call and not the test program. The crash
 * reporter's own report and log are checked as well, and a final test covers the parsing of dotted
 * addresses.
 */
#include "framework/base/BaseRoutines.h"
#include "framework/VerifyTrap.h"
#include "platform/crash/BugTrap.h"
#include "platform/os/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
// Runs each test in a fresh current directory, so the user folder is its own.
class ReportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = fs::current_path();
        m_dir = fs::temp_directory_path() / ("kestrava_report_" + std::to_string(getpid()));
        // The name depends only on the process id, so each test of this process uses the same
        // folder and must clear it first.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
        // VerifyTrap would send the reports to a folder under /tmp. This hook leaves the report
        // folder alone, which is what these tests check.
        SetExitProcessHook(&Throw);
    }
    void TearDown() override
    {
        SetExitProcessHook(&VerifyAbort);
        // One test empties the folder name, which is shared by the whole process, so it is put
        // back for the next.
        std::strcpy(g_reportFolder, "user");
        // The process leaves the directory before it is deleted.
        fs::current_path(m_previous);
        fs::remove_all(m_dir);
    }
    static void Throw(UINT code) { throw VerifyExit{code}; }

    // The framework's report files ("[time] title.txt") now in the folder: name -> content;
    // with everything, the crash reporter's report and log too.
    std::vector<std::pair<std::string, std::string>> Reports(const fs::path& folder, bool everything = false)
    {
        std::vector<std::pair<std::string, std::string>> found;
        // A missing folder counts as no reports, which the suppressed warning below relies on.
        if (!fs::exists(folder))
            return found;
        for (const auto& entry : fs::directory_iterator(folder))
        {
            if (!everything && entry.path().filename().string().rfind("[", 0) != 0)
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            found.emplace_back(entry.path().filename().string(), text.str());
        }
        return found;
    }

    fs::path m_previous;
    fs::path m_dir;
};

// "[YYYYMMDDhhmmss] title.txt"
bool IsReportName(const std::string& name, const std::string& title)
{
    // The bracket, 14 digits, bracket and space make 17 characters and ".txt" adds 4, so the title
    // "Warning" needs a name of 28. Checking the size first also keeps the indexes below in range.
    if (name.size() != 17 + title.size() + 4 || name[0] != '[' || name[15] != ']' || name[16] != ' ')
        return false;
    for (int i = 1; i <= 14; ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return name.substr(17) == title + ".txt";
}

// Its name and the text of its condition appear in the report, and the tests search for both, so
// they must change together.
int VerifiedFunction(int value)
{
    VERIFY(0 < value);
    return value;
}
} // namespace

TEST_F(ReportTest, FailedVerificationWritesTheReportInTheUserFolderAndExitsWithZero)
{
    try
    {
        VerifiedFunction(-1);
        // Reached only if the hook did not throw.
        FAIL() << "the verification did not end the call";
    }
    catch (const VerifyExit& exit)
    {
        EXPECT_EQ(exit.code, 0u);
    }
    auto reports = Reports(m_dir / "user");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(IsReportName(reports[0].first, "Veriy fail")) << reports[0].first;
    const std::string& text = reports[0].second;
    // The search stops at the opening parenthesis and the next one resumes at the closing one, so
    // the line number in between may change freely.
    EXPECT_NE(text.find("Report_test.cpp("), std::string::npos) << text;
    EXPECT_NE(text.find(")\r\nFuncName: VerifiedFunction\r\nExpression: 0 < value"), std::string::npos) << text;
    // Nothing beside the user folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(ReportTest, FailedVerificationWithNoConsoleHandsItsTextToTheCrashReporterWithoutWaiting)
{
    // Headless, as the tests run: no key is awaited and the crash reporter takes its report.
    setenv("KESTRAVA_HEADLESS", "1", 1);
    EXPECT_THROW(VerifiedFunction(-1), VerifyExit);
    std::string report;
    std::string log;
    // Includes the crash reporter's files, which do not start with a bracket.
    for (const auto& [name, text] : Reports(m_dir / "user", true))
    {
        if (name.rfind("Kestrava-report-", 0) == 0)
            report = text;
        if (name == "Kestrava.log")
            log = text;
    }
    // The log of the hand-off holds the built text, time-stamped.
    EXPECT_NE(log.find("] Veriy fail\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("FuncName: VerifiedFunction\r\nExpression: 0 < value"), std::string::npos) << log;
    ASSERT_FALSE(report.empty());
    EXPECT_NE(report.find("Reason: the program asked for a report"), std::string::npos) << report;
    EXPECT_NE(report.find("Support: support@kestrava.example"), std::string::npos) << report;
    EXPECT_NE(report.find("Flags: 0xb7"), std::string::npos) << report;
    // The asking thread's frames run through the failure report; the log file's end is there.
    EXPECT_NE(report.find("ReportFailure"), std::string::npos) << report;
    EXPECT_NE(report.find("Expression: 0 < value"), std::string::npos) << report;
    // The crash report comes in addition to the framework's own file and does not replace it.
    EXPECT_EQ(Reports(m_dir / "user").size(), 1u);
    BT_SetFlags(0);
}

TEST_F(ReportTest, ReportKindsAndTheirTexts)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*report)();
        const char* fileTitle;
        const char* text;
    };
    // Values come in pairs, value before name, and are printed the other way round: "12", "len"
    // gives "len : 12". The value "%s%n" must come out unchanged, as text and not as a format,
    // while the warning does fill in its "%s".
    const Case cases[] = {
        {"with text", [] { VerifyFailedWithText("a==b", "f.cpp", 7, "Fn", "문자열복사실패"); }, "Veriy fail",
         "f.cpp(7)\r\nFuncName: Fn\r\nExpression: a==b\r\n문자열복사실패"},
        {"with values", [] { VerifyFailedWithValues("x", "g.cpp", 9, "G", "msg", "12", "len", "%s%n", "size"); },
         "Veriy fail", "g.cpp(9)\r\nFuncName: G\r\nExpression: x\r\nlen : 12\nsize : %s%n\nmsg"},
        {"warning", [] { ReportWarning(false, "KEEPALIVE %s", "설정에 실패"); }, "Warning", "KEEPALIVE 설정에 실패"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starting each case without the folder makes the single report found below the one just
        // written.
        fs::remove_all(m_dir / "user");
        // These calls must return: an exit would throw through the hook and fail the test.
        c.report();
        auto reports = Reports(m_dir / "user");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(IsReportName(reports[0].first, c.fileTitle)) << reports[0].first;
        EXPECT_EQ(reports[0].second, c.text);
    }
    fs::remove_all(m_dir / "user");
    // A true condition means there is nothing to warn about, so not even the folder appears.
    ReportWarning(true, "not written");
    EXPECT_TRUE(Reports(m_dir / "user").empty());
}

TEST_F(ReportTest, EmptyReportFolderStillMeansTheUserFolderNeverTheRoot)
{
    g_reportFolder[0] = '\0';
    std::string path = WriteReportFile("Veriy fail", "text");
    // The returned path is spelled with a backslash, yet the file is found in the folder "user"
    // below the current directory.
    EXPECT_EQ(path.rfind("user\\[", 0), 0u) << path;
    EXPECT_EQ(Reports(m_dir / "user").size(), 1u);
}

TEST(BaseRoutines, DottedAddressInNetworkOrder)
{
    EXPECT_EQ(ParseDottedIPv4("127.0.0.1"), 0x0100007Fu);
    EXPECT_EQ(ParseDottedIPv4("10.20.30.40"), 0x281E140Au);
    EXPECT_EQ(ParseDottedIPv4("not an address"), 0u);
}
