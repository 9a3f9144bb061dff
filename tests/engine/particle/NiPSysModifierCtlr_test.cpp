// Modifier controllers: the eighteen float controllers as one table, the active controller over
// bool keys, name lookup, and the key-data link of old files.
#include "ParticleTestSupport.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NifOneObject.h"
#include "engine/particle/NiPSysAppearanceModifiers.h"
#include "engine/particle/NiPSysEmitter.h"
#include "engine/particle/NiPSysFieldModifiers.h"
#include "engine/particle/NiPSysForceModifiers.h"
#include "engine/particle/NiPSysModifierCtlr.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A system with one modifier of each driven kind, named after its kind.
NiParticleSystemPtr CtlrSystem()
{
    // Controllers find their modifier by these names, so the names used in the tests must match
    // them exactly. The two field modifiers are made without arguments and have to be named before
    // they are added.
    NiParticleSystemPtr sp = new NiParticleSystem(new NiPSysData(4, false, true), false);
    sp->AddModifier(new NiPSysRotationModifier(NiFixedString("rotation"), 0, 0, false, 0, 0, false, NiPoint3(1, 0, 0)));
    sp->AddModifier(new NiPSysGravityModifier(NiFixedString("gravity"), nullptr, NiPoint3(0, 0, -1), 0, 1,
                                              NiPSysGravityModifier::FORCE_PLANAR, 0, 1));
    NiPSysGravityFieldModifier* pkField = new NiPSysGravityFieldModifier;
    pkField->SetName("field");
    sp->AddModifier(pkField);
    sp->AddModifier(new NiPSysBoxEmitter(NiFixedString("emitter"), nullptr, 1, 1, 1, 0, 0, 0, 0, 0, 0,
                                         NiColorA(1, 1, 1, 1), 1, 1, 0, 0));
    NiPSysAirFieldModifier* pkAir = new NiPSysAirFieldModifier;
    pkAir->SetName("air");
    sp->AddModifier(pkAir);
    return sp;
}

// The cast is not checked, so M must be the class stored under that name or one of its bases. A
// name that is not found gives null, which the callers here would dereference.
template <class M>
M* Mod(NiParticleSystem* pk, const char* pcName)
{
    return static_cast<M*>(pk->GetModifierByName(NiFixedString(pcName)));
}

