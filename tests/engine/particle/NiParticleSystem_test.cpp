// The particle system's update: modifier order, resets, the zero first step, world space,
// bounds and its controllers; and the life-cycle modifiers (age/death, spawn, position, bound).
#include "ParticleTestSupport.h"
#include "engine/main/NiParallelUpdateTaskManager.h"
#include "engine/main/NiTaskPool.h"
#include "engine/main/NifOneObject.h"
#include "engine/particle/NiPSysForceModifiers.h"
#include "engine/particle/NiPSysLifeCycleModifiers.h"
#include "engine/particle/NiPSysUpdateCtlr.h"
#include "engine/particle/NiPSysUpdateTask.h"
#include "support/RecordingTaskManager.h"
#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace
{
// Gives each test a system with its own data block, 16 particles unless told otherwise. The
// caller's counted pointer is the system's only reference, which the parallel update tests rely on
// when they expect a reference count of 1.
NiParticleSystemPtr MakeSystem(unsigned short usMax = 16, bool bWorldSpace = false)
{
    return new NiParticleSystem(new NiPSysData(usMax, true, false), bWorldSpace);
}

TEST(ParticleSystem, ModifiersRunInOrderAndEqualOrdersInInsertionOrder)
{
    std::vector<std::string> kLog;
    NiParticleSystemPtr sp = MakeSystem();
    // The order values arrive as 3000, 3000, 7000, 0. The expected log a, b, c, d therefore needs
    // the last one moved to the front, while b stays ahead of c although their orders are equal.
    sp->AddModifier(new RecordingModifier("b", 3000, &kLog));
    sp->AddModifier(new RecordingModifier("c", 3000, &kLog));
    sp->AddModifier(new RecordingModifier("d", 7000, &kLog));
    sp->AddModifier(new RecordingModifier("a", 0, &kLog));
    // Order 1000 would place this modifier between a and b, so running an inactive modifier would
    // show up as the log's second entry. It is still attached like the others, as the check of its
    // system pointer shows.
    RecordingModifier* pkOff = new RecordingModifier("off", 1000, &kLog);
    pkOff->SetActive(false);
    sp->AddModifier(pkOff);
    sp->DoUpdateSystem(1.0f);
    EXPECT_EQ(kLog, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(sp->GetModifierByName(NiFixedString("c"))->GetOrder(), 3000u);
    EXPECT_EQ(sp->GetModifierByName(NiFixedString("none")), nullptr);
    EXPECT_EQ(pkOff->GetSystemPointer(), sp);
}

TEST(ParticleSystem, TimeGoingBackEmptiesTheSystemAndTheFirstStepIsZero)
{
    NiParticleSystemPtr sp = MakeSystem();
    sp->AddModifier(new NiPSysPositionModifier(NiFixedString("move")));
    NiPSysData* pkData = sp->GetPSysData();
    // The particle was last updated at 5 and moves 1 unit per second along x. The repeated 5 is a
    // step of zero and leaves it at x = 0; the step from 5 to 6 takes it to x = 1.
    AddLiveParticle(pkData, NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), 0.0f, 10.0f, 5.0f);
    struct Step
    {
        float fTime;
        unsigned int uiLive;
        float fX;
    };
    // The first update only records the time; going back to 3 empties the system.
    const Step akSteps[] = {{5.0f, 1, 0.0f}, {5.0f, 1, 0.0f}, {6.0f, 1, 1.0f}, {3.0f, 0, 0.0f}};
    for (const Step& k : akSteps)
    {
        SCOPED_TRACE(k.fTime);
        sp->DoUpdateSystem(k.fTime);
        EXPECT_EQ(pkData->GetNumParticles(), k.uiLive);
        // Vertex 0 means something only while a particle is live, so the row that empties the
        // system checks the count and the time alone.
        if (k.uiLive)
        {
            EXPECT_FLOAT_EQ(pkData->GetVertices()[0].x, k.fX);
        }
        // The time is recorded after a step back as well, so the next forward step is measured
        // from 3 and not from 6.
        EXPECT_EQ(sp->GetLastTime(), k.fTime);
    }
    // Time now runs forward from 3 to 4, so the flag alone can be what empties the system. The
    // update also clears the flag; if it stayed set, every later update would empty the system
    // again.
    sp->SetResetSystem(true);
    AddLiveParticle(pkData, NiPoint3(0, 0, 0));
    sp->DoUpdateSystem(4.0f);
    EXPECT_EQ(pkData->GetNumParticles(), 0u);
    EXPECT_FALSE(sp->GetResetSystem());
}

TEST(ParticleSystem, WorldSpaceKeepsOnlyTheScaleAndBoundsFollowTheBoundModifier)
{
    NiNodePtr spParent = new NiNode;
    spParent->SetTranslate(10, 0, 0);
    NiMatrix3 kRot;
    kRot.MakeRotation(0.5f, NiPoint3(0, 0, 1));
    spParent->SetRotate(kRot);
    spParent->SetScale(2.0f);
    NiParticleSystemPtr sp = MakeSystem(16, true);
    spParent->AttachChild(sp);
    // A bound off the origin is needed here: its centre shows whether the rotation and the
    // translation were applied, which a centre at zero could not show for the rotation.
    sp->GetPSysData()->SetBound(NiBound(NiPoint3(1, 0, 0), 1.0f));
    spParent->Update(0.0f);
    // A world-space system drops the parent's translation and rotation from its world transform
    // and keeps the scale of 2. The full transform stays available through
    // GetUnmodifiedWorldTransform, and the bound check below depends on it.
    EXPECT_EQ(sp->GetWorldTranslate(), NiPoint3(0, 0, 0));
    NiMatrix3 kIdentity;
    kIdentity.MakeIdentity();
    EXPECT_EQ(sp->GetWorldRotate(), kIdentity);
    EXPECT_EQ(sp->GetWorldScale(), 2.0f);
    EXPECT_EQ(sp->GetUnmodifiedWorldTransform().m_Translate, NiPoint3(10, 0, 0));
    // Without dynamic bounds the data bound goes through the parent-derived transform.
    EXPECT_NEAR(sp->GetWorldBound().GetCenter().x, 10.0f + 2.0f * std::cos(0.5f), 1e-5f);
    EXPECT_FLOAT_EQ(sp->GetWorldBound().GetRadius(), 2.0f);

    // Adding this modifier is what switches the system to dynamic bounds. The parent must be
    // updated again before the world bound is read, since the bound from the earlier update still
    // uses the full transform.
    NiPSysBoundUpdateModifierPtr spBound = new NiPSysBoundUpdateModifier(NiFixedString("bound"), 0);
    sp->AddModifier(spBound);
    EXPECT_TRUE(sp->GetDynamicBounds());
    spParent->Update(0.0f);
    // The centre (1, 0, 0) is only scaled by 2. The parent's offset of 10 and its rotation no
    // longer enter, unlike in the check before the modifier was added.
    EXPECT_EQ(sp->GetWorldBound().GetCenter(), NiPoint3(2, 0, 0)) << "data bound times the world scale";
    NiParticleSystemPtr spOther = MakeSystem();
    // Dynamic bounds follow the modifier's system pointer: moving it to another system switches
    // them off on the old one and on for the new one.
    spBound->SetSystemPointer(spOther);
    EXPECT_FALSE(sp->GetDynamicBounds());
    EXPECT_TRUE(spOther->GetDynamicBounds());
}

TEST(ParticleSystem, UpdateControllerRunsLastAndDrivesTheSystem)
{
    NiParticleSystemPtr sp = MakeSystem();
    RecordingModifier* pkRecord = new RecordingModifier("r", 0);
    sp->AddModifier(pkRecord);
    TestTimeController* apk[3];
    for (TestTimeController*& pk : apk)
    {
        pk = new TestTimeController;
        pk->SetTarget(sp);
    }
    // The update controller is attached after the three test controllers and must end up at the
    // tail of the list. There it steps the system once the controllers ahead of it have had their
    // turn.
    NiPSysUpdateCtlrPtr spUpdate = new NiPSysUpdateCtlr;
    spUpdate->SetTarget(sp);
    unsigned int uiAt = 0;
    NiTimeController* pkLast = nullptr;
    for (NiTimeController* pk = sp->GetControllers(); pk; pk = pk->GetNext(), uiAt++)
        pkLast = pk;
    EXPECT_EQ(uiAt, 4u);
    EXPECT_EQ(pkLast, spUpdate);
    // The object's ordinary update reaches the modifiers through the update controller. A single
    // recorded time shows that the system was stepped once and not a second time by the object
    // itself.
    sp->Update(2.5f);
    ASSERT_EQ(pkRecord->m_kTimes.size(), 1u);
    EXPECT_EQ(pkRecord->m_kTimes[0], 2.5f);
}

TEST(ParticleSystem, ResetOnLoopEmptiesTheSystemWhenTheLoopWraps)
{
    NiParticleSystemPtr sp = MakeSystem();
    NiPSysResetOnLoopCtlrPtr spReset = new NiPSysResetOnLoopCtlr;
    spReset->SetBeginKeyTime(0.0f);
    spReset->SetEndKeyTime(2.0f);
    spReset->SetTarget(sp);
    // This update gives the controller a scaled time to compare the next one with: 1.9 lies inside
    // the 0 to 2 range, so nothing has wrapped yet. The drop from 1.9 to 0.1 on the next call
    // marks the wrap. The controller only raises the flag; the particles go at the system's next
    // DoUpdateSystem.
    spReset->Update(1.9f);
    EXPECT_FALSE(sp->GetResetSystem());
    spReset->Update(2.1f); // scaled 0.1
    EXPECT_TRUE(sp->GetResetSystem());
}

TEST(ParticleSystem, StreamsClonesAndRefusesASystemWithoutData)
{
    NiParticleSystemPtr sp = MakeSystem(8, false);
    NiPSysSpawnModifier* pkSpawn = new NiPSysSpawnModifier(NiFixedString("spawn"), 2, 0.5f, 1, 3, 0, 0, 1, 0);
    sp->AddModifier(new NiPSysPositionModifier(NiFixedString("move")));
    sp->AddModifier(new NiPSysAgeDeathModifier(NiFixedString("age"), true, pkSpawn));
    sp->AddModifier(pkSpawn);
    sp->AddModifier(new NiPSysBoundUpdateModifier(NiFixedString("bound"), 3));
    AddLiveParticle(sp->GetPSysData(), NiPoint3(1, 2, 3), NiPoint3(0, 0, 1));
    NiObjectPtr spCopy = sp->CreateDeepCopy();
    ASSERT_TRUE(spCopy);
    EXPECT_TRUE(sp->IsEqual(spCopy));
    // The counted pointer must first become a plain NiObject pointer, because static_cast cannot
    // go from the smart pointer class straight down to the derived type.
    NiParticleSystem* pkCopy = static_cast<NiParticleSystem*>(static_cast<NiObject*>(spCopy));
    auto* pkAge = static_cast<NiPSysAgeDeathModifier*>(pkCopy->GetModifierByName(NiFixedString("age")));
    // The link between two modifiers has to lead to the copy's own spawn modifier. If it still led
    // to the original's, deaths in the copy would spawn through a modifier that belongs to the
    // other system.
    EXPECT_EQ(pkAge->GetSpawnModifier(), pkCopy->GetModifierByName(NiFixedString("spawn")));
    EXPECT_EQ(pkAge->GetSystemPointer(), pkCopy);

    // Clone is checked separately from the streamed copy: it must duplicate the particle data
    // instead of sharing it, and must remap the same links between modifiers.
    NiObjectPtr spClone = sp->Clone();
    NiParticleSystem* pkClone = static_cast<NiParticleSystem*>(static_cast<NiObject*>(spClone));
    EXPECT_NE(pkClone->GetPSysData(), sp->GetPSysData());
    auto* pkCloneAge = static_cast<NiPSysAgeDeathModifier*>(pkClone->GetModifierByName(NiFixedString("age")));
    EXPECT_EQ(pkCloneAge->GetSpawnModifier(), pkClone->GetModifierByName(NiFixedString("spawn")));
    EXPECT_EQ(pkCloneAge->GetSystemPointer(), pkClone);
    EXPECT_TRUE(sp->GetPSysData()->IsEqual(pkClone->GetPSysData()));

    // A default-constructed system has no data block. The refusal is expected on load: the bytes
    // are written first, and Load has to return false for them.
    NiParticleSystemPtr spEmpty = new NiParticleSystem;
    std::string kSaved = NifSaved(spEmpty);
    NiStream kLoad;
    EXPECT_FALSE(kLoad.Load(kSaved.data(), static_cast<int>(kSaved.size())));
}

// A modifier names its system by a plain pointer, which each system listing it sets to itself:
// a file in which a second system (held by nothing, or another top-level object, which a caller
// keeping the first one lets go with the stream) lists a modifier of the first is refused, since
// the first system's next update would run the modifier on the freed second one.
TEST(ParticleSystem, AModifierListedByASecondSystemIsRefused)
{
    for (const bool bTopLevel : {false, true})
    {
        SCOPED_TRACE(bTopLevel ? "another top-level object" : "held by nothing");
        NiNodePtr spRoot = new NiNode;
        NiParticleSystemPtr spFirst = MakeSystem(4, false);
        spRoot->AttachChild(spFirst);
        NiPSysModifierPtr spGravity =
            new NiPSysGravityModifier(NiFixedString("gravity"), spRoot, NiPoint3(0, 0, -1), 0.0f, 1.0f,
                                      NiPSysGravityModifier::FORCE_PLANAR, 0.0f, 1.0f);
        spFirst->AddModifier(spGravity);
        AddLiveParticle(spFirst->GetPSysData(), NiPoint3(1, 2, 3));
        NiParticleSystemPtr spSecond = MakeSystem(4, false);
        // Listing the modifier here points it at the second system, while the first system's list
        // still holds it. That is the mismatch the saved bytes carry.
        spSecond->AddModifier(spGravity);
        const std::string kBytes =
            bTopLevel ? SavedStreamBytes({spRoot, spSecond}) : SavedStreamBytesWithStrays({spRoot}, {spSecond});
        ASSERT_FALSE(kBytes.empty());
        // A null result ends the case. If the load did go through, the update below runs the first
        // system's modifiers, so that a modifier left with a freed system would be exercised.
        NiNodePtr spLoaded = LoadKeepingTheFirst(kBytes, "a particle modifier belongs to another system");
        if (!spLoaded)
            continue;
        auto* pkFirst = NiDynamicCast(NiParticleSystem, spLoaded->GetAt(0));
        ASSERT_NE(pkFirst, nullptr);
        pkFirst->DoUpdateSystem(1.0f);
    }
}

// ---------------------------------------------------------------------------
// Life-cycle modifiers

TEST(AgeDeathModifier, AParticleDiesOnlyPastItsLifeSpan)
{
    const struct
    {
        float fTime;
        unsigned int uiLive;
    } akCases[] = {{2.0f, 1}, {2.01f, 0}};
    for (const auto& k : akCases)
    {
        SCOPED_TRACE(k.fTime);
        NiParticleSystemPtr sp = MakeSystem();
        sp->AddModifier(new NiPSysAgeDeathModifier(NiFixedString("age"), false, nullptr));
        AddLiveParticle(sp->GetPSysData(), NiPoint3(0, 0, 0), NiPoint3(0, 0, 0), 0.0f, 2.0f, 0.0f);
        // The modifier is called directly, without the system's own handling of time. From a last
        // update of 0, time 2.0 gives an age of 2.0, which equals the life span and survives; 2.01
        // is past it.
        sp->GetModifierAt(0)->Update(k.fTime, sp->GetPSysData());
        EXPECT_EQ(sp->GetPSysData()->GetNumParticles(), k.uiLive);
    }
}

TEST(AgeDeathModifier, SpawnOnDeathPassesTheMomentOfDeath)
{
    ScopedParticleSeed kSeed(7);
    NiParticleSystemPtr sp = MakeSystem();
    // The children get a life span of 3, different from the parent's 2, and one generation is
    // allowed, which is enough for a single spawn on death.
    NiPSysSpawnModifier* pkSpawn = new NiPSysSpawnModifier(NiFixedString("spawn"), 1, 1.0f, 1, 1, 0, 0, 3.0f, 0);
    sp->AddModifier(pkSpawn);
    sp->AddModifier(new NiPSysAgeDeathModifier(NiFixedString("age"), true, pkSpawn));
    AddLiveParticle(sp->GetPSysData(), NiPoint3(4, 0, 0), NiPoint3(0, 0, 2), 0.0f, 2.0f, 0.0f);
    // With a life span of 2, the update at 2.5 comes half a second after the death. The child
    // therefore starts with age 0.5 and a last update of 2.0, so a later position step can still
    // move it through that half second.
    sp->GetModifierByName(NiFixedString("age"))->Update(2.5f, sp->GetPSysData());
    NiPSysData* pkData = sp->GetPSysData();
    EXPECT_EQ(pkData->GetNumParticles(), 0u);
    ASSERT_EQ(pkData->GetNumAddedParticles(), 1u);
    // Spawned particles are counted apart until they are resolved. The dead parent is already
    // gone, so the child becomes particle 0 only after this call.
    pkData->ResolveAddedParticles();
    const NiParticleInfo& k = pkData->GetParticleInfo()[0];
    EXPECT_FLOAT_EQ(k.m_fAge, 0.5f);
    EXPECT_FLOAT_EQ(k.m_fLastUpdate, 2.0f);
    EXPECT_EQ(k.m_usGeneration, 1u);
    EXPECT_EQ(pkData->GetVertices()[0], NiPoint3(4, 0, 0));
    EXPECT_NEAR((k.m_kVelocity - NiPoint3(0, 0, 2)).Length(), 0.0f, 1e-5f) << "no chaos: the parent's velocity";
}

TEST(SpawnModifier, CountsRoundFromTheDrawAndNeverSpawnNothing)
{
    const struct
    {
        uint16_t usMin, usMax;
        float fDraw;
        unsigned int uiCount;
    } akCases[] = {
        {0, 0, 0.9f, 1}, {1, 3, 0.75f, 2}, {1, 3, 0.8f, 3},
        {1, 3, 0.0f, 1}, {2, 2, 1.0f, 2},  {3, 1, 0.5f, 3}, // a maximum below the minimum is the minimum
    };
    for (const auto& k : akCases)
    {
        SCOPED_TRACE(testing::Message() << k.usMin << ".." << k.usMax << " u=" << k.fDraw);
        // The count is the minimum plus the draw times the range. For 1..3, a draw of 0.75 gives
        // 2.5 and has to come out as 2, while 0.8 gives 2.6 and becomes 3. The modifier lives on
        // the stack, so no counted pointer may take hold of it.
        NiPSysSpawnModifier kSpawn(NiFixedString("s"), 1, 1.0f, k.usMin, k.usMax, 0, 0, 1, 0);
        EXPECT_EQ(kSpawn.ComputeSpawnCount(k.fDraw), k.uiCount);
    }
}

TEST(SpawnModifier, TheGenerationLimitStopsGrandchildren)
{
    NiParticleSystemPtr sp = MakeSystem();
    NiPSysSpawnModifier* pkSpawn = new NiPSysSpawnModifier(NiFixedString("spawn"), 1, 1.0f, 1, 1, 0, 0, 1, 0);
    sp->AddModifier(pkSpawn);
    NiPSysData* pkData = sp->GetPSysData();
    AddLiveParticle(pkData, NiPoint3(0, 0, 0), NiPoint3(1, 0, 0));
    pkSpawn->SpawnParticles(1.0f, 1.0f, 0, sp);
    // The child has to be resolved before it can be the parent at index 1 in the second call. With
    // a limit of one generation, particle 0 (generation 0) may spawn, but its child (generation 1)
    // may not.
    pkData->ResolveAddedParticles();
    ASSERT_EQ(pkData->GetNumParticles(), 2u);
    EXPECT_EQ(pkData->GetParticleInfo()[1].m_usGeneration, 1u);
    pkSpawn->SpawnParticles(1.0f, 1.0f, 1, sp);
    EXPECT_EQ(pkData->GetNumAddedParticles(), 0u);
}

TEST(PositionModifier, MovesParticlesEmittedEarlierInTheSameUpdate)
{
    NiParticleSystemPtr sp = MakeSystem();
    NiPSysData* pkData = sp->GetPSysData();
    // The particle stays pending here, as one just emitted would be; its slot can already be
    // filled in through the returned index.
    const unsigned short us = pkData->AddParticle();
    pkData->GetVertices()[us] = NiPoint3(0, 0, 0);
    pkData->GetParticleInfo()[us].m_kVelocity = NiPoint3(0, 2, 0);
    pkData->GetParticleInfo()[us].m_fLastUpdate = 0.75f;
    NiPSysPositionModifier kMove(NiFixedString("move"));
    kMove.Update(1.0f, pkData);
    // The count rises from 0 to 1 because the modifier takes in the pending particle itself. It
    // then moves it from its own last update: 1.0 - 0.75 = 0.25 s at speed 2 gives y = 0.5.
    EXPECT_EQ(pkData->GetNumParticles(), 1u);
    EXPECT_FLOAT_EQ(pkData->GetVertices()[0].y, 0.5f);
    EXPECT_EQ(pkData->GetParticleInfo()[0].m_fLastUpdate, 1.0f);
}

TEST(BoundUpdateModifier, RefreshesOneSubsetPerUpdateAndReportsTheirUnion)
{
    NiParticleSystemPtr sp = MakeSystem(400);
    NiPSysData* pkData = sp->GetPSysData();
    for (int i = 0; i < 400; i++)
        pkData->AddParticle();
    pkData->ResolveAddedParticles();
    for (int i = 0; i < 400; i++)
        pkData->GetVertices()[i] = NiPoint3(static_cast<float>(i % 4) * 10.0f, 0, 0);
    NiPSysBoundUpdateModifierPtr spBound = new NiPSysBoundUpdateModifier(NiFixedString("b"), 4);
    sp->AddModifier(spBound);
    // Subset p holds the particles at x = 10 p; each update refreshes one of the four.
    for (unsigned int uiPhase = 0; uiPhase < 4; uiPhase++)
    {
        SCOPED_TRACE(uiPhase);
        EXPECT_EQ(spBound->GetUpdatePhase(), uiPhase);
        spBound->Update(0.0f, pkData);
        // The box starts at particle 0 (x = 0) and grows by each particle's radius on every axis.
        const float fX = uiPhase ? 10.0f * static_cast<float>(uiPhase) + 1.0f : 2.0f;
        // The radius is half the diagonal of the box. In phase 1 the box measures 11 by 2 by 2, so
        // the radius is 0.5 * sqrt(129), about 5.68.
        EXPECT_FLOAT_EQ(spBound->GetSkipBound(uiPhase).GetRadius(), 0.5f * std::sqrt(fX * fX + 8.0f));
    }
    EXPECT_EQ(spBound->GetUpdatePhase(), 0u);
    const NiBound kUnion = pkData->GetBound();
    // Particles 0 to 3 each stand for one subset, because position depends only on the index
    // modulo 4. The added 1 is the particle's radius, so the whole particle must fit and not just
    // its centre.
    for (int i = 0; i < 4; i++)
        EXPECT_LE((pkData->GetVertices()[i] - kUnion.GetCenter()).Length() + 1.0f, kUnion.GetRadius() + 1e-4f)
            << "the union holds subset " << i;

    // A skip that shrinks below the phase restarts the phase instead of writing past the bounds.
    spBound->Update(0.0f, pkData);
    spBound->Update(0.0f, pkData);
    spBound->Update(0.0f, pkData);
    EXPECT_EQ(spBound->GetUpdatePhase(), 3u);
    // The phase stands at 3 when the skip drops to 2. Restarting at 0 leaves phase 1 after the
    // update; taking 3 modulo 2 instead would refresh subset 1 and end at 0, so the check tells
    // the two apart.
    spBound->SetUpdateSkip(2);
    spBound->Update(0.0f, pkData);
    EXPECT_EQ(spBound->GetUpdatePhase(), 1u);
}

TEST(BoundUpdateModifier, AutomaticSkipAndEmptySystems)
{
    NiParticleSystemPtr sp = MakeSystem(120);
    NiPSysBoundUpdateModifierPtr spBound = new NiPSysBoundUpdateModifier(NiFixedString("b"), -1);
    sp->AddModifier(spBound);
    NiPSysData* pkData = sp->GetPSysData();
    // A bound that is not zero is set first, so the zero bound after the update must have been
    // written by the modifier.
    pkData->SetBound(NiBound(NiPoint3(1, 1, 1), 5.0f));
    spBound->Update(0.0f, pkData);
    EXPECT_EQ(pkData->GetBound(), NiBound(NiPoint3(0, 0, 0), 0.0f)) << "no particles, no bound";
    EXPECT_EQ(spBound->GetUpdateSkip(), -1);
    AddLiveParticle(pkData, NiPoint3(3, 0, 0));
    spBound->Update(0.0f, pkData);
    // The automatic skip stays at -1 while the system is empty and is fixed by the first update
    // that finds a particle. For this capacity of 120 it comes to 3, even with one live particle.
    EXPECT_EQ(spBound->GetUpdateSkip(), 3);
    EXPECT_EQ(pkData->GetBound().GetCenter(), NiPoint3(3, 0, 0));
    EXPECT_FLOAT_EQ(pkData->GetBound().GetRadius(), std::sqrt(3.0f)) << "one particle: the box of its radius";
}
// Sets up everything a deferred update needs: a running manager, the switch turned on and a bound
// with a radius above zero. A test can then take away one condition at a time. The recorder is
// owned by the system, so the plain pointer to it stays valid while m_spSystem lives.
class ParticleParallelUpdate : public testing::Test
{
protected:
    void SetUp() override
    {
        m_kManager.SetRunning(true);
        NiParallelUpdateTaskManager::Install(&m_kManager);
        NiParticleSystem::SetParallelUpdate(true);
        m_spSystem = MakeSystem();
        m_pkRecorder = new RecordingModifier("seen", 0);
        m_spSystem->AddModifier(m_pkRecorder);
        m_spSystem->GetPSysData()->SetBound(NiBound(NiPoint3(0, 0, 0), 1.0f));
    }
    void TearDown() override
    {
        // The switch and the installed manager outlive the fixture, whereas m_kManager is
        // destroyed with it. Without this reset, later tests would reach a manager that no longer
        // exists.
        NiParticleSystem::SetParallelUpdate(false);
        NiParallelUpdateTaskManager::Install(nullptr);
    }
    RecordingTaskManager m_kManager;
    NiParticleSystemPtr m_spSystem;
    RecordingModifier* m_pkRecorder = nullptr;
};

TEST_F(ParticleParallelUpdate, ASystemWithABoundIsUpdatedLaterByItsTask)
{
    const unsigned int uiFree = NiPSysUpdateTask::GetFreeCount();
    m_spSystem->UpdateSystem(2.0f);
    ASSERT_EQ(m_kManager.m_kTasks.size(), 1u);
    EXPECT_EQ(m_kManager.m_kValues, std::vector<unsigned int>{1u});
    EXPECT_TRUE(m_pkRecorder->m_kTimes.empty()) << "nothing runs before the task";
    auto* pkTask = static_cast<NiPSysUpdateTask*>(m_kManager.m_kTasks[0]);
    EXPECT_EQ(pkTask->GetTarget(), m_spSystem);
    EXPECT_EQ(pkTask->GetTime(), 2.0f);
    EXPECT_GE(NiPSysUpdateTask::GetPoolSize(), 8u);

    // The task is run by hand, as a worker would run it. It returns itself to the pool at the end,
    // and the pool keeps the object, so pkTask can still be read afterwards.
    EXPECT_TRUE(pkTask->DoTask());
    EXPECT_EQ(m_pkRecorder->m_kTimes, std::vector<float>{2.0f});
    // Back in the pool, holding nothing: the system's only reference is the test's again.
    EXPECT_EQ(pkTask->GetTarget(), nullptr);
    EXPECT_EQ(m_spSystem->GetRefCount(), 1u);
    // An empty pool has to make a block to serve the update, and with the task returned the whole
    // pool is free. Otherwise the count simply goes back to what it was before.
    EXPECT_EQ(NiPSysUpdateTask::GetFreeCount(), uiFree == 0 ? NiPSysUpdateTask::GetPoolSize() : uiFree);
}

// Every case that updates at once, on the caller's thread.
TEST_F(ParticleParallelUpdate, OtherwiseTheSystemIsUpdatedAtOnce)
{
    // The first three rows each take away one condition, so the manager is offered nothing. In the
    // last row all conditions hold and the offer is made once but refused, so the caller has to do
    // the update itself.
    const struct
    {
        const char* m_pcCase;
        bool m_bSwitch, m_bRunning, m_bRefuse;
        float m_fRadius;
        size_t m_uiOffered;
    } akCases[] = {
        {"switch off", false, true, false, 1.0f, 0},
        {"manager stopped", true, false, false, 1.0f, 0},
        {"no bound", true, true, false, 0.0f, 0},
        {"refused", true, true, true, 1.0f, 1},
    };
    // The time rises from row to row because all rows share one system, which remembers its last
    // time and would take a smaller one as a step back.
    float fTime = 1.0f;
    for (const auto& k : akCases)
    {
        SCOPED_TRACE(k.m_pcCase);
        NiParticleSystem::SetParallelUpdate(k.m_bSwitch);
        m_kManager.SetRunning(k.m_bRunning);
        m_kManager.m_bRefuse = k.m_bRefuse;
        m_kManager.m_kValues.clear();
        m_spSystem->GetPSysData()->SetBound(NiBound(NiPoint3(0, 0, 0), k.m_fRadius));
        m_pkRecorder->m_kTimes.clear();
        const unsigned int uiFree = NiPSysUpdateTask::GetFreeCount();
        m_spSystem->UpdateSystem(fTime);
        EXPECT_EQ(m_pkRecorder->m_kTimes, std::vector<float>{fTime});
        EXPECT_EQ(m_kManager.m_kValues.size(), k.m_uiOffered);
        EXPECT_TRUE(m_kManager.m_kTasks.empty());
        // A refused task went back to the pool.
        EXPECT_EQ(NiPSysUpdateTask::GetFreeCount(),
                  uiFree == 0 && k.m_uiOffered ? NiPSysUpdateTask::GetPoolSize() : uiFree);
        EXPECT_EQ(m_spSystem->GetRefCount(), 1u);
        fTime += 1.0f;
    }
}

// The pool grows by blocks of 8, 16, 32 ... and recycles what comes back; purging starts over.
TEST(ParticleTaskPool, BlocksDoubleAndTasksAreRecycled)
{
    NiTTaskPool<NiPSysUpdateTask> kPool(8);
    std::vector<NiPSysUpdateTask*> kTaken;
    // The running totals taken are 1, 8, 9, 24 and 25. The ninth task forces a block of 16 (8 + 16
    // = 24) and the twenty-fifth one of 32 (24 + 32 = 56).
    const struct
    {
        unsigned int m_uiTake, m_uiMade;
    } akSteps[] = {{1, 8}, {7, 8}, {1, 24}, {15, 24}, {1, 56}};
    for (const auto& k : akSteps)
    {
        for (unsigned int i = 0; i < k.m_uiTake; i++)
            kTaken.push_back(kPool.GetTask());
        EXPECT_EQ(kPool.GetMadeCount(), k.m_uiMade) << kTaken.size();
        EXPECT_EQ(kPool.GetFreeCount(), k.m_uiMade - kTaken.size());
    }
    // A set drops duplicates, so equal sizes prove that no task was handed out twice while still
    // in use.
    std::set<NiPSysUpdateTask*> kDistinct(kTaken.begin(), kTaken.end());
    EXPECT_EQ(kDistinct.size(), kTaken.size());
    // Returned tasks are handed out again before the pool grows.
    for (NiPSysUpdateTask* pk : kTaken)
        kPool.ReturnTask(pk);
    EXPECT_EQ(kPool.GetFreeCount(), 56u);
    std::set<NiPSysUpdateTask*> kAgain;
    // Taking all 56 empties the pool exactly without making it grow, and the 25 tasks used before
    // must be among them.
    for (unsigned int i = 0; i < 56; i++)
        kAgain.insert(kPool.GetTask());
    EXPECT_EQ(kPool.GetMadeCount(), 56u);
    EXPECT_EQ(kAgain.size(), 56u);
    EXPECT_TRUE(std::includes(kAgain.begin(), kAgain.end(), kDistinct.begin(), kDistinct.end()));
    kPool.PurgeAllTasks();
    EXPECT_EQ(kPool.GetMadeCount(), 0u);
    // After a purge the next block has 8 tasks again, not the 64 that further doubling would give.
    kPool.GetTask();
    EXPECT_EQ(kPool.GetMadeCount(), 8u);
}

} // namespace
