// Object model pieces: class records, smart pointers, fixed strings, named
// objects with extra data, text-key matches, collision objects and viewer
// strings.
#include "NifTestSupport.h"

#include "engine/main/NiBinaryExtraData.h"
#include "engine/main/NiFixedString.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiRenderObjectNames.h"
#include "engine/main/NiShaderConstantMap.h"
#include "engine/main/NiShaderDeclaration.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/main/NiSwitchStringExtraData.h"
#include "engine/main/NiTextKeyMatch.h"
#include "engine/main/NiViewerStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace
{
TEST(ClassRecords, KindTestsAndCasts)
{
    // The smart pointer takes the first reference to the new node and releases it at the end of
    // the test, so nothing here deletes the node by hand.
    NiNodePtr spNode = new NiNode;
    NiObject* pkNull = nullptr;
    EXPECT_TRUE(NiIsKindOf(NiAVObject, spNode));
    EXPECT_TRUE(NiIsKindOf(NiObject, spNode));
    EXPECT_FALSE(NiIsKindOf(NiExtraData, spNode));
    // A null pointer is accepted: the kind test answers false and the cast answers null, so
    // callers may pass an object that may be absent without checking it first.
    EXPECT_FALSE(NiIsKindOf(NiNode, pkNull));
    EXPECT_EQ(NiDynamicCast(NiNode, pkNull), nullptr);
    EXPECT_TRUE(NiIsExactKindOf(NiNode, spNode));
    // The exact test compares only the object's own class. A NiNode passes the plain kind test for
    // NiAVObject above, but fails the exact one because NiAVObject is merely its base.
    EXPECT_FALSE(NiIsExactKindOf(NiAVObject, spNode));
}

TEST(MainLibrary, StartUpRegistersOnlyBuiltClasses)
{
    // Nothing in this test starts the library first, so it must already be running. The fatal form
    // stops here, since every later check reads tables that start-up fills.
    ASSERT_TRUE(NiMainSDM::IsStarted());
    NiFixedStringTable* pkTable = NiFixedStringTable::Get();
    ASSERT_NE(pkTable, nullptr);
    NiMainSDM::Init(); // a second start-up changes nothing
    // The same table pointer after the second call shows that the table was not rebuilt. A new
    // table would leave fixed strings made earlier pointing at records of the old one.
    EXPECT_EQ(NiFixedStringTable::Get(), pkTable);
    // The start-up tables and names of the frame-rendering and shadow code.
    EXPECT_NE(NiPoint3::GetSqrtTable(), nullptr);
    EXPECT_STREQ(NiRenderObjectNames::GetRenderClickName(), "Render Click");
    EXPECT_STREQ(NiRenderObjectNames::GetRenderViewName(), "Render View");
    EXPECT_STREQ(NiRenderObjectNames::GetShadowTechniqueName(NiRenderObjectNames::DIR_SHADOW), "DirShadow");
    // An index without a technique name gives null, so a caller has to test the result before
    // using it as text.
    EXPECT_EQ(NiRenderObjectNames::GetShadowTechniqueName(4), nullptr);

    // Two class names share one loader here, so an object recorded as NiCollisionSwitch is created
    // in the same way as a NiNode. The accumulator pair below works alike.
    EXPECT_EQ(NiStream::GetLoader("NiNode"), NiStream::GetLoader("NiCollisionSwitch"));
    EXPECT_NE(NiStream::GetLoader("NiSwitchStringExtraData"), nullptr);
    EXPECT_NE(NiStream::GetLoader("NiBillboardNode"), nullptr);
    EXPECT_EQ(NiStream::GetLoader("NiAlphaAccumulator"), NiStream::GetLoader("NiClusterAccumulator"));
    // Accumulators other than the alpha sorter are not streamed.
    EXPECT_EQ(NiStream::GetLoader("NiBackToFrontAccumulator"), nullptr);
    EXPECT_NE(NiStream::GetLoader("NiTriShape"), nullptr);

    EXPECT_STREQ(NiShaderDeclaration::GetSemanticName(NiShaderDeclaration::SPUSAGE_POSITION), "POSITION");
    EXPECT_STREQ(NiShaderDeclaration::GetSemanticName(NiShaderDeclaration::SPUSAGE_TEXCOORD), "TEXCOORD");
    EXPECT_STREQ(NiShaderConstantMap::GetPredefinedMappingName(0), "Invalid");
    EXPECT_TRUE(NiShaderLookupTables::IsReady(0));
    EXPECT_TRUE(NiShaderLookupTables::IsReady(1));
    // Both tables map 14 to itself, so the expected value equals the index.
    EXPECT_EQ(NiShaderLookupTables::Lookup(0, 14), 14u);
    EXPECT_EQ(NiShaderLookupTables::Lookup(1, 14), 14u);
    // A repeated start-up call leaves the tables as they are.
    NiShaderLookupTables::Startup(1);
    EXPECT_EQ(NiShaderLookupTables::Lookup(1, 7), 7u);
    // Only tables 0 and 1 are checked as ready. Asking for table 2 gives 0 instead of the 7 that
    // the same entry gives in table 1.
    EXPECT_EQ(NiShaderLookupTables::Lookup(2, 7), 0u);
}

TEST(Cloning, UnclonedClassesAreShared)
{
    NiExtraDataPtr spPlain = new NiExtraData(NiFixedString("plain"));
    // Clone returns the very same object here, not a copy, so a change made through the result is
    // also seen through the original.
    EXPECT_EQ(spPlain->Clone(), spPlain);

    NiNodePtr spRoot = new NiNode;
    spRoot->SetName("named");
    // The default copy type is static state shared by all later clones, so each half of the test
    // sets it just before cloning. With COPY_NONE the clone gets no name, with COPY_EXACT it gets
    // the same one.
    NiObjectNET::SetDefaultCopyType(NiCloningProcess::COPY_NONE);
    NiNodePtr spUnnamed = static_cast<NiNode*>(spRoot->Clone());
    EXPECT_FALSE(spUnnamed->GetName().Exists());
    NiObjectNET::SetDefaultCopyType(NiCloningProcess::COPY_EXACT);
    NiNodePtr spExact = static_cast<NiNode*>(spRoot->Clone());
    EXPECT_EQ(spExact->GetName(), spRoot->GetName());
    // Puts the setting back to COPY_NONE, because tests that run later in the same process would
    // otherwise clone with names. The checks above are non-fatal, so this line is reached even
    // when one of them fails.
    NiObjectNET::SetDefaultCopyType(NiCloningProcess::COPY_NONE);
}

TEST(FixedString, Standardize)
{
    NiFixedString kPath("data/models//tree.nif");
    // The handle is changed in place. Forward slashes become backslashes and the doubled one
    // collapses to a single separator, so differently written paths can end up as the same fixed
    // string.
    NiStandardizeFixedString(kPath);
    EXPECT_STREQ(kPath.GetString(), "data\\models\\tree.nif");
}

TEST(SmartPointer, SelfAssignmentKeepsTheObject)
{
    NiNodePtr spNode = new NiNode;
    NiNode* pkRaw = spNode;
    // Assigns the object that the pointer already holds. If the old reference were released before
    // the new one was taken, the count would go from 1 to 0 and the node would be deleted during
    // the assignment.
    spNode = pkRaw;
    EXPECT_EQ(spNode->GetRefCount(), 1u);
    NiNodePtr spOther = spNode;
    // Both pointers already share the node, so this assignment must leave the count at 2, one for
    // each pointer.
    spOther = spNode;
    EXPECT_EQ(spNode->GetRefCount(), 2u);
}

TEST(FixedString, SharedRecordsAndCounts)
{
    // Start-up and other tests may have put strings in the table, so the checks compare against
    // this starting count and not against a fixed number.
    unsigned int uiBefore = NiFixedStringTable::GetNumStrings();
    {
        NiFixedString kA("fixed string test");
        NiFixedString kB("fixed string test");
        EXPECT_EQ(kA, kB);
        EXPECT_EQ(kA.GetHandle(), kB.GetHandle());
        EXPECT_EQ(kA.GetRefCount(), 3u); // the table's reference and two handles
        // Builds a third handle from the text stored in the table itself. It finds the existing
        // record, which raises the count from 3 to 4, and the self-assignment below must keep it
        // there.
        NiFixedString kFromHandle(kA.GetString());
        EXPECT_EQ(kFromHandle, kA);
        kA = kA;
        EXPECT_EQ(kA.GetRefCount(), 4u);
        // Comparison is case-sensitive, so this text gets a record of its own. The temporary
        // handle dies at the end of the statement and its record goes with it, which is why the
        // next check finds just one string more than before.
        EXPECT_NE(NiFixedString("Fixed string test"), kA);
        EXPECT_EQ(NiFixedStringTable::GetNumStrings(), uiBefore + 1);
    }
    // All handles of the block are gone by now. The table's own reference does not keep a record
    // alive, so the number of strings is back at its start.
    EXPECT_EQ(NiFixedStringTable::GetNumStrings(), uiBefore);
}

TEST(FixedString, HashAndEmptySlotReuse)
{
    // Bytes above 127 count as negative values.
    EXPECT_EQ(NiFixedStringTable::HashString("a", 1), 97u);
    // As a signed char the byte is -1, which widens to 0xFFFFFFFF, and 4294967295 modulo 513 is
    // 480. Read as unsigned, the byte would hash to 255 and land in another slot.
    EXPECT_EQ(NiFixedStringTable::HashString("\xff", 1), static_cast<unsigned int>(0xFFFFFFFFu % 513u));
    NiFixedString kEmpty("");
    EXPECT_TRUE(kEmpty.Exists());
    EXPECT_EQ(kEmpty.GetLength(), 0u);
}

TEST(FixedString, EqualsAndContains)
{
    NiFixedString kNull;
    NiFixedString kText("Bip01 Head");
    // A handle without a string equals null text, while a handle with a string does not. Neither
    // case may reach a character comparison, which would read through the null pointer.
    EXPECT_TRUE(kNull.Equals(nullptr));
    EXPECT_FALSE(kText.Equals(nullptr));
    EXPECT_TRUE(kText.Equals("Bip01 Head"));
    EXPECT_FALSE(kText.Equals("bip01 head"));
    EXPECT_TRUE(kText.Contains("Head"));
    EXPECT_FALSE(kText.Contains(""));
    EXPECT_FALSE(kText.Contains(nullptr));
    EXPECT_FALSE(kNull.Contains("x"));
}

// A binary value takes every new value whole: of the size it holds (written in place), of
// another size, its own bytes again, and none.
TEST(ExtraData, BinaryValueTakesEachNewValue)
{
    // Starts with four bytes, so the first case replaces a value of equal size.
    NiPointer<NiBinaryExtraData> spData = new NiBinaryExtraData(4, "abcd");
    const struct
    {
        unsigned int m_uiSize;
        const char* m_pcData;
        // Null marks a case after which no data may be held.
        const char* m_pcHeld;
    } akCases[] = {
        {4, "wxyz", "wxyz"},     {4, "wxyz", "wxyz"}, {2, "pq", "pq"},   {6, "123456", "123456"},
        {6, "654321", "654321"}, {0, "", nullptr},    {3, "abc", "abc"}, {3, nullptr, nullptr},
    };
    // The order of the cases matters, since each one starts from the value the previous one left:
    // same size, shrinking from 4 to 2, growing from 2 to 6, emptying, and filling again from
    // nothing.
    for (const auto& kCase : akCases)
    {
        spData->SetValue(kCase.m_uiSize, kCase.m_pcData);
        // A null pointer with size 3 also ends here, so the object must report size 0 and not the
        // 3 it was given.
        if (!kCase.m_pcHeld)
        {
            EXPECT_EQ(spData->GetSize(), 0u) << kCase.m_uiSize;
            EXPECT_EQ(spData->GetValue(), nullptr) << kCase.m_uiSize;
            continue;
        }
        ASSERT_EQ(spData->GetSize(), kCase.m_uiSize);
        // The length is passed explicitly because the value is raw bytes, and the check should not
        // depend on a terminator after them.
        EXPECT_EQ(std::string(spData->GetValue(), spData->GetSize()), kCase.m_pcHeld);
    }
    spData->SetValue(3, "xyz");
    // Source and destination are the same buffer. Releasing the old bytes before copying would
    // read freed memory, so this case guards the order of steps inside SetValue.
    spData->SetValue(spData->GetSize(), spData->GetValue());
    EXPECT_EQ(std::string(spData->GetValue(), spData->GetSize()), "xyz") << "its own bytes";
}

TEST(ExtraData, SortedUniqueAndNamed)
{
    NiNodePtr spNode = new NiNode;
    NiExtraDataPtr spFirst = new NiIntegerExtraData(1);
    NiExtraDataPtr spSecond = new NiIntegerExtraData(2);
    EXPECT_TRUE(spNode->AddExtraData(NiFixedString("same"), spFirst));
    // Names are unique within a node, so the second entry is refused and the first stays. A
    // refused entry gains no reference, hence the count of 1 below, held by spSecond alone.
    EXPECT_FALSE(spNode->AddExtraData(NiFixedString("same"), spSecond));
    EXPECT_EQ(spSecond->GetRefCount(), 1u);
    EXPECT_FALSE(spNode->AddExtraData(nullptr));

    // Unnamed entries are named after their class and position.
    NiExtraDataPtr spString = new NiStringExtraData;
    EXPECT_TRUE(spNode->AddExtraData(spString));
    // The suffix is the position: one entry, "same", is already attached, so this one becomes 001.
    // The refused entry does not count.
    EXPECT_STREQ(spString->GetName().GetString(), "NiStringED001");

    // Each entry needs a generated name of its own, or it would be refused as a duplicate. Two
    // entries plus these ten make 12.
    for (int i = 0; i < 10; i++)
        spNode->AddExtraData(new NiIntegerExtraData(i));
    EXPECT_EQ(spNode->GetExtraDataSize(), 12u);
    // Entries are ordered by the handle of their name, not alphabetically. The strict comparison
    // also proves that no two names are equal.
    for (unsigned int i = 1; i < spNode->GetExtraDataSize(); i++)
        EXPECT_LT(spNode->GetExtraDataAt(i - 1)->GetName().GetHandle(),
                  spNode->GetExtraDataAt(i)->GetName().GetHandle());
    EXPECT_EQ(spNode->GetExtraData(NiFixedString("same")), spFirst);
    EXPECT_TRUE(spNode->RemoveExtraData(NiFixedString("same")));
    EXPECT_FALSE(spNode->RemoveExtraData(NiFixedString("same")));
    // A lookup with a null name finds nothing, even though the node still has entries.
    EXPECT_EQ(spNode->GetExtraData(NiFixedString()), nullptr);
}

TEST(ExtraData, CloneOfSwitchStringsChecksTheIndex)
{
    // The gap in the middle shows that a null string survives both the constructor and the clone
    // without being read as text.
    const char* apc[] = {"a", nullptr, "c"};
    struct Case
    {
        int32_t m_iIndex;
        int32_t m_iExpected;
    };
    // With three strings the valid indices are 0 to 2. Index 2 is kept by the clone, 5 is past the
    // end and comes back as -1, and -1 stays -1.
    for (Case kCase : {Case{2, 2}, Case{5, -1}, Case{-1, -1}})
    {
        NiPointer<NiSwitchStringExtraData> spSource = new NiSwitchStringExtraData(3, apc, kCase.m_iIndex);
        NiObjectPtr spClone = spSource->Clone();
        // The inner cast gets the raw pointer out of the smart pointer, the outer one goes down to
        // the derived class. The latter is unchecked and relies on the clone having the class of
        // its source.
        NiSwitchStringExtraData* pkClone = static_cast<NiSwitchStringExtraData*>(static_cast<NiObject*>(spClone));
        EXPECT_EQ(pkClone->GetIndex(), kCase.m_iExpected);
        EXPECT_EQ(pkClone->GetValue(1), nullptr);
        EXPECT_STREQ(pkClone->GetValue(2), "c");
    }
}

TEST(TextKeyMatch, MatchesByHandle)
{
    NiTextKeyMatchPtr spMatch = new NiTextKeyMatch(NiFixedString("end"));
    EXPECT_FALSE(spMatch->GetLastMatchedKey().Exists());
    EXPECT_FALSE(spMatch->IsKeyMatch(NiFixedString("End")));
    EXPECT_FALSE(spMatch->IsKeyMatch(NiFixedString("ending")));
    NiFixedString kEnd("end");
    // Taken while kEnd exists, so the later difference shows only what matching adds. The second
    // match replaces the remembered key with the same one, so two matches add one reference, not
    // two.
    unsigned int uiCount = kEnd.GetRefCount();
    EXPECT_TRUE(spMatch->IsKeyMatch(kEnd));
    EXPECT_TRUE(spMatch->IsKeyMatch(kEnd));
    EXPECT_EQ(spMatch->GetLastMatchedKey(), kEnd);
    EXPECT_EQ(kEnd.GetRefCount(), uiCount + 1);

    NiTextKeyMatchPtr spNull = new NiTextKeyMatch(NiFixedString());
    // A matcher built with a null key matches a null key only; it is not a wildcard.
    EXPECT_TRUE(spNull->IsKeyMatch(NiFixedString()));
    EXPECT_FALSE(spNull->IsKeyMatch(kEnd));
}

TEST(CollisionObject, PairsWithItsSceneObject)
{
    NiNodePtr spNode = new NiNode;
    // The constructor attaches the object to the node, which then holds its only reference. The
    // raw pointer is therefore usable only as long as the node keeps the object.
    TestCollisionObject* pkCollision = new TestCollisionObject(spNode);
    EXPECT_EQ(spNode->GetCollisionObject(), pkCollision);
    EXPECT_EQ(pkCollision->GetRefCount(), 1u);
    // Setting the same scene object again must not drop the node's single reference, which would
    // delete the object, nor add a second one.
    pkCollision->SetSceneGraphObject(spNode);
    EXPECT_EQ(pkCollision->GetRefCount(), 1u);
    spNode->Update(0.0f);
    EXPECT_EQ(pkCollision->m_uiWorldUpdates, 1u);

    NiNodePtr spOther = new NiNode;
    NiPointer<TestCollisionObject> spSecond = new TestCollisionObject(spOther);
    NiPointer<TestCollisionObject> spLoose = new TestCollisionObject;
    // The two objects belong to different nodes and still compare as equal. The loose one, which
    // has no scene object, does not.
    EXPECT_TRUE(pkCollision->IsEqual(spSecond));
    EXPECT_FALSE(pkCollision->IsEqual(spLoose));
}

TEST(ViewerStrings, Helpers)
{
    EXPECT_EQ(Take(NiViewerStringBool("Active", true)), "Active = true");
    EXPECT_EQ(Take(NiViewerStringText("m_kName", nullptr)), "m_kName = NULL");
    // A value without a name gives a marker text, so a bad cycle type can still be shown.
    EXPECT_EQ(Take(NiViewerStringCycleType("cycle type", 3)), "cycle type = UNKNOWN!!!");
    // The lowest int needs the most characters, 11 with its sign, and cannot be negated within an
    // int, so it tests both the buffer size and the conversion.
    EXPECT_EQ(Take(NiViewerStringInt("i", INT_MIN)), "i = -2147483648");
    EXPECT_EQ(Take(NiViewerStringHeader("NiNode")), "--- NiNode ---");
    EXPECT_EQ(Take(NiViewerStringAnimType("anim type", 1)), "anim type = APP_INIT");
}

TEST(ViewerStrings, OneHeaderPerClassOfTheChain)
{
    NiNodePtr spNode = new NiNode;
    spNode->SetName("viewer");
    spNode->AddExtraData(new NiIntegerExtraData(5));
    NiViewerStringsArray kLines(0, 1);
    spNode->GetViewerStrings(&kLines);
    std::vector<std::string> kTexts;
    // The lines are copied into std::string before the array's strings are freed, so the checks
    // below never touch released memory.
    for (unsigned int i = 0; i < kLines.GetSize(); i++)
        kTexts.push_back(kLines.GetAt(i));
    NiFreeViewerStrings(kLines);
    ASSERT_GE(kTexts.size(), 5u);
    // Base classes write first, each header followed by the lines of that class. NiObject
    // therefore fills 0 to 2, and NiObjectNET starts at 3 with the name after it.
    EXPECT_EQ(kTexts[0], "--- NiObject ---");
    EXPECT_EQ(kTexts[3], "--- NiObjectNET ---");
    EXPECT_EQ(kTexts[4], "m_kName = viewer");
    EXPECT_EQ(kTexts[5], "--- NiExtraData ---");
    // Searched for instead of indexed, because the position depends on how many lines the classes
    // in between write.
    EXPECT_NE(std::find(kTexts.begin(), kTexts.end(), "--- NiNode ---"), kTexts.end());
    EXPECT_NE(std::find(kTexts.begin(), kTexts.end(), "m_iValue = 5"), kTexts.end());
}
} // namespace
