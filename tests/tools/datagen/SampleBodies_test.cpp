// The sample characters' models: every actor of data/models loads as an actor manager whose
// skeleton has the bones the scene models look up and whose animations carry the text keys
// the character states wait for; every part model the shape table names exists and holds the
// meshes the table names (never named like a bone), skinned to bones the body has, with the
// head's morph targets the head's size and the hide types' material names where they hide.
#include "datagen/SampleBodies.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMTool.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/CodePage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
std::string BodiesGamePath(std::string path)
{
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// The bones the player bodies are looked up by (body twist, foot marks, weapons and guard).
const char* const bodyBones[] = {"Bip01",        "Bip01 Spine",  "Bip01 Spine1", "Bip01 Head",    "Bip01 R Foot",
                                 "Bip01 L Foot", "Bip01 L Hand", "Bip01 R Hand", "Bip01 Spine L", "Bip01 Spine R"};

class SampleBodies : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiAnimationLibraryStartup();
        // A blocking character's model carries its collision box, read as the program reads it.
        NiCollisionLibraryStartup();
        NiStartUpEngine(nullptr);
        ms_dir = new TempDir;
        ms_error = new std::string;
        ms_written = datagen::WriteSampleBodies(ms_dir->Path().string(), KESTRAVA_SOURCE_DIR "/data/models", *ms_error);
    }
    static void TearDownTestSuite()
    {
        delete ms_dir;
        delete ms_error;
        NiShutDownEngine();
    }
    static std::string ModelFile(const std::string& name) { return ms_dir->File("models/" + name); }
    static NiNodePtr LoadModel(const std::string& name)
    {
        NiStream stream;
        if (!stream.Load(ModelFile(name).c_str()) || stream.GetObjectCount() != 1)
            return nullptr;
        return NiDynamicCast(NiNode, stream.GetObjectAt(0));
    }
    static NiActorManager* LoadActor(const std::string& kfm)
    {
        return NiActorManager::Create(BodiesGamePath(ModelFile(kfm)).c_str());
    }

    static TempDir* ms_dir;
    static std::string* ms_error;
    static int ms_written;
};
TempDir* SampleBodies::ms_dir = nullptr;
std::string* SampleBodies::ms_error = nullptr;
int SampleBodies::ms_written = 0;

std::set<std::string> TextKeysOf(NiControllerSequence* sequence)
{
    std::set<std::string> names;
    if (!sequence || !sequence->GetTextKeys())
        return names;
    unsigned int count = 0;
    NiTextKey* keys = sequence->GetTextKeys()->GetKeys(count);
    for (unsigned int i = 0; i < count; i++)
        names.insert(static_cast<const char*>(keys[i].GetText()));
    return names;
}

void ForEachGeometry(NiAVObject* object, const std::function<void(NiGeometry*)>& visit)
{
    if (NiGeometry* geometry = NiDynamicCast(NiGeometry, object))
        visit(geometry);
    if (NiNode* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); i++)
            if (node->GetAt(i))
                ForEachGeometry(node->GetAt(i), visit);
}

std::string MaterialName(NiGeometry* geometry)
{
    NiProperty* material = geometry->GetProperty(NiProperty::MATERIAL);
    return material ? std::string(static_cast<const char*>(material->GetName())) : std::string();
}

struct ActorCase
{
    const char* kfm;
    std::vector<const char*> bones;
    // animation id -> text keys it must carry besides "end"
    std::map<uint32_t, std::set<std::string>> keys;
};

const std::set<std::string> footKeys = {"left_foot", "right_foot"};
const std::set<std::string> landingKeys = {"left_foot", "right_foot", "begin_run"};

