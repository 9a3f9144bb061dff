// The NSF compiler's texture stages, samplers and textures: stage-state values, texture sources
// and transforms, sampler states with map values, texture bindings, and all of it written as a
// binary shader file and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsf/NSFShaderParser.h"
#include "support/TempDir.h"

namespace
{

// Reports pile up in a function-local static because the error callback is a plain function with
// no fixture pointer to write through. The list outlives a test, so SetUp and CompilePass both
// empty it.
std::vector<std::string>& NSFStageReports()
{
    static std::vector<std::string> s_reports;
    return s_reports;
}

// Puts "r " before a recoverable report and "u " before an unrecoverable one, so an expected
// string that starts with the prefix checks the severity along with the text.
unsigned int NSFStageRecordReport(const char* pcText, unsigned int, unsigned int uiRecoverable)
{
    NSFStageReports().push_back(std::string(uiRecoverable ? "r " : "u ") + pcText);
    return 0;
}

// The attributes and objects the sources refer to.
const char* const kNSFStageTables = "Attributes { Attrib_Texture detail Artist 3 Attrib_Float gloss Artist 0.5 }\n"
                                    "Objects { Effect_EnvironmentMap 2 Sky Effect_PointLight 1 Lamp }\n";

// Each test compiles small sources through CompilePass or RunParser and then inspects the
// resulting pass and the reports gathered on the way. The parsed-shader list, the report list and
// the error callback are all global, so the fixture resets them around every test.
class NSFStages : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so nothing is compiled
        // without a factory.
        ASSERT_NE(NiShaderFactory::GetInstance(), nullptr);
        NSFStageReports().clear();
        NiShaderFactory::SetErrorCallback(NSFStageRecordReport);
    }
    void TearDown() override
    {
        // The parser's list is global and would otherwise carry this test's shader into the next
        // one.
        NSFClearParsedShaders();
        NiShaderFactory::SetErrorCallback(nullptr);
    }
    // The first pass of a shader whose one pass holds the text; null when it did not compile.
    static NSBPass* CompilePass(const std::string& passBody)
    {
        // The pass handed back is reached through this list, so finish with one pass before
        // compiling the next. Clearing also guarantees that entry 0 below is the shader just
        // parsed.
        NSFClearParsedShaders();
        NSFStageReports().clear();
        const std::string text =
            std::string("NSFShader S {\n") + kNSFStageTables + "Implementation I { Pass {\n" + passBody + "\n} }\n}\n";
        // The function returns a value, so it can't use the ASSERT macros. It signals failure with
        // null and leaves the caller to assert. A report on its own does not give null: several
        // cases expect an error report and still get a pass.
        if (ParseText("test.nsf", text.data(), text.size()) != 0 || NSFParsedShaderList().empty())
            return nullptr;
        NSBImplementation* implementation = NSFParsedShaderList()[0]->GetShader()->GetImplementation("I", false, 0);
        return implementation ? implementation->GetPass(0, false) : nullptr;
    }
    // Looks for the part inside a single report, so a case may give just the tail of a message.
    // Text that spans two reports is not found.
    static bool Reported(const std::string& part)
    {
        for (const std::string& line : NSFStageReports())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    // Used for failure messages: it shows what the compiler said when an expectation does not
    // hold.
    static std::string Joined()
    {
        std::string all;
        for (const std::string& line : NSFStageReports())
            all += line;
        return all;
    }
};

