// The registry values kept in the settings file.
#include "platform/os/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Points XDG_CONFIG_HOME at a folder of the test's own, so the settings file is made there and the
// user's real one stays untouched. Each test starts without a file.
class RegistryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test's name keep test programs that run at the same time out of
        // each other's folders.
        m_dir =
            std::filesystem::temp_directory_path() / ("kestrava-registry-" + std::to_string(::getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same id may have left. The folder is not made here:
        // creating it is part of what the registry calls must do.
        std::filesystem::remove_all(m_dir);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // Remembers whether the variable was set at all, since an empty value and an unset one
        // must be restored differently. The text is copied before setenv, which may invalidate the
        // pointer from getenv.
        m_hadOld = old != nullptr;
        if (old)
            m_old = old;
        setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadOld)
            setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(m_dir);
    }

    // Creates the key or opens the existing one, so the tests also use it to reopen the key. The
    // caller closes the handle.
    static HKEY CreateMorvath()
    {
        HKEY key = nullptr;
        DWORD disposition = 0;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Morvath", 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, &disposition),
                  ERROR_SUCCESS);
        return key;
    }

    // Returns exactly as many bytes as the call reports, so a counted terminator would show:
    // "Kestrava 01" must come back as 11 bytes, not 12. When a failure is expected, the result is
    // an empty string and the error code is the real check.
    static std::string Read(HKEY key, const char* name, LSTATUS expected = ERROR_SUCCESS)
    {
        char buffer[1024];
        // The filler makes bytes that the call did not write visible in the comparison.
        std::memset(buffer, 'X', sizeof buffer);
        DWORD size = sizeof buffer;
        DWORD type = 0;
        EXPECT_EQ(RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), expected);
        if (expected != ERROR_SUCCESS)
            return {};
        EXPECT_EQ(type, REG_SZ);
        return std::string(buffer, size);
    }

    std::filesystem::path m_dir;
    std::string m_old;
    bool m_hadOld = false;
};

TEST_F(RegistryTest, MissingKeyIsNotFoundUntilCreated)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Morvath", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    HKEY created = CreateMorvath();
    ASSERT_NE(created, nullptr);
    RegCloseKey(created);
    EXPECT_EQ(OsRegistryFilePath(), (m_dir / "kestrava" / "registry.ini").string());
    // Creating a key writes the file at once, even before the key has a value.
    EXPECT_TRUE(std::filesystem::exists(OsRegistryFilePath()));
    // Keys are found case-insensitively, and a parent of a created key exists.
    for (const char* name : {"software\\morvath", "SOFTWARE", "SOFTWARE\\Morvath\\"})
    {
        SCOPED_TRACE(name);
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, name, 0, KEY_READ, &key), ERROR_SUCCESS);
        RegCloseKey(key);
    }
}

TEST_F(RegistryTest, ValuesRoundTripByteForByte)
{
    HKEY key = CreateMorvath();
    struct Case
    {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"AutoServer", "Kestrava 01"},
        {"AutoID", std::string("\xC7\xD1\xB1\xDB", 4)}, // CP949 text
        {"AutoPlayer", "a=b;[c]\\d\n\te"},              // characters the file format uses
        {"Empty", ""},
    };
    for (const Case& c : cases)
    {
        // Written as the game writes it: the length without the terminator.
        ASSERT_EQ(RegSetValueExA(key, c.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(c.text.data()),
                                 static_cast<DWORD>(c.text.size())),
                  ERROR_SUCCESS);
    }
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Morvath", 0, KEY_READ, &key), ERROR_SUCCESS);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(key, c.name), c.text);
    }
    // The value names are case-insensitive, and the text comes back terminated.
    char buffer[32];
    // Without a terminator after the 11 bytes, the comparison below would run on into the 'X'
    // filler.
    std::memset(buffer, 'X', sizeof buffer);
    DWORD size = sizeof buffer;
    ASSERT_EQ(RegQueryValueExA(key, "autoserver", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "Kestrava 01");
    EXPECT_EQ(Read(key, "Missing", ERROR_FILE_NOT_FOUND), "");
    RegCloseKey(key);
}

TEST_F(RegistryTest, SmallBufferAndReplacedValue)
{
    HKEY key = CreateMorvath();
    const char text[] = "longer than four";
    ASSERT_EQ(RegSetValueExA(key, "AutoID", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text - 1),
              ERROR_SUCCESS);
    BYTE small[4];
    DWORD size = sizeof small;
    // The value has 16 bytes and the buffer 4. The call fails but reports the full length in size,
    // so a caller can come back with a buffer that fits.
    EXPECT_EQ(RegQueryValueExA(key, "AutoID", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof text - 1);
    // Another spelling of the name replaces the value instead of adding a second one, and nothing
    // of the longer text may remain behind the "x".
    ASSERT_EQ(RegSetValueExA(key, "AUTOID", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 1), ERROR_SUCCESS);
    EXPECT_EQ(Read(key, "AutoID"), "x");
    RegCloseKey(key);
}

TEST_F(RegistryTest, DamagedLinesAreDropped)
{
    std::filesystem::create_directories(m_dir / "kestrava");
    // The good line stands between bad ones: one has no '=', "Bad" has no number before its colon,
    // and the last header is not closed. In "1:ok\x41" the 1 is the type REG_SZ and \x41 the
    // escape for 'A', which gives "okA". The stream is a temporary, so the file is closed before
    // the key is opened.
    std::ofstream(m_dir / "kestrava" / "registry.ini")
        << "[HKEY_CURRENT_USER\\SOFTWARE\\Morvath]\nno equals sign\nBad=x:1\nAutoID=1:ok\\x41\n[unterminated\n";
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Morvath", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(Read(key, "AutoID"), "okA");
    EXPECT_EQ(Read(key, "Bad", ERROR_FILE_NOT_FOUND), "");
    RegCloseKey(key);
}

// Two programs of one user write their settings at the same moment: every write succeeds and
// none is lost to the other's read before it.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNoValue)
{
    constexpr int kWrites = 60;
    // The key exists before the fork, so both processes start from the same file and compete over
    // the values alone.
    HKEY key = CreateMorvath();
    RegCloseKey(key);
    // Runs once in each process with a handle opened there. Every value is its own name, such as
    // "Child7", so a mixed-up value shows as well as a lost one. The result is the number of
    // failed writes.
    auto writeAll = [](const char* prefix) {
        HKEY own = CreateMorvath();
        int failed = 0;
        for (int i = 0; i < kWrites; ++i)
        {
            const std::string name = prefix + std::to_string(i);
            failed += RegSetValueExA(own, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                                     static_cast<DWORD>(name.size())) != ERROR_SUCCESS;
        }
        RegCloseKey(own);
        return failed;
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child is a copy of the whole test program. It has to leave by _exit, because returning
    // would run TearDown, which removes the folder under the parent, and then the remaining tests.
    // Its exit status carries the result to the parent.
    if (child == 0)
        _exit(writeAll("Child") == 0 ? 0 : 1);
    EXPECT_EQ(writeAll("Parent"), 0);
    int status = 0;
    // The values are read after the child has ended; before that, some of its writes could still
    // be to come.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write of the other process failed";

    key = CreateMorvath();
    for (const char* prefix : {"Parent", "Child"})
        for (int i = 0; i < kWrites; ++i)
        {
            const std::string name = prefix + std::to_string(i);
            EXPECT_EQ(Read(key, name.c_str()), name);
        }
    RegCloseKey(key);
    // A finished write must not leave a temporary file beside the settings file.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir / "kestrava"))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path() << " left behind";
}
} // namespace
