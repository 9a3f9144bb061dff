// The terrain of a section-map division: the terrain-file reader, the sectors, the mix and
// lightmap textures and the ground queries.
//
// Terrain files come from outside: every block's size is checked against the bytes left before
// it is read, the shift, the lightmap density and the cell size are bounded, and a file that
// fails makes one debug line and leaves the terrain without ground, never a box.
#include "client/terrain/ClientTerrainDivision2.h"

#include "client/render/Renderer.h"
#include "client/streaming/FileReport.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/terrain/ClientTerrainSectionDivision2.h"
#include "client/terrain/FogShaderConstants.h"
#include "client/terrain/TerrainList.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "engine/collision/NiPick.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiPixelFormat.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/system/NiWholeFile.h"
#include "platform/os/ByteOrder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{

// Half the side of the square that AddToQuadTree lays around the terrain's position, so the square
// is 5120 units wide whatever the grid's own size.
constexpr float kTerrainMapHalfLength = 2560.0f;
// Above the largest file a valid header describes (the widest grid with the densest lightmap,
// about 430 MB): a larger one is refused before it is read.
constexpr unsigned int kMaxTerrainFileBytes = 1u << 30;

std::string TerrainVersionText(const SVersion& v)
{
    return std::to_string(v.major) + "." + std::to_string(v.minor);
}

} // namespace

CClientTerrainDivision2::SFog CClientTerrainDivision2::ms_fog;

// m_bResult carries the outcome of the load. It is false without an owner, and also when the load
// was broken off by a quit request.
void CEndLoadClientTerrainDivisionNotifier2::Load(void*)
{
    KASSERT(m_pOwner);
    m_bResult = m_pOwner && m_pOwner->LoadFromFile();
}

void CEndLoadClientTerrainDivisionNotifier2::Notify(void*)
{}

CClientTerrainDivision2::CClientTerrainDivision2()
{
    m_endLoadNotifier.SetOwner(this);
}

CClientTerrainDivision2::~CClientTerrainDivision2()
{
    Clear();
}

// Returns the division to its unloaded state. The file name, position, quadrant and loading
// percentage stay, which lets ReadTerrainFile clear first and still know what to load.
void CClientTerrainDivision2::Clear()
{
    CTerrainList::NoteGroundChanged();
    // The flag falls before the data is released, so that IsInitialized already says no while the
    // arrays below are being emptied.
    m_bInitalized.store(false, std::memory_order_release);
    m_terrainSectors.reset();
    m_heights.clear();
    m_normals.clear();
    m_holeMasks.clear();
    m_sectorBounds.clear();
    m_numSectorX = m_numSectorY = m_sectorCount = m_quadTreeDepth = 0;
    m_spMixTexture = nullptr;
    m_spMixTexture2 = nullptr;
    m_spMixPixelData = nullptr;
    m_spMixPixelData2 = nullptr;
    m_spLightmapTexture = nullptr;
    m_spLightmapPixelData = nullptr;
    m_spRootNode = nullptr;
    // ProcessApplyShaders counts from here; without the reset, the sectors of the next file would
    // be taken as already done.
    m_numShaderApplied = 0;
}

// Only notes what to load. Nothing is read until LoadFromFile runs, so all three values must be
// set before that.
void CClientTerrainDivision2::SetLoadTarget(const char* fileName, const NiPoint3& pos, int32_t quadrantType)
{
    CTerrainList::NoteGroundChanged();
    m_fileName = fileName ? fileName : "";
    m_pos = pos;
    m_quadrantType = quadrantType;
}

// The direct way in: it sets the target and the request flag that LoadFromFile asserts, then reads
// on the calling thread. The flag must not be set already.
bool CClientTerrainDivision2::Load(const char* fileName, const NiPoint3& pos, int32_t quadrantType)
{
    SetLoadTarget(fileName, pos, quadrantType);
    KASSERT(false == m_bThreadLoadingRequested);
    m_bThreadLoadingRequested = true;
    return LoadFromFile();
}

bool CClientTerrainDivision2::LoadFromFile()
{
    // The heights, holes and box change from here to the end, whatever the outcome.
    struct SGroundChange
    {
        // The change is noted on entry and again by the destructor, so each return below, failures
        // included, also tells of the state left behind.
        SGroundChange() { CTerrainList::NoteGroundChanged(); }
        ~SGroundChange() { CTerrainList::NoteGroundChanged(); }
        SGroundChange(const SGroundChange&) = delete;
        SGroundChange& operator=(const SGroundChange&) = delete;
    } groundChange;
    KASSERT(true == m_bThreadLoadingRequested);
    // The name is checked before a path is built from it, so an empty name or one that leaves the
    // data folder never reaches the file system.
    if (m_fileName.empty() || !IsDataRelativeName(m_fileName))
    {
        CFileReport report("Terrain", m_fileName.c_str());
        report.Add("the name leaves the maps folder or is empty");
        return false;
    }
    std::string path;
    CDataPath::GetMapPath(m_fileName.c_str(), path);
    return ReadTerrainFile(path.c_str());
}

void CClientTerrainDivision2::SetPercent(float percent)
{
    // Progress only rises: after 15, a call with 6 does nothing. The compare and the store are two
    // separate steps, so the method counts on one writer at a time.
    if (percent > m_loadingPercent.load(std::memory_order_relaxed))
        m_loadingPercent.store(percent, std::memory_order_release);
}

// Clears the old terrain first, then reads, parses and builds. A failure along the way returns
// with m_bInitalized still false, so the ground queries treat a partly filled object as having no
// terrain.
bool CClientTerrainDivision2::ReadTerrainFile(const char* path)
{
    if (QuitRequested())
        return false;
    Clear();
    CFileReport report("Terrain", path);
    if (m_quadrantType < 0 || m_quadrantType > QT_ALL)
    {
        report.Add("quadrant " + std::to_string(m_quadrantType) + " is not 0 to 4");
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!NiReadWholeFile(path, kMaxTerrainFileBytes, bytes, 0x10000))
    {
        report.Add("cannot be opened");
        return false;
    }
    if (!ReadTerrainBytes(bytes, report))
        return false;
    // The swap gives the file's memory back before the sectors are built; clear() alone would keep
    // the capacity, which can be hundreds of megabytes.
    std::vector<uint8_t>().swap(bytes);
    BuildSectors();
    // BuildSectors returns nothing and may stop halfway on a quit request, so the request is
    // tested again before the terrain is declared ready.
    if (QuitRequested())
        return false;
    // The release store comes after all the data is in place. This flag, not the percentage, tells
    // that the terrain can be used: BuildSectors already reports 100 with its last sector.
    m_bInitalized.store(true, std::memory_order_release);
    SetPercent(100.0f);
    return true;
}

