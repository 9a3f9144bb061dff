// The NSF compiler below the shader block: packing definitions, implementations and their
// requirements, render states, passes, programs and constant maps, each as text compiled and, for the whole,
// written as a binary shader file and read back through the binary shader reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiShaderConstantMap.h"
#include "engine/shaders/nsb/NSBRenderStates.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsf/NSFShaderParser.h"
#include "support/TempDir.h"

namespace
{

// The error callback is a plain function, so the reports need a place it can reach without the
// fixture.
std::vector<std::string>& NSFPassReports()
{
    static std::vector<std::string> s_reports;
    return s_reports;
}

// Puts "r " before a recoverable report and "u " before the others, so that expected texts can
// check the flag together with the message.
unsigned int NSFPassRecordReport(const char* pcText, unsigned int, unsigned int uiRecoverable)
{
    NSFPassReports().push_back(std::string(uiRecoverable ? "r " : "u ") + pcText);
    return 0;
}

// Compiles small pieces of shader text and keeps what the compiler reported. The parsed shaders
// and the reports are shared state; Compile and Errors empty both first, so what a test reads
// belongs to its latest call.
class NSFImplementations : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(NiShaderFactory::GetInstance(), nullptr);
        NSFPassReports().clear();
        NiShaderFactory::SetErrorCallback(NSFPassRecordReport);
    }
    void TearDown() override
    {
        // The parsed shaders are global and would otherwise stay around for the next test.
        NSFClearParsedShaders();
        NiShaderFactory::SetErrorCallback(nullptr);
    }
    // Compiles one shader's body; the shader, or null when the text did not compile.
    static NSBShader* Compile(const std::string& body)
    {
        // Removes the shaders of the previous call, which makes index 0 below the one just
        // compiled. A pointer returned by an earlier Compile must not be used after this.
        NSFClearParsedShaders();
        NSFPassReports().clear();
        const std::string text = "NSFShader S {\n" + body + "\n}\n";
        // A result of 0 does not mean silence: recoverable problems are reported while the shader
        // still compiles, so tests that want no reports check the list separately.
        if (ParseText("test.nsf", text.data(), text.size()) != 0 || NSFParsedShaderList().empty())
            return nullptr;
        return NSFParsedShaderList()[0]->GetShader();
    }
    // The compiler's result for one shader's body: 0, or the number of counted errors.
    static int Errors(const std::string& body)
    {
        // The same steps as Compile, but the count is returned, for tests that expect the text to
        // be rejected. It discards the shaders of an earlier Compile too.
        NSFClearParsedShaders();
        NSFPassReports().clear();
        const std::string text = "NSFShader S {\n" + body + "\n}\n";
        return ParseText("test.nsf", text.data(), text.size());
    }
    // Looks for the part within single reports, so a text spread over two reports is not found.
    static bool Reported(const std::string& part)
    {
        for (const std::string& line : NSFPassReports())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    // All reports in one string, to be shown when a check fails.
    static std::string Joined()
    {
        std::string all;
        for (const std::string& line : NSFPassReports())
            all += line;
        return all;
    }
};

TEST_F(NSFImplementations, RequirementsTakeTheirValues)
{
    struct
    {
        const char* requirement;
        // A pointer to member lets one loop check a different field of the requirements in each
        // row.
        uint32_t NSBRequirements::*field;
        uint32_t expected;
    } const cases[] = {
        {"PSVersion = v2.0", &NSBRequirements::m_uiPSVersion, 0xFFFF0200u},
        {"VSVersion = v1.1", &NSBRequirements::m_uiVSVersion, 0xFFFE0101u},
        {"VSVersion = v3.0", &NSBRequirements::m_uiVSVersion, 0xFFFE0300u},
        {"Platform = DX9 | d3d10", &NSBRequirements::m_uiPlatformFlags, 0x22u},
        {"Platform = DX8", &NSBRequirements::m_uiPlatformFlags, 0u},
        {"Platform = xenon | PS3 | DX8 | DX9", &NSBRequirements::m_uiPlatformFlags, 0x1Au},
        {"BonesPerPartition = 20", &NSBRequirements::m_uiBonesPerPartition, 20u},
        {"BinormalTangentUVSource = 2", &NSBRequirements::m_uiBinormalTangentUVSource, 2u},
        {"BinormalTangentMethod = NBTMethod_NI", &NSBRequirements::m_uiBinormalTangentMethod, 0x1000u},
        {"BinormalTangentMethod = NBTMethod_ATI", &NSBRequirements::m_uiBinormalTangentMethod, 0x3000u},
        {"BinormalTangentMethod = NBTMethod_None", &NSBRequirements::m_uiBinormalTangentMethod, 0u},
        {"BinormalTangentMethod = NBTMethod_MAX", &NSBRequirements::m_uiBinormalTangentMethod, 0x1000u},
    };
    // Platforms combine as bits: DX9 is 2 and D3D10 adds 0x20, giving 0x22, while DX8 adds
    // nothing, so on its own it leaves 0. XENON and PS3 add 0x18 between them, which with DX9
    // makes 0x1A. The spellings d3d10 and xenon show that case does not matter.
    for (const auto& c : cases)
    {
        NSBShader* shader = Compile(std::string("Implementation I { Requirements { ") + c.requirement + " } }");
        ASSERT_NE(shader, nullptr) << c.requirement;
        // The false argument asks for an existing implementation without creating one, so null
        // would mean the compiler never made it.
        NSBImplementation* implementation = shader->GetImplementation("I", false, 0);
        ASSERT_NE(implementation, nullptr) << c.requirement;
        ASSERT_NE(implementation->PeekRequirements(), nullptr) << c.requirement;
        EXPECT_EQ(implementation->PeekRequirements()->*c.field, c.expected) << c.requirement;
        // NBTMethod_MAX still works and gives the same 0x1000 as NBTMethod_NI, but with a warning.
        // The comparison also makes sure that no other row triggers that warning.
        EXPECT_EQ(Reported("Deprecated value for BinormalTangentMethod Requirement"),
                  std::string(c.requirement).find("MAX") != std::string::npos)
            << c.requirement;
    }
}

