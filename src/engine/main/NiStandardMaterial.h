#pragma once
// The renderer's default material: the fragment material over the standard node library.
#include "engine/main/NiFragmentMaterial.h"
#include "engine/main/NiStandardMaterialNodeLibrary.h"

NiSmartPointer(NiStandardMaterial);

class NiStandardMaterial : public NiFragmentMaterial
{
    NiDeclareRTTI;

public:
    enum
    {
        VERTEX_VERSION = 17,
        GEOMETRY_VERSION = 0,
        PIXEL_VERSION = 27
    };

    NiStandardMaterial(NiMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches);
    ~NiStandardMaterial() override;

    void AddDefaultFallbacks() override;

    // Until the material generates programs of its own, it draws with the shader of the
    // renderer's fixed-function material and keeps none of its own current.
    bool IsShaderCurrent(NiShader*, NiGeometry*, const NiSkinInstance*, const NiPropertyState*,
                         const NiDynamicEffectState*, uint32_t) override
    {
        return false;
    }
    NiShader* GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiPropertyState* pkState,
                               const NiDynamicEffectState* pkEffects, uint32_t uiMaterialExtraData) override;

    // The descriptor of the geometry's vertex data, properties and effects; false, writing
    // nothing, without a property state.
    bool GenerateDescriptor(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiPropertyState* pkState,
                            const NiDynamicEffectState* pkEffects, NiMaterialDescriptor& kDesc) override;
    // While the material draws with the fixed-function material's shader, no inputs of its own
    // (the geometry's are read); else those of GetStandardVertexInputs.
    bool GetVertexInputSemantics(NiGeometry* pkGeometry, uint32_t uiMaterialExtraData,
                                 NiShaderDeclaration::VertexInputEntry* pkInputs) override;
    // The inputs the geometry supplies in declaration order, ended by the end entry.
    bool GetStandardVertexInputs(NiGeometry* pkGeometry, NiShaderDeclaration::VertexInputEntry* pkInputs) const;
    ReturnCode GenerateShaderDescArray(const NiMaterialDescriptor&, RenderPassDescriptor*, unsigned int,
                                       unsigned int& uiPassCount) override
    {
        uiPassCount = 0;
        return RC_INVALID_DESCRIPTOR;
    }
    ReturnCode CheckProgramSet(NiGPUProgram* pkVertex, NiGPUProgram*, NiGPUProgram* pkPixel) override;
    NiShader* CreateShader(const NiMaterialDescriptor& kDesc) override;
    // Gives the new shader the vertex declaration of the descriptor's inputs.
    bool InitializeShader(NiShader* pkShader, const NiMaterialDescriptor& kDesc, RenderPassDescriptor* pkPasses,
                          unsigned int uiPassCount) override;

    unsigned int GetFallbackCount() const { return m_uiFallbacks; }

    // The predefined constant mapping holding the texture transform of a texture-map number
    // (0 to 15) and its instance; false for other numbers.
    static bool GetTextureTransformMapping(unsigned int uiMap, unsigned int& uiMapping, unsigned int& uiInstance);

protected:
    // The renderer's fixed-function material this material draws with until it generates
    // programs of its own; null when there is none.
    NiMaterial* FixedFunctionMaterial() const;

    NiFixedString m_kDescriptorIdentifier;
    unsigned int m_uiFallbacks;
};
