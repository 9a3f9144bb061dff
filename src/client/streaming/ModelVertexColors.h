#pragma once
// Vertex colours baked by the map tools for statically lit background models: a model
// vertex-colours file (magic "Mvc") maps a model instance's index in its division to the
// colours of each of its geometries.
#include "engine/main/NiColor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class NiAVObject;
class NiGeometry;
class ByteCursor;
class CFileReport;

// The colours of one geometry, one per vertex.
class CMeshVertexColors
{
public:
    std::vector<NiColorA> m_colors;

    // Reads the vertex count and that many colours; false, with a report line, when the count
    // runs past the file.
    bool Read(ByteCursor& in, CFileReport& report);
    // Writes the colours over the geometry's colour array (at most as many as both hold) and
    // switches its vertex colour property to ambient and diffuse; a geometry without the
    // property or without colour, vertex or normal arrays is left as it is.
    void Apply(NiGeometry* geometry) const;
};

// The colours of one model's geometries, in the order the geometries are collected.
class CModelMeshColors
{
public:
    std::vector<std::unique_ptr<CMeshVertexColors>> m_meshes;

    // Reads the mesh count, then each mesh; false, with a report line, at the first count that
    // runs past the file.
    bool Read(ByteCursor& in, CFileReport& report);
    void Apply(NiAVObject* model) const;
};

class CModelVertexColors
{
public:
    CModelVertexColors() = default;
    ~CModelVertexColors() = default;
    CModelVertexColors(const CModelVertexColors&) = delete;
    CModelVertexColors& operator=(const CModelVertexColors&) = delete;

    // Reads a vertex-colours file (a full path). A missing file or another magic leaves the map
    // empty without a report; a damaged file keeps the models read whole before the damage,
    // with one debug line. A key read twice keeps its first entry.
    void Load(const char* fileName);
    // The same over a file image already in memory (the name is for the report).
    void Parse(const std::vector<uint8_t>& bytes, const char* fileName);
    // Writes the key's colours into the model's geometries; false, nothing changed, without it.
    bool ApplyVertexColors(int32_t key, NiAVObject* model) const;
    size_t GetCount() const { return m_models.size(); }
    void Clear() { m_models.clear(); }

private:
    std::map<int32_t, std::unique_ptr<CModelMeshColors>> m_models;
};