// Checks the 23 header bytes: the 7 letters, two version numbers, the cell size and the shift. The
// last two are bounded before ReadBody, which shifts by one and divides by the other.
bool CClientTerrainDivision2::ReadTerrainBytes(const std::vector<uint8_t>& bytes, CFileReport& report)
{
    ByteCursor in(bytes);
    SetPercent(1.0f);
    char magic[7];
    if (!in.Bytes(magic, 7) || std::memcmp(magic, "Terrain", 7) != 0)
    {
        report.Add("not a terrain file");
        return false;
    }
    SVersion version;
    float cellSize = 0.0f;
    int32_t fileShift = 0;
    if (!in.I32(version.major) || !in.I32(version.minor) || !in.F32(cellSize) || !in.I32(fileShift))
    {
        report.Add("the header is cut");
        return false;
    }
    SetPercent(2.0f);
    // The upper bound keeps 1 << fileShift and the sizes built from it small. The lower bound of 4
    // leaves a shift of 3 for a quadrant, whose side is half the file's.
    if (fileShift < 4 || fileShift > MAX_TERRAIN_SHIFT)
    {
        report.Add("m_terrainShift >= 4 && m_terrainShift <= 10: shift " + std::to_string(fileShift));
        return false;
    }
    if (!std::isfinite(cellSize) || cellSize <= 0.0f)
    {
        report.Add("the cell size is not a finite value above 0");
        return false;
    }
    // The two version checks only add a line to the report and reading goes on; ReadBody decides
    // block by block from the version what the file holds.
    if (ms_version < version)
        report.Add("ms_version >= version: version " + TerrainVersionText(version) + " is too new");
    if (version < SVersion{2, 0})
        report.Add("version >= SVersion(2, 0): version " + TerrainVersionText(version));
    return ReadBody(in, version, cellSize, fileShift, report);
}

// Derives every grid size from the cell size and shift. A shift of 6 with cells of 40 gives 64
// cells and 65 heights a side, and extents from -1280 to 1280. The readers after it depend on
// these values, so it must run before the first block is read.
void CClientTerrainDivision2::SetupGrid(float cellSize, int32_t shift)
{
    m_cellSize = cellSize;
    m_terrainShift = shift;
    // A starting value; ReadLightmap replaces it with the file's own density.
    m_lightmapTexelsPerCell = 4;
    // clang-format off
    KASSERT(m_terrainShift>=CClientTerrainDivision2::ms_sectorShift);
    // clang-format on
    m_tableWidth = 1 << shift;
    // Heights sit on the cell corners, so there is one more a side than there are cells.
    m_numXHeights = m_tableWidth + 1;
    m_numSectorX = m_numSectorY = m_tableWidth >> ms_sectorShift;
    m_sectorCount = m_numSectorX * m_numSectorY;
    m_quadTreeDepth = CSectionMapDivision::GetQuadTreeDepth(m_sectorCount);
    const float half = static_cast<float>(m_tableWidth) * m_cellSize / 2.0f;
    m_localExtents = {-half, half, -half, half, 0.0f, 200.0f};
    m_localSize[0] = m_localExtents.x1 - m_localExtents.x0;
    m_localSize[1] = m_localExtents.y1 - m_localExtents.y0;
    m_localSize[2] = m_localExtents.z1 - m_localExtents.z0;
    m_sectorSize[0] = m_localSize[0] / static_cast<float>(m_numSectorX);
    m_sectorSize[1] = m_localSize[1] / static_cast<float>(m_numSectorY);
    // Clear must have dropped the old root, since a new one is made for each load.
    KASSERT(0 == m_spRootNode);
    m_spRootNode = new NiNode(0);
}

// One square block of the file (fileSide rows of fileSide elements) of which the terrain takes
// the quadrant's rows and columns; rows of the quadrant go to out one after the other.
bool CClientTerrainDivision2::ReadGridBlock(ByteCursor& in, int32_t fileWidth, size_t elementBytes, int32_t scale,
                                            uint8_t* out)
{
    // scale 0: height samples (W + 1 a side); otherwise scale texels a cell.
    const bool samples = scale == 0;
    // With a file of 128 cells and quadrant 3, height samples give fileSide 129, side 65 and
    // offsets of 64, so samples 64 to 128 are taken. Quadrant 0 takes 0 to 64 and shares the
    // middle line. At 4 texels a cell the figures are 512, 256 and 256, and nothing is shared.
    const uint64_t fileSide = samples ? static_cast<uint64_t>(fileWidth) + 1 : static_cast<uint64_t>(scale) * fileWidth;
    const uint64_t side =
        samples ? static_cast<uint64_t>(m_tableWidth) + 1 : static_cast<uint64_t>(scale) * m_tableWidth;
    const uint64_t step = samples ? static_cast<uint64_t>(m_tableWidth) : side;
    // Quadrants 2 and 3 lie in the upper half in x, and 1 and 3 in the upper half in y. The same
    // rule is used in ReadHoleMasks and ReadSectorRecords, and the three must agree.
    const uint64_t offX = m_quadrantType >= 2 && m_quadrantType < QT_ALL ? step : 0;
    const uint64_t offY = (m_quadrantType & 1) && m_quadrantType < QT_ALL ? step : 0;
    // The whole block is measured in 64 bits against what is left before the first row is copied,
    // so a cut file is refused without a long read.
    if (fileSide * fileSide * elementBytes > in.Left())
        return false;
    const uint64_t rowBytes = fileSide * elementBytes;
    for (uint64_t y = 0; y < fileSide; ++y)
    {
        if (QuitRequested())
            return false;
        if (y < offY || y >= offY + side)
        {
            // Rows outside the quadrant are skipped, not ignored: the cursor must end exactly
            // behind the block, because the next one starts there.
            if (!in.Skip(rowBytes))
                return false;
            continue;
        }
        uint8_t* row = out + (y - offY) * side * elementBytes;
        // Each kept row is a skip, a copy and a skip that add up to rowBytes. out must have room
        // for side * side elements.
        if (!in.Skip(offX * elementBytes) || !in.Bytes(row, side * elementBytes) ||
            !in.Skip(rowBytes - (offX + side) * elementBytes))
            return false;
    }
    return true;
}

