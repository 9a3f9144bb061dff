// Replays the collision fuzzer's corpus (tests/data/fuzz/collision): saved
// collision fixtures, old-numbering and retired-volume files and damaged
// copies; every file loads or fails cleanly and the collision work on it runs
// under the sanitizers.
#include "../main/NifOneObject.h"
#include "../../../tools/fuzz/CollisionFuzzInput.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"

#include "CollisionTestSupport.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
// Feeds stored files to the collision fuzzer's entry point and, in a second test that is disabled
// by default, writes the seed files themselves. The replay reads its inputs through
// ReadFuzzCorpus, while the writer uses this path under the source directory. Seeds are either
// scenes built from engine objects and saved, or records put together number by number.
const char* const CORPUS = "tests/data/fuzz/collision";

TEST(CollisionFuzzCorpus, EveryFileLoadsOrFailsCleanly)
{
    NiCollisionLibrary::Init();
    const std::vector<SFuzzCorpusInput> kCorpus = ReadFuzzCorpus("collision");
    // With no inputs the loop would run zero times and prove nothing, so an empty corpus stops the
    // test.
    ASSERT_FALSE(kCorpus.empty()) << CORPUS;
    unsigned int uiFiles = 0, uiLoaded = 0;
    for (const SFuzzCorpusInput& kEntry : kCorpus)
    {
        const std::string& kBytes = kEntry.bytes;
        // The result tells whether the file loaded. A refused file is a valid outcome and is just
        // not counted.
        if (collisionfuzz::Run(reinterpret_cast<const uint8_t*>(kBytes.data()), kBytes.size()))
            uiLoaded++;
        uiFiles++;
    }
    EXPECT_GT(uiFiles, 0u);
    // At least one file has to load, or the collision work would not have been reached.
    EXPECT_GT(uiLoaded, 0u);
}

// Writes the seeds (run on purpose with --gtest_also_run_disabled_tests
// --gtest_filter=*WriteCollisionSeeds).
TEST(CollisionFuzzCorpus, DISABLED_WriteCollisionSeeds)
{
    NiCollisionLibrary::Init();
    const std::filesystem::path kDir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / CORPUS;
    std::filesystem::create_directories(kDir);
    auto WriteBytes = [&](const char* pcName, const std::string& kBytes) {
        // Binary mode keeps the bytes as they are on platforms that translate line ends.
        std::ofstream kOut(kDir / pcName, std::ios::binary);
        kOut.write(kBytes.data(), static_cast<std::streamsize>(kBytes.size()));
    };
    // Builds a root with one model node that carries the volume and a triangle. The returned smart
    // pointer keeps the tree alive until it is saved.
    auto Scene = [](NiBoundingVolume* pkBV) {
        NiNodePtr spRoot = new NiNode;
        NiNode* pkModel = new NiNode;
        // The offset makes the volume's place in the world differ from its place in the model.
        pkModel->SetTranslate({2, 0, 0});
        NiCollisionData* pkData = new NiCollisionData(pkModel);
        pkData->SetCollisionMode(NiCollisionData::USE_ABV);
        pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
        pkData->SetModelABV(pkBV);
        pkModel->AttachChild(MakeFloorTriangle(0, 3));
        spRoot->AttachChild(pkModel);
        return spRoot;
    };
    WriteBytes("sphere.nif", NifSaved(Scene(new NiSphereBV(1, {0, 0, 1}))));
    WriteBytes("box.nif", NifSaved(Scene(new NiBoxBV({0.5f, 3, 3}, {0, 0, 1}, NiPoint3::UNIT_X, NiPoint3::UNIT_Y,
                                                     NiPoint3::UNIT_Z))));
    WriteBytes("halfspace.nif", NifSaved(Scene(new NiHalfSpaceBV({0, 0, 0}, {0, 0, 1}))));
    // Members are added before Scene hands the union to the collision data.
    NiUnionBV* pkUnion = new NiUnionBV;
    pkUnion->AddBoundingVolume(new NiCapsuleBV(0.5f, 2, {0, 0, 2}, NiPoint3::UNIT_Z));
    pkUnion->AddBoundingVolume(new NiSphereBV(1, {0, 1, 1}));
    WriteBytes("union.nif", NifSaved(Scene(pkUnion)));
    // Hand-made records: the old mode numbering and the retired volume kind.
    NifBytes kOld;
    // Written without padding: four u32, one byte and four floats make 33 bytes.
    kOld.U32(0xFFFFFFFFu).U32(3).U32(2).U8(1).U32(0).F32(0).F32(0).F32(0).F32(2);
    NifBytes kOldFile = NifFileOf(NI_STREAM_VERSION(20, 2, 0, 7), {{"NiCollisionData", kOld}});
    WriteBytes("old_modes.nif", std::string(kOldFile.Data(), static_cast<size_t>(kOldFile.Size())));
    NifBytes kLegacy;
    kLegacy.U32(0xFFFFFFFFu).U32(3).U32(4).U8(1).U32(3);
    // Twelve different floats, 0 to 11, follow the 17 bytes above, so the record has 65 bytes.
    for (int i = 0; i < 12; i++)
        kLegacy.F32(static_cast<float>(i));
    NifBytes kLegacyFile = NifFileOf(NI_STREAM_VERSION(20, 3, 0, 9), {{"NiCollisionData", kLegacy}});
    WriteBytes("legacy_volume.nif", std::string(kLegacyFile.Data(), static_cast<size_t>(kLegacyFile.Size())));
}
} // namespace
