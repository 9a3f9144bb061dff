// Shader programs made through the program factory by each creator, their device objects across
// a device loss, and the constant writes of plain and HLSL programs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "DX9TestConstantTable.h"
#include "DX9TestRenderer.h"
#include "engine/dx9/NiD3DHLSLPixelShader.h"
#include "engine/dx9/NiD3DHLSLVertexShader.h"
#include "engine/dx9/NiD3DShaderProgramCreatorHLSL.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DUtility.h"
#include "engine/main/NiShaderConstantMapEntry.h"
#include "engine/main/NiShaderFactory.h"
#include "platform/d3d9/D3D9Device.h"
#include "platform/d3dx9/D3DX9.h"

namespace
{

// The m4x4 line names only c0 but takes four registers, c0 to c3, one for each row of the matrix.
const char* const VS_TEXT = "vs_1_1\ndcl_position v0\nm4x4 oPos, v0, c0\n";
const char* const PS_TEXT = "ps_2_0\ndef c0, 1, 0, 0, 1\nmov oC0, c0\n";

// The error callback is a plain function with no object to write to, so its reports go to this one
// list. The list outlives a test, so it has to be cleared before a test counts or indexes what is
// in it.
std::vector<std::string>& ProgramReports()
{
    static std::vector<std::string> s_kReports;
    return s_kReports;
}

// Puts the code, a mark for recoverable (r) or unrecoverable (u), and the text into one string, so
// that a test can compare all three at once. Code 1, recoverable, with the text "Invalid shader
// buffer" becomes "1r Invalid shader buffer".
unsigned int RecordProgramReport(const char* pcError, unsigned int uiErrorCode, unsigned int bRecoverable)
{
    ProgramReports().push_back(std::to_string(uiErrorCode) + (bRecoverable ? "r " : "u ") + pcError);
    return 0;
}

// Gives the assembled bytes of a program text, or an empty string when the assembler fails, which
// is why callers check for empty before they use the result. The string is built with an explicit
// size because the code contains zero bytes.
std::string Assembled(const char* pcText)
{
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    std::string kBytes;
    if (SUCCEEDED(D3DXAssembleShader(pcText, static_cast<UINT>(std::strlen(pcText)), nullptr, nullptr, 0, &pkCode,
                                     &pkErrors)))
        kBytes.assign(static_cast<const char*>(pkCode->GetBufferPointer()), pkCode->GetBufferSize());
    // Each buffer is tested on its own, since a successful call may leave no error buffer and a
    // failed one no code buffer.
    if (pkCode)
        pkCode->Release();
    if (pkErrors)
        pkErrors->Release();
    return kBytes;
}

// Adds to the renderer fixture a recorder for shader errors and a program directory private to the
// test. Tests put files there with Write, ask the factory for them by bare name, and then look at
// the reports, the logged device calls and the values held by the constant manager.
class ShaderPrograms : public DX9TestRenderer
{
protected:
    // The base set-up and Make come first, because the tests and the helpers below reach the
    // constant manager through the renderer. The directory is created before it is handed to the
    // factory.
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        ASSERT_TRUE(Make());
        ProgramReports().clear();
        NiShaderFactory::SetErrorCallback(RecordProgramReport);
        // The process id too: copies of this suite run side by side may place the fixture at
        // the same address.
        m_kDir = std::filesystem::temp_directory_path() / ("kestrava-programs-" + std::to_string(getpid()) + "-" +
                                                           std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(m_kDir);
        NiD3DShaderProgramFactory::AddProgramDirectory(m_kDir.string().c_str());
    }
    // Undoes SetUp in reverse: the callback and the directory list are global to the factories and
    // would otherwise carry over into the next test. The base goes last, as the rest was built on
    // top of it.
    void TearDown() override
    {
        NiShaderFactory::SetErrorCallback(nullptr);
        NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
        std::filesystem::remove_all(m_kDir);
        DX9TestRenderer::TearDown();
    }
    // Binary mode keeps every byte as given, which object programs need. The stream closes when
    // the function returns, so the file is complete before a test asks the factory to load it.
    void Write(const char* pcName, const std::string& kBytes) const
    {
        std::ofstream kOut(m_kDir / pcName, std::ios::binary);
        kOut.write(kBytes.data(), static_cast<std::streamsize>(kBytes.size()));
    }
    size_t CountCalls(const char* pcPrefix) const { return Calls({pcPrefix}).size(); }
    NiDX9ShaderConstantManager* Manager() const { return renderer->GetRenderState()->GetConstantManager(); }
    // A register is four floats, so register r starts at index 4 * r. The pointer leads to the
    // manager's live values: a pointer taken before a write shows the new values after it.
    const float* Floats(NiDX9ShaderConstantManager::File eFile) const
    {
        return static_cast<const float*>(Manager()->GetValues(eFile));
    }

