// Field modifiers: gravity, vortex, turbulence, radial, drag and air fields on particles at set
// places, with attenuation and maximum distances, as tables.
#include "ParticleTestSupport.h"
#include "engine/particle/NiPSysFieldModifiers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
struct FieldRig
{
    NiNodePtr m_spRoot = new NiNode;
    NiNodePtr m_spField = new NiNode;
    NiParticleSystemPtr m_spSystem = new NiParticleSystem(new NiPSysData(16, false, false), false);

    FieldRig(NiPSysFieldModifier* pk, const NiPoint3& kAt = NiPoint3(0, 0, 0))
    {
        m_spField->SetTranslate(kAt);
        m_spRoot->AttachChild(m_spField);
        m_spRoot->AttachChild(m_spSystem);
        m_spRoot->Update(0.0f);
        pk->SetFieldObj(m_spField);
        m_spSystem->AddModifier(pk);
    }
    NiPSysData* Data() const { return m_spSystem->GetPSysData(); }
    NiPoint3 Velocity(unsigned int i) const { return Data()->GetParticleInfo()[i].m_kVelocity; }
};

struct FieldCase
{
    const char* m_pcName;
    std::function<NiPSysFieldModifier*()> m_kMake;
    std::vector<NiPoint3> m_kParticles;
    std::vector<NiPoint3> m_kStart;
    float m_fDt;
    std::vector<NiPoint3> m_kVelocities;
};

template <class T>
T* Field(float fMagnitude, float fAttenuation = 0.0f, float fMaxDistance = -1.0f)
{
    T* pk = new T;
    pk->SetName("field");
    pk->SetMagnitude(fMagnitude);
    pk->SetAttenuation(fAttenuation);
    if (fMaxDistance >= 0.0f)
    {
        pk->SetUseMaxDistance(true);
        pk->SetMaxDistance(fMaxDistance);
    }
    return pk;
}

TEST(FieldModifiers, VelocityChangesAtSetPlaces)
{
    const float fQuarter = 0.25f;
    const FieldCase akCases[] = {
        {"gravity field, default direction",
         [] { return Field<NiPSysGravityFieldModifier>(2.0f); },
         {{0, 0, 0}, {5, 0, 0}},
         {},
         0.5f,
         {{0, -1, 0}, {0, -1, 0}}},
        {"gravity field attenuation never divides by less than one",
         [] { return Field<NiPSysGravityFieldModifier>(1.0f, 2.0f); },
         {{0.5f, 0, 0}, {2, 0, 0}},
         {},
         1.0f,
         {{0, -1, 0}, {0, -fQuarter, 0}}},
        {"vortex without a direction does nothing",
         [] { return Field<NiPSysVortexFieldModifier>(1.0f); },
         {{1, 0, 0}},
         {},
         1.0f,
         {{0, 0, 0}}},
        {"vortex within its maximum distance swirls, on its axis not",
         [] {
             auto* pk = Field<NiPSysVortexFieldModifier>(1.0f, 0.0f, 3.0f);
             pk->SetDirection(NiPoint3(0, 0, 2));
             return pk;
         },
         {{2, 0, 0}, {4, 0, 0}, {0, 0, 1}},
         {},
         1.0f,
         {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"radial push grows with the distance; a particle with no time step keeps the pairing",
         [] { return Field<NiPSysRadialFieldModifier>(1.0f); },
         {{1, 0, 0}, {5, 5, 5}, {2, 0, 0}},
         {},
         0.5f,
         {{0.5f, 0, 0}, {0, 0, 0}, {1, 0, 0}}},
        {"drag field stops a particle when the step is large",
         [] { return Field<NiPSysDragFieldModifier>(10.0f); },
         {{0, 0, 0}, {1, 0, 0}},
         {{3, 4, 0}, {1, 0, 0}},
         0.2f,
         {{0, 0, 0}, {0, 0, 0}}},
        {"drag field slows by the step",
         [] { return Field<NiPSysDragFieldModifier>(1.0f); },
         {{0, 0, 0}},
         {{4, 0, 0}},
         0.25f,
         {{3, 0, 0}}},
        {"drag field along a direction without a direction does nothing",
         [] {
             auto* pk = Field<NiPSysDragFieldModifier>(1.0f);
             pk->SetUseDirection(true);
             return pk;
         },
         {{0, 0, 0}},
         {{4, 0, 0}},
         0.25f,
         {{4, 0, 0}}},
        {"air field: a faster particle is not pushed, one at rest is",
         [] {
             auto* pk = Field<NiPSysAirFieldModifier>(5.0f);
             pk->SetDirection(NiPoint3(1, 0, 0));
             pk->SetAirFriction(0.5f);
             return pk;
         },
         {{0, 0, 0}, {1, 0, 0}},
         {{6, 0, 0}, {0, 0, 0}},
         0.5f,
         {{6, 0, 0}, {1.25f, 0, 0}}},
    };
    for (const FieldCase& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        NiPSysFieldModifier* pk = c.m_kMake();
        FieldRig kRig(pk);
        for (size_t i = 0; i < c.m_kParticles.size(); i++)
        {
            const NiPoint3 kStart = i < c.m_kStart.size() ? c.m_kStart[i] : NiPoint3(0, 0, 0);
            // Particle 1 of the radial case was updated at the current time.
            const bool bNow = std::string(c.m_pcName).rfind("radial", 0) == 0 && i == 1;
            AddLiveParticle(kRig.Data(), c.m_kParticles[i], kStart, 0.0f, 100.0f, bNow ? c.m_fDt : 0.0f);
        }
        pk->Update(c.m_fDt, kRig.Data());
        for (size_t i = 0; i < c.m_kVelocities.size(); i++)
        {
            const NiPoint3 v = kRig.Velocity(static_cast<unsigned int>(i));
            EXPECT_NEAR((v - c.m_kVelocities[i]).Length(), 0.0f, 1e-4f)
                << "particle " << i << ": (" << v.x << ", " << v.y << ", " << v.z << ")";
        }
    }
}

TEST(FieldModifiers, TurbulenceKicksOncePerPeriod)
{
    struct Case
    {
        float fFrequency;
        std::vector<float> kTimes;
        std::vector<bool> kKicks;
    };
    const Case akCases[] = {
        {10.0f, {0.0f, 0.05f, 0.1f}, {true, false, true}},
        {0.0f, {0.0f, 5.0f, 9999.0f, 10001.0f, 3.0f}, {true, false, false, true, true}},
    };
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(c.fFrequency);
        auto* pk = Field<NiPSysTurbulenceFieldModifier>(1.0f);
        pk->SetFrequency(c.fFrequency);
        FieldRig kRig(pk);
        AddLiveParticle(kRig.Data(), NiPoint3(1, 0, 0));
        for (size_t i = 0; i < c.kTimes.size(); i++)
        {
            const NiPoint3 kBefore = kRig.Velocity(0);
            pk->Update(c.kTimes[i], kRig.Data());
            EXPECT_EQ(kRig.Velocity(0) != kBefore, c.kKicks[i]) << "at " << c.kTimes[i];
        }
    }
}

