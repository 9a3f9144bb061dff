// The pools of what a walking crowd's steps make, reserved as characters arrive: the counts one
// character can have out, their sums over the crowd, and the pools made ahead to them.
#include "../scene/SceneTestSupport.h"

#include "client/objects/StepPools.h"
#include "client/scene/FootMark.h"
#include "client/sound/SoundInstance.h"
#include "client/util/KeptObjectMemory.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiTPointerAllocator.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiStandardAllocator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
SStepShare Share(float touchDowns, float markLife, const char* effectModel, float effectLife, float soundLife)
{
    SStepShare share;
    share.touchDownsPerSecond = touchDowns;
    share.markLife = markLife;
    share.effectModel = effectModel;
    share.effectLife = effectLife;
    share.soundLife = soundLife;
    return share;
}

TEST(StepPools, ACharacterHasOutATouchDownsObjectsForTheirLifeAndOneMore)
{
    const struct
    {
        const char* what;
        SStepShare share;
        size_t marksPerFoot, effects, sounds;
    } cases[] = {
        // Two touch-downs a second of each foot, each mark fading for 3.1 s: 6.2, and the next.
        {"a runner", Share(4.0f, 3.1f, "dust.nif", 0.8f, 0.2f), 8, 5, 2},
        {"a walker", Share(2.5f, 3.0f, "dust.nif", 0.5f, 0.09f), 5, 3, 2},
        {"no step effect", Share(4.0f, 3.1f, "", 0.8f, 0.2f), 8, 0, 2},
        {"no step sound", Share(4.0f, 3.1f, "dust.nif", 0.8f, 0.0f), 8, 5, 0},
        {"no move clip", Share(0.0f, 3.1f, "dust.nif", 0.8f, 0.2f), 0, 0, 0},
        {"a bad rate", Share(-1.0f, 3.1f, "dust.nif", 0.8f, 0.2f), 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        const SStepCounts counts = StepCountsOf(c.share);
        EXPECT_EQ(counts.marksPerFoot, c.marksPerFoot) << c.what;
        EXPECT_EQ(counts.effects, c.effects) << c.what;
        EXPECT_EQ(counts.sounds, c.sounds) << c.what;
        EXPECT_EQ(counts.idleClips, 1u) << c.what << ": standing, any character plays an idle clip";
        EXPECT_EQ(counts.shadows, 1u) << c.what << ": any character's blob shadow is among the decals";
    }
}

class StepPoolsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CGameWorld::Create();
        CFootMark::ReleaseDecalPool();
    }
    void TearDown() override
    {
        NiStandardAllocator::KeepFreeShare(0);
        CFootMark::ReleaseDecalPool();
        CGameWorld::Destroy();
        SceneTest::TearDown();
    }
};

