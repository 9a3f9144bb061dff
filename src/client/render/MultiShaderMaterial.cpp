/*
 * Ties a material to a shader name and an implementation number, and looks the shader up in the
 * shader factory on each request instead of storing it. Create reuses the material registered
 * under the composed name or makes a new one. When drawing, IsShaderCurrent tells whether the
 * shader in use still fits, and GetCurrentShader fetches and initializes one if it does not.
 */
#include "client/render/MultiShaderMaterial.h"

#include "client/util/Assert.h"
#include "engine/main/NiShader.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/effects/NiD3DXEffectShader.h"

#include <string>

CMultiShaderMaterial::CMultiShaderMaterial(const NiFixedString& kName, const char* shaderName,
                                           unsigned int implementation)
    : NiMaterial(kName), m_kShaderName(shaderName ? shaderName : ""), m_uiImplementation(implementation)
{}

CMultiShaderMaterial::~CMultiShaderMaterial() = default;

// "Glow" with implementation 2 gives "Glow2"; a null shader name leaves the number alone. Create
// finds existing materials by this string, so changing the format changes which requests share a
// material.
NiFixedString CMultiShaderMaterial::ComposeName(const char* shaderName, unsigned int implementation)
{
    const std::string name = std::string(shaderName ? shaderName : "") + std::to_string(implementation);
    return NiFixedString(name.c_str());
}

CMultiShaderMaterialPtr CMultiShaderMaterial::Create(const char* shaderName, unsigned int implementation)
{
    const NiFixedString kName = ComposeName(shaderName, implementation);
    if (NiMaterialPtr spMaterial = NiMaterial::GetMaterial(kName))
    {
        // The registry holds materials of all classes, so the name may belong to another kind.
        // That case is reported and the result is null, not a new material.
        auto* pkMulti = dynamic_cast<CMultiShaderMaterial*>(static_cast<NiMaterial*>(spMaterial));
        if (!pkMulti)
        {
            static std::atomic<bool> s_ignoreAlways{false};
            if (!s_ignoreAlways.load(std::memory_order_relaxed) &&
                ReportAssertion("NiIsKindOf(CMultiShaderMaterial, pkMaterial)", __LINE__, __FILE__, &s_ignoreAlways))
                AssertionBreak();
        }
        return pkMulti;
    }
    CMultiShaderMaterialPtr spNew = new CMultiShaderMaterial(kName, shaderName, implementation);
    // Asked once so that the libraries make it now; the material keeps no shader. An effect
    // shader takes the implementation as its implementation and as its technique index.
    if (NiShaderFactory* pkFactory = NiShaderFactory::GetInstance())
    {
        NiShader* pkShader = pkFactory->RetrieveShader(spNew->m_kShaderName, implementation, false);
        if (auto* pkEffectShader = dynamic_cast<NiD3DXEffectShader*>(pkShader))
        {
            pkEffectShader->SetImplementation(implementation);
            pkEffectShader->SetImplementationIndex(implementation);
        }
    }
    return spNew;
}

bool CMultiShaderMaterial::IsShaderCurrent(NiShader* pkShader, NiGeometry*, const NiSkinInstance*,
                                           const NiPropertyState*, const NiDynamicEffectState*,
                                           uint32_t uiMaterialExtraData)
{
    // The number in the request must equal the one given at creation, besides the shader name; a
    // null shader is never current.
    return pkShader && pkShader->GetName() == m_kShaderName && uiMaterialExtraData == m_uiImplementation;
}

NiShader* CMultiShaderMaterial::GetCurrentShader(NiGeometry*, const NiSkinInstance*, const NiPropertyState*,
                                                 const NiDynamicEffectState*, uint32_t uiMaterialExtraData)
{
    NiShaderFactory* pkFactory = NiShaderFactory::GetInstance();
    if (!pkFactory)
        return nullptr;
    NiShader* pkShader = pkFactory->RetrieveShader(m_kShaderName, uiMaterialExtraData, true);
    if (!pkShader)
        return nullptr;
    // Initialization happens on first use. If it fails the result is null, and the next request
    // tries again because the shader is still uninitialized.
    return pkShader->IsInitialized() || pkShader->Initialize() ? pkShader : nullptr;
}

bool CMultiShaderMaterial::GetVertexInputSemantics(NiGeometry*, uint32_t uiMaterialExtraData,
                                                   NiShaderDeclaration::VertexInputEntry* pkInputs)
{
    if (!pkInputs)
        return false;
    NiShaderFactory* pkFactory = NiShaderFactory::GetInstance();
    NiShader* pkShader = pkFactory ? pkFactory->RetrieveShader(m_kShaderName, uiMaterialExtraData, true) : nullptr;
    if (!pkShader)
    {
        // An end mark in the first slot leaves the caller with an empty list instead of unset
        // entries.
        pkInputs[0].m_uiSemanticIndex = NiShaderDeclaration::VERTEX_INPUT_END;
        return false;
    }
    return pkShader->GetVertexInputSemantics(pkInputs);
}
