// The standard material's shader kept by a geometry while the sources of its vertex inputs keep
// their stamps: the data, the data's renderer data, the skin's partition and its first part's
// renderer data. Every change of what a source supplies must send the geometry back to the
// material; a draw with nothing changed must not ask it at all.
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiShadowManager.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiStandardMaterial.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/system/NiMemObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// The standard material's key, with its shader made trivially: one shader, and counts of the
// keys, checks and shaders asked of it.
class SourcesTestMaterial : public NiStandardMaterial
{
public:
    // The one shader is made here and handed out for the material's whole life, so a test can
    // compare pointers and let the counters tell how the geometry came by it.
    SourcesTestMaterial() : NiStandardMaterial(nullptr, false), m_spShader(new NiShader) {}

    // Counts the question and says yes for the material's own shader. A geometry whose key has
    // moved can therefore keep what it holds, and a check raises m_uiChecks without leading on to
    // GetCurrentShader.
    bool IsShaderCurrent(NiShader* pkShader, NiGeometry*, const NiSkinInstance*, const NiPropertyState*,
                         const NiDynamicEffectState*, uint32_t) override
    {
        m_uiChecks++;
        return pkShader == m_spShader;
    }
    // Hands back the same shader at every call, so a needless second making would not show in the
    // pointer. It shows in m_uiMade, which the test holds at 1.
    NiShader* GetCurrentShader(NiGeometry*, const NiSkinInstance*, const NiPropertyState*, const NiDynamicEffectState*,
                               uint32_t) override
    {
        m_uiMade++;
        return m_spShader;
    }
    // The key itself comes from the real standard material, and this override just counts the
    // request. Whether two draws have equal keys is thus decided by the code under test, not by
    // the double.
    bool GetShaderInputKey(const NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                           const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                           NiShaderInputKey& kKey) override
    {
        m_uiKeys++;
        return NiStandardMaterial::GetShaderInputKey(pkShader, pkGeometry, pkSkin, pkState, pkEffects, kKey);
    }

    NiShaderPtr m_spShader;
    unsigned int m_uiKeys = 0;
    unsigned int m_uiChecks = 0;
    unsigned int m_uiMade = 0;
};

// A renderer data of another kind, which keeps no input stamp.
struct SourcesUnstampedData : NiGeometryData::RendererData
{
    // With no stamp to compare, a geometry cannot tell that this source is unchanged. The case
    // that attaches it expects the key to be asked at each draw, found equal, and no check to
    // follow.
    bool ContainsVertexData(unsigned int uiSemantic) const override { return uiSemantic == 13 || uiSemantic == 14; }
};

// NiMemAlloc returns raw storage, so each element is given a value before use; for unsigned short
// that is 0. The arrays are not freed here: the callers pass them on to the geometry data.
template <class T>
T* SourcesArray(unsigned int uiCount)
{
    T* pk = static_cast<T*>(NiMemAlloc(sizeof(T) * uiCount));
    for (unsigned int i = 0; i < uiCount; i++)
        pk[i] = T();
    return pk;
}

// One triangle with normals, colours and one texture set, weighted to one bone or two.
NiTriShapeData* SourcesData(unsigned short usSets = 1, unsigned short usNBT = 0)
{
    // Element 0 is already 0 from SourcesArray, so setting the other two gives the triangle 0, 1,
    // 2.
    auto* pusTriangle = SourcesArray<unsigned short>(3);
    pusTriangle[1] = 1;
    pusTriangle[2] = 2;
    // With a binormal and tangent method the normal array holds three vectors a vertex, 3 x 3 = 9,
    // otherwise 3. Texture coordinates take 3 for each set, and with no sets the pointer is null
    // to agree with the count.
    return new NiTriShapeData(3, SourcesArray<NiPoint3>(3), SourcesArray<NiPoint3>(usNBT ? 9 : 3),
                              SourcesArray<NiColorA>(3), usSets ? SourcesArray<NiPoint2>(3u * usSets) : nullptr, usSets,
                              usNBT, 1, pusTriangle);
}

// Both bones weight all three vertices by 0.5, so the weights of a vertex add up to 1 and each
// vertex has two influences. The bone records come from new[] and the weights from NiMemAlloc;
// both pass to the NiSkinData returned.
NiSkinData* SourcesSkinData()
{
    NiSkinData::BoneRecord* pkBones = new NiSkinData::BoneRecord[2];
    for (unsigned int b = 0; b < 2; b++)
    {
        pkBones[b].m_usVerts = 3;
        pkBones[b].m_pkBoneVertData =
            static_cast<NiSkinData::VertexWeight*>(NiMemAlloc(sizeof(NiSkinData::VertexWeight) * 3));
        for (unsigned short v = 0; v < 3; v++)
            pkBones[b].m_pkBoneVertData[v] = {v, 0.5f};
    }
    return new NiSkinData(2, pkBones, NiTransform());
}

