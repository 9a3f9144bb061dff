#pragma once
// An array the engine takes over (geometry and skin data free theirs with NiFree), filled from a
// list: the test scenes' positions, normals, colours and indices.
#include "engine/system/NiMemObject.h"

#include <algorithm>
#include <initializer_list>

template <class T>
T* EngineArray(std::initializer_list<T> values)
{
    T* out = static_cast<T*>(NiMemAlloc(sizeof(T) * values.size()));
    std::copy(values.begin(), values.end(), out);
    return out;
}
