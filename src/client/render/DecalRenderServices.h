#pragma once
// What the projected decals ask of the render layer beside the renderer's decal lists and the
// texture palette: a triangle-list data class over buffers its owner keeps, the drawing of a
// decal list in batches, and the floor tag of static geometry.
#include "engine/main/NiAVObject.h"
#include "engine/main/NiDynamicEffect.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class NiCamera;
class NiGeometry;
class NiMaterial;
class NiProperty;
class NiRenderer;
class NiTriShapeDynamicData;

// The engine's triangle data counts vertices and triangles in 16 bits: no decal shape or batch
// holds more.
constexpr uint32_t DECAL_SHAPE_MAX_VERTICES = 65535;
constexpr uint32_t DECAL_SHAPE_MAX_TRIANGLES = 65535;

// A triangle list whose positions, normals, colours, texture coordinates and indices belong to
// the caller: the data refers to them and never frees them, so one set of buffers serves every
// rebuild of a mesh. The caller keeps the buffers alive as long as the data.
class CTriShapeData : public NiTriShapeData
{
    NiDeclareRTTI;

public:
    CTriShapeData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                  NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode,
                  unsigned short usTriangles, unsigned short* pusTriList);
    ~CTriShapeData() override;
    // The first triangles of the list are the ones drawn (at most the list's own).
    void SetActiveTriangleCount(unsigned short usActive) override
    {
        m_usActiveTriangles = usActive < m_usTriangles ? usActive : m_usTriangles;
    }
};

// True when the object, its parent, or a grandparent whose only child is that parent carries a
// string extra data whose text contains the tag ("fl" marks floor geometry).
bool HasStringExtraDataTag(const NiAVObject* object, const char* tag);

// Draws a decal list with the picture of drawing its geometries one by one in the list's order,
// in fewer draws: the decals that draw alike (CRenderer::DecalsDrawAlike: one texture, equal
// settings and lights) are copied into one vertex buffer of world-space triangles and drawn at
// once, in their order. Blending makes the order count wherever two decals cover one pixel, so a
// decal joins the last batch of its kind only when it covers none of the pixels of what is drawn
// between that batch and itself (judged on a grid of screen cells over its vertices, or its bound,
// seen from the camera); otherwise it begins a new batch. A decal whose vertices lie wholly outside
// the view is left out. A decal that cannot be copied (another class, a
// transform, a skin, a controller, more than one set of texture coordinates) is drawn alone in
// its place, and so is a batch of one.
// The batches' shapes are kept between frames with their arrays (refilled each frame and
// streamed through the renderer's dynamic buffers: the decals fade and come and go), and their
// property and effect states are replaced only when the decals no longer draw alike with them, so
// that the shader chosen for them stays the answer. The batches of one kind are drawn one after
// the other from one shape (each refilled after the draw before it), so a frame needs as many
// shapes as it has kinds, whatever the number of its batches; a shape is made only when none of
// those kept fits (another layout, too few vertices), and a kept shape is never made again.
// A shape is made with room for every decal of its kind the list may hold: the kind's vertices
// and triangles in this list, scaled from the list's length to its room (the list's capacity,
// which the crowd's arrival reserves) with a quarter more, so that a crowd walking on finds its
// kept shapes large enough for the batches that grow as its marks are laid; once a crowd's room
// is reserved, a shape made has two spares of its layout and room made beside it, for the other
// kinds of its frame and of the frames to come, each made ready to draw by the renderer (its
// buffer data, declaration, index buffer and the lock copy for its room) with the states of the
// kind it was made beside.
class CDecalListDrawer
{
public:
    // The screen's cells across and down, the batches a decal looks back over for its kind, and
    // the batch shapes kept (a batch that finds every one of them taken by other kinds in its
    // frame, and none that fits, is drawn decal by decal).
    static constexpr int SCREEN_CELLS = 64;
    static constexpr size_t LOOK_BACK = 32;
    static constexpr size_t MAX_BATCH_SHAPES = 256;

    CDecalListDrawer();
    ~CDecalListDrawer();
    CDecalListDrawer(const CDecalListDrawer&) = delete;
    CDecalListDrawer& operator=(const CDecalListDrawer&) = delete;

    // A frame's lists begin: every batch shape is free to be taken again, each kind taking the
    // largest free one that fits its first batch and, of equal ones, the one drawing alike with
    // it, so that a frame like the last one finds each kind's shape with the states it drew with.
    void BeginLists();
    // Draws the list's geometries (what is no geometry is passed over) with the camera the list
    // was culled with; without a camera no decal is drawn before one listed ahead of it.
    void Draw(const std::vector<NiAVObjectPtr>& list, const NiCamera* camera, NiRenderer* renderer);
    // The batch shapes and their device buffers go (before the device does).
    void Release();
    // Room for a list of as many decals (each may be a group of its own) and for as many kinds as
    // shapes are kept, so that no list up to that length makes the drawer grow; shapes made from
    // then on have spares (see above).
    void Reserve(size_t decals);

