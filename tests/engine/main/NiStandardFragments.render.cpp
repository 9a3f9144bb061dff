// The standard fragments' formulas on the drawing device: each case calls one fragment from a
// pixel program with literal inputs, draws the whole view and reads back the colour its
// outputs make, against values worked out by hand.
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiStandardMaterial.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/D3DX9.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// One row of a table: a fragment, its inputs and the colour it must give. Arguments and colour are
// shader source text, pasted unchanged into the program by FragDrawProgram, so a typing error in
// them shows up as a compile failure at run time. The render target holds 0 to 1 only, so the
// colour expression must scale larger or negative outputs into that range to make them visible.
struct FragDrawCase
{
    const char* m_pcName;
    const char* m_pcFragment;
    // Literal arguments by input variable; other inputs take their defaults.
    std::vector<std::pair<std::string, std::string>> m_kArguments;
    // The pixel colour, from the outputs named o_<variable>.
    const char* m_pcColor;
    // Red, green and blue as bytes, each the colour expression's value times 255 and rounded. An
    // output of 1.4 scaled by 0.5 is 0.7, which gives 179; 0.75 gives 191.
    uint8_t m_aucExpected[3];
};

// An empty fixed string may hand out a null pointer, and building a std::string from null is
// undefined, so null becomes an empty string.
std::string FragDrawText(const NiFixedString& k)
{
    return k.GetString() ? k.GetString() : "";
}

// Turns a fragment node into a complete pixel program: global uniforms, the fragment as a void
// function, and a main that declares one local for each output, calls the function and returns the
// case's colour. An output named Output becomes the local o_Output, which a case reads as
// "float4(o_Output, 0.0, 0.0, 1.0)". uiBlock must be below the node's code block count.
std::string FragDrawProgram(NiMaterialFragmentNode* pkNode, const FragDrawCase& c, unsigned int uiBlock = 0)
{
    std::string kUniforms, kParameters, kLocals, kArguments;
    // Parameters and arguments grow in the same pass, so the call in main matches the function's
    // signature by position whatever order the node lists its inputs in.
    for (unsigned int i = 0; i < pkNode->GetInputResourceCount(); i++)
    {
        NiMaterialResource* pk = pkNode->GetInputResource(i);
        const std::string kType = FragDrawText(pk->GetType()), kName = FragDrawText(pk->GetVariable());
        kParameters += (kParameters.empty() ? "" : ", ") + kType + " " + kName;
        // The default is stored without its type, so the type's name goes in front to make a
        // constructor expression: "float3" and "(0.0, 0.0, 0.0)" would make "float3(0.0, 0.0,
        // 0.0)".
        std::string kArgument = kType + FragDrawText(pk->GetDefaultValue());
        // Without a default, kArgument holds just the type's name at this point, which is no
        // expression. The flag makes sure that it is replaced before use, by the case's text or by
        // a uniform.
        bool bGiven = pk->GetDefaultValue().Exists();
        for (const auto& kSet : c.m_kArguments)
            if (kSet.first == kName)
            {
                // The case's text replaces the whole expression, type included, so a row writes
                // "float3(1.0, 0.0, 0.0)" in full, or a bare number such as "0.25" for a scalar.
                kArgument = kSet.second;
                bGiven = true;
            }
        // Inputs without a value (the samplers) become uniforms.
        if (!bGiven)
        {
            // A sampler cannot be written as a literal, so it is declared globally. The prefix u_
            // keeps it apart from the function's parameter of the same name. A plain value that
            // lands here has its constant set by no code in these tests, so a case must not depend
            // on it.
            kUniforms += kType + " u_" + kName + ";\n";
            kArgument = "u_" + kName;
        }
        kArguments += (kArguments.empty() ? "" : ", ") + kArgument;
    }
    for (unsigned int i = 0; i < pkNode->GetOutputResourceCount(); i++)
    {
        NiMaterialResource* pk = pkNode->GetOutputResource(i);
        const std::string kType = FragDrawText(pk->GetType()), kName = FragDrawText(pk->GetVariable());
        // Outputs follow the inputs and always begin with a comma, so the fragment needs at least
        // one input for the text to compile.
        kParameters += ", out " + kType + " " + kName;
        // The colour expression runs in main and sees these locals, not the function's own out
        // parameters, hence the prefix o_ in the tables.
        kLocals += "    " + kType + " o_" + kName + ";\n";
        kArguments += ", o_" + kName;
    }
    const std::string kName = FragDrawText(pkNode->GetName());
    // The node's code block is a function body without its braces, which are added here. The
    // uniforms stand first because main refers to them, and the fragment stands before main
    // because HLSL needs a function declared before its call.
    return kUniforms + "void " + kName + "(" + kParameters + ")\n{\n" +
           pkNode->GetCodeBlockAt(uiBlock)->GetText().GetText() + "}\n\nfloat4 main() : COLOR\n{\n" + kLocals + "    " +
           kName + "(" + kArguments + ");\n    return " + c.m_pcColor + ";\n}\n";
}

// Fixture that owns a small Direct3D 9 device for each test, while the engine runs for the whole
// suite. SetUp leaves the vertex shader bound. A test then binds a texture if its fragment samples
// one, calls Compile, which also binds the new pixel shader, and calls DrawCentre, which draws
// with whatever is bound at that moment.
class FragmentDraw : public testing::Test
{
protected:
    // Width and height of the back buffer, and of the copy it is read through. The pixel read is
    // (SIZE / 2, SIZE / 2), here (4, 4).
    static constexpr UINT SIZE = 8;

