// Background model instances of a division: the light codes and lights of each geometry, the
// records they carry by culling type, controllers, pick models and static lighting; the
// description's model blocks (inline and from model-instance files, quadrant selection, the
// grass setting, refused names, the percent schedule); shaders set 64 instances a call.
#include "client/streaming/ModelInstanceDivision.h"

#include "client/render/ModelResMgr.h"
#include "client/render/RenderOptions.h"
#include "client/render/TwoQuad.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/Trigger.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/SectionMapFiles.h"
#include "engine/animation/NiTransformController.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiBinaryExtraData.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/portal/NiPortal.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/ByteOrder.h"
#include "platform/os/Log.h"
#include "support/TempDir.h"
#include "support/EngineArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Builds model instances from records and checks the lights, extra data and scene placement they
// end up with. There are two ways in: Build makes one instance directly in the fixture's own
// division, and LoadDivision writes nothing itself but has a division read an XML description on
// its load thread and waits for it. Both get their models through the model cache, whose file
// reading is replaced by InstanceFakeLoad, so a model's name decides its content. Reads, assertion
// reports and log lines may come from load threads and are collected under locks. Instances must
// be inspected before their shaders are applied, because that step empties their slots.
typedef CModelInstanceDivision CMID;

// A textured (flat) triangle whose bound is the sphere of radius 10 around the origin.
NiTriShape* InstanceTriangle()
{
    // The three points lie on the x axis from -10 to 10, so the bound is centred on the origin.
    // The distances in the light tests are worked out from its radius of 10.
    auto* shape = new NiTriShape(3, EngineArray<NiPoint3>({{-10, 0, 0}, {10, 0, 0}, {0, 0, 0}}), nullptr, nullptr,
                                 nullptr, 0, 0, 1, EngineArray<unsigned short>({0, 1, 2}));
    shape->AttachProperty(new NiTexturingProperty("base.dds"));
    return shape;
}

// Divisions read on their own threads, so several fake loads can run at once; the lock guards
// g_instanceLoads against them and the test thread.
std::mutex g_instanceLoadLock;
// Paths in the order the loader was asked for them. SetUp empties the list, so its size is the
// number of reads in the current test.
std::vector<std::string> g_instanceLoads;
// Set by the test thread and possibly read by a load thread, hence atomic; TearDown clears it for
// the next test.
std::atomic<bool> g_instanceNoErrorModel{false};

// Models made from the words of their names: "pair" two triangles under the root, "vc" a
// vertex-colour property, "indr" the indoor tag, "anim" a transform controller, "portal" a
// portal; names with "missing" do not load (the cache then reads "error.nif", which is missing
// too while g_instanceNoErrorModel is set).
bool InstanceFakeLoad(NiStream& stream, const char* path)
{
    const std::string name = path;
    {
        std::lock_guard<std::mutex> guard(g_instanceLoadLock);
        // The path is noted before the failure check, so a read that fails is counted too.
        g_instanceLoads.push_back(name);
    }
    // The words are searched in the whole path, directories included: "models\missing2.nif" fails
    // just like "models\missing.nif".
    if (name.find("missing") != std::string::npos ||
        (g_instanceNoErrorModel && name.find("error.nif") != std::string::npos))
        return false;
    NiNode* root = new NiNode;
    root->SetName(name.c_str());
    // The number of children matters as well as the vertex colours: a root with two triangles is
    // lit like "vc", a lone plain triangle is not.
    const int shapes = name.find("pair") != std::string::npos ? 2 : 1;
    for (int i = 0; i < shapes; ++i)
    {
        NiTriShape* shape = InstanceTriangle();
        if (name.find("vc") != std::string::npos)
            shape->AttachProperty(new NiVertexColorProperty);
        if (name.find("indr") != std::string::npos)
            shape->AddExtraData("tag", new NiStringExtraData("indr"));
        root->AttachChild(shape);
    }
    if (name.find("anim") != std::string::npos)
    {
        NiTransformController* controller = new NiTransformController;
        controller->SetTarget(root);
    }
    if (name.find("portal") != std::string::npos)
        root->AttachChild(new NiPortal);
    // The model is handed back through the stream; the return value only tells whether there is
    // one.
    stream.InsertObject(root);
    return true;
}

// Gives a copy made under the lock, so the caller can sort or count it while loads go on.
std::vector<std::string> InstanceLoads()
{
    std::lock_guard<std::mutex> guard(g_instanceLoadLock);
    return g_instanceLoads;
}

// A record with an identity rotation and the fog, silhouette and alpha bits all on. When a built
// instance lacks one of these, the building step dropped it, not the record.
SModelInstanceInfo InstanceRecord(const char* resName, int cullingType = CULLING_TYPE_MIDDLE, int water = 0)
{
    SModelInstanceInfo r;
    r.resName = resName;
    // The fourth component is the real part of the quaternion, as in the rot="0 0 0 1" of the XML
    // descriptions.
    r.rot[3] = 1.0f;
    r.scale = 1.0f;
    // Twice the radius of the triangle's own bound, so a test can tell the instance's bound from
    // the geometry's.
    r.niBoundRadius = 20.0f;
    r.cullingType = static_cast<uint8_t>(cullingType);
    r.water = static_cast<uint8_t>(water);
    r.SetBit(SModelInstanceInfo::BIT_APPLY_FOG, true);
    r.SetBit(SModelInstanceInfo::BIT_APPLY_SILHOUETTE, true);
    r.SetBit2(SModelInstanceInfo::BIT2_ALPHA_APPEARANCE, true);
    return r;
}

