// The Direct3D 10 per-draw preparation over the recording null device: when streams are
// repacked (static, volatile, software skinning), the index data of lines and particles, the
// camera-facing particle quads and the bone-matrix palette's once-per-frame rule.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/main/NiLinesData.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiParticlesData.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/shaders/d3d10/NiD3D10GeometryData.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10VertexDescription.h"
#include "platform/d3d10/D3D10Extras.h"

namespace
{
using Decl = NiShaderDeclaration;

// Makes a NiMemAlloc array from a list of values for the geometry constructors. Nothing here frees
// it, because each result is handed straight to a data object. No constructor runs on the raw
// memory, so it suits simple types such as points, shorts and bytes.
template <class T>
T* PrepArray(std::initializer_list<T> kValues)
{
    T* p = static_cast<T*>(NiMemAlloc(sizeof(T) * kValues.size()));
    std::copy(kValues.begin(), kValues.end(), p);
    return p;
}

class D3D10PreparationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pkDevice = D3D10CreateNullDevice();
        m_pkRenderer = new NiD3D10Renderer(m_pkDevice);
        // The shared description has a position and nothing else, so a packed vertex is three
        // floats and the first float of the stream is the first vertex's x.
        ASSERT_TRUE(NiD3D10VertexDescription::Create(2, 1, m_spPositions));
        m_spPositions->SetEntry(0, 0, Decl::SHADERPARAM_NI_POSITION, Decl::SPTYPE_FLOAT3, NiFixedString("POSITION"), 0,
                                0);
    }
    void TearDown() override
    {
        // The description is let go before the renderer, and the renderer before the device.
        m_spPositions = nullptr;
        delete m_pkRenderer;
        m_pkDevice->Release();
    }
    // Copies the stream's buffer into a staging buffer and returns its contents as values of T.
    // The length comes from the buffer's own description, so the result covers the whole buffer
    // and may be longer than the part in use.
    template <class T>
    std::vector<T> Read(NiD3D10DataStream* pkStream)
    {
        ID3D10Buffer* pkBuffer = pkStream->GetBuffer();
        D3D10_BUFFER_DESC kDesc = {};
        pkBuffer->GetDesc(&kDesc);
        const D3D10_BUFFER_DESC kStaging{kDesc.ByteWidth, D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_READ, 0};
        ID3D10Buffer* pkCopy = nullptr;
        m_pkDevice->CreateBuffer(&kStaging, nullptr, &pkCopy);
        m_pkDevice->CopyResource(pkCopy, pkBuffer);
        void* pvData = nullptr;
        pkCopy->Map(D3D10_MAP_READ, 0, &pvData);
        std::vector<T> kOut(kDesc.ByteWidth / sizeof(T));
        std::memcpy(kOut.data(), pvData, kOut.size() * sizeof(T));
        pkCopy->Unmap();
        pkCopy->Release();
        return kOut;
    }
    static NiTriShapeData* Triangle()
    {
        return new NiTriShapeData(3, PrepArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr, nullptr, nullptr,
                                  0, 0, 1, PrepArray<unsigned short>({0, 1, 2}));
    }

    ID3D10Device* m_pkDevice = nullptr;
    NiD3D10Renderer* m_pkRenderer = nullptr;
    NiD3D10VertexDescriptionPtr m_spPositions;
};

// Each row prepares the same triangle twice and moves a vertex in between. The x value found
// afterwards tells whether the second preparation packed again: 0 is the old position, 5 the new
// one.
TEST_F(D3D10PreparationTest, StaticDataIsPackedOnceVolatileDataEveryTime)
{
    struct Case
    {
        const char* pcName;
        NiGeometryData::Consistency eConsistency;
        bool bMarkChanged;
        float fSecondX; // the first vertex's x in the stream after the second preparation
    };
    const Case akCases[] = {
        {"static, changed: left alone", NiGeometryData::STATIC, true, 0.0f},
        {"mutable, unchanged: left alone", NiGeometryData::MUTABLE, false, 0.0f},
        {"mutable, changed: repacked", NiGeometryData::MUTABLE, true, 5.0f},
        {"volatile, unmarked: repacked", NiGeometryData::VOLATILE, false, 5.0f},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        NiTriShapeDataPtr spData = Triangle();
        spData->SetConsistency(k.eConsistency);
        // New geometry data has no buffers yet, so the first preparation packs the streams
        // whatever the consistency is.
        NiD3D10GeometryData kRD(1, nullptr);
        ASSERT_TRUE(m_pkRenderer->PrepareTriGeometryData(&kRD, spData, nullptr, m_spPositions, false));
        ASSERT_NE(kRD.GetVertexBuffer(0), nullptr);
        EXPECT_EQ(kRD.GetIndexCount(0), 3u);
        EXPECT_EQ(Read<uint16_t>(kRD.GetIndexBuffer(0)), (std::vector<uint16_t>{0, 1, 2}));
        EXPECT_EQ(spData->GetDirtyFlags() & 0x0FFF, 0u) << "the dirty flags are cleared";

        // Writing through the pointer sets no dirty flag. The volatile row picks up the change
        // anyway, while the mutable one needs the MarkAsChanged below.
        spData->GetVertices()[0].x = 5.0f;
        if (k.bMarkChanged)
            spData->MarkAsChanged(1);
        // The first preparation created the buffers, so its calls are cleared away before the
        // static row is checked for silence.
        D3D10ClearCallLog(m_pkDevice);
        ASSERT_TRUE(m_pkRenderer->PrepareTriGeometryData(&kRD, spData, nullptr, m_spPositions, false));
        if (k.eConsistency == NiGeometryData::STATIC)
        {
            EXPECT_TRUE(D3D10GetCallLog(m_pkDevice).empty()) << "no device call at all";
        }
        EXPECT_EQ(Read<float>(kRD.GetVertexBuffer(0))[0], k.fSecondX);
    }
    // Without geometry data to fill, the preparation is refused.
    EXPECT_FALSE(m_pkRenderer->PrepareTriGeometryData(nullptr, Triangle(), nullptr, m_spPositions, false));
}

