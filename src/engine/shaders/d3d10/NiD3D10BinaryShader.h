#pragma once
// The Direct3D 10 shader an NSB implementation becomes: passes that name their programs by
// file, entry point and target, loaded when the shader is initialised; an alpha property and a
// time controller for geometry that needs them; and per object, textures and sampler states
// from the object's texturing property and dynamic effects.
#include <vector>

#include "engine/shaders/d3d10/NiD3D10Shader.h"
#include "engine/shaders/nsb/NSBConstantMap.h"

NiSmartPointer(NiD3D10BinaryShader);

class NiD3D10BinaryShader : public NiD3D10Shader
{
public:
    NiD3D10BinaryShader() = default;
    ~NiD3D10BinaryShader() override = default;

    bool Initialize() override;
    bool SetupGeometry(NiGeometry* pkGeometry) override;
    unsigned int UpdatePipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, NiGeometryBufferData* pkBuffer,
                                const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                const NiTransform& kWorld, const NiBound& kBound) override;
    // True when the map holds "time", "sin_time", "cos_time", "tan_time" or "time_sin_cos_tan".
    static bool IsTimeConstantMap(const NiD3D10ShaderConstantMap* pkMap);
    void SetPassUserData(unsigned int uiPass, NSBUserDefinedDataSet* pkData);
    NSBUserDefinedDataSet* GetPassUserData(unsigned int uiPass) const
    {
        return uiPass < m_kPassUserData.size() ? static_cast<NSBUserDefinedDataSet*>(m_kPassUserData[uiPass]) : nullptr;
    }
    void SetShaderUserData(NSBUserDefinedDataSet* pkData) { m_spShaderUserData = pkData; }
    void SetImplementationUserData(NSBUserDefinedDataSet* pkData) { m_spImplementationUserData = pkData; }

    // The skinning and tangent requirements of the implementation.
    unsigned int m_uiBonesPerPartition = 0;
    unsigned int m_uiBoneMatrixRegisters = 0;
    unsigned int m_uiBoneCalcMethod = 0;
    unsigned int m_uiBinormalTangentMethod = 0;
    unsigned int m_uiBinormalTangentUVSource = 0xFFFF;

    // The program file, cache name, target and compile flags of one stage of a pass.
    struct ProgramRequest
    {
        std::string m_kFile;
        std::string m_kName;
        std::string m_kTarget;
        unsigned int m_uiFlags = 0;
    };
    // False when the pass names no program for the stage.
    static bool MakeProgramRequest(const NiD3D10Pass* pkPass, NiD3D10Pass::Stage eStage, ProgramRequest& kRequest);

private:
    void LoadPrograms(NiD3D10Pass* pkPass);

    NSBUserDefinedDataSetPtr m_spShaderUserData;
    NSBUserDefinedDataSetPtr m_spImplementationUserData;
    std::vector<NSBUserDefinedDataSetPtr> m_kPassUserData;
};
