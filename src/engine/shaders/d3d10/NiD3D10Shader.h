/*
 * Keeps the state of a multi-pass draw between the renderer's calls. FirstPass has to run before
 * the Setup calls, because these read the current pass or its index, and NextPass then steps
 * through m_kPasses. Passes, constant maps and the state group are held by smart pointers, so the
 * shader keeps them alive. The skinning settings and the render-state flag are just stored here
 * and take effect when a later pipeline call reads them.
 */
#pragma once
// The pass-based Direct3D 10 shader: its passes, shader-wide constant maps of the three
// programmable stages and render-state group, and the renderer's per-object pipeline calls
// that drive the current pass.
#include <vector>

#include "engine/shaders/d3d10/NiD3D10Pass.h"
#include "engine/shaders/d3d10/NiD3D10ShaderInterface.h"

class NiD3D10GeometryData;

NiSmartPointer(NiD3D10Shader);

// A new shader has no passes, maps or state group; they are added through AppendPass,
// SetConstantMap and SetRenderStateGroup.
class NiD3D10Shader : public NiD3D10ShaderInterface
{
public:
    NiD3D10Shader() = default;
    ~NiD3D10Shader() override = default;

    // The reserved name of the per-object constant-map data ("__DUV_SCMData"), interned by the
    // library start-up and released at shut-down.
    static void _SDMInit();
    static void _SDMShutdown();
    static const NiFixedString& GetSCMDataName();

    bool Initialize() override;
    unsigned int PreProcessPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                    NiGeometryBufferData* pkBuffer, const NiPropertyState* pkState,
                                    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                    const NiBound& kBound) override;
    unsigned int SetupRenderingPass(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                    NiGeometryBufferData* pkBuffer, const NiPropertyState* pkState,
                                    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                    const NiBound& kBound) override;
    unsigned int SetupTransformations(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                      const NiSkinPartition::Partition* pkPartition, NiGeometryBufferData* pkBuffer,
                                      const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                      const NiTransform& kWorld, const NiBound& kBound) override;
    unsigned int SetupShaderPrograms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                     const NiSkinPartition::Partition* pkPartition, NiGeometryBufferData* pkBuffer,
                                     const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                     const NiTransform& kWorld, const NiBound& kBound) override;
    bool GetVertexInputSemantics(NiShaderDeclaration::VertexInputEntry* pkInputs) override;
    unsigned int FirstPass() override;
    unsigned int NextPass() override;
    // When on, PreProcessPipeline applies the object's property state before the shader's own
    // group. It is off by default.
    bool SetUsesNiRenderState(bool bUses)
    {
        m_bUsesNiRenderState = bUses;
        return true;
    }
    bool SetUsesRenderState(bool bUses) override { return SetUsesNiRenderState(bUses); }

    // Packs a triangle geometry into its Direct3D 10 data (on pass 0, or when a volatile model
    // asks to be repacked) and selects the input layout of the current pass's vertex program.
    NiD3D10GeometryData* PrepareGeometry(NiGeometry* pkGeometry, bool bRepack, NiD3D10GeometryData* pkData);
    using NiD3D10ShaderInterface::PrepareGeometry;
    bool PrepareParticleGeometry(NiGeometry* pkGeometry) override;
    bool PrepareLineGeometry(NiGeometry* pkGeometry) override;
    void DestroyRendererData() override;
    void RecreateRendererData() override;
    // Stored for SetupTransformations, which hands them to ComputeBoneMatrices on pass 0. A change
    // made between two passes therefore has no effect until pass 0 comes round again.
    void SetSkinningParameters(bool bTranspose, unsigned int uiRegisters, bool bWorldSpace)
    {
        m_bTransposeBones = bTranspose;
        m_uiBoneRegisters = uiRegisters;
        m_bWorldSpaceBones = bWorldSpace;
    }

    // Passes and shader-wide state.
    void AppendPass(NiD3D10Pass* pkPass) { m_kPasses.emplace_back(pkPass); }
    unsigned int GetPassCount() const { return static_cast<unsigned int>(m_kPasses.size()); }
    // Gives null for an index past the last pass.
    NiD3D10Pass* GetPass(unsigned int uiIndex) const
    {
        return uiIndex < m_kPasses.size() ? static_cast<NiD3D10Pass*>(m_kPasses[uiIndex]) : nullptr;
    }
    NiD3D10Pass* GetCurrentPass() const { return m_pkCurrentPass; }
    unsigned int GetCurrentPassIndex() const { return m_uiCurrentPass; }
    void SetConstantMap(NiD3D10Pass::Stage eStage, unsigned int uiIndex, NiD3D10ShaderConstantMap* pkMap);
    // Counts slots, null ones included, so a loop up to this number must check what GetConstantMap
    // returns.
    unsigned int GetConstantMapCount(NiD3D10Pass::Stage eStage) const
    {
        return static_cast<unsigned int>(m_akMaps[eStage].size());
    }
    NiD3D10ShaderConstantMap* GetConstantMap(NiD3D10Pass::Stage eStage, unsigned int uiIndex) const
    {
        return uiIndex < m_akMaps[eStage].size() ? static_cast<NiD3D10ShaderConstantMap*>(m_akMaps[eStage][uiIndex])
                                                 : nullptr;
    }
    NiD3D10RenderStateGroup* GetRenderStateGroup() const { return m_spRenderStateGroup; }
    void SetRenderStateGroup(NiD3D10RenderStateGroup* pkGroup) { m_spRenderStateGroup = pkGroup; }

protected:
    NiD3D10RenderStateGroupPtr m_spRenderStateGroup;
    // One list for each stage, indexed by Stage. The position in a list is the index given to
    // SetConstantMap, and it can hold null.
    std::vector<NiD3D10ShaderConstantMapPtr> m_akMaps[NiD3D10Pass::STAGE_COUNT];
    // Equals the pass count once NextPass has stepped past the last pass, so it must be checked
    // before it is used as an index.
    unsigned int m_uiCurrentPass = 0;
    std::vector<NiD3D10PassPtr> m_kPasses;
    // Not owned; m_kPasses keeps the pass alive. Null before FirstPass and after the last pass.
    NiD3D10Pass* m_pkCurrentPass = nullptr;
    // These three are passed to ComputeBoneMatrices and keep their defaults until
    // SetSkinningParameters is called.
    unsigned int m_uiBoneRegisters = 4;
    bool m_bTransposeBones = false;
    bool m_bWorldSpaceBones = false;
    bool m_bUsesNiRenderState = false;
};
