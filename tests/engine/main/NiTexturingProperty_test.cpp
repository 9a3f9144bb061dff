// The texturing property: map slots and their setters, shader maps, slot names, old file
// layouts and what a saved property holds.
#include "NifTestSupport.h"

#include "engine/main/NiPropertyState.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiViewerStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Builds texturing properties in memory and from hand-written old files, then checks their slots,
// flags, ownership, equality and saved bytes. The old-file cases write a record with OldMap, wrap
// it with OldFile and read it through LoadProperty, so the order of the written fields must match
// the old layout exactly. The other cases work on a new property through its setters. Slots 0 to 7
// are named maps and decals start at slot 8, an offset on which many of the expected counts and
// indices rest.
typedef NiTexturingProperty TP;

const uint32_t V20_0_0_5 = NI_STREAM_VERSION(20, 0, 0, 5);

// A 20.0.0.5 file holding a texturing property with the given record after its
// NiObjectNET part.
NifBytes OldFile(const NifBytes& kRecord)
{
    NifBytes k;
    k.Header(V20_0_0_5, 1);
    // The type table holds one name, and the object's type is given as index 0 into it.
    k.U16(1).Str("NiTexturingProperty").U16(0);
    k.U32(0);                        // groups
    k.U32(0).U32(0).U32(0xFFFFFFFF); // name, extra data, controller
    // The record is copied in as raw bytes with no check, so a case can also hand over a damaged
    // one.
    k.Bytes().insert(k.Bytes().end(), kRecord.Data(), kRecord.Data() + kRecord.Size());
    // The file ends with a list of one top-level object, index 0, which gives the object count of
    // 1 that LoadProperty asks for.
    return k.U32(1).U32(0);
}

// A map of the old layout: texture link, clamp, filter, coordinate set, transform byte.
NifBytes& OldMap(NifBytes& k, uint32_t uiClamp = 3, uint32_t uiFilter = 2, uint32_t uiSet = 1, uint8_t ucXform = 0)
{
    // The link 0xFFFFFFFF means no texture. A transform byte of 1 must be followed by the
    // transform's values, which the caller appends.
    return k.U32(0xFFFFFFFF).U32(uiClamp).U32(uiFilter).U32(uiSet).U8(ucXform);
}

// The stream comes from the caller so that its error message can still be read when this returns
// null.
NiPointer<TP> LoadProperty(const NifBytes& kFile, NiStream& kStream)
{
    if (!kStream.Load(kFile.Data(), kFile.Size()) || kStream.GetObjectCount() != 1)
        return nullptr;
    return NiDynamicCast(TP, kStream.GetObjectAt(0));
}

// Counts its deletions in an integer of the test, which shows when the property frees a map it
// owns. The integer must outlive the map.
class CountedShaderMap : public TP::ShaderMap
{
public:
    explicit CountedShaderMap(int* piDeleted) : m_piDeleted(piDeleted) {}
    ~CountedShaderMap() override { (*m_piDeleted)++; }
    int* m_piDeleted;
};
} // namespace

