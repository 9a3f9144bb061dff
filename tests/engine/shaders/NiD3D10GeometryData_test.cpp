// The Direct3D 10 geometry buffer: streams, strides and offsets checked against the stream
// count, buffers of the right kind only, partitions, and input layouts cached per byte code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/shaders/d3d10/NiD3D10Error.h"
#include "engine/shaders/d3d10/NiD3D10GeometryData.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "platform/d3d10/D3D10Extras.h"

namespace
{

// The list is made on first use and shared by the tests of this file, so SetUp has to empty it
// before each one.
std::vector<std::string>& GeometryDataWarnings()
{
    static std::vector<std::string> s_kWarnings;
    return s_kWarnings;
}

// The hook is a plain function pointer that carries no context, which is why the text goes to a
// shared list and not into the fixture. It is stored as a string copy.
void GeometryDataRecordWarning(const char* pcText)
{
    GeometryDataWarnings().push_back(pcText);
}

class D3D10GeometryDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pkDevice = D3D10CreateNullDevice();
        m_pkRenderer = new NiD3D10Renderer(m_pkDevice);
        GeometryDataWarnings().clear();
        NiD3D10Renderer::SetWarningHook(&GeometryDataRecordWarning);
    }
    void TearDown() override
    {
        // The hook is removed first, so that nothing is recorded while the renderer is torn down
        // and no later test inherits it.
        NiD3D10Renderer::SetWarningHook(nullptr);
        delete m_pkRenderer;
        m_pkDevice->Release();
    }
    static NiD3D10DataStreamPtr MakeStream(unsigned int uiType)
    {
        NiD3D10DataStreamPtr spStream;
        // EXPECT is used because ASSERT works only in functions returning void. On failure the
        // caller gets whatever Create left in the pointer.
        EXPECT_TRUE(NiD3D10DataStream::Create(64, NiD3D10DataStream::ACCESS_CPU_WRITE_FREQUENT, uiType, spStream));
        return spStream;
    }
    std::string LastWarning() const { return GeometryDataWarnings().empty() ? "" : GeometryDataWarnings().back(); }

    ID3D10Device* m_pkDevice = nullptr;
    NiD3D10Renderer* m_pkRenderer = nullptr;
};

TEST_F(D3D10GeometryDataTest, PartitionsAndPrimitives)
{
    // The array has one entry more than there are partitions, the last being the total. Partition
    // 0 runs from 0 to 2 and holds 2 primitives; partition 1 runs from 2 to 5 and holds 3.
    const unsigned int auiStarts[] = {0, 2, 5};
    NiD3D10GeometryData kData(2, auiStarts);
    EXPECT_EQ(kData.GetPartitionCount(), 2u);
    EXPECT_EQ(kData.GetTotalPrimitiveCount(), 5u);
    EXPECT_EQ(kData.GetFirstPrimitive(1), 2u);
    EXPECT_EQ(kData.GetPrimitiveCount(1), 3u);
    // Partition 2 is past the end and counts as empty.
    EXPECT_EQ(kData.GetPrimitiveCount(2), 0u);
    EXPECT_EQ(kData.GetIndexFormat(4), DXGI_FORMAT_R16_UINT);
    // Index 4 is the last of the 5 primitives. Index 5 below is one too far: it brings a warning,
    // and asking for its index buffer gives null.
    kData.SetIndexCount(4, 36);
    EXPECT_EQ(kData.GetIndexCount(4), 36u);
    kData.SetIndexCount(5, 1);
    EXPECT_EQ(LastWarning(), "NiD3D10Renderer WARNING: Attempting to access invalid primitive in "
                             "NiD3D10GeometryBuffer!\n");
    EXPECT_EQ(kData.GetIndexBuffer(5), nullptr);
    // Without a start array each partition gets one primitive, so 3 partitions make 3 in total.
    NiD3D10GeometryData kOnePerPartition(3, nullptr);
    EXPECT_EQ(kOnePerPartition.GetTotalPrimitiveCount(), 3u);
}

