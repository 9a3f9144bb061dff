// Loads the whole sample data set as start-up does: the game state with its tables, the
// character shape tables and the forbidden-word filter, from the loose files of data/xmls
// and from an archive of the same files.
#include "client/game/ForbiddenWord.h"
#include "client/game/GameInfo.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/XmlsArchive.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace
{
std::string SampleDataFolder()
{
    std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
    return (here / ".." / "data").lexically_normal().string() + "/";
}

void LoadEverything()
{
    CGameInfo::Create();
    SPcShape::Load();
    BuildForbiddenWordFilter();
    benchmark::DoNotOptimize(CGameInfo::Get()->GetItemTable().GetCount());
    CGameInfo::Destroy();
    SPcShape::Release();
    SPcShape::ms_lodModelNames.clear();
    SPcShape::ms_meshHideInfos.clear();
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
} // namespace

BENCHMARK(BM_LoadSampleSetLooseFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSampleSetArchive)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("KESTRAVA_HEADLESS", "1", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
