// The assembled character model over the sample bodies written by the data generator, loaded
// on the real entity loader thread: the three-update delay, the deferred look requests, owners
// leaving while their loads are pending, handed over or being read, the
// parts hung on the skeleton with their LOD copies and markers, hide types of the garment pairs
// and the helmet, colour letters (only 'a' to 'z' reach a file name), parts worn empty, missing
// or null part models, the messages held until the actor arrives, and the twist targets.
#include "SceneLoadTestSupport.h"
#include "SceneTestSupport.h"
#include "support/TempDir.h"

#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/render/RenderServices.h"
#include "client/render/Renderer.h"
#include "client/render/SceneRenderServices.h"
#include "client/render/SceneRenderServices.h"
#include "client/scene/PartSkinnedModel.h"

#include "client/render/SceneUtil.h"
#include "client/render/TexturePalette.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"
#include "datagen/SampleBodies.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiSpotLight.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTexturingProperty.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace
{
constexpr float kPartPi = 3.1415927f;

// Rows the sample table lacks, added to a copy of it: parts worn empty and a missing file.
const char* const kExtraHelmetRows = "<Item id=\"7399\" nifName=\"dummy.nif\" tciName=\"\" />"
                                     "<Item id=\"7398\" nifName=\"pc/pm/missing.nif\" tciName=\"\" lodid=\"0\" />";
const char* const kExtraWeaponRows = "<Item id=\"5199\" nifName=\"dummy.nif\" tciName=\"\" left=\"Bip01 L Hand\" "
                                     "right=\"Bip01 R Hand\" bodyL=\"Bip01 Spine L\" bodyR=\"Bip01 Spine R\" />";

// A weapon whose glowing blade is named to draw without fog.
const char* const kExtraGlowWeaponRows = "<Item id=\"5113\" nifName=\"pc/pm/weapon5113.nif\" tciName=\"\" "
                                         "left=\"Bip01 L Hand\" right=\"Bip01 R Hand\" bodyL=\"Bip01 Spine L\" "
                                         "bodyR=\"Bip01 Spine R\" />";

// A second weapon worn in the guard slot.
const char* const kExtraGuardRows = "<Item id=\"5112\" nifName=\"pc/pm/weapon5112.nif\" tciName=\"\" "
                                    "hand=\"Bip01 L Hand\" body=\"Bip01 Spine L\" />";

// A belt and a pair of shoulder pads, each only in its own list: skin part 13 (belt) reads the
// shape's model type 14 and skin part 14 (shoulders) model type 13.
const char* const kExtraBeltRows = "<Item id=\"7390\" nifName=\"pc/pm/belt7390.nif\" tciName=\"\" lodid=\"-1\" />";
const char* const kExtraShoulderRows =
    "<Item id=\"7391\" nifName=\"pc/pm/shoulder7391.nif\" tciName=\"\" lodid=\"-1\" />";

// Empty nodes of the given names under the parent.
void PartTestAttachNamed(NiNode* parent, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        NiNodePtr node = new NiNode;
        node->SetName(name);
        parent->AttachChild(node);
    }
}

bool PartTestSave(NiNode* root, const std::string& path)
{
    NiStream stream;
    stream.InsertObject(root);
    return stream.Save(path.c_str());
}

// A weapon file: the mesh "Weapon" with a hilt and a blade named "Blade nf_glow", and the four
// places its copies take.
bool PartTestWriteGlowWeapon(const std::string& path)
{
    NiNodePtr root = new NiNode;
    NiNodePtr weapon = new NiNode;
    weapon->SetName("Weapon");
    root->AttachChild(weapon);
    PartTestAttachNamed(weapon, {"Hilt", "Blade nf_glow"});
    PartTestAttachNamed(root, {"right", "left", "bodyR", "bodyL"});
    return PartTestSave(root, path);
}

// A rigid part file: the named meshes under a node named like the skeleton's spine.
bool PartTestWriteRigidPart(const std::string& path, std::initializer_list<const char*> meshes)
{
    NiNodePtr root = new NiNode;
    NiNodePtr spine = new NiNode;
    spine->SetName("Bip01 Spine");
    root->AttachChild(spine);
    PartTestAttachNamed(spine, meshes);
    return PartTestSave(root, path);
}

std::string PartTestInsertAfter(std::string text, const std::string& marker, const std::string& rows)
{
    const size_t at = text.find(marker);
    if (at != std::string::npos)
        text.insert(at + marker.size(), rows);
    return text;
}

