// Effect objects and the effect-model cache: the target handshake of messages 138-140, one file
// read per path whatever its letter case, the error model in place of a missing or malformed
// file, the 30 s release of prototypes without clones in key order, the preloaded effects, the
// world's hand-over of released prototypes, and clones given back and handed out again as fresh.
#include "../scene/SceneTestSupport.h"
#include "support/TempDir.h"
#include "support/TestDirect3DHook.h"

#include "client/objects/EffectObject.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/SoundObject.h"
#include "client/render/ModelResources.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "engine/animation/NiAnimationKey.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiKeyData.h"
#include "engine/animation/NiPropertyControllers.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/dx9/NiDX9ShaderDeclaration.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiShaderDeclaration.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTriShape.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// A target that records the chasing-effect messages it receives.
class CChaseTarget : public CGameBaseObject
{
public:
    explicit CChaseTarget(std::string name) : m_name(std::move(name)) {}
    // Both targets of a case write to the one shared scene log, so the order of messages across
    // targets can be checked, not only what each target received.
    intptr_t OnMessage(CEntity*, int32_t id, intptr_t, intptr_t) override
    {
        SceneEventLog().push_back(m_name + " " + std::to_string(id));
        return 0;
    }
    const NiPoint3& GetPosition() override { return m_position; }
    void SetPosition(const NiPoint3& position) override { m_position = position; }

private:
    std::string m_name;
    NiPoint3 m_position = NiPoint3(0, 0, 0);
};

// Fills in rendering and the position pair with the least that works, so that what a case observes
// comes from the target and update code of CEffectObject itself.
class CTestEffect : public CEffectObject
{
public:
    int32_t Render(CRenderer*) override { return 0; }
    const NiPoint3& GetPosition() override { return m_position; }
    void SetPosition(const NiPoint3& position) override { m_position = position; }

private:
    NiPoint3 m_position = NiPoint3(0, 0, 0);
};

// A node named after the file, holding one triangle so that clones share its data.
NiNode* EffectTestModel(const std::string& name)
{
    // The shape takes over both arrays and frees them with the engine's allocator, so they have to
    // come from NiMemAlloc; this function must not free them.
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
    points[0] = NiPoint3(0, 0, 0);
    points[1] = NiPoint3(1, 0, 0);
    points[2] = NiPoint3(0, 1, 0);
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3));
    for (unsigned short i = 0; i < 3; ++i)
        indices[i] = i;
    NiNode* root = new NiNode;
    // Clones carry the node name along, and ModelName reads it back to tell which file a clone
    // came from.
    root->SetName(name.c_str());
    // Three vertices without normals, colours or texture coordinates, and one triangle made of the
    // three indices.
    root->AttachChild(new NiTriShape(3, points, nullptr, nullptr, nullptr, 0, 0, 1, indices));
    return root;
}

// An effect model that changes as it plays: a "spark" node rising and growing under a transform
// controller, its triangle's material glowing under a colour controller, and a "dummy" node the
// dummy-node motion moves. Clamped, as the file has it; with a look-at controller on the spark
// when asked (a kind whose state a clone cannot be given back).
NiNode* PlayingEffectModel(const std::string& name, bool lookAt = false)
{
    NiNode* root = EffectTestModel(name);
    NiNode* spark = new NiNode;
    spark->SetName("spark");
    spark->SetTranslate(NiPoint3(1, 0, 0));
    root->AttachChild(spark);
    NiNode* dummy = new NiNode;
    dummy->SetName("dummy");
    dummy->SetTranslate(NiPoint3(0, 5, 0));
    root->AttachChild(dummy);
    // The root holds the only reference to the triangle, so without this second one DetachChild
    // would destroy the shape before the spark node could take it.
    NiAVObjectPtr held = root->GetAt(0);
    auto* shape = static_cast<NiTriShape*>(static_cast<NiAVObject*>(held));
    root->DetachChild(shape);
    spark->AttachChild(shape);

    NiTransformDataPtr data = new NiTransformData;
    auto* scales = static_cast<NiAnimationKey::KeyFloat*>(
        NiAnimationKey::NewKeys(NiAnimationKey::KEY_FLOAT, NiAnimationKey::INTERP_LINEAR, 2));
    // Between the two keys the scale runs linearly: at time 0.3 it is 0.8, at 0.9 it is 1.4. No
    // key equals the unkeyed scale of 1, so a spark that was not reset differs from one that was.
    scales[0] = {0.0f, 0.5f};
    scales[1] = {1.0f, 1.5f};
    data->SetScaleKeys(scales, 2, NiAnimationKey::INTERP_LINEAR);
    auto* positions = static_cast<NiAnimationKey::KeyPos*>(
        NiAnimationKey::NewKeys(NiAnimationKey::KEY_POSITION, NiAnimationKey::INTERP_LINEAR, 2));
    // The keys replace the spark's own translation of (1, 0, 0) once the controller runs, so a
    // played clone differs from its prototype in position too. At time 0.5 the height is 0.6.
    positions[0] = {0.0f, NiPoint3(0.0f, 0.0f, 0.2f)};
    positions[1] = {1.0f, NiPoint3(0.0f, 0.0f, 1.0f)};
    data->SetPosKeys(positions, 2, NiAnimationKey::INTERP_LINEAR);
    NiTransformController* move = new NiTransformController;
    move->SetInterpolator(new NiTransformInterpolator(data));
    move->SetCycleType(NiTimeController::CLAMP);
    // Setting the target also puts the controller on the spark's controller list, whose reference
    // keeps it alive after the local pointer is gone.
    move->SetTarget(spark);
    // Takes the begin and end key times from the interpolator, here 0 and 1, so it has to follow
    // SetInterpolator. The reserve case relies on that end time when it expects a life of 1.0.
    move->ResetTimeExtrema();

    NiMaterialProperty* material = new NiMaterialProperty;
    // Deliberately unlike the first colour key of 0.2: a material put back to its unplayed state
    // can be told from one that was merely updated at time 0.
    material->SetEmittance(NiColor(0.1f, 0.1f, 0.1f));
    shape->AttachProperty(material);
    auto* colors = static_cast<NiAnimationKey::KeyPos*>(
        NiAnimationKey::NewKeys(NiAnimationKey::KEY_POSITION, NiAnimationKey::INTERP_LINEAR, 2));
    colors[0] = {0.0f, NiPoint3(0.2f, 0.2f, 0.2f)};
    colors[1] = {1.0f, NiPoint3(1.0f, 0.5f, 0.0f)};
    NiPosData* colorData = new NiPosData;
    colorData->SetKeys(colors, 2, NiAnimationKey::INTERP_LINEAR);
    NiMaterialColorController* glow = new NiMaterialColorController;
    // Self-illumination is the field that drives the emittance compared in ExpectSameEffectState.
    // The position key type serves for colours as well, with red, green and blue in x, y and z.
    glow->SetField(NiMaterialColorController::SELF_ILLUM);
    glow->SetInterpolator(new NiPoint3Interpolator(colorData));
    glow->SetCycleType(NiTimeController::CLAMP);
    glow->SetTarget(material);
    glow->ResetTimeExtrema();
    if (lookAt)
    {
        NiLookAtController* look = new NiLookAtController;
        // The spark looks at the dummy, a node of the same model, so the controller refers to
        // nothing outside the file that is saved.
        look->SetLookAt(dummy);
        look->SetTarget(spark);
    }
    return root;
}

