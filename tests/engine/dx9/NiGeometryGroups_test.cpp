// Geometry groups over the renderer's recording null device: the static blocks' best-fit
// allocation, the dynamic buffers' discard and no-overwrite offsets, the manager's groups and
// the chips the packing code gets from them.
#include <gtest/gtest.h>

#include <vector>

#include "../main/NifTestSupport.h"
#include "DX9TestRenderer.h"
#include "engine/main/NiStandardMaterial.h"
#include "engine/dx9/NiD3DGeometryGroupManager.h"
#include "engine/dx9/NiDynamicGeometryGroup.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiStaticGeometryGroup.h"
#include "engine/dx9/NiVBSet.h"
#include "engine/main/NiScreenTexture.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiTriStripsData.h"

namespace
{

class DX9GeometryGroups : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        // These cases read the fixed-function material's vertex formats.
        m_bWasFixedFunctionOnly = NiStandardMaterial::GetFixedFunctionOnly();
        NiStandardMaterial::SetFixedFunctionOnly(true);
        DX9TestRenderer::SetUp();
        ASSERT_NE(Make(), nullptr);
    }
    void TearDown() override
    {
        DX9TestRenderer::TearDown();
        NiStandardMaterial::SetFixedFunctionOnly(m_bWasFixedFunctionOnly);
    }
    bool m_bWasFixedFunctionOnly = true;
    NiD3DGeometryGroupManager* Manager() const { return renderer->GetGeometryGroupManager(); }
    static NiTriShapeData* Shape(unsigned short vertices, bool colours = false)
    {
        NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * vertices));
        for (unsigned short i = 0; i < vertices; i++)
            points[i] = NiPoint3(i, 0, 0);
        NiColorA* c = nullptr;
        if (colours)
        {
            c = static_cast<NiColorA*>(NiMemAlloc(sizeof(NiColorA) * vertices));
            for (unsigned short i = 0; i < vertices; i++)
                c[i] = NiColorA(1, 1, 1, 1);
        }
        return new NiTriShapeData(vertices, points, nullptr, c, nullptr, 0, 0, 0, nullptr);
    }
    static NiGeometryBufferData* Buff(NiGeometryData* data)
    {
        return static_cast<NiGeometryBufferData*>(data->GetRendererData());
    }
    unsigned int VertexBuffersMade() const { return static_cast<unsigned int>(Calls({"CreateVertexBuffer"}).size()); }
};

TEST_F(DX9GeometryGroups, StaticBlocksShareAndFreeTheirSpace)
{
    NiVBSet* set = NiVBSet::Create(NiVBSet::DEFAULT_BLOCK_SIZE, Device(), D3DFVF_XYZ, 0);
    NiVBChip* first = set->AllocateChip(1000, false);
    NiVBChip* second = set->AllocateChip(2000, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(set->GetBlockCount(), 1u);
    EXPECT_EQ(first->GetVB(), second->GetVB());
    EXPECT_EQ(first->GetOffset(), 0u);
    EXPECT_EQ(second->GetOffset(), 1000u);
    EXPECT_EQ(set->GetBlock(0)->GetSize(), 65536u);
    EXPECT_EQ(Calls({"CreateVertexBuffer"}), (std::vector<std::string>{"CreateVertexBuffer(65536, 0x8, 0x2, 1)"}));

    // Space below the fill level is not reused; freeing the top chip frees the block.
    set->FreeChip(0, first->GetIndex());
    EXPECT_EQ(set->GetBlock(0)->GetFillLevel(), 3000u);
    EXPECT_EQ(set->GetBlock(0)->GetTotalFree(), 65536u - 2000u);
    set->FreeChip(0, second->GetIndex());
    EXPECT_EQ(set->GetBlockCount(), 0u);
    EXPECT_TRUE(set->GetFreeList().empty());

    // A chip larger than the block size gets a block of its own size.
    NiVBChip* big = set->AllocateChip(100000, false);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(set->GetBlock(0)->GetSize(), 100000u);
    // Freeing an empty entry changes nothing.
    EXPECT_EQ(set->GetBlock(0)->FreeChip(7), 0u);
    delete set;
}

TEST_F(DX9GeometryGroups, NearlyFullBlocksLeaveTheFreeListUntilAChipIsFreed)
{
    NiVBSet* set = NiVBSet::Create(NiVBSet::DEFAULT_BLOCK_SIZE, Device(), D3DFVF_XYZ, 0);
    NiVBChip* nearlyAll = set->AllocateChip(65536 - 100, false);
    ASSERT_NE(nearlyAll, nullptr);
    EXPECT_TRUE(set->GetFreeList().empty());
    NiVBChip* small = set->AllocateChip(50, false);
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small->GetVB(), nearlyAll->GetVB()); // the full block was not offered
    EXPECT_EQ(set->GetBlockCount(), 2u);

    // Best fit: with blocks of 65486 and 100 + 65436 free bytes, the smaller that fits wins.
    set->FreeChip(nearlyAll->GetBlock()->GetIndex(), nearlyAll->GetIndex());
    std::vector<NiVBBlock*> list = set->GetFreeList();
    ASSERT_EQ(list.size(), 1u);
    NiVBChip* fits = set->AllocateChip(60000, false);
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(fits->GetBlock(), small->GetBlock());
    EXPECT_EQ(fits->GetOffset(), 50u);

    // Asked for a new block, the set makes one even with room left.
    const unsigned int blocks = set->GetBlockCount();
    set->AllocateChip(16, true);
    EXPECT_EQ(set->GetBlockCount(), blocks + 1);
    delete set;
    // The set let go of every buffer it made.
    EXPECT_EQ(Calls({"CreateVertexBuffer"}).size(), 3u);
}