TEST_F(D3D10GeometryDataTest, StridesAndOffsetsMatchTheStreamCount)
{
    NiD3D10GeometryData kData(1, nullptr);
    kData.SetVertexBufferCount(2);
    const unsigned int auiThree[] = {12, 16, 20};
    // A count that does not match is refused as a whole. The first two strides are not taken over
    // either, so stride 0 is still 0 afterwards.
    kData.SetStrides(auiThree, 3);
    EXPECT_EQ(LastWarning(), "NiD3D10Renderer WARNING: Attempting to set 3 vertex buffer strides in a "
                             "NiD3D10GeometryData object that expects 2 vertex buffers.\n");
    EXPECT_EQ(kData.GetStride(0), 0u);
    kData.SetStrides(auiThree, 2);
    EXPECT_EQ(kData.GetStride(1), 16u);
    kData.SetVBOffsets(0, auiThree, 1);
    EXPECT_EQ(LastWarning(), "NiD3D10Renderer WARNING: Attempting to set 1 VB offsets in a NiD3D10GeometryData "
                             "object that expects 2 VB offsets\n");
    // Starting at the second entry passes 16 and 20, so the offset for stream 1 is 20. Offsets are
    // kept per primitive, with one for each vertex stream.
    kData.SetVBOffsets(0, auiThree + 1, 2);
    ASSERT_NE(kData.GetVBOffsets(0), nullptr);
    EXPECT_EQ(kData.GetVBOffsets(0)[1], 20u);
    // Changing the stream count to 0 drops the stored offsets, and the getter then returns null.
    kData.SetVertexBufferCount(0);
    EXPECT_EQ(kData.GetVBOffsets(0), nullptr);
}

TEST_F(D3D10GeometryDataTest, BuffersOfTheWrongKindAreRefused)
{
    NiD3D10GeometryData kData(1, nullptr);
    kData.SetVertexBufferCount(1);
    // This stream has a real buffer, so it is refused for its type alone.
    NiD3D10DataStreamPtr spConstant = MakeStream(NiD3D10DataStream::TYPE_CONSTANT);
    kData.SetVertexBuffer(0, spConstant);
    EXPECT_EQ(kData.GetVertexBuffer(0), nullptr);
    EXPECT_EQ(LastWarning(), "NiD3D10Renderer WARNING: Attempting to set a non-vertex buffer NiD3D10DataStream "
                             "object as a vertex buffer on an NiD3D10GeometryData object.\n");
    // With one vertex stream expected, 0 is the only valid index. The stream is of the right type,
    // so the index is what fails.
    kData.SetVertexBuffer(1, MakeStream(NiD3D10DataStream::TYPE_VERTEX));
    EXPECT_EQ(LastWarning(), "NiD3D10Renderer WARNING: Attempting to set vertex buffer index 1 in a "
                             "NiD3D10GeometryData object that expects 1 vertex buffers.\n");
    // A stream built directly has no device buffer behind it. It is refused as an index buffer
    // just as the constant stream is.
    NiD3D10DataStreamPtr spEmpty = new NiD3D10DataStream;
    kData.SetIndexBuffer(0, spEmpty);
    EXPECT_EQ(kData.GetIndexBuffer(0), nullptr);
    kData.SetIndexBuffer(0, spConstant);
    EXPECT_EQ(kData.GetIndexBuffer(0), nullptr);

    NiD3D10DataStreamPtr spVertex = MakeStream(NiD3D10DataStream::TYPE_VERTEX);
    NiD3D10DataStreamPtr spIndex = MakeStream(NiD3D10DataStream::TYPE_INDEX);
    kData.SetVertexBuffer(0, spVertex);
    kData.SetIndexBuffer(0, spIndex);
    EXPECT_EQ(kData.GetVertexBuffer(0), spVertex);
    EXPECT_EQ(kData.GetRawVertexBuffer(0), spVertex->GetBuffer());
    EXPECT_EQ(kData.GetRawIndexBuffer(0), spIndex->GetBuffer());
    // Reading out of range is handled like writing: null comes back and a warning is recorded.
    EXPECT_EQ(kData.GetVertexBuffer(3), nullptr);
    EXPECT_EQ(LastWarning(), "NiD3D10Renderer WARNING: Attempting to access invalid VB in NiD3D10GeometryBuffer!\n");
}

