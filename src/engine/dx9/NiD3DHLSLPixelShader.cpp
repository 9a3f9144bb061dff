/*
 * Supplies the pixel class's RTTI and its name for constant reports.
 */
#include "engine/dx9/NiD3DHLSLPixelShader.h"

NiImplementRTTI(NiD3DHLSLPixelShader, NiD3DPixelShader);

NiD3DHLSLPixelShader::NiD3DHLSLPixelShader(NiDX9Renderer* pkRenderer)
    : NiD3DHLSLProgram<NiD3DPixelShader>(pkRenderer, "NiD3DHLSLPixelShader")
{}