TEST_F(DX9GeometryGroups, DynamicSetsGrowAndAppendUntilFull)
{
    struct Round
    {
        unsigned int bytes;
        unsigned int rounded;
    };
    for (const Round& r : {Round{3000, 3024}, Round{2048, 2048}, Round{16, 16}, Round{17, 48}})
        EXPECT_EQ(NiVBDynamicSet::RoundSize(r.bytes), r.rounded) << r.bytes;

    NiVBDynamicSet* set = NiVBDynamicSet::Create(2048, Device(), D3DFVF_XYZ);
    struct Step
    {
        unsigned int bytes;
        bool discard;
        unsigned int offset;
        uint32_t flags;
    };
    const Step steps[] = {
        {1000, false, 0, D3DLOCK_DISCARD}, {1000, false, 1000, D3DLOCK_NOOVERWRITE},
        {100, false, 0, D3DLOCK_DISCARD},  {100, false, 100, D3DLOCK_NOOVERWRITE},
        {100, true, 0, D3DLOCK_DISCARD},
    };
    for (const Step& s : steps)
    {
        unsigned int offset = 99;
        uint32_t flags = 0;
        EXPECT_NE(set->Allocate(s.bytes, offset, flags, s.discard, false), nullptr);
        EXPECT_EQ(offset, s.offset) << s.bytes;
        EXPECT_EQ(flags, s.flags) << s.bytes;
    }
    EXPECT_EQ(Calls({"CreateVertexBuffer"}), (std::vector<std::string>{"CreateVertexBuffer(2048, 0x208, 0x2, 0)"}));
    unsigned int offset;
    uint32_t flags;
    // A larger request makes a buffer twice as large, or of the request when that is larger still.
    set->Allocate(3000, offset, flags, false, true);
    EXPECT_EQ(set->GetSize(), 4096u);
    EXPECT_EQ(Calls({"CreateVertexBuffer"}).back(), "CreateVertexBuffer(4096, 0x218, 0x2, 0)");
    EXPECT_EQ(offset, 0u);
    set->Allocate(4000, offset, flags, false, true);
    EXPECT_EQ(Calls({"CreateVertexBuffer"}).size(), 2u) << "a request a little larger finds room";
    set->Allocate(9000, offset, flags, false, false);
    EXPECT_EQ(set->GetSize(), 9024u);
    // A request the device refuses gives no buffer.
    EXPECT_EQ(set->Allocate(512u << 20, offset, flags, false, false), nullptr);
    delete set;
}

