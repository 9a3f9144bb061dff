#pragma once
// A pixel program compiled from HLSL: its entry point, its shader target (profile) and the
// constant table that tells where each named variable lives, through which constants are
// written by name.
#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DHLSLProgram.h"

NiSmartPointer(NiD3DHLSLPixelShader);

class NiD3DHLSLPixelShader : public NiD3DHLSLProgram<NiD3DPixelShader>
{
    NiDeclareRTTI;

public:
    explicit NiD3DHLSLPixelShader(NiDX9Renderer* pkRenderer);
};
