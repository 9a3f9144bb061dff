#pragma once
// The objects a walking character's steps make come from kept pools: at every touch-down a foot
// mark (it fades for three seconds), the step's effect and its sound. What a crowd can have out at
// once follows from each character's touch-downs a second and each object's life, so the pools are
// made ahead for it when a character arrives (ReserveStepPools), not in the frame where a crowd's
// objects first outnumber what the pools hold. A character that leaves gives its share back
// (ReleaseStepPools); the pools keep what they hold, within their own limits.
#include "engine/main/NiPoint3.h"

#include <cstddef>
#include <string>

struct SStepShare
{
    // Touch-downs a second, both feet together (the fastest of the character's move clips).
    float touchDownsPerSecond = 0.0f;
    // The life in seconds of a touch-down's foot mark, effect and sound (0: none of that kind).
    float markLife = 0.0f;
    float effectLife = 0.0f;
    float soundLife = 0.0f;
    // The step effect's model ("" for none); an effect life of 0 is read from the model.
    std::string effectModel;
};

// What one share can have out at once: of a kind, a touch-down's objects for as long as they live,
// and one more (the next touch-down's, made while the oldest still ends); standing, one idle clip
// (its timer and its sound); and its blob shadow, a decal drawn with the marks.
struct SStepCounts
{
    size_t marksPerFoot = 0;
    size_t effects = 0;
    size_t sounds = 0;
    size_t idleClips = 0;
    size_t shadows = 0;
};
SStepCounts StepCountsOf(const SStepShare& share);

// The objects waiting for the unload thread are counted beside those alive: the kept object memory
// of marks, effects and sounds is made as large again as what is alive at once (with 500 walkers
// and frames of 70 ms more than a quarter wait; the blocks are small).
constexpr size_t STEP_POOL_UNLOAD_SHARE = 1;
// The share of the engine's pools kept free at a crowd's arrival: a sixteenth of what they have
// out (the first crowd's effects and lists rose by less than a hundredth after it arrived).
constexpr unsigned int STEP_POOL_ENGINE_FREE_SHARE = 16;
// The billboard list's room per step effect of the crowd: its own shapes and the other effects'.
constexpr size_t STEP_POOL_BILLBOARDS_PER_EFFECT = 2;
// The frame clock's longest step: an object ends at the first update after its life.
constexpr float STEP_POOL_FRAME_STEP = 0.1f;

// Adds the share to the crowd's and makes every pool ahead up to the crowd's counts (the foot
// marks' decals laid near the position). Answers the share as reserved (its effect life read from
// the model): the one to give back.
SStepShare ReserveStepPools(const SStepShare& share, const NiPoint3& position, const NiPoint3& direction);
void ReleaseStepPools(const SStepShare& share);
// The crowd's counts now (for tests and tools).
SStepCounts GetReservedStepCounts();