TEST_F(NSFStages, StageEntriesGiveTheirStateValues)
{
    // Modifiers are combined with the base value as bits: TA_Complement adds 0x80000000 and
    // TA_AlphaReplicate adds 0x40000000, in either order. TA_TFactor is 6, so with both it becomes
    // 0xC0000006. Float states hold the IEEE bit pattern, so 0.5 is 0x3F000000. For the transform
    // flags, a count of 3 with the projected bit 0x100 gives 0x103.
    struct
    {
        const char* entry;
        uint32_t state, value;
    } const cases[] = {
        {"TSS_ColorOp = TOP_Modulate2x", 0, 4},
        {"TSS_AlphaOp = TOP_Lerp", 4, 25},
        {"TSS_ColorArg1 = TA_Texture TA_Complement", 2, 0x80000005u},
        {"TSS_ColorArg0 = TA_Current TA_AlphaReplicate TA_Complement", 1, 0xC0000000u},
        {"TSS_AlphaArg2 = TA_TFactor TA_Complement TA_AlphaReplicate", 7, 0xC0000006u},
        {"TSS_ResultArg = TA_Temp TA_AlphaReplicate", 8, 0x40000004u},
        {"TSS_BumpEnvMat01 = 0.5", 10, 0x3F000000u},
        {"TSS_BumpEnvLOffset = -1.0", 14, 0xBF800000u},
        {"TSS_TexCoordIndex = TCI_CameraSpaceReflect 1", 15, 0x30000001u},
        {"TSS_TexCoordIndex = 2", 15, 2},
        {"TSS_TextureTransformFlags = TTFF_Count3 TTFF_Projected", 16, 0x103},
        {"TSS_TexTransFlags = TTFF_Projected", 16, 0x100},
        {"TSS_TextureTransformFlags = TTFF_Disable", 16, 0},
    };
    for (const auto& c : cases)
    {
        NSBPass* pass = CompilePass(std::string("Stage 0 { ") + c.entry + " }");
        ASSERT_NE(pass, nullptr) << c.entry;
        NSBTextureStage* stage = pass->GetStage(0, false);
        ASSERT_NE(stage, nullptr) << c.entry;
        ASSERT_NE(stage->PeekTextureStageGroup(), nullptr) << c.entry;
        // A count of one shows that the entry set its own state and no neighbouring one.
        ASSERT_EQ(stage->PeekTextureStageGroup()->GetStateCount(), 1u) << c.entry;
        NSBStateGroup::NSBSGEntry* entry = stage->PeekTextureStageGroup()->GetState(c.state);
        ASSERT_NE(entry, nullptr) << c.entry;
        EXPECT_EQ(entry->m_uiValue, c.value) << c.entry;
        EXPECT_FALSE(entry->UsesMapValue()) << c.entry;
        // State 16 turns the stage's transform on whatever its value is: the TTFF_Disable case has
        // value 0 and still expects true.
        EXPECT_EQ(stage->m_bUseTextureTransform, c.state == 16) << c.entry;
        EXPECT_TRUE(NSFStageReports().empty()) << c.entry << "\n" << Joined();
    }
}

TEST_F(NSFStages, StageEntriesWithoutAStateSetNothing)
{
    // Five entries leave two states. The deprecated constant and the bump matrix taken from an
    // attribute add nothing to the group, and the two TSS_ColorOp lines share one entry.
    NSBPass* pass = CompilePass("Stage 1 named {\n"
                                "  TSS_Constant = 0xFF00FF00\n"
                                "  TSS_BumpEnvMat00 = <gloss> SAVE\n"
                                "  TSS_TexCoordIndex = UseMapIndex SAVE\n"
                                "  TSS_ColorOp = TOP_Add\n"
                                "  TSS_ColorOp = TOP_Subtract SAVE\n"
                                "}");
    ASSERT_NE(pass, nullptr) << Joined();
    EXPECT_TRUE(
        Reported("r * PARSE WARNING: test.nsf\n    DeprecatedTextureStageState (TSS_CONSTANT)\n    at line 6\n"))
        << Joined();
    EXPECT_EQ(pass->GetStageArraySize(), 2u);
    NSBTextureStage* stage = pass->GetStage(1, false);
    EXPECT_EQ(stage->GetName(), nullptr) << "a stage's name is not kept";
    NSBStateGroup* group = stage->PeekTextureStageGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetStateCount(), 2u);
    // With "USEMAPINDEX" the value is the coordinate flag alone and the stage takes its index
    // from the map.
    EXPECT_EQ(group->GetState(15)->m_uiValue, 0u);
    EXPECT_TRUE(group->GetState(15)->IsSaved());
    EXPECT_EQ(stage->m_uiTextureFlags, 0x10000000u);
    // The same state twice keeps the second value and its save flag.
    EXPECT_EQ(group->GetState(0)->m_uiValue, 9u);
    EXPECT_TRUE(group->GetState(0)->IsSaved());
    EXPECT_EQ(pass->GetStage(0, false)->PeekTextureStageGroup(), nullptr) << "stage 0 was only made to hold stage 1";
}

