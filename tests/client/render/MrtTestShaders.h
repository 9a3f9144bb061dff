#pragma once
// The post-effect chain's five pass shaders for tests, as our own pixel-shader assembly over the
// fixed-function vertex stage: a library that answers "MRT_BloomX", "MRT_BloomY",
// "MRT_Combine0", "MRT_Combine1" and "MRT_PassThrough". Each pass reads its input through
// sampler 0 (shader map 0 of the quad) and the unprocessed picture through sampler 2 (shader
// map 2). The blurs take three texels (1/4, 1/2, 1/4) one texel apart for the screen size the
// library is made for; Combine0 multiplies the input by the picture, Combine1 adds half the
// input to the picture, the pass-through copies the input.
#include "engine/dx9/NiD3DPass.h"
#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DShader.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DTextureStage.h"
#include "engine/dx9/NiD3DTextureStageGroup.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiShaderLibrary.h"
#include "engine/main/NiShaderLibraryDesc.h"
#include "engine/main/NiTexturingProperty.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>

class MrtTestShader : public NiD3DShader
{
public:
    MrtTestShader(const char* pcName, NiD3DPixelShader* pkProgram)
    {
        SetName(pcName);
        SetDefaultImplementation(true);
        // The quad's own properties (no depth test, no blending) apply to the pass.
        SetUsesRenderState(true);
        NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
        spPass->SetPixelShader(pkProgram);
        // Samplers 0 to 2 all have a stage: the pass configures stages up to the first gap.
        for (unsigned int i = 0; i < 3; ++i)
        {
            m_aspStages[i] = NiD3DTextureStage::CreateNewStage();
            // Texel for texel, clamped at the edges, one level (the targets have no mipmaps).
            const std::pair<D3DSAMPLERSTATETYPE, unsigned int> kSamplerStates[] = {
                {D3DSAMP_MINFILTER, D3DTEXF_POINT},    {D3DSAMP_MAGFILTER, D3DTEXF_POINT},
                {D3DSAMP_MIPFILTER, D3DTEXF_NONE},     {D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP},
                {D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
            };
            for (const auto& [eState, uiValue] : kSamplerStates)
                m_aspStages[i]->SetSamplerState(NiD3DTextureStageGroup::GetSamplerStateIndex(eState), uiValue);
            spPass->SetStage(i, m_aspStages[i]);
        }
        AppendPass(spPass);
    }
    unsigned int UpdatePipeline(NiGeometry*, const NiSkinInstance*, NiGeometryBufferData*,
                                const NiPropertyState* pkState, const NiDynamicEffectState*, const NiTransform&,
                                const NiBound&) override
    {
        const auto* pkTexturing =
            pkState ? static_cast<const NiTexturingProperty*>(pkState->GetProperty(NiProperty::TEXTURING)) : nullptr;
        auto shaderMap = [pkTexturing](unsigned int i) -> NiTexture* {
            if (!pkTexturing || i >= pkTexturing->GetShaderMapCount() || !pkTexturing->GetShaderMap(i))
                return nullptr;
            return pkTexturing->GetShaderMap(i)->GetTexture();
        };
        m_aspStages[0]->SetTexture(shaderMap(0));
        m_aspStages[1]->SetTexture(shaderMap(0));
        m_aspStages[2]->SetTexture(shaderMap(2));
        return 0;
    }

private:
    NiD3DTextureStagePtr m_aspStages[3];
};

class MrtTestShaderLibrary : public NiShaderLibrary
{
public:
    static constexpr const char* kName = "MrtTestShaders";