    // The fragments are engine objects: the engine runs while the suite does.
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiStartUpEngine();
    }
    static void TearDownTestSuite() { NiShutDownEngine(); }

    void SetUp() override
    {
        // A failed assertion here ends SetUp and the test body is skipped, but TearDown still
        // runs. The members therefore start as null and are tested there before use.
        m_pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(m_pkD3D, nullptr);
        D3DPRESENT_PARAMETERS kParams{};
        kParams.BackBufferWidth = SIZE;
        kParams.BackBufferHeight = SIZE;
        // DrawCentre copies the back buffer into a surface of this same format and size, which
        // GetRenderTargetData requires. Change the two together, along with the channel shifts in
        // the tests.
        kParams.BackBufferFormat = D3DFMT_X8R8G8B8;
        kParams.BackBufferCount = 1;
        // Discard allows the contents to be lost at Present. Nothing here presents, so the frame
        // is still there when DrawCentre reads it.
        kParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
        kParams.Windowed = TRUE;
        kParams.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        kParams.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        ASSERT_EQ(m_pkD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                        D3DCREATE_HARDWARE_VERTEXPROCESSING, &kParams, &m_pkDevice),
                  D3D_OK);
        // Hands the position through unchanged, so the quad's corners are clip-space coordinates
        // and no matrix has to be set. It needs the device, so it comes last.
        ASSERT_TRUE(Compile("float4 Main(float4 Pos : POSITION) : POSITION { return Pos; }", "Main", "vs_2_0", true));
    }
    void TearDown() override
    {
        if (m_pkDevice)
        {
            // The device holds a reference of its own to each bound shader and texture. Unbinding
            // them first lets the releases below free them before the device goes.
            m_pkDevice->SetVertexShader(nullptr);
            m_pkDevice->SetPixelShader(nullptr);
        }
        if (m_pkDevice)
            m_pkDevice->SetTexture(0, nullptr);
        // Objects made by the device go before the device, and the device before the interface
        // that made it. The casts give the list a single element type, and a null marks what SetUp
        // or the test never made.
        for (IUnknown* pk :
             {static_cast<IUnknown*>(m_pkTexture), static_cast<IUnknown*>(m_pkVertex),
              static_cast<IUnknown*>(m_pkPixel), static_cast<IUnknown*>(m_pkDevice), static_cast<IUnknown*>(m_pkD3D)})
            if (pk)
                pk->Release();
    }

    ::testing::AssertionResult Compile(const std::string& kSource, const char* pcEntry, const char* pcProfile,
                                       bool bVertex)
    {
        // Compiles the source, creates the shader and binds it. Both buffers start as null because
        // the compiler fills the error buffer only when it has something to say, and gives no code
        // on failure.
        ID3DXBuffer* pkCode = nullptr;
        ID3DXBuffer* pkErrors = nullptr;
        const HRESULT hr = D3DXCompileShader(kSource.data(), static_cast<UINT>(kSource.size()), nullptr, nullptr,
                                             pcEntry, pcProfile, 0, &pkCode, &pkErrors, nullptr);
        // The messages are copied out before their buffer is released. Warnings can arrive with a
        // successful compile, so the result code decides and not the presence of text.
        const std::string kErrors = pkErrors ? static_cast<const char*>(pkErrors->GetBufferPointer()) : "";
        if (pkErrors)
            pkErrors->Release();
        // The generated program is printed with the error, since it exists nowhere else and the
        // compiler's messages refer to positions in it.
        if (FAILED(hr))
            return ::testing::AssertionFailure() << pcProfile << ": " << kErrors << "\n" << kSource;
        HRESULT hrCreate;
        // SetUp takes this branch once for each device. The other runs for every program a test
        // draws, so it has to let go of the shader before it.
        if (bVertex)
        {
            hrCreate =
                m_pkDevice->CreateVertexShader(static_cast<const DWORD*>(pkCode->GetBufferPointer()), &m_pkVertex);
            m_pkDevice->SetVertexShader(m_pkVertex);
        }
        else
        {
            // The old shader may still be bound, which is allowed: the device keeps its own
            // reference until SetPixelShader replaces it.
            if (m_pkPixel)
                m_pkPixel->Release();
            // Cleared at once, so that a failed creation leaves null and TearDown cannot release
            // the old shader a second time.
            m_pkPixel = nullptr;
            hrCreate = m_pkDevice->CreatePixelShader(static_cast<const DWORD*>(pkCode->GetBufferPointer()), &m_pkPixel);
            m_pkDevice->SetPixelShader(m_pkPixel);
        }
        // The device has taken its own copy of the byte code by now, so the buffer is released on
        // success and on failure alike.
        pkCode->Release();
        if (FAILED(hrCreate))
            return ::testing::AssertionFailure() << "the device refused the " << pcProfile << " code";
        return ::testing::AssertionSuccess();
    }

    // The colour of the view's centre after a full-view quad.
    uint32_t DrawCentre()
    {
        // Corners in strip order: top left, top right, bottom left, bottom right. They reach the
        // edges of clip space, so the two triangles cover every pixel, and depth 0.5 lies inside
        // the visible range of 0 to 1.
        const float afQuad[] = {-1, 1, 0.5f, 1, 1, 0.5f, -1, -1, 0.5f, 1, -1, 0.5f};
        // With the depth test and culling off, neither a depth buffer nor the winding of the
        // triangles can keep the quad from being drawn.
        m_pkDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
        m_pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // Black is also an answer: when a fragment discards the pixel, this clear colour stays, so
        // the discarding alpha test cases expect {0, 0, 0} although their colour is white. It also
        // keeps the previous draw from showing through.
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        m_pkDevice->BeginScene();
        // Each vertex is three floats. The shader's float4 input gets 1 for the missing w, so the
        // divide by w changes nothing.
        m_pkDevice->SetFVF(D3DFVF_XYZ);
        // Two triangles from four vertices, 12 bytes apart, read straight from the array without a
        // vertex buffer.
        m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, afQuad, 3 * sizeof(float));
        m_pkDevice->EndScene();
        // Stays 0 if any step of the read-back fails, which a caller sees as black.
        uint32_t uiColor = 0;
        IDirect3DSurface9* pkBack = nullptr;
        IDirect3DSurface9* pkCopy = nullptr;
        // A render target is read by copying it to a system memory surface and locking that. The
        // chain stops at the first failure, and each pointer is null until its call succeeds, so
        // the releases below fit every outcome.
        if (SUCCEEDED(m_pkDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack)) &&
            SUCCEEDED(m_pkDevice->CreateOffscreenPlainSurface(SIZE, SIZE, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &pkCopy,
                                                              nullptr)) &&
            SUCCEEDED(m_pkDevice->GetRenderTargetData(pkBack, pkCopy)))
        {
            D3DLOCKED_RECT kLocked;
            if (SUCCEEDED(pkCopy->LockRect(&kLocked, nullptr, D3DLOCK_READONLY)))
            {
                // Rows are Pitch bytes apart, which may be more than the 8 * 4 = 32 bytes of their
                // pixels. The centre is at 4 * Pitch + 16.
                const uint8_t* puc =
                    static_cast<const uint8_t*>(kLocked.pBits) + (SIZE / 2) * kLocked.Pitch + (SIZE / 2) * 4;
                // Memory holds blue, green, red and an unused byte. Read as a little-endian
                // integer, that puts red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
                std::memcpy(&uiColor, puc, 4);
                pkCopy->UnlockRect();
            }
        }
        if (pkCopy)
            pkCopy->Release();
        // GetBackBuffer adds a reference, which has to be given back or the device could not be
        // freed in TearDown.
        if (pkBack)
            pkBack->Release();
        return uiColor;
    }

    // A 4 x 4 texture of one colour on sampler 0.
    void BindSolidTexture(D3DCOLOR uiColor)
    {
        // Each case brings its own texel colour, so the texture of the case before is released
        // first. It may still be bound, and the device then keeps it until SetTexture below.
        if (m_pkTexture)
            m_pkTexture->Release();
        // The assertion on the creation can leave this helper early; null keeps TearDown from
        // releasing the old texture again.
        m_pkTexture = nullptr;
        // A single level, so no smaller mip level without the colour can be sampled. The managed
        // pool lets the texture be locked and filled directly.
        ASSERT_EQ(m_pkDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_pkTexture, nullptr),
                  D3D_OK);
        D3DLOCKED_RECT kLocked;
        ASSERT_EQ(m_pkTexture->LockRect(0, &kLocked, nullptr, 0), D3D_OK);
        // All 16 texels get the same colour, so the result does not depend on which texel a
        // fragment's projection hits. Rows are stepped by Pitch, as in DrawCentre.
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 4; x++)
                std::memcpy(static_cast<uint8_t*>(kLocked.pBits) + y * kLocked.Pitch + x * 4, &uiColor, 4);
        // The texture has to be unlocked before a draw can sample it.
        m_pkTexture->UnlockRect(0);
        m_pkDevice->SetTexture(0, m_pkTexture);
        // Point sampling returns the stored texel itself, without blending neighbours.
        m_pkDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        m_pkDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }

    // Every pointer below is a reference this fixture owns, or null; TearDown releases those that
    // are set.
    IDirect3DTexture9* m_pkTexture = nullptr;
    IDirect3D9* m_pkD3D = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;
    IDirect3DVertexShader9* m_pkVertex = nullptr;
    IDirect3DPixelShader9* m_pkPixel = nullptr;
};
} // namespace

