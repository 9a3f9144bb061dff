// A binary shader drawing on the recording device: its passes, the converted render and stage
// states, states set without saving sent once over repeated draws, saved states restored after
// each pass, and the sampler states taken from the texture map.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/dx9/DX9TestRenderer.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/shaders/effects/NiTimeSyncController.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "support/ShaderFactoryAside.h"
#include "support/EngineArray.h"

namespace
{

// Two fixed-function passes: the first blends (enable saved, factors not), with an adding
// stage 0 whose filters come from the map; the second draws with a stencil.
NSBShaderPtr BlendingShader()
{
    NSBShaderPtr shader = new NSBShader;
    shader->SetName("Blend");
    NSBImplementation* impl = shader->GetImplementation("Only", true, 0);
    NSBPass* first = impl->GetPass(0, true);
    first->GetRenderStateGroup()->SetState(13, 1, true);
    first->GetRenderStateGroup()->SetState(6, 1, false);
    first->GetRenderStateGroup()->SetState(7, 1, false);
    NSBTextureStage* stage = first->GetStage(0, true);
    stage->m_uiTextureFlags = 0x00200000;
    stage->GetTextureStageGroup()->SetState(0, 6, false);
    stage->GetTextureStageGroup()->SetState(2, 5, false);
    stage->GetTextureStageGroup()->SetState(3, 1, false);
    stage->GetSamplerStageGroup()->SetState(5, 0, false, true);
    stage->GetSamplerStageGroup()->SetState(4, 0, false, true);
    NSBPass* second = impl->GetPass(1, true);
    second->GetRenderStateGroup()->SetState(22, 1, true);
    return shader;
}

class BinaryShaderDraw : public DX9TestRenderer
{
protected:
    void TearDown() override
    {
        m_kKeep.clear();
        DX9TestRenderer::TearDown();
    }
    bool Begin()
    {
        if (!Make() || !renderer->BeginFrame() || !renderer->BeginUsingDefaultRenderTargetGroup(0))
            return false;
        renderer->Do_SetCameraData(NiPoint3(0, 0, 10), NiPoint3(0, 0, -1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0),
                                   NiFrustum(-1, 1, 1, -1, 1, 100, false), NiRect<float>(0, 1, 1, 0));
        ClearLog();
        return true;
    }
    void End()
    {
        renderer->EndUsingRenderTargetGroup();
        renderer->EndFrame();
    }
    NiTriShape* Quad(NiTexturingProperty* texturing)
    {
        auto* data = new NiTriShapeData(4, EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}), nullptr,
                                        nullptr, EngineArray<NiPoint2>({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), 1, 0, 2,
                                        EngineArray<unsigned short>({0, 1, 2, 2, 1, 3}));
        NiTriShape* shape = new NiTriShape(data);
        m_kKeep.push_back(shape);
        shape->AttachProperty(texturing);
        NiPropertyState* state = new NiPropertyState;
        state->SetProperty(texturing);
        shape->SetPropertyState(state);
        shape->SetEffectState(new NiDynamicEffectState);
        shape->Update(0.0f);
        return shape;
    }
    size_t Count(const std::string& call) const
    {
        const std::vector<std::string> log = Log();
        return static_cast<size_t>(std::count(log.begin(), log.end(), call));
    }
    std::vector<NiObjectPtr> m_kKeep;
};