TEST_F(DX9GeometryGroups, TheManagerMakesAndDestroysGroups)
{
    NiGeometryGroup* unshared = Manager()->CreateGroup(NiGeometryGroupManager::UNSHARED);
    EXPECT_EQ(unshared, renderer->GetDefaultGeometryGroup());
    EXPECT_EQ(Manager()->CreateGroup(NiGeometryGroupManager::UNSHARED), unshared);
    EXPECT_EQ(Manager()->CreateGroup(NiGeometryGroupManager::DYNAMIC), renderer->GetDynamicGeometryGroup());
    EXPECT_TRUE(renderer->GetDynamicGeometryGroup()->IsDynamic());
    NiGeometryGroup* one = Manager()->CreateGroup(NiGeometryGroupManager::STATIC);
    NiGeometryGroup* two = Manager()->CreateGroup(NiGeometryGroupManager::STATIC);
    EXPECT_NE(one, two);
    EXPECT_EQ(Manager()->CreateGroup(static_cast<NiGeometryGroupManager::RepackingBehavior>(3)), nullptr);
    EXPECT_EQ(Manager()->GetGroupCount(), 4u);
    EXPECT_EQ(NiGeometryGroupManager::GetManager(), Manager());

    NiTriShapeDataPtr data = Shape(3);
    EXPECT_TRUE(Manager()->AddObjectToGroup(one, data, nullptr));
    EXPECT_FALSE(Manager()->AddObjectToGroup(two, data, nullptr)); // it already has buffer data
    EXPECT_EQ(Buff(data)->GetGeometryGroup(), one);
    EXPECT_FALSE(Manager()->DestroyGroup(one));
    EXPECT_FALSE(Manager()->IsGroupEmpty(one));
    EXPECT_TRUE(Manager()->RemoveObjectFromGroup(data, nullptr));
    EXPECT_EQ(data->GetRendererData(), nullptr);
    EXPECT_FALSE(Manager()->RemoveObjectFromGroup(data, nullptr));
    EXPECT_TRUE(Manager()->DestroyGroup(one));
    EXPECT_TRUE(Manager()->DestroyGroup(two));
    EXPECT_FALSE(Manager()->DestroyGroup(nullptr));
    EXPECT_EQ(Manager()->GetGroupCount(), 2u);
}

TEST_F(DX9GeometryGroups, ObjectsGetThePrimitiveTypeAndLayoutOfTheirData)
{
    NiGeometryGroup* group = renderer->GetDefaultGeometryGroup();
    NiPoint2* uv = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * 3 * 2));
    NiTriShapeDataPtr shape = new NiTriShapeData(
        3, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), NewArray<NiPoint3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}),
        NewArray<NiColorA>({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}), uv, 2, 0x1000, 0, nullptr);
    NiTriStripsDataPtr strips =
        new NiTriStripsData(3, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr, nullptr, nullptr, 0, 0,
                            1, 1, NewArray<unsigned short>({3}), NewArray<unsigned short>({0, 1, 2}));
    ASSERT_TRUE(Manager()->AddObjectToGroup(group, shape, nullptr));
    ASSERT_TRUE(Manager()->AddObjectToGroup(group, strips, nullptr));
    EXPECT_EQ(Buff(shape)->GetType(), D3DPT_TRIANGLELIST);
    EXPECT_EQ(Buff(shape)->GetLayout(), 0x02E00000u); // two sets, normals, colours, binormals and tangents
    EXPECT_TRUE(Buff(shape)->ContainsVertexData(6));
    EXPECT_FALSE(Buff(shape)->ContainsVertexData(7));
    EXPECT_TRUE(Buff(shape)->ContainsVertexData(14));
    EXPECT_EQ(Buff(strips)->GetType(), D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(Buff(strips)->GetLayout(), 0u);
    EXPECT_EQ(group->GetObjectCount(), 2u);

    // Screen textures: colours and one texture set; the dynamic group marks them changed.
    NiScreenTexturePtr screen = new NiScreenTexture;
    screen->ClearRevisionID();
    ASSERT_TRUE(Manager()->AddScreenTextureToGroup(renderer->GetDynamicGeometryGroup(), screen));
    EXPECT_FALSE(Manager()->AddScreenTextureToGroup(group, screen));
    EXPECT_EQ(static_cast<NiGeometryBufferData*>(screen->GetRendererData())->GetLayout(), 0x01400000u);
    EXPECT_EQ(screen->GetRevisionID(), 0xFFFF);
    renderer->PurgeScreenTextureRendererData(screen);
    EXPECT_EQ(screen->GetRendererData(), nullptr);
    renderer->PurgeGeometryData(shape);
    EXPECT_EQ(shape->GetRendererData(), nullptr);
    EXPECT_EQ(group->GetObjectCount(), 1u);
}

