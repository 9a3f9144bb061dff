#pragma once
// Every technique of an effect file is one implementation of one shader: its "shadername"
// names the shader materials ask for, its "implementation" the number. A technique validates
// itself on the device when its shader is first asked for and then keeps one effect shader;
// the techniques of one shader name form a set, which answers for an implementation or picks
// the first one the hardware runs, and describes the shader for the library.
#include "engine/main/NiShaderDesc.h"
#include "engine/main/NiShader.h"
#include "engine/shaders/effects/NiD3DXEffectParameter.h"
#include "engine/shaders/effects/NiD3DXEffectParser.h"

#include <list>
#include <string>
#include <vector>

class NiD3DXEffectFile;
class NiD3DXEffectShader;
class NiRenderer;

NiSmartPointer(NiD3DXEffectTechnique);

class NiD3DXEffectTechnique : public NiRefObject
{
public:
    // Bone-matrix kinds of a skinned technique.
    enum BoneMatrixKind : uint32_t
    {
        BONE_MATRICES = 0,
        SKIN_BONE_MATRICES = 1
    };

    explicit NiD3DXEffectTechnique(NiD3DXEffectFile* pkFile = nullptr);
    // A technique standing for a shader made elsewhere (the shader is kept as it is).
    explicit NiD3DXEffectTechnique(NiShader* pkShader);
    ~NiD3DXEffectTechnique() override;
    NiD3DXEffectTechnique(const NiD3DXEffectTechnique&) = delete;
    NiD3DXEffectTechnique& operator=(const NiD3DXEffectTechnique&) = delete;

    void Initialize(const NiD3DXEffectParser::TechniqueDesc& kDesc);
    // Front of the list; a time mapping (82-86) makes the technique use time.
    void AddParameter(NiD3DXEffectParameter* pkParameter);
    NiD3DXEffectParameter* GetFirstParameter();
    NiD3DXEffectParameter* GetNextParameter();
    const std::list<NiD3DXEffectParameter*>& GetParameters() const { return m_kParameters; }

    // Looks the technique up in the effect and refreshes its pass information.
    void UpdatePassInfo(ID3DXBaseEffect* pkEffect);
    bool PassHasVertexShader(unsigned int uiPass) const;
    bool AllPassesHaveVertexShaders() const;
    bool AnyPassHasVertexShader() const;
    bool AllPassesHavePixelShaders() const;
    bool AnyPassHasPixelShader() const;

    // The technique's shader, built (after validation on the device) on first request; null
    // while the file is not ready or when the technique does not run here.
    NiShader* GetD3DShader(NiRenderer* pkRenderer);
    bool ReleaseShader();
    void ResetHandle();

    const std::string& GetTechniqueName() const { return m_kTechniqueName; }
    const char* GetShaderName() const;
    unsigned int GetImplementation() const { return m_uiImplementation; }
    D3DXHANDLE GetHandle() const { return m_hTechnique; }
    NiD3DXEffectFile* GetFile() const { return m_pkFile; }
    bool UsesTime() const { return m_bUsesTime; }
    NiShaderRequirementDesc* GetRequirements() const { return m_spRequirements; }
    NiShader* GetShader() const { return m_spShader; }

private:
    // The bone-matrix rows and kind a skinned technique's first fitting palette gives.
    void ChooseBoneMatrices(ID3DXEffect* pkEffect, unsigned int& uiRows, BoneMatrixKind& eKind) const;
    // Validates on the device, switching vertex processing as the flags allow; false when the
    // technique cannot run. The mode it validated in comes back.
    bool Validate(ID3DXEffect* pkEffect, bool& bSoftware) const;

    std::string m_kTechniqueName;
    unsigned int m_uiImplementation = 0;
    D3DXHANDLE m_hTechnique = nullptr;
    NiD3DXEffectFile* m_pkFile = nullptr;
    NiShaderPtr m_spShader;
    // The shader when this technique built it (a technique may also stand for another's).
    NiD3DXEffectShader* m_pkEffectShader = nullptr;
    std::list<NiD3DXEffectParameter*> m_kParameters;
    std::list<NiD3DXEffectParameter*>::iterator m_kParameterPos;
    std::vector<uint8_t> m_kPassVertexShaders;
    std::vector<uint8_t> m_kPassPixelShaders;
    bool m_bUsesTime = false;
    bool m_bUsesNiRenderState = false;
    bool m_bUsesNiLightState = false;
    bool m_bSoftwareVPRequired = false;
    bool m_bSoftwareVPFallback = false;
    NiShaderRequirementDescPtr m_spRequirements;
    std::string m_kShaderName;
};

NiSmartPointer(NiD3DXEffectTechniqueSet);

class NiD3DXEffectTechniqueSet : public NiRefObject
{
public:
    explicit NiD3DXEffectTechniqueSet(const char* pcName) : m_kName(pcName ? pcName : "") {}
    ~NiD3DXEffectTechniqueSet() override;
    NiD3DXEffectTechniqueSet(const NiD3DXEffectTechniqueSet&) = delete;
    NiD3DXEffectTechniqueSet& operator=(const NiD3DXEffectTechniqueSet&) = delete;

    const char* GetName() const { return m_kName.c_str(); }
    // At the index of its implementation (a later one of the same number replaces it).
    void AddTechnique(NiD3DXEffectTechnique* pkTechnique);
    unsigned int GetTechniqueArraySize() const { return static_cast<unsigned int>(m_kTechniques.size()); }
    NiD3DXEffectTechnique* GetTechnique(unsigned int uiImplementation) const;
    // The implementation's shader; past the array or at an empty slot the best one.
    NiShader* GetD3DShader(NiRenderer* pkRenderer, unsigned int uiImplementation);
    // The first technique in implementation order that runs here; its shader stands for the
    // default implementation.
    NiShader* GetBestD3DShader(NiRenderer* pkRenderer);
    void ReleaseShaders();
    // Built once from the techniques and the file's attributes.
    NiShaderDesc* GetShaderDesc(const NiD3DXEffectAttributeList& kAttributes);
    NiShaderDesc* GetShaderDesc() const { return m_spShaderDesc; }

private:
    std::string m_kName;
    std::vector<NiD3DXEffectTechniquePtr> m_kTechniques;
    NiD3DXEffectTechnique* m_pkBest = nullptr;
    NiShaderDescPtr m_spShaderDesc;
};
