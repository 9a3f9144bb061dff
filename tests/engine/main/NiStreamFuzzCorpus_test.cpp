// Replays the saved corpus of the NIF load fuzzer (tests/data/fuzz/nif):
// every file must load or fail cleanly; under the sanitizers any read out of
// bounds fails the test.
#include "NifTestSupport.h"
#include "support/FuzzCorpus.h"

#include "engine/main/NiBinaryExtraData.h"
#include "engine/main/NiBooleanExtraData.h"
#include "engine/main/NiColorExtraData.h"
#include "engine/main/NiFloatExtraData.h"
#include "engine/main/NiFloatsExtraData.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiIntegersExtraData.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/main/NiStringsExtraData.h"
#include "engine/main/NiSwitchStringExtraData.h"
#include "engine/main/NiVectorExtraData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
TEST(StreamFuzzCorpus, EveryFileLoadsOrFailsCleanly)
{
    // Has to come before the loads, so that the test classes used in the corpus, such as the
    // controller of the seed files, can be created by name.
    RegisterTestStreamables();
    const std::vector<SFuzzCorpusInput> kCorpus = ReadFuzzCorpus("nif");
    // A missing or empty folder must fail here, or the loop would pass without having loaded a
    // single file.
    ASSERT_FALSE(kCorpus.empty()) << "tests/data/fuzz/nif";
    unsigned int uiFiles = 0;
    unsigned int uiLoaded = 0;
    for (const SFuzzCorpusInput& kEntry : kCorpus)
    {
        // A copy of exactly the input's size, so that a read past its end leaves the allocation
        // and the sanitizer sees it.
        std::vector<char> kBytes(kEntry.bytes.begin(), kEntry.bytes.end());
        // A new stream per file: the error code and the objects belong to this input alone.
        NiStream kStream;
        bool bLoaded = kStream.Load(kBytes.data(), static_cast<int>(kBytes.size()));
        if (bLoaded)
        {
            uiLoaded++;
            for (unsigned int i = 0; i < kStream.GetObjectCount(); i++)
            {
                // An accepted file can still hold a broken graph, so its scene objects are updated
                // as well. The cast gives null for other classes and for null top-level links, and
                // those are passed over.
                NiAVObject* pkObject = NiDynamicCast(NiAVObject, kStream.GetObjectAt(i));
                if (pkObject)
                    pkObject->Update(0.0f);
            }
        }
        else
        {
            // A refusal must name its reason. The code isn't checked after a success, because a
            // load that skipped an unknown class also leaves one.
            EXPECT_NE(kStream.GetLastError(), 0u) << kEntry.path();
        }
        uiFiles++;
    }
    EXPECT_GT(uiFiles, 0u);
    // Without this, a loader that refuses everything would pass.
    EXPECT_GT(uiLoaded, 0u);
}

// Writes the seed files of the corpus (run on purpose with
// --gtest_also_run_disabled_tests --gtest_filter=*WriteSeeds).
TEST(StreamFuzzCorpus, DISABLED_WriteSeeds)
{
    RegisterTestStreamables();
    const std::filesystem::path kDir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/nif";
    std::filesystem::create_directories(kDir);
    // A failed ASSERT in this lambda ends the lambda alone, so the seeds after it are still
    // written.
    auto Write = [&](const char* pcName, NiObject* pkRoot) {
        NiStream kStream;
        kStream.InsertObject(pkRoot);
        char* pcBuffer = nullptr;
        int iSize = 0;
        ASSERT_TRUE(kStream.Save(pcBuffer, iSize));
        std::ofstream kOut(kDir / pcName, std::ios::binary);
        kOut.write(pcBuffer, iSize);
        // Save allocated the buffer and left it to the caller, who must release it with the
        // engine's own function.
        NiMemFree(pcBuffer);
    };
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName("root");
    NiNodePtr spChild = new NiNode;
    spChild->SetName("child");
    spChild->SetTranslate(1.0f, 2.0f, 3.0f);
    spRoot->AttachChild(spChild);
    spRoot->AttachChild(new NiNode);
    Write("seed-tree.nif", spRoot);

    // One node with many kinds of extra data, which gives the fuzzer a valid record of each to
    // start from.
    NiNodePtr spTagged = new NiNode;
    spTagged->AddExtraData(NiFixedString("n"), new NiIntegerExtraData(3));
    const char* apc[] = {"a", "b"};
    spTagged->AddExtraData(new NiStringsExtraData(2, apc));
    spTagged->AddExtraData(new NiSwitchStringExtraData(2, apc, 0));
    const float af[] = {1.0f, 2.0f};
    spTagged->AddExtraData(new NiFloatsExtraData(2, af));
    spTagged->AddExtraData(new NiBinaryExtraData(3, "abc"));
    spTagged->AddExtraData(new NiStringExtraData(NiFixedString("text")));
    spTagged->AddExtraData(new NiColorExtraData(1, 0, 0, 1));
    spTagged->AddExtraData(new NiVectorExtraData(1, 2, 3, 4));
    spTagged->AddExtraData(new NiBooleanExtraData(true));
    const int32_t ai[] = {5, 6};
    spTagged->AddExtraData(new NiIntegersExtraData(2, ai));
    spTagged->AddExtraData(new NiFloatExtraData(0.5f));
    Write("seed-extra.nif", spTagged);

    NiNodePtr spAnimated = new NiNode;
    NiPointer<TestTimeController> spController = new TestTimeController;
    spController->SetTarget(spAnimated);
    new TestCollisionObject(spAnimated);
    Write("seed-controller.nif", spAnimated);
}
} // namespace