TEST_F(NSFStages, TextureSourcesSetTheFlagsOfTheStageOrTheTexture)
{
    // A source is stored as a kind bit plus an index. NTM_Decal 2 gives 0x1000000 with 2. The
    // attribute detail gives 0x2000000 with 3, the number from its declaration. Objects go to the
    // separate object flags: Sky, declared with 2, gives 0x802, and Lamp, declared with 1, gives
    // 0x201. Angle brackets matter: a bare Lamp resolves as an object, while <Lamp> is refused for
    // its type. Refused sources leave both flags zero.
    struct
    {
        const char* block;
        uint32_t textureFlags;
        uint16_t objectFlags;
        const char* report;
    } const cases[] = {
        {"Stage 0 { TSS_Texture = NTM_Base }", 0x200000, 0, nullptr},
        // A later source replaces the decal and its index.
        {"Stage 0 { TSS_Texture = NTM_Decal 2 TSS_Texture = <detail> }", 0x2000003, 0, nullptr},
        {"Stage 0 { TSS_Texture = NTM_Decal 2 }", 0x1000002, 0, nullptr},
        {"Stage 0 { TSS_Texture = <detail> }", 0x2000003, 0, nullptr},
        {"Stage 0 { TSS_Texture = <Sky> }", 0, 0x802, nullptr},
        {"Stage 0 { TSS_Texture = Lamp }", 0, 0x201, nullptr},
        {"Sampler 0 { TSS_Texture = NTM_Glow }", 0x600000, 0, nullptr},
        {"Stage 0 { TSS_Texture = <gloss> }", 0, 0,
         "r * PARSE ERROR: test.nsf\n    GetValue_Texture at line 5\n"
         "    Attribute name = gloss\n"},
        {"Stage 0 { TSS_Texture = <Lamp> }", 0, 0,
         "r * PARSE ERROR: test.nsf\n    InvalidObjectType at line 5\n"
         "    Object name = Lamp\n"},
        {"Stage 0 { TSS_Texture = <nothing> }", 0, 0,
         "TextureNotFound at line 5\n    Attribute/Object name = nothing\n"},
        {"Stage 0 { TSS_Texture = nothing }", 0, 0,
         "u * PARSE ERROR: test.nsf\n    GetObjectByName at line 5\n"
         "    Local name = nothing\n"},
    };
    for (const auto& c : cases)
    {
        NSBPass* pass = CompilePass(c.block);
        ASSERT_NE(pass, nullptr) << c.block;
        // The case written as a Sampler block is read from the same place, since samplers and
        // stages of one number share an object.
        NSBTextureStage* stage = pass->GetStage(0, false);
        ASSERT_NE(stage, nullptr) << c.block;
        EXPECT_EQ(stage->m_uiTextureFlags, c.textureFlags) << c.block;
        EXPECT_EQ(stage->m_usObjTextureFlags, c.objectFlags) << c.block;
        if (c.report)
        {
            EXPECT_TRUE(Reported(c.report)) << c.block << "\n" << Joined();
        }
        else
        {
            EXPECT_TRUE(NSFStageReports().empty()) << c.block << "\n" << Joined();
        }
    }

    // The first texture takes slot 1, so the two unnumbered ones get 2 and 3. Slot 0 still counts
    // towards the size of 4 although nothing names it.
    NSBPass* pass = CompilePass("Texture 1 Normal { Source = NTM_Normal }\n"
                                "Texture Gloss { Source = <detail> }\n"
                                "Texture { Source = Sky }");
    ASSERT_NE(pass, nullptr) << Joined();
    ASSERT_EQ(pass->GetTextureArraySize(), 4u);
    EXPECT_STREQ(pass->GetTexture(1, false)->GetName(), "Normal");
    EXPECT_EQ(pass->GetTexture(1, false)->m_uiTextureFlags, 0x800000u);
    EXPECT_STREQ(pass->GetTexture(2, false)->GetName(), "Gloss") << "unnumbered: one past the highest in use";
    EXPECT_EQ(pass->GetTexture(2, false)->m_uiTextureFlags, 0x2000003u);
    EXPECT_EQ(pass->GetTexture(3, false)->m_usObjTextureFlags, 0x802u);
    EXPECT_EQ(pass->GetStageArraySize(), 0u) << "texture sources never touch the stages";
}

