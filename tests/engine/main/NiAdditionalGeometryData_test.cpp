// Extra vertex streams: how streams are cut into runs when saved, which
// streams are reported present, and what a bad record does to the load.
#include "NifOneObject.h"

#include "engine/main/NiAdditionalGeometryData.h"
#include "engine/main/NiViewerStrings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace
{
// The pattern 1, 8, 15 and so on repeats only after 256 bytes, since 7 shares no factor with 256,
// so data put back at a wrong offset is unlikely to match. OneBlock passes the NiMemAlloc block on
// to AddDataBlock and does not free it.
uint8_t* Bytes(unsigned int uiSize)
{
    uint8_t* puc = static_cast<uint8_t*>(NiMemAlloc(uiSize));
    for (unsigned int i = 0; i < uiSize; i++)
        puc[i] = static_cast<uint8_t>(i * 7 + 1);
    return puc;
}

// Streams given as {type, offset, total size, stride}, all in one block.
NiAdditionalGeometryDataPtr OneBlock(unsigned short usVertices, unsigned int uiBlockSize,
                                     std::initializer_list<std::array<uint32_t, 4>> kStreams)
{
    NiAdditionalGeometryDataPtr sp = new NiAdditionalGeometryData;
    sp->SetDataStreamCount(static_cast<unsigned int>(kStreams.size()));
    unsigned int i = 0;
    for (const std::array<uint32_t, 4>& k : kStreams)
    {
        NiAdditionalGeometryData::DataStreamRecord* pk = sp->GetDataStreamRecord(i++);
        pk->m_uiType = k[0];
        pk->m_uiBlockOffset = k[1];
        pk->m_uiTotalSize = k[2];
        pk->m_uiStride = k[3];
        pk->m_uiUnitSize =
            NiAdditionalGeometryData::GetComponentSize(k[0]) * NiAdditionalGeometryData::GetComponentCount(k[0]);
    }
    sp->SetVertexCount(usVertices);
    // Bytes that no stream covers are not saved; they stay zero.
    uint8_t* puc = Bytes(uiBlockSize);
    // A stream may be described past the block's end, as {F3, 40, 24, 12} is in a 48-byte block:
    // the second bound in the loop stops at byte 47, inside the vector.
    std::vector<bool> kCovered(uiBlockSize, false);
    for (const std::array<uint32_t, 4>& k : kStreams)
        for (uint32_t b = k[1]; b < k[1] + k[2] && b < uiBlockSize; b++)
            kCovered[b] = true;
    // Without this the round trip would compare pattern bytes with zeros: in the "apart" case
    // bytes 1200 to 1299 belong to no stream.
    for (unsigned int b = 0; b < uiBlockSize; b++)
        if (!kCovered[b])
            puc[b] = 0;
    sp->AddDataBlock(uiBlockSize, puc);
    return sp;
}

// Null stands for a failed load and also for a first object of another type. The result is a plain
// pointer to an object held by kLoad, so the caller must keep that stream alive while using it.
NiAdditionalGeometryData* Reload(const std::string& kBytes, NiStream& kLoad)
{
    if (!kLoad.Load(kBytes.data(), static_cast<int>(kBytes.size())))
        return nullptr;
    return NiDynamicCast(NiAdditionalGeometryData, kLoad.GetObjectAt(0));
}

TEST(AdditionalGeometryData, StreamsAreSavedInRuns)
{
    struct Case
    {
        const char* m_pcName;
        NiAdditionalGeometryDataPtr m_spData;
        std::string m_kRunHeader; // run count, run offsets, first run's component count and sizes
    };
    const uint32_t F3 = NiAdditionalGeometryData::AGD_NITYPE_FLOAT3;
    const uint32_t F1 = NiAdditionalGeometryData::AGD_NITYPE_FLOAT1;
    // Interleaved streams share one run of 3 + 3 components, 4 bytes each. In "touching", 300
    // vertices of 4 bytes end at 1200, where the next stream begins, so both join into one run of
    // two components. In "apart" the next begins at 1300, and the 100-byte gap makes a second run
    // with its own offset. Each header stops at the first run's sizes because vertex data follows
    // them.
    const Case akCases[] = {
        {"interleaved", OneBlock(10, 240, {{F3, 0, 240, 24}, {F3, 12, 240, 24}}), NifU32s({1, 0, 6, 4, 4, 4, 4, 4, 4})},
        {"touching", OneBlock(300, 2400, {{F1, 0, 1200, 4}, {F1, 1200, 1200, 4}}), NifU32s({1, 0, 2, 4, 4})},
        {"apart", OneBlock(300, 2500, {{F1, 0, 1200, 4}, {F1, 1300, 1200, 4}}), NifU32s({2, 0, 1300, 1, 4})},
        // Records out of offset order are sorted before cutting.
        {"unsorted", OneBlock(300, 2500, {{F1, 1300, 1200, 4}, {F1, 0, 1200, 4}}), NifU32s({2, 0, 1300, 1, 4})},
        // The first run is written where it lies.
        {"first run inside the block", OneBlock(4, 64, {{F3, 16, 48, 12}}), NifU32s({1, 16, 3, 4, 4, 4})},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        const std::string kSaved = NifSaved(k.m_spData);
        ASSERT_FALSE(kSaved.empty());
        // The header is looked for anywhere in the saved bytes, so the check does not depend on
        // how much the file puts before it.
        EXPECT_NE(kSaved.find(k.m_kRunHeader), std::string::npos);
        NiStream kLoad;
        NiAdditionalGeometryData* pkLoaded = Reload(kSaved, kLoad);
        ASSERT_NE(pkLoaded, nullptr) << kLoad.GetLastErrorMessage();
        EXPECT_TRUE(k.m_spData->IsEqual(pkLoaded));
    }
}

TEST(AdditionalGeometryData, WhichStreamsArePresent)
{
    const uint32_t F3 = NiAdditionalGeometryData::AGD_NITYPE_FLOAT3;
    // Stream 0 is the one expected to be found. Stream 1 has type 0, stream 2 gets a block index
    // equal to the block count, and stream 3 would end at 40 + 24 = 64 in a block of 48 bytes.
    NiAdditionalGeometryDataPtr sp =
        OneBlock(2, 48, {{F3, 0, 24, 12}, {0, 0, 24, 12}, {F3, 24, 24, 12}, {F3, 40, 24, 12}});
    sp->GetDataStreamRecord(2)->m_uiBlockIndex = 1; // the block count

    uint8_t* puc = nullptr;
    unsigned int uiType = 99, uiTotal = 0, uiUnit = 0, uiStride = 0;
    unsigned short usVertices = 0;
    ASSERT_TRUE(sp->GetDataStream(0, puc, uiType, usVertices, uiTotal, uiUnit, uiStride));
    EXPECT_EQ(puc, sp->GetDataBlock(0)->m_pucDataBlock);
    EXPECT_EQ(uiType, F3);
    EXPECT_EQ(usVertices, 2);
    EXPECT_EQ(uiTotal, 24u);
    EXPECT_EQ(uiUnit, 12u);
    EXPECT_EQ(uiStride, 12u);

    // Set to a value no stream here has, so the 0 expected below must have been written by the
    // call.
    uiType = 99;
    EXPECT_FALSE(sp->GetDataStream(1, puc, uiType, usVertices, uiTotal, uiUnit, uiStride));
    EXPECT_EQ(uiType, 0u); // written even for an absent stream
    EXPECT_FALSE(sp->GetDataStream(2, puc, uiType, usVertices, uiTotal, uiUnit, uiStride));
    // A stream running past the end of its block is not handed out.
    EXPECT_FALSE(sp->GetDataStream(3, puc, uiType, usVertices, uiTotal, uiUnit, uiStride));
    EXPECT_FALSE(sp->GetDataStream(4, puc, uiType, usVertices, uiTotal, uiUnit, uiStride));

    // Removing the block clears the streams that lived in it, flags aside.
    sp->GetDataStreamRecord(0)->m_ucFlags = 5;
    EXPECT_TRUE(sp->RemoveDataBlock(0, true));
    EXPECT_FALSE(sp->RemoveDataBlock(0, true));
    EXPECT_FALSE(sp->RemoveDataBlock(7, true));
    EXPECT_EQ(sp->GetDataStreamRecord(0)->m_uiType, 0u);
    EXPECT_EQ(sp->GetDataStreamRecord(0)->m_uiTotalSize, 0u);
    EXPECT_EQ(sp->GetDataStreamRecord(0)->m_ucFlags, 5);
    // Record 2 names block 1, so removing block 0 must leave it as it was.
    EXPECT_EQ(sp->GetDataStreamRecord(2)->m_uiType, F3);
}

TEST(AdditionalGeometryData, ViewerStringsNameTypesAndConsistency)
{
    NiAdditionalGeometryDataPtr sp = OneBlock(1, 4, {{1, 0, 4, 4}, {40, 0, 4, 4}, {33, 0, 4, 4}});
    sp->GetDataStreamRecord(0)->m_ucFlags = 6;
    sp->GetDataStreamRecord(1)->m_ucFlags = 4;
    sp->GetDataStreamRecord(2)->m_ucFlags = 3;
    // Block 0 keeps its bytes, so the NULL line expected below has to come from this second block,
    // added empty and then removed.
    sp->AddDataBlock(0, nullptr);
    sp->RemoveDataBlock(1, false);
    NiViewerStringsArray kStrings;
    sp->GetViewerStrings(&kStrings);
    // Each string is copied with a line break after it, and the expected texts end in the same
    // break, so a longer name that starts alike does not match. The search ignores order and does
    // not tie a text to its record.
    std::string kAll;
    for (unsigned int i = 0; i < kStrings.GetSize(); i++)
        kAll += std::string(kStrings.GetAt(static_cast<unsigned short>(i))) + "\n";
    NiFreeViewerStrings(kStrings);
    for (const char* pc :
         {"m_uiType = AGD_NITYPE_FLOAT1\n", "m_uiType = UNKNOWN!!!\n", "m_uiType = AGD_NITYPE_COUNT\n",
          "Consistency = STATIC\n", "Consistency = VOLATILE\n", "Consistency = MUTABLE\n", "m_pucDataBlock = NULL\n"})
        EXPECT_NE(kAll.find(pc), std::string::npos) << pc;
}

// A record: vertex count 2, one FLOAT1 stream at the given offset, one block
// of 8 bytes with the given runs and component counts.
NifBytes Record(uint32_t uiStreamOffset, uint32_t uiRuns, uint32_t uiComponents, uint32_t uiRunOffset,
                uint32_t uiBlockSize = 8)
{
    NifBytes k;
    k.U16(2);
    // Stream count 1, then type 1, unit size 4, total size 8 for two vertices, stride 4 and block
    // 0.
    k.U32(1).U32(1).U32(4).U32(8).U32(4).U32(0).U32(uiStreamOffset).U8(2);
    k.U32(1).U8(1).U32(uiBlockSize);
    k.U32(uiRuns);
    for (uint32_t i = 0; i < uiRuns; i++)
        k.U32(i == 0 ? uiRunOffset : 0);
    for (uint32_t i = 0; i < uiRuns; i++)
    {
        k.U32(uiComponents);
        for (uint32_t c = 0; c < uiComponents; c++)
            k.U32(4);
        // Two vertices of uiComponents * 4 bytes: one component gives bytes 0 to 7, which fill the
        // default block exactly.
        for (uint32_t b = 0; b < uiComponents * 4 * 2 && b < 4096; b++)
            k.U8(static_cast<uint8_t>(b));
    }
    return k;
}

TEST(AdditionalGeometryData, BadRecordsFailTheLoad)
{
    const uint32_t V = NI_STREAM_VERSION(20, 3, 0, 9);
    {
        // A control: the same helper with fitting values loads, so a failure below is due to the
        // values that were changed. Byte 5 reads 5 because Record numbers its data from 0.
        NifBytes kGood = NifFileOf(V, {{"NiAdditionalGeometryData", Record(0, 1, 1, 0)}});
        NiStream kLoad;
        NiAdditionalGeometryData* pk = Reload(std::string(kGood.Data(), kGood.Size()), kLoad);
        ASSERT_NE(pk, nullptr) << kLoad.GetLastErrorMessage();
        EXPECT_EQ(pk->GetDataBlock(0)->m_pucDataBlock[5], 5);
    }
    struct Case
    {
        const char* m_pcName;
        NifBytes m_kRecord;
    };
    NifBytes kHugeBlock;
    kHugeBlock.U16(2).U32(0).U32(1).U8(1).U32(0x7FFFFFF0).U32(0);
    NifBytes kManyBlocks;
    kManyBlocks.U16(2).U32(0).U32(0x10000);
    NifBytes kManyStreams;
    kManyStreams.U16(2).U32(0x1000000);
    // With 8-byte blocks, a run of 8 bytes at offset 4 ends at 12, two components need 2 * 4 * 2 =
    // 16 bytes, and a stream of 8 bytes at offset 4 ends at 12 though its run fits. 26 components
    // are one more than MAX_COMPONENTS_PER_RUN allows.
    const Case akCases[] = {
        {"26 runs", Record(0, 26, 0, 0)},
        {"26 components", Record(0, 1, 26, 0)},
        {"run past the block", Record(0, 1, 1, 4)},
        {"run larger than the block", Record(0, 1, 2, 0)},
        {"stream past the block", Record(4, 1, 1, 0)},
        {"block larger than the file", kHugeBlock},
        {"block count past the array", kManyBlocks},
        {"stream count past the file", kManyStreams},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        NifBytes kFile = NifFileOf(V, {{"NiAdditionalGeometryData", k.m_kRecord}});
        NiStream kLoad;
        EXPECT_FALSE(kLoad.Load(kFile.Data(), kFile.Size()));
        EXPECT_EQ(kLoad.GetLastError(), static_cast<unsigned int>(NiStream::FILE_CORRUPT));
        EXPECT_NE(std::string(kLoad.GetLastErrorMessage()).find("Corrupt NIF file"), std::string::npos);
    }
}
} // namespace