// Everything a use of a clone may change and a fresh clone has from its prototype, side by side.
void ExpectSameEffectState(NiAVObject* used, NiAVObject* fresh, const std::string& where)
{
    SCOPED_TRACE(where);
    // A child slot may be empty. Two empty slots match and end the walk here; an empty slot
    // against a filled one is a failure, and stopping keeps the code below from using a null
    // pointer.
    ASSERT_EQ(!used, !fresh);
    if (!used)
        return;
    // Each engine class has one static type record, so comparing the addresses compares the exact
    // classes. The casts further down rely on both sides being of the same kind.
    ASSERT_EQ(used->GetRTTI(), fresh->GetRTTI());
    EXPECT_EQ(used->GetTranslate(), fresh->GetTranslate());
    EXPECT_EQ(used->GetRotate(), fresh->GetRotate());
    EXPECT_EQ(used->GetScale(), fresh->GetScale());
    // World values are computed by an update, not by setting the local ones, so these two lines
    // show whether an earlier use's update results were left behind.
    EXPECT_EQ(used->GetWorldTranslate(), fresh->GetWorldTranslate());
    EXPECT_EQ(used->GetWorldScale(), fresh->GetWorldScale());
    EXPECT_EQ(used->GetAppCulled(), fresh->GetAppCulled());
    NiTimeController* u = used->GetControllers();
    NiTimeController* f = fresh->GetControllers();
    // Walks the two controller lists in step. The loop stops at the shorter one, and the check
    // after it fails if the other still has entries.
    for (; u && f; u = u->GetNext(), f = f->GetNext())
    {
        // The cycle type is stored among the flags, so a clone left on LOOP by PlayEffectClone
        // shows here against the CLAMP of its prototype.
        EXPECT_EQ(u->GetFlags(), f->GetFlags());
        EXPECT_EQ(u->GetFrequency(), f->GetFrequency());
        EXPECT_EQ(u->GetPhase(), f->GetPhase());
        EXPECT_EQ(u->GetStartTime(), f->GetStartTime());
        // The remembered times matter as much as the visible state: a controller or interpolator
        // that still holds an old time may take a later update at that same time as already done.
        EXPECT_EQ(u->GetLastTime(), f->GetLastTime());
        EXPECT_EQ(u->GetLastScaledTime(), f->GetLastScaledTime());
        auto* ui = NiDynamicCast(NiInterpController, u);
        auto* fi = NiDynamicCast(NiInterpController, f);
        ASSERT_TRUE(ui && fi);
        EXPECT_EQ(ui->GetInterpolator()->GetLastTime(), fi->GetInterpolator()->GetLastTime());
    }
    EXPECT_EQ(!u, !f);
    auto* um = static_cast<NiMaterialProperty*>(used->GetProperty(NiProperty::MATERIAL));
    auto* fm = static_cast<NiMaterialProperty*>(fresh->GetProperty(NiProperty::MATERIAL));
    ASSERT_EQ(!um, !fm);
    if (um)
    {
        EXPECT_EQ(um->GetEmittance(), fm->GetEmittance());
        EXPECT_EQ(um->GetAlpha(), fm->GetAlpha());
        // The material's controllers are not on the node's list and need a walk of their own; u
        // and f are finished with above and are used again for it.
        for (u = um->GetControllers(), f = fm->GetControllers(); u && f; u = u->GetNext(), f = f->GetNext())
        {
            EXPECT_EQ(u->GetLastTime(), f->GetLastTime());
            EXPECT_EQ(static_cast<NiInterpController*>(u)->GetInterpolator()->GetLastTime(),
                      static_cast<NiInterpController*>(f)->GetInterpolator()->GetLastTime());
        }
    }
    auto* un = NiDynamicCast(NiNode, used);
    auto* fn = NiDynamicCast(NiNode, fresh);
    // Geometry has no children, so the comparison of a leaf ends here.
    if (!un || !fn)
        return;
    // The count is of slots, empty ones included, so the loop may index both nodes alike. The
    // trace text grows with the depth, for example "handed out/1/0" for the first child of the
    // second child.
    ASSERT_EQ(un->GetArrayCount(), fn->GetArrayCount());
    for (unsigned int i = 0; i < un->GetArrayCount(); i++)
        ExpectSameEffectState(un->GetAt(i), fn->GetAt(i), where + "/" + std::to_string(i));
}

// Plays a clone as an effect does: another frequency, phase and cycle, the dummy moved, the
// material touched, an update late in its life.
void PlayEffectClone(NiNode* clone)
{
    NiAVObject* spark = clone->GetObjectByName(NiFixedString("spark"));
    NiAVObject* dummy = clone->GetObjectByName(NiFixedString("dummy"));
    // A failed ASSERT leaves this function only, so the calling case continues with a clone that
    // was not played.
    ASSERT_TRUE(spark && dummy);
    for (NiTimeController* c = spark->GetControllers(); c; c = c->GetNext())
    {
        // With frequency 2 and phase 0.25 the update at 0.7 below scales to 1.65, past the last
        // key at 1, so the changed cycle type has an effect on the result as well.
        c->SetFrequency(2.0f);
        c->SetPhase(0.25f);
        c->SetCycleType(NiTimeController::LOOP);
    }
    dummy->SetTranslate(NiPoint3(7, 8, 9));
    clone->SetTranslate(NiPoint3(100, 200, 300));
    clone->SetScale(3.0f);
    clone->UpdateProperties();
    // The second argument lets the controllers run, which changes the transforms, the emittance
    // and the times remembered by controllers and interpolators.
    clone->Update(0.7f, true);
    auto* material =
        static_cast<NiMaterialProperty*>(static_cast<NiNode*>(spark)->GetAt(0)->GetProperty(NiProperty::MATERIAL));
    // No controller drives the alpha, so later updates cannot hide a value left here: only setting
    // the material back restores it.
    material->SetAlpha(0.25f);
}