TEST_F(NSFStages, TransformsComeFromAGlobalOrSixteenValues)
{
    // The flags combine the origin of the matrix with the global's number: 0x10000000 for
    // TTSRC_Global and 3 for TT_WorldSphereMap. A constant matrix has 0x20000000 and no number.
    NSBPass* pass = CompilePass("Stage 0 { TSS_TexTransMatrix = TTSRC_Global TT_WorldSphereMap ShadowProjection }\n"
                                "Stage 1 { TSS_TextureTransformMatrix = TTSRC_Constant\n"
                                "  1.0, 0.0, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, 0.0, 3.0, 0.0, 0.5, 0.25, 0.0, 1.0 }");
    ASSERT_NE(pass, nullptr) << Joined();
    NSBTextureStage* global = pass->GetStage(0, false);
    EXPECT_EQ(global->m_uiTextureTransformFlags, 0x10000003u);
    EXPECT_EQ(global->m_kGlobalName, "ShadowProjection");
    EXPECT_TRUE(global->m_bUseTextureTransform);
    EXPECT_TRUE(global->UsesGlobalTransform());
    NSBTextureStage* constant = pass->GetStage(1, false);
    EXPECT_EQ(constant->m_uiTextureTransformFlags, 0x20000000u);
    EXPECT_TRUE(constant->m_bUseTextureTransform);
    // The sixteen values keep the order in which they were written. Positions 5, 12 and 15 hold
    // different nonzero numbers, so a transposed or shifted copy would show up.
    EXPECT_EQ(constant->m_afTextureTransform[5], 2.0f);
    EXPECT_EQ(constant->m_afTextureTransform[12], 0.5f);
    EXPECT_EQ(constant->m_afTextureTransform[15], 1.0f);

    // Fifteen values are a syntax error.
    EXPECT_EQ(CompilePass("Stage 0 { TSS_TexTransMatrix = TTSRC_Constant 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, "
                          "0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0 }"),
              nullptr);
}

TEST_F(NSFStages, SamplerEntriesGiveTheirStatesAndMapValues)
{
    // A value taken from the map stores 0x7FFFFFFF and raises a flag of its own, so UsesMapValue
    // tells it apart from a literal. SAVE is independent of that: TSamp_AddressU has both here,
    // while TSamp_MipFilter has the map flag alone.
    struct
    {
        const char* entry;
        uint32_t state, value;
        bool saved, useMap;
    } const cases[] = {
        {"TSamp_AddressU = TAddr_Mirror", 0, 1, false, false},
        {"TSamp_AddressV = TAddr_MirrorOnce SAVE", 1, 4, true, false},
        {"TSamp_AddressW = TAddr_Border", 2, 3, false, false},
        {"TSamp_AddressU = UseMapValue SAVE", 0, 0x7FFFFFFF, true, true},
        {"TSamp_MipFilter = UseMapValue", 6, 0x7FFFFFFF, false, true},
        {"TSamp_MagFilter = TexF_Anisotropic", 4, 3, false, false},
        {"TSamp_MinFilter = TexF_QuassianQuad", 5, 5, false, false},
        {"TSamp_BorderColor = 0xFF808080", 3, 0xFF808080u, false, false},
        {"TSamp_MaxAnisotropy = 8", 9, 8, false, false},
        {"TSamp_DMapOffset = 2 SAVE", 12, 2, true, false},
    };
    for (const auto& c : cases)
    {
        NSBPass* pass = CompilePass(std::string("Sampler 0 { ") + c.entry + " }");
        ASSERT_NE(pass, nullptr) << c.entry << "\n" << Joined();
        NSBTextureStage* stage = pass->GetStage(0, false);
        ASSERT_NE(stage, nullptr) << c.entry;
        // Sampler states live in their own group, and setting one does not create the texture
        // stage group.
        EXPECT_EQ(stage->PeekTextureStageGroup(), nullptr) << c.entry;
        ASSERT_NE(stage->PeekSamplerStageGroup(), nullptr) << c.entry;
        NSBStateGroup::NSBSGEntry* entry = stage->PeekSamplerStageGroup()->GetState(c.state);
        ASSERT_NE(entry, nullptr) << c.entry;
        EXPECT_EQ(entry->m_uiValue, c.value) << c.entry;
        EXPECT_EQ(entry->IsSaved(), c.saved) << c.entry;
        EXPECT_EQ(entry->UsesMapValue(), c.useMap) << c.entry;
    }
}

