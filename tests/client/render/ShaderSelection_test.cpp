// The choice of named shaders: default and alpha names for a table of vertex data, skinning,
// tags and the silhouette switch; applying a name (and refusing to over texture effects); the
// tags that keep a geometry's material; the string tag of a geometry or its parent.
#include "support/PlainTestMaterial.h"
#include "client/render/ShaderHelper.h"
#include "client/render/ShaderSelection.h"
#include "client/util/Assert.h"
#include "engine/main/NiBooleanExtraData.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Takes the memory from NiMemAlloc and constructs every element in place; nothing here frees it,
// since the arrays are handed to NiTriShapeData. The parentheses in T() matter for the index
// array: they set each unsigned short to 0, so all three indices name vertex 0 and stay below the
// vertex count of 3.
template <class T>
T* SelectionArray(unsigned int count)
{
    T* array = static_cast<T*>(NiMemAlloc(sizeof(T) * count));
    for (unsigned int i = 0; i < count; i++)
        new (&array[i]) T();
    return array;
}

// The tests fill this by position, so the field order must not change: {true, false, true, true}
// means normals, no colours, a texture set and a skin.
struct SelectionShape
{
    bool normals, colours, texture, skinned;
};

// A textured triangle with the vertex data asked for, a property state with a vertex-colour
// property, under a parent node.
NiTriShape* SelectionGeometry(const SelectionShape& s, NiNode* parent)
{
    // A missing kind of vertex data is a null array; positions are always there. The texture set
    // count follows the same flag as its array, 1 with it and 0 without, so that the two agree.
    auto* data = new NiTriShapeData(3, SelectionArray<NiPoint3>(3), s.normals ? SelectionArray<NiPoint3>(3) : nullptr,
                                    s.colours ? SelectionArray<NiColorA>(3) : nullptr,
                                    s.texture ? SelectionArray<NiPoint2>(3) : nullptr, s.texture ? 1 : 0, 0, 1,
                                    SelectionArray<unsigned short>(3));
    auto* shape = new NiTriShape(data);
    // Attached even when the shape has no texture coordinates: without a texturing property and
    // its base texture the selection gives no name at all, and the rows without coordinates expect
    // one.
    shape->AttachProperty(new NiTexturingProperty("base.dds"));
    // The property state is put on the geometry by hand, as no update pass over the scene graph
    // runs here to collect it.
    NiPropertyState* state = new NiPropertyState;
    state->SetProperty(new NiVertexColorProperty);
    shape->SetPropertyState(state);
    if (s.skinned)
    {
        // The parent serves both as the skeleton root and as the only bone, which is enough to
        // give the geometry a skin instance.
        NiAVObject** bones = new NiAVObject*[1];
        bones[0] = parent;
        shape->SetSkinInstance(
            new NiSkinInstance(new NiSkinData(1, new NiSkinData::BoneRecord[1], NiTransform()), parent, bones));
    }
    // The parent's reference keeps the shape alive. The caller gets a plain pointer, which is good
    // only as long as the parent lives and keeps this child.
    parent->AttachChild(shape);
    return shape;
}

// Constructing one is enough for SetShaderByName to find it by its name; the tests make no further
// call to register it.
class NamedMaterial : public PlainTestMaterial
{
public:
    explicit NamedMaterial(const char* name) : PlainTestMaterial(name) {}
};

// Starts the engine if needed, gives each test an empty root node and records the text of every
// assertion reported, so that a test can compare the exact list. What a test changes globally is
// put back in TearDown.
class ShaderSelectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Only a fixture that started the engine shuts it down again; an engine already running
        // when the test begins is left running.
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        m_silhouette = ShaderHelper::ms_bSilhouetteShader;
        // The recorder holds this fixture's address, so TearDown has to remove it before the
        // fixture goes away. Only the expression is kept, as its source text, for example "geom &&
        // shaderName".
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { m_reports.push_back(expression); });
        m_root = new NiNode;
    }
    void TearDown() override
    {
        // The scene and the materials are released here, not by the member destructors, because
        // those run after TearDown and so after NiShutDownEngine.
        m_root = nullptr;
        m_materials.clear();
        SetAssertionRecorder({});
        ShaderHelper::ms_bSilhouetteShader = m_silhouette;
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    NiMaterial* Material(const char* name)
    {
        // The vector holds a reference until TearDown, so the returned pointer stays good even
        // when a later push makes the vector move its elements.
        m_materials.push_back(new NamedMaterial(name));
        return m_materials.back();
    }
    static std::string Active(const NiGeometry* geometry)
    {
        // A geometry without an active material gives "(none)", so tests can compare strings
        // without a null check.
        const NiMaterial* material = geometry->GetActiveMaterial();
        return material ? static_cast<const char*>(material->GetName()) : "(none)";
    }

    bool m_engineStarted = false;
    bool m_silhouette = true;
    std::vector<std::string> m_reports;
    NiNodePtr m_root;
    std::vector<NiMaterialPtr> m_materials;
};
} // namespace

