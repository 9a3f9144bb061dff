// The multi-shader material over a fake shader library: one material per shader name and
// implementation, named without a separator; the shader of the implementation each request
// names; no shader and no vertex inputs for a name the libraries lack.
#include "support/PlainTestMaterial.h"
#include "client/render/MultiShaderMaterial.h"
#include "client/util/Assert.h"
#include "engine/dx9/DX9TestRenderer.h"
#include "engine/dx9/NiD3DShader.h"
#include "engine/dx9/NiD3DShaderLibrary.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/effects/NiD3DXEffectShader.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Knows "Df_Multi" in implementations 0 to 2.
class MultiTestLibrary : public NiD3DShaderLibrary
{
public:
    MultiTestLibrary() : NiD3DShaderLibrary("MultiTestLibrary") {}
    NiShader* GetShader(NiRenderer*, const char* name, unsigned int implementation) override
    {
        // This branch answers for every implementation number and, unlike the one for "Df_Multi",
        // does not write the number into the shader. The effect test relies on that: an
        // implementation it finds there must have been set by the material.
        if (name && std::string(name) == "Df_Effect")
        {
            // An effect shader as a library hands it out, before a material names its technique.
            auto* shader = new NiD3DXEffectShader(nullptr);
            shader->SetName(name);
            // Only answered requests are recorded. A refused name or number leaves no entry, so
            // "asked" and "made" grow in step.
            asked.push_back(implementation);
            made.push_back(shader);
            return shader;
        }
        // The null test has to come first, because building a std::string from a null pointer is
        // undefined. The number is unsigned, so one upper bound is enough: 0 to 2 pass, 3 and 12
        // are refused.
        if (!name || std::string(name) != "Df_Multi" || implementation > 2)
            return nullptr;
        auto* shader = new NiD3DShader;
        shader->SetName(name);
        shader->SetImplementation(implementation);
        asked.push_back(implementation);
        made.push_back(shader);
        return shader;
    }
    std::vector<unsigned int> asked;
    // A library keeps the shaders it made.
    std::vector<NiShaderPtr> made;
};

// Another kind of material under a name a multi-shader material would take.
class OtherMaterial : public PlainTestMaterial
{
public:
    // This is the name that "Df_Other" with implementation 0 is composed to, so a Create call with
    // these two values runs into this material.
    OtherMaterial() : PlainTestMaterial("Df_Other0") {}
};

// Brings up engine, renderer, shader library and assertion recorder in that order, and takes them
// down in reverse. The shader factory is shared by the whole process, so whatever a test puts
// there must be removed again.
class MultiShaderMaterialTest : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        // Remembered so that TearDown stops the engine only if this fixture started it.
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiDX9RendererLibraryStartup();
            NiStartUpEngine();
        }
        DX9TestRenderer::SetUp();
        // Without a renderer the fatal assertion leaves SetUp here. GoogleTest then skips the test
        // body but still runs TearDown, with m_spLibrary still null.
        ASSERT_NE(Make(), nullptr);
        m_spLibrary = new MultiTestLibrary;
        NiShaderFactory::GetInstance()->InsertLibrary(m_spLibrary);
        // The recorder captures this fixture by pointer, so it must not outlive the test.
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { m_reports.push_back(expression); });
    }
    void TearDown() override
    {
        // Cleared first, so that nothing reported during the rest of the teardown is written into
        // a fixture about to be destroyed.
        SetAssertionRecorder({});
        if (NiShaderFactory* factory = NiShaderFactory::GetInstance())
        {
            // Numbers 0 to 2 cover each shader the tests get from the library: "Df_Multi" in 0 to
            // 2 and "Df_Effect" in 2.
            for (unsigned int i = 0; i < 3; i++)
            {
                factory->RemoveShader("Df_Multi", i);
                factory->RemoveShader("Df_Effect", i);
            }
            factory->RemoveLibrary("MultiTestLibrary");
        }
        // The library holds references to the shaders it made, so the fixture lets go of it while
        // the renderer still exists.
        m_spLibrary = nullptr;
        DX9TestRenderer::TearDown();
        if (!m_engineStarted)
            NiShutDownEngine();
    }

    bool m_engineStarted = false;
    NiPointer<MultiTestLibrary> m_spLibrary;
    std::vector<std::string> m_reports;
};
} // namespace

