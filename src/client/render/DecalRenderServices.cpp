#include "client/render/DecalRenderServices.h"

#include "client/render/SceneUtil.h"

#include "client/render/RenderServices.h"
#include "client/render/Renderer.h"
#include "client/render/SceneRenderServices.h"
#include "client/util/PrefetchLines.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiLight.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTriShapeDynamicData.h"
#include "engine/system/NiMemObject.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// ---- CTriShapeData

NiImplementRTTI(CTriShapeData, NiTriShapeData);

CTriShapeData::CTriShapeData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                             NiPoint2* pkTexture, unsigned short usNumTextureSets, unsigned short usNBTMode,
                             unsigned short usTriangles, unsigned short* pusTriList)
    : NiTriShapeData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, usNumTextureSets, usNBTMode, usTriangles,
                     pusTriList)
{}

CTriShapeData::~CTriShapeData()
{
    // The buffers are the owner's: the engine data forgets them before it frees its arrays.
    m_pkVertex = nullptr;
    m_pkNormal = nullptr;
    m_pkColor = nullptr;
    m_pkTexture = nullptr;
    m_pusTriList = nullptr;
}

// ---- floor tags

namespace
{
bool DecalObjectHasTag(const NiAVObject* object, const char* tag)
{
    for (unsigned int i = 0; i < object->GetExtraDataSize(); ++i)
    {
        const NiStringExtraData* text = NiDynamicCast(NiStringExtraData, object->GetExtraDataAt(i));
        if (!text)
            continue;
        const char* value = text->GetValue();
        if (value && std::strstr(value, tag))
            return true;
    }
    return false;
}
} // namespace

bool HasStringExtraDataTag(const NiAVObject* object, const char* tag)
{
    if (!object || !tag || !tag[0])
        return false;
    if (DecalObjectHasTag(object, tag))
        return true;
    const NiNode* parent = object->GetParent();
    if (!parent)
        return false;
    if (DecalObjectHasTag(parent, tag))
        return true;
    const NiNode* grandparent = parent->GetParent();
    return grandparent && grandparent->GetChildCount() == 1 && DecalObjectHasTag(grandparent, tag);
}

// ---- decal list batches

namespace
{
// The smallest batch shape made, in vertices and triangles.
constexpr uint32_t DECAL_BATCH_MIN_CAPACITY = 64;
// The effects a batch shape's list holds before it grows (a decal's lights, environment and fog
// maps).
constexpr size_t DECAL_BATCH_EFFECTS_KEPT = 8;
// The spare batch shapes made beside one that had to be made, once a crowd's room is reserved.
constexpr size_t DECAL_BATCH_SPARE_SHAPES = 2;
// A bound's cells reach this share of a cell further on every side: the device's rounding of a
// triangle's edge stays inside them.
constexpr float DECAL_BATCH_CELL_MARGIN = 0.25f;
// A decal of at most this many vertices is placed on the screen by its vertices, a larger one by
// its bound.
constexpr unsigned int DECAL_BATCH_POINT_CELLS = 64;
// How far beyond a side of the view (a share of the view's width, height or depth) a decal's
// vertices must all lie for it to be left out: far more than any rounding of the device's clip.
constexpr float DECAL_VIEW_MARGIN = 0.01f;

// How far ahead of the decal being placed the list's drawer's warm-up steps reach: the shape, its
// data and states, the vertices and the first light's list node, the first light (a decal's own
// ambient light, compared by its colours).
constexpr size_t DECAL_AHEAD_SHAPE = 16;
constexpr size_t DECAL_AHEAD_STATES = 8;
constexpr size_t DECAL_AHEAD_DATA = 4;
constexpr size_t DECAL_AHEAD_LIGHT = 2;

// How many decals on in a batch the copy asks for a decal's data, and for its arrays.
constexpr uint32_t DECAL_BATCH_AHEAD_DATA = 8;
constexpr uint32_t DECAL_BATCH_AHEAD_ARRAYS = 4;

// The arrays of a decal's data that a batch copies: its active vertices' positions (and normals,
// colours, texture coordinates, as the batch has them) and its active triangles' indices.
[[gnu::always_inline]] inline void PrefetchDecalArrays(const NiTriShapeData& data, bool normals, bool colors,
                                                       bool textures)
{
    const size_t vertices = data.GetActiveVertexCount();
    PrefetchLines(data.GetVertices(), vertices * sizeof(NiPoint3));
    if (normals)
        PrefetchLines(data.GetNormals(), vertices * sizeof(NiPoint3));
    if (colors)
        PrefetchLines(data.GetColors(), vertices * sizeof(NiColorA));
    if (textures)
        PrefetchLines(data.GetTextures(), vertices * sizeof(NiPoint2));
    PrefetchLines(data.GetTriList(), size_t(3) * data.GetActiveTriangleCount() * sizeof(unsigned short));
}

// True when the transform is the identity, entry by entry as the float comparisons tell (a
// negative zero is a zero, a NaN is no entry's value): the scale 1, no translation, the rotation
// NiMatrix3::IDENTITY. Asked of every decal listed: in SSE2 the rotation and translation are
// three comparisons of four lanes with the identity's entries (1, 0, 0, 0 three times over).
bool DecalWorldIsIdentity(const NiTransform& world)
{
#if defined(__SSE2__)
    static_assert(sizeof(NiMatrix3) == 9 * sizeof(float) && sizeof(NiPoint3) == 3 * sizeof(float) &&
                  sizeof(NiTransform) == 13 * sizeof(float));
    float entries[13];
    std::memcpy(entries, &world, sizeof(entries));
    const __m128 identity = _mm_setr_ps(1.0f, 0.0f, 0.0f, 0.0f);
    const __m128 same = _mm_and_ps(
        _mm_and_ps(_mm_cmpeq_ps(_mm_loadu_ps(entries), identity), _mm_cmpeq_ps(_mm_loadu_ps(entries + 4), identity)),
        _mm_cmpeq_ps(_mm_loadu_ps(entries + 8), identity));
    return _mm_movemask_ps(same) == 0xF && world.m_fScale == 1.0f;
#else
    if (world.m_fScale != 1.0f || world.m_Translate != NiPoint3(0.0f, 0.0f, 0.0f))
        return false;
    for (unsigned int row = 0; row < 3; ++row)
        for (unsigned int column = 0; column < 3; ++column)
            if (world.m_Rotate.GetEntry(row, column) != (row == column ? 1.0f : 0.0f))
                return false;
    return true;
#endif
}

// True when each of the first `count` indices names one of `vertices` vertices (at least one).
// In SSE2 eight indices at a time, compared as signed values with the sign bit turned; four to
// seven as two reads of four that overlap, the last eight of a longer list read again from its end.
bool DecalIndicesWithin(const unsigned short* list, unsigned int count, unsigned int vertices)
{
#if defined(__SSE2__)
    if (count >= 4 && vertices >= 1 && vertices <= 0x10000u)
    {
        const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
        const __m128i last = _mm_set1_epi16(static_cast<short>((vertices - 1) ^ 0x8000u));
        auto beyond = [&](__m128i indices) { return _mm_cmpgt_epi16(_mm_xor_si128(indices, bias), last); };
        __m128i any = _mm_setzero_si128();
        if (count < 8)
        {
            any = _mm_or_si128(beyond(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(list))),
                               beyond(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(list + count - 4))));
        }
        else
        {
            unsigned int i = 0;
            for (; i + 8 <= count; i += 8)
                any = _mm_or_si128(any, beyond(_mm_loadu_si128(reinterpret_cast<const __m128i*>(list + i))));
            if (i < count)
                any = _mm_or_si128(any, beyond(_mm_loadu_si128(reinterpret_cast<const __m128i*>(list + count - 8))));
        }
        return _mm_movemask_epi8(any) == 0;
    }
