#pragma once
// The network framework's failure reporting: the fatal verification report ("Veriy fail"),
// warnings, system error texts, and the small helpers the framework shares.
//
// A failed verification writes its report into the report folder (g_reportFolder, "user"
// by default, below the current directory), waits for one console key (only when standard
// input is a terminal and the run is not headless), hands the report to the crash reporter
// unless the key was Escape, 'C' or 'c', and ends the process with ExitProcess(0).
// Report texts hold expressions, file names and values, never a secret: callers pass no
// password or key into them.
#include "platform/os/WinTypes.h"

#include <cstdint>
#include <string>

// Folder of the report files; a game path. Empty means "user".
extern char g_reportFolder[260];
// The support address the crash reporter is given; a setting.
extern char g_supportEMail[128];

namespace Network
{
void VerifyFailed(const char* expression, const char* file, int line, const char* funcName);
void VerifyFailedWithText(const char* expression, const char* file, int line, const char* funcName,
                          const char* message);
void VerifyFailedWithValues(const char* expression, const char* file, int line, const char* funcName,
                            const char* message, const char* value1, const char* name1, const char* value2,
                            const char* name2);
void ReportLastError();
void AppendLastErrorText(std::string& text);
void PrintSocketError();
void ReportWarning(bool condition, const char* format = nullptr, ...) __attribute__((format(printf, 2, 3)));
uint32_t ParseDottedIPv4(const char* text);
// Writes "[time] title.txt" into the report folder; returns the path written, empty when
// the file could not be made.
std::string WriteReportFile(const char* title, const char* text);
void ReportFailure(const char* title, const char* text);
} // namespace Network

using Network::AppendLastErrorText;
using Network::ParseDottedIPv4;
using Network::PrintSocketError;
using Network::ReportFailure;
using Network::ReportLastError;
using Network::ReportWarning;
using Network::VerifyFailed;
using Network::VerifyFailedWithText;
using Network::VerifyFailedWithValues;
using Network::WriteReportFile;

// Ends the process with the exit code, after the report. Tests replace the exit: the hook
// runs instead (it may throw to get back to the test); if it returns, the process ends.
[[noreturn]] void ExitProcess(UINT exitCode);
typedef void (*ExitProcessHook)(UINT exitCode);
void SetExitProcessHook(ExitProcessHook hook);

// A verification: report and end the process when the condition is false.
#define VERIFY(expression)                                                                                             \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(expression))                                                                                             \
        {                                                                                                              \
            ::Network::VerifyFailed(#expression, __FILE__, __LINE__, __FUNCTION__);                                    \
            ::ExitProcess(0);                                                                                          \
        }                                                                                                              \
    } while (0)

#define VERIFY_TEXT(expression, message)                                                                               \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(expression))                                                                                             \
        {                                                                                                              \
            ::Network::VerifyFailedWithText(#expression, __FILE__, __LINE__, __FUNCTION__, (message));                 \
            ::ExitProcess(0);                                                                                          \
        }                                                                                                              \
    } while (0)
