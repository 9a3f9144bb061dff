// Text keys, key matching and string palettes: handles compared as handles, empty key blocks,
// palettes that shrink to their used part and malformed palette streams.
#include "../main/NifTestSupport.h"

#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/main/NiTextKeyMatch.h"
#include "engine/main/NiViewerStrings.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Builds matchers, key blocks and palettes in code and checks them through their public calls,
// with smart pointers holding the objects. Intact objects go through SaveAndLoad and are then held
// against their source with IsEqual, so that comparison decides what counts as unchanged. Damaged
// streams are put together as raw bytes and handed to NiStream::Load, which has to answer false.
TEST(TextKeys, MatchComparesHandles)
{
    NiTextKeyMatchPtr spMatch = new NiTextKeyMatch("end");
    EXPECT_TRUE(spMatch->IsKeyMatch(NiFixedString("end")));
    EXPECT_STREQ(spMatch->GetLastMatchedKey(), "end");
    // A different case makes a different string, so "End" does not match "end".
    EXPECT_FALSE(spMatch->IsKeyMatch(NiFixedString("End")));
    EXPECT_FALSE(spMatch->IsKeyMatch(NiFixedString()));
    // A null handle is a value like any other here: it matches another null handle and no text.
    NiTextKeyMatchPtr spNull = new NiTextKeyMatch(NiFixedString());
    EXPECT_TRUE(spNull->IsKeyMatch(NiFixedString()));
    EXPECT_FALSE(spNull->IsKeyMatch(NiFixedString("end")));
}

TEST(TextKeys, BlocksCopyCompareAndStream)
{
    NiTextKey akKeys[] = {{0.0f, "start"}, {0.5f, "foot:left"}, {1.0f, "end"}};
    NiTextKeyExtraDataPtr spKeys = new NiTextKeyExtraData(akKeys, 3);
    spKeys->SetName("keys");
    unsigned int uiCount = 0;
    NiTextKey* pkKeys = spKeys->GetKeys(uiCount);
    ASSERT_EQ(uiCount, 3u);
    // The block holds an array of its own, so akKeys may stay on the stack.
    EXPECT_NE(pkKeys, akKeys);
    EXPECT_EQ(pkKeys[1].GetText(), NiFixedString("foot:left"));

    NiObjectPtr spLoaded = SaveAndLoad(spKeys);
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spKeys->IsEqual(spLoaded));
    NiObjectPtr spClone = spKeys->Clone();
    EXPECT_TRUE(spKeys->IsEqual(spClone));

    NiTextKeyExtraDataPtr spOther = new NiTextKeyExtraData(akKeys, 3);
    spOther->SetName("keys");
    // Moves the last key from 1.0 to 1.5, so the time alone makes the blocks differ.
    spOther->GetKeys(uiCount)[2].SetTime(1.5f);
    EXPECT_FALSE(spKeys->IsEqual(spOther));
    // Puts the time back to 1.0 and changes just the case of the text, so this inequality comes
    // from the text.
    spOther->GetKeys(uiCount)[2] = NiTextKey(1.0f, "End");
    EXPECT_FALSE(spKeys->IsEqual(spOther));

    NiTextKeyExtraDataPtr spEmpty = new NiTextKeyExtraData;
    NiObjectPtr spEmptyLoaded = SaveAndLoad(spEmpty);
    ASSERT_TRUE(spEmptyLoaded);
    // A block without keys answers with a null pointer, not with an empty array.
    EXPECT_EQ(static_cast<NiTextKeyExtraData*>(spEmptyLoaded.operator->())->GetKeys(uiCount), nullptr);
    EXPECT_TRUE(spEmpty->IsEqual(spEmptyLoaded));

    NiViewerStringsArray kStrings;
    spKeys->GetViewerStrings(&kStrings);
    bool bFound = false;
    for (unsigned int i = 0; i < kStrings.GetSize(); i++)
        if (kStrings.GetAt(i) && std::string(kStrings.GetAt(i)).find("TextKey = Time") == 0 &&
            std::string(kStrings.GetAt(i)).find("Text = foot:left") != std::string::npos)
            bFound = true;
    EXPECT_TRUE(bFound);
    // Has to follow the search, which still reads the strings.
    NiFreeViewerStrings(kStrings);
}