// The parts of one case, built afresh for it. Members are destroyed in reverse order, so the
// renderer data declared first outlive the shape and the partition, which are given bare pointers
// to them. Keep them above those members.
struct SourcesScene
{
    std::unique_ptr<NiGeometryBufferData> m_pkDataRenderer = std::make_unique<NiGeometryBufferData>();
    std::unique_ptr<NiGeometryBufferData> m_pkPartRenderer = std::make_unique<NiGeometryBufferData>();
    SourcesUnstampedData m_kUnstamped;
    NiPointer<NiTriShape> m_spShape = new NiTriShape(SourcesData());
    NiPointer<SourcesTestMaterial> m_spMaterial = new SourcesTestMaterial;
    NiPointer<NiSkinInstance> m_spSkin = new NiSkinInstance;
    NiSkinPartitionPtr m_spPartition = new NiSkinPartition;
    NiSkinDataPtr m_spSkinData = SourcesSkinData();
    NiShadowManager m_kShadows;

    // Read from the shape at each call, so after SetModelData it gives the new data. The cast
    // holds because the scene gives its shape nothing but NiTriShapeData.
    NiTriShapeData* Data() const { return static_cast<NiTriShapeData*>(m_spShape->GetModelData()); }
    // Without bParts the skin gets a partition that has no parts yet, which leaves a case free to
    // make them, or to swap the partition, as its change.
    void Skin(bool bParts)
    {
        m_spSkin->SetSkinPartition(m_spPartition);
        m_spShape->SetSkinInstance(m_spSkin);
        if (bParts)
            MakeParts(m_spPartition);
    }
    void MakeParts(NiSkinPartition* pkPartition) const
    {
        // With a bone palette: the parts give the blend indices the standard material asks for.
        ASSERT_TRUE(pkPartition->MakePartitions(Data(), m_spSkinData, 2, 2, true));
        // FirstPart reads element 0 without a check of its own, so the parts must have been made
        // before it is called.
        ASSERT_GT(pkPartition->GetPartitionCount(), 0u);
    }
    NiSkinPartition::Partition& FirstPart() const { return m_spPartition->GetPartitions()[0]; }
};

// One change to one source. The set-up runs before the first draw, so what it does is part of the
// kept answer; the change runs between the second draw and the third. Either may be null when
// there is nothing to do.
struct SourcesCase
{
    const char* m_pcName;
    std::function<void(SourcesScene&)> m_pfnSetUp;
    std::function<void(SourcesScene&)> m_pfnChange;
    // What the third draw may cost, as keys and checks: KEPT is 0 and 0, SAME_KEY is 1 and 0,
    // CHECKED is 1 and 1.
    enum Expect
    {
        KEPT,     // nothing asked of the material
        SAME_KEY, // its key asked, equal to the kept one: no check
        CHECKED   // its key moved (or none given): the shader checked
    } m_eExpect;
    // Whether the next draw keeps the shader unasked again.
    bool m_bKeptAfter = true;
    // Whether a draw before the change keeps it unasked.
    bool m_bKeptBefore = true;
};
} // namespace

