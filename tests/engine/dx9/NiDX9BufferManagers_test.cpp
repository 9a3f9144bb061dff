// The vertex-buffer manager's locks, vertex layouts and packing, and the index-buffer manager's
// buffers, over the renderer's recording null device.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../main/NifTestSupport.h"
#include "DX9TestRenderer.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiPoint2.h"
#include "engine/main/NiTriShapeData.h"

namespace
{

// The helpers create, fill and read Direct3D buffers directly on the device, not through the
// managers. What a manager wrote is thus checked without relying on its own locks.
class DX9BufferManagers : public DX9TestRenderer
{
protected:
    // The base has to be set up before Make is called. If the assertion fails, googletest does not
    // run the test body, so the tests can use the renderer without checking it.
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        ASSERT_NE(Make(), nullptr);
    }
    // The caller owns the returned reference and releases it. On failure the expectation is
    // recorded and the result is null.
    IDirect3DVertexBuffer9* NewVB(unsigned int bytes, DWORD usage = D3DUSAGE_WRITEONLY)
    {
        IDirect3DVertexBuffer9* vb = nullptr;
        EXPECT_TRUE(SUCCEEDED(Device()->CreateVertexBuffer(bytes, usage, 0, D3DPOOL_MANAGED, &vb, nullptr)));
        return vb;
    }
    // Returns void because the ASSERT macros leave the function with a plain return.
    static void Fill(IDirect3DVertexBuffer9* vb, unsigned int bytes, uint8_t value)
    {
        void* p = nullptr;
        ASSERT_TRUE(SUCCEEDED(vb->Lock(0, bytes, &p, 0)));
        std::memset(p, value, bytes);
        vb->Unlock();
    }
    static std::vector<uint8_t> Read(IDirect3DVertexBuffer9* vb, unsigned int bytes)
    {
        void* p = nullptr;
        // Starts as zeros, and stays so if the lock fails; a failed read then shows up as wrong
        // bytes in the caller's comparison.
        std::vector<uint8_t> out(bytes);
        if (SUCCEEDED(vb->Lock(0, bytes, &p, D3DLOCK_READONLY)))
        {
            std::memcpy(out.data(), p, bytes);
            vb->Unlock();
        }
        return out;
    }
    static std::vector<uint16_t> ReadIndices(IDirect3DIndexBuffer9* ib, unsigned int count)
    {
        void* p = nullptr;
        std::vector<uint16_t> out(count);
        // A count of 0 must not reach Lock, where offset 0 with size 0 means the whole buffer.
        // Each index takes two bytes.
        if (ib && count && SUCCEEDED(ib->Lock(0, count * 2, &p, D3DLOCK_READONLY)))
        {
            std::memcpy(out.data(), p, count * 2);
            ib->Unlock();
        }
        return out;
    }
    template <class T>
    static T At(const std::vector<uint8_t>& bytes, size_t offset)
    {
        T value;
        // Copying the bytes allows a read at any offset, whatever the alignment, and of any plain
        // type without an aliasing cast.
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
        return value;
    }
    NiDX9VertexBufferManager* VB() const { return renderer->GetVBManager(); }
    NiDX9IndexBufferManager* IB() const { return renderer->GetIBManager(); }
};