TEST_F(BinaryShaderDraw, PassesSendTheirConvertedStatesOnceAndRestoreTheSavedOnes)
{
    ASSERT_TRUE(Begin());
    NSBShaderPtr nsb = BlendingShader();
    NiShaderPtr shader = nsb->GetD3DShader(renderer, 0);
    ASSERT_NE(shader, nullptr);
    NiSingleShaderMaterialPtr material =
        NiDynamicCast(NiSingleShaderMaterial, NiSingleShaderMaterial::Create(shader, false));

    NiTexturingPropertyPtr texturing = new NiTexturingProperty;
    NiTexturePtr base = NiSourceTexture::Create(new NiPixelData(4, 4, NiPixelFormat::RGBA32));
    texturing->SetBaseMap(
        new NiTexturingProperty::Map(base, 0, NiTexturingProperty::WRAP_S_WRAP_T, NiTexturingProperty::FILTER_BILERP));
    NiTriShape* shape = Quad(texturing);
    // Active for the shader's own implementation, so the material draws with the shader it holds.
    shape->AddAndActivateMaterial(material, shader->GetImplementation());

    renderer->Do_RenderShape(shape);
    EXPECT_EQ(Calls({"DrawIndexedPrimitive"}).size(), 2u) << "one draw per pass";
    // Engine blend factor 1 is Direct3D 9's ONE (2).
    EXPECT_EQ(Count("SetRenderState(19, 2)"), 1u);
    EXPECT_EQ(Count("SetRenderState(20, 2)"), 1u);
    EXPECT_EQ(Count("SetRenderState(27, 1)"), 1u);
    EXPECT_EQ(Count("SetRenderState(27, 0)"), 1u) << "the saved enable is restored after the pass";
    EXPECT_EQ(Count("SetRenderState(52, 1)"), 1u);
    EXPECT_EQ(Count("SetRenderState(52, 0)"), 1u);
    // Stage 0 adds the diffuse colour (engine argument 1, Direct3D 0) to the texture.
    EXPECT_EQ(Count("SetTextureStageState(0, 1, 7)"), 1u);
    EXPECT_EQ(Count("SetTextureStageState(0, 3, 0)"), 1u);
    // Filters from the bilinear base map.
    EXPECT_EQ(Count("SetSamplerState(0, 5, 2)"), 1u);
    EXPECT_EQ(Count("SetSamplerState(0, 6, 2)"), 1u);
    EXPECT_EQ(Calls({"SetTexture(0, #"}).size(), 1u);
    EXPECT_EQ(Count("SetTexture(0, null)"), 1u) << "the second pass has no stage";

    ClearLog();
    renderer->Do_RenderShape(shape);
    EXPECT_EQ(Calls({"DrawIndexedPrimitive"}).size(), 2u);
    EXPECT_EQ(Count("SetRenderState(19, 2)"), 0u) << "unchanged states are not sent again";
    EXPECT_EQ(Count("SetRenderState(27, 1)"), 1u) << "restored states are set again";
    End();
    material->SetCachedShader(nullptr);
}

// A shader the material hands a geometry for the first time prepares the geometry: a blending
// first pass gives it an alpha property, a time constant a time controller. The preparation runs
// once for the shader taken, not on every draw that keeps it.
TEST_F(BinaryShaderDraw, TheMaterialSetsUpTheGeometryOnceForTheShaderItTakes)
{
    struct Case
    {
        const char* name;
        bool blend;
        bool time;
    };
    const Case cases[] = {
        {"Blends", true, false},
        {"Times", false, true},
        {"BlendsAndTimes", true, true},
        {"Plain", false, false},
    };
    ASSERT_TRUE(Begin());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NSBShaderPtr nsb = new NSBShader;
        nsb->SetName(c.name);
        NSBPass* pass = nsb->GetImplementation("Only", true, 0)->GetPass(0, true);
        if (c.blend)
            pass->GetRenderStateGroup()->SetState(13, 1, true);
        if (c.time)
            pass->GetVertexConstantMap(0)->AddEntry("time", 0x20000000, 0, 4, 1, nullptr, 0, 0, nullptr);
        NiShaderPtr shader = nsb->GetD3DShader(renderer, 0);
        ASSERT_NE(shader, nullptr);
        NiSingleShaderMaterialPtr material =
            NiDynamicCast(NiSingleShaderMaterial, NiSingleShaderMaterial::Create(shader, false));
        ASSERT_NE(material, nullptr);

        NiTriShape* shape = Quad(new NiTexturingProperty);
        shape->AddAndActivateMaterial(material, shader->GetImplementation());
        renderer->Do_RenderShape(shape);
        const auto* alpha = static_cast<NiAlphaProperty*>(shape->GetProperty(NiProperty::ALPHA));
        EXPECT_EQ(alpha != nullptr, c.blend);
        EXPECT_TRUE(!alpha || alpha->GetAlphaBlending());
        EXPECT_EQ(NiTimeSyncController::HasController(shape), c.time);

        // Kept on later draws, the shader does not prepare the geometry again.
        shape->RemoveProperty(NiProperty::ALPHA);
        renderer->Do_RenderShape(shape);
        renderer->Do_RenderShape(shape);
        EXPECT_EQ(shape->GetProperty(NiProperty::ALPHA), nullptr);
        material->SetCachedShader(nullptr);
    }
    End();
}

} // namespace
