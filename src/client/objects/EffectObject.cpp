#include "client/objects/EffectObject.h"

#include "client/util/DataPath.h"

#include <cstdint>
#include <map>

std::vector<std::string> CEffectObject::ms_modelCache;
std::vector<std::string> CEffectObject::ms_secondList;

namespace
{
std::map<std::string, CEntity::CreateFunc> g_classesByName;
std::map<int32_t, CEntity::CreateFunc> g_classesById;
} // namespace

void CEffectObject::PreloadModels()
{
    for (const char* name : {"eff_hit_general_00.nif", "eff_hit_magician_lightningSpark_00.nif", "eff_etc_del.nif"})
    {
        std::string path;
        CDataPath::GetEffectPath(name, path);
        ms_modelCache.push_back(path);
    }
}

void CEffectObject::ClearModelCache()
{
    ms_modelCache.clear();
}

void CEffectObject::ClearSecondList()
{
    ms_secondList.clear();
}

void CEntity::RegisterClass(const char* name, int32_t classId, CreateFunc create)
{
    g_classesByName[name ? name : ""] = create;
    g_classesById[classId] = create;
}

void CEntity::ClearClassFactory()
{
    g_classesByName.clear();
    g_classesById.clear();
}

size_t CEntity::GetClassCount()
{
    return g_classesByName.size();
}
