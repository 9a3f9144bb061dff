#pragma once
// Helpers of the particle tests: a modifier that records what it saw, and systems built in code.
#include "engine/main/NiMath.h"
#include "engine/particle/NiPSysData.h"
#include "engine/particle/NiParticleSystem.h"

#include <string>
#include <vector>

// Records every update time and the number of live particles it saw, and its name into a
// shared log so that the order of modifiers shows.
class RecordingModifier : public NiPSysModifier
{
public:
    RecordingModifier(const char* pcName, uint32_t uiOrder, std::vector<std::string>* pkLog = nullptr)
        : NiPSysModifier(NiFixedString(pcName), uiOrder), m_pkLog(pkLog)
    {}
    void Update(float fTime, NiPSysData* pkData) override
    {
        m_kTimes.push_back(fTime);
        m_kCounts.push_back(pkData->GetNumParticles());
        if (m_pkLog)
            m_pkLog->push_back(m_kName.GetString());
    }
    void InitializeNewParticle(NiPSysData*, unsigned short usNew) override { m_kNew.push_back(usNew); }
    NiObject* CreateClone(NiCloningProcess&) override { return nullptr; }

    std::vector<float> m_kTimes;
    std::vector<unsigned int> m_kCounts;
    std::vector<unsigned short> m_kNew;
    std::vector<std::string>* m_pkLog;
};

// Adds a live particle at a position with a velocity, age and life span.
inline unsigned short AddLiveParticle(NiPSysData* pkData, const NiPoint3& kPos,
                                      const NiPoint3& kVel = NiPoint3(0, 0, 0), float fAge = 0.0f,
                                      float fLifeSpan = 10.0f, float fLastUpdate = 0.0f)
{
    const unsigned short us = pkData->AddParticle();
    if (us == NiPSysData::INVALID_PARTICLE)
        return us;
    pkData->GetVertices()[us] = kPos;
    NiParticleInfo& k = pkData->GetParticleInfo()[us];
    k.m_kVelocity = kVel;
    k.m_fAge = fAge;
    k.m_fLifeSpan = fLifeSpan;
    k.m_fLastUpdate = fLastUpdate;
    pkData->ResolveAddedParticles();
    return us;
}

// Seeds the engine's generator for one test and restores a fixed seed afterwards.
class ScopedParticleSeed
{
public:
    explicit ScopedParticleSeed(uint32_t uiSeed) { NiSeedRandom(uiSeed); }
    ~ScopedParticleSeed() { NiSeedRandom(1); }
};
