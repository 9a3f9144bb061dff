#pragma once
// Effects: HLSL files with parameters, annotations, sampler states and techniques of passes,
// each pass naming its shaders (compiled by our own HLSL compiler) and its device states.
//
// A handle (D3DXHANDLE) is one an effect gave out, or the name of a top-level parameter,
// technique or pass: calls taking a handle accept either. Values convert between bool, int and
// float as they are set and read; matrices are given row by row (D3DXMATRIX), the transposed
// forms column by column. A pass begins by setting its states, shaders, textures and the
// constants its shaders read, through the state manager when one is set, else on the device;
// CommitChanges sends what was set on the effect since.
#include "platform/d3dx9/D3DX9.h"

enum D3DXINCLUDE_TYPE : uint32_t
{
    D3DXINC_LOCAL = 0,
    D3DXINC_SYSTEM = 1
};

// Opens the files an effect includes (from memory: no include is followed without one).
struct ID3DXInclude
{
    virtual HRESULT Open(D3DXINCLUDE_TYPE type, const char* fileName, const void* parentData, const void** data,
                         UINT* bytes) = 0;
    virtual HRESULT Close(const void* data) = 0;

protected:
    virtual ~ID3DXInclude() = default;
};

constexpr D3DXPARAMETER_TYPE D3DXPT_TEXTURE1D = static_cast<D3DXPARAMETER_TYPE>(6);
constexpr D3DXPARAMETER_TYPE D3DXPT_TEXTURE2D = static_cast<D3DXPARAMETER_TYPE>(7);
constexpr D3DXPARAMETER_TYPE D3DXPT_TEXTURE3D = static_cast<D3DXPARAMETER_TYPE>(8);
constexpr D3DXPARAMETER_TYPE D3DXPT_TEXTURECUBE = static_cast<D3DXPARAMETER_TYPE>(9);
constexpr D3DXPARAMETER_TYPE D3DXPT_PIXELSHADER = static_cast<D3DXPARAMETER_TYPE>(15);
constexpr D3DXPARAMETER_TYPE D3DXPT_VERTEXSHADER = static_cast<D3DXPARAMETER_TYPE>(16);

// Begin flags: the effect keeps no copy of the device states it changes.
constexpr DWORD D3DXFX_DONOTSAVESTATE = 0x1;
constexpr DWORD D3DXFX_DONOTSAVESHADERSTATE = 0x2;
constexpr DWORD D3DXFX_DONOTSAVESAMPLERSTATE = 0x4;

// Parameter flags.
constexpr DWORD D3DX_PARAMETER_SHARED = 0x1;
constexpr DWORD D3DX_PARAMETER_LITERAL = 0x2;
constexpr DWORD D3DX_PARAMETER_ANNOTATION = 0x4;

struct D3DXEFFECT_DESC
{
    const char* Creator;
    UINT Parameters, Techniques, Functions;
};

struct D3DXPARAMETER_DESC
{
    const char* Name;
    const char* Semantic;
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE Type;
    UINT Rows, Columns, Elements, Annotations, StructMembers;
    DWORD Flags;
    UINT Bytes;
};

struct D3DXTECHNIQUE_DESC
{
    const char* Name;
    UINT Passes, Annotations;
};

struct D3DXPASS_DESC
{
    const char* Name;
    UINT Annotations;
    const DWORD* pVertexShaderFunction; // null for the fixed-function pipeline
    const DWORD* pPixelShaderFunction;
};

// Everything a pass sets, in place of the device.
// The id of the state-manager interface.
inline constexpr GUID IID_ID3DXEffectStateManager = {
    0x4B0BFB4D, 0x1A6E, 0x4E8B, {0x9F, 0x2C, 0x61, 0x3D, 0x58, 0x0A, 0x27, 0xE5}};

