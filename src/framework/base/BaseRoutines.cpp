#include "framework/base/BaseRoutines.h"

#include "framework/base/SnapshopCaptor.h"
#include "platform/crash/BugTrap.h"
#include "platform/net/CompletionPort.h"
#include "platform/os/Console.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

char g_reportFolder[260] = "user";
char g_supportEMail[128] = "support@kestrava.example";

namespace
{
std::atomic<ExitProcessHook> g_exitHook{nullptr};

const char kRule[] = "======================================================";

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}
} // namespace

void ExitProcess(UINT exitCode)
{
    fflush(stdout);
    fflush(stderr);
    if (ExitProcessHook hook = g_exitHook.load())
        hook(exitCode);
    std::_Exit(static_cast<int>(exitCode));
}

void SetExitProcessHook(ExitProcessHook hook)
{
    g_exitHook.store(hook);
}

namespace Network
{
void VerifyFailed(const char* expression, const char* file, int line, const char* funcName)
{
    std::string text = Format("%s(%d)\r\nFuncName: %s\r\nExpression: %s", file, line, funcName, expression);
    ReportFailure("Veriy fail", text.c_str());
}

void VerifyFailedWithText(const char* expression, const char* file, int line, const char* funcName, const char* message)
{
    std::string text = Format("%s(%d)\r\nFuncName: %s\r\nExpression: %s\r\n", file, line, funcName, expression);
    text += message ? message : "";
    if (text.size() > 1023)
        text.resize(1023);
    ReportFailure("Veriy fail", text.c_str());
}

void VerifyFailedWithValues(const char* expression, const char* file, int line, const char* funcName,
                            const char* message, const char* value1, const char* name1, const char* value2,
                            const char* name2)
{
    std::string text = Format("%s(%d)\r\nFuncName: %s\r\nExpression: %s\r\n", file, line, funcName, expression);
    text += std::string(name1 ? name1 : "") + " : " + (value1 ? value1 : "") + "\n";
    text += std::string(name2 ? name2 : "") + " : " + (value2 ? value2 : "") + "\n";
    text += message ? message : "";
    if (text.size() > 1023)
        text.resize(1023);
    ReportFailure("Veriy fail", text.c_str());
}

void AppendLastErrorText(std::string& text)
{
    DWORD code = GetLastError();
    std::string message;
    if (OsGetErrorText(code, message))
        text += message;
    else
        OsLog(OsLogLevel::Error, "GetLastErrorString(): can't get last error string (%d)", static_cast<int>(code));
    text += Format("(%d)", static_cast<int>(code));
}

void ReportLastError()
{
    std::string text;
    AppendLastErrorText(text);
    ReportFailure("Assert Error", text.c_str());
}

void PrintSocketError()
{
    DWORD code = static_cast<DWORD>(WSAGetLastError());
    std::string message;
    if (OsGetErrorText(code, message))
        OsLog(OsLogLevel::Error, "%s", message.c_str());
    else
        OsLog(OsLogLevel::Error, "GetLastErrorString(): can't get last error string (%d)", static_cast<int>(code));
}

void ReportWarning(bool condition, const char* format, ...)
{
    if (condition)
        return;
    char message[256];
    std::memset(message, 0, sizeof message);
    if (format)
    {
        va_list args;
        va_start(args, format);
        vsnprintf(message, sizeof message, format, args);
        va_end(args);
    }
    // The location is this module's own, as it always was.
    std::string location = Format("%s(%d)", __FILE__, 73);
    OsLog(OsLogLevel::Warning, "%s : %s", location.c_str(), message);
    WriteReportFile("Warning", message);
}

uint32_t ParseDottedIPv4(const char* text)
{
    int a = 0, b = 0, c = 0, d = 0;
    if (text)
        sscanf(text, "%d.%d.%d.%d", &a, &b, &c, &d);
    return (static_cast<uint32_t>(a) & 0xFF) | ((static_cast<uint32_t>(b) & 0xFF) << 8) |
           ((static_cast<uint32_t>(c) & 0xFF) << 16) | ((static_cast<uint32_t>(d) & 0xFF) << 24);
}

std::string WriteReportFile(const char* title, const char* text)
{
    char timeText[256];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(timeText, sizeof timeText, "[%Y%m%d%H%M%S]", &local);

    // Never the root of the drive: an empty folder means the user folder.
    const char* folder = g_reportFolder[0] ? g_reportFolder : "user";
    CreateDirectoryA(folder, nullptr);
    char path[1024];
    snprintf(path, sizeof path, "%s\\%s %s.txt", folder, timeText, title ? title : "");
    OsLog(OsLogLevel::Warning, "%s", path);

    FILE* file = OsFopen(path, "w");
    if (!file)
        return std::string();
    fputs(text ? text : "", file);
    fclose(file);
    return path;
}

void ReportFailure(const char* title, const char* text)
{
    WriteReportFile(title, text);
    std::string built = std::string(title ? title : "") + "\r\n" + (text ? text : "");
    OsLog(OsLogLevel::Error, "\n\n%s\n%s\n%s\n", kRule, built.c_str(), kRule);
    OsLog(OsLogLevel::Error, "\n\n예외가 발생했습니다만, 예외 핸들러가 미설정상태입니다");
    OsLog(OsLogLevel::Error, "따라서, 자동 보고가 불가능함으로 지금 바로 당담자를 찾아서 문제를 해결해 주세요");

    // A running snapshot thread leaves the console to this prompt.
    ExceptionReporter::g_bConsolePrompt.store(true);
    int key = -1;
    if (OsConsoleCanWait())
    {
        OsLog(OsLogLevel::Error, "아무키나 누르면 디버깅 정보를 수집합니다.");
        OsLog(OsLogLevel::Error, "만약 디버깅 정보 수집을 취소하려면, 'c'키를 눌러주세요.");
        fflush(stdout);
        key = _getch();
    }
    // Headless or without a terminal nobody can answer: the crash reporter takes its report.
    if (key == 27 || key == 'C' || key == 'c')
    {
        fflush(stdout);
        return;
    }
    BT_SetSupportEMail(g_supportEMail);
    BT_SetFlags(183);
    INT_PTR log = BT_OpenLogFile(nullptr, 2);
    BT_ClearLog(log);
    BT_SetLogSizeInEntries(log, 100);
    BT_SetLogFlags(log, 2);
    BT_SetLogEchoMode(log, 6);
    BT_AddLogFile(BT_GetLogFileName(log));
    BT_InsLogEntry(log, 4, built.c_str());
    BT_CloseLogFile(log);
    BT_CallSehFilter();
    fflush(stdout);
}
} // namespace Network
