/*
 * Declares the route from shader source to a bound shader. D3D10CompileShader yields a blob of
 * byte code, the device's Create calls take its pointer and length, the Set calls bind the result
 * to a stage, and D3D10ReflectShader turns the same bytes into a description of their constant
 * buffers and bindings. Device objects, blobs and the reflection root derive from IUnknown and are
 * reference counted, while the objects reached through a reflection are borrowed. The descriptor
 * structs are plain aggregates, so code that fills them with braces depends on the order of their
 * fields.
 */
#pragma once
// The Direct3D 10, DXGI and D3DX 10 interfaces the Direct3D 10 shader side calls, with the
// published field order and values. There is no Direct3D 10 driver here: D3D10Extras.h gives a
// device that only records its calls, and a compiler that answers what a test registered.
#include <cstddef>
#include <cstdint>

#include "platform/d3d9/D3D9.h"   // IUnknown, HRESULT
#include "platform/d3dx9/D3DX9.h" // D3DXMATRIX and its maths, shared with D3DX 10

// Byte lengths follow size_t while the counts in the descriptors are UINT, so a container size
// needs a cast before it goes into a descriptor.
typedef size_t SIZE_T;
typedef const char* LPCSTR;
typedef uint8_t UINT8;

// A name lists the components with their bit widths, then how the bits are read: R16G16_FLOAT is
// two 16-bit halves, 4 bytes an element. TYPELESS fixes the layout only and leaves the reading to
// a view.
enum DXGI_FORMAT : uint32_t
{
    DXGI_FORMAT_UNKNOWN = 0,
    DXGI_FORMAT_R32G32B32A32_TYPELESS = 1,
    DXGI_FORMAT_R32G32B32A32_FLOAT = 2,
    DXGI_FORMAT_R32G32B32A32_UINT = 3,
    DXGI_FORMAT_R32G32B32A32_SINT = 4,
    DXGI_FORMAT_R32G32B32_TYPELESS = 5,
    DXGI_FORMAT_R32G32B32_FLOAT = 6,
    DXGI_FORMAT_R32G32B32_UINT = 7,
    DXGI_FORMAT_R32G32B32_SINT = 8,
    DXGI_FORMAT_R16G16B16A16_TYPELESS = 9,
    DXGI_FORMAT_R16G16B16A16_FLOAT = 10,
    DXGI_FORMAT_R16G16B16A16_UNORM = 11,
    DXGI_FORMAT_R16G16B16A16_UINT = 12,
    DXGI_FORMAT_R16G16B16A16_SNORM = 13,
    DXGI_FORMAT_R16G16B16A16_SINT = 14,
    DXGI_FORMAT_R32G32_TYPELESS = 15,
    DXGI_FORMAT_R32G32_FLOAT = 16,
    DXGI_FORMAT_R32G32_UINT = 17,
    DXGI_FORMAT_R32G32_SINT = 18,
    // Values 19 to 22 are four readings of one 64-bit layout: 32 bits of depth, 8 of stencil and
    // 24 unused. The D32 form is for depth-stencil use, the other two typed forms read the depth
    // or the stencil part.
    DXGI_FORMAT_R32G8X24_TYPELESS = 19,
    DXGI_FORMAT_D32_FLOAT_S8X24_UINT = 20,
    DXGI_FORMAT_R32_FLOAT_X8X24_TYPELESS = 21,
    DXGI_FORMAT_X32_TYPELESS_G8X24_UINT = 22,
    DXGI_FORMAT_R10G10B10A2_TYPELESS = 23,
    DXGI_FORMAT_R10G10B10A2_UNORM = 24,
    DXGI_FORMAT_R10G10B10A2_UINT = 25,
    DXGI_FORMAT_R11G11B10_FLOAT = 26,
    DXGI_FORMAT_R8G8B8A8_TYPELESS = 27,
    DXGI_FORMAT_R8G8B8A8_UNORM = 28,
    DXGI_FORMAT_R8G8B8A8_UNORM_SRGB = 29,
    DXGI_FORMAT_R8G8B8A8_UINT = 30,
    DXGI_FORMAT_R8G8B8A8_SNORM = 31,
    DXGI_FORMAT_R8G8B8A8_SINT = 32,
    DXGI_FORMAT_R16G16_TYPELESS = 33,
    DXGI_FORMAT_R16G16_FLOAT = 34,
    DXGI_FORMAT_R16G16_UNORM = 35,
    DXGI_FORMAT_R16G16_UINT = 36,
    DXGI_FORMAT_R16G16_SNORM = 37,
    DXGI_FORMAT_R16G16_SINT = 38,
    DXGI_FORMAT_R32_TYPELESS = 39,
    DXGI_FORMAT_D32_FLOAT = 40,
    DXGI_FORMAT_R32_FLOAT = 41,
    DXGI_FORMAT_R32_UINT = 42,
    DXGI_FORMAT_R32_SINT = 43,
    // The same scheme in 32 bits: 24 of depth and 8 of stencil, with X marking the part a reading
    // ignores.
    DXGI_FORMAT_R24G8_TYPELESS = 44,
    DXGI_FORMAT_D24_UNORM_S8_UINT = 45,
    DXGI_FORMAT_R24_UNORM_X8_TYPELESS = 46,
    DXGI_FORMAT_X24_TYPELESS_G8_UINT = 47,
    DXGI_FORMAT_R8G8_TYPELESS = 48,
    DXGI_FORMAT_R8G8_UNORM = 49,
    DXGI_FORMAT_R8G8_UINT = 50,
    DXGI_FORMAT_R8G8_SNORM = 51,
    DXGI_FORMAT_R8G8_SINT = 52,
    DXGI_FORMAT_R16_TYPELESS = 53,
    DXGI_FORMAT_R16_FLOAT = 54,
    DXGI_FORMAT_D16_UNORM = 55,
    DXGI_FORMAT_R16_UNORM = 56,
    DXGI_FORMAT_R16_UINT = 57,
    DXGI_FORMAT_R16_SNORM = 58,
    DXGI_FORMAT_R16_SINT = 59,
    DXGI_FORMAT_R8_TYPELESS = 60,
    DXGI_FORMAT_R8_UNORM = 61,
    DXGI_FORMAT_R8_UINT = 62,
    DXGI_FORMAT_R8_SNORM = 63,
    DXGI_FORMAT_R8_SINT = 64,
    DXGI_FORMAT_A8_UNORM = 65,
    DXGI_FORMAT_R1_UNORM = 66,
    DXGI_FORMAT_R9G9B9E5_SHAREDEXP = 67,
    DXGI_FORMAT_R8G8_B8G8_UNORM = 68,
    DXGI_FORMAT_G8R8_G8B8_UNORM = 69,
    // BC formats store blocks of 4x4 texels, so sizes count blocks, not texels: 8 bytes a block
    // for BC1 and BC4, 16 for BC2, BC3 and BC5. A 256x256 BC1 level is 64 * 64 * 8 = 32768 bytes.
    DXGI_FORMAT_BC1_TYPELESS = 70,
    DXGI_FORMAT_BC1_UNORM = 71,
    DXGI_FORMAT_BC1_UNORM_SRGB = 72,
    DXGI_FORMAT_BC2_TYPELESS = 73,
    DXGI_FORMAT_BC2_UNORM = 74,
    DXGI_FORMAT_BC2_UNORM_SRGB = 75,
    DXGI_FORMAT_BC3_TYPELESS = 76,
    DXGI_FORMAT_BC3_UNORM = 77,
    DXGI_FORMAT_BC3_UNORM_SRGB = 78,
    DXGI_FORMAT_BC4_TYPELESS = 79,
    DXGI_FORMAT_BC4_UNORM = 80,
    DXGI_FORMAT_BC4_SNORM = 81,
    DXGI_FORMAT_BC5_TYPELESS = 82,
    DXGI_FORMAT_BC5_UNORM = 83,
    DXGI_FORMAT_BC5_SNORM = 84,
    DXGI_FORMAT_B5G6R5_UNORM = 85,
    DXGI_FORMAT_B5G5R5A1_UNORM = 86,
    // Blue comes first in memory here and red first in R8G8B8A8; taking one for the other swaps
    // red and blue.
    DXGI_FORMAT_B8G8R8A8_UNORM = 87,
    DXGI_FORMAT_B8G8R8X8_UNORM = 88
};

