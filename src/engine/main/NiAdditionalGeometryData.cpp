/*
 * Stores extra per-vertex data as raw byte blocks, plus stream records that say where in a block
 * each stream's elements lie. Callers set the record count, fill the records and add blocks;
 * GetDataStream then turns a record into a pointer after checking it against its block. Records
 * refer to blocks by index, so a removed block leaves an empty slot instead of moving the others.
 * All streams share one vertex count, which sizes the data when saving and loading. A block is
 * saved as runs, meaning stretches of vertex data with a list of component sizes, and the bytes
 * between runs are not written.
 */
#include "engine/main/NiAdditionalGeometryData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <algorithm>
#include <cstring>
#include <vector>

NiImplementRTTI(NiAdditionalGeometryData, NiObject);
NiImplementCreateObject(NiAdditionalGeometryData);

namespace
{
// Indexed directly by type number in GetTypeName, so the order must follow the type enum.
// GetComponentSize and GetComponentCount depend on the same order.
const char* const g_apcTypeNames[] = {
    "AGD_NITYPE_INVALID", "AGD_NITYPE_FLOAT1", "AGD_NITYPE_FLOAT2",  "AGD_NITYPE_FLOAT3",  "AGD_NITYPE_FLOAT4",
    "AGD_NITYPE_LONG1",   "AGD_NITYPE_LONG2",  "AGD_NITYPE_LONG3",   "AGD_NITYPE_LONG4",   "AGD_NITYPE_ULONG1",
    "AGD_NITYPE_ULONG2",  "AGD_NITYPE_ULONG3", "AGD_NITYPE_ULONG4",  "AGD_NITYPE_SHORT1",  "AGD_NITYPE_SHORT2",
    "AGD_NITYPE_SHORT3",  "AGD_NITYPE_SHORT4", "AGD_NITYPE_USHORT1", "AGD_NITYPE_USHORT2", "AGD_NITYPE_USHORT3",
    "AGD_NITYPE_USHORT4", "AGD_NITYPE_BYTE1",  "AGD_NITYPE_BYTE2",   "AGD_NITYPE_BYTE3",   "AGD_NITYPE_BYTE4",
    "AGD_NITYPE_UBYTE1",  "AGD_NITYPE_UBYTE2", "AGD_NITYPE_UBYTE3",  "AGD_NITYPE_UBYTE4",  "AGD_NITYPE_BLEND1",
    "AGD_NITYPE_BLEND2",  "AGD_NITYPE_BLEND3", "AGD_NITYPE_BLEND4",  "AGD_NITYPE_COUNT"};
} // namespace

namespace
{
// True when every element of the stream lies inside a block of the given size.
bool StreamFitsBlock(const NiAdditionalGeometryData::DataStreamRecord& kRecord, unsigned short usVertices,
                     uint32_t uiBlockSize)
{
    // An offset equal to the block size passes here; it is good only for a stream without
    // vertices.
    if (kRecord.m_uiBlockOffset > uiBlockSize)
        return false;
    // Must come before the sum below, where the vertex count less one would wrap around for 0.
    if (usVertices == 0)
        return true;
    // The last element needs only its unit size, not a full stride. Offset 12, stride 20, unit
    // size 8 and 100 vertices end at 12 + 20 * 99 + 8 = 2000, which just fits a block of 2000
    // bytes. The sum is made in 64 bits so that large 32-bit values cannot wrap and seem to fit.
    const uint64_t ullEnd = static_cast<uint64_t>(kRecord.m_uiBlockOffset) +
                            static_cast<uint64_t>(kRecord.m_uiStride) * (usVertices - 1u) + kRecord.m_uiUnitSize;
    return ullEnd <= uiBlockSize;
}
} // namespace

NiAdditionalGeometryData::NiAdditionalGeometryData()
    : m_usVertexCount(0), m_uiDataStreamCount(0), m_pkDataStreamEntries(nullptr), m_aDataBlocks(0, 1)
{}

NiAdditionalGeometryData::~NiAdditionalGeometryData()
{
    FreeAll();
}

// Releases blocks before records, because RemoveDataBlock still walks the records to reset those
// that used the block. The vertex count is left as it was.
void NiAdditionalGeometryData::FreeAll()
{
    for (unsigned int i = 0; i < m_aDataBlocks.GetSize(); i++)
        RemoveDataBlock(i, true);
    m_aDataBlocks.RemoveAll();
    delete[] m_pkDataStreamEntries;
    m_pkDataStreamEntries = nullptr;
    m_uiDataStreamCount = 0;
}

