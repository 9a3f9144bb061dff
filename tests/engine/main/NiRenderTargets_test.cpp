// Rendered textures, 2D and depth buffers and render-target groups, dynamic textures and
// source cube maps, created over the recording renderer.
#include "NiRecordingRenderer.h"

#include "engine/main/NiRenderTargetGroup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Walks the global list of textures under its lock, so that the list cannot change during the
// count. The total includes textures from anywhere in the program, so only a difference between
// two counts means anything.
unsigned int CountTextures()
{
    unsigned int n = 0;
    NiTexture::LockTextureList();
    for (NiTexture* pk = NiTexture::GetListHead(); pk; pk = pk->GetListNext())
        n++;
    NiTexture::UnlockTextureList();
    return n;
}

// Starts from RGBA32 and replaces only the kind, which is enough for the depth buffer code to
// accept it.
NiPixelFormat DepthFormat()
{
    NiPixelFormat k = NiPixelFormat::RGBA32;
    k.SetFormat(NiPixelFormat::FORMAT_DEPTH_STENCIL);
    return k;
}

// Looks for an exact entry anywhere in the log. It says nothing about order or number, and an
// earlier call with the same text also counts.
bool Called(const NiRecordingRenderer& k, const std::string& kCall)
{
    return std::find(k.m_kCalls.begin(), k.m_kCalls.end(), kCall) != k.m_kCalls.end();
}
} // namespace

TEST(RenderedTexture, SizesAndNonPowerOfTwoSupport)
{
    struct Case
    {
        unsigned int m_uiWidth, m_uiHeight, m_uiFlags;
        bool m_bCreated;
    };
    // With no flags both sides must be powers of two. 300 x 200 passes with 0x4 or with 0x8, but
    // 0x1 does not help 100 x 64. A width of 0 is refused.
    const Case akCases[] = {{256, 256, 0, true},   {256, 256, 0x4, true}, {300, 200, 0, false}, {300, 200, 0x4, true},
                            {300, 200, 0x8, true}, {0, 64, 0, false},     {64, 128, 0x2, true}, {100, 64, 0x1, false}};
    NiPointer<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    for (const Case& c : akCases)
    {
        spRenderer->m_uiFlags = c.m_uiFlags;
        NiRenderedTexturePtr sp = NiRenderedTexture::Create(c.m_uiWidth, c.m_uiHeight, spRenderer);
        EXPECT_EQ(sp != nullptr, c.m_bCreated) << c.m_uiWidth << "x" << c.m_uiHeight << " flags " << c.m_uiFlags;
        if (!sp)
            continue;
        EXPECT_EQ(sp->GetWidth(), c.m_uiWidth);
        EXPECT_EQ(sp->GetHeight(), c.m_uiHeight);
        ASSERT_TRUE(sp->GetBuffer());
        // Compares addresses: the buffer must hand back the very format that the renderer
        // attached.
        EXPECT_EQ(sp->GetBuffer()->GetPixelFormat(), &NiPixelFormat::BGRA32);
        // Create was given no multisampling preference, so this is the value it passes on by
        // default.
        EXPECT_EQ(spRenderer->m_uiLastMSAA, 256u);
    }
    EXPECT_EQ(NiRenderedTexture::Create(64, 64, nullptr), nullptr);

    // A refused texture leaves nothing in the texture list.
    const unsigned int uiBefore = CountTextures();
    spRenderer->m_bCreateResult = false;
    EXPECT_EQ(NiRenderedTexture::Create(64, 64, spRenderer), nullptr);
    // Equal counts show that the half-made texture was destroyed and took itself off the list.
    EXPECT_EQ(CountTextures(), uiBefore);
}

