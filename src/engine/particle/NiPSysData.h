#pragma once
// Particle state of one particle system: the particle geometry's arrays plus one record and
// one rotation speed per slot. New particles wait past the active range until the next
// resolve; a removed particle's slot takes the last active particle.
#include "engine/main/NiNode.h"
#include "engine/main/NiParticlesData.h"

#include <cstdint>
#include <memory>
#include <vector>

// Motion and life of one particle.
struct NiParticleInfo
{
    NiPoint3 m_kVelocity = NiPoint3(0.0f, 0.0f, 0.0f);
    float m_fAge = 0.0f;
    float m_fLifeSpan = 0.0f;
    float m_fLastUpdate = 0.0f;
    uint16_t m_usGeneration = 0;
    uint16_t m_usTag = 0;

    bool operator==(const NiParticleInfo& k) const
    {
        return m_kVelocity == k.m_kVelocity && m_fAge == k.m_fAge && m_fLifeSpan == k.m_fLifeSpan &&
               m_fLastUpdate == k.m_fLastUpdate && m_usGeneration == k.m_usGeneration && m_usTag == k.m_usTag;
    }
    bool operator!=(const NiParticleInfo& k) const { return !(*this == k); }
};

NiSmartPointer(NiPSysData);

class NiPSysData : public NiParticlesData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysData);

public:
    static constexpr unsigned short INVALID_PARTICLE = 0xFFFF;

    NiPSysData();
    NiPSysData(unsigned short usMaxNumParticles, bool bHasColors, bool bHasRotations);
    ~NiPSysData() override;

    void RemoveParticle(unsigned short usParticle) override;
    // The slot of a new particle (active at the next resolve), or INVALID_PARTICLE when full.
    virtual unsigned short AddParticle();
    virtual void ResolveAddedParticles();

    unsigned short GetMaxNumParticles() const { return m_usVertices; }
    unsigned short GetNumParticles() const { return m_usActiveVertices; }
    NiParticleInfo* GetParticleInfo() const { return m_pkParticleInfo; }
    float* GetRotationSpeeds() const { return m_pfRotationSpeeds; }
    unsigned short GetNumAddedParticles() const { return m_usNumAddedParticles; }
    unsigned short GetAddedParticlesBase() const { return m_usAddedParticlesBase; }
    void SetAddedParticles(unsigned short usBase, unsigned short usCount)
    {
        m_usAddedParticlesBase = usBase;
        m_usNumAddedParticles = usCount;
    }

protected:
    void CopyArraysTo(NiPSysData* pkDest) const;

    NiParticleInfo* m_pkParticleInfo;
    float* m_pfRotationSpeeds;
    uint16_t m_usNumAddedParticles;
    uint16_t m_usAddedParticlesBase;
};

NiSmartPointer(NiMeshPSysData);

// Particle data of a mesh particle system: child i of the meshes node is the scene object of
// particle i; detached objects wait for reuse in one pool per spawn generation.
class NiMeshPSysData : public NiPSysData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiMeshPSysData);

public:
    static constexpr uint32_t DEFAULT_POOL_SIZE = 0xFFFFFFFFu;

    NiMeshPSysData();
    NiMeshPSysData(unsigned short usMaxNumParticles, bool bHasColors, bool bHasRotations, uint32_t uiPoolSize,
                   uint32_t uiNumGenerations, bool bFillPoolsOnLoad);
    ~NiMeshPSysData() override;

    void ProcessClone(NiCloningProcess& kCloning) override;
    void SetActiveVertexCount(unsigned short usActive) override;
    void RemoveParticle(unsigned short usParticle) override;
    void ResolveAddedParticles() override;

    NiNode* GetParticleMeshes() const { return m_spParticleMeshes; }
    bool GetFillPoolsOnLoad() const { return m_bFillPoolsOnLoad; }
    uint32_t GetDefaultPoolSize() const { return m_uiDefaultPoolSize; }

    uint32_t GetNumGenerations() const { return static_cast<uint32_t>(m_kPools.size()); }
    void SetNumGenerations(uint32_t uiNumGenerations);
    bool HasPool(uint32_t uiGeneration) const { return uiGeneration < m_kPools.size() && m_kPools[uiGeneration]; }
    uint32_t GetPoolCapacity(uint32_t uiGeneration) const;
    uint32_t GetPoolCount(uint32_t uiGeneration) const;
    void FillPool(uint32_t uiGeneration, NiAVObject* pkMesh);
    void ReturnToPool(uint32_t uiGeneration, NiAVObject* pkMesh);
    // Takes the last mesh of the generation's pool; null when there is none.
    NiAVObjectPtr TakeFromPool(uint32_t uiGeneration);
    // Every mesh waiting in the pools (for renderer purges).
    template <class F>
    void ForEachPooledMesh(F&& fn) const
    {
        for (const auto& spPool : m_kPools)
            if (spPool)
                for (const NiAVObjectPtr& sp : spPool->m_kMeshes)
                    if (sp)
                        fn(static_cast<NiAVObject*>(sp));
    }

protected:
    struct Pool
    {
        uint32_t m_uiCapacity = 0;
        std::vector<NiAVObjectPtr> m_kMeshes;
    };
    void MakePool(uint32_t uiGeneration, uint32_t uiCapacity);

    NiNodePtr m_spParticleMeshes;
    bool m_bFillPoolsOnLoad;
    uint32_t m_uiDefaultPoolSize;
    std::vector<std::unique_ptr<Pool>> m_kPools;
};