    // Being a member, it exists before SetUp installs the callback and is still there when
    // TearDown removes it.
    NiShaderFactory m_kShaderFactory;
    std::filesystem::path m_kDir;
};

// Follows programs from creation to their last reference. The factory's maps do not keep a program
// alive: once the test's pointers are dropped, a look-up by name finds nothing.
TEST_F(ShaderPrograms, AssemblyProgramsAreMadeOnceByNameAndLeaveTheirMapWhenDestroyed)
{
    Write("skin.vsh", VS_TEXT);
    Write("flat.psh", PS_TEXT);
    NiD3DVertexShaderPtr spVS = NiD3DShaderProgramFactory::CreateVertexShaderFromFile("skin.vsh", "Skin", nullptr,
                                                                                      nullptr, nullptr, 0, true, true);
    ASSERT_TRUE(spVS) << (ProgramReports().empty() ? "" : ProgramReports()[0]);
    EXPECT_NE(spVS->GetShaderHandle(), nullptr);
    EXPECT_STREQ(spVS->GetName(), "Skin");
    EXPECT_STREQ(spVS->GetProgramFileName(), "skin.vsh");
    EXPECT_TRUE(spVS->GetSoftwareVertexProcessing());
    EXPECT_EQ(spVS->GetCreator(), NiD3DShaderProgramFactory::GetProgramCreator("vsh"));
    // The size is that of the assembled code, not of the text in the file, so the program holds
    // what the device was given.
    EXPECT_EQ(spVS->GetCodeSize(), Assembled(VS_TEXT).size());
    EXPECT_EQ(NiD3DShaderProgramFactory::FindVertexShader("Skin"), spVS);

    // A second request under the name answers the held program, whatever else differs.
    ClearLog();
    // No file called other.vsh was written, so an attempt to load it would fail and leave a
    // report. The held program comes back and the list is still empty at the end, which shows that
    // the name is looked up before the file.
    EXPECT_EQ(NiD3DShaderProgramFactory::CreateVertexShaderFromFile("other.vsh", "Skin", "x", "vs_3_0", nullptr, 0,
                                                                    false, true),
              spVS);
    // A length of 5 would cut the text to "vs_1_", which cannot be assembled; the call still
    // succeeds because the name is found first.
    EXPECT_EQ(NiD3DShaderProgramFactory::CreateVertexShaderFromBuffer(VS_TEXT, 5, "vsh", "Skin", nullptr, nullptr,
                                                                      nullptr, 0, false, true),
              spVS);
    EXPECT_EQ(CountCalls("CreateVertexShader"), 0u);

    // The extension is given in capitals here and in small letters elsewhere, and both must find
    // the pixel creator.
    NiD3DPixelShaderPtr spPS = NiD3DShaderProgramFactory::CreatePixelShaderFromBuffer(
        PS_TEXT, static_cast<unsigned int>(std::strlen(PS_TEXT)), "PSH", "Flat", nullptr, nullptr, true);
    ASSERT_TRUE(spPS);
    // A program made from a buffer has no file name, and the getter answers null rather than an
    // empty string.
    EXPECT_EQ(spPS->GetProgramFileName(), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindPixelShader("Flat"), spPS);
    // Vertex and pixel programs have separate name maps, so a pixel program's name is unknown on
    // the vertex side.
    EXPECT_EQ(NiD3DShaderProgramFactory::FindVertexShader("Flat"), nullptr);

    spVS = nullptr;
    spPS = nullptr;
    EXPECT_EQ(NiD3DShaderProgramFactory::FindVertexShader("Skin"), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindPixelShader("Flat"), nullptr);
    EXPECT_TRUE(ProgramReports().empty());
}

// Two live programs share a name and the older one is destroyed after the newer has taken over the
// entry. Destruction must therefore remove an entry only if it still belongs to the program that
// is going away.
TEST_F(ShaderPrograms, AProgramReplacedUnderItsNameKeepsTheMapSound)
{
    NiD3DVertexShaderPtr spFirst = NiD3DShaderProgramFactory::CreateVertexShaderFromBuffer(
        VS_TEXT, static_cast<unsigned int>(std::strlen(VS_TEXT)), "vsh", "Same", nullptr, nullptr, nullptr, 0, false,
        true);
    ASSERT_TRUE(spFirst);
    NiD3DShaderProgramCreator* pkAsm = NiD3DShaderProgramFactory::GetProgramCreator("vsh");
    // Asking the creator directly passes by the factory's look-up, which would have answered with
    // spFirst instead of making a second program.
    NiD3DVertexShaderPtr spSecond = pkAsm->CreateVertexShaderFromBuffer(
        VS_TEXT, static_cast<unsigned int>(std::strlen(VS_TEXT)), "Same", nullptr, nullptr, nullptr, 0, false, true);
    ASSERT_TRUE(spSecond);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindVertexShader("Same"), spFirst); // creators do not register
    NiD3DShaderProgramFactory::RegisterVertexShader(spSecond);
    // The first program's end leaves the entry of the second, whose key outlives the first name.
    spFirst = nullptr;
    EXPECT_EQ(NiD3DShaderProgramFactory::FindVertexShader("Same"), spSecond);
    spSecond = nullptr;
    EXPECT_EQ(NiD3DShaderProgramFactory::FindVertexShader("Same"), nullptr);
}

