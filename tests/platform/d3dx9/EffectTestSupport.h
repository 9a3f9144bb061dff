#pragma once
// Test support of the effect tests.
#include "platform/d3dx9/D3DXEffect.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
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

// ---- preshaders ----
// The preshader block of a compiled shader, written word by word: a comment tagged "PRES"
// holding the version token, a constant table of the inputs ("CTAB"), the literals ("CLIT",
// doubles) and the code ("FXLC": per instruction the operation code and component count,
// the number of sources, then each source and the result as relative-address count, kind and
// index, the index counting scalars). Kinds: 1 literal, 2 input, 4 result register, 7 temporary.
struct PresTestOperand
{
    uint32_t kind, index;
};
struct PresTestInstruction
{
    uint32_t code, elements;
    std::vector<PresTestOperand> sources;
    PresTestOperand out;
};
// A float input of the preshader's constant table: class 1 vector, 2 rows, 3 columns.
struct PresTestInput
{
    std::string name;
    uint16_t reg, count, cls = 1, rows = 1, cols = 4;
};

inline uint32_t PresTestTag(const char* s)
{
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

inline void PresTestComment(std::vector<uint32_t>& out, const std::vector<uint32_t>& body)
{
    out.push_back(0xFFFE | static_cast<uint32_t>(body.size()) << 16);
    out.insert(out.end(), body.begin(), body.end());
}

inline std::vector<uint32_t> PresTestTable(const std::vector<PresTestInput>& inputs)
{
    std::vector<uint8_t> b(28 + 20 * inputs.size() + 16 * inputs.size(), 0);
    auto put = [&](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto text = [&](const std::string& s) {
        const size_t at = b.size();
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
        return static_cast<uint32_t>(at);
    };
    const uint32_t types = static_cast<uint32_t>(28 + 20 * inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const PresTestInput& in = inputs[i];
        const size_t info = 28 + 20 * i, type = types + 16 * i;
        put(info, text(in.name), 4);
        put(info + 4, 2, 2); // float registers
        put(info + 6, in.reg, 2);
        put(info + 8, in.count, 2);
        put(info + 12, static_cast<uint32_t>(type), 4);
        // class, type (float), rows, columns, elements, members
        const uint32_t fields[] = {in.cls, 3u, in.rows, in.cols, 1u, 0u};
        for (size_t f = 0; f < 6; ++f)
            put(type + 2 * f, fields[f], 2);
    }
    const uint32_t creator = text("test"), target = text("fx_2_0");
    // size, creator, version, constants, where the constants start, flags, target
    const uint32_t header[] = {28u, creator, 0x46580200u, static_cast<uint32_t>(inputs.size()), 28u, 0u, target};
    for (size_t i = 0; i < 7; ++i)
        put(4 * i, header[i], 4);
    while (b.size() % 4)
        b.push_back(0);
    std::vector<uint32_t> words{PresTestTag("CTAB")};
    for (size_t i = 0; i < b.size(); i += 4)
        words.push_back(uint32_t(b[i]) | uint32_t(b[i + 1]) << 8 | uint32_t(b[i + 2]) << 16 | uint32_t(b[i + 3]) << 24);
    return words;
}

// The whole comment, from its comment token.
inline std::vector<uint32_t> PresTestBlock(const std::vector<PresTestInput>& inputs,
                                           const std::vector<double>& literals,
                                           const std::vector<PresTestInstruction>& code)
{
    std::vector<uint32_t> pres{PresTestTag("PRES"), 0x46580200};
    PresTestComment(pres, PresTestTable(inputs));
    std::vector<uint32_t> clit{PresTestTag("CLIT"), static_cast<uint32_t>(literals.size())};
    for (double d : literals)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &d, 8);
        clit.push_back(static_cast<uint32_t>(bits));
        clit.push_back(static_cast<uint32_t>(bits >> 32));
    }
    PresTestComment(pres, clit);
    std::vector<uint32_t> fxlc{PresTestTag("FXLC"), static_cast<uint32_t>(code.size())};
    for (const PresTestInstruction& ins : code)
    {
        fxlc.push_back(ins.code << 16 | ins.elements);
        fxlc.push_back(static_cast<uint32_t>(ins.sources.size()));
        for (const PresTestOperand& o : ins.sources)
            fxlc.insert(fxlc.end(), {0u, o.kind, o.index});
        fxlc.insert(fxlc.end(), {0u, ins.out.kind, ins.out.index});
    }
    PresTestComment(pres, fxlc);
    pres.push_back(0x0000FFFF);
    std::vector<uint32_t> out;
    PresTestComment(out, pres);
    return out;
}

