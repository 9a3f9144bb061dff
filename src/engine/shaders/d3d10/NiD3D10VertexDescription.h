#pragma once
// The vertex layout a Direct3D 10 shader packs its geometry into (reference counted). This is
// the handle the shaders hold; the layout's streams and elements come with the geometry packer.
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"

class NiD3D10VertexDescription : public NiRefObject
{
public:
    NiD3D10VertexDescription() = default;
    ~NiD3D10VertexDescription() override = default;
};
NiSmartPointer(NiD3D10VertexDescription);
