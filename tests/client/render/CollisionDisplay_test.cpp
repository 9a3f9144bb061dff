// Wire-frame displays of a model's collision volumes: which objects get one, where each is
// attached, and the separate tree that mirrors the model's levels.
#include "client/render/CollisionRenderServices.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Gives the object collision data with a sphere volume and the propagation mode.
void GiveSphere(NiAVObject* object, NiCollisionData::PropagationMode mode)
{
    // The pointer is not handed on here: the constructor's object argument ties the data to the
    // object, which then holds it.
    NiCollisionData* data = new NiCollisionData(object);
    data->SetPropagationMode(mode);
    data->SetModelABV(new NiSphereBV(0.5f));
}

// Looks at direct children that are nodes, so a geometry or a deeper node with the same name is
// not found. The first match wins, and null means there is none.
NiNode* NamedChild(NiNode* node, const char* name)
{
    // GetArrayCount counts slots rather than children, and a detached child can leave an empty
    // slot, so GetAt may give null; the cast passes that on as null.
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
    {
        NiNode* child = NiDynamicCast(NiNode, node->GetAt(i));
        // The model's nodes have no name, so the name is tested before strcmp, which must not be
        // given null.
        if (child && child->GetName() && std::strcmp(child->GetName(), name) == 0)
            return child;
    }
    return nullptr;
}

