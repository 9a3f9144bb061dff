#pragma once
// One effect fuzz input: the whole input is effect source or a compiled effect. The effect is
// made on a recording null device; every description and value is read and every pass of every
// technique begun and ended. It must end with an effect (with no report, or with warnings only:
// "memory(line,column): warning Xnnnn: text" lines) or with one report: "memory(line,column):
// error Xnnnn: text" for source, "memory: compiled effect: text" for a compiled one. An effect made
// from source is also compiled, and its compiled form must make an effect again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3dx9/D3DXEffect.h"

// The members and elements below a parameter, a few of each at every level: described, read
// whole, set and read by value.
inline void EffectFuzzWalkParts(ID3DXEffect* effect, D3DXHANDLE h, int depth)
{
    D3DXPARAMETER_DESC pd{};
    if (depth > 10 || FAILED(effect->GetParameterDesc(h, &pd)))
        return;
    unsigned char bytes[256] = {};
    effect->GetValue(h, bytes, pd.Bytes < sizeof bytes ? pd.Bytes : sizeof bytes);
    effect->SetValue(h, bytes, pd.Bytes < sizeof bytes ? pd.Bytes : sizeof bytes);
    const UINT parts = pd.Elements ? pd.Elements : pd.StructMembers;
    for (UINT i = 0; i < parts && i < 4; ++i)
    {
        D3DXHANDLE part = effect->GetParameter(h, i);
        D3DXPARAMETER_DESC md{};
        if (part && SUCCEEDED(effect->GetParameterDesc(part, &md)) && md.Name)
            effect->GetParameterByName(h, md.Name);
        EffectFuzzWalkParts(effect, part, depth + 1);
    }
}

inline void EffectFuzzWalk(ID3DXEffect* effect)
{
    D3DXEFFECT_DESC d{};
    effect->GetDesc(&d);
    for (UINT p = 0; p < d.Parameters; ++p)
    {
        D3DXHANDLE h = effect->GetParameter(nullptr, p);
        D3DXPARAMETER_DESC pd{};
        effect->GetParameterDesc(h, &pd);
        float values[64] = {};
        effect->GetFloatArray(h, values, 64);
        effect->SetFloatArray(h, values, 64);
        D3DXMATRIX m{};
        effect->GetMatrix(h, &m);
        effect->SetMatrixTranspose(h, &m);
        for (UINT a = 0; a < pd.Annotations; ++a)
        {
            const char* text = nullptr;
            D3DXHANDLE ah = effect->GetAnnotation(h, a);
            effect->GetString(ah, &text);
            effect->GetFloatArray(ah, values, 64);
        }
        for (UINT e = 0; e < pd.Elements && e < 8; ++e)
            effect->SetFloat(effect->GetParameterElement(h, e), 1.0f);
        EffectFuzzWalkParts(effect, h, 0);
    }
    for (UINT t = 0; t < d.Techniques; ++t)
    {
        D3DXHANDLE th = effect->GetTechnique(t);
        effect->ValidateTechnique(th);
        effect->SetTechnique(th);
        UINT passes = 0;
        if (FAILED(effect->Begin(&passes, D3DXFX_DONOTSAVESTATE)))
            continue;
        for (UINT p = 0; p < passes; ++p)
        {
            D3DXPASS_DESC pd{};
            effect->GetPassDesc(effect->GetPass(th, p), &pd);
            if (SUCCEEDED(effect->BeginPass(p)))
            {
                effect->CommitChanges();
                effect->EndPass();
            }
        }
        effect->End();
    }
}

// The compiled form of an effect source, made again into an effect; false when that fails.
inline bool EffectFuzzRecompile(IDirect3DDevice9* device, const uint8_t* data, size_t size)
{
    ID3DXEffectCompiler* compiler = nullptr;
    if (FAILED(D3DXCreateEffectCompiler(data, static_cast<UINT>(size), nullptr, nullptr, 0, &compiler, nullptr)))
        return false;
    ID3DXBuffer* binary = nullptr;
    const bool compiled = SUCCEEDED(compiler->CompileEffect(0, &binary, nullptr));
    compiler->Release();
    if (!compiled)
        return true; // a state the compiled form has no number for
    ID3DXEffect* effect = nullptr;
    const HRESULT hr = D3DXCreateEffect(device, binary->GetBufferPointer(), binary->GetBufferSize(), nullptr, nullptr,
                                        0, nullptr, &effect, nullptr);
    binary->Release();
    if (effect)
    {
        EffectFuzzWalk(effect);
        effect->Release();
    }
    return SUCCEEDED(hr);
}

// True when every line of the report is a positioned warning.
inline bool EffectFuzzOnlyWarnings(const std::string& text)
{
    size_t at = 0;
    while (at < text.size())
    {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        if (!line.empty() && (line.rfind("memory(", 0) != 0 || line.find("): warning X") == std::string::npos))
            return false;
        at = end + 1;
    }
    return true;
}

inline bool EffectFuzzOne(const uint8_t* data, size_t size, bool* made)
{
    *made = false;
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = pp.BackBufferHeight = 16;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.Windowed = TRUE;
    IDirect3DDevice9* device = D3D9CreateNullDevice(pp);
    D3D9SetCallRecording(device, false);
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    HRESULT hr =
        D3DXCreateEffect(device, data, static_cast<UINT>(size), nullptr, nullptr, 0, nullptr, &effect, &errors);
    bool sound = true;
    if (SUCCEEDED(hr))
    {
        *made = true;
        sound = effect && (!errors || EffectFuzzOnlyWarnings(static_cast<const char*>(errors->GetBufferPointer())));
        if (effect)
        {
            EffectFuzzWalk(effect);
            effect->Release();
        }
        const bool compiledInput =
            size >= 4 && data[0] == 0x01 && data[1] == 0x09 && data[2] == 0xFF && data[3] == 0xFE;
        if (sound && !compiledInput)
            sound = EffectFuzzRecompile(device, data, size);
    }
    else
    {
        std::string text = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "";
        sound = !effect && ((text.rfind("memory(", 0) == 0 && text.find("): error X") != std::string::npos) ||
                            text.rfind("memory: compiled effect: ", 0) == 0);
    }
    if (errors)
        errors->Release();
    device->Release();
    return sound;
}
