// Shadow geometry without a renderer (the texture pass needs one): the budget, the mesh's
// states, casters collected with "bDrawShadow" skipped, the camera placed on the light's side,
// receiver triangles filtered and given their texture coordinates, and disabled updates.
#include "SceneTestSupport.h"

#include "client/scene/ShadowGeometry.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/main/NiTriShapeDynamicData.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/system/NiMemObject.h"
#include "platform/os/Log.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// A triangle shape of the corners given, three per triangle.
NiTriShape* ShadowTestShape(const std::vector<NiPoint3>& corners)
{
    // The corner count must be a multiple of three and fit in 16 bits, because the indices and
    // counts given to the shape are unsigned short. Six corners give indices 0 to 5 and two
    // triangles.
    const unsigned short n = static_cast<unsigned short>(corners.size());
    // Both arrays go to the shape and are not freed here, so they come from the engine's allocator
    // instead of new[] or a local buffer.
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * n));
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * n));
    for (unsigned short i = 0; i < n; i++)
    {
        points[i] = corners[i];
        indices[i] = i;
    }
    // With no normals given, the side a triangle faces follows from the order of its corners
    // alone.
    return new NiTriShape(n, points, nullptr, nullptr, nullptr, 0, 0, static_cast<unsigned short>(n / 3), indices);
}

// Edges (2,0,0) and (1,2,0) have the cross product (0,0,4), so this order faces +z; swapping the
// last two corners, as below, gives (0,0,-4).
const std::vector<NiPoint3> kUpFacing = {NiPoint3(-1, -1, 0), NiPoint3(1, -1, 0), NiPoint3(0, 1, 0)};
const std::vector<NiPoint3> kDownFacing = {NiPoint3(-1, -1, 0), NiPoint3(0, 1, 0), NiPoint3(1, -1, 0)};

class ShadowGeometryTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // A budget of 0 selects the default of 60 triangles.
        m_shadow = std::make_unique<ShadowGeometry>(0);
        // The caster: a small body standing at the origin.
        m_caster = new NiNode;
        m_caster->AttachChild(ShadowTestShape({NiPoint3(-2, 0, 0), NiPoint3(2, 0, 0), NiPoint3(0, 0, 8)}));
        // Computes the world bound, from which the expected camera position and texture scale are
        // taken.
        m_caster->Update(0.0f);
    }
    void TearDown() override
    {
        // The shadow goes first, while the caster it was given and the scene support still exist.
        m_shadow.reset();
        m_caster = nullptr;
        SceneTest::TearDown();
    }
    NiTriShapeDynamicData* Mesh() const
    {
        // The cast is unchecked: it relies on the shadow shape being built on dynamic data, whose
        // active counts may be lower than the allocated ones.
        return static_cast<NiTriShapeDynamicData*>(m_shadow->GetShadowShape()->GetModelData());
    }
    // A receiver node holding one shape of the corners.
    static NiNodePtr Receiver(const std::vector<NiPoint3>& corners)
    {
        NiNodePtr node = new NiNode;
        node->AttachChild(ShadowTestShape(corners));
        // Gives the shape its world position and bound before a shadow update looks at it.
        node->Update(0.0f);
        return node;
    }

    std::unique_ptr<ShadowGeometry> m_shadow;
    NiNodePtr m_caster;
};

TEST_F(ShadowGeometryTest, TheMeshStatesAndItsBudget)
{
    EXPECT_EQ(m_shadow->GetMaxTriangles(), 60);
    EXPECT_EQ(m_shadow->GetMaxVertices(), 180);
    NiTriShape* shape = m_shadow->GetShadowShape();
    EXPECT_STREQ(shape->GetName(), "ShadowGeometry");
    EXPECT_EQ(shape->GetActiveMaterial(), m_shadow->GetShadowDefaultMaterial());
    EXPECT_STREQ(m_shadow->GetShadowDefaultMaterial()->GetName(), "ShadowDefault");
    EXPECT_STREQ(m_shadow->GetShadowMaterial()->GetName(), "Shadow");
    auto* stencil = static_cast<NiStencilProperty*>(shape->GetProperty(NiProperty::STENCIL));
    ASSERT_NE(stencil, nullptr);
    EXPECT_TRUE(stencil->GetStencilOn());
    // A pixel passes only while its stencil value equals the reference, and drawing it raises the
    // value, so where shadow triangles overlap the second one fails and the pixel is covered once.
    EXPECT_EQ(stencil->GetStencilFunction(), NiStencilProperty::TEST_EQUAL);
    EXPECT_EQ(stencil->GetStencilPassAction(), NiStencilProperty::ACTION_INCREMENT);
    auto* alpha = static_cast<NiAlphaProperty*>(shape->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(alpha, nullptr);
    // Source times zero plus destination times one is the colour already there, so blending with
    // these factors leaves the picture unchanged.
    EXPECT_EQ(alpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_ZERO);
    EXPECT_EQ(alpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_ONE);
    auto* depth = static_cast<NiZBufferProperty*>(shape->GetProperty(NiProperty::ZBUFFER));
    ASSERT_NE(depth, nullptr);
    // Tested but not written: nearer objects hide the shadow, while the shadow never blocks what
    // is drawn later.
    EXPECT_TRUE(depth->GetZBufferTest());
    EXPECT_FALSE(depth->GetZBufferWrite());

    // The 61st triangle is dropped and the 60 before it stay.
    for (int i = 0; i < 61; i++)
        m_shadow->AddTriangle(NiPoint3(static_cast<float>(i), 0, 0), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0), false);
    EXPECT_EQ(Mesh()->GetActiveTriangleCount(), 60);
    EXPECT_EQ(Mesh()->GetActiveVertexCount(), 180);
    // Triangles share no vertices, so triangle 59 begins at vertex 3 * 59 = 177. Its x stays 59
    // and only z rises, from 0 to the lift.
    EXPECT_EQ(Mesh()->GetVertices()[177], NiPoint3(59, 0, ShadowGeometry::RECEIVER_LIFT));
    EXPECT_EQ(Mesh()->GetTriList()[179], 179);

    // Without a renderer there is no texture, so no shadow at all.
    EXPECT_EQ(ShadowGeometry::Create(2048, 0), nullptr);
}