// A name is the kind of shader, then _Pos with _Nor, _Color and _UV for the data present, then _0.
// The suffix is left out both when all three are present and when none is. The first row has a
// skin, normals and coordinates with the switch on: Df_SilhouetteSkinned, _Pos_Nor_UV, _0. The
// switch alone changes nothing for the rigid rows.
TEST_F(ShaderSelectionTest, DefaultNamesFollowTheVertexDataSkinningAndSilhouetteSwitch)
{
    struct
    {
        SelectionShape shape;
        bool silhouette, ignoreColours;
        const char* expected;
    } const cases[] = {
        {{true, false, true, true}, true, false, "Df_SilhouetteSkinned_Pos_Nor_UV_0"},
        {{true, false, true, true}, false, false, "Df_Skinned_No_Sil_Pos_Nor_UV_0"},
        {{false, true, false, true}, false, false, "Df_Skinned_No_Sil_Pos_color_0"}, // the lower-case c
        {{false, true, false, true}, true, false, "Df_SilhouetteSkinned_Pos_Color_0"},
        {{true, true, true, false}, true, false, "Df_Rigid_No_Sil_0"}, // all three: no suffix
        {{false, false, false, false}, true, false, "Df_Rigid_No_Sil_0"},
        {{true, true, false, false}, true, false, "Df_Rigid_No_Sil_Pos_Nor_Color_0"},
        {{true, true, false, false}, true, true, "Df_Rigid_No_Sil_Pos_Nor_0"}, // colours ignored
        {{false, true, true, false}, true, false, "Df_Rigid_No_Sil_Pos_Color_UV_0"},
        {{false, false, true, false}, true, false, "Df_Rigid_No_Sil_Pos_UV_0"},
        {{true, false, false, true}, true, true, "Df_SilhouetteSkinned_Pos_Nor_0"},
    };
    for (const auto& c : cases)
    {
        // Set before the call because the selection depends on this global switch.
        ShaderHelper::ms_bSilhouetteShader = c.silhouette;
        NiTriShape* shape = SelectionGeometry(c.shape, m_root);
        const char* name = SelectDefaultShader(shape, c.ignoreColours, false);
        // A null name ends the whole test here, so the rows after it are not run; a wrong name
        // fails only its own row.
        ASSERT_NE(name, nullptr) << c.expected;
        EXPECT_STREQ(name, c.expected);
    }
    EXPECT_TRUE(m_reports.empty());
}

