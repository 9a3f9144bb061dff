// Render-target textures and cube maps, dynamic textures and the texture manager over test
// Direct3D objects: creation, lock rules with and without dynamic textures, what a device reset
// does to them, and what texture stages are told about a texture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DX9TestRenderer.h"
#include "engine/dx9/NiDX9RenderedTextureData.h"
#include "engine/dx9/NiDX9SourceTextureData.h"
#include "engine/dx9/NiDX9TextureManager.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiDynamicTexture.h"
#include "engine/main/NiRenderedCubeMap.h"
#include "engine/main/NiRenderedTexture.h"
#include "engine/main/NiSourceTexture.h"

namespace
{

typedef NiTexture::FormatPrefs Prefs;

// The tests pass alpha as a bare number: with LAYOUT_COLOR_32 a 2 leads to D3DFMT_A8R8G8B8 (21)
// and a 0 to D3DFMT_X8R8G8B8 (22). The mipmap preference keeps its default unless the caller sets
// it afterwards.
Prefs DeviceTexturePrefs(uint32_t layout, uint32_t alpha)
{
    Prefs p;
    p.m_ePixelLayout = layout;
    p.m_eAlphaFmt = alpha;
    return p;
}

// The image converter is global to the process, so the fixture swaps in its own for the length of
// a test and puts the earlier one back; otherwise later tests would run with this one.
class DX9DeviceTextures : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        // Taken before the swap and held by a smart pointer, so replacing the global converter
        // cannot release the last reference to the old one.
        m_spOldConverter = NiImageConverter::GetImageConverter();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
    }
    void TearDown() override
    {
        // The base fixture comes down while the test converter is still installed; the old
        // converter goes back last.
        DX9TestRenderer::TearDown();
        NiImageConverter::SetImageConverter(m_spOldConverter);
    }
    NiImageConverterPtr m_spOldConverter;
    // The static cast keeps null as null, so a test can check the result directly when a texture
    // has no renderer data.
    NiDX9TextureData* Data(NiTexture* t) { return static_cast<NiDX9TextureData*>(t->GetRendererData()); }
    // Nothing checks the type at run time: call this for an NiDynamicTexture that has its data,
    // never for a render target or source texture.
    NiDX9DynamicTextureData* Dynamic(NiTexture* t) { return static_cast<NiDX9DynamicTextureData*>(Data(t)); }
};

