#pragma once
// The pass-based Direct3D 9 shader built from one binary-shader implementation. On top of the
// Direct3D shader it loads its passes' programs, gives geometry an alpha property and a time
// controller when the shader needs them, computes skinning bone matrices, and binds each
// texture stage's texture from the geometry's texturing property or its texture effects.
#include "engine/dx9/NiD3DShader.h"
#include "engine/shaders/nsb/NSBConstantMap.h"

#include <vector>

class NiTexturingProperty;

NiSmartPointer(NiBinaryShader);

class NiBinaryShader : public NiD3DShader
{
    NiDeclareRTTI;

public:
    NiBinaryShader();
    ~NiBinaryShader() override;

    bool Initialize() override;
    bool SetupGeometry(NiGeometry* pkGeometry) override;
    unsigned int UpdatePipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, NiGeometryBufferData* pkBuffData,
                                const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                const NiTransform& kWorld, const NiBound& kWorldBound) override;
    unsigned int SetupTransformations(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                      const NiSkinPartition::Partition* pkPartition, NiGeometryBufferData* pkBuffData,
                                      const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                      const NiTransform& kWorld, const NiBound& kWorldBound) override;

    uint32_t GetBonesPerPartition() const { return m_uiBonesPerPartition; }
    void SetBonesPerPartition(uint32_t uiBones) { m_uiBonesPerPartition = uiBones; }
    uint32_t GetBoneMatrixRegisters() const { return m_uiBoneMatrixRegisters; }
    void SetBoneMatrixRegisters(uint32_t uiRegisters) { m_uiBoneMatrixRegisters = uiRegisters; }
    uint32_t GetBoneCalcMethod() const { return m_uiBoneCalcMethod; }
    void SetBoneCalcMethod(uint32_t uiMethod) { m_uiBoneCalcMethod = uiMethod; }
    uint32_t GetBinormalTangentMethod() const { return m_uiBinormalTangentMethod; }
    void SetBinormalTangentMethod(uint32_t uiMethod) { m_uiBinormalTangentMethod = uiMethod; }
    uint32_t GetBinormalTangentUVSource() const { return m_uiBinormalTangentUVSource; }
    void SetBinormalTangentUVSource(uint32_t uiSource) { m_uiBinormalTangentUVSource = uiSource; }
    bool GetUsesNiLightState() const { return m_bUsesNiLightState; }
    void SetUsesNiLightState(bool bUses) { m_bUsesNiLightState = bUses; }
    bool GetUsesNiRenderState() const { return m_bUsesNiRenderState; }
    bool IsBestImplementation() const { return m_bIsBestImplementation; }
    void SetIsBestImplementation(bool bBest) { m_bIsBestImplementation = bBest; }

    NSBUserDefinedDataSet* GetShaderUserDefinedDataSet() const { return m_spShaderUDDSet; }
    void SetShaderUserDefinedDataSet(NSBUserDefinedDataSet* pkSet) { m_spShaderUDDSet = pkSet; }
    NSBUserDefinedDataSet* GetImplementationUserDefinedDataSet() const { return m_spImplementationUDDSet; }
    void SetImplementationUserDefinedDataSet(NSBUserDefinedDataSet* pkSet) { m_spImplementationUDDSet = pkSet; }
    NSBUserDefinedDataSet* GetPassUserData(unsigned int uiPass) const
    {
        return uiPass < m_kPassUDDSets.size() ? m_kPassUDDSets[uiPass] : nullptr;
    }
    void SetPassUserData(unsigned int uiPass, NSBUserDefinedDataSet* pkSet);
    // Stores the pass as the shader's next one.
    void SetPass(NiD3DPass* pkPass);

    // Binds one stage's texture for the draw (see the class comment).
    static void BindStageTexture(NiGeometry* pkGeometry, NiD3DTextureStage* pkStage,
                                 const NiTexturingProperty* pkTexturing, const NiDynamicEffectState* pkEffects,
                                 unsigned int uiPass);
    // Whether a constant map reads one of the time constants.
    static bool MapUsesTime(NiD3DShaderConstantMap* pkMap);

protected:
    void CreateVertexShader(NiD3DPass* pkPass);
    void CreatePixelShader(NiD3DPass* pkPass);

    uint32_t m_uiBonesPerPartition = 0;
    uint32_t m_uiBoneMatrixRegisters = 0;
    uint32_t m_uiBoneCalcMethod = 0;
    uint32_t m_uiBinormalTangentMethod = 0;
    uint32_t m_uiBinormalTangentUVSource = 0xFFFF;
    bool m_bIsBestImplementation = false;
    NSBUserDefinedDataSetPtr m_spShaderUDDSet;
    NSBUserDefinedDataSetPtr m_spImplementationUDDSet;
    std::vector<NSBUserDefinedDataSetPtr> m_kPassUDDSets;
};
