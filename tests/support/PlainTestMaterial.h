#pragma once
// A material of no particular kind for tests of the registry and of material users: no shader
// is ever current, none is made, no inputs are read and unloading is counted.
#include "engine/main/NiMaterial.h"

class PlainTestMaterial : public NiMaterial
{
public:
    explicit PlainTestMaterial(const NiFixedString& kName) : NiMaterial(kName) {}

    bool IsShaderCurrent(NiShader*, NiGeometry*, const NiSkinInstance*, const NiPropertyState*,
                         const NiDynamicEffectState*, uint32_t) override
    {
        return false;
    }
    NiShader* GetCurrentShader(NiGeometry*, const NiSkinInstance*, const NiPropertyState*, const NiDynamicEffectState*,
                               uint32_t) override
    {
        return nullptr;
    }
    bool GetVertexInputSemantics(NiGeometry*, uint32_t, NiShaderDeclaration::VertexInputEntry* pkInputs) override
    {
        if (pkInputs)
            pkInputs[0].m_uiSemanticIndex = NiShaderDeclaration::VERTEX_INPUT_END;
        return false;
    }
    void UnloadShaders() override { m_uiUnloads++; }

    unsigned int m_uiUnloads = 0;
};
