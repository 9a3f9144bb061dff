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
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiTexturingProperty.h"

#include <cstddef>

constexpr int DRAW_LINES_AHEAD = 8;
constexpr int DRAW_STATES_AHEAD = 6;
constexpr int DRAW_PROPERTIES_AHEAD = 4;
constexpr int DRAW_RECORDS_AHEAD = 2;
constexpr int DRAW_MAPS_AHEAD = 1;
// What the draw reads of a renderer's own objects, the declaration and the material's record.
constexpr size_t DRAW_READ_BYTES = 128;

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
    if (const auto* texturing = static_cast<const NiTexturingProperty*>(state->GetProperty(NiProperty::TEXTURING)))
        __builtin_prefetch(texturing->GetMaps().GetBase());
}

// The first texture maps.
[[gnu::always_inline]] inline void WarmUpDrawMaps(const NiGeometry& geometry)
{
    const NiPropertyState* state = geometry.GetPropertyState();
    const auto* texturing =
        state ? static_cast<const NiTexturingProperty*>(state->GetProperty(NiProperty::TEXTURING)) : nullptr;
    if (!texturing)
        return;
    const NiTexturingProperty::NiMapArray& maps = texturing->GetMaps();
    const unsigned int count = maps.GetSize() < 4 ? maps.GetSize() : 4;
    for (unsigned int i = 0; i < count; ++i)
        __builtin_prefetch(maps.GetAt(i));
}

// Where a run's warm-up begins: at the states, for geometries the caches hold already (the
// sorter's arrays come straight from the cull), or a step before them at the geometries' own
// lines, for geometries first reached by their draw (the billboard effect list's were culled
// earlier in the frame): the states step reads the geometry.
enum class EDrawWarmUpFrom
{
    States,
    Lines,
};

// The steps taken while the draw at `at` of a run of `count` is made (or would be: the run's first
// steps are taken from the places before it, WarmUpDrawStart), so that each geometry has each step
// once, in order. `geometryAt(i)` is the run's geometry at place i, 0 <= i < count.
template <EDrawWarmUpFrom FROM, class GeometryAt>
void WarmUpDrawAhead(const GeometryAt& geometryAt, int count, int at)
{
    const auto step = [&geometryAt, count, at](int ahead, auto warmUp) {
        if (at + ahead >= 0 && at + ahead < count)
            warmUp(*geometryAt(at + ahead));
    };
    if constexpr (FROM == EDrawWarmUpFrom::Lines)
        step(DRAW_LINES_AHEAD, [](const NiGeometry& geometry) { PrefetchLines(&geometry, sizeof(NiGeometry)); });
    step(DRAW_STATES_AHEAD, [](const NiGeometry& geometry) { WarmUpDrawStates(geometry); });
    step(DRAW_PROPERTIES_AHEAD, [](const NiGeometry& geometry) { WarmUpDrawProperties(geometry); });
    step(DRAW_RECORDS_AHEAD, [](const NiGeometry& geometry) { WarmUpDrawRecords(geometry); });
    step(DRAW_MAPS_AHEAD, [](const NiGeometry& geometry) { WarmUpDrawMaps(geometry); });
}

// The steps of a run's first draws, as if the walk began the furthest step's places before it.
template <EDrawWarmUpFrom FROM, class GeometryAt>
void WarmUpDrawStart(const GeometryAt& geometryAt, int count)
{
    constexpr int FURTHEST = FROM == EDrawWarmUpFrom::Lines ? DRAW_LINES_AHEAD : DRAW_STATES_AHEAD;
    for (int at = -FURTHEST; at < 0; ++at)
        WarmUpDrawAhead<FROM>(geometryAt, count, at);
}