TEST(RenderTargetGroup, CreationLimits)
{
    NiPointer<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    spRenderer->m_uiMaxBuffers = 8;
    EXPECT_EQ(NiRenderTargetGroup::Create(9, spRenderer), nullptr);
    EXPECT_EQ(NiRenderTargetGroup::Create(2, nullptr), nullptr);
    NiRenderTargetGroupPtr spEight = NiRenderTargetGroup::Create(8, spRenderer);
    ASSERT_TRUE(spEight);
    EXPECT_EQ(spEight->GetBufferCount(), 8u);
    // The limit is read when a group is created. The group of eight already exists and is not
    // affected.
    spRenderer->m_uiMaxBuffers = 2;
    EXPECT_EQ(NiRenderTargetGroup::Create(3, spRenderer), nullptr);

    NiRenderTargetGroupPtr spGroup = NiRenderTargetGroup::Create(2, spRenderer);
    ASSERT_TRUE(spGroup);
    EXPECT_EQ(spGroup->GetWidth(0), 0u); // empty slot
    EXPECT_EQ(spGroup->GetPixelFormat(0), nullptr);
    EXPECT_EQ(spGroup->GetDepthStencilWidth(), 0u);
    // Made without a renderer, so the buffer knows its size but has no format yet.
    Ni2DBufferPtr spBuffer = Ni2DBuffer::Create(128, 64);
    EXPECT_TRUE(spGroup->AttachBuffer(spBuffer, 1));
    EXPECT_EQ(spGroup->GetWidth(1), 128u);
    EXPECT_EQ(spGroup->GetHeight(1), 64u);
    EXPECT_EQ(spGroup->GetPixelFormat(1), nullptr); // no renderer data yet
    // An index past the last slot is answered with 0 or null, just like an empty slot.
    EXPECT_EQ(spGroup->GetWidth(5), 0u);
    EXPECT_EQ(spGroup->GetBuffer(5), nullptr);

    // Changing the buffers drops the group's renderer data, even when the index is refused.
    spGroup->SetRendererData(new NiRenderTargetGroup::RendererData);
    // The group has slots 0 and 1, so index 2 is the first one out of range.
    EXPECT_FALSE(spGroup->AttachBuffer(spBuffer, 2));
    EXPECT_EQ(spGroup->GetRendererData(), nullptr);
    // Attached again because the refused call above has already dropped the first one.
    spGroup->SetRendererData(new NiRenderTargetGroup::RendererData);
    // Null is accepted and leaves the group without a depth buffer.
    EXPECT_TRUE(spGroup->AttachDepthStencilBuffer(nullptr));
    EXPECT_EQ(spGroup->GetRendererData(), nullptr);
}

TEST(RenderTargetGroup, SingleBufferFormsAndDepthBuffers)
{
    NiPointer<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    // The renderer is later given the address of this format, so it has to live as long as the
    // buffers made from it are in use.
    const NiPixelFormat kDepth = DepthFormat();
    NiRenderedTexturePtr spTexture = NiRenderedTexture::Create(64, 32, spRenderer);
    ASSERT_TRUE(spTexture);
    Ni2DBuffer* pkColor = spTexture->GetBuffer();

    // A colour format is no depth format.
    EXPECT_EQ(NiDepthStencilBuffer::Create(64, 32, spRenderer, NiPixelFormat::RGBA32, 256), nullptr);
    NiDepthStencilBufferPtr spDepth = NiDepthStencilBuffer::Create(64, 32, spRenderer, kDepth, 256);
    ASSERT_TRUE(spDepth);
    EXPECT_TRUE(Called(*spRenderer, "CreateDepthStencil 256"));

    NiRenderTargetGroupPtr spGroup = NiRenderTargetGroup::Create(pkColor, spRenderer, spDepth);
    ASSERT_TRUE(spGroup);
    EXPECT_EQ(spGroup->GetBufferCount(), 1u);
    EXPECT_EQ(spGroup->GetBuffer(0), pkColor);
    EXPECT_EQ(spGroup->GetPixelFormat(0), &NiPixelFormat::BGRA32);
    EXPECT_EQ(spGroup->GetDepthStencilWidth(), 64u);
    EXPECT_EQ(spGroup->GetDepthStencilBufferRendererData(), spDepth->GetRendererData());
    // The size and format still match; the renderer's answer alone is enough to refuse the group.
    spRenderer->m_bDepthCompatible = false;
    EXPECT_EQ(NiRenderTargetGroup::Create(pkColor, spRenderer, spDepth), nullptr);
    EXPECT_EQ(NiRenderTargetGroup::Create(nullptr, spRenderer, nullptr), nullptr);
    // A limit of 0 rules out even a single buffer. Both settings are restored afterwards, since
    // the cases below need groups to succeed.
    spRenderer->m_uiMaxBuffers = 0;
    EXPECT_EQ(NiRenderTargetGroup::Create(pkColor, spRenderer, nullptr), nullptr);
    spRenderer->m_uiMaxBuffers = 4;
    spRenderer->m_bDepthCompatible = true;

    // A compatible depth buffer asks for 32 depth and 8 stencil bits.
    EXPECT_EQ(NiDepthStencilBuffer::CreateCompatible(pkColor, spRenderer), nullptr); // no format found
    EXPECT_TRUE(Called(*spRenderer, "FindDepth 32 8"));
    spRenderer->m_pkDepthFormat = &kDepth;
    // With false and true the group gets a new depth buffer, sized after the colour buffer, hence
    // the height of 32. With true and false, as further down, it takes the renderer's default one.
    NiRenderTargetGroupPtr spMade = NiRenderTargetGroup::Create(pkColor, spRenderer, false, true);
    ASSERT_TRUE(spMade);
    ASSERT_TRUE(spMade->GetDepthStencilBuffer());
    EXPECT_EQ(spMade->GetDepthStencilHeight(), 32u);
    // The renderer's default depth buffer when it fits.
    spRenderer->m_pkDefaultDepth = spDepth;
    NiRenderTargetGroupPtr spDefault = NiRenderTargetGroup::Create(pkColor, spRenderer, true, false);
    ASSERT_TRUE(spDefault);
    EXPECT_EQ(spDefault->GetDepthStencilBuffer(), spDepth);
    // Without a default depth buffer the group is still created, only with no depth buffer
    // attached.
    spRenderer->m_pkDefaultDepth = nullptr;
    NiRenderTargetGroupPtr spNone = NiRenderTargetGroup::Create(pkColor, spRenderer, true, false);
    ASSERT_TRUE(spNone);
    EXPECT_EQ(spNone->GetDepthStencilBuffer(), nullptr);
}