// Exclusive choices, not bits. An immutable buffer needs its contents at creation because nothing
// can write it later; a dynamic one is written through Map; a staging one cannot be bound to the
// pipeline.
enum D3D10_USAGE : uint32_t
{
    D3D10_USAGE_DEFAULT = 0,
    D3D10_USAGE_IMMUTABLE = 1,
    D3D10_USAGE_DYNAMIC = 2,
    D3D10_USAGE_STAGING = 3
};

// Bits to be combined, which is why D3D10_BUFFER_DESC holds them as a UINT: a vertex buffer that
// is also a stream output target has 0x1 | 0x10 = 0x11.
enum D3D10_BIND_FLAG : uint32_t
{
    D3D10_BIND_VERTEX_BUFFER = 0x1,
    D3D10_BIND_INDEX_BUFFER = 0x2,
    D3D10_BIND_CONSTANT_BUFFER = 0x4,
    D3D10_BIND_SHADER_RESOURCE = 0x8,
    D3D10_BIND_STREAM_OUTPUT = 0x10
};

// Bits as well: read and write together are 0x30000.
enum D3D10_CPU_ACCESS_FLAG : uint32_t
{
    D3D10_CPU_ACCESS_WRITE = 0x10000,
    D3D10_CPU_ACCESS_READ = 0x20000
};