// Each row singles out a branch, clamp or default of one fragment. Linear fog from 10 to 110 at
// depth 60 is (110 - 60) / 100 = 0.5, byte 128. Range fog on (3, 4, 0, 1) has length 5.099, so (10
// - 5.099) / 10 = 0.49, byte 125, against 128 when w is 0. Squared exponential fog is exp(-(0.1 *
// 10)^2) = 0.368, byte 94. In the scale 2 rows the matrix carries a translation of 5, 6, 7 in its
// last row, which a direction must not pick up.
TEST_F(FragmentDraw, FormulasOfTheEdgeCases)
{
    // Colours scale a value v to v * 0.25 + 0.5 (vectors) or v * 0.5 (sums) unless noted.
    const FragDrawCase akCases[] = {
        {"NBT under scale 2: length 2, no translation",
         "TransformNBT",
         {{"Normal", "float3(1.0, 0.0, 0.0)"},
          {"Binormal", "float3(0.0, 1.0, 0.0)"},
          {"Tangent", "float3(0.0, 0.0, 1.0)"},
          {"World", "float4x4(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1)"}},
         "float4(length(o_WorldNrm) * 0.25, o_WorldBinormal.y * 0.25, o_WorldTangent.z * 0.25 + 0.25, 1.0)",
         {128, 128, 191}},
        {"world tangent into the tangent frame",
         "WorldToTangent",
         {{"VectorIn", "float3(0.0, 1.0, 0.0)"},
          {"WorldNormalIn", "float3(1.0, 0.0, 0.0)"},
          {"WorldBinormalIn", "float3(0.0, 0.0, 1.0)"},
          {"WorldTangentIn", "float3(0.0, 1.0, 0.0)"}},
         "float4(o_VectorOut * 0.25 + 0.5, 1.0)",
         {191, 128, 128}},
        {"standard texel gives the normal",
         "CalculateNormalFromColor",
         {{"NormalMap", "float4(0.5, 0.5, 1.0, 0.2)"},
          {"WorldNormalIn", "float3(0.0, 0.0, 2.0)"},
          {"WorldBinormalIn", "float3(0.0, 1.0, 0.0)"},
          {"WorldTangentIn", "float3(1.0, 0.0, 0.0)"}},
         "float4(o_WorldNormalOut * 0.25 + 0.5, 1.0)",
         {128, 128, 191}},
        {"two-channel texel rebuilds z 1",
         "CalculateNormalFromColor",
         {{"NormalMap", "float4(0.5, 0.5, 0.0, 0.0)"},
          {"WorldNormalIn", "float3(0.0, 0.0, 1.0)"},
          {"WorldBinormalIn", "float3(0.0, 1.0, 0.0)"},
          {"WorldTangentIn", "float3(1.0, 0.0, 0.0)"},
          {"NormalMapType", "int(1)"}},
         "float4(o_WorldNormalOut * 0.25 + 0.5, 1.0)",
         {128, 128, 191}},
        {"DXT5 texel takes x from alpha, not red",
         "CalculateNormalFromColor",
         {{"NormalMap", "float4(1.0, 0.5, 0.0, 0.5)"},
          {"WorldNormalIn", "float3(0.0, 0.0, 1.0)"},
          {"WorldBinormalIn", "float3(0.0, 1.0, 0.0)"},
          {"WorldTangentIn", "float3(1.0, 0.0, 0.0)"},
          {"NormalMapType", "int(2)"}},
         "float4(o_WorldNormalOut * 0.25 + 0.5, 1.0)",
         {128, 128, 191}},
        {"parallax defaults move u by -0.025 at height 0, never v",
         "CalculateParallaxOffset",
         {{"TexCoord", "float2(0.5, 0.5)"}, {"Height", "float2(0.0, 0.0)"}},
         "float4(o_ParallaxOffsetUV, 0.0, 1.0)",
         {121, 128, 0}},
        {"bump offset of the default matrix",
         "CalculateBumpOffset",
         {{"DuDv", "float2(0.2, 0.1)"}},
         "float4(o_BumpOffset, 0.0, 1.0)",
         {77, 77, 0}},
        {"texture transform: the third row has no effect",
         "TexTransformApply",
         {{"TexCoord", "float2(0.3, 0.6)"},
          {"TexTransform", "float4x4(1, 0, 0, 0, 0, 1, 0, 0, 9, 9, 9, 9, 0.1, 0, 0, 1)"}},
         "float4(o_TexCoordOut, 0.0, 1.0)",
         {102, 153, 0}},
        {"default light on a normal against it: full diffuse and ambient",
         "Light",
         {{"WorldPos", "float4(0.0, 0.0, 0.0, 1.0)"}, {"WorldNrm", "float3(-1.0, 0.0, 0.0)"}},
         "float4(o_DiffuseAccumOut.x * 0.5, o_AmbientAccumOut.y * 0.5, o_SpecularAccumOut.z * 0.5, 1.0)",
         {128, 128, 0}},
        {"point light: attenuation below 1 never brightens",
         "Light",
         {{"WorldPos", "float4(0.0, 0.0, 0.0, 1.0)"},
          {"WorldNrm", "float3(1.0, 0.0, 0.0)"},
          {"LightType", "int(1)"},
          {"LightPos", "float4(0.5, 0.0, 0.0, 1.0)"}},
         "float4(o_DiffuseAccumOut.x * 0.5, o_AmbientAccumOut.y * 0.5, 0.0, 1.0)",
         {128, 128, 0}},
        {"facing away: ambient only, no specular",
         "Light",
         {{"WorldPos", "float4(0.0, 0.0, 0.0, 1.0)"},
          {"WorldNrm", "float3(1.0, 0.0, 0.0)"},
          {"SpecularEnable", "bool(true)"},
          {"WorldViewVector", "float3(-1.0, 0.0, 0.0)"}},
         "float4(o_DiffuseAccumOut.x * 0.5, o_AmbientAccumOut.y * 0.5, o_SpecularAccumOut.z * 0.5, 1.0)",
         {0, 128, 0}},
        {"shadow 0 adds nothing",
         "Light",
         {{"WorldPos", "float4(0.0, 0.0, 0.0, 1.0)"},
          {"WorldNrm", "float3(-1.0, 0.0, 0.0)"},
          {"SpecularEnable", "bool(true)"},
          {"WorldViewVector", "float3(-1.0, 0.0, 0.0)"},
          {"Shadow", "float(0.0)"}},
         "float4(o_DiffuseAccumOut.x * 0.5, o_AmbientAccumOut.y * 0.5, o_SpecularAccumOut.z * 0.5, 1.0)",
         {0, 0, 0}},
        {"spot inside the inner cone: factor 1",
         "Light",
         {{"WorldPos", "float4(0.0, 0.0, 0.0, 1.0)"},
          {"WorldNrm", "float3(1.0, 0.0, 0.0)"},
          {"LightType", "int(2)"},
          {"LightPos", "float4(0.5, 0.0, 0.0, 1.0)"},
          {"LightDirection", "float3(-1.0, 0.0, 0.0)"},
          {"LightSpotAttenuation", "float3(0.9, 0.8, 2.0)"}},
         "float4(o_DiffuseAccumOut.x * 0.5, o_AmbientAccumOut.y * 0.5, 0.0, 1.0)",
         {128, 128, 0}},
        {"spot outside the outer cone: factor 0",
         "Light",
         {{"WorldPos", "float4(0.0, 0.0, 0.0, 1.0)"},
          {"WorldNrm", "float3(0.0, 1.0, 0.0)"},
          {"LightType", "int(2)"},
          {"LightPos", "float4(0.0, 0.5, 0.0, 1.0)"},
          {"LightDirection", "float3(-1.0, 0.0, 0.0)"},
          {"LightSpotAttenuation", "float3(0.9, 0.8, 2.0)"}},
         "float4(o_DiffuseAccumOut.x * 0.5, o_AmbientAccumOut.y * 0.5, 0.0, 1.0)",
         {0, 0, 0}},
        {"shading coefficients clamped",
         "ComputeShadingCoefficients",
         {{"MatEmissive", "float3(1.4, 0.0, 0.0)"}},
         "float4(o_Diffuse * 0.5, 1.0)",
         {128, 0, 0}},
        {"shading coefficients unclamped",
         "ComputeShadingCoefficients",
         {{"MatEmissive", "float3(1.4, 0.0, 0.0)"}, {"Saturate", "bool(false)"}},
         "float4(o_Diffuse * 0.5, 1.0)",
         {179, 0, 0}},
        {"reflecting the normal itself, scaled by the view length",
         "WorldReflect",
         {{"WorldNrm", "float3(1.0, 0.0, 0.0)"}, {"WorldViewVector", "float3(2.0, 0.0, 0.0)"}},
         "float4(o_WorldReflect * 0.25 + 0.5, 1.0)",
         {255, 128, 128}},
        {"linear fog at depth 60 of 10 to 110",
         "CalculateFog",
         {{"FogType", "int(3)"},
          {"ViewPosition", "float4(0.0, 0.0, 60.0, 1.0)"},
          {"FogStartEnd", "float2(10.0, 110.0)"}},
         "float4(o_FogOut, 0.0, 0.0, 1.0)",
         {128, 0, 0}},
        {"linear fog nearer than its start is clamped",
         "CalculateFog",
         {{"FogType", "int(3)"},
          {"ViewPosition", "float4(0.0, 0.0, 5.0, 1.0)"},
          {"FogStartEnd", "float2(10.0, 110.0)"}},
         "float4(o_FogOut, 0.0, 0.0, 1.0)",
         {255, 0, 0}},
        {"linear fog past its end",
         "CalculateFog",
         {{"FogType", "int(3)"},
          {"ViewPosition", "float4(0.0, 0.0, 200.0, 1.0)"},
          {"FogStartEnd", "float2(10.0, 110.0)"}},
         "float4(o_FogOut, 0.0, 0.0, 1.0)",
         {0, 0, 0}},
        {"range fog measures all four components",
         "CalculateFog",
         {{"FogType", "int(3)"},
          {"FogRange", "bool(true)"},
          {"ViewPosition", "float4(3.0, 4.0, 0.0, 0.0)"},
          {"FogStartEnd", "float2(0.0, 10.0)"}},
         "float4(o_FogOut, 0.0, 0.0, 1.0)",
         {128, 0, 0}},
        {"range fog with w 1 measures the square root of 26",
         "CalculateFog",
         {{"FogType", "int(3)"},
          {"FogRange", "bool(true)"},
          {"ViewPosition", "float4(3.0, 4.0, 0.0, 1.0)"},
          {"FogStartEnd", "float2(0.0, 10.0)"}},
         "float4(o_FogOut, 0.0, 0.0, 1.0)",
         {125, 0, 0}},
        {"exponential fog of density 0 stays clear at any distance",
         "CalculateFog",
         {{"FogType", "int(1)"}, {"FogDensity", "0.0"}, {"ViewPosition", "float4(0.0, 0.0, 50.0, 1.0)"}},
         "float4(o_FogOut, 0.0, 0.0, 1.0)",
         {255, 0, 0}},
        {"exponential squared of density 0.1 at depth 10",
         "CalculateFog",
         {{"FogType", "int(2)"}, {"FogDensity", "0.1"}, {"ViewPosition", "float4(0.0, 0.0, 10.0, 1.0)"}},
         "float4(o_FogOut, 0.0, 0.0, 1.0)",
         {94, 0, 0}},
        {"on the default clipping plane",
         "ClippingPlaneTest",
         {{"WorldPos", "float4(0.0, 5.0, 0.0, 1.0)"}},
         "float4(o_Scalar, 0.0, 0.0, 1.0)",
         {0, 0, 0}},
        {"in front of the default clipping plane",
         "ClippingPlaneTest",
         {{"WorldPos", "float4(1.0, 0.0, 0.0, 1.0)"}},
         "float4(o_Scalar, 0.0, 0.0, 1.0)",
         {255, 0, 0}},
        {"inverted clipping",
         "ClippingPlaneTest",
         {{"WorldPos", "float4(1.0, 0.0, 0.0, 1.0)"}, {"InvertClip", "bool(true)"}},
         "float4(o_Scalar, 0.0, 0.0, 1.0)",
         {0, 0, 0}},
        {"fog amount 0.25 keeps a quarter of the colour",
         "ApplyFog",
         {{"UnfoggedColor", "float3(1.0, 0.0, 0.0)"}, {"FogColor", "float3(0.0, 1.0, 0.0)"}, {"FogAmount", "0.25"}},
         "float4(o_FoggedColor, 1.0)",
         {64, 191, 0}},
        {"greater or equal keeps alpha 0.5",
         "ApplyAlphaTest",
         {{"AlphaTestValue", "0.5"}, {"AlphaTestFunction", "float3(0.0, 1.0, 0.0)"}, {"AlphaTestRef", "0.5"}},
         "float4(1.0, 1.0, 1.0, 1.0)",
         {255, 255, 255}},
        {"greater or equal discards alpha 0.49",
         "ApplyAlphaTest",
         {{"AlphaTestValue", "0.49"}, {"AlphaTestFunction", "float3(0.0, 1.0, 0.0)"}, {"AlphaTestRef", "0.5"}},
         "float4(1.0, 1.0, 1.0, 1.0)",
         {0, 0, 0}},
        {"less discards alpha 0.5",
         "ApplyAlphaTest",
         {{"AlphaTestValue", "0.5"}, {"AlphaTestFunction", "float3(1.0, 0.0, 1.0)"}, {"AlphaTestRef", "0.5"}},
         "float4(1.0, 1.0, 1.0, 1.0)",
         {0, 0, 0}},
        {"always keeps",
         "ApplyAlphaTest",
         {{"AlphaTestValue", "0.0"}, {"AlphaTestRef", "0.9"}},
         "float4(1.0, 1.0, 1.0, 1.0)",
         {255, 255, 255}},
        {"opacity clamped, colour not",
         "CompositeFinalRGBAColor",
         {{"FinalColor", "float3(0.2, 0.0, 0.0)"}, {"FinalOpacity", "1.5"}},
         "float4(o_OutputColor.r, o_OutputColor.a, 0.0, 1.0)",
         {51, 255, 0}},
        {"negative opacity clamped to 0",
         "CompositeFinalRGBAColor",
         {{"FinalOpacity", "-0.2"}},
         "float4(o_OutputColor.a, 0.0, 0.0, 1.0)",
         {0, 0, 0}},
        {"unbound composite is black, bound is not clamped",
         "CompositeFinalRGBColor",
         {{"SpecularColor", "float3(0.0, 0.8, 0.8)"}, {"DiffuseColor", "float3(0.0, 0.0, 0.6)"}},
         "float4(o_OutputColor * 0.5, 1.0)",
         {0, 102, 179}},
        {"lerp by its default amount",
         "LerpFloat3",
         {{"V1", "float3(0.2, 0.2, 0.2)"}, {"V2", "float3(0.4, 0.4, 0.4)"}},
         "float4(o_Output, 1.0)",
         {77, 77, 77}},
        {"lerp by 2 extrapolates",
         "LerpFloat3",
         {{"V1", "float3(0.2, 0.2, 0.2)"}, {"V2", "float3(0.4, 0.4, 0.4)"}, {"LerpAmount", "2.0"}},
         "float4(o_Output, 1.0)",
         {153, 153, 153}},
        {"texture colour raised by a scalar and clamped",
         "MultiplyScalarSatAddFloat3",
         {{"V1", "float3(1.0, 1.0, 1.0)"}, {"V2", "float3(0.8, 0.5, 0.2)"}, {"Scalar", "0.5"}},
         "float4(o_Output, 1.0)",
         {255, 255, 179}},
        {"multiply-add with its default addend of one",
         "MultiplyAddFloat3",
         {{"V1", "float3(0.2, 0.2, 0.2)"}, {"V2", "float3(0.5, 0.5, 0.5)"}},
         "float4(o_Output * 0.5, 1.0)",
         {140, 140, 140}},
        {"the first component, not an average",
         "Float3ToFloat",
         {{"Input", "float3(0.2, 0.9, 0.9)"}},
         "float4(o_Output, 0.0, 0.0, 1.0)",
         {51, 0, 0}},
        {"a normal under scale 2 has length 2",
         "TransformNormal",
         {{"Normal", "float3(0.0, 1.0, 0.0)"}, {"World", "float4x4(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1)"}},
         "float4(length(o_WorldNrm) * 0.25, o_WorldNrm.y * 0.25, 0.0, 1.0)",
         {128, 128, 0}},
    };
    // One library serves the whole table. The smart pointer keeps it for the length of the test,
    // while pkNode is a plain pointer to a node found in it by name.
    NiMaterialNodeLibraryPtr spLibrary = NiStandardMaterialNodeLibrary::CreateStandardNodeLibrary();
    for (const FragDrawCase& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        // The cast gives null for a node of another kind. The assertion then ends the whole test,
        // so the rows after a bad fragment name do not run.
        NiMaterialFragmentNode* pkNode =
            NiDynamicCast(NiMaterialFragmentNode, spLibrary->GetNode(NiFixedString(c.m_pcFragment)));
        ASSERT_NE(pkNode, nullptr);
        // Each row is compiled and drawn under both profiles from the same first code block, and
        // both must give the same colour.
        for (const char* pcProfile : {"ps_2_0", "ps_3_0"})
        {
            SCOPED_TRACE(pcProfile);
            // Success also means that the new shader is bound. The assertion matters here: drawing
            // after a failure would test the shader of the case before, or none.
            ASSERT_TRUE(Compile(FragDrawProgram(pkNode, c), "main", pcProfile, false));
            const uint32_t uiColor = DrawCentre();
            // Red, green and blue in the order of the expected bytes. The top byte carries no
            // alpha in this format and is left out.
            const int aiSeen[3] = {static_cast<int>((uiColor >> 16) & 0xFF), static_cast<int>((uiColor >> 8) & 0xFF),
                                   static_cast<int>(uiColor & 0xFF)};
            // Two steps of 255 allow for rounding and the limited precision of shader arithmetic,
            // yet still part close cases: a result of 128 fails the range fog row that expects
            // 125.
            for (int i = 0; i < 3; i++)
                EXPECT_LE(std::abs(aiSeen[i] - c.m_aucExpected[i]), 2)
                    << "channel " << i << ": " << aiSeen[i] << " for " << int(c.m_aucExpected[i]);
        }
    }
}