    // The programs are assembled for a picture of the size (the blur's texel steps).
    MrtTestShaderLibrary(unsigned int uiWidth, unsigned int uiHeight) : NiShaderLibrary(kName)
    {
        static unsigned int s_uiLibraries = 0; // program names stay unique across devices
        const unsigned int uiId = ++s_uiLibraries;
        char acBlurX[64], acBlurY[64];
        std::snprintf(acBlurX, sizeof(acBlurX), "def c0, %.8f, 0, 0, 0\n", 1.0 / uiWidth);
        std::snprintf(acBlurY, sizeof(acBlurY), "def c0, 0, %.8f, 0, 0\n", 1.0 / uiHeight);
        const std::string kHead = "ps_2_0\ndcl t0\ndcl_2d s0\ndcl_2d s2\n";
        const std::string kBlur = "def c1, 0.25, 0.5, 0, 0\n"
                                  "add r0, t0, c0\n"
                                  "sub r1, t0, c0\n"
                                  "texld r2, t0, s0\n"
                                  "texld r0, r0, s0\n"
                                  "texld r1, r1, s0\n"
                                  "mul r2, r2, c1.y\n"
                                  "mad r2, r0, c1.x, r2\n"
                                  "mad r2, r1, c1.x, r2\n"
                                  "mov oC0, r2\n";
        const std::string kBoth = "texld r0, t0, s0\ntexld r1, t0, s2\n";
        const std::map<std::string, std::string> kPrograms = {
            {"MRT_BloomX", kHead + acBlurX + kBlur},
            {"MRT_BloomY", kHead + acBlurY + kBlur},
            {"MRT_Combine0", kHead + kBoth + "mul r0, r0, r1\nmov oC0, r0\n"},
            {"MRT_Combine1", kHead + "def c0, 0.5, 0, 0, 0\n" + kBoth + "mad r0, r0, c0.x, r1\nmov oC0, r0\n"},
            {"MRT_PassThrough", kHead + "texld r0, t0, s0\nmov oC0, r0\n"},
        };
        m_spDesc = new NiShaderLibraryDesc;
        for (const auto& [kShader, kSource] : kPrograms)
        {
            const std::string kProgram = kShader + "_" + std::to_string(uiId) + ".psh";
            NiD3DPixelShader* pkProgram = NiD3DShaderProgramFactory::CreatePixelShaderFromBuffer(
                kSource.c_str(), static_cast<unsigned int>(kSource.size()), ".psh", kProgram.c_str(), nullptr, "ps_2_0",
                false);
            if (pkProgram)
                m_kShaders[kShader] = new MrtTestShader(kShader.c_str(), pkProgram);
        }
    }
    // All five programs assembled and made on the device.
    bool IsComplete() const { return m_kShaders.size() == 5; }

    NiShader* GetShader(NiRenderer*, const char* pcName, unsigned int) override
    {
        auto it = pcName ? m_kShaders.find(pcName) : m_kShaders.end();
        return it == m_kShaders.end() ? nullptr : static_cast<NiShader*>(it->second);
    }
    NiShaderLibraryDesc* GetShaderLibraryDesc() override { return m_spDesc; }
    void SetShaderLibraryDesc(NiShaderLibraryDesc* pkDesc) override { m_spDesc = pkDesc; }

private:
    std::map<std::string, NiPointer<MrtTestShader>> m_kShaders;
    NiShaderLibraryDescPtr m_spDesc;
};

// Puts the library into the renderer's shader factory for the scope, and takes it and the
// shaders the factory took from it out again.
class MrtTestShaderScope
{
public:
    MrtTestShaderScope(unsigned int uiWidth, unsigned int uiHeight)
        : m_spLibrary(new MrtTestShaderLibrary(uiWidth, uiHeight))
    {
        if (NiShaderFactory* pkFactory = NiShaderFactory::GetInstance())
            pkFactory->InsertLibrary(m_spLibrary);
    }
    ~MrtTestShaderScope()
    {
        NiShaderFactory* pkFactory = NiShaderFactory::GetInstance();
        if (!pkFactory)
            return;
        for (const char* pcName : {"MRT_BloomX", "MRT_BloomY", "MRT_Combine0", "MRT_Combine1", "MRT_PassThrough"})
        {
            pkFactory->RemoveShader(pcName, static_cast<unsigned int>(-1));
            pkFactory->RemoveShader(pcName, 0);
        }
        pkFactory->RemoveLibrary(MrtTestShaderLibrary::kName);
    }
    MrtTestShaderScope(const MrtTestShaderScope&) = delete;
    MrtTestShaderScope& operator=(const MrtTestShaderScope&) = delete;
    MrtTestShaderLibrary& Library() { return *m_spLibrary; }

private:
    NiPointer<MrtTestShaderLibrary> m_spLibrary;
};