TEST_F(MultiShaderMaterialTest, OneMaterialPerShaderNameAndImplementation)
{
    CMultiShaderMaterialPtr two = CMultiShaderMaterial::Create("Df_Multi", 2);
    ASSERT_NE(two, nullptr);
    EXPECT_STREQ(two->GetName(), "Df_Multi2");
    EXPECT_EQ(CMultiShaderMaterial::Create("Df_Multi", 2), two);
    // Checked before the next Create, which asks for implementation 0 and would add a second
    // entry.
    EXPECT_EQ(m_spLibrary->asked, (std::vector<unsigned int>{2})) << "the shader is asked for once, at creation";
    CMultiShaderMaterialPtr zero = CMultiShaderMaterial::Create("Df_Multi", 0);
    EXPECT_NE(zero, two);
    EXPECT_STREQ(zero->GetName(), "Df_Multi0");
    // The library refuses 12, yet the material is created and named. Creation does not depend on
    // finding a shader.
    CMultiShaderMaterialPtr twelve = CMultiShaderMaterial::Create("Df_Multi", 12);
    EXPECT_STREQ(twelve->GetName(), "Df_Multi12");
    const std::string longName(300, 'x');
    EXPECT_EQ(CMultiShaderMaterial::ComposeName(longName.c_str(), 7), NiFixedString((longName + "7").c_str()))
        << "long names are not cut";

    // Has to exist before the Create call, and the smart pointer keeps it alive, so the name
    // "Df_Other0" is taken by a material of another class.
    NiPointer<OtherMaterial> other = new OtherMaterial;
    EXPECT_EQ(CMultiShaderMaterial::Create("Df_Other", 0), nullptr);
    // Exactly one report is expected, and it is the text of the asserted expression. Rewording
    // that assertion in the client code, even just its variable name, means changing this string
    // too.
    EXPECT_EQ(m_reports, (std::vector<std::string>{"NiIsKindOf(CMultiShaderMaterial, pkMaterial)"}));
}

TEST_F(MultiShaderMaterialTest, EachRequestGetsTheShaderOfItsImplementation)
{
    // Made for implementation 1 but asked for 0, 1 and 2 below: the last argument of the request
    // selects the shader, not the number given at creation.
    CMultiShaderMaterialPtr material = CMultiShaderMaterial::Create("Df_Multi", 1);
    for (unsigned int implementation : {0u, 1u, 2u})
    {
        NiShader* shader = material->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, implementation);
        ASSERT_NE(shader, nullptr) << implementation;
        EXPECT_EQ(shader->GetImplementation(), implementation);
        EXPECT_TRUE(shader->IsInitialized());
        EXPECT_EQ(material->IsShaderCurrent(shader, nullptr, nullptr, nullptr, nullptr, implementation),
                  implementation == 1)
            << "current only for the material's own implementation";
    }
    // 3 is the first number the library refuses.
    EXPECT_EQ(material->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 3), nullptr);
    NiShader* own = material->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 1);
    // The shader is the material's own here, but the request names 2, and that alone makes it not
    // current.
    EXPECT_FALSE(material->IsShaderCurrent(own, nullptr, nullptr, nullptr, nullptr, 2));
    EXPECT_FALSE(material->IsShaderCurrent(nullptr, nullptr, nullptr, nullptr, nullptr, 1));
    NiD3DShaderPtr namedOtherwise = new NiD3DShader;
    namedOtherwise->SetName("Df_Else");
    EXPECT_FALSE(material->IsShaderCurrent(namedOtherwise, nullptr, nullptr, nullptr, nullptr, 1));
}

TEST_F(MultiShaderMaterialTest, AShaderTheLibrariesLackGivesNothing)
{
    CMultiShaderMaterialPtr material = CMultiShaderMaterial::Create("Df_Missing", 0);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0), nullptr);
    NiShaderDeclaration::VertexInputEntry inputs[16];
    EXPECT_FALSE(material->GetVertexInputSemantics(nullptr, 0, inputs));
    // Even on failure the first entry is set to the end marker, so a caller walking the array
    // stops at once.
    EXPECT_EQ(inputs[0].m_uiSemanticIndex, NiShaderDeclaration::VERTEX_INPUT_END);
    material->UnloadShaders();
}

TEST_F(MultiShaderMaterialTest, AnEffectShaderTakesTheImplementationAsItsTechnique)
{
    // The returned material is only a temporary. The shader can still be examined below because
    // the library keeps a reference in "made".
    ASSERT_NE(CMultiShaderMaterial::Create("Df_Effect", 2), nullptr);
    ASSERT_EQ(m_spLibrary->made.size(), 1u);
    auto* shader = dynamic_cast<NiD3DXEffectShader*>(static_cast<NiShader*>(m_spLibrary->made[0]));
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetImplementation(), 2u);
    EXPECT_EQ(shader->GetImplementationIndex(), 2u);
}