#endif
    for (unsigned int i = 0; i < count; ++i)
        if (list[i] >= vertices)
            return false;
    return true;
}

// A geometry whose data can be copied into a batch as it is drawn alone: a tri shape in world
// space (no transform, no skin, no controller to run before it is drawn) whose indices all name
// its active vertices, with at most one set of texture coordinates. `triShape`: the geometry is
// known to be a tri shape (its type was read already).
const NiTriShapeData* DecalBatchData(NiGeometry* geometry, bool triShape)
{
    if (!(triShape || NiIsKindOf(NiTriShape, geometry)) || geometry->GetSkinInstance() || geometry->GetControllers())
        return nullptr;
    if (!DecalWorldIsIdentity(geometry->GetWorldTransform()))
        return nullptr;
    const NiTriShapeData* data = NiDynamicCast(NiTriShapeData, geometry->GetModelData());
    if (!data || !data->GetVertices() || !data->GetTriList() || data->GetNormalBinormalTangentMode() != 0 ||
        data->GetTextureSets() > 1 || (data->GetTextureSets() == 1 && !data->GetTextures()))
        return nullptr;
    const unsigned int vertices = data->GetActiveVertexCount();
    const unsigned int indices = 3u * data->GetActiveTriangleCount();
    if (vertices == 0 || indices == 0 || indices > data->GetTriListLength())
        return nullptr;
    return DecalIndicesWithin(data->GetTriList(), indices, vertices) ? data : nullptr;
}

// The texturing property a geometry draws with (null without a property state).
const NiProperty* DecalTexturingOf(const NiGeometry* geometry)
{
    const NiPropertyState* state = geometry->GetPropertyState();
    return state ? state->GetProperty(NiProperty::TEXTURING) : nullptr;
}

uint32_t DecalBatchCapacity(uint32_t needed, uint32_t most)
{
    uint32_t capacity = DECAL_BATCH_MIN_CAPACITY;
    while (capacity < needed)
        capacity *= 2;
    return std::min(capacity, most);
}

template <class T>
T* DecalBatchArray(uint32_t count)
{
    T* array = static_cast<T*>(NiMemAlloc(sizeof(T) * count));
    std::fill(array, array + count, T());
    return array;
}

// Whether the list's objects are tri shapes, by their places modulo the ring's length: the warm-up's
// first step that reads an object's type keeps the answer for its later steps and for the object's
// own turn (the ring holds the DECAL_AHEAD_STATES places ahead and the one being placed).
struct SDecalTypesAhead
{
    static constexpr size_t RING = 16;
    static_assert(RING > DECAL_AHEAD_STATES && (RING & (RING - 1)) == 0);
    bool triShape[RING] = {};
    bool At(size_t place) const { return triShape[place % RING]; }
    void Read(const std::vector<NiAVObjectPtr>& list, size_t place)
    {
        triShape[place % RING] = NiIsExactKindOf(NiTriShape, static_cast<const NiAVObject*>(list[place]));
    }
};

