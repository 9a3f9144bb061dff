/*
 * Supplies a complete do-nothing implementation of the NiRenderer interface, so that a test
 * renderer can be built without a device. Frame and render-target calls report success, which lets
 * code that checks them carry on, while calls that would create textures, shaders or buffers
 * report failure or return null. Nothing is stored here: a setter has no effect on what its
 * matching getter returns. Tests that need state derive from the class and override the setter,
 * the getter or both.
 */
#pragma once
// The base of the engine's test renderers: every device operation does nothing and answers
// as a device without resources would. A test renderer overrides only what it records.
#include "engine/main/NiRenderer.h"

// Holds no members of its own, so the answers below are the same before, during and after a frame,
// in whatever order the calls come.
class NullRendererBase : public NiRenderer
{
public:
    const char* GetDriverInfo() const override { return "null"; }
    unsigned int GetFlags() const override { return 0; }
    void SetDepthClear(float) override {}
    // Stays at 1.0 whatever SetDepthClear was given; a test that reads the value back has to
    // override both.
    float GetDepthClear() const override { return 1.0f; }
    void SetBackgroundColor(const NiColorA&) override {}
    void SetBackgroundColor(const NiColor&) override {}
    // Leaves the caller's colour as it was, so the caller has to initialise it before the call.
    void GetBackgroundColor(NiColorA&) const override {}
    void SetStencilClear(unsigned int) override {}
    unsigned int GetStencilClear() const override { return 0; }
    // Accepts whatever group it is given, null included, because the pointer is never looked at.
    bool ValidateRenderTargetGroup(NiRenderTargetGroup*) override { return true; }
    bool IsDepthBufferCompatible(Ni2DBuffer*, NiDepthStencilBuffer*) override { return true; }
    // Null here means that code drawing to the default target finds none; a test that needs one
    // overrides this getter.
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const override { return nullptr; }
    const NiRenderTargetGroup* GetCurrentRenderTargetGroup() const override { return nullptr; }
    NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override { return nullptr; }
    Ni2DBuffer* GetDefaultBackBuffer() const override { return nullptr; }
    const NiPixelFormat* FindClosestPixelFormat(NiTexture::FormatPrefs&) const override { return nullptr; }
    // Overriding one overload hides the base class's others of the same name, so the using
    // declaration after it makes them callable again through this class.
    const NiPixelFormat* FindClosestDepthStencilFormat(const NiPixelFormat*, unsigned int, unsigned int) const override
    {
        return nullptr;
    }
    using NiRenderer::FindClosestDepthStencilFormat;
    unsigned int GetMaxBuffersPerRenderTargetGroup() const override { return 1; }
    bool GetIndependentBufferBitDepths() const override { return false; }
    void ResetDefaultMaterial() override {}
    bool PrecacheTexture(NiTexture*, bool, bool) override { return false; }
    // Reports success but keeps no level: after SetMipmapSkipLevel(2) the getter still answers 0.
    bool SetMipmapSkipLevel(unsigned int) override { return true; }
    unsigned int GetMipmapSkipLevel() const override { return 0; }
    void PurgeGeometryData(NiGeometryData*) override {}
    void PurgeMaterial(NiMaterialProperty*) override {}
    void PurgeEffect(NiDynamicEffect*) override {}
    void PurgeScreenTextureRendererData(NiScreenTexture*) override {}
    void PurgeSkinPartitionRendererData(NiSkinPartition*) override {}
    void PurgeSkinInstance(NiSkinInstance*) override {}
    bool PurgeTexture(NiTexture*) override { return true; }
    bool PurgeAllTextures(bool) override { return true; }
    NiPixelData* TakeScreenShot(const NiRect<unsigned int>*, const NiRenderTargetGroup*) override { return nullptr; }
    // False tells the caller that nothing was copied; the destination buffer is left unchanged.
    bool FastCopy(const Ni2DBuffer*, Ni2DBuffer*, const NiRect<unsigned int>*, unsigned int, unsigned int) override
    {
        return false;
    }
    bool Copy(const Ni2DBuffer*, Ni2DBuffer*, const NiRect<unsigned int>*, const NiRect<unsigned int>*,
              unsigned int) override
    {
        return false;
    }
    bool GetLeftRightSwap() const override { return false; }
    // Claims success although GetLeftRightSwap goes on answering false.
    bool SetLeftRightSwap(bool) override { return true; }
    float GetMaxFogValue() const override { return 1.0f; }
    void SetMaxFogValue(float) override {}
    bool Do_BeginFrame() override { return true; }
    bool Do_EndFrame() override { return true; }
    bool Do_DisplayFrame() override { return true; }
    void Do_ClearBuffer(const NiRect<float>*, unsigned int) override {}
    void Do_SetCameraData(const NiPoint3&, const NiPoint3&, const NiPoint3&, const NiPoint3&, const NiFrustum&,
                          const NiRect<float>&) override
    {}
    void Do_SetScreenSpaceCameraData(const NiRect<float>*) override {}
    // All six output arguments keep the values the caller passed in, so they must not be read as
    // camera data unless they were set beforehand.
    void Do_GetCameraData(NiPoint3&, NiPoint3&, NiPoint3&, NiPoint3&, NiFrustum&, NiRect<float>&) override {}
    bool Do_BeginUsingRenderTargetGroup(NiRenderTargetGroup*, unsigned int) override { return true; }
    bool Do_EndUsingRenderTargetGroup() override { return true; }
    // This and the other creation calls attach no renderer data to the object they are given, and
    // the false result says so.
    bool CreateSourceTextureRendererData(NiSourceTexture*) override { return false; }
    bool CreateRenderedTextureRendererData(NiRenderedTexture*, unsigned int) override { return false; }
    bool CreateSourceCubeMapRendererData(NiSourceCubeMap*) override { return false; }
    bool CreateRenderedCubeMapRendererData(NiRenderedCubeMap*) override { return false; }
    bool CreateDynamicTextureRendererData(NiDynamicTexture*) override { return false; }
    void CreatePaletteRendererData(NiPalette*) override {}
    bool CreateDepthStencilRendererData(NiDepthStencilBuffer*, const NiPixelFormat*, unsigned int) override
    {
        return false;
    }
    NiShaderDeclaration* CreateShaderDeclaration(unsigned int, unsigned int) override { return nullptr; }
    NiShader* CreateFragmentShader(NiFragmentShaderInstanceDescriptor*) override { return nullptr; }
    void SetDefaultProgramCache(NiFragmentMaterial*, bool, bool, bool, bool, const char*) override {}
    using NiRenderer::SetDefaultProgramCache;
    NiShader* CreateShadowWriteShader(NiFragmentShaderInstanceDescriptor*) override { return nullptr; }
    void SetShadowWriteCullFromStencil(bool) override {}
    // Shapes handed to the drawing hooks are dropped without a trace; a test that counts draws
    // overrides the hook it cares about.
    void Do_RenderShape(NiTriShape*) override {}
    void Do_RenderTristrips(NiTriStrips*) override {}
    void Do_RenderPoints(NiParticles*) override {}
    void Do_RenderLines(NiLines*) override {}
    void Do_RenderScreenTexture(NiScreenTexture*) override {}
};