// Modes, not a mask, although 3 happens to equal 1 | 2: value 5 does not mean discard plus read,
// so compare for equality.
enum D3D10_MAP : uint32_t
{
    D3D10_MAP_READ = 1,
    D3D10_MAP_WRITE = 2,
    D3D10_MAP_READ_WRITE = 3,
    // The old contents are lost, so the caller must write again everything it will draw from.
    D3D10_MAP_WRITE_DISCARD = 4,
    // The caller promises to leave alone the bytes that draws already issued may still read.
    D3D10_MAP_WRITE_NO_OVERWRITE = 5
};

// Numbering starts at 1, so a zero-filled blend description holds no valid factor and must be
// filled in. It also skips 12 and 13, so the values cannot index a packed table.
enum D3D10_BLEND : uint32_t
{
    D3D10_BLEND_ZERO = 1,
    D3D10_BLEND_ONE = 2,
    D3D10_BLEND_SRC_COLOR = 3,
    D3D10_BLEND_INV_SRC_COLOR = 4,
    D3D10_BLEND_SRC_ALPHA = 5,
    D3D10_BLEND_INV_SRC_ALPHA = 6,
    D3D10_BLEND_DEST_ALPHA = 7,
    D3D10_BLEND_INV_DEST_ALPHA = 8,
    D3D10_BLEND_DEST_COLOR = 9,
    D3D10_BLEND_INV_DEST_COLOR = 10,
    D3D10_BLEND_SRC_ALPHA_SAT = 11,
    D3D10_BLEND_BLEND_FACTOR = 14,
    D3D10_BLEND_INV_BLEND_FACTOR = 15,
    D3D10_BLEND_SRC1_COLOR = 16,
    D3D10_BLEND_INV_SRC1_COLOR = 17,
    D3D10_BLEND_SRC1_ALPHA = 18,
    D3D10_BLEND_INV_SRC1_ALPHA = 19
};

// SUBTRACT is source minus destination and REV_SUBTRACT the reverse: terms of 0.75 and 0.25 give
// 0.5 and -0.5. MIN and MAX ignore the blend factors.
enum D3D10_BLEND_OP : uint32_t
{
    D3D10_BLEND_OP_ADD = 1,
    D3D10_BLEND_OP_SUBTRACT = 2,
    D3D10_BLEND_OP_REV_SUBTRACT = 3,
    D3D10_BLEND_OP_MIN = 4,
    D3D10_BLEND_OP_MAX = 5
};

// The new value stands on the left of the comparison. Less 1, the value is a mask of less (1),
// equal (2) and greater (4): LESS_EQUAL is 4, and 4 - 1 = 3 = 1 | 2.
enum D3D10_COMPARISON_FUNC : uint32_t
{
    D3D10_COMPARISON_NEVER = 1,
    D3D10_COMPARISON_LESS = 2,
    D3D10_COMPARISON_EQUAL = 3,
    D3D10_COMPARISON_LESS_EQUAL = 4,
    D3D10_COMPARISON_GREATER = 5,
    D3D10_COMPARISON_NOT_EQUAL = 6,
    D3D10_COMPARISON_GREATER_EQUAL = 7,
    D3D10_COMPARISON_ALWAYS = 8
};

