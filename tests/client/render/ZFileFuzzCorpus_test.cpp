// Replays the saved corpus of the ZFile fuzzer (tests/data/fuzz/zfile): each input's image
// is served from an archive and from the disk, and both files follow its reads and moves.
#include "../../../tools/fuzz/ZFileDrive.h"
#include "client/zip/ZipManager.h"
#include "datagen/RefWriter.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Both files are opened on the same image and handed to zfilefuzz::Drive together; a null result
// means it found no fault, anything else is the text shown on failure.
TEST(ZFileFuzzCorpus, MemoryAndDiskFilesAgreeOnEveryInput)
{
    const bool engineStarted = NiStaticDataManager::IsStarted();
    // The engine may already be running in this process, so only a test that started it shuts it
    // down.
    if (!engineStarted)
    {
        NiMainLibraryStartup();
        NiStartUpEngine();
    }
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("zfile");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/zfile";
    unsigned int inputs = 0;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::string& bytes = entry.bytes;
        const zfilefuzz::Input input = zfilefuzz::Split(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        // An empty archive entry counts as absent, so there would be no memory file to compare.
        if (input.image.empty())
            continue;
        TempDir dir;
        // A new manager for each input keeps the last input's image.bin from answering for this
        // one.
        CZipManager::Create();
        CZipManager::Get()->SetDataPath((dir.Path().string() + "/").c_str());
        datagen::RefWriter writer;
        writer.AddFile("image.bin", input.image);
        CZipManager::Get()->RegisterZip(dir.Write("image.ref", writer.Build()).c_str(), false);
        {
            // The inner scope closes both files before the manager is destroyed.
            ZFile memory(dir.File("image.bin").c_str(), NiFile::READ_ONLY, 0x8000);
            ZFile disk(dir.Write("disk/image.bin", input.image).c_str(), NiFile::READ_ONLY, 16);
            const char* fault = zfilefuzz::Drive(memory, disk, input);
            EXPECT_EQ(fault, nullptr) << entry.path() << ": " << (fault ? fault : "");
        }
        CZipManager::Destroy();
        inputs++;
    }
    // Fails when every input was skipped, which would otherwise pass without comparing anything.
    EXPECT_GT(inputs, 0u);
    if (!engineStarted)
        NiShutDownEngine();
}
