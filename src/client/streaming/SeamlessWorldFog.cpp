// The seamless world's fog and water around the viewer: the water the camera is in or over, the
// fog of water, fog volumes and fog boxes blended with the current division's own fog, the sound
// and area zones around the player, the current division's music and the neighbours'
// background parameters.
#include "client/render/Camera.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/StreamingServices.h"
#include "client/terrain/BackgroundParam.h"
#include "client/terrain/ClientTerrainDivision2.h"
#include "client/terrain/FarTerrain.h"
#include "client/terrain/SkyDomeList.h"
#include "client/terrain/TimeOfDay.h"
#include "client/util/Assert.h"
#include "client/util/KeptVector.h"
#include "client/util/StringUtil.h"
#include "engine/main/NiMatrix3.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace
{
// Settles one fog state per update and passes it on only when it differs from the last one.
// GetMapFog supplies the current division's fog, UpdateFogAndTriggers or the simpler UpdateFog
// replaces or blends it using trigger records around the camera and the player, and ApplyFog
// compares the result with m_fogState before handing it to the fog property, divisions and
// terrains. Water is tested first, because being under water changes how the later fog triggers
// count. The helpers move a point into a trigger's own frame, so containment becomes a comparison
// with half sizes.
typedef CSeamlessWorld3X3Division::SFogState SeamlessFogState;

// The map fog while the current division has not loaded.
const SeamlessFogState kSeamlessDefaultMapFog{true, NiColor(0.4f, 0.5f, 0.6f), 0.9f, 0.9f};

// A trigger's box: centre, size along its own axes and its rotation (angle, then axis).
struct SFogTriggerBox
{
    // The pointers refer into the trigger itself, so a box may be used only while its trigger
    // record exists.
    const float* center;
    const float* extent;
    const float* rotation;
};

// Fills box for the trigger types that have one. For others, such as lights and fog volumes, it
// returns false and leaves box untouched, so callers start from a zeroed box. The downcasts rest
// on m_type alone, which therefore has to match the record's real class.
bool FogTriggerBoxOf(const STriggerInfo& trigger, SFogTriggerBox& box)
{
    switch (trigger.m_type)
    {
    case STriggerInfo::TYPE_WATER: {
        const auto& water = static_cast<const SWaterVolumeTriggerInfo&>(trigger);
        box = {water.m_center, water.m_extent, water.m_rotation};
        return true;
    }
    case STriggerInfo::TYPE_FOG_BOX: {
        const auto& fog = static_cast<const SFogBoxTriggerInfo&>(trigger);
        box = {fog.m_center, fog.m_extent, fog.m_rotation};
        return true;
    }
    case STriggerInfo::TYPE_SOUND: {
        const auto& sound = static_cast<const SSoundTriggerInfo&>(trigger);
        box = {sound.m_center, sound.m_extent, sound.m_rotation};
        return true;
    }
    case STriggerInfo::TYPE_AREA_INFO: {
        const auto& area = static_cast<const SAreaInfoTriggerInfo&>(trigger);
        box = {area.m_center, area.m_extent, area.m_rotation};
        return true;
    }
    default: return false;
    }
}

// The point in the box's own frame: rotated by minus the box's angle about its axis.
NiPoint3 FogBoxLocal(const SFogTriggerBox& box, const NiPoint3& point)
{
    // Subtracting the centre first makes the rotation turn about the box's middle instead of the
    // world's origin.
    NiPoint3 local(point.x - box.center[0], point.y - box.center[1], point.z - box.center[2]);
    const NiPoint3 axis(box.rotation[1], box.rotation[2], box.rotation[3]);
    // A zero angle or an axis without length means an unturned box, whose local point is simply
    // the offset from the centre.
    if (box.rotation[0] != 0.0f && axis.LengthSquared() > 0.0f)
    {
        NiMatrix3 rotation;
        rotation.MakeRotation(-box.rotation[0], axis);
        local = rotation * local;
    }
    return local;
}

// Extents are full sizes, so each axis is compared with half of one, and the faces count as
// inside: for a size of 10, x = 5 holds and x = 5.1 does not. With withHeight false only the
// footprint is tested, at any height.
bool FogBoxHoldsLocal(const SFogTriggerBox& box, const NiPoint3& local, bool withHeight)
{
    return std::fabs(local.x) <= box.extent[0] * 0.5f && std::fabs(local.y) <= box.extent[1] * 0.5f &&
           (!withHeight || std::fabs(local.z) <= box.extent[2] * 0.5f);
}

bool FogBoxHolds(const SFogTriggerBox& box, const NiPoint3& point)
{
    return FogBoxHoldsLocal(box, FogBoxLocal(box, point), true);
}

// Left squared because the searches for the nearest volume only compare distances; the fog volumes
// take the root where they need a real length.
float FogDistanceSquared(const float center[3], const NiPoint3& point)
{
    const float dx = point.x - center[0];
    const float dy = point.y - center[1];
    const float dz = point.z - center[2];
    return dx * dx + dy * dy + dz * dz;
}

// t is not clamped: 0 gives from, 1 gives to, and a value outside that range would overshoot.
NiColor FogLerp(const NiColor& from, const NiColor& to, float t)
{
    return NiColor(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t);
}

// A box's fog at the time of day: the band's two times blended by the band's weight.
void GetTimedFogByTime(const STimedFog& fog, NiColor& colour, float& depth)
{
    // The tables map five bands onto stored fogs 0 to 3, so bands 0 and 4 both run from fog 3 to
    // fog 0. Band 2 runs from fog 1 to fog 2: with depths 0.2 and 0.6 and a weight of 0.25 the
    // result is 0.3.
    const int32_t band = GetTimeOfDayIndex();
    static const int32_t s_from[TIME_OF_DAY_BAND_COUNT] = {3, 0, 1, 2, 3};
    static const int32_t s_to[TIME_OF_DAY_BAND_COUNT] = {0, 1, 2, 3, 0};
    // A band outside the tables leaves colour and depth as they were, so callers must pass in
    // initialised values.
    if (band < 0 || band >= TIME_OF_DAY_BAND_COUNT)
    {
        KASSERT(false);
        return;
    }
    const float t = GetTimeOfDayBlend();
    const float* a = fog.m_fogColor[s_from[band]];
    const float* b = fog.m_fogColor[s_to[band]];
    colour = FogLerp(NiColor(a[0], a[1], a[2]), NiColor(b[0], b[1], b[2]), t);
    depth = fog.m_fogDepth[s_from[band]] + (fog.m_fogDepth[s_to[band]] - fog.m_fogDepth[s_from[band]]) * t;
}

// Compares the floats exactly, without a tolerance, so even the smallest step in a time-of-day
// blend counts as a new fog.
bool SameFog(const SeamlessFogState& a, const SeamlessFogState& b)
{
    return a.on == b.on && a.colour.r == b.colour.r && a.colour.g == b.colour.g && a.colour.b == b.colour.b &&
           a.depth == b.depth && a.nearAdjust == b.nearAdjust;
}

// A zone of size 0 on every axis holds the whole world.
bool FogZoneHolds(const STriggerInfo& record, const NiPoint3& point)
{
    SFogTriggerBox box{};
    // A type without a box holds nothing. The whole-world case needs all three sizes at exactly 0;
    // if only one is 0 the ordinary test applies and the zone is a flat sheet.
    if (!FogTriggerBoxOf(record, box))
        return false;
    if (box.extent[0] == 0.0f && box.extent[1] == 0.0f && box.extent[2] == 0.0f)
        return true;
    return FogBoxHolds(box, point);
}
} // namespace

