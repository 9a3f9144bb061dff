#pragma once
// What a geometry's draw (and the sorter's alpha check before it) reads first, asked into the
// caches a few draws ahead in four steps, each reading only what the steps before asked for: a
// character part's, a name's or an effect's states, properties, records and texture maps are its
// own, first reached in the frame by its draw, most of them in a chain of loads. Every loop that
// draws a run of geometries one by one (the sorter's visible arrays, the billboard effect list)
// takes the same steps. Nothing is written; a stale pointer is only prefetched. The steps are
// inlined into the walk: a function of prefetches alone reads to the compiler as one without
// effects, and a call of it that is not inlined may be dropped.
#include "client/util/PrefetchLines.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiLight.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiTexture.h"
#include "engine/main/NiTexturingProperty.h"

#include <cstddef>
#include <span>

constexpr int DRAW_STATES_AHEAD = 6;
constexpr int DRAW_PROPERTIES_AHEAD = 4;
constexpr int DRAW_RECORDS_AHEAD = 2;
constexpr int DRAW_MAPS_AHEAD = 1;
// What the draw reads of a renderer's own objects, the declaration and the material's record.
constexpr size_t DRAW_READ_BYTES = 128;

// The geometry's texturing property (null without one).
[[gnu::always_inline]] inline const NiTexturingProperty* DrawTexturing(const NiGeometry& geometry)
{
    const NiPropertyState* state = geometry.GetPropertyState();
    return state ? static_cast<const NiTexturingProperty*>(state->GetProperty(NiProperty::TEXTURING)) : nullptr;
}

// The textures of the geometry's first maps (null where a map has none), read into `textures`:
// the span of those read, empty without a texturing property.
constexpr unsigned int DRAW_FIRST_TEXTURES = 2;
[[gnu::always_inline]] inline std::span<const NiTexture* const>
DrawFirstTextures(const NiGeometry& geometry, const NiTexture* (&textures)[DRAW_FIRST_TEXTURES])
{
    const NiTexturingProperty* texturing = DrawTexturing(geometry);
    if (!texturing)
        return {};
    const NiTexturingProperty::NiMapArray& maps = texturing->GetMaps();
    const unsigned int count = maps.GetSize() < DRAW_FIRST_TEXTURES ? maps.GetSize() : DRAW_FIRST_TEXTURES;
    for (unsigned int i = 0; i < count; ++i)
    {
        const NiTexturingProperty::Map* map = maps.GetAt(i);
        textures[i] = map ? map->GetTexture() : nullptr;
    }
    return {textures, count};
}

// The geometry's own lines, its states, declaration and material slots' array.
[[gnu::always_inline]] inline void WarmUpDrawStates(const NiGeometry& geometry)
{
    PrefetchLines(&geometry, sizeof(NiGeometry));
    PrefetchLines(geometry.GetPropertyState(), sizeof(NiPropertyState));
    __builtin_prefetch(geometry.GetEffectState());
    PrefetchLines(geometry.GetShaderDecl(), DRAW_READ_BYTES);
    if (geometry.GetMaterialCount() > 0)
        __builtin_prefetch(geometry.GetMaterialSlots());
}

// The properties the draw reads and the first two material slots.
[[gnu::always_inline]] inline void WarmUpDrawProperties(const NiGeometry& geometry)
{
    if (const NiPropertyState* state = geometry.GetPropertyState())
    {
        __builtin_prefetch(state->GetProperty(NiProperty::ALPHA));
        PrefetchLines(state->GetProperty(NiProperty::MATERIAL), sizeof(NiMaterialProperty));
        PrefetchLines(state->GetProperty(NiProperty::TEXTURING), sizeof(NiTexturingProperty));
    }
    const unsigned int slots = geometry.GetMaterialCount() < 2 ? geometry.GetMaterialCount() : 2;
    for (unsigned int i = 0; i < slots; ++i)
        __builtin_prefetch(geometry.GetMaterialSlots()[i]);
}

// The material's record, the texture maps' array and the first light.
[[gnu::always_inline]] inline void WarmUpDrawRecords(const NiGeometry& geometry)
{
    if (const NiDynamicEffectState* effects = geometry.GetEffectState())
        __builtin_prefetch(effects->GetLightList().GetHeadPos());
    const NiPropertyState* state = geometry.GetPropertyState();
    if (!state)
        return;
    if (const auto* material = static_cast<const NiMaterialProperty*>(state->GetProperty(NiProperty::MATERIAL)))
        PrefetchLines(material->GetRendererData(), DRAW_READ_BYTES);
    if (const NiTexturingProperty* texturing = DrawTexturing(geometry))
        __builtin_prefetch(texturing->GetMaps().GetBase());
}

// The first texture maps.
[[gnu::always_inline]] inline void WarmUpDrawMaps(const NiGeometry& geometry)
{
    const NiTexturingProperty* texturing = DrawTexturing(geometry);
    if (!texturing)
        return;
    const NiTexturingProperty::NiMapArray& maps = texturing->GetMaps();
    const unsigned int count = maps.GetSize() < 4 ? maps.GetSize() : 4;
    for (unsigned int i = 0; i < count; ++i)
        __builtin_prefetch(maps.GetAt(i));
}

// Where a run's warm-up begins: at the states, for geometries the caches hold already (the
// sorter's arrays come straight from the cull), or for geometries first reached by their draw (the
// billboard effect list's were culled earlier in the frame) two steps before them at the
// geometries' own lines, with two steps after the maps for what such a draw reads besides: its own
// buffer data and chips, the whole of its effect state, slots and first light, and its textures.
// Its buffer data is read as the DX9 renderer's (NiGeometryBufferData): for that renderer's draws.
enum class EDrawWarmUpFrom
{
    States,
    Lines,
};