// Two characters arrive: the pools hold what both can have out (the kept memory of marks and
// sounds as much again, for those waiting for the unload thread) and the engine's block and node
// pools keep a share of what they have out free; they leave: the crowd's counts go back, what the
// pools hold stays for the next crowd.
TEST_F(StepPoolsTest, ArrivingCharactersMakeThePoolsAheadForTheCrowdAndLeavingOnesGiveTheirShareBack)
{
    // Blocks of one size and list nodes out, the free room of their pools used up.
    const size_t blockSize = 224;
    NiSmallBlockClassInfo blockClass;
    ASSERT_TRUE(NiStandardAllocator::GetSmallBlockClassInfo(blockSize, blockClass));
    std::vector<void*> blocks;
    for (unsigned int i = 0; i < 32 * blockClass.uiBlocksPerChunk; ++i)
        blocks.push_back(NiMemObject::operator new(blockSize));
    std::vector<void*> nodes;
    while (NiTPointerAllocator::GetNumFreeNodes() > 0)
        nodes.push_back(NiTPointerAllocator::Allocate());
    for (int i = 0; i < 40000; ++i)
        nodes.push_back(NiTPointerAllocator::Allocate());

    const SStepCounts before = GetReservedStepCounts();
    const SStepShare runner = Share(4.0f, 3.1f, "", 0.0f, 0.2f);
    const SStepShare walker = Share(2.5f, 3.0f, "", 0.0f, 0.09f);
    const SStepShare first = ReserveStepPools(runner, NiPoint3(15, 25, 0), NiPoint3(1, 0, 0));
    const SStepShare second = ReserveStepPools(walker, NiPoint3(-40, 8, 0), NiPoint3(0, 1, 0));
    const SStepCounts crowd = GetReservedStepCounts();
    EXPECT_EQ(crowd.marksPerFoot, before.marksPerFoot + 8 + 5);
    EXPECT_EQ(crowd.sounds, before.sounds + 2 + 2);
    EXPECT_EQ(crowd.idleClips, before.idleClips + 2);
    EXPECT_EQ(crowd.shadows, before.shadows + 2);
    for (int32_t foot : {0, 1})
        EXPECT_EQ(CFootMark::GetDecalPoolCount(foot) + CFootMark::GetDecalsOutCount(foot), crowd.marksPerFoot)
            << "foot " << foot;
    const size_t marks = 2 * crowd.marksPerFoot;
    EXPECT_GE(KeptObjectMemory<CFootMark>::OutCount() + KeptObjectMemory<CFootMark>::WaitingCount(),
              marks + marks / STEP_POOL_UNLOAD_SHARE);
    EXPECT_GE(KeptObjectMemory<SoundInstance3D>::OutCount() + KeptObjectMemory<SoundInstance3D>::WaitingCount(),
              crowd.sounds + crowd.sounds / STEP_POOL_UNLOAD_SHARE);
    EXPECT_GE(KeptObjectMemory<SoundInstance2D>::OutCount() + KeptObjectMemory<SoundInstance2D>::WaitingCount(),
              crowd.idleClips);
    // The engine's pools keep a share of what they have out free (as the last arrival found them).
    for (size_t size = NI_MEM_DEFAULT_ALIGNMENT; size <= NI_MEM_MAX_SMALL_BLOCK; size += NI_MEM_DEFAULT_ALIGNMENT)
    {
        NiSmallBlockClassInfo info;
        ASSERT_TRUE(NiStandardAllocator::GetSmallBlockClassInfo(size, info));
        const unsigned int out = info.uiChunks * info.uiBlocksPerChunk - info.uiFreeBlocks;
        EXPECT_GE(info.uiFreeBlocks + STEP_POOL_ENGINE_FREE_SHARE, out / STEP_POOL_ENGINE_FREE_SHARE)
            << "blocks of " << size;
    }
    const unsigned int nodesOut = NiTPointerAllocator::GetNumBlocks() * (NiTPointerAllocator::BLOCK_NODES - 1) -
                                  NiTPointerAllocator::GetNumFreeNodes();
    EXPECT_GE(NiTPointerAllocator::GetNumFreeNodes() + STEP_POOL_ENGINE_FREE_SHARE,
              nodesOut / STEP_POOL_ENGINE_FREE_SHARE);
    for (void* block : blocks)
        NiMemObject::operator delete(block, blockSize);
    for (void* node : nodes)
        NiTPointerAllocator::Deallocate(node);

    const size_t decals = CFootMark::GetDecalPoolCount(0);
    ReleaseStepPools(first);
    ReleaseStepPools(second);
    const SStepCounts after = GetReservedStepCounts();
    EXPECT_EQ(after.marksPerFoot, before.marksPerFoot);
    EXPECT_EQ(after.effects, before.effects);
    EXPECT_EQ(after.sounds, before.sounds);
    EXPECT_EQ(after.idleClips, before.idleClips);
    EXPECT_EQ(after.shadows, before.shadows);
    EXPECT_EQ(CFootMark::GetDecalPoolCount(0), decals) << "the decals made wait for the next crowd";
    // Decals made without the game tables report their default sizes: nothing else.
    for (const std::string& report : TakeReports())
        EXPECT_EQ(report, "m_modelDecalVertexMaxCount");
}
} // namespace