// LockBuffer returns a copy in the manager's own memory, and UnlockBuffer moves it to the vertex
// buffer. The flags decide whether the copy is first loaded with the buffer's old bytes.
TEST_F(DX9BufferManagers, LocksCopyTheOldContentsOnlyWhenTheyAreKept)
{
    IDirect3DVertexBuffer9* first = NewVB(100);
    IDirect3DVertexBuffer9* second = NewVB(100);
    Fill(first, 100, 0x11);
    Fill(second, 100, 0x22);

    // Flags 0: the copy holds the buffer's bytes; what is written there reaches the buffer.
    uint8_t* copy = static_cast<uint8_t*>(VB()->LockBuffer(first, 0, 100, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy[0], 0x11);
    EXPECT_EQ(copy[99], 0x11);
    copy[5] = 0x77;
    EXPECT_TRUE(VB()->UnlockBuffer(first));
    EXPECT_EQ(Read(first, 100)[5], 0x77);

    // Discard and no-overwrite locks do not read the buffer back.
    for (DWORD flags : {D3DLOCK_DISCARD, D3DLOCK_NOOVERWRITE})
    {
        copy = static_cast<uint8_t*>(VB()->LockBuffer(second, 0, 100, flags));
        ASSERT_NE(copy, nullptr);
        // The buffer was filled with 0x22, so finding another value shows that nothing was loaded.
        // After such a lock the caller has to write the whole range itself, as the copy does not
        // hold the buffer's bytes.
        EXPECT_NE(copy[0], 0x22) << flags;
        EXPECT_TRUE(VB()->UnlockBuffer(second));
    }
    // A lock of a range copies that range.
    Fill(second, 100, 0x22);
    copy = static_cast<uint8_t*>(VB()->LockBuffer(second, 40, 20, 0));
    ASSERT_NE(copy, nullptr);
    // The copy starts at the locked range, so its byte 0 is byte 40 of the buffer. Byte 39, just
    // before the range, must keep its 0x22.
    copy[0] = 0x33;
    EXPECT_TRUE(VB()->UnlockBuffer(second));
    const std::vector<uint8_t> after = Read(second, 100);
    EXPECT_EQ(after[39], 0x22);
    EXPECT_EQ(after[40], 0x33);
    // The 20-byte lock did not shrink the room, which still has the size of the largest lock so
    // far.
    EXPECT_EQ(VB()->GetScratchSize(), 100u);
    // Outgrown, the copy's room doubles; a lock a little larger again finds it.
    IDirect3DVertexBuffer9* third = NewVB(160);
    for (unsigned int bytes : {120u, 160u})
    {
        // 120 bytes outgrow the room of 100, which doubles to 200; 160 bytes then fit and leave it
        // at 200.
        ASSERT_NE(VB()->LockBuffer(third, 0, bytes, D3DLOCK_DISCARD), nullptr);
        EXPECT_TRUE(VB()->UnlockBuffer(third));
        EXPECT_EQ(VB()->GetScratchSize(), 200u) << bytes;
    }
    third->Release();

    // Without a buffer the lock answers null, and no unlock follows it.
    EXPECT_EQ(VB()->LockBuffer(nullptr, 0, 16, 0), nullptr);
    first->Release();
    second->Release();
}

// Room made ahead for the lock's copy: every lock up to it, the largest first met after the
// reservation too, writes into the copy already made; one past it grows the copy as before. A
// smaller reservation keeps the room, and none is made while a lock is open (its copy is in use).
TEST_F(DX9BufferManagers, ALockWithinTheReservedRoomMakesNoNewCopy)
{
    IDirect3DVertexBuffer9* vb = NewVB(4096);
    EXPECT_EQ(VB()->ReserveScratch(3000), 3000u);
    EXPECT_EQ(VB()->ReserveScratch(1000), 3000u) << "a smaller reservation keeps the room";
    // A small first lock gives the address of the reserved copy, against which the later locks are
    // compared.
    void* const copy = VB()->LockBuffer(vb, 0, 16, D3DLOCK_DISCARD);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(VB()->UnlockBuffer(vb));
    // Locks growing up to the room, each the largest so far: the same copy each time.
    for (unsigned int bytes : {100u, 1500u, 2999u, 3000u})
    {
        EXPECT_EQ(VB()->LockBuffer(vb, 0, bytes, D3DLOCK_DISCARD), copy) << bytes;
        EXPECT_TRUE(VB()->UnlockBuffer(vb));
        EXPECT_EQ(VB()->GetScratchSize(), 3000u) << bytes;
    }
    // What a kept lock copies back still reaches the buffer through the reserved copy.
    Fill(vb, 4096, 0x44);
    uint8_t* kept = static_cast<uint8_t*>(VB()->LockBuffer(vb, 0, 3000, 0));
    // The keeping lock uses the same copy as the discarding ones; the flags change what is loaded
    // into it, not where it lies.
    ASSERT_EQ(kept, copy);
    EXPECT_EQ(kept[2999], 0x44);
    kept[2999] = 0x55;
    // A reservation while the lock is open leaves the copy in use as it is.
    EXPECT_EQ(VB()->ReserveScratch(8000), 3000u);
    // Had the reservation replaced the copy, the pointer held in kept would be stale and the 0x55
    // written through it would not reach the buffer.
    EXPECT_TRUE(VB()->UnlockBuffer(vb));
    EXPECT_EQ(Read(vb, 4096)[2999], 0x55);
    // Past the room: the copy doubles as without a reservation.
    ASSERT_NE(VB()->LockBuffer(vb, 0, 3001, D3DLOCK_DISCARD), nullptr);
    EXPECT_TRUE(VB()->UnlockBuffer(vb));
    // One byte past 3000 doubles the room to 6000. That it is not 8000 shows that the reservation
    // turned down during the lock is not made up for later.
    EXPECT_EQ(VB()->GetScratchSize(), 6000u);
    vb->Release();
}

// The parts follow each other in a fixed order: position 12 bytes, three blend weights 12 if
// skinned, normal 12, colour 4, then 8 for each texture set. An absent part takes no room, so each
// offset depends on the parts before it.
TEST_F(DX9BufferManagers, VertexLayoutsFollowTheDataAndTheStages)
{
    struct Case
    {
        bool normals, colours;
        unsigned short sets;
        unsigned short bones; // of a partition; 0 without one
        unsigned int maxSets;
        uint32_t fvf;
        unsigned int stride, normal, colour, texture;
    };
    // The first case adds up to 12 + 12 + 4 + 2 * 8 = 44, with the texture sets at 28. In the
    // third, three sets are cut to the allowed two: 12 + 16 = 28. The skinned one has its normal
    // at 24, its texture at 36 and a stride of 44. With no sets allowed, as in the last, not even
    // the reserved one remains: 12 + 4 = 16.
    const Case cases[] = {
        {true, true, 2, 0, 8, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2, 44, 12, 24, 28},
        // No texture set still reserves one.
        {true, true, 0, 0, 8, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1, 36, 12, 24, 28},
        {false, false, 3, 0, 2, D3DFVF_XYZ | D3DFVF_TEX2, 28, 0, 0, 12},
        // Skinned: three blend weights after the position.
        {true, false, 1, 4, 8, D3DFVF_XYZB3 | D3DFVF_NORMAL | D3DFVF_TEX1, 44, 24, 0, 36},
        {false, true, 1, 0, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE, 16, 0, 12, 0},
    };
    // The limit is static and shared with other tests, so it is put back at the end. The loop uses
    // EXPECT, which carries on after a failure, so the restoring line is still reached.
    const unsigned int savedMax = NiGeometryBufferData::GetMaxTextureSets();
    for (const Case& c : cases)
    {
        NiGeometryBufferData::SetMaxTextureSets(c.maxSets);
        const unsigned short sets = c.sets;
        NiTriShapeDataPtr data =
            new NiTriShapeData(3, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                               c.normals ? NewArray<NiPoint3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}) : nullptr,
                               c.colours ? NewArray<NiColorA>({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}) : nullptr,
                               sets ? static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * 3 * sets)) : nullptr, sets,
                               0, 1, NewArray<unsigned short>({0, 1, 2}));
        NiSkinPartition::Partition partition;
        partition.m_usBonesPerVertex = c.bones;
        uint32_t fvf;
        unsigned int stride, pos, weight, normal, colour, texture;
        NiDX9VertexBufferManager::ComputeVertexFormat(data, c.bones ? &partition : nullptr, fvf, stride, pos, weight,
                                                      normal, colour, texture);
        EXPECT_EQ(fvf, c.fvf) << c.sets << " sets, " << c.bones << " bones";
        EXPECT_EQ(stride, c.stride) << c.sets << " sets, " << c.bones << " bones";
        EXPECT_EQ(pos, 0u);
        // The weight offset is given as 12 even without a partition, so it does not tell whether
        // the vertices have weights; the vertex format does.
        EXPECT_EQ(weight, 12u);
        // The zeros in the table stand for absent parts, whose offsets are not compared. A caller
        // likewise has to look at the format before using an offset.
        if (c.normals)
        {
            EXPECT_EQ(normal, c.normal);
        }
        if (c.colours)
        {
            EXPECT_EQ(colour, c.colour);
        }
        // The bits under this mask hold the number of texture sets, so the offset is checked when
        // there is at least one.
        if (c.fvf & D3DFVF_TEXCOUNT_MASK)
        {
            EXPECT_EQ(texture, c.texture);
        }
    }
    NiGeometryBufferData::SetMaxTextureSets(savedMax);
}

