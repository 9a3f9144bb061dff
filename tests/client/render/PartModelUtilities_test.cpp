// The scene-graph operations of the assembled character models over hand-made graphs: moves by
// parent name and by placement object, detaching by name, and colour-letter texture swaps.
#include "client/render/PartModelUtilities.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Builds one triangle on the points (0,0,0), (1,0,0) and (2,0,0). It has no area, which is enough
// here since the tests look at names, parents and properties. Both arrays are handed over to the
// shape and not freed here. The result has no owner yet: the caller must attach it to a node.
NiTriShape* PartUtilTestShape(const char* name)
{
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
    for (unsigned short i = 0; i < 3; ++i)
        points[i] = NiPoint3(static_cast<float>(i), 0.0f, 0.0f);
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3));
    indices[0] = 0;
    indices[1] = 1;
    indices[2] = 2;
    NiTriShape* shape = new NiTriShape(3, points, nullptr, nullptr, nullptr, 0, 0, 1, indices);
    shape->SetName(name);
    return shape;
}

// Returns a node without an owner, so the caller must attach it or put it in a smart pointer.
NiNode* PartUtilTestNode(const char* name)
{
    NiNode* node = new NiNode;
    node->SetName(name);
    return node;
}

// A skeleton "Bip01" > "Bip01 Head", "Bip01 R Hand".
NiNodePtr PartUtilTestSkeleton()
{
    // The root is held by a smart pointer so the graph survives the return. The nodes below it are
    // owned by their parents once attached.
    NiNodePtr root = PartUtilTestNode("Scene Root");
    NiNode* bip = PartUtilTestNode("Bip01");
    root->AttachChild(bip);
    bip->AttachChild(PartUtilTestNode("Bip01 Head"));
    bip->AttachChild(PartUtilTestNode("Bip01 R Hand"));
    return root;
}

// Starts the engine's main library only, without a renderer, as the scene-graph operations are
// tested on objects in memory.
class PartModelUtilitiesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // An engine already running before the test is left running by TearDown.
        m_bStarted = NiStaticDataManager::IsStarted();
        if (!m_bStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
    }
    void TearDown() override
    {
        if (!m_bStarted)
            NiShutDownEngine();
    }
    bool m_bStarted = false;
};

TEST_F(PartModelUtilitiesTest, MoveObjectFindsTheParentByName)
{
    struct Row
    {
        const char* parent;         // the mesh's parent in the loaded model
        const char* mesh;           // asked for
        const char* expectedParent; // nullptr: no mesh moved
    };
    // The last two rows have a parent the skeleton knows, so the failure comes from the mesh name
    // alone: one is not in the model, the other is empty.
    const Row rows[] = {
        {"Bip01 Head", "Helmet", "Bip01 Head"},
        {"Some Node", "Helmet", "Scene Root"}, // the skeleton lacks the parent: under the root
        {"Bip01 Head", "Missing", nullptr},
        {"Bip01 Head", "", nullptr},
    };
    for (const Row& row : rows)
    {
        // Both graphs are built anew for each row, because a successful move changes both of them.
        NiNodePtr skeleton = PartUtilTestSkeleton();
        NiNodePtr loaded = PartUtilTestNode("Scene Root");
        // The raw pointer stays valid after the move: the loaded root still owns this node when
        // its children are counted below.
        NiNode* parent = PartUtilTestNode(row.parent);
        loaded->AttachChild(parent);
        parent->AttachChild(PartUtilTestShape("Helmet"));
        NiAVObject* moved = MoveObject(loaded, skeleton, row.mesh);
        if (!row.expectedParent)
        {
            // A row without a move ends here, before the result is dereferenced.
            EXPECT_EQ(moved, nullptr) << row.mesh;
            continue;
        }
        ASSERT_NE(moved, nullptr);
        EXPECT_STREQ(moved->GetParent()->GetName(), row.expectedParent);
        // The helmet was this node's only child, so a count of 0 shows that it was moved and not
        // copied.
        EXPECT_EQ(parent->GetArrayCount(), 0u); // taken out of the loaded model
        EXPECT_EQ(skeleton->GetObjectByName("Helmet"), moved);
    }
    // A null source model gives null even with a usable skeleton and mesh name.
    EXPECT_EQ(MoveObject(nullptr, PartUtilTestSkeleton(), "Helmet"), nullptr);
}

TEST_F(PartModelUtilitiesTest, MoveObject2PlacesTheMeshByThePlacementObject)
{
    // "rotate" names the placement object inside the loaded model, while "bone" names the new
    // parent in the skeleton.
    struct Row
    {
        const char* rotate;
        const char* bone;
        bool moved;
        const char* expectedParent;
        float expectedScale;
    };
    // The rows vary one name at a time. With "right" and "No Bone" the weapon goes under the root
    // but still takes the scale 2 of the placement. With "missing" it reaches the hand and keeps
    // its own scale 1. An empty bone differs from an unknown one: it yields null instead of
    // falling back to the root.
    const Row rows[] = {
        {"right", "Bip01 R Hand", true, "Bip01 R Hand", 2.0f},
        {"right", "No Bone", true, "Scene Root", 2.0f},
        {"missing", "Bip01 R Hand", true, "Bip01 R Hand", 1.0f}, // no placement: as loaded
        {"right", "", false, nullptr, 0.0f},                     // an empty bone name moves nothing
    };
    for (const Row& row : rows)
    {
        NiNodePtr skeleton = PartUtilTestSkeleton();
        NiNodePtr loaded = PartUtilTestNode("Scene Root");
        loaded->AttachChild(PartUtilTestShape("Weapon"));
        NiNode* placement = PartUtilTestNode("right");
        placement->SetTranslate(NiPoint3(1, 2, 3));
        // Differs from the default scale 1 of the weapon shape, so the scale afterwards tells
        // whether the placement was applied.
        placement->SetScale(2.0f);
        loaded->AttachChild(placement);
        NiAVObject* moved = MoveObject2(loaded, skeleton, "Weapon", row.rotate, row.bone);
        EXPECT_EQ(moved != nullptr, row.moved) << row.rotate << " " << row.bone;
        // For the row that moves nothing, null is the expected result and there is no parent or
        // scale to compare.
        if (!moved)
            continue;
        EXPECT_STREQ(moved->GetParent()->GetName(), row.expectedParent);
        EXPECT_FLOAT_EQ(moved->GetScale(), row.expectedScale);
    }
}