TEST(ModifierCtlr, EveryFloatControllerWritesItsField)
{
    // One row describes one controller: how to make it, which modifier it drives, the value fed in
    // and the value read back. m_fValue and m_fStored are separate because some setters change the
    // input: a maximum distance of 3 is read back as its square, 9, a friction of 1.5 becomes 1,
    // and an inherited velocity of -0.2 becomes 0.
    struct Case
    {
        const char* m_pcName;
        // Takes the modifier name as an argument, so the same row can also make a controller that
        // names the wrong modifier.
        std::function<NiPSysModifierFloatCtlr*(const NiFixedString&)> m_kMake;
        const char* m_pcModifier;
        float m_fValue;
        std::function<float(NiParticleSystem*)> m_kRead;
        float m_fStored;
    };
    using R = NiPSysRotationModifier;
    using E = NiPSysEmitter;
    using F = NiPSysFieldModifier;
    using A = NiPSysAirFieldModifier;
// The explicit return type turns every controller into the common base pointer, so lambdas for
// different classes fit the same field. The macro is removed again right after the table.
#define CTLR(cls) [](const NiFixedString& k) -> NiPSysModifierFloatCtlr* { return new cls(k); }
    const Case akCases[] = {
        {"rotation speed", CTLR(NiPSysInitialRotSpeedCtlr), "rotation", 2.0f,
         [](NiParticleSystem* p) { return Mod<R>(p, "rotation")->GetInitialRotSpeed(); }, 2.0f},
        {"rotation speed variation", CTLR(NiPSysInitialRotSpeedVarCtlr), "rotation", 0.5f,
         [](NiParticleSystem* p) { return Mod<R>(p, "rotation")->GetInitialRotSpeedVar(); }, 0.5f},
        {"rotation angle", CTLR(NiPSysInitialRotAngleCtlr), "rotation", 1.5f,
         [](NiParticleSystem* p) { return Mod<R>(p, "rotation")->GetInitialRotAngle(); }, 1.5f},
        {"rotation angle variation", CTLR(NiPSysInitialRotAngleVarCtlr), "rotation", 0.25f,
         [](NiParticleSystem* p) { return Mod<R>(p, "rotation")->GetInitialRotAngleVar(); }, 0.25f},
        {"gravity strength", CTLR(NiPSysGravityStrengthCtlr), "gravity", 3.0f,
         [](NiParticleSystem* p) { return Mod<NiPSysGravityModifier>(p, "gravity")->GetStrength(); }, 3.0f},
        {"field magnitude", CTLR(NiPSysFieldMagnitudeCtlr), "field", 4.0f,
         [](NiParticleSystem* p) { return Mod<F>(p, "field")->GetMagnitude(); }, 4.0f},
        {"field attenuation", CTLR(NiPSysFieldAttenuationCtlr), "field", 0.75f,
         [](NiParticleSystem* p) { return Mod<F>(p, "field")->GetAttenuation(); }, 0.75f},
        {"field max distance, squared too", CTLR(NiPSysFieldMaxDistanceCtlr), "field", 3.0f,
         [](NiParticleSystem* p) { return Mod<F>(p, "field")->GetMaxDistanceSqr(); }, 9.0f},
        {"emitter speed", CTLR(NiPSysEmitterSpeedCtlr), "emitter", 6.0f,
         [](NiParticleSystem* p) { return Mod<E>(p, "emitter")->GetSpeed(); }, 6.0f},
        {"emitter declination", CTLR(NiPSysEmitterDeclinationCtlr), "emitter", 0.3f,
         [](NiParticleSystem* p) { return Mod<E>(p, "emitter")->GetDeclination(); }, 0.3f},
        {"emitter declination variation", CTLR(NiPSysEmitterDeclinationVarCtlr), "emitter", 0.2f,
         [](NiParticleSystem* p) { return Mod<E>(p, "emitter")->GetDeclinationVar(); }, 0.2f},
        {"emitter planar angle", CTLR(NiPSysEmitterPlanarAngleCtlr), "emitter", 1.1f,
         [](NiParticleSystem* p) { return Mod<E>(p, "emitter")->GetPlanarAngle(); }, 1.1f},
        {"emitter planar angle variation", CTLR(NiPSysEmitterPlanarAngleVarCtlr), "emitter", 0.9f,
         [](NiParticleSystem* p) { return Mod<E>(p, "emitter")->GetPlanarAngleVar(); }, 0.9f},
        {"emitter initial radius", CTLR(NiPSysEmitterInitialRadiusCtlr), "emitter", 2.5f,
         [](NiParticleSystem* p) { return Mod<E>(p, "emitter")->GetInitialRadius(); }, 2.5f},
        {"emitter life span", CTLR(NiPSysEmitterLifeSpanCtlr), "emitter", 7.0f,
         [](NiParticleSystem* p) { return Mod<E>(p, "emitter")->GetLifeSpan(); }, 7.0f},
        {"air friction clamps above 1", CTLR(NiPSysAirFieldAirFrictionCtlr), "air", 1.5f,
         [](NiParticleSystem* p) { return Mod<A>(p, "air")->GetAirFriction(); }, 1.0f},
        {"air inherit velocity clamps below 0", CTLR(NiPSysAirFieldInheritVelocityCtlr), "air", -0.2f,
         [](NiParticleSystem* p) { return Mod<A>(p, "air")->GetInheritVelocity(); }, 0.0f},
        {"air spread", CTLR(NiPSysAirFieldSpreadCtlr), "air", 0.4f,
         [](NiParticleSystem* p) { return Mod<A>(p, "air")->GetSpread(); }, 0.4f},
    };
#undef CTLR
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        // Each row gets a new system, so a value written by one controller cannot make a later row
        // pass.
        NiParticleSystemPtr spSystem = CtlrSystem();
        // A raw pointer is enough here, because SetTarget below puts the controller in the
        // system's own controller list; the streaming test finds its controller there too.
        NiPSysModifierFloatCtlr* pk = c.m_kMake(NiFixedString(c.m_pcModifier));
        // The interpolator returns the same value at any time, so the key range only has to
        // contain the update times 1 and 2.
        pk->SetInterpolator(new NiFloatInterpolator(c.m_fValue));
        pk->SetBeginKeyTime(0.0f);
        pk->SetEndKeyTime(2.0f);
        pk->SetTarget(spSystem);
        EXPECT_TRUE(pk->IsTargetTypeValid(spSystem));
        // The modifier is looked up by name once the target is known. The test stops here if that
        // failed, since the checks below would have nothing to work on.
        ASSERT_NE(pk->GetModifierPointer(), nullptr);
        pk->Update(1.0f);
        EXPECT_FLOAT_EQ(c.m_kRead(spSystem), c.m_fStored);
        float fBack = -1.0f;
        EXPECT_TRUE(pk->GetModifierValue(fBack));
        // The pose interpolator must hold the value the controller reports at this moment. It is
        // compared with fBack and not with m_fStored, because a row may read a derived value, such
        // as the squared distance.
        NiInterpolatorPtr spPose = pk->CreatePoseInterpolator(0);
        float fPose = -1.0f;
        ASSERT_TRUE(spPose->Update(0.0f, spSystem, fPose));
        EXPECT_EQ(fPose, fBack);
        // A controller naming a modifier of another kind finds nothing.
        NiPSysModifierFloatCtlrPtr spWrong =
            c.m_kMake(NiFixedString(std::string(c.m_pcModifier) == "gravity" ? "air" : "gravity"));
        // The name used does exist in the system, so the lookup fails because of the modifier's
        // class and not because of a missing name. The value 99 is far from every expected one and
        // would show up if it were written.
        spWrong->SetInterpolator(new NiFloatInterpolator(99.0f));
        spWrong->SetBeginKeyTime(0.0f);
        spWrong->SetEndKeyTime(2.0f);
        spWrong->SetTarget(spSystem);
        EXPECT_EQ(spWrong->GetModifierPointer(), nullptr);
        EXPECT_FALSE(spWrong->IsTargetTypeValid(spSystem));
        // Updating must do nothing when no modifier was found, so this call also covers the null
        // modifier pointer.
        spWrong->Update(2.0f);
        EXPECT_FLOAT_EQ(c.m_kRead(spSystem), c.m_fStored) << "untouched by the controller of another kind";
    }
}