// The blocks follow each other without markers, so they must be read in file order, and each
// version test must match what that version stored. One block taken or left out wrongly shifts all
// that follow.
bool CClientTerrainDivision2::ReadBody(ByteCursor& in, const SVersion& version, float cellSize, int32_t fileShift,
                                       CFileReport& report)
{
    auto cut = [&report](const char* block) {
        report.Add(std::string("the file ends in the ") + block);
        return false;
    };
    const int32_t fileWidth = 1 << fileShift;
    // A quadrant is a grid half as wide as the file: a shift of 7 is 128 cells for the whole map
    // and a shift of 6, 64 cells, for a quadrant.
    SetupGrid(cellSize, m_quadrantType == QT_ALL ? fileShift : fileShift - 1);
    SetPercent(3.0f);

    const size_t samples = static_cast<size_t>(m_numXHeights) * static_cast<size_t>(m_numXHeights);
    // Twelve bytes a sample is the size of a normal; the heights use the first third of the same
    // buffer.
    std::vector<uint8_t> bytes(samples * 12);
    // The stored counts must be the shift's: a file that disagrees with itself is refused.
    const uint64_t fileSamples = (static_cast<uint64_t>(fileWidth) + 1) * (static_cast<uint64_t>(fileWidth) + 1);
    auto count = [&in, fileSamples, &report](const char* block) {
        int32_t stored = 0;
        if (!in.I32(stored))
            return false;
        // The compare is unsigned, so a negative stored count becomes a huge number and is refused
        // like any other mismatch.
        if (static_cast<uint32_t>(stored) != fileSamples)
        {
            report.Add(std::string("the ") + block + " count " + std::to_string(static_cast<uint32_t>(stored)) +
                       " is not " + std::to_string(fileSamples));
            return false;
        }
        return true;
    };
    // The number of lines so far tells two failures apart. A wrong count has already added its own
    // line, while a short read has not and gets the "file ends" line; a quit request gets none.
    const size_t linesBefore = report.Count();
    if (!count("height") || !ReadGridBlock(in, fileWidth, 4, 0, bytes.data()))
        return QuitRequested() || report.Count() != linesBefore ? false : cut("heights");
    m_heights.resize(samples);
    for (size_t i = 0; i < samples; ++i)
        m_heights[i] = ReadLEF32(&bytes[4 * i]);
    SetPercent(4.0f);
    if (!count("normal") || !ReadGridBlock(in, fileWidth, 12, 0, bytes.data()))
        return QuitRequested() || report.Count() != linesBefore ? false : cut("normals");
    m_normals.resize(samples);
    for (size_t i = 0; i < samples; ++i)
        m_normals[i] =
            NiPoint3(ReadLEF32(&bytes[12 * i]), ReadLEF32(&bytes[12 * i + 4]), ReadLEF32(&bytes[12 * i + 8]));
    SetPercent(5.0f);

    // Four texels a cell in each direction make 16 a cell: 64 cells a side give 65536 texels.
    const size_t mixTexels = 16 * static_cast<size_t>(m_tableWidth) * static_cast<size_t>(m_tableWidth);
    std::vector<uint32_t> mix[2] = {std::vector<uint32_t>(mixTexels, 0), std::vector<uint32_t>(mixTexels, 0)};
    bytes.assign(mixTexels * 4, 0);
    for (int t = 0; t < 2; ++t)
    {
        // The first table exists from version 1.7, the second from 1.8. A missing table stays all
        // zero, so its four layers have no weight.
        if (version < SVersion{1, 7 + t})
            continue;
        if (!ReadGridBlock(in, fileWidth, 4, 4, bytes.data()))
            return QuitRequested() ? false : cut(t == 0 ? "first mix table" : "second mix table");
        for (size_t i = 0; i < mixTexels; ++i)
            mix[t][i] = ReadLE32(&bytes[4 * i]);
    }
    std::vector<uint8_t>().swap(bytes);
    CreateMixTextures(mix[0], mix[1]);
    SetPercent(6.0f);

    if (version < SVersion{2, 2})
        report.Add("version >= SVersion(2, 2): no lightmap");
    else if (!ReadLightmap(in, fileWidth, report))
        return false;
    SetPercent(8.0f);

    m_holeMasks.clear();
    // There is one entry a sector even when the file has no masks. A null entry means a sector
    // without holes.
    m_holeMasks.resize(static_cast<size_t>(m_sectorCount));
    SetPercent(9.0f);
    if (!(version < SVersion{1, 9}) && !ReadHoleMasks(in, fileWidth))
        return QuitRequested() ? false : cut("hole masks");
    SetPercent(10.0f);

    // Before version 1.2 the file has no bound, so it is computed from the heights, which must
    // have been read by now.
    if (version < SVersion{1, 2})
        ComputeBound();
    else
    {
        float b[4];
        for (float& f : b)
            if (!in.F32(f))
                return cut("terrain bound");
        m_terrainBound = NiBound(NiPoint3(b[0], b[1], b[2]), b[3]);
    }
    SetPercent(11.0f);

    if (!(version < SVersion{1, 3}))
    {
        m_sectorBounds.resize(static_cast<size_t>(m_sectorCount));
        const bool read = ReadSectorRecords(in, fileWidth, 16, [this](int32_t i, const uint8_t* r) {
            m_sectorBounds[static_cast<size_t>(i)] =
                NiBound(NiPoint3(ReadLEF32(r), ReadLEF32(r + 4), ReadLEF32(r + 8)), ReadLEF32(r + 12));
        });
        if (!read)
            return QuitRequested() ? false : cut("sector bounds");
    }
    else
        report.Add("numSectorBound: the file has no sector bounds");
    // If the file had no sector bounds, m_sectorBounds is still empty here and GetSectorBound
    // answers with its default bound.
    SetPercent(12.0f);

    KASSERT(!m_terrainSectors);
    // The header's shift (checked above) bounds the sectors: said here, the compiler sees the
    // array's size cannot overflow.
    constexpr int32_t sideMost = 1 << (MAX_TERRAIN_SHIFT - ms_sectorShift);
    if (m_sectorCount <= 0 || m_sectorCount > sideMost * sideMost)
    {
        report.Add("the grid has " + std::to_string(m_sectorCount) + " sectors");
        return false;
    }
    // The sectors must exist before the layer-use records are stored into them; BuildSectors
    // initializes them only after the whole file has been read.
    m_terrainSectors = std::make_unique<CClientTerrainSectionDivision2[]>(static_cast<size_t>(m_sectorCount));
    SetPercent(13.0f);
    if (!(version < SVersion{2, 0}))
    {
        const bool read = ReadSectorRecords(in, fileWidth, 12, [this](int32_t i, const uint8_t* r) {
            // The last four bytes of a record are two signed 16-bit numbers, low byte first: 0xFF
            // 0xFF gives -1.
            const int16_t c0 = static_cast<int16_t>(r[8] | r[9] << 8), c1 = static_cast<int16_t>(r[10] | r[11] << 8);
            m_terrainSectors[static_cast<size_t>(i)].SetLayerUse(r, c0, c1);
        });
        if (!read)
            return QuitRequested() ? false : cut("sector layer use");
    }
    SetPercent(14.0f);
    if (!(version < SVersion{1, 8}) && !ReadLayerNames(in, fileWidth, report))
        return false;
    SetPercent(15.0f);
    return !QuitRequested();
}