TEST_F(NSFStages, SamplerEntriesWithoutAStateAreReported)
{
    // A null report means that the entry is dropped silently, as happens when an attribute is
    // given for the LOD bias or the border colour. UseMapValue is accepted for TSamp_AddressU but
    // refused for TSamp_AddressW, and that refusal is reported as unrecoverable even though the
    // pass still compiles.
    struct
    {
        const char* entry;
        const char* report;
    } const cases[] = {
        {"TSamp_MinFilter = TexF_Quincunx", "r * PARSE WARNING: test.nsf\n    Deprecated value for TSAMP_MINFILTER "
                                            "SamplerState\n    at line 5\n"},
        {"TSamp_AddressV = TAddr_ClampToEdge", "Deprecated value for TSAMP_ADDRESSV SamplerState\n"},
        {"TSamp_AddressW = UseMapValue", "u * PARSE ERROR: test.nsf\n    UseMapValue not allowed for TSAMP_ADDRESSW "
                                         "SamplerState\n    at line 5\n"},
        {"TSamp_AlphaKill = TAK_Enable SAVE", "DeprecatedSamplerState (TSAMP_ALPHAKILL)\n    at line 5\n"},
        {"TSamp_ColorKeyOp = TCKOp_Kill", "DeprecatedSamplerState (TSAMP_COLORKEYOP)\n"},
        {"TSamp_ColorSign = rgb", "DeprecatedSamplerState (TSAMP_COLORSIGN)\n"},
        {"TSamp_ColorKeyColor = <gloss>", "DeprecatedSamplerState (TSAMP_COLORKEYCOLOR)\n"},
        {"TSamp_MipMapLODBias = <gloss>", nullptr},
        {"TSamp_BorderColor = <gloss> SAVE", nullptr},
    };
    for (const auto& c : cases)
    {
        NSBPass* pass = CompilePass(std::string("Sampler 0 { ") + c.entry + " }");
        ASSERT_NE(pass, nullptr) << c.entry << "\n" << Joined();
        // The stage itself exists, but its sampler group is created only once a state is really
        // set, so a dropped entry leaves the group null rather than empty.
        EXPECT_EQ(pass->GetStage(0, false)->PeekSamplerStageGroup(), nullptr) << c.entry;
        if (c.report)
        {
            EXPECT_TRUE(Reported(c.report)) << c.entry << "\n" << Joined();
        }
        else
        {
            EXPECT_TRUE(NSFStageReports().empty()) << c.entry << "\n" << Joined();
        }
    }

    // A refused map value leaves no flag behind for the entry after it.
    NSBPass* pass = CompilePass("Sampler 0 { TSamp_AddressW = UseMapValue TSamp_MagFilter = TexF_Linear }");
    ASSERT_NE(pass, nullptr);
    // State 4 is the magnification filter, set by the entry that follows the refused one.
    NSBStateGroup::NSBSGEntry* filter = pass->GetStage(0, false)->PeekSamplerStageGroup()->GetState(4);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->m_uiValue, 2u);
    EXPECT_FALSE(filter->UsesMapValue());
    // The single state is the filter, so the refused address entry left no state behind either.
    EXPECT_EQ(pass->GetStage(0, false)->PeekSamplerStageGroup()->GetStateCount(), 1u);
}