// Each decal's shape, its data and states are, for most decals, first reached in the frame by
// the list's drawer: while the decal at `i` is placed, the decals a few places on are asked into
// the caches in steps, each step reading what the one before asked for (the whole shape; its data
// and states; the vertices and indices, the texturing and the first light's list node; the first
// light). The types of the first DECAL_AHEAD_STATES places are read before the first call.
void WarmUpDecalsAhead(const std::vector<NiAVObjectPtr>& list, size_t i, SDecalTypesAhead& types)
{
    const size_t listed = list.size();
    if (i + DECAL_AHEAD_SHAPE < listed)
        if (const char* shape = reinterpret_cast<const char*>(static_cast<NiAVObject*>(list[i + DECAL_AHEAD_SHAPE])))
            for (size_t line = 0; line < sizeof(NiTriShape); line += 64)
                __builtin_prefetch(shape + line);
    if (i + DECAL_AHEAD_STATES < listed)
    {
        types.Read(list, i + DECAL_AHEAD_STATES);
        if (types.At(i + DECAL_AHEAD_STATES))
        {
            const auto* shape =
                static_cast<const NiGeometry*>(static_cast<const NiAVObject*>(list[i + DECAL_AHEAD_STATES]));
            __builtin_prefetch(shape->GetModelData());
            __builtin_prefetch(reinterpret_cast<const char*>(shape->GetModelData()) + 64);
            // Every line of both: the texturing slot and the light list lie past the first.
            PrefetchLines(shape->GetPropertyState(), sizeof(NiPropertyState));
            PrefetchLines(shape->GetEffectState(), sizeof(NiDynamicEffectState));
        }
    }
    if (i + DECAL_AHEAD_DATA < listed && types.At(i + DECAL_AHEAD_DATA))
    {
        const auto* shape = static_cast<const NiGeometry*>(static_cast<const NiAVObject*>(list[i + DECAL_AHEAD_DATA]));
        if (const NiGeometryData* data = shape->GetModelData())
        {
            __builtin_prefetch(data->GetVertices());
            if (NiIsExactKindOf(CTriShapeData, data))
                __builtin_prefetch(static_cast<const NiTriShapeData*>(data)->GetTriList());
        }
        if (const NiDynamicEffectState* effects = shape->GetEffectState())
            __builtin_prefetch(effects->GetLightList().GetHeadPos());
        if (const NiProperty* texturing = DecalTexturingOf(shape))
            __builtin_prefetch(texturing);
    }
    if (i + DECAL_AHEAD_LIGHT < listed && types.At(i + DECAL_AHEAD_LIGHT))
        if (const NiDynamicEffectState* effects =
                static_cast<const NiGeometry*>(static_cast<const NiAVObject*>(list[i + DECAL_AHEAD_LIGHT]))
                    ->GetEffectState())
        {
            const NiDynamicEffectState::EffectList& lights = effects->GetLightList();
            // Every line of it: the kind's comparison reads the light's type and switch and its
            // colours, lines apart.
            NiTListIterator first = lights.GetHeadPos();
            if (first)
                PrefetchLines(lights.GetNext(first), sizeof(NiLight));
        }
}
} // namespace

// The camera's placement and view volume, to find the screen cells of a bound.
struct CDecalListDrawer::SView
{
    NiPoint3 location;
    NiPoint3 direction;
    NiPoint3 up;
    NiPoint3 right;
    float left = 0.0f;
    float width = 1.0f;
    float bottom = 0.0f;
    float height = 1.0f;
    float nearest = 0.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    bool ortho = false;
#if defined(__SSE2__)
    // The placement and axes in lanes, made once a view. For one point: the place, and lane by
    // lane the right, up and direction vectors by their x, y and z. For four: the place's x, y and
    // z, and the three vectors' (right, up, direction) x, y and z, each in every lane.
    __m128 origin;
    __m128 byX;
    __m128 byY;
    __m128 byZ;
    __m128 nearLimit;
    __m128 originLanes[3];
    __m128 axisLanes[3][3];
#endif

    explicit SView(const NiCamera& camera)
        : location(camera.GetWorldLocation()),
          direction(camera.GetWorldDirection()),
          up(camera.GetWorldUpVector()),
          right(camera.GetWorldRightVector())
    {
        const NiFrustum& frustum = camera.GetViewFrustum();
        left = frustum.m_fLeft;
        width = frustum.m_fRight - frustum.m_fLeft;
        bottom = frustum.m_fBottom;
        height = frustum.m_fTop - frustum.m_fBottom;
        ortho = frustum.m_bOrtho;
        // A point nearer than half the near plane makes a bound cover the whole screen.
        nearest = std::max(0.5f * frustum.m_fNear, 1.0e-3f);
        nearPlane = frustum.m_fNear;
        farPlane = frustum.m_fFar;
#if defined(__SSE2__)
        origin = _mm_setr_ps(location.x, location.y, location.z, 0.0f);
        byX = _mm_setr_ps(right.x, up.x, direction.x, 0.0f);
        byY = _mm_setr_ps(right.y, up.y, direction.y, 0.0f);
        byZ = _mm_setr_ps(right.z, up.z, direction.z, 0.0f);
        nearLimit = _mm_set1_ps(nearest);
        originLanes[0] = _mm_set1_ps(location.x);
        originLanes[1] = _mm_set1_ps(location.y);
        originLanes[2] = _mm_set1_ps(location.z);
        const NiPoint3* axes[3] = {&right, &up, &direction};
        for (int axis = 0; axis < 3; ++axis)
        {
            axisLanes[axis][0] = _mm_set1_ps(axes[axis]->x);
            axisLanes[axis][1] = _mm_set1_ps(axes[axis]->y);
            axisLanes[axis][2] = _mm_set1_ps(axes[axis]->z);
        }
#endif
    }
    bool Usable() const
    {
        return std::isfinite(width) && std::isfinite(height) && width > 0.0f && height > 0.0f;
    }

