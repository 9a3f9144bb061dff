#include "datagen/SampleModels.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"

#include <filesystem>

namespace datagen
{
namespace
{
struct SampleModel
{
    const char* file;
    const char* name;
    NiBoundingVolume* (*make)();
};

// A wall 20 units long, 1 thick and 6 high, standing on the ground along the y axis.
NiBoundingVolume* MakeWall()
{
    return new NiBoxBV({0.5f, 10.0f, 3.0f}, {0.0f, 0.0f, 3.0f}, NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z);
}

// A pillar of radius 1 whose capsule reaches from the ground to a height of 8.
NiBoundingVolume* MakePillar()
{
    return new NiCapsuleBV(1.0f, 4.0f, {0.0f, 0.0f, 4.0f}, NiPoint3::UNIT_Z);
}

// A gate: two posts 6 units apart, one volume made of both.
NiBoundingVolume* MakeGate()
{
    NiUnionBV* pkGate = new NiUnionBV;
    pkGate->AddBoundingVolume(
        new NiBoxBV({0.5f, 0.5f, 3.0f}, {0.0f, -3.0f, 3.0f}, NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z));
    pkGate->AddBoundingVolume(
        new NiBoxBV({0.5f, 0.5f, 3.0f}, {0.0f, 3.0f, 3.0f}, NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z));
    return pkGate;
}

// The ground: everything below z = 0.
NiBoundingVolume* MakeFloor()
{
    return new NiHalfSpaceBV(NiPoint3::ZERO, NiPoint3::UNIT_Z);
}

const SampleModel kModels[] = {
    {"models/world/wall.nif", "wall", MakeWall},
    {"models/world/pillar.nif", "pillar", MakePillar},
    {"models/world/gate.nif", "gate", MakeGate},
    {"models/world/floor.nif", "floor", MakeFloor},
};

bool WriteModel(const SampleModel& model, const std::filesystem::path& path)
{
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName(model.name);
    NiCollisionData* pkData = new NiCollisionData(spRoot);
    pkData->SetCollisionMode(NiCollisionData::USE_ABV);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    pkData->SetModelABV(model.make());
    NiStream kStream;
    kStream.InsertObject(spRoot);
    return kStream.Save(path.string().c_str());
}
} // namespace

const std::vector<std::string>& SampleModelFiles()
{
    static const std::vector<std::string> s_files = [] {
        std::vector<std::string> files;
        for (const SampleModel& model : kModels)
            files.push_back(model.file);
        return files;
    }();
    return s_files;
}

int WriteSampleModels(const std::string& dataFolder)
{
    int written = 0;
    for (const SampleModel& model : kModels)
    {
        const std::filesystem::path path = std::filesystem::path(dataFolder) / model.file;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (!WriteModel(model, path))
            return -1;
        ++written;
    }
    return written;
}
} // namespace datagen
