/*
 * Declares five particle modifiers that share one base, NiPSysModifier, and each do their work in
 * an override of Update, which takes a time and the particle data. The age-death modifier keeps a
 * pointer to a spawn modifier, and the spawn modifier offers virtual calls that take one particle
 * index and its particle system. The bound modifier carries a counter and a set of partial bounds
 * from one update to the next, so its result can depend on earlier calls. The mesh modifier holds
 * references to the scene objects it works with.
 */
#pragma once
// The modifiers of a particle's life: ageing and death, spawning, moving by velocity, the
// particle bound and the scene objects of a mesh particle system.
#include "engine/main/NiAVObject.h"
#include "engine/main/NiBound.h"
#include "engine/particle/NiPSysModifier.h"

#include <vector>

// Declared ahead because the age-death modifier stores a pointer to this class before its
// definition further down.
class NiPSysSpawnModifier;
NiSmartPointer(NiPSysAgeDeathModifier);

class NiPSysAgeDeathModifier : public NiPSysModifier
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysAgeDeathModifier);

public:
    NiPSysAgeDeathModifier();
    NiPSysAgeDeathModifier(const NiFixedString& kName, bool bSpawnOnDeath, NiPSysSpawnModifier* pkSpawnModifier);

    void Update(float fTime, NiPSysData* pkData) override;
    void ProcessClone(NiCloningProcess& kCloning) override;
    void PostLinkObject(NiStream& kStream) override;

    bool GetSpawnOnDeath() const { return m_bSpawnOnDeath; }
    void SetSpawnOnDeath(bool b) { m_bSpawnOnDeath = b; }
    NiPSysSpawnModifier* GetSpawnModifier() const { return m_pkSpawnModifier; }
    void SetSpawnModifier(NiPSysSpawnModifier* pk) { m_pkSpawnModifier = pk; }

protected:
    bool m_bSpawnOnDeath;
    // A plain pointer, so it holds no reference: something else must keep the spawn modifier alive
    // for as long as it is set here. It may be null.
    NiPSysSpawnModifier* m_pkSpawnModifier;
};

NiSmartPointer(NiPSysSpawnModifier);

class NiPSysSpawnModifier : public NiPSysModifier
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysSpawnModifier);

public:
    NiPSysSpawnModifier();
    NiPSysSpawnModifier(const NiFixedString& kName, uint16_t usNumSpawnGenerations, float fPercentageSpawned,
                        uint16_t usMinNumToSpawn, uint16_t usMaxNumToSpawn, float fSpawnSpeedChaos,
                        float fSpawnDirChaos, float fLifeSpan, float fLifeSpanVar);

    void Update(float fTime, NiPSysData* pkData) override;

    // Both spawn calls are virtual, so a subclass can replace the handling of a whole spawn or of
    // a single new particle. The particle is named by its index, not by a pointer.
    virtual void SpawnParticles(float fCurrentTime, float fSpawnTime, unsigned short usParticle,
                                NiParticleSystem* pkParentSystem);
    virtual void SpawnParticle(float fCurrentTime, float fSpawnTime, unsigned short usParticle,
                               NiParticleSystem* pkParentSystem);

    uint16_t GetNumSpawnGenerations() const { return m_usNumSpawnGenerations; }
    float GetPercentageSpawned() const { return m_fPercentageSpawned; }
    uint16_t GetMinNumToSpawn() const { return m_usMinNumToSpawn; }
    uint16_t GetMaxNumToSpawn() const { return m_usMaxNumToSpawn; }
    void SetMinMaxNumToSpawn(uint16_t usMin, uint16_t usMax);
    // How many particles one successful spawn makes for a random draw u in [0, 1].
    unsigned int ComputeSpawnCount(float fUnitRandom) const;

protected:
    uint16_t m_usNumSpawnGenerations;
    float m_fPercentageSpawned;
    uint16_t m_usMinNumToSpawn;
    uint16_t m_usMaxNumToSpawn;
    float m_fSpawnSpeedChaos;
    float m_fSpawnDirChaos;
    float m_fLifeSpan;
    float m_fLifeSpanVar;
};

NiSmartPointer(NiPSysPositionModifier);

class NiPSysPositionModifier : public NiPSysModifier
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysPositionModifier);

public:
    NiPSysPositionModifier();
    explicit NiPSysPositionModifier(const NiFixedString& kName);

    void Update(float fTime, NiPSysData* pkData) override;
};

NiSmartPointer(NiPSysBoundUpdateModifier);

class NiPSysBoundUpdateModifier : public NiPSysModifier
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysBoundUpdateModifier);

public:
    NiPSysBoundUpdateModifier();
    NiPSysBoundUpdateModifier(const NiFixedString& kName, int16_t sUpdateSkip);
    ~NiPSysBoundUpdateModifier() override;

    void Update(float fTime, NiPSysData* pkData) override;
    void SetSystemPointer(NiParticleSystem* pkTarget) override;

    int16_t GetUpdateSkip() const { return m_sUpdateSkip; }
    void SetUpdateSkip(int16_t sUpdateSkip);
    unsigned short GetUpdatePhase() const { return m_usUpdateCount; }
    // The index is not checked, so it must be below the number of stored bounds. The reference
    // points into the vector and ends when the vector is resized.
    const NiBound& GetSkipBound(unsigned int ui) const { return m_kSkipBounds[ui]; }

protected:
    unsigned int ComputeStride(unsigned int uiActive, unsigned int uiDivisor);
    // Returns the merged bound by value and is const, so the stored partial bounds stay as they
    // are.
    NiBound MergeSkipBounds(unsigned int uiStride) const;
    void UpdateMeshBound(class NiMeshPSysData* pkData);

    int16_t m_sUpdateSkip;
    // Being an unsigned short, it goes from 65535 back to 0 when stepped up.
    unsigned short m_usUpdateCount;
    std::vector<NiBound> m_kSkipBounds;
};

NiSmartPointer(NiPSysMeshUpdateModifier);

class NiPSysMeshUpdateModifier : public NiPSysModifier
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiPSysMeshUpdateModifier);

public:
    NiPSysMeshUpdateModifier();
    explicit NiPSysMeshUpdateModifier(const NiFixedString& kName);
    ~NiPSysMeshUpdateModifier() override;

    void Update(float fTime, NiPSysData* pkData) override;
    void InitializeNewParticle(NiPSysData* pkData, unsigned short usNewParticle) override;
    void PostLinkObject(NiStream& kStream) override;
    void ProcessClone(NiCloningProcess& kCloning) override;

    unsigned int GetMeshCount() const { return static_cast<unsigned int>(m_kMeshes.size()); }
    // An index past the end gives null, as an empty slot does, so a caller must test the result in
    // either case.
    NiAVObject* GetMeshAt(unsigned int ui) const { return ui < m_kMeshes.size() ? m_kMeshes[ui] : nullptr; }
    void SetMeshAt(unsigned int ui, NiAVObject* pkMesh);

protected:
    // Smart pointers: each entry keeps its scene object alive until it is replaced or the modifier
    // is destroyed.
    std::vector<NiAVObjectPtr> m_kMeshes;
};