    // The least and greatest of the points' screen places seen from the camera, lanes x, y and
    // depth (x and y over the depth unless orthographic), and whether a point lies nearer than
    // half the near plane (the caller then covers the whole screen, and the x and y lanes are of
    // no use).
    // Each lane takes the scalar products, sums and quotients of NiPoint3 in their order (no fused
    // multiply-add: -ffp-contract=off), and a least or greatest keeps the one before on a tie or
    // an unordered value as std::min and std::max do: the same bits as point by point.
    bool Extent(const NiPoint3* points, unsigned int count, float low[3], float high[3]) const
    {
        low[0] = low[1] = low[2] = high[0] = high[1] = high[2] = 0.0f;
        if (count == 0)
            return false;
#if defined(__SSE2__)
        // Each point is read as its two first floats and its third (a 16-byte read could pass
        // the end of the array; the points are aligned to four bytes only).
        auto load = [](const NiPoint3& point) {
            double xy = 0.0;
            std::memcpy(&xy, &point.x, sizeof(xy));
            return _mm_movelh_ps(_mm_castpd_ps(_mm_set_sd(xy)), _mm_load_ss(&point.z));
        };
        __m128 behind = _mm_setzero_ps();
        auto place = [&](const NiPoint3& point) {
            const __m128 d = _mm_sub_ps(load(point), origin);
            const __m128 dx = _mm_shuffle_ps(d, d, _MM_SHUFFLE(0, 0, 0, 0));
            const __m128 dy = _mm_shuffle_ps(d, d, _MM_SHUFFLE(1, 1, 1, 1));
            const __m128 dz = _mm_shuffle_ps(d, d, _MM_SHUFFLE(2, 2, 2, 2));
            // (x, y, depth, 0) = ((d.x * a.x + d.y * a.y) + d.z * a.z) for a right, up, direction.
            const __m128 seen = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, byX), _mm_mul_ps(dy, byY)), _mm_mul_ps(dz, byZ));
            if (ortho)
                return _mm_shuffle_ps(seen, seen, _MM_SHUFFLE(2, 2, 1, 0));
            const __m128 depth = _mm_shuffle_ps(seen, seen, _MM_SHUFFLE(2, 2, 2, 2));
            behind = _mm_or_ps(behind, _mm_cmpnge_ps(depth, nearLimit));
            // (x / depth, y / depth, depth, depth).
            return _mm_shuffle_ps(_mm_div_ps(seen, depth), seen, _MM_SHUFFLE(2, 2, 1, 0));
        };
        __m128 least = _mm_setzero_ps();
        __m128 most = least;
        // std::min(least, at) is at < least ? at : least; std::max(most, at) is most < at ? at : most;
        // the first point is both.
        auto take = [&](__m128 at, bool first) {
            least = first ? at : _mm_min_ps(at, least);
            most = first ? at : _mm_max_ps(at, most);
        };
        // Four points at a time: their x, y and z in lanes of their own (three reads of their 48
        // bytes), each place made of the same differences, products, sums and quotients as one
        // point's, then turned back into one place a point, taken in the points' order; the points
        // past a multiple of four one at a time.
        unsigned int i = 0;
        for (; i + 4 <= count; i += 4)
        {
            const float* block = &points[i].x;
            const __m128 a = _mm_loadu_ps(block);                                 // x0 y0 z0 x1
            const __m128 b = _mm_loadu_ps(block + 4);                             // y1 z1 x2 y2
            const __m128 c = _mm_loadu_ps(block + 8);                             // z2 x3 y3 z3
            const __m128 later = _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 1, 3, 2));   // x2 y2 x3 y3
            const __m128 earlier = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 2, 1)); // y0 z0 y1 z1
            const __m128 dx = _mm_sub_ps(_mm_shuffle_ps(a, later, _MM_SHUFFLE(2, 0, 3, 0)), originLanes[0]);
            const __m128 dy = _mm_sub_ps(_mm_shuffle_ps(earlier, later, _MM_SHUFFLE(3, 1, 2, 0)), originLanes[1]);
            const __m128 dz = _mm_sub_ps(_mm_shuffle_ps(earlier, c, _MM_SHUFFLE(3, 0, 3, 1)), originLanes[2]);
            auto seen = [&](const __m128* axis) {
                return _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, axis[0]), _mm_mul_ps(dy, axis[1])),
                                  _mm_mul_ps(dz, axis[2]));
            };
            __m128 x = seen(axisLanes[0]);
            __m128 y = seen(axisLanes[1]);
            __m128 depth = seen(axisLanes[2]);
            if (!ortho)
            {
                behind = _mm_or_ps(behind, _mm_cmpnge_ps(depth, nearLimit));
                x = _mm_div_ps(x, depth);
                y = _mm_div_ps(y, depth);
            }
            __m128 copy = depth;
            _MM_TRANSPOSE4_PS(x, y, depth, copy);
            take(x, i == 0);
            take(y, false);
            take(depth, false);
            take(copy, false);
        }
        for (; i < count; ++i)
            take(place(points[i]), i == 0);
        float lanes[4];
        _mm_storeu_ps(lanes, least);
        low[0] = lanes[0], low[1] = lanes[1], low[2] = lanes[2];
        _mm_storeu_ps(lanes, most);
        high[0] = lanes[0], high[1] = lanes[1], high[2] = lanes[2];
        return _mm_movemask_ps(behind) != 0;
#else
        bool behind = false;
        for (unsigned int i = 0; i < count; ++i)
        {
            const NiPoint3 d = points[i] - location;
            float x = d.Dot(right);
            float y = d.Dot(up);
            const float z = d.Dot(direction);
            low[2] = i == 0 ? z : std::min(low[2], z);
            high[2] = i == 0 ? z : std::max(high[2], z);
            if (!ortho)
            {
                if (!(z >= nearest))
                {
                    behind = true;
                    continue;
                }
                x /= z;
                y /= z;
            }
            low[0] = i == 0 ? x : std::min(low[0], x);
            high[0] = i == 0 ? x : std::max(high[0], x);
            low[1] = i == 0 ? y : std::min(low[1], y);
            high[1] = i == 0 ? y : std::max(high[1], y);
        }
        return behind;