// The base texture file of the first geometry below the object, or "".
NiSourceTexture* PartFirstTexture(NiAVObject* object)
{
    if (!object)
        return nullptr;
    if (auto* texturing = static_cast<NiTexturingProperty*>(object->GetProperty(NiProperty::TEXTURING)))
        if (auto* source = NiDynamicCast(NiSourceTexture, texturing->GetBaseTexture()))
            return source;
    if (NiNode* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
            if (NiSourceTexture* source = PartFirstTexture(node->GetAt(i)))
                return source;
    return nullptr;
}

std::string PartFirstTextureFile(NiAVObject* object)
{
    NiSourceTexture* source = PartFirstTexture(object);
    return source ? static_cast<const char*>(source->GetFilename()) : "";
}

// Geometries directly under the mesh (or the mesh itself) with their app-culled flags.
int PartCountCulled(NiAVObject* mesh, int* total = nullptr)
{
    int culled = 0, all = 0;
    auto visit = [&](NiAVObject* geometry) {
        ++all;
        culled += geometry->GetAppCulled() ? 1 : 0;
    };
    if (mesh && NiIsKindOf(NiGeometry, mesh))
        visit(mesh);
    else if (NiNode* node = NiDynamicCast(NiNode, mesh))
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
            if (node->GetAt(i) && NiIsKindOf(NiGeometry, node->GetAt(i)))
                visit(node->GetAt(i));
    if (total)
        *total = all;
    return culled;
}

bool PartHasMarker(NiAVObject* object, const char* marker)
{
    if (!object)
        return false;
    if (NiIsKindOf(NiGeometry, object))
        return object->GetExtraData(NiFixedString(marker)) != nullptr;
    if (NiNode* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
            if (PartHasMarker(node->GetAt(i), marker))
                return true;
    return false;
}

class PartSkinnedModelTest : public SceneTest
{
protected:
    static void SetUpTestSuite()
    {
        const bool started = NiStaticDataManager::IsStarted();
        if (!started)
        {
            NiMainLibraryStartup();
            NiAnimationLibraryStartup();
            NiStartUpEngine();
        }
        ms_dir = new TempDir;
        std::string error;
        ms_written = datagen::WriteSampleBodies(ms_dir->Path().string(), KESTRAVA_SOURCE_DIR "/data/models", error);
        std::ifstream in(KESTRAVA_SOURCE_DIR "/data/xmls/pcShapeInfo.xml", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string table = PartTestInsertAfter(text.str(), "<HelmetEquip meshName=\"Helmet\">", kExtraHelmetRows);
        table = PartTestInsertAfter(table, "<WeaponEquip meshName=\"Weapon\" meshName2=\"Weapon2\">", kExtraWeaponRows);
        table =
            PartTestInsertAfter(table, "<WeaponEquip meshName=\"Weapon\" meshName2=\"Weapon2\">", kExtraGlowWeaponRows);
        table =
            PartTestInsertAfter(table, "<WeaponGuardEquip meshName=\"Guard\" meshName2=\"Guard2\">", kExtraGuardRows);
        table = PartTestInsertAfter(table, "<BeltEquip meshName=\"Belt\">", kExtraBeltRows);
        table = PartTestInsertAfter(table, "<ShoulderEquip meshName1=\"LShoulder\" meshName2=\"RShoulder\">",
                                    kExtraShoulderRows);
        ms_dir->Write("xmls/pcShapeInfo.xml", table);
        if (!PartTestWriteRigidPart(ms_dir->File("models/pc/pm/belt7390.nif"), {"Belt"}) ||
            !PartTestWriteRigidPart(ms_dir->File("models/pc/pm/shoulder7391.nif"), {"LShoulder", "RShoulder"}) ||
            !PartTestWriteGlowWeapon(ms_dir->File("models/pc/pm/weapon5113.nif")))
            ms_written = 0;
        if (!started)
            NiShutDownEngine();
    }
    static void TearDownTestSuite()
    {
        delete ms_dir;
        ms_dir = nullptr;
    }

    void SetUp() override
    {
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiAnimationLibraryStartup();
            NiStartUpEngine();
        }
        SceneTest::SetUp();
        OsSetTimeSource(nullptr); // the loader runs on the real clock
        ASSERT_GT(ms_written, 0);
        CZipManager::Create();
        CTexturePalette::Create();
        CDataPath::GetModelPath("", m_savedModelPath);
        CDataPath::SetDataPath((ms_dir->Path().string() + "/").c_str());
        CDataPath::SetModelPath((ms_dir->Path().string() + "/models/").c_str());
        SPcShape::Load();
        CGameWorld::Create();
        CActorManagerPalette::Create();
        CPartsModelResMgr::Create();
        CPartSkinnedModel::CreateExtraData();
        TakeReports();
    }
    void TearDown() override
    {
        m_model.reset();
        CPartSkinnedModel::DestroyExtraData();
        CGameWorld::Destroy();
        CPartsModelResMgr::Destroy();
        CActorManagerPalette::Destroy();
        SPcShape::Release();
        CDataPath::SetModelPath(m_savedModelPath.c_str());
        CDataPath::SetDataPath("");
        CTexturePalette::Destroy();
        CZipManager::Destroy();
        SceneTest::TearDown();
        if (!m_bEngineStarted)
            NiShutDownEngine();
    }

    // The male body of the first tribe, fully dressed from the sample table.
    static SPcShape DressedShape()
    {
        SPcShape shape(0, 0, 0, 0, 0, 0, 7301, -1, -1, -1, -1, 7302, 7303, 7304, 7305, -1, -1, 5111, 6201);
        shape.showHelmet = 1;
        return shape;
    }
    void Create(const SPcShape& shape)
    {
        m_model = std::make_unique<CPartSkinnedModel>();
        m_model->SetGameObject(&m_game);
        NiTransform start;
        start.MakeIdentity();
        m_model->Init(start, shape, 0, 0, false);
    }
    // Every queued load finished and handed over (the model is not updated).
    void WaitForLoads() { ASSERT_TRUE(RunSceneLoadFrames(CGameWorld::Get())); }
    void LoadAll(int updates = 8)
    {
        for (int round = 0; round < updates; ++round)
        {
            WaitForLoads();
            m_model->Update(0.0f, 0.0f);
        }
    }
    intptr_t Send(int32_t id, intptr_t a1 = 0, intptr_t a2 = 0) { return m_model->OnMessage(nullptr, id, a1, a2); }
    // The shape table reports the parts the sample shape does not wear, and the item-id
    // translation that the game state would do; nothing else may be reported.
    void ExpectOnlyTableReports()
    {
        for (const std::string& report : TakeReports())
            if (report.rfind("false: tribeGenderType(", 0) != 0 && report != "ms_gameInfo")
                ADD_FAILURE() << report;
    }
    NiAVObject* Find(const char* name) const
    {
        NiNode* root = m_model->GetModelRoot();
        return root ? root->GetObjectByName(NiFixedString(name)) : nullptr;
    }
    int Seen(int32_t id) const
    {
        int n = 0;
        for (const SSeenMessage& m : m_game.messages)
            n += m.id == id ? 1 : 0;
        return n;
    }

    static TempDir* ms_dir;
    static int ms_written;
    std::string m_savedModelPath;
    CRecordingGameObject m_game;
    std::unique_ptr<CPartSkinnedModel> m_model;
    bool m_bEngineStarted = false;
};
TempDir* PartSkinnedModelTest::ms_dir = nullptr;
int PartSkinnedModelTest::ms_written = 0;

TEST_F(PartSkinnedModelTest, PartsApplyOnTheThirdUpdateAfterTheActor)
{
    Create(DressedShape());
    EXPECT_TRUE(m_model->IsAnyPartPending());
    WaitForLoads();
    const bool expected[] = {false, false, true};
    for (bool loaded : expected)
    {
        EXPECT_TRUE(m_model->IsInvisible());
        m_model->Update(0.0f, 0.0f);
        EXPECT_TRUE(m_model->IsActorManagerApplied());
        EXPECT_EQ(m_model->IsLoaded(), loaded);
    }
    EXPECT_TRUE(m_model->ArePartsReady());
    EXPECT_FALSE(m_model->IsInvisible());
    for (int32_t bone = 0; bone < 4; ++bone)
        EXPECT_NE(m_model->GetBone(bone), nullptr) << bone;
    EXPECT_NE(m_model->GetFootBone(true), nullptr);
    EXPECT_NE(m_model->GetFootBone(false), nullptr);
    ExpectOnlyTableReports();
}

TEST_F(PartSkinnedModelTest, TheDressedBodyHangsEveryPartOnTheSkeleton)
{
    Create(DressedShape());
    LoadAll();
    ASSERT_TRUE(m_model->IsLoaded());
    struct Row
    {
        const char* mesh;
        const char* parent; // the skeleton node it hangs under
    };
    const Row rows[] = {{"Face", nullptr},   {"Hair", nullptr},   {"LEye", nullptr},
                        {"REar", nullptr},   {"Helmet", nullptr}, {"Upper", nullptr},
                        {"Gloves", nullptr}, {"Weapon", nullptr}, {"Guard", nullptr}};
    for (const Row& row : rows)
        EXPECT_NE(Find(row.mesh), nullptr) << row.mesh;
    // Main meshes and LOD copies in their entries; parts the shape does not wear stay empty.
    // (The shape table hands out no LOD ids, so the LOD entries stay empty.)
    const int32_t filled[] = {0, 2, 12, 14, 16, 18};
    for (int32_t entry : filled)
        EXPECT_NE(m_model->GetPartModel(entry), nullptr) << entry;
    const int32_t empty[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 20, 21, 22, 23, 24, 25, -1, 26};
    for (int32_t entry : empty)
        EXPECT_EQ(m_model->GetPartModel(entry), nullptr) << entry;
    // Weapon and guard hang under their bones, the hand copies shown and the body copies hidden.
    ASSERT_NE(m_model->GetWeaponRight(), nullptr);
    ASSERT_NE(m_model->GetWeaponRightOnBody(), nullptr);
    EXPECT_STREQ(m_model->GetWeaponRight()->GetParent()->GetName(), "Bip01 R Hand");
    EXPECT_STREQ(m_model->GetWeaponRightOnBody()->GetParent()->GetName(), "Bip01 Spine R");
    ASSERT_NE(m_model->GetWeaponGuard(), nullptr);
    EXPECT_STREQ(m_model->GetWeaponGuard()->GetParent()->GetName(), "Bip01 L Hand");
    EXPECT_STREQ(m_model->GetWeaponGuardOnBody()->GetParent()->GetName(), "Bip01 Spine");
    // The character holds its weapon on the body until told otherwise (message 113 on apply).
    EXPECT_TRUE(m_model->IsWeaponOnBody());
    EXPECT_TRUE(m_model->GetWeaponRight()->GetAppCulled());
    EXPECT_FALSE(m_model->GetWeaponRightOnBody()->GetAppCulled());
    Send(ENTM_WEAPON_PLACEMENT, 0, 1);
    EXPECT_FALSE(m_model->GetWeaponRight()->GetAppCulled());
    EXPECT_TRUE(m_model->GetWeaponGuardOnBody()->GetAppCulled());
    EXPECT_GE(Seen(ENTM_RESTAND), 1);
    // Markers tell body parts from weapons.
    EXPECT_TRUE(PartHasMarker(m_model->GetHead(), "prtSkn"));
    EXPECT_TRUE(PartHasMarker(m_model->GetUpper(), "prtSkn"));
    EXPECT_TRUE(PartHasMarker(m_model->GetWeaponRight(), "wpnGrd"));
    EXPECT_FALSE(PartHasMarker(m_model->GetWeaponRight(), "prtSkn"));
    // The head and its two morph targets feed the morpher.
    EXPECT_EQ(m_model->GetMorpher().GetNumSource(), 3);
    // Skinned garments are bound to the actor's own bones.
    std::vector<NiGeometry*> pieces;
    CollectGeometries(m_model->GetUpper(), pieces);
    ASSERT_FALSE(pieces.empty());
    for (NiGeometry* piece : pieces)
    {
        NiSkinInstance* skin = piece->GetSkinInstance();
        ASSERT_NE(skin, nullptr);
        for (unsigned int b = 0; b < skin->GetSkinData()->GetBoneCount(); ++b)
        {
            EXPECT_EQ(skin->GetBones()[b], Find(skin->GetBones()[b]->GetName()));
        }
    }
    ExpectOnlyTableReports();
}

TEST_F(PartSkinnedModelTest, GarmentPairsAndTheHelmetSettleHideTypes)
{
    Create(DressedShape());
    LoadAll();
    ASSERT_TRUE(m_model->IsLoaded());
    // The upper garment's hide type 0 hides the glove pieces named "12"/"13"; the shoes' hide
    // type hides those of the lower garment; the gloves and the lower garment hide nothing.
    EXPECT_EQ(m_model->GetHideType(CPartSkinnedModel::PART_UPPER), 0);
    EXPECT_EQ(m_model->GetHideType(CPartSkinnedModel::PART_HAND), -1);
    int total = 0;
    EXPECT_GT(PartCountCulled(m_model->GetHand(), &total), 0);
    EXPECT_LT(PartCountCulled(m_model->GetHand()), total);
    EXPECT_GT(PartCountCulled(m_model->GetUnder()), 0);
    EXPECT_EQ(PartCountCulled(m_model->GetUpper()), 0);
    EXPECT_EQ(PartCountCulled(m_model->GetFoot()), 0);
    // The helmet switch: off shows no helmet, on shows it again.
    EXPECT_FALSE(m_model->GetHelmet()->GetAppCulled());
    Send(ENTM_SET_HELMET_SWITCH, 0);
    EXPECT_TRUE(m_model->GetHelmet()->GetAppCulled());
    Send(ENTM_SET_HELMET_SWITCH, 1);
    EXPECT_FALSE(m_model->GetHelmet()->GetAppCulled());
    EXPECT_EQ(m_model->GetHideType(CPartSkinnedModel::PART_HELMET), 0);
}

TEST_F(PartSkinnedModelTest, ColourLettersSwapOnlyLettersAToZ)
{
    struct Row
    {
        int32_t skin;
        char letter; // the head's texture letter after message 207; 0: as loaded
    };
    const Row rows[] = {{0, 'a'}, {2, 'c'}, {25, 'z'}, {26, 0}, {-1, 0}, {1000000, 0}};
    Create(DressedShape());
    LoadAll();
    ASSERT_TRUE(m_model->IsLoaded());
    const std::string loaded = PartFirstTextureFile(m_model->GetHead());
    ASSERT_GE(loaded.size(), 5u);
    for (const Row& row : rows)
    {
        SPcShape shape = DressedShape();
        shape.skinColorType = 3; // a known letter first
        Send(ENTM_APPLY_COLOURS, reinterpret_cast<intptr_t>(&shape), 1);
        shape.skinColorType = row.skin;
        Send(ENTM_APPLY_COLOURS, reinterpret_cast<intptr_t>(&shape), 1);
        const std::string file = PartFirstTextureFile(m_model->GetHead());
        ASSERT_EQ(file.size(), loaded.size()) << row.skin;
        EXPECT_EQ(file[file.size() - 5], row.letter ? row.letter : 'd') << row.skin;
        EXPECT_EQ(file.substr(0, file.size() - 5), loaded.substr(0, loaded.size() - 5));
    }
    // A new part with colour index 0 keeps its textures as loaded; another index swaps at once.
    SPcShape coloured = DressedShape();
    coloured.skinColorType = 4;
    Create(coloured);
    LoadAll();
    const std::string file = PartFirstTextureFile(m_model->GetUpper());
    ASSERT_GE(file.size(), 5u);
    EXPECT_EQ(file[file.size() - 5], 'e');
    // The coloured texture is the texture palette's: characters of one colour share it.
    NiSourceTexture* texture = PartFirstTexture(m_model->GetUpper());
    EXPECT_EQ(texture, CTexturePalette::Get()->GetTexture(file.c_str(), nullptr));
    std::unique_ptr<CPartSkinnedModel> first = std::move(m_model);
    Create(coloured);
    LoadAll();
    EXPECT_EQ(PartFirstTexture(m_model->GetUpper()), texture) << "a second character of the colour";
}

TEST_F(PartSkinnedModelTest, PartsWornEmptyAndMissingFiles)
{
    Create(DressedShape());
    LoadAll();
    ASSERT_TRUE(m_model->IsLoaded());
    const int restands = Seen(ENTM_RESTAND);
    struct Row
    {
        int32_t part;
        int32_t helmet, weapon;
        bool helmetShown, weaponShown, restand;
    };
    const Row rows[] = {
        {CPartSkinnedModel::PART_HELMET, 7399, 5111, false, true, false}, // dummy helmet only detaches
        {CPartSkinnedModel::PART_HELMET, 7301, 5111, true, true, false},
        {CPartSkinnedModel::PART_WEAPON, 7301, 5199, true, false, true}, // dummy weapon tells the owner
        {CPartSkinnedModel::PART_WEAPON, 7301, 5112, true, true, true},
        {CPartSkinnedModel::PART_HELMET, 7398, 5112, false, true, false}, // a file that is not there
    };
    int expectedRestands = restands;
    for (const Row& row : rows)
    {
        SPcShape shape = DressedShape();
        shape.helmetEquip = row.helmet;
        shape.weaponEquip = row.weapon;
        Send(ENTM_SET_SHAPE_PART, reinterpret_cast<intptr_t>(&shape), row.part);
        LoadAll(5);
        EXPECT_EQ(Find("Helmet") != nullptr, row.helmetShown) << row.helmet;
        EXPECT_EQ(m_model->GetHelmet() != nullptr, row.helmetShown) << row.helmet;
        EXPECT_EQ(m_model->GetPartModel(2) != nullptr, row.helmetShown) << row.helmet;
        EXPECT_EQ(m_model->GetWeaponRight() != nullptr, row.weaponShown) << row.weapon;
        EXPECT_EQ(Find("Weapon") != nullptr, row.weaponShown) << row.weapon;
        expectedRestands += row.restand ? 1 : 0;
        EXPECT_EQ(Seen(ENTM_RESTAND), expectedRestands) << row.weapon;
        EXPECT_EQ(m_model->GetHideType(CPartSkinnedModel::PART_HELMET), row.helmet == 7301 ? 0 : -1);
    }
    TakeReports();
}

TEST_F(PartSkinnedModelTest, NullOrShortModelListsSkipTheMeshes)
{
    struct Row
    {
        const char* name;
        std::vector<const char*> files; // nullptr: a file that did not load
        bool helmet;
    };
    const Row rows[] = {
        {"one null model", {nullptr}, false},
        {"two null models", {nullptr, nullptr}, false},
        {"the helmet", {"pc/pm/7301.nif"}, true},
        {"a model without the mesh first", {"pc/pm/7302.nif", "pc/pm/7301.nif"}, false},
        {"the helmet, then more", {"pc/pm/7301.nif", nullptr, "pc/lod0.nif"}, true},
    };
    for (const Row& row : rows)
    {
        Create(DressedShape());
        LoadAll();
        ASSERT_TRUE(m_model->IsLoaded());
        std::vector<NiAVObjectPtr> models;
        for (const char* file : row.files)
            models.push_back(file ? CSceneObject::LoadModelFromCache(file, "", false) : nullptr);
        m_model->OnPartModelsLoaded(models, CPartSkinnedModel::PART_HELMET);
        m_model->ApplySkinPart(CPartSkinnedModel::PART_HELMET);
        EXPECT_EQ(m_model->GetPartModel(2) != nullptr, row.helmet) << row.name;
        EXPECT_EQ(m_model->GetHelmet() != nullptr, row.helmet) << row.name;
        EXPECT_EQ(Find("Helmet") != nullptr, row.helmet) << row.name;
        EXPECT_EQ(m_model->GetPartModel(3), nullptr) << row.name;
        m_model.reset();
    }
    TakeReports();
}

TEST_F(PartSkinnedModelTest, LookRequestsWaitForTheActorAndRunOnePerUpdate)
{
    Create(DressedShape());
    SPcShape look = DressedShape();
    look.weaponEquip = 5112;
    look.hairType = 1;
    // Before the actor: held, not lost.
    Send(ENTM_SET_SHAPE, reinterpret_cast<intptr_t>(&look));
    EXPECT_EQ(m_model->GetPendingRequestCount(), static_cast<size_t>(CPartSkinnedModel::PART_SIZE));
    Send(ENTM_SET_ANIMATION, 1);
    EXPECT_EQ(m_model->GetQueuedMessageCount(), 1u);
    WaitForLoads();
    m_model->Update(0.0f, 0.0f);
    EXPECT_EQ(m_model->GetQueuedMessageCount(), 0u);
    // The head's request waits while the head's first load is pending; the whole queue with it.
    EXPECT_EQ(m_model->GetPendingRequestCount(), static_cast<size_t>(CPartSkinnedModel::PART_SIZE));
    LoadAll(3);
    size_t before = m_model->GetPendingRequestCount();
    ASSERT_LT(before, static_cast<size_t>(CPartSkinnedModel::PART_SIZE));
    while (before > 0)
    {
        LoadAll(1);
        const size_t after = m_model->GetPendingRequestCount();
        EXPECT_LE(before - after, 1u);
        if (after == before && !m_model->IsAnyPartPending())
            break;
        before = after;
    }
    LoadAll(6);
    EXPECT_TRUE(m_model->IsLoaded());
    EXPECT_EQ(m_model->GetShape().weaponEquip, 5112);
    EXPECT_EQ(m_model->GetShape().hairType, 1);
    EXPECT_STREQ(m_model->GetWeaponRight()->GetParent()->GetName(), "Bip01 R Hand");
}

TEST_F(PartSkinnedModelTest, CancellingBeforeTheLoadsArriveReachesNothing)
{
    Create(DressedShape());
    m_model->CancelPendingLoadsAndWait();
    WaitForLoads();
    m_model->Update(0.0f, 0.0f);
    EXPECT_FALSE(m_model->IsActorManagerApplied());
    EXPECT_TRUE(m_model->CancelPendingLoads());
    m_model.reset();
    TakeReports();
}

// Owners going at every stage of their loads while the loader threads read: before the
// hand-over, just after it (requested, or being read), and while the world's load semaphore is
// busy (the cancel is refused until it is free, then done); one body beside them loads and is
// dressed. A few rounds, so the stages meet the loaders at different points of their reads.
TEST_F(PartSkinnedModelTest, OwnersLeavingAtEveryStageOfTheirLoads)
{
    CGameWorld* world = CGameWorld::Get();
    auto make = [this] {
        auto model = std::make_unique<CPartSkinnedModel>();
        model->SetGameObject(&m_game);
        NiTransform start;
        start.MakeIdentity();
        model->Init(start, DressedShape(), 0, 0, false);
        return model;
    };
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE(round);
        Create(DressedShape());
        auto pending = make();
        auto handedOver = make();
        auto busy = make();
        pending.reset();
        world->ProcessLoadQueues();
        handedOver.reset();
        // The semaphore is free between two reports of the loaders.
        bool held = false;
        for (int i = 0; i < 5000 && !held; ++i)
            held = WaitForSingleObject(world->GetThreadLoadSemaphore(), 0) == WAIT_OBJECT_0;
        ASSERT_TRUE(held);
        // Every request of this owner was handed over: while the semaphore is held, a request
        // not yet reported cannot be cancelled, so the owner must ask again later.
        bool cancelled = busy->CancelPendingLoads();
        ReleaseSemaphore(world->GetThreadLoadSemaphore(), 1, nullptr);
        for (int i = 0; i < 5000 && !cancelled; ++i)
        {
            world->ProcessLoadQueues();
            cancelled = busy->CancelPendingLoads();
        }
        EXPECT_TRUE(cancelled);
        busy.reset();
        LoadAll(6);
        EXPECT_TRUE(m_model->IsLoaded());
        EXPECT_TRUE(m_model->ArePartsReady());
        EXPECT_TRUE(RunSceneLoadFrames(world));
        m_model.reset();
    }
    TakeReports();
}

// Skin parts 13 and 14 cross the shape's model types: the belt's id is looked up in the belt
// list (model type 14), the shoulder pads' in the shoulder list (model type 13); an id given in
// the other's slot is in neither list it is looked up in, so nothing is worn.
TEST_F(PartSkinnedModelTest, BeltAndShoulderPadsReadTheirOwnLists)
{
    struct Row
    {
        int32_t belt, shoulder;
        bool worn;
    };
    const Row rows[] = {{7390, 7391, true}, {7391, 7390, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.belt);
        SPcShape shape = DressedShape();
        shape.beltEquip = row.belt;
        shape.shoulderEquip = row.shoulder;
        Create(shape);
        LoadAll();
        ASSERT_TRUE(m_model->IsLoaded());
        for (const char* mesh : {"Belt", "LShoulder", "RShoulder"})
        {
            NiAVObject* found = Find(mesh);
            EXPECT_EQ(found != nullptr, row.worn) << mesh;
            if (found)
            {
                EXPECT_STREQ(found->GetParent()->GetName(), "Bip01 Spine") << mesh;
            }
        }
        m_model.reset();
    }
    TakeReports();
}

TEST_F(PartSkinnedModelTest, TwistTargets)
{
    Create(DressedShape());
    struct Row
    {
        bool left, right, back, forward, mix;
        float yaw;
        float body, headTwist, spine;
    };
    const float q = kPartPi / 4, h = kPartPi / 2;
    const Row rows[] = {
        {false, false, false, false, false, 0.0f, 0.0f, 0.0f, 0.0f},
        {true, true, false, true, false, 0.6f, 0.0f, 0.2f, 0.2f}, // both held: only the yaw twists
        {false, true, false, false, false, 0.0f, h, -0.34906587f, -0.34906587f},
        {true, false, false, true, false, 0.0f, -q, 0.17453294f, 0.17453294f},
        {false, true, true, false, false, 0.0f, -q, 0.17453294f, 0.17453294f},
        {false, true, false, false, true, 0.0f, h, 0.0f, 1.5f * -0.5235988f},
        {false, true, false, false, false, 0.3f, h, -0.5235988f + 0.1f, -0.5235988f + 0.1f},
    };
    for (const Row& row : rows)
    {
        float targets[4];
        m_model->UpdateTwistAngles(row.left, row.right, row.back, row.forward, row.mix, true, row.yaw, targets);
        EXPECT_NEAR(targets[0], row.body, 1e-5f);
        EXPECT_NEAR(targets[1], row.headTwist, 1e-5f);
        EXPECT_NEAR(targets[3], row.spine, 1e-5f);
        EXPECT_EQ(targets[2], 0.0f); // walk mode turns no head
    }
}

// Where the skin puts a vertex: the weighted sum of its bones' world transforms after their
// skin-to-bone offsets (the skin's own root transform left out: it does not change with time).
NiPoint3 PartSkinnedVertex(NiGeometry* geometry, unsigned short vertex)
{
    NiSkinInstance* skin = geometry->GetSkinInstance();
    NiSkinData* data = skin->GetSkinData();
    const NiPoint3 local = geometry->GetModelData()->GetVertices()[vertex];
    NiPoint3 sum(0.0f, 0.0f, 0.0f);
    for (unsigned int b = 0; b < data->GetBoneCount(); ++b)
    {
        const NiSkinData::BoneRecord& bone = data->GetBoneData()[b];
        for (unsigned short i = 0; i < bone.m_usVerts; ++i)
            if (bone.m_pkBoneVertData[i].m_usVert == vertex)
                sum += (skin->GetBones()[b]->GetWorldTransform() * bone.m_kSkinToBone * local) *
                       bone.m_pkBoneVertData[i].m_fWeight;
    }
    return sum;
}

// The body as the game drives it, on the 1/60 s clock: the target animation goes from standing
// to running (a blend) and back, and on every frame of the run the actor moves the legs, so the
// skinned garment's vertices move from frame to frame while the model root stays over the feet.
TEST_F(PartSkinnedModelTest, RunningMovesTheBonesAndSkinnedVerticesEveryFrame)
{
    constexpr int32_t stand = 1020001, run = 1070001;
    Create(DressedShape());
    LoadAll();
    ASSERT_TRUE(m_model->IsLoaded());
    std::vector<NiGeometry*> pieces;
    CollectGeometries(m_model->GetUnder(), pieces);
    ASSERT_FALSE(pieces.empty());
    NiGeometry* trousers = pieces.front();
    ASSERT_NE(trousers->GetSkinInstance(), nullptr);
    NiAVObject* foot = m_model->GetFootBone(true);
    NiAVObject* root = Find("Bip01");
    ASSERT_TRUE(foot && root);
    const NiPoint3 rootPlace = root->GetTranslate();
    float t = 0.0f;
    for (int32_t target : {stand, run, stand})
    {
        SCOPED_TRACE(target);
        Send(ENTM_SET_ANIMATION, target);
        EXPECT_EQ(Send(ENTM_GET_TARGET_ANIMATION), target);
        int moved = 0, skinMoved = 0;
        for (int frame = 0; frame < 60; ++frame)
        {
            const NiPoint3 footBefore = foot->GetWorldTranslate();
            const NiPoint3 vertexBefore = PartSkinnedVertex(trousers, 0);
            t += 1.0f / 60.0f;
            m_model->Update(1.0f / 60.0f, t);
            moved += (foot->GetWorldTranslate() - footBefore).Length() > 1e-4f ? 1 : 0;
            skinMoved += (PartSkinnedVertex(trousers, 0) - vertexBefore).Length() > 1e-4f ? 1 : 0;
            EXPECT_NEAR((root->GetTranslate() - rootPlace).Length(), 0.0f, 1e-4f);
        }
        EXPECT_GT(moved, 50) << "the foot moves in nearly every frame";
        EXPECT_GT(skinMoved, 50) << "and the skin with it";
    }
    ExpectOnlyTableReports();
}

// Grows box (min, max) by where the renderer draws the skinned pieces below object: each bone's
// world transform after its skin-to-bone offset, carried from the skin's root parent back into
// the geometry's own world frame, as the bone matrices are made for drawing. Rigid pieces (the
// weapons) are left out; hidden ones (the LOD copies) too.
void PartDrawnSkinBox(NiAVObject* object, NiPoint3& min, NiPoint3& max)
{
    if (!object || object->GetAppCulled())
        return;
    if (NiNode* node = NiDynamicCast(NiNode, object))
    {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
            PartDrawnSkinBox(node->GetAt(i), min, max);
        return;
    }
    NiGeometry* geometry = NiDynamicCast(NiGeometry, object);
    NiSkinInstance* skin = geometry ? geometry->GetSkinInstance() : nullptr;
    if (!skin || !skin->GetSkinData() || !skin->GetRootParent() || !geometry->GetModelData())
        return;
    NiTransform rootInverse;
    skin->GetRootParent()->GetWorldTransform().Invert(rootInverse);
    const NiTransform toWorld =
        geometry->GetWorldTransform() * (skin->GetSkinData()->GetRootParentToSkin() * rootInverse);
    const NiPoint3* vertices = geometry->GetModelData()->GetVertices();
    for (unsigned int b = 0; b < skin->GetSkinData()->GetBoneCount(); ++b)
    {
        const NiSkinData::BoneRecord& bone = skin->GetSkinData()->GetBoneData()[b];
        const NiTransform m = toWorld * (skin->GetBones()[b]->GetWorldTransform() * bone.m_kSkinToBone);
        for (unsigned short i = 0; i < bone.m_usVerts; ++i)
        {
            const NiPoint3 p = m * vertices[bone.m_pkBoneVertData[i].m_usVert];
            min = NiPoint3(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
            max = NiPoint3(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
        }
    }
}

// The dressed body placed away from the origin and turned, standing, walking and running on
// the 1/60 s clock: in every frame the drawn body stands over the object's position (its box's
// centre within a unit in x and y) with its feet on it, as the shadow and the camera, which
// sit at the position, expect. The body is about five units wide and fifteen tall.
TEST_F(PartSkinnedModelTest, TheDrawnBodyStandsOverTheObjectsPositionInEveryAnimation)
{
    constexpr int32_t stand = 1020001, walk = 1060001, run = 1070001;
    Create(DressedShape());
    LoadAll();
    ASSERT_TRUE(m_model->IsLoaded());
    const NiPoint3 place(40.0f, -25.0f, 3.0f);
    m_model->SetPosition(place);
    m_model->SetCurrentAndTargetHeading(1.0f);
    float t = 0.0f;
    for (int32_t target : {stand, walk, run, stand})
    {
        SCOPED_TRACE(target);
        Send(ENTM_SET_ANIMATION, target);
        float worst = 0.0f;
        for (int frame = 0; frame < 90; ++frame)
        {
            t += 1.0f / 60.0f;
            m_model->Update(1.0f / 60.0f, t);
            NiPoint3 min(FLT_MAX, FLT_MAX, FLT_MAX), max(-FLT_MAX, -FLT_MAX, -FLT_MAX);
            PartDrawnSkinBox(m_model->GetModelRoot(), min, max);
            ASSERT_LT(min.x, max.x) << "nothing skinned is drawn";
            const NiPoint3 centre = (min + max) * 0.5f;
            worst = std::max({worst, std::fabs(centre.x - place.x), std::fabs(centre.y - place.y)});
            EXPECT_NEAR(min.z, place.z, 1.0f) << "frame " << frame;
            EXPECT_GT(max.z - min.z, 10.0f) << "frame " << frame;
        }
        EXPECT_LT(worst, 1.0f) << "the drawn body's centre strays from the position";
    }
    ExpectOnlyTableReports();
}

TEST_F(PartSkinnedModelTest, BodyTwistTurnsTheRootBoneTowardTheStrafe)
{
    Create(DressedShape());
    LoadAll();
    ASSERT_TRUE(m_model->IsLoaded());
    EXPECT_EQ(m_model->UpdateBodyTwist(0.1f, 0.1f, false, true, false, false, false, false, false, 0.0f), 0);
    EXPECT_EQ(m_model->GetBodyTwist(), 0.0f); // not moving: no strafe
    for (int i = 0; i < 100; ++i)
        m_model->UpdateBodyTwist(0.05f, 0.1f, false, true, false, false, true, false, false, 0.0f);
    EXPECT_NEAR(m_model->GetBodyTwist(), kPartPi / 2, 1e-4f);
    for (int i = 0; i < 400; ++i)
        m_model->UpdateBodyTwist(0.05f, 0.1f, false, false, false, false, true, false, false, 0.0f);
    EXPECT_NEAR(std::fmod(m_model->GetBodyTwist(), 2 * kPartPi), 0.0f, 1e-4f);
}
} // namespace

namespace
{
NiTriShape* PartHideShape(const char* material)
{
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
    for (unsigned short i = 0; i < 3; ++i)
        points[i] = NiPoint3(static_cast<float>(i), 0.0f, 0.0f);
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3));
    indices[0] = 0;
    indices[1] = 1;
    indices[2] = 2;
    NiTriShape* shape = new NiTriShape(3, points, nullptr, nullptr, nullptr, 0, 0, 1, indices);
    if (material)
    {
        NiMaterialProperty* property = new NiMaterialProperty;
        property->SetName(material);
        shape->AttachProperty(property);
    }
    return shape;
}

TEST_F(PartSkinnedModelTest, HideTypesLookOneLevelBelowTheMesh)
{
    // Pieces named "12", "13", "5", "12x", unnamed, and a "12" one level further down.
    NiNodePtr mesh = new NiNode;
    const char* const materials[] = {"12", "13", "5", "12x", nullptr};
    for (const char* material : materials)
        mesh->AttachChild(PartHideShape(material));
    NiNode* deeper = new NiNode;
    deeper->AttachChild(PartHideShape("12"));
    mesh->AttachChild(deeper);
    NiTriShapePtr single = PartHideShape("13");
    struct Row
    {
        int32_t hideType;
        bool culled[5];
        bool singleCulled;
    };
    const Row rows[] = {
        {0, {true, true, false, false, false}, true},
        {-1, {false, false, false, false, false}, false}, // un-hides what an earlier type hid
        {0, {true, true, false, false, false}, true},
        {7, {false, false, false, false, false}, false}, // outside the table: reported, nothing hidden
    };
    Create(DressedShape());
    for (const Row& row : rows)
    {
        m_model->ApplyHideType(mesh, row.hideType);
        m_model->ApplyHideType(single, row.hideType);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(mesh->GetAt(i)->GetAppCulled(), row.culled[i]) << row.hideType << " " << i;
        EXPECT_FALSE(deeper->GetAt(0)->GetAppCulled());
        EXPECT_EQ(single->GetAppCulled(), row.singleCulled) << row.hideType;
    }
    m_model->ApplyHideType(nullptr, 0);
    TakeReports();
}

TEST_F(PartSkinnedModelTest, MessagesBeforeTheActorAreKeptWithTheirValues)
{
    Create(DressedShape());
    float ease = 0.25f, scale = 2.0f;
    std::string key = "end";
    Send(ENTM_DEACTIVATE_MIX_ANIMATION, 3, reinterpret_cast<intptr_t>(&ease));
    Send(ENTM_REGISTER_TEXT_KEY, 3, reinterpret_cast<intptr_t>(key.c_str()));
    Send(ENTM_SET_SCALE, reinterpret_cast<intptr_t>(&scale));
    Send(ENTM_SET_SHAPE_PART, reinterpret_cast<intptr_t>(&key), 99); // no such part: dropped
    EXPECT_EQ(m_model->GetQueuedMessageCount(), 3u);
    EXPECT_EQ(m_model->GetPendingRequestCount(), 0u);
    ease = scale = -7.0f;
    key = "changed";
    // Answers that need the actor say nothing yet.
    float duration = 9.0f;
    EXPECT_EQ(Send(ENTM_GET_ANIMATION_DURATION, 1, reinterpret_cast<intptr_t>(&duration)), 0);
    EXPECT_EQ(duration, 0.0f);
    EXPECT_EQ(Send(ENTM_GET_APPEARANCE), reinterpret_cast<intptr_t>(&m_model->GetShape()));
    EXPECT_EQ(Send(ENTM_GET_CURRENT_ANIMATION), -1);
    LoadAll();
    EXPECT_EQ(m_model->GetQueuedMessageCount(), 0u);
    ASSERT_NE(m_model->GetModelRoot(), nullptr);
    EXPECT_FLOAT_EQ(m_model->GetModelRoot()->GetScale(), 2.0f); // the value as sent
    TakeReports();
}

TEST_F(PartSkinnedModelTest, FacesSetTheMorphHelpers)
{
    Create(DressedShape());
    LoadAll();
    ASSERT_EQ(m_model->GetMorpher().GetNumSource(), 3); // helpers 0 and 1
    struct Row
    {
        int32_t message, value;
        bool active[2];
        float cycle[2];
    };
    const Row rows[] = {
        {ENTM_SUPPRESS_IDLE, 1, {true, true}, {2.0f, 1.0f}}, // blinking
        {ENTM_SUPPRESS_IDLE, 0, {true, false}, {5.0f, 5.0f}},
        {ENTM_SET_FACIAL_MORPH, 0, {true, false}, {5.0f, 5.0f}},
        {ENTM_SET_FACIAL_MORPH, 1, {false, false}, {5.0f, 5.0f}}, // 1 is no expression
        {ENTM_SET_FACIAL_MORPH, 12, {false, false}, {5.0f, 5.0f}},
        {ENTM_SET_FACIAL_MORPH, -1, {true, false}, {5.0f, 5.0f}},
    };
    for (const Row& row : rows)
    {
        Send(row.message, row.value);
        EXPECT_TRUE(m_model->GetMorpher().IsEnabled());
        for (int i = 0; i < 2; ++i)
        {
            const CMorphHelper* helper = m_model->GetMorpher().GetHelper(i);
            ASSERT_NE(helper, nullptr);
            EXPECT_EQ(helper->m_bActive, row.active[i]) << row.message << " " << row.value << " " << i;
            EXPECT_FLOAT_EQ(helper->m_cycleSecond, row.cycle[i]) << row.message << " " << row.value << " " << i;
        }
    }
    Send(ENTM_RESET_FACE_MORPH);
    EXPECT_FALSE(m_model->GetMorpher().IsEnabled());
}
} // namespace

