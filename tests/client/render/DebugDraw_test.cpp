// The render-click helpers: what each builds, a line moved to its ends, and no debug text
// without the font.
#include "client/render/DebugDraw.h"
#include "client/util/Assert.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Builds debug-drawing objects through the render helpers and reads their geometry and properties
// straight back, without rendering a frame. The fixture starts the engine only when it is not
// already running and shuts down only what it started, so the tests work alone or inside a larger
// run. Property looks an attached property up by its runtime type, so that each test can check the
// state its object would be drawn with.
class DebugDrawTest : public testing::Test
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
    template <class T>
    static T* Property(NiAVObject* object)
    {
        return static_cast<T*>(object->GetProperty(T::GetType()));
    }
    bool m_engineStarted = false;
};
} // namespace

TEST_F(DebugDrawTest, ALineIsLitByItsColourAndMovesToItsEnds)
{
    NiLinesPtr line = MakeDebugLine(NiColor(0.25f, 0.5f, 1.0f));
    ASSERT_EQ(line->GetModelData()->GetVertexCount(), 2u);
    // With no vertex colours and the colour source set to ignore them, the material's emittance
    // alone carries the line's colour.
    EXPECT_EQ(line->GetModelData()->GetColors(), nullptr);
    EXPECT_EQ(Property<NiMaterialProperty>(line)->GetEmittance(), NiColor(0.25f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(Property<NiMaterialProperty>(line)->GetAlpha(), 1.0f);
    EXPECT_EQ(Property<NiVertexColorProperty>(line)->GetSourceMode(), NiVertexColorProperty::SOURCE_IGNORE);
    SetDebugLine(line, NiPoint3(1, 2, 3), NiPoint3(-4, 5, 6));
    EXPECT_EQ(line->GetModelData()->GetVertices()[0], NiPoint3(1, 2, 3));
    EXPECT_EQ(line->GetModelData()->GetVertices()[1], NiPoint3(-4, 5, 6));
    // Writing new positions is not enough: the renderer refreshes its copy of the vertices only
    // when this flag marks them as changed.
    EXPECT_TRUE(line->GetModelData()->GetDirtyFlags() & NiGeometryData::VERTEX_MASK);
}

TEST_F(DebugDrawTest, TheFrustumHasTwelveTrianglesAndIsTranslucentRed)
{
    NiTriShapePtr frustum = MakeFrustumGeometry();
    EXPECT_STREQ(frustum->GetName().GetString(), "FrustumGeom");
    auto* data = static_cast<NiTriShapeData*>(frustum->GetModelData());
    EXPECT_EQ(data->GetVertexCount(), 8u);
    EXPECT_EQ(data->GetActiveVertexCount(), 8u);
    EXPECT_EQ(data->GetActiveTriangleCount(), 12u);
    // Each row half is one quad of two triangles: 0,2,1 and 1,2,3 cover corners 0, 1, 3 and 2. The
    // comparison is exact, so a changed winding fails as well as a missing face.
    const std::vector<unsigned short> expected = {0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7, 5, 7, 0, 0, 7, 2,
                                                  1, 3, 4, 4, 3, 6, 5, 0, 4, 4, 0, 1, 2, 7, 3, 3, 7, 6};
    EXPECT_EQ(std::vector<unsigned short>(data->GetTriList(), data->GetTriList() + 36), expected);
    EXPECT_EQ(Property<NiZBufferProperty>(frustum)->GetTestFunction(), NiZBufferProperty::TEST_LESSEQUAL);
    EXPECT_TRUE(Property<NiZBufferProperty>(frustum)->GetZBufferWrite());
    EXPECT_EQ(Property<NiMaterialProperty>(frustum)->GetEmittance(), NiColor(0.3f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(Property<NiMaterialProperty>(frustum)->GetAlpha(), 0.4f);
    EXPECT_TRUE(Property<NiAlphaProperty>(frustum)->GetAlphaBlending());
    EXPECT_FALSE(frustum->GetAppCulled());
}

TEST_F(DebugDrawTest, AScreenQuadTakesXWidthYHeightInThatOrder)
{
    // The argument order is easy to mix up: x 10 plus width 200 gives the right edge 210, and y 20
    // plus height 100 gives the bottom edge 120.
    NiScreenElementsPtr quad = MakeScreenQuad(10, 200, 20, 100);
    NiScreenElementsData* data = quad->GetScreenElementsData();
    ASSERT_NE(data, nullptr);
    const NiPoint3* corners = data->GetVertices();
    EXPECT_EQ(corners[0], NiPoint3(10, 20, 0)) << "top left";
    EXPECT_EQ(corners[2], NiPoint3(210, 120, 0)) << "bottom right";
    EXPECT_NE(data->GetColors(), nullptr);
    EXPECT_FALSE(Property<NiZBufferProperty>(quad)->GetZBufferTest());
    EXPECT_EQ(Property<NiMaterialProperty>(quad)->GetEmittance(), NiColor(1, 1, 1));
}

TEST_F(DebugDrawTest, WithoutTheFontThereIsNoDebugTextAndOneReport)
{
    std::vector<std::string> reports;
    // The recorder holds a reference to the local vector, so it has to be removed before this test
    // returns.
    SetAssertionRecorder(
        [&reports](const char* expression, const char*, const char*, int32_t) { reports.push_back(expression); });
    EXPECT_EQ(MakeDebugText(nullptr), nullptr);
    SetAssertionRecorder({});
    // Comparing the whole vector checks the count too: a second report would fail.
    EXPECT_EQ(reports, std::vector<std::string>{"pFont"});
}
