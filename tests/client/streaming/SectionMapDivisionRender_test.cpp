// A division's drawing operations: the layers, the root and the wire bounding volumes, only
// once the division has loaded.
#include "client/render/Renderer.h"
#include "client/render/SceneRenderServices.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/StreamingServices.h"
#include "client/util/Assert.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/EngineReportsTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
typedef CSectionMapDivision SMDR;

class SectionMapDivisionRenderTest : public EngineReportsTest
{
protected:
    std::vector<std::string> Reports() const { return m_reports; }
};
} // namespace

TEST_F(SectionMapDivisionRenderTest, LayersAreDrawnOnlyOnceLoadedAndWireVolumesOnlyWhenAsked)
{
    CRenderer renderer;
    CSectionMapDivision division;
    // Nothing is built or loaded yet, so this call has to be turned away: sceneDraws stays 0 and
    // the failed condition is recorded once.
    division.RenderLayer(SMDR::LAYER_NEAR, &renderer, nullptr);
    EXPECT_EQ(renderer.GetSceneLists().sceneDraws, 0u);
    EXPECT_EQ(Reports(), std::vector<std::string>{"m_bLoadFinished && m_spRootNode"});

    // These three calls bring the division to the loaded state on the test's own thread, without a
    // loader thread.
    division.BuildScene();
    division.FinalUpdateScene();
    division.FinishLoad();
    division.RenderLayer(SMDR::LAYER_GRASS, &renderer, nullptr);
    EXPECT_EQ(renderer.GetSceneLists().lastScene, division.GetLayer(SMDR::LAYER_GRASS));
    division.RenderRoot(&renderer, nullptr);
    EXPECT_EQ(renderer.GetSceneLists().lastScene, division.GetRootNode());
    // LAYER_COUNT is no layer. The call has to pass silently: it adds neither to the two draws
    // counted below nor to the single report checked at the end.
    division.RenderLayer(SMDR::LAYER_COUNT, &renderer, nullptr);
    const SSectionMapSwitches saved = g_sectionMapSwitches;
    g_sectionMapSwitches.renderABV = false;
    division.RenderWireABV(&renderer, nullptr);
    // The two draws are the grass layer and the root; the wire volumes add none while renderABV is
    // false.
    EXPECT_EQ(renderer.GetSceneLists().sceneDraws, 2u);
    g_sectionMapSwitches.renderABV = true;
    division.RenderWireABV(&renderer, nullptr);
    EXPECT_EQ(renderer.GetSceneLists().lastScene, division.GetWireABVPickNode());
    // The switches are global, so they are put back for the tests that follow.
    g_sectionMapSwitches = saved;
    EXPECT_EQ(Reports().size(), 1u);
}