// Gives each case a scratch folder as its data folder, an empty event log and a running engine.
// The model cache, the preloaded effects and the data paths outlive a single case, so TearDown
// empties or restores them.
class EffectObjectTest : public SceneTest
{
protected:
    void SetUp() override
    {
        // The playing model's keys need the animation library's key types, a renderer made in a
        // case the renderer's library.
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        // The flag holds whether the engine ran before this case. Only a case that started it
        // shuts it down again; otherwise an engine started elsewhere in the same test process
        // would be taken away from its owner.
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiAnimationLibraryStartup();
            NiDX9RendererLibraryStartup();
            NiStartUpEngine();
        }
        SceneTest::SetUp();
        SceneEventLog().clear();
        // Asking for an empty file name gives the folder alone, in the form that the setters take
        // back in TearDown.
        CDataPath::GetModelPath("", m_savedModelPath);
        CDataPath::GetEffectPath("", m_savedEffectPath);
        // The folder of "error.nif" is the scratch folder itself, that of the effects its "eff"
        // subfolder. Both paths end in a slash because file names are put directly behind them.
        CDataPath::SetModelPath((m_dir.Path().string() + "/").c_str());
        CDataPath::SetEffectPath((m_dir.Path().string() + "/eff/").c_str());
        std::filesystem::create_directories(m_dir.Path() / "eff");
    }
    void TearDown() override
    {
        // The order matters: the preloaded effects, the cached prototypes and the released ones
        // are all engine objects and must be gone before the engine is shut down at the end.
        ClearPreloadedEffects();
        CEffectObject::ClearModelCache();
        m_released.clear();
        CDataPath::SetModelPath(m_savedModelPath.c_str());
        CDataPath::SetEffectPath(m_savedEffectPath.c_str());
        SceneTest::TearDown();
        if (!m_bEngineStarted)
            NiShutDownEngine();
    }
    // Saves the objects as a NIF file of the scratch folder; its path.
    std::string SaveFile(const std::string& name, std::vector<NiObjectPtr> objects)
    {
        // The objects are written in the order of the list, which is the order a reader finds them
        // in; the malformed-file cases depend on it. The smart pointers own objects passed as
        // plain new expressions and delete them after the save.
        NiStream stream;
        for (const NiObjectPtr& object : objects)
            stream.InsertObject(object);
        const std::string path = m_dir.File(name);
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(stream.Save(path.c_str())) << name;
        return path;
    }
    // The file name doubles as the node name, so a case can compare ModelName with the very string
    // it saved under.
    std::string SaveModel(const std::string& name) { return SaveFile(name, {EffectTestModel(name)}); }
    std::string ModelName(NiObject* object)
    {
        // A null pointer, an object that is no node and a node without a name all give "(none)",
        // so a request that failed can be compared like one that succeeded.
        NiNode* model = NiDynamicCast(NiNode, object);
        const char* name = model ? static_cast<const char*>(model->GetName()) : nullptr;
        return name ? name : "(none)";
    }
    // Released prototypes are handed over to m_released and not destroyed at once, so a case can
    // still look at their names. The result is how many were released by this call.
    int32_t Release(int32_t max = 2) { return ReleaseUnusedEffectModels(m_released, max); }

    TempDir m_dir;
    std::string m_savedModelPath;
    std::string m_savedEffectPath;
    std::vector<NiObjectPtr> m_released;
    bool m_bEngineStarted = false;
};

TEST_F(EffectObjectTest, TargetHandshakeTellsTheOldTargetFirstAndEveryWayOfLeaving)
{
    // The targets stand outside the inner block because the effect's destructor still sends a
    // message to the target it has at that moment.
    CChaseTarget a("A");
    CChaseTarget b("B");
    {
        CTestEffect effect;
        effect.SetTarget(&a);
        effect.SetTarget(&b);
        EXPECT_EQ(effect.GetTarget(), &b);
        effect.DetachTarget();
        // The second call finds no target and sends nothing; the log holds a single "B 138" for
        // the two calls.
        effect.DetachTarget();
        EXPECT_EQ(effect.GetTarget(), nullptr);
        effect.SetTarget(&a);
        effect.OnRemove();
        // The target is left set on purpose: the closing brace destroys the effect, and the last
        // "B 138" comes from its destructor.
        effect.SetTarget(&b);
    }
    // In pairs: a target set (140) and left again (138). A is left by a change to B, B by
    // DetachTarget, A by OnRemove and B by the destructor. On the change A hears 138 before B
    // hears 140.
    const std::vector<std::string> expected = {"A 140", "A 138", "B 140", "B 138", "A 140", "A 138", "B 140", "B 138"};
    EXPECT_EQ(SceneEventLog(), expected);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(EffectObjectTest, ATargetThatGoesAwayIsForgottenWithoutAnswer)
{
    CChaseTarget a("A");
    CTestEffect effect;
    effect.SetTarget(&a);
    // Drops the "A 140" of SetTarget, so the log check below sees only what the departure causes.
    SceneEventLog().clear();
    // The sender is the target that is going away, so the effect just drops its pointer. Sending
    // the usual 138 would call back into an object on its way out.
    EXPECT_EQ(effect.OnMessage(&a, ENTM_CHASE_TARGET_GONE, 0, 0), 0);
    EXPECT_EQ(effect.GetTarget(), nullptr);
    EXPECT_TRUE(SceneEventLog().empty());
    EXPECT_TRUE(TakeReports().empty());
    // Once more with no target: reported and ignored.
    effect.OnMessage(&a, ENTM_CHASE_TARGET_GONE, 0, 0);
    // A report carries the text of the condition that did not hold. Taking the reports also
    // empties the list, so this sees just the one from the second message.
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"m_pTarget"});
    EXPECT_FALSE(effect.UpdateBasic(0.1f, 1.0f));
    EXPECT_FALSE(effect.Update(0.1f, 1.0f));
    EXPECT_TRUE(effect.IsKindOf(&CEffectObject::ms_RTTI));
    EXPECT_TRUE(effect.IsKindOf(&CGameBaseObject::ms_RTTI));
    // An effect object and a CGameObject share the base class only, so code that looks for a
    // CGameObject must not find an effect.
    EXPECT_FALSE(effect.IsKindOf(&CGameObject::ms_RTTI));
}