// Puts a preshader comment into the first shader of the given version token in a compiled
// effect, right after that token, and grows the length word before the code to match.
inline bool PresTestInsert(std::vector<uint8_t>& binary, uint32_t version, const std::vector<uint32_t>& comment)
{
    auto word = [&](size_t at) {
        return uint32_t(binary[at]) | uint32_t(binary[at + 1]) << 8 | uint32_t(binary[at + 2]) << 16 |
               uint32_t(binary[at + 3]) << 24;
    };
    for (size_t at = 4; at + 4 <= binary.size(); at += 4)
    {
        const uint32_t length = word(at - 4);
        if (word(at) != version || length % 4 || length < 8 || length > binary.size() - at)
            continue;
        std::vector<uint8_t> bytes;
        for (uint32_t w : comment)
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
        binary.insert(binary.begin() + static_cast<std::ptrdiff_t>(at + 4), bytes.begin(), bytes.end());
        const uint32_t grown = length + static_cast<uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i)
            binary[at - 4 + i] = static_cast<uint8_t>(grown >> (8 * i));
        return true;
    }
    return false;
}

// ---- state expressions ----
// Turns the last large object naming a parameter (what "State = <name>" is compiled to) into an
// expression: the object's kind becomes code and its bytes the given preshader words (the
// version token onwards, as in a preshader block after its "PRES" tag).
inline bool ExprTestReplace(std::vector<uint8_t>& binary, const std::string& name, const std::vector<uint32_t>& words)
{
    auto word = [&](size_t at) {
        return uint32_t(binary[at]) | uint32_t(binary[at + 1]) << 8 | uint32_t(binary[at + 2]) << 16 |
               uint32_t(binary[at + 3]) << 24;
    };
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            binary[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    // From the end: the large objects come last, and the data area holds the same name.
    const size_t padded = (name.size() + 1 + 3) & ~size_t(3);
    if (binary.size() < 24 + padded)
        return false;
    for (size_t at = (binary.size() - padded) & ~size_t(3); at >= 24; at -= 4)
    {
        // technique, pass or parameter, 0, state, kind 1 (a parameter's name), length, name
        if (word(at - 8) != 1 || word(at - 4) != name.size() + 1 ||
            std::memcmp(&binary[at], name.c_str(), name.size() + 1))
            continue;
        put(at - 8, 0);
        put(at - 4, static_cast<uint32_t>(words.size() * 4));
        std::vector<uint8_t> bytes;
        for (uint32_t w : words)
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
        binary.erase(binary.begin() + static_cast<std::ptrdiff_t>(at),
                     binary.begin() + static_cast<std::ptrdiff_t>(at + padded));
        binary.insert(binary.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
        return true;
    }
    return false;
}

// The preshader words of an expression: a preshader block without its comment token and tag.
inline std::vector<uint32_t> ExprTestWords(const std::vector<PresTestInput>& inputs,
                                           const std::vector<double>& literals,
                                           const std::vector<PresTestInstruction>& code)
{
    const std::vector<uint32_t> block = PresTestBlock(inputs, literals, code);
    return std::vector<uint32_t>(block.begin() + 2, block.end());
}
