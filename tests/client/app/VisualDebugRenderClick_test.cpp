// The debug render click: the frustum it freezes (perspective and orthographic corners) and the
// texture rectangle it shows, or its console line for a missing texture.
#include "client/app/VisualDebugRenderClick.h"
#include "client/ui/core/UIManager.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

namespace
{
// Starts the engine only if nothing has started it yet and remembers what it found, so TearDown
// shuts down no engine that was already running. Both tests then drive a VisualDebugRenderClick
// directly and read back the geometry or quad it built.
class VisualDebugRenderClickTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
    }
    void TearDown() override
    {
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    // True means the engine was running before SetUp, not that this fixture started it.
    bool m_engineStarted = false;
};
} // namespace

TEST_F(VisualDebugRenderClickTest, TheFrustumCornersAreThoseOfTheCameraWhenItWasCaptured)
{
    // The engine camera at (1, 2, 3) with its default axes.
    NiCameraPtr camera = new NiCamera;
    camera->SetTranslate(NiPoint3(1, 2, 3));
    // Update carries the translation into the world transform; the world vectors below are read
    // only after it.
    camera->Update(0.0f);
    const NiPoint3 dir = camera->GetWorldDirection(), up = camera->GetWorldUpVector(),
                   right = camera->GetWorldRightVector();
    const struct
    {
        const char* what;
        bool ortho;
        // Vertex index in the frustum geometry. The far face does not repeat the near order: 0 is
        // near top left, but 4 is far top right and 5 far top left.
        int corner;
        // In perspective the frustum edges are slopes, so offsets grow with depth: right edge 0.5
        // at depth 100 gives 50. Orthographic offsets stay at 0.5 whatever the depth.
        float d, x, y; // depth along the view and offsets along right and up
    } cases[] = {
        {"near top left", false, 0, 2.0f, -0.5f * 2.0f, 0.25f * 2.0f},
        {"near bottom right", false, 3, 2.0f, 0.5f * 2.0f, -0.25f * 2.0f},
        {"far top right", false, 4, 100.0f, 0.5f * 100.0f, 0.25f * 100.0f},
        {"far bottom left", false, 7, 100.0f, -0.5f * 100.0f, -0.25f * 100.0f},
        {"orthographic far top left", true, 5, 100.0f, -0.5f, 0.25f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        camera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.25f, -0.25f, 2.0f, 100.0f, c.ortho));
        VisualDebugRenderClick click;
        click.CaptureFrustum(*camera);
        ASSERT_NE(click.GetFrustum(), nullptr);
        EXPECT_STREQ(static_cast<const char*>(click.GetFrustum()->GetName()), "FrustumGeom");
        // For "near top left" this is the camera position plus 2 along the view, -1 along right
        // and 0.5 along up. The vertices must therefore already be in world space.
        const NiPoint3 expected = NiPoint3(1, 2, 3) + dir * c.d + right * c.x + up * c.y;
        const NiPoint3 got = click.GetFrustum()->GetModelData()->GetVertices()[c.corner];
        EXPECT_NEAR(got.x, expected.x, 1e-3f);
        EXPECT_NEAR(got.y, expected.y, 1e-3f);
        EXPECT_NEAR(got.z, expected.z, 1e-3f);
        EXPECT_EQ(click.GetCapturedPosition(), NiPoint3(1, 2, 3));
    }
}

TEST_F(VisualDebugRenderClickTest, ATextureIsShownInItsRectangleAndAMissingOneIsSaidOnTheConsole)
{
    VisualDebugRenderClick click;
    NiPixelData* pixels = new NiPixelData(2, 2, NiPixelFormat::RGBA32);
    NiSourceTexturePtr texture = NiSourceTexture::Create(pixels);
    click.ShowTexture(texture, 0.75f, 0.2f, 0.7f, 0.25f);
    ASSERT_TRUE(click.IsQuadShown());
    auto* texturing = static_cast<NiTexturingProperty*>(click.GetQuad()->GetProperty(NiTexturingProperty::GetType()));
    ASSERT_NE(texturing, nullptr);
    ASSERT_NE(texturing->GetBaseMap(), nullptr);
    EXPECT_EQ(texturing->GetBaseMap()->GetTexture(), texture);
    // Emptied so that the size check below counts only the line written for the null texture.
    ClearConsoleHistory();
    click.ShowTexture(nullptr, 0.75f, 0.2f, 0.7f, 0.25f);
    // The same click showed a quad a moment ago, so a null texture has to hide it too.
    EXPECT_FALSE(click.IsQuadShown());
    ASSERT_EQ(GetConsoleHistory().size(), 1u);
    EXPECT_EQ(GetConsoleHistory().back(), "텍스쳐가 널이라오");
}
