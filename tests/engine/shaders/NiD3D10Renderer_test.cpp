// The Direct3D 10 renderer services of the shader side over the recording null device: the
// runtime wrappers, the error record and reports, format sizes, stage bindings and buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/shaders/d3d10/NiD3D10Error.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "platform/d3d10/D3D10Extras.h"

namespace
{

// Keeps the error record and the runtime table as the test found them.
class D3D10RendererStateGuard
{
public:
    // Takes its snapshot before the test changes anything, so the guard has to be the first object
    // in the test. The error text is copied, as the shared text is overwritten by later reports.
    D3D10RendererStateGuard()
        : m_bHadRecord(NiD3D10Error::Exists()),
          m_bHadLibrary(NiD3D10Renderer::IsD3D10LibraryLoaded()),
          m_kLastError(NiDX9Renderer::GetLastErrorString())
    {}
    // Runs even if a failed ASSERT leaves the test early. The error text goes back after the
    // record and the library, so whatever those steps might write to it doesn't last. Registered
    // shaders are cleared, not restored.
    ~D3D10RendererStateGuard()
    {
        if (m_bHadRecord)
            NiD3D10Error::Create();
        else
            NiD3D10Error::Destroy();
        if (m_bHadLibrary)
            NiD3D10Renderer::LoadD3D10Library();
        else
            NiD3D10Renderer::ReleaseD3D10Library();
        NiDX9Renderer::SetLastErrorString(m_kLastError.c_str());
        D3D10ClearCompiledShaders();
    }

private:
    bool m_bHadRecord;
    bool m_bHadLibrary;
    std::string m_kLastError;
};

// Wraps ComposeReport, which takes a va_list, so that a test can pass plain arguments and choose
// the buffer size. A null pcFormat is allowed through to test that case.
std::string D3D10ComposeForTest(size_t uiSize, const char* pcPrefix, const char* pcFormat, ...)
{
    // Filled with 'x' and not zeros, since the return statement reads up to the first zero: the
    // terminator has to come from ComposeReport itself.
    std::vector<char> kBuffer(uiSize, 'x');
    va_list kArgs;
    va_start(kArgs, pcFormat);
    NiD3D10Renderer::ComposeReport(kBuffer.data(), kBuffer.size(), pcPrefix, pcFormat, kArgs);
    va_end(kArgs);
    return kBuffer.data();
}

// Goes through the three states of the runtime library: not loaded, loaded and released again. The
// compile count tells whether a call got as far as the runtime.
TEST(D3D10RendererServices, WrappersCallNothingUntilTheLibraryIsLoaded)
{
    D3D10RendererStateGuard kGuard;
    // Another test may have left the library loaded, so the unloaded state is forced.
    NiD3D10Renderer::ReleaseD3D10Library();
    D3D10ClearCompiledShaders();
    ID3D10Blob* pkBlob = nullptr;
    ID3D10ShaderReflection* pkReflection = nullptr;
    const uint8_t aucCode[1] = {1};
    // 0x80070057 is E_INVALIDARG. The cast is needed because HRESULT is signed and the literal is
    // not.
    EXPECT_EQ(NiD3D10Renderer::CreateBlob(8, &pkBlob), static_cast<HRESULT>(0x80070057u));
    EXPECT_EQ(NiD3D10Renderer::CompileShader("a", 1, nullptr, nullptr, nullptr, "main", "vs_4_0", 0, &pkBlob, nullptr),
              static_cast<HRESULT>(0x80070057u));
    EXPECT_EQ(NiD3D10Renderer::ReflectShader(aucCode, 1, &pkReflection), static_cast<HRESULT>(0x80070057u));
    ID3D10Device* pkDevice = D3D10CreateNullDevice();
    EXPECT_EQ(NiD3D10Renderer::GetVertexShaderProfile(pkDevice), nullptr);
    EXPECT_EQ(NiD3D10Renderer::GetGeometryShaderProfile(pkDevice), nullptr);
    EXPECT_EQ(NiD3D10Renderer::GetPixelShaderProfile(pkDevice), nullptr);
    // The failed calls must leave the output pointer null, so there is nothing to release here.
    EXPECT_EQ(pkBlob, nullptr);
    EXPECT_EQ(D3D10GetCompileCount(), 0u);

    ASSERT_TRUE(NiD3D10Renderer::LoadD3D10Library());
    EXPECT_STREQ(NiD3D10Renderer::GetPixelShaderProfile(pkDevice), "ps_4_0");
    ID3D10Blob* pkErrors = nullptr;
    // No shader was registered after the clear above, so compiling fails. Unlike the E_INVALIDARG
    // before, E_FAIL comes with a compile count of 1 and an error blob, which shows that the
    // runtime was reached.
    EXPECT_EQ(
        NiD3D10Renderer::CompileShader("a", 1, "a.hlsl", nullptr, nullptr, "main", "vs_4_0", 0, &pkBlob, &pkErrors),
        E_FAIL);
    EXPECT_EQ(D3D10GetCompileCount(), 1u);
    ASSERT_NE(pkErrors, nullptr);
    // The caller owns the error blob although the compilation failed.
    pkErrors->Release();
    ASSERT_EQ(NiD3D10Renderer::CreateBlob(8, &pkBlob), S_OK);
    EXPECT_EQ(pkBlob->GetBufferSize(), 8u);
    pkBlob->Release();

    EXPECT_TRUE(NiD3D10Renderer::ReleaseD3D10Library());
    EXPECT_FALSE(NiD3D10Renderer::IsD3D10LibraryLoaded());
    // The same device gave "ps_4_0" a moment ago, so the profile depends on the loaded library and
    // not on the device alone.
    EXPECT_EQ(NiD3D10Renderer::GetPixelShaderProfile(pkDevice), nullptr);
    pkDevice->Release();
}

TEST(D3D10RendererServices, ErrorTextsByCode)
{
    // Code 17 is the last one with a text of its own. 18 and the largest 32-bit value both have to
    // end in the fallback text and not in a read past the texts.
    const std::pair<uint32_t, const char*> kCases[] = {
        {0, "No error."},
        {1, "Error with the NiD3D10Error system."},
        {8, "Error creating buffer resource."},
        {15, "Error creating input layout object."},
        {17, "Error obtaining buffer from swap chain."},
        {18, "Missing error text."},
        {0xFFFFFFFFu, "Missing error text."},
    };
    for (const auto& kCase : kCases)
        EXPECT_STREQ(NiD3D10Error::GetErrorText(kCase.first), kCase.second) << kCase.first;
}

// A report needs an existing error record. Without it, the code stays 0 and the last error text
// isn't touched; with it, both are replaced by each report.
TEST(D3D10RendererServices, ErrorReportsNeedTheRecordAndFillTheLastErrorText)
{
    D3D10RendererStateGuard kGuard;
    NiD3D10Error::Destroy();
    NiDX9Renderer::SetLastErrorString("before");
    NiD3D10Renderer::ReportError(8, "lost %d", 1);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), "before");
    EXPECT_EQ(NiD3D10Error::GetLastError(), 0u);

    NiD3D10Error::Create();
    // The text is built from the prefix, the fixed text of code 14 and the formatted caller text.
    // Nothing is put between the last two, hence "object.sampler 3", and a newline ends it.
    NiD3D10Renderer::ReportError(14, "sampler %d", 3);
    EXPECT_EQ(NiD3D10Error::GetLastError(), 14u);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(),
                 "NiD3D10Renderer ERROR: Error creating sampler object.sampler 3\n");

    // A caller text far past the shared text keeps its first 255 characters; the caller's text
    // is an argument, never the format.
    const std::string kLong(3000, 'a');
    NiD3D10Renderer::ReportError(8, "%s", kLong.c_str());
    EXPECT_EQ(std::strlen(NiDX9Renderer::GetLastErrorString()), 255u);
    // A null format is allowed and yields the fixed text alone. It also has to replace the 255
    // characters left by the report before.
    NiD3D10Renderer::ReportError(8, nullptr);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), "NiD3D10Renderer ERROR: Error creating buffer resource.\n");
    NiD3D10Renderer::ReportWarning("no record needed %s", "here");
}