TEST_F(DX9DeviceTextures, RenderTargetTexturesDrawIntoTheirBuffer)
{
    // The adapter offers just the two 32-bit formats as render targets, which is what makes the
    // 16-bit request further down come back null.
    adapters[0].renderTargetFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8};
    ASSERT_NE(Make(), nullptr);
    NiRenderedTexturePtr target =
        NiRenderedTexture::Create(128, 64, renderer, DeviceTexturePrefs(Prefs::LAYOUT_COLOR_32, 2));
    ASSERT_NE(target, nullptr);
    ASSERT_NE(Data(target), nullptr);
    EXPECT_TRUE(Data(target)->IsRenderedTexture());
    EXPECT_EQ(NiDX9TextureData::GetD3DFormat(Data(target)->GetPixelFormat()), D3DFMT_A8R8G8B8);
    EXPECT_NE(target->GetBuffer()->GetRendererData(), nullptr);
    // The logged arguments are width, height, levels, usage, format and pool: 0x1 is
    // D3DUSAGE_RENDERTARGET, 21 is D3DFMT_A8R8G8B8 and pool 0 is D3DPOOL_DEFAULT.
    EXPECT_EQ(Calls({"CreateTexture"}), (std::vector<std::string>{"CreateTexture(128, 64, 1, 0x1, 21, 0)"}));
    // A render-target format the device cannot draw into finds nothing.
    EXPECT_EQ(NiRenderedTexture::Create(64, 64, renderer, DeviceTexturePrefs(Prefs::LAYOUT_SINGLE_16, 0)), nullptr);
    // Still one: the refused 16-bit texture left no entry behind.
    EXPECT_EQ(renderer->GetDeviceTextureCount(), 1u);

    NiRenderedCubeMapPtr cube = NiRenderedCubeMap::Create(32, renderer, DeviceTexturePrefs(Prefs::LAYOUT_COLOR_32, 0));
    ASSERT_NE(cube, nullptr);
    for (unsigned face = 0; face < 6; face++)
        EXPECT_NE(cube->GetFaceBuffer(face)->GetRendererData(), nullptr) << face;
    // One cube texture serves all six face buffers. Format 22 is D3DFMT_X8R8G8B8, since the alpha
    // preference here is 0.
    EXPECT_EQ(Calls({"CreateCubeTexture"}), (std::vector<std::string>{"CreateCubeTexture(32, 1, 0x1, 22, 0)"}));

    // Purging drops the buffers' data and the map entry; the texture can be made again.
    EXPECT_TRUE(renderer->PurgeTexture(target));
    EXPECT_EQ(target->GetRendererData(), nullptr);
    EXPECT_EQ(target->GetBuffer()->GetRendererData(), nullptr);
    // The entry that remains is the cube map's.
    EXPECT_EQ(renderer->GetDeviceTextureCount(), 1u);
    EXPECT_TRUE(renderer->CreateRenderedTextureRendererData(target, 0));
    EXPECT_TRUE(renderer->CreateRenderedTextureRendererData(target, 0)); // already there
    EXPECT_EQ(renderer->GetDeviceTextureCount(), 2u);
    // Letting go of the last references destroys the textures, and that alone must take their
    // entries out of the renderer's map; no purge is called here.
    target = nullptr;
    cube = nullptr;
    EXPECT_EQ(renderer->GetDeviceTextureCount(), 0u);
}

TEST_F(DX9DeviceTextures, ADeviceResetMakesDeviceTexturesAgain)
{
    ASSERT_NE(Make(), nullptr);
    NiRenderedTexturePtr target =
        NiRenderedTexture::Create(64, 64, renderer, DeviceTexturePrefs(Prefs::LAYOUT_COLOR_16, 0));
    NiDynamicTexturePtr dynamic = NiDynamicTexture::Create(32, 32, DeviceTexturePrefs(Prefs::LAYOUT_COLOR_32, 0));
    ASSERT_NE(target, nullptr);
    ASSERT_NE(dynamic, nullptr);
    // Noted before the reset, so the remade texture can be shown to have the same format and not
    // merely some format.
    const D3DFORMAT format = NiDX9TextureData::GetD3DFormat(Data(target)->GetPixelFormat());
    // Drops the creation calls made so far, so the log checked below holds what the reset itself
    // caused.
    ClearLog();
    // (A default-pool texture still held would make the device refuse its reset.)
    ASSERT_TRUE(renderer->ResetDevice());
    // The data is fetched again through the texture instead of being kept from before the reset,
    // as a pointer held across it may no longer be the texture's data.
    ASSERT_NE(Data(target), nullptr);
    ASSERT_NE(Data(target)->GetD3DTexture(), nullptr);
    EXPECT_NE(target->GetBuffer()->GetRendererData(), nullptr);
    EXPECT_EQ(NiDX9TextureData::GetD3DFormat(Data(target)->GetPixelFormat()), format);
    ASSERT_NE(Data(dynamic), nullptr);
    EXPECT_TRUE(Data(dynamic)->IsDynamicTexture());
    EXPECT_EQ(renderer->GetDeviceTextureCount(), 2u);
    // The old textures were let go before the device's reset, the new ones made after it.
    const std::vector<std::string> calls = Calls({"Reset", "CreateTexture"});
    ASSERT_EQ(calls.size(), 4u); // the step texture, the target and the dynamic texture after the reset
    // Searching backwards from position 0 can match at the very start and nowhere else, so a
    // result of 0 means the call begins with "Reset".
    EXPECT_EQ(calls.front().rfind("Reset", 0), 0u);
    // Index 0 is the reset and index 1 the step texture, so the render target is remade before the
    // dynamic texture. Format 23 is D3DFMT_R5G6B5, from the 16-bit layout asked for above.
    EXPECT_EQ(calls[2], "CreateTexture(64, 64, 1, 0x1, 23, 0)");
}

