// Model vertex-colours files, read whole through the engine's file layer and parsed with every
// count checked against the bytes left.
#include "client/streaming/ModelVertexColors.h"

#include "client/render/SceneUtil.h"
#include "client/streaming/FileReport.h"
#include "client/util/Assert.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiVertexColorProperty.h"
#include "platform/os/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr uint32_t MVC_MAX_FILE_SIZE = 256u << 20;

} // namespace

bool CMeshVertexColors::Read(ByteCursor& in, CFileReport& report)
{
    uint32_t count = 0;
    // A colour takes 16 bytes, four floats. Checking the count first keeps a damaged one from
    // causing a huge resize, and means the reads below cannot run short.
    if (!in.U32(count) || count > in.Left() / 16)
    {
        report.Add("vertex count past the file");
        return false;
    }
    m_colors.resize(count);
    for (NiColorA& c : m_colors)
        in.F32(c.r), in.F32(c.g), in.F32(c.b), in.F32(c.a);
    return true;
}

bool CModelMeshColors::Read(ByteCursor& in, CFileReport& report)
{
    uint32_t meshCount = 0;
    // The least a mesh takes is its own 4-byte vertex count.
    if (!in.U32(meshCount) || meshCount > in.Left() / 4)
    {
        report.Add("mesh count past the file");
        return false;
    }
    for (uint32_t m = 0; m < meshCount; ++m)
    {
        auto mesh = std::make_unique<CMeshVertexColors>();
        // The meshes read before a failure stay in this object, but Parse then discards the whole
        // model.
        if (!mesh->Read(in, report))
            return false;
        m_meshes.push_back(std::move(mesh));
    }
    return true;
}

void CMeshVertexColors::Apply(NiGeometry* geometry) const
{
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    auto* property =
        geometry ? static_cast<NiVertexColorProperty*>(geometry->GetProperty(NiProperty::VERTEX_COLOR)) : nullptr;
    // All of these are needed before anything is written, so a geometry is either fully switched
    // to the stored colours or not touched.
    if (!property || !data || !data->GetColors() || !data->GetVertices() || !data->GetNormals())
        return;
    const size_t vertices = data->GetVertexCount();
    if (m_colors.size() != vertices)
        DebugTrace("CMeshVertexColors::Apply: m_colors.size() == numVertex (%zu colours, %zu vertices)",
                   m_colors.size(), vertices);
    // Never past the stored colours: the vertices beyond them keep their own.
    std::copy_n(m_colors.begin(), std::min(m_colors.size(), vertices), data->GetColors());
    // The colours were changed in place, so the data must be marked for the renderer to take up
    // the new values.
    data->SetConsistency(NiGeometryData::VOLATILE);
    data->MarkAsChanged(NiGeometryData::COLOR_MASK);
    property->SetSourceMode(NiVertexColorProperty::SOURCE_AMB_DIFF);
    property->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
}

void CModelMeshColors::Apply(NiAVObject* model) const
{
    // Meshes are matched to geometries purely by position, so the collecting order must agree with
    // the file's. When the numbers differ, the pairs both sides have are still applied.
    std::vector<NiGeometry*> geometries;
    CollectGeometries(model, geometries);
    if (geometries.size() != m_meshes.size())
        DebugTrace("CModelMeshColors::Apply: geomList.size() == numMesh (%zu geometries, %zu meshes)",
                   geometries.size(), m_meshes.size());
    for (size_t i = 0; i < geometries.size() && i < m_meshes.size(); ++i)
        m_meshes[i]->Apply(geometries[i]);
}

void CModelVertexColors::Load(const char* fileName)
{
    std::vector<uint8_t> bytes;
    if (ReadWorldFile(fileName, MVC_MAX_FILE_SIZE, bytes))
        Parse(bytes, fileName);
}

void CModelVertexColors::Parse(const std::vector<uint8_t>& bytes, const char* fileName)
{
    // Tested before the report exists, so a file with another magic is passed over silently.
    if (bytes.size() < 3 || std::memcmp(bytes.data(), "Mvc", 3) != 0)
        return;
    CFileReport report("Mvc", fileName);
    ByteCursor in(bytes, 0);
    uint32_t modelCount = 0;
    // Skips the magic and the eight bytes after it unread; the model count is at offset 11. The
    // map is not cleared, so parsing a second file adds to it.
    if (!in.Skip(11) || !in.U32(modelCount))
    {
        report.Add("the header is cut");
        return;
    }
    // The least an entry takes: its key and a mesh count of 0.
    if (modelCount > in.Left() / 8)
    {
        report.Add("model count " + std::to_string(modelCount) + " is more than the file holds");
        modelCount = static_cast<uint32_t>(in.Left() / 8);
    }
    for (uint32_t i = 0; i < modelCount; ++i)
    {
        uint32_t key = 0;
        // Ends the loop rather than going on to the next entry: entries carry no size of their
        // own, so after a failed read the start of the next one is unknown.
        if (!in.U32(key))
            break;
        auto model = std::make_unique<CModelMeshColors>();
        if (!model->Read(in, report))
            break;
        m_models.emplace(static_cast<int32_t>(key), std::move(model)); // the first of a key stays
    }
}

bool CModelVertexColors::ApplyVertexColors(int32_t key, NiAVObject* model) const
{
    auto it = m_models.find(key);
    if (it == m_models.end())
        return false;
    it->second->Apply(model);
    // True means the key was found, not that colours were written: Apply may still have passed
    // over geometries.
    return true;
}