TEST_F(NSFImplementations, RequirementFlagsAreNamedWithoutRegardToCase)
{
    // SoftwareVPFallback is the text's name for the field m_bSoftwareVPAcceptable. SomethingElse
    // is not a known requirement; it is passed over without a report, which the last check of this
    // test confirms.
    NSBShader* shader = Compile("Implementation I { Requirements {\n"
                                "  usesNiRenderState = true\n"
                                "  USESNILIGHTSTATE = true\n"
                                "  SoftwareVPRequired = true\n"
                                "  SoftwareVPFallback = true\n"
                                "  SomethingElse = true\n"
                                "} }");
    ASSERT_NE(shader, nullptr);
    const NSBRequirements* requirements = shader->GetImplementation("I", false, 0)->PeekRequirements();
    ASSERT_NE(requirements, nullptr);
    EXPECT_TRUE(requirements->m_bUsesNiRenderState);
    EXPECT_TRUE(requirements->m_bUsesNiLightState);
    EXPECT_TRUE(requirements->m_bSoftwareVPRequired);
    EXPECT_TRUE(requirements->m_bSoftwareVPAcceptable);
    EXPECT_TRUE(NSFPassReports().empty()) << Joined();
}

TEST_F(NSFImplementations, ImplementationsWidenTheShadersVersionRanges)
{
    NSBShader* shader =
        Compile("Implementation A { Requirements { VSVersion = v1.1 PSVersion = v1.4 Platform = DX9 } }\n"
                "Implementation B { Requirements { VSVersion = v3.0 PSVersion = v3.0 "
                "Platform = D3D10 } }");
    ASSERT_NE(shader, nullptr);
    // The lowest and highest versions are taken over both implementations: vertex 1.1 to 3.0 and
    // pixel 1.4 to 3.0. The platform flags are joined, 2 from A and 0x20 from B.
    EXPECT_EQ(shader->GetMinVertexShaderVersion(), 0xFFFE0101u);
    EXPECT_EQ(shader->GetMaxVertexShaderVersion(), 0xFFFE0300u);
    EXPECT_EQ(shader->GetMinPixelShaderVersion(), 0xFFFF0104u);
    EXPECT_EQ(shader->GetMaxPixelShaderVersion(), 0xFFFF0300u);
    EXPECT_EQ(shader->GetPlatformFlags(), 0x22u);

    // A third implementation that never names a vertex version lowers the minimum to 0.
    shader = Compile("Implementation A { Requirements { VSVersion = v1.1 } }\n"
                     "Implementation B { Requirements { VSVersion = v3.0 } }\n"
                     "Implementation C { Requirements { PSVersion = v2.0 } }");
    ASSERT_NE(shader, nullptr);
    // C has requirements but no vertex version, so it counts as 0, which is below 0xFFFE0101. The
    // maximum is unaffected.
    EXPECT_EQ(shader->GetMinVertexShaderVersion(), 0u);
    EXPECT_EQ(shader->GetMaxVertexShaderVersion(), 0xFFFE0300u);
    EXPECT_EQ(shader->GetImplementationCount(), 3u);
}

TEST_F(NSFImplementations, PackingDefinitionsAddTheirEntries)
{
    // Second leaves out different parts from line to line, so the defaults for type, tessellator
    // and usage all appear. First is there to set the stream that Second goes on with.
    NSBShader* shader = Compile("PackingDef First { PD_Stream 1 PDP_Position 0 PDT_Float3 }\n"
                                "PackingDef Second {\n"
                                "  PD_FixedFunction true\n"
                                "  PDP_Normal 3\n"
                                "  PDP_ExtraData 2 7 PDT_Float4\n"
                                "  PDP_TexCoord7 12 PDT_Float2 PDTess_Lookup PDU_TexCoord 3\n"
                                "  PDP_Binormal 14 PDTess_UV PDU_Binormal 1\n"
                                "  PDP_Color2 4 PDT_UByteColor\n"
                                "  PD_Stream 2 PDP_Tangent 13 PDT_Float16_4\n"
                                "}");
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(NSFPassReports().empty()) << Joined();
    NSBPackingDef* first = shader->GetPackingDef("First", false);
    NSBPackingDef* second = shader->GetPackingDef("Second", false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->GetFixedFunction());
    EXPECT_TRUE(second->GetFixedFunction());

    // Reading the rows: an entry without a PDT word has type 0x7FFFFFFF, and one without a PDU
    // word has usage 14 and index 0. PDP_ExtraData 2 7 puts its own number into the input with the
    // top bit set, 0x80000002, and uses 7 as the register. PDP_TexCoord7 12 with PDU_TexCoord 3
    // has register 12, usage 5 and usage index 3.
    struct
    {
        uint32_t stream, reg, input, type, tesselator, usage, usageIndex;
    } const expected[] = {
        // Without a stream of its own the second definition goes on with the first's stream.
        {1, 3, 3, 0x7FFFFFFF, 0, 14, 0},  {1, 7, 0x80000002, 3, 0, 14, 0}, {1, 12, 12, 1, 5, 5, 3},
        {1, 14, 14, 0x7FFFFFFF, 4, 7, 1}, {1, 4, 0, 4, 0, 14, 0},          {2, 13, 13, 26, 0, 14, 0},
    };
    // Checked with an assertion because the loop below indexes the entries by the expected count.
    ASSERT_EQ(second->GetEntryCount(), std::size(expected));
    for (unsigned int i = 0; i < std::size(expected); i++)
    {
        const NSBPackingDef::NSBPDEntry* entry = second->GetEntry(i);
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->m_uiStream, expected[i].stream) << i;
        EXPECT_EQ(entry->m_uiRegister, expected[i].reg) << i;
        EXPECT_EQ(entry->m_uiInput, expected[i].input) << i;
        EXPECT_EQ(entry->m_uiType, expected[i].type) << i;
        EXPECT_EQ(entry->m_uiTesselator, expected[i].tesselator) << i;
        EXPECT_EQ(entry->m_uiUsage, expected[i].usage) << i;
        EXPECT_EQ(entry->m_uiUsageIndex, expected[i].usageIndex) << i;
    }
}