TEST_F(ShadowGeometryTest, BudgetsBeyondSixteenBitIndicesAreClampedAndReported)
{
    // Static because a lambda used as a plain function pointer cannot capture a local; cleared
    // because it keeps its lines if the test is repeated.
    static std::vector<std::string> lines;
    lines.clear();
    OsSetLogCapture([](OsLogLevel, const char* line) { lines.push_back(line); });
    // 201 * 201 * 2 is 80802 triangles or 242406 vertices, more than 16-bit indices can reach. At
    // three vertices each, 65535 leaves room for at most 21845 triangles.
    ShadowGeometry big((2 * 100 + 1) * (2 * 100 + 1) * 2);
    // The capture covers the constructor alone, so the single line expected below can only come
    // from there.
    OsSetLogCapture(nullptr);
    EXPECT_EQ(big.GetMaxTriangles(), ShadowGeometry::MAX_TRIANGLES);
    EXPECT_EQ(big.GetMaxVertices(), 3 * ShadowGeometry::MAX_TRIANGLES);
    EXPECT_LE(big.GetMaxVertices(), 65535);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("clamped"), std::string::npos);
}

TEST_F(ShadowGeometryTest, CastersAreCollectedWithoutThoseMarkedNotToCast)
{
    NiNode* weapon = new NiNode;
    // The mark sits on the node and not on the shape under it, so a marked node has to exclude its
    // whole subtree.
    weapon->AddExtraData(NiFixedString("bDrawShadow"), new NiStringExtraData(NiFixedString("")));
    weapon->AttachChild(ShadowTestShape(kUpFacing));
    m_caster->AttachChild(weapon);
    NiNode* arm = new NiNode;
    arm->AttachChild(ShadowTestShape(kUpFacing));
    m_caster->AttachChild(arm);
    m_shadow->SetCaster(m_caster);
    ASSERT_EQ(m_shadow->GetRigidCasters().size(), 2u) << "the body and the arm, not the weapon";
    EXPECT_TRUE(m_shadow->GetSkinnedCasters().empty());
    for (NiGeometry* caster : m_shadow->GetRigidCasters())
    {
        // A shape can hold several materials, so the shadow's one is searched for by pointer among
        // all of them.
        bool listed = false;
        for (unsigned int i = 0; i < caster->GetMaterialCount(); i++)
            listed = listed || caster->GetMaterialInstance(i)->GetMaterial() == m_shadow->GetShadowMaterial();
        EXPECT_TRUE(listed);
        EXPECT_NE(caster->GetActiveMaterial(), m_shadow->GetShadowMaterial()) << "added, not made active";
    }
    // A new caster replaces the list: one shape remains, where appending would give three.
    m_shadow->SetCaster(arm);
    EXPECT_EQ(m_shadow->GetRigidCasters().size(), 1u);
}

