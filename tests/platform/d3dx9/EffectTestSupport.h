#pragma once
// Test support of the effect tests.
#include "platform/d3dx9/D3DXEffect.h"

#include <cstdio>
#include <string>
#include <vector>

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
