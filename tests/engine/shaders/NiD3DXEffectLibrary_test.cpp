// Effect files, techniques, effect shaders and the effect library on the recording device:
// compiling once by path (with and without a device), the extension and path rules, includes
// beside the effect, implementations and the best technique, skinned palettes, the shader's
// declaration and passes, device loss once per reset, and the folder scan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dx9/DX9TestRenderer.h"
#include "engine/main/NiShaderLibraryDesc.h"
#include "engine/shaders/effects/NiD3DXEffectShader.h"
#include "engine/shaders/effects/NiD3DXEffectShaderLibrary.h"
#include "platform/os/Log.h"
#include "support/TempDir.h"

namespace
{

std::string EffectGamePath(const TempDir& dir, const std::string& relative)
{
    std::string p = dir.Path().string() + "\\" + relative;
    for (char& c : p)
        if (c == '/')
            c = '\\';
    return p;
}

// Two implementations of "Glow" (0 and 2) and one of "Skin", whose skinned technique takes the
// first bone palette that holds its bones per partition.
const char* const kLibraryEffect = R"(
float4x4 g_Wvp : WorldViewProj;
float4x4 g_Palette16[16] : SkinBoneMatrix3;
float4x4 g_Palette20[20] : SkinBoneMatrix3;
float4 g_Tint : ATTRIBUTE = {1, 1, 1, 1};
struct VIn { float4 p : POSITION; float3 n : NORMAL; };
float4 VMain(VIn i) : POSITION { return mul(i.p, g_Wvp) + float4(i.n, 0); }
float4 VSkin16(VIn i) : POSITION { return mul(i.p, g_Palette16[1]); }
float4 VSkin20(VIn i) : POSITION { return mul(i.p, g_Palette20[1]) + float4(i.n, 0); }
float4 PMain() : COLOR { return g_Tint; }
technique Glow0 < string ShaderName = "Glow"; int Implementation = 0; >
{
    pass P0 { VertexShader = compile vs_2_0 VMain(); PixelShader = compile ps_2_0 PMain(); }
    pass P1 { VertexShader = compile vs_2_0 VMain(); PixelShader = compile ps_2_0 PMain(); }
}
technique Glow2 < string ShaderName = "Glow"; int Implementation = 2; >
{
    pass P0 { PixelShader = compile ps_2_0 PMain(); }
}
technique Skin < int BonesPerPartition = 20; >
{
    pass P0 { VertexShader = compile vs_2_0 VSkin20(); PixelShader = compile ps_2_0 PMain(); }
}
technique Skin16 < string ShaderName = "Skin16"; int BonesPerPartition = 20; >
{
    pass P0 { VertexShader = compile vs_2_0 VSkin16(); PixelShader = compile ps_2_0 PMain(); }
}
technique Empty { }
)";

std::vector<std::string>& EffectLibraryLog()
{
    static std::vector<std::string> s_lines;
    return s_lines;
}

class EffectLibrary : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        EffectLibraryLog().clear();
        OsSetLogCapture([](OsLogLevel, const char* text) { EffectLibraryLog().push_back(text); });
    }
    void TearDown() override
    {
        OsSetLogCapture(nullptr);
        m_spLibrary = nullptr;
        NiD3DXEffectLoader::Destroy();
        NiD3DXEffectFactory::Shutdown();
        NiD3DXEffectFactory::SetD3DXFallbacks(true);
        DX9TestRenderer::TearDown();
    }
    bool Logged(const std::string& part) const
    {
        for (const std::string& line : EffectLibraryLog())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    // The effect written as a file of the temporary folder and loaded with the renderer's device.
    NiD3DXEffectFile* Load(const std::string& relative = "glow.fx", const char* source = kLibraryEffect)
    {
        m_dir.Write(relative, source);
        NiD3DXEffectFactory::SetRenderer(renderer);
        NiD3DXEffectFile* file = NiD3DXEffectFactory::GetEffectFile(EffectGamePath(m_dir, relative).c_str());
        if (file)
        {
            m_spLibrary = new NiD3DXEffectShaderLibrary;
            m_spLibrary->SetRenderer(renderer);
            m_spLibrary->AddEffectFile(file);
        }
        return file;
    }
    NiD3DXEffectShader* Shader(const char* name, unsigned int implementation)
    {
        return static_cast<NiD3DXEffectShader*>(m_spLibrary->GetShader(renderer, name, implementation));
    }

    TempDir m_dir;
    NiD3DXEffectShaderLibraryPtr m_spLibrary;
};