// With software skinning the positions in the stream belong to the deformation step, so a
// preparation must not overwrite them with the undeformed ones.
TEST_F(D3D10PreparationTest, SoftwareSkinnedPositionsAreLeftToTheDeformation)
{
    NiTriShapeDataPtr spData = Triangle();
    NiD3D10GeometryData kRD(1, nullptr);
    NiPointer<NiSkinInstance> spSkin = new NiSkinInstance; // no skin partition: software skinning
    m_pkRenderer->SetFrameID(1);
    ASSERT_TRUE(m_pkRenderer->PrepareTriGeometryData(&kRD, spData, spSkin, m_spPositions, false));
    const std::vector<float> kFirst = Read<float>(kRD.GetVertexBuffer(0));
    // The x of vertex 1 goes from 1 to 9 and is marked as changed, so an unchanged stream
    // afterwards is due to the skin instance and not to a missing flag.
    spData->GetVertices()[1].x = 9.0f;
    spData->MarkAsChanged(1);
    ASSERT_TRUE(m_pkRenderer->PrepareTriGeometryData(&kRD, spData, spSkin, m_spPositions, false));
    EXPECT_EQ(Read<float>(kRD.GetVertexBuffer(0)), kFirst) << "the stream keeps the positions it had";
    // The preparation stamps the skin instance with the renderer's frame number, which was set to
    // 1 above.
    EXPECT_EQ(spSkin->GetFrameID(), 1u);
}

TEST_F(D3D10PreparationTest, LinesJoinFlaggedVerticesAndCloseTheLoop)
{
    NiPointer<NiLinesData> spLines = new NiLinesData(3, PrepArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), nullptr,
                                                     nullptr, 0, 0, PrepArray<uint8_t>({1, 0, 1}));
    NiD3D10GeometryData kRD(1, nullptr);
    ASSERT_TRUE(m_pkRenderer->PrepareLineGeometryData(&kRD, spLines, m_spPositions, false));
    EXPECT_EQ(kRD.GetIndexCount(0), 4u);
    const std::vector<uint16_t> kIndices = Read<uint16_t>(kRD.GetIndexBuffer(0));
    ASSERT_GE(kIndices.size(), 4u);
    // Just the first four entries are compared, since the index buffer may have room for more.
    EXPECT_EQ(std::vector<uint16_t>(kIndices.begin(), kIndices.begin() + 4), (std::vector<uint16_t>{0, 1, 2, 0}));
}