// The geometry data keeps a device buffer next to the stream it came from. Unlocking a staging
// stream replaces the stream's buffer, so the two differ until a refresh.
TEST_F(D3D10GeometryDataTest, RefreshTakesTheBufferAStagingStreamBecameImmutableWith)
{
    NiD3D10GeometryData kData(1, nullptr);
    kData.SetVertexBufferCount(1);
    NiD3D10DataStreamPtr spStream;
    ASSERT_TRUE(
        NiD3D10DataStream::Create(8, NiD3D10DataStream::ACCESS_GPU_READ, NiD3D10DataStream::TYPE_VERTEX, spStream));
    kData.SetVertexBuffer(0, spStream);
    // Taken before the unlock, while the stream still has its staging buffer.
    ID3D10Buffer* pkStaging = kData.GetRawVertexBuffer(0);
    ASSERT_NE(spStream->Lock(NiD3D10DataStream::LOCK_WRITE), nullptr);
    spStream->Unlock();
    ASSERT_NE(spStream->GetBuffer(), pkStaging);
    EXPECT_EQ(kData.GetRawVertexBuffer(0), pkStaging) << "kept alive until refreshed";
    // Takes the current buffer from each stream again; without this call a draw would go on using
    // the old staging buffer.
    kData.RefreshVertexBuffers();
    EXPECT_EQ(kData.GetRawVertexBuffer(0), spStream->GetBuffer());
}

TEST_F(D3D10GeometryDataTest, InputLayoutsAreCachedPerByteCode)
{
    NiD3D10GeometryData kData(1, nullptr);
    const D3D10_INPUT_ELEMENT_DESC akElements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, D3D10_INPUT_PER_VERTEX_DATA, 0},
    };
    kData.SetInputElements(akElements, 2);
    EXPECT_EQ(kData.GetInputElementCount(), 2u);
    // Both arrays hold the same four bytes at different addresses. The cache goes by address, so
    // they count as two byte codes.
    const uint8_t aucCodeA[4] = {1, 2, 3, 4};
    const uint8_t aucCodeB[4] = {1, 2, 3, 4};
    // Emptied so that the count below covers just the three selections.
    D3D10ClearCallLog(m_pkDevice);
    ASSERT_TRUE(kData.SelectInputLayout(aucCodeA, 4));
    ID3D10InputLayout* pkFirst = kData.GetCurrentInputLayout();
    ASSERT_TRUE(kData.SelectInputLayout(aucCodeB, 4));
    // The first code is selected again and must bring back the first layout without a further
    // device call.
    ASSERT_TRUE(kData.SelectInputLayout(aucCodeA, 4));
    EXPECT_EQ(kData.GetCurrentInputLayout(), pkFirst);
    unsigned int uiCreated = 0;
    // rfind with position 0 tests whether the entry begins with the call's name; each match adds
    // 1.
    for (const std::string& kCall : D3D10GetCallLog(m_pkDevice))
        uiCreated += kCall.rfind("CreateInputLayout", 0) == 0;
    EXPECT_EQ(uiCreated, 2u) << "one layout per byte-code address";

    // A failing device leaves the current layout and reports error 15.
    ASSERT_TRUE(NiD3D10Error::Exists()) << "made at the library's start-up";
    // The error text is static and outlives this test, so it is saved before the provoked failure
    // and put back afterwards.
    const std::string kLastError = NiDX9Renderer::GetLastErrorString();
    EXPECT_FALSE(kData.SelectInputLayout(nullptr, 0));
    EXPECT_EQ(kData.GetCurrentInputLayout(), pkFirst);
    EXPECT_EQ(NiD3D10Error::GetLastError(), 15u);
    NiDX9Renderer::SetLastErrorString(kLastError.c_str());
    kData.SetInputElements(nullptr, 0);
    EXPECT_EQ(kData.GetInputElementCount(), 0u);
}

TEST(D3D10GeometryFormatFlags, BitsOfEachPart)
{
    EXPECT_EQ(NiD3D10GeometryData::MakeVertexFormatFlags(true, false, false, 0), 1u << 22);
    // The last argument goes in from bit 24 upwards, so 3 gives 3u << 24, next to the single-bit
    // flags at 21 and 23.
    EXPECT_EQ(NiD3D10GeometryData::MakeVertexFormatFlags(false, true, true, 3), (1u << 23) | (1u << 21) | (3u << 24));
    // HasColors follows the first argument, which is bit 22. The count of 8 lies above it and does
    // not affect the answer.
    EXPECT_TRUE(NiD3D10GeometryData::HasColors(NiD3D10GeometryData::MakeVertexFormatFlags(true, true, false, 8)));
    EXPECT_FALSE(NiD3D10GeometryData::HasColors(NiD3D10GeometryData::MakeVertexFormatFlags(false, true, true, 8)));
}

} // namespace
