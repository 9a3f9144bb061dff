#pragma once
// The developer console's commands: a table of slash commands by name and number, and the
// interpreter of one typed line. Callers: the console window and the player's developer keys.
#include <cstddef>

struct SConsoleCommandRow
{
    const char* name;
    const char* description;
    int number;
};

// The 82 rows in listing order.
const SConsoleCommandRow* GetConsoleCommandTable(size_t& count);
// The command number of a name (byte order, exact); 0 when the name is not in the table.
int GetConsoleCommandId(const char* name);
// Runs one console line (8-bit text); its results are console lines.
void ConsoleCommand(const char* line);
// A file name the console hands to a data folder: not empty, no folder separator, no drive
// colon, no "..".
bool IsPlainConsoleFileName(const char* name);

// The developer flag (switched on for the run by the developer chord) and whether the console
// window is shown (the player's keys are not read while it is).
extern bool g_enableCheat;
extern bool g_bConsoleShown;

// The developer chord (Ctrl, Shift, Alt and F12 held together) switches developer mode on for
// the rest of the run; true when the chord is held now.
bool ProcessDeveloperChordKeys();