TEST_F(PartModelUtilitiesTest, DetachObjectByNameTakesOneAtATime)
{
    NiNodePtr skeleton = PartUtilTestSkeleton();
    NiNode* head = NiDynamicCast(NiNode, skeleton->GetObjectByName("Bip01 Head"));
    // Two shapes of the same name at different depths: one below the head, one directly under the
    // root. Two calls must succeed and the third must find nothing, which shows that one call
    // removes one object and that the search goes below the root's children.
    head->AttachChild(PartUtilTestShape("Helmet"));
    skeleton->AttachChild(PartUtilTestShape("Helmet"));
    EXPECT_TRUE(DetachObjectByName(skeleton, "Helmet"));
    EXPECT_TRUE(DetachObjectByName(skeleton, "Helmet"));
    EXPECT_FALSE(DetachObjectByName(skeleton, "Helmet"));
    // The root does carry this name, but it has no parent to be detached from.
    EXPECT_FALSE(DetachObjectByName(skeleton, "Scene Root")); // never the root itself
    EXPECT_FALSE(DetachObjectByName(skeleton, ""));
    EXPECT_FALSE(DetachObjectByName(nullptr, "Helmet"));
}

// Each row hangs one textured shape below a node, swaps the letter and compares both the returned
// count and the file name.
TEST_F(PartModelUtilitiesTest, SwapTextureLetterChangesOnlyTheLetterAfterTheBaseName)
{
    struct Row
    {
        const char* file;
        const char* base;
        char letter;
        const char* expected;
    };
    // In "pm_heada.dds" the letter right after "head" is 'a' and the extension follows, so 'c'
    // gives "pm_headc.dds". With the base "skin01" the digits belong to the base name, and only
    // the 'a' after them becomes 'z'. The bare name "head" ends with the base, so there is no
    // letter to replace.
    const Row rows[] = {
        {"textures\\pm_heada.dds", "head", 'c', "textures\\pm_headc.dds"},
        {"textures\\pm_heada.dds", "hair", 'c', "textures\\pm_heada.dds"}, // another base name
        {"textures\\pm_skin01a.dds", "skin01", 'z', "textures\\pm_skin01z.dds"},
        {"textures\\pm_headc.dds", "head", 'c', "textures\\pm_headc.dds"}, // already that letter
        {"head", "head", 'b', "head"},                                     // no letter, no extension
        {"a.dds", "head", 'b', "a.dds"},
    };
    for (const Row& row : rows)
    {
        NiNodePtr mesh = PartUtilTestNode("Face");
        // The texture sits on a child of the node passed in, so the swap has to descend into the
        // graph to find it.
        NiTriShape* shape = PartUtilTestShape("Face piece");
        shape->AttachProperty(new NiTexturingProperty(row.file));
        mesh->AttachChild(shape);
        // The return value counts changed textures. Asking for the letter already there, as in
        // "pm_headc.dds" with 'c', therefore counts 0.
        const bool changed = std::string(row.file) != row.expected;
        EXPECT_EQ(SwapTextureLetter(mesh, row.base, row.letter), changed ? 1 : 0) << row.file;
        // Read from the shape again after the call, so the check holds whether the texture object
        // was altered or replaced.
        auto* texturing = static_cast<NiTexturingProperty*>(shape->GetProperty(NiProperty::TEXTURING));
        auto* source = NiDynamicCast(NiSourceTexture, texturing->GetBaseTexture());
        ASSERT_NE(source, nullptr);
        EXPECT_STREQ(source->GetFilename(), row.expected);
    }
}

TEST_F(PartModelUtilitiesTest, NoFogPropertyReplacesAnEarlierOne)
{
    NiNodePtr copy = PartUtilTestNode("Weapon");
    AttachNoFogProperty(copy, "nf_");
    // If the second call added a property beside the first, one would still be found after the
    // single removal below.
    AttachNoFogProperty(copy, "nf_");
    ASSERT_NE(copy->GetProperty(NiProperty::FOG), nullptr);
    EXPECT_STREQ(copy->GetProperty(NiProperty::FOG)->GetName(), "nf_");
    copy->RemoveProperty(NiProperty::FOG);
    EXPECT_EQ(copy->GetProperty(NiProperty::FOG), nullptr); // only one was attached
    // The flag is the inverse of visibility: hidden means app-culled.
    SetGeometryVisible(copy, false);
    EXPECT_TRUE(copy->GetAppCulled());
    SetGeometryVisible(copy, true);
    EXPECT_FALSE(copy->GetAppCulled());
    // A null object must be accepted. There is nothing to compare, so returning is the whole
    // check.
    SetGeometryVisible(nullptr, true);
}
} // namespace