// Each row makes one creation fail at a different stage, from the choice of a creator to the
// compiler. The result must be null, the number of reports exact, and both name maps must stay
// without the name.
TEST_F(ShaderPrograms, FailedCreationsReportAndRegisterNothing)
{
    // The version line is valid and the second line is not, so the file is found and read and the
    // failure comes from the assembler.
    Write("broken.vsh", "vs_1_1\nnot_an_instruction r0\n");
    Write("water.hlsl", "float4 main() : POSITION { return 0; }\n");
    // Hands over only the first 10 characters of "float4 main();", which are "float4 mai", so the
    // text is cut in the middle of a word.
    const unsigned int uiHlslSize = 10;
    // The reports field is an exact count, and 0 means that the call has to fail silently. Only
    // the start of the first report is compared, as the assembler's or compiler's own message
    // follows it.
    struct Case
    {
        const char* what;
        std::function<NiD3DShaderProgram*()> make;
        std::string firstReport; // the report's start
        size_t reports;
    };
    const Case cases[] = {
        {"no creator for the extension",
         [] {
             // The extension picks the creator. With none for fx, the factory gives null without
             // any report.
             return NiD3DShaderProgramFactory::CreateVertexShaderFromFile("glow.fx", "A", nullptr, nullptr, nullptr, 0,
                                                                          false, true);
         },
         "", 0},
        {"file found nowhere",
         [] {
             // This row expects two reports, and only the first, which names the missing file, is
             // compared.
             return NiD3DShaderProgramFactory::CreateVertexShaderFromFile("none.vsh", "B", nullptr, nullptr, nullptr, 0,
                                                                          false, true);
         },
         "1r Shader program file not found none.vsh in directory", 2},
        {"assembly error",
         [] {
             return NiD3DShaderProgramFactory::CreateVertexShaderFromFile("broken.vsh", "C", nullptr, nullptr, nullptr,
                                                                          0, false, false);
         },
         "1u Failed to assemble shader broken.vsh\nError: ", 1},
        {"HLSL file that does not compile",
         [] { return NiD3DShaderProgramFactory::CreatePixelShaderFromFile("water.hlsl", "D", nullptr, nullptr, true); },
         "1r Failed to compile shader main in file water.hlsl\nError: ", 1},
        {"HLSL text that does not compile",
         [=] {
             // The entry point vmain appears in the report, whereas the row before passes null for
             // it and is reported under the default name main.
             return NiD3DShaderProgramFactory::CreateVertexShaderFromBuffer("float4 main();", uiHlslSize, "hlsl", "E",
                                                                            "vmain", "vs_2_0", nullptr, 0, false, true);
         },
         "1r Failed to assemble shader vmain from memory\nError: ", 1},
        {"no buffer",
         [] {
             // The length is 4 although the pointer is null, so the pointer itself has to be
             // checked and not only the size.
             return NiD3DShaderProgramFactory::GetProgramCreator("pso")->CreatePixelShaderFromBuffer(
                 nullptr, 4, "F", nullptr, nullptr, true);
         },
         "1r Invalid shader buffer\n", 1},
        {"assembly creator without a file name",
         [] {
             // The creator is called directly because an empty name has no extension by which the
             // factory could choose one.
             return NiD3DShaderProgramFactory::GetProgramCreator("vsh")->CreateVertexShaderFromFile(
                 "", "G", nullptr, nullptr, nullptr, 0, false, true);
         },
         "1u Invalid shader file name\n", 1},
    };
    for (const Case& c : cases)
    {
        // Cleared for each row, so that the count below belongs to this row alone.
        ProgramReports().clear();
        NiD3DShaderProgramPtr spProgram = c.make();
        EXPECT_FALSE(spProgram) << c.what;
        ASSERT_EQ(ProgramReports().size(), c.reports) << c.what;
        // With no report expected, index 0 would lie outside the list. The rfind call from
        // position 0 can match only at the very start, which makes it a test for a prefix.
        if (c.reports)
        {
            EXPECT_EQ(ProgramReports()[0].rfind(c.firstReport, 0), 0u) << c.what << ": " << ProgramReports()[0];
        }
    }
    // Both maps are searched for each name, as the rows ask for programs of both stages.
    for (const char* pcName : {"A", "B", "C", "D", "E", "F", "G"})
    {
        EXPECT_EQ(NiD3DShaderProgramFactory::FindVertexShader(pcName), nullptr) << pcName;
        EXPECT_EQ(NiD3DShaderProgramFactory::FindPixelShader(pcName), nullptr) << pcName;
    }
}

// Object files skip the assembler, so their bytes are checked before the device sees them. Two
// whole programs and one with trailing bytes pass; four malformed files must fail without a device
// call.
TEST_F(ShaderPrograms, ObjectProgramsMustBeWholeProgramsOfTheirStage)
{
    const std::string kVS = Assembled(VS_TEXT);
    const std::string kPS = Assembled(PS_TEXT);
    ASSERT_FALSE(kVS.empty());
    ASSERT_FALSE(kPS.empty());
    Write("good.vso", kVS);
    Write("good.pso", kPS);
    // Seven extra bytes are not a whole number of four-byte tokens, so a check that relied on the
    // file size alone would turn this file down.
    Write("padded.vso", kVS + std::string(7, '\xCD'));
    // The last four bytes are the end token. Without it the remaining tokens are intact, but the
    // program never ends.
    Write("cut.vso", kVS.substr(0, kVS.size() - 4));
    // A complete pixel program under the vertex extension: nothing is missing, and only its
    // version token gives away the wrong stage.
    Write("stage.vso", kPS);
    Write("empty.pso", "");
    // Program text under an object extension: its first four bytes are the letters "ps_2", not a
    // version token.
    Write("text.pso", "ps_2_0 mov oC0, c0");

    NiD3DVertexShaderPtr spGood = NiD3DShaderProgramFactory::CreateVertexShaderFromFile(
        "good.vso", "good", nullptr, nullptr, nullptr, 7, false, true);
    ASSERT_TRUE(spGood);
    EXPECT_EQ(spGood->GetUsage(), 7u);
    // The string is built with the code's size, so the comparison covers the length and goes on
    // past zero bytes.
    EXPECT_EQ(std::string(static_cast<const char*>(spGood->GetCode()), spGood->GetCodeSize()), kVS);
    NiD3DPixelShaderPtr spGoodPixel =
        NiD3DShaderProgramFactory::CreatePixelShaderFromFile("good.pso", "goodp", nullptr, nullptr, true);
    EXPECT_TRUE(spGoodPixel);
    // Bytes after the end token are kept but not read.
    NiD3DVertexShaderPtr spPadded = NiD3DShaderProgramFactory::CreateVertexShaderFromFile(
        "padded.vso", "padded", nullptr, nullptr, nullptr, 0, false, true);
    EXPECT_TRUE(spPadded);

    struct Case
    {
        const char* file;
        bool pixel;
    };
    for (const Case& c :
         {Case{"cut.vso", false}, Case{"stage.vso", false}, Case{"empty.pso", true}, Case{"text.pso", true}})
    {
        ProgramReports().clear();
        // The log is cleared for each file, so that the shaders made for the good programs above
        // are not counted.
        ClearLog();
        NiD3DShaderProgramPtr spProgram =
            c.pixel ? static_cast<NiD3DShaderProgram*>(
                          NiD3DShaderProgramFactory::CreatePixelShaderFromFile(c.file, c.file, nullptr, nullptr, true))
                    : NiD3DShaderProgramFactory::CreateVertexShaderFromFile(c.file, c.file, nullptr, nullptr, nullptr,
                                                                            0, false, true);
        EXPECT_FALSE(spProgram) << c.file;
        // Code that is not a whole program never reaches the device.
        EXPECT_EQ(CountCalls(c.pixel ? "CreatePixelShader" : "CreateVertexShader"), 0u) << c.file;
        const std::string kStage = c.pixel ? "pixel" : "vertex";
        const std::string kCall = c.pixel ? "Pixel" : "Vertex";
        // Both the order and the full text must match. For stage.vso the first report is "1u
        // Failed to create vertex shader" with the error number, and the second is "1r Failed
        // CreateVertexShader call on stage.vso".
        EXPECT_EQ(ProgramReports(),
                  (std::vector<std::string>{"1u Failed to create " + kStage + " shader\nError 0x8876086c\n",
                                            "1r Failed Create" + kCall + "Shader call on " + c.file + "\n"}))
            << c.file;
    }
}

