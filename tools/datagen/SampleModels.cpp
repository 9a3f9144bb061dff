#include "datagen/SampleModels.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiZBufferProperty.h"

#include <cmath>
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
// The sky dome of the login scene: a vertex-coloured sphere of radius 1000 around the camera,
// pale at the horizon, deep blue at the zenith and fading below the horizon to a dim ground
// haze (the scene's ground stands in front of it). It lights itself (emissive vertex colours),
// is seen from inside (both faces) and writes no depth.
constexpr int kDomeSegments = 24;
constexpr int kDomeRings = 8;       // from the horizon up to the zenith
constexpr int kDomeGroundRings = 4; // from the nadir up to the horizon
constexpr float kDomeRadius = 1000.0f;

NiColorA DomeLerp(const NiColorA& a, const NiColorA& b, float t)
{
    return NiColorA(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f);
}

NiNode* MakeSkyDome()
{
    const int ringVertices = kDomeSegments + 1;
    const int rows = kDomeGroundRings + kDomeRings + 1;
    const unsigned short vertices = static_cast<unsigned short>(rows * ringVertices);
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * vertices));
    NiPoint3* normals = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * vertices));
    NiColorA* colors = static_cast<NiColorA*>(NiMemAlloc(sizeof(NiColorA) * vertices));
    const NiColorA ground(0.30f, 0.34f, 0.30f, 1.0f);
    const NiColorA horizon(0.78f, 0.86f, 0.95f, 1.0f);
    const NiColorA zenith(0.20f, 0.40f, 0.82f, 1.0f);
    for (int row = 0; row < rows; ++row)
    {
        // Row kDomeGroundRings lies on the horizon; -1 is the nadir, +1 the zenith.
        const float height = static_cast<float>(row - kDomeGroundRings) /
                             static_cast<float>(row < kDomeGroundRings ? kDomeGroundRings : kDomeRings);
        const float elevation = 1.5707963f * height;
        const NiColorA color = height < 0.0f ? DomeLerp(horizon, ground, -height) : DomeLerp(horizon, zenith, height);
        for (int segment = 0; segment < ringVertices; ++segment)
        {
            const float azimuth = 6.2831853f * static_cast<float>(segment) / kDomeSegments;
            const int i = row * ringVertices + segment;
            const NiPoint3 direction(std::cos(elevation) * std::cos(azimuth), std::cos(elevation) * std::sin(azimuth),
                                     std::sin(elevation));
            points[i] = direction * kDomeRadius;
            normals[i] = -direction;
            colors[i] = color;
        }
    }
    const unsigned short triangles = static_cast<unsigned short>((rows - 1) * kDomeSegments * 2);
    unsigned short* list = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * triangles * 3));
    unsigned short* out = list;
    for (int row = 0; row + 1 < rows; ++row)
        for (int segment = 0; segment < kDomeSegments; ++segment)
        {
            const unsigned short a = static_cast<unsigned short>(row * ringVertices + segment);
            const unsigned short b = static_cast<unsigned short>(a + 1);
            const unsigned short c = static_cast<unsigned short>(a + ringVertices);
            const unsigned short d = static_cast<unsigned short>(c + 1);
            *out++ = a, *out++ = c, *out++ = b;
            *out++ = b, *out++ = c, *out++ = d;
        }
    NiTriShape* shape =
        new NiTriShape(new NiTriShapeData(vertices, points, normals, colors, nullptr, 0, 0, triangles, list));
    shape->SetName("SkyDome");
    NiVertexColorProperty* vertexColor = new NiVertexColorProperty;
    vertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    vertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    shape->AttachProperty(vertexColor);
    NiStencilProperty* stencil = new NiStencilProperty;
    stencil->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    shape->AttachProperty(stencil);
    NiZBufferProperty* zbuffer = new NiZBufferProperty;
    zbuffer->SetZBufferTest(false);
    zbuffer->SetZBufferWrite(false);
    shape->AttachProperty(zbuffer);
    NiNode* root = new NiNode;
    root->SetName("skydome");
    root->AttachChild(shape);
    return root;
}

bool WriteSkyDome(const std::filesystem::path& path)
{
    NiNodePtr spRoot = MakeSkyDome();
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
    if (!WriteSkyDome(std::filesystem::path(dataFolder) / "models/skydome.nif"))
        return -1;
    return written + 1;
}
} // namespace datagen