#endif
    }

    // The cells the points cover seen from the camera (the least rectangle around them); all of
    // them when a point lies behind the camera's near plane. False when the points lie wholly
    // beyond one side of the view (behind the camera, past the far plane, or off one edge, by a
    // margin): what they span draws nothing.
    bool Cells(const NiPoint3* points, unsigned int count, SEntry& entry) const
    {
        entry.x0 = entry.y0 = 0;
        entry.x1 = entry.y1 = SCREEN_CELLS - 1;
        float lows[3], highs[3];
        const bool behind = Extent(points, count, lows, highs);
        const float lowX = lows[0], highX = highs[0], lowY = lows[1], highY = highs[1];
        const float lowZ = lows[2], highZ = highs[2];
        if (count > 0 && (highZ < nearPlane - DECAL_VIEW_MARGIN * std::fabs(nearPlane) ||
                          lowZ > farPlane + DECAL_VIEW_MARGIN * std::fabs(farPlane)))
            return false;
        if (behind)
            return true;
        if (count > 0 &&
            (highX < left - DECAL_VIEW_MARGIN * width || lowX > left + width * (1.0f + DECAL_VIEW_MARGIN) ||
             highY < bottom - DECAL_VIEW_MARGIN * height || lowY > bottom + height * (1.0f + DECAL_VIEW_MARGIN)))
            return false;
        auto cell = [](float at, float low, float size, float margin) {
            const float c = (at - low) / size * static_cast<float>(SCREEN_CELLS) + margin;
            if (!(c >= 0.0f))
                return 0;
            return c >= static_cast<float>(SCREEN_CELLS - 1) ? SCREEN_CELLS - 1 : static_cast<int32_t>(c);
        };
        entry.x0 = cell(lowX, left, width, -DECAL_BATCH_CELL_MARGIN);
        entry.x1 = cell(highX, left, width, DECAL_BATCH_CELL_MARGIN);
        entry.y0 = cell(lowY, bottom, height, -DECAL_BATCH_CELL_MARGIN);
        entry.y1 = cell(highY, bottom, height, DECAL_BATCH_CELL_MARGIN);
        return true;
    }
    // The cells of a world bound: those of the box around its sphere.
    void Cells(const NiBound& bound, SEntry& entry) const
    {
        const float radius = bound.GetRadius();
        if (!std::isfinite(radius) || radius < 0.0f)
        {
            entry.x0 = entry.y0 = 0;
            entry.x1 = entry.y1 = SCREEN_CELLS - 1;
            return;
        }
        NiPoint3 corners[8];
        for (int corner = 0; corner < 8; ++corner)
            corners[corner] =
                bound.GetCenter() + NiPoint3((corner & 1) ? radius : -radius, (corner & 2) ? radius : -radius,
                                             (corner & 4) ? radius : -radius);
        Cells(corners, 8, entry);
    }
};

// A batch's shape over arrays of a capacity of its own, in the layout of the decals it draws.
struct CDecalListDrawer::SBatchShape
{
    NiTriShapePtr shape;
    NiTriShapeDynamicData* data = nullptr;
    uint32_t vertexCapacity = 0;
    uint32_t triangleCapacity = 0;
    bool colors = false;
    bool normals = false;
    unsigned short textureSets = 0;
    // The effects of the effect state it draws with: the state names them without holding them.
    std::vector<NiDynamicEffectPtr> effects;

    SBatchShape(const NiTriShapeData& layout, uint32_t vertices, uint32_t triangles)
        : vertexCapacity(DecalBatchCapacity(vertices, DECAL_SHAPE_MAX_VERTICES)),
          triangleCapacity(DecalBatchCapacity(triangles, DECAL_SHAPE_MAX_TRIANGLES)),
          colors(layout.GetColors() != nullptr),
          normals(layout.GetNormals() != nullptr),
          textureSets(layout.GetTextureSets())
    {
        effects.reserve(DECAL_BATCH_EFFECTS_KEPT);
        data = new NiTriShapeDynamicData(
            static_cast<unsigned short>(vertexCapacity), DecalBatchArray<NiPoint3>(vertexCapacity),
            normals ? DecalBatchArray<NiPoint3>(vertexCapacity) : nullptr,
            colors ? DecalBatchArray<NiColorA>(vertexCapacity) : nullptr,
            textureSets ? DecalBatchArray<NiPoint2>(vertexCapacity) : nullptr, textureSets, 0,
            static_cast<unsigned short>(triangleCapacity), DecalBatchArray<unsigned short>(3 * triangleCapacity), 0, 0);
        // Refilled every frame (the decals fade, come and go): streamed through the renderer's
        // dynamic buffers, packed whole at each draw, rather than kept in a buffer of its own.
        data->SetConsistency(NiGeometryData::VOLATILE);
        shape = new NiTriShape(data);
        // What it draws with is replaced by Adopt, which flags its material.
        shape->SetDefaultMaterialNeedsUpdateFlag(false);
        shape->Update(0.0f);
    }
    ~SBatchShape()
    {
        // The shape goes before the effects its state names.
        shape = nullptr;
        effects.clear();
    }
    SBatchShape(const SBatchShape&) = delete;
    SBatchShape& operator=(const SBatchShape&) = delete;

    size_t Bytes() const
    {
        const size_t vertexBytes = sizeof(NiPoint3) + (normals ? sizeof(NiPoint3) : 0) +
                                   (colors ? sizeof(NiColorA) : 0) + (textureSets ? sizeof(NiPoint2) : 0);
        return vertexCapacity * vertexBytes + 3 * triangleCapacity * sizeof(unsigned short);
    }

    bool Fits(const NiTriShapeData& layout, uint32_t vertices, uint32_t triangles) const
    {
        return vertices <= vertexCapacity && triangles <= triangleCapacity &&
               colors == (layout.GetColors() != nullptr) && normals == (layout.GetNormals() != nullptr) &&
               textureSets == layout.GetTextureSets();
    }

    // Draws with the property and effect states of the geometry (holding the effects).
    void Adopt(NiGeometry* geometry)
    {
        shape->SetPropertyState(geometry->GetPropertyState());
        NiDynamicEffectState* state = geometry->GetEffectState();
        effects.clear();
        if (state)
        {
            for (const NiDynamicEffectState::EffectList* list :
                 {&state->GetLightList(), &state->GetProjLightList(), &state->GetProjShadowList()})
                for (NiTListIterator pos = list->GetHeadPos(); pos;)
                    effects.emplace_back(list->GetNext(pos));
            effects.emplace_back(state->GetEnvironmentMap());
            effects.emplace_back(state->GetFogMap());
        }
        shape->SetEffectState(state);
        shape->SetMaterialNeedsUpdate(true);
    }

    // Draws with the geometry's states, with what its first draw would make made now.
    void MakeReady(NiGeometry* geometry, NiDX9Renderer& renderer)
    {
        Adopt(geometry);
        (void)renderer.PrepareStreamedGeometry(shape);
    }
};

CDecalListDrawer::CDecalListDrawer() = default;

CDecalListDrawer::~CDecalListDrawer() = default;