const ActorCase actorCases[] = {
    {"pc/pm.kfm",
     {std::begin(bodyBones), std::end(bodyBones)},
     {{1020001, {}},
      {1060001, footKeys},
      {1060002, footKeys},
      {1070001, footKeys},
      {1080004, landingKeys},
      {1080005, {"begin_run"}},
      {1080006, landingKeys},
      {2040003, {"hit"}},
      {2200001, {}}}},
    {"pc/hf.kfm",
     {std::begin(bodyBones), std::end(bodyBones)},
     {{1020001, {}}, {1060001, footKeys}, {1070001, footKeys}, {1080004, landingKeys}, {1080006, landingKeys}}},
    {"monster/m1.kfm", {"Bip01", "Bip01 Head"}, {{1060001, footKeys}, {1070001, footKeys}, {10, {"hit"}}}},
    {"monster/m2.kfm", {"Bip01"}, {{1020001, {}}, {20, {"hit"}}, {2140501, {"eff_1201"}}}},
    {"monster/m3.kfm", {"Bip01"}, {{30, {"hit"}}, {2200001, {}}}},
    {"monster/m4.kfm", {"Bip01"}, {{40, {"hit"}}}},
    {"mov_batoo01.kfm",
     {"Bip01", "attach"},
     {{1070001, footKeys}, {1080004, landingKeys}, {1080006, landingKeys}, {4060001, footKeys}}},
    {"mov_batoo02.kfm", {"Bip01", "attach"}, {{1070001, footKeys}, {1080004, landingKeys}}},
    {"m_ringko01.kfm", {"Bip01"}, {{1020001, {}}, {1060001, footKeys}}},
    {"error.kfm", {"Bip01"}, {{1020001, {}}}},
};

// Every player shape attacks, without a weapon and with the sample sword (weapon types 0 and 1),
// with animations its body holds: the attack table's ids for the shape's tribe and gender are
// sequences of the KFM the shapes table gives it. An id the body lacks plays no swing at all.
TEST_F(SampleBodies, EveryPlayerShapeAttacksWithAnimationsItsBodyHolds)
{
    ASSERT_GT(ms_written, 0) << *ms_error;
    TiXmlDocument kShapes, kAttacks;
    ASSERT_TRUE(kShapes.LoadFile(KESTRAVA_SOURCE_DIR "/data/xmls/pcShapeInfo.xml"));
    ASSERT_TRUE(kAttacks.LoadFile(KESTRAVA_SOURCE_DIR "/data/xmls/pcAttackAniInfo.xml"));
    int iShapes = 0;
    for (const char* pcTribe : {"Pam", "Human", "Turga"})
        for (const char* pcGender : {"Male", "Female"})
        {
            const TiXmlElement* pkTribe = kShapes.RootElement()->FirstChildElement(pcTribe);
            const TiXmlElement* pkShape = pkTribe ? pkTribe->FirstChildElement(pcGender) : nullptr;
            if (!pkShape)
                continue;
            SCOPED_TRACE(std::string(pcTribe) + " " + pcGender);
            iShapes++;
            const TiXmlElement* pkAttackTribe = kAttacks.RootElement()->FirstChildElement(pcTribe);
            const TiXmlElement* pkAttack = pkAttackTribe ? pkAttackTribe->FirstChildElement(pcGender) : nullptr;
            ASSERT_NE(pkAttack, nullptr) << "no attacks for the shape";
            const TiXmlElement* pkNormal = pkAttack->FirstChildElement("NormalAttack");
            ASSERT_NE(pkNormal, nullptr);
            NiActorManagerPtr sp = LoadActor(pkShape->Attribute("kfmName"));
            ASSERT_TRUE(sp);
            const TiXmlElement* pkSet = pkNormal->FirstChildElement("Set");
            for (int iWeapon = 0; iWeapon < 2; iWeapon++, pkSet = pkSet->NextSiblingElement("Set"))
            {
                ASSERT_NE(pkSet, nullptr) << iWeapon;
                for (const TiXmlElement* pkAni = pkSet->FirstChildElement("Ani"); pkAni;
                     pkAni = pkAni->NextSiblingElement("Ani"))
                {
                    int iId = 0;
                    ASSERT_TRUE(pkAni->Attribute("id", &iId));
                    EXPECT_NE(sp->GetSequence(static_cast<NiActorManager::SequenceID>(iId)), nullptr)
                        << "weapon type " << iWeapon << " attack " << iId;
                }
            }
        }
    EXPECT_EQ(iShapes, 3);
}