// Bytes in one component, found by range: the 32-bit types come first in the enum, then the 16-bit
// ones, then the single-byte ones. Types outside FLOAT1 to BLEND4 give 0.
unsigned int NiAdditionalGeometryData::GetComponentSize(unsigned int uiType)
{
    if (uiType < AGD_NITYPE_FLOAT1 || uiType > AGD_NITYPE_BLEND4)
        return 0;
    if (uiType <= AGD_NITYPE_ULONG4)
        return 4;
    if (uiType <= AGD_NITYPE_USHORT4)
        return 2;
    return 1;
}

unsigned int NiAdditionalGeometryData::GetComponentCount(unsigned int uiType)
{
    if (uiType < AGD_NITYPE_FLOAT1 || uiType > AGD_NITYPE_BLEND4)
        return 0;
    // The types come in groups of four, with 1 to 4 components, starting at 1. FLOAT3 is type 3
    // and gives 2 % 4 + 1 = 3; USHORT2 is type 18 and gives 17 % 4 + 1 = 2.
    return (uiType - 1) % 4 + 1;
}

// Adds one size for each component, so a FLOAT3 stream appends 4, 4, 4. uiCount is both the place
// to write and the running total across calls; sizes that would pass uiCapacity are dropped.
void NiAdditionalGeometryData::DataStreamRecord::AppendComponentSizes(uint32_t* puiSizes, unsigned int& uiCount,
                                                                      unsigned int uiCapacity) const
{
    const unsigned int uiComponents = GetComponentCount(m_uiType);
    const unsigned int uiSize = GetComponentSize(m_uiType);
    for (unsigned int c = 0; c < uiComponents && uiCount < uiCapacity; c++)
        puiSizes[uiCount++] = uiSize;
}

bool NiAdditionalGeometryData::NiAGDDataBlock::IsEqual(const NiAGDDataBlock& kOther) const
{
    if (m_uiDataBlockSize != kOther.m_uiDataBlockSize)
        return false;
    if (m_uiDataBlockSize == 0)
        return true;
    // With equal sizes but a missing buffer, the blocks match only if both buffers are missing;
    // memcmp must not be given a null pointer.
    if (!m_pucDataBlock || !kOther.m_pucDataBlock)
        return m_pucDataBlock == kOther.m_pucDataBlock;
    return std::memcmp(m_pucDataBlock, kOther.m_pucDataBlock, m_uiDataBlockSize) == 0;
}

const char* NiAdditionalGeometryData::GetTypeName(unsigned int uiType)
{
    // The bound includes AGD_NITYPE_COUNT because the table has a name for it too.
    return uiType <= AGD_NITYPE_COUNT ? g_apcTypeNames[uiType] : "UNKNOWN!!!";
}

// Throws away the existing records without copying them, so the count has to be set before any
// SetDataStream call. A count of 0 leaves no array.
void NiAdditionalGeometryData::SetDataStreamCount(unsigned int uiCount)
{
    delete[] m_pkDataStreamEntries;
    m_pkDataStreamEntries = uiCount ? new DataStreamRecord[uiCount] : nullptr;
    m_uiDataStreamCount = uiCount;
}

void NiAdditionalGeometryData::SetDataStream(unsigned int uiIndex, unsigned int uiBlockIndex,
                                             unsigned int uiBlockOffset, unsigned int uiType, unsigned short usCount,
                                             unsigned int uiUnitSize, unsigned int uiStride)
{
    DataStreamRecord* pkRecord = GetDataStreamRecord(uiIndex);
    if (!pkRecord)
        return;
    pkRecord->m_uiType = uiType;
    pkRecord->m_uiUnitSize = uiUnitSize;
    // The total is the stride times the count, covering the whole interleaved span and not just
    // this stream's own bytes: stride 20 with 100 vertices gives 2000, even for a unit size of 8.
    // SaveDataBlock uses it to group streams into runs.
    pkRecord->m_uiTotalSize = uiStride * usCount;
    pkRecord->m_uiStride = uiStride;
    pkRecord->m_uiBlockIndex = uiBlockIndex;
    pkRecord->m_uiBlockOffset = uiBlockOffset;
    // The vertex count belongs to the whole object, so the last call sets it for every stream.
    // Give all streams the same count.
    m_usVertexCount = usCount;
}