namespace
{
// The guard slot's weapon test reads the game state's item table, which the ThreadSanitizer
// suite of these models (over the scene's sources only) does not link.
#if !defined(__SANITIZE_THREAD__)
// The game state over an item table that holds the sample weapons and the shield under their
// model ids, for the guard slot's weapon test.
struct SGuardItemTable
{
    explicit SGuardItemTable(TempDir& dir)
    {
        dir.Write("xmls/itemInfo.xml", "<R>"
                                       "<Item id='5111' type='1' modelId='5111' weaponType='1'/>"
                                       "<Item id='5112' type='1' modelId='5112' weaponType='4'/>"
                                       "<Item id='6201' type='2' modelId='6201' weaponType='0'/>"
                                       "</R>");
        CGameInfo::Create();
    }
    ~SGuardItemTable() { CGameInfo::Destroy(); }
};

TEST_F(PartSkinnedModelTest, TheGuardSlotHoldsASecondWeaponOnlyWhenTheItemIsAWeapon)
{
    SGuardItemTable items(*ms_dir);
    const struct
    {
        int32_t guard;
        const char* mesh; // what the left hand holds
        const char* bodyBone;
    } cases[] = {
        {5112, "Weapon", "Bip01 Spine L"}, // a second weapon, held like one
        {6201, "Guard", "Bip01 Spine"},    // the shield
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.guard);
        SPcShape shape = DressedShape();
        shape.weaponGuardEquip = c.guard;
        Create(shape);
        TakeReports();
        LoadAll();
        ASSERT_TRUE(m_model->IsLoaded());
        ASSERT_NE(m_model->GetWeaponGuard(), nullptr);
        EXPECT_STREQ(m_model->GetWeaponGuard()->GetName(), c.mesh);
        EXPECT_STREQ(m_model->GetWeaponGuard()->GetParent()->GetName(), "Bip01 L Hand");
        EXPECT_STREQ(m_model->GetWeaponGuardOnBody()->GetParent()->GetName(), c.bodyBone);
        // The shield is not looked for in the weapon lists.
        for (const std::string& report : TakeReports())
            EXPECT_EQ(report.find(" weapon"), std::string::npos) << report;
        if (c.guard != 5112)
            continue;
        EXPECT_EQ(Find("Guard"), nullptr);
        // Taking it off detaches both copies from their bones.
        shape.weaponGuardEquip = -1;
        Send(ENTM_SET_SHAPE_PART, reinterpret_cast<intptr_t>(&shape), CPartSkinnedModel::PART_WEAPON_GUARD);
        LoadAll(2);
        EXPECT_EQ(m_model->GetWeaponGuard(), nullptr);
        NiAVObject* hand = Find("Bip01 L Hand");
        ASSERT_NE(hand, nullptr);
        EXPECT_EQ(hand->GetObjectByName(NiFixedString("Weapon")), nullptr);
        TakeReports();
    }
    m_model.reset();
}
#endif

