// With no audio output the sound libraries stay quiet: OpenAL Soft and ALSA print their own
// errors to standard error unless told not to, and the program's "Sound is off" line is the one
// a user should see. The device is opened in a child process, whose standard error goes to a
// file, with no log level set by the user.
#include "platform/sound/OpenAlSound.h"
#include "platform/sound/SoundDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr int kQuietDeviceOpened = 2;

[[noreturn]] void OpenAlQuietChild(const std::string& errPath)
{
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err < 0 || ::dup2(err, STDERR_FILENO) < 0)
        _exit(1);
    ::close(err);
    ::unsetenv("ALSOFT_LOGLEVEL");
    std::string why;
    std::unique_ptr<OsSoundDevice> device = OsOpenOpenAlSoundDevice(&why);
    std::fflush(stderr);
    _exit(device ? kQuietDeviceOpened : 0);
}
} // namespace

TEST(OpenAlQuiet, WithoutAnOutputDeviceTheLibrariesPrintNothing)
{
    TempDir dir;
    const std::string errPath = dir.File("stderr.txt");
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        OpenAlQuietChild(errPath);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kQuietDeviceOpened)
        GTEST_SKIP() << "this machine has an audio output device";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadWholeFile(errPath), "");
}
