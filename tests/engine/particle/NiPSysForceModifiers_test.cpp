// Gravity, drag and bomb forces: velocity changes for particles at set places, as tables.
#include "ParticleTestSupport.h"
#include "engine/particle/NiPSysForceModifiers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// One system at the origin with an object placed by the case; particles at rest with their
// last update at 0, updated at time dt.
struct ForceCase
{
    const char* m_pcName;
    std::function<NiPSysModifier*(NiAVObject*)> m_kMake;
    NiPoint3 m_kObjectAt;
    float m_fObjectScale;
    std::vector<NiPoint3> m_kParticles;
    float m_fDt;
    std::vector<NiPoint3> m_kVelocities;
    NiPoint3 m_kStartVelocity = NiPoint3(0, 0, 0);
};

void RunForceCase(const ForceCase& c)
{
    SCOPED_TRACE(c.m_pcName);
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spObject = new NiNode;
    spObject->SetTranslate(c.m_kObjectAt);
    spObject->SetScale(c.m_fObjectScale);
    NiParticleSystemPtr spSystem = new NiParticleSystem(new NiPSysData(16, false, false), false);
    spRoot->AttachChild(spObject);
    spRoot->AttachChild(spSystem);
    spRoot->Update(0.0f);
    NiPSysModifier* pkForce = c.m_kMake(spObject);
    spSystem->AddModifier(pkForce);
    for (const NiPoint3& k : c.m_kParticles)
        AddLiveParticle(spSystem->GetPSysData(), k, c.m_kStartVelocity, 0.0f, 100.0f, 0.0f);
    pkForce->Update(c.m_fDt, spSystem->GetPSysData());
    for (size_t i = 0; i < c.m_kVelocities.size(); i++)
    {
        const NiPoint3& v = spSystem->GetPSysData()->GetParticleInfo()[i].m_kVelocity;
        EXPECT_NEAR((v - c.m_kVelocities[i]).Length(), 0.0f, 1e-4f)
            << "particle " << i << ": (" << v.x << ", " << v.y << ", " << v.z << ")";
    }
}

NiPSysModifier* Gravity(NiAVObject* pk, const NiPoint3& kAxis, float fDecay,
                        NiPSysGravityModifier::ForceType eType = NiPSysGravityModifier::FORCE_PLANAR)
{
    return new NiPSysGravityModifier(NiFixedString("gravity"), pk, kAxis, fDecay, 1.0f, eType, 0.0f, 1.0f);
}

NiPSysModifier* Drag(NiAVObject* pk, float fRange, float fFalloff, const NiPoint3& kAxis = NiPoint3(1, 0, 0))
{
    NiPSysDragModifier* p = new NiPSysDragModifier;
    p->SetForceObject(pk);
    p->SetDragAxis(kAxis);
    p->SetRange(fRange, fFalloff);
    return p;
}

NiPSysModifier* Bomb(NiAVObject* pk, uint32_t eSymm, uint32_t eDecay, float fDecay)
{
    NiPSysBombModifier* p = new NiPSysBombModifier;
    p->SetForceObject(pk);
    p->SetBombAxis(NiPoint3(0, 0, 1));
    p->SetDeltaV(2.0f);
    p->SetSymmType(eSymm);
    p->SetDecayType(eDecay);
    p->SetDecay(fDecay);
    return p;
}