TEST(TexturingProperty, NewPropertyAndMapDefaults)
{
    NiPointer<TP> sp = new TP;
    EXPECT_EQ(sp->GetFlags(), 0x0004);
    EXPECT_EQ(sp->GetApplyMode(), TP::APPLY_MODULATE);
    // The nine slots exist from the start though none is filled, hence the effective size of 0 on
    // the next line.
    EXPECT_EQ(sp->GetMapCount(), 9u);
    EXPECT_EQ(sp->GetMaps().GetEffectiveSize(), 0u);
    EXPECT_EQ(sp->GetShaderMaps(), nullptr);
    EXPECT_EQ(sp->Type(), NiProperty::TEXTURING);

    TP::Map kMap;
    // The flags pack the clamp mode from bit 12, the filter mode from bit 8 and the texture index
    // in the low byte: clamp 3, filter 1 and index 0 give 0x3100.
    EXPECT_EQ(kMap.GetFlags(), 0x3100);
    EXPECT_EQ(kMap.GetFilterMode(), TP::FILTER_BILERP);
    EXPECT_EQ(kMap.GetClampMode(), TP::WRAP_S_WRAP_T);
    TP::Map kPacked(nullptr, 7, TP::CLAMP_S_WRAP_T, TP::FILTER_NEAREST_MIPLERP);
    // Clamp 1, filter 4 and index 7 give 0x1407.
    EXPECT_EQ(kPacked.GetFlags(), 0x1407);

    TP::BumpMap kBump;
    EXPECT_EQ(kBump.GetMapClass(), 1u);
    EXPECT_EQ(kBump.GetLumaScale(), 1.0f);
    EXPECT_EQ(kBump.GetBumpMat00(), 0.5f);
    EXPECT_EQ(kBump.GetBumpMat11(), 0.5f);
    EXPECT_EQ(TP::ParallaxMap().GetOffset(), 0.5f);
    EXPECT_EQ(TP::ShaderMap().GetMapClass(), 3u);

    // The library's default texturing property is a plain new one.
    NiProperty* pkDefault = NiPropertyState::GetDefaultProperty(NiProperty::TEXTURING);
    ASSERT_NE(pkDefault, nullptr);
    EXPECT_TRUE(pkDefault->IsEqual(sp));
}

TEST(TexturingProperty, BaseMapSettersAndMultiTextureFlag)
{
    NiPointer<TP> sp = new TP;
    // The property has no base map yet, so this setter has to make one with default values before
    // it changes the filter.
    sp->SetBaseFilterMode(TP::FILTER_TRILERP);
    ASSERT_NE(sp->GetBaseMap(), nullptr);
    EXPECT_EQ(sp->GetBaseMap()->GetFlags(), 0x3200);
    sp->SetBaseClampMode(TP::CLAMP_S_CLAMP_T);
    // Only the clamp field goes from 3 to 0; the filter value 2 set before stays.
    EXPECT_EQ(sp->GetBaseMap()->GetFlags(), 0x0200);
    NiSourceTexturePtr spTexture = NiSourceTexture::Create(new NiPixelData(4, 4, NiPixelFormat::RGBA32));
    sp->SetBaseTexture(spTexture);
    EXPECT_EQ(sp->GetBaseTexture(), spTexture);
    TP::Map* pkBase = sp->GetBaseMap();
    // A setter that deleted the old map before storing the new one would leave a dangling pointer
    // here.
    sp->SetBaseMap(pkBase); // the same map: kept
    EXPECT_EQ(sp->GetBaseMap(), pkBase);
    EXPECT_FALSE(sp->IsMultiTexture());

    sp->SetDarkMap(new TP::Map);
    EXPECT_TRUE(sp->IsMultiTexture());
    sp->SetDarkMap(nullptr);
    EXPECT_FALSE(sp->IsMultiTexture());
    // Decal 1 lies in slot 8 + 1 = 9, so the map count grows to 10. The decal count is 1 because
    // it counts filled decal slots, not the highest index.
    sp->SetDecalMap(1, new TP::Map);
    EXPECT_TRUE(sp->IsMultiTexture());
    EXPECT_EQ(sp->GetDecalMapCount(), 1u);
    EXPECT_EQ(sp->GetMapCount(), 10u);
}