TEST_F(DX9GeometryGroups, ChipsAreKeptWhileTheyFitAndVolatileDataAlwaysGetsANewOne)
{
    NiDX9VertexBufferManager* vb = renderer->GetVBManager();
    NiTriShapeDataPtr data = Shape(10);
    ASSERT_TRUE(Manager()->AddObjectToGroup(renderer->GetDefaultGeometryGroup(), data, nullptr));
    NiVBChip* chip = vb->PackVertices(data, nullptr, NiDX9VertexBufferManager::DIRTY_ALL, nullptr);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(Buff(data)->GetVBChip(0), chip);
    // Positions and the one texture set a layout always reserves: 20 bytes a vertex.
    EXPECT_EQ(Calls({"CreateVertexBuffer"}), (std::vector<std::string>{"CreateVertexBuffer(200, 0x8, 0x102, 1)"}));
    EXPECT_EQ(vb->PackVertices(data, nullptr, NiDX9VertexBufferManager::DIRTY_POSITIONS, chip), chip);
    EXPECT_EQ(VertexBuffersMade(), 1u);
    // The positions reached the buffer.
    void* p = nullptr;
    ASSERT_TRUE(SUCCEEDED(chip->GetVB()->Lock(0, 200, &p, D3DLOCK_READONLY)));
    EXPECT_EQ(static_cast<float*>(p)[45], 9.0f);
    chip->GetVB()->Unlock();

    // Volatile data in the dynamic group: a new chip every pack, each written whole.
    NiTriShapeDataPtr moving = Shape(4, true);
    ASSERT_TRUE(Manager()->AddObjectToGroup(renderer->GetDynamicGeometryGroup(), moving, nullptr));
    EXPECT_EQ(moving->GetConsistency(), NiGeometryData::VOLATILE);
    NiVBChip* a = vb->PackVertices(moving, nullptr, 0, nullptr);
    ASSERT_NE(a, nullptr);
    const unsigned int firstOffset = a->GetOffset();
    NiVBChip* b = vb->PackVertices(moving, nullptr, 0, a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetOffset(), firstOffset + 96);
    EXPECT_EQ(b->GetLockFlags(), D3DLOCK_NOOVERWRITE);
    EXPECT_EQ(Buff(moving)->GetBaseVertexIndex(), 4u);
    ASSERT_TRUE(SUCCEEDED(b->GetVB()->Lock(96, 96, &p, D3DLOCK_READONLY)));
    EXPECT_EQ(static_cast<uint32_t*>(p)[6 * 3 + 3], 0xFFFFFFFFu); // colour of vertex 3, written though not flagged
    b->GetVB()->Unlock();

    // Before a reset the dynamic buffers go; the next pack makes a new one.
    const unsigned int made = VertexBuffersMade();
    ASSERT_TRUE(renderer->ResetDevice());
    EXPECT_EQ(static_cast<NiDynamicGeometryGroup*>(renderer->GetDynamicGeometryGroup())->GetSet(0x42), nullptr);
    EXPECT_NE(vb->PackVertices(moving, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(VertexBuffersMade(), made + 1);
    EXPECT_TRUE(Manager()->RemoveObjectFromGroup(moving, nullptr));
}

TEST_F(DX9GeometryGroups, StaticDataFindsItsVerticesByTheChipOffset)
{
    NiGeometryGroup* group = Manager()->CreateGroup(NiGeometryGroupManager::STATIC);
    NiDX9VertexBufferManager* vb = renderer->GetVBManager();
    NiTriShapeDataPtr first = Shape(10);
    NiTriShapeDataPtr second = Shape(5);
    ASSERT_TRUE(Manager()->AddObjectToGroup(group, first, nullptr));
    ASSERT_TRUE(Manager()->AddObjectToGroup(group, second, nullptr));
    NiVBChip* a = vb->PackVertices(first, nullptr, NiDX9VertexBufferManager::DIRTY_ALL, nullptr);
    NiVBChip* b = vb->PackVertices(second, nullptr, NiDX9VertexBufferManager::DIRTY_ALL, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetVB(), b->GetVB());
    EXPECT_EQ(Buff(second)->GetBaseVertexIndex(), 10u);
    // The second object's positions sit after the first's, neither overwrote the other.
    void* p = nullptr;
    ASSERT_TRUE(SUCCEEDED(a->GetVB()->Lock(0, 300, &p, D3DLOCK_READONLY)));
    EXPECT_EQ(static_cast<float*>(p)[45], 9.0f);
    EXPECT_EQ(static_cast<float*>(p)[50 + 20], 4.0f);
    a->GetVB()->Unlock();

    // A data grown past its chip gets a new one instead of writing into its neighbour's.
    first->ReplaceData(20, static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 20)), nullptr, nullptr, nullptr, 0, 0);
    Buff(first)->SetVertCount(20);
    NiVBChip* grown = vb->PackVertices(first, nullptr, 0, Buff(first)->GetVBChip(0));
    ASSERT_NE(grown, nullptr);
    EXPECT_GE(grown->GetOffset(), 300u);

    EXPECT_TRUE(Manager()->RemoveObjectFromGroup(first, nullptr));
    EXPECT_TRUE(Manager()->RemoveObjectFromGroup(second, nullptr));
    // The emptied group let go of its blocks.
    EXPECT_EQ(static_cast<NiStaticGeometryGroup*>(group)->GetSetCount(), 0u);
    EXPECT_TRUE(Manager()->DestroyGroup(group));
}