// Read afresh on each update, so the default gives way to the division's own values on the first
// update after its load finishes.
CSeamlessWorld3X3Division::SFogState CSeamlessWorld3X3Division::GetMapFog() const
{
    CSectionMapDivision* map = m_pMaps[static_cast<size_t>(m_curMapArrayIndex)];
    if (!map || !map->IsLoadFinished())
        return kSeamlessDefaultMapFog;
    SFogState fog;
    fog.on = map->GetFogSwitch();
    float colour[3] = {0.0f, 0.0f, 0.0f};
    map->GetFogParams(colour, fog.depth);
    fog.colour = NiColor(colour[0], colour[1], colour[2]);
    fog.nearAdjust = map->GetBackGroundParam().m_fog.nearAdjust;
    return fog;
}

// Returns whether the fog changed. m_fogState holds the last fog passed on, and an equal one
// returns before any setter runs, which keeps an unchanged fog cheap.
bool CSeamlessWorld3X3Division::ApplyFog(const SFogState& fog, CCamera* camera)
{
    if (SameFog(fog, m_fogState))
        return false;
    m_fogState = fog;
    if (m_spFogProperty)
    {
        m_spFogProperty->SetFog(fog.on);
        m_spFogProperty->SetFogColor(fog.colour);
        m_spFogProperty->SetDepth(fog.depth);
        m_spFogProperty->SetFogFunction(static_cast<NiFogProperty::FogFunction>(0));
    }
    // Without a camera the view-distance preset supplies both planes.
    const float nearPlane = camera ? camera->GetNear() : g_worldPassDistances.nearPlane;
    const float farPlane = camera ? camera->GetFar() : g_worldPassDistances.farPlane;
    const float colour[3] = {fog.colour.r, fog.colour.g, fog.colour.b};
    for (CSectionMapDivision* map : m_pMaps)
        if (map && map->IsLoadFinished())
            map->SetFog(fog.on, colour, fog.depth, nearPlane, farPlane, fog.nearAdjust);
    // Called on the class and not on a division, so once is enough, and it happens even when no
    // division is loaded.
    CClientTerrainDivision2::SetFog(fog.on, colour, fog.depth, nearPlane, farPlane, fog.nearAdjust);
    SetFarTerrainFogColor(colour);
    SetTerrainFogColor(fog.colour);
    return true;
}

