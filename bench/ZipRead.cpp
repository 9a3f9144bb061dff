// Reads every entry of a 50 MB archive of mixed files (text, repetitive and random data,
// stored and deflated), as the game does at start-up and while streaming; and the reference in
// the same run: the zlib floor, a single-threaded raw inflate (or copy, for stored entries) of the
// same entries read from the same file. Rates are per second of real time.
//   bench_ZipRead [--keep <path>]   keeps the archive at path (for comparison with unzip -p) and
//                                   reuses it when a later run finds it there
#include "client/zip/ZipCustomLoader.h"
#include "datagen/RefWriter.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace
{
std::string g_path;
bool g_keep = false;
bool g_made = false;

// One entry as the central directory describes it.
struct SEntry
{
    std::string name;
    uint16_t method = 0;
    uint32_t compressed = 0, size = 0, localOffset = 0;
};
std::vector<SEntry> g_entries;
size_t g_bytes = 0;

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p)
{
    return U16(p) | (static_cast<uint32_t>(U16(p + 2)) << 16);
}

void MakeArchive(const std::string& path)
{
    std::mt19937 rng(42);
    datagen::RefWriter w;
    size_t total = 0;
    for (int i = 0; total < 50u * 1024 * 1024; ++i)
    {
        size_t size = 1024 + rng() % (512 * 1024);
        std::string data(size, '\0');
        int kind = i % 3;
        for (size_t k = 0; k < size; ++k)
            data[k] = kind == 0   ? static_cast<char>(rng())
                      : kind == 1 ? "<Item typeID=\"1\"/>\n"[k % 19]
                                  : static_cast<char>('a' + rng() % 4);
        std::string name = "data\\bench\\file" + std::to_string(i) + (kind == 1 ? ".xml" : ".bin");
        w.AddFile(name, data, kind == 0 ? datagen::RefWriter::Method::Stored : datagen::RefWriter::Method::Deflated);
        total += size;
    }
    w.Write(path);
}

// The entries of the archive from its central directory (the archive has no comment).
bool ReadDirectory(const std::string& path)
{
    g_entries.clear();
    g_bytes = 0;
    std::vector<uint8_t> file;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::fseek(f, 0, SEEK_END);
    long length = std::ftell(f);
    if (length < 22)
    {
        std::fclose(f);
        return false;
    }
    file.resize(static_cast<size_t>(length));
    std::fseek(f, 0, SEEK_SET);
    bool ok = std::fread(file.data(), 1, file.size(), f) == file.size();
    std::fclose(f);
    const uint8_t* end = file.data() + file.size() - 22;
    if (!ok || U32(end) != 0x06054b50)
        return false;
    uint32_t count = U16(end + 10), at = U32(end + 16);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (at + 46 > file.size() || U32(&file[at]) != 0x02014b50)
            return false;
        const uint8_t* h = &file[at];
        SEntry e;
        e.method = U16(h + 10);
        e.compressed = U32(h + 20);
        e.size = U32(h + 24);
        uint32_t nameLength = U16(h + 28), extra = U16(h + 30), comment = U16(h + 32);
        e.localOffset = U32(h + 42);
        if (at + 46 + nameLength > file.size())
            return false;
        e.name.assign(reinterpret_cast<const char*>(h + 46), nameLength);
        g_bytes += e.size;
        g_entries.push_back(std::move(e));
        at += 46 + nameLength + extra + comment;
    }
    return !g_entries.empty();
}

// The archive: the kept one when it is already there, else made now.
bool PrepareArchive()
{
    if (!g_entries.empty())
        return true;
    if (g_path.empty())
        g_path = (std::filesystem::temp_directory_path() / "kestrava-bench-50mb.ref").string();
    if (g_keep && ReadDirectory(g_path))
        return true;
    MakeArchive(g_path);
    g_made = true;
    return ReadDirectory(g_path);
}

void BM_ReadEveryEntry(benchmark::State& state)
{
    if (!PrepareArchive())
    {
        state.SkipWithError("cannot make the archive");
        return;
    }
    zip::CZipCustomLoader loader;
    if (!loader.Open(g_path.c_str(), false))
    {
        state.SkipWithError("cannot open the archive");
        return;
    }
    std::vector<char> buffer;
    for (auto _ : state)
    {
        for (const SEntry& e : g_entries)
        {
            int32_t size = loader.GetFileSize(e.name.c_str());
            buffer.resize(static_cast<size_t>(size));
            benchmark::DoNotOptimize(loader.GetFileImage(e.name.c_str(), buffer.data(), size));
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_bytes));
}

// The reference: each entry's bytes read from the file and inflated by zlib alone.
void BM_ZlibFloor(benchmark::State& state)
{
    if (!PrepareArchive())
    {
        state.SkipWithError("cannot make the archive");
        return;
    }
    int fd = ::open(g_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        state.SkipWithError("cannot open the archive");
        return;
    }
    std::vector<uint8_t> in, out;
    for (auto _ : state)
    {
        for (const SEntry& e : g_entries)
        {
            uint8_t local[30];
            if (::pread(fd, local, sizeof local, e.localOffset) != static_cast<ssize_t>(sizeof local))
                break;
            off_t data = static_cast<off_t>(e.localOffset) + 30 + U16(local + 26) + U16(local + 28);
            in.resize(e.compressed);
            out.resize(e.size);
            if (::pread(fd, in.data(), in.size(), data) != static_cast<ssize_t>(in.size()))
                break;
            if (e.method == 0)
            {
                std::memcpy(out.data(), in.data(), e.size);
                continue;
            }
            z_stream z{};
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = in.data();
            z.avail_in = static_cast<uInt>(in.size());
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            benchmark::DoNotOptimize(inflate(&z, Z_FINISH));
            inflateEnd(&z);
        }
    }
    ::close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_bytes));
}

BENCHMARK(BM_ReadEveryEntry)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZlibFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
    {
        if (std::string(argv[i]) == "--keep" && i + 1 < argc)
        {
            g_keep = true;
            g_path = argv[++i];
        }
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_keep)
        std::printf("archive %s at %s\n", g_made ? "made and kept" : "reused", g_path.c_str());
    else if (g_made)
        std::remove(g_path.c_str());
    return 0;
}