// Walks the tree depth first in child order, so index 0 is the first triangle of a fake model.
// Portals and lights below the root are neither geometry nor nodes with geometry and add nothing.
std::vector<NiGeometry*> InstanceGeometriesOf(NiAVObject* object)
{
    std::vector<NiGeometry*> out;
    if (NiGeometry* g = NiDynamicCast(NiGeometry, object))
        out.push_back(g);
    if (NiNode* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
            for (NiGeometry* g : InstanceGeometriesOf(node->GetAt(i)))
                out.push_back(g);
    return out;
}

// The "ls" record of a geometry: {division id, code}; {0, 99} without one.
std::pair<uint32_t, int32_t> InstanceLightState(NiGeometry* geometry)
{
    // Little-endian layout: bytes 0 to 3 the division id, 4 and 5 the signed code, 6 and 7 zero. A
    // record of the wrong size counts as none, so nothing is read past its end.
    const NiBinaryExtraData* ls = NiDynamicCast(NiBinaryExtraData, geometry->GetExtraData("ls"));
    if (!ls || ls->GetSize() != CMID::LIGHT_STATE_SIZE)
        return {0, 99};
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(ls->GetValue());
    EXPECT_EQ(ReadLE16(bytes + 6), 0u);
    // The code is read as 16 unsigned bits and then made signed, so the bytes FF FF give -1 rather
    // than 65535.
    return {ReadLE32(bytes), static_cast<int16_t>(ReadLE16(bytes + 4))};
}

// A null light gives false, so a positive check fails instead of crashing. A negative check passes
// with null too and means something only for a light known to exist.
bool InstanceAffects(NiLight* light, NiNode* node)
{
    return light && light->GetAffectedNodeList().FindPos(node) != nullptr;
}

// Replaces the model reader, data paths, assertion handler and log capture, all of them
// process-wide, and undoes this in TearDown. m_spDivision has a scene but no description;
// divisions that read files are kept apart in m_loaded, because their threads must have ended
// before the shared objects go.
class ModelInstanceDivisionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        std::string saved;
        // The model path found here is put back in TearDown; the tests rely on the fixed prefix
        // "models\" in reports and file names.
        m_savedModels = CDataPath::GetModelPath("", saved);
        CDataPath::SetModelPath("models\\");
        CDataPath::SetMapPath((m_dir.Path().string() + "/maps/").c_str());
        CZipManager::Create();
        // Set before the cache may be created, so no read of this fixture's cache can go to real
        // files.
        CModelResMgr::SetStreamLoadFunction(&InstanceFakeLoad);
        // Only a cache made here is destroyed in TearDown; one that was there before belongs to
        // someone else.
        m_createdCache = !CModelResMgr::Exists();
        if (m_createdCache)
            CModelResMgr::Create();
        {
            std::lock_guard<std::mutex> guard(g_instanceLoadLock);
            g_instanceLoads.clear();
        }
        m_savedGrass = g_bGrassLoad;
        CSectionMapDivisionThreadLoader::InitMapLoadLock();
        // May be called from a load thread, hence the lock. The text is joined on only when there
        // is one: "spNode | models\missing2.nif" with a text, the bare expression without.
        SetAssertionRecorder([this](const char* expression, const char* text, const char*, int32_t) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_reports.push_back(std::string(expression) + (text && *text ? std::string(" | ") + text : ""));
        });
        // The callback captures nothing, so its lines go to function-local statics instead of
        // members. Only lines that begin with the 12 characters of "Section map " are kept.
        OsSetLogCapture([](OsLogLevel, const char* text) {
            if (std::strncmp(text, "Section map ", 12) == 0)
            {
                std::lock_guard<std::mutex> guard(InstanceLineLock());
                InstanceLines().push_back(text);
            }
        });
        // Built last, when the engine, paths, cache and hooks it may use are in place.
        m_spDivision = std::make_unique<CSectionMapDivision>();
        m_spDivision->BuildScene();
    }
    void TearDown() override
    {
        // The division and its models go first, while the cache and the engine are still there.
        m_spDivision.reset();
        g_instanceNoErrorModel = false;
        // Every division is asked to quit before the wait, so the threads can wind down side by
        // side. The map-load lock may be deleted only after the wait, as a running thread could
        // still need it.
        for (CSectionMapDivision* division : m_loaded)
            division->RequestQuit();
        CSectionMapDivisionThreadLoader::WaitingForThreadExit();
        CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
        OsSetLogCapture(nullptr);
        {
            std::lock_guard<std::mutex> guard(InstanceLineLock());
            InstanceLines().clear();
        }
        SetAssertionRecorder(nullptr);
        g_bGrassLoad = m_savedGrass;
        if (m_createdCache)
            CModelResMgr::Destroy();
        CModelResMgr::SetStreamLoadFunction(nullptr);
        CZipManager::Destroy();
        CDataPath::SetMapPath("");
        CDataPath::SetModelPath(m_savedModels.c_str());
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    static std::mutex& InstanceLineLock()
    {
        static std::mutex lock;
        return lock;
    }
    static std::vector<std::string>& InstanceLines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    // A copy made under the lock: each call is a new snapshot, and references into one last only
    // as long as that copy.
    std::vector<std::string> Reports()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_reports;
    }
    // An instance of the record in the test's division, at the division-local position.
    std::unique_ptr<CMID> Build(const SModelInstanceInfo& record, const NiPoint3& local = NiPoint3(0, 0, 0))
    {
        auto instance = std::make_unique<CMID>(m_spDivision.get());
        std::string path;
        CDataPath::GetModelSubPath(record.resName.c_str(), record.relativeDir.c_str(), path);
        // The instance gets both its local position and the world position, which is the
        // division's centre plus the local one. False is expected even for a model that cannot be
        // read, so HasModel is what tells whether there is a model.
        EXPECT_FALSE(instance->Load(path, local, m_spDivision->GetCenter() + local, record, 0));
        return instance;
    }
    // A map light of the division at a division-local position.
    NiLight* AddMapLight(int32_t type, const NiPoint3& local, float range)
    {
        // A type that is neither point nor directional makes an ambient light.
        SEditLight record;
        if (type == SLightTriggerInfo::LIGHT_POINT)
            record.m_spLight = new NiPointLight;
        else if (type == SLightTriggerInfo::LIGHT_DIRECTIONAL)
            record.m_spLight = new NiDirectionalLight;
        else
            record.m_spLight = new NiAmbientLight;
        record.m_lightType = type;
        record.m_range = range;
        record.m_position = local;
        m_spDivision->GetLights().push_back(record);
        // The plain pointer does not keep the light alive; the record in the division's list does.
        // After GetLights().clear() it must not be used unless something else still holds the
        // light.
        return record.m_spLight;
    }
    NiLight* Global(int32_t slot) { return m_spDivision->GetGlobalLights()[static_cast<size_t>(slot)].m_spLight; }
    CSectionMapDivision* LoadDivision(const char* name, int32_t quadrant)
    {
        CSectionMapDivision* division = new CSectionMapDivision;
        m_loaded.push_back(division);
        // The map is shifted by the negated quadrant offset, so the centre of the chosen quadrant
        // comes to lie at the origin.
        const NiPoint3 offset = CSectionMapDivision::GetQuadrantOffset(quadrant);
        division->RequestLoad(name, quadrant, NiPoint3(-offset.x, -offset.y, 0));
        // Polls up to 5000 times with at least 1 ms between, so a stuck load fails after some
        // seconds instead of hanging. The division is returned even then.
        for (int i = 0; i < 5000 && !division->IsLoadFinished(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(division->IsLoadFinished());
        return division;
    }
    // Use it only before shaders are applied: an applied instance leaves a null slot, which would
    // be dereferenced here.
    static std::vector<std::string> ModelNames(CSectionMapDivision* division)
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < division->GetModelCount(); ++i)
        {
            const std::string& path = division->GetModelInstance(i)->GetModelFileName();
            // Keeps what follows the last backslash, so "models\town\house.nif" gives "house.nif".
            // Without a backslash npos + 1 wraps to 0 and the whole name stays.
            names.push_back(path.substr(path.find_last_of('\\') + 1));
        }
        return names;
    }

    bool m_engineStarted = false;
    bool m_createdCache = false;
    uint8_t m_savedGrass = 1;
    std::string m_savedModels;
    TempDir m_dir;
    std::unique_ptr<CSectionMapDivision> m_spDivision;
    // Each division whose thread was started by a test. It is entered before RequestLoad, so
    // TearDown reaches it even when the test stops early.
    std::vector<CSectionMapDivision*> m_loaded;
    // Guards m_reports, which the recorder may fill from a load thread.
    std::mutex m_lock;
    std::vector<std::string> m_reports;
};
} // namespace