TEST_F(NSFStages, SamplersShareTheStagesOfTheirNumber)
{
    // The unnumbered sampler lands on stage 2, one past the highest stage in use. Stage blocks
    // count for this as well as samplers: without Stage 1 it would take number 1.
    NSBPass* pass = CompilePass("Stage 0 { TSS_ColorOp = TOP_Modulate }\n"
                                "Sampler 0 Base { TSamp_MinFilter = TexF_Linear }\n"
                                "Stage 1 { TSS_ColorOp = TOP_Add }\n"
                                "Sampler Extra { TSamp_MagFilter = TexF_Point }");
    ASSERT_NE(pass, nullptr) << Joined();
    ASSERT_EQ(pass->GetStageArraySize(), 3u);
    NSBTextureStage* first = pass->GetStage(0, false);
    ASSERT_NE(first->PeekTextureStageGroup(), nullptr);
    ASSERT_NE(first->PeekSamplerStageGroup(), nullptr);
    // The name comes from the sampler block, whereas a name written on a stage block is dropped.
    EXPECT_STREQ(first->GetName(), "Base");
    NSBTextureStage* third = pass->GetStage(2, false);
    EXPECT_STREQ(third->GetName(), "Extra");
    ASSERT_NE(third->PeekSamplerStageGroup(), nullptr);
    EXPECT_EQ(third->PeekSamplerStageGroup()->GetState(4)->m_uiValue, 1u);
    EXPECT_EQ(third->PeekTextureStageGroup(), nullptr);
}

TEST_F(NSFStages, StagesSamplersAndTexturesReadBackFromTheWrittenFile)
{
    // This test goes through the file-based route instead of CompilePass: a source on disk, a
    // directory run, then a load of the binary it produced.
    TempDir dir;
    dir.Write("staged.nsf",
              std::string("NSFShader Staged\n{\n") + kNSFStageTables +
                  "  Implementation I\n  {\n    Pass\n    {\n"
                  "      Stage 0 { TSS_Texture = <detail> TSS_ColorOp = TOP_Modulate "
                  "TSS_ColorArg1 = TA_Texture TSS_TexTransMatrix = TTSRC_Global Projection }\n"
                  "      Sampler 0 Detail { TSamp_AddressU = UseMapValue SAVE TSamp_MinFilter = TexF_Linear }\n"
                  "      Texture 0 Shine { Source = NTM_Gloss }\n"
                  "    }\n  }\n}\n");
    // The directory is passed with a trailing slash, and the one source in it gives a result of 1.
    ASSERT_EQ(RunParser((dir.Path().string() + "/").c_str(), false), 1u) << Joined();
    // Loading into a fresh shader means that the values checked below come from the file and not
    // from the parser's list. The binary is named after the shader, Staged, and not after the
    // source file staged.nsf.
    NSBShaderPtr read = new NSBShader;
    ASSERT_TRUE(read->Load((dir.Path() / "Staged.NSB").string().c_str()));
    NSBPass* pass = read->GetImplementationByIndex(0)->GetPass(0, false);
    ASSERT_NE(pass, nullptr);
    NSBTextureStage* stage = pass->GetStage(0, false);
    ASSERT_NE(stage, nullptr);
    EXPECT_STREQ(stage->GetName(), "Detail");
    EXPECT_EQ(stage->m_uiTextureFlags, 0x2000003u);
    EXPECT_EQ(stage->m_kGlobalName, "Projection");
    EXPECT_TRUE(stage->m_bUseTextureTransform);
    ASSERT_NE(stage->PeekTextureStageGroup(), nullptr);
    // The two states are the colour operation and its first argument. The texture source and the
    // transform matrix are kept in fields of the stage, not in the group.
    EXPECT_EQ(stage->PeekTextureStageGroup()->GetStateCount(), 2u);
    ASSERT_NE(stage->PeekSamplerStageGroup(), nullptr);
    // State numbers are separate per group: 0 is the U address mode here but the colour operation
    // in the texture stage group.
    NSBStateGroup::NSBSGEntry* address = stage->PeekSamplerStageGroup()->GetState(0);
    ASSERT_NE(address, nullptr);
    EXPECT_TRUE(address->UsesMapValue());
    EXPECT_TRUE(address->IsSaved());
    ASSERT_NE(pass->GetTexture(0, false), nullptr);
    EXPECT_STREQ(pass->GetTexture(0, false)->GetName(), "Shine");
    // Texture 0 and stage 0 share a number but not their flags: the texture keeps its gloss source
    // while the stage keeps the detail attribute.
    EXPECT_EQ(pass->GetTexture(0, false)->m_uiTextureFlags, 0x500000u);
}

} // namespace