// The string tag sits on the parent and reaches the geometry through the lookup that falls back to
// it, while the boolean tag is on the geometry itself. The selection names carry no vertex suffix,
// although every shape here has normals and coordinates.
TEST_F(ShaderSelectionTest, TagsChooseSelectionSilhouetteAndSpecularShaders)
{
    struct
    {
        const char* tag;      // string extra data of the parent ("" none)
        const char* boolName; // boolean extra data of the geometry ("" none)
        bool silhouette;
        const char* expected;
    } const cases[] = {
        {"sl", "", true, "Df_Silhouette_Pos_Nor_UV_0"},
        {"sl", "", false, "Df_Rigid_No_Sil_Pos_Nor_UV_0"},
        {"specular sl", "", true, "Df_Rigid_No_Sil_Pos_Nor_UV_0"}, // specular only
        {"", "selShdr", true, "Df_Rigid_Select"},
        {"specular", "selShdr", true, "Df_Rigid_No_Sil_Pos_Nor_UV_0"}, // selection is not for specular
    };
    for (const auto& c : cases)
    {
        ShaderHelper::ms_bSilhouetteShader = c.silhouette;
        // A new parent for each row keeps the tag of one row from reaching the next.
        NiNodePtr parent = new NiNode;
        if (c.tag[0])
            parent->AddExtraData(new NiStringExtraData(c.tag));
        NiTriShape* shape = SelectionGeometry({true, false, true, false}, parent);
        if (c.boolName[0])
            shape->AddExtraData(c.boolName, new NiBooleanExtraData(true));
        EXPECT_STREQ(SelectDefaultShader(shape, false, false), c.expected) << c.tag << " " << c.boolName;
    }
    // The silhouette switch is still on from the last row, so this also shows that the selection
    // tag comes before Df_SilhouetteSkinned.
    NiNodePtr parent = new NiNode;
    NiTriShape* skinned = SelectionGeometry({true, false, true, true}, parent);
    skinned->AddExtraData("selShdr", new NiBooleanExtraData(true));
    EXPECT_STREQ(SelectDefaultShader(skinned, false, false), "Df_Skinned_Select");
}

// The vertex suffix follows the rule of the default names, but _ZOnly comes after it and stays
// when the suffix is dropped: all three kinds of data give Alpha_Rigid_ZOnly. The SilShader names
// come from the geometry's silShdr tag and have no vertex suffix.
TEST_F(ShaderSelectionTest, AlphaNamesDependOnDepthOnlyAndIgnoreNoColours)
{
    struct
    {
        SelectionShape shape;
        bool depthOnly, ignoreColours, silTag;
        const char* expected;
    } const cases[] = {
        {{true, false, false, false}, true, false, false, "Alpha_Rigid_Pos_Nor_ZOnly"},
        {{true, true, true, false}, true, false, false, "Alpha_Rigid_ZOnly"},
        {{false, true, true, true}, false, false, false, "Alpha_Skinned_Pos_Color_UV"},
        {{true, true, true, true}, false, false, false, "Alpha_Skinned"},
        {{true, true, false, false}, false, true, false, "Alpha_Rigid_Pos_Nor_Color"}, // colours kept
        {{true, false, true, false}, false, false, true, "Alpha_Rigid_SilShader"},
        {{true, false, true, true}, false, false, true, "Alpha_Skinned_SilShader"},
        {{true, false, true, true}, true, false, true, "Alpha_Skinned_Pos_Nor_UV_ZOnly"}, // depth-only wins
    };
    for (const auto& c : cases)
    {
        NiTriShape* shape = SelectionGeometry(c.shape, m_root);
        if (c.silTag)
            shape->AddExtraData("silShdr", new NiBooleanExtraData(true));
        EXPECT_STREQ(SelectAlphaShader(shape, c.ignoreColours, true, c.depthOnly, false), c.expected);
    }
    // Without alpha the default selection runs (and applies its choice).
    ShaderHelper::ms_bSilhouetteShader = false;
    NiTriShape* shape = SelectionGeometry({true, false, true, false}, m_root);
    // The material has to exist before the selection, or applying the name would leave the
    // geometry with no active material.
    Material("Df_Rigid_No_Sil_Pos_Nor_UV_0");
    EXPECT_STREQ(SelectAlphaShader(shape, false, false, false, false), "Df_Rigid_No_Sil_Pos_Nor_UV_0");
    EXPECT_EQ(Active(shape), "Df_Rigid_No_Sil_Pos_Nor_UV_0");
}