void CDecalListDrawer::Release()
{
    std::vector<std::unique_ptr<SBatchShape>>().swap(m_shapes);
    m_shapesUsed = 0;
    m_roomReserved = false;
    std::vector<SEntry>().swap(m_entries);
    std::vector<NiGeometry*>().swap(m_kinds);
    std::vector<size_t>().swap(m_kindShapes);
    std::vector<SKindKey>().swap(m_kindKeys);
    std::vector<SKindRoom>().swap(m_kindRooms);
    std::vector<SGroup>().swap(m_groups);
    m_groupCount = 0;
}

void CDecalListDrawer::Reserve(size_t decals)
{
    m_entries.reserve(decals);
    m_groups.reserve(decals);
    m_kinds.reserve(MAX_BATCH_SHAPES + 1);
    m_kindShapes.reserve(MAX_BATCH_SHAPES + 1);
    m_kindKeys.reserve(MAX_BATCH_SHAPES + 1);
    m_kindRooms.reserve(MAX_BATCH_SHAPES + 1);
    m_shapes.reserve(MAX_BATCH_SHAPES);
    m_roomReserved = true;
}

size_t CDecalListDrawer::GetBatchShapeBytes() const
{
    size_t bytes = 0;
    for (const std::unique_ptr<SBatchShape>& kept : m_shapes)
        bytes += kept->Bytes();
    return bytes;
}

NiTriShape* CDecalListDrawer::GetBatchShape(size_t index) const
{
    return index < m_shapesUsed ? static_cast<NiTriShape*>(m_shapes[index]->shape) : nullptr;
}

NiTriShape* CDecalListDrawer::GetKeptBatchShape(size_t index) const
{
    return index < m_shapes.size() ? static_cast<NiTriShape*>(m_shapes[index]->shape) : nullptr;
}

void CDecalListDrawer::AddCells(SGroup& group, const SEntry& entry)
{
    const uint64_t columns =
        entry.x1 - entry.x0 >= 63 ? ~uint64_t(0) : ((uint64_t(1) << (entry.x1 - entry.x0 + 1)) - 1) << entry.x0;
    if (group.y1 < group.y0)
    {
        group.y0 = entry.y0;
        group.y1 = entry.y0 - 1;
    }
    for (int32_t y = entry.y0; y < group.y0; ++y)
        group.rows[y] = 0;
    for (int32_t y = group.y1 + 1; y <= entry.y1; ++y)
        group.rows[y] = 0;
    group.y0 = std::min(group.y0, entry.y0);
    group.y1 = std::max(group.y1, entry.y1);
    for (int32_t y = entry.y0; y <= entry.y1; ++y)
        group.rows[y] |= columns;
}

bool CDecalListDrawer::Covers(const SGroup& group, const SEntry& entry)
{
    const uint64_t columns =
        entry.x1 - entry.x0 >= 63 ? ~uint64_t(0) : ((uint64_t(1) << (entry.x1 - entry.x0 + 1)) - 1) << entry.x0;
    const int32_t from = std::max(group.y0, entry.y0);
    const int32_t to = std::min(group.y1, entry.y1);
    for (int32_t y = from; y <= to; ++y)
        if (group.rows[y] & columns)
            return true;
    return false;
}

void CDecalListDrawer::Place(uint32_t index)
{
    SEntry& entry = m_entries[index];
    // The last group of the decal's kind, unless a later group covers one of its cells: the
    // decal would be drawn before what the list draws ahead of it there.
    size_t found = m_groupCount;
    if (entry.data)
    {
        for (size_t k = m_groupCount; k-- > 0 && m_groupCount - k <= LOOK_BACK;)
        {
            const SGroup& group = m_groups[k];
            if (group.batchable && group.kind == entry.kind)
            {
                found = k;
                break;
            }
            if (Covers(group, entry))
                break;
        }
    }
    if (found == m_groupCount)
    {
        if (m_groups.size() <= m_groupCount)
            m_groups.emplace_back();
        SGroup& group = m_groups[m_groupCount++];
        group.first = entry.geometry;
        group.head = group.tail = index;
        group.count = 0;
        group.kind = entry.kind;
        group.batchable = entry.data != nullptr;
        group.y0 = 0;
        group.y1 = -1;
    }
    SGroup& group = m_groups[found];
    if (group.count > 0)
        m_entries[group.tail].next = index;
    group.tail = index;
    ++group.count;
    AddCells(group, entry);
}

void CDecalListDrawer::BeginLists()
{
    m_batchDraws = 0;
    m_outsideDecals = 0;
    m_aloneDraws = 0;
    m_shapesUsed = 0;
}

uint32_t CDecalListDrawer::FindKind(NiGeometry* geometry, const SKindKey& key) const
{
    // The kinds' first decals draw alike with none of the others, and drawing alike holds from one
    // decal to the next: a decal is of one kind at most, which is looked for first among the kinds
    // of its texturing property (most decals of a kind share it), then among the rest. Every decal
    // here is a tri shape without skin (DecalBatchData), so drawing alike is the same material
    // and vertex layout (the keys) and alike states.
    const uint32_t kinds = static_cast<uint32_t>(m_kinds.size());
    for (uint32_t kind = 0; kind < kinds; ++kind)
        if (m_kindKeys[kind] == key && CRenderer::DecalStatesDrawAlike(m_kinds[kind], geometry))
            return kind;
    for (uint32_t kind = 0; kind < kinds; ++kind)
        if (m_kindKeys[kind].texturing != key.texturing && m_kindKeys[kind].SameDrawing(key) &&
            CRenderer::DecalStatesDrawAlike(m_kinds[kind], geometry))
            return kind;
    return kinds;
}

