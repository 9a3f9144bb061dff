// Object palettes: names found below the scene root are remembered, file
// entries without a name or object are skipped, and cloning carries the
// entries into the cloned scene only.
#include "NifOneObject.h"

#include "engine/main/NiAVObjectPalette.h"
#include "engine/main/NiNode.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

namespace
{
// Builds the chain root, arm, hand. The returned pointer owns the root and each parent keeps its
// child, so the plain child pointers stay usable as long as the root lives.
NiNodePtr PaletteScene()
{
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName("root");
    NiNode* pkArm = new NiNode;
    pkArm->SetName("arm");
    spRoot->AttachChild(pkArm);
    NiNode* pkHand = new NiNode;
    pkHand->SetName("hand");
    pkArm->AttachChild(pkHand);
    return spRoot;
}

TEST(ObjectPalette, LooksUpBelowTheSceneAndRemembers)
{
    NiNodePtr spRoot = PaletteScene();
    NiDefaultAVObjectPalettePtr spPalette = new NiDefaultAVObjectPalette(spRoot);
    EXPECT_EQ(spPalette->GetScene(), spRoot);
    NiNode* pkArm = static_cast<NiNode*>(spRoot->GetAt(0));
    NiAVObject* pkHand = pkArm->GetAt(0);

    // The count is of remembered entries, not of names in the scene, so it starts at 0 although
    // the scene has three named nodes.
    EXPECT_EQ(spPalette->GetCount(), 0u);
    EXPECT_EQ(spPalette->GetAVObject("hand"), pkHand);
    EXPECT_EQ(spPalette->GetCount(), 1u);
    EXPECT_EQ(spPalette->GetAVObject("missing"), nullptr);
    // A failed search is not remembered, so an object that gets this name later can still be
    // found.
    EXPECT_EQ(spPalette->GetCount(), 1u);

    // The second answer comes from the table: the hand is no longer in the scene.
    NiAVObjectPtr spKeep = pkArm->DetachChild(pkHand);
    // spKeep holds the detached hand, so this compares against a live object whether or not the
    // palette keeps a reference.
    EXPECT_EQ(spPalette->GetAVObject("hand"), pkHand);

    // Setting a null object removes the entry. The lookup after it falls back to searching the
    // scene, and fails there because the hand was detached.
    spPalette->SetAVObject("hand", nullptr);
    EXPECT_EQ(spPalette->GetCount(), 0u);
    EXPECT_EQ(spPalette->GetAVObject("hand"), nullptr);

    // Without a root only the table answers.
    spPalette->SetScene(nullptr);
    // The arm is still below spRoot, but it was never looked up and so is not in the table.
    EXPECT_EQ(spPalette->GetAVObject("arm"), nullptr);
    spPalette->SetAVObject("arm", pkArm);
    EXPECT_EQ(spPalette->GetAVObject("arm"), pkArm);
}

TEST(ObjectPalette, EqualByNamesNotObjects)
{
    NiNodePtr spA = PaletteScene();
    NiNodePtr spB = PaletteScene();
    NiDefaultAVObjectPalettePtr spPa = new NiDefaultAVObjectPalette;
    NiDefaultAVObjectPalettePtr spPb = new NiDefaultAVObjectPalette;
    spPa->SetAVObject("x", spA);
    spPb->SetAVObject("x", spB->GetAt(0));
    // The same name stands for a root in one palette and for another scene's arm in the other, and
    // they still compare equal.
    EXPECT_TRUE(spPa->IsEqual(spPb));
    spPb->SetAVObject("y", spB);
    EXPECT_FALSE(spPa->IsEqual(spPb));
}

TEST(ObjectPalette, SavedWithItsSceneAndLoaded)
{
    NiNodePtr spRoot = PaletteScene();
    NiDefaultAVObjectPalettePtr spPalette = new NiDefaultAVObjectPalette(spRoot);
    // The two lookups are made for their side effect: they fill the table, so that there are
    // entries to save.
    spPalette->GetAVObject("hand");
    spPalette->GetAVObject("arm");

    NiStream kLoad;
    ASSERT_TRUE(SaveAndLoadInto(kLoad, {spRoot, spPalette})) << kLoad.GetLastErrorMessage();
    ASSERT_EQ(kLoad.GetObjectCount(), 2u);
    NiNode* pkRoot = NiDynamicCast(NiNode, kLoad.GetObjectAt(0));
    NiDefaultAVObjectPalette* pkPalette = NiDynamicCast(NiDefaultAVObjectPalette, kLoad.GetObjectAt(1));
    ASSERT_NE(pkRoot, nullptr);
    ASSERT_NE(pkPalette, nullptr);
    EXPECT_EQ(pkPalette->GetScene(), pkRoot);
    EXPECT_EQ(pkPalette->GetCount(), 2u);
    // Compared with the loaded root's own child: the saved link must lead into the new scene, not
    // back to the original arm.
    EXPECT_EQ(pkPalette->GetAVObject("arm"), pkRoot->GetAt(0));
    EXPECT_TRUE(spPalette->IsEqual(pkPalette));
}

// Palette record: scene root link, then entries of (name, link).
NifBytes PaletteRecord(uint32_t uiRoot, const std::vector<std::pair<std::string, uint32_t>>& kEntries,
                       uint32_t uiCount = 0xFFFFFFFF)
{
    NifBytes k;
    // The default value means the true number of entries. Any other value is written as it is, so
    // a record can claim more entries than it holds.
    k.U32(uiRoot).U32(uiCount != 0xFFFFFFFF ? uiCount : static_cast<uint32_t>(kEntries.size()));
    for (const auto& kEntry : kEntries)
        k.Str(kEntry.first).U32(kEntry.second);
    return k;
}

// A node for palette links to point at. The files below put it second, so its link value is 1 and
// the palette's own is 0.
NifBytes NodeRecord()
{
    NifBytes k;
    k.PlainNode(0xFFFFFFFF, 0, {});
    return k;
}

TEST(ObjectPalette, FileEntries)
{
    const uint32_t V = NI_STREAM_VERSION(20, 3, 0, 9);
    {
        // Entries without a name or without an object are skipped.
        NifBytes kFile =
            NifFileOf(V, {{"NiDefaultAVObjectPalette", PaletteRecord(1, {{"node", 1}, {"", 1}, {"none", 0xFFFFFFFF}})},
                          {"NiNode", NodeRecord()}});
        NiStream kLoad;
        ASSERT_TRUE(kLoad.Load(kFile.Data(), kFile.Size())) << kLoad.GetLastErrorMessage();
        NiDefaultAVObjectPalette* pk = NiDynamicCast(NiDefaultAVObjectPalette, kLoad.GetObjectAt(0));
        ASSERT_NE(pk, nullptr);
        // Of the three entries only "node" has both a name and an object; 0xFFFFFFFF is the link
        // to no object.
        EXPECT_EQ(pk->GetCount(), 1u);
        EXPECT_NE(pk->GetAVObject("node"), nullptr);
        EXPECT_NE(pk->GetScene(), nullptr);
    }
    struct Case
    {
        const char* m_pcName;
        NifBytes m_kRecord;
    };
    // The files hold two objects, 0 and 1. Link 0 is the palette, which is no scene object, and
    // link 9 is past the end. The last record claims 0x10000000 entries but holds one.
    const Case akCases[] = {
        {"entry names the palette itself", PaletteRecord(0xFFFFFFFF, {{"self", 0}})},
        {"root is the palette itself", PaletteRecord(0, {})},
        {"link out of range", PaletteRecord(0xFFFFFFFF, {{"far", 9}})},
        {"count past the data", PaletteRecord(0xFFFFFFFF, {{"node", 1}}, 0x10000000)},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        NifBytes kFile = NifFileOf(V, {{"NiDefaultAVObjectPalette", k.m_kRecord}, {"NiNode", NodeRecord()}});
        NiStream kLoad;
        // These must fail the whole load, unlike the incomplete entries above, which are only
        // skipped. Each case has its own stream, so the message cannot be left over from the case
        // before.
        EXPECT_FALSE(kLoad.Load(kFile.Data(), kFile.Size()));
        EXPECT_NE(std::string(kLoad.GetLastErrorMessage()).find("Corrupt NIF file"), std::string::npos);
    }
}

TEST(ObjectPalette, CloneFollowsTheClonedScene)
{
    NiNodePtr spRoot = PaletteScene();
    NiNodePtr spOther = PaletteScene();
    NiDefaultAVObjectPalettePtr spPalette = new NiDefaultAVObjectPalette(spRoot);
    spPalette->GetAVObject("hand");
    // This object lies in a scene that is not cloned, so its entry must be missing from the clone.
    spPalette->SetAVObject("elsewhere", spOther);

    // Cloned together with the scene.
    NiCloningProcess kCloning;
    // Both clones share kCloning, which records the copy made of each object. That is how the
    // palette's clone finds the new root and the new hand.
    NiNodePtr spRootClone = NiDynamicCast(NiNode, spRoot->Clone(kCloning));
    NiDefaultAVObjectPalettePtr spClone = NiDynamicCast(NiDefaultAVObjectPalette, spPalette->Clone(kCloning));
    ASSERT_TRUE(spRootClone);
    ASSERT_TRUE(spClone);
    EXPECT_EQ(spClone->GetScene(), spRootClone);
    // "hand" is carried over and "elsewhere" is dropped.
    EXPECT_EQ(spClone->GetCount(), 1u);
    NiAVObject* pkHandClone = static_cast<NiNode*>(spRootClone->GetAt(0))->GetAt(0);
    EXPECT_EQ(spClone->GetAVObject("hand"), pkHandClone);
    EXPECT_NE(pkHandClone, spPalette->GetAVObject("hand"));

    // Cloned alone: the uncloned root stays the clone's root, so names are still found
    // below it; no entries are copied.
    NiDefaultAVObjectPalettePtr spAlone = NiDynamicCast(NiDefaultAVObjectPalette, spPalette->Clone());
    ASSERT_TRUE(spAlone);
    EXPECT_EQ(spAlone->GetScene(), spRoot);
    EXPECT_EQ(spAlone->GetCount(), 0u);
}
} // namespace
