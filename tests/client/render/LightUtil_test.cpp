// Light, fog, depth-buffer and property utilities: blends that move brightness above 1 into the
// dimmer, copies that keep or take the direction, fog switched off below a named node, depth
// buffering off only where a z-buffer property is, properties replaced and shared, dark and glow
// maps set or retextured; and the borrowed arrays of a decal's shape data surviving the data.
#include "client/render/DecalRenderServices.h"
#include "client/render/LightUtil.h"
#include "client/util/Assert.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/EngineReportsTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Runs the light and property helpers on small lights and scene trees built by hand, then checks
// the values left in them. Shape and Light return raw new objects, which belong to whatever node
// or smart pointer takes them next. Null arguments must produce a report instead of a crash; the
// reports gather in m_reports as the text of the failed condition, in the order of the calls. The
// last test turns the ownership round: there the arrays stay with the test and the shape data must
// leave them alone.
class LightUtilTest : public EngineReportsTest
{
protected:
    static NiTriShape* Shape(const char* name)
    {
        // NiTriShapeData takes over the arrays it is given and frees them through the engine's
        // allocator, so they must come from NiMemAlloc and not from new or the stack.
        auto* vertices = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
        vertices[0] = NiPoint3(0, 0, 0);
        vertices[1] = NiPoint3(1, 0, 0);
        vertices[2] = NiPoint3(0, 1, 0);
        auto* list = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3));
        list[0] = 0;
        list[1] = 1;
        list[2] = 2;
        auto* shape = new NiTriShape(new NiTriShapeData(3, vertices, nullptr, nullptr, nullptr, 0, 0, 1, list));
        shape->SetName(name);
        return shape;
    }
    static NiDirectionalLight* Light(const NiColor& ambient, const NiColor& diffuse, float dimmer)
    {
        auto* light = new NiDirectionalLight;
        light->SetAmbientColor(ambient);
        light->SetDiffuseColor(diffuse);
        // Set explicitly, so that no result depends on the colour a new light starts with.
        light->SetSpecularColor(NiColor(0, 0, 0));
        light->SetDimmer(dimmer);
        return light;
    }
};

void ExpectColor(const NiColor& c, float r, float g, float b)
{
    EXPECT_NEAR(c.r, r, 1e-5f);
    EXPECT_NEAR(c.g, g, 1e-5f);
    EXPECT_NEAR(c.b, b, 1e-5f);
}
} // namespace

