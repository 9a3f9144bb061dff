/*
 * Reads single keys from the terminal on standard input. Both key functions ask OsConsoleCanWait
 * first, so neither touches the input when that refuses.
 */
#include "platform/os/Console.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

bool OsConsoleCanWait()
{
    const char* headless = std::getenv("KESTRAVA_HEADLESS");
    if (headless && std::strcmp(headless, "1") == 0)
        return false;
    return isatty(STDIN_FILENO) == 1;
}

int _getch()
{
    if (!OsConsoleCanWait())
        return -1;
    termios saved{};
    const bool raw = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (raw)
    {
        termios keys = saved;
        // Without ICANON a read returns at the first byte instead of at the end of a line.
        keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        keys.c_cc[VMIN] = 1;
        keys.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &keys);
    }
    unsigned char key = 0;
    ssize_t got;
    // A signal can break off the wait before a key comes; the read is then repeated.
    do
        got = read(STDIN_FILENO, &key, 1);
    while (got < 0 && errno == EINTR);
    if (raw)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return got == 1 ? key : -1;
}

int _kbhit()
{
    if (!OsConsoleCanWait())
        return 0;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) == 1 && (input.revents & POLLIN) ? 1 : 0;
}
