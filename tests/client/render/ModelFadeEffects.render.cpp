// The fade of models on the drawing device: the program's effects (data/shaders, compiled from
// source) hold every shader the renderer's forced-alpha list gives a rigid model, depth-only
// and blended; without them the faded model keeps its own material and is drawn whole.
#include "client/render/DX9Renderer.h"
#include "client/render/Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/effects/NiD3DXEffectShaderLibrary.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int kFadeSize = 64;

// Every name the fade gives a rigid model, depth-only and blended.
std::vector<std::string> FadeShaderNames()
{
    std::vector<std::string> names;
    for (const char* suffix :
         {"_Pos_Nor", "_Pos_Color", "_Pos_UV", "_Pos_Nor_Color", "_Pos_Nor_UV", "_Pos_Color_UV", ""})
    {
        names.push_back(std::string("Alpha_Rigid") + suffix);
        names.push_back(std::string("Alpha_Rigid") + suffix + "_ZOnly");
    }
    names.push_back("Alpha_Rigid_SilShader");
    return names;
}

// The program's effects in the factory for a scope; the fade shaders and the library leave
// with it.
class FadeEffectScope
{
public:
    FadeEffectScope()
    {
        const std::string folder = std::string(KESTRAVA_SOURCE_DIR) + "/data/shaders";
        const char* folders[] = {folder.c_str()};
        m_spLibrary = NiD3DXEffectShaderLibrary::Create(NiRenderer::GetRenderer(), 1, folders, false);
        if (NiShaderFactory* factory = NiShaderFactory::GetInstance(); factory && m_spLibrary)
            factory->InsertLibrary(m_spLibrary);
    }
    ~FadeEffectScope()
    {
        NiShaderFactory* factory = NiShaderFactory::GetInstance();
        if (!factory || !m_spLibrary)
            return;
        for (const std::string& name : FadeShaderNames())
        {
            factory->RemoveShader(name.c_str(), static_cast<unsigned int>(-1));
            factory->RemoveShader(name.c_str(), 0);
        }
        factory->RemoveLibrary(m_spLibrary->GetName());
        NiD3DXEffectLoader::Destroy();
    }
    FadeEffectScope(const FadeEffectScope&) = delete;
    FadeEffectScope& operator=(const FadeEffectScope&) = delete;
    NiD3DXEffectShaderLibrary* GetLibrary() const { return m_spLibrary; }

private:
    NiPointer<NiD3DXEffectShaderLibrary> m_spLibrary;
};

class ModelFadeEffectsRender : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiDX9RendererLibraryStartup();
        NiStartUpEngine();
    }
    static void TearDownTestSuite()
    {
        NiDX9Renderer::ReleaseDirect3D9();
        NiShutDownEngine();
    }
};
} // namespace

TEST_F(ModelFadeEffectsRender, TheProgramsEffectsHoldEveryFadeShaderOfARigidModel)
{
    CRenderer renderer;
    SRendererDesc desc;
    desc.width = kFadeSize;
    desc.height = kFadeSize;
    if (!renderer.Create(desc))
        GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    {
        FadeEffectScope effects;
        ASSERT_NE(effects.GetLibrary(), nullptr);
        for (const std::string& name : FadeShaderNames())
            EXPECT_NE(effects.GetLibrary()->FindTechniqueSet(name.c_str()), nullptr) << name;
    }
    renderer.Destroy();
}
