// The NSF compiler: syntax errors and their lines, counted against uncounted reports, what the
// shader-level blocks build (attributes, objects, user data), the folder walk with its output
// names, and text compiled to a binary shader file read back through the binary shader reader.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/nsb/NSBConstantMap.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsf/NSFShaderParser.h"
#include "support/TempDir.h"

namespace
{

// The error callback is a plain function without a context argument, so it and the tests meet in
// this one list. It lives for the whole run, and SetUp has to empty it between tests.
std::vector<std::string>& NSFReports()
{
    static std::vector<std::string> s_reports;
    return s_reports;
}

// Puts the code and a letter before the text, "r" when uiRecoverable is not zero and "u" when it
// is, so one string comparison covers all three arguments. A syntax error arrives as "1u * ERROR",
// a refused duplicate attribute as "1r * PARSE ERROR".
unsigned int NSFRecordReport(const char* pcText, unsigned int uiCode, unsigned int uiRecoverable)
{
    NSFReports().push_back(std::to_string(uiCode) + (uiRecoverable ? "r " : "u ") + pcText);
    return 0;
}

// Routes the compiler's reports into NSFReports() for the length of one test. The callback and the
// list of parsed shaders are shared by the whole process, so TearDown has to undo both or the next
// test would start with this one's state.
class NSFCompiler : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(NiShaderFactory::GetInstance(), nullptr); // made at renderer library start-up
        NSFReports().clear();
        NiShaderFactory::SetErrorCallback(NSFRecordReport);
    }
    void TearDown() override
    {
        // The parsed shaders stay listed after a parse so that tests can look at them; nothing
        // else in the fixture empties the list.
        NSFClearParsedShaders();
        NiShaderFactory::SetErrorCallback(nullptr);
    }
    // Returns the number of counted errors, 0 when the text compiles. Reports that are not counted
    // leave it at 0, so a test that expects one has to look for it with Reported().
    static int Parse(const std::string& text) { return ParseText("test.nsf", text.data(), text.size()); }
    // Looks into the list of the latest parse: each parse starts the list anew, so index 0 is the
    // first shader of the last text. Fetch the pointer again after every Parse() instead of
    // keeping it. An index past the end gives nullptr.
    static NSBShader* Shader(unsigned int uiIndex)
    {
        return uiIndex < NSFParsedShaderList().size() ? NSFParsedShaderList()[uiIndex]->GetShader() : nullptr;
    }
    // Finds the part anywhere in any report gathered since the list was last cleared. A test that
    // parses twice and expects the same message both times has to clear the list in between.
    static bool Reported(const std::string& part)
    {
        for (const std::string& line : NSFReports())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(NSFCompiler, SyntaxErrorsNameTheTokenTheExpectedOnesAndTheLine)
{
    // The messages are fragments searched for inside the first report, so a row may leave out the
    // start or the end. Rows that end with the closing bracket also pin down the full list of
    // expected tokens.
    struct
    {
        const char* text;
        const char* message;
    } const cases[] = {
        {"", "Invalid identifier '' at line 1 (syntax error, unexpected $end, expecting NSFSHADER)"},
        {"NSFShader {", "at line 1 (syntax error, unexpected L_ACCOLADE, expecting N_STRING)"},
        {"NSFShader A\n{\n\n Attributes { Attrib_Float x Artist 1 } }",
         "Invalid identifier '1' at line 4 (syntax error, unexpected N_INT, expecting N_FLOAT)"},
        {"NSFShader A { Objects { Effect_PointLight 0 } }",
         "at line 1 (syntax error, unexpected R_ACCOLADE, expecting N_STRING)"},
        {"NSFShader A { } trailing", "(syntax error, unexpected N_STRING, expecting $end or NSFSHADER)"},
        // The line feed inside the quoted string is not counted: the line is one lower.
        {"NSFShader A { \"one\"\n\"two\nthree\" Attrib }", "'Attrib' at line 2 (syntax error, unexpected ATTRIB"},
        // Too many acceptable tokens: the message stops after the unexpected one.
        {"NSFShader A { Attributes { Pass } }", "(syntax error, unexpected PASS)"},
    };
    for (const auto& c : cases)
    {
        NSFReports().clear();
        EXPECT_EQ(Parse(c.text), 1) << c.text;
        // A failed text gives exactly two reports, the error itself and then the summary with the
        // count. ASSERT guards the indexing below.
        ASSERT_EQ(NSFReports().size(), 2u) << c.text;
        EXPECT_NE(NSFReports()[0].find(c.message), std::string::npos) << NSFReports()[0];
        // rfind with position 0 can only match at the start, so this is a prefix test: code 1, not
        // recoverable, then the file name on the first line.
        EXPECT_EQ(NSFReports()[0].rfind("1u * ERROR: test.nsf\n", 0), 0u) << NSFReports()[0];
        EXPECT_EQ(NSFReports()[1], "1u * PARSE ERROR: test.nsf\n    FAILED - 1 errors found\n");
    }
}

// Names from the text may hold printf conversions. If a report used such text as its format, %s
// and %n would read and write through arguments that were never passed; the names must come out
// unchanged on both the uncounted path (a repeated key) and the counted one (a syntax error).
TEST_F(NSFCompiler, TextFromTheFileIsNeverAFormat)
{
    EXPECT_EQ(Parse("NSFShader A { UserDefinedData D { \"%s%n\" = 1 \"%s%n\" = 2 } }"), 0);
    EXPECT_TRUE(Reported("    Name = %s%n\n    Failed to add!\n"));
    EXPECT_EQ(Parse("NSFShader \"%n%s%x\" { }"), 1);
    EXPECT_TRUE(Reported("Invalid identifier '\"%n%s%x\"' at line 1 (syntax error, unexpected N_QUOTE"));
}

TEST_F(NSFCompiler, AnUnterminatedCommentIsACountedErrorOfItsFile)
{
    EXPECT_EQ(Parse("NSFShader A { }\n/* never closed\n\n"), 1);
    EXPECT_TRUE(Reported("EOF in comment at line 4"));
    // After a syntax error the rest is still read, so a later open comment is counted too.
    NSFReports().clear();
    // The missing name is the first error and the open comment the second.
    EXPECT_EQ(Parse("NSFShader { } /* open"), 2);
    EXPECT_TRUE(Reported("FAILED - 2 errors found"));
    // The scanner starts clean for the next text.
    EXPECT_EQ(Parse("NSFShader B { }"), 0);
    ASSERT_NE(Shader(0), nullptr);
    EXPECT_STREQ(Shader(0)->GetName(), "B");
}

// Strings in a shader's body are joined without a separator, so the blank in "first second" comes
// from the first string. The joined text holds at most 6143 characters, and what lies beyond is
// dropped without an error.
TEST_F(NSFCompiler, DescriptionsJoinAndAreCutAtTheirLongestLength)
{
    EXPECT_EQ(Parse("NSFShader A\n{\n  \"first \"\n  \"second\"\n}\nNSFShader B { }"), 0);
    ASSERT_EQ(NSFParsedShaderList().size(), 2u);
    EXPECT_STREQ(Shader(0)->GetDescription(), "first second");
    const char* none = Shader(1)->GetDescription();
    // A shader without a description may give either a null pointer or an empty string; both are
    // accepted.
    EXPECT_TRUE(!none || !*none);

    const std::string a(5000, 'a'), b(5000, 'b'), c(9000, 'c');
    EXPECT_EQ(Parse("NSFShader A { \"" + a + "\" \"" + b + "\" }"), 0);
    // The first string takes 5000 of the 6143 characters, which leaves room for 1143 of the
    // second.
    EXPECT_EQ(std::string(Shader(0)->GetDescription()), a + std::string(6143 - 5000, 'b'));
    // Here the first string alone is cut from 9000 to 6143, and "more" finds no room left.
    EXPECT_EQ(Parse("NSFShader A { \"" + c + "\" \"more\" }"), 0);
    EXPECT_EQ(std::string(Shader(0)->GetDescription()), std::string(6143, 'c'));
}

TEST_F(NSFCompiler, AttributesTakeTheirValuesCountsAndRanges)
{
    const char* text = "NSFShader A {\n"
                       " Attributes {\n"
                       "  Attrib_Bool flag Hidden True\n"
                       "  Attrib_UInt count Artist 7 [0 255]\n"
                       "  Attrib_UInt scaled Artist 3 [0.5 9.9]\n"
                       "  Attrib_Float gloss Artist 1.0, 2.0\n"
                       "  Attrib_Float ranged Artist 0.5 [0.0 1.0]\n"
                       "  Attrib_Point3 pair [2] Artist 1.0\n"
                       "  Attrib_Point2 uv Artist 0.25, 0.75 [(0.0, 0.0) (1.0, 2.0)]\n"
                       "  Attrib_Color tint Artist 0.5, 0.25\n"
                       "  Attrib_Color tinta Artist 0.1, 0.2, 0.3, 0.4\n"
                       "  Attrib_Matrix3 m3 Artist 1.0\n"
                       "  Attrib_Texture t0 Artist\n"
                       "  Attrib_Texture t5 Artist 5 \"maps/t5.dds\"\n"
                       "  Attrib_Texture t1 Hidden maps/t1.dds\n"
                       "  Attrib_Bool flag Artist False\n"
                       " }\n"
                       " Global_Attributes { Attrib_UInt count Artist 9 [1 5] }\n"
                       "}\n";
    // The result is 0 even though the repeated flag and the surplus value of gloss are both
    // reported, since neither report is counted.
    ASSERT_EQ(Parse(text), 0);
    NSBShader* shader = Shader(0);
    ASSERT_NE(shader, nullptr);
    NSBAttributeTable* table = shader->GetAttributeTable();
    // Fourteen lines declare attributes in this table, but flag appears twice and the second is
    // refused.
    EXPECT_EQ(table->GetAttributeCount(), 13u);

    bool b = false;
    ASSERT_TRUE(table->GetAttributeByName("flag")->GetValue_Bool(b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(table->GetAttributeByName("flag")->IsHidden());
    EXPECT_TRUE(Reported("1r * PARSE ERROR: test.nsf\n    AddAttribDesc_Bool at line 16\n    Desc name = flag\n"));

    uint32_t value = 0, low = 0, high = 0;
    ASSERT_TRUE(table->GetAttributeByName("count")->GetValue_UnsignedInt(value));
    ASSERT_TRUE(table->GetAttributeByName("count")->GetRange_UnsignedInt(low, high));
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(low, 0u);
    EXPECT_EQ(high, 255u);
    // Range bounds written as floats lose their fraction for an unsigned attribute: 0.5 becomes 0
    // and 9.9 becomes 9.
    ASSERT_TRUE(table->GetAttributeByName("scaled")->GetRange_UnsignedInt(low, high));
    EXPECT_EQ(low, 0u);
    EXPECT_EQ(high, 9u);
    const NSBAttributeDesc* global = shader->GetGlobalAttributeTable()->GetAttributeByName("count");
    ASSERT_NE(global, nullptr) << "the same name in the global table is its own";
    // The call succeeds even though the [1 5] in the text was not kept, so success here does not
    // mean that a range was given; the zeros show it.
    ASSERT_TRUE(global->GetRange_UnsignedInt(low, high));
    EXPECT_EQ(low, 0u) << "no range in the global table";
    EXPECT_EQ(high, 0u);

    float f = 0;
    // Too many values is no failure: the first is used and the rest are reported.
    ASSERT_TRUE(table->GetAttributeByName("gloss")->GetValue_Float(f));
    EXPECT_EQ(f, 1.0f);
    EXPECT_TRUE(Reported("    Expected 1 float values but found 2\n"));

    uint32_t type = 0, size = 0, count = 0;
    ASSERT_TRUE(table->GetAttributeByName("pair")->GetValue_Array(type, size, count));
    EXPECT_EQ(type, 6u);
    EXPECT_EQ(count, 2u);
    // The array starts with nines to show that GetArrayData writes all six floats, two elements of
    // three. The text gives a single 1.0, and the other five places are filled with zeros.
    float pair[6] = {9, 9, 9, 9, 9, 9};
    ASSERT_TRUE(table->GetAttributeByName("pair")->GetArrayData(pair, sizeof(pair)));
    EXPECT_EQ(std::vector<float>(pair, pair + 6), (std::vector<float>{1, 0, 0, 0, 0, 0}));

    float uv[2] = {}, uvLow[2] = {}, uvHigh[2] = {};
    // The 5 is the type number for two floats; value and range must be asked for with the same
    // one.
    ASSERT_TRUE(table->GetAttributeByName("uv")->GetValue_Floats(5, uv));
    ASSERT_TRUE(table->GetAttributeByName("uv")->GetRange_Floats(5, uvLow, uvHigh));
    EXPECT_EQ(uv[1], 0.75f);
    EXPECT_EQ(uvHigh[0], 1.0f);
    EXPECT_EQ(uvHigh[1], 2.0f);

    // Type 10 is the three-part colour. Two values are given for tint and the third is filled in,
    // while the four values of tinta are kept as four, so its buffer needs room for four floats.
    EXPECT_EQ(table->GetAttributeByName("tint")->GetType(), 10u) << "padded to three: colour";
    float rgba[4] = {};
    ASSERT_TRUE(
        table->GetAttributeByName("tinta")->GetValue_Floats(table->GetAttributeByName("tinta")->GetType(), rgba));
    EXPECT_EQ(rgba[3], 0.4f);

    // The slot starts at 99 so that the 0 expected for t0 must have been written by the call.
    uint32_t slot = 99;
    const char* file = nullptr;
    ASSERT_TRUE(table->GetAttributeByName("t0")->GetValue_Texture(slot, file));
    EXPECT_EQ(slot, 0u);
    ASSERT_TRUE(table->GetAttributeByName("t5")->GetValue_Texture(slot, file));
    EXPECT_EQ(slot, 5u);
    EXPECT_STREQ(file, "maps/t5.dds");
    ASSERT_TRUE(table->GetAttributeByName("t1")->GetValue_Texture(slot, file));
    // t0 names no slot and takes 0, t5 asks for 5, and t1 again names none and takes 1 rather than
    // 6.
    EXPECT_EQ(slot, 1u) << "an explicit slot leaves the implicit counter alone";
    EXPECT_STREQ(file, "maps/t1.dds");
}

// Covers two ways of handling a repeated name: a second object called Light0 is refused, while a
// second data block of the same name adds its entries to the first.
TEST_F(NSFCompiler, ObjectsAndUserDataBuildTheirEntries)
{
    const char* text = "NSFShader A {\n"
                       " Objects { Effect_PointLight 0 Light0 Effect_EnvironmentMap 1 Env Effect_FogMap 2 Light0 }\n"
                       " UserDefinedData Extra {\n"
                       "  count = 3\n"
                       "  on = TRUE\n"
                       "  dir = 1.0, 2.0, 3.0\n"
                       "  \"five\" = 1.0, 2.0, 3.0, 4.0, 5.0\n"
                       "  label = \"text\"\n"
                       " }\n"
                       " UserDefinedData extra { more = 1 }\n"
                       "}\n";
    ASSERT_EQ(Parse(text), 0);
    NSBShader* shader = Shader(0);
    ASSERT_NE(shader, nullptr);
    // Three objects are written and two kept. The fog map also asks for the name Light0, so the
    // point light keeps it, with its type 2.
    ASSERT_EQ(shader->GetObjectTable()->GetObjectCount(), 2u);
    ASSERT_NE(shader->GetObjectTable()->GetObjectByName("Env"), nullptr);
    EXPECT_EQ(shader->GetObjectTable()->GetObjectByName("Env")->m_uiType, 8u);
    EXPECT_EQ(shader->GetObjectTable()->GetObjectByName("Light0")->m_uiType, 2u);
    EXPECT_TRUE(Reported("    AddObject at line 2\n    Object name = Light0\n"));

    NSBUserDefinedDataSet* set = shader->GetUserDefinedDataSet();
    ASSERT_NE(set, nullptr);
    // Block names are compared without regard to case, so "extra" finds "Extra" and no second
    // block is made. The report about it is not counted.
    ASSERT_EQ(set->GetBlockCount(), 1u);
    NSBUserDefinedDataBlock* block = set->GetBlockAt(0);
    EXPECT_TRUE(Reported("    UserDefinedDataBlock at line 10\n    Name = extra\n    ALREADY EXISTS!\n"));
    EXPECT_TRUE(Reported("Unsupported or unexpected attribute size\n"));
    // Five floats match no supported size, so the entry "five" is reported and left out while the
    // entries after it are still read.
    EXPECT_TRUE(Reported("    Name = five\n    Invalid number of floats!\n"));
    // The low bits of the flags tell the kind of value: 1 for a truth value, 2 for a string, 3 for
    // an integer and 6 for three floats. The size is in bytes, so three floats take 12.
    struct
    {
        const char* key;
        uint32_t flags, size;
    } const entries[] = {
        {"count", 0x30000003u, 4}, {"on", 0x30000001u, 1},   {"dir", 0x30000006u, 12},
        {"label", 0x30000002u, 4}, {"more", 0x30000003u, 4},
    };
    // Four entries come from the first block and "more" from the second; "five" is missing.
    ASSERT_EQ(block->GetEntryCount(), 5u);
    for (const auto& e : entries)
    {
        const NSBConstantMap::NSBCM_Entry* entry = block->GetEntryByKey(e.key);
        ASSERT_NE(entry, nullptr) << e.key;
        EXPECT_EQ(entry->GetFlags(), e.flags) << e.key;
        EXPECT_EQ(entry->GetDataSize(), e.size) << e.key;
    }
}

// What decides over a file is the number Parse returns. Uncounted reports leave it at 0; one
// counted error makes the whole file fail, including shaders that were complete before it.
TEST_F(NSFCompiler, UncountedReportsKeepTheFileCountedOnesLoseEveryShaderOfIt)
{
    // A repeated attribute is reported and the file still compiles.
    EXPECT_EQ(Parse("NSFShader A { Attributes { Attrib_Bool x Artist True Attrib_Bool x Artist True } }"), 0);
    // A syntax error in the second shader: the first was built but the file fails.
    EXPECT_EQ(Parse("NSFShader A { } NSFShader B { Attributes { } }"), 1);
    // Both shaders are in the list despite the error, so a filled list is no sign of success;
    // check the result first.
    EXPECT_EQ(NSFParsedShaderList().size(), 2u) << "built, but never written";
    // An integer in a float list is a syntax error.
    EXPECT_EQ(Parse("NSFShader A { UserDefinedData D { k = 1.0, 2 } }"), 1);
}

// Adds a temporary folder to the compiler fixture. GoogleTest makes a new fixture object for each
// test, so every test starts with a folder of its own.
class NSFFolder : public NSFCompiler
{
protected:
    // Always puts a separator after the folder, so Folder() with no argument gives the path ending
    // in "/". Tests that need the form without it use m_dir.Path() directly.
    std::string Folder(const std::string& relative = "") const
    {
        std::string p = m_dir.Path().string() + "/" + relative;
        return p;
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(m_dir.Path() / relative); }
    TempDir m_dir;
};

// Each shader goes into a file named after the shader, not after its source, with the extension
// .NSB and in the folder of the source. One source can therefore give several files.
TEST_F(NSFFolder, EveryNSFFileIsCompiledBesideItselfAndFailedFilesWriteNothing)
{
    m_dir.Write("two.nsf", "NSFShader Glow { } NSFShader Skin { \"skin\" }");
    m_dir.Write("Upper.NsF", "NSFShader Upper { }");
    m_dir.Write("a.nsf.bak", "NSFShader Bak { }");
    m_dir.Write("a.fx", "NSFShader Fx { }");
    m_dir.Write("broken.nsf", "NSFShader Lost { } NSFShader { }");
    m_dir.Write("sub/deep.nsf", "NSFShader Deep { }");
    m_dir.Write("sub/empty.txt", "");

    // The result counts shaders written, not files read: Glow and Skin from two.nsf, and Upper,
    // whose extension matches in any case. The .bak and .fx files are not taken, and broken.nsf
    // gives nothing, not even its well-formed first shader Lost.
    EXPECT_EQ(RunParser(m_dir.Path().string().c_str(), false), 3u) << "no trailing separator, no recursion";
    for (const char* written : {"Glow.NSB", "Skin.NSB", "Upper.NSB"})
        EXPECT_TRUE(Exists(written)) << written;
    for (const char* absent : {"Bak.NSB", "Fx.NSB", "Lost.NSB", "sub/Deep.NSB"})
        EXPECT_FALSE(Exists(absent)) << absent;
    EXPECT_TRUE(Reported("broken.nsf\n    FAILED - 1 errors found\n"));

    // The same three are written again over the existing files, and Deep from the sub-folder makes
    // four.
    EXPECT_EQ(RunParser(Folder().c_str(), true), 4u) << "again, overwriting, and into the sub-folder";
    EXPECT_TRUE(Exists("sub/Deep.NSB"));

    NSBShaderPtr read = new NSBShader;
    ASSERT_TRUE(read->Load((m_dir.Path() / "Skin.NSB").string().c_str()));
    EXPECT_STREQ(read->GetName(), "Skin");
    EXPECT_STREQ(read->GetDescription(), "skin");
}

// For the folder walk, an empty, missing, null or overlong path is the same as finding nothing: 0
// and no crash.
TEST_F(NSFFolder, FoldersWithoutFilesOrThatCannotBeReadGiveNothing)
{
    EXPECT_EQ(RunParser(Folder().c_str(), true), 0u);
    EXPECT_EQ(RunParser((Folder() + "missing").c_str(), true), 0u);
    EXPECT_EQ(RunParser("", true), 0u);
    EXPECT_EQ(RunParser(nullptr, true), 0u);
    EXPECT_EQ(RunParser(std::string(300, 'a').c_str(), true), 0u);
    // ParseFile has to tell an unreadable file from one that compiled, so it returns -1 here,
    // since 0 means no errors.
    EXPECT_EQ(ParseFile((Folder() + "missing.nsf").c_str()), -1);
    EXPECT_EQ(ParseFile(nullptr), -1);
}

TEST_F(NSFFolder, ASourceFileHoldsItsWholeTextEndedByANul)
{
    // The length is given because a string built from the literal alone would stop at the NUL in
    // its middle. It is 16 characters with the line feed, the NUL, and 4 for "tail", 21 in all.
    m_dir.Write("text.nsf", std::string("NSFShader A { }\n\0tail", 21));
    m_dir.Write("empty.nsf", "");
    NSFSourceFile file;
    ASSERT_TRUE(file.Read(Folder("text.nsf").c_str()));
    EXPECT_EQ(Folder("text.nsf"), file.GetPath());
    ASSERT_EQ(file.GetSize(), 21u);
    EXPECT_EQ(std::string(file.GetText(), 21), std::string("NSFShader A { }\n\0tail", 21));
    // The closing NUL stands one past the size and is not counted in it.
    EXPECT_EQ(file.GetText()[21], '\0');

    ASSERT_TRUE(file.Read(Folder("empty.nsf").c_str())) << "a second read replaces the first";
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_STREQ(file.GetText(), "");

    // A failed read also drops what the object held before, so text and path are null afterwards
    // and not those of empty.nsf.
    EXPECT_FALSE(file.Read(Folder("missing.nsf").c_str()));
    EXPECT_EQ(file.GetText(), nullptr);
    EXPECT_EQ(file.GetPath(), nullptr);
    EXPECT_FALSE(file.Read(nullptr));
}

// Two ways in which a shader that parsed well is still not written. Both are reported, and neither
// stops the other shaders from being written.
TEST_F(NSFFolder, NamesThatDoNotFitAreSkippedAndFailedWritesReported)
{
    // With 256 characters the name is too long for an output file. Only this shader is skipped;
    // Fits, from the same source, is still written.
    const std::string longName(256, 'n');
    m_dir.Write("names.nsf", "NSFShader " + longName + " { } NSFShader Fits { }");
    std::filesystem::create_directories(m_dir.Path() / "Blocked.NSB"); // a folder where the file would go
    m_dir.Write("blocked.nsf", "NSFShader Blocked { }");
    // Only Fits counts: the long name is skipped, and Blocked cannot be opened for writing because
    // a folder has its name.
    EXPECT_EQ(RunParser(Folder().c_str(), false), 1u);
    EXPECT_TRUE(Exists("Fits.NSB"));
    EXPECT_TRUE(Reported("name empty or too long"));
    EXPECT_TRUE(Reported("could not be written"));
}

// Runs the whole way from text through the written file to a fresh NSBShader, so a value that the
// writer and the reader treat differently shows up here even when parsing alone is right.
TEST_F(NSFFolder, CompiledTextReadsBackThroughTheBinaryShaderReader)
{
    m_dir.Write("sample.nsf", "NSFShader Sample\n"
                              "{\n"
                              "  \"A sample \" \"shader\"\n"
                              "  Attributes\n"
                              "  {\n"
                              "    Attrib_Float gloss Artist 0.5 [0.0 1.0]\n"
                              "    Attrib_Color tint Hidden 1.0, 0.5, 0.25\n"
                              "    Attrib_Texture base Artist 0 \"base.dds\"\n"
                              "  }\n"
                              "  Objects { Effect_SpotLight 0 Spot }\n"
                              "  UserDefinedData Tags { kind = \"sample\" }\n"
                              "}\n");
    ASSERT_EQ(RunParser(Folder().c_str(), false), 1u);
    NSBShaderPtr read = new NSBShader;
    ASSERT_TRUE(read->Load((m_dir.Path() / "Sample.NSB").string().c_str()));
    EXPECT_STREQ(read->GetDescription(), "A sample shader");
    ASSERT_EQ(read->GetAttributeTable()->GetAttributeCount(), 3u);
    float gloss = 0, low = 0, high = 0;
    ASSERT_TRUE(read->GetAttributeTable()->GetAttributeByName("gloss")->GetValue_Float(gloss));
    // Type 4 asks for a single float, so one variable each for low and high is enough.
    ASSERT_TRUE(read->GetAttributeTable()->GetAttributeByName("gloss")->GetRange_Floats(4, &low, &high));
    EXPECT_EQ(gloss, 0.5f);
    EXPECT_EQ(high, 1.0f);
    EXPECT_TRUE(read->GetAttributeTable()->GetAttributeByName("tint")->IsHidden());
    ASSERT_NE(read->GetUserDefinedDataSet(), nullptr);
    ASSERT_NE(read->GetUserDefinedDataSet()->GetBlock("Tags", false), nullptr);
}

TEST_F(NSFFolder, TheSampleTextCompilesIntoABinaryShaderWithItsValues)
{
    const std::filesystem::path source = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "data/shaders/SampleTinted.nsf";
    // Output is written beside its source, so the sample is compiled from a copy; running it in
    // place would leave a .NSB file in the source tree.
    std::filesystem::copy_file(source, m_dir.Path() / "SampleTinted.nsf");
    ASSERT_EQ(RunParser(Folder().c_str(), false), 1u);
    // The sample has to compile without a single report, counted or not. The message indexes the
    // list only when the check fails, and then the list has an entry.
    EXPECT_TRUE(NSFReports().empty()) << NSFReports()[0];
    NSBShaderPtr read = new NSBShader;
    ASSERT_TRUE(read->Load((m_dir.Path() / "SampleTinted.NSB").string().c_str()));
    EXPECT_STREQ(read->GetName(), "SampleTinted");
    EXPECT_EQ(read->GetAttributeTable()->GetAttributeCount(), 4u);
    EXPECT_EQ(read->GetGlobalAttributeTable()->GetAttributeCount(), 1u);
    uint32_t slot = 9;
    const char* file = nullptr;
    ASSERT_TRUE(read->GetAttributeTable()->GetAttributeByName("BaseMap")->GetValue_Texture(slot, file));
    EXPECT_EQ(slot, 0u);
    EXPECT_STREQ(file, "textures/sample/base.dds");

    // The numbers from here on mirror data/shaders/SampleTinted.nsf, so a change to the sample has
    // to be followed here.
    ASSERT_EQ(read->GetImplementationCount(), 2u);
    ASSERT_NE(read->GetImplementationByIndex(1)->PeekRequirements(), nullptr);
    EXPECT_EQ(read->GetImplementationByIndex(1)->PeekRequirements()->m_uiPlatformFlags, 0x20u) << "D3D10";
    NSBImplementation* implementation = read->GetImplementationByIndex(0);
    ASSERT_NE(implementation, nullptr);
    EXPECT_STREQ(implementation->GetPackingDef(), "PositionColorUV");
    ASSERT_NE(read->GetPackingDef("PositionColorUV", false), nullptr);
    EXPECT_EQ(read->GetPackingDef("PositionColorUV", false)->GetEntryCount(), 3u);
    // Versions carry the major number in bits 8 and up and the minor below: 0xFFFE0101 is vertex
    // shader 1.1 and 0xFFFF0400 pixel shader 4.0. The upper half tells vertex from pixel, so the
    // two kinds cannot be compared with each other.
    EXPECT_EQ(read->GetMinVertexShaderVersion(), 0xFFFE0101u);
    EXPECT_EQ(read->GetMaxPixelShaderVersion(), 0xFFFF0400u) << "the Direct3D 10 implementation's";
    ASSERT_EQ(implementation->GetPassCount(), 1u);
    const NSBPass* pass = implementation->GetPass(0, false);
    EXPECT_EQ(pass->m_kVertexProgram.m_akFile[NSBProgramNames::DX9], "Transform.vso");
    EXPECT_EQ(pass->m_kPixelProgram.m_akFile[NSBProgramNames::DX9], "Tinted.pso");
    ASSERT_NE(pass->PeekRenderStateGroup(), nullptr);
    EXPECT_EQ(pass->PeekRenderStateGroup()->GetStateCount(), 2u);
    const NSBTextureStage* stage = implementation->GetPass(0, false)->GetStage(0, false);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->m_uiTextureFlags, 0x2000000u) << "the base map's slot 0";
    ASSERT_NE(stage->PeekSamplerStageGroup(), nullptr);
    EXPECT_EQ(stage->PeekSamplerStageGroup()->GetStateCount(), 4u);
}

} // namespace