// Takes ownership of pucData, which RemoveDataBlock later releases with NiMemFree, so it must come
// from the matching allocator. Null data makes a block of size 0, whatever uiSize says. The result
// is the index for SetDataStream to use.
unsigned int NiAdditionalGeometryData::AddDataBlock(unsigned int uiSize, uint8_t* pucData)
{
    NiAGDDataBlock* pkBlock = new NiAGDDataBlock;
    pkBlock->m_uiDataBlockSize = pucData ? uiSize : 0;
    pkBlock->m_pucDataBlock = pucData;
    return m_aDataBlocks.Add(pkBlock);
}

// Gives false for an unknown index, an unused record, a missing block or a stream that runs out of
// its block. The outputs are filled step by step, so after false some of them may be set and
// others untouched; use them only after true.
bool NiAdditionalGeometryData::GetDataStream(unsigned int uiStreamIndex, uint8_t*& pucData, unsigned int& uiType,
                                             unsigned short& usVertexCount, unsigned int& uiTotalSize,
                                             unsigned int& uiUnitSize, unsigned int& uiStride) const
{
    if (uiStreamIndex >= m_uiDataStreamCount || !m_pkDataStreamEntries)
        return false;
    const DataStreamRecord& kRecord = m_pkDataStreamEntries[uiStreamIndex];
    uiType = kRecord.m_uiType;
    if (uiType == AGD_NITYPE_INVALID)
        return false;
    usVertexCount = m_usVertexCount;
    uiTotalSize = kRecord.m_uiTotalSize;
    uiUnitSize = kRecord.m_uiUnitSize;
    uiStride = kRecord.m_uiStride;
    pucData = nullptr;
    // Checked at full width before the index is narrowed to 16 bits below, where 65536 would
    // otherwise turn into 0.
    if (kRecord.m_uiBlockIndex >= m_aDataBlocks.GetSize())
        return false;
    const NiAGDDataBlock* pkBlock = m_aDataBlocks.GetAt(static_cast<unsigned short>(kRecord.m_uiBlockIndex));
    if (!pkBlock || !pkBlock->m_pucDataBlock)
        return false;
    // Every element of the stream must lie inside its block.
    if (!StreamFitsBlock(kRecord, m_usVertexCount, pkBlock->m_uiDataBlockSize))
        return false;
    pucData = pkBlock->m_pucDataBlock + kRecord.m_uiBlockOffset;
    return true;
}

