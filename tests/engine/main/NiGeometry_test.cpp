// Geometry objects: triangles from shapes and strips, world bounds from the
// shared data, material slots and their flagging by the update passes.
#include "NifTestSupport.h"
#include "support/PlainTestMaterial.h"

#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriStrips.h"
#include "engine/main/NiZBufferProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>

namespace
{
NiPoint3* Quad()
{
    return NewArray<NiPoint3>({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
}
} // namespace

TEST(NiGeometryObjects, TrianglesPointIntoTheVertices)
{
    NiTriShapePtr spShape =
        new NiTriShape(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 2, NewArray<unsigned short>({0, 1, 2, 0, 2, 3}));
    NiTriStripsPtr spStrips = new NiTriStrips(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 2, 1,
                                              NewArray<unsigned short>({4}), NewArray<unsigned short>({0, 1, 3, 2}));
    NiPoint3 *pk0, *pk1, *pk2;
    spShape->GetTriangle(1, pk0, pk1, pk2);
    NiPoint3* pkV = spShape->GetModelData()->GetVertices();
    EXPECT_EQ(pk0, &pkV[0]);
    EXPECT_EQ(pk1, &pkV[2]);
    EXPECT_EQ(pk2, &pkV[3]);
    spStrips->GetTriangle(1, pk0, pk1, pk2);
    pkV = spStrips->GetModelData()->GetVertices();
    EXPECT_EQ(pk0, &pkV[3]);
    EXPECT_EQ(pk1, &pkV[1]);
    EXPECT_EQ(pk2, &pkV[2]);
    EXPECT_EQ(spStrips->GetTriangleCount(), 2);
}

TEST(NiGeometryObjects, WorldBoundFollowsTheData)
{
    NiNodePtr spRoot = new NiNode;
    NiTriShapePtr spShape =
        new NiTriShape(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 2, NewArray<unsigned short>({0, 1, 2, 0, 2, 3}));
    spShape->SetTranslate(NiPoint3(10, 0, 0));
    spShape->SetScale(2.0f);
    spRoot->AttachChild(spShape);
    spRoot->Update(0.0f);
    EXPECT_EQ(spShape->GetWorldBound().GetCenter(), NiPoint3(12, 2, 0));
    EXPECT_NEAR(spShape->GetWorldBound().GetRadius(), 2.0f * std::sqrt(2.0f), 1e-4f);

    // A null replacement is ignored.
    NiGeometryData* pkData = spShape->GetModelData();
    spShape->SetModelData(nullptr);
    EXPECT_EQ(spShape->GetModelData(), pkData);
}

TEST(NiGeometryObjects, MaterialSlots)
{
    NiTriShapePtr spShape =
        new NiTriShape(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 2, NewArray<unsigned short>({0, 1, 2, 0, 2, 3}));
    NiMaterialPtr spA = new PlainTestMaterial(NiFixedString("A"));
    NiMaterialPtr spB = new PlainTestMaterial(NiFixedString("B"));
    EXPECT_EQ(spShape->GetActiveMaterialIndex(), 0xFFFFFFFFu);
    EXPECT_TRUE(spShape->AddMaterial(spA, 5));
    EXPECT_FALSE(spShape->AddMaterial(spA, 6));
    EXPECT_FALSE(spShape->AddMaterial(nullptr));
    EXPECT_EQ(spShape->GetMaterialCount(), 1u);
    EXPECT_EQ(spShape->GetActiveMaterialIndex(), 0xFFFFFFFFu);

    EXPECT_TRUE(spShape->AddAndActivateMaterial(spB, 7));
    EXPECT_EQ(spShape->GetActiveMaterialIndex(), 1u);
    EXPECT_TRUE(spShape->AddAndActivateMaterial(spA, 9));
    EXPECT_EQ(spShape->GetActiveMaterialIndex(), 0u);
    EXPECT_EQ(spShape->GetMaterialInstance(0)->GetMaterialExtraData(), 5u);
    EXPECT_EQ(spShape->GetMaterialCount(), 2u);

    // A property push flags every slot for a shader check.
    spShape->SetMaterialNeedsUpdate(false);
    EXPECT_EQ(spShape->GetMaterialInstance(1)->GetState(), 0u);
    spShape->UpdateProperties();
    EXPECT_EQ(spShape->GetMaterialInstance(0)->GetState(), 1u);
    EXPECT_EQ(spShape->GetMaterialInstance(1)->GetState(), 1u);

    NiTriShapePtr spClone = static_cast<NiTriShape*>(static_cast<NiObject*>(spShape->Clone()));
    EXPECT_EQ(spClone->GetModelData(), spShape->GetModelData());
    EXPECT_EQ(spClone->GetMaterialCount(), 2u);
    EXPECT_EQ(spClone->GetActiveMaterialIndex(), 0u);

    // Activating by pointer finds the material's slot; one without a slot leaves none active
    // and adds none.
    EXPECT_TRUE(spShape->SetActiveMaterial(spB));
    EXPECT_EQ(spShape->GetActiveMaterialIndex(), 1u);
    ASSERT_NE(spShape->GetActiveMaterialInstance(), nullptr);
    EXPECT_EQ(spShape->GetActiveMaterialInstance(), spShape->GetMaterialInstance(1));
    EXPECT_EQ(spShape->GetActiveMaterialInstance()->GetMaterial(), spB);
    NiMaterialPtr spUnlisted = new PlainTestMaterial(NiFixedString("C"));
    EXPECT_FALSE(spShape->SetActiveMaterial(spUnlisted));
    EXPECT_EQ(spShape->GetActiveMaterialIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(spShape->GetActiveMaterial(), nullptr);
    EXPECT_EQ(spShape->GetActiveMaterialInstance(), nullptr);
    EXPECT_EQ(spShape->GetMaterialCount(), 2u);
    EXPECT_TRUE(spShape->SetActiveMaterial(spA));
    EXPECT_FALSE(spShape->SetActiveMaterial(nullptr));
    EXPECT_EQ(spShape->GetActiveMaterialIndex(), 0xFFFFFFFFu);

    EXPECT_TRUE(spShape->AddAndActivateMaterial(nullptr));
    EXPECT_EQ(spShape->GetActiveMaterialIndex(), 0xFFFFFFFFu);
}

namespace
{
// A material whose answer reads one number of the test's: it gives that number as its key
// (when it gives keys at all) and counts the checks and shaders asked of it.
class KeyedTestMaterial : public PlainTestMaterial
{
public:
    KeyedTestMaterial() : PlainTestMaterial(NiFixedString("Keyed")), m_spShader(new NiShader) {}

    bool IsShaderCurrent(NiShader* pkShader, NiGeometry*, const NiSkinInstance*, const NiPropertyState*,
                         const NiDynamicEffectState*, uint32_t) override
    {
        m_uiChecks++;
        return pkShader == m_spShader;
    }
    NiShader* GetCurrentShader(NiGeometry*, const NiSkinInstance*, const NiPropertyState*, const NiDynamicEffectState*,
                               uint32_t) override
    {
        m_uiMade++;
        return m_spShader;
    }
    bool GetShaderInputKey(const NiShader* pkShader, NiGeometry*, const NiSkinInstance*, const NiPropertyState*,
                           const NiDynamicEffectState*, NiShaderInputKey& kKey) override
    {
        if (!m_bKeys)
            return false;
        kKey.m_uiShared = m_uiInput;
        kKey.m_pkShader = pkShader;
        return true;
    }

    NiShaderPtr m_spShader;
    bool m_bKeys = true;
    uint64_t m_uiInput = 1;
    unsigned int m_uiChecks = 0;
    unsigned int m_uiMade = 0;
};
} // namespace

// A geometry flagged to check its material every draw asks the material again only when the
// key of what the answer reads has moved; a material without keys is asked every time.
TEST(NiGeometryObjects, AKeptShaderIsCheckedOnlyWhenItsInputsMoved)
{
    NiPointer<NiTriShape> spShape =
        new NiTriShape(new NiTriShapeData(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 0, nullptr));
    NiPointer<KeyedTestMaterial> spMaterial = new KeyedTestMaterial;
    spShape->SetPropertyState(new NiPropertyState);
    spShape->AddAndActivateMaterial(spMaterial);
    ASSERT_TRUE(spShape->GetDefaultMaterialNeedsUpdateFlag());

    EXPECT_EQ(spShape->GetShaderFromActiveMaterial(), spMaterial->m_spShader);
    EXPECT_EQ(spMaterial->m_uiMade, 1u);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(spShape->GetShaderFromActiveMaterial(), spMaterial->m_spShader);
    EXPECT_EQ(spMaterial->m_uiChecks, 0u) << "the key did not move";

    spMaterial->m_uiInput = 2;
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(spShape->GetShaderFromActiveMaterial(), spMaterial->m_spShader);
    EXPECT_EQ(spMaterial->m_uiChecks, 1u) << "one check after the key moved";
    EXPECT_EQ(spMaterial->m_uiMade, 1u);

    // A shader the material no longer accepts is replaced at the first check.
    spMaterial->m_uiInput = 3;
    NiShaderPtr spOld = spMaterial->m_spShader;
    spMaterial->m_spShader = new NiShader;
    EXPECT_EQ(spShape->GetShaderFromActiveMaterial(), spMaterial->m_spShader);
    EXPECT_EQ(spMaterial->m_uiMade, 2u);
    EXPECT_EQ(spShape->GetShaderFromActiveMaterial(), spMaterial->m_spShader);
    EXPECT_EQ(spMaterial->m_uiChecks, 2u);

    spMaterial->m_bKeys = false;
    for (int i = 0; i < 3; i++)
        spShape->GetShaderFromActiveMaterial();
    EXPECT_EQ(spMaterial->m_uiChecks, 5u) << "without keys every draw checks";

    // A geometry not flagged keeps its shader unasked, key or none.
    spShape->SetDefaultMaterialNeedsUpdateFlag(false);
    spMaterial->m_bKeys = true;
    spMaterial->m_uiInput = 4;
    spShape->GetShaderFromActiveMaterial();
    EXPECT_EQ(spMaterial->m_uiChecks, 5u);
}

// The shader kept in a material's slot is handed out without the material made active only while
// it holds as the active-material path would keep it; any case that must ask the material gives
// none and asks nothing, and the slot's answer stays for that path to renew.
TEST(NiGeometryObjects, AKeptShaderIsTakenFromASlotNotActiveOnlyWhileItHolds)
{
    NiPointer<NiTriShape> spShape =
        new NiTriShape(new NiTriShapeData(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 0, nullptr));
    NiPointer<KeyedTestMaterial> spMaterial = new KeyedTestMaterial;
    NiPointer<KeyedTestMaterial> spOther = new KeyedTestMaterial;
    spShape->SetPropertyState(new NiPropertyState);
    EXPECT_EQ(spShape->GetKeptShaderFromMaterial(spMaterial), nullptr) << "no slot of the material";
    EXPECT_EQ(spShape->GetKeptShaderFromMaterial(nullptr), nullptr);
    spShape->AddMaterial(spMaterial);
    EXPECT_EQ(spShape->GetKeptShaderFromMaterial(spMaterial), nullptr) << "nothing asked yet";
    EXPECT_EQ(spMaterial->m_uiMade + spMaterial->m_uiChecks, 0u);

    // The answer is given through the active slot, then no material is active.
    spShape->AddAndActivateMaterial(spOther);
    spShape->AddAndActivateMaterial(spMaterial);
    ASSERT_EQ(spShape->GetShaderFromActiveMaterial(), spMaterial->m_spShader);
    spShape->AddAndActivateMaterial(nullptr);

    struct Case
    {
        const char* pcWhat;
        bool bFlagged;
        bool bKeys;
        uint64_t uiInput;
        bool bKept;
    };
    const Case akCases[] = {
        {"flagged, the key unmoved", true, true, 1, true},
        {"flagged, the key moved", true, true, 2, false},
        {"flagged, a material without keys", true, false, 1, false},
        {"not flagged, the key moved", false, true, 3, true},
        {"not flagged, a material without keys", false, false, 1, true},
        {"flagged again, the key back", true, true, 1, true},
    };
    for (const Case& kCase : akCases)
    {
        spShape->SetDefaultMaterialNeedsUpdateFlag(kCase.bFlagged);
        spMaterial->m_bKeys = kCase.bKeys;
        spMaterial->m_uiInput = kCase.uiInput;
        const unsigned int uiAsked = spMaterial->m_uiMade + spMaterial->m_uiChecks;
        EXPECT_EQ(spShape->GetKeptShaderFromMaterial(spMaterial),
                  kCase.bKept ? static_cast<NiShader*>(spMaterial->m_spShader) : nullptr)
            << kCase.pcWhat;
        EXPECT_EQ(spMaterial->m_uiMade + spMaterial->m_uiChecks, uiAsked) << kCase.pcWhat << ": nothing asked";
        EXPECT_EQ(spShape->GetActiveMaterialIndex(), static_cast<unsigned int>(NiGeometry::NO_MATERIAL))
            << kCase.pcWhat;
        EXPECT_EQ(spShape->GetMaterialCount(), 2u) << kCase.pcWhat;
    }

    // A moved key leaves the kept answer to the active path, whose check renews the key: then
    // the slot hands the shader out again; the other material's slot has none to give.
    spShape->SetDefaultMaterialNeedsUpdateFlag(true);
    spMaterial->m_bKeys = true;
    spMaterial->m_uiInput = 4;
    EXPECT_EQ(spShape->GetKeptShaderFromMaterial(spMaterial), nullptr);
    spShape->AddAndActivateMaterial(spMaterial);
    EXPECT_EQ(spShape->GetShaderFromActiveMaterial(), spMaterial->m_spShader);
    spShape->AddAndActivateMaterial(nullptr);
    EXPECT_EQ(spShape->GetKeptShaderFromMaterial(spMaterial), spMaterial->m_spShader);
    EXPECT_EQ(spShape->GetKeptShaderFromMaterial(spOther), nullptr);
}

// A property pass that gives a geometry the property objects it held keeps its state, and with it
// the stamp the material's kept answer was given under; any other property gives a new state,
// so that the answer is checked again.
TEST(NiGeometryObjects, APropertyPassKeepsTheStateOnlyWhileItsPropertiesStay)
{
    NiNodePtr spRoot = new NiNode;
    NiPointer<NiTriShape> spShape =
        new NiTriShape(new NiTriShapeData(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 0, nullptr));
    spRoot->AttachChild(spShape);
    NiPointer<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spRoot->AttachProperty(spAlpha);
    NiPointer<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spShape->AttachProperty(spMaterial);
    spRoot->UpdateProperties();
    NiPropertyStatePtr spState = spShape->GetPropertyState();
    ASSERT_TRUE(spState);
    const uint64_t uiStamp = spState->GetStamp();
    EXPECT_EQ(spState->GetProperty(NiProperty::ALPHA), spAlpha);

    spRoot->UpdateProperties();
    spShape->UpdateProperties();
    EXPECT_EQ(spShape->GetPropertyState(), spState) << "the same properties again";
    EXPECT_EQ(spShape->GetPropertyState()->GetStamp(), uiStamp);

    const struct
    {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"the parent's property replaced",
         [&] {
             spRoot->RemoveProperty(NiProperty::ALPHA);
             spAlpha = new NiAlphaProperty;
             spRoot->AttachProperty(spAlpha);
         }},
        {"the geometry's own property replaced",
         [&] {
             spShape->RemoveProperty(NiProperty::MATERIAL);
             spMaterial = new NiMaterialProperty;
             spShape->AttachProperty(spMaterial);
         }},
        {"a property added", [&] { spShape->AttachProperty(new NiZBufferProperty); }},
        {"a property taken away", [&] { spRoot->RemoveProperty(NiProperty::ALPHA); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const NiPropertyStatePtr spBefore = spShape->GetPropertyState();
        c.change();
        spRoot->UpdateProperties();
        ASSERT_TRUE(spShape->GetPropertyState());
        EXPECT_NE(spShape->GetPropertyState()->GetStamp(), spBefore->GetStamp());
        EXPECT_EQ(spShape->GetPropertyState()->GetProperty(NiProperty::MATERIAL), spMaterial);
        EXPECT_EQ(spShape->GetPropertyState()->GetProperty(NiProperty::ALPHA) == spAlpha,
                  std::string(c.what) != "a property taken away");
    }
}