// The camera's position, or position if there is no camera, decides the water fog; position alone
// decides fog volumes, fog boxes and zones. triggers is emptied first and then receives the lights
// and waters as collected, plus the sound and area zones that hold position. Its pointers are the
// collected records themselves, not copies. The result is true when the fog changed.
bool CSeamlessWorld3X3Division::UpdateFogAndTriggers(const NiPoint3& position, CCamera* camera, bool& underWater,
                                                     bool& fogOn, NiColor& fogColour, float& blend,
                                                     std::vector<STriggerInfo*>& triggers, float& depthBelowWaterTop)
{
    triggers.clear();
    const NiPoint3 eye = camera ? camera->GetPosition() : position;
    const NiCamera* engineCamera = camera ? camera->GetNiCamera() : nullptr;
    const SFogState map = GetMapFog();
    SFogState fog = map;
    // Off here means that no trigger has supplied a fog yet. After both loops this decides whether
    // to return to the map's fog, whose own switch may be on or off.
    fog.on = false;
    // Infinity remains if the camera is neither in nor over any water volume.
    depthBelowWaterTop = std::numeric_limits<float>::infinity();
    underWater = false;
    blend = 1.0f;

    // The water the camera is in or over; the volume nearest the player that holds it.
    struct FrameRecords;
    KeptVector<STriggerInfo*, FrameRecords> keptRecords;
    std::vector<STriggerInfo*>& records = keptRecords.Items();
    CollectTriggerRecords(PASS_WATER, eye, engineCamera, records);
    float nearestToEye = std::numeric_limits<float>::infinity();
    float nearestToPlayer = std::numeric_limits<float>::infinity();
    SWaterVolumeTriggerInfo* playerWater = nullptr;
    for (STriggerInfo* record : records)
    {
        SFogTriggerBox box{};
        if (record->m_type != STriggerInfo::TYPE_WATER || !FogTriggerBoxOf(*record, box))
            continue;
        auto* water = static_cast<SWaterVolumeTriggerInfo*>(record);
        // Once the camera is under water the later volumes only count for the player.
        const NiPoint3 local = FogBoxLocal(box, eye);
        if (!underWater)
            water->m_bCurrentVolume = 0;
        // The footprint test leaves out height so that a camera above the surface still gets a
        // depth. The first volume that really holds the camera ends this search, and later ones
        // are looked at for the player only.
        if (!underWater && FogBoxHoldsLocal(box, local, false))
        {
            const float distance = FogDistanceSquared(box.center, eye);
            if (distance < nearestToEye)
            {
                nearestToEye = distance;
                // Positive below the surface and negative above it. For a height of 10 the top is
                // at local z 5, so a camera at z 3 gives 2 and one at z 8 gives -3.
                depthBelowWaterTop = box.extent[2] * 0.5f - local.z;
            }
            if (FogBoxHoldsLocal(box, local, true))
            {
                underWater = true;
                fog.on = true;
                // Water replaces the map's fog outright. The blend of 0 set here lasts until the
                // end, since a fog volume can only take the minimum with it and fog boxes are
                // skipped under water.
                GetTimedFogByTime(water->m_fog, fog.colour, fog.depth);
                fog.nearAdjust = 0.0f;
                blend = 0.0f;
            }
        }
        if (FogBoxHolds(box, position))
        {
            const float distance = FogDistanceSquared(box.center, position);
            if (distance < nearestToPlayer)
            {
                nearestToPlayer = distance;
                playerWater = water;
            }
        }
    }
    // Marked after the loop, because only then is it known that no nearer volume follows.
    if (playerWater)
        playerWater->m_bCurrentVolume = 1;

    // The volumes around the player; a later record's fog overrides an earlier one's.
    CollectTriggerRecords(PASS_COMBINED, position, engineCamera, records);
    // Only the first fog volume in the list counts, whereas fog boxes keep replacing each other
    // until one holds the player in its core.
    bool fogVolumeSeen = false;
    bool fogBoxCoreSeen = false;
    for (STriggerInfo* record : records)
    {
        switch (record->m_type)
        {
        case STriggerInfo::TYPE_LIGHT:
        case STriggerInfo::TYPE_WATER: triggers.push_back(record); break;
        case STriggerInfo::TYPE_FOG_VOLUME: {
            if (fogVolumeSeen)
                break;
            fogVolumeSeen = true;
            const auto& volume = static_cast<const SFogVolumeTriggerInfo&>(*record);
            const float d = std::sqrt(FogDistanceSquared(volume.m_center, position));
            // A volume without a radius reaches nothing: it leaves the map's fog.
            const float s = volume.m_radius > 0.0f ? std::min(d / volume.m_radius, 1.0f) : 1.0f;
            const NiColor colour(volume.m_fogColor[0], volume.m_fogColor[1], volume.m_fogColor[2]);
            SFogState toward = map;
            if (underWater)
            {
                blend = std::min(blend, s);
                toward = fog;
            }
            else
            {
                blend = s;
            }
            fog.on = true;
            fog.depth = volume.m_fogDepth + (toward.depth - volume.m_fogDepth) * blend;
            fog.colour = FogLerp(colour, toward.colour, blend);
            fog.nearAdjust = 0.0f;
            break;
        }
        case STriggerInfo::TYPE_FOG_BOX: {
            if (underWater || fogBoxCoreSeen)
                break;
            const auto& fogBox = static_cast<const SFogBoxTriggerInfo&>(*record);
            SFogTriggerBox box{};
            FogTriggerBoxOf(fogBox, box);
            const NiPoint3 local = FogBoxLocal(box, position);
            const float margin = fogBox.m_interpolationDistance;
            // The room left on each axis before the outer edge, which is the core grown by the
            // margin. One negative value puts the player out of reach.
            const float dx = box.extent[0] * 0.5f + margin - std::fabs(local.x);
            const float dy = box.extent[1] * 0.5f + margin - std::fabs(local.y);
            const float dz = box.extent[2] * 0.5f + margin - std::fabs(local.z);
            if (!(dx >= 0.0f && dy >= 0.0f && dz >= 0.0f))
                break;
            NiColor colour(0.0f, 0.0f, 0.0f);
            float depth = 0.0f;
            GetTimedFogByTime(fogBox.m_fog, colour, depth);
            if (FogBoxHoldsLocal(box, local, true))
            {
                // The core keeps 5 percent of the map's fog. The margin's formula starts from the
                // same 0.05, so the fog does not jump at the core's face.
                blend = 0.05f;
                fogBoxCoreSeen = true;
            }
            else
            {
                // margin - dx is the distance past the core's face, and the axis furthest out
                // decides. With half size 10, margin 4 and local x 12, dx is 2, the distance is 2
                // and blend is 2 / 4 * 0.95 + 0.05 = 0.525. A margin of 0 cannot reach the
                // division, because any point within reach is then in the core.
                const float distFromCore = std::max({margin - dx, margin - dy, margin - dz});
                KASSERT(distFromCore >= 0.0f);
                blend = std::min(distFromCore / margin * 0.95f + 0.05f, 1.0f);
            }
            fog.on = true;
            fog.colour = FogLerp(colour, map.colour, blend);
            fog.depth = depth + (map.depth - depth) * blend;
            fog.nearAdjust = 0.0f;
            break;
        }
        case STriggerInfo::TYPE_SOUND:
        case STriggerInfo::TYPE_AREA_INFO:
            if (FogZoneHolds(*record, position))
                triggers.push_back(record);
            break;
        default: break;
        }
    }
    // The partial weights have been used by now, and the caller receives only 0 or 1: 0 under
    // water or exactly at a fog volume's centre, otherwise 1.
    if (!fog.on)
    {
        fog = map;
        blend = 1.0f;
    }
    else if (blend != 0.0f)
    {
        blend = 1.0f;
    }
    fogOn = fog.on;
    fogColour = fog.colour;
    return ApplyFog(fog, camera);
}