TEST_F(ModelInstanceDivisionTest, LightCodesAndLightsByModelKind)
{
    enum
    {
        NO_VOLUME,
        DIRECTIONAL,
        AMBIENT
    };
    // The rows show which rule wins. Water goes before the indoor tag and before the shadow. A
    // directional map light gives the volume code, except for a plain model without water, and an
    // own blend unless the model is in the shadow. An ambient map light changes the code but
    // leaves the global light in place.
    struct
    {
        const char* model;
        int water;
        int shadow;
        int volume;
        int32_t code;
        int32_t light; // the global slot that lights the parent; -1 the own blend, -2 the shadow light
    } cases[] = {
        {"plain.nif", 0, 0, NO_VOLUME, CMID::LS_GLOBAL_1, CSectionMapDivision::GL_AMBIENT},
        {"plain.nif", 0, 1, NO_VOLUME, CMID::LS_GLOBAL_3, CSectionMapDivision::GL_LIGHTMAP_SHADOW_AMBIENT},
        {"plain.nif", 0, 0, DIRECTIONAL, CMID::LS_GLOBAL_1, CSectionMapDivision::GL_AMBIENT},
        {"vc.nif", 0, 0, NO_VOLUME, CMID::LS_GLOBAL_0, CSectionMapDivision::GL_DIRECTIONAL},
        {"vc.nif", 0, 1, NO_VOLUME, CMID::LS_LIGHTMAP_SHADOW, -2},
        {"vc.nif", 0, 0, DIRECTIONAL, CMID::LS_VOLUME_LIGHT, -1},
        {"vc.nif", 0, 1, DIRECTIONAL, CMID::LS_VOLUME_LIGHT, -2},
        {"pair.nif", 0, 0, NO_VOLUME, CMID::LS_GLOBAL_0, CSectionMapDivision::GL_DIRECTIONAL},
        {"vc.nif", 0, 0, AMBIENT, CMID::LS_VOLUME_LIGHT, CSectionMapDivision::GL_DIRECTIONAL},
        {"indr.nif", 0, 0, NO_VOLUME, CMID::LS_INDOOR, CSectionMapDivision::GL_INDOOR_DIRECTIONAL},
        {"indr.nif", 0, 0, AMBIENT, CMID::LS_VOLUME_LIGHT, CSectionMapDivision::GL_INDOOR_DIRECTIONAL},
        {"indr.nif", 0, 0, DIRECTIONAL, CMID::LS_VOLUME_LIGHT, -1},
        {"indr.nif", 1, 0, NO_VOLUME, CMID::LS_WATER, CSectionMapDivision::GL_WATER_DIRECTIONAL},
        {"plain.nif", 1, 1, NO_VOLUME, CMID::LS_WATER, CSectionMapDivision::GL_WATER_DIRECTIONAL},
        {"plain.nif", 1, 0, DIRECTIONAL, CMID::LS_VOLUME_LIGHT, -1},
        {"plain.nif", 2, 0, NO_VOLUME, CMID::LS_EFFECT, CSectionMapDivision::GL_EFFECT_DIRECTIONAL},
        {"plain.nif", 2, 0, DIRECTIONAL, CMID::LS_VOLUME_LIGHT, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.model) + " water " + std::to_string(c.water) + " shadow " +
                     std::to_string(c.shadow) + " volume " + std::to_string(c.volume));
        // One division serves all rows, so the map light of the row before has to go.
        m_spDivision->GetLights().clear();
        NiLight* volume = nullptr;
        // At distance 50 with range 100 the light reaches 100 + 10 - 50 = 60 deep into the bound,
        // well inside for either kind.
        if (c.volume == DIRECTIONAL)
            volume = AddMapLight(SLightTriggerInfo::LIGHT_DIRECTIONAL, NiPoint3(50, 0, 0), 100.0f);
        else if (c.volume == AMBIENT)
            volume = AddMapLight(SLightTriggerInfo::LIGHT_AMBIENT, NiPoint3(50, 0, 0), 100.0f);
        SModelInstanceInfo record = InstanceRecord(c.model, CULLING_TYPE_NEAR, c.water);
        record.inTheLightmapShadow = c.shadow;
        std::unique_ptr<CMID> instance = Build(record);
        ASSERT_TRUE(instance->HasModel());
        const std::vector<NiGeometry*> geometries = InstanceGeometriesOf(instance->GetModel());
        // Stops the test here, because the next line takes the first element.
        ASSERT_FALSE(geometries.empty());
        NiGeometry* g = geometries[0];
        NiNode* parent = g->GetParent();
        EXPECT_EQ(InstanceLightState(g), std::make_pair(m_spDivision->GetId(), c.code));
        NiLight* expected = c.light == -1   ? instance->GetOwnDirectionalLight()
                            : c.light == -2 ? static_cast<NiLight*>(m_spDivision->GetLightmapShadowLight().m_spLight)
                                            : Global(c.light);
        ASSERT_NE(expected, nullptr);
        EXPECT_TRUE(InstanceAffects(expected, parent));
        // An own light must exist exactly in the rows marked -1; a leftover blend in any other row
        // fails here.
        EXPECT_EQ(instance->GetOwnDirectionalLight() != nullptr, c.light == -1);
        if (c.volume == AMBIENT)
        {
            // Both ambient rows use a model other than plain.nif, so the map light must reach the
            // parent in addition to the global one.
            EXPECT_EQ(InstanceAffects(volume, parent), std::string(c.model) != "plain.nif");
        }
        // The global lights outlive the row. Without detaching, they would still list this row's
        // nodes when the next row is checked.
        if (volume)
            volume->DetachAllAffectedNodes();
        for (int32_t slot = 0; slot < CSectionMapDivision::GL_SIZE; ++slot)
            Global(slot)->DetachAllAffectedNodes();
        m_spDivision->GetLightmapShadowLight().m_spLight->DetachAllAffectedNodes();
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ModelInstanceDivisionTest, VolumeLightsInReachAndPointLightsOnlyForLitGeometry)
{
    // The triangle's bound has radius 10 around the origin; a light of range 40 at 50 reaches it
    // exactly, one at 50.5 does not.
    NiLight* reaching = AddMapLight(SLightTriggerInfo::LIGHT_POINT, NiPoint3(50, 0, 0), 40.0f);
    // Radius 10 plus range 40 is 50, half a unit short of this light.
    NiLight* tooFar = AddMapLight(SLightTriggerInfo::LIGHT_POINT, NiPoint3(0, 50.5f, 0), 40.0f);
    std::unique_ptr<CMID> lit = Build(InstanceRecord("vc.nif"));
    NiNode* parent = InstanceGeometriesOf(lit->GetModel())[0]->GetParent();
    // Confirms the radius on which the two distances above are based.
    EXPECT_FLOAT_EQ(parent->GetWorldBound().GetRadius(), 10.0f);
    EXPECT_TRUE(InstanceAffects(reaching, parent)) << "radius plus bound radius equal to the distance is in reach";
    EXPECT_FALSE(InstanceAffects(tooFar, parent));

    std::unique_ptr<CMID> plain = Build(InstanceRecord("plain.nif"));
    EXPECT_FALSE(InstanceAffects(reaching, InstanceGeometriesOf(plain->GetModel())[0]->GetParent()))
        << "a one-child parent without vertex colours gets no point lights";

    // The deepest directional light wins; its blend weight is 2 x depth / range, at most 1.
    m_spDivision->GetLights().clear();
    // Its depth is 40 + 10 - 45 = 5, against 40 + 10 - 30 = 20 for the next one, so the second
    // must win although it is added later.
    NiLight* shallow = AddMapLight(SLightTriggerInfo::LIGHT_DIRECTIONAL, NiPoint3(45, 0, 0), 40.0f);
    NiLight* deep = AddMapLight(SLightTriggerInfo::LIGHT_DIRECTIONAL, NiPoint3(30, 0, 0), 40.0f);
    shallow->SetDiffuseColor(NiColor(1, 0, 0));
    deep->SetDiffuseColor(NiColor(0, 0, 1));
    // A black global light adds nothing to the blend: any blue comes from the deep light, and any
    // red would show that the shallow one was mixed in.
    Global(CSectionMapDivision::GL_DIRECTIONAL)->SetDiffuseColor(NiColor(0, 0, 0));
    Global(CSectionMapDivision::GL_DIRECTIONAL)->SetDimmer(1.0f);
    std::unique_ptr<CMID> blended = Build(InstanceRecord("vc.nif"));
    NiDirectionalLight* own = blended->GetOwnDirectionalLight();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetParent(), blended->GetModel()) << "the own light hangs below the root";
    // depth 20 of range 40: full weight of the deep light.
    EXPECT_FLOAT_EQ(own->GetDiffuseColor().b * own->GetDimmer(), 1.0f);
    // The weight is 2 x 20 / 40 = 1, so nothing is left over for another light.
    EXPECT_FLOAT_EQ(own->GetDiffuseColor().r, 0.0f);

    // A record of a directional type whose light is another kind is reported and not used.
    m_spDivision->GetLights().clear();
    NiLight* wrong = AddMapLight(SLightTriggerInfo::LIGHT_AMBIENT, NiPoint3(0, 0, 0), 40.0f);
    // The record now says directional while its light object is still ambient; the object's class
    // is what gets checked.
    m_spDivision->GetLights().back().m_lightType = SLightTriggerInfo::LIGHT_DIRECTIONAL;
    std::unique_ptr<CMID> reported = Build(InstanceRecord("vc.nif"));
    EXPECT_EQ(reported->GetOwnDirectionalLight(), nullptr);
    EXPECT_FALSE(InstanceAffects(wrong, InstanceGeometriesOf(reported->GetModel())[0]->GetParent()));
    EXPECT_EQ(Reports(), std::vector<std::string>{"NiIsKindOf(NiDirectionalLight, pNiLight)"});
}