    // The draws since BeginLists: batches drawn as one shape, and decals drawn alone.
    uint32_t GetBatchDraws() const { return m_batchDraws; }
    uint32_t GetAloneDraws() const { return m_aloneDraws; }
    // The decals left out since BeginLists as lying wholly outside the view.
    uint32_t GetOutsideDecals() const { return m_outsideDecals; }
    // The index-th shape taken since BeginLists (tests: its buffers and states).
    NiTriShape* GetBatchShape(size_t index) const;
    // The index-th kept shape, taken this frame or not (tests: a spare's buffers).
    NiTriShape* GetKeptBatchShape(size_t index) const;
    // The batch shapes kept, and those made since the drawer was.
    size_t GetBatchShapesKept() const { return m_shapes.size(); }
    uint32_t GetBatchShapesMade() const { return m_shapesMade; }
    // The bytes of the kept shapes' arrays (their vertices, colours, coordinates and indices).
    size_t GetBatchShapeBytes() const;

private:
    struct SView;
    struct SEntry
    {
        NiGeometry* geometry = nullptr;
        // A batchable decal's data (DecalBatchData); null for a decal drawn alone.
        const NiTriShapeData* data = nullptr;
        // The screen cells the decal's bound covers, first and last column and row.
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // A batchable decal's counts, read with its bound: the batches are cut by them after the
        // whole list is placed, by when a long list has pushed its data out of the caches.
        uint16_t vertices = 0, triangles = 0;
        // Which of the list's kinds it is (decals of one kind draw alike).
        uint32_t kind = 0;
        // The next decal of its group, in the list's order.
        uint32_t next = 0;
    };
    struct SGroup
    {
        NiGeometry* first = nullptr;
        uint32_t head = 0;
        uint32_t tail = 0;
        uint32_t count = 0;
        uint32_t kind = 0;
        bool batchable = false;
        // The cells its decals cover: one bit a column, for the rows from y0 to y1.
        int32_t y0 = 0, y1 = -1;
        uint64_t rows[SCREEN_CELLS];
    };
    struct SBatchShape;

    void Place(uint32_t entry);
    static void AddCells(SGroup& group, const SEntry& entry);
    static bool Covers(const SGroup& group, const SEntry& entry);
    void DrawGroup(const SGroup& group, NiRenderer* renderer);
    void DrawBatch(uint32_t head, uint32_t count, uint32_t vertices, uint32_t triangles, NiRenderer* renderer);
    void DrawAlone(uint32_t head, uint32_t count, NiRenderer* renderer);
    SBatchShape* BatchShapeFor(uint32_t kind, NiGeometry* first, uint32_t vertices, uint32_t triangles,
                               NiRenderer* renderer);
    // What a decal's kind is known by before its states are compared: its texturing property
    // (most decals of a kind share it), and its material and vertex layout (equal in a kind).
    struct SKindKey
    {
        const NiProperty* texturing = nullptr;
        const NiMaterial* material = nullptr;
        bool normals = false;
        bool colors = false;
        unsigned short textureSets = 0;
        bool SameDrawing(const SKindKey& other) const
        {
            return material == other.material && normals == other.normals && colors == other.colors &&
                   textureSets == other.textureSets;
        }
        bool operator==(const SKindKey& other) const { return texturing == other.texturing && SameDrawing(other); }
    };
    // The kind of the list the geometry (of that key) draws alike with (the count of kinds when
    // none).
    uint32_t FindKind(NiGeometry* geometry, const SKindKey& key) const;

    std::vector<SEntry> m_entries;
    // The first decal of each kind met in the list, and the kept shape the kind took (NO_SHAPE
    // until its first batch).
    static constexpr size_t NO_SHAPE = ~size_t(0);
    std::vector<NiGeometry*> m_kinds;
    std::vector<size_t> m_kindShapes;
    // The key of each kind's first decal.
    std::vector<SKindKey> m_kindKeys;
    // The vertices and triangles of each kind's decals in the list (those in view).
    struct SKindRoom
    {
        uint32_t vertices = 0;
        uint32_t triangles = 0;
    };
    std::vector<SKindRoom> m_kindRooms;
    // The list's length and its room (its capacity), which scale a kind's room to a shape's.
    size_t m_listed = 0;
    size_t m_listRoom = 0;
    // A crowd's room was reserved (Reserve): a shape made has spares made beside it.
    bool m_roomReserved = false;
    std::vector<SGroup> m_groups;
    size_t m_groupCount = 0;
    std::vector<std::unique_ptr<SBatchShape>> m_shapes;
    // The shapes taken this frame are the first m_shapesUsed.
    size_t m_shapesUsed = 0;
    uint32_t m_shapesMade = 0;
    uint32_t m_batchDraws = 0;
    uint32_t m_aloneDraws = 0;
    uint32_t m_outsideDecals = 0;
};