// The SAT forms stop at the ends of the 8-bit range and the plain ones wrap: 255 stays 255 under
// INCR_SAT and becomes 0 under INCR.
enum D3D10_STENCIL_OP : uint32_t
{
    D3D10_STENCIL_OP_KEEP = 1,
    D3D10_STENCIL_OP_ZERO = 2,
    D3D10_STENCIL_OP_REPLACE = 3,
    D3D10_STENCIL_OP_INCR_SAT = 4,
    D3D10_STENCIL_OP_DECR_SAT = 5,
    D3D10_STENCIL_OP_INVERT = 6,
    D3D10_STENCIL_OP_INCR = 7,
    D3D10_STENCIL_OP_DECR = 8
};

enum D3D10_DEPTH_WRITE_MASK : uint32_t
{
    D3D10_DEPTH_WRITE_MASK_ZERO = 0,
    D3D10_DEPTH_WRITE_MASK_ALL = 1
};

// Built from bits: 0x1 linear between mips, 0x4 linear magnification, 0x10 linear minification,
// 0x80 comparison. MIN_MAG_MIP_LINEAR is 0x10 | 0x4 | 0x1 = 0x15, and its comparison form 0x95.
// Anisotropic filtering adds 0x40 to the all-linear value.
enum D3D10_FILTER : uint32_t
{
    D3D10_FILTER_MIN_MAG_MIP_POINT = 0,
    D3D10_FILTER_MIN_MAG_POINT_MIP_LINEAR = 0x1,
    D3D10_FILTER_MIN_POINT_MAG_LINEAR_MIP_POINT = 0x4,
    D3D10_FILTER_MIN_POINT_MAG_MIP_LINEAR = 0x5,
    D3D10_FILTER_MIN_LINEAR_MAG_MIP_POINT = 0x10,
    D3D10_FILTER_MIN_LINEAR_MAG_POINT_MIP_LINEAR = 0x11,
    D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT = 0x14,
    D3D10_FILTER_MIN_MAG_MIP_LINEAR = 0x15,
    D3D10_FILTER_ANISOTROPIC = 0x55,
    D3D10_FILTER_COMPARISON_MIN_MAG_MIP_POINT = 0x80,
    D3D10_FILTER_COMPARISON_MIN_MAG_POINT_MIP_LINEAR = 0x81,
    D3D10_FILTER_COMPARISON_MIN_POINT_MAG_LINEAR_MIP_POINT = 0x84,
    D3D10_FILTER_COMPARISON_MIN_POINT_MAG_MIP_LINEAR = 0x85,
    D3D10_FILTER_COMPARISON_MIN_LINEAR_MAG_MIP_POINT = 0x90,
    D3D10_FILTER_COMPARISON_MIN_LINEAR_MAG_POINT_MIP_LINEAR = 0x91,
    D3D10_FILTER_COMPARISON_MIN_MAG_LINEAR_MIP_POINT = 0x94,
    D3D10_FILTER_COMPARISON_MIN_MAG_MIP_LINEAR = 0x95,
    D3D10_FILTER_COMPARISON_ANISOTROPIC = 0xD5
};

enum D3D10_TEXTURE_ADDRESS_MODE : uint32_t
{
    D3D10_TEXTURE_ADDRESS_WRAP = 1,
    D3D10_TEXTURE_ADDRESS_MIRROR = 2,
    D3D10_TEXTURE_ADDRESS_CLAMP = 3,
    D3D10_TEXTURE_ADDRESS_BORDER = 4,
    D3D10_TEXTURE_ADDRESS_MIRROR_ONCE = 5
};

enum D3D10_FILL_MODE : uint32_t
{
    D3D10_FILL_WIREFRAME = 2,
    D3D10_FILL_SOLID = 3
};

// Which triangles count as front is decided by FrontCounterClockwise in D3D10_RASTERIZER_DESC, so
// changing either one alone can reverse what is culled.
enum D3D10_CULL_MODE : uint32_t
{
    D3D10_CULL_NONE = 1,
    D3D10_CULL_FRONT = 2,
    D3D10_CULL_BACK = 3
};

