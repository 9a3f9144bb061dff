// The recording Direct3D 10 device, blobs, and the scripted compiler and reflection.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/d3d10/D3D10Extras.h"

namespace
{

// The published layouts the shader side fills field by field.
static_assert(sizeof(D3D10_BUFFER_DESC) == 20 && offsetof(D3D10_BUFFER_DESC, BindFlags) == 8);
// A pointer followed by two 32-bit pitches: 16 bytes where pointers take 8, 12 where they take 4.
// The sums with sizeof(void*) let the same check hold for both pointer sizes.
static_assert(sizeof(D3D10_SUBRESOURCE_DATA) == sizeof(void*) + 8);
// Format follows the name pointer and a 4-byte semantic index. Four more 4-byte fields, Format
// included, then bring InstanceDataStepRate to pointer size + 20, which is 28 with 8-byte
// pointers.
static_assert(offsetof(D3D10_INPUT_ELEMENT_DESC, Format) == sizeof(void*) + 4 &&
              offsetof(D3D10_INPUT_ELEMENT_DESC, InstanceDataStepRate) == sizeof(void*) + 20);
// Alpha-to-coverage (4 bytes) and eight blend-enable BOOLs (32) make 36, six 4-byte blend settings
// reach 60, and eight one-byte write masks end at 68. A write mask widened to 32 bits would break
// both numbers.
static_assert(sizeof(D3D10_BLEND_DESC) == 68 && offsetof(D3D10_BLEND_DESC, RenderTargetWriteMask) == 60);
// Four 4-byte fields and two one-byte stencil masks end at 18, and two bytes of padding put
// FrontFace at 20. The two 16-byte faces then end at 52.
static_assert(sizeof(D3D10_DEPTH_STENCIL_DESC) == 52 && offsetof(D3D10_DEPTH_STENCIL_DESC, FrontFace) == 20);
static_assert(sizeof(D3D10_RASTERIZER_DESC) == 40 && sizeof(D3D10_SAMPLER_DESC) == 52);
// LONG must not be a plain long: that has 8 bytes on 64-bit Linux and macOS.
static_assert(sizeof(LONG) == 4 && sizeof(BOOL) == 4);
static_assert(D3D10_CPU_ACCESS_WRITE == 0x10000 && D3D10_CPU_ACCESS_READ == 0x20000 && D3D10_MAP_WRITE_DISCARD == 4);
static_assert(DXGI_FORMAT_B8G8R8X8_UNORM == 88 && DXGI_FORMAT_R32G32B32_FLOAT == 6 && D3D10_FILTER_ANISOTROPIC == 0x55);

// Gives each test a new device, so object numbers in the call log start at #1 and can be written
// into the expected strings. The compiled-shader table is reached without a device, so it outlives
// m_device and has to be emptied separately, or one test's registrations would still be found by
// the next.
class D3D10NullDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override { m_device = D3D10CreateNullDevice(); }
    void TearDown() override
    {
        m_device->Release();
        D3D10ClearCompiledShaders();
    }

    // The caller owns the returned buffer and must release it. When data is given it must hold at
    // least size bytes; when it is null, no initial-data struct is passed at all. A failed
    // creation is recorded but does not stop the calling test, so tests that use the buffer
    // straight away depend on valid arguments here.
    ID3D10Buffer* MakeBuffer(UINT size, D3D10_USAGE usage, UINT cpu, const void* data = nullptr)
    {
        const D3D10_BUFFER_DESC desc{size, usage, D3D10_BIND_CONSTANT_BUFFER, cpu, 0};
        const D3D10_SUBRESOURCE_DATA init{data, 0, 0};
        ID3D10Buffer* buffer = nullptr;
        EXPECT_EQ(m_device->CreateBuffer(&desc, data ? &init : nullptr, &buffer), S_OK);
        return buffer;
    }

    ID3D10Device* m_device = nullptr;
};