// Checks the newline rule and the cut: a newline is added unless the text already ends in one, and
// a text that is too long gives up characters so that newline and terminator still fit.
TEST(D3D10RendererServices, ReportsEndInOneNewlineAndAreCutToTheirBuffer)
{
    EXPECT_EQ(D3D10ComposeForTest(1024, "W: ", "text %d", 5), "W: text 5\n");
    EXPECT_EQ(D3D10ComposeForTest(1024, "W: ", "ends\n"), "W: ends\n");
    EXPECT_EQ(D3D10ComposeForTest(1024, "W: ", nullptr), "W: \n");
    const std::string kLong(2000, 'b');
    // Of 1024 bytes, one goes to the terminator and one to the newline, leaving 1022. The prefix
    // takes 3 of them, so 1019 of the 2000 letters survive.
    const std::string kCut = D3D10ComposeForTest(1024, "W: ", "%s", kLong.c_str());
    ASSERT_EQ(kCut.size(), 1023u) << "1022 characters and the newline";
    EXPECT_EQ(kCut.back(), '\n');
    EXPECT_EQ(kCut.substr(0, 4), "W: b");
    EXPECT_EQ(D3D10ComposeForTest(2048, "E: ", "%s", std::string(5000, 'c').c_str()).size(), 2047u);
}

