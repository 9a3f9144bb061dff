#pragma once
// The render layer's drawn frames against reference images: the back buffer of a device read
// into RGB bytes and compared with tests/data/render/<name>.png channel by channel within a
// tolerance. KESTRAVA_UPDATE_RENDER=1 writes the references instead; a frame that differs is
// written beside the build as <name>.actual.png.
#include "platform/d3d9/D3D9.h"
#include "support/ScreenReference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct RenderReferenceImage : ScreenImage // alpha 255
{
    // 0xAARRGGBB of the pixel (alpha 255); 0 outside the image.
    uint32_t Argb(int x, int y) const;
};

// The back buffer (A8R8G8B8 or X8R8G8B8); empty when it cannot be read.
RenderReferenceImage ReadRenderBackBuffer(IDirect3DDevice9* device);
// At most allowedPixels pixels may differ by more than the tolerance (frames whose moving parts
// are not in step from run to run).
::testing::AssertionResult MatchesRenderReference(const RenderReferenceImage& actual, const std::string& name,
                                                  int tolerance = 6, int allowedPixels = 0);
