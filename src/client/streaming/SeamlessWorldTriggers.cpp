// The seamless world's trigger passes: the records of the loaded divisions' trigger volumes
// that reach a point, followed by the records placed beside them.
#include "client/streaming/SeamlessWorld.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/util/KeptVector.h"

#include <algorithm>

namespace
{
// The kinds of a pass, in the order the divisions run them.
bool TriggerPassTakes(int32_t pass, int32_t type)
{
    switch (pass)
    {
    case CSeamlessWorld3X3Division::PASS_WATER: return type == STriggerInfo::TYPE_WATER;
    case CSeamlessWorld3X3Division::PASS_FOG_VOLUMES: return type == STriggerInfo::TYPE_FOG_VOLUME;
    default:
        return type == STriggerInfo::TYPE_FOG_VOLUME || type == STriggerInfo::TYPE_WATER ||
               type == STriggerInfo::TYPE_FOG_BOX || type == STriggerInfo::TYPE_SOUND ||
               type == STriggerInfo::TYPE_AREA_INFO;
    }
}

constexpr int32_t kTriggerPassKindOrder[] = {STriggerInfo::TYPE_FOG_VOLUME, STriggerInfo::TYPE_WATER,
                                             STriggerInfo::TYPE_FOG_BOX, STriggerInfo::TYPE_SOUND,
                                             STriggerInfo::TYPE_AREA_INFO};
} // namespace

const NiCamera* CSeamlessWorld3X3Division::QueryCamera(const NiCamera* camera) const
{
    if (camera)
        return camera;
    // The passes only take the camera's frustum and replace its planes: any camera will do.
    if (!m_spQueryCamera)
        const_cast<CSeamlessWorld3X3Division*>(this)->m_spQueryCamera = new NiCamera;
    return m_spQueryCamera;
}

void CSeamlessWorld3X3Division::CollectTriggerRecords(TriggerPass pass, const NiPoint3& point, const NiCamera* camera,
                                                      std::vector<STriggerInfo*>& records) const
{
    records.clear();
    const NiCamera* passCamera = nullptr;
    struct FoundRecords;
    KeptVector<const STriggerInfo*, FoundRecords> keptFound;
    CSectionMapDivision::TriggerList& found = keptFound.Items();
    for (CSectionMapDivision* map : m_pMaps)
    {
        if (!map || !map->IsLoadFinished())
            continue;
        if (!passCamera)
            passCamera = QueryCamera(camera);
        if (pass == PASS_WATER)
            map->QueryWaterVolumes(point, passCamera, found);
        else if (pass == PASS_FOG_VOLUMES)
            map->QueryFogVolumes(point, passCamera, found);
        else
            map->QueryVolumes(point, passCamera, found);
    }
    // The records are the triggers' own writable copies in their loaded divisions, which only the
    // main thread touches after the load: the fog step marks the water volume the player is in.
    for (const STriggerInfo* record : found)
        records.push_back(const_cast<STriggerInfo*>(record));
    for (int32_t type : kTriggerPassKindOrder)
    {
        if (!TriggerPassTakes(pass, type))
            continue;
        for (STriggerInfo* record : m_triggers)
            if (record->m_type == type && std::find(records.begin(), records.end(), record) == records.end())
                records.push_back(record);
    }
}

void CSeamlessWorld3X3Division::AddTrigger(STriggerInfo* trigger)
{
    if (trigger)
        m_triggers.push_back(trigger);
}
