#pragma once
// The fixed-function pipeline as generated GLSL: the key of the state a program depends on, and
// the program text for a key.
#include <string>

#include "platform/d3d9/D3D9Device.h"

namespace kd3d
{

struct FfStage
{
    uint8_t colorOp, colorArg0, colorArg1, colorArg2;
    uint8_t alphaOp, alphaArg0, alphaArg1, alphaArg2;
    uint8_t resultArg, texIndex, texGen, transformCount;
    uint8_t projected, sampler; // sampler: 0 none, 1 2D, 2 cube, 3 volume
};

struct FfKey
{
    // Vertex side (all zero when a vertex shader is bound).
    uint8_t vertexFixed;
    uint8_t pretransformed, hasNormal, hasColor0, hasColor1, blendMatrices;
    uint8_t lighting, normalize, localViewer, specular, colorVertex;
    uint8_t diffuseSource, ambientSource, specularSource, emissiveSource;
    uint8_t fogVertex, fogTable, rangeFog;
    uint8_t clipPlane;  // user clip plane 0 is enabled: the program hands over gl_ClipVertex
    uint8_t texSize[8]; // components of each texture coordinate set in the vertex, 0 when absent
    uint8_t lights[8];  // D3DLIGHTTYPE of each enabled light, 0 for none
    // Pixel side (all zero when a pixel shader is bound).
    uint8_t pixelFixed;
    uint8_t pixelSpecular, pixelFog;
    uint8_t alphaTest; // the alpha test can reject pixels (enabled, its function not D3DCMP_ALWAYS)
    FfStage stages[kMaxStages];
};

// A stage's colour or alpha operation as the key holds it: MODULATE2X and MODULATE4X are
// MODULATE there, their factor (FfModulateScale) a uniform of the program.
uint8_t FfKeyOp(DWORD op);
float FfModulateScale(DWORD op);

// The vertex program text of the vertex side of a key.
std::string FfVertexSource(const FfKey& key);
// The pixel program text of the pixel side of a key.
std::string FfPixelSource(const FfKey& key);

} // namespace kd3d