// The other animations the tables and the game ask of a player body: every skill state's motion
// (and its upper-body mix), the skill motions by weapon and the skill attacks, the combat stands,
// the parries, the events' motions (a job line's change, a level-up), the emoticons, a stun, the
// making of items and stuff, the four ways of looting a prop and the looting of a body. Every one
// is a sequence of each shape's body.
TEST_F(SampleBodies, EveryPlayerBodyHoldsTheAnimationsTheTablesAndTheGameAskOf)
{
    ASSERT_GT(ms_written, 0) << *ms_error;
    std::set<int> ids = {2190001}; // the looting, which the game plays by its number
    const std::pair<const char*, std::vector<const char*>> tables[] = {
        {"skillEffect.xml", {"motionID", "mixmotionID"}},
        {"pcSkillMotionByWeapon.xml", {"id"}},
        {"pcSkillAttackAniInfo.xml", {"id"}},
        {"pcCombatStandAniInfo.xml", {"MotionId"}},
        {"EventEffect.xml", {"motionID"}},
        {"PcEventEffect.xml", {"motionID"}},
        {"PropAniInfo.xml", {"digAni", "gatherAni", "cutAni", "searchAni"}},
        {"pcWeaponDefenceMotion.xml", {"motionId", "upperMotionId"}},
        {"EmoticonInfo.xml", {"motionID"}},
        {"BuffInfo.xml", {"motionID"}},
        {"ItemMakeInfo.xml", {"motionID"}},
    };
    std::function<void(const TiXmlElement*, const std::vector<const char*>&, bool)> collect =
        [&](const TiXmlElement* element, const std::vector<const char*>& names, bool top) {
            for (const char* name : names)
                if (int id = 0; !top && element->Attribute(name, &id) && id > 0)
                    ids.insert(id);
            for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
                // The skills' list of pcSkillMotionByWeapon.xml holds skill ids, and the effect keys
                // effect ids, not animations.
                if (const std::string kind = child->Value(); kind != "Skills" && kind != "effectKey")
                    collect(child, names, false);
        };
    for (const auto& [file, names] : tables)
    {
        TiXmlDocument table;
        ASSERT_TRUE(table.LoadFile((std::string(KESTRAVA_SOURCE_DIR "/data/xmls/") + file).c_str())) << file;
        collect(table.RootElement(), names, true);
    }
    ASSERT_GT(ids.size(), 4u);
    for (const char* kfm : {"pc/pm.kfm", "pc/hf.kfm"})
    {
        NiActorManagerPtr body = LoadActor(kfm);
        ASSERT_TRUE(body) << kfm;
        for (int id : ids)
            EXPECT_NE(body->GetSequence(static_cast<NiActorManager::SequenceID>(id)), nullptr) << kfm << " " << id;
    }
}

TEST_F(SampleBodies, ActorsHaveTheirBonesAndTheTextKeysOfTheirAnimations)
{
    ASSERT_GT(ms_written, 0) << *ms_error;
    for (const ActorCase& actor : actorCases)
    {
        SCOPED_TRACE(actor.kfm);
        NiActorManagerPtr manager = LoadActor(actor.kfm);
        ASSERT_TRUE(manager);
        NiAVObject* root = manager->GetNIFRoot();
        ASSERT_TRUE(NiIsKindOf(NiNode, root));
        for (const char* bone : actor.bones)
            EXPECT_TRUE(NiIsKindOf(NiNode, root->GetObjectByName(NiFixedString(bone)))) << bone;
        // Every animation ends on an "end" key.
        uint32_t* ids = nullptr;
        unsigned int count = 0;
        manager->GetKFMTool()->GetSequenceIDs(ids, count);
        for (unsigned int i = 0; i < count; i++)
            EXPECT_EQ(TextKeysOf(manager->GetSequence(ids[i])).count("end"), 1u) << ids[i];
        NiMemFree(ids);
        for (const auto& [id, keys] : actor.keys)
        {
            const std::set<std::string> found = TextKeysOf(manager->GetSequence(id));
            ASSERT_FALSE(found.empty()) << "animation " << id;
            for (const std::string& key : keys)
                EXPECT_EQ(found.count(key), 1u) << "animation " << id << " key " << key;
        }
    }
}