TEST(D3D10RendererServices, FormatBits)
{
    // The pairs are mostly the first and last format number of a run with one size, such as 9 to
    // 22 with 64 bits, so a limit that is off by one fails. The block-compressed formats 70 to 84
    // give 0, as they have no whole size per pixel listed here, while 0 and 89 lie outside the
    // known formats and give 0xFFFFFFFF.
    const std::pair<unsigned int, unsigned int> kCases[] = {
        {0, 0xFFFFFFFFu}, {1, 128}, {4, 128}, {5, 96},  {8, 96},  {9, 64},  {22, 64}, {23, 32},
        {47, 32},         {48, 16}, {59, 16}, {60, 8},  {65, 8},  {66, 1},  {67, 32}, {68, 16},
        {69, 16},         {70, 0},  {84, 0},  {85, 16}, {86, 16}, {87, 32}, {88, 32}, {89, 0xFFFFFFFFu},
    };
    for (const auto& kCase : kCases)
        EXPECT_EQ(NiD3D10Renderer::GetFormatBits(static_cast<DXGI_FORMAT>(kCase.first)), kCase.second) << kCase.first;
}

// Provides a recording device, five views and the bindings under test. The log names objects by a
// number in order of creation, so the views are #1 to #5, the next object made is #6, and #0
// stands for null.
class D3D10StageBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pkDevice = D3D10CreateNullDevice();
        for (auto& pkView : m_apkViews)
            pkView = D3D10CreateNullResourceView(m_pkDevice);
        m_pkBindings = new NiD3D10StageBindings(m_pkDevice);
        // Drops what the setup may have logged, so the tests can count calls from zero.
        D3D10ClearCallLog(m_pkDevice);
    }
    void TearDown() override
    {
        // The bindings go first because they still hold references to bound views and use the
        // device, which is released last.
        delete m_pkBindings;
        for (auto* pkView : m_apkViews)
            pkView->Release();
        m_pkDevice->Release();
    }
    const std::vector<std::string>& Log() { return D3D10GetCallLog(m_pkDevice); }

    ID3D10Device* m_pkDevice = nullptr;
    ID3D10ShaderResourceView* m_apkViews[5] = {};
    NiD3D10StageBindings* m_pkBindings = nullptr;
};