// Frees a block and its bytes, and gives false if the index is out of range or the slot is already
// empty. With bClearStreams false, records go on naming the empty slot, and GetDataStream refuses
// them until a block stands there again.
bool NiAdditionalGeometryData::RemoveDataBlock(unsigned int uiBlockIndex, bool bClearStreams)
{
    if (uiBlockIndex >= m_aDataBlocks.GetSize())
        return false;
    const unsigned short usIndex = static_cast<unsigned short>(uiBlockIndex);
    NiAGDDataBlock* pkBlock = m_aDataBlocks.GetAt(usIndex);
    if (!pkBlock)
        return false;
    NiMemFree(pkBlock->m_pucDataBlock);
    delete pkBlock;
    // The slot is emptied, not closed up, since the records find the other blocks by index.
    m_aDataBlocks.SetAt(usIndex, nullptr);
    if (bClearStreams)
    {
        for (unsigned int i = 0; i < m_uiDataStreamCount; i++)
        {
            DataStreamRecord& kRecord = m_pkDataStreamEntries[i];
            if (kRecord.m_uiBlockIndex != uiBlockIndex)
                continue;
            // Type 0 is AGD_NITYPE_INVALID, which makes GetDataStream refuse the record before it
            // looks at block index 0. The record itself stays, so the other streams keep their
            // numbers.
            kRecord.m_uiType = 0;
            kRecord.m_uiUnitSize = 0;
            kRecord.m_uiTotalSize = 0;
            kRecord.m_uiStride = 0;
            kRecord.m_uiBlockIndex = 0;
            kRecord.m_uiBlockOffset = 0;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Streaming

void NiAdditionalGeometryData::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    // Drops earlier contents first, so loading into an object already in use does not leak its
    // blocks.
    FreeAll();
    // The vertex count must be read before the blocks: LoadDataBlock uses it for its size limit
    // and for the length of each run.
    NiStreamLoadBinary(kStream, m_usVertexCount);

    uint32_t uiStreams = 0;
    // A record takes 25 bytes in the file, six 4-byte fields and one flag byte, which lets the
    // count be checked against the stream before memory is taken for it.
    if (!kStream.LoadArraySize(uiStreams, 25))
        return;
    SetDataStreamCount(uiStreams);
    for (uint32_t i = 0; i < uiStreams && !kStream.HasFailed(); i++)
    {
        DataStreamRecord& kRecord = m_pkDataStreamEntries[i];
        NiStreamLoadFields(kStream, kRecord.m_uiType, kRecord.m_uiUnitSize, kRecord.m_uiTotalSize, kRecord.m_uiStride,
                           kRecord.m_uiBlockIndex, kRecord.m_uiBlockOffset, kRecord.m_ucFlags);
    }

    uint32_t uiBlocks = 0;
    NiStreamLoadBinary(kStream, uiBlocks);
    // Slots are addressed by 16-bit indices with one value reserved as invalid, so a larger count
    // is refused before the casts below could cut it short.
    if (uiBlocks >= m_aDataBlocks.INVALID_INDEX)
    {
        kStream.SetCorrupt("additional geometry data has too many blocks.");
        return;
    }
    // Each slot takes at least one byte in the file, the one that says whether a block follows.
    if (!kStream.CheckArraySize(uiBlocks, 1))
        return;
    m_aDataBlocks.SetSize(static_cast<unsigned short>(uiBlocks));
    for (uint32_t i = 0; i < uiBlocks && !kStream.HasFailed(); i++)
    {
        uint8_t ucHasBlock = 0;
        NiStreamLoadBinary(kStream, ucHasBlock);
        // A missing block leaves its slot null and still uses up an index, so the block indices in
        // the records stay right.
        if (!ucHasBlock)
            continue;
        NiAGDDataBlock* pkBlock = new NiAGDDataBlock;
        // Stored before it is loaded, so that FreeAll can release the block even if LoadDataBlock
        // gives up halfway.
        m_aDataBlocks.SetAt(static_cast<unsigned short>(i), pkBlock);
        LoadDataBlock(kStream, pkBlock);
    }

    // A stream that names a present block must lie inside it.
    for (uint32_t i = 0; i < m_uiDataStreamCount && !kStream.HasFailed(); i++)
    {
        // This has to wait until now, because the records come before the blocks in the file and
        // the block sizes were not known. Records of an unused type or of a missing block pass;
        // GetDataStream refuses those later.
        const DataStreamRecord& kRecord = m_pkDataStreamEntries[i];
        const NiAGDDataBlock* pkBlock = GetDataBlock(kRecord.m_uiBlockIndex);
        if (kRecord.m_uiType != AGD_NITYPE_INVALID && pkBlock &&
            !StreamFitsBlock(kRecord, m_usVertexCount, pkBlock->m_uiDataBlockSize))
            kStream.SetCorrupt("an additional geometry stream lies outside its block.");
    }
}

// Reads the block size, the run count, all run offsets, and then each run as its component sizes
// followed by its data. On bad input it marks the stream corrupt and returns, leaving a block that
// can still be freed.
void NiAdditionalGeometryData::LoadDataBlock(NiStream& kStream, NiAGDDataBlock* pkBlock)
{
    uint32_t uiSize = 0;
    NiStreamLoadBinary(kStream, uiSize);
    // Bytes between the runs are not in the file, so the size is bounded by what
    // the block's streams can fill: at most 25 streams of four 4-byte components
    // for every vertex.
    const uint64_t ullLimit = static_cast<uint64_t>(m_usVertexCount ? m_usVertexCount : 1) * MAX_STREAMS_PER_BLOCK * 16;
    if (uiSize > ullLimit)
    {
        kStream.SetCorrupt("an additional geometry block is larger than its streams can fill.");
        return;
    }
    if (uiSize)
    {
        pkBlock->m_pucDataBlock = static_cast<uint8_t*>(NiMemAlloc(uiSize));
        if (!pkBlock->m_pucDataBlock)
        {
            kStream.SetCorrupt("out of memory for additional geometry data.");
            return;
        }
        // Bytes that no run covers are never read from the file, so they must be given a fixed
        // value here.
        memset(pkBlock->m_pucDataBlock, 0, uiSize);
        // Set only once the memory exists, so a block whose allocation failed keeps no size
        // without a buffer behind it.
        pkBlock->m_uiDataBlockSize = uiSize;
    }

    uint32_t uiRuns = 0;
    NiStreamLoadBinary(kStream, uiRuns);
    // Must come before the offsets are read, as they go into a fixed array of this length. The
    // component count of each run is checked for the same reason.
    if (uiRuns > MAX_RUNS_PER_BLOCK)
    {
        kStream.SetCorrupt("an additional geometry block has too many runs.");
        return;
    }
    uint32_t auiOffsets[MAX_RUNS_PER_BLOCK];
    for (uint32_t i = 0; i < uiRuns; i++)
        NiStreamLoadBinary(kStream, auiOffsets[i]);

    for (uint32_t r = 0; r < uiRuns && !kStream.HasFailed(); r++)
    {
        uint32_t uiComponents = 0;
        NiStreamLoadBinary(kStream, uiComponents);
        if (uiComponents > MAX_COMPONENTS_PER_RUN)
        {
            kStream.SetCorrupt("an additional geometry run has too many components.");
            return;
        }
        uint32_t auiSizes[MAX_COMPONENTS_PER_RUN];
        uint64_t ullVertexSize = 0;
        for (uint32_t c = 0; c < uiComponents; c++)
        {
            NiStreamLoadBinary(kStream, auiSizes[c]);
            ullVertexSize += auiSizes[c];
        }
        // A run holds the sum of its component sizes for every vertex: five components of 4 bytes
        // and 100 vertices make 2000 bytes.
        const uint64_t ullBytes = ullVertexSize * m_usVertexCount;
        // Tested against the allocated size before any byte is read into the block. It also shows
        // that the byte count fits 32 bits, which the cast below needs.
        if (static_cast<uint64_t>(auiOffsets[r]) + ullBytes > uiSize)
        {
            kStream.SetCorrupt("an additional geometry run lies outside its block.");
            return;
        }
        uint8_t* puc = pkBlock->m_pucDataBlock + auiOffsets[r];
        bool bUniform = true;
        for (uint32_t c = 1; c < uiComponents; c++)
            bUniform = bUniform && auiSizes[c] == auiSizes[0];
        // When all components have one size, the whole run is read in a single call with that size
        // as the element size. The test for components keeps a run without any from using
        // auiSizes[0], which was never filled.
        if (bUniform && uiComponents)
        {
            kStream.ReadData(puc, static_cast<unsigned int>(ullBytes), auiSizes[0]);
            continue;
        }
        // Components of mixed size are read one by one, vertex by vertex, so that each read is
        // given the right element size.
        for (unsigned int v = 0; v < m_usVertexCount && !kStream.HasFailed(); v++)
        {
            for (uint32_t c = 0; c < uiComponents; c++)
            {
                kStream.ReadData(puc, auiSizes[c], auiSizes[c]);
                puc += auiSizes[c];
            }
        }
    }
}

NiImplementBaseStreamLinks(NiAdditionalGeometryData, NiObject);

void NiAdditionalGeometryData::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    // The order and widths of all fields here must stay in step with LoadBinary.
    NiStreamSaveFields(kStream, static_cast<uint16_t>(m_usVertexCount), static_cast<uint32_t>(m_uiDataStreamCount));
    for (unsigned int i = 0; i < m_uiDataStreamCount; i++)
    {
        const DataStreamRecord& kRecord = m_pkDataStreamEntries[i];
        NiStreamSaveFields(kStream, kRecord.m_uiType, kRecord.m_uiUnitSize, kRecord.m_uiTotalSize, kRecord.m_uiStride,
                           kRecord.m_uiBlockIndex, kRecord.m_uiBlockOffset, kRecord.m_ucFlags);
    }
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_aDataBlocks.GetSize()));
    for (unsigned int i = 0; i < m_aDataBlocks.GetSize(); i++)
    {
        const NiAGDDataBlock* pkBlock = m_aDataBlocks.GetAt(static_cast<unsigned short>(i));
        // Empty slots are written too, as a single 0, to keep the block indices unchanged after
        // loading.
        NiStreamSaveBinary(kStream, static_cast<uint8_t>(pkBlock ? 1 : 0));
        if (pkBlock)
            SaveDataBlock(kStream, i);
    }
}