TEST_F(NSFImplementations, PackingFailuresAreReportedAndTheFileStillCompiles)
{
    // Stream 16 is past what a declaration holds; the reference names a definition not yet seen.
    NSBShader* shader = Compile("PackingDef Wide { PD_Stream 16 PDP_Position 0 PDT_Float3 }\n"
                                "Implementation I { PackingDef Later PackingDef Wide }\n"
                                "PackingDef Later { PDP_Position 0 }");
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(Reported("r * PARSE ERROR: test.nsf\n    PackingDefinition failed AddPackingEntry\n    at line 2\n"))
        << Joined();
    EXPECT_TRUE(Reported("r * PARSE ERROR: test.nsf\n    PackingDefinition Later\n    at line 3\n    NOT FOUND!\n"))
        << Joined();
    // The definition itself exists; just the refused entry is absent.
    EXPECT_EQ(shader->GetPackingDef("Wide", false)->GetEntryCount(), 0u);
    // The reference to Later fails because that definition comes further down in the text. The
    // second reference is found and becomes the implementation's packing definition.
    EXPECT_STREQ(shader->GetImplementation("I", false, 0)->GetPackingDef(), "Wide");
}

TEST_F(NSFImplementations, PassesAreNumberedPerImplementationAndReopenedByName)
{
    NSBShader* shader = Compile("Implementation A { \"first\" \"one\" ClassName = \"SkinShader\" Pass { } "
                                "Pass named { } }\n"
                                "Implementation B { Pass { } }\n"
                                "Implementation A { Pass { } }");
    // A pass needs at least one component: the empty passes above are a syntax error.
    EXPECT_EQ(shader, nullptr);

    // The same layout with a program in each pass, which makes it valid. A is opened twice with B
    // in between, to show that the second block carries on with the first A.
    shader = Compile("Implementation A { \"first\" \"one\"\n"
                     "  ClassName = \"SkinShader\"\n"
                     "  Pass { VSProgram a.vsh }\n"
                     "  Pass named { VSProgram b.vsh }\n"
                     "}\n"
                     "Implementation B { Pass { VSProgram c.vsh } }\n"
                     "Implementation A { Pass { PSProgram d.psh } }");
    ASSERT_NE(shader, nullptr);
    // Three blocks but two implementations, since the second A is found by its name. B therefore
    // keeps index 1.
    EXPECT_EQ(shader->GetImplementationCount(), 2u);
    NSBImplementation* a = shader->GetImplementationByIndex(0);
    NSBImplementation* b = shader->GetImplementationByIndex(1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(a->GetName(), "A");
    EXPECT_STREQ(b->GetName(), "B");
    EXPECT_EQ(b->m_uiIndex, 1u);
    EXPECT_STREQ(a->GetClassName(), "SkinShader");
    // Reopening gives the description of the last block (none).
    EXPECT_EQ(a->GetDescription(), nullptr);
    // The reopened block counts its passes from 0 again, so its one pass falls on A's existing
    // first pass and adds a pixel program to it. The vertex program from the first block stays,
    // and no third pass appears.
    ASSERT_EQ(a->GetPassCount(), 2u);
    EXPECT_EQ(a->GetPass(0, false)->m_kVertexProgram.m_akFile[0], "a.vsh");
    EXPECT_EQ(a->GetPass(0, false)->m_kPixelProgram.m_akFile[0], "d.psh") << "the reopened block starts at pass 0";
    EXPECT_EQ(a->GetPass(1, false)->m_kVertexProgram.m_akFile[0], "b.vsh");
    EXPECT_EQ(a->GetPass(1, false)->GetName(), nullptr) << "a pass's name is not kept";
    EXPECT_EQ(b->GetPass(0, false)->m_kVertexProgram.m_akFile[0], "c.vsh");
}

TEST_F(NSFImplementations, RenderStatesGoToThePassOrTheImplementation)
{
    // The expected numbers are looked up by name, so the test does not depend on how the states
    // are numbered. The shader text writes the same names in mixed case.
    const uint32_t srcBlend = RenderStateNumberFromName("SRCBLEND");
    const uint32_t alphaRef = RenderStateNumberFromName("ALPHAREF");
    const uint32_t fogStart = RenderStateNumberFromName("FOGSTART");
    const uint32_t zEnable = RenderStateNumberFromName("ZENABLE");
    NSBShader* shader = Compile("Implementation I {\n"
                                "  RenderStates { ZEnable = true SAVE }\n"
                                "  Pass {\n"
                                "    RenderStates {\n"
                                "      SrcBlend = SrcAlpha\n"
                                "      AlphaRef = 0x80 SAVE\n"
                                "      FogStart = 0.5\n"
                                "      ZEnable = false\n"
                                "      NotAState = 1 SAVE\n"
                                "      LinePattern = 3\n"
                                "      SrcBlend = NotABlend\n"
                                "      AlphaRef = <Threshold>\n"
                                "      AlphaRef = 12\n"
                                "    }\n"
                                "  }\n"
                                "}");
    ASSERT_NE(shader, nullptr);
    NSBImplementation* implementation = shader->GetImplementation("I", false, 0);
    NSBStateGroup* outer = implementation->PeekRenderStateGroup();
    ASSERT_NE(outer, nullptr);
    // The implementation holds its own ZEnable alone; nothing from the pass has leaked into it.
    ASSERT_EQ(outer->GetStateCount(), 1u);
    EXPECT_EQ(outer->GetState(zEnable)->m_uiValue, 1u);
    EXPECT_TRUE(outer->GetState(zEnable)->IsSaved());

    NSBStateGroup* inner = implementation->GetPass(0, false)->PeekRenderStateGroup();
    ASSERT_NE(inner, nullptr);
    // The four states left of nine lines. NotAState, LinePattern and the reference to Threshold
    // give no entry, and the bad value NotABlend leaves SrcBlend with what SrcAlpha gave it.
    // FogStart is kept as the bits of the float 0.5, 0x3F000000.
    struct
    {
        uint32_t state, value;
        bool saved;
    } const expected[] = {
        {srcBlend, 4, false},
        // The later value of a state given twice is kept, with the later entry's save flag.
        {alphaRef, 12, false},
        {fogStart, 0x3F000000u, false},
        {zEnable, 0, false},
    };
    // The count rules out extra entries, which looking up the expected states one by one would not
    // notice.
    EXPECT_EQ(inner->GetStateCount(), std::size(expected));
    for (const auto& e : expected)
    {
        NSBStateGroup::NSBSGEntry* entry = inner->GetState(e.state);
        ASSERT_NE(entry, nullptr) << e.state;
        EXPECT_EQ(entry->m_uiValue, e.value) << e.state;
        EXPECT_EQ(entry->IsSaved(), e.saved) << e.state;
        EXPECT_FALSE(entry->UsesMapValue()) << e.state;
    }
    EXPECT_TRUE(Reported("r * PARSE ERROR: test.nsf\n    InvalidRenderState (NotAState)\n    at line 10\n"))
        << Joined();
    EXPECT_TRUE(Reported("r * PARSE WARNING: test.nsf\n    DeprecatedRenderState (LinePattern)\n    at line 11\n"))
        << Joined();
    EXPECT_TRUE(Reported("r * PARSE ERROR: test.nsf\n    Invalid RenderStateValue (NotABlend)\n    at line 12\n"))
        << Joined();
    // Comes from AlphaRef, first 0x80 with SAVE and then 12 without. The report gives the state's
    // number, not its name.
    EXPECT_TRUE(Reported("Overwriting State 0x0000000a")) << Joined();
    EXPECT_EQ(NSFPassReports().size(), 4u) << "an attribute reference gives no state and no report\n" << Joined();
}

TEST_F(NSFImplementations, ProgramsSetTheirNamesPerPlatform)
{
    // The first pass uses the short form, which is file, entry point and target in a row with the
    // later ones optional. The second uses blocks, each of which names the platforms it applies
    // to.
    NSBShader* shader = Compile("Implementation I {\n"
                                "  Pass {\n"
                                "    VSProgram skin.vsh main vs_2_0\n"
                                "    PSProgram \"glow.psh\" PixelMain\n"
                                "  }\n"
                                "  Pass {\n"
                                "    VSProgram { Platform = DX9 | D3D10 Program = dx.vsh EntryPoint = VMain }\n"
                                "    VSProgram { Platform = XENON Program = \"xbox.vsh\" ShaderTarget = vs_3_0 "
                                "SoftwareVP = true }\n"
                                "    PSProgram { Platform = PS3 Program = cell.psh }\n"
                                "    PSProgram { Platform = DX8 Program = none.psh ShaderTarget = ps_2_0 }\n"
                                "  }\n"
                                "}");
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(NSFPassReports().empty()) << Joined();
    NSBImplementation* implementation = shader->GetImplementation("I", false, 0);
    const NSBPass* shortForm = implementation->GetPass(0, false);
    // The short form names no platform, so its file goes into each platform's slot.
    for (const std::string& file : shortForm->m_kVertexProgram.m_akFile)
        EXPECT_EQ(file, "skin.vsh");
    EXPECT_EQ(shortForm->m_kVertexProgram.m_kEntryPoint, "main");
    EXPECT_EQ(shortForm->m_kVertexProgram.m_kTarget, "vs_2_0");
    for (const std::string& file : shortForm->m_kPixelProgram.m_akFile)
        EXPECT_EQ(file, "glow.psh");
    EXPECT_EQ(shortForm->m_kPixelProgram.m_kEntryPoint, "PixelMain");
    EXPECT_EQ(shortForm->m_kPixelProgram.m_kTarget, "");
    EXPECT_FALSE(shortForm->m_bSoftwareVP);

    // Several blocks build up one program. The entry point VMain comes from the first vertex block
    // and survives the second, which adds the XENON file and the target vs_3_0. PS3 is named by
    // neither and stays empty.
    const NSBPass* blockForm = implementation->GetPass(1, false);
    const NSBProgramNames& vertex = blockForm->m_kVertexProgram;
    EXPECT_EQ(vertex.m_akFile[NSBProgramNames::DX9], "dx.vsh");
    EXPECT_EQ(vertex.m_akFile[NSBProgramNames::XENON], "xbox.vsh");
    EXPECT_EQ(vertex.m_akFile[NSBProgramNames::PS3], "");
    EXPECT_EQ(vertex.m_akFile[NSBProgramNames::D3D10], "dx.vsh");
    EXPECT_EQ(vertex.m_kEntryPoint, "VMain");
    EXPECT_EQ(vertex.m_kTarget, "vs_3_0");
    // The flag is written inside a program block but is kept on the pass.
    EXPECT_TRUE(blockForm->m_bSoftwareVP);
    const NSBProgramNames& pixel = blockForm->m_kPixelProgram;
    EXPECT_EQ(pixel.m_akFile[NSBProgramNames::PS3], "cell.psh");
    EXPECT_EQ(pixel.m_akFile[NSBProgramNames::DX9], "") << "a mask of no platform sets no file";
    EXPECT_EQ(pixel.m_kTarget, "ps_2_0") << "targets are set whatever the mask";
}

TEST_F(NSFImplementations, UserDataGoesToThePassTheImplementationOrTheShader)
{
    // The same kind of block at three depths; each goes to the innermost shader, implementation or
    // pass around it.
    NSBShader* shader = Compile("UserDefinedData Top { a = 1 }\n"
                                "Implementation I {\n"
                                "  UserDefinedData Middle { b = 2 }\n"
                                "  Pass { UserDefinedData Inner { c = 3 } }\n"
                                "}");
    ASSERT_NE(shader, nullptr);
    NSBImplementation* implementation = shader->GetImplementation("I", false, 0);
    ASSERT_NE(shader->GetUserDefinedDataSet(), nullptr);
    ASSERT_NE(implementation->m_spUserDefinedDataSet, nullptr);
    const NSBPass* pass = implementation->GetPass(0, false);
    ASSERT_NE(pass->m_spUserDefinedDataSet, nullptr);
    // Just one block at the top shows that Middle and Inner were not also added to the shader.
    EXPECT_EQ(shader->GetUserDefinedDataSet()->GetBlockCount(), 1u);
    EXPECT_NE(shader->GetUserDefinedDataSet()->GetBlock("Top", false), nullptr);
    EXPECT_NE(implementation->m_spUserDefinedDataSet->GetBlock("Middle", false), nullptr);
    EXPECT_NE(pass->m_spUserDefinedDataSet->GetBlock("Inner", false), nullptr);
}

TEST_F(NSFImplementations, ImplementationsAndPassesReadBackFromTheWrittenFile)
{
    TempDir dir;
    // Source file and shader have names that differ in case, drawn and Drawn; the binary file read
    // below is named after the shader.
    dir.Write("drawn.nsf", "NSFShader Drawn\n"
                           "{\n"
                           "  PackingDef Skinned { PDP_Position 0 PDT_Float3 PDP_TexCoord0 7 PDT_Float2 }\n"
                           "  Implementation Shaded\n"
                           "  {\n"
                           "    \"two passes\"\n"
                           "    ClassName = SkinShader\n"
                           "    PackingDef Skinned\n"
                           "    Requirements { VSVersion = v2.0 PSVersion = v2.0 Platform = DX9 "
                           "UsesNiRenderState = true }\n"
                           "    RenderStates { CullMode = CW }\n"
                           "    Pass { VSProgram skin.vsh main vs_2_0 PSProgram tint.psh main ps_2_0 }\n"
                           "    Pass { RenderStates { AlphaBlendEnable = true SAVE } PSProgram glow.psh }\n"
                           "  }\n"
                           "}\n");
    ASSERT_EQ(RunParser((dir.Path().string() + "/").c_str(), false), 1u) << Joined();
    // Reads into a new shader, so everything checked from here on comes from the file and not from
    // what the parser still holds in memory.
    NSBShaderPtr read = new NSBShader;
    ASSERT_TRUE(read->Load((dir.Path() / "Drawn.NSB").string().c_str()));
    ASSERT_EQ(read->GetImplementationCount(), 1u);
    // The shader's own version range and platform flags come back too, not just the requirements
    // of its implementation.
    EXPECT_EQ(read->GetMinVertexShaderVersion(), 0xFFFE0200u);
    EXPECT_EQ(read->GetPlatformFlags(), 2u);
    ASSERT_NE(read->GetPackingDef("Skinned", false), nullptr);
    EXPECT_EQ(read->GetPackingDef("Skinned", false)->GetEntryCount(), 2u);

    NSBImplementation* implementation = read->GetImplementationByIndex(0);
    ASSERT_NE(implementation, nullptr);
    EXPECT_STREQ(implementation->GetName(), "Shaded");
    EXPECT_STREQ(implementation->GetDescription(), "two passes");
    EXPECT_STREQ(implementation->GetClassName(), "SkinShader");
    EXPECT_STREQ(implementation->GetPackingDef(), "Skinned");
    ASSERT_NE(implementation->PeekRequirements(), nullptr);
    EXPECT_EQ(implementation->PeekRequirements()->m_uiPSVersion, 0xFFFF0200u);
    EXPECT_TRUE(implementation->PeekRequirements()->m_bUsesNiRenderState);
    ASSERT_NE(implementation->PeekRenderStateGroup(), nullptr);
    EXPECT_EQ(implementation->PeekRenderStateGroup()->GetStateCount(), 1u);

    ASSERT_EQ(implementation->GetPassCount(), 2u);
    const NSBPass* first = implementation->GetPass(0, false);
    // The short form filled all platform slots when it was compiled, and this one shows that they
    // are written out for platforms other than DX9 as well.
    EXPECT_EQ(first->m_kVertexProgram.m_akFile[NSBProgramNames::D3D10], "skin.vsh");
    EXPECT_EQ(first->m_kVertexProgram.m_kTarget, "vs_2_0");
    EXPECT_EQ(first->m_kPixelProgram.m_kTarget, "ps_2_0");
    const NSBPass* second = implementation->GetPass(1, false);
    ASSERT_NE(second->PeekRenderStateGroup(), nullptr);
    NSBStateGroup::NSBSGEntry* blend =
        second->PeekRenderStateGroup()->GetState(RenderStateNumberFromName("ALPHABLENDENABLE"));
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(blend->m_uiValue, 1u);
    // The SAVE mark has to survive the file along with the value.
    EXPECT_TRUE(blend->IsSaved());
    EXPECT_EQ(second->m_kPixelProgram.m_akFile[NSBProgramNames::DX9], "glow.psh");
}

// The attributes, objects and global of the constant-map cases.
const char* const kNSFMapTables = "Attributes {\n"
                                  "  Attrib_Float gloss Artist 0.5\n"
                                  "  Attrib_Point3 offset Hidden 1.0, 2.0, 3.0\n"
                                  "  Attrib_Bool lit Hidden True\n"
                                  "  Attrib_Texture base Artist 0\n"
                                  "}\n"
                                  "Global_Attributes { Attrib_Point4 wind Hidden 1.0, 0.0, 0.0, 0.0 }\n"
                                  "Objects { Effect_PointLight 3 Lamp Effect_EnvironmentMap 1 Sky }\n";

TEST_F(NSFImplementations, ConstantMapEntriesTakeTheirKeysFlagsAndRegisters)
{
    // One entry or more of each kind the map accepts. Order matters: operators refer to entries by
    // position, so offset has to stand before the operator that uses it.
    NSBShader* shader =
        Compile(std::string(kNSFMapTables) + "Implementation I {\n"
                                             "  Pass {\n"
                                             "    VS_ConstantMap {\n"
                                             "      CM_Defined WorldViewProj 0 0\n"
                                             "      CM_Defined BoneMatrix3 20 0 30\n"
                                             "      CM_Defined Time timeVar 5\n"
                                             "      CM_Object Lamp Diffuse 4\n"
                                             "      CM_Object Sky WorldProjectionMatrix skyMatrix\n"
                                             "      CM_Attribute gloss 5 1 2\n"
                                             "      CM_Global wind 6 1\n"
                                             "      CM_Constant half 7 1 0.5, 0.25, 0.125, 1.0\n"
                                             "      CM_Operator windWVP 8 1 WorldViewProj * wind\n"
                                             "      CM_Attribute offset 10 1 0\n"
                                             "      CM_Operator scaled 9 1 offset * gloss INVERSE TRANSPOSE\n"
                                             "    }\n"
                                             "  }\n"
                                             "}");
    ASSERT_NE(shader, nullptr) << Joined();
    EXPECT_TRUE(NSFPassReports().empty()) << Joined();
    NSBImplementation* implementation = shader->GetImplementation("I", false, 0);
    NSBConstantMap* map = implementation->GetPass(0, false)->PeekVertexConstantMap(0);
    ASSERT_NE(map, nullptr);

    // The register of an entry that gives a variable name where the number would stand, as
    // timeVar, skyMatrix do.
    const uint32_t none = 0xFFFFFFFFu;
    // The top digit of the flags tells the kind of entry: 1 constant, 2 defined, 3 attribute, 4
    // global, 5 operator, 6 object. For attributes, globals and operators the low digit is the
    // value type: 4 float, 6 point3, 7 point4. BoneMatrix3 20 0 30 starts at register 20 with bone
    // 0 and 30 bones, so extra is 30 << 16 = 0x1E0000 and the count is 30 * 3 = 90. Object entries
    // join mapping and object name with @@ and keep the object's number, 3 for Lamp, in extra.
    struct
    {
        const char* key;
        uint32_t flags, extra, reg, count;
        const char* variable;
    } const expected[] = {
        {"WorldViewProj", 0x20000000, 0, 0, 0, nullptr},
        {"BoneMatrix3", 0x20000000, 0x1E0000, 20, 90, nullptr},
        {"Time", 0x20000000, 5, none, 0, "timeVar"},
        {"Diffuse@@Lamp", 0x60000200, 3, 4, 0, nullptr},
        {"WorldProjectionMatrix@@Sky", 0x60000800, 1, none, 0, "skyMatrix"},
        {"gloss", 0x30000004, 2, 5, 1, nullptr},
        {"wind", 0x40000007, 0, 6, 1, nullptr},
        {"half", 0x10000004, 0, 7, 1, nullptr},
        // A 4x4 matrix times a point4: a point4 entry, operands by position.
        {"windWVP", 0x50000007, 0 | (6 << 12) | 0x10000000, 8, 1, nullptr},
        {"offset", 0x30000006, 0, 10, 1, nullptr},
        // A point3 times a float: a point3, inverted and transposed.
        {"scaled", 0x50000006, 9 | (5 << 12) | 0x10000000 | 0x1000000 | 0x2000000, 9, 1, nullptr},
    };
    // The position also matters for the operators' extra value: the first operand's position sits
    // in the low 12 bits and the second's is shifted up by 12. In scaled, offset is at 9 and gloss
    // at 5. The bit 0x10000000 goes with the multiplication, and the two bits below it with
    // INVERSE and TRANSPOSE.
    ASSERT_EQ(map->GetEntryCount(), std::size(expected));
    for (unsigned int i = 0; i < std::size(expected); i++)
    {
        const auto& e = expected[i];
        const NSBConstantMap::NSBCM_Entry* entry = map->GetEntryAt(i);
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_STREQ(entry->GetKey(), e.key) << i;
        EXPECT_EQ(entry->GetFlags(), e.flags) << e.key;
        EXPECT_EQ(entry->GetExtra(), e.extra) << e.key;
        EXPECT_EQ(entry->GetShaderRegister(), e.reg) << e.key;
        EXPECT_EQ(entry->GetRegisterCount(), e.count) << e.key;
        if (e.variable)
        {
            EXPECT_STREQ(entry->GetVariableName(), e.variable) << e.key;
        }
    }
    // An attribute entry carries the attribute's default value as its data: one float for gloss,
    // and 16 bytes for the point4 wind.
    ASSERT_EQ(map->GetEntryByKey("gloss")->GetDataSize(), 4u);
    EXPECT_EQ(*static_cast<const float*>(map->GetEntryByKey("gloss")->GetDataSource()), 0.5f);
    ASSERT_EQ(map->GetEntryByKey("half")->GetDataSize(), 16u);
    EXPECT_EQ(static_cast<const float*>(map->GetEntryByKey("half")->GetDataSource())[2], 0.125f);
    EXPECT_EQ(map->GetEntryByKey("wind")->GetDataSize(), 16u);

    // The text has no Requirements block. BoneMatrix3 alone creates the requirements, with 3
    // registers for each bone.
    const NSBRequirements* requirements = implementation->PeekRequirements();
    ASSERT_NE(requirements, nullptr) << "bone matrices set the requirements";
    EXPECT_EQ(requirements->m_uiBoneMatrixRegisters, 3u);
    EXPECT_EQ(requirements->m_uiBoneCalcMethod, 1u);
}

TEST_F(NSFImplementations, ConstantMapsAreNumberedPerPassAndPerImplementation)
{
    NSBShader* shader = Compile("Implementation I {\n"
                                "  VS_ConstantMap { CM_Defined Time 0 0 }\n"
                                "  PS_ConstantMap { CM_Defined Time 0 0 }\n"
                                "  PS_ConstantMap { CM_Defined Time 1 0 }\n"
                                "  Pass {\n"
                                "    PS_ConstantMap { CM_Defined Time 2 0 }\n"
                                "    PS_ConstantMap { CM_Defined Time 3 0 }\n"
                                "    VS_ConstantMap { CM_Defined SkinBoneMatrix4 bones 2 8 }\n"
                                "    { Platform = XENON } \n"
                                "  }\n"
                                "  Pass { VS_ConstantMap { { Platform = DX9 | D3D10 CM_Defined Time 4 0 } } }\n"
                                "}");
    // A platform block stands only inside a map.
    EXPECT_EQ(shader, nullptr);

    // Each map holds Time at a different register, so the register tells which map a check has
    // reached.
    shader = Compile("Implementation I {\n"
                     "  VS_ConstantMap { CM_Defined Time 0 0 }\n"
                     "  PS_ConstantMap { CM_Defined Time 0 0 }\n"
                     "  PS_ConstantMap { CM_Defined Time 1 0 }\n"
                     "  Pass {\n"
                     "    PS_ConstantMap { CM_Defined Time 2 0 }\n"
                     "    PS_ConstantMap { CM_Defined Time 3 0 }\n"
                     "    VS_ConstantMap { CM_Defined SkinBoneMatrix4 bones 2 8 }\n"
                     "  }\n"
                     "  Pass { VS_ConstantMap { { Platform = DX9 | D3D10 CM_Defined Time 4 0 } } }\n"
                     "}");
    ASSERT_NE(shader, nullptr) << Joined();
    NSBImplementation* implementation = shader->GetImplementation("I", false, 0);
    // Maps are numbered separately for each program kind and each owner. The implementation's
    // second pixel map is its number 1, and the pass starts again at 0 with its own two.
    ASSERT_NE(implementation->PeekPixelConstantMap(1), nullptr);
    EXPECT_EQ(implementation->PeekPixelConstantMap(1)->GetEntryAt(0)->GetShaderRegister(), 1u);
    NSBPass* first = implementation->GetPass(0, false);
    ASSERT_NE(first->PeekPixelConstantMap(1), nullptr);
    EXPECT_EQ(first->PeekPixelConstantMap(0)->GetEntryAt(0)->GetShaderRegister(), 2u);
    EXPECT_EQ(first->PeekPixelConstantMap(1)->GetEntryAt(0)->GetShaderRegister(), 3u);
    const NSBConstantMap::NSBCM_Entry* bones = first->PeekVertexConstantMap(0)->GetEntryAt(0);
    // The name bones stands in place of a register. The numbers 2 and 8 are the first bone and the
    // bone count: extra is (8 << 16) + 2 = 0x80002, and 8 bones of 4 registers make 32.
    EXPECT_EQ(bones->GetShaderRegister(), 0xFFFFFFFFu);
    EXPECT_EQ(bones->GetRegisterCount(), 32u);
    EXPECT_EQ(bones->GetExtra(), 0x80002u);
    // SkinBoneMatrix4 sets 4 registers for each bone and calculation method 0, where BoneMatrix3
    // gives 3 and 1.
    EXPECT_EQ(implementation->PeekRequirements()->m_uiBoneMatrixRegisters, 4u);
    EXPECT_EQ(implementation->PeekRequirements()->m_uiBoneCalcMethod, 0u);

    // The platform block's entry goes to the named platforms' lists only.
    NSBConstantMap* platformMap = implementation->GetPass(1, false)->PeekVertexConstantMap(0);
    ASSERT_NE(platformMap, nullptr);
    // The common list stays empty, so the entry has to be looked up through the platform it was
    // given for.
    EXPECT_EQ(platformMap->GetEntryCount(), 0u);
    EXPECT_NE(platformMap->GetPlatformEntryByKey(NSBConstantMap::PLATFORM_DX9, "Time"), nullptr);
    EXPECT_NE(platformMap->GetPlatformEntryByKey(NSBConstantMap::PLATFORM_D3D10, "Time"), nullptr);
    EXPECT_EQ(platformMap->GetPlatformEntryByKey(NSBConstantMap::PLATFORM_XENON, "Time"), nullptr);
}

TEST_F(NSFImplementations, ObjectEntryFailuresAreReportedAndTheFileStillCompiles)
{
    NSBShader* shader = Compile(std::string(kNSFMapTables) + "Implementation I { Pass { VS_ConstantMap {\n"
                                                             "  CM_Object Nobody Diffuse 0\n"
                                                             "  CM_Object Lamp WorldProjectionMatrix 1\n"
                                                             "  CM_Object Lamp NoSuchMapping lampVar\n"
                                                             "  CM_Object Lamp Ambient 2\n"
                                                             "} } }");
    ASSERT_NE(shader, nullptr) << Joined();
    // Marked "u", not recoverable, and yet the compiler goes on and returns a shader; the flag
    // alone does not stop it.
    EXPECT_TRUE(Reported("u * PARSE ERROR: test.nsf\n    GetObjectByName at line 11\n    Local name = Nobody\n"))
        << Joined();
    // The mapping itself exists, for an environment map such as Sky, but Lamp is a point light.
    // The next report is for a mapping name that no object type has.
    EXPECT_TRUE(Reported("IsObjectMappingValidForType at line 12\n    Object name = Lamp\n"
                         "    Object mapping = WorldProjectionMatrix\n"))
        << Joined();
    EXPECT_TRUE(Reported("IsObjectMappingValidForType at line 13\n    Local name = Lamp\n"
                         "    Object mapping = NoSuchMapping\n"))
        << Joined();
    // A failed entry leaves no gap: the good one, last in the text, is at index 0.
    NSBConstantMap* map = shader->GetImplementation("I", false, 0)->GetPass(0, false)->PeekVertexConstantMap(0);
    ASSERT_EQ(map->GetEntryCount(), 1u);
    EXPECT_STREQ(map->GetEntryAt(0)->GetKey(), "Ambient@@Lamp");
}

TEST_F(NSFImplementations, ConstantMapFailuresAreCountedErrors)
{
    // Most rows spoil one thing. base is a texture and gloss is not a global, so neither can be
    // added as written. An operand inside a platform block is not found from outside it, and an
    // operator's result cannot be an operand itself. A bool has no arithmetic, and a point3 plus a
    // float has no result, although their product does. That last case is listed twice because it
    // gives two reports, one from the operator and one from the entry that needed it.
    struct
    {
        const char* entries;
        const char* message;
    } const cases[] = {
        {"CM_Attribute missing 0 1 0", "(Syntax Error: AddAttributeToConstantMap!)"},
        {"CM_Attribute base 0 1 0", "(Syntax Error: AddAttributeToConstantMap!)"},
        {"CM_Global gloss 0 1", "(Syntax Error: AddAttributeToConstantMap!)"},
        {"CM_Attribute gloss 0 1 0 CM_Operator x 1 1 gloss * missing", "(CM_Operator operand not found\n)"},
        {"{ Platform = DX9 CM_Attribute gloss 0 1 0 } CM_Attribute offset 1 1 0 CM_Operator x 2 1 offset * gloss",
         "(CM_Operator operand not found\n)"},
        {"CM_Attribute gloss 0 1 0 CM_Operator x 1 1 gloss * gloss CM_Operator y 2 1 x * gloss",
         "(CM_Operator operand INVALID TYPE\n)"},
        {"CM_Attribute lit 0 1 0 CM_Attribute gloss 1 1 0 CM_Operator x 2 1 lit + gloss", "(Invalid Operator Type)"},
        {"CM_Attribute offset 0 1 0 CM_Attribute gloss 1 1 0 CM_Operator x 2 1 offset + gloss",
         "(Invalid Operator - Result was invalid)"},
        {"CM_Attribute offset 0 1 0 CM_Attribute gloss 1 1 0 CM_Operator x 2 1 offset + gloss",
         "(Syntax Error: SetupOperatorEntry!)"},
        {"{ Platform = DX9 { Platform = PS3 CM_Defined Time 0 0 } }",
         "(Syntax Error: Embedded ConstantMap Platform-block)"},
    };
    for (const auto& c : cases)
    {
        // Just that errors were counted is checked here; the message below tells whether it was
        // the intended one.
        EXPECT_GT(
            Errors(std::string(kNSFMapTables) + "Implementation I { Pass { VS_ConstantMap { " + c.entries + " } } }"),
            0)
            << c.entries;
        EXPECT_TRUE(Reported(c.message)) << c.entries << "\n" << Joined();
    }
}

TEST_F(NSFImplementations, DefinedOperandsAreReadAsTheirProgramKindReadsThem)
{
    // In a pixel map an engine value counts as a point4; in a vertex map it has its own type.
    const std::string pixel = std::string(kNSFMapTables) +
                              "Implementation I { Pass { PS_ConstantMap { CM_Defined WorldViewProj 0 0 "
                              "CM_Global wind 4 1 CM_Operator x 5 1 WorldViewProj + wind } } }";
    NSBShader* shader = Compile(pixel);
    ASSERT_NE(shader, nullptr) << Joined();
    // The low digit 7 is the type of the result, a point4: both operands were taken as point4, so
    // the addition is valid.
    EXPECT_EQ(shader->GetImplementation("I", false, 0)
                  ->GetPass(0, false)
                  ->PeekPixelConstantMap(0)
                  ->GetEntryByKey("x")
                  ->GetFlags(),
              0x50000007u);
    // Type 9 is what the vertex map uses for the same name, and it differs from the point4 the
    // pixel map assumed.
    ASSERT_EQ(NiShaderConstantMap::GetPredefinedMappingType("WorldViewProj"), 9u);
    std::string vertex = pixel;
    // 14 is the length of "PS_ConstantMap". The rest of the text is unchanged, so the program kind
    // is the one thing that can make the result differ.
    vertex.replace(vertex.find("PS_ConstantMap"), 14, "VS_ConstantMap");
    EXPECT_GT(Errors(vertex), 0) << "a 4x4 matrix plus a point4 has no result";
}

TEST_F(NSFImplementations, ConstantMapsReadBackFromTheWrittenFile)
{
    TempDir dir;
    // Covers a map on the implementation and one on a pass, a value taken from an attribute, a
    // constant written in place and an entry inside a platform block.
    dir.Write("mapped.nsf", "NSFShader Mapped\n{\n" + std::string(kNSFMapTables) +
                                "  Implementation I\n"
                                "  {\n"
                                "    VS_ConstantMap { CM_Defined WorldViewProj 0 0 CM_Attribute gloss 4 1 0 }\n"
                                "    Pass { PS_ConstantMap { CM_Constant tint 0 1 1.0, 0.5, 0.25, 1.0 "
                                "{ Platform = D3D10 CM_Object Lamp Diffuse lampDiffuse } } }\n"
                                "  }\n"
                                "}\n");
    ASSERT_EQ(RunParser((dir.Path().string() + "/").c_str(), false), 1u) << Joined();
    NSBShaderPtr read = new NSBShader;
    ASSERT_TRUE(read->Load((dir.Path() / "Mapped.NSB").string().c_str()));
    NSBImplementation* implementation = read->GetImplementationByIndex(0);
    ASSERT_NE(implementation, nullptr);
    NSBConstantMap* vertex = implementation->PeekVertexConstantMap(0);
    ASSERT_NE(vertex, nullptr);
    ASSERT_EQ(vertex->GetEntryCount(), 2u);
    EXPECT_STREQ(vertex->GetEntryAt(1)->GetKey(), "gloss");
    // The attribute's default travels in the file with the entry, so the value is there after
    // reading.
    EXPECT_EQ(*static_cast<const float*>(vertex->GetEntryAt(1)->GetDataSource()), 0.5f);
    NSBConstantMap* pixel = implementation->GetPass(0, false)->PeekPixelConstantMap(0);
    ASSERT_NE(pixel, nullptr);
    ASSERT_NE(pixel->GetEntryByKey("tint"), nullptr);
    // The second component is checked because 0.5 occurs once among the four values, so a shifted
    // read would not match.
    EXPECT_EQ(static_cast<const float*>(pixel->GetEntryByKey("tint")->GetDataSource())[1], 0.5f);
    // The platform block is kept apart in the file too: the entry is found in the D3D10 list,
    // under the same joined key as in a common list, with its variable name.
    const NSBConstantMap::NSBCM_Entry* lamp =
        pixel->GetPlatformEntryByKey(NSBConstantMap::PLATFORM_D3D10, "Diffuse@@Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_STREQ(lamp->GetVariableName(), "lampDiffuse");
}

} // namespace
