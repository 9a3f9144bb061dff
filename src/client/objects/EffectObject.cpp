#include "client/objects/EffectObject.h"

#include "client/util/DataPath.h"


std::vector<std::string> CEffectObject::ms_modelCache;
std::vector<std::string> CEffectObject::ms_secondList;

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
