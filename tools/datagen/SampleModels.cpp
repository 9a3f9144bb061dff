#include "datagen/SampleModels.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTriStrips.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiZBufferProperty.h"

#include <algorithm>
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
// The sky dome: three strip meshes named as the sky-dome list names them, drawn in this order
// around the camera. "stars" is the whole vertex-coloured sphere of radius 3500, pale at the
// horizon, deep blue at the zenith and fading below the horizon to a dim ground haze; "clouds"
// is a faint white cap over it and "farclouds" a faint band along the horizon, both blended
// over the sphere. Each row of a mesh is one strip; texture set 0 runs once around (u) and from
// the mesh's lowest to its highest row (v). They light themselves (emissive vertex colours), are
// seen from inside (both faces) and write no depth. The dome is drawn in the far pass, whose
// camera sees from the far-terrain near plane (the far plane less 350: 1850, or 2650 with the far
// view setting) to the far-terrain far plane (4120): every band lies between the two, or the
// cull drops the dome whole and the sky shows only the fog colour.
constexpr int kDomeSegments = 24;
constexpr float kDomeRadius = 3500.0f;

struct SDomeBand
{
    const char* name;
    float radius;
    float lowElevation, highElevation; // fractions of a quarter turn, -1 nadir to +1 zenith
    int rows;                          // rows of strips between them
    bool blended;
    NiColorA (*color)(float elevation);
};

NiColorA DomeLerp(const NiColorA& a, const NiColorA& b, float t)
{
    return NiColorA(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

NiColorA DomeSkyColor(float height)
{
    const NiColorA ground(0.30f, 0.34f, 0.30f, 1.0f);
    const NiColorA horizon(0.78f, 0.86f, 0.95f, 1.0f);
    const NiColorA zenith(0.20f, 0.40f, 0.82f, 1.0f);
    return height < 0.0f ? DomeLerp(horizon, ground, -height) : DomeLerp(horizon, zenith, height);
}

NiColorA DomeCloudColor(float height)
{
    // Thickest half-way up, gone at the cap's rim.
    const float a = 0.2f * std::sin(3.1415927f * std::min(1.0f, std::max(0.0f, (height - 0.25f) / 0.75f)));
    return NiColorA(1.0f, 1.0f, 1.0f, a);
}

NiColorA DomeFarCloudColor(float height)
{
    const float a = 0.25f * std::sin(3.1415927f * std::min(1.0f, std::max(0.0f, height / 0.2f)));
    return NiColorA(0.92f, 0.94f, 0.97f, a);
}

const SDomeBand kDomeBands[] = {
    {"stars", kDomeRadius, -1.0f, 1.0f, 12, false, DomeSkyColor},
    {"clouds", kDomeRadius * 0.98f, 0.25f, 1.0f, 6, true, DomeCloudColor},
    {"farclouds", kDomeRadius * 0.96f, 0.0f, 0.2f, 2, true, DomeFarCloudColor},
};

NiTriStrips* MakeDomeBand(const SDomeBand& band)
{
    const int ringVertices = kDomeSegments + 1;
    const int rings = band.rows + 1;
    const unsigned short vertices = static_cast<unsigned short>(rings * ringVertices);
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * vertices));
    NiPoint3* normals = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * vertices));
    NiColorA* colors = static_cast<NiColorA*>(NiMemAlloc(sizeof(NiColorA) * vertices));
    NiPoint2* uvs = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * vertices));
    for (int ring = 0; ring < rings; ++ring)
    {
        const float v = static_cast<float>(ring) / static_cast<float>(band.rows);
        const float height = band.lowElevation + (band.highElevation - band.lowElevation) * v;
        const float elevation = 1.5707963f * height;
        const NiColorA color = band.color(height);
        for (int segment = 0; segment < ringVertices; ++segment)
        {
            const float u = static_cast<float>(segment) / kDomeSegments;
            const float azimuth = 6.2831853f * u;
            const int i = ring * ringVertices + segment;
            const NiPoint3 direction(std::cos(elevation) * std::cos(azimuth), std::cos(elevation) * std::sin(azimuth),
                                     std::sin(elevation));
            points[i] = direction * band.radius;
            normals[i] = -direction;
            colors[i] = color;
            uvs[i] = NiPoint2(u, 1.0f - v);
        }
    }
    // One strip per row: lower and upper ring vertex in turn.
    const unsigned short stripLength = static_cast<unsigned short>(2 * ringVertices);
    unsigned short* lengths = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * band.rows));
    unsigned short* list = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * stripLength * band.rows));
    unsigned short* out = list;
    for (int row = 0; row < band.rows; ++row)
    {
        lengths[row] = stripLength;
        for (int segment = 0; segment < ringVertices; ++segment)
        {
            *out++ = static_cast<unsigned short>(row * ringVertices + segment);
            *out++ = static_cast<unsigned short>((row + 1) * ringVertices + segment);
        }
    }
    const unsigned short triangles = static_cast<unsigned short>((stripLength - 2) * band.rows);
    NiTriStrips* strips = new NiTriStrips(vertices, points, normals, colors, uvs, 1, 0, triangles,
                                          static_cast<unsigned short>(band.rows), lengths, list);
    strips->SetName(band.name);
    NiVertexColorProperty* vertexColor = new NiVertexColorProperty;
    vertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    vertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    strips->AttachProperty(vertexColor);
    NiStencilProperty* stencil = new NiStencilProperty;
    stencil->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    strips->AttachProperty(stencil);
    NiZBufferProperty* zbuffer = new NiZBufferProperty;
    zbuffer->SetZBufferTest(false);
    zbuffer->SetZBufferWrite(false);
    strips->AttachProperty(zbuffer);
    if (band.blended)
    {
        NiAlphaProperty* alpha = new NiAlphaProperty;
        alpha->SetAlphaBlending(true);
        alpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
        alpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
        strips->AttachProperty(alpha);
    }
    return strips;
}

NiNode* MakeSkyDome()
{
    NiNode* root = new NiNode;
    root->SetName("skydome");
    for (const SDomeBand& band : kDomeBands)
        root->AttachChild(MakeDomeBand(band));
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
