#pragma once
// The shader the engine's generated materials configure: the material adds passes, gives each
// its programs and constant maps, sets blending per pass and adds texture samplers by semantic
// name ("Base" .. "Shader" maps of the texturing property, texture effects, shadow maps). Each
// draw binds every sampler to the texture its semantic names.
#include "engine/dx9/NiD3DShader.h"
#include "engine/main/NiShader.h"

class NiD3DTextureStage;
class NiDynamicEffectState;
class NiTexturingProperty;

NiSmartPointer(NiDX9FragmentShader);

class NiDX9FragmentShader : public NiD3DShader
{
    NiDeclareRTTI;

public:
    // Texture-source words of a sampler stage: the map code in bits 20-23, the map kind in
    // bits 24-27 (0 property map, 1 decal, 2 shader map), the instance in the low 16 bits,
    // and 1 in bits 28-31 when the map's coordinate set is applied too.
    enum
    {
        SOURCE_CODE_SHIFT = 20,
        SOURCE_CODE_MASK = 0x00F00000,
        SOURCE_KIND_SHIFT = 24,
        SOURCE_KIND_MASK = 0x0F000000,
        SOURCE_KIND_DECAL = 1,
        SOURCE_KIND_SHADER = 2,
        SOURCE_APPLY_SHIFT = 28,
        SOURCE_INSTANCE_MASK = 0x0000FFFF
    };
    // Object-texture codes (bits 8-15; the instance in the low byte).
    enum
    {
        OBJECT_ENVIRONMENT_MAP = 8,
        OBJECT_PROJECTED_SHADOW = 9,
        OBJECT_PROJECTED_LIGHT = 10,
        OBJECT_FOG_MAP = 11,
        OBJECT_POINT_SHADOW = 12,
        OBJECT_DIRECTIONAL_SHADOW = 13,
        OBJECT_SPOT_SHADOW = 14
    };

    explicit NiDX9FragmentShader(const NiFragmentShaderInstanceDescriptor* pkDescriptor);
    ~NiDX9FragmentShader() override;

    unsigned int UpdatePipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, NiGeometryBufferData* pkBuffData,
                                const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                const NiTransform& kWorld, const NiBound& kWorldBound) override;
    // Skinned geometry is skinned by the generated programs: the transposed 3-row bone palette
    // (once, on the first pass) in world space, the vertex blend of the partition, and the model
    // transform kept off the device. Other geometry takes the base transformations.
    unsigned int SetupTransformations(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                      const NiSkinPartition::Partition* pkPartition, NiGeometryBufferData* pkBuffData,
                                      const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                      const NiTransform& kWorld, const NiBound& kWorldBound) override;

    // Configuration by the material, under the shader base's names.
    bool IsFragmentShader() const override { return true; }
    NiShaderDeclaration* CreateShaderDeclaration(unsigned int uiMaxEntries, unsigned int uiStreams) override
    {
        return CreateDeclaration(uiMaxEntries, uiStreams);
    }
    bool AppendRenderPass(unsigned int& uiPassIndex) override { return AddPass(uiPassIndex); }
    bool SetAlphaOverride(unsigned int uiPass, bool bBlend, bool bKeepSource, unsigned int uiSource, bool bKeepDest,
                          unsigned int uiDest) override
    {
        return SetPassAlphaBlending(uiPass, bBlend, bKeepSource, uiSource, bKeepDest, uiDest);
    }
    bool SetGPUProgram(unsigned int uiPass, NiGPUProgram* pkProgram, unsigned int& uiProgramType) override
    {
        return SetPassProgram(uiPass, pkProgram, uiProgramType);
    }
    NiShaderConstantMap* GetConstantMap(unsigned int uiPass, unsigned int uiProgramType, unsigned int) override
    {
        return GetPassConstantMap(uiPass, uiProgramType);
    }
    bool AppendTextureStage(unsigned int uiPass, unsigned int& uiStage, const NiFixedString& kSemantic,
                            const NiFixedString& kVariable, unsigned int uiExtra) override
    {
        return AddPassTextureSampler(uiPass, uiStage, kSemantic, kVariable, uiExtra);
    }
    NiShaderInstanceDescriptor* GetShaderInstanceDescriptor() const override
    {
        return const_cast<NiFragmentShaderInstanceDescriptor*>(&m_kDescriptor);
    }

    // The operations themselves.
    bool IsConfigurable() { return true; }
    NiShaderDeclaration* CreateDeclaration(unsigned int uiMaxEntries, unsigned int uiStreams);
    bool AddPass(unsigned int& uiPassIndex);
    bool SetPassAlphaBlending(unsigned int uiPass, bool bBlend, bool bKeepSource, unsigned int uiSource, bool bKeepDest,
                              unsigned int uiDest);
    bool SetPassProgram(unsigned int uiPass, NiGPUProgram* pkProgram, unsigned int& uiProgramType);
    NiShaderConstantMap* GetPassConstantMap(unsigned int uiPass, unsigned int uiProgramType);
    // The sampler by its semantic name.
    bool AddPassTextureSampler(unsigned int uiPass, unsigned int& uiSampler, const NiFixedString& kSemantic,
                               const NiFixedString& kVariable, unsigned int uiInstance);
    NiShaderInstanceDescriptor* GetInstanceDescriptor() { return &m_kDescriptor; }
    bool EnsureInitialized() { return m_bInitialized || Initialize(); }

    // Resolves one sampler stage against the geometry's texturing property and effects.
    static void BindStageTexture(NiD3DTextureStage* pkStage, const NiTexturingProperty* pkTexturing,
                                 const NiDynamicEffectState* pkEffects);

protected:
    // The pass at the index, or null for an index at or past the count or an empty slot.
    NiD3DPass* ConfigurablePass(unsigned int uiPass) const;

    NiFragmentShaderInstanceDescriptor m_kDescriptor;
};
