// A particle effect built in code as the game's effects build one: a mesh particle system with
// a box emitter, age/death, grow/fade, colour, gravity, position and mesh update modifiers, an
// emitter controller and the update controller, run on a fixed clock of eighths of a second.
#include "ParticleTestSupport.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/particle/NiPSysAppearanceModifiers.h"
#include "engine/particle/NiPSysEmitter.h"
#include "engine/particle/NiPSysEmitterCtlr.h"
#include "engine/particle/NiPSysForceModifiers.h"
#include "engine/particle/NiPSysLifeCycleModifiers.h"
#include "engine/particle/NiPSysUpdateCtlr.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Holds one complete effect, with the emitter object and the particle system as children of the
// same root. Updating m_spRoot is enough to run it, since the system's controllers do the rest.
// Modifiers and controllers are created as plain pointers and are held by the system once
// attached.
struct CodeBuiltEffect
{
    NiNodePtr m_spRoot = new NiNode;
    NiNodePtr m_spEmitterObj = new NiNode;
    NiMeshParticleSystemPtr m_spSystem = new NiMeshParticleSystem(16, true, false, false);

    CodeBuiltEffect()
    {
        m_spRoot->AttachChild(m_spEmitterObj);
        m_spRoot->AttachChild(m_spSystem);
        // Speed 2 straight up, life 0.5, no variation: every particle is predictable.
        m_spSystem->AddModifier(new NiPSysBoxEmitter(NiFixedString("sparks"), m_spEmitterObj, 0, 0, 0, 2.0f, 0, 0, 0, 0,
                                                     0, NiColorA(1, 1, 1, 1), 1.0f, 0.5f, 0, 0));
        m_spSystem->AddModifier(new NiPSysAgeDeathModifier(NiFixedString("age"), false, nullptr));
        // Growing and fading each take 0.25 s, which together fill the 0.5 s life: a particle
        // reaches full size only at its midpoint.
        m_spSystem->AddModifier(new NiPSysGrowFadeModifier(NiFixedString("grow fade"), 0.25f, 0, 0.25f, 0));
        NiPSysColorModifier* pkColor = new NiPSysColorModifier;
        pkColor->SetName("colour");
        pkColor->SetColorData(ParticleColorKeys({{0.0f, NiColorA(1, 1, 0, 1)}, {1.0f, NiColorA(1, 0, 0, 0)}}));
        m_spSystem->AddModifier(pkColor);
        m_spSystem->AddModifier(new NiPSysGravityModifier(NiFixedString("gravity"), m_spEmitterObj, NiPoint3(0, 0, -1),
                                                          0, 1.0f, NiPSysGravityModifier::FORCE_PLANAR, 0, 1));
        m_spSystem->AddModifier(new NiPSysPositionModifier(NiFixedString("move")));
        NiPSysMeshUpdateModifier* pkMeshes = new NiPSysMeshUpdateModifier(NiFixedString("meshes"));
        pkMeshes->SetMeshAt(0, new NiNode);
        m_spSystem->AddModifier(pkMeshes);
        // The controller finds its emitter by name, so this string must match the one given to the
        // box emitter above.
        NiPSysEmitterCtlr* pkCtlr = new NiPSysEmitterCtlr(NiFixedString("sparks"));
        // Slot 0 drives the birth rate, 8 per second or one particle per clock step; slot 1
        // switches emission on and off. The clamped range up to 100 keeps the clock from looping
        // during the test.
        pkCtlr->SetInterpolator(new NiFloatInterpolator(8.0f), 0);
        pkCtlr->SetInterpolator(new NiBoolInterpolator(true), 1);
        pkCtlr->SetBeginKeyTime(0.0f);
        pkCtlr->SetEndKeyTime(100.0f);
        pkCtlr->SetCycleType(NiTimeController::CLAMP);
        pkCtlr->SetTarget(m_spSystem);
        (new NiPSysUpdateCtlr)->SetTarget(m_spSystem);
    }
};