enum D3D10_INPUT_CLASSIFICATION : uint32_t
{
    D3D10_INPUT_PER_VERTEX_DATA = 0,
    D3D10_INPUT_PER_INSTANCE_DATA = 1
};

// A marker for AlignedByteOffset, not an offset: the element is placed straight after the previous
// one in its slot, aligned if needed. After an R32G32B32_FLOAT at 0 the next element lands at 12.
constexpr UINT D3D10_APPEND_ALIGNED_ELEMENT = 0xFFFFFFFFu;
constexpr UINT D3D10_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT = 16;
// What a call answers for arguments it cannot use (the value of E_INVALIDARG).
constexpr HRESULT D3D10_INVALIDARG_RESULT = static_cast<HRESULT>(0x80070057u);

struct D3D10_BUFFER_DESC
{
    UINT ByteWidth;
    D3D10_USAGE Usage;
    UINT BindFlags;
    UINT CPUAccessFlags;
    UINT MiscFlags;
};

// Carries no length: creating a buffer reads ByteWidth bytes from pSysMem, so the memory must hold
// at least that many. The pitches matter for textures only.
struct D3D10_SUBRESOURCE_DATA
{
    const void* pSysMem;
    UINT SysMemPitch;
    UINT SysMemSlicePitch;
};

// An element is tied to a vertex shader input by semantic name and index together, not by its
// place in the array. For per-vertex data the step rate must be 0.
struct D3D10_INPUT_ELEMENT_DESC
{
    LPCSTR SemanticName;
    UINT SemanticIndex;
    DXGI_FORMAT Format;
    UINT InputSlot;
    UINT AlignedByteOffset;
    D3D10_INPUT_CLASSIFICATION InputSlotClass;
    UINT InstanceDataStepRate;
};

// Picks a run of components from one shader output: start 1 with count 2 writes y and z.
struct D3D10_SO_DECLARATION_ENTRY
{
    LPCSTR SemanticName;
    UINT SemanticIndex;
    BYTE StartComponent;
    BYTE ComponentCount;
    BYTE OutputSlot;
};

// Factors and operations are shared by the eight render targets; only the enable switch and the
// write mask are set for each, so two targets cannot blend by different formulas.
struct D3D10_BLEND_DESC
{
    BOOL AlphaToCoverageEnable;
    BOOL BlendEnable[8];
    D3D10_BLEND SrcBlend;
    D3D10_BLEND DestBlend;
    D3D10_BLEND_OP BlendOp;
    D3D10_BLEND SrcBlendAlpha;
    D3D10_BLEND DestBlendAlpha;
    D3D10_BLEND_OP BlendOpAlpha;
    // Four bits a target, red 1, green 2, blue 4, alpha 8: 0x0F writes all, and a mask left at 0
    // writes no colour even with blending off.
    UINT8 RenderTargetWriteMask[8];
};

// Exactly one operation applies to a sample: the stencil test failed, it passed but depth failed,
// or both passed.
struct D3D10_DEPTH_STENCILOP_DESC
{
    D3D10_STENCIL_OP StencilFailOp;
    D3D10_STENCIL_OP StencilDepthFailOp;
    D3D10_STENCIL_OP StencilPassOp;
    D3D10_COMPARISON_FUNC StencilFunc;
};

// The read mask is applied to the reference and the stored value before they are compared: with
// 0x0F, 0x13 and 0x23 count as equal. One pair of masks serves both faces.
struct D3D10_DEPTH_STENCIL_DESC
{
    BOOL DepthEnable;
    D3D10_DEPTH_WRITE_MASK DepthWriteMask;
    D3D10_COMPARISON_FUNC DepthFunc;
    BOOL StencilEnable;
    UINT8 StencilReadMask;
    UINT8 StencilWriteMask;
    D3D10_DEPTH_STENCILOP_DESC FrontFace;
    D3D10_DEPTH_STENCILOP_DESC BackFace;
};

struct D3D10_RASTERIZER_DESC
{
    D3D10_FILL_MODE FillMode;
    D3D10_CULL_MODE CullMode;
    BOOL FrontCounterClockwise;
    INT DepthBias;
    FLOAT DepthBiasClamp;
    FLOAT SlopeScaledDepthBias;
    BOOL DepthClipEnable;
    BOOL ScissorEnable;
    BOOL MultisampleEnable;
    BOOL AntialiasedLineEnable;
};

