/*
 * Answers constant lookups from two parallel vectors that Add fills. A handle is the character
 * pointer of a stored name, so make all Add calls before handing out handles: a growing vector may
 * move its strings. The Set methods report success and drop their values.
 */
#pragma once
// A constant table with the variables a test names, for HLSL programs that bind their entries
// through it.
#include <string>
#include <vector>

#include "platform/d3d9/Counted.h"
#include "platform/d3dx9/D3DX9.h"

class TestConstantTable final : public kd3d::Counted<ID3DXConstantTable>
{
public:
    void Add(const char* pcName, D3DXREGISTER_SET eSet, UINT uiRegister, UINT uiCount,
             D3DXPARAMETER_CLASS eClass = D3DXPC_VECTOR)
    {
        // Zeroed first, so the members not set below stay zero.
        D3DXCONSTANT_DESC kDesc{};
        kDesc.RegisterSet = eSet;
        kDesc.RegisterIndex = uiRegister;
        kDesc.RegisterCount = uiCount;
        kDesc.Class = eClass;
        // Both vectors grow together, as one index serves a name and its description.
        m_kNames.push_back(pcName);
        m_kDescs.push_back(kDesc);
    }
    void* GetBufferPointer() override { return nullptr; }
    DWORD GetBufferSize() override { return 0; }
    HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* pkDesc) override
    {
        pkDesc->Creator = "test";
        pkDesc->Version = 0;
        pkDesc->Constants = static_cast<UINT>(m_kDescs.size());
        return D3D_OK;
    }
    // Finds the handle by its text, so a plain name works too; with duplicate names the first
    // wins. Name is filled in here because a pointer stored in Add could dangle once the vector
    // grows.
    HRESULT GetConstantDesc(D3DXHANDLE hConstant, D3DXCONSTANT_DESC* pkDesc, UINT* puiCount) override
    {
        for (size_t i = 0; i < m_kNames.size(); i++)
            if (m_kNames[i] == hConstant)
            {
                *pkDesc = m_kDescs[i];
                pkDesc->Name = m_kNames[i].c_str();
                if (puiCount)
                    *puiCount = 1;
                return D3D_OK;
            }
        return D3DERR_INVALIDCALL;
    }
    UINT GetSamplerIndex(D3DXHANDLE) override { return 0; }
    D3DXHANDLE GetConstant(D3DXHANDLE, UINT uiIndex) override
    {
        // An index past the end gives null, which ends a caller's enumeration.
        return uiIndex < m_kNames.size() ? m_kNames[uiIndex].c_str() : nullptr;
    }
    D3DXHANDLE GetConstantByName(D3DXHANDLE, const char* pcName) override
    {
        for (const std::string& kName : m_kNames)
            if (kName == pcName)
                return kName.c_str();
        return nullptr;
    }
    HRESULT SetFloatArray(IDirect3DDevice9*, D3DXHANDLE, const float*, UINT) override { return D3D_OK; }
    HRESULT SetVector(IDirect3DDevice9*, D3DXHANDLE, const D3DXVECTOR4*) override { return D3D_OK; }
    HRESULT SetMatrix(IDirect3DDevice9*, D3DXHANDLE, const D3DXMATRIX*) override { return D3D_OK; }

private:
    std::vector<std::string> m_kNames;
    std::vector<D3DXCONSTANT_DESC> m_kDescs;
};