TEST_F(ModelInstanceDivisionTest, RecordsByCullingAndWaterType)
{
    // Three separate rules are in the table. Middle, far and farthest culling get quads. All but
    // grass and water culling get a material name. Alpha appearance also needs water type 0 and is
    // not kept for the placed-far type.
    struct
    {
        int culling;
        int water;
        bool twoQuads;
        bool materialName;
        bool alpha;
    } cases[] = {
        {CULLING_TYPE_GRASS, 0, false, false, false}, {CULLING_TYPE_NEAR, 0, false, true, true},
        {CULLING_TYPE_MIDDLE, 0, true, true, true},   {CULLING_TYPE_FAR, 0, true, true, true},
        {CULLING_TYPE_FARTHEST, 0, true, true, true}, {CULLING_TYPE_NEAREST, 0, false, true, true},
        {CULLING_TYPE_WATER, 1, false, false, false}, {CULLING_TYPE_PLACED_FAR, 0, false, true, false},
        {CULLING_TYPE_MIDDLE, 1, true, true, false},  {CULLING_TYPE_FAR, 2, true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("culling " + std::to_string(c.culling) + " water " + std::to_string(c.water));
        // A position away from the centre makes local and world coordinates differ, so a mix-up of
        // the two shows in the checks below.
        std::unique_ptr<CMID> instance = Build(InstanceRecord("vc.nif", c.culling, c.water), NiPoint3(100, 200, 5));
        CModelRootNode* root = instance->GetModel();
        NiGeometry* g = InstanceGeometriesOf(root)[0];
        // One set of quads hangs on the root for the whole instance and one on the geometry; an
        // instance has both or neither.
        const CTwoQuad* whole = FindTwoQuad(root);
        const CTwoQuadBgMesh* mesh = FindTwoQuadBgMesh(g);
        EXPECT_EQ(whole != nullptr, c.twoQuads);
        EXPECT_EQ(mesh != nullptr, c.twoQuads);
        // The expectations above do not stop the test, so the pointers are checked again before
        // use.
        if (whole && mesh)
        {
            EXPECT_EQ(whole->type, CTwoQuad::TWO_QUAD_BG_MODEL);
            EXPECT_EQ(mesh->modelRootNode, root);
            // The instance bound: the world position and the record's radius 20.
            const NiPoint3 world = m_spDivision->GetCenter() + NiPoint3(100, 200, 5);
            EXPECT_FLOAT_EQ(whole->centerX, world.x);
            EXPECT_FLOAT_EQ(whole->upper[0].z, world.z + 20.0f);
            // Half height 10 is the triangle's radius, while the root's quads use the record's 20.
            EXPECT_FLOAT_EQ(mesh->halfHeight, 10.0f) << "the geometry's world bound";
        }
        EXPECT_EQ(g->GetExtraData("mtrlName") != nullptr, c.materialName);
        // InstanceRecord sets the alpha bit for every row, so false means that the build took it
        // away.
        EXPECT_EQ(root->GetAlphaAppearance(), c.alpha);
        EXPECT_EQ(instance->IsApplySilhouette(), c.culling != CULLING_TYPE_GRASS);
        EXPECT_EQ(InstanceLightState(g).first, m_spDivision->GetId()) << "every geometry carries its light state";
        EXPECT_EQ(root->GetTranslate(), NiPoint3(100, 200, 5)) << "the root ends at the division-local position";
    }
    // Grass and water culled instances get no shaders.
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ModelInstanceDivisionTest, BoundsControllersPortalsAndPickModels)
{
    SModelInstanceInfo zero = InstanceRecord("plain.nif");
    // A radius of 0 is replaced by 3, which makes the quads 2 x 3 = 6 high. The offset of 7 moves
    // them up but does not change the height.
    zero.niBoundRadius = 0.0f;
    zero.niBoundDeltaPos[2] = 7.0f;
    std::unique_ptr<CMID> small = Build(zero);
    EXPECT_EQ(small->GetBoundRadius(), 3.0f);
    const CTwoQuad* quads = FindTwoQuad(small->GetModel());
    ASSERT_NE(quads, nullptr);
    EXPECT_FLOAT_EQ(quads->upper[2].z - quads->lower[2].z, 6.0f) << "the bound of radius 3 around the offset";

    CTwoQuad half;
    // The radius of 0.5 is raised to 1, so x runs from 9 to 11, y from 19 to 21 and z from 29 to
    // 31. Corner 0 is low in x and y, corner 2 high in both, corner 3 low in x and high in y.
    CMID::FillTwoQuad(NiBound(NiPoint3(10, 20, 30), 0.5f), half);
    EXPECT_EQ(half.upper[0], NiPoint3(9, 19, 31));
    EXPECT_EQ(half.upper[2], NiPoint3(11, 21, 31));
    EXPECT_EQ(half.lower[3], NiPoint3(9, 21, 29));
    EXPECT_EQ(half.halfHeight, 1.0f);

    // The controller flag is the model's: on only with time controllers.
    SModelInstanceInfo still = InstanceRecord("plain.nif");
    // The bit is set here for a model without controllers and left out for anim.nif; both results
    // go against the record.
    still.SetBit(SModelInstanceInfo::BIT_UPDATE_CONTROLLER, true);
    EXPECT_FALSE(Build(still)->GetModel()->GetUpdateController());
    EXPECT_TRUE(Build(InstanceRecord("anim.nif"))->GetModel()->GetUpdateController());

    // A portal model is marked; asking it for polygon picking is reported but still built.
    SModelInstanceInfo portal = InstanceRecord("portal.nif");
    portal.SetBit(SModelInstanceInfo::BIT_POLYGON_PICK, true);
    std::unique_ptr<CMID> marked = Build(portal, NiPoint3(10, 0, 0));
    const NiIntegerExtraData* mark = NiDynamicCast(NiIntegerExtraData, marked->GetModel()->GetExtraData("portal"));
    // The mark's presence is what counts; its value is 0.
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetValue(), 0);
    // The instances built earlier in this test did not ask for polygon picking, so this portal's
    // clone is the only child.
    ASSERT_EQ(m_spDivision->GetPolyPickNode()->GetChildCount(), 1u) << "the pick clone is handed over";
    NiAVObject* clone = m_spDivision->GetPolyPickNode()->GetAt(0);
    EXPECT_NE(clone, marked->GetModel()->GetAt(0));
    // The clone hangs outside the model's root, so it has to carry the instance's position itself.
    EXPECT_EQ(clone->GetTranslate(), NiPoint3(10, 0, 0));
    ASSERT_EQ(Reports().size(), 1u);
    // rfind with start 0 looks only at the beginning, so this tests the prefix and leaves the text
    // after it open.
    EXPECT_EQ(Reports()[0].rfind("!bPotalModel | ", 0), 0u) << Reports()[0];

    // A water-culled effect model is reported with its name.
    Build(InstanceRecord("plain.nif", CULLING_TYPE_WATER, BG_MODEL_TYPE_EFFECT));
    // The instance is dropped at once; the report it made stays in the list.
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_NE(Reports()[1].find("CULLING_TYPE_WATER!=m_cullingType | "), std::string::npos);
    EXPECT_NE(Reports()[1].find("plain.nif"), std::string::npos);

    EXPECT_EQ(ColorFromPackedRGB(0xAB0000FFu), NiColor(1.0f, 0.0f, 0.0f)) << "bits 24-31 are ignored";
    // Red is the lowest byte, green the next, blue the third: 128 shifted by 8 is green 128/255,
    // 255 shifted by 16 is blue 1.
    const NiColor packed = ColorFromPackedRGB((128u << 8) | (255u << 16));
    EXPECT_EQ(packed, NiColor(0.0f, 128.0f / 255.0f, 1.0f));
}