// The result is ordered alpha, red, green, blue from the high byte down. Each channel is limited
// to 0 to 1, scaled by 255 and rounded to the nearest: 0.5 gives 127.5 and so 0x80, 0.998 gives
// 254.49 and so 0xFE. Unclamped, a red of 2.0 would be 510, which needs nine bits and would spill
// into alpha.
TEST(DX9PackColor, ChannelsAreRoundedAndClamped)
{
    struct Case
    {
        NiColorA colour;
        uint32_t packed;
    };
    const Case cases[] = {
        {{1.0f, 0.5f, 0.0f, 1.0f}, 0xFFFF8000},
        {{0.0f, 0.0f, 0.0f, 0.0f}, 0x00000000},
        // Out of range channels do not wrap into their neighbours.
        {{2.0f, -1.0f, 0.5f, 1.5f}, 0xFFFF0080},
        {{1.001f, 1.0f, 1.0f, -0.25f}, 0x00FFFFFF},
        {{0.001f, 0.998f, 0.25f, 0.75f}, 0xBF00FE40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NiDX9VertexBufferManager::PackColor(c.colour), c.packed)
            << c.colour.r << " " << c.colour.g << " " << c.colour.b << " " << c.colour.a;
}

TEST_F(DX9BufferManagers, PackingIntoLockedMemoryWritesEachDirtyPart)
{
    NiPoint2* uv = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * 4));
    // The source holds whole sets one after the other, while a packed vertex holds its own sets
    // side by side. Set s of vertex v is therefore read from element s * 2 + v here: vertex 1
    // takes elements 1 and 3.
    const NiPoint2 coords[4] = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}}; // set 0, then set 1
    std::memcpy(uv, coords, sizeof(coords));
    NiTriShapeDataPtr data =
        new NiTriShapeData(2, NewArray<NiPoint3>({{1, 2, 3}, {4, 5, 6}}), NewArray<NiPoint3>({{0, 0, 1}, {0, 1, 0}}),
                           NewArray<NiColorA>({{1, 0.5f, 0, 1}, {2, 0, 0, 1}}), uv, 2, 0, 0, nullptr);
    NiGeometryBufferData* buffData = new NiGeometryBufferData;
    data->SetRendererData(buffData);

    // Room for two vertices of 44 bytes. The filler 0xEE marks bytes that packing did not write.
    std::vector<uint8_t> memory(2 * 44, 0xEE);
    // Packing goes to the memory given instead of a vertex buffer, so there is no buffer to
    // return. The layout is still recorded in the renderer data, where the next lines read it.
    EXPECT_EQ(VB()->PackVertices(data, nullptr, NiDX9VertexBufferManager::DIRTY_ALL, nullptr, memory.data()), nullptr);
    EXPECT_EQ(buffData->GetVertexFormat(), D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2);
    EXPECT_EQ(buffData->GetVertexStride(0), 44u);
    EXPECT_EQ(At<float>(memory, 44 + 8), 6.0f);
    // The normal starts at byte 12 of a vertex, which puts its y at 16.
    EXPECT_EQ(At<float>(memory, 44 + 16), 1.0f); // normal y of vertex 1
    EXPECT_EQ(At<uint32_t>(memory, 24), 0xFFFF8000u);
    EXPECT_EQ(At<uint32_t>(memory, 44 + 24), 0xFFFF0000u);
    EXPECT_EQ(At<float>(memory, 28), 0.1f);
    EXPECT_EQ(At<float>(memory, 36), 0.5f);      // set 1 of vertex 0
    // Set 1 starts at byte 36 of the vertex, so its second coordinate lies at 40; the value is the
    // v of the last source element.
    EXPECT_EQ(At<float>(memory, 44 + 40), 0.8f); // set 1 of vertex 1

    // Only the flagged parts are rewritten.
    std::fill(memory.begin(), memory.end(), 0xEE);
    VB()->PackVertices(data, nullptr, NiDX9VertexBufferManager::DIRTY_COLORS, nullptr, memory.data());
    // The colour is written at its usual offset 24 although nothing else is packed, so an update
    // of one part keeps the layout of the full vertex. Position and texture bytes still hold the
    // filler.
    EXPECT_EQ(At<uint32_t>(memory, 24), 0xFFFF8000u);
    EXPECT_EQ(memory[0], 0xEE);
    EXPECT_EQ(memory[28], 0xEE);
    // The test deletes this object itself, so the link to it is cut first; otherwise the geometry
    // would be left pointing at freed memory.
    data->SetRendererData(nullptr);
    delete buffData;
}

