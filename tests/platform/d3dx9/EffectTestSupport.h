#pragma once
// Test support of the effect tests.
#include "platform/d3dx9/D3DXEffect.h"

#include <cstdio>
#include <string>
#include <vector>

// The effect the effect tests read: every kind of parameter and annotation, a sampler with
// its states, techniques of shader passes and a fixed-function pass.
inline constexpr char kEffectSource[] = R"(
float4x4 g_WorldViewProj : WORLDVIEWPROJECTION < string UIName = "transform"; >;
float3 g_Tint = {0.5, 0.25, 1.0};
float g_AlphaRef < float UIMin = 0.0; float UIMax = 255.0; int Steps = 16; bool Hidden = true; > = 128;
float4 g_Palette[3];
bool g_UseTint = true;
int g_Count = 3;
string g_Description = "two passes";
static float g_Hidden = 2.0;
texture g_BaseTexture < string ResourceName = "base.dds"; >;
sampler2D g_BaseSampler = sampler_state
{
    Texture = <g_BaseTexture>;
    MinFilter = Linear;
    MagFilter = Point;
    AddressU = Clamp;
    MipMapLodBias = -0.5;
};
float4 g_Unused;

struct VsIn { float4 pos : POSITION; float2 uv : TEXCOORD0; };
struct VsOut { float4 pos : POSITION; float2 uv : TEXCOORD0; };

VsOut VMain(VsIn i)
{
    VsOut o;
    o.pos = mul(i.pos, g_WorldViewProj);
    o.uv = i.uv;
    return o;
}

float4 PMain(float2 uv : TEXCOORD0) : COLOR
{
    float4 c = tex2D(g_BaseSampler, uv);
    c.rgb *= g_Tint;
    return c + g_Palette[2];
}

float4 PMain3(float2 uv : TEXCOORD0) : COLOR
{
    return tex2D(g_BaseSampler, uv);
}

technique Standard < string Group = "world"; int Implementation = 0; >
{
    pass Opaque < float Order = 1.5; >
    {
        VertexShader = compile vs_2_0 VMain();
        PixelShader = compile ps_2_0 PMain();
        ZEnable = true;
        CullMode = CCW;
        AlphaBlendEnable = false;
        AlphaRef = <g_AlphaRef>;
        FogStart = 10.5;
        TextureFactor = {1.0, 0.0, 0.0, 1.0};
    }
    pass Blended
    {
        VertexShader = compile vs_2_0 VMain();
        PixelShader = compile ps_2_0 PMain();
        AlphaBlendEnable = TRUE;
        SrcBlend = SrcAlpha;
        DestBlend = D3DBLEND_INVSRCALPHA;
        ZWriteEnable = false;
    }
}

technique High
{
    pass P0
    {
        VertexShader = compile vs_3_0 VMain();
        PixelShader = compile ps_3_0 PMain3();
    }
}

technique FixedFunction
{
    pass P0
    {
        VertexShader = NULL;
        PixelShader = NULL;
        Texture[0] = <g_BaseTexture>;
        ColorOp[0] = Modulate;
        MinFilter[0] = Anisotropic;
    }
}
)";

// The text of an error buffer, which it releases; empty without one.
inline std::string BufferText(ID3DXBuffer* b)
{
    if (!b)
        return "";
    std::string s = static_cast<const char*>(b->GetBufferPointer());
    b->Release();
    return s;
}

// Records every call of a pass in the device's own log format.
class RecordingStateManager final : public ID3DXEffectStateManager
{
public:
    std::vector<std::string> calls;
    ULONG refs = 1;

    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE s, const D3DMATRIX*) override { return Log("SetTransform", s); }
    HRESULT SetMaterial(const D3DMATERIAL9*) override { return Log("SetMaterial", 0); }
    HRESULT SetLight(DWORD i, const D3DLIGHT9*) override { return Log("SetLight", i); }
    HRESULT LightEnable(DWORD i, BOOL e) override { return Log("LightEnable", i, e); }
    HRESULT SetRenderState(D3DRENDERSTATETYPE s, DWORD v) override { return Log("SetRenderState", s, v); }
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* t) override { return Log("SetTexture", stage, t ? 1 : 0); }
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE s, DWORD v) override
    {
        calls.push_back("SetTextureStageState(" + std::to_string(stage) + ", " + std::to_string(s) + ", " +
                        std::to_string(v) + ")");
        return D3D_OK;
    }
    HRESULT SetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE s, DWORD v) override
    {
        calls.push_back("SetSamplerState(" + std::to_string(stage) + ", " + std::to_string(s) + ", " +
                        std::to_string(v) + ")");
        return D3D_OK;
    }
    HRESULT SetNPatchMode(float) override { return Log("SetNPatchMode", 0); }
    HRESULT SetFVF(DWORD f) override { return Log("SetFVF", f); }
    HRESULT SetVertexShader(IDirect3DVertexShader9* s) override { return Log("SetVertexShader", s ? 1 : 0); }
    HRESULT SetVertexShaderConstantF(UINT at, const float* v, UINT n) override { return Floats("VF", at, v, n); }
    HRESULT SetVertexShaderConstantI(UINT at, const int*, UINT n) override { return Log("VI", at, n); }
    HRESULT SetVertexShaderConstantB(UINT at, const BOOL*, UINT n) override { return Log("VB", at, n); }
    HRESULT SetPixelShader(IDirect3DPixelShader9* s) override { return Log("SetPixelShader", s ? 1 : 0); }
    HRESULT SetPixelShaderConstantF(UINT at, const float* v, UINT n) override { return Floats("PF", at, v, n); }
    HRESULT SetPixelShaderConstantI(UINT at, const int*, UINT n) override { return Log("PI", at, n); }
    HRESULT SetPixelShaderConstantB(UINT at, const BOOL*, UINT n) override { return Log("PB", at, n); }

private:
    HRESULT Log(const char* name, DWORD a, DWORD b = 0)
    {
        calls.push_back(std::string(name) + "(" + std::to_string(a) + ", " + std::to_string(b) + ")");
        return D3D_OK;
    }
    HRESULT Floats(const char* name, UINT at, const float* v, UINT n)
    {
        std::string s = std::string(name) + "(" + std::to_string(at) + ":";
        for (UINT i = 0; i < n * 4; ++i)
        {
            char f[32];
            std::snprintf(f, sizeof f, " %g", v[i]);
            s += f;
        }
        calls.push_back(s + ")");
        return D3D_OK;
    }
};