// Looks at fog volumes only when no water record was collected, and does not look at fog boxes.
// blend is input as well as output: a fog volume is mixed with the weight passed in, and the new
// weight is left for the next call, so the caller has to keep the variable between calls.
bool CSeamlessWorld3X3Division::UpdateFog(const NiPoint3& position, CCamera* camera, bool& underWater, bool& fogOn,
                                          NiColor& fogColour, float& blend)
{
    const NiPoint3 eye = camera ? camera->GetPosition() : position;
    const NiCamera* engineCamera = camera ? camera->GetNiCamera() : nullptr;
    const SFogState map = GetMapFog();
    SFogState fog = map;
    underWater = false;
    std::vector<STriggerInfo*> records;
    CollectTriggerRecords(PASS_WATER, eye, engineCamera, records);
    if (!records.empty())
    {
        blend = 1.0f;
        for (const STriggerInfo* trigInfo : records)
        {
            KASSERT(STriggerInfo::TYPE_WATER == trigInfo->m_type);
            SFogTriggerBox box{};
            // The first water that holds the eye wins. If none of the collected waters does, the
            // map's fog stays, with blend at 1.
            if (trigInfo->m_type != STriggerInfo::TYPE_WATER || !FogTriggerBoxOf(*trigInfo, box) ||
                !FogBoxHolds(box, eye))
                continue;
            underWater = true;
            fog.on = true;
            GetTimedFogByTime(static_cast<const SWaterVolumeTriggerInfo*>(trigInfo)->m_fog, fog.colour, fog.depth);
            fog.nearAdjust = 0.0f;
            blend = 0.0f;
            break;
        }
    }
    else
    {
        CollectTriggerRecords(PASS_FOG_VOLUMES, position, engineCamera, records);
        if (records.empty())
        {
            blend = 1.0f;
        }
        else
        {
            const auto& volume = static_cast<const SFogVolumeTriggerInfo&>(*records.front());
            fog.on = true;
            fog.depth = volume.m_fogDepth + (map.depth - volume.m_fogDepth) * blend;
            fog.colour =
                FogLerp(NiColor(volume.m_fogColor[0], volume.m_fogColor[1], volume.m_fogColor[2]), map.colour, blend);
            fog.nearAdjust = 0.0f;
            const float d = std::sqrt(FogDistanceSquared(volume.m_center, position));
            blend = volume.m_radius > 0.0f ? std::min(d / volume.m_radius, 1.0f) : 1.0f;
        }
    }
    fogOn = fog.on;
    fogColour = fog.colour;
    return ApplyFog(fog, camera);
}