// Only the pieces of a weapon named "nf_" draw without fog; a weapon without them keeps the fog.
TEST_F(PartSkinnedModelTest, WeaponPiecesNamedNoFogDrawWithoutFog)
{
    // The fog property an object draws with: its own or the nearest one above it.
    auto fogOff = [](NiAVObject* object) {
        for (; object; object = object->GetParent())
            if (auto* fog = NiDynamicCast(NiFogProperty, object->GetProperty(NiProperty::FOG)))
                return !fog->GetFog();
        return false;
    };
    SPcShape shape = DressedShape();
    Create(shape);
    LoadAll();
    m_model->SetFog(true, NiColor(0.5f, 0.5f, 0.5f), 100.0f, 0.0f); // the area's fog on
    ASSERT_NE(m_model->GetWeaponRight(), nullptr);
    EXPECT_FALSE(fogOff(m_model->GetWeaponRight())) << "no piece named nf_";
    EXPECT_FALSE(fogOff(m_model->GetWeaponRightOnBody()));

    shape.weaponEquip = 5113;
    Create(shape);
    LoadAll();
    m_model->SetFog(true, NiColor(0.5f, 0.5f, 0.5f), 100.0f, 0.0f);
    for (NiAVObject* copy : {m_model->GetWeaponRight(), m_model->GetWeaponRightOnBody()})
    {
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(fogOff(copy));
        EXPECT_FALSE(fogOff(copy->GetObjectByName(NiFixedString("Hilt"))));
        EXPECT_TRUE(fogOff(copy->GetObjectByName(NiFixedString("Blade nf_glow"))));
    }
    TakeReports();
}

