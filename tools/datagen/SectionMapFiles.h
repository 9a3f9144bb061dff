#pragma once
// Writers of the section maps' binary files, for the sample world and the tests: model-instance
// info files ("Mdi") in every version the client reads, and model vertex colours ("Mvc").
#include "client/streaming/ModelInstanceInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datagen
{

// The bytes of a model-instance info file of the given version (1.0 to 2.0) with these
// records, each written as that version stores it (texts cut to what the version holds).
std::vector<uint8_t> MdiBytes(const SVersion& version, const std::vector<SModelInstanceInfo>& records);

// One model of a vertex colours file: its key and, per mesh, the colours (r, g, b, a each).
struct SMvcModel
{
    int32_t key = 0;
    std::vector<std::vector<float>> meshes; // 4 floats a vertex
};
std::vector<uint8_t> MvcBytes(const std::vector<SMvcModel>& models);

// Writes bytes to path (making its folders); false when it cannot.
bool WriteSectionMapFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace datagen
