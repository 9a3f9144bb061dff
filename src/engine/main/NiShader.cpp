/*
 * Fills the base shader's vertex input list with one float3 position on stream 0.
 */
#include "engine/main/NiShader.h"

bool NiShader::GetVertexInputSemantics(NiShaderDeclaration::VertexInputEntry* pkInputs)
{
    if (!pkInputs)
        return false;
    NiShaderDeclaration::VertexInputEntry& kPosition = pkInputs[0];
    kPosition.m_uiStream = 0;
    kPosition.m_uiInput = NiShaderDeclaration::SHADERPARAM_NI_POSITION;
    kPosition.m_uiType = NiShaderDeclaration::SPTYPE_FLOAT3;
    kPosition.m_kSemantic = NiShaderDeclaration::GetSemantic(NiShaderDeclaration::SPUSAGE_POSITION);
    kPosition.m_uiSemanticIndex = 0;
    kPosition.m_uiExtra = 0;
    // The terminator goes into entry 1, so the list needs room for two entries.
    pkInputs[1].m_uiSemanticIndex = NiShaderDeclaration::VERTEX_INPUT_END;
    return true;
}