TEST_F(ModelInstanceDivisionTest, StaticallyLitAndMissingModels)
{
    SModelInstanceInfo baked = InstanceRecord("vc.nif");
    // With this bit the instance gets one white ambient light of its own for the whole model, no
    // global directional light and no "ls" record, so InstanceLightState returns its 99.
    baked.SetBit(SModelInstanceInfo::BIT_STATIC_VERTEX_LIGHTING, true);
    std::unique_ptr<CMID> instance = Build(baked);
    NiAmbientLight* ambient = instance->GetOwnAmbientLight();
    ASSERT_NE(ambient, nullptr);
    EXPECT_EQ(ambient->GetDimmer(), 2.0f);
    EXPECT_EQ(ambient->GetAmbientColor(), NiColor(1, 1, 1));
    EXPECT_TRUE(InstanceAffects(ambient, instance->GetModel()));
    EXPECT_FALSE(InstanceAffects(Global(CSectionMapDivision::GL_DIRECTIONAL),
                                 InstanceGeometriesOf(instance->GetModel())[0]->GetParent()))
        << "baked colours take the place of the division's lights";
    EXPECT_EQ(InstanceLightState(InstanceGeometriesOf(instance->GetModel())[0]).second, 99) << "no light state";

    // A missing model is the cache's error model; without that too it is reported and the
    // instance stays without a model.
    EXPECT_TRUE(Build(InstanceRecord("missing.nif"))->HasModel());
    g_instanceNoErrorModel = true;
    // A name not asked for before, so the cache cannot answer with what it found for the first
    // missing model.
    std::unique_ptr<CMID> missing = Build(InstanceRecord("missing2.nif"));
    EXPECT_FALSE(missing->HasModel());
    // Must do nothing without a model; the check below still finds only the one report from
    // loading.
    missing->ApplyShaders();
    EXPECT_EQ(Reports(), std::vector<std::string>{"spNode | models\\missing2.nif"});
}