TEST(NiShaderInputSources, AKeptStandardShaderFollowsEveryChangeOfItsVertexInputs)
{
    using NBD = NiGeometryBufferData;
    // A layout holds its texture-set count above this shift and its flags as separate bits, so 3u
    // << uiSetShift is a layout with three sets and no flags.
    const unsigned int uiSetShift = NBD::TEXTURE_SET_SHIFT;
    const SourcesCase akCases[] = {
        {"nothing changed", nullptr, nullptr, SourcesCase::KEPT},
        {"colours taken out of the data", nullptr,
         [](SourcesScene& k) {
             // The arrays that stay are passed back by their own pointers, so the colours are the
             // one input that differs.
             NiGeometryData* pk = k.Data();
             pk->ReplaceData(3, pk->GetVertices(), pk->GetNormals(), nullptr, pk->GetTextures(), 1, 0);
         },
         SourcesCase::CHECKED},
        {"normals made for a data without them",
         [](SourcesScene& k) {
             // The normals are taken out before the first draw, because EnsureNormals leaves a
             // data that already has them, and its stamp, as they are.
             NiGeometryData* pk = k.Data();
             pk->ReplaceData(3, pk->GetVertices(), nullptr, pk->GetColors(), pk->GetTextures(), 1, 0);
         },
         [](SourcesScene& k) { k.Data()->EnsureNormals(true); }, SourcesCase::CHECKED},
        {"a second texture set", nullptr,
         [](SourcesScene& k) {
             NiGeometryData* pk = k.Data();
             pk->ReplaceData(3, pk->GetVertices(), pk->GetNormals(), pk->GetColors(), SourcesArray<NiPoint2>(6), 2, 0);
         },
         SourcesCase::CHECKED},
        {"a binormal and tangent method", nullptr,
         [](SourcesScene& k) {
             NiGeometryData* pk = k.Data();
             pk->ReplaceData(3, pk->GetVertices(), SourcesArray<NiPoint3>(9), pk->GetColors(), pk->GetTextures(), 1,
                             0x1000);
         },
         SourcesCase::CHECKED},
        {"the same arrays given again", nullptr,
         [](SourcesScene& k) {
             // Replacing renews the stamp even when the pointers are the same, so the key is asked
             // once. It comes out equal to the kept one, and no check follows.
             NiGeometryData* pk = k.Data();
             pk->ReplaceData(3, pk->GetVertices(), pk->GetNormals(), pk->GetColors(), pk->GetTextures(), 1, 0);
         },
         SourcesCase::SAME_KEY},
        {"another data of the same arrays", nullptr, [](SourcesScene& k) { k.m_spShape->SetModelData(SourcesData()); },
         SourcesCase::SAME_KEY},
        {"another data without a texture set", nullptr,
         [](SourcesScene& k) { k.m_spShape->SetModelData(SourcesData(0)); }, SourcesCase::CHECKED},
        {"renderer data with a tangent frame attached", nullptr,
         [](SourcesScene& k) {
             k.m_pkDataRenderer->SetLayout(NBD::HAS_NORMALS | NBD::HAS_NBT);
             k.Data()->SetRendererData(k.m_pkDataRenderer.get());
         },
         SourcesCase::CHECKED},
        {"the renderer data's layout given a tangent frame",
         [](SourcesScene& k) {
             // The starting layout supplies normals, colours and one set, as the data does. The
             // change then adds just the tangent frame, on an object already attached, so the data
             // itself is not touched and the renderer data's own stamp has to report it.
             k.m_pkDataRenderer->SetLayout(NBD::HAS_NORMALS | NBD::HAS_COLORS | (1u << uiSetShift));
             k.Data()->SetRendererData(k.m_pkDataRenderer.get());
         },
         [](SourcesScene& k) {
             k.m_pkDataRenderer->SetLayout(NBD::HAS_NORMALS | NBD::HAS_COLORS | NBD::HAS_NBT | (1u << uiSetShift));
         },
         SourcesCase::CHECKED},
        {"the renderer data's layout given more texture sets",
         [](SourcesScene& k) { k.Data()->SetRendererData(k.m_pkDataRenderer.get()); },
         [](SourcesScene& k) { k.m_pkDataRenderer->SetLayout(3u << uiSetShift); }, SourcesCase::CHECKED},
        {"the renderer data's layout stored again",
         [](SourcesScene& k) {
             // The set-up and the change store the same value. SetLayout keeps the stamp for an
             // equal layout, so not even the key is asked.
             k.m_pkDataRenderer->SetLayout(NBD::HAS_NORMALS | (1u << uiSetShift));
             k.Data()->SetRendererData(k.m_pkDataRenderer.get());
         },
         [](SourcesScene& k) { k.m_pkDataRenderer->SetLayout(NBD::HAS_NORMALS | (1u << uiSetShift)); },
         SourcesCase::KEPT},
        {"the renderer data taken away",
         [](SourcesScene& k) {
             k.m_pkDataRenderer->SetLayout(NBD::HAS_NBT);
             k.Data()->SetRendererData(k.m_pkDataRenderer.get());
         },
         [](SourcesScene& k) { k.Data()->SetRendererData(nullptr); }, SourcesCase::CHECKED},
        {"a renderer data that keeps no stamp", [](SourcesScene& k) { k.Data()->SetRendererData(&k.m_kUnstamped); },
         nullptr, SourcesCase::SAME_KEY, false, false},
        {"a skin given", nullptr, [](SourcesScene& k) { k.Skin(true); }, SourcesCase::CHECKED},
        {"the skin's partition replaced by one with parts", [](SourcesScene& k) { k.Skin(false); },
         [](SourcesScene& k) {
             // The parts are made while the partition is still unattached, so what the geometry
             // meets is a different partition on the skin. The next case keeps the partition and
             // changes its contents instead.
             NiSkinPartitionPtr spOther = new NiSkinPartition;
             k.MakeParts(spOther);
             k.m_spSkin->SetSkinPartition(spOther);
         },
         SourcesCase::CHECKED},
        {"the partition's parts made in place", [](SourcesScene& k) { k.Skin(false); },
         [](SourcesScene& k) { k.MakeParts(k.m_spPartition); }, SourcesCase::CHECKED},
        {"the first part given renderer data with a tangent frame", [](SourcesScene& k) { k.Skin(true); },
         [](SourcesScene& k) {
             // The renderer data is stored straight into the part's field with no setter to renew
             // a stamp, so the draw has to look at the part itself to see it.
             k.m_pkPartRenderer->SetLayout(NBD::HAS_NBT);
             k.FirstPart().m_pkRendererData = k.m_pkPartRenderer.get();
         },
         SourcesCase::CHECKED},
        {"the first part's renderer data given more texture sets",
         [](SourcesScene& k) {
             // Attached before the first draw with the layout it was made with, so the later
             // SetLayout is the whole change and the pointer in the part stays the same.
             k.Skin(true);
             k.FirstPart().m_pkRendererData = k.m_pkPartRenderer.get();
         },
         [](SourcesScene& k) { k.m_pkPartRenderer->SetLayout(4u << uiSetShift); }, SourcesCase::CHECKED},
        {"the property state replaced", nullptr,
         [](SourcesScene& k) { k.m_spShape->SetPropertyState(new NiPropertyState); }, SourcesCase::CHECKED},
        {"a shadow manager installed and switched on", nullptr,
         [](SourcesScene& k) {
             // The manager is installed globally but lives in the scene, so the loop must
             // uninstall it before the scene goes. While it is active the draw after is expected
             // to ask for the key again, hence the false at the end of this case.
             NiShadowManager::SetShadowManager(&k.m_kShadows);
             k.m_kShadows.SetActive(true);
         },
         SourcesCase::CHECKED, false},
        {"an installed shadow manager switched on",
         [](SourcesScene& k) { NiShadowManager::SetShadowManager(&k.m_kShadows); },
         [](SourcesScene& k) { k.m_kShadows.SetActive(true); }, SourcesCase::CHECKED, false},
        {"fixed-function drawing switched on", nullptr,
         [](SourcesScene&) { NiStandardMaterial::SetFixedFunctionOnly(true); }, SourcesCase::CHECKED},
    };
    // The setting is static and outlives this test, so the value found is put back after the loop.
    const bool bFixedFunction = NiStandardMaterial::GetFixedFunctionOnly();
    for (const SourcesCase& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        // Reset for each case, since the last one switches it on as its change.
        NiStandardMaterial::SetFixedFunctionOnly(false);
        {
            // A scene of its own for each case, destroyed at the end of this block, so stamps,
            // counters and attached data do not carry over.
            SourcesScene k;
            k.m_spShape->SetPropertyState(new NiPropertyState);
            if (c.m_pfnSetUp)
                c.m_pfnSetUp(k);
            // Activated after the set-up, so the first draw below makes the shader and keeps the
            // stamps of the sources as the set-up left them.
            k.m_spShape->AddAndActivateMaterial(k.m_spMaterial);
            ASSERT_TRUE(k.m_spShape->GetDefaultMaterialNeedsUpdateFlag());
            SourcesTestMaterial& kMaterial = *k.m_spMaterial;
            ASSERT_EQ(k.m_spShape->GetShaderFromActiveMaterial(), kMaterial.m_spShader);
            ASSERT_EQ(kMaterial.m_uiMade, 1u);

            // With nothing changed a draw asks nothing (a source without a stamp: its key).
            const unsigned int uiKeysFirst = kMaterial.m_uiKeys;
            EXPECT_EQ(k.m_spShape->GetShaderFromActiveMaterial(), kMaterial.m_spShader);
            EXPECT_EQ(kMaterial.m_uiKeys, uiKeysFirst + (c.m_bKeptBefore ? 0u : 1u)) << "before the change";
            EXPECT_EQ(kMaterial.m_uiChecks, 0u);

            if (c.m_pfnChange)
                c.m_pfnChange(k);
            // Read after the change, so the difference below counts what the draw asked and
            // nothing the change itself may have caused.
            const unsigned int uiKeys = kMaterial.m_uiKeys;
            EXPECT_EQ(k.m_spShape->GetShaderFromActiveMaterial(), kMaterial.m_spShader);
            EXPECT_EQ(kMaterial.m_uiKeys - uiKeys, c.m_eExpect == SourcesCase::KEPT ? 0u : 1u) << "keys asked";
            // A plain total is enough here, because the draw before the change was seen to leave
            // the checks at 0.
            EXPECT_EQ(kMaterial.m_uiChecks, c.m_eExpect == SourcesCase::CHECKED ? 1u : 0u) << "checks";

            // The answer renewed, the next draw keeps it unasked again.
            const unsigned int uiKeysAfter = kMaterial.m_uiKeys;
            EXPECT_EQ(k.m_spShape->GetShaderFromActiveMaterial(), kMaterial.m_spShader);
            // This compares for equality alone: an unkept draw must ask for some key, but how many
            // is left open.
            EXPECT_EQ(kMaterial.m_uiKeys == uiKeysAfter, c.m_bKeptAfter) << "the draw after";
            // Still 1 after four draws: even where the shader was checked, the material found it
            // current and was not asked to make it again.
            EXPECT_EQ(kMaterial.m_uiMade, 1u);
            // Takes out the pointer to the scene's manager while that manager still exists. For
            // cases that installed none it changes nothing they rely on.
            NiShadowManager::SetShadowManager(nullptr);
            k.m_spShape->SetSkinInstance(nullptr);
        }
    }
    NiStandardMaterial::SetFixedFunctionOnly(bFixedFunction);
}