TEST(RenderTargetGroup, BufferCopiesNeedRendererDataOnBothSides)
{
    NiPointer<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    NiRenderedTexturePtr spA = NiRenderedTexture::Create(16, 16, spRenderer);
    NiRenderedTexturePtr spB = NiRenderedTexture::Create(16, 16, spRenderer);
    Ni2DBufferPtr spBare = Ni2DBuffer::Create(16, 16);
    // Either side without renderer data makes the copy fail, whether it is the source or the
    // destination.
    EXPECT_FALSE(spBare->FastCopy(spA->GetBuffer(), nullptr, 0, 0));
    EXPECT_FALSE(spA->GetBuffer()->FastCopy(spBare, nullptr, 0, 0));
    // The position reaches the renderer unchanged, as the log entry shows.
    EXPECT_TRUE(spA->GetBuffer()->FastCopy(spB->GetBuffer(), nullptr, 3, 4));
    EXPECT_TRUE(Called(*spRenderer, "FastCopy 3 4"));
    EXPECT_TRUE(spA->GetBuffer()->Copy(spB->GetBuffer(), nullptr, nullptr, 1));
    EXPECT_TRUE(Called(*spRenderer, "Copy 1"));
    EXPECT_FALSE(spBare->CreateRendererData(NiPixelFormat::RGBA32, 256));
    EXPECT_EQ(Ni2DBuffer::CreateFromRendererData(4, 4, nullptr), nullptr);
    // Data without a pixel format is refused just like missing data, because the buffer takes its
    // format from there.
    Ni2DBuffer::RendererDataPtr spNoFormat = new NiRecordingRenderer::Data2D(nullptr);
    EXPECT_EQ(Ni2DBuffer::CreateFromRendererData(4, 4, spNoFormat), nullptr);
    Ni2DBuffer::RendererDataPtr spData = new NiRecordingRenderer::Data2D(&NiPixelFormat::RGBA32);
    Ni2DBufferPtr spWrapped = Ni2DBuffer::CreateFromRendererData(4, 2, spData);
    ASSERT_TRUE(spWrapped);
    EXPECT_EQ(spWrapped->GetPixelFormat(), &NiPixelFormat::RGBA32);
    // The data says nothing about multisampling, so the buffer falls back to the default.
    EXPECT_EQ(spWrapped->GetMSAAPref(), 256u);
}

