/*
 * Wraps engine, Direct3D and standard maths calls for the render layer and adds bit-level float
 * routines. The free functions keep no state between calls; only the scene list holds data.
 */
#include "client/render/RenderHelpers.h"

#include "client/util/Assert.h"
#include "engine/system/NiSystem.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <limits>

int FormatStringN(char* buffer, size_t bufferSize, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = NiVsnprintf(buffer, bufferSize, bufferSize, format, args);
    va_end(args);
    return result;
}

float GetInfinity()
{
    return std::numeric_limits<float>::infinity();
}

void FloatToHalf(float value, uint16_t& half)
{
    D3DXFLOAT16 out;
    D3DXFloat32To16Array(&out, &value, 1);
    half = out.value;
}

void CSceneList::AddScene(NiAVObject* pScene)
{
    KASSERT(pScene);
    // A scene already listed stays as it is: emplace does nothing for a present key.
    if (pScene)
        m_scenes.emplace(pScene, pScene);
}

namespace rendermath
{
// Needs x above zero: at 0 the result is a large finite number, not infinity. For 4 the first
// guess is about 0.483 and the step brings it to 0.499.
float FastInvSqrt(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof(bits));
    bits = 0x5F3759DFu - (bits >> 1);
    float g;
    std::memcpy(&g, &bits, sizeof(g));
    return g * (1.5f - 0.5f * x * g * g);
}

float FastAbs(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof(bits));
    bits &= 0x7FFFFFFFu;
    std::memcpy(&x, &bits, sizeof(x));
    return x;
}

int32_t FloorToInt(float x)
{
    // Rounded before the cast, which alone would cut towards zero: -1.5 gives -2, not -1. The
    // result must fit int32_t.
    return static_cast<int32_t>(std::floor(x));
}

int32_t CeilToInt(float x)
{
    return static_cast<int32_t>(std::ceil(x));
}

float NormalizeInPlace(D3DXVECTOR3& v)
{
    const float length = std::pow(v.x * v.x + v.y * v.y + v.z * v.z, 0.5f);
    // A shorter vector stays unscaled, which avoids dividing by zero. The length returned is the
    // one before scaling: (3, 0, 4) returns 5 and becomes (0.6, 0, 0.8).
    if (length > 0.00001f)
    {
        v.x /= length;
        v.y /= length;
        v.z /= length;
    }
    return length;
}

D3DXVECTOR4 TransformPoint(const D3DXVECTOR3& v, const D3DXMATRIX& m)
{
    return {v.x * m._11 + v.y * m._21 + v.z * m._31 + m._41, v.x * m._12 + v.y * m._22 + v.z * m._32 + m._42,
            v.x * m._13 + v.y * m._23 + v.z * m._33 + m._43, v.x * m._14 + v.y * m._24 + v.z * m._34 + m._44};
}

void MultiplyMatrix(D3DXMATRIX& out, const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    // With row vectors the product applies a first, then b.
    D3DXMatrixMultiply(&out, &a, &b);
}

void CopyMatrix(D3DXMATRIX& out, const D3DXMATRIX& in)
{
    std::memcpy(out.m, in.m, sizeof(out.m));
}

float Tan(float x)
{
    return std::tan(x);
}
} // namespace rendermath