// Each particle becomes four corners, its centre plus or minus the two camera vectors passed in,
// and two triangles. A vertex is 3 position, 3 normal and 2 texture floats, 8 in all.
TEST_F(D3D10PreparationTest, ParticlesBecomeQuadsFacingTheCamera)
{
    NiPointer<NiParticlesData> spParticles = new NiParticlesData(2, PrepArray<NiPoint3>({{0, 0, 0}, {10, 0, 0}}),
                                                                 nullptr, nullptr, nullptr, nullptr, nullptr);
    NiD3D10VertexDescriptionPtr spDesc;
    ASSERT_TRUE(NiD3D10VertexDescription::Create(3, 1, spDesc));
    spDesc->SetEntry(0, 0, Decl::SHADERPARAM_NI_POSITION, Decl::SPTYPE_FLOAT3, NiFixedString("POSITION"), 0, 0);
    spDesc->SetEntry(0, 1, Decl::SHADERPARAM_NI_NORMAL, Decl::SPTYPE_FLOAT3, NiFixedString("NORMAL"), 0, 0);
    spDesc->SetEntry(0, 2, Decl::SHADERPARAM_NI_TEXCOORD0, Decl::SPTYPE_FLOAT2, NiFixedString("TEXCOORD"), 0, 0);
    NiD3D10GeometryData kRD(1, nullptr);
    ASSERT_TRUE(m_pkRenderer->PrepareParticleGeometryData(&kRD, spParticles, spDesc, NiPoint3(1, 0, 0),
                                                          NiPoint3(0, 1, 0), false));
    // Two particles with two triangles of three indices each.
    EXPECT_EQ(kRD.GetIndexCount(0), 12u);
    const std::vector<float> kVertices = Read<float>(kRD.GetVertexBuffer(0));
    ASSERT_GE(kVertices.size(), 4u * 8);
    // The corners go round from (-1, -1) for a particle at the origin. The normal (0, 0, 1) is the
    // cross product of the two camera vectors, and the second texture coordinate is 1 at the
    // bottom and 0 at the top.
    const float afExpected[4][8] = {
        {-1, -1, 0, 0, 0, 1, 0, 1}, {1, -1, 0, 0, 0, 1, 1, 1}, {1, 1, 0, 0, 0, 1, 1, 0}, {-1, 1, 0, 0, 0, 1, 0, 0}};
    for (unsigned int v = 0; v < 4; v++)
        for (unsigned int f = 0; f < 8; f++)
            EXPECT_FLOAT_EQ(kVertices[v * 8 + f], afExpected[v][f]) << "vertex " << v << " float " << f;
    // Float 32 is the x of vertex 4. The second particle stands at x = 10, and one unit to the
    // left of it is 9.
    EXPECT_FLOAT_EQ(kVertices[4 * 8], 9.0f) << "the second particle's first corner";
    const std::vector<uint16_t> kIndices = Read<uint16_t>(kRD.GetIndexBuffer(0));
    // The second quad repeats the pattern of the first with 4 added to each index.
    EXPECT_EQ(std::vector<uint16_t>(kIndices.begin(), kIndices.begin() + 12),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}

// One bone at (1, 2, 3) with identity transforms elsewhere, so the palette shows the bone's
// translation and where it is put. The steps depend on each other through the frame number and row
// count the skin instance was last computed for.
TEST_F(D3D10PreparationTest, BonePalettesAreComputedOncePerFrameAndRowCount)
{
    NiPointer<NiNode> spBone = new NiNode;
    spBone->SetTranslate(NiPoint3(1, 2, 3));
    // The palette is built from the bone's world transform, which follows the translation only
    // after an update.
    spBone->Update(0.0f);
    NiTransform kIdentity;
    NiSkinData* pkSkinData = new NiSkinData(1, new NiSkinData::BoneRecord[1], kIdentity);
    NiPointer<NiSkinInstance> spSkin = new NiSkinInstance(
        pkSkinData, nullptr, new NiAVObject* [1] { spBone });
    m_pkRenderer->SetFrameID(7);

    m_pkRenderer->ComputeBoneMatrices(spSkin, kIdentity, false, 3, false);
    // With 3 rows the translation takes the last column, at elements 3, 7 and 11.
    const float afRows3[12] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3};
    for (unsigned int i = 0; i < 12; i++)
        EXPECT_FLOAT_EQ(spSkin->GetBoneMatrices()[i], afRows3[i]) << "3 rows ignore the transpose argument: " << i;

    // A value no computation would produce here; if it survives the next call, the palette was
    // left alone.
    spSkin->GetBoneMatrices()[3] = 42.0f;
    m_pkRenderer->ComputeBoneMatrices(spSkin, kIdentity, false, 3, false);
    EXPECT_EQ(spSkin->GetBoneMatrices()[3], 42.0f) << "the same frame and row count: not computed again";

    // Still frame 7, but the row count differs from the last call, so the palette is computed
    // again and the 42 disappears.
    m_pkRenderer->ComputeBoneMatrices(spSkin, kIdentity, false, 4, false);
    // With 4 rows and no transposing the translation moves to elements 12, 13 and 14.
    const float afRows4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    for (unsigned int i = 0; i < 16; i++)
        EXPECT_FLOAT_EQ(spSkin->GetBoneMatrices()[i], afRows4[i]) << "translation in the last row: " << i;
    // A new frame number is needed here: the row count stays at 4, so within frame 7 the call
    // below would be skipped.
    m_pkRenderer->SetFrameID(8);
    m_pkRenderer->ComputeBoneMatrices(spSkin, kIdentity, true, 4, true);
    // Element 3 was 0 in the previous layout and now holds the x translation of 1, which also
    // proves that the palette was computed again.
    EXPECT_FLOAT_EQ(spSkin->GetBoneMatrices()[3], 1.0f) << "transposed: translation in the last column";
    EXPECT_FLOAT_EQ(spSkin->GetSkinToWorldMatrix()[15], 1.0f);
}
} // namespace