void CDecalListDrawer::Draw(const std::vector<NiAVObjectPtr>& list, const NiCamera* camera, NiRenderer* renderer)
{
    m_entries.clear();
    m_kinds.clear();
    m_kindShapes.clear();
    m_kindKeys.clear();
    m_kindRooms.clear();
    m_groupCount = 0;
    if (!renderer || list.empty())
        return;
    m_listed = list.size();
    m_listRoom = std::max(list.capacity(), list.size());
    std::optional<SView> view;
    if (camera)
        view.emplace(*camera);
    const bool placed = view && view->Usable();
    const size_t listed = list.size();
    SDecalTypesAhead types;
    for (size_t i = 0; i < listed && i < DECAL_AHEAD_STATES; ++i)
        types.Read(list, i);
    for (size_t i = 0; i < listed; ++i)
    {
        WarmUpDecalsAhead(list, i, types);
        NiAVObject* object = list[i];
        if (!object)
            continue;
        // Nearly every decal is a tri shape: its type was read once, by the warm-up.
        const bool triShape = types.At(i);
        NiGeometry* geometry = triShape ? static_cast<NiTriShape*>(object) : NiDynamicCast(NiGeometry, object);
        if (!geometry)
            continue;
        SEntry entry;
        entry.geometry = geometry;
        const NiTriShapeData* data = DecalBatchData(geometry, triShape);
        entry.data = data;
        entry.x1 = entry.y1 = SCREEN_CELLS - 1;
        // A decal in world space of a few vertices covers no more than their rectangle on the
        // screen (its triangles lie within it), far less than its bound's.
        if (placed && data && data->GetActiveVertexCount() <= DECAL_BATCH_POINT_CELLS)
        {
            // A decal wholly outside the view (those of CRenderer::CollectDecalShapes are not
            // culled) is not drawn: its draw would leave every pixel as it was.
            if (!view->Cells(data->GetVertices(), data->GetActiveVertexCount(), entry))
            {
                ++m_outsideDecals;
                continue;
            }
        }
        else if (placed)
            view->Cells(geometry->GetWorldBound(), entry);
        if (data)
        {
            const SKindKey key = {DecalTexturingOf(geometry), geometry->GetActiveMaterial(),
                                  data->GetNormals() != nullptr, data->GetColors() != nullptr, data->GetTextureSets()};
            const uint32_t kind = FindKind(geometry, key);
            if (kind == m_kinds.size())
            {
                m_kinds.push_back(geometry);
                m_kindShapes.push_back(NO_SHAPE);
                m_kindKeys.push_back(key);
                m_kindRooms.emplace_back();
            }
            entry.kind = kind;
            entry.vertices = data->GetActiveVertexCount();
            entry.triangles = data->GetActiveTriangleCount();
            m_kindRooms[kind].vertices += entry.vertices;
            m_kindRooms[kind].triangles += entry.triangles;
        }
        m_entries.push_back(entry);
        Place(static_cast<uint32_t>(m_entries.size() - 1));
    }
    for (size_t k = 0; k < m_groupCount; ++k)
        DrawGroup(m_groups[k], renderer);
}

void CDecalListDrawer::DrawGroup(const SGroup& group, NiRenderer* renderer)
{
    if (!group.batchable || group.count == 1)
    {
        DrawAlone(group.head, group.count, renderer);
        return;
    }
    // Cut where a batch would pass the 16-bit counts; a piece of one decal is drawn alone.
    uint32_t head = group.head;
    uint32_t count = 0;
    uint32_t vertices = 0;
    uint32_t triangles = 0;
    uint32_t at = group.head;
    for (uint32_t n = 0; n < group.count; ++n)
    {
        const uint32_t v = m_entries[at].vertices;
        const uint32_t t = m_entries[at].triangles;
        if (count > 0 && (vertices + v > DECAL_SHAPE_MAX_VERTICES || triangles + t > DECAL_SHAPE_MAX_TRIANGLES))
        {
            DrawBatch(head, count, vertices, triangles, renderer);
            head = at;
            count = vertices = triangles = 0;
        }
        ++count;
        vertices += v;
        triangles += t;
        at = m_entries[at].next;
    }
    DrawBatch(head, count, vertices, triangles, renderer);
}

void CDecalListDrawer::DrawAlone(uint32_t head, uint32_t count, NiRenderer* renderer)
{
    for (uint32_t n = 0, at = head; n < count; ++n, at = m_entries[at].next)
        m_entries[at].geometry->RenderImmediate(renderer);
    m_aloneDraws += count;
}

