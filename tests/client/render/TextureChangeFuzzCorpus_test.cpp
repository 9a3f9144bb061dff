// Replays the saved corpus of the texture-change fuzzer (tests/data/fuzz/texchange): every
// file parses or is refused, and the fixed model comes out as it must.
#include "../../../tools/fuzz/TextureChangeDrive.h"
#include "client/util/DataPath.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// The test changes process-wide settings, so it saves each one first and puts it back at the end.
TEST(TextureChangeFuzzCorpus, EveryFileAppliesOrIsRefusedCleanly)
{
    // An earlier test in the same process may have started the engine; it is shut down at the end
    // only if this test started it.
    const bool engineStarted = NiStaticDataManager::IsStarted();
    if (!engineStarted)
    {
        NiMainLibraryStartup();
        NiStartUpEngine();
    }
    const bool preload = NiSourceTexture::GetUsePreloading();
    NiSourceTexture::SetUsePreloading(false);
    const std::string savedTextures = CDataPath::GetTextureDir();
    CDataPath::SetTexturePath("textures\\");
    CTexturePalette::Create();
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("texchange");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/texchange";
    unsigned int inputs = 0;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::string& bytes = entry.bytes;
        // Drive answers null when the input went through as it must, otherwise a text that is
        // printed beside the file's path.
        const char* fault = texchangefuzz::Drive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(fault, nullptr) << entry.path() << ": " << (fault ? fault : "");
        // Emptied after each input, so that textures named by one file are not found by the next
        // and a failure depends on its own file alone.
        CTexturePalette::Get()->ClearTextures();
        inputs++;
    }
    EXPECT_GT(inputs, 0u);
    CTexturePalette::Destroy();
    CDataPath::SetTexturePath(savedTextures.c_str());
    NiSourceTexture::SetUsePreloading(preload);
    if (!engineStarted)
        NiShutDownEngine();
}