TEST_F(ModelInstanceDivisionTest, ShadersAreSetSixtyFourInstancesACall)
{
    // 150 is two full calls of 64 and a rest of 22.
    for (int i = 0; i < 150; ++i)
        m_spDivision->AddModelInstance(InstanceRecord("vc.nif", CULLING_TYPE_NEAR));
    EXPECT_EQ(m_spDivision->GetLayerCount(CSectionMapDivision::LAYER_NEAR), 150);
    std::vector<size_t> applied;
    // The call returns true while it had instances to work on, the partial third call included.
    // The fourth finds none and ends the loop, so three counts are collected.
    while (m_spDivision->ProcessApplyShaders())
        applied.push_back(m_spDivision->GetShaderAppliedCount());
    EXPECT_EQ(applied, (std::vector<size_t>{64, 128, 150}));
    EXPECT_EQ(m_spDivision->GetNumShaderApplied(), 150);
    EXPECT_EQ(m_spDivision->GetModelInstance(0), nullptr) << "an applied instance leaves its slot";
    EXPECT_FALSE(m_spDivision->ProcessApplyShaders());
    EXPECT_TRUE(Reports().empty());
    // The cache serves the other 149 instances without going to the loader.
    EXPECT_EQ(InstanceLoads().size(), 1u) << "one read of the file for every instance";
}

