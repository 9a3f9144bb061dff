// The far terrain. Far-terrain files come from outside: a wrong magic, a shift outside 3..10, a
// height count other than (n + 1)^2, a file shorter than its heights or a spacing that is not
// finite leaves the map without a grid, with one debug line.
#include "client/terrain/FarTerrain.h"

#include "client/render/TwoQuad.h"
#include "client/streaming/FileReport.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "engine/main/NiTriStripsData.h"
#include "engine/system/NiFile.h"
#include "engine/system/NiMemObject.h"
#include "platform/os/ByteOrder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// One colour for the whole program, in red, green, blue order, used until SetFarTerrainFogColor
// replaces it.
float g_farTerrainFogColor[3] = {0.4f, 0.5f, 0.6f};
} // namespace

// Reads three floats from color; null leaves the current colour in place.
void SetFarTerrainFogColor(const float color[3])
{
    if (color)
        std::memcpy(g_farTerrainFogColor, color, sizeof(g_farTerrainFogColor));
}

const float* GetFarTerrainFogColor()
{
    return g_farTerrainFogColor;
}

// Masks the value down to the consistency bits before the cast, so other flags in it are dropped.
// A null geometry, or one without data, is passed over.
void SetGeometryDataConsistency(NiGeometry* geometry, uint16_t consistency)
{
    if (NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr)
        data->SetConsistency(static_cast<NiGeometryData::Consistency>(consistency & NiGeometryData::CONSISTENCY_MASK));
}

CFarTerrain::~CFarTerrain()
{
    m_spGridNew = nullptr;
    m_spRootNode = nullptr;
}

// The position is stored before reading because BuildGrid, at the end of the read, centres the
// grid on it. It stays changed even when the file is refused.
bool CFarTerrain::Load(const char* fileName, const NiPoint3& pos)
{
    KASSERT(fileName);
    if (!fileName)
        return false;
    m_pos = pos;
    std::string path;
    CDataPath::GetMapPath(fileName, path);
    return ReadFarTerrainFile(path.c_str());
}

// Checks the 24-byte header field by field before anything is allocated from it, then reads the
// heights and builds the grid. An abort request is looked for between the steps and ends the load
// with false and no report line of its own.
bool CFarTerrain::ReadFarTerrainFile(const char* path)
{
    if (IsAbortRequested())
        return false;
    CFileReport report("Far terrain", path);
    std::unique_ptr<NiFile> file(path ? NiFile::GetFile(path, NiFile::READ_ONLY, 0x8000) : nullptr);
    if (!file || !*file)
    {
        report.Add("cannot be opened");
        return false;
    }
    const uint64_t size = file->GetFileSize();
    uint8_t header[24];
    if (size < sizeof(header) || file->Read(header, sizeof(header)) != sizeof(header))
    {
        report.Add("the header is cut");
        return false;
    }
    if (IsAbortRequested())
        return false;
    // Compares exactly four bytes, since the mark in the file has no terminating zero.
    if (std::memcmp(header, "ftrn", 4) != 0)
    {
        report.Add("0 == strcmp(\"ftrn\", id): not a far-terrain file");
        return false;
    }
    const SVersion version = {ReadLEI32(header + 4), ReadLEI32(header + 8)};
    m_spacing = ReadLEF32(header + 12);
    const int32_t shift = ReadLEI32(header + 16);
    const uint32_t count = ReadLE32(header + 20);
    // A newer version is only reported; reading goes on, and the checks below decide whether the
    // file is usable.
    if (ms_version < version)
        report.Add("ms_version >= version: version " + std::to_string(version.major) + "." +
                   std::to_string(version.minor) + " is too new");
    // Has to come before the shift is used below: a negative or oversized one would make 1 <<
    // shift undefined.
    if (shift < MIN_TERRAIN_SHIFT || shift > MAX_TERRAIN_SHIFT)
    {
        report.Add("terrainShift>=CTerrainSection::c_sectorShift: shift " + std::to_string(shift) + " is not 3 to 10");
        return false;
    }
    if (!std::isfinite(m_spacing))
    {
        report.Add("the spacing is not finite");
        return false;
    }
    // Sectors along one side. With a sector shift of 3, a terrain shift of 7 gives 128 >> 3 = 16
    // sectors, and so 17 * 17 = 289 heights are expected.
    m_sectorCount = (1 << shift) >> CTerrainSection::c_sectorShift;
    const uint32_t expected = static_cast<uint32_t>((m_sectorCount + 1) * (m_sectorCount + 1));
    if (count != expected)
    {
        report.Add("count " + std::to_string(count) + " is not " + std::to_string(expected));
        return false;
    }
    // The subtraction cannot wrap, because the size was checked against the header above. 4ull
    // keeps the product in 64 bits.
    if (size - sizeof(header) < 4ull * count)
    {
        report.Add("the file ends in the heights");
        return false;
    }
    KASSERT(0 == m_spRootNode);
    // Made only once the header has passed, and needed by BuildGrid to attach the grid. An abort
    // or a short read after this point leaves the root without a grid.
    m_spRootNode = new NiNode(0);
    if (IsAbortRequested())
        return false;
    std::vector<uint8_t> bytes(4ull * count);
    if (file->Read(bytes.data(), static_cast<unsigned int>(bytes.size())) != bytes.size())
    {
        report.Add("the file ends in the heights");
        return false;
    }
    if (IsAbortRequested())
        return false;
    std::vector<float> heights(count);
    for (uint32_t i = 0; i < count; ++i)
        heights[i] = ReadLEF32(&bytes[4ull * i]);
    BuildGrid(heights);
    return true;
}