TEST_F(D3D10NullDeviceTest, BuffersKeepTheirBytesThroughMapAndCopy)
{
    const uint8_t initial[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Creation order sets the log numbers: source becomes #1 and staging #2.
    ID3D10Buffer* source = MakeBuffer(8, D3D10_USAGE_DYNAMIC, D3D10_CPU_ACCESS_WRITE, initial);
    ID3D10Buffer* staging = MakeBuffer(8, D3D10_USAGE_STAGING, D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE);
    ASSERT_TRUE(source && staging);

    void* data = nullptr;
    ASSERT_EQ(source->Map(D3D10_MAP_WRITE_DISCARD, 0, &data), S_OK);
    void* again = nullptr;
    EXPECT_EQ(source->Map(D3D10_MAP_WRITE_DISCARD, 0, &again), D3D10_INVALIDARG_RESULT) << "mapped twice";
    // One byte is changed. The comparison below still expects 2 to 8 in the rest, so this device
    // keeps the old bytes through a discard map, although Direct3D itself leaves discarded
    // contents undefined.
    static_cast<uint8_t*>(data)[0] = 9;
    source->Unmap();
    m_device->CopyResource(staging, source);

    ASSERT_EQ(staging->Map(D3D10_MAP_READ, 0, &data), S_OK);
    EXPECT_EQ(std::memcmp(data, "\x09\x02\x03\x04\x05\x06\x07\x08", 8), 0);
    staging->Unmap();

    const auto& log = D3D10GetCallLog(m_device);
    // Two creations and one copy. The Map and Unmap calls, the refused one included, leave no
    // entry, so the count stays at 3.
    ASSERT_EQ(log.size(), 3u);
    // Size 8, dynamic usage 2, constant-buffer binding 4, CPU write access 0x10000 and no misc
    // flags, in the order of the description's fields.
    EXPECT_EQ(log[0], "CreateBuffer(8, 2, 4, 0x10000, 0)");
    // The destination comes first, as in the call.
    EXPECT_EQ(log[2], "CopyResource(#2, #1)");
    source->Release();
    staging->Release();
}

TEST_F(D3D10NullDeviceTest, MapNeedsTheMatchingCpuAccess)
{
    struct Case
    {
        UINT cpu;
        D3D10_MAP map;
        bool maps;
    };
    // The access flags must cover everything the map type does: read-write with read access alone
    // is refused and needs both flags. The value 9 names no map type and is refused even though
    // the buffer is writable.
    const Case cases[] = {
        {0, D3D10_MAP_WRITE_DISCARD, false},
        {D3D10_CPU_ACCESS_WRITE, D3D10_MAP_WRITE_DISCARD, true},
        {D3D10_CPU_ACCESS_WRITE, D3D10_MAP_READ, false},
        {D3D10_CPU_ACCESS_READ, D3D10_MAP_READ, true},
        {D3D10_CPU_ACCESS_READ, D3D10_MAP_READ_WRITE, false},
        {D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE, D3D10_MAP_READ_WRITE, true},
        {D3D10_CPU_ACCESS_WRITE, static_cast<D3D10_MAP>(9), false},
    };
    for (const Case& c : cases)
    {
        ID3D10Buffer* buffer = MakeBuffer(16, D3D10_USAGE_STAGING, c.cpu);
        // Starts as a non-null dummy so that the check below proves a refused Map writes null, not
        // merely that it left the pointer alone.
        void* data = reinterpret_cast<void*>(1);
        EXPECT_EQ(SUCCEEDED(buffer->Map(c.map, 0, &data)), c.maps) << c.cpu << " " << c.map;
        EXPECT_EQ(data != nullptr, c.maps);
        buffer->Release();
    }
}

TEST_F(D3D10NullDeviceTest, FailedBufferCreationIsScripted)
{
    const D3D10_BUFFER_DESC desc{16, D3D10_USAGE_DEFAULT, D3D10_BIND_VERTEX_BUFFER, 0, 0};
    ID3D10Buffer* buffer = nullptr;
    // The scripted failure applies to the next creation. The last argument decides whether a
    // buffer is handed out along with the error code; false leaves the caller with null.
    D3D10FailNextCreateBuffer(m_device, E_OUTOFMEMORY, false);
    EXPECT_EQ(m_device->CreateBuffer(&desc, nullptr, &buffer), E_OUTOFMEMORY);
    EXPECT_EQ(buffer, nullptr);
    D3D10FailNextCreateBuffer(m_device, E_FAIL, true);
    EXPECT_EQ(m_device->CreateBuffer(&desc, nullptr, &buffer), E_FAIL);
    ASSERT_NE(buffer, nullptr) << "a misbehaving driver hands a buffer out with the failure";
    buffer->Release();
    // Nothing is scripted for this call, which fails because of its zero size. The variable buffer
    // still holds the released pointer, so the null check after the call shows that the failure
    // overwrites it.
    const D3D10_BUFFER_DESC empty{0, D3D10_USAGE_DEFAULT, D3D10_BIND_VERTEX_BUFFER, 0, 0};
    EXPECT_EQ(m_device->CreateBuffer(&empty, nullptr, &buffer), D3D10_INVALIDARG_RESULT);
    EXPECT_EQ(buffer, nullptr);
}

TEST_F(D3D10NullDeviceTest, ShadersFromAnyBytesAndTheirBindingsAreLogged)
{
    // The bytes are not examined as shader code: lengths of 3, 1 and 2 are all accepted below, and
    // the zero length is refused.
    const uint8_t code[3] = {0xDE, 0xAD, 0x00};
    ID3D10VertexShader* vs = nullptr;
    ID3D10PixelShader* ps = nullptr;
    ID3D10GeometryShader* gs = nullptr;
    ASSERT_EQ(m_device->CreateVertexShader(code, sizeof(code), &vs), S_OK);
    ASSERT_EQ(m_device->CreatePixelShader(code, 1, &ps), S_OK);
    const D3D10_SO_DECLARATION_ENTRY entry{"POSITION", 0, 0, 4, 0};
    ASSERT_EQ(m_device->CreateGeometryShaderWithStreamOutput(code, 2, &entry, 1, 16, &gs), S_OK);
    // Starts as a copy of vs, so the failed call has something to overwrite with null while vs
    // keeps the pointer that is released at the end.
    ID3D10VertexShader* empty = vs;
    EXPECT_EQ(m_device->CreateVertexShader(code, 0, &empty), D3D10_INVALIDARG_RESULT);
    EXPECT_EQ(empty, nullptr);

    ID3D10ShaderResourceView* view = D3D10CreateNullResourceView(m_device);
    ID3D10ShaderResourceView* views[2] = {view, nullptr};
    // Clearing the log does not restart the numbering: the pixel shader is still #2, the geometry
    // shader #3 and the view #4. The refused vertex shader took no number. Null is logged as #0.
    D3D10ClearCallLog(m_device);
    m_device->PSSetShader(ps);
    m_device->GSSetShader(gs);
    m_device->VSSetShader(nullptr);
    m_device->PSSetShaderResources(14, 2, views);
    const std::vector<std::string> expected = {"PSSetShader(#2)", "GSSetShader(#3)", "VSSetShader(#0)",
                                               "PSSetShaderResources(14, 2, #4, #0)"};
    EXPECT_EQ(D3D10GetCallLog(m_device), expected);

    ID3D10Device* owner = nullptr;
    // GetDevice hands out a reference of its own, which is why owner is released separately from
    // m_device.
    view->GetDevice(&owner);
    EXPECT_EQ(owner, m_device);
    owner->Release();
    view->Release();
    vs->Release();
    ps->Release();
    gs->Release();
}

TEST(D3D10NullObjects, KeepTheirDeviceAliveAfterItsLastHandleGoes)
{
    ID3D10Device* device = D3D10CreateNullDevice();
    const D3D10_BUFFER_DESC desc{4, D3D10_USAGE_DEFAULT, D3D10_BIND_VERTEX_BUFFER, 0, 0};
    ID3D10Buffer* buffer = nullptr;
    ASSERT_EQ(device->CreateBuffer(&desc, nullptr, &buffer), S_OK);
    // Gives up the creator's handle while the buffer still refers to the device. The log read
    // through owner still has its one CreateBuffer entry, so the device and its state survived.
    device->Release();
    ID3D10Device* owner = nullptr;
    buffer->GetDevice(&owner);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(D3D10GetCallLog(owner).size(), 1u);
    owner->Release();
    buffer->Release(); // the device goes with it (ASan reports a leak otherwise)
}

TEST_F(D3D10NullDeviceTest, BlobsHoldTheirSize)
{
    ID3D10Blob* blob = nullptr;
    ASSERT_EQ(D3D10CreateBlob(24, &blob), S_OK);
    EXPECT_EQ(blob->GetBufferSize(), 24u);
    EXPECT_NE(blob->GetBufferPointer(), nullptr);
    blob->Release();
    EXPECT_EQ(D3D10CreateBlob(4, nullptr), D3D10_INVALIDARG_RESULT);
}

TEST_F(D3D10NullDeviceTest, RegisteredSourcesCompileAndReflect)
{
    D3D10ScriptedShader shader;
    shader.code = {0x44, 0x58, 0x42, 0x43, 1};
    shader.version = 0xFFFE0400;
    shader.buffers = {{"$Globals",
                       80,
                       D3D10_CT_CBUFFER,
                       {{"World", 0, 64, D3D10_SVC_MATRIX_ROWS, D3D10_SVT_FLOAT, 4, 4, 0}, {"Tint", 64, 16}}},
                      {"PerFrame", 16, D3D10_CT_CBUFFER, {}}};
    shader.bindings = {{"BaseMap", D3D10_SIT_TEXTURE, 3, 1}};
    const std::string source = "float4 main() : SV_Target { return Tint; }";
    // The source text and the entry point together form the key, so registration has to come
    // before the compile call that looks them up.
    D3D10RegisterCompiledShader(source, "main", shader);

    ID3D10Blob* code = nullptr;
    ID3D10Blob* errors = nullptr;
    ASSERT_EQ(D3D10CompileShader(source.c_str(), source.size(), "a.hlsl", nullptr, nullptr, "main", "ps_4_0", 0, &code,
                                 &errors),
              S_OK);
    EXPECT_EQ(errors, nullptr);
    ASSERT_EQ(code->GetBufferSize(), shader.code.size());

    ID3D10ShaderReflection* reflection = nullptr;
    ASSERT_EQ(D3D10ReflectShader(code->GetBufferPointer(), code->GetBufferSize(), &reflection), S_OK);
    D3D10_SHADER_DESC desc{};
    reflection->GetDesc(&desc);
    EXPECT_EQ(desc.ConstantBuffers, 2u);
    EXPECT_EQ(desc.BoundResources, 1u);
    // Belongs to the reflection, as do the variables and types reached through it: none of them is
    // released here, and the last use comes before the reflection's own Release.
    ID3D10ShaderReflectionConstantBuffer* globals = reflection->GetConstantBufferByName("$Globals");
    ASSERT_EQ(globals, reflection->GetConstantBufferByIndex(0));
    EXPECT_EQ(reflection->GetConstantBufferByIndex(2), nullptr);
    D3D10_SHADER_BUFFER_DESC bufferDesc{};
    globals->GetDesc(&bufferDesc);
    EXPECT_STREQ(bufferDesc.Name, "$Globals");
    EXPECT_EQ(bufferDesc.Size, 80u);
    EXPECT_EQ(bufferDesc.Variables, 2u);
    ID3D10ShaderReflectionVariable* world = globals->GetVariableByName("World");
    ASSERT_NE(world, nullptr);
    // Names are matched with their case.
    EXPECT_EQ(globals->GetVariableByName("world"), nullptr);
    D3D10_SHADER_TYPE_DESC type{};
    world->GetType()->GetDesc(&type);
    EXPECT_EQ(type.Class, D3D10_SVC_MATRIX_ROWS);
    EXPECT_EQ(type.Rows * type.Columns, 16u);
    D3D10_SHADER_VARIABLE_DESC tint{};
    globals->GetVariableByIndex(1)->GetDesc(&tint);
    // World fills bytes 0 to 63, so Tint starts at 64 and its 16 bytes complete the buffer's 80.
    EXPECT_EQ(tint.StartOffset, 64u);
    D3D10_SHADER_INPUT_BIND_DESC binding{};
    ASSERT_EQ(reflection->GetResourceBindingDesc(0, &binding), S_OK);
    EXPECT_EQ(binding.BindPoint, 3u);
    EXPECT_EQ(reflection->GetResourceBindingDesc(1, &binding), E_FAIL);

    // The reflection keeps what it was made from when the table changes under it.
    D3D10ClearCompiledShaders();
    EXPECT_EQ(reflection->GetConstantBufferByIndex(1)->GetVariableByIndex(0), nullptr);
    EXPECT_EQ(globals->GetVariableByName("Tint"), globals->GetVariableByIndex(1));
    reflection->Release();
    // The same bytes reflected earlier, but reflection looks them up in the table, which is now
    // empty. The pointer still holds the released object, so the next check shows that failure
    // resets it.
    EXPECT_EQ(D3D10ReflectShader(code->GetBufferPointer(), code->GetBufferSize(), &reflection), E_FAIL);
    EXPECT_EQ(reflection, nullptr);
    code->Release();
}

TEST_F(D3D10NullDeviceTest, UnknownSourcesGiveAnErrorBlobNamingTheFile)
{
    D3D10ScriptedShader shader;
    shader.code = {1};
    D3D10RegisterCompiledShader("src", "VSMain", shader);
    struct Case
    {
        const char* source;
        const char* entry;
        const char* file;
        const char* prefix;
    };
    // Each case misses the registered pair differently: another source, another entry point, and a
    // source that is merely the beginning of "src". A null and an empty file name both appear as
    // "memory" in the message.
    const Case cases[] = {
        {"other", "VSMain", "shaders\\a.hlsl", "shaders\\a.hlsl(1,1): error"},
        {"src", "PSMain", nullptr, "memory(1,1): error"},
        {"sr", "VSMain", "", "memory(1,1): error"},
    };
    for (const Case& c : cases)
    {
        ID3D10Blob* code = reinterpret_cast<ID3D10Blob*>(1);
        ID3D10Blob* errors = nullptr;
        EXPECT_EQ(D3D10CompileShader(c.source, std::strlen(c.source), c.file, nullptr, nullptr, c.entry, "vs_4_0", 0,
                                     &code, &errors),
                  E_FAIL);
        EXPECT_EQ(code, nullptr);
        ASSERT_NE(errors, nullptr);
        // Built without a length, so the blob's text must end in a zero byte.
        const std::string text(static_cast<const char*>(errors->GetBufferPointer()));
        EXPECT_EQ(text.rfind(c.prefix, 0), 0u) << text;
        errors->Release();
    }
    // Failed compilations count too: one for each of the three cases.
    EXPECT_EQ(D3D10GetCompileCount(), 3u);
    // No blob is asked for: the failure alone.
    ID3D10Blob* code = nullptr;
    EXPECT_EQ(D3D10CompileShader("x", 1, nullptr, nullptr, nullptr, "main", "vs_4_0", 0, &code, nullptr), E_FAIL);
}

TEST(D3D10Profiles, NameShaderModelFourForADevice)
{
    ID3D10Device* device = D3D10CreateNullDevice();
    EXPECT_STREQ(D3D10GetVertexShaderProfile(device), "vs_4_0");
    EXPECT_STREQ(D3D10GetGeometryShaderProfile(device), "gs_4_0");
    EXPECT_STREQ(D3D10GetPixelShaderProfile(device), "ps_4_0");
    // Without a device there is no profile to name, and the result is null rather than an empty
    // string.
    EXPECT_EQ(D3D10GetPixelShaderProfile(nullptr), nullptr);
    device->Release();
}

} // namespace