TEST_F(DX9GeometryGroups, PrecachedGeometryIsPackedAtTheNextFrame)
{
    NiTriShapeDataPtr data =
        new NiTriShapeData(4, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}), nullptr, nullptr,
                           nullptr, 0, 0, 2, NewArray<unsigned short>({0, 1, 2, 2, 1, 3}));
    NiPointer<NiTriShape> shape = new NiTriShape(data);
    ASSERT_TRUE(renderer->PrecacheGeometry(shape, 0, 0));
    EXPECT_EQ(renderer->GetPrecacheQueueLength(), 1u);
    EXPECT_TRUE(renderer->PrecacheGeometry(shape, 0, 0)); // queued once
    EXPECT_EQ(renderer->GetPrecacheQueueLength(), 1u);
    // Queueing makes the vertex buffer; the index buffer and the packing wait for the frame.
    EXPECT_EQ(Calls({"CreateVertexBuffer", "CreateIndexBuffer"}),
              (std::vector<std::string>{"CreateVertexBuffer(80, 0x8, 0x102, 1)"}));
    ClearLog();
    ASSERT_TRUE(renderer->BeginFrame());
    EXPECT_EQ(renderer->GetPrecacheQueueLength(), 0u);
    EXPECT_EQ(Calls({"CreateVertexBuffer", "CreateIndexBuffer"}),
              (std::vector<std::string>{"CreateIndexBuffer(12, 0x8, 101, 1)"}));
    EXPECT_TRUE(Buff(data)->HasAllChips());
    EXPECT_EQ(Buff(data)->GetIndexCount(), 6u);
    ASSERT_TRUE(renderer->EndFrame());
    // Packed data is not queued again.
    EXPECT_TRUE(renderer->PrecacheGeometry(shape, 0, 0));
    EXPECT_EQ(renderer->GetPrecacheQueueLength(), 0u);

    // Volatile data is packed when drawn; purged data leaves the queue.
    NiTriShapeDataPtr moving = Shape(3);
    moving->SetConsistency(NiGeometryData::VOLATILE);
    NiPointer<NiTriShape> movingShape = new NiTriShape(moving);
    EXPECT_TRUE(renderer->PrecacheGeometry(movingShape, 0, 0));
    EXPECT_EQ(moving->GetRendererData(), nullptr);
    NiTriShapeDataPtr dropped = Shape(3);
    NiPointer<NiTriShape> droppedShape = new NiTriShape(dropped);
    EXPECT_TRUE(renderer->PrecacheGeometry(droppedShape, 0, 0));
    renderer->PurgeGeometryData(dropped);
    EXPECT_EQ(renderer->GetPrecacheQueueLength(), 0u);
    EXPECT_FALSE(renderer->PrecacheGeometry(nullptr, 0, 0));
}

} // namespace

// The buffer data's mask of the inputs it supplies answers as its queries one by one, for
// every layout bit and texture-set count (up to more sets than a geometry can read).
TEST(NiGeometryBufferData, SuppliedInputsAnswerAsTheQueries)
{
    const uint32_t auiFlags[] = {0, NiGeometryBufferData::HAS_NORMALS, NiGeometryBufferData::HAS_COLORS,
                                 NiGeometryBufferData::HAS_NBT,
                                 NiGeometryBufferData::HAS_NORMALS | NiGeometryBufferData::HAS_COLORS};
    for (uint32_t uiFlags : auiFlags)
        for (uint32_t uiSets : {0u, 1u, 3u, 8u, 9u})
        {
            NiGeometryBufferData kData;
            kData.SetLayout(uiFlags | (uiSets << NiGeometryBufferData::TEXTURE_SET_SHIFT));
            uint32_t uiOneByOne = 0;
            for (unsigned int s = 0; s < NiGeometryData::RendererData::SUPPLIED_INPUTS; s++)
                uiOneByOne |= kData.ContainsVertexData(s) ? 1u << s : 0;
            EXPECT_EQ(kData.GetSuppliedInputs(), uiOneByOne) << std::hex << uiFlags << " with " << uiSets << " sets";
        }
}
