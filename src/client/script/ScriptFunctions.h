#pragma once
// The game's script functions as Lua globals, and the built-in window ids as integer globals.
// The library grows with the game windows; what the interface framework itself needs is here.
struct lua_State;

// Registers the script functions and the "UIID_*" globals; the first handler run calls it.
void RegisterScriptFunctions(lua_State* state);

// "_ALERT": one line of a script error report: to the debug output and an assertion report.
void ScriptAlert(const char* text);
// "LogConsole": a line in the interface console; the text is never a format.
void ScriptLogConsole(const char* text);
