/*
 * Keeps what links a technique to a live D3DX effect: a plain pointer to the technique, a counted
 * reference to the effect, and a handle valid only inside that effect. Effect and handle come and
 * go with the renderer data, while the settings for index, bones and software processing survive
 * it. Those settings are read at different moments, so setting one late may have no effect until
 * data is rebuilt. After ForgetTechnique the technique pointer is null, and the methods that use
 * it test for that.
 */
#pragma once
// The engine shader that draws geometry with one technique of an effect: the renderer's pass
// loop begins and ends the effect's passes, every parameter of the technique gets its value
// per object, and the states the passes set go through the effect state manager into the
// renderer's caches. Built and owned by its technique.
#include "engine/dx9/NiD3DShader.h"
#include "engine/shaders/effects/NiD3DXEffectTechnique.h"

NiSmartPointer(NiD3DXEffectShader);

class NiD3DXEffectShader : public NiD3DShader
{
    NiDeclareRTTI;

public:
    explicit NiD3DXEffectShader(NiD3DXEffectTechnique* pkTechnique);
    ~NiD3DXEffectShader() override;

    bool Initialize() override;
    bool SetupGeometry(NiGeometry* pkGeometry) override;
    unsigned int PreProcessPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                    NiGeometryBufferData* pkBuffData, const NiPropertyState* pkState,
                                    const NiDynamicEffectState* pkEffects, const NiTransform& kWorld,
                                    const NiBound& kWorldBound) override;
    // Does nothing and skips the base class step, because the passes of the effect bring their own
    // render states. SetupRenderingPass is empty in the same way.
    unsigned int UpdatePipeline(NiGeometry*, const NiSkinInstance*, NiGeometryBufferData*, const NiPropertyState*,
                                const NiDynamicEffectState*, const NiTransform&, const NiBound&) override
    {
        return 0;
    }
    unsigned int SetupRenderingPass(NiGeometry*, const NiSkinInstance*, NiGeometryBufferData*, const NiPropertyState*,
                                    const NiDynamicEffectState*, const NiTransform&, const NiBound&) override
    {
        return 0;
    }
    unsigned int SetupTransformations(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                      const NiSkinPartition::Partition* pkPartition, NiGeometryBufferData* pkBuffData,
                                      const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                      const NiTransform& kWorld, const NiBound& kWorldBound) override;
    unsigned int SetupShaderPrograms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                     const NiSkinPartition::Partition* pkPartition, NiGeometryBufferData* pkBuffData,
                                     const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                     const NiTransform& kWorld, const NiBound& kWorldBound) override;
    unsigned int PostRender(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                            NiGeometryBufferData*, const NiPropertyState*, const NiDynamicEffectState*,
                            const NiTransform&, const NiBound&) override;
    // A nonzero result means the effect is open, and NextPass must then be called until it returns
    // 0, or End is never reached.
    unsigned int FirstPass() override;
    unsigned int NextPass() override;

    void HandleDeviceLost() override;
    void HandleDeviceReset() override;
    void DestroyRendererData() override;
    void RecreateRendererData() override;
    bool AllPassesHaveVertexShader() const override;
    bool AnyPassHasVertexShader() const override;
    bool AllPassesHavePixelShader() const override;
    bool AnyPassHasPixelShader() const override;

    // Read only when RecreateRendererData looks up the handle, so it has to be set before that; a
    // later change waits for the next rebuild.
    void SetImplementationIndex(unsigned int uiIndex) { m_uiImplementationIndex = uiIndex; }
    unsigned int GetImplementationIndex() const { return m_uiImplementationIndex; }
    // Three rows are used for exactly 3; every other value leads to four in SetupTransformations.
    // The kind decides whether the palette is computed as SKIN_BONE_MATRICES or not.
    void SetBoneMatrices(unsigned int uiRows, NiD3DXEffectTechnique::BoneMatrixKind eKind)
    {
        m_uiBoneMatrixRows = uiRows;
        m_eBoneMatrixKind = eKind;
    }
    unsigned int GetBoneMatrixRows() const { return m_uiBoneMatrixRows; }
    NiD3DXEffectTechnique::BoneMatrixKind GetBoneMatrixKind() const { return m_eBoneMatrixKind; }
    // Applied to the render state at each SetupTransformations, but to the shader declaration only
    // when that is built.
    void SetSoftwareVertexProcessing(bool bSoftware) { m_bSoftwareVP = bSoftware; }
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVP; }
    void SetUsesNiLightState(bool bUses) { m_bUsesNiLightState = bUses; }
    NiD3DXEffectTechnique* GetTechnique() const { return m_pkTechnique; }
    D3DXHANDLE GetTechniqueHandle() const { return m_hTechnique; }
    // Returned without a new reference, and null while no effect is loaded. A caller that keeps it
    // past DestroyRendererData needs its own AddRef.
    ID3DXEffect* GetEffect() const { return m_pkEffect; }
    // The technique is going: a material may still hold the shader, which then draws nothing.
    void ForgetTechnique()
    {
        ReleaseEffect();
        m_pkTechnique = nullptr;
    }

private:
    // The declaration of the vertex inputs the passes' vertex shaders read (none without).
    void BuildShaderDeclaration();
    // Clears the effect and the handle only; the declaration and the technique pointer stay.
    void ReleaseEffect();

    // Not counted; the technique has to call ForgetTechnique before it goes, or this pointer would
    // dangle.
    NiD3DXEffectTechnique* m_pkTechnique;
    // Null whenever m_pkEffect is null, but it can also be null beside a loaded effect when the
    // name or index was not found.
    D3DXHANDLE m_hTechnique = nullptr;
    ID3DXEffect* m_pkEffect = nullptr;
    unsigned int m_uiImplementationIndex = 0;
    // Zero until SetBoneMatrices is called, which counts as four rows.
    unsigned int m_uiBoneMatrixRows = 0;
    NiD3DXEffectTechnique::BoneMatrixKind m_eBoneMatrixKind = NiD3DXEffectTechnique::SKIN_BONE_MATRICES;
    bool m_bSoftwareVP = false;
};
