// Property kinds, their defaults and old file layouts, and property states
// pushed down a small graph.
#include "NifTestSupport.h"

#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiWireframeProperty.h"
#include "engine/main/NiZBufferProperty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
const uint32_t V20_0_0_5 = NI_STREAM_VERSION(20, 0, 0, 5);

// A 20.0.0.5 file holding one object of the given class with the given record.
NifBytes OldFile(const std::string& kType, const NifBytes& kRecord)
{
    // Writes the parts in file order: header, class table, group count, the record, then the
    // closing words. The loader reads straight through, so a record with a missing or extra field
    // shifts everything after it.
    NifBytes k;
    k.Header(V20_0_0_5, 1);
    // One class name, followed by index 0 as the class of the only object.
    k.U16(1).Str(kType).U16(0);
    k.U32(0); // groups
    k.Bytes().insert(k.Bytes().end(), kRecord.Data(), kRecord.Data() + kRecord.Size());
    return k.U32(1).U32(0);
}

// The twelve bytes with which both records below begin. The property's own fields are appended
// after them, so each test starts from a fresh copy.
NifBytes PlainNET()
{
    NifBytes k;
    return k.U32(0).U32(0).U32(0xFFFFFFFF);
}

// Fixes the base class arguments so that the graph tests can create geometry without passing any.
class GeometryLeaf : public TestGeometry
{
public:
    GeometryLeaf() : TestGeometry(NiPoint3(0, 0, 0), 1.0f) {}
};
} // namespace

