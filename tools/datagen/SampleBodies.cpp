#include "datagen/SampleBodies.h"

#include "datagen/SampleAnimations.h"
#include "datagen/SampleTextures.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <utility>

namespace datagen
{
namespace
{
template <class T>
T* BodyArray(size_t count)
{
    return static_cast<T*>(NiMemAlloc(sizeof(T) * count));
}

// A box of 8 corners and 12 triangles about a centre, in the frame of the node it hangs under;
// a material property named as given ("12"...) tells hidden parts apart. Centre and half sizes
// are given in the proportions of a figure two units tall and built at the actors' scale.
NiTriShapePtr BodyBox(const char* name, const NiPoint3& bodyCentre, const NiPoint3& bodyHalf, const char* material)
{
    const NiPoint3 centre = bodyCentre * SAMPLE_ACTOR_SCALE;
    const NiPoint3 half = bodyHalf * SAMPLE_ACTOR_SCALE;
    NiPoint3* vertices = BodyArray<NiPoint3>(8);
    NiPoint3* normals = BodyArray<NiPoint3>(8);
    NiPoint2* uvs = BodyArray<NiPoint2>(8);
    for (int i = 0; i < 8; i++)
    {
        const NiPoint3 corner((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        vertices[i] =
            NiPoint3(centre.x + corner.x * half.x, centre.y + corner.y * half.y, centre.z + corner.z * half.z);
        const float length = std::sqrt(3.0f);
        normals[i] = NiPoint3(corner.x / length, corner.y / length, corner.z / length);
        uvs[i] = NiPoint2((i & 1) ? 1.0f : 0.0f, (i & 2) ? 1.0f : 0.0f);
    }
    static const unsigned short faces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                             2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    unsigned short* triangles = BodyArray<unsigned short>(36);
    std::copy(std::begin(faces), std::end(faces), triangles);
    NiTriShapePtr shape = new NiTriShape(8, vertices, normals, nullptr, uvs, 1, 0, 12, triangles);
    shape->SetName(NiFixedString(name));
    NiMaterialPropertyPtr properties = new NiMaterialProperty;
    properties->SetName(NiFixedString(material));
    properties->SetAmbientColor(NiColor(0.8f, 0.8f, 0.8f));
    properties->SetDiffuseColor(NiColor(0.8f, 0.7f, 0.6f));
    shape->AttachProperty(properties);
    return shape;
}

// The place of a node in the frame of an ancestor (the skeletons have no rotations).
NiPoint3 BodyOffset(NiAVObject* node, NiAVObject* ancestor)
{
    NiPoint3 offset = NiPoint3::ZERO;
    for (NiAVObject* at = node; at && at != ancestor; at = at->GetParent())
        offset = offset + at->GetTranslate();
    return offset;
}

// Binds every vertex of a shape whose vertices are given in the frame of the skeleton root
// ("Bip01") to one bone of that skeleton, and partitions the skin.
bool BodySkin(NiTriShape* shape, NiNode* scene, const char* boneName)
{
    NiAVObject* root = scene->GetObjectByName(NiFixedString("Bip01"));
    NiAVObject* bone = scene->GetObjectByName(NiFixedString(boneName));
    if (!root || !bone)
        return false;
    NiGeometryData* data = shape->GetModelData();
    const unsigned short count = data->GetVertexCount();
    NiSkinData::BoneRecord* bones = new NiSkinData::BoneRecord[1];
    bones[0].m_usVerts = count;
    bones[0].m_pkBoneVertData = BodyArray<NiSkinData::VertexWeight>(count);
    for (unsigned short i = 0; i < count; i++)
        bones[0].m_pkBoneVertData[i] = {i, 1.0f};
    bones[0].m_kSkinToBone.m_Translate = NiPoint3::ZERO - BodyOffset(bone, root);
    bones[0].m_kBound.ComputeFromData(count, data->GetVertices());
    bones[0].m_kBound.SetCenter(bones[0].m_kBound.GetCenter() + bones[0].m_kSkinToBone.m_Translate);
    shape->SetSkinInstance(new NiSkinInstance(
        new NiSkinData(1, bones, NiTransform()), root, new NiAVObject* [1] { bone }));
    NiSkinPartitionPtr partition = new NiSkinPartition;
    partition->MakePartitions(NiDynamicCast(NiTriBasedGeomData, data), shape->GetSkinInstance()->GetSkinData(), 4, 4,
                              true);
    shape->GetSkinInstance()->SetSkinPartition(partition);
    return true;
}

struct BodyPiece
{
    const char* name;     // the shape's own name
    const char* material; // its material's name
    const char* bone;     // the bone it is skinned to, or null for a rigid piece
    NiPoint3 centre;      // in the frame of "Bip01" (skinned) or of its parent (rigid)
    NiPoint3 half;
};

// A mesh of the part: a single shape when it has one piece, else a node of that name whose
// children are the pieces. Rigid meshes hang under parentBone, skinned ones under "Bip01".
struct BodyMesh
{
    const char* name;
    const char* parentBone;
    std::vector<BodyPiece> pieces;
};

// The pieces whose texture takes a colour letter, and the base name it is found by: the
// letter five characters from the end of "<body>_<base>a.dds" is swapped for the colour.
const char* BodyTextureBase(const std::string& piece)
{
    static const std::map<std::string, const char*> bases = {
        {"Face", "head"},         {"Hair top", "hair"},      {"Hair back", "hair"},      {"LEar", "ear"},
        {"REar", "ear"},          {"LEye", "eye01"},         {"REye", "eye01"},          {"Upper body", "skin01"},
        {"Under legs", "skin01"}, {"Shoes soles", "skin01"}, {"Gloves hands", "skin01"},
    };
    auto found = bases.find(piece);
    return found == bases.end() ? nullptr : found->second;
}

const char* const BODY_TEXTURE_BASES[] = {"head", "hair", "ear", "eye01", "skin01"};
const char BODY_COLOUR_LETTERS[] = "abcdef";

std::string BodyTextureFile(const std::string& body, const char* base, char letter)
{
    return body + "_" + base + letter + ".dds";
}

bool BodyAddMesh(NiNode* scene, const BodyMesh& mesh, const std::string& body)
{
    NiNode* parent = NiDynamicCast(NiNode, scene->GetObjectByName(NiFixedString(mesh.parentBone)));
    if (!parent)
        return false;
    std::vector<NiTriShapePtr> shapes;
    for (const BodyPiece& piece : mesh.pieces)
    {
        NiTriShapePtr shape =
            BodyBox(mesh.pieces.size() == 1 ? mesh.name : piece.name, piece.centre, piece.half, piece.material);
        if (piece.bone && !BodySkin(shape, scene, piece.bone))
            return false;
        if (const char* base = BodyTextureBase(static_cast<const char*>(shape->GetName())))
            shape->AttachProperty(new NiTexturingProperty(BodyTextureFile(body, base, 'a').c_str()));
        shapes.push_back(shape);
    }
    if (shapes.size() == 1)
    {
        parent->AttachChild(shapes[0]);
        return true;
    }
    NiNodePtr node = new NiNode;
    node->SetName(NiFixedString(mesh.name));
    for (const NiTriShapePtr& shape : shapes)
        node->AttachChild(shape);
    parent->AttachChild(node);
    return true;
}

// A named node that places a weapon or guard copy (its local transform is copied); the place
// is given in the body's proportions, as the boxes are.
void BodyPlacement(NiNode* scene, const char* name, const NiPoint3& at, float turn)
{
    NiNodePtr node = new NiNode;
    node->SetName(NiFixedString(name));
    node->SetTranslate(at * SAMPLE_ACTOR_SCALE);
    NiMatrix3 rotation;
    rotation.MakeXRotation(turn);
    node->SetRotate(rotation);
    scene->AttachChild(node);
}

bool BodySave(NiNode* scene, const std::filesystem::path& path, std::string& error)
{
    std::error_code code;
    std::filesystem::create_directories(path.parent_path(), code);
    NiStream stream;
    stream.InsertObject(scene);
    if (!stream.Save(path.string().c_str()))
    {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// The meshes of the parts. The head's morph targets hold the same eight vertices, moved.
const NiPoint3 BODY_HEAD_HALF(0.09f, 0.1f, 0.12f);

BodyMesh BodyHead(float width, float chin)
{
    return {"Face", "Bip01 Head", {{"Face", "1", nullptr, {0, 0.02f, 0.1f + chin}, {width, 0.1f, 0.12f}}}};
}

// The garments hang from the spine (upper, gloves) and the legs (under, shoes). The upper
// garment's sleeves and the gloves' cuffs, the lower garment's hem and the shoes' tops carry
// the material names the hide types list ("12", "13").
const BodyMesh BODY_HAIR = {"Hair",
                            "Bip01",
                            {{"Hair top", "12", "Bip01 Head", {0, 0, 0.88f}, {0.1f, 0.11f, 0.04f}},
                             {"Hair back", "2", "Bip01 Head", {0, 0.08f, 0.78f}, {0.1f, 0.04f, 0.1f}}}};
const BodyMesh BODY_HELMET = {"Helmet", "Bip01 Head", {{"Helmet", "1", nullptr, {0, 0, 0.2f}, {0.12f, 0.13f, 0.08f}}}};
const BodyMesh BODY_UPPER = {"Upper",
                             "Bip01",
                             {{"Upper body", "1", "Bip01 Spine1", {0, 0, 0.35f}, {0.2f, 0.12f, 0.25f}},
                              {"Upper sleeves", "12", "Bip01 Spine1", {0, 0, 0.5f}, {0.3f, 0.06f, 0.06f}}}};
const BodyMesh BODY_UNDER = {"Under",
                             "Bip01",
                             {{"Under legs", "4", "Bip01 Pelvis", {0, 0, -0.35f}, {0.18f, 0.1f, 0.3f}},
                              {"Under hem", "13", "Bip01 Pelvis", {0, 0, -0.67f}, {0.18f, 0.1f, 0.04f}}}};
const BodyMesh BODY_SHOES = {"Shoes",
                             "Bip01",
                             {{"Shoes soles", "5", "Bip01 Pelvis", {0, 0.03f, -0.92f}, {0.18f, 0.12f, 0.04f}},
                              {"Shoe tops", "12", "Bip01 Pelvis", {0, 0, -0.82f}, {0.17f, 0.08f, 0.06f}}}};
const BodyMesh BODY_GLOVES = {"Gloves",
                              "Bip01",
                              {{"Gloves hands", "3", "Bip01 Spine1", {0, 0, 0.05f}, {0.3f, 0.05f, 0.05f}},
                               {"Gloves cuffs", "12", "Bip01 Spine1", {0, 0, 0.12f}, {0.3f, 0.05f, 0.03f}}}};

// One part model: a copy of the body's skeleton with the meshes of the part.
struct BodyPartModel
{
    BodyPartModel(std::string file_, std::vector<BodyMesh> meshes_, bool skeleton_ = true,
                  std::function<void(NiNode*)> extra_ = {})
        : file(std::move(file_)), meshes(std::move(meshes_)), skeleton(skeleton_), extra(std::move(extra_))
    {}
    std::string file;
    std::vector<BodyMesh> meshes;
    bool skeleton = true;
    std::function<void(NiNode*)> extra; // placement nodes of weapons and guards
};

std::vector<BodyPartModel> BodyPartModels(const std::string& prefix)
{
    std::vector<BodyPartModel> parts;
    for (int type = 0; type < 2; type++)
    {
        const std::string head = prefix + "/head" + std::to_string(type);
        parts.push_back({head + ".nif", {BodyHead(0.09f + 0.01f * static_cast<float>(type), 0.0f)}});
        // The two morph targets: a wider face and a longer chin.
        parts.push_back({head + "_morph0.nif", {BodyHead(0.12f, 0.0f)}});
        parts.push_back({head + "_morph1.nif", {BodyHead(0.09f, -0.03f)}});
        parts.push_back({prefix + "/hairtype" + std::to_string(type) + ".nif", {BODY_HAIR}});
        parts.push_back(
            {prefix + "/eyetype" + std::to_string(type) + ".nif",
             {{"LEye", "Bip01", {{"LEye", "6", "Bip01 Head", {0.04f, -0.09f, 0.82f}, {0.015f, 0.01f, 0.01f}}}},
              {"REye", "Bip01", {{"REye", "6", "Bip01 Head", {-0.04f, -0.09f, 0.82f}, {0.015f, 0.01f, 0.01f}}}}}});
        parts.push_back({prefix + "/eartype" + std::to_string(type) + ".nif",
                         {{"LEar", "Bip01", {{"LEar", "7", "Bip01 Head", {0.1f, 0, 0.8f}, {0.01f, 0.03f, 0.04f}}}},
                          {"REar", "Bip01", {{"REar", "7", "Bip01 Head", {-0.1f, 0, 0.8f}, {0.01f, 0.03f, 0.04f}}}}}});
    }
    parts.push_back({prefix + "/7301.nif", {BODY_HELMET}});
    parts.push_back({prefix + "/7302.nif", {BODY_UPPER}});
    parts.push_back({prefix + "/7303.nif", {BODY_UNDER}});
    parts.push_back({prefix + "/7304.nif", {BODY_SHOES}});
    parts.push_back({prefix + "/7305.nif", {BODY_GLOVES}});
    // Weapons: the mesh and the four places its copies take in the hands and on the back.
    auto weaponPlaces = [](NiNode* scene) {
        BodyPlacement(scene, "right", {0, 0, -0.05f}, 0.0f);
        BodyPlacement(scene, "left", {0, 0, -0.05f}, 0.0f);
        BodyPlacement(scene, "bodyR", {0, 0.05f, 0}, 2.5f);
        BodyPlacement(scene, "bodyL", {0, 0.05f, 0}, -2.5f);
    };
    parts.push_back({prefix + "/weapon5111.nif",
                     {{"Weapon", "Scene Root", {{"Weapon", "8", nullptr, {0, 0, -0.4f}, {0.02f, 0.04f, 0.45f}}}}},
                     false,
                     weaponPlaces});
    parts.push_back({prefix + "/weapon5112.nif",
                     {{"Weapon", "Scene Root", {{"Weapon", "8", nullptr, {0, 0, 0}, {0.02f, 0.1f, 0.6f}}}}},
                     false,
                     weaponPlaces});
    parts.push_back({prefix + "/guard6201.nif",
                     {{"Guard", "Scene Root", {{"Guard", "9", nullptr, {0.05f, 0, 0}, {0.02f, 0.25f, 0.3f}}}}},
                     false,
                     [](NiNode* scene) {
                         BodyPlacement(scene, "hand", {0.05f, 0, 0}, 0.0f);
                         BodyPlacement(scene, "body", {0, 0.1f, 0.1f}, 1.57f);
                     }});
    return parts;
}

// The LOD models hold a copy of every equipment mesh that names a LOD id.
std::vector<BodyPartModel> BodyLodModels()
{
    return {{"pc/lod0.nif", {BODY_HELMET, BODY_UPPER, BODY_UNDER, BODY_SHOES, BODY_GLOVES}},
            {"pc/lod1.nif", {BODY_HELMET, BODY_UPPER, BODY_UNDER, BODY_SHOES, BODY_GLOVES}}};
}

NiNodePtr BodyScene(const BodyPartModel& part, const AnimSource& body, const std::string& tag)
{
    NiNodePtr scene;
    if (part.skeleton)
        scene = MakeAnimModel(body);
    else
    {
        scene = new NiNode;
        scene->SetName(NiFixedString("Scene Root"));
    }
    for (const BodyMesh& mesh : part.meshes)
        if (!BodyAddMesh(scene, mesh, tag))
            return nullptr;
    if (part.extra)
        part.extra(scene);
    return scene;
}

bool BodyReadSource(const std::filesystem::path& path, AnimSource& source, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot read " + path.string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!ParseAnimSource(text.str(), source, error))
    {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

// What an actor shows besides its skeleton: the player bodies are dressed from their parts,
// every other actor carries a body of its own on its spine (or its root).
void BodyActorShape(const std::string& kfmPath, NiNode* model)
{
    if (kfmPath.rfind("pc/", 0) == 0)
        return;
    NiNode* spine = NiDynamicCast(NiNode, model->GetObjectByName(NiFixedString("Bip01 Spine")));
    if (!spine)
        spine = NiDynamicCast(NiNode, model->GetObjectByName(NiFixedString("Bip01")));
    if (spine)
        spine->AttachChild(BodyBox("Body", {0, 0, 0.2f}, {0.3f, 0.4f, 0.3f}, "1"));
}

// A rigid model: one box under its root node.
bool BodyRigid(const std::filesystem::path& path, const char* name, std::string& error, bool blocks = false)
{
    NiNodePtr scene = new NiNode;
    scene->SetName(NiFixedString(name));
    scene->AttachChild(BodyBox(name, {0, 0, 0.9f}, {0.4f, 0.4f, 0.9f}, "1"));
    if (blocks)
    {
        // Whoever walks at it stops at its box: a character whose model has collision blocks.
        NiCollisionData* data = new NiCollisionData(scene);
        data->SetCollisionMode(NiCollisionData::USE_ABV);
        data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
        const NiPoint3 half = NiPoint3(0.4f, 0.4f, 0.9f) * SAMPLE_ACTOR_SCALE;
        data->SetModelABV(
            new NiBoxBV(half, NiPoint3(0.0f, 0.0f, half.z), NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z));
    }
    return BodySave(scene, path, error);
}
// One texture per body (and "pc" for the shared LOD models), base name and colour letter,
// each letter its own shade.
int BodyWriteTextures(const std::filesystem::path& folder, std::string& error)
{
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    int written = 0;
    for (const std::string& file : SampleBodyTextureFiles())
    {
        const char letter = file[file.size() - 5];
        const uint8_t shade = static_cast<uint8_t>(80 + 30 * (letter - 'a'));
        RgbaImage image;
        image.width = 16;
        image.height = 16;
        image.rgba.assign(16 * 16 * 4, 255);
        for (size_t i = 0; i < image.rgba.size(); i += 4)
        {
            image.rgba[i] = shade;
            image.rgba[i + 1] = static_cast<uint8_t>(shade * 3 / 4);
            image.rgba[i + 2] = static_cast<uint8_t>(shade / 2);
        }
        std::ofstream out(folder / file, std::ios::binary);
        out << EncodeDxtDds(image, true);
        if (!out)
        {
            error = "cannot write " + (folder / file).string();
            return -1;
        }
        written++;
    }
    return written;
}
} // namespace

std::vector<std::string> SampleBodyTextureFiles()
{
    std::vector<std::string> files;
    for (const char* body : {"pm", "hf", "pc"})
        for (const char* base : BODY_TEXTURE_BASES)
            for (const char* letter = BODY_COLOUR_LETTERS; *letter; letter++)
                files.push_back(BodyTextureFile(body, base, *letter));
    return files;
}

std::vector<SampleBodyPart> SampleBodyParts(const std::string& prefix)
{
    std::vector<SampleBodyPart> files;
    std::vector<BodyPartModel> models = BodyPartModels(prefix);
    for (const BodyPartModel& lod : BodyLodModels())
        models.push_back(lod);
    for (const BodyPartModel& model : models)
    {
        SampleBodyPart part{model.file, {}};
        for (const BodyMesh& mesh : model.meshes)
            part.meshes.push_back(mesh.name);
        files.push_back(part);
    }
    return files;
}

int WriteSampleBodies(const std::string& dataFolder, const std::string& sourceFolder, std::string& error)
{
    const std::filesystem::path models = std::filesystem::path(dataFolder) / "models";
    int written = 0;

    // The actors: every source below the source folder becomes a KFM file at the same place.
    std::vector<std::filesystem::path> sources;
    std::error_code code;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceFolder, code))
        if (entry.is_regular_file() && entry.path().extension() == ".anim")
            sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    if (sources.empty())
    {
        error = "no actor sources below " + sourceFolder;
        return -1;
    }
    for (const std::filesystem::path& path : sources)
    {
        AnimSource source;
        if (!BodyReadSource(path, source, error))
            return -1;
        source.rootInPlace = true;
        std::filesystem::path kfm = std::filesystem::relative(path, sourceFolder, code);
        kfm.replace_extension(".kfm");
        NiNodePtr model = MakeAnimModel(source);
        BodyActorShape(kfm.generic_string(), model);
        if (!WriteAnimationSet(source, models.string(), kfm.generic_string(), model, error))
            return -1;
        written++;
    }

    // The parts of the two bodies, each on a copy of its body's skeleton. Their textures are
    // referred to by name, not loaded here.
    const bool preload = NiSourceTexture::GetUsePreloading();
    NiSourceTexture::SetUsePreloading(false);
    struct RestorePreload
    {
        bool value;
        ~RestorePreload() { NiSourceTexture::SetUsePreloading(value); }
    } restore{preload};
    for (const char* prefix : {"pc/pm", "pc/hf"})
    {
        AnimSource body;
        if (!BodyReadSource(std::filesystem::path(sourceFolder) / (std::string(prefix) + ".anim"), body, error))
            return -1;
        std::vector<BodyPartModel> parts = BodyPartModels(prefix);
        if (std::string(prefix) == "pc/pm")
            for (const BodyPartModel& lod : BodyLodModels())
                parts.push_back(lod);
        for (const BodyPartModel& part : parts)
        {
            // The LOD models serve both bodies and take textures of their own.
            const bool shared = part.file.rfind(prefix, 0) != 0;
            NiNodePtr scene = BodyScene(part, body, shared ? "pc" : std::string(prefix).substr(3));
            if (!scene)
            {
                error = part.file + ": a mesh names a bone the skeleton lacks";
                return -1;
            }
            if (!BodySave(scene, models / part.file, error))
                return -1;
            written++;
        }
    }

    const int textures = BodyWriteTextures(std::filesystem::path(dataFolder) / "textures", error);
    if (textures < 0)
        return -1;
    written += textures;

    // A part worn empty, the model shown for a missing one, and the rigid non-player models.
    NiNodePtr dummy = new NiNode;
    dummy->SetName(NiFixedString("Scene Root"));
    if (!BodySave(dummy, models / "dummy.nif", error) || !BodyRigid(models / "error.nif", "error", error) ||
        !BodyRigid(models / "monster/m1.nif", "m1", error, true) || !BodyRigid(models / "monster/m3.nif", "m3", error))
        return -1;
    return written + 4;
}
} // namespace datagen