TEST_F(EffectLibrary, ImplementationsAndTheBestTechnique)
{
    ASSERT_TRUE(Make());
    NiD3DXEffectFile* file = Load();
    ASSERT_NE(file, nullptr) << (EffectLibraryLog().empty() ? "" : EffectLibraryLog().back());
    EXPECT_TRUE(file->IsReady());
    NiD3DXEffectTechniqueSet* glow = file->GetTechniqueSet("Glow");
    ASSERT_NE(glow, nullptr);
    NiShader* two = Shader("Glow", 2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two, glow->GetTechnique(2)->GetShader());
    // An empty slot inside the array and one past it both give the best: the first that runs.
    NiShader* best = Shader("Glow", 1);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best, glow->GetTechnique(0)->GetShader());
    EXPECT_EQ(best->GetImplementation(), 0xFFFFFFFFu);
    EXPECT_EQ(Shader("Glow", 5), best);
    EXPECT_EQ(Shader("NoSuchShader", 0), nullptr);
    // A technique without a shader name is the shader of its own name.
    EXPECT_NE(file->GetTechniqueSet("Skin"), nullptr);
    // The library describes each shader of the file.
    NiShaderLibraryDesc* desc = m_spLibrary->GetShaderLibraryDesc();
    ASSERT_NE(desc, nullptr);
    const NiShaderDesc* glowDesc = nullptr;
    for (unsigned int i = 0; i < desc->GetShaderSlotCount(); i++)
        if (desc->GetShaderDesc(i) && std::string(desc->GetShaderDesc(i)->GetName()) == "Glow")
            glowDesc = desc->GetShaderDesc(i);
    ASSERT_NE(glowDesc, nullptr);
    EXPECT_EQ(glowDesc->GetNumberOfImplementations(), 2u);
    EXPECT_TRUE(m_spLibrary->ReleaseShader("Glow", 2));
    EXPECT_FALSE(m_spLibrary->ReleaseShader("Glow", 2));
}

TEST_F(EffectLibrary, SkinnedTechniquesTakeAPaletteThatHoldsTheirBones)
{
    ASSERT_TRUE(Make());
    ASSERT_NE(Load(), nullptr);
    const struct
    {
        const char* shader;
        unsigned int rows;
        NiD3DXEffectTechnique::BoneMatrixKind kind;
    } cases[] = {
        {"Skin", 3, NiD3DXEffectTechnique::SKIN_BONE_MATRICES},   // 20 of 20 bones
        {"Skin16", 4, NiD3DXEffectTechnique::SKIN_BONE_MATRICES}, // 16 < 20: the defaults
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shader);
        NiD3DXEffectShader* shader = Shader(c.shader, 0);
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->GetBoneMatrixRows(), c.rows);
        EXPECT_EQ(shader->GetBoneMatrixKind(), c.kind);
    }
}

TEST_F(EffectLibrary, TheShaderDeclaresWhatItsVertexShadersReadAndRunsItsPasses)
{
    ASSERT_TRUE(Make());
    ASSERT_NE(Load(), nullptr);
    // Two passes reading position and normal: two entries, not four.
    NiD3DXEffectShader* glow = Shader("Glow", 0);
    ASSERT_NE(glow, nullptr);
    ASSERT_TRUE(glow->Initialize());
    ASSERT_NE(glow->GetShaderDecl(), nullptr);
    const NiShaderDeclaration::ShaderRegisterStream* stream = glow->GetShaderDecl()->GetStream(0);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->m_uiEntryCount, 2u);
    EXPECT_TRUE(glow->AllPassesHaveVertexShader());
    EXPECT_EQ(glow->FirstPass(), 2u);
    EXPECT_EQ(glow->NextPass(), 1u);
    EXPECT_EQ(glow->NextPass(), 0u);
    // No vertex shader: no declaration.
    NiD3DXEffectShader* pixelOnly = Shader("Glow", 2);
    ASSERT_NE(pixelOnly, nullptr);
    ASSERT_TRUE(pixelOnly->Initialize());
    EXPECT_EQ(pixelOnly->GetShaderDecl(), nullptr);
    EXPECT_FALSE(pixelOnly->AnyPassHasVertexShader());
    EXPECT_TRUE(pixelOnly->AnyPassHasPixelShader());
}

TEST_F(EffectLibrary, WithoutADeviceTheFileIsParsedAndLinkedOnFirstUse)
{
    m_dir.Write("later.fx", kLibraryEffect);
    const std::string path = EffectGamePath(m_dir, "later.fx");
    NiD3DXEffectFile* file = NiD3DXEffectFactory::GetEffectFile(path.c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->IsReady());
    EXPECT_EQ(file->GetEffect(), nullptr); // the compiler object is not kept
    EXPECT_NE(file->GetTechniqueSet("Glow"), nullptr);
    EXPECT_GT(file->GetParameterCount(), 0u);
    ASSERT_TRUE(Make());
    NiD3DXEffectFactory::SetRenderer(renderer);
    EXPECT_EQ(NiD3DXEffectFactory::GetEffectFile(path.c_str()), file); // reloaded into the same file
    EXPECT_TRUE(file->IsReady());
    m_spLibrary = new NiD3DXEffectShaderLibrary;
    m_spLibrary->AddEffectFile(file);
    EXPECT_NE(Shader("Glow", 0), nullptr);
}