TEST(TexturingProperty, ShaderMaps)
{
    NiPointer<TP> sp = new TP;
    // No shader map array exists yet, as the defaults test shows, so reading has to cope with its
    // absence as well as with a large index.
    for (unsigned int i : {0u, 1u, 100u})
        EXPECT_EQ(sp->GetShaderMap(i), nullptr);

    int iDeleted = 0;
    CountedShaderMap* pkFirst = new CountedShaderMap(&iDeleted);
    sp->SetShaderMap(2, pkFirst);
    // The count is the highest index set plus one, 2 + 1 = 3, with empty entries included.
    EXPECT_EQ(sp->GetShaderMapCount(), 3u);
    EXPECT_EQ(sp->GetShaderMap(2), pkFirst);
    EXPECT_EQ(sp->GetShaderMap(1), nullptr);
    sp->SetShaderMap(2, pkFirst); // stored again: kept
    EXPECT_EQ(iDeleted, 0);
    EXPECT_EQ(sp->GetShaderMap(2), pkFirst);
    // The property owns its shader maps: storing another one in the slot deletes the first.
    sp->SetShaderMap(2, new CountedShaderMap(&iDeleted));
    EXPECT_EQ(iDeleted, 1);
    sp->SetShaderMap(7, nullptr); // null beyond the size: nothing
    EXPECT_EQ(sp->GetShaderMapCount(), 3u);
    // This drops the last reference, and the property deletes the remaining map with itself, which
    // brings the count to 2.
    sp = nullptr;
    EXPECT_EQ(iDeleted, 2);
}

TEST(TexturingProperty, MapNames)
{
    struct Case
    {
        const char* m_pcName;
        bool m_bFound;
        unsigned int m_uiID;
    };
    // Names must match exactly, case included. All decals share the one name "Decal", so a
    // numbered form is not found.
    const Case akCases[] = {{"Base", true, 0},   {"Dark", true, 1},  {"Parallax", true, 7}, {"Decal", true, 8},
                            {"Shader", true, 9}, {"base", false, 0}, {"Decal0", false, 0},  {"", false, 0}};
    for (const Case& c : akCases)
    {
        // The 77 is a marker: a failed lookup must leave the caller's variable as it was.
        unsigned int uiID = 77;
        EXPECT_EQ(TP::GetMapIDFromName(NiFixedString(c.m_pcName), uiID), c.m_bFound) << c.m_pcName;
        EXPECT_EQ(uiID, c.m_bFound ? c.m_uiID : 77u) << c.m_pcName;
    }
    unsigned int uiID = 0;
    EXPECT_FALSE(TP::GetMapIDFromName(NiFixedString(), uiID));
    EXPECT_STREQ(TP::GetMapNameFromID(5).GetString(), "Bump");
    EXPECT_TRUE(TP::GetMapNameFromID(9) == NiFixedString("Shader"));
    // The id after the last named one gives a null string rather than a repeated "Shader".
    EXPECT_FALSE(TP::GetMapNameFromID(10).Exists());
}

TEST(TexturingProperty, DefaultPropertySavesNineEmptySlots)
{
    NiPointer<TP> sp = new TP;
    NiStream kSave;
    kSave.InsertObject(sp);
    char* pcBuffer = nullptr;
    int iSize = 0;
    ASSERT_TRUE(kSave.Save(pcBuffer, iSize));
    // flags 0x0004, map count 9, nine empty slots, shader-map count 0.
    std::vector<uint8_t> kExpected = {0x04, 0x00, 0x09, 0x00, 0x00, 0x00};
    // An empty slot takes a single zero byte, its "present" mark, so nine slots take nine bytes.
    // The shader-map count after them is a 32-bit zero.
    kExpected.insert(kExpected.end(), 9, 0);
    kExpected.insert(kExpected.end(), 4, 0);
    const uint8_t* puc = reinterpret_cast<const uint8_t*>(pcBuffer);
    // The record lies somewhere after the file header, so the whole buffer is searched instead of
    // a fixed offset being compared.
    EXPECT_NE(std::search(puc, puc + iSize, kExpected.begin(), kExpected.end()), puc + iSize);
    // Save hands the buffer over to the caller, who has to free it.
    NiMemFree(pcBuffer);
}