TEST_F(SampleBodies, PartModelsHoldTheirMeshesSkinnedToTheBodysBones)
{
    ASSERT_GT(ms_written, 0) << *ms_error;
    for (const char* prefix : {"pc/pm", "pc/hf"})
    {
        NiActorManagerPtr body = LoadActor(std::string(prefix) + ".kfm");
        ASSERT_TRUE(body) << prefix;
        NiAVObject* skeleton = body->GetNIFRoot();
        for (const datagen::SampleBodyPart& part : datagen::SampleBodyParts(prefix))
        {
            SCOPED_TRACE(part.file);
            NiNodePtr model = LoadModel(part.file);
            ASSERT_TRUE(model);
            for (const std::string& mesh : part.meshes)
            {
                NiAVObject* object = model->GetObjectByName(NiFixedString(mesh.c_str()));
                ASSERT_TRUE(object) << mesh;
                // A mesh is detached from the body by its name: no bone may bear it.
                EXPECT_EQ(skeleton->GetObjectByName(NiFixedString(mesh.c_str())), nullptr) << mesh;
                // Its parent is a node the body has, so that it can hang there.
                ASSERT_TRUE(object->GetParent());
                EXPECT_TRUE(object->GetParent() == model ||
                            skeleton->GetObjectByName(object->GetParent()->GetName()) != nullptr)
                    << mesh;
                ForEachGeometry(object, [&](NiGeometry* geometry) {
                    // A piece named like its mesh node would be taken for the mesh.
                    if (geometry != object)
                    {
                        EXPECT_NE(mesh, static_cast<const char*>(geometry->GetName())) << part.file;
                    }
                    NiSkinInstance* skin = geometry->GetSkinInstance();
                    if (!skin)
                        return;
                    EXPECT_TRUE(skeleton->GetObjectByName(skin->GetRootParent()->GetName())) << mesh;
                    for (unsigned int b = 0; b < skin->GetSkinData()->GetBoneCount(); b++)
                        EXPECT_TRUE(skeleton->GetObjectByName(skin->GetBones()[b]->GetName()))
                            << mesh << " bone " << static_cast<const char*>(skin->GetBones()[b]->GetName());
                });
            }
        }
    }
}

TEST_F(SampleBodies, HeadsMorphTargetsHideTypesAndWeaponPlaces)
{
    ASSERT_GT(ms_written, 0) << *ms_error;
    auto vertexCount = [](const std::string& file) -> int {
        NiNodePtr model = LoadModel(file);
        NiGeometry* face = model ? NiDynamicCast(NiGeometry, model->GetObjectByName(NiFixedString("Face"))) : nullptr;
        return face ? face->GetModelData()->GetVertexCount() : -1;
    };
    for (const std::string prefix : {"pc/pm", "pc/hf"})
        for (int type = 0; type < 2; type++)
        {
            const std::string head = prefix + "/head" + std::to_string(type);
            const int count = vertexCount(head + ".nif");
            EXPECT_GT(count, 0) << head;
            EXPECT_EQ(vertexCount(head + "_morph0.nif"), count) << head;
            EXPECT_EQ(vertexCount(head + "_morph1.nif"), count) << head;
        }

    // The direct children of a mesh carry the material names hide type 0 ("12", "13") hides.
    struct HideCase
    {
        const char* file;
        const char* mesh;
        std::set<std::string> materials;
    };
    const HideCase hideCases[] = {
        {"pc/pm/hairtype0.nif", "Hair", {"12", "2"}}, {"pc/hf/hairtype1.nif", "Hair", {"12", "2"}},
        {"pc/pm/7302.nif", "Upper", {"1", "12"}},     {"pc/pm/7305.nif", "Gloves", {"3", "12"}},
        {"pc/hf/7303.nif", "Under", {"4", "13"}},     {"pc/hf/7304.nif", "Shoes", {"5", "12"}},
        {"pc/lod0.nif", "Gloves", {"3", "12"}},
    };
    for (const HideCase& hide : hideCases)
    {
        NiNodePtr model = LoadModel(hide.file);
        ASSERT_TRUE(model) << hide.file;
        NiNode* mesh = NiDynamicCast(NiNode, model->GetObjectByName(NiFixedString(hide.mesh)));
        ASSERT_TRUE(mesh) << hide.file;
        std::set<std::string> materials;
        for (unsigned int i = 0; i < mesh->GetArrayCount(); i++)
            if (NiGeometry* child = NiDynamicCast(NiGeometry, mesh->GetAt(i)))
                materials.insert(MaterialName(child));
        EXPECT_EQ(materials, hide.materials) << hide.file;
    }

    struct PlaceCase
    {
        const char* file;
        std::vector<const char*> nodes;
    };
    const PlaceCase placeCases[] = {
        {"pc/pm/weapon5111.nif", {"Weapon", "left", "right", "bodyL", "bodyR"}},
        {"pc/hf/weapon5112.nif", {"Weapon", "left", "right", "bodyL", "bodyR"}},
        {"pc/pm/guard6201.nif", {"Guard", "hand", "body"}},
        {"error.nif", {"error"}},
        {"monster/m1.nif", {"m1"}},
        {"monster/m3.nif", {"m3"}},
    };
    for (const PlaceCase& place : placeCases)
    {
        NiNodePtr model = LoadModel(place.file);
        ASSERT_TRUE(model) << place.file;
        for (const char* node : place.nodes)
            EXPECT_TRUE(model->GetObjectByName(NiFixedString(node))) << place.file << " " << node;
    }

    // The villager's model blocks whoever walks at it: its root carries a box around its body,
    // tested by that box alone; the monster's model and the missing-model stand-in block nothing.
    struct BlockCase
    {
        const char* file;
        bool blocks;
    };
    for (const BlockCase& block :
         {BlockCase{"monster/m1.nif", true}, BlockCase{"monster/m3.nif", false}, BlockCase{"error.nif", false}})
    {
        SCOPED_TRACE(block.file);
        NiNodePtr model = LoadModel(block.file);
        ASSERT_TRUE(model);
        NiCollisionData* data = NiCollisionData::GetCollisionData(model);
        ASSERT_EQ(data != nullptr, block.blocks);
        if (!data)
            continue;
        EXPECT_EQ(data->GetCollisionMode(), NiCollisionData::USE_ABV);
        EXPECT_EQ(data->GetPropagationMode(), NiCollisionData::PROPAGATE_NEVER);
        ASSERT_NE(data->GetModelABV(), nullptr);
        ASSERT_EQ(data->GetModelABV()->Type(), NiBoundingVolume::BOX_BV);
        const auto* box = static_cast<const NiBoxBV*>(data->GetModelABV());
        // The box is the body's own: its middle and half sizes are those of the body's vertices.
        NiGeometry* body = model->GetArrayCount() ? NiDynamicCast(NiGeometry, model->GetAt(0)) : nullptr;
        ASSERT_TRUE(body && body->GetModelData());
        NiPoint3 low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
        const NiPoint3* vertices = body->GetModelData()->GetVertices();
        for (unsigned short i = 0; i < body->GetModelData()->GetVertexCount(); i++)
            for (int axis = 0; axis < 3; axis++)
            {
                low[axis] = std::min(low[axis], vertices[i][axis]);
                high[axis] = std::max(high[axis], vertices[i][axis]);
            }
        for (int axis = 0; axis < 3; axis++)
        {
            EXPECT_NEAR(box->GetCenter()[axis], 0.5f * (low[axis] + high[axis]), 1e-3f) << axis;
            EXPECT_NEAR(box->GetExtent(axis), 0.5f * (high[axis] - low[axis]), 1e-3f) << axis;
        }
    }

    // A part worn empty holds nothing to show.
    NiNodePtr dummy = LoadModel("dummy.nif");
    ASSERT_TRUE(dummy);
    int geometries = 0;
    ForEachGeometry(dummy, [&](NiGeometry*) { geometries++; });
    EXPECT_EQ(geometries, 0);
}