TEST(ParticleEffect, ACodeBuiltEffectOnAFixedClock)
{
    ScopedParticleSeed kSeed(2024);
    CodeBuiltEffect kEffect;
    NiPSysData* pkData = kEffect.m_spSystem->GetPSysData();
    NiNode* pkMeshes = kEffect.m_spSystem->GetMeshPSysData()->GetParticleMeshes();
    for (int n = 0; n <= 12; n++)
    {
        // Multiples of 0.125 are exact in a float, so a particle reaches age 0.5 exactly and is
        // still alive there. At n = 5 the ages are 0, 0.125, 0.25, 0.375 and 0.5; one step later
        // the oldest would be 0.625 and is removed.
        const float t = 0.125f * static_cast<float>(n);
        SCOPED_TRACE(testing::Message() << "t = " << t);
        kEffect.m_spRoot->Update(t);
        // One particle per eighth; each lives 0.5 s (four more updates, the fifth kills it).
        ASSERT_EQ(pkData->GetNumParticles(), static_cast<unsigned int>(std::min(n, 5)));
        for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
        {
            const NiParticleInfo& k = pkData->GetParticleInfo()[i];
            const float m = std::round(k.m_fAge / 0.125f);
            EXPECT_FLOAT_EQ(k.m_fAge, 0.125f * m);
            // Euler steps of gravity 1.6 down from 2 up: z = 0.25 m - 0.0125 m (m + 1).
            const NiPoint3& kPos = pkData->GetVertices()[i];
            // Gravity changes the velocity before the position is moved. For m = 2 the speeds are
            // 1.8 and 1.6, so z = 0.125 * (1.8 + 1.6) = 0.425, the same as 0.5 - 0.075.
            EXPECT_NEAR(kPos.z, 0.25f * m - 0.0125f * m * (m + 1.0f), 1e-5f) << "age " << k.m_fAge;
            EXPECT_EQ(kPos.x, 0.0f);
            EXPECT_EQ(kPos.y, 0.0f);
            EXPECT_NEAR(k.m_kVelocity.z, 2.0f - 0.2f * m, 1e-5f);
            // This is the share of life used, age / 0.5. Green and alpha both run from 1 to 0
            // between the two colour keys, so they equal 1 - x.
            const float x = m / 4.0f;
            const NiColorA& c = pkData->GetColors()[i];
            EXPECT_NEAR(c.g, 1.0f - x, 1e-5f);
            EXPECT_NEAR(c.a, 1.0f - x, 1e-5f);
            // The smallest of the grow and fade ratios wins: 0.5 at m = 1, 1 at m = 2, 0.5 at m =
            // 3. At m = 0 and m = 4 the ratio is 0 and the floor of 0.0001 applies.
            const float fSize = std::max(0.0001f, std::min({1.0f, k.m_fAge / 0.25f, (0.5f - k.m_fAge) / 0.25f}));
            EXPECT_NEAR(pkData->GetSizes()[i], fSize, 1e-5f);
            NiAVObject* pkMesh = pkMeshes->GetAt(i);
            ASSERT_NE(pkMesh, nullptr);
            EXPECT_EQ(pkMesh->GetTranslate(), kPos) << "the mesh follows its particle";
            EXPECT_FALSE(pkMesh->GetAppCulled());
        }
    }
    // Going back in time empties the effect.
    kEffect.m_spRoot->Update(0.25f);
    // Up to five particles were live before the step back; the limit of one leaves room for a
    // particle emitted in this same update.
    EXPECT_LE(pkData->GetNumParticles(), 1u);
}

TEST(ParticleEffect, TheCodeBuiltEffectClonesAndStreams)
{
    CodeBuiltEffect kEffect;
    // Runs up to t = 0.5, so that four live particles with different ages are in the system when
    // it is cloned and streamed.
    for (int n = 0; n <= 4; n++)
        kEffect.m_spRoot->Update(0.125f * static_cast<float>(n));
    NiObjectPtr spClone = kEffect.m_spSystem->Clone();
    auto* pkClone = static_cast<NiMeshParticleSystem*>(static_cast<NiObject*>(spClone));
    EXPECT_EQ(pkClone->GetPSysData()->GetNumParticles(), kEffect.m_spSystem->GetPSysData()->GetNumParticles());
    // The copy starts at the root, so m_spEmitterObj, which the emitter and the gravity modifier
    // refer to, is compared together with the system.
    NiObjectPtr spCopy = kEffect.m_spRoot->CreateDeepCopy();
    ASSERT_TRUE(spCopy);
    EXPECT_TRUE(kEffect.m_spRoot->IsEqual(spCopy));
}
} // namespace
