// Loads the whole sample data set as start-up does: the game state with its tables, the
// character shape tables and the forbidden-word filter, from the loose files of data/xmls
// and from an archive of the same files; and the reference in the same run: TinyXML alone parsing
// every table file of data/xmls from the disk (no lookups, no tables built). Rates are per second
// of real time.
#include "client/game/ForbiddenWord.h"
#include "client/game/GameInfo.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/XmlsArchive.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <string>
#include <tinyxml.h>
#include <vector>

namespace
{
std::string SampleDataFolder()
{
    return (std::filesystem::path(KESTRAVA_BENCH_SOURCE_DIR) / "data").lexically_normal().string() + "/";
}

void LoadEverything()
{
    CGameInfo::Create();
    SPcShape::Load();
    BuildForbiddenWordFilter();
    benchmark::DoNotOptimize(CGameInfo::Get()->GetItemTable().GetCount());
    CGameInfo::Destroy();
    // Release empties only the model and morph lists (the rest goes with the program's static
    // data, there is no reload); the other lists are emptied here so that every pass loads into
    // empty tables as start-up does, instead of appending to the previous pass's and sorting ever
    // longer lists.
    SPcShape::Release();
    SPcShape::ms_lodModelNames.clear();
    SPcShape::ms_meshHideInfos.clear();
    for (int32_t t = 0; t < SPcShape::TGT_SIZE; ++t)
    {
        SPcShape::ms_weaponInfos[t].clear();
        SPcShape::ms_weaponGuardInfos[t].clear();
    }
}

void BM_LoadSampleSetLooseFiles(benchmark::State& state)
{
    CZipManager::Create();
    CDataPath::SetDataPath(SampleDataFolder().c_str());
    ResetAssertionReportCount();
    for (auto _ : state)
        LoadEverything();
    state.counters["reports"] = double(GetAssertionReportCount());
    CZipManager::Destroy();
}

void BM_LoadSampleSetArchive(benchmark::State& state)
{
    const std::string archive = (std::filesystem::temp_directory_path() / "kestrava-bench-xmls.ref").string();
    datagen::PackXmlsFolder(SampleDataFolder() + "xmls", archive);
    CZipManager::Create();
    CZipManager::Get()->SetDataPath("C:\\Kestrava\\data\\");
    CZipManager::Get()->RegisterZip(archive.c_str(), true);
    CDataPath::SetDataPath("C:\\Kestrava\\data\\");
    ResetAssertionReportCount();
    for (auto _ : state)
        LoadEverything();
    state.counters["reports"] = double(GetAssertionReportCount());
    CZipManager::Destroy();
    std::filesystem::remove(archive);
}
void BM_TinyXmlParseAlone(benchmark::State& state)
{
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(SampleDataFolder() + "xmls"))
        if (e.is_regular_file() && e.path().extension() == ".xml")
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    for (auto _ : state)
    {
        for (const std::string& f : files)
        {
            TiXmlDocument document;
            FILE* file = std::fopen(f.c_str(), "rb");
            if (!file)
                continue;
            benchmark::DoNotOptimize(document.LoadFile(file, TIXML_ENCODING_UNKNOWN));
            std::fclose(file);
        }
    }
    state.counters["files"] = double(files.size());
}
} // namespace

BENCHMARK(BM_LoadSampleSetLooseFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadSampleSetArchive)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TinyXmlParseAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    setenv("KESTRAVA_HEADLESS", "1", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