// The base textures of the pieces that take colour letters, and every letter's file beside them.
TEST_F(SampleBodies, ColouredPiecesNameTheirLetterTextures)
{
    ASSERT_GT(ms_written, 0) << *ms_error;
    struct TextureCase
    {
        const char* file;
        const char* piece;
        const char* texture; // "" when the piece takes no colour letter
    };
    const TextureCase cases[] = {
        {"pc/pm/head0.nif", "Face", "pm_heada.dds"},
        {"pc/hf/head1_morph0.nif", "Face", "hf_heada.dds"},
        {"pc/hf/hairtype0.nif", "Hair top", "hf_haira.dds"},
        {"pc/pm/eartype1.nif", "LEar", "pm_eara.dds"},
        {"pc/hf/eyetype0.nif", "REye", "hf_eye01a.dds"},
        {"pc/pm/7302.nif", "Upper body", "pm_skin01a.dds"},
        {"pc/pm/7302.nif", "Upper sleeves", ""},
        {"pc/lod0.nif", "Gloves hands", "pc_skin01a.dds"},
        {"pc/pm/7301.nif", "Helmet", ""},
        {"pc/pm/weapon5111.nif", "Weapon", ""},
    };
    for (const TextureCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " " + c.piece);
        NiNodePtr model = LoadModel(c.file);
        ASSERT_TRUE(model);
        NiGeometry* piece = NiDynamicCast(NiGeometry, model->GetObjectByName(NiFixedString(c.piece)));
        ASSERT_TRUE(piece);
        NiTexturingProperty* texturing = static_cast<NiTexturingProperty*>(piece->GetProperty(NiProperty::TEXTURING));
        if (!*c.texture)
        {
            EXPECT_EQ(texturing, nullptr);
            continue;
        }
        ASSERT_TRUE(texturing);
        NiSourceTexture* texture = NiDynamicCast(NiSourceTexture, texturing->GetBaseTexture());
        ASSERT_TRUE(texture);
        EXPECT_STREQ(texture->GetFilename(), c.texture);
    }
    const std::vector<std::string> files = datagen::SampleBodyTextureFiles();
    EXPECT_NE(std::find(files.begin(), files.end(), "hf_skin01f.dds"), files.end());
    for (const std::string& file : files)
        EXPECT_TRUE(std::filesystem::exists(ms_dir->File("textures/" + file))) << file;
}

