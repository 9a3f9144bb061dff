// Program entry: the command line as Windows hands it to the entry function, then the
// application object does the rest.
#include "client/app/GameApp.h"
#include "platform/os/CodePage.h"
#include "platform/os/SanitizerDefaults.h"

#include <string>

namespace
{
// The one application object, built before the entry runs and destroyed after it returns.
CGameApp g_gameApp;

// The arguments after the program name joined into one line; an argument with a blank or
// a tab is quoted so that it stays one token.
std::u16string CommandLineOf(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        if (!line.empty())
            line += ' ';
        if (arg.find_first_of(" \t") != std::string::npos)
            line += '"' + arg + '"';
        else
            line += arg;
    }
    return OsUtf8ToUtf16(line);
}
} // namespace

int main(int argc, char** argv)
{
    std::u16string commandLine = CommandLineOf(argc, argv);
    return wWinMain(nullptr, nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