// The layout has room for three weights whatever the number of bones, but the number written
// varies: three for three or four bones, one for one or two. The fourth weight of a four-bone
// vertex is not stored.
TEST_F(DX9BufferManagers, SkinnedPartitionsWriteTheWeightsTheirBonesNeed)
{
    struct Case
    {
        unsigned short bones;
        std::vector<float> weights; // of the one vertex
        unsigned int written;
    };
    const Case cases[] = {
        {4, {0.1f, 0.2f, 0.3f, 0.4f}, 3},
        {3, {0.2f, 0.3f, 0.5f}, 3},
        {2, {0.25f, 0.75f}, 1},
        {1, {1.0f}, 1},
        // Weights that do not sum to one are written as they are.
        {2, {0.5f, 0.25f}, 1},
    };
    for (const Case& c : cases)
    {
        NiTriShapeDataPtr data = new NiTriShapeData(2, NewArray<NiPoint3>({{1, 2, 3}, {7, 8, 9}}), nullptr, nullptr,
                                                    nullptr, 0, 0, 0, nullptr);
        NiSkinPartition::Partition partition;
        partition.m_usVertices = 1;
        partition.m_usBonesPerVertex = c.bones;
        // Zeros fill the places that the case gives no weight for.
        float weights[4] = {};
        std::copy(c.weights.begin(), c.weights.end(), weights);
        // The partition's single vertex is vertex 1 of the geometry, so an x of 7 rather than 1
        // shows that the map was followed.
        unsigned short map[1] = {1};
        partition.m_pfWeights = weights;
        partition.m_pusVertexMap = map;
        NiGeometryBufferData buffData;
        partition.m_pkRendererData = &buffData;

        std::vector<uint8_t> memory(28, 0xEE);
        VB()->PackSkinnedVertices(data, nullptr, &partition, NiDX9VertexBufferManager::DIRTY_ALL, nullptr,
                                  memory.data());
        EXPECT_EQ(At<float>(memory, 0), 7.0f) << c.bones; // through the vertex map
        for (unsigned int w = 0; w < 3; w++)
        {
            if (w < c.written)
            {
                EXPECT_EQ(At<float>(memory, 12 + 4 * w), weights[w]) << c.bones << " bones, weight " << w;
            }
            else
            {
                // A weight that is not written keeps the filler, so the bytes of unused weights
                // are whatever the memory held before.
                EXPECT_EQ(memory[12 + 4 * w], 0xEE) << c.bones << " bones, weight " << w;
            }
        }
        // These members point at locals of the loop, so they are cleared before the partition is
        // destroyed and cannot be followed or freed by it.
        partition.m_pfWeights = nullptr;
        partition.m_pusVertexMap = nullptr;
        partition.m_pkRendererData = nullptr;
    }
}