bool CClientTerrainDivision2::ReadLightmap(ByteCursor& in, int32_t fileWidth, CFileReport& report)
{
    int32_t t = 0;
    if (!in.I32(t))
    {
        report.Add("the file ends in the lightmap");
        return false;
    }
    // The product is taken in 64 bits and uses the file's width, not the quadrant's, because the
    // whole block is in the file either way.
    if (t < 1 || t > MAX_LIGHTMAP_TEXELS_PER_CELL || static_cast<int64_t>(t) * fileWidth > MAX_LIGHTMAP_SIDE)
    {
        report.Add("lightmap texels per cell " + std::to_string(t) + " is not 1 to 8 within 8192 texels a side");
        return false;
    }
    m_lightmapTexelsPerCell = t;
    const uint32_t side = static_cast<uint32_t>(t * m_tableWidth);
    NiPixelDataPtr spPixelData = new NiPixelData(side, side, NiPixelFormat::RGBA32, 1, 1);
    if (!spPixelData->IsValid())
    {
        KASSERT(spPixelData);
        return false;
    }
    uint8_t* pixels = spPixelData->GetPixels();
    // The quadrant's texels go straight into the pixel data, whose side is t * m_tableWidth: 4
    // texels on 64 cells make 256 by 256.
    if (!ReadGridBlock(in, fileWidth, 4, t, pixels))
    {
        if (!QuitRequested())
            report.Add("the file ends in the lightmap");
        return false;
    }
    // Texels are red, green, blue, alpha bytes, the pixel data's own order.
    m_spLightmapPixelData = spPixelData;
    NiTexture::FormatPrefs prefs;
    prefs.m_eMipMapped = NiTexture::FormatPrefs::MIPMAP_NO;
    m_spLightmapTexture = NiSourceTexture::Create(spPixelData, prefs);
    KASSERT(m_spLightmapTexture);
    if (m_spLightmapTexture)
        m_spLightmapTexture->SetStatic(true);
    return true;
}

// Each sector is a 32-bit flag, followed by 8 mask bytes only if the flag is not zero. The block's
// length is therefore unknown in advance, and each sector of the file must be walked to reach the
// block behind it.
bool CClientTerrainDivision2::ReadHoleMasks(ByteCursor& in, int32_t fileWidth)
{
    const int32_t fileSectors = fileWidth >> ms_sectorShift;
    const int32_t offX = m_quadrantType >= 2 && m_quadrantType < QT_ALL ? m_numSectorX : 0;
    const int32_t offY = (m_quadrantType & 1) && m_quadrantType < QT_ALL ? m_numSectorY : 0;
    for (int32_t sy = 0; sy < fileSectors; ++sy)
        for (int32_t sx = 0; sx < fileSectors; ++sx)
        {
            int32_t present = 0;
            if (QuitRequested() || !in.I32(present))
                return false;
            if (!present)
                continue;
            auto mask = std::make_unique<std::array<uint8_t, 8>>();
            if (!in.Bytes(mask->data(), 8))
                return false;
            // File sector to terrain sector: with 8 sectors a side and quadrant 2, file sector (9,
            // 3) is local (1, 3) and lands at index 1 + 3 * 8 = 25. Sectors outside the quadrant
            // are read and dropped.
            const int32_t lx = sx - offX, ly = sy - offY;
            if (lx >= 0 && lx < m_numSectorX && ly >= 0 && ly < m_numSectorY)
                m_holeMasks[static_cast<size_t>(lx + ly * m_numSectorX)] = std::move(mask);
        }
    return true;
}

// Reads one record of fixed size for each sector of the file and calls store only for those in the
// quadrant, with the local index. The bytes are valid only during that call, as the next record
// overwrites them.
bool CClientTerrainDivision2::ReadSectorRecords(ByteCursor& in, int32_t fileWidth, size_t recordBytes,
                                                const std::function<void(int32_t, const uint8_t*)>& store)
{
    const int32_t fileSectors = fileWidth >> ms_sectorShift;
    if (static_cast<uint64_t>(fileSectors) * fileSectors * recordBytes > in.Left())
        return false;
    const int32_t offX = m_quadrantType >= 2 && m_quadrantType < QT_ALL ? m_numSectorX : 0;
    const int32_t offY = (m_quadrantType & 1) && m_quadrantType < QT_ALL ? m_numSectorY : 0;
    // recordBytes must not exceed this buffer; the two callers pass 16 and 12.
    uint8_t record[16];
    for (int32_t sy = 0; sy < fileSectors; ++sy)
        for (int32_t sx = 0; sx < fileSectors; ++sx)
        {
            if (QuitRequested() || !in.Bytes(record, recordBytes))
                return false;
            const int32_t lx = sx - offX, ly = sy - offY;
            if (lx >= 0 && lx < m_numSectorX && ly >= 0 && ly < m_numSectorY)
                store(lx + ly * m_numSectorX, record);
        }
    return true;
}