// Gives the distance from the surface down to the point for the first water box that holds it, so
// a true result comes with a depth from 0 at the top to the full height at the bottom. Without
// such a box it returns false and depth is 0.
bool CSeamlessWorld3X3Division::GetWaterDepthAt(const NiPoint3& point, const NiCamera* camera, float& depth) const
{
    depth = 0.0f;
    std::vector<STriggerInfo*> records;
    CollectTriggerRecords(PASS_WATER, point, camera, records);
    for (const STriggerInfo* trigInfo : records)
    {
        KASSERT(STriggerInfo::TYPE_WATER == trigInfo->m_type);
        SFogTriggerBox box{};
        if (trigInfo->m_type != STriggerInfo::TYPE_WATER || !FogTriggerBoxOf(*trigInfo, box))
            continue;
        const NiPoint3 local = FogBoxLocal(box, point);
        if (!FogBoxHoldsLocal(box, local, true))
            continue;
        depth = box.extent[2] * 0.5f - local.z;
        return true;
    }
    return false;
}

// 0 stands for no music: it is returned for a wrong index as well as while the current division is
// missing or still loading.
int32_t CSeamlessWorld3X3Division::GetGlobalBgm(int32_t iIndex) const
{
    if (!(iIndex >= 0 && iIndex < TIME_BANDS))
    {
        // "%d index is wrong", in the client's code page.
        std::string text;
        FormatString(text, "%d \xC0\xCE\xB5\xA6\xBD\xBA\xB0\xA1 \xC6\xB2\xB8\xB2", iIndex);
        KASSERT_TEXT((iIndex >= 0 && iIndex < 4), text.c_str());
        return 0;
    }
    CSectionMapDivision* map = m_pMaps[static_cast<size_t>(m_curMapArrayIndex)];
    return map && map->IsLoadFinished() ? map->GetBgmId(iIndex) : 0;
}

void CSeamlessWorld3X3Division::UpdateBackgroundParams()
{
    // Time is read once before the loop so that all neighbours are set for the same moment.
    const int32_t band = GetTimeOfDayIndex();
    const float t = GetTimeOfDayBlend();
    for (int32_t slot = 0; slot < SLOTS; ++slot)
    {
        CSectionMapDivision* map = m_pMaps[static_cast<size_t>(slot)];
        if (slot == m_curMapArrayIndex || !map || !map->IsLoadFinished())
            continue;
        ApplyBackgroundParamByTime(map->GetBackGroundParam(), band, t);
        map->ApplyGlobalLights();
    }
}

void CSeamlessWorld3X3Division::ProcessTrigger(CCamera*)
{}