TEST_F(DX9BufferManagers, APartitionNamingMissingVerticesIsNotPacked)
{
    NiTriShapeDataPtr data =
        new NiTriShapeData(2, NewArray<NiPoint3>({{1, 2, 3}, {7, 8, 9}}), nullptr, nullptr, nullptr, 0, 0, 0, nullptr);
    NiSkinPartition::Partition partition;
    partition.m_usVertices = 2;
    // The geometry has two vertices, 0 and 1, so the second entry is one past the end.
    unsigned short map[2] = {0, 2};
    partition.m_pusVertexMap = map;
    NiGeometryBufferData buffData;
    partition.m_pkRendererData = &buffData;
    std::vector<uint8_t> memory(64, 0xEE);
    EXPECT_EQ(VB()->PackSkinnedVertices(data, nullptr, &partition, NiDX9VertexBufferManager::DIRTY_ALL, nullptr,
                                        memory.data()),
              nullptr);
    // Even the valid first vertex is not written: the map is checked before any copying, and the
    // partition is packed whole or not at all.
    EXPECT_EQ(memory[0], 0xEE);
    partition.m_pusVertexMap = nullptr;
    partition.m_pkRendererData = nullptr;
}

// A screen vertex is 16 bytes of position with rhw, then 4 of colour and 8 of texture coordinates
// if those arrays are given: 28 in all. The positions are two-dimensional, so z is filled in as 0
// and rhw as 1.
TEST_F(DX9BufferManagers, ScreenVerticesCarryRhwAndTheirOptionalParts)
{
    const NiPoint2 positions[2] = {{10, 20}, {30, 40}};
    const NiColorA colours[2] = {{1, 0, 0, 1}, {0, 0, 1, 0.5f}};
    const NiPoint2 uv[2] = {{0.25f, 0.5f}, {1, 1}};
    NiGeometryBufferData buffData;
    std::vector<uint8_t> memory(56, 0xEE);
    VB()->PackScreenVertices(&buffData, 2, positions, colours, uv, 0x07, nullptr, memory.data());
    EXPECT_EQ(buffData.GetVertexFormat(), D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    EXPECT_EQ(buffData.GetVertexStride(0), 28u);
    EXPECT_EQ(At<float>(memory, 28), 30.0f);
    EXPECT_EQ(At<float>(memory, 8), 0.0f);
    EXPECT_EQ(At<float>(memory, 12), 1.0f);
    // Vertex 1 starts at 28 and its colour 16 bytes on. Blue with an alpha of 0.5 packs to
    // 0x800000FF.
    EXPECT_EQ(At<uint32_t>(memory, 28 + 16), 0x800000FFu);
    EXPECT_EQ(At<float>(memory, 20), 0.25f);

    NiGeometryBufferData plain;
    EXPECT_EQ(VB()->PackScreenVertices(&plain, 2, nullptr, colours, uv, 0x07, nullptr, memory.data()), nullptr);
    // Without positions the call returns before it records a layout, so the format stays at its
    // initial 0 although colours and coordinates were given.
    EXPECT_EQ(plain.GetVertexFormat(), 0u); // nothing without positions
    VB()->PackScreenVertices(&plain, 2, positions, nullptr, nullptr, 0x07, nullptr, memory.data());
    EXPECT_EQ(plain.GetVertexFormat(), D3DFVF_XYZRHW);
    // With both optional arrays null, just the 16 bytes of position and rhw remain.
    EXPECT_EQ(plain.GetVertexStride(0), 16u);
}

TEST_F(DX9BufferManagers, PointAndLineConnectivity)
{
    IDirect3DIndexBuffer9* points = IB()->ResizeTempPointConnectivity(2, true, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
    ASSERT_NE(points, nullptr);
    // Each point is drawn as a quad of four vertices and two triangles, so point p uses the
    // indices 0, 1, 2, 0, 2, 3 raised by 4 * p.
    EXPECT_EQ(ReadIndices(points, 12), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    // Fewer points reuse the buffer; more make a new one.
    EXPECT_EQ(IB()->ResizeTempPointConnectivity(1, false, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT), points);
    IDirect3DIndexBuffer9* more = IB()->ResizeTempPointConnectivity(3, true, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
    ASSERT_NE(more, nullptr);
    // The last index of the third point is 2 * 4 + 3 = 11. The earlier buffer pointer is not used
    // from here on, since the manager has put a new buffer in its place.
    EXPECT_EQ(ReadIndices(more, 18)[17], 11);

    struct Case
    {
        std::vector<unsigned char> flags;
        std::vector<uint16_t> indices;
    };
    const Case cases[] = {
        {{1, 0, 1, 1}, {0, 1, 2, 3, 3, 0}},
        {{1, 1, 1, 0}, {0, 1, 1, 2, 2, 3}},
        {{0, 0, 0}, {}},
        {{1}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        // Starts at a value that no case expects, so a count that was not written would be
        // noticed.
        unsigned int count = 99;
        IDirect3DIndexBuffer9* lines = IB()->ResizeTempLineConnectivity(
            static_cast<unsigned int>(c.flags.size()), c.flags.data(), count, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
        // With no flag set there is still a buffer, and the count of 0 is what tells the caller
        // that there is nothing to draw.
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(count, c.indices.size());
        EXPECT_EQ(ReadIndices(lines, count), c.indices);
    }
    unsigned int count = 99;
    // With no vertices there is no buffer, but the count is still set to 0.
    EXPECT_EQ(IB()->ResizeTempLineConnectivity(0, nullptr, count, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT), nullptr);
    EXPECT_EQ(count, 0u);

    // A device reset lets both shared buffers go.
    EXPECT_TRUE(renderer->ResetDevice());
    EXPECT_EQ(IB()->GetPointBuffer(), nullptr);
    EXPECT_EQ(IB()->GetLineBuffer(), nullptr);
}

TEST_F(DX9BufferManagers, PackedIndexBuffersAreReusedWhileTheyFit)
{
    const unsigned short list[6] = {0, 1, 2, 2, 1, 3};
    unsigned int size = 0;
    // The capacity is counted in 16-bit indices but the size comes back in bytes, so 12 becomes
    // 24.
    IDirect3DIndexBuffer9* ib = IB()->PackBuffer(list, 6, 12, nullptr, size, D3DPOOL_MANAGED, D3DUSAGE_WRITEONLY);
    ASSERT_NE(ib, nullptr);
    EXPECT_EQ(size, 24u);
    EXPECT_EQ(ReadIndices(ib, 6), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));

    struct Case
    {
        unsigned int capacity;
        D3DPOOL pool;
        DWORD usage;
        bool same;
    };
    // A buffer is used again if it has room for the capacity and the pool and usage are the same.
    // Capacity 6 fits in the 12 made; 13 does not, and either of the other two differences is
    // enough for a new buffer.
    const Case cases[] = {
        {12, D3DPOOL_MANAGED, D3DUSAGE_WRITEONLY, true},
        {6, D3DPOOL_MANAGED, D3DUSAGE_WRITEONLY, true},
        {13, D3DPOOL_MANAGED, D3DUSAGE_WRITEONLY, false},
        {12, D3DPOOL_DEFAULT, D3DUSAGE_WRITEONLY, false},
        {12, D3DPOOL_MANAGED, 0, false},
    };
    for (const Case& c : cases)
    {
        unsigned int newSize = 0;
        // The size passed in is 0 even though the buffer holds 24 bytes, and the fitting cases
        // still reuse it, so the decision does not rest on that number.
        IDirect3DIndexBuffer9* again = IB()->PackBuffer(list, 3, c.capacity, ib, newSize, c.pool, c.usage);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again == ib, c.same) << c.capacity;
        if (again != ib)
        {
            EXPECT_EQ(newSize, c.capacity * 2);
            // A replacement belongs to the caller. The old buffer is not released by PackBuffer,
            // which lets the next cases use it again and leaves its release to the end of the
            // test.
            again->Release();
        }
    }
    // Outgrown, a buffer of the size given makes way for one twice as large.
    unsigned int recorded = size;
    IDirect3DIndexBuffer9* doubled = IB()->PackBuffer(list, 6, 13, ib, recorded, D3DPOOL_MANAGED, D3DUSAGE_WRITEONLY);
    ASSERT_NE(doubled, nullptr);
    EXPECT_NE(doubled, ib);
    // Capacity 13 needs 26 bytes, more than the 24 recorded, so the recorded size is doubled to
    // 48. In the table above the same capacity came with a size of 0 and gave exactly 26.
    EXPECT_EQ(recorded, 48u);
    EXPECT_EQ(ReadIndices(doubled, 6), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    doubled->Release();
    // More indices than the capacity asked for still fit the buffer made.
    unsigned int bigger = 0;
    IDirect3DIndexBuffer9* grown = IB()->PackBuffer(list, 6, 2, nullptr, bigger, D3DPOOL_MANAGED, 0);
    ASSERT_NE(grown, nullptr);
    // Six indices of two bytes need 12 bytes, and this outweighs the 4 that the capacity of 2
    // would give.
    EXPECT_EQ(bigger, 12u);
    EXPECT_EQ(ReadIndices(grown, 6)[5], 3);
    grown->Release();
    // Without a list there is nothing to pack, and the result is null.
    EXPECT_EQ(IB()->PackBuffer(nullptr, 3, 3, nullptr, bigger, D3DPOOL_MANAGED, 0), nullptr);
    ib->Release();
}

} // namespace
