#pragma once
// A vertex program compiled from HLSL: its entry point, its shader target (profile) and the
// constant table that tells where each named variable lives, through which constants are
// written by name.
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/dx9/NiD3DHLSLProgram.h"

NiSmartPointer(NiD3DHLSLVertexShader);

class NiD3DHLSLVertexShader : public NiD3DHLSLProgram<NiD3DVertexShader>
{
    NiDeclareRTTI;

public:
    explicit NiD3DHLSLVertexShader(NiDX9Renderer* pkRenderer);
};