TEST_F(ShaderSelectionTest, ApplyingANameSetsTheMaterialUnlessTextureEffectsLightTheGeometry)
{
    NiTriShape* shape = SelectionGeometry({true, false, true, false}, m_root);
    Material("Df_Named");
    SetShaderByName(shape, "Df_Named");
    EXPECT_EQ(Active(shape), "Df_Named");
    EXPECT_EQ(shape->GetActiveMaterial()->GetName(), NiFixedString("Df_Named"));
    SetShaderByName(shape, "Df_Unknown");
    EXPECT_EQ(Active(shape), "(none)") << "an unknown name leaves the default material";
    EXPECT_TRUE(m_reports.empty()) << "nothing is reported for it";

    // Applied again because the unknown name took the earlier material away, and the check below
    // needs one that can be kept.
    SetShaderByName(shape, "Df_Named");
    NiDynamicEffectStatePtr effects = new NiDynamicEffectState;
    NiTextureEffect* projected = new NiTextureEffect;
    // A reference of the test's own, so that the effect's life does not hang on the effect state
    // alone.
    NiDynamicEffectPtr keep = projected;
    effects->AddEffect(projected);
    shape->SetEffectState(effects);
    // The material exists, so the refusal below can come only from the texture effect and not from
    // an unknown name.
    Material("Df_Other");
    SetShaderByName(shape, "Df_Other");
    EXPECT_EQ(Active(shape), "Df_Named") << "a geometry lit by a projected light keeps its material";

    // A null geometry and a null name fail the same condition, hence two equal entries. The exact
    // comparison also shows that the refused change above reported nothing.
    SetShaderByName(nullptr, "Df_Named");
    SetShaderByName(shape, nullptr);
    EXPECT_EQ(m_reports, (std::vector<std::string>{"geom && shaderName", "geom && shaderName"}));
}

TEST_F(ShaderSelectionTest, WeaponGuardsAndPartSkinsKeepTheirMaterialThroughEverySelection)
{
    Material("Df_Kept");
    Material("Alpha_Rigid_Pos_Nor_UV_ZOnly");
    Material("Df_Rigid_No_Sil_Pos_Nor_UV_0");
    NiNodePtr model = new NiNode;
    NiTriShape* guard = SelectionGeometry({true, false, true, false}, model);
    guard->AddExtraData("wpnGrd", new NiBooleanExtraData(true));
    NiTriShape* part = SelectionGeometry({true, false, true, false}, model);
    part->AddExtraData("prtSkn", new NiBooleanExtraData(true));
    NiTriShape* plain = SelectionGeometry({true, false, true, false}, model);
    NiTriShape* hidden = SelectionGeometry({true, false, true, false}, model);
    // This one has no tag: being culled is enough for the recursive passes to leave it out.
    hidden->SetAppCulled(true);
    // Applying a name directly does not look at the tags or at culling; these matter only to the
    // selections.
    for (NiTriShape* shape : {guard, part, hidden})
        SetShaderByName(shape, "Df_Kept");

    // The plain shape shows that the pass did run: it has normals and coordinates and gets the
    // depth-only alpha name, while its siblings stay as they were.
    SetAlphaShaderRecursive(model, false, true, true);
    EXPECT_EQ(Active(plain), "Alpha_Rigid_Pos_Nor_UV_ZOnly");
    SetAlphaShaderRecursive(model, false, false, false); // back to the defaults
    EXPECT_EQ(Active(plain), "Df_Rigid_No_Sil_Pos_Nor_UV_0");
    SetDefaultShaderRecursive(model, false);
    for (NiTriShape* shape : {guard, part, hidden})
        EXPECT_EQ(Active(shape), "Df_Kept");
    // Asked directly, the selection answers null for a tagged geometry, so callers have to expect
    // that there may be no name.
    EXPECT_EQ(SelectDefaultShader(guard, false, true), nullptr);
    EXPECT_EQ(SelectAlphaShader(part, false, true, false, true), nullptr);

    // No texturing property or no base texture: no choice either.
    NiTriShape* bare = SelectionGeometry({true, false, true, false}, model);
    bare->RemoveProperty(NiProperty::TEXTURING);
    EXPECT_EQ(SelectDefaultShader(bare, false, false), nullptr);
    // A texturing property without a base texture counts the same as none, and for the alpha
    // choice too.
    bare->AttachProperty(new NiTexturingProperty);
    EXPECT_EQ(SelectAlphaShader(bare, false, true, true, false), nullptr);
}