// Some fields act only with others: ComparisonFunc needs a comparison filter, BorderColor the
// BORDER address mode, MaxAnisotropy an anisotropic filter. MinLOD and MaxLOD both 0 hold sampling
// to the largest mip.
struct D3D10_SAMPLER_DESC
{
    D3D10_FILTER Filter;
    D3D10_TEXTURE_ADDRESS_MODE AddressU;
    D3D10_TEXTURE_ADDRESS_MODE AddressV;
    D3D10_TEXTURE_ADDRESS_MODE AddressW;
    FLOAT MipLODBias;
    UINT MaxAnisotropy;
    D3D10_COMPARISON_FUNC ComparisonFunc;
    FLOAT BorderColor[4];
    FLOAT MinLOD;
    FLOAT MaxLOD;
};

// ---- objects ----
struct ID3D10Device;

// By the COM convention, a pointer handed out through an out parameter here carries a reference
// that the caller releases.
struct ID3D10DeviceChild : IUnknown
{
    virtual void GetDevice(ID3D10Device** device) = 0;
};

// Adds no methods; it exists so that CopyResource and GetResource can take or give buffers and
// textures alike.
struct ID3D10Resource : ID3D10DeviceChild
{};

struct ID3D10Buffer : ID3D10Resource
{
    // The pointer is good only until Unmap, and the buffer must be unmapped before a draw uses it.
    virtual HRESULT Map(D3D10_MAP mapType, UINT mapFlags, void** data) = 0;
    virtual void Unmap() = 0;
    virtual void GetDesc(D3D10_BUFFER_DESC* desc) = 0;
};

// The empty interfaces from here on differ in type alone, which lets the compiler refuse a pixel
// shader passed to VSSetShader.
struct ID3D10InputLayout : ID3D10DeviceChild
{};
struct ID3D10VertexShader : ID3D10DeviceChild
{};
struct ID3D10GeometryShader : ID3D10DeviceChild
{};
struct ID3D10PixelShader : ID3D10DeviceChild
{};
struct ID3D10View : ID3D10DeviceChild
{
    virtual void GetResource(ID3D10Resource** resource) = 0;
};
struct ID3D10ShaderResourceView : ID3D10View
{};
struct ID3D10Texture2D : ID3D10Resource
{};

struct ID3D10Device : IUnknown
{
    virtual HRESULT CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initialData,
                                 ID3D10Buffer** buffer) = 0;
    // The byte code is that of a vertex shader, whose input signature the elements are matched
    // against; the layout then fits other shaders with the same inputs.
    virtual HRESULT CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT numElements, const void* byteCode,
                                      SIZE_T byteCodeLength, ID3D10InputLayout** layout) = 0;
    virtual HRESULT CreateVertexShader(const void* byteCode, SIZE_T byteCodeLength, ID3D10VertexShader** shader) = 0;
    virtual HRESULT CreateGeometryShader(const void* byteCode, SIZE_T byteCodeLength,
                                         ID3D10GeometryShader** shader) = 0;
    // The entries say which outputs go to the buffer and in what order; the stride is the byte
    // distance between two written vertices.
    virtual HRESULT CreateGeometryShaderWithStreamOutput(const void* byteCode, SIZE_T byteCodeLength,
                                                         const D3D10_SO_DECLARATION_ENTRY* entries, UINT numEntries,
                                                         UINT outputStreamStride, ID3D10GeometryShader** shader) = 0;
    virtual HRESULT CreatePixelShader(const void* byteCode, SIZE_T byteCodeLength, ID3D10PixelShader** shader) = 0;
    // Destination comes first, as in memcpy. Both are the same base type, so swapped arguments
    // still compile.
    virtual void CopyResource(ID3D10Resource* destination, ID3D10Resource* source) = 0;
    virtual void VSSetShader(ID3D10VertexShader* shader) = 0;
    virtual void GSSetShader(ID3D10GeometryShader* shader) = 0;
    virtual void PSSetShader(ID3D10PixelShader* shader) = 0;
    // Fills consecutive slots: startSlot 2 with numViews 3 sets slots 2, 3 and 4 from views[0] to
    // views[2].
    virtual void VSSetShaderResources(UINT startSlot, UINT numViews, ID3D10ShaderResourceView* const* views) = 0;
    virtual void GSSetShaderResources(UINT startSlot, UINT numViews, ID3D10ShaderResourceView* const* views) = 0;
    virtual void PSSetShaderResources(UINT startSlot, UINT numViews, ID3D10ShaderResourceView* const* views) = 0;
};