// Every file the sample shape table names is written, with the meshes the table names in it.
TEST_F(SampleBodies, EveryFileOfTheShapeTableIsWrittenWithItsMeshes)
{
    ASSERT_GT(ms_written, 0) << *ms_error;
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(KESTRAVA_SOURCE_DIR "/data/xmls/pcShapeInfo.xml"));
    std::vector<std::string> lods;
    for (const TiXmlElement* lod =
             TiXmlHandle(&document).FirstChildElement().FirstChildElement("LodModels").FirstChildElement().ToElement();
         lod; lod = lod->NextSiblingElement())
        lods.push_back(lod->Attribute("nifName"));
    ASSERT_FALSE(lods.empty());
    int checked = 0;
    for (const TiXmlElement* tribe = document.RootElement()->FirstChildElement(); tribe;
         tribe = tribe->NextSiblingElement())
        for (const TiXmlElement* gender = tribe->FirstChildElement(); gender; gender = gender->NextSiblingElement())
        {
            if (!gender->Attribute("kfmName"))
                continue;
            NiActorManagerPtr body = LoadActor(gender->Attribute("kfmName"));
            ASSERT_TRUE(body) << gender->Attribute("kfmName");
            for (const TiXmlElement* part = gender->FirstChildElement(); part; part = part->NextSiblingElement())
            {
                std::vector<std::string> meshes;
                for (const char* attribute : {"meshName", "meshName1", "meshName2"})
                    if (part->Attribute(attribute))
                        meshes.push_back(part->Attribute(attribute));
                // A part is taken off the body by its mesh name: no bone may bear one.
                for (const std::string& mesh : meshes)
                    EXPECT_EQ(body->GetNIFRoot()->GetObjectByName(NiFixedString(mesh.c_str())), nullptr) << mesh;
                for (const TiXmlElement* item = part->FirstChildElement(); item; item = item->NextSiblingElement())
                {
                    // "dummy.nif" wears the part empty: it carries no mesh of the part.
                    if (std::string(item->Attribute("nifName")) == "dummy.nif")
                        continue;
                    std::vector<std::string> files = {item->Attribute("nifName")};
                    for (const TiXmlElement* morph = item->FirstChildElement(); morph;
                         morph = morph->NextSiblingElement())
                        files.push_back(morph->Attribute("nifName"));
                    int lod = -1;
                    if (item->QueryIntAttribute("lodid", &lod) == TIXML_SUCCESS && lod >= 0)
                        files.push_back(lods.at(static_cast<size_t>(lod)));
                    // The weapon and the guard take their first mesh name for every copy.
                    const std::string kind = part->Value();
                    const bool firstOnly = kind == "WeaponEquip" || kind == "WeaponGuardEquip";
                    for (const std::string& file : files)
                    {
                        NiNodePtr model = LoadModel(file);
                        ASSERT_TRUE(model) << file;
                        for (size_t m = 0; m < (firstOnly ? 1 : meshes.size()); m++)
                            EXPECT_TRUE(model->GetObjectByName(NiFixedString(meshes[m].c_str())))
                                << file << " " << meshes[m];
                        checked++;
                    }
                }
            }
        }
    EXPECT_GT(checked, 0);
}

