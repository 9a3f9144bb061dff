#pragma once
// What the projected decals ask of the render layer beside the renderer's decal lists and the
// texture palette: a triangle-list data class over buffers its owner keeps, and the floor tag
// of static geometry.
#include "engine/main/NiTriShapeData.h"

class NiAVObject;

// A triangle list whose positions, normals, colours, texture coordinates and indices belong to
// the caller: the data refers to them and never frees them, so one set of buffers serves every
// rebuild of a mesh. The caller keeps the buffers alive as long as the data.
class CTriShapeData : public NiTriShapeData
{
    NiDeclareRTTI;

public:
    CTriShapeData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                  NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode,
                  unsigned short usTriangles, unsigned short* pusTriList);
    ~CTriShapeData() override;
};

// True when the object, its parent, or a grandparent whose only child is that parent carries a
// string extra data whose text contains the tag ("fl" marks floor geometry).
bool HasStringExtraDataTag(const NiAVObject* object, const char* tag);