// Drives the gravity modifier's active flag from step keys. Each state is sampled more than once,
// so an update that flipped the flag every time, without comparing it first, would fail at 0.5 or
// 1.75.
TEST(ModifierCtlr, TheActiveControllerTogglesOnlyWhenTheValueChanges)
{
    NiParticleSystemPtr spSystem = CtlrSystem();
    NiBoolDataPtr spData = new NiBoolData;
    // The key array is passed to spData by SetKeys and is not freed in this test.
    auto* pkKeys = static_cast<NiAnimationKey::KeyBool*>(
        NiAnimationKey::NewKeys(NiAnimationKey::KEY_BOOL, NiAnimationKey::INTERP_STEP, 3));
    pkKeys[0] = {0.0f, true};
    pkKeys[1] = {1.0f, false};
    pkKeys[2] = {2.0f, true};
    spData->SetKeys(pkKeys, 3, NiAnimationKey::INTERP_STEP);
    NiPSysModifierActiveCtlrPtr sp = new NiPSysModifierActiveCtlr(NiFixedString("gravity"));
    sp->SetInterpolator(new NiBoolInterpolator(spData));
    sp->SetTarget(spSystem);
    // The begin and end times are not set by hand here, so they have to come from the keys, which
    // run from 0 to 2. The interpolator must be in place before this call.
    sp->ResetTimeExtrema();
    // With clamping, the step at 2.5 stays on the last key, which is true.
    sp->SetCycleType(NiTimeController::CLAMP);
    NiPSysModifier* pkGravity = spSystem->GetModifierByName(NiFixedString("gravity"));
    const struct
    {
        float fTime;
        // Step keys hold their value until the next key: at 1.25 the latest key is the one at time
        // 1, so the flag is false, and it stays false at 1.75.
        bool bActive;
    } akSteps[] = {{0.0f, true}, {0.5f, true}, {1.25f, false}, {1.75f, false}, {2.5f, true}};
    for (const auto& k : akSteps)
    {
        sp->Update(k.fTime);
        EXPECT_EQ(pkGravity->GetActive(), k.bActive) << "at " << k.fTime;
    }

    // The interpolator gives false while gravity is still active from the last step, so a
    // controller that reached the wrong modifier would switch it off and be noticed.
    NiPSysModifierActiveCtlrPtr spNone = new NiPSysModifierActiveCtlr(NiFixedString("no such modifier"));
    spNone->SetInterpolator(new NiBoolInterpolator(false));
    spNone->SetTarget(spSystem);
    EXPECT_FALSE(spNone->IsTargetTypeValid(spSystem));
    spNone->Update(3.0f);
    EXPECT_TRUE(pkGravity->GetActive());
}