// A lamp's point light reaches the character where it stands; walking away, the lighting is
// chosen again and the lamp no longer lights it, while the spot light an effect shares with the
// character stays. Standing still, nothing is chosen again.
TEST_F(PartSkinnedModelTest, APointLightIsLetGoOnceTheCharacterWalksOutOfItsReach)
{
    Create(DressedShape());
    LoadAll();
    ASSERT_TRUE(m_model->IsActorManagerApplied());
    ExpectLampLetGoOnceMovedAway(*m_model, [this](float t) { m_model->Update(0.1f, t); });
    TakeReports();
}

TEST_F(PartSkinnedModelTest, DrawnOnlyOnceEveryPartIsApplied)
{
    CRenderer renderer;
    Create(DressedShape());
    WaitForLoads();
    m_model->Update(0.0f, 0.0f);
    ASSERT_TRUE(m_model->IsActorManagerApplied());
    m_model->Render(&renderer);
    EXPECT_EQ(renderer.GetSceneLists().sceneDraws, 0u); // parts still counting down
    LoadAll(3);
    ASSERT_TRUE(m_model->ArePartsReady());
    m_model->Render(&renderer);
    EXPECT_EQ(renderer.GetSceneLists().sceneDraws, 1u);
    EXPECT_EQ(renderer.GetSceneLists().lastScene, m_model->GetDynamicModelRootNode());
    m_model->SetTransparent(true);
    m_model->Render(&renderer);
    ASSERT_EQ(renderer.GetSceneLists().forceAlpha.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.GetSceneLists().forceAlpha[0].alpha, 0.3f);
    TakeReports();
}
} // namespace

