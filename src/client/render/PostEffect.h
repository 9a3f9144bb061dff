#pragma once
// Post effects: after the world is drawn and before the interface, a chain of full-screen shader
// passes over the picture (a horizontal and a vertical blur for the bloom, two combine passes).
// The passes ping-pong between two work textures so that the last one lands in the target.
#include "engine/main/NiMaterial.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiRenderTargetGroup.h"
#include "engine/main/NiRenderedTexture.h"
#include "engine/main/NiScreenElements.h"
#include "engine/main/NiSmartPointer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Process-wide switches of the passes (1 at load): bloom drives passes 0 and 1, combine 0 pass 2,
// combine 1 pass 3. Start-up sets bloom and combine 1 from the "postEffect" option.
extern uint32_t g_postEffectBloom;
extern uint32_t g_postEffectCombine0;
extern uint32_t g_postEffectCombine1;
// Set by the game world when its developer keys are unlocked: F3, F4 and F5 then switch the
// passes (with Ctrl on, without it off).
extern uint32_t g_bDeveloperKeys;

// An effect over the finished picture.
class PostProcessEffect : public NiRefObject
{
public:
    explicit PostProcessEffect(bool bEnabled) : m_bEnabled(bEnabled) {}

    virtual int GetEffectType() const = 0;
    virtual bool CreateEffect() = 0;
    virtual void CleanupEffect() = 0;
    virtual NiRenderTargetGroup* GetRenderTargetGroup() const = 0;
    virtual NiRenderedTexture* GetSourceTexture() const = 0;
    virtual void RenderFrame(float fTime, NiRenderTargetGroup* pkTarget, NiRenderedTexture* pkSource) = 0;

protected:
    bool m_bEnabled;
};

NiSmartPointer(PostProcessEffect);

// The bloom chain: copies the target into two textures and draws a screen quad once per enabled
// pass with that pass's material.
class MRTShadersEffect : public PostProcessEffect
{
public:
    enum PassKey
    {
        PASS_BLOOM_X = 0,
        PASS_BLOOM_Y = 1,
        PASS_COMBINE_0 = 2,
        PASS_COMBINE_1 = 3,
        PASS_COUNT = 4
    };
    struct Pass
    {
        int key = 0;
        NiMaterialPtr spMaterial;
        std::string shaderName;
        bool enabled = false;
    };

    explicit MRTShadersEffect(bool bEnabled);
    ~MRTShadersEffect() override;

    int GetEffectType() const override { return 1; }
    // False (and a report) when the adapter cannot make an X8R8G8B8 render-target texture or the
    // quad cannot be made (the effect then has no passes), or when the shader libraries lack one
    // of the five pass shaders (the passes are there, the chain stays off).
    bool CreateEffect() override;
    void CleanupEffect() override;
    NiRenderTargetGroup* GetRenderTargetGroup() const override { return m_spWorkGroup; }
    NiRenderedTexture* GetSourceTexture() const override { return m_spWorkTexture; }
    void RenderFrame(float fTime, NiRenderTargetGroup* pkTarget, NiRenderedTexture* pkSource) override;

    void SetPassEnabled(int key, bool bEnabled);
    // The pass of that key, or null (before CreateEffect, or after it failed).
    const Pass* FindPass(int key) const;
    const std::vector<std::unique_ptr<Pass>>& GetPasses() const { return m_passes; }
    NiScreenElements* GetQuad() const { return m_spQuad; }
    NiRenderedTexture* GetSceneTexture() const { return m_spSceneTexture; }
    NiRenderedTexture* GetPingTexture() const { return m_spPingTexture; }
    NiRenderTargetGroup* GetPingGroup() const { return m_spPingGroup; }
    NiMaterial* GetPassThrough() const { return m_spPassThrough; }

protected:
    // Draws the quad with the material (null: the quad's own) from the input into the output;
    // ends the output group when bEnd is set.
    virtual void DrawPass(NiRenderedTexture* pkInput, NiMaterial* pkMaterial, NiRenderTargetGroup* pkOutput, bool bEnd);

private:
    bool CreateTargets(NiRenderer* pkRenderer, unsigned int uiWidth, unsigned int uiHeight);
    bool CreateQuad();
    // The first of the five pass shaders the shader factory cannot give, or null.
    static const char* FindMissingShader();
    static void SetShaderConstants(unsigned int uiWidth, unsigned int uiHeight);
    void MakePingTarget(NiRenderer* pkRenderer, const NiRenderTargetGroup* pkTarget);
    void SetQuadShaderMap(unsigned int uiIndex, NiRenderedTexture* pkTexture);

    NiScreenElementsPtr m_spQuad;
    NiRenderedTexturePtr m_spWorkTexture;
    NiRenderedTexturePtr m_spSceneTexture;
    NiRenderTargetGroupPtr m_spWorkGroup;
    NiRenderedTexturePtr m_spPingTexture;
    NiRenderTargetGroupPtr m_spPingGroup;
    std::vector<std::unique_ptr<Pass>> m_passes;
    NiMaterialPtr m_spPassThrough;
};

NiSmartPointer(MRTShadersEffect);

// The application's one owner of the post-effect chain (made after the shader libraries).
class CPostEffectManager
{
public:
    // Reads a key the way GetAsyncKeyState does (high bit while held).
    using KeyStateReader = int16_t (*)(int virtualKey);

    CPostEffectManager();
    ~CPostEffectManager();
    CPostEffectManager(const CPostEffectManager&) = delete;
    CPostEffectManager& operator=(const CPostEffectManager&) = delete;

    static CPostEffectManager* Get() { return ms_pInstance; }
    // The developer keys, every game-world update.
    void Update();
    // Runs the chain into the renderer's default target; nothing when the chain could not be made.
    void Render(float fTime);

    MRTShadersEffect* GetEffect() const;
    bool IsCreated() const { return m_bCreated; }
    // The keyboard reader of Update (null: the platform's); tests hold keys through it.
    static void SetKeyStateReader(KeyStateReader pfnReader);

    static CPostEffectManager* ms_pInstance;

private:
    static bool KeyHeld(int virtualKey);

    PostProcessEffectPtr m_spPostProcessor;
    bool m_bCreated = false;
};