// Each source takes a stamp of its own when made and a new one at each change of what it supplies;
// a write of the same layout keeps the renderer data's.
TEST(NiShaderInputSources, EverySourceRenewsItsStampAtEachChange)
{
    // Two data with equal contents. Their stamps must differ all the same, or swapping one for the
    // other on a shape could pass unnoticed.
    NiPointer<NiTriShapeData> spData = SourcesData();
    NiPointer<NiTriShapeData> spOther = SourcesData();
    EXPECT_NE(spData->GetInputStamp(), 0u);
    EXPECT_NE(spData->GetInputStamp(), spOther->GetInputStamp());
    uint64_t uiStamp = spData->GetInputStamp();
    // Drops the normals so that the first EnsureNormals has something to make. The second call
    // then finds them there, so the order of these steps matters.
    spData->ReplaceData(3, spData->GetVertices(), nullptr, spData->GetColors(), spData->GetTextures(), 1, 0);
    EXPECT_NE(spData->GetInputStamp(), uiStamp) << "arrays replaced";
    uiStamp = spData->GetInputStamp();
    spData->EnsureNormals(false);
    EXPECT_NE(spData->GetInputStamp(), uiStamp) << "normals made";
    uiStamp = spData->GetInputStamp();
    spData->EnsureNormals(true);
    EXPECT_EQ(spData->GetInputStamp(), uiStamp) << "normals there already";

    NiGeometryBufferData kBuffer;
    NiGeometryBufferData kOtherBuffer;
    EXPECT_NE(kBuffer.GetInputStamp(), 0u);
    EXPECT_NE(kBuffer.GetInputStamp(), kOtherBuffer.GetInputStamp());
    uiStamp = kBuffer.GetInputStamp();
    // The stamp is read again after this first store, so that the second store of the same layout
    // is compared with the renewed value.
    kBuffer.SetLayout(NiGeometryBufferData::HAS_COLORS);
    EXPECT_NE(kBuffer.GetInputStamp(), uiStamp);
    uiStamp = kBuffer.GetInputStamp();
    kBuffer.SetLayout(NiGeometryBufferData::HAS_COLORS);
    EXPECT_EQ(kBuffer.GetInputStamp(), uiStamp) << "the same layout";

    NiSkinPartitionPtr spPartition = new NiSkinPartition;
    NiSkinDataPtr spSkin = SourcesSkinData();
    uiStamp = spPartition->GetInputStamp();
    EXPECT_NE(uiStamp, 0u);
    // Made without a bone palette here, unlike the scene's parts; the stamp must be renewed in
    // this form too.
    ASSERT_TRUE(spPartition->MakePartitions(spData, spSkin, 2, 2, false));
    EXPECT_NE(spPartition->GetInputStamp(), uiStamp) << "parts made";
}