TEST(DynamicTexture, CreationLockAndSize)
{
    // Has to run before the renderer below exists. Create takes no renderer argument and finds the
    // one that was constructed.
    EXPECT_EQ(NiDynamicTexture::Create(64, 64), nullptr); // no renderer
    NiPointer<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    EXPECT_EQ(NiDynamicTexture::Create(100, 64), nullptr);
    // The flag that admitted a 300 x 200 rendered texture above also admits a 100 x 64 dynamic
    // one.
    spRenderer->m_uiFlags = 0x8;
    NiDynamicTexturePtr sp = NiDynamicTexture::Create(100, 64);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->GetWidth(), 100u);
    EXPECT_EQ(sp->GetHeight(), 64u);
    // Starts at a value the renderer never returns, so the 16 below proves that Lock filled it in.
    int iPitch = -1;
    EXPECT_EQ(sp->Lock(iPitch), spRenderer->m_aucTexels);
    EXPECT_EQ(iPitch, 16);
    EXPECT_TRUE(sp->UnLock());
    spRenderer->m_bCreateResult = false;
    EXPECT_EQ(NiDynamicTexture::Create(64, 64), nullptr);
}

TEST(SourceCubeMap, CreationAndRendererData)
{
    {
        // The inner block keeps this cube map apart from the renderer created afterwards. Without
        // a renderer, CreateRendererData has nothing to do and reports success.
        NiSourceCubeMapPtr sp = NiSourceCubeMap::Create(NiFixedString("sky.dds"), nullptr);
        ASSERT_TRUE(sp); // no renderer asked: kept even without an image
        EXPECT_STREQ(sp->GetFilename().GetString(), "sky.dds");
        EXPECT_TRUE(sp->CreateRendererData());
    }
    NiPointer<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    NiSourceCubeMapPtr sp = NiSourceCubeMap::Create(NiFixedString("sky.dds"), spRenderer);
    ASSERT_TRUE(sp);
    EXPECT_TRUE(Called(*spRenderer, "CreateSourceCubeMap"));
    spRenderer->m_bCreateResult = false;
    EXPECT_EQ(NiSourceCubeMap::Create(NiFixedString("sky.dds"), spRenderer), nullptr);
    // The first creation succeeded, but the recording renderer attached no data, so this call asks
    // it again and passes on the refusal.
    EXPECT_FALSE(sp->CreateRendererData());
}

TEST(SourceCubeMap, FacesAreAssembledWhenTheyAgree)
{
    // The smart pointers own the images, and the raw array is only the form that AssembleFaces
    // takes.
    NiPixelDataPtr aspFaces[6];
    NiPixelData* apkFaces[6];
    for (unsigned int i = 0; i < 6; i++)
    {
        aspFaces[i] = new NiPixelData(4, 4, NiPixelFormat::RGBA32, 0);
        // Fills each face with its number plus one, so a byte in the cube tells which face it came
        // from, and 0 is left to mean an empty face.
        memset(aspFaces[i]->GetPixels(), int(i + 1), aspFaces[i]->GetTotalSizeInBytes());
        apkFaces[i] = aspFaces[i];
    }
    aspFaces[3] = new NiPixelData(8, 8, NiPixelFormat::RGBA32, 0); // another size: left empty
    // The assignment above released the old 4 x 4 image, so the raw pointer has to be set again or
    // it would dangle.
    apkFaces[3] = aspFaces[3];
    apkFaces[5] = nullptr; // a face that failed to load
    NiPixelDataPtr spCube = NiSourceCubeMap::AssembleFaces(apkFaces);
    ASSERT_TRUE(spCube);
    EXPECT_EQ(spCube->GetNumFaces(), 6u);
    // The level count comes from the faces: a full 4 x 4 chain has sides of 4, 2 and 1.
    EXPECT_EQ(spCube->GetNumMipmapLevels(), 3u);
    EXPECT_EQ(spCube->GetPixels(0, 1)[0], 2);
    // The last byte of the smallest level of face 4, so the whole chain was copied and not just
    // level 0.
    EXPECT_EQ(spCube->GetPixels(2, 4)[3], 5);
    // Faces 3 and 5 read as zero, so a face that cannot be used is cleared and does not stop the
    // assembly.
    EXPECT_EQ(spCube->GetPixels(0, 3)[0], 0);
    EXPECT_EQ(spCube->GetPixels(1, 5)[0], 0);
    // Face 0 cannot be missing: without it there is no cube, even though faces 1, 2 and 4 still
    // agree.
    apkFaces[0] = nullptr;
    EXPECT_EQ(NiSourceCubeMap::AssembleFaces(apkFaces), nullptr);
}
