#pragma once
// Scenes and values built in code for the collision tests.
#include "engine/system/NiMemObject.h"
#include "engine/main/NiLinesData.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"

#include <initializer_list>
#include <vector>

template <typename T>
T* CollisionNewArray(const std::vector<T>& kValues)
{
    if (kValues.empty())
        return nullptr;
    T* p = static_cast<T*>(NiMemAlloc(sizeof(T) * kValues.size()));
    for (size_t i = 0; i < kValues.size(); i++)
        p[i] = kValues[i];
    return p;
}

// A triangle list shape over the given vertices and index triples.
inline NiTriShape* MakeShape(const std::vector<NiPoint3>& kVertices, const std::vector<unsigned short>& kIndices,
                             const std::vector<NiPoint3>& kNormals = {}, const std::vector<NiColorA>& kColors = {},
                             const std::vector<NiPoint2>& kTextures = {})
{
    return new NiTriShape(static_cast<unsigned short>(kVertices.size()), CollisionNewArray(kVertices),
                          CollisionNewArray(kNormals), CollisionNewArray(kColors), CollisionNewArray(kTextures),
                          kTextures.empty() ? 0 : 1, 0, static_cast<unsigned short>(kIndices.size() / 3),
                          CollisionNewArray(kIndices));
}

// One counter-clockwise triangle (seen from +z) in the plane z = fZ.
inline NiTriShape* MakeFloorTriangle(float fZ, float fSize = 1.0f)
{
    return MakeShape({{-fSize, -fSize, fZ}, {fSize, -fSize, fZ}, {0.0f, fSize, fZ}}, {0, 1, 2});
}

// The floor triangle's shape holding line data over the same corners instead, as a file may
// link any geometry data to a triangle shape.
inline NiTriShape* MakeFloorTriangleOverLineData(float fZ, float fSize = 1.0f)
{
    NiTriShape* pkShape = MakeFloorTriangle(fZ, fSize);
    pkShape->SetModelData(
        new NiLinesData(3, CollisionNewArray<NiPoint3>({{-fSize, -fSize, fZ}, {fSize, -fSize, fZ}, {0.0f, fSize, fZ}}),
                        nullptr, nullptr, 0, 0, CollisionNewArray<uint8_t>({1, 1, 0})));
    return pkShape;
}