// ---- blobs, compilation and reflection ----
struct ID3D10Blob : IUnknown
{
    // The memory belongs to the blob, so the pointer must not be used after the last Release.
    virtual void* GetBufferPointer() = 0;
    virtual SIZE_T GetBufferSize() = 0;
};
typedef ID3D10Blob* LPD3D10BLOB;

// Passed as an array without a count; an entry with a null Name ends it.
struct D3D10_SHADER_MACRO
{
    LPCSTR Name;
    LPCSTR Definition;
};

enum D3D10_INCLUDE_TYPE : uint32_t
{
    D3D10_INCLUDE_LOCAL = 0,
    D3D10_INCLUDE_SYSTEM = 1
};

// Implemented by the caller and not reference counted. The protected destructor keeps a holder of
// the interface pointer from deleting it.
struct ID3D10Include
{
    virtual HRESULT Open(D3D10_INCLUDE_TYPE includeType, LPCSTR fileName, const void* parentData, const void** data,
                         UINT* bytes) = 0;
    // Receives the pointer that Open gave out, so the implementer can free it there.
    virtual HRESULT Close(const void* data) = 0;

protected:
    virtual ~ID3D10Include() = default;
};

enum D3D10_CBUFFER_TYPE : uint32_t
{
    D3D10_CT_CBUFFER = 0,
    D3D10_CT_TBUFFER = 1
};

// ROWS and COLUMNS tell how a matrix lies in its constant buffer, and so whether it must be
// transposed before it is copied in.
enum D3D10_SHADER_VARIABLE_CLASS : uint32_t
{
    D3D10_SVC_SCALAR = 0,
    D3D10_SVC_VECTOR = 1,
    D3D10_SVC_MATRIX_ROWS = 2,
    D3D10_SVC_MATRIX_COLUMNS = 3,
    D3D10_SVC_OBJECT = 4,
    D3D10_SVC_STRUCT = 5
};

enum D3D10_SHADER_VARIABLE_TYPE : uint32_t
{
    D3D10_SVT_VOID = 0,
    D3D10_SVT_BOOL = 1,
    D3D10_SVT_INT = 2,
    D3D10_SVT_FLOAT = 3,
    D3D10_SVT_STRING = 4,
    D3D10_SVT_TEXTURE = 5,
    D3D10_SVT_TEXTURE1D = 6,
    D3D10_SVT_TEXTURE2D = 7,
    D3D10_SVT_TEXTURE3D = 8,
    D3D10_SVT_TEXTURECUBE = 9,
    D3D10_SVT_SAMPLER = 10,
    D3D10_SVT_UINT = 19
};

// Each kind has its own registers, so a texture and a sampler may both have bind point 0; a
// binding is identified by type and point together.
enum D3D10_SHADER_INPUT_TYPE : uint32_t
{
    D3D10_SIT_CBUFFER = 0,
    D3D10_SIT_TBUFFER = 1,
    D3D10_SIT_TEXTURE = 2,
    D3D10_SIT_SAMPLER = 3
};

// The reflection in D3D10Compiler.cpp fills in Version, Creator, ConstantBuffers and
// BoundResources and leaves the other counts at 0.
struct D3D10_SHADER_DESC
{
    UINT Version;
    LPCSTR Creator;
    UINT Flags;
    UINT ConstantBuffers;
    UINT BoundResources;
    UINT InputParameters;
    UINT OutputParameters;
    UINT InstructionCount;
    UINT TempRegisterCount;
    UINT TempArrayCount;
    UINT DefCount;
    UINT DclCount;
    UINT TextureNormalInstructions;
    UINT TextureLoadInstructions;
    UINT TextureCompInstructions;
    UINT TextureBiasInstructions;
    UINT TextureGradientInstructions;
    UINT FloatInstructionCount;
    UINT IntInstructionCount;
    UINT UintInstructionCount;
    UINT StaticFlowControlCount;
    UINT DynamicFlowControlCount;
    UINT MacroInstructionCount;
    UINT ArrayInstructionCount;
    UINT CutInstructionCount;
    UINT EmitInstructionCount;
    UINT GSOutputTopology;
    UINT GSMaxOutputVertexCount;
};