TEST(FieldModifiers, AirFieldInheritsTheFieldsMotion)
{
    auto* pk = Field<NiPSysAirFieldModifier>(0.0f);
    pk->SetInheritVelocity(1.0f);
    pk->SetAirFriction(1.0f);
    FieldRig kRig(pk);
    AddLiveParticle(kRig.Data(), NiPoint3(3, 0, 0));
    pk->Update(0.0f, kRig.Data());
    kRig.m_spField->SetTranslate(1, 0, 0);
    kRig.m_spRoot->Update(0.5f);
    pk->Update(0.5f, kRig.Data());
    // The wind is (2, 0, 0): the particle at rest gains 2 x 0.5.
    EXPECT_NEAR((kRig.Velocity(0) - NiPoint3(1, 0, 0)).Length(), 0.0f, 1e-5f);

    NiPSysAirFieldModifierPtr spFresh = new NiPSysAirFieldModifier;
    EXPECT_EQ(spFresh->GetAirFriction(), 0.0f);
    EXPECT_EQ(spFresh->GetInheritVelocity(), 0.0f);
    EXPECT_FALSE(spFresh->GetInheritRotation());
    EXPECT_FALSE(spFresh->GetEnableSpread());
    spFresh->SetDirection(NiPoint3(0, 0, 0));
    EXPECT_EQ(spFresh->GetUnitDirection(), NiPoint3(1, 0, 0));
}

TEST(FieldModifiers, MaxDistanceIsStoredSquaredAndSurvivesAStream)
{
    auto* pk = Field<NiPSysGravityFieldModifier>(1.0f, 0.0f, 3.0f);
    NiPSysFieldModifierPtr sp = pk;
    EXPECT_EQ(pk->GetMaxDistanceSqr(), 9.0f);
    NiObjectPtr spCopy = pk->CreateDeepCopy();
    auto* pkCopy = static_cast<NiPSysGravityFieldModifier*>(static_cast<NiObject*>(spCopy));
    EXPECT_EQ(pkCopy->GetMaxDistanceSqr(), 9.0f);
    EXPECT_TRUE(pk->IsEqual(pkCopy));
}
} // namespace
