// Shader set-up of the sample shader set by the program's two roads, timed in turn in the same
// run: the folder road (the NSF compiler over "Shaders\", then the scans that load every NSB and
// effect file of the folder, effects compiled from their text) against the packaged road (the
// shader list "xmls\ShaderListInfo.xml" and the listed compiled effects and NSB files read from
// an archive). Both run ShaderHelper::SetupShaderSystem on a Direct3D 9 renderer over the test
// device, as the program does at start-up; every iteration starts from no libraries. The sample
// set is the one the build writes beside the program (KESTRAVA_BENCH_DATA_DIR/Shaders).
#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/render/ShaderHelper.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/RefWriter.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/d3d10/NiD3D10RendererSDM.h"
#include "engine/shaders/effects/NiD3DXEffectShaderLibrary.h"
#include "engine/shaders/nsb/NSBShaderLibrary.h"
#include "engine/system/NiStaticDataManager.h"
#include "engine/system/NiSystem.h"
#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3d9/D3D9TestDirect3D.h"

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

IDirect3D9* ShaderBenchDirect3D(UINT)
{
    return new D3D9TestDirect3D(std::vector<D3D9TestAdapter>{D3D9StandardTestAdapter()});
}

int ShaderBenchNoBox(const char*, const char*, void*)
{
    return 0;
}

std::string ShaderBenchRead(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct ShaderBench
{
    NiDX9RendererPtr renderer;
    fs::path root;
    std::string folderData;  // data folder of the folder road (its own copy of Shaders\)
    std::string packageData; // data folder of the packaged road
    std::string archive;
    unsigned int effectFiles = 0, nsbFiles = 0, nsfFiles = 0;

    ~ShaderBench()
    {
        std::error_code error;
        if (!root.empty())
            fs::remove_all(root, error);
    }

    bool Make()
    {
        NiMainLibraryStartup();
        NiD3D10RendererLibraryStartup();
        NiDX9RendererLibraryStartup();
        NiNSBShaderLibraryStartup();
        NiD3DXEffectShaderLibraryStartup();
        NiStartUpEngine(nullptr);
        NiSetMessageBoxFunction(&ShaderBenchNoBox);
        NiDX9Renderer::SetDirect3DCreate9Function(&ShaderBenchDirect3D);
        NiDX9SystemDescription::AddDisplayFormat(D3DFMT_X8R8G8B8);
        renderer = NiDX9Renderer::Create(256, 256, 0, nullptr, nullptr, 0, NiDX9Renderer::DEVDESC_HAL_HWVERTEX);
        if (!renderer)
            return false;
        const fs::path samples = fs::path(KESTRAVA_BENCH_DATA_DIR) / "Shaders";
        if (!fs::is_directory(samples))
            return false;
        root = fs::temp_directory_path() / ("kestrava_shader_bench_" + std::to_string(::getpid()));
        fs::remove_all(root);
        const fs::path folder = root / "folder" / "Shaders";
        fs::create_directories(folder);
        fs::copy(samples, folder, fs::copy_options::recursive);
        folderData = (root / "folder").string() + "/";
        packageData = (root / "package").string() + "/";
        fs::create_directories(root / "package");

        // The packaged road's archive: the compiled effects and the NSB files, and the list.
        datagen::RefWriter writer;
        std::string list = "<List active=\"1\" foldername=\"shaders/\">";
        for (const fs::directory_entry& entry : fs::directory_iterator(samples))
        {
            const std::string name = entry.path().filename().string();
            std::string ext = entry.path().extension().string();
            for (char& c : ext)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (ext == ".nsf")
                nsfFiles++;
            if (ext != ".fxo" && ext != ".nsb")
                continue;
            writer.AddFile("shaders/" + name, ShaderBenchRead(entry.path()), datagen::RefWriter::Method::Deflated);
            list += ext == ".fxo" ? "<ShaderData name=\"" + name + "\"/>" : "<NSBData name=\"" + name + "\"/>";
            (ext == ".fxo" ? effectFiles : nsbFiles)++;
        }
        list += "</List>";
        writer.AddFile("xmls/ShaderListInfo.xml", list, datagen::RefWriter::Method::Deflated);
        archive = (root / "package" / "shaders.ref").string();
        std::ofstream(archive, std::ios::binary) << writer.Build();
        return effectFiles > 0;
    }

    static void Clear()
    {
        if (NiShaderFactory* factory = NiShaderFactory::GetInstance())
            factory->RemoveAllLibraries();
        NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
        ClearShaderListNames();
        if (CZipManager::Exists())
            CZipManager::Destroy();
    }

    // The program's set-up over a data folder, with or without the archive.
    static unsigned int SetUp(const std::string& data, const std::string& archivePath)
    {
        CZipManager::Create();
        CZipManager::Get()->SetDataPath(data.c_str());
        CDataPath::SetDataPath(data.c_str());
        if (!archivePath.empty())
            CZipManager::Get()->RegisterZip(archivePath.c_str(), false);
        const std::string shaders = data + "Shaders\\";
        const std::string dx9 = data + "Shaders\\DX9\\";
        const char* programFolders[] = {shaders.c_str(), dx9.c_str()};
        const char* shaderFolders[] = {shaders.c_str()};
        ShaderHelper helper;
        helper.SetupShaderSystem(programFolders, 2, shaderFolders, 1);
        unsigned int libraries = 0;
        NiShaderFactory* factory = NiShaderFactory::GetInstance();
        for (NiShaderLibrary* library = factory ? factory->GetFirstLibrary() : nullptr; library;
             library = factory->GetNextLibrary())
            libraries++;
        return libraries;
    }
};

ShaderBench& TheShaderBench()
{
    static ShaderBench s_bench;
    static const bool s_made = s_bench.Make();
    if (!s_made)
        s_bench.renderer = nullptr;
    return s_bench;
}

void BM_FolderOverPackaged(benchmark::State& state)
{
    ShaderBench& bench = TheShaderBench();
    if (!bench.renderer)
    {
        state.SkipWithError("no renderer or no sample shaders");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration folder{}, packaged{};
    unsigned int folderLibraries = 0, packagedLibraries = 0;
    for (auto _ : state)
    {
        ShaderBench::Clear();
        const Clock::time_point t0 = Clock::now();
        folderLibraries = ShaderBench::SetUp(bench.folderData, "");
        const Clock::time_point t1 = Clock::now();
        ShaderBench::Clear();
        const Clock::time_point t2 = Clock::now();
        packagedLibraries = ShaderBench::SetUp(bench.packageData, bench.archive);
        packaged += Clock::now() - t2;
        folder += t1 - t0;
    }
    ShaderBench::Clear();
    const double n = double(state.iterations());
    state.counters["folder ms"] = std::chrono::duration<double, std::milli>(folder).count() / n;
    state.counters["packaged ms"] = std::chrono::duration<double, std::milli>(packaged).count() / n;
    state.counters["folder/packaged"] = double(folder.count()) / double(packaged.count() ? packaged.count() : 1);
    state.counters["folder libraries"] = folderLibraries;
    state.counters["packaged libraries"] = packagedLibraries;
    state.counters["nsf files"] = bench.nsfFiles;
    state.counters["effect files"] = bench.effectFiles;
    state.counters["nsb files"] = bench.nsbFiles;
}
BENCHMARK(BM_FolderOverPackaged)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
