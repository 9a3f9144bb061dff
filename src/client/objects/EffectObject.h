#pragma once
// What start-up and shut-down ask of the effect objects: the effect-model cache.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CEffectObject
{
public:
    // Loads the three effect models every fight uses into the model cache.
    static void PreloadModels();
    // Releases every cached model.
    static void ClearModelCache();
    // Empties the effect objects' second static list.
    static void ClearSecondList();
    static const std::vector<std::string>& GetCachedModelNames() { return ms_modelCache; }

private:
    static std::vector<std::string> ms_modelCache;
    static std::vector<std::string> ms_secondList;
};