bool CClientTerrainDivision2::ReadLayerNames(ByteCursor& in, int32_t fileWidth, CFileReport& report)
{
    int32_t oneSet = 0;
    if (!in.I32(oneSet))
    {
        report.Add("the file ends in the layer names");
        return false;
    }
    const int32_t fileSectors = fileWidth >> ms_sectorShift;
    // A nonzero flag means one set of names for the whole terrain, otherwise there is one set for
    // each sector of the file.
    const int64_t sets = oneSet ? 1 : static_cast<int64_t>(fileSectors) * fileSectors;
    if (!oneSet)
        report.Add("false: the layer names are stored per sector (the file looks broken; save it again)");
    for (int64_t s = 0; s < sets; ++s)
        for (std::string& kept : m_layerTextureNames)
        {
            int32_t nameLen = 0;
            if (QuitRequested() || !in.I32(nameLen))
                return QuitRequested() ? false : (report.Add("the file ends in the layer names"), false);
            // The sign is tested first, since a negative length cast to unsigned would be
            // enormous. The length is also held against the bytes left.
            if (nameLen < 0 || static_cast<uint64_t>(nameLen) > in.Left())
            {
                report.Add("nameLen(" + std::to_string(nameLen) + ") is negative or past the end");
                return false;
            }
            if (nameLen >= 1024)
                report.Add("nameLen < 1024: nameLen(" + std::to_string(nameLen) + "), kept to 1023 bytes");
            // A name of 1500 bytes gives 1023 to text and skips the other 477, which keeps the
            // cursor on the next length. The last byte of text stays zero.
            const size_t take = std::min<size_t>(static_cast<size_t>(nameLen), 1023);
            char text[1024] = {};
            if (!in.Bytes(text, take) || !in.Skip(static_cast<size_t>(nameLen) - take))
                return false;
            // Only the first set is kept; the others are read just to move past them. strnlen ends
            // a name at an embedded zero byte.
            if (s == 0)
                kept.assign(text, strnlen(text, take));
        }
    return true;
}

// Takes each height as a point in local space, with the grid centred on zero. The grid is square,
// so m_localSize[0] serves for y as well.
void CClientTerrainDivision2::ComputeBound()
{
    std::vector<NiPoint3> points;
    points.reserve(m_heights.size());
    for (int32_t y = 0; y < m_numXHeights; ++y)
        for (int32_t x = 0; x < m_numXHeights; ++x)
            points.emplace_back(static_cast<float>(x) * m_cellSize - m_localSize[0] / 2,
                                static_cast<float>(y) * m_cellSize - m_localSize[0] / 2, H(x, y));
    KASSERT(points.size() == m_heights.size());
    m_terrainBound.ComputeFromData(static_cast<int>(points.size()), points.data());
}

void CClientTerrainDivision2::CreateMixTextures(const std::vector<uint32_t>& table1,
                                                const std::vector<uint32_t>& table2)
{
    // clang-format off
    KASSERT(0==m_spMixTexture && 0==m_spMixTexture2);
    // clang-format on
    const uint32_t side = static_cast<uint32_t>(4 * m_tableWidth);
    const std::vector<uint32_t>* tables[2] = {&table1, &table2};
    for (int t = 0; t < 2; ++t)
    {
        NiPixelDataPtr spPixelData = new NiPixelData(side, side, NiPixelFormat::RGBA32, 1, 1);
        if (!spPixelData->IsValid())
            continue;
        KASSERT(spPixelData->GetPixelStride() == 4);
        uint8_t* p = spPixelData->GetPixels();
        const std::vector<uint32_t>& table = *tables[t];
        for (size_t i = 0; i < static_cast<size_t>(side) * side; ++i)
        {
            // Each word is taken apart low byte first, so 0x04030201 becomes the texel 1, 2, 3, 4.
            // GetLayerWeights depends on this order for its layer numbers.
            const uint32_t v = i < table.size() ? table[i] : 0;
            p[4 * i] = static_cast<uint8_t>(v);
            p[4 * i + 1] = static_cast<uint8_t>(v >> 8);
            p[4 * i + 2] = static_cast<uint8_t>(v >> 16);
            p[4 * i + 3] = static_cast<uint8_t>(v >> 24);
        }
        spPixelData->MarkAsChanged();
        NiTexture::FormatPrefs prefs;
        prefs.m_eMipMapped = NiTexture::FormatPrefs::MIPMAP_NO;
        NiSourceTexturePtr texture = NiSourceTexture::Create(spPixelData, prefs);
        if (texture)
            texture->SetStatic(true);
        (t == 0 ? m_spMixPixelData : m_spMixPixelData2) = spPixelData;
        (t == 0 ? m_spMixTexture : m_spMixTexture2) = texture;
    }
}

void CClientTerrainDivision2::BuildSectors()
{
    for (int32_t sx = 0; sx < m_numSectorX; ++sx)
        for (int32_t sy = 0; sy < m_numSectorY; ++sy)
        {
            if (QuitRequested())
                return;
            const int32_t k = sx + sy * m_numSectorX;
            m_terrainSectors[static_cast<size_t>(k)].Initialize(this, sx, sy, 8 * sx, 8 * sy);
            // Counts sectors in the order of the loops, column by column, whereas k numbers them
            // row by row. With 8 by 8 sectors, (1, 0) is the ninth built: 15 + 85 * 9 / 64, about
            // 27 percent.
            const int32_t built = sx * m_numSectorY + sy + 1;
            SetPercent(15.0f + 85.0f * static_cast<float>(built) / static_cast<float>(m_sectorCount));
        }
    // The root is updated once after the loop, so transforms, bounds, properties and effects are
    // passed down with the sectors in place.
    m_spRootNode->Update(0.0f, true);
    m_spRootNode->UpdateProperties();
    m_spRootNode->UpdateEffects();
}

// The sector is placed by the centre of its world bound, so that bound must be up to date before
// the call.
void CClientTerrainDivision2::AddToQuadTree(NiAVObject* sectorNode)
{
    if (!sectorNode || !m_spRootNode)
        return;
    const float square[4] = {m_pos.x - kTerrainMapHalfLength, m_pos.x + kTerrainMapHalfLength,
                             m_pos.y - kTerrainMapHalfLength, m_pos.y + kTerrainMapHalfLength};
    CSectionMapDivision::InsertIntoQuadTree(m_spRootNode, sectorNode, sectorNode->GetWorldBound().GetCenter(), square,
                                            m_quadTreeDepth);
}

void CClientTerrainDivision2::Update(NiCamera*)
{
    if (IsInitialized())
        ProcessApplyShaders();
}