// Each step's places ahead of the draw (-1: not taken).
struct SDrawWarmUpPlaces
{
    int lines;
    int states;
    int properties;
    int records;
    int maps;
    int buffers;
    int chips;
};

constexpr SDrawWarmUpPlaces DrawWarmUpPlaces(EDrawWarmUpFrom from)
{
    if (from == EDrawWarmUpFrom::Lines)
        return {10, 8, 6, 4, 3, 2, 1};
    return {-1, DRAW_STATES_AHEAD, DRAW_PROPERTIES_AHEAD, DRAW_RECORDS_AHEAD, DRAW_MAPS_AHEAD, -1, -1};
}

// A draw first reached here: its data's lines and the whole of its effect state.
[[gnu::always_inline]] inline void WarmUpDrawOwnStates(const NiGeometry& geometry)
{
    PrefetchLines(geometry.GetModelData(), sizeof(NiGeometryData));
    PrefetchLines(geometry.GetEffectState(), sizeof(NiDynamicEffectState));
}

// Its buffer data (asked for only: nothing is read of it yet) and the whole of its first slots.
[[gnu::always_inline]] inline void WarmUpDrawOwnProperties(const NiGeometry& geometry)
{
    if (const NiGeometryData* data = geometry.GetModelData())
        PrefetchLines(data->GetRendererData(), sizeof(NiGeometryBufferData));
    const unsigned int slots = geometry.GetMaterialCount() < 2 ? geometry.GetMaterialCount() : 2;
    for (unsigned int i = 0; i < slots; ++i)
        PrefetchLines(geometry.GetMaterialSlots()[i], sizeof(NiMaterialSlot));
}

// The first light and the list's next entry, the buffer data's chips' array and the first
// textures.
[[gnu::always_inline]] inline void WarmUpDrawBuffers(const NiGeometry& geometry)
{
    if (const NiDynamicEffectState* effects = geometry.GetEffectState())
    {
        const NiDynamicEffectState::EffectList& lights = effects->GetLightList();
        if (NiTListIterator pos = lights.GetHeadPos())
        {
            PrefetchLines(lights.GetNext(pos), sizeof(NiLight));
            __builtin_prefetch(pos);
        }
    }
    if (const NiGeometryData* data = geometry.GetModelData())
        if (const auto* buffers = static_cast<const NiGeometryBufferData*>(data->GetRendererData()))
            if (buffers->GetStreamCount() > 0)
                __builtin_prefetch(buffers->GetVBChips());
    const NiTexture* textures[DRAW_FIRST_TEXTURES];
    for (const NiTexture* texture : DrawFirstTextures(geometry, textures))
        PrefetchLines(texture, sizeof(NiTexture));
}

// The first chip and the first textures' renderer data.
[[gnu::always_inline]] inline void WarmUpDrawChips(const NiGeometry& geometry)
{
    if (const NiGeometryData* data = geometry.GetModelData())
        if (const auto* buffers = static_cast<const NiGeometryBufferData*>(data->GetRendererData()))
            __builtin_prefetch(buffers->GetVBChip(0));
    const NiTexture* textures[DRAW_FIRST_TEXTURES];
    for (const NiTexture* texture : DrawFirstTextures(geometry, textures))
        if (texture)
            __builtin_prefetch(texture->GetRendererData());
}

// The steps taken while the draw at `at` of a run of `count` is made (or would be: the run's first
// steps are taken from the places before it, WarmUpDrawStart), so that each geometry has each step
// once, in order. `geometryAt(i)` is the run's geometry at place i, 0 <= i < count.
template <EDrawWarmUpFrom FROM, class GeometryAt>
void WarmUpDrawAhead(const GeometryAt& geometryAt, int count, int at)
{
    constexpr SDrawWarmUpPlaces AHEAD = DrawWarmUpPlaces(FROM);
    constexpr bool OWN = FROM == EDrawWarmUpFrom::Lines;
    const auto step = [&geometryAt, count, at](int ahead, auto warmUp) {
        if (at + ahead >= 0 && at + ahead < count)
            warmUp(*geometryAt(at + ahead));
    };
    if constexpr (OWN)
        step(AHEAD.lines, [](const NiGeometry& geometry) { PrefetchLines(&geometry, sizeof(NiGeometry)); });
    step(AHEAD.states, [](const NiGeometry& geometry) {
        WarmUpDrawStates(geometry);
        if constexpr (OWN)
            WarmUpDrawOwnStates(geometry);
    });
    step(AHEAD.properties, [](const NiGeometry& geometry) {
        WarmUpDrawProperties(geometry);
        if constexpr (OWN)
            WarmUpDrawOwnProperties(geometry);
    });
    step(AHEAD.records, [](const NiGeometry& geometry) { WarmUpDrawRecords(geometry); });
    step(AHEAD.maps, [](const NiGeometry& geometry) { WarmUpDrawMaps(geometry); });
    if constexpr (OWN)
    {
        step(AHEAD.buffers, [](const NiGeometry& geometry) { WarmUpDrawBuffers(geometry); });
        step(AHEAD.chips, [](const NiGeometry& geometry) { WarmUpDrawChips(geometry); });
    }
}

// The steps of a run's first draws, as if the walk began the furthest step's places before it.
template <EDrawWarmUpFrom FROM, class GeometryAt>
void WarmUpDrawStart(const GeometryAt& geometryAt, int count)
{
    constexpr SDrawWarmUpPlaces AHEAD = DrawWarmUpPlaces(FROM);
    constexpr int FURTHEST = AHEAD.lines > AHEAD.states ? AHEAD.lines : AHEAD.states;
    for (int at = -FURTHEST; at < 0; ++at)
        WarmUpDrawAhead<FROM>(geometryAt, count, at);
}