// Destroying the renderer data takes the shader off the device state as well as dropping the
// handle, and recreating it uses the code that the program kept. Both programs come from buffers,
// so there is no file to read again.
TEST_F(ShaderPrograms, DeviceLossReleasesTheBoundShaderAndResetRemakesIt)
{
    NiD3DVertexShaderPtr spVS = NiD3DShaderProgramFactory::CreateVertexShaderFromBuffer(
        VS_TEXT, static_cast<unsigned int>(std::strlen(VS_TEXT)), "vsh", "lost", nullptr, nullptr, nullptr, 0, false,
        true);
    NiD3DPixelShaderPtr spPS = NiD3DShaderProgramFactory::CreatePixelShaderFromBuffer(
        PS_TEXT, static_cast<unsigned int>(std::strlen(PS_TEXT)), "psh", "lostp", nullptr, nullptr, true);
    ASSERT_TRUE(spVS && spPS);
    NiDX9RenderState* pkState = renderer->GetRenderState();
    // Both shaders are bound first; otherwise nothing would need unbinding, and the null calls
    // expected below would not be made.
    pkState->SetVertexShader(spVS->GetShaderHandle());
    pkState->SetPixelShader(spPS->GetShaderHandle());
    ClearLog();

    spVS->DestroyRendererData();
    spPS->DestroyRendererData();
    EXPECT_EQ(spVS->GetShaderHandle(), nullptr);
    EXPECT_EQ(spPS->GetShaderHandle(), nullptr);
    EXPECT_EQ(pkState->GetVertexShader(), nullptr);
    EXPECT_EQ(pkState->GetPixelShader(), nullptr);
    EXPECT_EQ(Calls({"SetVertexShader", "SetPixelShader"}),
              (std::vector<std::string>{"SetVertexShader(null)", "SetPixelShader(null)"}));
    spVS->DestroyRendererData(); // nothing left to release
    // The count stays at 1, so the second call found no handle and left the device state alone.
    EXPECT_EQ(CountCalls("SetVertexShader"), 1u);

    ClearLog();
    EXPECT_TRUE(spVS->RecreateRendererData());
    EXPECT_TRUE(spPS->RecreateRendererData());
    EXPECT_NE(spVS->GetShaderHandle(), nullptr);
    EXPECT_NE(spPS->GetShaderHandle(), nullptr);
    // A program that has its shader is not made again.
    EXPECT_TRUE(spVS->RecreateRendererData());
    // Three recreate calls give only two device creations, because the second call on spVS finds
    // its shader already there.
    EXPECT_EQ(Calls({"CreateVertexShader", "CreatePixelShader"}),
              (std::vector<std::string>{"CreateVertexShader()", "CreatePixelShader()"}));
}

// Builds an entry of the constant mapping kind and returns it in a smart pointer, so it can be
// passed straight into a call and is freed afterwards. Without pcVariable the key has to name the
// variable, which matters only to programs with a constant table.
NiShaderConstantMapEntryPtr Entry(const char* pcKey, unsigned int uiType, unsigned int uiRegister, unsigned int uiCount,
                                  const char* pcVariable = nullptr, unsigned int uiMapping = 0)
{
    NiShaderConstantMapEntry* pkEntry = new NiShaderConstantMapEntry(
        pcKey, NiShaderConstantMapEntry::SCME_MAP_CONSTANT | uiType, 0, uiRegister, uiCount, pcVariable);
    pkEntry->SetMappingID(uiMapping);
    return pkEntry;
}

// Gives rising values, so that any value in a register tells which position of the source it came
// from: Sequence(4) is 1, 2, 3, 4, and Sequence(4, 101) is 101 to 104.
std::vector<float> Sequence(unsigned int uiCount, float fStart = 1.0f)
{
    std::vector<float> kValues(uiCount);
    for (unsigned int i = 0; i < uiCount; i++)
        kValues[i] = fStart + static_cast<float>(i);
    return kValues;
}