// Shadow coefficients: 0.25 shows shadowed, 0.75 lit.
TEST_F(FragmentDraw, ShadowFragmentsOfEachLightKind)
{
    // With this matrix the light's projected position equals WorldPos, so a row sets map position
    // and depth directly: x and y from -1 to 1 fall on the map, and z is the depth compared.
    // WorldPos.x = 2.0 is therefore outside it.
    const char* const pcIdentity = "float4x4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)";
    // Shadow 0 becomes 0.25, byte 64, and shadow 1 becomes 0.75, byte 191. Neither is 0 or 255, so
    // a view that was merely cleared cannot pass for an answer.
    const char* const pcColor = "float4(o_ShadowOut * 0.5 + 0.25, 0.0, 0.0, 1.0)";
    // Where the answer must not come from the map, the texel says the opposite. The point light
    // row expects shadow from a white map, the rows outside the map expect light from a black one,
    // and the spot row behind the light expects shadow although its map is at full depth. A
    // fragment that sampled and compared anyway would fail these.
    const struct
    {
        FragDrawCase m_kCase;
        // Alpha, red, green, blue from the top byte down; red is the stored depth, so 0xFFFF0000
        // is depth 1 and 0xFF000000 depth 0. The variance rows also use green for the mean square:
        // 0x80 is 0.502 and 0x40 is 0.251, about 0.502 squared, so the variance is nearly zero.
        // Depth 0.5 lies just under that mean and is lit, 0.7 lies well above it and is shadowed.
        D3DCOLOR m_uiTexel;
    } akCases[] = {
        {{"a directional fragment for a point light shadows",
          "ShadowMap",
          {{"LightType", "int(1)"}},
          pcColor,
          {64, 0, 0}},
         0xFFFFFFFF},
        {{"a spot fragment for a directional light lights",
          "SpotShadowMap",
          {{"LightType", "int(0)"}},
          pcColor,
          {191, 0, 0}},
         0xFF000000},
        {{"the cube fragment for a spot light lights",
          "ShadowCubeMap",
          {{"LightType", "int(2)"}},
          pcColor,
          {191, 0, 0}},
         0xFF000000},
        {{"directional, map deeper than the pixel",
          "ShadowMap",
          {{"WorldPos", "float4(0.0, 0.0, 0.5, 1.0)"}, {"WorldToLightProjMat", pcIdentity}},
          pcColor,
          {191, 0, 0}},
         0xFFFF0000},
        {{"directional, map nearer than the pixel",
          "ShadowMap",
          {{"WorldPos", "float4(0.0, 0.0, 0.5, 1.0)"}, {"WorldToLightProjMat", pcIdentity}},
          pcColor,
          {64, 0, 0}},
         0xFF000000},
        {{"directional, outside the map is lit",
          "ShadowMap",
          {{"WorldPos", "float4(2.0, 0.0, 0.5, 1.0)"}, {"WorldToLightProjMat", pcIdentity}},
          pcColor,
          {191, 0, 0}},
         0xFF000000},
        {{"filtered, every tap lit",
          "PCFShadowMap",
          {{"WorldPos", "float4(0.1, 0.3, 0.5, 1.0)"}, {"WorldToLightProjMat", pcIdentity}},
          pcColor,
          {191, 0, 0}},
         0xFFFF0000},
        {{"filtered, every tap shadowed",
          "PCFShadowMap",
          {{"WorldPos", "float4(0.1, 0.3, 0.5, 1.0)"}, {"WorldToLightProjMat", pcIdentity}},
          pcColor,
          {64, 0, 0}},
         0xFF000000},
        {{"filtered, outside the map is lit",
          "PCFShadowMap",
          {{"WorldPos", "float4(0.0, -3.0, 0.5, 1.0)"}, {"WorldToLightProjMat", pcIdentity}},
          pcColor,
          {191, 0, 0}},
         0xFF000000},
        {{"variance, depth at the mean is lit",
          "VSMShadowMap",
          {{"WorldPos", "float4(0.0, 0.0, 0.5, 1.0)"}, {"WorldToLightProjMat", pcIdentity}},
          pcColor,
          {191, 0, 0}},
         0xFF804000},
        {{"variance, depth well above the mean is shadowed",
          "VSMShadowMap",
          {{"WorldPos", "float4(0.0, 0.0, 0.7, 1.0)"}, {"WorldToLightProjMat", pcIdentity}},
          pcColor,
          {64, 0, 0}},
         0xFF804000},
        {{"spot inside the cone, map deeper",
          "SpotPCFShadowMap",
          {{"LightType", "int(2)"},
           {"WorldPos", "float4(0.0, 0.0, 0.5, 1.0)"},
           {"LightPos", "float3(0.0, 0.0, -1.0)"},
           {"LightDirection", "float3(0.0, 0.0, 1.0)"},
           {"WorldToLightProjMat", pcIdentity}},
          pcColor,
          {191, 0, 0}},
         0xFFFF0000},
        {{"spot inside the cone, map nearer",
          "SpotPCFShadowMap",
          {{"LightType", "int(2)"},
           {"WorldPos", "float4(0.0, 0.0, 0.5, 1.0)"},
           {"LightPos", "float3(0.0, 0.0, -1.0)"},
           {"LightDirection", "float3(0.0, 0.0, 1.0)"},
           {"WorldToLightProjMat", pcIdentity}},
          pcColor,
          {64, 0, 0}},
         0xFF000000},
        {{"spot behind the light is shadowed unsampled",
          "SpotPCFShadowMap",
          {{"LightType", "int(2)"},
           {"WorldPos", "float4(0.0, 0.0, -2.0, 1.0)"},
           {"LightPos", "float3(0.0, 0.0, -1.0)"},
           {"LightDirection", "float3(0.0, 0.0, 1.0)"},
           {"WorldToLightProjMat", pcIdentity}},
          pcColor,
          {64, 0, 0}},
         0xFFFF0000},
        {{"single spot sample, map deeper",
          "SpotShadowMap",
          {{"LightType", "int(2)"},
           {"WorldPos", "float4(0.0, 0.0, 0.5, 1.0)"},
           {"LightPos", "float3(0.0, 0.0, -1.0)"},
           {"LightDirection", "float3(0.0, 0.0, 1.0)"},
           {"WorldToLightProjMat", pcIdentity}},
          pcColor,
          {191, 0, 0}},
         0xFFFF0000},
    };
    // Held for the whole loop, since the nodes below are reached through plain pointers into this
    // library.
    NiMaterialNodeLibraryPtr spLibrary = NiStandardMaterialNodeLibrary::CreateStandardNodeLibrary();
    for (const auto& k : akCases)
    {
        const FragDrawCase& c = k.m_kCase;
        SCOPED_TRACE(c.m_pcName);
        // Looked up by the row's fragment name; the code blocks of the node found decide how many
        // programs the row draws.
        NiMaterialFragmentNode* pkNode =
            NiDynamicCast(NiMaterialFragmentNode, spLibrary->GetNode(NiFixedString(c.m_pcFragment)));
        ASSERT_NE(pkNode, nullptr);
        // The cube fragment answers without its map here; the others sample a 2D one.
        if (std::strcmp(c.m_pcFragment, "ShadowCubeMap") != 0)
            BindSolidTexture(k.m_uiTexel);
        else
            m_pkDevice->SetTexture(0, nullptr);
        // A fragment may carry more than one body for the same inputs and outputs, so each block
        // is wrapped and drawn in turn, with the texture bound above.
        for (unsigned int uiBlock = 0; uiBlock < pkNode->GetCodeBlockCount(); uiBlock++)
            for (const char* pcProfile : {"ps_2_0", "ps_3_0"})
            {
                // With exactly two blocks, block 0 belongs to ps_2_0 and block 1 to ps_3_0, and
                // the mixed pairs are skipped: block 0 with ps_3_0 compares true with false and is
                // passed over. With any other count, every block runs under both profiles. A third
                // block added to a fragment would thus end the pairing.
                if (pkNode->GetCodeBlockCount() == 2 && (uiBlock == 0) != (std::strcmp(pcProfile, "ps_2_0") == 0))
                    continue;
                SCOPED_TRACE(std::string(pcProfile) + " block " + std::to_string(uiBlock));
                // The same row is used for every block, so all bodies of a fragment have to agree
                // on the expected shade.
                ASSERT_TRUE(Compile(FragDrawProgram(pkNode, c, uiBlock), "main", pcProfile, false));
                const uint32_t uiColor = DrawCentre();
                const int iRed = static_cast<int>((uiColor >> 16) & 0xFF);
                // The shadow value is written to red alone, so red is the one channel compared;
                // the zeros for green and blue in the table are not checked.
                EXPECT_LE(std::abs(iRed - c.m_aucExpected[0]), 2) << iRed << " for " << int(c.m_aucExpected[0]);
            }
    }
}