TEST_F(DX9DeviceTextures, DynamicTexturesLockAndUnlockInTurn)
{
    struct Case
    {
        bool dynamicCaps;
        bool staging;
        DWORD usage;
    };
    // The first case locks the device texture directly. The second has no dynamic texture support,
    // so the lock goes to a staging texture and the device texture is made with usage 0.
    for (const Case& c : {Case{true, false, D3DUSAGE_DYNAMIC}, Case{false, true, 0}})
    {
        // Each case needs a renderer made with its own caps, so the fixture is restarted. The
        // calls stay paired: this TearDown ends the SetUp before it, and gtest's own TearDown ends
        // the last one.
        TearDown();
        SetUp();
        if (!c.dynamicCaps)
            adapters[0].hal.caps.Caps2 &= ~D3DCAPS2_DYNAMICTEXTURES;
        ASSERT_NE(Make(), nullptr);
        NiDynamicTexturePtr texture = NiDynamicTexture::Create(16, 16, DeviceTexturePrefs(Prefs::LAYOUT_COLOR_32, 2));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(Dynamic(texture)->GetStagingTexture() != nullptr, c.staging);
        // The number 200 is printed in decimal after "0x" and so reads as 0x200, D3DUSAGE_DYNAMIC.
        // The first logged call is the device texture's.
        EXPECT_EQ(Calls({"CreateTexture"}).front(),
                  "CreateTexture(16, 16, 1, 0x" + std::to_string(c.usage == 0 ? 0 : 200) + ", 21, 0)");

        int pitch = 0;
        void* bits = texture->Lock(pitch);
        ASSERT_NE(bits, nullptr);
        // One row is 16 texels of 4 bytes, 64 bytes in all.
        EXPECT_EQ(pitch, 64);
        static_cast<uint32_t*>(bits)[0] = 0xFF112233;
        // Starts at 7 to prove that a refused lock writes 0 to the pitch and does not just leave
        // it alone.
        int again = 7;
        EXPECT_EQ(texture->Lock(again), nullptr); // locked already
        EXPECT_EQ(again, 0);
        ClearLog();
        EXPECT_TRUE(texture->UnLock());
        // With a staging texture, unlocking moves the written texels to the device texture by one
        // UpdateTexture; with a directly locked texture there is nothing to move.
        EXPECT_EQ(Calls({"UpdateTexture"}).size(), c.staging ? 1u : 0u);
        EXPECT_FALSE(texture->UnLock()); // not locked
        EXPECT_EQ(renderer->LockDynamicTexture(nullptr, pitch), nullptr);
    }
}

TEST_F(DX9DeviceTextures, AFailedMoveFromTheStagingCopyStillUnlocks)
{
    adapters[0].hal.caps.Caps2 &= ~D3DCAPS2_DYNAMICTEXTURES;
    ASSERT_NE(Make(), nullptr);
    NiDynamicTexturePtr texture = NiDynamicTexture::Create(16, 16, DeviceTexturePrefs(Prefs::LAYOUT_COLOR_32, 2));
    ASSERT_NE(texture, nullptr);
    int pitch;
    ASSERT_NE(texture->Lock(pitch), nullptr);
    // A managed texture cannot receive the staging copy: UpdateTexture fails.
    IDirect3DTexture9* managed = nullptr;
    ASSERT_TRUE(SUCCEEDED(Device()->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed, nullptr)));
    // Puts the managed texture in place of the device texture while the lock is held, so the
    // UnLock below has a target that UpdateTexture refuses.
    Dynamic(texture)->SetD3DTexture(managed);
    EXPECT_FALSE(texture->UnLock());
    // The failure is reported by the result alone. Were the lock flag to stay set, the next Lock
    // would be refused as a second one and the texture could not be written again.
    EXPECT_FALSE(Dynamic(texture)->IsLocked());
    EXPECT_NE(texture->Lock(pitch), nullptr); // the next frame can write again
    // Fails once more because the managed texture is still the target.
    EXPECT_FALSE(texture->UnLock());
}