// A program without a constant table takes the register and count from the entry as they stand.
// The type of the entry selects the register file, and the manager's dirty ranges show where the
// write landed.
TEST_F(ShaderPrograms, PlainProgramsWriteRegistersAsLaidOut)
{
    // The program is built without any code or device shader, as constant writes need only the
    // renderer.
    NiD3DVertexShaderPtr spVS = new NiD3DVertexShader(renderer);
    using File = NiDX9ShaderConstantManager;
    const std::vector<float> kValues = Sequence(16);

    // A float entry with its own data and count.
    NiShaderConstantMapEntryPtr spEntry = Entry("c", NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 3, 2);
    // 32 bytes are eight floats, just enough for the entry's two registers.
    spEntry->SetData(32, 16, kValues.data(), true);
    // A null value sends the program to the entry's own data, and a count of 0 to the entry's own
    // count.
    ASSERT_TRUE(spVS->SetShaderConstant(spEntry, nullptr, 0));
    // The end of a dirty range is exclusive: two registers from 3 on give 3 to 5.
    EXPECT_EQ(Manager()->GetDirtyFirst(File::VERTEX_FLOAT), 3u);
    EXPECT_EQ(Manager()->GetDirtyEnd(File::VERTEX_FLOAT), 5u);
    // Register 3 starts at float 3 * 4 = 12, and two registers end at float 20.
    EXPECT_EQ(std::vector<float>(Floats(File::VERTEX_FLOAT) + 12, Floats(File::VERTEX_FLOAT) + 20),
              std::vector<float>(kValues.begin(), kValues.begin() + 8));
    // Booleans and integers go to their own files; a count of 0 with no entry count is one register.
    const BOOL abFlags[2] = {1, 1};
    NiShaderConstantMapEntryPtr spBool = Entry("b", NiShaderAttributeDesc::ATTRIB_TYPE_BOOL, 1, 0);
    ASSERT_TRUE(spVS->SetShaderConstant(spBool, abFlags, 0));
    EXPECT_EQ(Manager()->GetDirtyFirst(File::VERTEX_BOOL), 1u);
    EXPECT_EQ(Manager()->GetDirtyEnd(File::VERTEX_BOOL), 2u);
    const int aiLoop[4] = {4, 0, 1, 0};
    // An unsigned integer type goes to the integer file, where one register holds four integers.
    ASSERT_TRUE(spVS->SetShaderConstant(Entry("i", NiShaderAttributeDesc::ATTRIB_TYPE_UNSIGNEDINT, 2, 1), aiLoop, 0));
    EXPECT_EQ(Manager()->GetDirtyFirst(File::VERTEX_INT), 2u);
    EXPECT_EQ(Manager()->GetDirtyEnd(File::VERTEX_INT), 3u);
    // Past the end of a file the write is refused.
    const unsigned int uiFloats = Manager()->GetRegisterCount(File::VERTEX_FLOAT);
    // The first register is the last of the file, so a count of 2 would end one past it. The whole
    // write is refused, not cut short.
    EXPECT_FALSE(spVS->SetShaderConstant(Entry("far", NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, uiFloats - 1, 2),
                                         kValues.data(), 0));
    // An entry with no data writes nothing, and one whose own data is shorter than the registers
    // asked for is not read past its end.
    EXPECT_FALSE(spVS->SetShaderConstant(Entry("none", NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 0, 1), nullptr, 0));
    NiShaderConstantMapEntryPtr spShort = Entry("short", NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 0, 4);
    // 36 bytes are nine floats, while four registers need sixteen, which is 64 bytes.
    spShort->SetData(36, 4, kValues.data(), true);
    EXPECT_FALSE(spVS->SetShaderConstant(spShort, nullptr, 0));
    // A value handed in is a map's value of sixteen floats at most: a variable of six registers
    // (a count the program's table gives) is refused rather than read past it.
    EXPECT_FALSE(
        spVS->SetShaderConstant(Entry("six", NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 0, 6), kValues.data(), 0));
}

// Elements are placed one by one. Target element i takes source element ausReorder[i], and an
// element that would run past the register file is left out without failing the call.
TEST_F(ShaderPrograms, PlainArraysFollowTheReorderTableAndSkipElementsThatDoNotFit)
{
    NiD3DPixelShaderPtr spPS = new NiD3DPixelShader(renderer);
    using File = NiDX9ShaderConstantManager;
    const unsigned int uiFloats = Manager()->GetRegisterCount(File::PIXEL_FLOAT);
    const std::vector<float> kValues = Sequence(4 * 2 * 3); // three elements of two registers
    // Target 0 takes source 2, target 1 takes source 0, target 2 takes source 1. The table differs
    // from its own inverse, so reading it the wrong way round would give other values.
    const unsigned short ausReorder[3] = {2, 0, 1};
    // With n registers and two per element, element 0 covers n-5 and n-4, element 1 covers n-3 and
    // n-2, and element 2 would need n-1 and n, the last of which does not exist.
    NiShaderConstantMapEntryPtr spEntry = Entry("bones", NiShaderAttributeDesc::ATTRIB_TYPE_ARRAY, uiFloats - 5, 6);
    // Elements 0 and 1 fit (registers n-5..n-2); element 2 would end past the file.
    EXPECT_TRUE(spPS->SetShaderConstantArray(spEntry, kValues.data(), 3, 2, ausReorder));
    const float* pf = Floats(File::PIXEL_FLOAT) + size_t(uiFloats - 5) * 4;
    // Source element 2 starts at float 2 * 8 = 16, and it must land in the first two registers.
    EXPECT_EQ(std::vector<float>(pf, pf + 8), std::vector<float>(kValues.begin() + 16, kValues.begin() + 24));
    EXPECT_EQ(std::vector<float>(pf + 8, pf + 16), std::vector<float>(kValues.begin(), kValues.begin() + 8));
    // The dirty range stops before register n-1, so the element that does not fit is not written
    // even in part.
    EXPECT_EQ(Manager()->GetDirtyEnd(File::PIXEL_FLOAT), uiFloats - 1);
}