TEST_F(ShaderSelectionTest, TheStringTagIsTheGeometrysOwnElseItsParents)
{
    NiNodePtr parent = new NiNode;
    parent->AddExtraData(new NiStringExtraData("parent tag"));
    NiTriShape* shape = SelectionGeometry({false, false, false, false}, parent);
    EXPECT_STREQ(GetStringExtraDataValue(shape), "parent tag");
    // A boolean entry goes in first, so the lookup has to pass over entries of other types to
    // reach the string.
    shape->AddExtraData("x", new NiBooleanExtraData(true));
    shape->AddExtraData("own", new NiStringExtraData("own tag"));
    EXPECT_STREQ(GetStringExtraDataValue(shape), "own tag");
    // With neither a tag nor a parent to ask, the search reports the missing parent and returns
    // null.
    NiNodePtr orphan = new NiNode;
    EXPECT_EQ(FindStringExtraData(orphan), nullptr);
    EXPECT_EQ(m_reports, (std::vector<std::string>{"pParentNode"}));
    EXPECT_EQ(FindStringExtraData(nullptr), nullptr);
    // All three start as true, so the check proves that a null geometry has them written as false
    // rather than left alone.
    bool colours = true, normals = true, texture = true;
    GetVertexDataFlags(nullptr, colours, normals, texture);
    EXPECT_FALSE(colours || normals || texture);
}

TEST_F(ShaderSelectionTest, ExtraDataIsAddedOnlyUnderANewName)
{
    NiNodePtr object = new NiNode;
    AddIntegerExtraData(object, "count", 3);
    AddIntegerExtraData(object, "count", 4);
    AddBooleanExtraData(object, "flag");
    AddBooleanExtraData(object, "count"); // the name is taken
    SetStringExtraData(object, "text", "first");
    SetStringExtraData(object, "text", "second");
    SetStringExtraData(object, "flag", "not a string entry"); // tried; the engine keeps names unique
    SetFloatExtraData(object, "ratio", 0.5f);
    AddIntegerExtraData(nullptr, "count", 1);
    // The first value stays: neither the second integer nor the boolean under the same name
    // replaced it.
    EXPECT_EQ(NiDynamicCast(NiIntegerExtraData, object->GetExtraData("count"))->GetValue(), 3);
    EXPECT_NE(NiDynamicCast(NiBooleanExtraData, object->GetExtraData("flag")), nullptr);
    EXPECT_EQ(NiDynamicCast(NiStringExtraData, object->GetExtraData("text"))->GetValue(), NiFixedString("first"));
    // SetFloatExtraData creates no entry for a name the object does not have yet.
    EXPECT_EQ(object->GetExtraData("ratio"), nullptr);
    // Walks the whole list, because a lookup by name would return one entry even if a second had
    // the same name. Empty slots are skipped.
    unsigned int flags = 0;
    for (unsigned int i = 0; i < object->GetExtraDataSize(); i++)
        flags += object->GetExtraDataAt(i) && object->GetExtraDataAt(i)->GetName() == NiFixedString("flag") ? 1 : 0;
    EXPECT_EQ(flags, 1u);
    EXPECT_NE(NiDynamicCast(NiBooleanExtraData, object->GetExtraData("flag")), nullptr);
    // Exactly one report for all the calls above, so repeated names mostly pass in silence.
    EXPECT_EQ(m_reports, (std::vector<std::string>{"false"}));
}

// Each material is stored on the geometry with a number. Both alpha names contain "Fade", so it is
// the number, 7 or 5, that decides between them.
TEST_F(ShaderSelectionTest, MaterialsAreActivatedByKeyAndRestoredFromTheRememberedSlot)
{
    NiTriShape* shape = SelectionGeometry({true, false, true, false}, m_root);
    NiMaterial* plain = Material("Df_Plain_0");
    NiMaterial* fade = Material("Alpha_Fade");
    NiMaterial* fadeOther = Material("Alpha_Fade_Other");
    shape->AddAndActivateMaterial(plain, 0xFFFFFFFF);
    RememberActiveMaterial(shape);
    shape->AddAndActivateMaterial(fadeOther, 7);
    // Added last, so Alpha_Fade is active when key 7 is asked for and that call has to make a real
    // change.
    shape->AddAndActivateMaterial(fade, 5);
    // The slot already holds Df_Plain_0 and is not overwritten with Alpha_Fade, which is why the
    // restore below goes back to the plain material.
    RememberActiveMaterial(shape); // once only

    ActivateMaterialByKey(shape, 7, "Fade");
    EXPECT_EQ(Active(shape), "Alpha_Fade_Other") << "the first with that extra-data value and key";
    ActivateMaterialByKeyRecursive(m_root, 5, "Fade");
    EXPECT_EQ(Active(shape), "Alpha_Fade");
    ActivateMaterialByKey(shape, 9, "Fade"); // none fits: unchanged
    EXPECT_EQ(Active(shape), "Alpha_Fade");

    EXPECT_TRUE(RestoreRememberedMaterial(shape));
    EXPECT_EQ(Active(shape), "Df_Plain_0");
    NiTriShape* other = SelectionGeometry({true, false, true, false}, m_root);
    EXPECT_FALSE(RestoreRememberedMaterial(other)) << "nothing remembered";
    // The remembered slot is an integer entry under this name; an entry of another type is
    // reported and nothing is restored.
    other->AddExtraData("prevMat", new NiBooleanExtraData(true));
    EXPECT_FALSE(RestoreRememberedMaterial(other));
    EXPECT_EQ(m_reports, (std::vector<std::string>{"NiIsKindOf(NiIntegerExtraData, pExtraData)"}));
    EXPECT_FALSE(RestoreRememberedMaterial(nullptr));
}

