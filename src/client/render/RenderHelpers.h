#pragma once
// Small helpers of the render layer: bounded formatting under the game's name, the float
// values the bounding boxes and vertex packing need, the seamless world's set of scenes, and
// the maths of the horizon buffer (Direct3D conventions: row vectors, 4 x 4 matrices).
#include "platform/d3dx9/D3DX9.h"

#include <cstddef>
#include <cstdint>
#include <map>

class NiAVObject;

// The bounded print with buffer size and count both the buffer size; the result of
// NiVsnprintf.
int FormatStringN(char* buffer, size_t bufferSize, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Positive infinity, the start value of bounding boxes.
float GetInfinity();
// The 16-bit float of a value (the Direct3D conversion of one element).
void FloatToHalf(float value, uint16_t& half);

// The scenes of the seamless world, each object once, in pointer order.
class CSceneList
{
public:
    // A null scene is reported ("pScene") and not added.
    void AddScene(NiAVObject* pScene);
    size_t GetCount() const { return m_scenes.size(); }
    bool Contains(NiAVObject* pScene) const { return m_scenes.count(pScene) != 0; }
    const std::map<NiAVObject*, NiAVObject*>& GetScenes() const { return m_scenes; }

private:
    std::map<NiAVObject*, NiAVObject*> m_scenes;
};

namespace rendermath
{
// One Newton step over the bit-level first guess.
float FastInvSqrt(float x);
// The value with its sign bit cleared.
float FastAbs(float x);
int32_t FloorToInt(float x);
int32_t CeilToInt(float x);
// Divides the vector by its length when the length is above 0.00001; returns the length.
float NormalizeInPlace(D3DXVECTOR3& v);
// (x, y, z, 1) times the matrix, without the division by w.
D3DXVECTOR4 TransformPoint(const D3DXVECTOR3& v, const D3DXMATRIX& m);
void MultiplyMatrix(D3DXMATRIX& out, const D3DXMATRIX& a, const D3DXMATRIX& b);
void CopyMatrix(D3DXMATRIX& out, const D3DXMATRIX& in);
float Tan(float x);
} // namespace rendermath
