#pragma once
// A particle cloud as scene geometry: its NiPSysData and its modifiers, run in ascending order
// each update. NiPSysUpdateCtlr, last in the controller chain, calls UpdateSystem once per scene
// update. NiMeshParticleSystem draws a scene object per particle instead of a point.
#include "engine/main/NiParticles.h"
#include "engine/particle/NiPSysData.h"
#include "engine/particle/NiPSysModifier.h"

#include <cfloat>
#include <vector>

NiSmartPointer(NiParticleSystem);

class NiParticleSystem : public NiParticles
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiParticleSystem);

public:
    NiParticleSystem();
    NiParticleSystem(NiPSysData* pkData, bool bWorldSpace);
    ~NiParticleSystem() override;

    void ProcessClone(NiCloningProcess& kCloning) override;
    void SetSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms, bool& bRigid) override;
    void UpdateDownwardPass(float fTime, bool bUpdateControllers) override;
    void UpdateSelectedDownwardPass(float fTime) override;
    void UpdateRigidDownwardPass(float fTime) override;
    void UpdateWorldData() override;
    void UpdateWorldBound() override;
    // A modifier the system lists that another system of the file lists too makes the file
    // corrupt: the modifier names the last of them by a plain pointer, which may outlive it.
    void PostLinkObject(NiStream& kStream) override;

    // The process-wide parallel update switch (off unless a program turns it on).
    static void SetParallelUpdate(bool bOn) { ms_bParallelUpdate = bOn; }
    static bool GetParallelUpdate() { return ms_bParallelUpdate; }
    // The task-manager queue argument of a deferred update.
    static constexpr unsigned int PSYS_TASK_QUEUE = 1;

    virtual void UpdateSystem(float fTime);
    virtual void DoUpdateSystem(float fTime);
    void ResetParticleSystem();

    void AddModifier(NiPSysModifier* pkModifier);
    void RemoveModifier(NiPSysModifier* pkModifier);
    NiPSysModifier* GetModifierByName(const NiFixedString& kName) const;
    unsigned int GetModifierCount() const { return static_cast<unsigned int>(m_kModifierList.size()); }
    NiPSysModifier* GetModifierAt(unsigned int uiIndex) const
    {
        return uiIndex < m_kModifierList.size() ? static_cast<NiPSysModifier*>(m_kModifierList[uiIndex]) : nullptr;
    }
    void InitializeNewParticle(unsigned short usNewParticle);

    NiPSysData* GetPSysData() const { return static_cast<NiPSysData*>(static_cast<NiGeometryData*>(m_spModelData)); }
    bool GetWorldSpace() const { return m_bWorldSpace; }
    void SetWorldSpace(bool b) { m_bWorldSpace = b; }
    float GetLastTime() const { return m_fLastTime; }
    bool GetResetSystem() const { return m_bResetSystem; }
    void SetResetSystem(bool b) { m_bResetSystem = b; }
    bool GetDynamicBounds() const { return m_bDynamicBounds; }
    void SetDynamicBounds(bool b) { m_bDynamicBounds = b; }
    // The world transform from parent and local transforms, before a world-space system drops
    // its rotation and translation.
    const NiTransform& GetUnmodifiedWorldTransform() const { return m_kUnmodifiedWorld; }

protected:
    bool m_bWorldSpace;
    std::vector<NiPSysModifierPtr> m_kModifierList;
    float m_fLastTime;
    bool m_bResetSystem;
    bool m_bDynamicBounds;
    NiTransform m_kUnmodifiedWorld;

    static bool ms_bParallelUpdate;
};

NiSmartPointer(NiMeshParticleSystem);

class NiMeshParticleSystem : public NiParticleSystem
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiMeshParticleSystem);

public:
    NiMeshParticleSystem();
    NiMeshParticleSystem(unsigned short usMaxNumParticles, bool bHasColors, bool bHasRotations, bool bWorldSpace,
                         uint32_t uiPoolSize = NiMeshPSysData::DEFAULT_POOL_SIZE, uint32_t uiNumGenerations = 1,
                         bool bFillPoolsOnLoad = false);
    ~NiMeshParticleSystem() override;

    void SetSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms, bool& bRigid) override;
    void UpdateDownwardPass(float fTime, bool bUpdateControllers) override;
    void UpdateSelectedDownwardPass(float fTime) override;
    void UpdateRigidDownwardPass(float fTime) override;
    void UpdatePropertiesDownward(NiPropertyState* pkParentState) override;
    void UpdateEffectsDownward(NiDynamicEffectState* pkParentState) override;
    void UpdateWorldData() override;
    void UpdateWorldBound() override;
    void OnVisible(NiCullingProcess& kCuller) override;
    void PurgeRendererData(NiRenderer* pkRenderer) override;
    // A damaged file can hang the system below its own data's meshes node, a loop of references
    // that nothing would ever free: that branch is cut and the stream marked corrupt.
    void PostLinkObject(NiStream& kStream) override;

    NiMeshPSysData* GetMeshPSysData() const
    {
        return NiDynamicCast(NiMeshPSysData, static_cast<NiGeometryData*>(m_spModelData));
    }
    float GetLastDownwardPassTime() const { return m_fTime; }
    bool GetUpdateControllers() const { return m_bUpdateControllers; }

protected:
    NiNode* GetMeshesNode() const;

    float m_fTime;
    bool m_bUpdateControllers;
};
