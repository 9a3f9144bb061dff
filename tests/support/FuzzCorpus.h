#pragma once
// The saved inputs of a fuzzer's corpus (tests/data/fuzz/<name>), read whole, in name order,
// for the tests that replay them in CI.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

struct SFuzzCorpusInput
{
    std::filesystem::path file;
    std::string bytes;
    const std::filesystem::path& path() const { return file; }
};

// Empty when the folder is missing or holds no file.
inline std::vector<SFuzzCorpusInput> ReadFuzzCorpus(const char* name)
{
    std::vector<SFuzzCorpusInput> inputs;
    const std::filesystem::path dir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz" / name;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.push_back(
            {entry.path(), std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())});
    }
    std::sort(inputs.begin(), inputs.end(),
              [](const SFuzzCorpusInput& a, const SFuzzCorpusInput& b) { return a.file < b.file; });
    return inputs;
}
