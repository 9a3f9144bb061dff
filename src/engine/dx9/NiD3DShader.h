#pragma once
// The multi-pass Direct3D shader: an ordered array of passes with a shader-wide render-state
// group and shader-wide constant maps, and the pass loop the renderer drives for each geometry
// (pre-process, first pass, per pass: set-up, programs, draw, next pass; post-process).
#include "engine/dx9/NiD3DPass.h"
#include "engine/dx9/NiD3DShaderInterface.h"
#include "engine/main/NiShaderDeclaration.h"

NiSmartPointer(NiD3DShader);

class NiD3DShader : public NiD3DShaderInterface
{
    NiDeclareRTTI;

public:
    NiD3DShader();
    ~NiD3DShader() override;

    // -1 (draw nothing) for an uninitialised shader; else applies properties and the
    // shader-wide states.
    virtual unsigned int PreProcessPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                            NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                            const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                            const NiBound& kWorldBound);
    virtual unsigned int UpdatePipeline(NiGeometry*, const NiSkinInstance*, NiGeometryBufferData*,
                                        const NiPropertyState*, const NiDynamicEffectState*, const NiTransform&,
                                        const NiBound&)
    {
        return 0;
    }
    virtual unsigned int SetupRenderingPass(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                            NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                            const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                            const NiBound& kWorldBound);
    virtual unsigned int SetupShaderPrograms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                             const NiSkinPartition::Partition* pkPartition,
                                             NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                             const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                             const NiBound& kWorldBound);
    // The world (or skinned bone) matrices of the draw: on the first pass, or on every pass
    // when the renderer asks for it.
    virtual unsigned int SetupTransformations(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                              const NiSkinPartition::Partition* pkPartition,
                                              NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                              const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                              const NiBound& kWorldBound);
    // Packs the geometry when it must be (first pass, or volatile skinned data), binds its
    // streams and indices and answers the buffer data to draw from (null: nothing to draw).
    virtual NiGeometryBufferData* PrepareGeometry(NiGeometry* pkGeometry, const NiSkinPartition::Partition* pkPartition,
                                                  NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState);
    // Builds the geometry's cache of attribute constants ("__DUV_SCMData"); false when the maps
    // have no attribute entries (an old cache is removed all the same).
    virtual bool SetupGeometry(NiGeometry* pkGeometry);
    virtual unsigned int PostRender(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                    NiGeometryBufferData*, const NiPropertyState*, const NiDynamicEffectState*,
                                    const NiTransform&, const NiBound&)
    {
        return 0;
    }
    virtual unsigned int PostProcessPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                             NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                             const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                             const NiBound& kWorldBound);
    // The pass count (0: nothing is drawn); then the passes left after the next one (0: done).
    virtual unsigned int FirstPass();
    virtual unsigned int NextPass();

    bool SetUsesRenderState(bool bUses) override
    {
        m_bUsesNiRenderState = bUses;
        return true;
    }
    bool SetUsesRenderStateProperties(bool bUses) { return SetUsesRenderState(bUses); }
    NiShaderDeclaration* GetShaderDecl() const override { return m_spShaderDecl; }
    // The inputs of the shader's declaration, stream by stream; without one, false and a first
    // entry telling so (the geometry is then packed with its own inputs).
    bool GetVertexInputSemantics(NiShaderDeclaration::VertexInputEntry* pkInputs) override;
    virtual void SetShaderDecl(NiShaderDeclaration* pkDecl) { m_spShaderDecl = pkDecl; }

    void DestroyRendererData() override;
    void RecreateRendererData() override;
    bool AllPassesHaveVertexShader() const override;
    bool AnyPassHasVertexShader() const override;
    bool AllPassesHavePixelShader() const override;
    bool AnyPassHasPixelShader() const override;
    // Every pass loses the shader's reference.
    virtual void ReleasePasses();

    // Building the shader: passes in order, shader-wide states and maps.
    void AppendPass(NiD3DPass* pkPass);
    unsigned int GetPassCount() const { return m_uiPassCount; }
    NiD3DPass* GetPass(unsigned int uiIndex) const
    {
        // The array's own pointer: a counted copy of it (taken and dropped by every draw) is not made.
        return uiIndex < m_uiPassCount ? static_cast<NiD3DPass*>(m_kPasses.GetAt(static_cast<unsigned short>(uiIndex)))
                                       : nullptr;
    }
    unsigned int GetCurrentPassIndex() const { return m_uiCurrentPass; }
    NiD3DPass* GetCurrentPass() const { return m_spCurrentPass; }
    void SetRenderState(unsigned int uiState, unsigned int uiValue, bool bSave);
    NiD3DRenderStateGroup* GetRenderStateGroup() const { return m_pkRenderStateGroup; }
    // Takes the group over (null: none); the former group is released.
    void SetRenderStateGroup(NiD3DRenderStateGroup* pkGroup);
    NiD3DShaderConstantMap* GetPixelConstantMap() const { return m_spPixelConstantMap; }
    NiD3DShaderConstantMap* GetVertexConstantMap() const { return m_spVertexConstantMap; }
    void SetPixelConstantMap(NiD3DShaderConstantMap* pkMap) { m_spPixelConstantMap = pkMap; }
    void SetVertexConstantMap(NiD3DShaderConstantMap* pkMap) { m_spVertexConstantMap = pkMap; }

protected:
    template <class FN>
    bool AnyPass(FN kTest) const;

    bool m_bUsesNiRenderState = false;
    bool m_bUsesNiLightState = false;
    NiShaderDeclarationPtr m_spShaderDecl;
    NiD3DRenderStateGroup* m_pkRenderStateGroup = nullptr;
    NiD3DShaderConstantMapPtr m_spPixelConstantMap;
    NiD3DShaderConstantMapPtr m_spVertexConstantMap;
    unsigned int m_uiCurrentPass = 0;
    unsigned int m_uiPassCount = 0;
    NiD3DPassPtr m_spCurrentPass;
    NiTObjectArray<NiD3DPassPtr> m_kPasses;
};