TEST(TexturingProperty, OldApplyModes)
{
    const uint32_t auiStored[] = {0, 1, 2, 3, 4};
    // The stored values 3 and 4 load as modulate, the same as 2.
    const TP::ApplyMode aeLoaded[] = {TP::APPLY_REPLACE, TP::APPLY_DECAL, TP::APPLY_MODULATE, TP::APPLY_MODULATE,
                                      TP::APPLY_MODULATE};
    for (int i = 0; i < 5; i++)
    {
        NifBytes kRecord;
        // The record is the apply mode, a map count of 0 and a shader-map count of 0.
        kRecord.U32(auiStored[i]).U32(0).U32(0);
        NiStream kStream;
        NiPointer<TP> sp = LoadProperty(OldFile(kRecord), kStream);
        ASSERT_TRUE(sp) << kStream.GetLastErrorMessage();
        EXPECT_EQ(sp->GetApplyMode(), aeLoaded[i]) << auiStored[i];
        // The count from the file replaces the nine slots a new property starts with.
        EXPECT_EQ(sp->GetMapCount(), 0u);
    }
}

TEST(TexturingProperty, OldLayoutMovesSlotsSixAndSevenToDecals)
{
    // Seven slots, slot 6 filled.
    {
        NifBytes kRecord;
        kRecord.U32(2).U32(7);
        for (int i = 0; i < 6; i++)
            kRecord.U8(0);
        // The byte 1 marks slot 6 as filled, and the map's fields follow it directly.
        OldMap(kRecord.U8(1));
        kRecord.U32(0);
        NiStream kStream;
        NiPointer<TP> sp = LoadProperty(OldFile(kRecord), kStream);
        ASSERT_TRUE(sp) << kStream.GetLastErrorMessage();
        EXPECT_EQ(sp->GetMap(6), nullptr);
        ASSERT_NE(sp->GetDecalMap(0), nullptr);
        // OldMap's default values, clamp 3, filter 2 and set 1, are packed into 0x3201.
        EXPECT_EQ(sp->GetDecalMap(0)->GetFlags(), 0x3201);
        EXPECT_EQ(sp->GetDecalMapCount(), 1u);
        // Old slot 6 becomes decal 0 in slot 8, so the array needs nine entries although the file
        // gave seven.
        EXPECT_EQ(sp->GetMaps().GetAllocatedSize(), 9u);
        EXPECT_TRUE(sp->IsMultiTexture());
    }
    // Eight slots, slot 7 a plain map (no parallax offset), a transform byte of 2.
    {
        NifBytes kRecord;
        kRecord.U32(2).U32(8);
        for (int i = 0; i < 7; i++)
            kRecord.U8(0);
        // The transform byte is 2 and no transform values follow. It must count as no transform,
        // or the reader would take later bytes for one.
        OldMap(kRecord.U8(1), 0, 0, 0, 2);
        kRecord.U32(0);
        NiStream kStream;
        NiPointer<TP> sp = LoadProperty(OldFile(kRecord), kStream);
        ASSERT_TRUE(sp) << kStream.GetLastErrorMessage();
        EXPECT_EQ(sp->GetMap(7), nullptr);
        EXPECT_EQ(sp->GetMap(8), nullptr);
        // Old slot 7 becomes decal 1 in slot 9. It does not close up into slot 8, which stays
        // empty.
        ASSERT_NE(sp->GetMap(9), nullptr);
        EXPECT_EQ(sp->GetMap(9)->GetMapClass(), 0u);
        EXPECT_EQ(sp->GetMap(9)->GetTextureTransform(), nullptr);
        EXPECT_EQ(sp->GetDecalMapCount(), 1u);
    }
    // Slot 7 and an old decal in slot 8, slot 6 empty: every map is kept.
    {
        NifBytes kRecord;
        kRecord.U32(2).U32(9);
        for (int i = 0; i < 7; i++)
            kRecord.U8(0);
        // The coordinate sets 7 and 8 mark the maps with their old slot numbers, so each can be
        // recognised after the move.
        OldMap(kRecord.U8(1), 0, 0, 7);
        OldMap(kRecord.U8(1), 0, 0, 8);
        kRecord.U32(0);
        NiStream kStream;
        NiPointer<TP> sp = LoadProperty(OldFile(kRecord), kStream);
        ASSERT_TRUE(sp) << kStream.GetLastErrorMessage();
        ASSERT_NE(sp->GetMap(9), nullptr);
        // Old slot 7 takes slot 9, and the old decal of slot 8 moves on to slot 10 instead of
        // being overwritten.
        ASSERT_NE(sp->GetMap(10), nullptr);
        EXPECT_EQ(sp->GetMap(9)->GetTextureIndex(), 7u);
        EXPECT_EQ(sp->GetMap(10)->GetTextureIndex(), 8u);
        EXPECT_EQ(sp->GetDecalMapCount(), 2u);
        EXPECT_EQ(sp->GetMaps().GetEffectiveSize(), 2u);
    }
}