TEST_F(EffectObjectTest, OnePathInAnyLetterCaseIsReadOnceAndGivesDistinctClones)
{
    SaveModel("eff/Spark.nif");
    const std::string path = m_dir.File("eff/Spark.nif");
    std::string upper = path;
    // The parameter is an unsigned char because toupper is undefined for negative values, which a
    // plain char of a non-ASCII folder name can have.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    NiNodePtr first = GetEffectModel(path.c_str());
    ASSERT_TRUE(first);
    // The file is gone: the second request must come from the cache.
    std::filesystem::remove(path);
    // Had the cache treated the upper-case path as a new one, it would have had to read the
    // missing file, which gives null here and adds reports.
    NiNodePtr second = GetEffectModel(upper.c_str());
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(ModelName(second), "eff/Spark.nif");
    EXPECT_EQ(CEffectObject::GetCachedModelCount(), 1u);
    EXPECT_TRUE(TakeReports().empty());
}

// The same path asked again keeps the key made for it: paths asked one after another, again and
// in turns, each give a clone of their own model.
TEST_F(EffectObjectTest, PathsAskedInTurnsEachGiveTheirOwnModel)
{
    SaveModel("eff/dust.nif");
    SaveModel("eff/Splash.nif");
    const std::string dust = m_dir.File("eff/dust.nif");
    const std::string splash = m_dir.File("eff/Splash.nif");
    // The order covers a path repeated at once, a change to another and back, and no path at all
    // in between. The request after the null one shows that a missing path does not upset what is
    // remembered for the last.
    const struct
    {
        const std::string* path;
        const char* model;
    } asks[] = {{&dust, "eff/dust.nif"}, {&dust, "eff/dust.nif"},     {&splash, "eff/Splash.nif"},
                {&dust, "eff/dust.nif"}, {&splash, "eff/Splash.nif"}, {&splash, "eff/Splash.nif"},
                {nullptr, nullptr},      {&dust, "eff/dust.nif"}};
    for (const auto& ask : asks)
    {
        NiNodePtr model = GetEffectModel(ask.path ? ask.path->c_str() : nullptr);
        if (!ask.path)
        {
            // Null or some other model are both accepted here; what must not come back is the
            // model of the path asked just before.
            EXPECT_FALSE(model && ModelName(model) == "eff/dust.nif") << "no path is no model of the last one";
            continue;
        }
        ASSERT_TRUE(model) << ask.model;
        EXPECT_EQ(ModelName(model), ask.model);
    }
    // Eight requests leave one entry for each of the two files, and the null request adds none.
    EXPECT_EQ(CEffectObject::GetCachedModelCount(), 2u);
    TakeReports();
}

// What the requested file holds, and whether "error.nif" stands in.
struct SEffectFileCase
{
    const char* label;
    int32_t content; // 0 missing, 1 a node, 2 a node then an extra object, 3 an extra object first, 4 nothing
    bool errorModel;
    const char* expectedModel;
    // Entries in the cache after the request. An error model standing in counts as one, under the
    // requested path; a request that gives null leaves none.
    size_t cached;
    // Reports made by the one request: one when the error model can stand in, three when it cannot
    // be read either.
    size_t reports;
};

TEST_F(EffectObjectTest, MissingOrMalformedFilesFallBackToTheErrorModelOrGiveNull)
{
    // Only the first object of a file decides: a node followed by something else is used and
    // merely reported, while a node in second place does not save the file.
    const SEffectFileCase cases[] = {
        {"a node", 1, true, "eff/x.nif", 1, 0},
        {"a node and a second object", 2, true, "eff/x.nif", 1, 1},
        {"missing, error model", 0, true, "error.nif", 1, 1},
        {"missing, no error model", 0, false, "(none)", 0, 3},
        {"no node first, error model", 3, true, "error.nif", 1, 1},
        {"no node first, no error model", 3, false, "(none)", 0, 3},
        {"no object, error model", 4, true, "error.nif", 1, 1},
        {"no object, no error model", 4, false, "(none)", 0, 3},
    };
    for (const SEffectFileCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Both names are used again by the next case, so files of the previous one must go first.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(m_dir.File("eff/x.nif"));
        std::filesystem::remove(m_dir.File("error.nif"));
        if (c.errorModel)
            SaveModel("error.nif");
        if (c.content == 1)
            SaveModel("eff/x.nif");
        else if (c.content == 2)
            SaveFile("eff/x.nif", {EffectTestModel("eff/x.nif"), new NiStringExtraData("extra")});
        else if (c.content == 3)
            SaveFile("eff/x.nif", {new NiStringExtraData("extra"), EffectTestModel("eff/x.nif")});
        else if (c.content == 4)
            SaveFile("eff/x.nif", {});
        NiNodePtr model = GetEffectModel(m_dir.File("eff/x.nif").c_str());
        EXPECT_EQ(ModelName(model), c.expectedModel);
        EXPECT_EQ(CEffectObject::GetCachedModelCount(), c.cached);
        EXPECT_EQ(TakeReports().size(), c.reports);
        model = nullptr;
        // Without this the next case would be answered from the entry of the same path and its
        // file would not be read.
        CEffectObject::ClearModelCache();
    }
}

TEST_F(EffectObjectTest, AMissingFileShowsTheErrorModelUnderItsOwnKeyUntilCleared)
{
    SaveModel("error.nif");
    const std::string path = m_dir.File("eff/late.nif");
    EXPECT_EQ(ModelName(GetEffectModel(path.c_str())), "error.nif");
    SaveModel("eff/late.nif");
    // The file exists by now, but the path already has an entry, the error model's, and the disk
    // is not looked at again until the cache is cleared.
    EXPECT_EQ(ModelName(GetEffectModel(path.c_str())), "error.nif");
    CEffectObject::ClearModelCache();
    EXPECT_EQ(ModelName(GetEffectModel(path.c_str())), "eff/late.nif");
    TakeReports();
}

