/*
 * Builds the sample world: small background models made of boxes and quads, their textures, and
 * the files of a 3 x 3 grid of maps. WriteSampleWorld drives it all, saving the models and
 * textures first, then reading the text templates and writing them out for the maps with names,
 * positions and music filled in. SampleMapModels turns one placement table into the records of a
 * map, and SampleMapShades derives its shadow boxes from those same records, so models and shadows
 * agree. The tables are tied together by model file names, and heights come from one grey picture
 * that spans the whole grid.
 */
#include "datagen/SampleWorld.h"

#include "datagen/SampleTerrain.h"
#include "datagen/SampleTextures.h"
#include "datagen/SectionMapFiles.h"
#include "engine/animation/NiKeyData.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/portal/NiPortal.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace datagen
{
namespace
{
// The sample terrain's grid (see SampleTerrain.cpp): 64 cells of 80 units a map, heights of
// 3 units a grey level, rows of the picture from the top.
constexpr int g_worldMapCells = 64;
// 64 cells of 80 make a map 5120 units wide, so positions relative to its centre run from -2560 to
// 2560.
constexpr float g_worldCellSize = 80.0f;
constexpr float g_worldHeightScale = 3.0f;
// The folder that a placement record names for its model. WriteSampleWorld saves the models under
// "models/world/bg", so the two have to change together.
const char* const g_worldModelDir = "world\\bg\\";
// The background models' base textures, beside the program's other textures.
const char* const g_worldStone = "bg_stone.dds";
const char* const g_worldWood = "bg_wood.dds";
const char* const g_worldLeaves = "bg_leaves.dds";

// The solid boxes of the background models, in each model's own frame: the meshes are built of
// them, and they keep the sun off the ground in the terrains' lightmaps.
const SSampleShadeBox g_houseWalls = {0, 0, 40, 30, 0, 35};
// The roof starts at 35, where the walls end, and juts out 4 units on each side.
const SSampleShadeBox g_houseRoof = {0, 0, 44, 34, 35, 42};
const SSampleShadeBox g_windmillTower = {0, 0, 10, 10, 0, 70};
// Two side walls and one at the back (y from 16 to 24); the side towards negative y stays open.
const SSampleShadeBox g_shrineWalls[] = {{-20, 0, 4, 20, 0, 30}, {20, 0, 4, 20, 0, 30}, {0, 20, 24, 4, 0, 30}};
const SSampleShadeBox g_statueFoot = {0, 0, 8, 8, 0, 6};
// The column stands on the foot, from 6 up to 40. The baked colours in WriteSampleWorld divide by
// that 40, so a change of height belongs in both places.
const SSampleShadeBox g_statueColumn = {0, 0, 4, 4, 6, 40};
// The lower block starts at -5, below the model's origin, so that the rock sinks into uneven
// ground instead of showing a gap under an edge.
const SSampleShadeBox g_rockBlocks[] = {{0, 0, 30, 22, -5, 25}, {10, 5, 14, 12, 25, 38}};
const SSampleShadeBox g_treeTrunk = {0, 0, 3, 3, 0, 30};
// The crown begins at 26 and the trunk ends at 30, so they overlap and no gap opens between them.
const SSampleShadeBox g_treeCrown = {0, 0, 16, 16, 26, 58};

// Ties a model file to the boxes that cast its shadow. SampleMapShades finds the entry by
// comparing the file name with a record's resName; a model without an entry casts no shadow.
struct SWorldShade
{
    const char* model;
    std::vector<SSampleShadeBox> boxes;
};
// The pond, the campfire's flames, the grass and the windmill's thin sails cast none.
const SWorldShade g_worldShades[] = {
    {"house.nif", {g_houseWalls, g_houseRoof}},
    {"windmill.nif", {g_windmillTower}},
    {"shrine.nif", {g_shrineWalls[0], g_shrineWalls[1], g_shrineWalls[2]}},
    {"statue.nif", {g_statueFoot, g_statueColumn}},
    {"rock.nif", {g_rockBlocks[0], g_rockBlocks[1]}},
    {"tree.nif", {g_treeTrunk, g_treeCrown}},
};

// ---- geometry

template <class T>
T* WorldArray(const std::vector<T>& values)
{
    // Each call returns a fresh block, so a shape does not point into the mesh's vectors.
    // WorldStatue depends on this: its mesh is a temporary that is gone after the statement that
    // makes the shape.
    T* p = static_cast<T*>(NiMemAlloc(sizeof(T) * values.size()));
    std::copy(values.begin(), values.end(), p);
    return p;
}

// Collects geometry as parallel arrays, in which one index means the same vertex throughout, and
// turns it into a shape. Quad is the one place that appends, four vertices and six indices at a
// time, which keeps the arrays equally long. Indices and counts are 16 bits wide, so a mesh may
// hold at most 65535 vertices. Shape copies the arrays and leaves the mesh as it was.
struct SWorldMesh
{
    std::vector<NiPoint3> vertices, normals;
    std::vector<NiColorA> colours;
    std::vector<NiPoint2> uvs; // each quad holds the whole texture once
    std::vector<unsigned short> triangles;

    void Quad(const NiPoint3& a, const NiPoint3& b, const NiPoint3& c, const NiPoint3& d, const NiColorA& colour)
    {
        // The corners must run counter-clockwise as seen from the front for the normal to point
        // out of it. With a to b along +x and a to d along +y the normal is +z.
        const NiPoint3 n = (b - a).UnitCross(d - a);
        const unsigned short base = static_cast<unsigned short>(vertices.size());
        // Corners are not shared between quads, because each face needs its own flat normal and
        // its own texture corners.
        for (const NiPoint3& p : {a, b, c, d})
        {
            vertices.push_back(p);
            normals.push_back(n);
            colours.push_back(colour);
        }
        // In the order of the corners: a is the lower left of the picture and c the upper right,
        // as v grows downwards.
        for (const NiPoint2& uv : {NiPoint2(0, 1), NiPoint2(1, 1), NiPoint2(1, 0), NiPoint2(0, 0)})
            uvs.push_back(uv);
        // Two triangles that share the diagonal from a to c and keep the winding of the quad.
        for (unsigned short i : {0, 1, 2, 0, 2, 3})
            triangles.push_back(static_cast<unsigned short>(base + i));
    }
    void Box(const SSampleShadeBox& b, const NiColorA& colour) { Box(b.cx, b.cy, b.hx, b.hy, b.z0, b.z1, colour); }
    // A box from z0 up, half sides hx and hy around (cx, cy).
    void Box(float cx, float cy, float hx, float hy, float z0, float z1, const NiColorA& colour)
    {
        // Corners 0 to 3 go counter-clockwise around the bottom as seen from above, and 4 to 7 lie
        // above them in the same order. The quads below rely on this numbering to face outwards.
        const NiPoint3 p[8] = {{cx - hx, cy - hy, z0}, {cx + hx, cy - hy, z0}, {cx + hx, cy + hy, z0},
                               {cx - hx, cy + hy, z0}, {cx - hx, cy - hy, z1}, {cx + hx, cy - hy, z1},
                               {cx + hx, cy + hy, z1}, {cx - hx, cy + hy, z1}};
        Quad(p[4], p[5], p[6], p[7], colour); // top
        // The four sides follow, each starting at its lower edge. The underside gets no quad, so a
        // box has 5 quads: 20 vertices and 10 triangles.
        Quad(p[0], p[1], p[5], p[4], colour);
        Quad(p[1], p[2], p[6], p[5], colour);
        Quad(p[2], p[3], p[7], p[6], colour);
        Quad(p[3], p[0], p[4], p[7], colour);
    }
    // With a texture file the shape has one set of texture coordinates and that base texture,
    // which the material's colour tints.
    NiTriShapePtr Shape(const char* name, const NiColor& colour, bool vertexColours,
                        const char* texture = nullptr) const
    {
        // Optional arrays are passed as null when they are not wanted. Without vertexColours the
        // colours given to Quad and Box go unused, and the tint comes from the material alone.
        NiTriShapePtr shape = new NiTriShape(static_cast<unsigned short>(vertices.size()), WorldArray(vertices),
                                             WorldArray(normals), vertexColours ? WorldArray(colours) : nullptr,
                                             texture ? WorldArray(uvs) : nullptr, texture ? 1 : 0, 0,
                                             static_cast<unsigned short>(triangles.size() / 3), WorldArray(triangles));
        shape->SetName(NiFixedString(name));
        NiMaterialPropertyPtr material = new NiMaterialProperty;
        material->SetAmbientColor(colour);
        material->SetDiffuseColor(colour);
        shape->AttachProperty(material);
        if (texture)
            shape->AttachProperty(new NiTexturingProperty(texture));
        return shape;
    }
};

NiNodePtr WorldNode(const char* name)
{
    NiNodePtr node = new NiNode;
    node->SetName(NiFixedString(name));
    return node;
}

// Loops the node between its rest and a raised, larger pose over the period.
void WorldPulse(NiAVObject* target, float period, float rise, float grow)
{
    // Three linear keys with the first and last alike, so the loop closes without a jump. For the
    // windmill's period of 4, time 2 has the node 2 units higher and 1.1 times as large, and time
    // 4 has it back at rest.
    NiTransformDataPtr data = new NiTransformData;
    auto* scales = static_cast<NiAnimationKey::KeyFloat*>(
        NiAnimationKey::NewKeys(NiAnimationKey::KEY_FLOAT, NiAnimationKey::INTERP_LINEAR, 3));
    // The rest scale is taken to be 1, whatever scale the target has.
    scales[0] = {0.0f, 1.0f};
    scales[1] = {period / 2, grow};
    scales[2] = {period, 1.0f};
    data->SetScaleKeys(scales, 3, NiAnimationKey::INTERP_LINEAR);
    // The position keys are absolute, built around the translation the target has now. A caller
    // must therefore place the node before calling this, or it would swing around the wrong point.
    const NiPoint3 base = target->GetTranslate();
    auto* positions = static_cast<NiAnimationKey::KeyPos*>(
        NiAnimationKey::NewKeys(NiAnimationKey::KEY_POSITION, NiAnimationKey::INTERP_LINEAR, 3));
    positions[0] = {0.0f, base};
    positions[1] = {period / 2, base + NiPoint3(0.0f, 0.0f, rise)};
    positions[2] = {period, base};
    data->SetPosKeys(positions, 3, NiAnimationKey::INTERP_LINEAR);
    NiTransformControllerPtr controller = new NiTransformController;
    controller->SetInterpolator(new NiTransformInterpolator(data));
    controller->SetCycleType(NiTimeController::LOOP);
    controller->SetTarget(target);
    // This comes after the interpolator with its keys is in place, because the controller takes
    // its begin and end times from them, here 0 and the period.
    controller->ResetTimeExtrema();
}

// ---- the background models

NiNodePtr WorldHouse()
{
    NiNodePtr root = WorldNode("house");
    SWorldMesh walls, roof, floor;
    // The shapes below are made without vertex colours, so a new tint has to go into the Shape
    // calls; the colours given here do not reach the model.
    walls.Box(g_houseWalls, NiColorA(0.7f, 0.5f, 0.4f, 1));
    roof.Box(g_houseRoof, NiColorA(0.5f, 0.2f, 0.15f, 1));
    NiNodePtr outside = WorldNode("outside");
    outside->AttachChild(walls.Shape("walls", NiColor(0.7f, 0.5f, 0.4f), false, g_worldStone));
    outside->AttachChild(roof.Shape("roof", NiColor(0.5f, 0.2f, 0.15f), false, g_worldWood));
    root->AttachChild(outside);
    // The room inside is lit as indoors.
    floor.Quad({-38, -28, 1}, {38, -28, 1}, {38, 28, 1}, {-38, 28, 1}, NiColorA(0.6f, 0.55f, 0.4f, 1));
    NiTriShapePtr inside = floor.Shape("room floor", NiColor(0.6f, 0.55f, 0.4f), false, g_worldWood);
    // The tag sits on the floor's shape and not on the root, so the walls and the roof, under a
    // node of their own, do not carry it.
    inside->AddExtraData("tag", new NiStringExtraData("indr"));
    root->AttachChild(inside);
    return root;
}

NiNodePtr WorldWindmill()
{
    NiNodePtr root = WorldNode("windmill");
    SWorldMesh tower, blades;
    tower.Box(g_windmillTower, NiColorA(0.8f, 0.8f, 0.75f, 1));
    // Two crossed strips of 80 x 8 in the plane x = -4 of the hub's own frame.
    blades.Quad({-4, -40, -4}, {-4, 40, -4}, {-4, 40, 4}, {-4, -40, 4}, NiColorA(0.9f, 0.9f, 0.9f, 1));
    blades.Quad({-4, -4, -40}, {-4, 4, -40}, {-4, 4, 40}, {-4, -4, 40}, NiColorA(0.9f, 0.9f, 0.9f, 1));
    root->AttachChild(tower.Shape("tower", NiColor(0.8f, 0.8f, 0.75f), false, g_worldStone));
    NiNodePtr hub = WorldNode("blades");
    // The tower's face lies at x = -10, so the hub sits just outside it and the sails at -15 stay
    // clear. Sails of 40 units around a height of 60 end 20 above the ground. The place must be
    // set before WorldPulse reads it.
    hub->SetTranslate(NiPoint3(-11, 0, 60));
    hub->AttachChild(blades.Shape("sails", NiColor(0.9f, 0.9f, 0.9f), false, g_worldWood));
    root->AttachChild(hub);
    WorldPulse(hub, 4.0f, 2.0f, 1.1f);
    return root;
}

NiNodePtr WorldShrine()
{
    NiNodePtr root = WorldNode("shrine");
    SWorldMesh walls;
    for (const SSampleShadeBox& wall : g_shrineWalls)
        walls.Box(wall, NiColorA(0.6f, 0.6f, 0.65f, 1));
    root->AttachChild(walls.Shape("walls", NiColor(0.6f, 0.6f, 0.65f), false, g_worldStone));
    // The portal is attached just as constructed, with no outline set on it.
    root->AttachChild(new NiPortal);
    return root;
}

NiNodePtr WorldPond()
{
    NiNodePtr root = WorldNode("pond");
    SWorldMesh water;
    // The corners lie about 283 units from the middle, which the bound radius of 290 in the
    // placement table covers.
    water.Quad({-200, -200, 0}, {200, -200, 0}, {200, 200, 0}, {-200, 200, 0}, NiColorA(0.1f, 0.35f, 0.5f, 0.6f));
    // Vertex colours are kept here because they carry the alpha of 0.6; the NiColor given to the
    // material has no alpha part.
    NiTriShapePtr surface = water.Shape("water", NiColor(0.1f, 0.35f, 0.5f), true);
    NiAlphaPropertyPtr alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(true);
    surface->AttachProperty(alpha);
    root->AttachChild(surface);
    return root;
}

NiNodePtr WorldCampfire()
{
    NiNodePtr root = WorldNode("campfire");
    SWorldMesh flames;
    // Two upright quads crossed at right angles, so the flames have some width from any side.
    flames.Quad({-6, 0, 0}, {6, 0, 0}, {6, 0, 16}, {-6, 0, 16}, NiColorA(1.0f, 0.6f, 0.1f, 1));
    flames.Quad({0, -6, 0}, {0, 6, 0}, {0, 6, 16}, {0, -6, 16}, NiColorA(1.0f, 0.6f, 0.1f, 1));
    NiNodePtr flame = WorldNode("flame");
    NiTriShapePtr shape = flames.Shape("flames", NiColor(1.0f, 0.6f, 0.1f), false);
    // Shape has just attached this material; it is fetched back to add a glow that does not depend
    // on the lights.
    NiMaterialProperty* material = static_cast<NiMaterialProperty*>(shape->GetProperty(NiProperty::MATERIAL));
    if (material)
        material->SetEmittance(NiColor(1.0f, 0.5f, 0.1f));
    flame->AttachChild(shape);
    root->AttachChild(flame);
    // The pulse runs on the flame node and not on the root: its absolute position keys would
    // otherwise compete with the place the model is given on the map.
    WorldPulse(flame, 0.6f, 1.0f, 1.3f);
    return root;
}

NiNodePtr WorldGrass()
{
    NiNodePtr root = WorldNode("grass");
    SWorldMesh blades;
    const NiColorA green(0.3f, 0.6f, 0.2f, 1);
    blades.Quad({-5, 0, 0}, {5, 0, 0}, {5, 0, 8}, {-5, 0, 8}, green);
    blades.Quad({0, -5, 0}, {0, 5, 0}, {0, 5, 8}, {0, -5, 8}, green);
    root->AttachChild(blades.Shape("tuft", NiColor(0.3f, 0.6f, 0.2f), true));
    return root;
}

// The statue carries vertex colours that the map's vertex-colours file replaces.
SWorldMesh WorldStatueMesh()
{
    // The order of these boxes fixes the order of the statue's 40 vertices. WriteSampleWorld calls
    // this function again to bake one colour per vertex, so the saved model and the colour file
    // match only while both come from here.
    SWorldMesh mesh;
    mesh.Box(g_statueFoot, NiColorA(0.5f, 0.5f, 0.5f, 1));
    mesh.Box(g_statueColumn, NiColorA(0.5f, 0.5f, 0.5f, 1));
    return mesh;
}

NiNodePtr WorldStatue()
{
    NiNodePtr root = WorldNode("statue");
    // White material, so that the vertex colours and the texture show without a further tint.
    NiTriShapePtr shape = WorldStatueMesh().Shape("stone", NiColor(1, 1, 1), true, g_worldStone);
    NiVertexColorPropertyPtr colours = new NiVertexColorProperty;
    // Ambient and diffuse come from the vertices instead of the material; without this the baked
    // colours would not take the material's place in the lighting.
    colours->SetSourceMode(NiVertexColorProperty::SOURCE_AMB_DIFF);
    colours->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    shape->AttachProperty(colours);
    root->AttachChild(shape);
    return root;
}

NiNodePtr WorldRock()
{
    NiNodePtr root = WorldNode("rock");
    SWorldMesh rock;
    rock.Box(g_rockBlocks[0], NiColorA(0.45f, 0.43f, 0.4f, 1));
    rock.Box(g_rockBlocks[1], NiColorA(0.45f, 0.43f, 0.4f, 1));
    root->AttachChild(rock.Shape("rock", NiColor(0.45f, 0.43f, 0.4f), false, g_worldStone));
    return root;
}

NiNodePtr WorldTree()
{
    NiNodePtr root = WorldNode("tree");
    SWorldMesh trunk, crown;
    trunk.Box(g_treeTrunk, NiColorA(0.4f, 0.28f, 0.15f, 1));
    crown.Box(g_treeCrown, NiColorA(0.2f, 0.5f, 0.2f, 1));
    root->AttachChild(trunk.Shape("trunk", NiColor(0.4f, 0.28f, 0.15f), false, g_worldWood));
    root->AttachChild(crown.Shape("crown", NiColor(0.2f, 0.5f, 0.2f), false, g_worldLeaves));
    return root;
}

// Pairs a model's file name with the function that builds it.
struct SWorldModel
{
    const char* file;
    NiNodePtr (*make)();
};
// This table decides which files are saved and which SampleBackgroundModelFiles lists. A name used
// in the placements or in the shade table has to match one here.
const SWorldModel g_worldModels[] = {
    {"house.nif", WorldHouse},   {"windmill.nif", WorldWindmill}, {"shrine.nif", WorldShrine},
    {"pond.nif", WorldPond},     {"campfire.nif", WorldCampfire}, {"grass.nif", WorldGrass},
    {"statue.nif", WorldStatue}, {"rock.nif", WorldRock},         {"tree.nif", WorldTree},
};

// ---- placement

// The sample terrain's height under a position relative to map (mx, my)'s centre; 0 without the
// picture.
float WorldGroundHeight(const RgbaImage& picture, int mx, int my, float x, float y)
{
    if (picture.width == 0 || picture.height == 0)
        return 0.0f;
    // Rounds to the nearest grid point, with no blending between points. In map (1, 0), x = 0
    // gives 2560 / 80 = 32 and so column 64 + 32 = 96. Point 64 of one map is point 0 of the next,
    // so heights agree along a shared border.
    const int sx = std::clamp(static_cast<int>(std::lround((x + 2560.0f) / g_worldCellSize)), 0, g_worldMapCells);
    const int sy = std::clamp(static_cast<int>(std::lround((y + 2560.0f) / g_worldCellSize)), 0, g_worldMapCells);
    const int px = std::clamp(mx * g_worldMapCells + sx, 0, static_cast<int>(picture.width) - 1);
    // Rows are stored top first while y grows upwards, hence the flip: grid row 32 in a picture of
    // 193 rows is picture row 160.
    const int py = std::clamp(static_cast<int>(picture.height) - 1 - (my * g_worldMapCells + sy), 0,
                              static_cast<int>(picture.height) - 1);
    // The first of the four bytes, red, stands for the grey level; level 20 gives a height of 60.
    return picture.rgba[4 * (static_cast<size_t>(px) + static_cast<size_t>(py) * picture.width)] * g_worldHeightScale;
}

// One row of the placement table. x and y count from the map's centre, and the height is absent
// because it is read from the picture. boundRadius goes into the record unscaled, so it has to
// allow for the scale of its row.
struct SWorldPlacement
{
    const char* model;
    float x, y;
    float angle;
    float scale;
    int cullingType;
    int water;
    bool staticLighting;
    bool updateController;
    bool polygonPick;
    float boundRadius;
};

// Per quadrant; the statue comes first, so that it is model 0 of quadrant 0 and its colours
// are the vertex-colours file's key 0.
const SWorldPlacement g_worldPlacements[] = {
    {"statue.nif", -1000, -900, 0.0f, 1.0f, CULLING_TYPE_NEAR, 0, true, false, false, 45},
    {"house.nif", -1500, -1400, 0.4f, 1.0f, CULLING_TYPE_MIDDLE, 0, false, false, true, 60},
    {"rock.nif", -2000, -600, 1.1f, 1.5f, CULLING_TYPE_FAR, 0, false, false, false, 50},
    {"shrine.nif", -1300, 1000, 0.0f, 1.0f, CULLING_TYPE_MIDDLE, 0, false, false, false, 40},
    {"windmill.nif", -900, 1700, 2.0f, 1.0f, CULLING_TYPE_MIDDLE, 0, false, true, false, 80},
    {"tree.nif", -1600, 1500, 0.0f, 1.0f, CULLING_TYPE_NEAR, 0, false, false, false, 0},
    {"tree.nif", -1700, 1200, 0.5f, 1.2f, CULLING_TYPE_NEAR, 0, false, false, false, 0},
    {"pond.nif", 1200, -1300, 0.0f, 1.0f, CULLING_TYPE_WATER, BG_MODEL_TYPE_WATER, false, false, false, 290},
    {"campfire.nif", 900, -700, 0.0f, 1.0f, CULLING_TYPE_NEAR, BG_MODEL_TYPE_EFFECT, false, true, false, 20},
    {"rock.nif", 2000, -2000, 0.3f, 3.0f, CULLING_TYPE_FARTHEST, 0, false, false, false, 120},
    {"tree.nif", 1200, 1250, 0.0f, 1.0f, CULLING_TYPE_NEAR, 0, false, false, false, 0},
    {"tree.nif", 1350, 1400, 1.0f, 1.3f, CULLING_TYPE_MIDDLE, 0, false, false, false, 0},
    {"tree.nif", 1100, 1450, 2.0f, 0.9f, CULLING_TYPE_NEAREST, 0, false, false, false, 0},
    {"tree.nif", 1500, 1150, 3.0f, 1.1f, CULLING_TYPE_PLACED_FAR, 0, false, false, false, 0},
};

// Turns a table row and a ground height into a map record. Fog, silhouette and alpha appearance
// are switched on for all records; the other flags come from the row.
SModelInstanceInfo WorldRecord(const SWorldPlacement& p, float z)
{
    SModelInstanceInfo r;
    r.name = p.model;
    r.resName = p.model;
    r.relativeDir = g_worldModelDir;
    r.pos[0] = p.x;
    r.pos[1] = p.y;
    r.pos[2] = z;
    // The rotation is an angle followed by its axis, so index 3 is the z part of the axis.
    r.rot[0] = p.angle;
    r.rot[3] = 1.0f; // about z
    r.scale = p.scale;
    // Moves the middle of the bound up from the model's foot, by 30 units at a scale of 1.5 for
    // example. SampleMapGrass replaces this for its low tufts.
    r.niBoundDeltaPos[2] = 20.0f * p.scale;
    r.niBoundRadius = p.boundRadius;
    r.cullingType = static_cast<uint8_t>(p.cullingType);
    r.water = static_cast<uint8_t>(p.water);
    r.SetBit(SModelInstanceInfo::BIT_POLYGON_PICK, p.polygonPick);
    r.SetBit(SModelInstanceInfo::BIT_STATIC_VERTEX_LIGHTING, p.staticLighting);
    r.SetBit(SModelInstanceInfo::BIT_APPLY_FOG, true);
    r.SetBit(SModelInstanceInfo::BIT_UPDATE_CONTROLLER, p.updateController);
    r.SetBit(SModelInstanceInfo::BIT_APPLY_SILHOUETTE, true);
    r.SetBit2(SModelInstanceInfo::BIT2_ALPHA_APPEARANCE, true);
    return r;
}

// An empty path leaves the picture at size 0, for which WorldGroundHeight answers 0. A read error
// is not passed on, since callers can do without heights.
RgbaImage WorldPicture(const std::string& heightPicture)
{
    RgbaImage picture;
    std::string ignored;
    if (!heightPicture.empty())
        ReadPngImage(heightPicture, picture, ignored);
    return picture;
}

int WorldQuadrant(const SModelInstanceInfo& r)
{
    // Decides by the middle of the bound, not by the model's origin. The east half adds 2 and the
    // north half 1, so the pond at (1200, -1300) is in quadrant 2 and the windmill at (-900, 1700)
    // in quadrant 1; zero counts as east or north.
    return (r.pos[0] + r.niBoundDeltaPos[0] >= 0.0f ? 2 : 0) + (r.pos[1] + r.niBoundDeltaPos[1] >= 0.0f ? 1 : 0);
}

bool WorldReadText(const std::string& path, std::string& text, std::string& error)
{
    // Binary mode keeps the line ends of the templates as they are. An empty file succeeds with an
    // empty text.
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

bool WorldWriteText(const std::string& path, const std::string& text, int& written, std::string& error)
{
    if (!WriteSectionMapFile(path, std::vector<uint8_t>(text.begin(), text.end())))
    {
        error = "cannot write \"" + path + "\"";
        return false;
    }
    ++written;
    return true;
}

// The template's "set by datagen" value of the element's first attribute replaced.
bool WorldFill(std::string& text, const std::string& element, const std::string& value)
{
    // The leading bracket and the trailing space make the name match whole: "ModelInstanceRoot"
    // does not match inside "GrassModelInstanceRoot".
    const std::string key = "<" + element + " ";
    const size_t at = text.find(key);
    const std::string placeholder = "\"set by datagen\"";
    // The search begins at the first such element and is not stopped at its end. That is how
    // repeated calls fill repeated elements in order: once the first "SoundProperty" is filled,
    // the next call starts there again and reaches the placeholder of the second.
    const size_t hole = at == std::string::npos ? std::string::npos : text.find(placeholder, at);
    if (hole == std::string::npos)
        return false;
    // The placeholder includes its quotes, so value must bring its own, and it can append a
    // further attribute after them.
    text.replace(hole, placeholder.size(), value);
    return true;
}

// A volume's position attribute, quoted.
std::string WorldVolumePosition(float x, float y, float z)
{
    std::ostringstream out;
    out << '"' << x << ' ' << y << ' ' << z << '"';
    return out.str();
}

// ---- the background models' textures: light patterns (32 x 32) that the materials tint

// Stone blocks, every other course shifted half a block, with dark mortar between.
uint8_t WorldStoneShade(unsigned int x, unsigned int y)
{
    // Courses are 8 rows high and blocks 16 columns wide. At (8, 9) the course is 1, so shifted is
    // 16 and the pixel is mortar.
    const unsigned int shifted = (y / 8) % 2 ? x + 8 : x;
    if (y % 8 == 0 || shifted % 16 == 0)
        return 140;
    // Block and course numbers pick one of the three shades 225, 235 and 245, so neighbouring
    // blocks in a course differ.
    return static_cast<uint8_t>(225 + 10 * (((shifted / 16) + (y / 8)) % 3));
}
// Boards running along the texture's height, with a darker grain line in each.
uint8_t WorldWoodShade(unsigned int x, unsigned int y)
{
    if (x % 8 == 0)
        return 130;
    // The grain starts at column 3 of a board and moves one column left every 4 rows. Where it
    // meets the seam at column 0, the test above wins.
    return static_cast<uint8_t>((x + y / 4) % 8 == 3 ? 190 : 235);
}
// Scattered darker leaves.
uint8_t WorldLeavesShade(unsigned int x, unsigned int y)
{
    // A fixed hash instead of a random number, so each run draws the same picture. In row 0, x = 5
    // gives 185, divisible by 5, hence 150; x = 7 gives 259, divisible by 7, hence 200.
    const unsigned int hash = (x * 37u + y * 91u) ^ (x * y * 13u);
    return static_cast<uint8_t>(hash % 5 == 0 ? 150 : (hash % 7 == 0 ? 200 : 240));
}

// Pairs a texture file with the function that gives the grey of a pixel.
struct SWorldTexture
{
    const char* file;
    uint8_t (*shade)(unsigned int x, unsigned int y);
};
const SWorldTexture g_worldTextures[] = {
    {g_worldStone, WorldStoneShade},
    {g_worldWood, WorldWoodShade},
    {g_worldLeaves, WorldLeavesShade},
};

bool WorldWriteTexture(const SWorldTexture& texture, const std::filesystem::path& folder, std::string& error)
{
    RgbaImage image;
    image.width = 32;
    image.height = 32;
    // All bytes start at 255 and the loop below sets just the three colour bytes, so the picture
    // stays opaque. The side of 32 is a power of two, as EncodeDxtDds requires.
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 255);
    for (unsigned int y = 0; y < image.height; ++y)
        for (unsigned int x = 0; x < image.width; ++x)
        {
            const uint8_t shade = texture.shade(x, y);
            uint8_t* pixel = &image.rgba[4 * (static_cast<size_t>(y) * image.width + x)];
            pixel[0] = pixel[1] = pixel[2] = shade;
        }
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    const std::filesystem::path path = folder / texture.file;
    std::ofstream out(path, std::ios::binary);
    out << EncodeDxtDds(image, false);
    if (!out)
    {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool WorldSaveModel(NiNode* root, const std::filesystem::path& path)
{
    std::error_code code;
    std::filesystem::create_directories(path.parent_path(), code);
    // The stream gets a plain pointer, so the caller keeps its smart pointer to the root until
    // this returns.
    NiStream stream;
    stream.InsertObject(root);
    return stream.Save(path.string().c_str());
}
} // namespace

std::string SampleMapName(int x, int y)
{
    // The digits are joined without a separator, giving "sample_21" for x = 2, y = 1. Names stay
    // distinct as long as both coordinates have one digit.
    return "sample_" + std::to_string(x) + std::to_string(y);
}

const std::vector<std::string>& SampleBackgroundModelFiles()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        for (const SWorldModel& model : g_worldModels)
            out.push_back(std::string("models/world/bg/") + model.file);
        return out;
    }();
    return files;
}

std::vector<SModelInstanceInfo> SampleMapModels(int x, int y, const std::string& heightPicture)
{
    const RgbaImage picture = WorldPicture(heightPicture);
    std::vector<SModelInstanceInfo> records;
    // The maps differ a little: each one's models are turned and moved by its own amount.
    const float shift = static_cast<float>(40 * ((x + 2 * y) % 3));
    for (const SWorldPlacement& p : g_worldPlacements)
    {
        SWorldPlacement moved = p;
        // The shift is 0, 40 or 80 and pushes models away from the middle line, so none changes
        // its quadrant. On map (1, 0) the house goes from -1500 to -1540 and the pond from 1200 to
        // 1240.
        moved.x += p.x < 0 ? -shift : shift;
        moved.angle += 0.3f * static_cast<float>(x + y);
        // The height is read at the moved position; at the table's position the model could float
        // or sink.
        records.push_back(WorldRecord(moved, WorldGroundHeight(picture, x, y, moved.x, moved.y)));
    }
    return records;
}

std::vector<SSamplePlacedShade> SampleMapShades(int x, int y, const std::string& heightPicture)
{
    std::vector<SSamplePlacedShade> shades;
    // The boxes stay in the model's own frame and travel with the position, angle and scale of the
    // record. Calling SampleMapModels again gives the same records as the model files get,
    // provided the same picture is used.
    for (const SModelInstanceInfo& r : SampleMapModels(x, y, heightPicture))
        for (const SWorldShade& shade : g_worldShades)
            if (r.resName == shade.model)
                for (const SSampleShadeBox& box : shade.boxes)
                    shades.push_back({box, {r.pos[0], r.pos[1], r.pos[2]}, r.rot[0], r.scale});
    return shades;
}

std::vector<SModelInstanceInfo> SampleMapGrass(int x, int y, const std::string& heightPicture)
{
    const RgbaImage picture = WorldPicture(heightPicture);
    std::vector<SModelInstanceInfo> records;
    // Tufts in rings around the four quadrants' centres.
    for (int q = 0; q < 4; ++q)
    {
        // The centres lie a quarter of the map's width from its middle, and q is numbered as in
        // WorldQuadrant.
        const float cx = q / 2 ? 1280.0f : -1280.0f;
        const float cy = q % 2 ? 1280.0f : -1280.0f;
        for (int k = 0; k < 12; ++k)
        {
            // 0.5236 is a twelfth of a full turn in radians, so the 12 tufts go once around; the
            // map's coordinates turn the whole ring.
            const float a = static_cast<float>(k) * 0.5236f + static_cast<float>(x + y);
            // The distance cycles through 60, 85, 110 and 135 units.
            const float r = 60.0f + 25.0f * static_cast<float>(k % 4);
            SWorldPlacement tuft = {"grass.nif",
                                    cx + r * std::cos(a),
                                    cy + r * std::sin(a),
                                    a,
                                    1.0f,
                                    CULLING_TYPE_GRASS,
                                    0,
                                    false,
                                    false,
                                    false,
                                    10};
            SModelInstanceInfo record = WorldRecord(tuft, WorldGroundHeight(picture, x, y, tuft.x, tuft.y));
            // Half the tuft's height of 8, in place of the general offset set by WorldRecord.
            record.niBoundDeltaPos[2] = 4.0f;
            records.push_back(record);
        }
    }
    return records;
}

int WriteSampleWorld(const std::string& sourceFolder, const std::string& dataFolder, std::string& error)
{
    int written = 0;
    const std::filesystem::path models = std::filesystem::path(dataFolder) / "models/world/bg";
    for (const SWorldModel& model : g_worldModels)
    {
        NiNodePtr root = model.make();
        if (!WorldSaveModel(root, models / model.file))
        {
            error = "cannot write " + (models / model.file).string();
            return -1;
        }
        ++written;
    }
    for (const SWorldTexture& texture : g_worldTextures)
    {
        if (!WorldWriteTexture(texture, std::filesystem::path(dataFolder) / "textures", error))
            return -1;
        ++written;
    }

    const std::string maps = dataFolder + "/maps/";
    const std::string heightPicture = sourceFolder + "/sample_heights.png";
    std::string area, description, music, sounds, zones, login;
    // All templates are read before the first file goes into the maps folder, so a missing one
    // leaves that folder untouched. The chain stops at the first failure with its message set.
    if (!WorldReadText(sourceFolder + "/world.area", area, error) ||
        !WorldReadText(sourceFolder + "/login_scene.xml", login, error) ||
        !WorldReadText(sourceFolder + "/sample_map.xml", description, error) ||
        !WorldReadText(sourceFolder + "/sample_map.bgm", music, error) ||
        !WorldReadText(sourceFolder + "/sample_map.sound", sounds, error) ||
        !WorldReadText(sourceFolder + "/sample_map.zone", zones, error) ||
        !WorldWriteText(maps + "world.area", area, written, error))
        return -1;
    // The login scenes, each a one-map area of its own (the scene tables name them).
    for (const char* scene : {"login_main.xml", "login_lobby.xml", "login_select.xml", "login_create.xml"})
        if (!WorldWriteText(maps + scene, login, written, error))
            return -1;

    const SVersion version{2, 0};
    const SWorldMesh statue = WorldStatueMesh();
    const RgbaImage picture = WorldPicture(heightPicture);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
        {
            const std::string name = SampleMapName(x, y);
            const std::vector<SModelInstanceInfo> placed = SampleMapModels(x, y, heightPicture);
            // The maps on the diagonal keep one model file per quadrant, the others one whole.
            const bool perQuadrant = x == y;
            std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
            if (perQuadrant)
                for (int q = 0; q < 4; ++q)
                {
                    // copy_if keeps the table's order, so the statue is still the first record of
                    // quadrant 0. A file is written for each quadrant, even if no model falls into
                    // it.
                    std::vector<SModelInstanceInfo> part;
                    std::copy_if(placed.begin(), placed.end(), std::back_inserter(part),
                                 [q](const SModelInstanceInfo& r) { return WorldQuadrant(r) == q; });
                    files.emplace_back(name + ".mdi" + std::to_string(q), MdiBytes(version, part));
                }
            else
                files.emplace_back(name + ".mdi", MdiBytes(version, placed));
            files.emplace_back(name + "_grass.mdi", MdiBytes(version, SampleMapGrass(x, y, heightPicture)));
            // The statue's baked colours: darker towards its foot, warmer on the map's east side.
            SMvcModel baked;
            // Key 0 means the first model record, which is the statue because it leads the
            // placement table.
            baked.key = 0;
            std::vector<float> colours;
            for (const NiPoint3& v : statue.vertices)
            {
                // Rises from 0.45 at the ground to 0.95 at a height of 40. At height 6 it is
                // 0.525, which on the east column (x = 2) gives red 0.625, green 0.525 and blue
                // 0.4725.
                const float light = 0.45f + 0.5f * std::clamp(v.z / 40.0f, 0.0f, 1.0f);
                // Four floats per vertex, in the order of the statue's vertices.
                colours.insert(colours.end(), {light + 0.05f * static_cast<float>(x), light, light * 0.9f, 1.0f});
            }
            baked.meshes.push_back(colours);
            files.emplace_back(name + ".mvc", MvcBytes({baked}));
            for (const auto& file : files)
            {
                if (!WriteSectionMapFile(maps + file.first, file.second))
                {
                    error = "cannot write \"" + maps + file.first + "\"";
                    return -1;
                }
                ++written;
            }

            // The volumes stand on the ground; the water's centre lies 20 below the pond's surface.
            const auto ground = [&](float px, float py) { return WorldGroundHeight(picture, x, y, px, py); };
            // The pond's own record gives the height, because the pond may have been shifted and
            // its surface lies at the ground height found there. The value set here stands in if
            // no record is named so.
            float pondGround = ground(1200.0f, -1300.0f);
            for (const SModelInstanceInfo& r : placed)
                if (r.name == "pond.nif")
                    pondGround = r.pos[2];
            // A fresh copy for each map, since filling uses up the placeholders.
            std::string text = description;
            const std::string terrain = SampleTerrainName(x, y);
            // On a diagonal map the first value becomes "sample_11.mdi" followed by quadrant="1":
            // the name goes in without the digit of the four files, and the attribute marks the
            // split. The chain stops at the first block that is not found.
            const bool filled =
                WorldFill(text, "ModelInstanceRoot",
                          "\"" + name + ".mdi\"" + (perQuadrant ? std::string(" quadrant=\"1\"") : std::string())) &&
                WorldFill(text, "GrassModelInstanceRoot", "\"" + name + "_grass.mdi\"") &&
                WorldFill(text, "Terrain",
                          "\"" + terrain + "\"" + (perQuadrant ? std::string(" quadrant=\"1\"") : std::string())) &&
                WorldFill(text, "ModelVertexColorRoot", "\"" + name + ".mvc\"") &&
                WorldFill(text, "FogVolume",
                          WorldVolumePosition(-1300.0f, 1300.0f, ground(-1300.0f, 1300.0f) + 40.0f)) &&
                WorldFill(text, "WaterVolume", WorldVolumePosition(1200.0f, -1300.0f, pondGround - 20.0f)) &&
                WorldFill(text, "FogBox", WorldVolumePosition(-1200.0f, -1200.0f, ground(-1200.0f, -1200.0f) + 100.0f));
            if (!filled)
            {
                error = "\"" + sourceFolder + "/sample_map.xml\" lacks a block datagen fills";
                return -1;
            }
            // The sound areas stand on the ground at their centres, in the file's order: the
            // stream by the pond, the birds of the glade, the music of the south-west quarter.
            std::string mapSounds = sounds;
            // WorldFill hands these out from the top of the file, so their order must follow that
            // of the sound areas in the template.
            const float soundCentres[3][2] = {{1200.0f, -1300.0f}, {1250.0f, 1300.0f}, {-1280.0f, -1280.0f}};
            for (const auto& centre : soundCentres)
                if (!WorldFill(mapSounds, "SoundProperty",
                               WorldVolumePosition(centre[0], centre[1], ground(centre[0], centre[1]))))
                {
                    error = "\"" + sourceFolder + "/sample_map.sound\" lacks a sound area datagen places";
                    return -1;
                }
            // The music of noon, dusk, midnight and dawn; the east column has its own.
            std::string mapMusic = music;
            // The numbers are 1, 2, 3, 1 on the first two columns and 4, 5, 6, 4 on the east one,
            // so dawn repeats the music of noon.
            const int musicBase = x == 2 ? 3 : 0;
            const int bandMusic[4] = {1, 2, 3, 1};
            const char* bands[4] = {"Noon", "Dusk", "MidNight", "Dawn"};
            for (int band = 0; band < 4; ++band)
                if (!WorldFill(mapMusic, bands[band], "\"" + std::to_string(musicBase + bandMusic[band]) + "\""))
                {
                    error = "\"" + sourceFolder + "/sample_map.bgm\" lacks the music datagen fills";
                    return -1;
                }
            // The zone text goes out unchanged, the same for all maps.
            if (!WorldWriteText(maps + name + ".xml", text, written, error) ||
                !WorldWriteText(maps + name + ".bgm", mapMusic, written, error) ||
                !WorldWriteText(maps + name + ".sound", mapSounds, written, error) ||
                !WorldWriteText(maps + name + ".zone", zones, written, error))
                return -1;
        }
    // A full run counts 89 files: 9 models, 3 textures, the area file, 4 login scenes, 10 files
    // for each of the 3 diagonal maps and 7 for each of the other 6.
    return written;
}

} // namespace datagen