TEST_F(LightUtilTest, BlendsPutBrightnessAboveOneIntoTheDimmer)
{
    struct Case
    {
        const char* name;
        NiColor ambient1, ambient2;
        float dimmer1, dimmer2, t;
        // Each colour is multiplied by its light's dimmer and then mixed by t; if the largest
        // channel exceeds 1, it becomes the dimmer and the colour is divided by it. First case: 1
        // * 2 * 0.5 + 1 * 1 * 0.5 = 1.5, so white at dimmer 1.5. Second case: red is 0.2 * 0.75 +
        // 0.6 * 0.25 = 0.3 and no channel passes 1, so the dimmer is 1.
        NiColor ambient;
        float dimmer;
    };
    const Case cases[] = {
        {"white at dimmers 2 and 1, halfway", {1, 1, 1}, {1, 1, 1}, 2, 1, 0.5f, {1, 1, 1}, 1.5f},
        {"all channels at most 1: dimmer exactly 1",
         {0.2f, 0.4f, 0.6f},
         {0.6f, 0.4f, 0.2f},
         1,
         1,
         0.25f,
         {0.3f, 0.4f, 0.5f},
         1.0f},
        {"one channel above 1 scales every colour", {2, 0.5f, 0}, {2, 0.5f, 0}, 1, 1, 0.0f, {1, 0.25f, 0}, 2.0f},
        {"t = 1 takes the second light", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1, 1, 1.0f, {0.5f, 0.5f, 0.5f}, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NiPointer<NiDirectionalLight> a = Light(c.ambient1, NiColor(0, 0, 0), c.dimmer1);
        NiPointer<NiDirectionalLight> b = Light(c.ambient2, NiColor(0, 0, 0), c.dimmer2);
        // Only the second light is turned, so the target's rotation shows which light it came
        // from. This holds even at t = 0, where the colours are entirely the first light's.
        NiMatrix3 turn;
        turn.MakeZRotation(0.5f);
        b->SetRotate(turn);
        NiPointer<NiDirectionalLight> target = new NiDirectionalLight;
        BlendDirectionalLights(a, b, c.t, target);
        ExpectColor(target->GetAmbientColor(), c.ambient.r, c.ambient.g, c.ambient.b);
        EXPECT_NEAR(target->GetDimmer(), c.dimmer, 1e-5f);
        EXPECT_TRUE(target->GetRotate() == turn) << "the direction is the second light's";
        NiPointer<NiDirectionalLight> ambient = new NiDirectionalLight;
        BlendAmbientLights(a, b, c.t, ambient);
        ExpectColor(ambient->GetAmbientColor(), c.ambient.r, c.ambient.g, c.ambient.b);
        EXPECT_NEAR(ambient->GetDimmer(), c.dimmer, 1e-5f);
    }
    BlendDirectionalLights(nullptr, nullptr, 0.5f, nullptr);
    BlendAmbientLights(nullptr, nullptr, 0.5f, nullptr);
    // The list is compared whole, so it also proves that none of the valid blends above reported
    // anything.
    EXPECT_EQ(m_reports, (std::vector<std::string>{"pDirLight1 && pDirLight2 && pDirLight3",
                                                   "pAmbientLight1 && pAmbientLight2 && pAmbientLight3"}));
}

TEST_F(LightUtilTest, CopiesTakeOrKeepTheDirection)
{
    NiPointer<NiDirectionalLight> source = Light(NiColor(0.1f, 0.2f, 0.3f), NiColor(0.4f, 0.5f, 0.6f), 1.5f);
    source->SetSpecularColor(NiColor(0.7f, 0.8f, 0.9f));
    NiMatrix3 turn;
    turn.MakeZRotation(1.0f);
    source->SetRotate(turn);

    // Starts white in every colour, so that the diffuse and specular colours found black below
    // were cleared by the copy.
    NiPointer<NiDirectionalLight> ambientOnly = Light(NiColor(1, 1, 1), NiColor(1, 1, 1), 1.0f);
    const NiMatrix3 kept = ambientOnly->GetRotate();
    CopyLightAmbientOnly(source, ambientOnly);
    ExpectColor(ambientOnly->GetAmbientColor(), 0.1f, 0.2f, 0.3f);
    ExpectColor(ambientOnly->GetDiffuseColor(), 0, 0, 0);
    ExpectColor(ambientOnly->GetSpecularColor(), 0, 0, 0);
    EXPECT_FLOAT_EQ(ambientOnly->GetDimmer(), 1.5f);
    EXPECT_TRUE(ambientOnly->GetRotate() == kept);

    NiPointer<NiDirectionalLight> copy = new NiDirectionalLight;
    CopyLight(source, copy);
    EXPECT_TRUE(copy->GetRotate() == turn);
    ExpectColor(copy->GetSpecularColor(), 0.7f, 0.8f, 0.9f);
    // The amount is taken away, not kept: 0.25 leaves 0.75 of each colour, so the diffuse red 0.4
    // becomes 0.3. The dimmer is not scaled.
    CopyLightScaled(source, copy, 0.25f);
    ExpectColor(copy->GetDiffuseColor(), 0.3f, 0.375f, 0.45f);
    EXPECT_FLOAT_EQ(copy->GetDimmer(), 1.5f);
}

TEST_F(LightUtilTest, FogDepthBufferingAndProperties)
{
    NiNodePtr root = new NiNode;
    NiNodePtr part = new NiNode;
    part->SetName("arm_nf_left");
    NiTriShape* hand = Shape("hand");
    part->AttachChild(hand);
    root->AttachChild(part);
    NiTriShape* body = Shape("body");
    root->AttachChild(body);
    // Builds the property states that the shapes inherit. It is not called again after the fog is
    // switched off, so the hand's state read below must have been refreshed by
    // DisableFogOnNamedObject itself.
    root->UpdateProperties();

    // The text is looked for anywhere in the name: "arm_nf_left" has it in the middle.
    DisableFogOnNamedObject(root, "nf_");
    NiFogProperty* fog = NiDynamicCast(NiFogProperty, part->GetProperty(NiProperty::FOG));
    ASSERT_NE(fog, nullptr);
    EXPECT_FALSE(fog->GetFog());
    NiFogProperty* handFog = NiDynamicCast(NiFogProperty, hand->GetPropertyState()->GetProperty(NiProperty::FOG));
    EXPECT_EQ(handFog, fog) << "the whole subtree draws without fog";
    EXPECT_EQ(body->GetProperty(NiProperty::FOG), nullptr);
    // A name that matches nothing must pass quietly; the check that m_reports is empty further
    // down covers this call.
    DisableFogOnNamedObject(root, "no such part");
    EXPECT_FLOAT_EQ(GetFogParameter(fog), 0.0f);

    auto* z = new NiZBufferProperty;
    // Both low bits start set, so that the check below can see them cleared.
    z->SetFlags(0x0003);
    hand->AttachProperty(z);
    DisableZBufferRecursive(root);
    EXPECT_EQ(z->GetFlags() & 0x0003, 0);
    EXPECT_EQ(body->GetProperty(NiProperty::ZBUFFER), nullptr) << "no property is added";

    NiZBufferProperty* shared = new NiZBufferProperty;
    // Unlike the call before, this one also gives the property to shapes that had none, such as
    // the body. The hand's old property is detached here, so z must not be used afterwards.
    ReplacePropertyRecursive(root, shared);
    EXPECT_EQ(hand->GetProperty(NiProperty::ZBUFFER), shared);
    EXPECT_EQ(body->GetProperty(NiProperty::ZBUFFER), shared);
    // Old and new are the same object here, so removing the old one after attaching the new one
    // would leave the hand without any.
    ReplaceProperty(hand, shared);
    EXPECT_EQ(hand->GetProperty(NiProperty::ZBUFFER), shared) << "replacing a property by itself keeps it";
    // Checked before the null calls, so that the two reports below can only come from them.
    EXPECT_TRUE(m_reports.empty());
    ReplaceProperty(nullptr, shared);
    ReplacePropertyRecursive(root, nullptr);
    EXPECT_EQ(m_reports, (std::vector<std::string>{"pGeom", "pProperty"}));
}

TEST_F(LightUtilTest, DarkAndGlowMapsAreMadeOrRetextured)
{
    NiNodePtr root = new NiNode;
    NiTriShape* a = Shape("a");
    NiTriShape* b = Shape("b");
    root->AttachChild(a);
    root->AttachChild(b);
    auto* texturing = new NiTexturingProperty;
    // One shape starts with an empty texturing property and the other with none, so both ways of
    // adding a map are run.
    b->AttachProperty(texturing);
    NiTexturePtr first = NiSourceTexture::Create(NiFixedString("first.dds"));
    NiTexturePtr second = NiSourceTexture::Create(NiFixedString("second.dds"));
    SetDarkMapRecursive(root, first);
    // Must reuse the property that the dark map call made on the first shape; a fresh one would
    // lose the dark map checked in the loop.
    SetGlowMapRecursive(root, second);
    for (NiTriShape* shape : {a, b})
    {
        auto* property = NiDynamicCast(NiTexturingProperty, shape->GetProperty(NiProperty::TEXTURING));
        ASSERT_NE(property, nullptr) << "made where there was none";
        ASSERT_NE(property->GetDarkMap(), nullptr);
        EXPECT_EQ(property->GetDarkMap()->GetTexture(), first);
        EXPECT_EQ(property->GetGlowMap()->GetTexture(), second);
    }
    // The map belongs to the property. Keeping its address shows below that the same map object
    // was given a new texture and not replaced.
    NiTexturingProperty::Map* dark = texturing->GetDarkMap();
    SetDarkMapRecursive(root, second);
    EXPECT_EQ(texturing->GetDarkMap(), dark) << "an existing map only changes its texture";
    EXPECT_EQ(dark->GetTexture(), second);
}

TEST_F(LightUtilTest, BorrowedShapeDataLeavesItsArraysToTheirOwner)
{
    // These arrays are on the stack, so a shape data that tried to free them would corrupt the
    // heap.
    NiPoint3 vertices[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    NiPoint2 uv[3] = {{0, 0}, {1, 0}, {0, 1}};
    unsigned short list[3] = {0, 1, 2};
    {
        // The smart pointer holds the only reference, so the shape and its data are destroyed at
        // the end of this block and the checks after it read the arrays once the data is gone.
        NiTriShapePtr shape = new NiTriShape(new CTriShapeData(3, vertices, nullptr, nullptr, uv, 1, 0, 1, list));
        EXPECT_TRUE(NiIsKindOf(CTriShapeData, shape->GetModelData()));
    }
    EXPECT_EQ(vertices[1].x, 1.0f) << "still the owner's";
    EXPECT_EQ(list[2], 2);
    // No triangles and no list: nothing to touch.
    NiTriShapePtr empty = new NiTriShape(new CTriShapeData(3, vertices, nullptr, nullptr, nullptr, 0, 0, 0, nullptr));
    // Destroys the shape now, running the clean-up with a null triangle list and a count of 0.
    empty = nullptr;
    EXPECT_EQ(uv[2].y, 1.0f);
}