struct ID3DXEffectStateManager : IUnknown
{
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL9* material) = 0;
    virtual HRESULT SetLight(DWORD index, const D3DLIGHT9* light) = 0;
    virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
    virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
    virtual HRESULT SetNPatchMode(float segments) = 0;
    virtual HRESULT SetFVF(DWORD fvf) = 0;
    virtual HRESULT SetVertexShader(IDirect3DVertexShader9* shader) = 0;
    virtual HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count) = 0;
    virtual HRESULT SetVertexShaderConstantI(UINT start, const int* data, UINT count) = 0;
    virtual HRESULT SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count) = 0;
    virtual HRESULT SetPixelShader(IDirect3DPixelShader9* shader) = 0;
    virtual HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count) = 0;
    virtual HRESULT SetPixelShaderConstantI(UINT start, const int* data, UINT count) = 0;
    virtual HRESULT SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count) = 0;
};

// Descriptions and values, common to an effect and an effect compiler.
struct ID3DXBaseEffect : IUnknown
{
    virtual HRESULT GetDesc(D3DXEFFECT_DESC* desc) = 0;
    virtual HRESULT GetParameterDesc(D3DXHANDLE parameter, D3DXPARAMETER_DESC* desc) = 0;
    virtual HRESULT GetTechniqueDesc(D3DXHANDLE technique, D3DXTECHNIQUE_DESC* desc) = 0;
    virtual HRESULT GetPassDesc(D3DXHANDLE pass, D3DXPASS_DESC* desc) = 0;

    // Top-level parameters with a null parent; elements of an array parameter otherwise.
    virtual D3DXHANDLE GetParameter(D3DXHANDLE parent, UINT index) = 0;
    virtual D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) = 0;
    virtual D3DXHANDLE GetParameterBySemantic(D3DXHANDLE parent, const char* semantic) = 0;
    virtual D3DXHANDLE GetParameterElement(D3DXHANDLE parameter, UINT index) = 0;
    virtual D3DXHANDLE GetTechnique(UINT index) = 0;
    virtual D3DXHANDLE GetTechniqueByName(const char* name) = 0;
    virtual D3DXHANDLE GetPass(D3DXHANDLE technique, UINT index) = 0;
    virtual D3DXHANDLE GetPassByName(D3DXHANDLE technique, const char* name) = 0;
    // Annotations of a parameter, technique or pass.
    virtual D3DXHANDLE GetAnnotation(D3DXHANDLE object, UINT index) = 0;
    virtual D3DXHANDLE GetAnnotationByName(D3DXHANDLE object, const char* name) = 0;

    virtual HRESULT SetValue(D3DXHANDLE parameter, const void* data, UINT bytes) = 0;
    virtual HRESULT GetValue(D3DXHANDLE parameter, void* data, UINT bytes) = 0;
    virtual HRESULT SetBool(D3DXHANDLE parameter, BOOL value) = 0;
    virtual HRESULT GetBool(D3DXHANDLE parameter, BOOL* value) = 0;
    virtual HRESULT SetInt(D3DXHANDLE parameter, INT value) = 0;
    virtual HRESULT GetInt(D3DXHANDLE parameter, INT* value) = 0;
    virtual HRESULT SetFloat(D3DXHANDLE parameter, FLOAT value) = 0;
    virtual HRESULT GetFloat(D3DXHANDLE parameter, FLOAT* value) = 0;
    virtual HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) = 0;
    virtual HRESULT GetVector(D3DXHANDLE parameter, D3DXVECTOR4* vector) = 0;
    virtual HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) = 0;
    virtual HRESULT GetMatrix(D3DXHANDLE parameter, D3DXMATRIX* matrix) = 0;
    virtual HRESULT SetMatrixTranspose(D3DXHANDLE parameter, const D3DXMATRIX* matrix) = 0;
    virtual HRESULT GetMatrixTranspose(D3DXHANDLE parameter, D3DXMATRIX* matrix) = 0;
    virtual HRESULT SetMatrixTransposeArray(D3DXHANDLE parameter, const D3DXMATRIX* matrices, UINT count) = 0;
    virtual HRESULT SetFloatArray(D3DXHANDLE parameter, const FLOAT* values, UINT count) = 0;
    virtual HRESULT GetFloatArray(D3DXHANDLE parameter, FLOAT* values, UINT count) = 0;
    virtual HRESULT SetVectorArray(D3DXHANDLE parameter, const D3DXVECTOR4* vectors, UINT count) = 0;
    virtual HRESULT GetVectorArray(D3DXHANDLE parameter, D3DXVECTOR4* vectors, UINT count) = 0;
    virtual HRESULT GetString(D3DXHANDLE parameter, const char** text) = 0;
    virtual HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) = 0;
    virtual HRESULT GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture) = 0;
};

