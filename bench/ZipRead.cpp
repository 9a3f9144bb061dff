// Reads every entry of a 50 MB archive of mixed files (text, repetitive and random data,
// stored and deflated), as the game does at start-up and while streaming.
//   bench_ZipRead [--keep <path>]   --keep leaves the archive for comparison with unzip -p
#include "client/zip/ZipCustomLoader.h"
#include "datagen/RefWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace
{
std::string g_path;
std::vector<std::string> g_names;
size_t g_bytes = 0;

void MakeArchive()
{
    if (!g_path.empty())
        return;
    g_path = (std::filesystem::temp_directory_path() / "kestrava-bench-50mb.ref").string();
    std::mt19937 rng(42);
    datagen::RefWriter w;
    size_t total = 0;
    for (int i = 0; total < 50u * 1024 * 1024; ++i)
    {
        size_t size = 1024 + rng() % (512 * 1024);
        std::string data(size, '\0');
        int kind = i % 3;
        for (size_t k = 0; k < size; ++k)
            data[k] = kind == 0 ? static_cast<char>(rng()) : kind == 1 ? "<Item typeID=\"1\"/>\n"[k % 19]
                                                                       : static_cast<char>('a' + rng() % 4);
        std::string name = "data\\bench\\file" + std::to_string(i) + (kind == 1 ? ".xml" : ".bin");
        w.AddFile(name, data, kind == 0 ? datagen::RefWriter::Method::Stored : datagen::RefWriter::Method::Deflated);
        g_names.push_back(name);
        total += size;
    }
    g_bytes = total;
    w.Write(g_path);
}

void BM_ReadEveryEntry(benchmark::State& state)
{
    MakeArchive();
    zip::CZipCustomLoader loader;
    if (!loader.Open(g_path.c_str(), false))
    {
        state.SkipWithError("cannot open the archive");
        return;
    }
    std::vector<char> buffer;
    for (auto _ : state)
    {
        for (const std::string& name : g_names)
        {
            int32_t size = loader.GetFileSize(name.c_str());
            buffer.resize(static_cast<size_t>(size));
            benchmark::DoNotOptimize(loader.GetFileImage(name.c_str(), buffer.data(), size));
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_bytes));
}
BENCHMARK(BM_ReadEveryEntry)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    bool keep = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
    {
        if (std::string(argv[i]) == "--keep")
            keep = true;
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (keep)
        std::printf("archive kept at %s\n", g_path.c_str());
    else if (!g_path.empty())
        std::remove(g_path.c_str());
    return 0;
}