// Searches depth first and stops at the first object with collision data. Null counts as having
// none, which also covers empty child slots in the recursion.
bool HasCollisionObjectBelow(NiAVObject* object)
{
    if (!object)
        return false;
    if (object->GetCollisionObject())
        return true;
    if (NiNode* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
            if (HasCollisionObjectBelow(node->GetAt(i)))
                return true;
    return false;
}

// root (volume, moved) -> arm (volume, moved, mirrored scale), bare -> hidden (volume that does
// not propagate), and a triangle shape with a volume.
struct Model
{
    NiNodePtr root = new NiNode;
    NiNodePtr arm = new NiNode;
    NiNodePtr bare = new NiNode;
    NiNodePtr hidden = new NiNode;
    NiPointer<NiTriShape> shape;

    Model()
    {
        // Both arrays come from the engine's allocator because the geometry data takes them over
        // and frees them itself; memory from new or the stack would not do.
        NiPoint3* vertices = static_cast<NiPoint3*>(NiMemAlloc(3 * sizeof(NiPoint3)));
        vertices[0] = NiPoint3(0, 0, 0);
        vertices[1] = NiPoint3(1, 0, 0);
        vertices[2] = NiPoint3(0, 1, 0);
        unsigned short* list = static_cast<unsigned short*>(NiMemAlloc(3 * sizeof(unsigned short)));
        list[0] = 0;
        list[1] = 1;
        list[2] = 2;
        shape = new NiTriShape(3, vertices, nullptr, nullptr, nullptr, 0, 0, 1, list);
        root->SetTranslate({1, 0, 0});
        arm->SetTranslate({0, 2, 0});
        arm->SetScale(-2.0f);
        root->AttachChild(arm);
        root->AttachChild(bare);
        bare->AttachChild(hidden);
        root->AttachChild(shape);
        // The filter's results hang on these modes: with only propagating volumes asked for, the
        // arm still gets a display and hidden does not. The shape has the same mode as the root,
        // so its lack of a display comes from its type and not from its mode.
        GiveSphere(root, NiCollisionData::PROPAGATE_ALWAYS);
        GiveSphere(arm, NiCollisionData::PROPAGATE_NEVER);
        GiveSphere(hidden, NiCollisionData::PROPAGATE_ON_SUCCESS);
        GiveSphere(shape, NiCollisionData::PROPAGATE_ALWAYS);
    }
};

class CollisionDisplay : public testing::Test
{
protected:
    void SetUp() override
    {
        // Remembers whether the engine already ran, so that TearDown stops just what this fixture
        // started and leaves an engine shared with other tests running.
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        m_libraryStarted = NiCollisionLibrary::IsStarted();
        if (!m_libraryStarted)
            NiCollisionLibrary::Init();
    }
    void TearDown() override
    {
        // Goes in the reverse order of SetUp: the collision library stops while the engine below
        // it is still up.
        if (!m_libraryStarted)
            NiCollisionLibrary::Shutdown();
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    bool m_engineStarted = false;
    bool m_libraryStarted = false;
};

TEST_F(CollisionDisplay, AVolumeDisplayGoesUnderTheParentOrTheObjectItself)
{
    Model model;
    struct Case
    {
        const char* name;
        NiAVObject* object;
        bool withParent;
        bool onlyPropagating;
        bool made;
    } cases[] = {
        {"a node's display goes under the node", model.root, false, false, true},
        {"a node's display goes under the given parent", model.arm, true, true, true},
        {"a volume that does not propagate is left out when only propagating ones count", model.hidden, false, true,
         false},
        {"a volume that does not propagate is shown otherwise", model.hidden, false, false, true},
        {"an object without collision data has none", model.bare, false, false, false},
        {"a geometry is no node and has none", model.shape, false, false, false},
        {"no object has none", nullptr, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new parent for each case, so that a display made for one case cannot be counted in the
        // next, and a refused case can show that the parent stayed empty.
        NiNodePtr parent = new NiNode;
        // Null for the shape and for the null object, so the child count checks below are skipped
        // for them.
        NiNode* node = NiDynamicCast(NiNode, c.object);
        unsigned int before = node ? node->GetChildCount() : 0;
        NiNode* display =
            CreateCollisionVolumeDisplay(c.object, NiColor(1, 0, 0), 1.0f, "wire",
                                         c.withParent ? static_cast<NiNode*>(parent) : nullptr, c.onlyPropagating);
        EXPECT_EQ(display != nullptr, c.made);
        if (!display)
        {
            EXPECT_EQ(parent->GetChildCount(), 0u);
            if (node)
            {
                EXPECT_EQ(node->GetChildCount(), before);
            }
            continue;
        }
        EXPECT_STREQ(display->GetName(), "wire");
        EXPECT_EQ(display->GetParent(), c.withParent ? static_cast<NiNode*>(parent) : node);
        EXPECT_FALSE(HasCollisionObjectBelow(display));
        // The model is shared by all cases, so a display put under one of its nodes is taken off
        // again. The node held it, so the pointer is not to be used after this.
        if (!c.withParent)
            node->DetachChild(display);
    }
}

TEST_F(CollisionDisplay, TheDisplayTreeMirrorsOnlyTheLevelsThatHoldDisplays)
{
    Model model;
    unsigned int rootChildren = model.root->GetChildCount();
    NiNodePtr tree = CreateCollisionDisplayTree(model.root, NiColor(1, 0, 0), 1.0f, "wire");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(model.root->GetChildCount(), rootChildren); // the model is left as it is
    EXPECT_EQ(tree->GetTranslate(), NiPoint3(1, 0, 0));
    // The root's display and the arm's level; the bare level holds only a volume that does
    // not propagate, and the shape is no node.
    EXPECT_EQ(tree->GetChildCount(), 2u);
    EXPECT_NE(NamedChild(tree, "wire"), nullptr);
    NiNode* armLevel = nullptr;
    // The arm's level is found by exclusion: of the two children expected above, one is the root's
    // own display, named "wire", and the other is the level.
    for (unsigned int i = 0; i < tree->GetArrayCount(); ++i)
    {
        NiNode* child = NiDynamicCast(NiNode, tree->GetAt(i));
        if (child && child != NamedChild(tree, "wire"))
            armLevel = child;
    }
    ASSERT_NE(armLevel, nullptr);
    EXPECT_EQ(armLevel->GetTranslate(), NiPoint3(0, 2, 0));
    // The arm's scale is -2, and its level carries the magnitude 2, without the mirroring.
    EXPECT_EQ(armLevel->GetScale(), 2.0f);
    EXPECT_NE(NamedChild(armLevel, "wire"), nullptr);
    // Updated: the arm's display sits at the arm's place in the world.
    EXPECT_EQ(armLevel->GetWorldTranslate(), NiPoint3(1, 2, 0));
    EXPECT_FALSE(HasCollisionObjectBelow(tree));

    // A tree without volumes gives null rather than empty levels. The shape does have a volume but
    // is refused because the tree starts from a node.
    NiNodePtr plain = new NiNode;
    plain->AttachChild(new NiNode);
    EXPECT_EQ(CreateCollisionDisplayTree(plain, NiColor(1, 0, 0), 1.0f, "wire"), nullptr);
    EXPECT_EQ(CreateCollisionDisplayTree(model.shape, NiColor(1, 0, 0), 1.0f, "wire"), nullptr);
}

TEST_F(CollisionDisplay, DisplaysInPlaceGoUnderEveryNodeWithAVolume)
{
    Model model;
    EXPECT_TRUE(CreateCollisionVolumeDisplaysInPlace(model.root, NiColor(0, 0, 1), 1.0f, "wire"));
    EXPECT_NE(NamedChild(model.root, "wire"), nullptr);
    EXPECT_NE(NamedChild(model.arm, "wire"), nullptr);
    // The walk passes through bare, which has no volume, and reaches hidden. Unlike in the display
    // tree, a volume that does not propagate is shown here too.
    EXPECT_NE(NamedChild(model.hidden, "wire"), nullptr);
    EXPECT_EQ(NamedChild(model.bare, "wire"), nullptr);

    NiNodePtr plain = new NiNode;
    // False means that no display was made: plain has no volume, and the shape is no node to
    // attach one to.
    EXPECT_FALSE(CreateCollisionVolumeDisplaysInPlace(plain, NiColor(0, 0, 1), 1.0f, "wire"));
    EXPECT_FALSE(CreateCollisionVolumeDisplaysInPlace(model.shape, NiColor(0, 0, 1), 1.0f, "wire"));
}
} // namespace