TEST_F(ShadowGeometryTest, TheCameraStandsOnTheLightsSideOfTheCaster)
{
    m_shadow->SetCaster(m_caster);
    m_shadow->PlaceCamera(0.0f);
    const NiBound& bound = m_caster->GetWorldBound();
    // The camera stands back against the light direction by 10000 less the radius; a radius of 5
    // would put it 9995 units from the centre.
    const NiPoint3 expected = bound.GetCenter() - m_shadow->GetLightDirection() * (10000.0f - bound.GetRadius());
    // Near 10000 neighbouring floats are about 0.001 apart, hence the wider tolerance.
    EXPECT_NEAR((m_shadow->GetCamera()->GetWorldTranslate() - expected).Length(), 0.0f, 1e-2f);
    EXPECT_NEAR(m_shadow->GetLightDirection().Length(), 1.0f, 1e-6f);
    EXPECT_NEAR(m_shadow->GetLightDirection().x, 0.65934f, 1e-4f);
    EXPECT_EQ(m_shadow->GetCasterCenter(), bound.GetCenter());
    // One radius spans half the texture, so the caster's full diameter fills the range 0 to 1.
    EXPECT_FLOAT_EQ(m_shadow->GetUVScale(), 0.5f / bound.GetRadius());
    // The camera looks along the light; its axes are orthonormal.
    const NiMatrix3& r = m_shadow->GetCamera()->GetWorldRotate();
    EXPECT_NEAR(r.GetCol(0).Dot(m_shadow->GetLightDirection()), 1.0f, 1e-5f);
    EXPECT_NEAR(r.GetCol(1).Dot(r.GetCol(0)), 0.0f, 1e-5f);
    EXPECT_NEAR(r.GetCol(2).Dot(r.GetCol(1)), 0.0f, 1e-5f);
}

TEST_F(ShadowGeometryTest, ReceiverTrianglesAreFilteredAndProjected)
{
    m_shadow->SetCaster(m_caster);
    const NiPoint3 centre = m_caster->GetWorldBound().GetCenter();
    // The fourth case puts two triangles in one shape. The shape as a whole is seen, so only a
    // test per triangle can drop the one near x = -5000 and leave a count of 1.
    const struct
    {
        const char* what;
        std::vector<NiPoint3> terrain;
        std::vector<NiPoint3> model;
        int triangles;
    } cases[] = {
        {"terrain facing the light", kUpFacing, {}, 1},
        {"terrain facing away", kDownFacing, {}, 0},
        {"model receivers are not filtered", {}, kDownFacing, 1},
        {"a terrain triangle outside a side plane in a shape that is seen",
         {kUpFacing[0], kUpFacing[1], kUpFacing[2], NiPoint3(-5000, -1, 0), NiPoint3(-4998, -1, 0),
          NiPoint3(-4999, 1, 0)},
         {},
         1},
        {"both receivers", kUpFacing, kUpFacing, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_shadow->m_spTerrainReceiver = c.terrain.empty() ? nullptr : Receiver(c.terrain);
        m_shadow->m_spModelReceiver = c.model.empty() ? nullptr : Receiver(c.model);
        m_shadow->m_textureOffset = 0.5f;
        // With the third argument true the receivers' triangles are gathered. Each update starts
        // from an empty mesh; otherwise the counts would add up from case to case.
        m_shadow->Update(0.0f, nullptr, true, false);
        EXPECT_EQ(Mesh()->GetActiveTriangleCount(), c.triangles);
        EXPECT_EQ(Mesh()->GetActiveVertexCount(), 3 * c.triangles);
        // The mesh takes the caster's bound and does not compute one from its own triangles.
        EXPECT_EQ(Mesh()->GetBound().GetRadius(), m_caster->GetWorldBound().GetRadius());
    }

    // A receiver vertex at the caster's centre, with a receiver value of 0 (offset 0.5): the
    // texture's middle, the terrain receiver's shifted by half a texel (one texel wide here).
    m_shadow->Update(0.0f, nullptr, false, false);
    // The last argument marks a terrain triangle. The update above left the mesh empty, so this
    // one fills entries 0 to 2 and the next 3 to 5. Corners that coincide are accepted, since no
    // filter runs here.
    m_shadow->AddTriangle(centre, centre, centre, true);
    m_shadow->AddTriangle(centre, centre, centre, false);
    // The pointer is read again after another triangle is added, so the texture coordinates must
    // stay in the same buffer.
    const NiPoint2* uv = Mesh()->GetTextures();
    EXPECT_NEAR(uv[0].x, 0.5f + 0.5f, 1e-5f);
    EXPECT_NEAR(uv[0].y, 0.5f - 0.5f, 1e-5f);
    EXPECT_NEAR(uv[3].x, 0.5f, 1e-5f);
    EXPECT_NEAR(uv[3].y, 0.5f, 1e-5f);
    // A point one radius along the camera's right axis moves u by a half.
    const NiPoint3 right = m_shadow->GetCamera()->GetWorldRotate().GetCol(2);
    // The offset of one radius times the scale 0.5 / radius is 0.5, which takes u from 0.5 to 1.0
    // and leaves v alone.
    const NiPoint3 side = centre + right * m_caster->GetWorldBound().GetRadius();
    m_shadow->AddTriangle(side, side, side, false);
    EXPECT_NEAR(uv[6].x, 1.0f, 1e-4f);
    EXPECT_NEAR(uv[6].y, 0.5f, 1e-4f);

    // A disabled update draws nothing.
    m_shadow->Update(0.0f, nullptr, false, true);
    // Three triangles were in the mesh and both receivers are still set, so a count of zero shows
    // that disabling also clears earlier contents.
    EXPECT_EQ(Mesh()->GetActiveTriangleCount(), 0);
    EXPECT_EQ(Mesh()->GetActiveVertexCount(), 0);
}
} // namespace