TEST_F(DX9DeviceTextures, TiledDynamicTexturesAreRefused)
{
    ASSERT_NE(Make(), nullptr);
    NiDynamicTexturePtr texture = NiDynamicTexture::Create(16, 16);
    ASSERT_NE(texture, nullptr);
    texture->SetTiled(true);
    // The texture got its data when it was created untiled; purging it makes the next call build
    // the data anew, this time with tiling on.
    renderer->PurgeTexture(texture);
    EXPECT_FALSE(renderer->CreateDynamicTextureRendererData(texture));
}

TEST_F(DX9DeviceTextures, TheTextureManagerTellsStagesHowToSample)
{
    ASSERT_NE(Make(), nullptr);
    NiDX9TextureManager* manager = renderer->GetTextureManager();
    ASSERT_NE(manager, nullptr);
    struct Case
    {
        unsigned width, height, levels;
        bool nonPow2, mipmap;
    };
    // The rows are a size that is not a power of two, a plain one, and a full mipmap chain: 64,
    // 32, 16, 8, 4, 2, 1 makes 7 levels.
    for (const Case& c :
         {Case{320, 240, 1, true, false}, Case{256, 256, 1, false, false}, Case{64, 64, 7, false, true}})
    {
        Prefs prefs = DeviceTexturePrefs(Prefs::LAYOUT_COLOR_32, 2);
        prefs.m_eMipMapped = c.levels > 1 ? Prefs::MIPMAP_YES : Prefs::MIPMAP_NO;
        NiSourceTexturePtr source = new NiSourceTexture;
        source->SetSourcePixelData(new NiPixelData(c.width, c.height, NiPixelFormat::RGBA32, c.levels));
        source->SetFormatPreferences(prefs);
        // The flags start out opposite to what the first row expects, so a PrepareTexture that
        // left one of them unwritten would be caught there.
        bool changed = false, mipmap = true, nonPow2 = false;
        IDirect3DBaseTexture9* bound = manager->PrepareTexture(source, changed, mipmap, nonPow2);
        ASSERT_NE(bound, nullptr) << c.width;
        EXPECT_TRUE(changed); // made now
        EXPECT_EQ(nonPow2, c.nonPow2) << c.width;
        EXPECT_EQ(mipmap, c.mipmap) << c.width;
        // The second call finds the data already made: the same texture comes back and the changed
        // flag is cleared.
        EXPECT_EQ(manager->PrepareTexture(source, changed, mipmap, nonPow2), bound);
        EXPECT_FALSE(changed);
        EXPECT_EQ(manager->GetFormatIndex(source), 5u);
    }
    bool changed, mipmap, nonPow2;
    EXPECT_EQ(manager->PrepareTexture(nullptr, changed, mipmap, nonPow2), nullptr);
    // Render targets without data: no format, nothing to bind, nothing to precache.
    NiRenderedTexturePtr target = NiRenderedTexture::Create(64, 64, renderer);
    ASSERT_NE(target, nullptr);
    // Precaching succeeds while the target has its renderer data and fails after the purge below;
    // it does not make the data of a render target again.
    EXPECT_TRUE(manager->PrecacheTexture(target));
    renderer->PurgeTexture(target);
    EXPECT_EQ(manager->GetFormatIndex(target), 22u);
    EXPECT_EQ(manager->PrepareTexture(target, changed, mipmap, nonPow2), nullptr);
    EXPECT_FALSE(manager->PrecacheTexture(target));
}

} // namespace