TEST_F(ModelInstanceDivisionTest, DescriptionBlocksByQuadrantFileAndGrassSetting)
{
    // Inline: a placed model goes by pos + niBoundDeltaPos, grass by pos alone.
    g_bGrassLoad = 1;
    // Only the house ends up in quadrant 3: its position plus the bound offset is -10 + 20 = 10 on
    // both axes. The grass with the same numbers is placed by its position of -10 and stays in
    // quadrant 0 with the rest.
    m_dir.Write("maps/inline.xml", R"(<SectionMap revision="11">
  <ModelInstanceRoot>
    <Model resName="house.nif" relativeDir="town\" pos="-10 -10 0" niBoundDeltaPos="20 20 0" rot="0 0 0 1" scale="1"/>
    <!-- a comment takes a place in the count -->
    <Model resName="rock.nif" pos="-10 -10 0" rot="0 0 0 1" scale="2" cullingType="4"/>
    <Model resName="tuft.nif" pos="-20 -20 0" rot="0 0 0 1" scale="1" cullingType="0"/>
    <Model resName="../../etc/secret.nif" pos="-30 -30 0" rot="0 0 0 1" scale="1"/>
    <Model resName="pond.nif" pos="-40 -40 0" rot="0 0 0 1" scale="1" cullingType="6"/>
  </ModelInstanceRoot>
  <GrassModelInstanceRoot>
    <Grass resName="grass.nif" pos="-10 -10 0" niBoundDeltaPos="20 20 0" rot="0 0 0 1" scale="1" cullingType="0"/>
    <Grass resName="weed.nif" pos="-10 -10 0" rot="0 0 0 1" scale="1" cullingType="1"/>
  </GrassModelInstanceRoot>
</SectionMap>)");
    CSectionMapDivision* below = LoadDivision("inline.xml", 0);
    // The order is that of the description, placed models before grass. The refused name keeps its
    // place and shows up as the error model.
    EXPECT_EQ(ModelNames(below),
              (std::vector<std::string>{"rock.nif", "tuft.nif", "error.nif", "pond.nif", "grass.nif", "weed.nif"}));
    EXPECT_EQ(below->GetModelInstance(4)->GetCullingType(), CULLING_TYPE_GRASS);
    EXPECT_EQ(below->GetModelInstance(3)->GetWaterType(), BG_MODEL_TYPE_WATER) << "water culling defaults water 1";
    // Local positions count from the quadrant's centre, which for quadrant 0 lies at -1280 on both
    // axes: -10 + 1280 = 1270.
    EXPECT_EQ(below->GetModelInstance(0)->GetLocalPos(), NiPoint3(1270, 1270, 0));
    // One from each block: tuft.nif, a placed model with culling type 0, and grass.nif.
    EXPECT_EQ(below->GetLayerCount(CSectionMapDivision::LAYER_GRASS), 2);
    EXPECT_EQ(below->GetLayerCount(CSectionMapDivision::LAYER_NEAR), 1) << "grass of another culling type keeps it";
    EXPECT_EQ(below->GetModelInstance(0)->GetModel()->GetParent(),
              below->GetLayer(CSectionMapDivision::LAYER_FARTHEST));
    // The same file read for the opposite quadrant gives just the one model that the first load
    // left out.
    CSectionMapDivision* above = LoadDivision("inline.xml", 3);
    EXPECT_EQ(ModelNames(above), std::vector<std::string>{"house.nif"});
    EXPECT_EQ(above->GetModelInstance(0)->GetModelFileName(), "models\\town\\house.nif");
    {
        std::lock_guard<std::mutex> guard(InstanceLineLock());
        // Two loads have run by now. The refused name and the grass with the other culling type
        // both lie in quadrant 0, so the load of quadrant 3 adds no line.
        ASSERT_EQ(InstanceLines().size(), 1u) << "one line for the file: the refused name and the grass check";
        EXPECT_NE(InstanceLines()[0].find("refused model name: \"../../etc/secret.nif\" (and 1 more)"),
                  std::string::npos)
            << InstanceLines()[0];
    }

    // Files: "quadrant" names one file per quadrant, read whole; without it the whole map's
    // file is filtered.
    std::vector<SModelInstanceInfo> records = {InstanceRecord("a.nif"), InstanceRecord("b.nif"),
                                               InstanceRecord("c.nif", CULLING_TYPE_GRASS)};
    // The first record stays at (0, 0), which belongs to neither quadrant 1 nor 2; a filtered read
    // of those two must leave it out.
    records[1].pos[0] = 100.0f; // quadrant 2
    records[1].pos[1] = -100.0f;
    records[2].pos[0] = -5.0f; // quadrant 1
    const SVersion v20{2, 0};
    // The digit of the loaded quadrant is added to the name in the description, so "m.mdi" read
    // for quadrant 2 opens this file.
    ASSERT_TRUE(datagen::WriteSectionMapFile(m_dir.Path().string() + "/maps/m.mdi2", datagen::MdiBytes(v20, records)));
    ASSERT_TRUE(
        datagen::WriteSectionMapFile(m_dir.Path().string() + "/maps/whole.mdi", datagen::MdiBytes(v20, records)));
    // The 7 is not the quadrant that is read: the load below asks for 2 and gets "m.mdi2".
    m_dir.Write("maps/files.xml", R"(<SectionMap><ModelInstanceRoot fileName="m.mdi" quadrant="7"/></SectionMap>)");
    m_dir.Write("maps/whole.xml", R"(<SectionMap><ModelInstanceRoot fileName="whole.mdi"/></SectionMap>)");
    g_bGrassLoad = 1;
    // All three come through although only b.nif lies in quadrant 2, because a file per quadrant
    // is not filtered.
    EXPECT_EQ(ModelNames(LoadDivision("files.xml", 2)), (std::vector<std::string>{"a.nif", "b.nif", "c.nif"}));
    EXPECT_EQ(ModelNames(LoadDivision("whole.xml", 2)), (std::vector<std::string>{"b.nif"}));
    EXPECT_EQ(ModelNames(LoadDivision("whole.xml", 1)), (std::vector<std::string>{"c.nif"}));
    // The setting is looked at during a read, so it has to change before the next LoadDivision.
    g_bGrassLoad = 0;
    EXPECT_EQ(ModelNames(LoadDivision("files.xml", 2)), (std::vector<std::string>{"a.nif", "b.nif"}))
        << "without grass the placed block skips culling type 0";
    // Of the six models above, tuft.nif and the two of the grass block drop out, leaving rock.nif,
    // the error model and pond.nif.
    EXPECT_TRUE(ModelNames(LoadDivision("inline.xml", 0)).size() == 3u) << "and the grass block is not read";
    // The name points above the map folder, where no such file was written; the division still
    // finishes its load, with no models.
    m_dir.Write("maps/far.xml", R"(<SectionMap><ModelInstanceRoot fileName="../m.mdi"/></SectionMap>)");
    EXPECT_TRUE(ModelNames(LoadDivision("far.xml", 0)).empty());
    EXPECT_TRUE(Reports().empty()) << "data problems are debug lines, not boxes";
}

