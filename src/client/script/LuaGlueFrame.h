#pragma once
// The script functions that belong to no window: error lines, the console and quitting.
#include <cstddef>

namespace LuaGlue
{
// "QuitApp": asks the application to end (the close message to the main window), unless the
// application is loading a map.
void QuitApp();
// "_ALERT": one line of a script error report. Every line goes to the debug output; each
// distinct text raises the assertion report once per run, so a handler that fails every frame
// does not open a box every frame.
void Alert(const char* text);
// "LogConsole": a line in the interface console; the text is never a format.
void LogConsole(const char* text);

// The texts "_ALERT" has reported are forgotten (tests).
void ResetAlertReports();
// Distinct texts remembered at most; beyond them lines are only logged.
constexpr size_t kAlertReportsKept = 1024;
} // namespace LuaGlue
