// Replays the saved corpus of the KFM reader fuzzer (tests/data/fuzz/kfm): every file loads
// or gives a failure code, the animation set answers its queries afterwards, and an actor
// manager over a fixed model walks the transitions of every set that loads.
#include "../../../tools/fuzz/KfmActorDrive.h"
#include "engine/animation/NiKFMTool.h"
#include "engine/system/NiMemStream.h"

#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
TEST(KFMFuzzCorpus, EveryFileLoadsOrFailsCleanly)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("kfm");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/kfm";
    unsigned int uiFiles = 0, uiLoaded = 0;
    for (const SFuzzCorpusInput& kEntry : corpus)
    {
        const std::string& kBytes = kEntry.bytes;
        NiMemStream kStream(kBytes.data(), static_cast<unsigned int>(kBytes.size()));
        NiKFMToolPtr spTool = new NiKFMTool;
        unsigned int uiRC = spTool->LoadFile(kStream, static_cast<unsigned int>(kBytes.size()), "data\\x.kfm");
        uiLoaded += uiRC == NiKFMTool::KFM_SUCCESS ? 1 : 0;
        uint32_t* puiIDs = nullptr;
        unsigned int uiCount = 0;
        spTool->GetSequenceIDs(puiIDs, uiCount);
        for (unsigned int i = 0; i < uiCount; i++)
        {
            spTool->GetFullKFFilename(puiIDs[i]);
            for (unsigned int j = 0; j < uiCount; j++)
                spTool->IsValidChain(puiIDs[i], puiIDs[j]);
        }
        NiMemFree(puiIDs);
        if (uiRC == NiKFMTool::KFM_SUCCESS)
            kfmfuzz::DriveActor(spTool);
        uiFiles++;
    }
    EXPECT_GT(uiFiles, 0u);
    EXPECT_GT(uiLoaded, 0u);
}
} // namespace
