#pragma once
// A material that draws with one named shader of the shader libraries and picks the shader's
// implementation by the number the engine passes with each request. One material exists per
// (shader name, implementation); its name is the shader name followed by the number.
#include "engine/main/NiFixedString.h"
#include "engine/main/NiMaterial.h"

NiSmartPointer(CMultiShaderMaterial);

class CMultiShaderMaterial : public NiMaterial
{
public:
    ~CMultiShaderMaterial() override;

    // The registered material of the composed name (reported unless it is one of these), or a
    // new one.
    static CMultiShaderMaterialPtr Create(const char* shaderName, unsigned int implementation);
    // The composed material name: shader name + implementation in decimal, uncut.
    static NiFixedString ComposeName(const char* shaderName, unsigned int implementation);

    const NiFixedString& GetShaderName() const { return m_kShaderName; }
    unsigned int GetImplementation() const { return m_uiImplementation; }

    bool IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                         const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                         uint32_t uiMaterialExtraData) override;
    NiShader* GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiPropertyState* pkState,
                               const NiDynamicEffectState* pkEffects, uint32_t uiMaterialExtraData) override;
    bool GetVertexInputSemantics(NiGeometry* pkGeometry, uint32_t uiMaterialExtraData,
                                 NiShaderDeclaration::VertexInputEntry* pkInputs) override;
    // The material keeps no shader: nothing to release.
    void UnloadShaders() override {}

protected:
    CMultiShaderMaterial(const NiFixedString& kName, const char* shaderName, unsigned int implementation);

    NiFixedString m_kShaderName;
    unsigned int m_uiImplementation;
};