void NiAdditionalGeometryData::SaveDataBlock(NiStream& kStream, unsigned int uiBlockIndex)
{
    // The caller must have checked that the slot holds a block; the pointer is used without a
    // test.
    const NiAGDDataBlock* pkBlock = m_aDataBlocks.GetAt(static_cast<unsigned short>(uiBlockIndex));
    NiStreamSaveBinary(kStream, pkBlock->m_uiDataBlockSize);

    std::vector<const DataStreamRecord*> kStreams;
    for (unsigned int i = 0; i < m_uiDataStreamCount; i++)
        if (m_pkDataStreamEntries[i].m_uiBlockIndex == uiBlockIndex)
            kStreams.push_back(&m_pkDataStreamEntries[i]);
    // Runs are built in one pass that looks only at the newest run, so streams must come in order
    // of offset. The stable sort keeps streams with equal offsets in record order.
    std::stable_sort(kStreams.begin(), kStreams.end(), [](const DataStreamRecord* pkA, const DataStreamRecord* pkB) {
        return pkA->m_uiBlockOffset < pkB->m_uiBlockOffset;
    });

    // Runs: a stream that starts beyond the span of the stream that opened the
    // current run opens the next one.
    struct Run
    {
        // The stream with the lowest offset in the run. It alone sets where the run starts and how
        // far it reaches.
        const DataStreamRecord* m_pkOpener;
        uint32_t m_auiSizes[MAX_COMPONENTS_PER_RUN];
        unsigned int m_uiSizes;
    };
    std::vector<Run> kRuns;
    for (const DataStreamRecord* pkStream : kStreams)
    {
        // The end is taken from the opener, not from the stream added last. With an opener at 0
        // and a total size of 2000, a stream at 12 is interleaved and joins, one at exactly 2000
        // still joins, and one at 2004 opens a new run.
        if (kRuns.empty() || static_cast<uint64_t>(pkStream->m_uiBlockOffset) >
                                 static_cast<uint64_t>(kRuns.back().m_pkOpener->m_uiBlockOffset) +
                                     kRuns.back().m_pkOpener->m_uiTotalSize)
            kRuns.push_back({pkStream, {}, 0});
        // A joining stream adds only its component sizes. A FLOAT3 and a FLOAT2 interleaved at
        // offsets 0 and 12 give five sizes of 4, so 20 bytes for each vertex.
        pkStream->AppendComponentSizes(kRuns.back().m_auiSizes, kRuns.back().m_uiSizes, MAX_COMPONENTS_PER_RUN);
    }

    NiStreamSaveBinary(kStream, static_cast<uint32_t>(kRuns.size()));
    // Each run is written at the offset it is read back to, the first one too,
    // so a block whose first stream does not start at 0 keeps its layout.
    for (const Run& kRun : kRuns)
        NiStreamSaveBinary(kStream, kRun.m_pkOpener->m_uiBlockOffset);
    for (const Run& kRun : kRuns)
    {
        NiStreamSaveBinary(kStream, static_cast<uint32_t>(kRun.m_uiSizes));
        uint64_t ullVertexSize = 0;
        for (unsigned int c = 0; c < kRun.m_uiSizes; c++)
        {
            const uint32_t uiSize = kRun.m_auiSizes[c];
            NiStreamSaveBinary(kStream, uiSize);
            ullVertexSize += uiSize;
        }
        // The same product that LoadDataBlock forms from the sizes and the vertex count, so both
        // sides agree on the length of the run.
        const uint64_t ullBytes = ullVertexSize * m_usVertexCount;
        const uint64_t ullOffset = kRun.m_pkOpener->m_uiBlockOffset;
        // The test keeps the subtraction from wrapping when a run starts past the end of the
        // block; then nothing is copied.
        const uint64_t ullAvailable =
            ullOffset < pkBlock->m_uiDataBlockSize ? pkBlock->m_uiDataBlockSize - ullOffset : 0;
        const uint64_t ullCopied = std::min(ullBytes, ullAvailable);
        if (ullCopied)
            kStream.WriteData(pkBlock->m_pucDataBlock + ullOffset, static_cast<unsigned int>(ullCopied), 1);
        // A run that claims more than its block holds is padded, never read past.
        const uint8_t aucZero[64] = {};
        // Zeros fill the run up to the length its sizes announce, so what follows stays in place.
        // A run of 2000 bytes with 1900 available gets 100 zeros, written as 64 and then 36.
        for (uint64_t ull = ullCopied; ull < ullBytes; ull += sizeof(aucZero))
            kStream.WriteData(aucZero, static_cast<unsigned int>(std::min<uint64_t>(sizeof(aucZero), ullBytes - ull)),
                              1);
    }
}

