/*
 * Keeps running totals of what the reserved shares can have out at once and sizes the object, node
 * and decal pools to those totals. A share is turned into counts by StepCountsOf; ReserveStepPools
 * adds them and passes the new totals to the pools, and ReleaseStepPools subtracts the same counts
 * without touching the pools. The two balance when the share given back is the one
 * ReserveStepPools answered.
 */
#include "client/objects/StepPools.h"

#include "client/app/GameApp.h"
#include "client/objects/Character.h"
#include "client/objects/EffectObject.h"
#include "client/render/Renderer.h"
#include "client/scene/FootMark.h"
#include "client/scene/MeshEffect.h"
#include "client/sound/SoundHelperEx.h"
#include "client/sound/SoundInstance.h"
#include "client/sound/SoundObject.h"
#include "client/util/KeptNodeAllocator.h"
#include "client/util/KeptObjectMemory.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiTPointerAllocator.h"
#include "engine/system/NiStandardAllocator.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
// The crowd's counts, and of them the effects of each model; main thread only.
SStepCounts& ReservedCounts()
{
    static SStepCounts counts;
    return counts;
}

std::map<std::string, size_t>& ReservedEffects()
{
    static std::map<std::string, size_t> effects;
    return effects;
}

size_t StepCount(float perSecond, float life)
{
    // Written as negated comparisons so that a NaN rate or life also counts as none.
    if (!(perSecond > 0.0f) || !(life > 0.0f))
        return 0;
    // Four a second living 3.2 seconds give 12.8, rounded up to 13, plus one: 14.
    return static_cast<size_t>(std::ceil(perSecond * life)) + 1;
}

size_t WithUnloadShare(size_t count)
{
    // With a share of 1 this doubles the count: 10 alive make room for 20.
    return count + count / STEP_POOL_UNLOAD_SHARE;
}
} // namespace

SStepCounts StepCountsOf(const SStepShare& share)
{
    SStepCounts counts;
    // The rate covers both feet, so one foot gets half: 4 touch-downs a second and marks of 3
    // seconds give 2 * 3 + 1 = 7 marks per foot.
    counts.marksPerFoot = StepCount(share.touchDownsPerSecond / 2.0f, share.markLife);
    counts.effects = share.effectModel.empty() ? 0 : StepCount(share.touchDownsPerSecond, share.effectLife);
    counts.sounds = StepCount(share.touchDownsPerSecond, share.soundLife);
    counts.idleClips = 1;
    counts.shadows = 1;
    return counts;
}

SStepShare ReserveStepPools(const SStepShare& asked, const NiPoint3& position, const NiPoint3& direction)
{
    SStepShare share = asked;
    // The life is needed before anything can be counted, so the model is asked with a count of 0
    // first. It is stored in the answered share: released with the asked one, whose life is still
    // 0, the effects would count as none and stay in the totals.
    if (!share.effectModel.empty() && !(share.effectLife > 0.0f))
        share.effectLife = ReserveEffectModel(share.effectModel.c_str(), 0) + STEP_POOL_FRAME_STEP;
    const SStepCounts own = StepCountsOf(share);
    // A reference, so the additions last. The reserve calls below take the totals of the whole
    // crowd, not this share's increase.
    SStepCounts& crowd = ReservedCounts();
    crowd.marksPerFoot += own.marksPerFoot;
    crowd.effects += own.effects;
    crowd.sounds += own.sounds;
    crowd.idleClips += own.idleClips;
    crowd.shadows += own.shadows;
    ReserveKeptNodes<MotionTimerList>(crowd.idleClips);
    KeptObjectMemory<SoundInstance2D>::Reserve(crowd.idleClips);
    if (crowd.marksPerFoot > 0)
    {
        // Decals are reserved per foot, while the mark objects and the decal room below count both
        // feet, hence the factor of 2 there.
        CFootMark::ReserveDecals(crowd.marksPerFoot, position, direction);
        KeptObjectMemory<CFootMark>::Reserve(WithUnloadShare(2 * crowd.marksPerFoot));
    }
    // Every mark and shadow of the crowd in sight at once: the decal lists of a frame.
    if (CRenderer* renderer = CGameApp::Get() ? CGameApp::Get()->GetRenderer() : nullptr)
    {
        renderer->ReserveDecalRoom(2 * crowd.marksPerFoot, crowd.shadows);
        renderer->ReserveBillboardRoom(STEP_POOL_BILLBOARDS_PER_EFFECT * crowd.effects);
    }
    if (own.effects > 0)
    {
        // A model's reservation follows the characters that use that model; the effect objects are
        // shared by all models and follow the crowd's total. A model seen for the first time
        // starts at 0.
        size_t& ofModel = ReservedEffects()[share.effectModel];
        ofModel += own.effects;
        ReserveEffectModel(share.effectModel.c_str(), ofModel);
        KeptObjectMemory<CMeshEffect>::Reserve(WithUnloadShare(crowd.effects));
    }
    if (CGameWorld::Exists())
        CGameWorld::Get()->ReserveObjectRoom(2 * crowd.marksPerFoot + crowd.effects);
    // The engine's block and list-node pools keep a share of what they have out free: the crowd's
    // objects, effect states and lists swinging above their count at its arrival find room.
    NiStandardAllocator::KeepFreeShare(STEP_POOL_ENGINE_FREE_SHARE);
    NiTPointerAllocator::KeepFreeShare(STEP_POOL_ENGINE_FREE_SHARE);
    // An effect on a character is among its related objects.
    ReserveKeptNodes<RelatedObjectSet>(crowd.effects);
    if (crowd.sounds > 0)
    {
        KeptObjectMemory<SoundInstance3D>::Reserve(WithUnloadShare(crowd.sounds));
        KeptObjectMemory<PositionUpdateProcessor>::Reserve(WithUnloadShare(crowd.sounds));
        // Each sound is a child of its cached sound and the position processor's instance.
        ReserveKeptNodes<SoundObjectList>(crowd.sounds);
        ReserveKeptNodes<SoundProcessorList>(crowd.sounds);
    }
    return share;
}

void ReleaseStepPools(const SStepShare& share)
{
    const SStepCounts own = StepCountsOf(share);
    SStepCounts& crowd = ReservedCounts();
    // The counts are unsigned, so each subtraction is capped at what is left: taking 7 from 5
    // gives 0 instead of wrapping to a huge number.
    crowd.marksPerFoot -= std::min(crowd.marksPerFoot, own.marksPerFoot);
    crowd.effects -= std::min(crowd.effects, own.effects);
    crowd.sounds -= std::min(crowd.sounds, own.sounds);
    crowd.idleClips -= std::min(crowd.idleClips, own.idleClips);
    crowd.shadows -= std::min(crowd.shadows, own.shadows);
    if (own.effects > 0)
    {
        auto found = ReservedEffects().find(share.effectModel);
        if (found != ReservedEffects().end())
        {
            found->second -= std::min(found->second, own.effects);
            // A model nobody reserves any more leaves the map, and a later reservation starts it
            // again from 0.
            if (found->second == 0)
                ReservedEffects().erase(found);
        }
    }
}

SStepCounts GetReservedStepCounts()
{
    return ReservedCounts();
}