// Supplies a constant table, from which HLSL programs take a variable's register, count and class
// in place of the numbers in the entry.
class HLSLShaderPrograms : public ShaderPrograms
{
protected:
    void SetUp() override
    {
        ShaderPrograms::SetUp();
        // The variables have separate register ranges, so a write to the wrong one shows. Their
        // order counts too, as a test asks for a variable by index: Lights is number 3. Those with
        // D3DXPC_MATRIX_COLUMNS are the ones whose array elements may be transposed.
        m_pkTable = new TestConstantTable;
        m_pkTable->Add("World", D3DXRS_FLOAT4, 4, 4);
        m_pkTable->Add("WorldCols", D3DXRS_FLOAT4, 10, 4, D3DXPC_MATRIX_COLUMNS);
        m_pkTable->Add("Palette", D3DXRS_FLOAT4, 20, 3, D3DXPC_MATRIX_COLUMNS);
        m_pkTable->Add("Lights", D3DXRS_FLOAT4, 30, 3);
        m_pkTable->Add("Flag", D3DXRS_BOOL, 2, 1);
    }
    void TearDown() override
    {
        // Gives up the reference that came with new. Programs that were handed the table are local
        // to the tests and gone by now.
        m_pkTable->Release();
        ShaderPrograms::TearDown();
    }
    const float* Register(bool bPixel, unsigned int uiRegister) const
    {
        return Floats(bPixel ? NiDX9ShaderConstantManager::PIXEL_FLOAT : NiDX9ShaderConstantManager::VERTEX_FLOAT) +
               size_t(uiRegister) * 4;
    }
    TestConstantTable* m_pkTable = nullptr;
};

// The first write binds an entry: the variable is looked up in the table and its register and
// count are stored in the entry. Entries that fail to bind keep their own numbers.
TEST_F(HLSLShaderPrograms, ConstantsAreBoundOnceByVariableAndMatricesTransposed)
{
    NiD3DHLSLVertexShaderPtr spVS = new NiD3DHLSLVertexShader(renderer);
    spVS->SetName("hlsl");
    const std::vector<float> kMatrix = Sequence(16);
    // Without a table nothing is written.
    NiShaderConstantMapEntryPtr spWorld = Entry("World", NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4, 0, 0);
    // The same entry succeeds further down, so a write refused for want of a table must not mark
    // it as impossible to bind.
    EXPECT_FALSE(spVS->SetShaderConstant(spWorld, kMatrix.data(), 0));
    spVS->SetConstantTable(m_pkTable);
    EXPECT_EQ(spVS->GetVariableCount(), 5u);
    EXPECT_STREQ(spVS->GetVariableName(3), "Lights");
    // Index 5 is one past the last of five variables, and the answer is null.
    EXPECT_EQ(spVS->GetVariableName(5), nullptr);

    // The key names the variable when the entry has no variable name.
    ASSERT_TRUE(spVS->SetShaderConstant(spWorld, kMatrix.data(), 0));
    EXPECT_TRUE(spWorld->IsVariableHookupValid());
    // The entry was made with register 0 and count 0; both now come from the table.
    EXPECT_EQ(spWorld->GetShaderRegister(), 4u);
    EXPECT_EQ(spWorld->GetRegisterCount(), 4u);
    const float* pf = Register(false, 4);
    // The source rows are 1 to 4, 5 to 8 and so on, so the first register receives the first
    // column: 1, 5, 9, 13.
    EXPECT_EQ(std::vector<float>(pf, pf + 8), (std::vector<float>{1, 5, 9, 13, 2, 6, 10, 14}));

    // A boolean through its own file.
    const BOOL bOn = 1;
    NiShaderConstantMapEntryPtr spFlag = Entry("f", NiShaderAttributeDesc::ATTRIB_TYPE_BOOL, 0, 0, "Flag");
    ASSERT_TRUE(spVS->SetShaderConstant(spFlag, &bOn, 0));
    EXPECT_EQ(Manager()->GetDirtyFirst(NiDX9ShaderConstantManager::VERTEX_BOOL), 2u);

    // A variable the program lacks is never bound and never written, on every draw.
    NiShaderConstantMapEntryPtr spMissing = Entry("Fog", NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 7, 1);
    for (int iDraw = 0; iDraw < 2; iDraw++)
    {
        EXPECT_FALSE(spVS->SetShaderConstant(spMissing, kMatrix.data(), 0));
        EXPECT_FALSE(spMissing->IsVariableHookupValid());
        EXPECT_EQ(spMissing->GetShaderRegister(), 7u);
    }
    // A matrix entry's own data shorter than a matrix is not read.
    NiShaderConstantMapEntryPtr spSmall = Entry("World", NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3, 0, 0);
    // 36 bytes are nine floats, enough for a 3x3 matrix but not for the sixteen of a full one.
    spSmall->SetData(36, 4, kMatrix.data(), true);
    EXPECT_FALSE(spVS->SetShaderConstant(spSmall, nullptr, 0));
    // Types the table writes do not include (3x4 matrices) are refused.
    EXPECT_FALSE(
        spVS->SetShaderConstant(Entry("World", NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3X4, 0, 0), kMatrix.data(), 0));
    // A value handed in is a map's value of sixteen floats at most: a variable that the table
    // gives six registers is refused rather than read past the value.
    m_pkTable->Add("Six", D3DXRS_FLOAT4, 50, 6);
    EXPECT_FALSE(
        spVS->SetShaderConstant(Entry("Six", NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 0, 0), kMatrix.data(), 0));
}