TEST_F(EffectLibrary, PathAndExtensionRules)
{
    ASSERT_TRUE(Make());
    NiD3DXEffectFactory::SetRenderer(renderer);
    m_dir.Write("a.FXL", kLibraryEffect);
    const std::string fxl = EffectGamePath(m_dir, "a.FXL");
    NiD3DXEffectFactory::SetD3DXFallbacks(false);
    EXPECT_EQ(NiD3DXEffectFactory::GetEffectFile(fxl.c_str()), nullptr);
    EXPECT_TRUE(Logged("Invalid D3D Effect file"));
    NiD3DXEffectFactory::SetD3DXFallbacks(true);
    NiD3DXEffectFile* accepted = NiD3DXEffectFactory::GetEffectFile(fxl.c_str());
    EXPECT_NE(accepted, nullptr);
    delete accepted; // files belong to the library that takes them; none does here
    EffectLibraryLog().clear();
    EXPECT_EQ(NiD3DXEffectFactory::GetEffectFile("no_such_folder\\missing.fx"), nullptr);
    EXPECT_TRUE(Logged("Invalid or no D3D Effect directory"));
    EXPECT_EQ(NiD3DXEffectFactory::GetEffectFile(EffectGamePath(m_dir, "a.txt").c_str()), nullptr);
    // A compile error is reported with the compiler's text and leaves no file behind.
    m_dir.Write("bad.fx", "technique T { pass P0 { VertexShader = compile vs_2_0 Nowhere(); } }");
    const std::string bad = EffectGamePath(m_dir, "bad.fx");
    EffectLibraryLog().clear();
    EXPECT_EQ(NiD3DXEffectFactory::GetEffectFile(bad.c_str()), nullptr);
    EXPECT_TRUE(Logged("Failed to compile D3D Effect"));
    EXPECT_EQ(NiD3DXEffectFactory::GetInstance(false)->FindEffectFile(bad.c_str()), nullptr);
}

TEST_F(EffectLibrary, IncludesAreReadBesideTheEffect)
{
    ASSERT_TRUE(Make());
    m_dir.Write("inc/tint.fxh", "float4 g_Included : ATTRIBUTE = {1, 0, 0, 1};\n");
    const char* source = "#include \"tint.fxh\"\n"
                         "float4 PMain() : COLOR { return g_Included; }\n"
                         "technique T { pass P0 { PixelShader = compile ps_2_0 PMain(); } }\n";
    NiD3DXEffectFile* file = Load("inc/uses.fx", source);
    ASSERT_NE(file, nullptr);
    EXPECT_NE(file->GetParameter("g_Included"), nullptr);

    // An include that is not there, or that would leave the data folder, fails the compile.
    m_dir.Write("outside.fxh", "float4 g_Outside : ATTRIBUTE = {1, 0, 0, 1};\n");
    struct Case
    {
        const char* pcName;
        const char* pcInclude;
        const char* pcReport;
    };
    const Case akCases[] = {
        {"a missing include", "missing.fxh", "could not be read"},
        {"a parent reference", "..\\outside.fxh", "refused: outside the data folder"},
        {"an absolute name", "/etc/outside.fxh", "refused: outside the data folder"},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        EffectLibraryLog().clear();
        const std::string text = std::string("#include \"") + k.pcInclude +
                                 "\"\nfloat4 PMain() : COLOR { return g_Outside; }\n"
                                 "technique T { pass P0 { PixelShader = compile ps_2_0 PMain(); } }\n";
        const std::string name = std::string("inc/") + k.pcName + ".fx";
        m_dir.Write(name, text);
        EXPECT_EQ(NiD3DXEffectFactory::GetEffectFile(EffectGamePath(m_dir, name).c_str()), nullptr);
        EXPECT_TRUE(Logged(k.pcReport));
    }
}

TEST_F(EffectLibrary, DeviceLossIsHandledOncePerReset)
{
    ASSERT_TRUE(Make());
    ASSERT_NE(Load(), nullptr);
    NiD3DXEffectShader* a = Shader("Glow", 0);
    NiD3DXEffectShader* b = Shader("Skin", 0);
    ASSERT_TRUE(a && b);
    ClearLog();
    a->HandleDeviceLost();
    b->HandleDeviceLost();
    a->HandleDeviceReset();
    b->HandleDeviceReset();
    // The effect framework frees and remakes its default-pool objects once; nothing is sent
    // to the device twice. The stamps stop the second shader.
    const std::vector<std::string> log = Log();
    EXPECT_LE(log.size(), 2u);
}

