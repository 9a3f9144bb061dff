/*
 * Gives each object its own empty folder, in which tests write files and read them back.
 */
#include "support/TempDir.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

TempDir::TempDir()
{
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, the counter the objects within one
    // of them.
    m_path = std::filesystem::temp_directory_path() /
             ("kestrava-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // A folder left by an earlier process with the same id would otherwise bring in old files.
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir()
{
    std::error_code ec;
    // With an error code the removal reports failure without throwing a filesystem error from the
    // destructor.
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& contents) const
{
    std::filesystem::path p = m_path / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return p.string();
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    // A file that did not open yields no characters, so it looks the same as an empty one.
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