// A controller holds a pointer to its modifier, and both ways of copying a system must point it at
// the copy's own modifier. If it kept the old pointer, the copied controller would go on driving
// the original system.
TEST(ModifierCtlr, StreamsAndClonesWithTheirSystem)
{
    NiParticleSystemPtr spSystem = CtlrSystem();
    NiPSysEmitterSpeedCtlr* pkSpeed = new NiPSysEmitterSpeedCtlr(NiFixedString("emitter"));
    pkSpeed->SetInterpolator(new NiFloatInterpolator(3.0f));
    pkSpeed->SetTarget(spSystem);
    NiObjectPtr spCopy = spSystem->CreateDeepCopy();
    ASSERT_TRUE(spCopy);
    EXPECT_TRUE(spSystem->IsEqual(spCopy));
    auto* pkCopy = static_cast<NiParticleSystem*>(static_cast<NiObject*>(spCopy));
    // The first entry of the list is the one wanted, because the test attaches a single
    // controller.
    auto* pkCopyCtlr = NiDynamicCast(NiPSysEmitterSpeedCtlr, pkCopy->GetControllers());
    ASSERT_NE(pkCopyCtlr, nullptr);
    // Both sides are taken from the copy, so a pointer left on the original's modifier would
    // differ.
    EXPECT_EQ(pkCopyCtlr->GetModifierPointer(), pkCopy->GetModifierByName(NiFixedString("emitter")));

    NiObjectPtr spClone = spSystem->Clone();
    auto* pkClone = static_cast<NiParticleSystem*>(static_cast<NiObject*>(spClone));
    auto* pkCloneCtlr = NiDynamicCast(NiPSysEmitterSpeedCtlr, pkClone->GetControllers());
    ASSERT_NE(pkCloneCtlr, nullptr);
    EXPECT_EQ(pkCloneCtlr->GetModifierPointer(), pkClone->GetModifierByName(NiFixedString("emitter")));

    // Starts above the expected 1.5, so the result can only be right if the search lowers it.
    float fEarliest = 10.0f;
    pkSpeed->SetBeginKeyTime(1.5f);
    NiNodePtr spRoot = new NiNode;
    // The search is given the root, so it has to walk down to the system and its controllers to
    // find the begin time.
    spRoot->AttachChild(spSystem);
    FindEarliestParticleKeyTime(spRoot, fEarliest);
    EXPECT_EQ(fEarliest, 1.5f);
}

// A 10.1.0.103 float controller links to its keys instead of an interpolator.
TEST(ModifierCtlr, OldFilesWrapTheirKeyDataInAnInterpolator)
{
    const uint32_t V = NI_STREAM_VERSION(10, 1, 0, 103);
    NifBytes kCtlr;
    // The fields are written in the order the loader reads them for this version, so adding,
    // dropping or resizing one shifts everything after it.
    kCtlr.U32(0).U32(0xFFFFFFFF).U16(0x4C).F32(1).F32(0).F32(0).F32(2).U32(0xFFFFFFFF);
    kCtlr.U32(1);         // the key data
    kCtlr.Str("emitter"); // modifier name
    NifBytes kData;
    // Two linear keys: value 1 at time 0 and value 5 at time 2.
    kData.U32(0).U32(2).U32(NiAnimationKey::INTERP_LINEAR).F32(0).F32(1).F32(2).F32(5);
    NiStream kLoad;
    // The order of this list gives the link numbers: the controller is object 0 and the key data
    // object 1, which is the number written in the controller's link.
    NifBytes kFile = NifFileOf(V, {{"NiPSysEmitterSpeedCtlr", kCtlr}, {"NiFloatData", kData}});
    ASSERT_TRUE(kLoad.Load(kFile.Data(), kFile.Size())) << kLoad.GetLastErrorMessage();
    auto* pk = NiDynamicCast(NiPSysEmitterSpeedCtlr, kLoad.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_STREQ(pk->GetModifierName(), "emitter");
    // The file contains no interpolator, so this one was made during loading to wrap the linked
    // keys.
    auto* pkInterp = NiDynamicCast(NiFloatInterpolator, pk->GetInterpolator());
    ASSERT_NE(pkInterp, nullptr);
    float f = 0.0f;
    ASSERT_TRUE(pkInterp->Update(1.0f, nullptr, f));
    // Time 1 is halfway between the keys, so the value is 1 + (5 - 1) * 0.5 = 3, which shows that
    // both keys arrived.
    EXPECT_FLOAT_EQ(f, 3.0f);
}
} // namespace