// An effect made from memory (a packaged one) has no file to be read again: after its effect
// is released it is compiled again from the bytes it was made from.
TEST_F(EffectLibrary, AnEffectMadeFromMemoryIsRebuiltFromItsBytes)
{
    ASSERT_TRUE(Make());
    NiD3DXEffectFactory::GetInstance(true);
    NiD3DXEffectFactory::SetRenderer(renderer);
    const std::string source = kLibraryEffect;
    NiD3DXEffectFile* file =
        NiD3DXEffectFactory::GetEffectFromMemory("Packed.fx", static_cast<unsigned int>(source.size()), source.data());
    ASSERT_NE(file, nullptr);
    m_spLibrary = new NiD3DXEffectShaderLibrary;
    m_spLibrary->SetRenderer(renderer);
    m_spLibrary->AddEffectFile(file);
    EXPECT_TRUE(file->HasSourceBytes());
    ASSERT_TRUE(file->IsReady());
    file->ReleaseEffect();
    EXPECT_FALSE(file->IsReady());
    EXPECT_TRUE(file->Recreate(renderer));
    EXPECT_TRUE(file->IsReady());
    EXPECT_NE(Shader("Glow", 0), nullptr);
}

TEST_F(EffectLibrary, AnEffectFromMemoryWithoutADeviceIsReported)
{
    NiD3DXEffectFactory::GetInstance(true);
    NiD3DXEffectFactory::SetRenderer(nullptr);
    const std::string source = kLibraryEffect;
    EXPECT_EQ(
        NiD3DXEffectFactory::GetEffectFromMemory("Packed.fx", static_cast<unsigned int>(source.size()), source.data()),
        nullptr);
    EXPECT_TRUE(Logged("No D3D device exists for creating D3D Effects"));
}

TEST_F(EffectLibrary, TheLibraryEntryScansTheFolders)
{
    // Not a Direct3D 9 renderer: success with no library.
    NiShaderLibrary* library = reinterpret_cast<NiShaderLibrary*>(1);
    EXPECT_FALSE(LoadD3DXEffectShaderLibrary(nullptr, 0, nullptr, false, nullptr));
    ASSERT_TRUE(Make());
    // Folders without an effect file: no library.
    const std::string root = EffectGamePath(m_dir, "");
    const char* folders[] = {root.c_str()};
    EXPECT_FALSE(LoadD3DXEffectShaderLibrary(renderer, 1, folders, true, &library));
    EXPECT_EQ(library, nullptr);
    // Extensions in any case; a folder named like an effect is no file; sub-folders only when
    // recursing.
    m_dir.Write("One.FX", kLibraryEffect);
    m_dir.Write("sub/two.fx", kLibraryEffect);
    m_dir.Write("trap.fx/three.txt", "not an effect");
    ASSERT_TRUE(LoadD3DXEffectShaderLibrary(renderer, 1, folders, false, &library));
    NiShaderLibraryPtr held = library;
    EXPECT_EQ(static_cast<NiD3DXEffectShaderLibrary*>(library)->GetEffectFileCount(), 1u);
    held = nullptr;
    NiD3DXEffectFactory::Shutdown();
    ASSERT_TRUE(LoadD3DXEffectShaderLibrary(renderer, 1, folders, true, &library));
    held = library;
    EXPECT_EQ(static_cast<NiD3DXEffectShaderLibrary*>(library)->GetEffectFileCount(), 2u);
    EXPECT_NE(library->GetShader(renderer, "Glow", 0), nullptr);
}

// The sample effect loads from its source folder (compiled on the device) and from beside the
// program, where datagen wrote it compiled (".fxo"); both offer the same shader.
TEST_F(EffectLibrary, TheSampleEffectLoadsAsSourceAndCompiled)
{
    ASSERT_TRUE(Make());
    for (std::string folder :
         {std::string(KESTRAVA_SOURCE_DIR) + "/data/shaders/", std::string(KESTRAVA_BINARY_DIR) + "/src/data/Shaders/"})
    {
        SCOPED_TRACE(folder);
        for (char& c : folder)
            if (c == '/')
                c = '\\';
        const char* folders[] = {folder.c_str()};
        NiShaderLibrary* library = nullptr;
        ASSERT_TRUE(LoadD3DXEffectShaderLibrary(renderer, 1, folders, false, &library));
        NiShaderLibraryPtr held = library;
        NiShader* glow = library->GetShader(renderer, "SampleGlow", 0);
        ASSERT_NE(glow, nullptr);
        EXPECT_TRUE(glow->Initialize());
        held = nullptr;
        NiD3DXEffectFactory::Shutdown();
    }
}

} // namespace
