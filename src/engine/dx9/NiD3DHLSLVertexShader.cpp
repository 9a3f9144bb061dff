/*
 * Supplies the vertex class's RTTI and its name for constant reports.
 */
#include "engine/dx9/NiD3DHLSLVertexShader.h"

NiImplementRTTI(NiD3DHLSLVertexShader, NiD3DVertexShader);

NiD3DHLSLVertexShader::NiD3DHLSLVertexShader(NiDX9Renderer* pkRenderer)
    : NiD3DHLSLProgram<NiD3DVertexShader>(pkRenderer, "NiD3DHLSLVertexShader")
{}