TEST(TexturingProperty, TransformsAndBumpMapsLoadFromOldFiles)
{
    NifBytes kRecord;
    kRecord.U32(2).U32(6);
    OldMap(kRecord.U8(1), 3, 1, 0, 1);
    // After the map come translation, scale, rotation, method and centre. Every value differs, so
    // a swapped pair would show in the checks below.
    kRecord.F32(0.25f).F32(0.5f).F32(2).F32(3).F32(1.5f).U32(1).F32(0.1f).F32(0.2f);
    for (int i = 1; i < 5; i++)
        kRecord.U8(0);
    OldMap(kRecord.U8(1));
    // Slot 5 is the bump map, whose extra values follow its common fields: the luma scale comes
    // first and the last matrix entry ends the row.
    kRecord.F32(2).F32(0.25f).F32(1).F32(2).F32(3).F32(4);
    kRecord.U32(0);
    NiStream kStream;
    NiPointer<TP> sp = LoadProperty(OldFile(kRecord), kStream);
    ASSERT_TRUE(sp) << kStream.GetLastErrorMessage();
    const NiTextureTransform* pkTransform = sp->GetBaseMap()->GetTextureTransform();
    ASSERT_NE(pkTransform, nullptr);
    EXPECT_EQ(pkTransform->GetTranslate(), NiPoint2(0.25f, 0.5f));
    EXPECT_EQ(pkTransform->GetScale(), NiPoint2(2, 3));
    EXPECT_EQ(pkTransform->GetRotate(), 1.5f);
    EXPECT_EQ(pkTransform->GetTransformMethod(), 1u);
    EXPECT_EQ(pkTransform->GetCenter(), NiPoint2(0.1f, 0.2f));
    const TP::BumpMap* pkBump = sp->GetBumpMap();
    ASSERT_NE(pkBump, nullptr);
    EXPECT_EQ(pkBump->GetLumaScale(), 2.0f);
    EXPECT_EQ(pkBump->GetBumpMat11(), 4.0f);
}

TEST(TexturingProperty, BadCountsFailTheLoad)
{
    // Two counts are far too large for any file. The count 50 is moderate, but the few bytes left
    // cannot hold 50 slots.
    for (uint32_t uiMaps : {0x7FFFFFFFu, 0xFFFFFFFFu, 50u})
    {
        NifBytes kRecord;
        kRecord.U32(2).U32(uiMaps).U8(0).U32(0);
        NiStream kStream;
        // Both temporary files live until the end of the full expression, so the pointer stays
        // valid during the load.
        EXPECT_FALSE(kStream.Load(OldFile(kRecord).Data(), OldFile(kRecord).Size())) << uiMaps;
        EXPECT_EQ(kStream.GetLastError(), static_cast<unsigned int>(NiStream::FILE_CORRUPT));
    }
    NifBytes kShaders;
    kShaders.U32(2).U32(0).U32(0xFFFFFFFF);
    NiStream kStream;
    EXPECT_FALSE(kStream.Load(OldFile(kShaders).Data(), OldFile(kShaders).Size()));
}