namespace
{
TEST_F(PartSkinnedModelTest, APartReloadsOnlyForANewIdOrWhenForced)
{
    Create(DressedShape());
    LoadAll();
    ASSERT_TRUE(m_model->IsLoaded());
    struct Row
    {
        int32_t helmet;
        bool force;
        bool loads;
    };
    const Row rows[] = {{7301, false, false}, {7301, true, true}, {7399, false, false}, {7301, false, true}};
    for (const Row& row : rows)
    {
        SPcShape shape = DressedShape();
        shape.helmetEquip = row.helmet;
        m_model->SetHelmet(shape, row.force);
        EXPECT_EQ(m_model->IsPartPending(CPartSkinnedModel::PART_HELMET), row.loads) << row.helmet;
        EXPECT_EQ(m_model->GetShape().helmetEquip, row.helmet);
        LoadAll(4);
    }
    // A set operation called while its part is pending goes to the front of the deferred queue.
    SPcShape shape = DressedShape();
    shape.helmetEquip = 7398; // a load (of a file that is not there)
    m_model->SetHelmet(shape, false);
    ASSERT_TRUE(m_model->IsPartPending(CPartSkinnedModel::PART_HELMET));
    Send(ENTM_SET_SHAPE_PART, reinterpret_cast<intptr_t>(&shape), CPartSkinnedModel::PART_HAIR);
    shape.helmetEquip = 7301;
    m_model->SetHelmet(shape, false);
    EXPECT_EQ(m_model->GetPendingRequestCount(), 2u);
    EXPECT_EQ(m_model->GetShape().helmetEquip, 7398); // the later helmet waits its turn
    LoadAll(6);
    EXPECT_EQ(m_model->GetPendingRequestCount(), 0u);
    EXPECT_EQ(m_model->GetShape().helmetEquip, 7301);
    EXPECT_NE(m_model->GetHelmet(), nullptr);
    TakeReports();
}
} // namespace