TEST_F(ShaderSelectionTest, TheStandardMaterialIsActivatedOrTheDefaultSelectionMadeAgain)
{
    struct Case
    {
        const char* name;
        bool hasStandard, hasTag, skinned;
        const char* className;
        std::string active;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"an applied standard material becomes active",
         true,
         false,
         false,
         "NiStandardMaterial",
         "NiStandardMaterial",
         {}},
        {"none applied, a string tag: the default selection again",
         false,
         true,
         false,
         "NiStandardMaterial",
         "(selected)",
         {}},
        {"none applied, no tag: unchanged", false, false, false, "NiStandardMaterial", "Other", {}},
        {"another class is reported", true, true, false, "NiOtherMaterial", "Other", {"0", "0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The reports are compared exactly, so each row has to start with none.
        m_reports.clear();
        NiNodePtr root = new NiNode;
        NiTriShape* shape = SelectionGeometry({true, false, true, c.skinned}, root);
        if (c.hasStandard)
            shape->AddAndActivateMaterial(Material("NiStandardMaterial"), 3);
        // Activated after the standard material, so "Other" is the active one in every row when
        // the call is made.
        shape->AddAndActivateMaterial(Material("Other"), 0xFFFFFFFF);
        // The value is arbitrary; in the second row the presence of the entry is enough to bring
        // the default selection back.
        if (c.hasTag)
            shape->AddExtraData("mtrl", new NiStringExtraData("anything"));
        ApplyMaterialByExtraDataRecursive(root, "mtrl", c.className);
        // This test creates no material with the default name, so the "(selected)" row asks only
        // that "Other" is no longer active.
        const std::string active = Active(shape);
        if (c.active == "(selected)")
            EXPECT_NE(active, "Other") << active;
        else
            EXPECT_EQ(active, c.active);
        EXPECT_EQ(m_reports, c.reports);
    }
    m_reports.clear();
    ApplyMaterialByExtraData(nullptr, "mtrl", "NiStandardMaterial");
    EXPECT_EQ(m_reports, (std::vector<std::string>{"pGeom"}));
}

// No material is created beforehand: the call makes the one it names. The two shapes differ in
// vertex colours and still share it, so vertex data plays no part.
TEST_F(ShaderSelectionTest, ASingleShaderMaterialIsAppliedByNameAfterAReport)
{
    NiTriShape* first = SelectionGeometry({true, false, true, false}, m_root);
    NiTriShape* second = SelectionGeometry({true, true, true, false}, m_root);
    ApplySingleShaderMaterialRecursive(m_root, "Df_Test_Single");
    EXPECT_EQ(Active(first), "Df_Test_Single");
    EXPECT_EQ(Active(second), "Df_Test_Single");
    EXPECT_EQ(first->GetActiveMaterial(), second->GetActiveMaterial()) << "one material of that name";
    // Has to stop the test on a wrong count, as the next line reads the first element. The text
    // there is the checked expression as written, so its exclamation mark and quotes belong to it.
    ASSERT_EQ(m_reports.size(), 2u) << "one report per geometry";
    EXPECT_EQ(m_reports[0], "!\"사용하지마시오 !!\"");
}
