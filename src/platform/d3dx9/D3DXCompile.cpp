// HLSL compilation: not offered yet. Callers get D3DERR_NOTAVAILABLE and a text saying so, never a
// program, so that they keep their fixed-function or assembly paths.
#include <cstring>

#include "platform/d3dx9/D3DX9.h"

namespace
{

HRESULT NotAvailable(ID3DXBuffer** shader, ID3DXBuffer** errors, ID3DXConstantTable** constants)
{
    if (shader)
        *shader = nullptr;
    if (constants)
        *constants = nullptr;
    if (errors)
    {
        *errors = nullptr;
        static const char kText[] = "HLSL compilation is not available";
        if (SUCCEEDED(D3DXCreateBuffer(sizeof kText, errors)))
            std::memcpy((*errors)->GetBufferPointer(), kText, sizeof kText);
    }
    return D3DERR_NOTAVAILABLE;
}

} // namespace

HRESULT D3DXCompileShader(const char*, UINT, const D3DXMACRO*, ID3DXInclude*, const char*, const char*, DWORD,
                          ID3DXBuffer** shader, ID3DXBuffer** errors, ID3DXConstantTable** constants)
{
    return NotAvailable(shader, errors, constants);
}

HRESULT D3DXCompileShaderFromFileA(const char*, const D3DXMACRO*, ID3DXInclude*, const char*, const char*, DWORD,
                                   ID3DXBuffer** shader, ID3DXBuffer** errors, ID3DXConstantTable** constants)
{
    return NotAvailable(shader, errors, constants);
}
