// libFuzzer target: ZFile reads, skips and seeks on an archived image against the same
// bytes read from the disk (ZFileDrive.h).
#include "ZFileDrive.h"
#include "client/zip/ZipManager.h"
#include "datagen/RefWriter.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
std::string g_zfileFuzzDir;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibraryStartup();
    NiStartUpEngine(nullptr);
    char pattern[] = "/tmp/zfile-fuzz-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir)
        std::abort();
    g_zfileFuzzDir = dir;
    CZipManager::Create();
    CZipManager::Get()->SetDataPath((g_zfileFuzzDir + "/").c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const zfilefuzz::Input in = zfilefuzz::Split(data, size);
    if (in.image.empty())
        return 0; // an empty entry is no archive entry
    // A fresh manager per input: the archive of the last input is forgotten.
    CZipManager::Destroy();
    CZipManager::Create();
    CZipManager::Get()->SetDataPath((g_zfileFuzzDir + "/").c_str());
    datagen::RefWriter writer;
    writer.AddFile("image.bin", in.image);
    const std::string archive = g_zfileFuzzDir + "/image.ref";
    const std::string loose = g_zfileFuzzDir + "/disk/image.bin";
    std::filesystem::create_directories(g_zfileFuzzDir + "/disk");
    if (!writer.Write(archive))
        std::abort();
    std::ofstream(loose, std::ios::binary) << in.image;
    CZipManager::Get()->RegisterZip(archive.c_str(), false);
    ZFile memory((g_zfileFuzzDir + "/image.bin").c_str(), NiFile::READ_ONLY, 0x8000);
    ZFile disk(loose.c_str(), NiFile::READ_ONLY, 16);
    if (const char* fault = zfilefuzz::Drive(memory, disk, in))
    {
        std::fprintf(stderr, "ZFile: %s\n", fault);
        std::abort();
    }
    return 0;
}
