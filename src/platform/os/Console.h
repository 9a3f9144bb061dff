#pragma once
// The console keyboard of the C runtime: one key from the terminal without echo.
//
// Only a terminal on standard input is waited for: with KESTRAVA_HEADLESS=1, or when standard
// input is not a terminal (a test, a pipe, a program started from the desktop), _getch does
// not wait and returns -1, and _kbhit answers 0.

// The key typed (a byte; 27 is Escape), or -1 when no key can be waited for.
int _getch();
// Non-zero when a key is waiting to be read.
int _kbhit();
// Whether _getch would wait for a key.
bool OsConsoleCanWait();