// A tribe-gender from the server that is none of the bodies builds the default look: one line
// on the debug output, no assertion, the body dressed all the same.
TEST_F(PartSkinnedModelTest, ALookOfNoTribeGenderBuildsTheDefaultBody)
{
    SPcShape fallback;
    fallback.SetDefault();
    struct Case
    {
        int32_t tribe, gender;
    };
    for (const Case& c : {Case{7, 0}, Case{-1, 1}, Case{2, 9}})
    {
        SCOPED_TRACE(testing::Message() << c.tribe << " " << c.gender);
        SPcShape shape = DressedShape();
        shape.tribe = c.tribe;
        shape.gender = c.gender;
        Create(shape);
        LoadAll();
        const auto* applied = reinterpret_cast<const SPcShape*>(Send(ENTM_GET_APPEARANCE));
        ASSERT_NE(applied, nullptr);
        EXPECT_EQ(applied->GetTribeGenderType(), fallback.GetTribeGenderType());
        EXPECT_TRUE(m_model->IsActorManagerApplied());
        // The same look sent as a change and as one part.
        Send(ENTM_SET_SHAPE, reinterpret_cast<intptr_t>(&shape));
        Send(ENTM_SET_SHAPE_PART, reinterpret_cast<intptr_t>(&shape), 0);
        LoadAll();
        ExpectOnlyTableReports();
        m_model.reset();
    }
}