struct ID3DXEffect : ID3DXBaseEffect
{
    virtual HRESULT SetTechnique(D3DXHANDLE technique) = 0;
    virtual D3DXHANDLE GetCurrentTechnique() = 0;
    // Fails when a shader of the technique is above the device's shader versions.
    virtual HRESULT ValidateTechnique(D3DXHANDLE technique) = 0;
    // Whether a shader or a state of the technique reads the parameter.
    virtual BOOL IsParameterUsed(D3DXHANDLE parameter, D3DXHANDLE technique) = 0;
    virtual HRESULT Begin(UINT* passes, DWORD flags) = 0;
    virtual HRESULT BeginPass(UINT pass) = 0;
    virtual HRESULT CommitChanges() = 0;
    virtual HRESULT EndPass() = 0;
    virtual HRESULT End() = 0;
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
    virtual HRESULT SetStateManager(ID3DXEffectStateManager* manager) = 0;
    virtual HRESULT GetStateManager(ID3DXEffectStateManager** manager) = 0;
};

// An effect read without a device: its descriptions, and its shaders compiled on request.
struct ID3DXEffectCompiler : ID3DXBaseEffect
{
    virtual HRESULT CompileShader(D3DXHANDLE function, const char* profile, DWORD flags, ID3DXBuffer** shader,
                                  ID3DXBuffer** errors, ID3DXConstantTable** constants) = 0;
    // The compiled effect file of the effect: what D3DXCreateEffect and D3DXCreateEffectCompiler
    // read back as they read the source (shaders compiled, states resolved).
    virtual HRESULT CompileEffect(DWORD flags, ID3DXBuffer** effect, ID3DXBuffer** errors) = 0;
};

struct ID3DXEffectPool;

// Effect source (or a file below its folder) or a compiled effect; a failure answers
// D3DXERR_INVALIDDATA with "name(line,column): error Xnnnn: text" (source) or "compiled effect: text"
// in the error buffer.
HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* data, UINT bytes, const D3DXMACRO* defines,
                         ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect,
                         ID3DXBuffer** errors);
HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* device, const char* path, const D3DXMACRO* defines,
                                  ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect,
                                  ID3DXBuffer** errors);
HRESULT D3DXCreateEffectCompiler(const void* data, UINT bytes, const D3DXMACRO* defines, ID3DXInclude* include,
                                 DWORD flags, ID3DXEffectCompiler** compiler, ID3DXBuffer** errors);

HRESULT D3DXCreateEffectCompilerFromFileA(const char* path, const D3DXMACRO* defines, ID3DXInclude* include,
                                          DWORD flags, ID3DXEffectCompiler** compiler, ID3DXBuffer** errors);

// The version token of shader code; 0 without code.
DWORD D3DXGetShaderVersion(const DWORD* function);

struct D3DXSEMANTIC
{
    UINT Usage;
    UINT UsageIndex;
};
// The inputs a shader's byte code declares, in declaration order: vertex and model-3 pixel
// inputs by their usage, older pixel inputs as TEXCOORD (texture registers) or COLOR. Semantics
// may be null to ask for the count; the walk ends at the end token (at most 65536 tokens).
HRESULT D3DXGetShaderInputSemantics(const DWORD* function, D3DXSEMANTIC* semantics, UINT* count);