TEST_F(EffectObjectTest, PrototypesGoAfterThirtySecondsOnlyWhenNoCloneLives)
{
    const std::string path = SaveModel("eff/a.nif");
    NiNodePtr clone = GetEffectModel(path.c_str());
    // The smart pointer held the only clone, so from here on only the age keeps the prototype in
    // the cache.
    clone = nullptr;
    // One millisecond short of the age; the single millisecond added below makes exactly 30000,
    // which is enough.
    AdvanceClock(29999);
    EXPECT_EQ(Release(), 0);
    EXPECT_EQ(CEffectObject::GetCachedModelCount(), 1u);
    AdvanceClock(1);
    EXPECT_EQ(Release(), 1);
    EXPECT_EQ(CEffectObject::GetCachedModelCount(), 0u);
    ASSERT_EQ(m_released.size(), 1u);
    EXPECT_EQ(ModelName(m_released[0]), "eff/a.nif");

    // A living clone restarts the timer: 29 s after the restart the prototype still stays.
    m_released.clear();
    // The prototype has left the cache but the file is still there, so this request reads it again
    // and starts a new entry.
    clone = GetEffectModel(path.c_str());
    AdvanceClock(30000);
    // The age is reached but a clone lives, so this call releases nothing and restarts the timer.
    // The entry then goes at 29000 + 1000 = 30000 ms after this call, not after the request.
    EXPECT_EQ(Release(), 0);
    clone = nullptr;
    AdvanceClock(29000);
    EXPECT_EQ(Release(), 0);
    AdvanceClock(1000);
    EXPECT_EQ(Release(), 1);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(EffectObjectTest, OneCleanUpReleasesAtMostItsCountInKeyOrder)
{
    std::vector<std::string> paths;
    for (const char* name : {"eff/e1.nif", "eff/e2.nif", "eff/e3.nif", "eff/e4.nif", "eff/e5.nif"})
    {
        paths.push_back(SaveModel(name));
        // The returned clone is a temporary that dies at the end of the statement, so all five
        // prototypes are without clones.
        GetEffectModel(paths.back().c_str());
    }
    std::vector<CResourceKey> keys;
    for (std::string path : paths)
    {
        std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
        // The cache goes by CResourceKey order, which need not be the alphabetical order of the
        // paths. The expected order is therefore made from the same keys, built from the
        // lower-case path.
        keys.emplace_back(path);
    }
    std::sort(keys.begin(), keys.end());
    AdvanceClock(EFFECT_MODEL_RELEASE_AGE);
    // A limit of zero releases nothing, although all five are old enough.
    EXPECT_EQ(Release(0), 0);
    EXPECT_EQ(Release(2), 2);
    EXPECT_EQ(CEffectObject::GetCachedModelCount(), 3u);
    ASSERT_EQ(m_released.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        const std::string name = ModelName(m_released[i]);
        // Cuts off the four characters of "eff/": "eff/e1.nif" becomes "e1.nif", which has to
        // occur in the text of the key expected at this place.
        EXPECT_NE(keys[i].GetText().find(name.substr(4)), std::string::npos) << name;
    }
    // The limit may be larger than what is left: three of five remain after the first two.
    EXPECT_EQ(Release(8), 3);
}

TEST_F(EffectObjectTest, TheReleaseAgeSurvivesTheClockWrap)
{
    // 4096 ms before the 32-bit clock wraps. At the release the clock reads 25904, less than at
    // the request, so only an unsigned difference gives the true age of 30000.
    SetClock(0xFFFFF000u);
    GetEffectModel(SaveModel("eff/w.nif").c_str());
    AdvanceClock(EFFECT_MODEL_RELEASE_AGE - 1);
    EXPECT_EQ(Release(), 0);
    AdvanceClock(1);
    EXPECT_EQ(Release(), 1);
}

TEST_F(EffectObjectTest, PreloadedEffectsKeepTheirPrototypesUntilShutDown)
{
    for (const char* name :
         {"eff/eff_hit_general_00.nif", "eff/eff_hit_magician_lightningSpark_00.nif", "eff/eff_etc_del.nif"})
        SaveModel(name);
    PreloadEffects();
    EXPECT_EQ(GetPreloadedEffectCount(), 3u);
    EXPECT_EQ(CEffectObject::GetCachedModelCount(), 3u);
    AdvanceClock(10 * EFFECT_MODEL_RELEASE_AGE);
    // The preloaded effects hold clones of their own, so even ten times the age releases nothing.
    // The call restarts the three timers, which is why a full age has to pass after
    // ClearPreloadedEffects as well.
    EXPECT_EQ(Release(8), 0);
    ClearPreloadedEffects();
    EXPECT_EQ(GetPreloadedEffectCount(), 0u);
    AdvanceClock(EFFECT_MODEL_RELEASE_AGE);
    EXPECT_EQ(Release(8), 3);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(EffectObjectTest, APreloadedEffectThatCannotBeReadLeavesANullEntry)
{
    PreloadEffects();
    // The list keeps its length when files are missing, so a failed effect does not move the
    // others to another index.
    EXPECT_EQ(GetPreloadedEffectCount(), 3u);
    EXPECT_EQ(CEffectObject::GetCachedModelCount(), 0u);
    // Three effects with three reports each, as for a missing file without an error model.
    EXPECT_EQ(TakeReports().size(), 9u);
}

TEST_F(EffectObjectTest, TheWorldTakesTwoPrototypesEverySecondCallAndLetsOneGo)
{
    CGameWorld::Create();
    // The clones are not kept, so the three prototypes need only the age to become free for
    // release.
    for (const char* name : {"eff/w1.nif", "eff/w2.nif", "eff/w3.nif"})
        GetEffectModel(SaveModel(name).c_str());
    AdvanceClock(EFFECT_MODEL_RELEASE_AGE);
    CGameWorld* world = CGameWorld::Get();
    // The first call of each pair changes nothing; the cache still holds all three.
    world->ProcessDeleteRes();
    EXPECT_EQ(CEffectObject::GetCachedModelCount(), 3u);
    world->ProcessDeleteRes();
    EXPECT_EQ(CEffectObject::GetCachedModelCount(), 1u);
    // The second call moved two prototypes from the cache to the list and let one of them go: 2 -
    // 1 = 1 left.
    EXPECT_EQ(world->GetModelReleaseList().size(), 1u);
    world->ProcessDeleteRes();
    world->ProcessDeleteRes();
    EXPECT_EQ(CEffectObject::GetCachedModelCount(), 0u);
    // The fourth call adds the last prototype to the one waiting and again lets one go: 1 + 1 - 1
    // = 1. The sixth finds nothing to add and empties the list.
    EXPECT_EQ(world->GetModelReleaseList().size(), 1u);
    world->ProcessDeleteRes();
    EXPECT_EQ(world->GetModelReleaseList().size(), 1u);
    world->ProcessDeleteRes();
    EXPECT_EQ(world->GetModelReleaseList().size(), 0u);
    // The world's end empties the cache.
    GetEffectModel(m_dir.File("eff/w1.nif").c_str());
    CGameWorld::Destroy();
    EXPECT_EQ(CEffectObject::GetCachedModelCount(), 0u);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(EffectObjectTest, AGivenBackCloneIsHandedOutAgainAsAFreshCloneWouldBe)
{
    const std::string path = SaveFile("eff/play.nif", {PlayingEffectModel("eff/play.nif")});
    NiNodePtr prototype;
    // The second argument receives the prototype the clone was made from. The caller needs it
    // later, because ReturnEffectModel takes the pair.
    NiNodePtr used = GetEffectModel(path.c_str(), &prototype);
    ASSERT_TRUE(used && prototype);
    EXPECT_NE(used, prototype);
    PlayEffectClone(used);
    // A plain pointer, kept only to recognise the object later. A second smart pointer would count
    // as another holder, and the clone would then not be taken back.
    NiNode* kept = used;
    ReturnEffectModel(prototype, used);
    EXPECT_EQ(used, nullptr) << "kept: taken out of the caller's pointer";
    EXPECT_EQ(GetSpareEffectModelCount(), 1u);

    NiNodePtr again = GetEffectModel(path.c_str());
    EXPECT_EQ(again, kept);
    EXPECT_EQ(GetSpareEffectModelCount(), 0u);
    // The single spare is out again, so this clone comes straight from the prototype and is the
    // measure for the one that was played.
    NiNodePtr fresh = GetEffectModel(path.c_str());
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, again) << "no spare left: a new clone";
    ExpectSameEffectState(again, fresh, "handed out");
    // Played alike from here, the two show the same.
    for (float t : {0.0f, 0.3f, 0.9f})
    {
        // Time 0 comes first on purpose: values or remembered times left from the play at 0.7
        // would show up before a later update could cover them.
        again->Update(t, true);
        fresh->Update(t, true);
        ExpectSameEffectState(again, fresh, "at " + std::to_string(t));
    }
    EXPECT_EQ(CEffectObject::GetCachedModelCount(), 1u);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(EffectObjectTest, AGivenBackCloneKeepsTheKeptLightsAndNoOther)
{
    // An effect's user may give its models back still lit by the lights it gives every model:
    // the clone is handed out again with them, and set back as a fresh clone would be otherwise;
    // a clone lit by any other light differs from its prototype and is let go.
    const std::string path = SaveFile("eff/play.nif", {PlayingEffectModel("eff/play.nif")});
    NiDirectionalLightPtr kept = new NiDirectionalLight;
    NiDirectionalLightPtr other = new NiDirectionalLight;
    // The setting is shared by the whole process and takes up to two lights; the second place
    // stays empty here.
    SetEffectModelKeptLights(kept, nullptr);
    struct SCase
    {
        const char* label;
        bool otherLight;
    } cases[] = {{"lit by the kept light", false}, {"lit by another light", true}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        NiNodePtr prototype;
        NiNodePtr clone = GetEffectModel(path.c_str(), &prototype);
        ASSERT_TRUE(clone);
        NiNode* given = clone;
        (c.otherLight ? other : kept)->AttachAffectedNode(clone);
        PlayEffectClone(clone);
        ReturnEffectModel(prototype, clone);
        // The count is 1 in both cases: a clone with a foreign light is accepted when given back
        // and rejected only when it is about to be handed out.
        ASSERT_EQ(GetSpareEffectModelCount(), 1u);
        NiNodePtr again = GetEffectModel(path.c_str());
        ASSERT_TRUE(again);
        // The same object comes back only in the first case; in the second the request drops the
        // spare and makes a new clone, which has neither light.
        EXPECT_EQ(again == given, !c.otherLight);
        EXPECT_EQ(again->GetEffectList().FindPos(kept) != nullptr, !c.otherLight);
        EXPECT_EQ(again->GetEffectList().FindPos(other), nullptr);
        NiNodePtr fresh = GetEffectModel(path.c_str());
        ExpectSameEffectState(again, fresh, "handed out");
        CEffectObject::ClearModelCache();
    }
    // Takes the light out of the shared setting again, so that later cases do not start with it.
    SetEffectModelKeptLights(nullptr, nullptr);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(EffectObjectTest, ACloneThatCannotBeSetBackIsLetGo)
{
    const std::string path = SaveFile("eff/play.nif", {PlayingEffectModel("eff/play.nif")});
    const std::string other = SaveFile("eff/look.nif", {PlayingEffectModel("eff/look.nif", true)});
    struct SCase
    {
        const char* label;
        int32_t kind; // 0 held elsewhere too, 1 in a tree, 2 its prototype left the cache, 3 a kind not set back
    } cases[] = {{"held elsewhere too", 0}, {"still in a tree", 1}, {"prototype gone", 2}, {"look-at controller", 3}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        NiNodePtr prototype;
        NiNodePtr clone = GetEffectModel((c.kind == 3 ? other : path).c_str(), &prototype);
        ASSERT_TRUE(clone);
        NiNodePtr holder = clone;
        NiNodePtr parent = new NiNode;
        // Drops the extra reference for the other kinds, so that each of them has only its own
        // reason to be turned away.
        if (c.kind != 0)
            holder = nullptr;
        if (c.kind == 1)
            parent->AttachChild(clone);
        // The local pointer keeps the prototype alive, but the cache no longer has an entry for
        // it, so there is no place for its spare to wait.
        if (c.kind == 2)
            CEffectObject::ClearModelCache();
        ReturnEffectModel(prototype, clone);
        // A clone that is turned away stays in the caller's pointer, while a clone that is kept
        // empties it. Callers can tell the two outcomes apart by this alone.
        EXPECT_NE(clone, nullptr) << "left to the caller";
        EXPECT_EQ(GetSpareEffectModelCount(), 0u);
        if (c.kind == 1)
            parent->DetachChild(clone);
        CEffectObject::ClearModelCache();
    }

    // At most the limit wait.
    NiNodePtr prototype;
    std::vector<NiNodePtr> clones;
    // The loop runs up to and including the limit, so it makes one clone too many; given back in
    // order, the last is the one that finds the places taken.
    for (size_t i = 0; i <= EFFECT_MODEL_SPARE_LIMIT; i++)
        clones.push_back(GetEffectModel(path.c_str(), &prototype));
    for (NiNodePtr& clone : clones)
        ReturnEffectModel(prototype, clone);
    EXPECT_EQ(GetSpareEffectModelCount(), EFFECT_MODEL_SPARE_LIMIT);
    EXPECT_NE(clones.back(), nullptr);

    // A clone whose shape changed while in use is not handed out again: a new clone comes.
    CEffectObject::ClearModelCache();
    clones.clear();
    NiNodePtr grown = GetEffectModel(path.c_str(), &prototype);
    grown->AttachChild(new NiNode);
    NiNode* grownPointer = grown;
    ReturnEffectModel(prototype, grown);
    // The added child goes unnoticed when the clone is given back. The comparison with the
    // prototype happens at the next request, which discards the spare and leaves none.
    EXPECT_EQ(GetSpareEffectModelCount(), 1u);
    NiNodePtr next = GetEffectModel(path.c_str());
    EXPECT_NE(next, grownPointer);
    EXPECT_EQ(next->GetArrayCount(), prototype->GetArrayCount());
    EXPECT_EQ(GetSpareEffectModelCount(), 0u);
    EXPECT_TRUE(TakeReports().empty());
}

// A crowd's effects swing above their last peak: the clones in use beyond it were made, half as
// many again as were out, when the spares first ran dry, not one clone for each effect beyond it;
// a model none of whose clones came back yet makes none ahead.
TEST_F(EffectObjectTest, AModelInUseByMoreThanEverBeforeMakesSparesForASwingAboveItsPeak)
{
    const std::string path = SaveFile("eff/play.nif", {PlayingEffectModel("eff/play.nif")});
    NiNodePtr prototype;
    std::vector<NiNodePtr> inUse;
    // Takes clones until the given number is in use and returns how many of the requests made
    // spares ahead.
    const auto handOutUpTo = [&](size_t count) {
        size_t growths = 0;
        while (inUse.size() < count)
        {
            const size_t before = GetSpareEffectModelCount();
            inUse.push_back(GetEffectModel(path.c_str(), &prototype));
            EXPECT_TRUE(inUse.back());
            // An ordinary request takes one spare or leaves the count at zero. A count that rises
            // across a request therefore means that clones were made ahead.
            growths += GetSpareEffectModelCount() > before ? 1 : 0;
        }
        return growths;
    };
    const auto giveAllBack = [&]() {
        for (NiNodePtr& clone : inUse)
        {
            ReturnEffectModel(prototype, clone);
            // Checks that each clone was really kept. One left to the caller would make the later
            // counts meaningless.
            EXPECT_EQ(clone, nullptr);
        }
        inUse.clear();
    };
    EXPECT_EQ(handOutUpTo(40), 0u) << "none made ahead before a clone came back";
    std::vector<NiNode*> distinct(inUse.begin(), inUse.end());
    // Sorting puts equal pointers next to each other, so std::unique finds any clone that was
    // handed out twice.
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "each in use once";
    giveAllBack();
    const size_t kept = GetSpareEffectModelCount();
    EXPECT_EQ(kept, 40u);

    // 53 clones are asked for with 40 waiting. The 41st request finds none, makes its own and 40 /
    // 2 = 20 more, and the last 12 are served from those.
    EXPECT_EQ(handOutUpTo(kept + kept / 3), 1u) << "one growth serves the swing";
    giveAllBack();
    // The clone of the call that found none, and half the clones out then.
    EXPECT_EQ(GetSpareEffectModelCount(), kept + 1 + kept / 2);
    EXPECT_EQ(handOutUpTo(kept + 1 + kept / 2), 0u);
    giveAllBack();
    EXPECT_TRUE(TakeReports().empty());
}

// A declaration as the renderer makes one at a geometry's first draw.
class CDrawnDeclaration : public NiShaderDeclaration
{};

// Searches depth first and returns the first geometry, in the playing model the triangle below the
// spark. Empty slots pass both casts as null and are skipped.
NiGeometry* FirstGeometry(NiAVObject* object)
{
    if (auto* geometry = NiDynamicCast(NiGeometry, object))
        return geometry;
    if (auto* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); i++)
            if (NiGeometry* found = FirstGeometry(node->GetAt(i)))
                return found;
    return nullptr;
}

// A crowd's effects made ahead when it arrives: spares until those out and those waiting come to
// the total, the model's life answered; a model that cannot be set back makes none. Once a clone
// comes back drawn, every spare, made before it or after, takes its declarations instead of
// building its own at its first draw.
TEST_F(EffectObjectTest, ACrowdsReserveMakesSparesThatTakeTheDeclarationsOfADrawnClone)
{
    const std::string path = SaveFile("eff/play.nif", {PlayingEffectModel("eff/play.nif")});
    // The result is the life of the model in seconds: both controllers have their last key at time
    // 1.
    EXPECT_FLOAT_EQ(ReserveEffectModel(path.c_str(), 30), 1.0f) << "the latest end key of its controllers";
    EXPECT_EQ(GetSpareEffectModelCount(), 30u);
    NiNodePtr prototype;
    std::vector<NiNodePtr> inUse;
    for (int i = 0; i < 10; ++i)
        inUse.push_back(GetEffectModel(path.c_str(), &prototype));
    EXPECT_EQ(GetSpareEffectModelCount(), 20u);
    // 10 out and 20 waiting already make 30, more than the 25 asked for, so nothing is made.
    ReserveEffectModel(path.c_str(), 25);
    EXPECT_EQ(GetSpareEffectModelCount(), 20u) << "the clones out count towards the total";
    while (inUse.size() < 30)
        inUse.push_back(GetEffectModel(path.c_str(), &prototype));
    EXPECT_EQ(GetSpareEffectModelCount(), 0u) << "each took one made ahead: no growth";

    NiShaderDeclarationPtr drawn = new CDrawnDeclaration;
    for (NiNodePtr& clone : inUse)
    {
        ASSERT_TRUE(clone);
        ASSERT_NE(FirstGeometry(clone), nullptr);
        // Nothing has been drawn and there is no renderer here, so the reserved clones have no
        // declaration yet.
        EXPECT_EQ(FirstGeometry(clone)->GetShaderDecl(), nullptr);
    }
    // Only the eleventh clone is marked as drawn. Ten are given back before it and nineteen after
    // it, so both sides of its return are covered.
    FirstGeometry(inUse[10])->SetShaderDeclaration(drawn);
    for (NiNodePtr& clone : inUse)
        ReturnEffectModel(prototype, clone);
    // 30 are waiting, so this call makes 10 more, after the drawn clone came back.
    ReserveEffectModel(path.c_str(), 40);
    EXPECT_EQ(GetSpareEffectModelCount(), 40u);
    for (int i = 0; i < 40; ++i)
    {
        NiNodePtr clone = GetEffectModel(path.c_str());
        ASSERT_TRUE(clone);
        // All forty are checked: those given back before the drawn one, those after it and the ten
        // made last must hold the very same object.
        EXPECT_EQ(FirstGeometry(clone)->GetShaderDecl(), drawn) << "spare " << i;
        inUse.push_back(clone);
    }
    for (NiNodePtr& clone : inUse)
        ReturnEffectModel(prototype, clone);

    const std::string fixed = SaveFile("eff/look.nif", {PlayingEffectModel("eff/look.nif", true)});
    const size_t spares = GetSpareEffectModelCount();
    // The life is still answered for a model that gets no spares, so a caller can use the result
    // without regard to whether any were made.
    EXPECT_FLOAT_EQ(ReserveEffectModel(fixed.c_str(), 10), 1.0f);
    EXPECT_EQ(GetSpareEffectModelCount(), spares) << "a model that cannot be set back makes no spares";
    // There is neither this file nor an error model, so no model is found and the life is 0; the
    // reports of the failed read are dropped below.
    EXPECT_EQ(ReserveEffectModel((m_dir.File("eff/none.nif")).c_str(), 10), 0.0f) << "nothing read";
    TakeReports();
}

// With a renderer the reserve makes its first spare ready to draw, and every spare takes the
// declarations built for it: the crowd's first effects, drawn before any clone has come back,
// build none, and the one they share is what a clone's own first draw builds.
TEST_F(EffectObjectTest, WithARendererTheReservedSparesShareTheDeclarationsOfTheFirstMadeReady)
{
    std::vector<D3D9TestAdapter> adapters = {D3D9StandardTestAdapter()};
    // The hook has to be in place before the renderer is created, since the renderer looks for
    // Direct3D and its adapters at that point.
    CTestDirect3DHook::Install(adapters, {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8});
    NiDX9RendererPtr renderer = NiDX9Renderer::Create(64, 64, NiDX9Renderer::USE_STENCIL, nullptr, nullptr, 0,
                                                      NiDX9Renderer::DEVDESC_HAL_HWVERTEX);
    ASSERT_TRUE(renderer);
    const std::string path = SaveFile("eff/ready.nif", {PlayingEffectModel("eff/ready.nif")});
    // The same model under a second path gets a prototype of its own, so its clone cannot take
    // over the declarations of the reserved ones.
    const std::string plainPath = SaveFile("eff/plain.nif", {PlayingEffectModel("eff/plain.nif")});
    ReserveEffectModel(path.c_str(), 12);
    NiNodePtr prototype;
    std::vector<NiNodePtr> inUse;
    for (int i = 0; i < 12; ++i)
        inUse.push_back(GetEffectModel(path.c_str(), &prototype));
    ASSERT_TRUE(inUse.front());
    // Already present although nothing has been drawn: the reserve made it. In the case without a
    // renderer it was still null at this stage.
    const NiShaderDeclaration* shared = FirstGeometry(inUse.front())->GetShaderDecl();
    ASSERT_NE(shared, nullptr);
    for (NiNodePtr& clone : inUse)
        EXPECT_EQ(FirstGeometry(clone)->GetShaderDecl(), shared);

    // A clone of the same model made without a reserve builds its own at its first draw: the same.
    NiNodePtr plain = GetEffectModel(plainPath.c_str());
    ASSERT_TRUE(plain);
    NiGeometry* drawn = FirstGeometry(plain);
    EXPECT_EQ(drawn->GetShaderDecl(), nullptr);
    // Computes the world transform, which the draw uses.
    plain->Update(0.0f);
    ASSERT_TRUE(renderer->BeginFrame());
    ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(0));
    // The camera stands at z = 10 and looks down the negative z axis, towards the model near the
    // origin; the near and far planes are at 1 and 100.
    renderer->Do_SetCameraData(NiPoint3(0, 0, 10), NiPoint3(0, 0, -1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0),
                               NiFrustum(-1, 1, 1, -1, 1, 100, false), NiRect<float>(0, 1, 1, 0));
    drawn->RenderImmediate(renderer);
    renderer->EndUsingRenderTargetGroup();
    renderer->EndFrame();
    ASSERT_NE(drawn->GetShaderDecl(), nullptr);
    const auto* made = static_cast<const NiDX9ShaderDeclaration*>(shared);
    const auto* built = static_cast<const NiDX9ShaderDeclaration*>(drawn->GetShaderDecl());
    // The two declarations are separate objects, so their vertex elements are compared and not
    // their addresses.
    const std::vector<D3DVERTEXELEMENT9>& expected = built->GetElements();
    const std::vector<D3DVERTEXELEMENT9>& elements = made->GetElements();
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(elements.size(), expected.size());
    // A vertex element is two 16-bit and four 8-bit fields without padding, so comparing the raw
    // bytes compares exactly the fields.
    for (size_t e = 0; e < elements.size(); ++e)
        EXPECT_EQ(std::memcmp(&elements[e], &expected[e], sizeof(D3DVERTEXELEMENT9)), 0) << e;

    for (NiNodePtr& clone : inUse)
        ReturnEffectModel(prototype, clone);
    // The clones, the prototype and the cache may hold objects made by the renderer, so they go
    // first, then the renderer, and last the hook that supplies its Direct3D.
    inUse.clear();
    plain = nullptr;
    prototype = nullptr;
    CEffectObject::ClearModelCache();
    renderer = nullptr;
    CTestDirect3DHook::Uninstall();
    TakeReports();
}

TEST_F(EffectObjectTest, SparesGoWithTheirPrototypeAfterThirtySeconds)
{
    const std::string path = SaveFile("eff/play.nif", {PlayingEffectModel("eff/play.nif")});
    NiNodePtr prototype;
    NiNodePtr clone = GetEffectModel(path.c_str(), &prototype);
    ReturnEffectModel(prototype, clone);
    // Leaves the cache as the only holder of the prototype, as it would be once an effect has
    // ended.
    prototype = nullptr;
    ASSERT_EQ(GetSpareEffectModelCount(), 1u);
    AdvanceClock(EFFECT_MODEL_RELEASE_AGE - 1);
    EXPECT_EQ(Release(), 0);
    AdvanceClock(1);
    // A waiting spare does not count as a living clone. If it did, it would keep its prototype in
    // the cache and restart the timer at each clean-up.
    EXPECT_EQ(Release(), 1);
    EXPECT_EQ(CEffectObject::GetCachedModelCount(), 0u);
    EXPECT_EQ(GetSpareEffectModelCount(), 0u);
    EXPECT_EQ(m_released.size(), 1u) << "the prototype (its spare went first)";
}

TEST_F(EffectObjectTest, SoundObjectsHaveNoPosition)
{
    CSoundObject sound;
    // A position is never expected to be asked of a sound, so the call is reported, but it still
    // returns a usable reference to the origin.
    const NiPoint3& position = sound.GetPosition();
    EXPECT_EQ(position, NiPoint3(0, 0, 0));
    sound.SetPosition(NiPoint3(1, 2, 3));
    EXPECT_EQ(sound.GetPosition(), NiPoint3(0, 0, 0));
    // One report for each of the two reads and the write. The extra parentheses keep the
    // preprocessor from splitting the macro's argument at the commas inside the braces.
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"false", "false", "false"}));
    // A message is accepted without a sender and answered with 0.
    EXPECT_EQ(sound.OnMessage(nullptr, ENTM_CREATED, 0, 0), 0);
    EXPECT_TRUE(sound.IsKindOf(&CGameBaseObject::ms_RTTI));
    EXPECT_FALSE(sound.IsKindOf(&CEffectObject::ms_RTTI));
}
} // namespace