// Sets up at most 16 sectors a call to spread the cost: 64 sectors take four calls, and later
// calls find nothing left to do.
void CClientTerrainDivision2::ProcessApplyShaders()
{
    const int32_t numSector = m_terrainSectors ? m_sectorCount : 0;
    KASSERT(m_numShaderApplied <= numSector);
    int32_t i = 0;
    while (m_numShaderApplied + i < numSector && i < 16)
    {
        CClientTerrainSectionDivision2& section = m_terrainSectors[static_cast<size_t>(m_numShaderApplied + i)];
        section.ApplyTextures();
        section.ApplyShader();
        ++i;
    }
    m_numShaderApplied += i;
}

void CClientTerrainDivision2::Render(CRenderer* renderer, CCamera* camera)
{
    if (!IsInitialized() || !renderer || !m_spRootNode)
        return;
    renderer->RenderSceneList({m_spRootNode}, camera);
}

void CClientTerrainDivision2::SetWire(bool wire)
{
    if (!IsInitialized())
        return;
    m_bWire = wire;
    // All sectors change in this one call, without the limit of 16 that ProcessApplyShaders keeps.
    for (int32_t k = 0; k < m_sectorCount; ++k)
        m_terrainSectors[static_cast<size_t>(k)].ApplyShader();
}

const char* CClientTerrainDivision2::GetWireShaderName() const
{
    KASSERT(m_bWire);
    return "Terrain_V_P_SHADER_W_MONO";
}

// Turns near, end and factor into start and density, and keeps them in statics that all divisions
// share. With n = 100, e = 1100 and f = 0.5, d is 500, so the fog starts at 600, ends at 1100 and
// has density 0.002. A null color counts as black.
void CClientTerrainDivision2::SetFog(bool enabled, const float color[3], float f, float n, float e, float)
{
    ms_fog.enabled = enabled;
    for (int k = 0; k < 3; ++k)
        ms_fog.color[k] = color ? color[k] : 0.0f;
    const float d = (e - n) * f;
    // A fog of no depth has no density and starts where it ends.
    if (!(d > 0.0f))
    {
        ms_fog.start = e;
        ms_fog.end = e;
        ms_fog.density = 0.0f;
    }
    else
    {
        ms_fog.start = e - d;
        ms_fog.end = e;
        ms_fog.density = 1.0f / d;
    }
    // The world's current fog and its switch: what UpdateFogShaderConstants gives back to the
    // shaders once a view that drew without fog restores the switch. A map without fog stays so.
    g_worldFogEnabled = enabled ? 1 : 0;
    SWorldFogValues& world = GetWorldFogValues();
    for (int k = 0; k < 3; ++k)
        world.color[k] = ms_fog.color[k];
    world.color[3] = 0.0f;
    world.start = ms_fog.start;
    world.end = ms_fog.end;
    world.density = ms_fog.density;
    if (!enabled)
    {
        ApplyTerrainFogOff();
        return;
    }
    const bool on = true;
    const float fogColor[4] = {ms_fog.color[0], ms_fog.color[1], ms_fog.color[2], 0.0f};
    SetGlobalShaderConstant("bFog", 1, &on);
    SetGlobalShaderConstant("fogColor", sizeof(fogColor), fogColor);
    SetGlobalShaderConstant("fogStart", 4, &ms_fog.start);
    SetGlobalShaderConstant("fogEnd", 4, &ms_fog.end);
    SetGlobalShaderConstant("fogDensity", 4, &ms_fog.density);
}

const char* CClientTerrainDivision2::GetLayerTextureName(int32_t index) const
{
    if (index < 0 || index >= CTerrainSection::NUM_LAYER)
    {
        // clang-format off
        KASSERT(index>=0 && index<CTerrainSection::NUM_LAYER);
        // clang-format on
        return "";
    }
    return m_layerTextureNames[index].c_str();
}

// The reference is either to the stored bound, which lasts until the next load or Clear, or to a
// shared default for a sector out of range or a file without bounds.
const NiBound& CClientTerrainDivision2::GetSectorBound(int32_t sx, int32_t sy) const
{
    static const NiBound s_none;
    if (sx < 0 || sy < 0 || sx >= m_numSectorX || sy >= m_numSectorY || m_sectorBounds.empty())
        return s_none;
    return m_sectorBounds[static_cast<size_t>(sx + sy * m_numSectorX)];
}

// Null stands both for a sector out of range and for one without holes. The eight bytes belong to
// the division and go with Clear.
const uint8_t* CClientTerrainDivision2::GetHoleMask(int32_t sx, int32_t sy) const
{
    if (sx < 0 || sy < 0 || sx >= m_numSectorX || sy >= m_numSectorY || m_holeMasks.empty())
        return nullptr;
    const auto& mask = m_holeMasks[static_cast<size_t>(sx + sy * m_numSectorX)];
    return mask ? mask->data() : nullptr;
}

CClientTerrainSectionDivision2* CClientTerrainDivision2::GetSection(int32_t sx, int32_t sy) const
{
    if (!m_terrainSectors || sx < 0 || sy < 0 || sx >= m_numSectorX || sy >= m_numSectorY)
        return nullptr;
    return &m_terrainSectors[static_cast<size_t>(sx + sy * m_numSectorX)];
}

float CClientTerrainDivision2::GetVertexHeight(int32_t x, int32_t y) const
{
    if (m_heights.empty())
        return 0.0f;
    // Coordinates run up to and including m_tableWidth, because these are corners and not cells.
    // Out of range they assert and are then clamped to the edge.
    if (!(x >= 0 && y >= 0 && x <= m_tableWidth && y <= m_tableWidth))
    {
        KASSERT(x >= 0 && y >= 0 && x <= m_tableWidth && y <= m_tableWidth);
        x = std::clamp(x, 0, m_tableWidth);
        y = std::clamp(y, 0, m_tableWidth);
    }
    return H(x, y);
}

// Returns a reference into m_normals, valid until the next load or Clear; without normals it is a
// shared vector pointing up.
const NiPoint3& CClientTerrainDivision2::GetVertexNormal(int32_t x, int32_t y) const
{
    static const NiPoint3 s_up(0.0f, 0.0f, 1.0f);
    if (m_normals.empty())
        return s_up;
    KASSERT(x >= 0 && y >= 0);
    x = std::clamp(x, 0, m_tableWidth);
    y = std::clamp(y, 0, m_tableWidth);
    return m_normals[static_cast<size_t>(x + y * m_numXHeights)];
}

bool CClientTerrainDivision2::Contains(float x, float y) const
{
    return std::isfinite(x) && std::isfinite(y) && HoldsFinitePoint(x, y);
}