TEST_F(D3D10StageBindingsTest, ViewsAreCutToTheSixteenSlots)
{
    // Five views from slot 14 would reach slot 18. Slots end at 15, so 16 - 14 = 2 views remain,
    // and slot 15 gets the second one.
    m_pkBindings->SetPixelShaderResources(14, 5, m_apkViews);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0], "PSSetShaderResources(14, 2, #1, #2)");
    EXPECT_EQ(m_pkBindings->GetPixelShaderResource(15), m_apkViews[1]);
    // The stages keep separate slots: a view bound to the pixel stage must not appear in the
    // vertex stage.
    EXPECT_EQ(m_pkBindings->GetVertexShaderResource(15), nullptr);

    m_pkBindings->SetVertexShaderResources(16, 1, m_apkViews);
    m_pkBindings->SetGeometryShaderResources(0, 1, nullptr);
    EXPECT_EQ(Log().size(), 1u) << "slot 16 and a null array do nothing";

    // Clearing sends one call with sixteen nulls, whichever slots were in use, and empties the
    // cached slots as well.
    m_pkBindings->ClearPixelShaderResources();
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[1], "PSSetShaderResources(0, 16, #0, #0, #0, #0, #0, #0, #0, #0, #0, #0, #0, #0, #0, #0, #0, #0)");
    EXPECT_EQ(m_pkBindings->GetPixelShaderResource(14), nullptr);
}

TEST_F(D3D10StageBindingsTest, BindingsHoldReferencesUntilReplaced)
{
    ID3D10ShaderResourceView* pkView = m_apkViews[0];
    // The address of a single pointer serves as an array of one view.
    m_pkBindings->SetGeometryShaderResources(3, 1, &pkView);
    m_pkBindings->SetGeometryShaderResources(3, 1, &pkView);
    // Two bindings of one view in one slot hold one reference: the next AddRef/Release pair tells.
    EXPECT_EQ(pkView->AddRef(), 3u);
    // Undoes the probing AddRef. The 3 was made up of the fixture's reference, the one of the slot
    // and the probe.
    pkView->Release();
    m_pkBindings->ClearGeometryShaderResources();
    // With the slot cleared, the fixture's reference and the probe are left, which makes 2.
    EXPECT_EQ(pkView->AddRef(), 2u);
    pkView->Release();

    uint8_t aucCode[4] = {};
    ID3D10VertexShader* pkShader = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVertexShader(aucCode, 4, &pkShader), S_OK);
    // Removes the shader's creation from the log, so the expected list holds the VSSetShader calls
    // alone.
    D3D10ClearCallLog(m_pkDevice);
    m_pkBindings->SetVertexShader(pkShader);
    m_pkBindings->SetVertexShader(pkShader);
    // Gives up the test's own reference. From here the cache is what keeps the shader alive, and
    // ClearVertexShader lets it go.
    pkShader->Release();
    EXPECT_EQ(m_pkBindings->GetVertexShader(), pkShader) << "kept alive by the cache";
    m_pkBindings->ClearVertexShader();
    // Setting the same shader twice is logged twice: the bindings pass a repeated call on to the
    // device and don't filter it out.
    const std::vector<std::string> kExpected = {"VSSetShader(#6)", "VSSetShader(#6)", "VSSetShader(#0)"};
    EXPECT_EQ(Log(), kExpected);
}