CDecalListDrawer::SBatchShape* CDecalListDrawer::BatchShapeFor(uint32_t kind, NiGeometry* first, uint32_t vertices,
                                                               uint32_t triangles, NiRenderer* renderer)
{
    const auto& layout = *static_cast<const NiTriShapeData*>(first->GetModelData());
    size_t& taken = m_kindShapes[kind];
    if (taken != NO_SHAPE && m_shapes[taken]->Fits(layout, vertices, triangles))
        return m_shapes[taken].get();
    // Of the shapes no kind has taken yet this frame, one that fits: the largest (the kind's later
    // batches fit it too), and of equal ones the one already drawing alike (its states and shader
    // answer stay).
    size_t best = NO_SHAPE;
    for (size_t k = m_shapesUsed; k < m_shapes.size(); ++k)
    {
        const SBatchShape& candidate = *m_shapes[k];
        if (!candidate.Fits(layout, vertices, triangles))
            continue;
        if (best == NO_SHAPE || candidate.vertexCapacity > m_shapes[best]->vertexCapacity ||
            (candidate.vertexCapacity == m_shapes[best]->vertexCapacity &&
             !CRenderer::DecalsDrawAlike(m_shapes[best]->shape, first) &&
             CRenderer::DecalsDrawAlike(candidate.shape, first)))
            best = k;
    }
    if (best == NO_SHAPE)
    {
        // None fits: a new one beside those kept, or in place of one no kind took this frame once
        // MAX_BATCH_SHAPES are kept; when every kept shape is taken, the batch is drawn decal by
        // decal.
        if (m_shapesUsed >= MAX_BATCH_SHAPES)
            return nullptr;
        // Room for the kind's decals of a list at its room, a quarter more (the capacity is
        // rounded up to a power of two besides).
        const auto atRoom = [this](uint32_t inList, uint32_t most) {
            const uint64_t scaled = uint64_t(inList) * m_listRoom / std::max<size_t>(m_listed, 1);
            return static_cast<uint32_t>(std::min<uint64_t>(scaled + scaled / 4, most));
        };
        const SKindRoom& room = m_kindRooms[kind];
        auto made =
            std::make_unique<SBatchShape>(layout, std::max(vertices, atRoom(room.vertices, DECAL_SHAPE_MAX_VERTICES)),
                                          std::max(triangles, atRoom(room.triangles, DECAL_SHAPE_MAX_TRIANGLES)));
        ++m_shapesMade;
        const uint32_t vertexCapacity = made->vertexCapacity;
        const uint32_t triangleCapacity = made->triangleCapacity;
        if (m_shapes.size() < MAX_BATCH_SHAPES)
        {
            m_shapes.push_back(std::move(made));
            best = m_shapes.size() - 1;
        }
        else
        {
            best = m_shapesUsed;
            m_shapes[best] = std::move(made);
        }
        // With a crowd's room reserved, spares of the same layout and room beside it: the frame's
        // other kinds (and the next frames', as the crowd walks on) find them instead of making
        // shapes one at a time.
        const size_t firstSpare = m_shapes.size();
        for (size_t spare = 0; m_roomReserved && spare < DECAL_BATCH_SPARE_SHAPES && m_shapes.size() < MAX_BATCH_SHAPES;
             ++spare)
        {
            m_shapes.push_back(std::make_unique<SBatchShape>(layout, vertexCapacity, triangleCapacity));
            ++m_shapesMade;
        }
        // With a crowd's room reserved the shape and its spares are made ready to draw now, with the
        // states of the kind they are made for (what a first draw makes, by the renderer: its
        // buffer data, declaration, index buffer, and the lock copy for its whole room), so that
        // neither a spare's first frame nor the shape's larger batches to come make anything.
        if (auto* streaming = m_roomReserved ? dynamic_cast<NiDX9Renderer*>(renderer) : nullptr)
        {
            m_shapes[best]->MakeReady(first, *streaming);
            for (size_t k = firstSpare; k < m_shapes.size(); ++k)
                m_shapes[k]->MakeReady(first, *streaming);
        }
    }
    std::swap(m_shapes[m_shapesUsed], m_shapes[best]);
    taken = m_shapesUsed++;
    return m_shapes[taken].get();
}

void CDecalListDrawer::DrawBatch(uint32_t head, uint32_t count, uint32_t vertices, uint32_t triangles,
                                 NiRenderer* renderer)
{
    NiGeometry* first = m_entries[head].geometry;
    SBatchShape* batch =
        count > 1 ? BatchShapeFor(m_entries[head].kind, first, vertices, triangles, renderer) : nullptr;
    if (!batch)
    {
        DrawAlone(head, count, renderer);
        return;
    }
    NiTriShapeDynamicData& data = *batch->data;
    // The decals' triangles one after the other, their indices moved past the vertices before.
    // The list was placed whole before its batches are drawn, and a crowd's marks have left the
    // caches by then: while one decal is copied, the data of the one DECAL_BATCH_AHEAD_DATA on in
    // the batch is asked for, and the arrays of the one DECAL_BATCH_AHEAD_ARRAYS on.
    uint32_t v = 0;
    uint32_t i = 0;
    NiBound bound;
    uint32_t aheadData = head;
    for (uint32_t n = 0; n < DECAL_BATCH_AHEAD_DATA && n < count; ++n)
    {
        PrefetchLines(m_entries[aheadData].data, sizeof(NiTriShapeData));
        aheadData = m_entries[aheadData].next;
    }
    uint32_t aheadArrays = head;
    for (uint32_t n = 0; n < DECAL_BATCH_AHEAD_ARRAYS && n < count; ++n)
        aheadArrays = m_entries[aheadArrays].next;
    for (uint32_t n = 0, at = head; n < count; ++n, at = m_entries[at].next)
    {
        if (n + DECAL_BATCH_AHEAD_DATA < count)
        {
            PrefetchLines(m_entries[aheadData].data, sizeof(NiTriShapeData));
            aheadData = m_entries[aheadData].next;
        }
        if (n + DECAL_BATCH_AHEAD_ARRAYS < count)
        {
            PrefetchDecalArrays(*m_entries[aheadArrays].data, batch->normals, batch->colors, batch->textureSets != 0);
            aheadArrays = m_entries[aheadArrays].next;
        }
        NiGeometry* geometry = m_entries[at].geometry;
        const NiTriShapeData& source = *m_entries[at].data;
        const uint32_t sourceVertices = source.GetActiveVertexCount();
        std::copy_n(source.GetVertices(), sourceVertices, data.GetVertices() + v);
        if (batch->normals)
            std::copy_n(source.GetNormals(), sourceVertices, data.GetNormals() + v);
        if (batch->colors)
            std::copy_n(source.GetColors(), sourceVertices, data.GetColors() + v);
        if (batch->textureSets)
            std::copy_n(source.GetTextures(), sourceVertices, data.GetTextures() + v);
        const unsigned short* list = source.GetTriList();
        unsigned short* indices = data.GetTriList() + i;
        const uint32_t sourceIndices = 3u * source.GetActiveTriangleCount();
        for (uint32_t k = 0; k < sourceIndices; ++k)
            indices[k] = static_cast<unsigned short>(list[k] + v);
        if (n == 0)
            bound = geometry->GetWorldBound();
        else
            bound.Merge(geometry->GetWorldBound());
        v += sourceVertices;
        i += sourceIndices;
    }
    data.SetActiveVertexCount(static_cast<unsigned short>(v));
    data.SetActiveTriangleCount(static_cast<unsigned short>(i / 3));
    data.SetBound(bound);
    batch->shape->SetWorldBound(bound);
    // The states kept while alike; the material is asked again each time all the same (a
    // property changed in place moves the answer's key, which the standard material checks
    // without making its descriptor).
    if (!CRenderer::DecalsDrawAlike(batch->shape, first))
        batch->Adopt(first);
    else
        batch->shape->SetMaterialNeedsUpdate(true);
    batch->shape->RenderImmediate(renderer);
    ++m_batchDraws;
}
