// The seamless world's fog, water and trigger queries around the viewer.
#include "client/streaming/SeamlessWorld.h"
#include "client/streaming/SectionMapDivision.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiMatrix3.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// A trigger's box: centre, size along its own axes and its rotation (angle, then axis).
struct STriggerBox
{
    const float* center;
    const float* extent;
    const float* rotation;
};

bool TriggerBoxOf(const STriggerInfo& trigger, STriggerBox& box)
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

// The point in the box's own frame lies within +/- extent / 2 on every axis.
bool TriggerBoxHolds(const STriggerBox& box, const NiPoint3& point)
{
    NiPoint3 local(point.x - box.center[0], point.y - box.center[1], point.z - box.center[2]);
    const NiPoint3 axis(box.rotation[1], box.rotation[2], box.rotation[3]);
    if (box.rotation[0] != 0.0f && axis.LengthSquared() > 0.0f)
    {
        NiMatrix3 rotation;
        rotation.MakeRotation(box.rotation[0], axis);
        local = rotation.Transpose() * local;
    }
    const float half[3] = {box.extent[0] * 0.5f, box.extent[1] * 0.5f, box.extent[2] * 0.5f};
    return std::fabs(local.x) <= half[0] && std::fabs(local.y) <= half[1] && std::fabs(local.z) <= half[2];
}

float TriggerDistanceSquared(const STriggerBox& box, const NiPoint3& point)
{
    const float dx = point.x - box.center[0];
    const float dy = point.y - box.center[1];
    const float dz = point.z - box.center[2];
    return dx * dx + dy * dy + dz * dz;
}
} // namespace

void CSeamlessWorld3X3Division::CollectTriggerRecords(const NiPoint3& eye, const NiPoint3& position,
                                                      const NiCamera* camera, bool waterOnly,
                                                      std::vector<STriggerInfo*>& records) const
{
    records.clear();
    CSectionMapDivision::TriggerList found;
    for (CSectionMapDivision* map : m_pMaps)
    {
        if (!map || !map->IsLoadFinished())
            continue;
        map->QueryWaterVolumes(eye, camera, found);
        if (!waterOnly)
            map->QueryVolumes(position, camera, found);
    }
    // The records belong to their loaded divisions, which only the main thread touches after the
    // load: the query marks the current water volume in them.
    for (const STriggerInfo* record : found)
        if (std::find(records.begin(), records.end(), record) == records.end())
            records.push_back(const_cast<STriggerInfo*>(record));
    for (STriggerInfo* record : m_triggers)
        if (std::find(records.begin(), records.end(), record) == records.end())
            records.push_back(record);
}

void CSeamlessWorld3X3Division::AddTrigger(STriggerInfo* trigger)
{
    if (trigger)
        m_triggers.push_back(trigger);
}

void CSeamlessWorld3X3Division::UpdateFogAndTriggers(const NiPoint3& position, const NiCamera* camera, bool& inWater,
                                                     bool& fogOn, NiColor& fogColour, float& fogDepth,
                                                     std::vector<STriggerInfo*>& triggers, float& waterHeight)
{
    // No division loads its fog yet: the fog values stay as the caller holds them.
    (void)fogOn;
    (void)fogColour;
    (void)fogDepth;
    triggers.clear();
    inWater = false;
    waterHeight = std::numeric_limits<float>::infinity();
    const NiPoint3 eye = camera ? camera->GetWorldTranslate() : position;
    SWaterVolumeTriggerInfo* current = nullptr;
    float currentDistance = 0.0f;
    std::vector<STriggerInfo*> records;
    CollectTriggerRecords(eye, position, camera, false, records);
    for (STriggerInfo* trigger : records)
    {
        STriggerBox box{};
        if (!TriggerBoxOf(*trigger, box))
            continue;
        const bool holds = TriggerBoxHolds(box, position);
        if (trigger->m_type == STriggerInfo::TYPE_WATER)
        {
            auto* water = static_cast<SWaterVolumeTriggerInfo*>(trigger);
            water->m_bCurrentVolume = 0;
            if (TriggerBoxHolds(box, eye))
                inWater = true;
            const float distance = TriggerDistanceSquared(box, position);
            if (holds && (current == nullptr || distance < currentDistance))
            {
                current = water;
                currentDistance = distance;
            }
        }
        if (holds)
            triggers.push_back(trigger);
    }
    if (current)
    {
        current->m_bCurrentVolume = 1;
        waterHeight = current->m_center[2] + current->m_extent[2] * 0.5f;
    }
}

bool CSeamlessWorld3X3Division::GetWaterDepthAt(const NiPoint3& point, const NiCamera* camera, float& depth) const
{
    depth = 0.0f;
    bool found = false;
    std::vector<STriggerInfo*> records;
    CollectTriggerRecords(point, point, camera, true, records);
    for (const STriggerInfo* trigger : records)
    {
        STriggerBox box{};
        if (trigger->m_type != STriggerInfo::TYPE_WATER || !TriggerBoxOf(*trigger, box) || !TriggerBoxHolds(box, point))
            continue;
        const float top = box.center[2] + box.extent[2] * 0.5f;
        if (!found || top - point.z > depth)
            depth = top - point.z;
        found = true;
    }
    return found;
}
