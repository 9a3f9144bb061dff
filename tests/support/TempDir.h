#pragma once
// A scratch folder below the build tree, removed with the object.
#include <filesystem>
#include <string>

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    // Writes a file (making its folders); returns its path.
    std::string Write(const std::string& name, const std::string& contents) const;

private:
    std::filesystem::path m_path;
};

// Reads a whole file, or "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);