TEST(TexturingProperty, CloneIsDeep)
{
    NiPointer<TP> sp = new TP;
    NiSourceTexturePtr spTexture = NiSourceTexture::Create(new NiPixelData(4, 4, NiPixelFormat::RGBA32));
    sp->SetBaseMap(new TP::Map(spTexture, 1, TP::CLAMP_S_CLAMP_T, TP::FILTER_TRILERP,
                               new NiTextureTransform(NiPoint2(1, 2), 0.5f, NiPoint2(3, 4), NiPoint2(0, 0), 0)));
    // The property takes over this raw pointer, as it does with the other maps.
    TP::BumpMap* pkBump = new TP::BumpMap;
    pkBump->SetLumaOffset(0.75f);
    sp->SetBumpMap(pkBump);
    sp->SetShaderMap(1, new TP::ShaderMap(spTexture, 0, TP::WRAP_S_WRAP_T, TP::FILTER_BILERP, 42));

    NiObjectPtr spCopy = sp->Clone(); // once: the cast macro names its argument twice
    NiPointer<TP> spClone = NiDynamicCast(TP, static_cast<NiObject*>(spCopy));
    ASSERT_TRUE(spClone);
    EXPECT_TRUE(sp->IsEqual(spClone));
    // The clone has its own maps and transforms but shares the texture itself.
    EXPECT_NE(spClone->GetBaseMap(), sp->GetBaseMap());
    EXPECT_EQ(spClone->GetBaseTexture(), spTexture);
    EXPECT_NE(spClone->GetBaseMap()->GetTextureTransform(), sp->GetBaseMap()->GetTextureTransform());
    ASSERT_NE(spClone->GetShaderMap(1), nullptr);
    EXPECT_EQ(spClone->GetShaderMap(1)->GetID(), 42u);

    spClone->GetBumpMap()->SetLumaOffset(0.5f);
    EXPECT_FALSE(sp->IsEqual(spClone));
    // The value is restored so that the shader map's id is the only difference in the next
    // comparison.
    spClone->GetBumpMap()->SetLumaOffset(0.75f);
    spClone->GetShaderMap(1)->SetID(41);
    EXPECT_FALSE(sp->IsEqual(spClone));
    NiPointer<TP> spPlain = new TP;
    EXPECT_FALSE(sp->IsEqual(spPlain));
}

TEST(TexturingProperty, ViewerStrings)
{
    NiPointer<TP> sp = new TP;
    TP::Map* pkMap = new TP::Map;
    // The filter field holds 15 while the clamp field still holds 3, so only the filter line falls
    // back to the unknown text.
    pkMap->SetFlags(0x3F00); // a filter value without a name
    sp->SetDecalMap(2, pkMap);
    NiViewerStringsArray kStrings;
    sp->GetViewerStrings(&kStrings);
    std::vector<std::string> kLines;
    // The text is copied, since the strings are freed right after this loop.
    for (unsigned short i = 0; i < kStrings.GetSize(); i++)
        kLines.push_back(kStrings.GetAt(i));
    NiFreeViewerStrings(kStrings);
    auto Has = [&](const std::string& k) { return std::find(kLines.begin(), kLines.end(), k) != kLines.end(); };
    EXPECT_TRUE(Has("--- NiTexturingProperty ---"));
    EXPECT_TRUE(Has("Filter Mode = UNKNOWN!!!"));
    EXPECT_TRUE(Has("Clamp Mode  = WRAP_S_WRAP_T"));
    bool bDecal = false;
    for (const std::string& k : kLines)
        bDecal = bDecal || k.rfind("MultiTexture Decal Map 2", 0) == 0;
    EXPECT_TRUE(bDecal);
}