TEST(AdditionalGeometryDataTypes, ComponentSizesAppendPerStream)
{
    using AGD = NiAdditionalGeometryData;
    // Types that stand for no format add nothing. Six four-component types give 24 entries, so the
    // seventh has room for one of its four and the count ends at 25.
    const struct
    {
        std::vector<unsigned int> kTypes;
        std::vector<uint32_t> kExpected;
    } akCases[] = {
        {{AGD::AGD_NITYPE_FLOAT3}, {4, 4, 4}},
        {{AGD::AGD_NITYPE_USHORT2}, {2, 2}},
        {{AGD::AGD_NITYPE_BLEND4}, {1, 1, 1, 1}},
        {{AGD::AGD_NITYPE_FLOAT3, AGD::AGD_NITYPE_UBYTE4}, {4, 4, 4, 1, 1, 1, 1}},
        {{AGD::AGD_NITYPE_INVALID, AGD::AGD_NITYPE_COUNT, 40}, {}},
        // Seven four-component streams fill the 25 entries and stop there.
        {std::vector<unsigned int>(7, AGD::AGD_NITYPE_LONG4), std::vector<uint32_t>(25, 4)},
    };
    for (const auto& c : akCases)
    {
        // One entry longer than the limit passed in: that last entry stays 0 unless the append
        // writes past its limit.
        uint32_t auiSizes[AGD::MAX_COMPONENTS_PER_RUN + 1] = {};
        unsigned int uiCount = 0;
        for (unsigned int uiType : c.kTypes)
        {
            AGD::DataStreamRecord kRecord;
            kRecord.m_uiType = uiType;
            kRecord.AppendComponentSizes(auiSizes, uiCount, AGD::MAX_COMPONENTS_PER_RUN);
        }
        ASSERT_EQ(uiCount, c.kExpected.size());
        EXPECT_EQ(std::vector<uint32_t>(auiSizes, auiSizes + uiCount), c.kExpected);
        EXPECT_EQ(auiSizes[AGD::MAX_COMPONENTS_PER_RUN], 0u);
    }
}

TEST(AdditionalGeometryDataTypes, BlocksAreEqualBySizeAndBytes)
{
    using Block = NiAdditionalGeometryData::NiAGDDataBlock;
    uint8_t aucA[5] = {1, 2, 3, 4, 5};
    uint8_t aucB[5] = {1, 2, 3, 4, 6};
    Block kEmpty1, kEmpty2, kA, kB, kShort;
    kA.m_uiDataBlockSize = 5;
    kA.m_pucDataBlock = aucA;
    kB.m_uiDataBlockSize = 5;
    kB.m_pucDataBlock = aucB;
    // Shares its bytes with kA and is one byte shorter, so the size alone must tell them apart,
    // whichever block is asked.
    kShort.m_uiDataBlockSize = 4;
    kShort.m_pucDataBlock = aucA;
    EXPECT_TRUE(kEmpty1.IsEqual(kEmpty2));
    EXPECT_TRUE(kA.IsEqual(kA));
    EXPECT_FALSE(kA.IsEqual(kB));
    EXPECT_FALSE(kShort.IsEqual(kA));
    EXPECT_FALSE(kA.IsEqual(kShort));
}
