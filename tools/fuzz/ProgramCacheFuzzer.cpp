// libFuzzer target: any bytes as a GPU program cache file must load or leave the cache empty,
// without crashing; a file that loads saves and loads again with the same programs.
#include "ProgramCacheFuzzInput.h"

#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
std::string& FuzzFolder()
{
    static std::string s_kFolder;
    return s_kFolder;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibraryStartup();
    NiDX9RendererLibraryStartup();
    NiStartUpEngine(nullptr);
    FuzzFolder() =
        (std::filesystem::temp_directory_path() / ("program_cache_fuzz_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(FuzzFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t stSize)
{
    if (stSize > 1u << 20)
        return 0;
    bool bEmptyOnFailure = true;
    programcachefuzz::LoadCacheFile(FuzzFolder(), pucData, stSize, bEmptyOnFailure);
    if (!bEmptyOnFailure)
        std::abort();
    return 0;
}