bool NiAdditionalGeometryData::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiAdditionalGeometryData* pkOther = static_cast<NiAdditionalGeometryData*>(pkObject);
    // Equal record counts are needed before the loop below, which uses one index for both arrays.
    if (m_usVertexCount != pkOther->m_usVertexCount || m_uiDataStreamCount != pkOther->m_uiDataStreamCount)
        return false;
    for (unsigned int i = 0; i < m_uiDataStreamCount; i++)
        if (!(m_pkDataStreamEntries[i] == pkOther->m_pkDataStreamEntries[i]))
            return false;
    for (unsigned int i = 0; i < m_aDataBlocks.GetSize(); i++)
    {
        const NiAGDDataBlock* pkA = m_aDataBlocks.GetAt(static_cast<unsigned short>(i));
        const NiAGDDataBlock* pkB = pkOther->GetDataBlock(i);
        // A slot that is empty on both sides matches; one that is empty on one side only does not.
        if (!pkA && !pkB)
            continue;
        if (!pkA || !pkB || !pkA->IsEqual(*pkB))
            return false;
    }
    return true;
}

void NiAdditionalGeometryData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiAdditionalGeometryData::ms_RTTI.GetName()),
                       NiViewerStringUShort("m_usVertexCount", m_usVertexCount),
                       NiViewerStringUInt("m_uiDataStreamCount", m_uiDataStreamCount));
    for (unsigned int i = 0; i < m_uiDataStreamCount; i++)
    {
        const DataStreamRecord& k = m_pkDataStreamEntries[i];
        pkStrings->Add(NiViewerStringUInt("    DataStream Index", i));
        pkStrings->Add(NiViewerStringText("        m_uiType", GetTypeName(k.m_uiType)));
        pkStrings->Add(NiViewerStringUInt("        m_uiUnitSize", k.m_uiUnitSize));
        pkStrings->Add(NiViewerStringUInt("        m_uiTotalSize", k.m_uiTotalSize));
        pkStrings->Add(NiViewerStringUInt("        m_uiStride", k.m_uiStride));
        pkStrings->Add(NiViewerStringUInt("        m_uiBlockIndex", k.m_uiBlockIndex));
        pkStrings->Add(NiViewerStringUInt("        m_uiBlockOffset", k.m_uiBlockOffset));
        pkStrings->Add(NiViewerStringBool("        Keep", (k.m_ucFlags & KEEP_MASK) != 0));
        // The consistency is a field within the flag byte, so it is masked out before comparing.
        // Any value other than MUTABLE or VOLATILE is shown as STATIC.
        const unsigned int uiConsistency = k.m_ucFlags & CONSISTENCY_MASK;
        pkStrings->Add(NiViewerStringText(
            "        Consistency",
            uiConsistency == MUTABLE ? "MUTABLE" : (uiConsistency == VOLATILE ? "VOLATILE" : "STATIC")));
    }
    pkStrings->Add(NiViewerStringUInt("m_aDataBlocks.GetSize()", m_aDataBlocks.GetSize()));
    for (unsigned int i = 0; i < m_aDataBlocks.GetSize(); i++)
    {
        const NiAGDDataBlock* pkBlock = m_aDataBlocks.GetAt(static_cast<unsigned short>(i));
        pkStrings->Add(NiViewerStringUInt("    DataBlock Index", i));
        // Empty slots are listed as well, with size 0, so the printed indices match the block
        // indices shown for the streams.
        pkStrings->Add(NiViewerStringUInt("        m_uiDataBlockSize", pkBlock ? pkBlock->m_uiDataBlockSize : 0));
        if (pkBlock && pkBlock->m_pucDataBlock)
            pkStrings->Add(NiViewerStringPointer("        m_pucDataBlock", pkBlock->m_pucDataBlock));
        else
            pkStrings->Add(NiViewerStringText("        m_pucDataBlock", "NULL"));
    }
}