TEST_F(ModelInstanceDivisionTest, LoadingPercentFollowsTheInstances)
{
    // The children are named M and G instead of Model and Grass, and they are still counted as
    // instances. All lie at (-1, -1), in quadrant 0.
    std::string xml = "<SectionMap><ModelInstanceRoot>";
    for (int i = 0; i < 4; ++i)
        xml += "<M resName=\"m.nif\" pos=\"-1 -1 0\" rot=\"0 0 0 1\" scale=\"1\"/>";
    xml += "</ModelInstanceRoot><GrassModelInstanceRoot>";
    for (int i = 0; i < 2; ++i)
        xml += "<G resName=\"g.nif\" pos=\"-1 -1 0\" rot=\"0 0 0 1\" scale=\"1\" cullingType=\"0\"/>";
    xml += "</GrassModelInstanceRoot></SectionMap>";
    m_dir.Write("maps/p.xml", xml);
    g_bGrassLoad = 1;
    // The model block ends at 75 exactly, the grass block at 95: every step raises the percent,
    // or "prevLoadingPercent < m_loadingPercent" would be reported.
    CSectionMapDivision* division = LoadDivision("p.xml", 0);
    // Four placed and two grass instances; a smaller count would mean that some steps of the
    // percent were not tested.
    EXPECT_EQ(division->GetModelCount(), 6u);
    EXPECT_EQ(division->GetLoadingPercent(), 100.0f);
    // The message is evaluated only when the check fails, so the first element is read only if
    // there is a report.
    EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

TEST_F(ModelInstanceDivisionTest, ParallelReadsShareTheModelCache)
{
    std::string xml = "<SectionMap><ModelInstanceRoot>";
    // Five models at six places each make 30 instances. x runs from -100 to -350, all in quadrant
    // 0, and the culling type goes through 1 to 5 and starts again at 1 for the sixth.
    for (const char* model : {"vc.nif", "anim.nif", "pair.nif", "indr.nif", "portal.nif"})
        for (int i = 0; i < 6; ++i)
            xml += std::string("<M resName=\"") + model + "\" pos=\"" + std::to_string(-100 - 50 * i) +
                   " -100 0\" rot=\"0 0 0 1\" scale=\"1\" cullingType=\"" + std::to_string(1 + i % 5) + "\"/>";
    xml += "</ModelInstanceRoot></SectionMap>";
    m_dir.Write("maps/shared.xml", xml);
    // Switched off before the first request, so that the reads may overlap; switched on again once
    // all have finished.
    g_serializeMapLoad = false;
    std::vector<CSectionMapDivision*> divisions;
    for (int i = 0; i < 6; ++i)
    {
        divisions.push_back(new CSectionMapDivision);
        // Entered before the load starts, as in LoadDivision, so that TearDown can always stop the
        // thread.
        m_loaded.push_back(divisions.back());
        divisions.back()->RequestLoad("shared.xml", 0, NiPoint3(2560.0f * static_cast<float>(i), 0, 0));
    }
    for (CSectionMapDivision* division : divisions)
    {
        // The divisions are waited for in turn, so the shaders of the first may be applied while
        // later ones are still reading from the same cache.
        for (int i = 0; i < 5000 && !division->IsLoadFinished(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(division->IsLoadFinished());
        ASSERT_EQ(division->GetModelCount(), 30u);
        for (size_t k = 0; k < division->GetModelCount(); ++k)
            EXPECT_TRUE(division->GetModelInstance(k)->HasModel());
        // Comes after the check of the models, because applying the shaders empties the slots that
        // GetModelInstance reads.
        while (division->ProcessApplyShaders())
        {}
    }
    g_serializeMapLoad = true;
    std::vector<std::string> loads = InstanceLoads();
    // std::unique drops only neighbouring duplicates, so the paths are sorted first; what is left
    // is the number of different paths, one for each of the five models.
    std::sort(loads.begin(), loads.end());
    EXPECT_EQ(std::unique(loads.begin(), loads.end()) - loads.begin(), 5) << "each file read once for all";
    EXPECT_TRUE(Reports().empty());
}