// Joins all rows into one strip. With n = 2 (vertices 0 to 8) it gives 2 5 1 4 0 3, then the link
// 3 5, then 5 8 4 7 3 6: 14 indices. Each row with its link has an even length, so all rows keep
// the same winding.
void CFarTerrain::MakeStripIndices(int32_t n, std::vector<uint16_t>& indices)
{
    indices.clear();
    const int32_t side = n + 1;
    for (int32_t i = 0; i < n; ++i)
    {
        // Repeats the last vertex of the row before and the first of the next one. The triangles
        // across the jump then have two equal corners and no area, so nothing is drawn there.
        if (i > 0)
        {
            indices.push_back(static_cast<uint16_t>(side * i));
            indices.push_back(static_cast<uint16_t>(side * (i + 1) - 1));
        }
        for (int32_t c = n; c >= 0; --c)
        {
            indices.push_back(static_cast<uint16_t>(side * i + c));
            indices.push_back(static_cast<uint16_t>(side * (i + 1) + c));
        }
    }
}

// The grid's horizon-occlusion box as a far-terrain record: the renderer's horizon pass then
// sorts the grid into its far-terrain list (drawn in the far pass) instead of the list of
// background geometry, which the main pass draws with the near planes over the near ground.
namespace
{
void FarTerrainAttachTwoQuad(NiTriStrips* grid, const std::vector<float>& heights, float x0, float y0, float x1,
                             float y1)
{
    // On an empty list minmax_element returns the end iterator, which must not be read.
    if (heights.empty() || !grid)
        return;
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    CTwoQuad record;
    record.type = CTwoQuad::TWO_QUAD_FAR_TRN;
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i)
    {
        record.upper[i] = NiPoint3(corners[i][0], corners[i][1], *high);
        record.lower[i] = NiPoint3(corners[i][0], corners[i][1], *low);
    }
    record.centerX = (x0 + x1) / 2.0f;
    record.centerY = (y0 + y1) / 2.0f;
    // Half the height range: heights from 10 to 50 give 20.
    record.halfHeight = (*high - *low) / 2.0f;
    AttachTwoQuad(grid, record);
}
} // namespace

// Expects (n + 1)^2 heights and a root node, both seen to by ReadFarTerrainFile. Rows i run along
// y and columns j along x, and vertex side * i + j matches the numbering in MakeStripIndices.
void CFarTerrain::BuildGrid(const std::vector<float>& heights)
{
    if (m_spGridNew)
    {
        // clang-format off
        KASSERT(0==m_spGridNew);
        // clang-format on
        return;
    }
    const int32_t n = m_sectorCount, side = n + 1;
    // One step spans a sector of 8 cells. With a spacing of 100 and 16 sectors, step is 800 and
    // half is 6400, so the grid reaches 6400 to each side of m_pos.
    const float step = 8.0f * m_spacing, half = static_cast<float>(n) * step / 2.0f;
    auto* vertices = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * heights.size()));
    for (int32_t i = 0; i <= n; ++i)
        for (int32_t j = 0; j <= n; ++j)
            vertices[side * i + j] =
                NiPoint3(m_pos.x - half + step * static_cast<float>(j), m_pos.y - half + step * static_cast<float>(i),
                         heights[static_cast<size_t>(side * i + j)]);
    std::vector<uint16_t> strip;
    MakeStripIndices(n, strip);
    // The geometry data takes over the arrays and frees them with the engine's allocator, so the
    // vector's contents are copied into memory from NiMemAlloc.
    auto* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * strip.size()));
    std::memcpy(indices, strip.data(), sizeof(unsigned short) * strip.size());
    auto* lengths = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short)));
    // Length and indices are 16 bits wide. At n = 128 the strip has 33278 indices and the grid
    // 16641 vertices, which both fit.
    lengths[0] = static_cast<unsigned short>(strip.size());
    // A strip of k indices makes k - 2 triangles, the empty ones between rows included.
    auto* data = new NiTriStripsData(static_cast<unsigned short>(heights.size()), vertices, nullptr, nullptr, nullptr,
                                     0, 0, static_cast<unsigned short>(strip.size() - 2), 1, lengths, indices);
    m_spGridNew = new NiTriStrips(data);
    FarTerrainAttachTwoQuad(m_spGridNew, heights, m_pos.x - half, m_pos.y - half, m_pos.x + half, m_pos.y + half);
    data->SetCompressFlags(31);
    SetGeometryDataConsistency(m_spGridNew, NiGeometryData::STATIC);
    m_spGridNew->UpdateProperties();
    m_spRootNode->AttachChild(m_spGridNew);
    // Carries transforms and bounds through the new child; it has to follow the attachment.
    m_spRootNode->Update(0.0f, true);
}

// Puts off the default shader until the first call that finds the flag set. The flag is cleared
// first, so further calls return at once. The camera is not used.
void CFarTerrain::ApplyShaderOnce(NiCamera*)
{
    if (!m_bShaderPending)
        return;
    m_bShaderPending = false;
    ApplyDefaultShader();
}

void CFarTerrain::ApplyDefaultShader()
{
    if (!m_spGridNew)
        return;
    ApplyShaderByName(m_spGridNew, GetShaderName(false));
    m_spGridNew->UpdateProperties();
}

// Switches between the two shader names; the float argument is not read. UpdateProperties has to
// follow so that the grid's property state is current for drawing.
void CFarTerrain::SetShader(bool alternate, const float*)
{
    if (!m_spGridNew)
        return;
    ApplyShaderByName(m_spGridNew, GetShaderName(alternate));
    m_spGridNew->UpdateProperties();
}