struct D3D10_SHADER_BUFFER_DESC
{
    LPCSTR Name;
    D3D10_CBUFFER_TYPE Type;
    UINT Variables;
    UINT Size;
    UINT uFlags;
};

// StartOffset and Size are bytes within the constant buffer: a variable at 16 of size 64 covers
// bytes 16 to 79.
struct D3D10_SHADER_VARIABLE_DESC
{
    LPCSTR Name;
    UINT StartOffset;
    UINT Size;
    UINT uFlags;
    void* DefaultValue;
};

// Elements is 0 for a variable that is not an array, so treat 0 as one item when sizing it.
struct D3D10_SHADER_TYPE_DESC
{
    D3D10_SHADER_VARIABLE_CLASS Class;
    D3D10_SHADER_VARIABLE_TYPE Type;
    UINT Rows;
    UINT Columns;
    UINT Elements;
    UINT Members;
    UINT Offset;
};

// An array takes consecutive slots: BindPoint 3 with BindCount 2 covers 3 and 4.
struct D3D10_SHADER_INPUT_BIND_DESC
{
    LPCSTR Name;
    D3D10_SHADER_INPUT_TYPE Type;
    UINT BindPoint;
    UINT BindCount;
    UINT uFlags;
    UINT ReturnType;
    UINT Dimension;
    UINT NumSamples;
};

// The reflection's buffers, variables and types are owned by their reflection object and live
// as long as it does; they are not reference counted.
struct ID3D10ShaderReflectionType
{
    virtual HRESULT GetDesc(D3D10_SHADER_TYPE_DESC* desc) = 0;

protected:
    virtual ~ID3D10ShaderReflectionType() = default;
};

struct ID3D10ShaderReflectionVariable
{
    virtual HRESULT GetDesc(D3D10_SHADER_VARIABLE_DESC* desc) = 0;
    virtual ID3D10ShaderReflectionType* GetType() = 0;

protected:
    virtual ~ID3D10ShaderReflectionVariable() = default;
};

struct ID3D10ShaderReflectionConstantBuffer
{
    virtual HRESULT GetDesc(D3D10_SHADER_BUFFER_DESC* desc) = 0;
    virtual ID3D10ShaderReflectionVariable* GetVariableByIndex(UINT index) = 0;
    virtual ID3D10ShaderReflectionVariable* GetVariableByName(LPCSTR name) = 0;

protected:
    virtual ~ID3D10ShaderReflectionConstantBuffer() = default;
};

// The one object of the reflection to release. Names in the descriptors point into it too, so copy
// them before the last Release.
struct ID3D10ShaderReflection : IUnknown
{
    virtual HRESULT GetDesc(D3D10_SHADER_DESC* desc) = 0;
    virtual ID3D10ShaderReflectionConstantBuffer* GetConstantBufferByIndex(UINT index) = 0;
    virtual ID3D10ShaderReflectionConstantBuffer* GetConstantBufferByName(LPCSTR name) = 0;
    virtual HRESULT GetResourceBindingDesc(UINT index, D3D10_SHADER_INPUT_BIND_DESC* desc) = 0;
};

// ---- runtime entry points (what the renderer's entry-point table holds) ----
HRESULT D3D10CreateBlob(SIZE_T numBytes, LPD3D10BLOB* blob);
// The source is a pointer with a length and need not end in a zero. On failure errorMessages, if
// given, may receive a blob that the caller releases.
HRESULT D3D10CompileShader(LPCSTR source, SIZE_T sourceLength, LPCSTR fileName, const D3D10_SHADER_MACRO* defines,
                           ID3D10Include* include, LPCSTR functionName, LPCSTR profile, UINT flags, ID3D10Blob** shader,
                           ID3D10Blob** errorMessages);
LPCSTR D3D10GetVertexShaderProfile(ID3D10Device* device);
LPCSTR D3D10GetGeometryShaderProfile(ID3D10Device* device);
LPCSTR D3D10GetPixelShaderProfile(ID3D10Device* device);
HRESULT D3D10ReflectShader(const void* shaderBytecode, SIZE_T byteCodeLength, ID3D10ShaderReflection** reflector);
