#pragma once
// The transform a shader constant of the transform family names, made from the renderer's
// projection, view and world matrices: 0 projection, 1 view, 2 world, 3 world x view,
// 4 view x projection, any other world x view x projection (row vectors, as Direct3D multiplies).
#include "platform/d3dx9/D3DX9.h"

inline D3DXMATRIX NiD3DTransformOfFamily(unsigned int uiFamily, const D3DXMATRIX& kProj, const D3DXMATRIX& kView,
                                         const D3DXMATRIX& kWorld)
{
    D3DXMATRIX kMatrix;
    switch (uiFamily)
    {
    case 0: kMatrix = kProj; break;
    case 1: kMatrix = kView; break;
    case 2: kMatrix = kWorld; break;
    case 3: D3DXMatrixMultiply(&kMatrix, &kWorld, &kView); break;
    case 4: D3DXMatrixMultiply(&kMatrix, &kView, &kProj); break;
    default: {
        D3DXMATRIX kWorldView;
        D3DXMatrixMultiply(&kWorldView, &kWorld, &kView);
        D3DXMatrixMultiply(&kMatrix, &kWorldView, &kProj);
        break;
    }
    }
    return kMatrix;
}
