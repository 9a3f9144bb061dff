// Translation tables of the OpenGL device.
#include "platform/d3d9/GlTables.h"

#include <cmath>

namespace kd3d::gl
{

// Every case fills a local GlFmt that starts from the header's defaults, so a format without a
// swizzle keeps plain red, green, blue, alpha. Callers must test ok first: for an unknown format
// the enums stay zero.
GlFmt GlFormatOf(D3DFORMAT f)
{
    GlFmt g;
    g.ok = true;
    auto set = [&](GLenum i, GLenum fo, GLenum t) {
        g.internal = i;
        g.format = fo;
        g.type = t;
    };
    auto swz = [&](GLint r, GLint gg, GLint b, GLint a) {
        g.swizzle[0] = r;
        g.swizzle[1] = gg;
        g.swizzle[2] = b;
        g.swizzle[3] = a;
    };
    switch (f)
    {
    // Direct3D names channels from the highest bit down, so blue is the lowest byte here; in
    // little-endian memory the bytes run B, G, R, A, which is GL_BGRA.
    case D3DFMT_A8R8G8B8: set(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE); break;
    // X formats share the storage of their A twins; the swizzle pins alpha to one so that the
    // undefined X bits never reach a shader.
    case D3DFMT_X8R8G8B8:
        set(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE);
        swz(GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        break;
    case D3DFMT_A8B8G8R8: set(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE); break;
    case D3DFMT_X8B8G8R8:
        set(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
        swz(GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        break;
    case D3DFMT_R8G8B8: set(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE); break;
    case D3DFMT_R5G6B5: set(GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5); break;
    // The _REV types put the first component in the lowest bits: with GL_BGRA, blue takes bits 0
    // to 4 and alpha bit 15, as A1R5G5B5 does.
    case D3DFMT_A1R5G5B5: set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV); break;
    case D3DFMT_X1R5G5B5:
        set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
        swz(GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        break;
    case D3DFMT_A4R4G4B4: set(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV); break;
    case D3DFMT_X4R4G4B4:
        set(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV);
        swz(GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        break;
    case D3DFMT_A2R10G10B10: set(GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV); break;
    // Alpha is stored as red, so a texel of 0x80 reads as (0, 0, 0, about 0.5).
    case D3DFMT_A8:
        set(GL_R8, GL_RED, GL_UNSIGNED_BYTE);
        swz(GL_ZERO, GL_ZERO, GL_ZERO, GL_RED);
        break;
    case D3DFMT_L8:
        set(GL_R8, GL_RED, GL_UNSIGNED_BYTE);
        swz(GL_RED, GL_RED, GL_RED, GL_ONE);
        break;
    case D3DFMT_A8L8:
        set(GL_RG8, GL_RG, GL_UNSIGNED_BYTE);
        swz(GL_RED, GL_RED, GL_RED, GL_GREEN);
        break;
    case D3DFMT_L16:
        set(GL_R16, GL_RED, GL_UNSIGNED_SHORT);
        swz(GL_RED, GL_RED, GL_RED, GL_ONE);
        break;
    // Channels that a two-channel format lacks read as one, where OpenGL alone would give zero for
    // blue.
    case D3DFMT_V8U8:
        set(GL_RG8_SNORM, GL_RG, GL_BYTE);
        swz(GL_RED, GL_GREEN, GL_ONE, GL_ONE);
        break;
    case D3DFMT_G16R16:
        set(GL_RG16, GL_RG, GL_UNSIGNED_SHORT);
        swz(GL_RED, GL_GREEN, GL_ONE, GL_ONE);
        break;
    case D3DFMT_A16B16G16R16: set(GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT); break;
    case D3DFMT_R16F:
        set(GL_R16F, GL_RED, GL_HALF_FLOAT);
        swz(GL_RED, GL_ONE, GL_ONE, GL_ONE);
        break;
    case D3DFMT_G16R16F:
        set(GL_RG16F, GL_RG, GL_HALF_FLOAT);
        swz(GL_RED, GL_GREEN, GL_ONE, GL_ONE);
        break;
    case D3DFMT_A16B16G16R16F: set(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT); break;
    case D3DFMT_R32F:
        set(GL_R32F, GL_RED, GL_FLOAT);
        swz(GL_RED, GL_ONE, GL_ONE, GL_ONE);
        break;
    case D3DFMT_G32R32F:
        set(GL_RG32F, GL_RG, GL_FLOAT);
        swz(GL_RED, GL_GREEN, GL_ONE, GL_ONE);
        break;
    case D3DFMT_A32B32G32R32F: set(GL_RGBA32F, GL_RGBA, GL_FLOAT); break;
    // Compressed cases leave format and type at zero; the internal format alone describes the
    // blocks.
    case D3DFMT_DXT1:
        g.compressed = true;
        g.internal = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
        break;
    // DXT2 and DXT4 differ from DXT3 and DXT5 only in having colours premultiplied by alpha; the
    // block layout is the same, so each pair shares a format.
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
        g.compressed = true;
        g.internal = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
        break;
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        g.compressed = true;
        g.internal = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        break;
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE: set(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT); break;
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24FS8:
    case D3DFMT_D24X4S4:
    case D3DFMT_D15S1:
    case D3DFMT_D32:
    case D3DFMT_D32F_LOCKABLE: set(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8); break;
    default: g.ok = false; break;
    }
    return g;
}

// Indexed by the D3DCMPFUNC value, 1 (never) to 8 (always): 4 gives GL_LEQUAL. Zero and values
// above 8 yield GL_ALWAYS, so the test passes.
GLenum Compare(DWORD f)
{
    static const GLenum kMap[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                  GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return f <= 8 ? kMap[f] : GL_ALWAYS;
}

// The names cross over: Direct3D's INCRSAT (4) clamps as GL_INCR does, while its INCR (7) wraps
// and becomes GL_INCR_WRAP. Zero and values above 8 keep the stencil.
GLenum StencilOp(DWORD op)
{
    static const GLenum kMap[] = {GL_KEEP, GL_KEEP,   GL_ZERO,      GL_REPLACE,  GL_INCR,
                                  GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return op <= 8 ? kMap[op] : GL_KEEP;
}

GLenum BlendFactor(DWORD b)
{
    switch (b)
    {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
    case D3DBLEND_BOTHSRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
    case D3DBLEND_BOTHINVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
    }
}

GLenum BlendEquation(DWORD op)
{
    switch (op)
    {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

GLenum Address(DWORD a)
{
    switch (a)
    {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

// With Direct3D's row vectors the product applies a first and b second. The result is built in a
// local, so a caller may assign it back to a or b.
D3DMATRIX Mul(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

// A, B and C are the cofactors of the first row; multiplied by a, b and c they add up to the
// determinant. For a scale of 2 along x alone, det is 2, the x entry becomes 1 * 0.5 = 0.5 and the
// y entry 2 * 0.5 = 1. Normals can change length, so they are not unit vectors afterwards.
D3DMATRIX NormalMatrix(const D3DMATRIX& m)
{
    float a = m._11, b = m._12, c = m._13, d = m._21, e = m._22, f = m._23, g = m._31, h = m._32, i = m._33;
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    D3DMATRIX r{};
    // A flattened or nearly singular matrix has no usable inverse; the identity stands in and
    // avoids a division by zero.
    if (std::fabs(det) < 1e-20f)
    {
        r._11 = r._22 = r._33 = r._44 = 1.0f;
        return r;
    }
    float s = 1.0f / det;
    // Inverse transpose = cofactor matrix / det.
    r._11 = A * s;
    r._12 = B * s;
    r._13 = C * s;
    r._21 = -(b * i - c * h) * s;
    r._22 = (a * i - c * g) * s;
    r._23 = -(a * h - b * g) * s;
    r._31 = (b * f - c * e) * s;
    r._32 = -(a * f - c * d) * s;
    r._33 = (a * e - b * d) * s;
    r._44 = 1.0f;
    return r;
}

// The vector is a row, so column j of m gives out[j]. With w = 1 the fourth row adds the
// translation; with w = 0 it drops out, as directions need. No perspective divide follows. out
// must not overlap v, which is read again for each component.
void TransformPoint(const D3DVECTOR& v, float w, const D3DMATRIX& m, float out[3])
{
    for (int j = 0; j < 3; ++j)
        out[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + w * m.m[3][j];
}

AttribFormat AttribOf(BYTE type)
{
    switch (type)
    {
    case D3DDECLTYPE_FLOAT1: return {1, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT2: return {2, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT3: return {3, GL_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT4: return {4, GL_FLOAT, GL_FALSE};
    // GL_BGRA in the size slot means four components with blue first; OpenGL accepts it only with
    // normalized true.
    case D3DDECLTYPE_D3DCOLOR: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
    case D3DDECLTYPE_UBYTE4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case D3DDECLTYPE_SHORT2: return {2, GL_SHORT, GL_FALSE};
    case D3DDECLTYPE_SHORT4: return {4, GL_SHORT, GL_FALSE};
    case D3DDECLTYPE_UBYTE4N: return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case D3DDECLTYPE_SHORT2N: return {2, GL_SHORT, GL_TRUE};
    case D3DDECLTYPE_SHORT4N: return {4, GL_SHORT, GL_TRUE};
    case D3DDECLTYPE_USHORT2N: return {2, GL_UNSIGNED_SHORT, GL_TRUE};
    case D3DDECLTYPE_USHORT4N: return {4, GL_UNSIGNED_SHORT, GL_TRUE};
    // Packed 2_10_10_10 types need a size of 4 or GL_BGRA, hence 4 here although ComponentCount
    // answers 3.
    case D3DDECLTYPE_UDEC3: return {4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE};
    case D3DDECLTYPE_DEC3N: return {4, GL_INT_2_10_10_10_REV, GL_TRUE};
    case D3DDECLTYPE_FLOAT16_2: return {2, GL_HALF_FLOAT, GL_FALSE};
    case D3DDECLTYPE_FLOAT16_4: return {4, GL_HALF_FLOAT, GL_FALSE};
    // Size 0 marks a type without a counterpart; OpenGL itself accepts only 1 to 4 or GL_BGRA.
    default: return {0, 0, GL_FALSE};
    }
}

// Unlike the size from AttribOf, this is a plain number for D3DCOLOR too: 4, through the default,
// which unknown types also get.
int ComponentCount(BYTE type)
{
    switch (type)
    {
    case D3DDECLTYPE_FLOAT1: return 1;
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_FLOAT16_2: return 2;
    case D3DDECLTYPE_FLOAT3:
    case D3DDECLTYPE_UDEC3:
    case D3DDECLTYPE_DEC3N: return 3;
    default: return 4;
    }
}

// Locations run without gaps from 0 to 12: texture coordinate 7 gives 5 + 7 = 12. A result of -1
// means the element has no input. Only the upper end of index is checked, so it must not be
// negative.
int FfLocation(int usage, int index)
{
    switch (usage)
    {
    case D3DDECLUSAGE_POSITION:
    case D3DDECLUSAGE_POSITIONT: return index == 0 ? 0 : -1;
    case D3DDECLUSAGE_BLENDWEIGHT: return index == 0 ? 1 : -1;
    case D3DDECLUSAGE_NORMAL: return index == 0 ? 2 : -1;
    case D3DDECLUSAGE_COLOR: return index < 2 ? 3 + index : -1;
    case D3DDECLUSAGE_TEXCOORD: return index < 8 ? 5 + index : -1;
    default: return -1;
    }
}

} // namespace kd3d::gl
