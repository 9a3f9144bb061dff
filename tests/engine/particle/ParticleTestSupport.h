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

#include "engine/main/NiNode.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiTriShape.h"

#include <initializer_list>

template <class T>
T* ParticleTestArray(std::initializer_list<T> kValues)
{
    T* p = static_cast<T*>(NiMemAlloc(sizeof(T) * kValues.size()));
    size_t i = 0;
    for (const T& k : kValues)
        p[i++] = k;
    return p;
}

// A root with two bones: bone 0 at the origin, bone 1 at (2, 0, 0) turned a quarter about z.
// Triangle (0, 1, 2): vertex 0 follows bone 0, vertex 1 both by half, vertex 2 bone 1, so the
// skinned corners are (0, 0, 0), (1, 0, 0) and (2, 1, 0). The skin has no partition yet.
struct ParticleSkinnedTriangle
{
    NiNodePtr m_spRoot = new NiNode;
    NiNodePtr m_aspBones[2] = {new NiNode, new NiNode};
    NiTriShapePtr m_spShape;
    NiSkinInstancePtr m_spSkin;

    ParticleSkinnedTriangle()
    {
        for (NiNodePtr& sp : m_aspBones)
            m_spRoot->AttachChild(sp);
        NiMatrix3 kRz;
        kRz.SetCol(0, NiPoint3(0, 1, 0));
        kRz.SetCol(1, NiPoint3(-1, 0, 0));
        kRz.SetCol(2, NiPoint3(0, 0, 1));
        m_aspBones[1]->SetRotate(kRz);
        m_aspBones[1]->SetTranslate(NiPoint3(2, 0, 0));
        NiSkinData::BoneRecord* pkBones = new NiSkinData::BoneRecord[2];
        pkBones[0].m_usVerts = 2;
        pkBones[0].m_pkBoneVertData = ParticleTestArray<NiSkinData::VertexWeight>({{0, 1.0f}, {1, 0.5f}});
        pkBones[0].m_kBound.SetCenterAndRadius(NiPoint3(0, 0, 0), 1.0f);
        pkBones[1].m_usVerts = 2;
        pkBones[1].m_pkBoneVertData = ParticleTestArray<NiSkinData::VertexWeight>({{1, 0.5f}, {2, 1.0f}});
        pkBones[1].m_kBound.SetCenterAndRadius(NiPoint3(1, 0, 0), 1.0f);
        NiSkinDataPtr spData = new NiSkinData(2, pkBones, NiTransform());
        NiAVObject** ppkBones = new NiAVObject* [2] { m_aspBones[0], m_aspBones[1] };
        m_spSkin = new NiSkinInstance(spData, m_spRoot, ppkBones);
        m_spShape = new NiTriShape(3, ParticleTestArray<NiPoint3>({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}),
                                   ParticleTestArray<NiPoint3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}), nullptr, nullptr, 0,
                                   0, 1, ParticleTestArray<unsigned short>({0, 1, 2}));
        m_spShape->SetSkinInstance(m_spSkin);
        m_spRoot->AttachChild(m_spShape);
        m_spRoot->Update(0.0f);
    }
};

#include "engine/animation/NiAnimationKey.h"
#include "engine/animation/NiKeyData.h"

// Linear colour keys at the given times and colours.
inline NiColorDataPtr ParticleColorKeys(std::initializer_list<std::pair<float, NiColorA>> kKeys)
{
    NiColorDataPtr sp = new NiColorData;
    auto* pk = static_cast<NiAnimationKey::KeyColor*>(NiAnimationKey::NewKeys(
        NiAnimationKey::KEY_COLOR, NiAnimationKey::INTERP_LINEAR, static_cast<unsigned int>(kKeys.size())));
    unsigned int i = 0;
    for (const auto& k : kKeys)
    {
        pk[i].m_fTime = k.first;
        pk[i].m_kColor = k.second;
        i++;
    }
    sp->SetKeys(pk, static_cast<unsigned int>(kKeys.size()), NiAnimationKey::INTERP_LINEAR);
    return sp;
}