TEST(D3D10RendererServices, BufferCreationFailuresAreReported)
{
    D3D10RendererStateGuard kGuard;
    // Reports are ignored without the record, so the texts checked below depend on this call.
    NiD3D10Error::Create();
    ID3D10Device* pkDevice = D3D10CreateNullDevice();
    NiD3D10BufferCreator kCreator(pkDevice);

    // The successful case comes first and shows that size, usage, bind flags and CPU access reach
    // the description unchanged.
    ID3D10Buffer* pkBuffer =
        kCreator.CreateBuffer(64, D3D10_BIND_CONSTANT_BUFFER, D3D10_USAGE_DYNAMIC, D3D10_CPU_ACCESS_WRITE, 0, nullptr);
    ASSERT_NE(pkBuffer, nullptr);
    D3D10_BUFFER_DESC kDesc{};
    pkBuffer->GetDesc(&kDesc);
    EXPECT_EQ(kDesc.ByteWidth, 64u);
    EXPECT_EQ(kDesc.Usage, D3D10_USAGE_DYNAMIC);
    EXPECT_EQ(kDesc.BindFlags, static_cast<UINT>(D3D10_BIND_CONSTANT_BUFFER));
    EXPECT_EQ(kDesc.CPUAccessFlags, static_cast<UINT>(D3D10_CPU_ACCESS_WRITE));
    pkBuffer->Release();

    struct Case
    {
        HRESULT hr;
        // Makes the device hand out a buffer along with the failure code; the creator must then
        // release it and still return null.
        bool bBufferAnyway;
        const char* pcText;
    };
    // A creation counts as failed if the code is an error, with or without a buffer, and also if
    // the code is S_OK but no buffer came back. The last case has no error code to print and gets
    // a text of its own.
    const Case kCases[] = {
        {E_OUTOFMEMORY, false, "NiD3D10Renderer ERROR: Error creating buffer resource.Error HRESULT = 0x8007000E.\n"},
        {E_FAIL, true, "NiD3D10Renderer ERROR: Error creating buffer resource.Error HRESULT = 0x80004005.\n"},
        {S_OK, false,
         "NiD3D10Renderer ERROR: Error creating buffer resource.No error message from D3D10, but buffer is NULL.\n"},
    };
    for (const Case& kCase : kCases)
    {
        // Empties the text so that a row can't pass on the report of the row before.
        NiDX9Renderer::SetLastErrorString("");
        D3D10FailNextCreateBuffer(pkDevice, kCase.hr, kCase.bBufferAnyway);
        EXPECT_EQ(kCreator.CreateBuffer(16, D3D10_BIND_VERTEX_BUFFER, D3D10_USAGE_DEFAULT, 0, 0, nullptr), nullptr);
        EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), kCase.pcText);
        EXPECT_EQ(NiD3D10Error::GetLastError(), 8u);
    }
    pkDevice->Release(); // a buffer handed out with a failure was released, or ASan reports it
}

TEST(D3D10RendererServices, ARendererHoldsTheDeviceAndItsMatrices)
{
    ID3D10Device* pkDevice = D3D10CreateNullDevice();
    {
        // Lives in an inner block so that its destructor runs before the final checks.
        // Construction makes it the current renderer, and destruction has to withdraw it while the
        // device still exists.
        NiD3D10Renderer kRenderer(pkDevice);
        EXPECT_EQ(NiRenderer::GetRenderer(), &kRenderer);
        EXPECT_EQ(kRenderer.GetD3DDevice(), pkDevice);
        EXPECT_EQ(kRenderer.GetStageBindings()->GetDevice(), pkDevice);
        EXPECT_NE(kRenderer.GetRenderStateManager(), nullptr);
        NiTransform kTransform;
        // Sets the rotation to identity, which leaves scale and translation as the only things
        // that shape the matrix.
        kTransform.MakeIdentity();
        kTransform.m_Translate = NiPoint3(1.0f, 2.0f, 3.0f);
        kTransform.m_fScale = 2.0f;
        kRenderer.SetModelTransform(kTransform);
        const D3DXMATRIX& kWorld = *kRenderer.GetWorldMatrix();
        // The scale of 2 appears on the diagonal. The translation sits in the fourth row, as D3DX
        // uses row vectors, and isn't scaled: _41 stays 1 and _43 stays 3.
        EXPECT_FLOAT_EQ(kWorld._11, 2.0f);
        EXPECT_FLOAT_EQ(kWorld._41, 1.0f);
        EXPECT_FLOAT_EQ(kWorld._43, 3.0f);
        EXPECT_FLOAT_EQ(kWorld._44, 1.0f);
        EXPECT_FALSE(kRenderer.BeginFrame()) << "it never draws";
    }
    EXPECT_EQ(NiRenderer::GetRenderer(), nullptr);
    pkDevice->Release();
}

} // namespace