// Clamps any point, even NaN, to a cell of the grid and gives the fractions within it. With 64
// cells of 40, a local x of 1300 becomes 1279.99, which is cell 63 with tx just under 1.
// GetHeight, GetNormal and IsHole share it and so agree on the cell.
CClientTerrainDivision2::SPointCell CClientTerrainDivision2::PointToCell(float x, float y) const
{
    auto clampAxis = [](float v, float lo, float hi) {
        if (!(v >= lo)) // NaN goes to the low edge too
            return lo;
        // Just inside the high edge, so that the point belongs to the last cell and not to one
        // past it.
        return v >= hi ? hi - 0.01f : v;
    };
    const float lx = clampAxis(x - m_pos.x, m_localExtents.x0, m_localExtents.x1);
    const float ly = clampAxis(y - m_pos.y, m_localExtents.y0, m_localExtents.y1);
    const float fx = (lx - m_localExtents.x0) / m_cellSize, fy = (ly - m_localExtents.y0) / m_cellSize;
    // A file's extents and cell size can put the quotient far outside any int (or make it NaN):
    // it is clamped while still a float.
    const auto cellOf = [this](float f) {
        const float last = static_cast<float>(std::max(m_tableWidth - 1, 0));
        if (!(f >= 0.0f))
            return 0;
        return f >= last ? static_cast<int32_t>(last) : static_cast<int32_t>(std::floor(f));
    };
    SPointCell c;
    c.x0 = std::clamp(cellOf(fx), 0, std::max(m_tableWidth - 1, 0));
    c.y0 = std::clamp(cellOf(fy), 0, std::max(m_tableWidth - 1, 0));
    c.x1 = std::min(c.x0 + 1, m_tableWidth);
    c.y1 = std::min(c.y0 + 1, m_tableWidth);
    // The fractions are clamped as well, so that GetHeight never extrapolates beyond the cell's
    // corners.
    c.tx = std::clamp(fx - static_cast<float>(c.x0), 0.0f, 1.0f);
    c.ty = std::clamp(fy - static_cast<float>(c.y0), 0.0f, 1.0f);
    return c;
}

// Interpolates within one of the cell's two triangles. The diagonal alternates like a chessboard:
// cells with an odd x0 + y0 are cut from (x1, y0) to (x0, y1), even ones from (x0, y0) to (x1,
// y1). GetNormal must make the same choice.
float CClientTerrainDivision2::GetHeight(float x, float y) const
{
    if (!IsInitialized())
    {
        KASSERT(m_bInitalized);
        return NO_GROUND;
    }
    const SPointCell c = PointToCell(x, y);
    if (IsHoleCell(c.x0, c.y0))
        return NO_GROUND;
    const float tx = c.tx, ty = c.ty;
    if ((c.x0 + c.y0) & 1)
    {
        if (tx + ty <= 1.0f)
            return (1 - tx - ty) * H(c.x0, c.y0) + tx * H(c.x1, c.y0) + ty * H(c.x0, c.y1);
        const float u = 1 - tx, v = 1 - ty;
        return (1 - u - v) * H(c.x1, c.y1) + u * H(c.x0, c.y1) + v * H(c.x1, c.y0);
    }
    if (ty <= tx)
    {
        // In an even cell with heights 0 at (x0, y0), 10 at (x1, y0) and 30 at (x1, y1), tx = 0.75
        // and ty = 0.25 give 0.25 * 0 + 0.5 * 10 + 0.25 * 30 = 12.5.
        const float u = 1 - tx;
        return u * H(c.x0, c.y0) + (1 - u - ty) * H(c.x1, c.y0) + ty * H(c.x1, c.y1);
    }
    const float v = 1 - ty;
    return v * H(c.x0, c.y0) + (1 - tx - v) * H(c.x0, c.y1) + tx * H(c.x1, c.y1);
}

// The flat normal of the triangle under the point, not a blend of the stored vertex normals. It is
// zero before the terrain is loaded, and holes are not considered.
NiPoint3& CClientTerrainDivision2::GetNormal(NiPoint3& out, float x, float y) const
{
    out = NiPoint3(0.0f, 0.0f, 0.0f);
    if (!IsInitialized())
        return out;
    const SPointCell c = PointToCell(x, y);
    auto corner = [&](int32_t vx, int32_t vy) {
        // The terrain's position is left out, as only differences between corners enter the cross
        // product.
        return NiPoint3(static_cast<float>(vx) * m_cellSize, static_cast<float>(vy) * m_cellSize, H(vx, vy));
    };
    NiPoint3 a, b, d;
    if ((c.x0 + c.y0) & 1)
    {
        if (c.tx + c.ty <= 1.0f)
            a = corner(c.x0, c.y0), b = corner(c.x1, c.y0), d = corner(c.x0, c.y1);
        else
            a = corner(c.x1, c.y1), b = corner(c.x0, c.y1), d = corner(c.x1, c.y0);
    }
    else if (c.ty <= c.tx)
        a = corner(c.x0, c.y0), b = corner(c.x1, c.y0), d = corner(c.x1, c.y1);
    else
        a = corner(c.x0, c.y0), b = corner(c.x1, c.y1), d = corner(c.x0, c.y1);
    // The corners above are listed so that this product points up in all four cases; swapping two
    // of them would turn the normal downwards.
    const NiPoint3 n = (b - a).Cross(d - a);
    const float length = n.Length();
    if (length > 1e-6f)
        out = n / length;
    return out;
}

bool CClientTerrainDivision2::IsHoleCell(int32_t cellX, int32_t cellY) const
{
    // Needed before the division below: -3 / 8 is 0 in C++, so a negative cell would be looked up
    // in sector 0.
    if (cellX < 0 || cellY < 0)
        return false;
    const uint8_t* mask = GetHoleMask(cellX / 8, cellY / 8);
    // One byte a row and one bit a cell, and a clear bit is a hole. Cell (10, 19) is in sector (1,
    // 2), byte 3, bit 2.
    return mask && !(mask[cellY % 8] & (1u << (cellX % 8)));
}

bool CClientTerrainDivision2::IsHole(float x, float y) const
{
    if (!IsInitialized())
    {
        KASSERT(m_bInitalized);
        return false;
    }
    const SPointCell c = PointToCell(x, y);
    return IsHoleCell(c.x0, c.y0);
}