TEST(NiProperties, DefaultsDecodeAsDocumented)
{
    NiAlphaPropertyPtr spAlpha = new NiAlphaProperty;
    // The blend modes are stored even while blending is off, so switching it on later needs no
    // further setup.
    EXPECT_EQ(spAlpha->GetFlags(), 0x00EC);
    EXPECT_FALSE(spAlpha->GetAlphaBlending());
    EXPECT_EQ(spAlpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(spAlpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_INVSRCALPHA);
    EXPECT_FALSE(spAlpha->GetAlphaTesting());

    NiStencilPropertyPtr spStencil = new NiStencilProperty;
    // This is (4 << 12) | (3 << 7): test function 4 and pass action 3, with the enable bit and the
    // other fields zero. The old-file test below builds its expected word with the same shifts.
    EXPECT_EQ(spStencil->GetFlags(), 0x4180);
    EXPECT_FALSE(spStencil->GetStencilOn());
    EXPECT_EQ(spStencil->GetStencilFunction(), NiStencilProperty::TEST_GREATER);
    EXPECT_EQ(spStencil->GetStencilPassAction(), NiStencilProperty::ACTION_INCREMENT);
    EXPECT_EQ(spStencil->GetStencilMask(), 0xFFFFFFFFu);

    NiZBufferPropertyPtr spZ = new NiZBufferProperty;
    EXPECT_TRUE(spZ->GetZBufferTest());
    EXPECT_TRUE(spZ->GetZBufferWrite());
    EXPECT_EQ(spZ->GetTestFunction(), NiZBufferProperty::TEST_LESSEQUAL);

    NiVertexColorPropertyPtr spVC = new NiVertexColorProperty;
    EXPECT_EQ(spVC->GetLightingMode(), NiVertexColorProperty::LIGHTING_E_A_D);
    EXPECT_EQ(spVC->GetSourceMode(), NiVertexColorProperty::SOURCE_IGNORE);

    // Bits outside the named fields do not take part in equality.
    NiAlphaPropertyPtr spOther = new NiAlphaProperty;
    spOther->SetFlags(0x00EC | 0x8000);
    EXPECT_TRUE(spAlpha->IsEqual(spOther));
    // Unlike the stray high bit, which stays set here, this flag is a named field and breaks
    // equality by itself.
    spOther->SetNoSorter(true);
    EXPECT_FALSE(spAlpha->IsEqual(spOther));
}

TEST(NiProperties, MaterialsCompareValuesNotIndices)
{
    NiMaterialPropertyPtr spA = new NiMaterialProperty;
    NiMaterialPropertyPtr spB = new NiMaterialProperty;
    // Every material receives its own index, clones included, and equality must leave it out or no
    // two materials would ever match.
    EXPECT_NE(spA->GetIndex(), spB->GetIndex());
    EXPECT_GE(spA->GetIndex(), 2);
    EXPECT_TRUE(spA->IsEqual(spB));

    spA->SetAlpha(0.5f);
    spA->SetDiffuseColor(NiColor(1, 0, 0));
    // A material starts at revision 1 and each setter adds one, so the two changes above lead to
    // 3.
    EXPECT_EQ(spA->GetRevisionID(), 3u);
    EXPECT_FALSE(spA->IsEqual(spB));

    NiObjectPtr spClone = spA->Clone();
    // The cast goes through the raw base pointer because the smart pointer holds an NiObject. The
    // result is valid only while spClone keeps the object alive.
    NiMaterialProperty* pkClone = static_cast<NiMaterialProperty*>(static_cast<NiObject*>(spClone));
    EXPECT_TRUE(spA->IsEqual(pkClone));
    EXPECT_NE(pkClone->GetIndex(), spA->GetIndex());
    // The clone takes over the values but not the history; its revision count starts afresh.
    EXPECT_EQ(pkClone->GetRevisionID(), 1u);
}

TEST(NiProperties, OldFilesStoreFieldsIntoTheFlagWord)
{
    {
        NifBytes kRecord = PlainNET();
        // The stored flag word is zero, so whatever the loaded property reports must come from the
        // two separate fields after it.
        kRecord.U16(0x0000).U32(2).U32(0); // flags, source mode, lighting mode
        NifBytes kFile = OldFile("NiVertexColorProperty", kRecord);
        NiStream kStream;
        ASSERT_TRUE(kStream.Load(kFile.Data(), kFile.Size())) << kStream.GetLastErrorMessage();
        auto* pk = NiDynamicCast(NiVertexColorProperty, kStream.GetObjectAt(0));
        ASSERT_NE(pk, nullptr);
        EXPECT_EQ(pk->GetSourceMode(), NiVertexColorProperty::SOURCE_AMB_DIFF);
        EXPECT_EQ(pk->GetLightingMode(), NiVertexColorProperty::LIGHTING_E);
        // Source mode 2 lands at bit 4, giving 0x20, and lighting mode 0 leaves its bit clear. A
        // new property defaults to LIGHTING_E_A_D, so the file's value has replaced the default.
        EXPECT_EQ(pk->GetFlags(), 0x0020);
    }
    {
        NifBytes kRecord = PlainNET();
        // enable, function, reference, mask, fail, depth fail, pass, draw mode
        kRecord.U8(1).U32(2).U32(7).U32(0xFF).U32(1).U32(2).U32(5).U32(3);
        NifBytes kFile = OldFile("NiStencilProperty", kRecord);
        NiStream kStream;
        ASSERT_TRUE(kStream.Load(kFile.Data(), kFile.Size())) << kStream.GetLastErrorMessage();
        auto* pk = NiDynamicCast(NiStencilProperty, kStream.GetObjectAt(0));
        // The cast gives null for an object of another class, so the test must stop before using
        // it. The pointer belongs to the stream and is good until the end of this block.
        ASSERT_NE(pk, nullptr);
        EXPECT_TRUE(pk->GetStencilOn());
        EXPECT_EQ(pk->GetStencilFunction(), NiStencilProperty::TEST_EQUAL);
        EXPECT_EQ(pk->GetStencilReference(), 7u);
        EXPECT_EQ(pk->GetStencilMask(), 0xFFu);
        EXPECT_EQ(pk->GetStencilFailAction(), NiStencilProperty::ACTION_ZERO);
        EXPECT_EQ(pk->GetStencilPassZFailAction(), NiStencilProperty::ACTION_REPLACE);
        EXPECT_EQ(pk->GetStencilPassAction(), NiStencilProperty::ACTION_INVERT);
        EXPECT_EQ(pk->GetDrawMode(), NiStencilProperty::DRAW_BOTH);
        // The fields do not keep their file order in the word. The function, second in the file,
        // goes to the top at bit 12, while the fail, depth fail and pass actions sit at bits 1, 4
        // and 7 and the draw mode at bit 10. Together they make 0x2EA3. Reference and mask are
        // stored outside the word.
        EXPECT_EQ(pk->GetFlags(), 0x1 | (1 << 1) | (2 << 4) | (5 << 7) | (3 << 10) | (2 << 12));
    }
}

TEST(NiPropertyStates, NewStatesHoldTheDefaults)
{
    NiPropertyStatePtr spA = new NiPropertyState;
    NiPropertyStatePtr spB = new NiPropertyState;
    for (int i = 0; i < NiProperty::MAX_TYPES; i++)
    {
        // The texturing slot is left out because the checks below expect a default property in
        // each slot they visit.
        if (i == NiProperty::TEXTURING)
            continue;
        ASSERT_NE(spA->GetProperty(i), nullptr) << i;
        EXPECT_EQ(spA->GetProperty(i)->Type(), i);
        // Compares addresses: both states share the same default objects. Changing a property
        // reached through one state would therefore change it for the others as well.
        EXPECT_EQ(spA->GetProperty(i), spB->GetProperty(i));
    }
}

// Root (wireframe) -> left node (fog) -> geometry A (alpha), geometry B;
// right geometry C with nothing. Each geometry gets the nearest property of
// each kind above it, and siblings never see each other's.
TEST(NiPropertyStates, PushedDownAGraphReachTheRightGeometry)
{
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spLeft = new NiNode;
    NiPointer<GeometryLeaf> spA = new GeometryLeaf;
    NiPointer<GeometryLeaf> spB = new GeometryLeaf;
    NiPointer<GeometryLeaf> spC = new GeometryLeaf;
    spRoot->AttachChild(spLeft);
    spRoot->AttachChild(spC);
    spLeft->AttachChild(spA);
    spLeft->AttachChild(spB);

    NiWireframePropertyPtr spWire = new NiWireframeProperty;
    spWire->SetWireframe(true);
    NiFogPropertyPtr spFog = new NiFogProperty;
    NiAlphaPropertyPtr spAlpha = new NiAlphaProperty;
    spRoot->AttachProperty(spWire);
    spLeft->AttachProperty(spFog);
    spA->AttachProperty(spAlpha);

    // Comes after all the attaching, since the states read below are the ones this call hands down
    // the graph.
    spRoot->UpdateProperties();

    // Called with no parent state. The returned state is held only so that it is released, and the
    // loop below shows that the geometry's stored state still has the root's wireframe.
    NiPropertyStatePtr spStateA = spA->PushLocalProperties(nullptr, true);
    (void)spStateA;
    // Expected properties are compared by address, so an equal but separate object would not pass.
    // Wireframe needs no column because all three geometries inherit it from the root.
    struct Case
    {
        GeometryLeaf* m_pk;
        NiProperty* m_pkAlpha;
        NiProperty* m_pkFog;
    };
    // For a kind with nothing attached above the geometry, the state must hold this very default
    // object.
    NiProperty* pkDefaultAlpha = NiPropertyState::GetDefaultProperty(NiProperty::ALPHA);
    NiProperty* pkDefaultFog = NiPropertyState::GetDefaultProperty(NiProperty::FOG);
    const Case akCases[] = {
        {spA, spAlpha, spFog},
        {spB, pkDefaultAlpha, spFog},
        {spC, pkDefaultAlpha, pkDefaultFog},
    };
    for (const Case& k : akCases)
    {
        NiPropertyState* pkState = k.m_pk->GetPropertyState();
        ASSERT_NE(pkState, nullptr);
        EXPECT_EQ(pkState->GetProperty(NiProperty::WIREFRAME), spWire);
        EXPECT_EQ(pkState->GetProperty(NiProperty::ALPHA), k.m_pkAlpha);
        EXPECT_EQ(pkState->GetProperty(NiProperty::FOG), k.m_pkFog);
    }
}

// Root (effect 1) -> inner node (effect 2) -> geometry A; root -> geometry B.
// A sees both effects, B only the root's; a geometry outside every effect's
// reach has no effect state.
TEST(NiEffectStates, PushedDownAGraphReachTheRightGeometry)
{
    NiNodePtr spRoot = new NiNode;
    NiNodePtr spInner = new NiNode;
    NiPointer<GeometryLeaf> spA = new GeometryLeaf;
    NiPointer<GeometryLeaf> spB = new GeometryLeaf;
    spRoot->AttachChild(spInner);
    spRoot->AttachChild(spB);
    spInner->AttachChild(spA);
    NiPointer<TestDynamicEffect> spOne = new TestDynamicEffect;
    NiPointer<TestDynamicEffect> spTwo = new TestDynamicEffect;
    spRoot->AttachEffect(spOne);
    spInner->AttachEffect(spTwo);

    // A separate graph without any effect, updated like the first, so that the missing effects
    // cannot be put down to a missing update.
    NiNodePtr spLonely = new NiNode;
    NiPointer<GeometryLeaf> spC = new GeometryLeaf;
    spLonely->AttachChild(spC);

    spRoot->UpdateEffects();
    spLonely->UpdateEffects();

    // Copies the light list into a vector. No state and an empty list both come back as an empty
    // vector.
    auto Effects = [](GeometryLeaf* pk) {
        std::vector<NiDynamicEffect*> k;
        if (NiDynamicEffectState* pkState = pk->GetEffectState())
        {
            // GetNext returns the current entry and moves the iterator on, which is why the loop
            // has no step of its own.
            for (NiTListIterator it = pkState->GetLightList().GetHeadPos(); it;)
                k.push_back(pkState->GetLightList().GetNext(it));
        }
        return k;
    };
    std::vector<NiDynamicEffect*> kA = Effects(spA);
    ASSERT_EQ(kA.size(), 2u);
    // Looks each effect up instead of comparing positions, so the order of the list is left open.
    EXPECT_NE(std::find(kA.begin(), kA.end(), spOne.operator->()), kA.end());
    EXPECT_NE(std::find(kA.begin(), kA.end(), spTwo.operator->()), kA.end());
    std::vector<NiDynamicEffect*> kB = Effects(spB);
    ASSERT_EQ(kB.size(), 1u);
    EXPECT_EQ(kB[0], spOne);
    EXPECT_TRUE(Effects(spC).empty());

    // Detaching the inner effect and updating again leaves A with the root's.
    spInner->DetachEffect(spTwo);
    // Runs the update again before reading, so that the geometry's state reflects the detached
    // effect.
    spRoot->UpdateEffects();
    kA = Effects(spA);
    ASSERT_EQ(kA.size(), 1u);
    EXPECT_EQ(kA[0], spOne);
}
