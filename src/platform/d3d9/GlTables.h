#pragma once
// Translation tables of the OpenGL device: Direct3D formats, states and vertex element types as
// their OpenGL counterparts, and the small matrix helpers the fixed-function uniforms need.
#include <epoxy/gl.h>

#include <cstring>

#include "platform/d3d9/D3D9Device.h"

namespace kd3d::gl
{

struct GlFmt
{
    bool ok = false;
    GLenum internal = 0, format = 0, type = 0;
    bool compressed = false;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
};

// The OpenGL texture format of a Direct3D format (ok false when there is none).
GlFmt GlFormatOf(D3DFORMAT f);

GLenum Compare(DWORD f);
GLenum StencilOp(DWORD op);
GLenum BlendFactor(DWORD b);
GLenum BlendEquation(DWORD op);
GLenum Address(DWORD a);

inline float AsFloat(DWORD d)
{
    float f;
    std::memcpy(&f, &d, 4);
    return f;
}

inline void ColorOf(D3DCOLOR c, float out[4])
{
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

D3DMATRIX Mul(const D3DMATRIX& a, const D3DMATRIX& b);
// Inverse transpose of the upper 3 x 3 (for normals), as a 4 x 4.
D3DMATRIX NormalMatrix(const D3DMATRIX& m);
void TransformPoint(const D3DVECTOR& v, float w, const D3DMATRIX& m, float out[3]);

struct AttribFormat
{
    GLint size;
    GLenum type;
    GLboolean normalized;
};

AttribFormat AttribOf(BYTE type);
int ComponentCount(BYTE type);
// Fixed attribute locations of the fixed-function vertex program.
int FfLocation(int usage, int index);

} // namespace kd3d::gl
