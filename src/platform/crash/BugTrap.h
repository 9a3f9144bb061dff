#pragma once
// The crash reporter the game configures at its entry and the network framework's failure
// report hands over to: its settings, its log files and the reports it takes.
//
// With interception on (BTF_INTERCEPTSUEF in BT_SetFlags) a fatal signal (SIGSEGV, SIGABRT,
// SIGBUS, SIGFPE, SIGILL), handled on an alternate signal stack, writes a report file into
// the report folder ("user" below the current directory unless OsCrashSetReportFolder named
// another): the time, the application's name and version, the signal, a backtrace of every
// thread, the last lines of the debug output and of the attached log files. One line on
// standard error names the file; then the default action of the signal ends the process.
// BT_CallSehFilter and BT_SendSnapshot write the same report from ordinary code.
#include "platform/os/WinTypes.h"

#include <cstdint>

// Flags of BT_SetFlags that change what happens here (the others are kept and reported).
enum : DWORD
{
    BTF_SCREENCAPTURE = 0x20, // a screen capture beside the report, when one can be taken
    BTF_INTERCEPTSUEF = 0x80, // fatal signals write a report
};

void BT_SetAppName(const char* name);
void BT_SetAppVersion(const char* version);
void BT_SetSupportEMail(const char* address);
void BT_SetFlags(DWORD flags);

// A log: entries kept in memory, at most the size in entries (the oldest go first), written
// to its file when it is closed. A null file name means "<application name>.log" in the
// report folder. Returns 0 when no log could be made.
INT_PTR BT_OpenLogFile(const char* fileName, int format);
BOOL BT_CloseLogFile(INT_PTR log);
BOOL BT_ClearLog(INT_PTR log);
BOOL BT_SetLogSizeInEntries(INT_PTR log, DWORD entries);
// Flag 2: each entry starts with its time.
BOOL BT_SetLogFlags(INT_PTR log, DWORD flags);
// Bits 1 (standard output), 2 (standard error), 4 (debug output): each entry is echoed
// there as it is added.
BOOL BT_SetLogEchoMode(INT_PTR log, DWORD mode);
const char* BT_GetLogFileName(INT_PTR log);
BOOL BT_InsLogEntry(INT_PTR log, int level, const char* entry);
// The end of the file goes into every later report.
BOOL BT_AddLogFile(const char* path);

// A report of the process as it is now, from the calling thread; the process goes on.
LONG BT_CallSehFilter();
BOOL BT_SendSnapshot();

// Our own: the folder of the reports (a disk path; null or empty: "user" below the current
// directory), the path of the last report written (empty when none), and the screen capture
// the renderer offers. The capture is asked for with the path to write (".bmp") and whether
// the report is made inside a fatal signal; it returns whether it wrote the picture. Inside a
// signal it may only write what it already holds (the renderer keeps a small copy of the last
// picture shown for this).
void OsCrashSetReportFolder(const char* folder);
const char* OsCrashLastReport();
typedef bool (*OsCrashScreenCapture)(const char* path, bool inSignal);
void OsCrashSetScreenCapture(OsCrashScreenCapture capture);
// A line of the debug output, kept for the next report (the last 100).
void OsCrashLogLine(const char* text);
