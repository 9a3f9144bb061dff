// Clears, viewports and the Direct3D conventions kept at the interface.
#include "RenderFixture.h"

TEST_F(RenderTest, ClearsRespectViewportAndRectanglesWithTopLeftOrigin)
{
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(255, 0, 0), 1.0f, 0), D3D_OK);
    // Covers columns 16 to 47 and rows 8 to 23, since width and height count from the top-left
    // corner. The pixel checks below sit on both sides of these edges.
    D3DVIEWPORT9 vp{16, 8, 32, 16, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&vp), D3D_OK);
    // With no rectangles given, a clear fills the viewport rather than the whole target, so pixels
    // such as (48, 23) stay red.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 255, 0), 1.0f, 0);
    // Rectangles are clipped to the viewport.
    D3DRECT r{40, 0, 64, 12};
    // The rectangle spans columns 40 to 63 and rows 0 to 11. Cut to the viewport, that leaves
    // columns 40 to 47 and rows 8 to 11, so (47, 11) turns blue while (47, 12) stays green.
    device->Clear(1, &r, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0);
    RgbaImage image = BackBuffer();
    EXPECT_TRUE(ColorNear(image.Argb(0, 0), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(image.Argb(16, 8), 0xFF00FF00));  // top-left of the viewport
    EXPECT_TRUE(ColorNear(image.Argb(47, 23), 0xFF00FF00)); // bottom-right of the viewport
    EXPECT_TRUE(ColorNear(image.Argb(48, 23), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(image.Argb(16, 24), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(image.Argb(40, 8), 0xFF0000FF));
    EXPECT_TRUE(ColorNear(image.Argb(47, 11), 0xFF0000FF));
    EXPECT_TRUE(ColorNear(image.Argb(47, 12), 0xFF00FF00));
    EXPECT_TRUE(ColorNear(image.Argb(50, 4), 0xFFFF0000)); // outside the viewport: untouched
    ExpectMatchesReference("clears");
}

TEST_F(RenderTest, ScreenQuadsCoverWholePixelsAtHalfPixelEdges)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Stage 0 passes the vertex colour through unchanged, so no texture affects the pixels
    // compared below.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    // Right and bottom are exclusive: columns 10 to 29 and rows 20 to 24 must be white. Direct3D 9
    // puts pixel centres at whole coordinates, so a left edge at 9.5 takes in pixel 10 and leaves
    // out pixel 9.
    DrawScreenQuad(10, 20, 30, 25, 0xFFFFFFFF);
    RgbaImage image = BackBuffer();
    EXPECT_TRUE(ColorNear(image.Argb(10, 20), 0xFFFFFFFF));
    EXPECT_TRUE(ColorNear(image.Argb(29, 24), 0xFFFFFFFF));
    // One pixel beyond each of the four sides, so a shift by a single pixel in either direction
    // fails.
    EXPECT_TRUE(ColorNear(image.Argb(9, 20), 0xFF000000));
    EXPECT_TRUE(ColorNear(image.Argb(30, 24), 0xFF000000));
    EXPECT_TRUE(ColorNear(image.Argb(10, 19), 0xFF000000));
    EXPECT_TRUE(ColorNear(image.Argb(10, 25), 0xFF000000));
}

TEST_F(RenderTest, CullModesFollowDirect3DWinding)
{
    struct Case
    {
        DWORD cull;
        bool clockwiseDrawn, counterClockwiseDrawn;
    } cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}};
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    for (const Case& c : cases)
    {
        // Removes the previous case's triangles. The first case draws both, and without this clear
        // the culled one would still be visible in the next.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->SetRenderState(D3DRS_CULLMODE, c.cull);
        // Clockwise on screen (y grows downwards): left half. Counter-clockwise: right half.
        ScreenVertex cw[3] = {
            {0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {31, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {0, 63, 0.5f, 1, 0xFFFFFFFF, 0, 0}};
        ScreenVertex ccw[3] = {{33, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                               {33, 63, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                               {63, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0}};
        device->SetFVF(kScreenFvf);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, cw, sizeof(ScreenVertex));
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, ccw, sizeof(ScreenVertex));
        RgbaImage image = BackBuffer();
        // Comparing "is white" with the flag checks both outcomes: a triangle that should be
        // culled must be absent, not just ignored. (5, 5) and (40, 5) lie well inside the left and
        // right triangles.
        EXPECT_EQ(image.Argb(5, 5) == 0xFFFFFFFF, c.clockwiseDrawn) << "cull " << c.cull;
        EXPECT_EQ(image.Argb(40, 5) == 0xFFFFFFFF, c.counterClockwiseDrawn) << "cull " << c.cull;
    }
}

TEST_F(RenderTest, FixedFunctionProgramsComeFromTheCacheWhenTheStateRepeats)
{
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    // The counters keep running, so the checks use differences from this point: the first draw
    // must miss and the second, with the same state, must hit.
    D3D9Counters start = D3D9GetCounters(device);
    DrawScreenQuad(0, 0, 8, 8, 0xFFFFFFFF);
    DrawScreenQuad(8, 0, 16, 8, 0xFFFFFFFF);
    D3D9Counters same = D3D9GetCounters(device);
    EXPECT_EQ(same.programCacheMisses - start.programCacheMisses, 1u);
    EXPECT_EQ(same.programCacheHits - start.programCacheHits, 1u);
    // State outside the program (blending, the texture factor) does not make a new program...
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x12345678);
    DrawScreenQuad(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(D3D9GetCounters(device).programCacheMisses, same.programCacheMisses);
    // ...a texture operation does, once.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    // Two draws for one expected miss: the first makes the new program and the second must find it
    // in the cache.
    DrawScreenQuad(0, 0, 8, 8, 0xFFFFFFFF);
    DrawScreenQuad(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(D3D9GetCounters(device).programCacheMisses, same.programCacheMisses + 1);
}

// A clear, a present and a copy set scissoring and write masks of their own in OpenGL; the next
// draw still takes the scissor rectangle and the colour write mask the application set.
TEST_F(RenderTest, ScissorAndColourWriteMaskHoldAcrossClearsPresentsAndCopies)
{
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Keeps depth out of the result. The loop clears only the colour target, and both draws of a
    // pass cover the same area.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    IDirect3DSurface9* copy = nullptr;
    ASSERT_EQ(
        device->CreateRenderTarget(kWidth, kHeight, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &copy, nullptr),
        D3D_OK);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    // Right and bottom are exclusive: columns and rows 8 to 39 pass the test.
    const RECT scissor{8, 8, 40, 40};
    const D3DRECT cleared{12, 12, 16, 16}; // inside the scissor rectangle
    enum Between
    {
        kClear,
        kPresent,
        kCopy
    };
    for (Between between : {kClear, kPresent, kCopy})
    {
        SCOPED_TRACE(testing::Message() << "between the draws: "
                                        << (between == kClear     ? "a clear"
                                            : between == kPresent ? "a present"
                                                                  : "a copy"));
        // Both states still hold the previous pass's values here. They are opened up before the
        // clear so that it wipes the whole target and each pass starts from black.
        device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
        device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
        device->SetScissorRect(&scissor);
        // A white quad over black now changes red alone, giving 0xFFFF0000. If the mask were lost,
        // the same quad would leave white.
        device->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED);
        DrawScreenQuad(0, 0, 64, 64, 0xFFFFFFFF);
        if (between == kClear)
        {
            // The clear has to write blue although the mask allows red alone, because a Direct3D
            // clear ignores the colour write mask.
            device->Clear(1, &cleared, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
        }
        else if (between == kPresent)
        {
            // The checks after this expect black outside the scissor rectangle, so they count on
            // the back buffer keeping its contents through the present.
            device->Present(nullptr, nullptr, nullptr, nullptr);
        }
        else
        {
            ASSERT_EQ(device->StretchRect(back, nullptr, copy, nullptr, D3DTEXF_NONE), D3D_OK);
        }
        // No state is set again before this draw; it must work with what was set before the
        // operation. A lost scissor rectangle would turn (4, 4) and (50, 50) red, and a lost mask
        // would turn (20, 20) white.
        DrawScreenQuad(0, 0, 64, 64, 0xFFFFFFFF);
        RgbaImage image = BackBuffer();
        EXPECT_TRUE(ColorNear(image.Argb(20, 20), 0xFFFF0000)); // red only, inside the rectangle
        EXPECT_TRUE(ColorNear(image.Argb(4, 4), 0xFF000000));   // outside it
        EXPECT_TRUE(ColorNear(image.Argb(50, 50), 0xFF000000));
        if (between == kClear)
        {
            // This pixel also proves that the second draw took place: the clear left it at
            // 0xFF0000FF, and adding red makes 0xFFFF00FF.
            EXPECT_TRUE(ColorNear(image.Argb(13, 13), 0xFFFF00FF)); // the clear's blue, then red written
        }
    }
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    // GetBackBuffer and CreateRenderTarget each gave the caller a reference. One still held on the
    // back buffer would make a later device Reset fail.
    back->Release();
    copy->Release();
}