// The player bodies on the 1/60 s clock: standing, then walking, then running (the transitions
// blend): the legs swing from frame to frame while the model root keeps its place above the
// feet, as the game moves the body itself (a root that moved would slide the body ahead of the
// character and snap it back at every loop).
TEST_F(SampleBodies, BodiesSwingTheirLegsWithTheRootInPlace)
{
    ASSERT_GT(ms_written, 0) << *ms_error;
    constexpr uint32_t stand = 1020001, walk = 1060001, run = 1070001;
    for (const std::string body : {"pc/pm.kfm", "pc/hf.kfm"})
    {
        SCOPED_TRACE(body);
        NiActorManagerPtr manager = LoadActor(body);
        ASSERT_TRUE(manager);
        NiAVObject* root = manager->GetNIFRoot()->GetObjectByName(NiFixedString("Bip01"));
        NiAVObject* thigh = manager->GetNIFRoot()->GetObjectByName(NiFixedString("Bip01 L Thigh"));
        ASSERT_TRUE(root && thigh);
        const NiPoint3 rootPlace = root->GetTranslate();
        float time = 0.0f;
        float largestStep = 0.0f;
        int swung = 0;
        for (uint32_t target : {stand, walk, run})
        {
            ASSERT_TRUE(manager->SetTargetAnimation(target)) << target;
            for (int frame = 0; frame < 60; frame++)
            {
                const NiMatrix3 before = thigh->GetRotate();
                time += 1.0f / 60.0f;
                manager->Update(time);
                manager->GetNIFRoot()->Update(time);
                EXPECT_NEAR((root->GetTranslate() - rootPlace).Length(), 0.0f, 1e-4f) << target << " at " << time;
                float step = 0.0f;
                for (int r = 0; r < 3; r++)
                    for (int c = 0; c < 3; c++)
                        step = std::max(step, std::fabs(thigh->GetRotate().GetEntry(r, c) - before.GetEntry(r, c)));
                largestStep = std::max(largestStep, step);
                swung += step > 1e-5f ? 1 : 0;
            }
            EXPECT_EQ(manager->GetCurAnimation(), target) << "reached within a second";
        }
        EXPECT_GT(swung, 150) << "the legs move in nearly every frame";
        EXPECT_LT(largestStep, 0.2f) << "no jump between frames (a swing is up to 0.7), the transitions blend";
    }
}

// Both player bodies, dressed, stand as tall as the characters' collision capsule (15 units
// above the feet): feet on the ground, the top of the hair within a fifth of the capsule's top.
// A body built at another scale would be drawn a few pixels tall, or towering, in the world.
TEST_F(SampleBodies, DressedBodiesAreAsTallAsTheCollisionCapsule)
{
    ASSERT_GT(ms_written, 0) << *ms_error;
    constexpr float capsuleTop = 15.0f;
    for (const std::string body : {"pc/pm", "pc/hf"})
    {
        SCOPED_TRACE(body);
        float lowest = 1e9f, highest = -1e9f;
        for (const char* part : {"/head0.nif", "/hairtype0.nif", "/7303.nif", "/7304.nif"})
        {
            NiNodePtr model = LoadModel(body + part);
            ASSERT_TRUE(model) << part;
            model->Update(0.0f);
            NiAVObject* root = model->GetObjectByName(NiFixedString("Bip01"));
            ASSERT_TRUE(root) << part;
            ForEachGeometry(model, [&](NiGeometry* geometry) {
                // Skinned vertices are given in the skeleton root's frame, rigid ones in their own.
                const NiTransform& frame =
                    geometry->GetSkinInstance() ? root->GetWorldTransform() : geometry->GetWorldTransform();
                const NiPoint3* vertices = geometry->GetModelData()->GetVertices();
                for (unsigned short i = 0; i < geometry->GetModelData()->GetVertexCount(); i++)
                {
                    const float z = (frame * vertices[i]).z;
                    lowest = std::min(lowest, z);
                    highest = std::max(highest, z);
                }
            });
        }
        EXPECT_NEAR(lowest, 0.0f, 0.2f * capsuleTop);
        EXPECT_NEAR(highest, capsuleTop, 0.2f * capsuleTop);
    }
}

// A missing source folder or a body without its source is a failure with a message.
TEST(SampleBodySources, AMissingSourceFolderWritesNothing)
{
    NiMainLibraryStartup();
    NiAnimationLibraryStartup();
    NiStartUpEngine(nullptr);
    TempDir dir;
    std::string error;
    EXPECT_EQ(datagen::WriteSampleBodies(dir.Path().string(), dir.File("none"), error), -1);
    EXPECT_NE(error.find("none"), std::string::npos) << error;
    NiShutDownEngine();
}
} // namespace