TEST(ForceModifiers, VelocityChangesAtSetPlaces)
{
    const float e2 = std::exp(-2.0f) * 1.6f;
    const ForceCase akCases[] = {
        {"planar gravity",
         [](NiAVObject* pk) { return Gravity(pk, NiPoint3(0, 0, -1), 0.0f); },
         {0, 0, 0},
         1.0f,
         {{0, 0, 0}, {5, 5, 5}},
         0.5f,
         {{0, 0, -0.8f}, {0, 0, -0.8f}}},
        {"planar gravity of a scaled object is not stronger",
         [](NiAVObject* pk) { return Gravity(pk, NiPoint3(0, 0, -1), 0.0f); },
         {0, 0, 0},
         2.0f,
         {{1, 0, 0}},
         0.5f,
         {{0, 0, -0.8f}}},
        {"spherical gravity with decay",
         [](NiAVObject* pk) { return Gravity(pk, NiPoint3(1, 0, 0), 1.0f, NiPSysGravityModifier::FORCE_SPHERICAL); },
         {2, 0, 0},
         1.0f,
         {{0, 0, 0}},
         1.0f,
         {{e2, 0, 0}}},
        {"planar gravity with decay along the axis",
         [](NiAVObject* pk) { return Gravity(pk, NiPoint3(0, 1, 0), 1.0f); },
         {0, 2, 0},
         1.0f,
         {{7, 0, 0}},
         1.0f,
         {{0, e2, 0}}},
        {"drag, about five percent per thirtieth",
         [](NiAVObject* pk) { return Drag(pk, FLT_MAX, FLT_MAX); },
         {0, 0, 0},
         1.0f,
         {{0, 0, 0}},
         0.0333333f,
         {{9.5f, 1, 0}},
         {10, 1, 0}},
        {"drag of a whole second takes the whole component",
         [](NiAVObject* pk) { return Drag(pk, FLT_MAX, FLT_MAX); },
         {0, 0, 0},
         1.0f,
         {{0, 0, 0}},
         1.0f,
         {{0, 1, 0}},
         {10, 1, 0}},
        {"drag within its range and falloff",
         [](NiAVObject* pk) { return Drag(pk, 1.0f, 3.0f); },
         {0, 0, 0},
         1.0f,
         {{0.5f, 0, 0}, {2, 0, 0}, {3, 0, 0}},
         0.0333333f,
         {{9.5f, 1, 0}, {9.75f, 1, 0}, {10, 1, 0}},
         {10, 1, 0}},
        {"drag without an axis does nothing",
         [](NiAVObject* pk) { return Drag(pk, FLT_MAX, FLT_MAX, NiPoint3(0, 0, 0)); },
         {0, 0, 0},
         1.0f,
         {{0, 0, 0}},
         1.0f,
         {{10, 1, 0}},
         {10, 1, 0}},
        {"planar bomb pushes both sides away",
         [](NiAVObject* pk) { return Bomb(pk, NiPSysBombModifier::PLANAR, NiPSysBombModifier::NONE, 0); },
         {0, 0, 0},
         1.0f,
         {{1, 0, 2}, {0, 3, -2}},
         0.5f,
         {{0, 0, 1}, {0, 0, -1}}},
        {"cylindrical bomb: nothing on the axis",
         [](NiAVObject* pk) { return Bomb(pk, NiPSysBombModifier::CYLINDRICAL, NiPSysBombModifier::NONE, 0); },
         {0, 0, 0},
         1.0f,
         {{0, 0, 5}, {3, 0, 5}},
         0.5f,
         {{0, 0, 0}, {1, 0, 0}}},
        {"linear decay: zero at the radius, nothing beyond",
         [](NiAVObject* pk) { return Bomb(pk, NiPSysBombModifier::SPHERICAL, NiPSysBombModifier::LINEAR, 10); },
         {0, 0, 0},
         1.0f,
         {{10, 0, 0}, {11, 0, 0}, {5, 0, 0}},
         1.0f,
         {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}},
        {"exponential decay",
         [](NiAVObject* pk) { return Bomb(pk, NiPSysBombModifier::SPHERICAL, NiPSysBombModifier::EXPONENTIAL, 2); },
         {0, 0, 0},
         1.0f,
         {{0, 2, 0}},
         1.0f,
         {{0, 2.0f * std::exp(-1.0f), 0}}},
        {"a bomb at its centre has no direction",
         [](NiAVObject* pk) { return Bomb(pk, NiPSysBombModifier::SPHERICAL, NiPSysBombModifier::NONE, 0); },
         {1, 1, 1},
         1.0f,
         {{1, 1, 1}},
         1.0f,
         {{0, 0, 0}}},
        {"a symmetry type outside the three pushes nothing",
         [](NiAVObject* pk) { return Bomb(pk, 7, NiPSysBombModifier::NONE, 0); },
         {0, 0, 0},
         1.0f,
         {{1, 0, 0}},
         1.0f,
         {{0, 0, 0}}},
    };
    for (const ForceCase& c : akCases)
        RunForceCase(c);
}

TEST(ForceModifiers, TurbulenceDrawsThreeValuesPerParticle)
{
    NiNodePtr spObject = new NiNode;
    spObject->Update(0.0f);
    NiParticleSystemPtr spSystem = new NiParticleSystem(new NiPSysData(4, false, false), false);
    spSystem->Update(0.0f);
    NiPSysGravityModifier* pk = new NiPSysGravityModifier(NiFixedString("g"), spObject, NiPoint3(0, 0, 1), 0, 1,
                                                          NiPSysGravityModifier::FORCE_PLANAR, 0.5f, 2.0f);
    spSystem->AddModifier(pk);
    AddLiveParticle(spSystem->GetPSysData(), NiPoint3(0, 0, 0));
    NiSeedRandom(5);
    const float x = SymmetricRandom(), y = SymmetricRandom(), z = SymmetricRandom();
    const int32_t iNext = NiRandom15();
    NiSeedRandom(5);
    pk->Update(0.5f, spSystem->GetPSysData());
    const NiPoint3 kExpected = (NiPoint3(0, 0, 1.6f) + NiPoint3(x, y, z) * 500.0f) * 0.5f;
    EXPECT_NEAR((spSystem->GetPSysData()->GetParticleInfo()[0].m_kVelocity - kExpected).Length(), 0.0f, 1e-2f);
    EXPECT_EQ(NiRandom15(), iNext);
    NiSeedRandom(1);
}

TEST(ForceModifiers, ABombSkipsParticlesUpdatedNowAndForcesCloneTheirObject)
{
    ForceCase c{"bomb skips a particle updated at the current time",
                [](NiAVObject* pk) { return Bomb(pk, NiPSysBombModifier::SPHERICAL, NiPSysBombModifier::NONE, 0); },
                {0, 0, 0},
                1.0f,
                {{1, 0, 0}},
                0.0f,
                {{0, 0, 0}}};
    RunForceCase(c);

    NiNodePtr spRoot = new NiNode;
    NiNodePtr spObject = new NiNode;
    spRoot->AttachChild(spObject);
    NiParticleSystemPtr spSystem = new NiParticleSystem(new NiPSysData(4, false, false), false);
    spRoot->AttachChild(spSystem);
    spSystem->AddModifier(Gravity(spObject, NiPoint3(0, 0, 1), 0));
    NiObjectPtr spClone = spRoot->Clone();
    NiNode* pkClone = static_cast<NiNode*>(static_cast<NiObject*>(spClone));
    auto* pkSystem = static_cast<NiParticleSystem*>(pkClone->GetAt(1));
    auto* pkGravity = static_cast<NiPSysGravityModifier*>(pkSystem->GetModifierAt(0));
    EXPECT_EQ(pkGravity->GetForceObject(), pkClone->GetAt(0)) << "the clone's object";
}
} // namespace