// x and y count mix texels, four to a cell, not cells. The first image gives weights 0 to 3 and
// the second 4 to 7; an image that is missing or of another size leaves its four at 0.
std::array<uint8_t, 8> CClientTerrainDivision2::GetLayerWeights(int32_t x, int32_t y) const
{
    std::array<uint8_t, 8> w = {};
    const int32_t side = m_tableWidth * 4;
    if (!(x >= 0 && x < side && y >= 0 && y < side))
    {
        // clang-format off
        KASSERT(x>=0 && x<m_tableWidth*4 && y>=0 && y<m_tableWidth*4);
        // clang-format on
        return w;
    }
    const NiPixelData* images[2] = {m_spMixPixelData, m_spMixPixelData2};
    for (int t = 0; t < 2; ++t)
    {
        const NiPixelData* p = images[t];
        if (!p || p->GetPixelStride() != 4 || p->GetWidth() != static_cast<unsigned int>(side) ||
            p->GetHeight() != static_cast<unsigned int>(side))
            continue;
        const uint8_t* texel = p->GetPixels() + 4 * (static_cast<size_t>(x) + static_cast<size_t>(side) * y);
        for (int k = 0; k < 4; ++k)
            w[static_cast<size_t>(4 * t + k)] = texel[k];
    }
    return w;
}

int32_t CClientTerrainDivision2::GetFloorStyle(float x, float y) const
{
    if (!IsInitialized())
    {
        KASSERT(m_bInitalized);
        return 0;
    }
    const float s = m_cellSize / 4.0f;
    const float fx = (x - m_pos.x - m_localExtents.x0) / s, fy = (y - m_pos.y - m_localExtents.y0) / s;
    const int32_t side = 4 * m_tableWidth;
    int32_t layer = 0;
    // A point off the terrain keeps layer 0 and is not clamped as in PointToCell. NaN fails these
    // tests too, so the casts below get values in range.
    if (fx >= 0.0f && fy >= 0.0f && fx < static_cast<float>(side) && fy < static_cast<float>(side))
    {
        const std::array<uint8_t, 8> w = GetLayerWeights(static_cast<int32_t>(fx), static_cast<int32_t>(fy));
        for (int l = 1; l < CTerrainSection::NUM_LAYER; ++l)
            if (w[static_cast<size_t>(l)] > w[static_cast<size_t>(layer)])
                layer = l;
    }
    return m_pOwner ? m_pOwner->GetFloorStyle(layer) : 0;
}

bool CClientTerrainDivision2::GetLightmapColor(const NiPoint3& pos, uint32_t& out) const
{
    const NiPixelData* p = m_spLightmapPixelData;
    if (!p)
        return false; // a terrain without a lightmap has no colours
    const float s = m_cellSize / static_cast<float>(m_lightmapTexelsPerCell);
    const float fx = (pos.x - m_pos.x - m_localExtents.x0) / s, fy = (pos.y - m_pos.y - m_localExtents.y0) / s;
    const int64_t l = static_cast<int64_t>(m_tableWidth) * m_lightmapTexelsPerCell;
    // Values between -1 and 0 pass and are cut to texel 0 by the casts. The test is negated so
    // that NaN is turned away too.
    if (!(fx > -1.0f && fy > -1.0f && fx < static_cast<float>(l) && fy < static_cast<float>(l)))
        return false;
    const int64_t tx = static_cast<int64_t>(fx), ty = static_cast<int64_t>(fy);
    if (p->GetWidth() != static_cast<unsigned int>(l) || p->GetHeight() != static_cast<unsigned int>(l))
        return false;
    bool found = false;
    // Looks at the texel and its eight neighbours, leaving out those past the edge.
    for (int64_t i = tx - 1; i <= tx + 1; ++i)
        for (int64_t j = ty - 1; j <= ty + 1; ++j)
        {
            if (i < 0 || j < 0 || i >= l || j >= l)
                continue;
            const uint32_t texel = ReadLE32(p->GetPixels() + 4 * (i + l * j));
            // Alpha is the top byte of the word, so only texels whose alpha is 0 are below 2 to
            // the power 24. out is written only for such a texel.
            if (texel < 16777216u)
            {
                out = texel;
                found = true;
                break;
            }
        }
    return found;
}

// Finds the nearest hit in two stages: the scene picker names candidate sectors, then each
// sector's own Pick gives the exact cell and point. The cell and point are written only on a hit,
// and the picker's target is changed.
bool CClientTerrainDivision2::Pick(NiPick& picker, const NiPoint3& origin, const NiPoint3& dir, int32_t& cellX,
                                   int32_t& cellY, NiPoint3& point) const
{
    if (!IsInitialized() || !m_spRootNode)
        return false;
    // Only the sectors' grids give answers: a ray that misses the box of every grid meets none of
    // their triangles, and the walk of the tree below would find nothing.
    bool mayMeet = false;
    const int32_t numSector = m_terrainSectors ? m_sectorCount : 0;
    for (int32_t k = 0; k < numSector && !mayMeet; ++k)
        mayMeet = m_terrainSectors[static_cast<size_t>(k)].RayMayMeetGrid(origin, dir);
    if (!mayMeet)
        return false;
    float best = std::numeric_limits<float>::infinity();
    bool result = false;
    picker.SetTarget(m_spRootNode);
    picker.PickObjects(origin, dir);
    const NiPick::Results& results = picker.GetResults();
    for (unsigned int r = 0; r < results.GetValidResultsCount(); ++r)
    {
        const NiPick::Record* record = results.GetRecord(r);
        NiAVObject* object = record ? record->GetAVObject() : nullptr;
        // A picked object leads back to its sector through an integer handle kept as extra data;
        // objects without it are not terrain sectors and are passed over.
        auto* handle = object ? NiDynamicCast(NiIntegerExtraData, object->GetExtraData("trnSect")) : nullptr;
        if (!handle)
            continue;
        const CClientTerrainSectionDivision2* pSection = CClientTerrainSectionDivision2::FromHandle(handle->GetValue());
        // The handle must resolve to a live sector of this very terrain, otherwise the record is
        // ignored.
        if (!pSection || pSection->GetTerrain() != this)
        {
            KASSERT(pSection);
            continue;
        }
        int32_t cx = 0, cy = 0;
        NiPoint3 hit;
        if (!pSection->Pick(origin, dir, cx, cy, hit))
            continue;
        result = true;
        // Squared distances order hits just as distances do and save the square root.
        const float d = (hit - origin).SqrLength();
        if (d < best)
        {
            best = d;
            cellX = cx;
            cellY = cy;
            point = hit;
        }
    }
    return result;
}