TEST(TextKeys, KeyCountBeyondTheFileFailsTheLoad)
{
    NiTextKeyExtraDataPtr spKeys = new NiTextKeyExtraData;
    NiStream kSave;
    kSave.InsertObject(spKeys);
    char* pcBuffer = nullptr;
    int iSize = 0;
    ASSERT_TRUE(kSave.Save(pcBuffer, iSize));
    // Copied with an explicit length, since the stream holds zero bytes; the saved buffer can then
    // be released.
    std::string kBytes(pcBuffer, static_cast<size_t>(iSize));
    NiMemFree(pcBuffer);
    // The key count is the last u32 of the record before the footer; make it huge.
    size_t stPos = kBytes.rfind(std::string("\0\0\0\0", 4), kBytes.size() - 9);
    // A footer of one count and one index takes eight bytes (1, then 0). Starting at size - 9
    // keeps the search off the zero index, so it stops at the key count at size - 12.
    ASSERT_NE(stPos, std::string::npos);
    // Offset 3 is the high byte of the little-endian count, which becomes 0x7F000000.
    kBytes[stPos + 3] = '\x7F';
    NiStream kLoad;
    EXPECT_FALSE(kLoad.Load(kBytes.data(), static_cast<int>(kBytes.size())));
}

TEST(StringPalette, OffsetsSizesAndStreaming)
{
    NiStringPalettePtr spPalette = new NiStringPalette;
    uint32_t uiA = spPalette->AddString("Bip01");
    uint32_t uiB = spPalette->AddString("Bip01 Head");
    EXPECT_EQ(uiA, 0u);
    // "Bip01" takes five characters and its terminator, so the next string starts at 6. That one
    // takes eleven bytes, which puts the used end at 17, the first offset GetString refuses.
    EXPECT_EQ(uiB, 6u);
    EXPECT_STREQ(spPalette->GetString(uiB), "Bip01 Head");
    EXPECT_STREQ(spPalette->GetBasePointer() + uiB, "Bip01 Head");
    EXPECT_EQ(spPalette->GetString(17), nullptr);
    EXPECT_GT(spPalette->GetBufferSize(), spPalette->GetUsedSize());

    NiObjectPtr spLoaded = SaveAndLoad(spPalette);
    ASSERT_TRUE(spLoaded);
    NiStringPalette* pkLoaded = static_cast<NiStringPalette*>(spLoaded.operator->());
    EXPECT_EQ(pkLoaded->GetBufferSize(), 17u); // saved with the used length as its size
    EXPECT_EQ(pkLoaded->GetUsedSize(), 17u);
    // Equal although the buffer sizes differ: the source still has spare room, the loaded one has
    // 17 bytes.
    EXPECT_TRUE(spPalette->IsEqual(pkLoaded));
    EXPECT_STREQ(pkLoaded->GetString(uiB), "Bip01 Head");
}

TEST(StringPalette, MalformedStreams)
{
    // A 20.3.0.9 file with one NiStringPalette: buffer size, bytes, end of the used part.
    auto File = [](uint32_t uiSize, const std::string& kBytes, uint32_t uiEnd) {
        // The record is built first because its length is written ahead of it.
        NifBytes kRecord;
        kRecord.U32(uiSize).Raw(kBytes).U32(uiEnd);
        NifBytes k;
        k.Header(NI_STREAM_VERSION(20, 3, 0, 9), 1);
        k.U16(1).Str("NiStringPalette").U16(0);
        k.U32(static_cast<uint32_t>(kRecord.Size()));
        k.U32(0).U32(0); // strings: count, longest
        k.U32(0);        // groups
        k.Raw(std::string(kRecord.Data(), static_cast<size_t>(kRecord.Size())));
        k.U32(1).U32(0); // top-level objects
        return k;
    };
    // The bad cases differ from the good one in a single number: a used end of 5 in a buffer of 4,
    // or a size of 4000 with four bytes behind it.
    struct Case
    {
        const char* m_pcName;
        NifBytes m_kBytes;
        bool m_bLoads;
    } akCases[] = {
        {"well formed", File(4, std::string("ab\0\0", 4), 3), true},
        {"end beyond the buffer", File(4, std::string("ab\0\0", 4), 5), false},
        {"size beyond the file", File(4000, std::string("ab\0\0", 4), 3), false},
    };
    for (Case& k : akCases)
    {
        NiStream kLoad;
        EXPECT_EQ(kLoad.Load(k.m_kBytes.Data(), k.m_kBytes.Size()), k.m_bLoads) << k.m_pcName;
    }
}
} // namespace