// The constant maps write an entry bound to its variable straight into the registers; what
// lands there must be what the program's own write leaves, and every other write is left to it.
TEST_F(HLSLShaderPrograms, ABoundEntrysDirectWriteLeavesWhatTheProgramsWriteLeaves)
{
    m_pkTable->Add("Colour", D3DXRS_FLOAT4, 40, 1);
    m_pkTable->Add("Tint", D3DXRS_FLOAT4, 8, 1);
    m_pkTable->Add("Rows", D3DXRS_FLOAT4, 44, 3);
    m_pkTable->Add("Wide", D3DXRS_FLOAT4, 50, 6);
    NiD3DHLSLVertexShaderPtr spVS = new NiD3DHLSLVertexShader(renderer);
    NiD3DHLSLPixelShaderPtr spPS = new NiD3DHLSLPixelShader(renderer);
    const std::vector<float> kValue = Sequence(16);
    const std::vector<float> kZeros(16 * 4, 0.0f);
    struct Case
    {
        const char* what;
        const char* variable;
        unsigned int type;
        bool pixel;
        unsigned int first, registers;
    };
    const Case cases[] = {
        {"a vector", "Colour", NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, false, 40, 1},
        {"a colour in a pixel program", "Tint", NiShaderAttributeDesc::ATTRIB_TYPE_COLOR, true, 8, 1},
        {"a matrix, transposed", "World", NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4, false, 4, 4},
        {"three rows of a matrix", "Rows", NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX3, false, 44, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        NiD3DShaderProgram* pkProgram = c.pixel ? static_cast<NiD3DShaderProgram*>(spPS) : spVS;
        // A new entry for each row, so that it starts out unbound.
        NiShaderConstantMapEntryPtr spEntry = Entry("k", c.type, 0, 0, c.variable);
        // Without a table, or before the entry is bound, the program writes.
        EXPECT_EQ(pkProgram->WriteBoundConstant(spEntry, kValue.data()), -1);
        spVS->SetConstantTable(m_pkTable);
        spPS->SetConstantTable(m_pkTable);
        // The table alone is not enough: the entry is bound only by the program's own write in the
        // next step.
        EXPECT_EQ(pkProgram->WriteBoundConstant(spEntry, kValue.data()), -1);
        ASSERT_TRUE(pkProgram->SetShaderConstant(spEntry, kValue.data(), 0));
        const float* pf = Register(c.pixel, c.first);
        const std::vector<float> kByProgram(pf, pf + c.registers * 4);
        // Without the zeros, the values from the program's write would still be there, and a
        // direct write that did nothing would pass.
        Manager()->SetShaderConstantF(c.pixel, c.first, kZeros.data(), c.registers);
        EXPECT_EQ(pkProgram->WriteBoundConstant(spEntry, kValue.data()), 1);
        // pf was taken before the direct write and sees it, because it points into the manager's
        // live values.
        EXPECT_EQ(std::vector<float>(pf, pf + c.registers * 4), kByProgram);
        // Takes the table away again, so that the next row's first check really runs without one.
        spVS->SetConstantTable(nullptr);
        spPS->SetConstantTable(nullptr);
    }
    spVS->SetConstantTable(m_pkTable);
    // More registers than one value holds, and other register files, are the program's.
    NiShaderConstantMapEntryPtr spWide = Entry("Wide", NiShaderAttributeDesc::ATTRIB_TYPE_POINT4, 0, 0);
    const std::vector<float> kWide = Sequence(6 * 4);
    // The result is not checked, since six registers are more than a handed-in value may fill. The
    // call is made for its side effect of binding the entry, which the next line confirms.
    spVS->SetShaderConstant(spWide, kWide.data(), 0);
    ASSERT_TRUE(spWide->IsVariableHookupValid());
    EXPECT_EQ(spVS->WriteBoundConstant(spWide, kValue.data()), -1);
    const BOOL abOn[16] = {1};
    NiShaderConstantMapEntryPtr spFlag = Entry("f", NiShaderAttributeDesc::ATTRIB_TYPE_BOOL, 0, 0, "Flag");
    ASSERT_TRUE(spVS->SetShaderConstant(spFlag, abOn, 0));
    EXPECT_EQ(spVS->WriteBoundConstant(spFlag, kValue.data()), -1);
}

// Checks how many registers an array write covers and when its elements are transposed. The dirty
// end gives the extent: Lights starts at 30 and has three registers, so it must end at 33 even if
// more elements are asked for.
TEST_F(HLSLShaderPrograms, ArraysUseElementCountsPerStageAndTransposeColumnMatrices)
{
    // 32 floats are eight registers. The pixel row that asks for nine elements would need 36, so
    // the count has to be limited by the variable before the data is read.
    const std::vector<float> kData = Sequence(4 * 4 * 2);
    struct Case
    {
        const char* what;
        bool pixel;
        const char* variable;
        unsigned int mapping;
        unsigned int elements;
        unsigned int perElement;
        std::vector<float> firstRegisters; // the variable's first registers after the write
        unsigned int dirtyEnd;             // end of the stage's dirty float range
    };
    // The two palette rows use the same data with different results. As a pixel constant the three
    // rows 1 to 4, 5 to 8 and 9 to 12 are turned into columns, and the absent fourth row gives the
    // 0 in 1, 5, 9, 0.
    const Case cases[] = {
        // Vertex, no reorder, no transposition: one write of the variable's register count.
        {"vertex rows", false, "Lights", 0, 5, 1, {1, 2, 3, 4, 5, 6, 7, 8}, 33},
        // Pixel: the variable's registers (3) over one per element, whatever count is given.
        {"pixel rows", true, "Lights", 0, 9, 1, {1, 2, 3, 4, 5, 6, 7, 8}, 33},
        // A column-major matrix element is transposed.
        {"vertex columns", false, "WorldCols", 0, 1, 4, {1, 5, 9, 13, 2, 6, 10, 14}, 14},
        // Bone palettes are never transposed by vertex programs.
        {"vertex bone palette", false, "Palette", 34, 1, 3, {1, 2, 3, 4, 5, 6, 7, 8}, 23},
        {"pixel bone palette", true, "Palette", 34, 1, 3, {1, 5, 9, 0, 2, 6, 10, 0}, 23},
    };
    for (const Case& c : cases)
    {
        NiD3DShaderProgramPtr spProgram;
        if (c.pixel)
            spProgram = new NiD3DHLSLPixelShader(renderer);
        else
            spProgram = new NiD3DHLSLVertexShader(renderer);
        // The table is set through the concrete class, so the pointer is cast back according to
        // the same flag that chose the class above.
        if (c.pixel)
            static_cast<NiD3DHLSLPixelShader*>(spProgram.operator->())->SetConstantTable(m_pkTable);
        else
            static_cast<NiD3DHLSLVertexShader*>(spProgram.operator->())->SetConstantTable(m_pkTable);
        // Empties the dirty ranges. The first vertex row ends at 33, and without this the later
        // vertex rows, which end at 14 and 23, would still show 33.
        Manager()->CommitShaderConstants();
        NiShaderConstantMapEntryPtr spEntry =
            Entry("a", NiShaderAttributeDesc::ATTRIB_TYPE_ARRAY, 0, 0, c.variable, c.mapping);
        ASSERT_TRUE(spProgram->SetShaderConstantArray(spEntry, kData.data(), c.elements, c.perElement, nullptr))
            << c.what;
        // The register is read from the entry after the write, as it was 0 until binding filled it
        // in.
        const float* pf = Register(c.pixel, spEntry->GetShaderRegister());
        EXPECT_EQ(std::vector<float>(pf, pf + 8), c.firstRegisters) << c.what;
        EXPECT_EQ(Manager()->GetDirtyEnd(c.pixel ? NiDX9ShaderConstantManager::PIXEL_FLOAT
                                                 : NiDX9ShaderConstantManager::VERTEX_FLOAT),
                  c.dirtyEnd)
            << c.what;
    }
    // No registers per element cannot be divided into.
    NiD3DHLSLPixelShaderPtr spPS = new NiD3DHLSLPixelShader(renderer);
    spPS->SetConstantTable(m_pkTable);
    EXPECT_FALSE(spPS->SetShaderConstantArray(Entry("a", NiShaderAttributeDesc::ATTRIB_TYPE_ARRAY, 0, 0, "Lights"),
                                              kData.data(), 3, 0, nullptr));
}

// An array entry keeps the class of its variable from the table it was bound to, so that later
// writes skip the look-up by name; the class is read again for another variable name or another
// table, where the same name may be laid out otherwise.
TEST_F(HLSLShaderPrograms, ArrayEntriesReadTheClassAgainForAnotherVariableOrTable)
{
    const std::vector<float> kData = Sequence(16);
    const std::vector<float> kTransposed{1, 5, 9, 13, 2, 6, 10, 14};
    const std::vector<float> kAsLaidOut{1, 2, 3, 4, 5, 6, 7, 8};
    NiD3DHLSLVertexShaderPtr spVS = new NiD3DHLSLVertexShader(renderer);
    spVS->SetConstantTable(m_pkTable);
    NiShaderConstantMapEntryPtr spEntry = Entry("a", NiShaderAttributeDesc::ATTRIB_TYPE_ARRAY, 0, 0, "WorldCols");
    // Two draws with different values: the second one, with the class kept, is transposed too.
    for (float fStart : {1.0f, 101.0f})
    {
        const std::vector<float> kValues = Sequence(16, fStart);
        ASSERT_TRUE(spVS->SetShaderConstantArray(spEntry, kValues.data(), 1, 4, nullptr)) << fStart;
        const float* pf = Register(false, 10);
        std::vector<float> kExpected;
        // Transposing moves values but does not change them, so the expected list only shifts with
        // the start: from 101 on, 1, 5, 9, 13 becomes 101, 105, 109, 113.
        for (float f : kTransposed)
            kExpected.push_back(f - 1.0f + fStart);
        EXPECT_EQ(std::vector<float>(pf, pf + 8), kExpected) << "values from " << fStart;
    }
    // The same entry renamed to a variable of rows keeps its register but is no longer transposed.
    spEntry->SetVariableName("Lights");
    ASSERT_TRUE(spVS->SetShaderConstantArray(spEntry, kData.data(), 1, 4, nullptr));
    // The table puts Lights at register 30, yet the values are read at 10, where the entry was
    // bound as WorldCols.
    const float* pfRows = Register(false, 10);
    EXPECT_EQ(std::vector<float>(pfRows, pfRows + 8), kAsLaidOut);

    // Another program whose table lays "Lights" out as column matrices: the entry is transposed
    // there, and again as rows in the first program.
    TestConstantTable* pkOther = new TestConstantTable;
    // Lights sits at register 10 with four registers here, the same place the entry already has,
    // so only the class can make a difference to the result.
    pkOther->Add("Lights", D3DXRS_FLOAT4, 10, 4, D3DXPC_MATRIX_COLUMNS);
    NiD3DHLSLVertexShaderPtr spOther = new NiD3DHLSLVertexShader(renderer);
    spOther->SetConstantTable(pkOther);
    // The program holds its own reference to the table, so the test can give up its reference at
    // once.
    pkOther->Release();
    // The programs alternate, and the third write returns to a table already seen. A class kept
    // without regard to the table it came from would give the wrong layout at one of the switches.
    const struct
    {
        NiD3DHLSLVertexShader* program;
        std::vector<float> registers;
    } writes[] = {{spOther, kTransposed}, {spVS, kAsLaidOut}, {spOther, kTransposed}};
    for (const auto& w : writes)
    {
        ASSERT_TRUE(w.program->SetShaderConstantArray(spEntry, kData.data(), 1, 4, nullptr));
        const float* pf = Register(false, 10);
        EXPECT_EQ(std::vector<float>(pf, pf + 8), w.registers) << (w.program == spOther ? "other" : "first");
    }
}

} // namespace
