// Finding, collecting, moving, detaching and hiding objects of scene graphs by name.
#include "client/render/SceneUtil.h"
#include "client/streaming/DynamicModelRootNode.h"
#include "client/streaming/ModelRootNode.h"
#include "client/util/Assert.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/main/NiBillboardNode.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiSwitchNode.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/portal/NiPortal.h"
#include "engine/portal/NiRoomGroup.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Without a parent the new node has no reference at all, so the caller must store it in a
// NiNodePtr. With a parent, the parent owns it and the plain pointer is enough.
NiNode* SceneNode(const char* name, NiNode* parent = nullptr)
{
    NiNode* node = new NiNode;
    node->SetName(name);
    if (parent)
        parent->AttachChild(node);
    return node;
}

// The mesh has no vertices because these tests look at names, links and flags only. The parent is
// required, as it becomes the owner.
NiTriShape* SceneMesh(const char* name, NiNode* parent)
{
    NiTriShape* shape = new NiTriShape(new NiTriShapeData(0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr));
    shape->SetName(name);
    parent->AttachChild(shape);
    return shape;
}

// Joins the names with single spaces in list order, so one string comparison checks content, order
// and duplicates. An empty list gives an empty string.
std::string SceneNames(const CObjectList& list)
{
    std::string names;
    for (NiTListIterator pos = list.GetHeadPos(); pos;)
    {
        // GetNext returns the current object and moves the position on, which is what ends the
        // loop.
        NiAVObject* object = list.GetNext(pos);
        names += (names.empty() ? "" : " ") + std::string(static_cast<const char*>(object->GetName()));
    }
    return names;
}

// Gives each test a fresh graph and a record of the reported assertions. The engine is started
// only if nobody has started it yet.
class SceneUtil : public testing::Test
{
protected:
    void SetUp() override
    {
        // Remembered so that TearDown shuts down only an engine that this fixture started.
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        // A report is stored as "expression | text", or as the bare expression when the text is
        // null or empty. The expected strings in the tests depend on this format.
        SetAssertionRecorder([this](const char* expression, const char* text, const char*, int32_t) {
            m_reports.push_back(std::string(expression) + (text && text[0] ? std::string(" | ") + text : ""));
        });
        // root: body (mesh, arm (hand)), an empty slot, dup (dup), culled (hidden), cam
        m_root = SceneNode("root");
        NiNode* body = SceneNode("body", m_root);
        SceneMesh("mesh", body);
        NiNode* arm = SceneNode("arm", body);
        SceneMesh("hand", arm);
        // Attaching and then detaching leaves a null slot between body and dup that the searches
        // must step over. The node is gone afterwards, since the root held its only reference.
        NiNode* gap = SceneNode("gap", m_root);
        m_root->DetachChild(gap);
        // Node and mesh share a name, which lets the tests see which of the two a search meets
        // first.
        NiNode* dup = SceneNode("dup", m_root);
        SceneMesh("dup", dup);
        NiNode* culled = SceneNode("culled", m_root);
        SceneMesh("hidden", culled);
        // Only the node carries the flag; the mesh below it is hidden through its parent alone.
        culled->SetAppCulled(true);
        NiCamera* camera = new NiCamera;
        camera->SetName("cam");
        m_root->AttachChild(camera);
    }
    void TearDown() override
    {
        // The graph must go before the engine shuts down, and the recorder must be removed because
        // it captures this fixture.
        m_root = nullptr;
        SetAssertionRecorder({});
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    bool m_engineStarted = false;
    NiNodePtr m_root;
    std::vector<std::string> m_reports;
};
} // namespace

TEST_F(SceneUtil, FindsByNameAndNamePart)
{
    struct
    {
        const char* name;
        const char* geometry; // FindGeometryByName: the name found, or "" for null
        // The names that FindGeometriesByName collects, in order.
        const char* geometries;
        // The name of the first object whose name contains the text, so "an" leads to "hand".
        const char* part;
    } cases[] = {
        {"mesh", "mesh", "mesh", "mesh"},
        {"body", "", "mesh hand", "body"},
        {"dup", "", "dup", "dup"}, // the node of that name hides the geometry below it
        {"culled", "", "hidden", "culled"},
        {"Mesh", "", "", ""}, // exact case
        {"an", "", "", "hand"},
        {"cam", "", "", "cam"},
    };
    for (const auto& c : cases)
    {
        NiGeometry* geometry = FindGeometryByName(c.name, m_root);
        EXPECT_EQ(geometry ? std::string(geometry->GetName()) : "", c.geometry) << c.name;
        CObjectList list;
        // Naming a node collects the geometries below it: "body" gives "mesh hand", the second
        // from inside "arm". Naming a geometry gives just that one, and the camera gives nothing.
        FindGeometriesByName(c.name, m_root, list);
        EXPECT_EQ(SceneNames(list), c.geometries) << c.name;
        NiAVObject* part = FindObjectByNamePart(m_root, c.name);
        EXPECT_EQ(part ? std::string(part->GetName()) : "", c.part) << c.name;
    }
    EXPECT_EQ(FindObjectByNamePart(m_root, ""), nullptr);
    EXPECT_EQ(FindGeometryByName(nullptr, m_root), nullptr);
    EXPECT_EQ(FindGeometryByName("mesh", nullptr), nullptr);
    EXPECT_TRUE(m_reports.empty());
}

// The collectors differ in whether they respect the cull flag and in what they return when nothing
// is found.
TEST_F(SceneUtil, CollectsWithAndWithoutHiddenObjects)
{
    CObjectList all, visible, cameras, none;
    CollectGeometries(m_root, all);
    EXPECT_EQ(SceneNames(all), "mesh hand dup hidden");
    EXPECT_TRUE(CollectVisibleGeometries(m_root, visible));
    EXPECT_EQ(SceneNames(visible), "mesh hand dup") << "a culled node hides its visible children";
    // Starting at the culled node itself also finds nothing, so the flag of the start object
    // counts.
    EXPECT_FALSE(CollectVisibleGeometries(m_root->GetObjectByName("culled"), none));
    EXPECT_TRUE(CollectCameras(m_root, cameras));
    EXPECT_EQ(SceneNames(cameras), "cam");
    CObjectList children;
    EXPECT_TRUE(CollectChildGeometries(static_cast<NiNode*>(m_root->GetObjectByName("body")), children));
    EXPECT_EQ(SceneNames(children), "mesh hand");
    EXPECT_FALSE(CollectChildGeometries(nullptr, none));
    // Into a vector: the geometries of the list, in its order, appended to what it holds.
    for (const char* name : {"", "body", "culled", "mesh"})
    {
        // "mesh" is not a node, so the cast gives null and the two overloads are compared on a
        // null node as well.
        NiNode* node = name[0] ? NiDynamicCast(NiNode, m_root->GetObjectByName(name)) : static_cast<NiNode*>(m_root);
        CObjectList list;
        const bool listed = CollectChildGeometries(node, list);
        // The null entry in front shows that the call appends. A call that cleared the vector
        // first would fail the size check below.
        std::vector<NiGeometry*> geometries{nullptr};
        EXPECT_EQ(CollectChildGeometries(node, geometries), listed) << name;
        ASSERT_EQ(geometries.size(), list.GetSize() + 1) << name;
        EXPECT_EQ(geometries[0], nullptr);
        // Skips the entry that was there before the call, so list position 0 matches vector index
        // 1.
        size_t at = 1;
        for (NiTListIterator pos = list.GetHeadPos(); pos; at++)
            EXPECT_EQ(geometries[at], list.GetNext(pos)) << name << " " << at;
    }
    EXPECT_EQ(GetFirstChild(m_root)->GetName(), NiFixedString("body"));
    EXPECT_EQ(GetFirstChild(nullptr), nullptr);
    // The null arguments used in this test leave one report in total.
    EXPECT_EQ(m_reports, (std::vector<std::string>{"parent"}));
}

// Builds root > rooms > model, with one portal below an inner node and one directly under the
// model, then searches down from the root and up from the door.
TEST_F(SceneUtil, PortalsRoomGroupsAndAncestors)
{
    NiRoomGroup* group = new NiRoomGroup;
    group->SetName("rooms");
    m_root->AttachChild(group);
    CModelRootNode* model = new CModelRootNode;
    model->SetName("model");
    group->AttachChild(model);
    NiNode* inner = SceneNode("inner", model);
    NiPortal* door = new NiPortal;
    door->SetName("portal_door");
    inner->AttachChild(door);
    NiPortal* window = new NiPortal;
    window->SetName("portal_window");
    model->AttachChild(window);

    CObjectList portals;
    EXPECT_TRUE(CollectPortalsByName(m_root, "portal_", portals));
    // The door comes first because its branch was attached before the window, although it lies one
    // level deeper.
    EXPECT_EQ(SceneNames(portals), "portal_door portal_window");
    CObjectList doors;
    // The text may stand anywhere in the name, not just at its start.
    EXPECT_TRUE(CollectPortalsByName(m_root, "door", doors));
    EXPECT_EQ(SceneNames(doors), "portal_door");
    EXPECT_TRUE(ContainsPortal(m_root));
    EXPECT_TRUE(ContainsRoomGroup(m_root));
    EXPECT_FALSE(ContainsRoomGroup(m_root->GetObjectByName("body")));
    EXPECT_FALSE(ContainsPortal(nullptr));
    EXPECT_EQ(FindModelRootNode(door), model);
    EXPECT_EQ(FindModelRootNode(model), nullptr) << "not the object itself";
    // The search upwards passes through the model root to reach the group above it.
    EXPECT_EQ(FindRoomGroup(door), group);
    // The graph's root has nothing above it, so the search ends with null.
    EXPECT_EQ(FindRoomGroup(m_root), nullptr);
}

// The ancestor searches over chains of every kind of node: plain nodes, nodes of other kinds
// (a billboard, a switch), a model root of a derived class and nested model roots and room groups.
TEST_F(SceneUtil, AncestorSearchesPassOverOtherKindsOnly)
{
    enum EKind
    {
        PLAIN,
        BILLBOARD,
        SWITCH,
        MODEL,
        DYNAMIC_MODEL,
        ROOMS
    };
    // One chain of nodes and the positions where the two upward searches from its lowest mesh must
    // stop. Where several candidates exist the lowest wins: in the chain MODEL, PLAIN,
    // DYNAMIC_MODEL, SWITCH, PLAIN the expected index is 2, not 0.
    struct SCase
    {
        std::vector<EKind> chain; // from the top down to the geometry's parent
        int model;                // the index in the chain of the nearest model root, -1 for none
        int rooms;                // that of the nearest room group
    };
    // clang-format off
    const SCase cases[] = {
        {{PLAIN, PLAIN, PLAIN}, -1, -1},
        {{MODEL, PLAIN, PLAIN, PLAIN}, 0, -1},
        {{DYNAMIC_MODEL, PLAIN, BILLBOARD, PLAIN}, 0, -1},
        {{PLAIN, DYNAMIC_MODEL}, 1, -1},
        {{MODEL, PLAIN, DYNAMIC_MODEL, SWITCH, PLAIN}, 2, -1},
        {{DYNAMIC_MODEL, PLAIN, MODEL, PLAIN}, 2, -1},
        {{ROOMS, PLAIN, MODEL, PLAIN, ROOMS, BILLBOARD}, 2, 4},
        {{ROOMS, SWITCH, BILLBOARD, PLAIN}, -1, 0},
        {{BILLBOARD, SWITCH}, -1, -1},
    };
    // clang-format on
    for (const SCase& c : cases)
    {
        // Filled in step with the chain, so an index in the case is also an index here.
        std::vector<NiNode*> nodes;
        NiNode* parent = m_root;
        for (EKind kind : c.chain)
        {
            NiNode* node = nullptr;
            switch (kind)
            {
            case PLAIN: node = new NiNode; break;
            case BILLBOARD: node = new NiBillboardNode; break;
            case SWITCH: node = new NiSwitchNode; break;
            case MODEL: node = new CModelRootNode; break;
            case DYNAMIC_MODEL: node = new CDynamicModelRootNode; break;
            case ROOMS: node = new NiRoomGroup; break;
            }
            // Attached at once, so that the graph owns the node; the vector holds plain pointers
            // only.
            parent->AttachChild(node);
            nodes.push_back(node);
            parent = node;
        }
        NiTriShape* mesh = SceneMesh("leaf", parent);
        // Works only because c is a reference into the array; with a copy the address would have
        // nothing to do with cases.
        const size_t index = &c - cases;
        EXPECT_EQ(FindModelRootNode(mesh), c.model < 0 ? nullptr : nodes[c.model]) << index;
        EXPECT_EQ(FindRoomGroup(mesh), c.rooms < 0 ? nullptr : nodes[c.rooms]) << index;
        // Dropping the top node frees the whole chain, so the next case starts under a root
        // without leftovers. This needs a chain with at least one node.
        m_root->DetachChild(nodes.front());
    }
}

// Checks two recursive queries before and after the graph is changed, so each is seen to give both
// answers.
TEST_F(SceneUtil, CollisionAndSkinTests)
{
    EXPECT_FALSE(HasCollisionObjectRecursive(m_root));
    NiAVObject* hand = m_root->GetObjectByName("hand");
    // The object sits three levels below the root, so the query and the removal both have to go
    // through body and arm.
    hand->SetCollisionObject(new NiCollisionData(hand));
    ASSERT_NE(hand->GetCollisionObject(), nullptr);
    EXPECT_TRUE(HasCollisionObjectRecursive(m_root));
    RemoveCollisionObjectsRecursive(m_root);
    EXPECT_EQ(hand->GetCollisionObject(), nullptr);
    EXPECT_FALSE(HasCollisionObjectRecursive(nullptr));

    EXPECT_FALSE(HasVisibleSkinnedGeometry(m_root));
    NiGeometry* hidden = FindGeometryByName("hidden", m_root);
    // A skin without bones is enough, since the query is only meant to notice that a skin is
    // there.
    hidden->SetSkinInstance(new NiSkinInstance(new NiSkinData(0, nullptr, NiTransform()), m_root, nullptr));
    EXPECT_FALSE(HasVisibleSkinnedGeometry(m_root)) << "the skinned geometry is under a culled node";
    // Clearing the node's flag alone makes the mesh count as visible; its own flag was never set.
    m_root->GetObjectByName("culled")->SetAppCulled(false);
    EXPECT_TRUE(HasVisibleSkinnedGeometry(m_root));
    EXPECT_FALSE(HasVisibleSkinnedGeometry(nullptr));
    EXPECT_EQ(m_reports, (std::vector<std::string>{"pNode", "pParent"}));
}

// The destination parent is found by the name of the old one: the mesh hangs under "body", so it
// goes to the "body" of the other graph.
TEST_F(SceneUtil, MoveObjectGoesUnderTheParentOfTheSameName)
{
    NiNodePtr dest = SceneNode("root");
    NiNode* destBody = SceneNode("body", dest);
    SceneMesh("glove", destBody);
    NiNode* sourceBody = static_cast<NiNode*>(m_root->GetObjectByName("body"));
    NiAVObject* mesh = m_root->GetObjectByName("mesh");
    mesh->SetTranslate(NiPoint3(1, 2, 3));

    EXPECT_EQ(MoveObject(m_root, dest, "mesh"), mesh);
    EXPECT_EQ(mesh->GetParent(), destBody);
    EXPECT_EQ(destBody->GetAt(destBody->GetArrayCount() - 1), mesh) << "appended after the last slot";
    // Array count includes empty slots. The mesh was in slot 0, so the old body still has two
    // slots, a null one and the arm.
    EXPECT_EQ(sourceBody->GetArrayCount(), 2u);
    EXPECT_EQ(sourceBody->GetAt(0), nullptr) << "the old parent keeps an empty slot";
    // The local translation is carried over unchanged, so it now applies relative to the new
    // parent.
    EXPECT_EQ(mesh->GetTranslate(), NiPoint3(1, 2, 3));
    EXPECT_TRUE(m_reports.empty());

    // No destination node is named like "arm": the hand goes under the root, with a report.
    NiAVObject* hand = m_root->GetObjectByName("hand");
    EXPECT_EQ(MoveObject(m_root, dest, "hand"), hand);
    EXPECT_EQ(hand->GetParent(), dest);
    EXPECT_EQ(m_reports, (std::vector<std::string>{"false | MoveObject() parentName(arm) meshName(hand)"}));
    EXPECT_EQ(MoveObject(m_root, dest, "nothing"), nullptr);
    EXPECT_EQ(MoveObject(nullptr, dest, "mesh"), nullptr);
    EXPECT_EQ(m_reports.back(), "pSrcModel");
}

// The moved object gets the local transform of a second object, named separately from the object
// that is moved and from its new parent.
TEST_F(SceneUtil, MoveObject2TakesTheRotateObjectsTransform)
{
    NiNodePtr dest = SceneNode("droot");
    NiNode* socket = SceneNode("socket", dest);
    NiAVObject* arm = m_root->GetObjectByName("arm");
    // Values that a fresh mesh would not have, so finding them on the hand proves that they were
    // copied.
    arm->SetScale(1.0f);
    arm->SetTranslate(NiPoint3(4, 5, 6));
    NiMatrix3 turn;
    turn.MakeZRotation(0.5f);
    arm->SetRotate(turn);
    NiAVObject* hand = m_root->GetObjectByName("hand");

    EXPECT_EQ(MoveObject2(m_root, dest, "hand", "arm", ""), nullptr);
    EXPECT_EQ(hand->GetParent()->GetName(), NiFixedString("arm")) << "an empty target name moves nothing";
    EXPECT_TRUE(m_reports.empty());

    EXPECT_EQ(MoveObject2(m_root, dest, "hand", "arm", "socket"), hand);
    EXPECT_EQ(hand->GetParent(), socket);
    EXPECT_EQ(hand->GetTranslate(), NiPoint3(4, 5, 6));
    EXPECT_EQ(hand->GetRotate(), turn);

    NiAVObject* mesh = m_root->GetObjectByName("mesh");
    // Both lookups fail, yet the mesh is still moved, under the destination root. The rotate
    // object's report comes first, so that lookup happens before the parent is looked for.
    EXPECT_EQ(MoveObject2(m_root, dest, "mesh", "nobody", "nowhere"), mesh);
    EXPECT_EQ(mesh->GetParent(), dest);
    EXPECT_EQ(m_reports, (std::vector<std::string>{"pRotateObject | rotateObjName=nobody",
                                                   "false | MoveObject2() targetParentName(nowhere) geomName(mesh)"}));
    // Emptied so that the next comparison sees the reports of one call only.
    m_reports.clear();
    EXPECT_EQ(MoveObject2(m_root, dest, "missing", "also missing", "socket"), nullptr);
    EXPECT_EQ(m_reports, (std::vector<std::string>{"pRotateObject | rotateObjName=also missing"}))
        << "the rotate object is reported even when the mesh is missing";
}

TEST_F(SceneUtil, ANegativeScaleIsStoredPositive)
{
    NiNodePtr dest = SceneNode("droot");
    SceneNode("socket", dest);
    // The scale is copied from the arm like the rest of the transform, so -2 here has to arrive on
    // the hand as 2.
    m_root->GetObjectByName("arm")->SetScale(-2.0f);
    NiAVObject* hand = MoveObject2(m_root, dest, "hand", "arm", "socket");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->GetScale(), 2.0f);
}

// Reference counts show that detaching gives up exactly the graph's hold on the object, and that a
// caller who wants to go on using it must hold its own.
TEST_F(SceneUtil, DetachReleasesTheGraphsReference)
{
    // This has to be a smart pointer: the graph holds the only other reference, and without it the
    // detach would destroy the hand.
    NiAVObjectPtr kept = m_root->GetObjectByName("hand");
    DetachObjectByName("hand", m_root);
    EXPECT_EQ(kept->GetParent(), nullptr) << "a reference held by the caller keeps it, parentless";
    EXPECT_EQ(kept->GetRefCount(), 1u);
    NiAVObjectPtr watch = m_root->GetObjectByName("mesh");
    // Taken after watch was set, so it includes that reference and the expected difference is
    // exactly one.
    const unsigned int before = watch->GetRefCount();
    DetachObjectByName("mesh", m_root);
    EXPECT_EQ(watch->GetRefCount(), before - 1) << "the graph's reference is gone";
    // Four calls that must detach nothing: a null name, an unknown name, the root itself and a
    // null graph. Together they leave a single report.
    DetachObjectByName(nullptr, m_root);
    DetachObjectByName("nothing", m_root);
    DetachObjectByName("root", m_root) /* no parent: unchanged */;
    DetachObjectByName("mesh", nullptr);
    EXPECT_EQ(m_reports, (std::vector<std::string>{"geomName"}));
}

// Covers two children of one parent, an object without a parent, and children of different
// parents.
TEST_F(SceneUtil, SwapParentsReappendsBothChildren)
{
    NiNode* body = static_cast<NiNode*>(m_root->GetObjectByName("body"));
    NiAVObject* mesh = m_root->GetObjectByName("mesh");
    NiAVObject* arm = m_root->GetObjectByName("arm");
    // Both are taken out and appended again, so body keeps two children, but they now stand in its
    // last two slots in reverse order.
    SwapParents(mesh, arm);
    EXPECT_EQ(body->GetChildCount(), 2u);
    EXPECT_EQ(body->GetAt(body->GetArrayCount() - 2), arm) << "b before a";
    EXPECT_EQ(body->GetAt(body->GetArrayCount() - 1), mesh);
    NiAVObject* dup = m_root->GetObjectByName("dup");
    SwapParents(mesh, m_root); // the root has no parent: nothing changes
    EXPECT_EQ(mesh->GetParent(), body);
    // The mesh is under body and dup under the root, so each ends up where the other was.
    SwapParents(mesh, dup);
    EXPECT_EQ(mesh->GetParent(), m_root);
    EXPECT_EQ(dup->GetParent(), body);
}

// The rebinding works bone by bone and is not undone on failure, so a caller that gets false may
// be left with a skin that spans two skeletons.
TEST_F(SceneUtil, RebindSkinStopsAtTheFirstMissingBone)
{
    // A skin of ten bones b0..b9 under the source; the new root lacks b9.
    NiNodePtr source = SceneNode("skel");
    NiNodePtr target = SceneNode("skel");
    NiAVObject** bones = new NiAVObject*[10];
    for (int i = 0; i < 10; i++)
    {
        const std::string name = "b" + std::to_string(i);
        // The source graph owns the bone; the array only points to it.
        bones[i] = SceneNode(name.c_str(), source);
        // Leaves out the last bone, so nine lookups succeed before the first failure.
        if (i < 9)
            SceneNode(name.c_str(), target);
    }
    NiGeometry* skinned = SceneMesh("skinned", source);
    NiSkinData* data = new NiSkinData(10, new NiSkinData::BoneRecord[10], NiTransform());
    skinned->SetSkinInstance(new NiSkinInstance(data, source, bones));
    NiSkinInstance* skin = skinned->GetSkinInstance();

    EXPECT_FALSE(RebindSkinToScene(skinned, target));
    // Bones have the same names in both graphs, so the parent is what tells which graph a bone
    // belongs to.
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(skin->GetBones()[i]->GetParent(), static_cast<NiNode*>(target)) << i;
    EXPECT_EQ(skin->GetBones()[9]->GetParent(), static_cast<NiNode*>(source));
    EXPECT_EQ(skin->GetRootParent(), static_cast<NiNode*>(source)) << "the skin root stays";

    // With the last bone present a second call completes the job, starting from the half-rebound
    // skin. Only now does the skin root move too.
    SceneNode("b9", target);
    EXPECT_TRUE(RebindSkinToScene(skinned, target));
    EXPECT_EQ(skin->GetRootParent(), static_cast<NiNode*>(target));
    EXPECT_EQ(skin->GetBones()[9]->GetParent(), static_cast<NiNode*>(target));
    // A mesh without a skin counts as success here, while a null mesh or a null root counts as
    // failure.
    EXPECT_TRUE(RebindSkinToScene(FindGeometryByName("mesh", m_root), target)) << "no skin: nothing to do";
    EXPECT_FALSE(RebindSkinToScene(nullptr, target));
    EXPECT_FALSE(RebindSkinToScene(skinned, nullptr));
}

// The visibility functions take "visible" while the engine stores "culled", so each expected flag
// is the opposite of the argument. They also differ in reach: geometries only, one named object,
// or a whole subtree.
TEST_F(SceneUtil, VisibilityFlags)
{
    NiAVObject* body = m_root->GetObjectByName("body");
    SetGeometryVisibleRecursive(body, false);
    EXPECT_FALSE(body->GetAppCulled()) << "a node's own flag does not change";
    EXPECT_TRUE(m_root->GetObjectByName("mesh")->GetAppCulled());
    EXPECT_TRUE(m_root->GetObjectByName("hand")->GetAppCulled());
    SetGeometryVisibleRecursive(body, true);
    EXPECT_FALSE(m_root->GetObjectByName("hand")->GetAppCulled());

    // Unlike the recursive call above, this sets the flag of the named node itself and leaves the
    // hand below it alone.
    SetObjectVisibleByName(m_root, "arm", false);
    EXPECT_TRUE(m_root->GetObjectByName("arm")->GetAppCulled());
    // Each flag is flipped on its own rather than set to a common value: body and hand go from
    // shown to culled, while arm, culled just before, is shown again.
    ToggleAppCulledRecursive(body);
    EXPECT_TRUE(body->GetAppCulled());
    EXPECT_FALSE(m_root->GetObjectByName("arm")->GetAppCulled());
    EXPECT_TRUE(m_root->GetObjectByName("hand")->GetAppCulled());
    SetObjectVisible(nullptr, true);
    ToggleAppCulledRecursive(nullptr);
}

// Both operations act on nodes only; a geometry of the requested name is refused.
TEST_F(SceneUtil, DetachNodeByNameAndReplaceNode)
{
    EXPECT_FALSE(DetachNodeByNameRecursive(nullptr, m_root->GetObjectByName("mesh"), "mesh")) << "not a node";
    // The node goes with everything below it, which is why the hand can no longer be found either.
    EXPECT_TRUE(DetachNodeByNameRecursive(nullptr, m_root, "arm"));
    EXPECT_EQ(m_root->GetObjectByName("arm"), nullptr);
    EXPECT_EQ(m_root->GetObjectByName("hand"), nullptr);
    EXPECT_FALSE(DetachNodeByNameRecursive(nullptr, m_root, "root")) << "no parent to detach from";

    NiNodePtr dest = SceneNode("root");
    NiNode* destBody = SceneNode("body", dest);
    NiNode* old = SceneNode("dup", dest);
    // Keeps the replaced node alive, so that its missing parent can be checked after the call.
    NiNodePtr keepOld = old;
    // Fetched before the call, because afterwards the node is no longer in the source graph.
    NiNode* sourceDup = static_cast<NiNode*>(m_root->GetObjectByName("dup"));
    EXPECT_EQ(ReplaceNodeByName(m_root, dest, "dup"), sourceDup);
    EXPECT_EQ(sourceDup->GetParent(), static_cast<NiNode*>(dest)) << "under the node named like its old parent";
    EXPECT_EQ(old->GetParent(), nullptr);
    (void)destBody;
    EXPECT_EQ(ReplaceNodeByName(m_root, dest, "mesh"), nullptr) << "a geometry is not a node";
}

// The destination root has a different name from the source root, so the parent lookup must fail
// and the object lands directly under the destination.
TEST_F(SceneUtil, AttachSkinObjectRebindsAndReportsAMissingParent)
{
    NiNodePtr dest = SceneNode("droot");
    NiAVObject* body = m_root->GetObjectByName("body");
    EXPECT_EQ(AttachSkinObjectByName(m_root, dest, "body"), body);
    EXPECT_EQ(body->GetParent(), static_cast<NiNode*>(dest));
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0], "false | parent name(root)를 찾을수 없습니다. skinObjName(body)");
    NiAVObject* dup = m_root->GetObjectByName("dup");
    EXPECT_EQ(AttachSkinObjectByName2(m_root, dest, "dup"), dup);
    // This variant reports without a text, so the recorder stores the bare expression.
    EXPECT_EQ(m_reports.back(), "false");
    EXPECT_EQ(AttachSkinObjectByName(m_root, dest, "nothing"), nullptr);

    NiNodePtr other = SceneNode("other");
    SceneMesh("b", other);
    // The first mesh came into dest with the body attached above. Each mesh is looked up in its
    // own graph and goes to the other one's parent.
    EXPECT_TRUE(SwapGeometriesByName(dest, other, "mesh", "b"));
    EXPECT_EQ(FindGeometryByName("mesh", other)->GetParent(), static_cast<NiNode*>(other));
    // False when a mesh cannot be found. After the swap dest has no "mesh" any more either.
    EXPECT_FALSE(SwapGeometriesByName(dest, other, "mesh", "nothing"));
}

// ---- the operations the assembled character models use on a skeleton "Scene Root" > "Bip01" >
// "Bip01 Head", "Bip01 R Hand".
namespace
{
// Returns a smart pointer because the root has no parent to own it; the other nodes are owned from
// the root down.
NiNodePtr SceneSkeleton()
{
    NiNodePtr root = SceneNode("Scene Root");
    NiNode* bip = SceneNode("Bip01", root);
    SceneNode("Bip01 Head", bip);
    SceneNode("Bip01 R Hand", bip);
    return root;
}
} // namespace

// The same fallback rules as for the small graphs, but with names that contain spaces and a parent
// that lies deeper in the skeleton.
TEST_F(SceneUtil, MoveObjectFindsTheSkeletonParentByName)
{
    struct Row
    {
        const char* parent;         // the mesh's parent in the loaded model
        const char* mesh;           // asked for
        const char* expectedParent; // nullptr: no mesh moved
        size_t reports;
    };
    const Row rows[] = {
        {"Bip01 Head", "Helmet", "Bip01 Head", 0},
        {"Some Node", "Helmet", "Scene Root", 1}, // the skeleton lacks the parent: under the root
        {"Bip01 Head", "Missing", nullptr, 0},
        {"Bip01 Head", "", nullptr, 0},
    };
    // Both graphs are built anew for each row, because a move changes the source as well as the
    // skeleton.
    for (const Row& row : rows)
    {
        m_reports.clear();
        NiNodePtr skeleton = SceneSkeleton();
        NiNodePtr loaded = SceneNode("Scene Root");
        NiNode* parent = SceneNode(row.parent, loaded);
        SceneMesh("Helmet", parent);
        NiAVObject* moved = MoveObject(loaded, skeleton, row.mesh);
        EXPECT_EQ(m_reports.size(), row.reports) << row.parent << " " << row.mesh;
        if (!row.expectedParent)
        {
            EXPECT_EQ(moved, nullptr) << row.mesh;
            continue;
        }
        // Stops the test here, since the following lines use the pointer.
        ASSERT_NE(moved, nullptr);
        EXPECT_STREQ(moved->GetParent()->GetName(), row.expectedParent);
        EXPECT_EQ(parent->GetChildCount(), 0u); // taken out of the loaded model
        // The name check above would also pass if the mesh had stayed where it was, because both
        // graphs use the same names. Finding it from the skeleton's root proves that it changed
        // graphs.
        EXPECT_EQ(skeleton->GetObjectByName("Helmet"), moved);
    }
}

// The placement object supplies the transform and the bone name supplies the parent; the rows let
// each of them fail separately.
TEST_F(SceneUtil, MoveObject2PlacesTheMeshOnTheBoneByThePlacementObject)
{
    struct Row
    {
        const char* rotate;
        const char* bone;
        bool moved;
        const char* expectedParent;
        // The scale tells whether the placement was applied: 2 when it was copied, 1 when the mesh
        // kept its own.
        float expectedScale;
    };
    const Row rows[] = {
        {"right", "Bip01 R Hand", true, "Bip01 R Hand", 2.0f},
        {"right", "No Bone", true, "Scene Root", 2.0f},
        {"missing", "Bip01 R Hand", true, "Bip01 R Hand", 1.0f}, // no placement: as loaded
        {"right", "", false, nullptr, 0.0f},                     // an empty bone name moves nothing
    };
    for (const Row& row : rows)
    {
        NiNodePtr skeleton = SceneSkeleton();
        NiNodePtr loaded = SceneNode("Scene Root");
        SceneMesh("Weapon", loaded);
        NiNode* placement = SceneNode("right", loaded);
        placement->SetTranslate(NiPoint3(1, 2, 3));
        // Differs from a new mesh's scale of 1, so the rows can tell the two outcomes apart.
        placement->SetScale(2.0f);
        NiAVObject* moved = MoveObject2(loaded, skeleton, "Weapon", row.rotate, row.bone);
        EXPECT_EQ(moved != nullptr, row.moved) << row.rotate << " " << row.bone;
        if (!moved)
            continue;
        EXPECT_STREQ(moved->GetParent()->GetName(), row.expectedParent);
        EXPECT_FLOAT_EQ(moved->GetScale(), row.expectedScale);
    }
}

// Two meshes of one name at different depths: each call must remove one and leave the other, so a
// caller has to repeat the call to remove both.
TEST_F(SceneUtil, DetachObjectByNameTakesOneAtATime)
{
    NiNodePtr skeleton = SceneSkeleton();
    NiNode* head = NiDynamicCast(NiNode, skeleton->GetObjectByName("Bip01 Head"));
    SceneMesh("Helmet", head);
    SceneMesh("Helmet", skeleton);
    // Counts the children of the two possible parents and takes off "Bip01": at first 1 + (2 - 1)
    // = 2, after two detaches 0 + (1 - 1) = 0. It holds only while "Bip01" stays attached.
    const auto helmets = [&] {
        return head->GetChildCount() + (skeleton->GetChildCount() - 1); // "Bip01" is the other child
    };
    EXPECT_EQ(helmets(), 2u);
    DetachObjectByName("Helmet", skeleton);
    EXPECT_EQ(helmets(), 1u);
    DetachObjectByName("Helmet", skeleton);
    EXPECT_EQ(helmets(), 0u);
    // Nothing of that name is left, so this call must change nothing.
    DetachObjectByName("Helmet", skeleton);
    DetachObjectByName("Scene Root", skeleton); // never the root itself
    DetachObjectByName("", skeleton);
    EXPECT_EQ(skeleton->GetChildCount(), 1u);
    EXPECT_EQ(skeleton->GetObjectByName("Bip01 R Hand")->GetParent()->GetName(), NiFixedString("Bip01"));
}

// The return value is the object that carries the name, while the vector gets the geometries:
// those below a node, or the geometry itself.
TEST_F(SceneUtil, FindGeometriesByNameFillsAVectorInListOrder)
{
    std::vector<NiGeometry*> geometries;
    EXPECT_EQ(FindGeometriesByName("body", m_root, geometries), m_root->GetObjectByName("body"));
    ASSERT_EQ(geometries.size(), 2u);
    EXPECT_EQ(geometries[0]->GetName(), NiFixedString("mesh"));
    EXPECT_EQ(geometries[1]->GetName(), NiFixedString("hand"));
    // Emptied between the calls so that each size belongs to one search.
    geometries.clear();
    EXPECT_EQ(FindGeometriesByName("hand", m_root, geometries), m_root->GetObjectByName("hand"));
    EXPECT_EQ(geometries.size(), 1u);
    geometries.clear();
    EXPECT_EQ(FindGeometriesByName("nothing", m_root, geometries), nullptr);
    EXPECT_TRUE(geometries.empty());
}

// Unlike RebindSkinToScene, this gives the mesh a new skin instance or changes nothing at all;
// there is no half-rebound state.
TEST_F(SceneUtil, RebindSkinToSkeletonMakesANewSkinOverTheSkeleton)
{
    NiNodePtr loaded = SceneNode("Scene Root");
    NiNode* bip = SceneNode("Bip01", loaded);
    NiAVObject** bones = new NiAVObject*[2];
    bones[0] = SceneNode("Bip01 Head", bip);
    bones[1] = SceneNode("Bip01 R Hand", bip);
    NiGeometry* skinned = SceneMesh("Body", loaded);
    NiSkinData* data = new NiSkinData(2, new NiSkinData::BoneRecord[2], NiTransform());
    skinned->SetSkinInstance(new NiSkinInstance(data, bip, bones));
    // Holds the old skin after it is replaced. Its bones can then still be read, and the new skin
    // cannot get the same address, which would spoil the comparison.
    NiSkinInstancePtr before = skinned->GetSkinInstance();

    // Has the first bone but not the second, so the failure comes after one lookup has already
    // succeeded.
    NiNodePtr lacking = SceneNode("Scene Root");
    SceneNode("Bip01 Head", lacking);
    EXPECT_FALSE(RebindSkinToSkeleton(skinned, lacking));
    EXPECT_EQ(skinned->GetSkinInstance(), before) << "a missing bone changes nothing";

    NiNodePtr skeleton = SceneSkeleton();
    ASSERT_TRUE(RebindSkinToSkeleton(skinned, skeleton));
    NiSkinInstance* after = skinned->GetSkinInstance();
    EXPECT_NE(after, before);
    EXPECT_EQ(after->GetBones()[0], skeleton->GetObjectByName("Bip01 Head"));
    EXPECT_EQ(after->GetBones()[1], skeleton->GetObjectByName("Bip01 R Hand"));
    // The old skin root was "Bip01", not the top node, and the new one is the skeleton's node of
    // that name.
    EXPECT_EQ(after->GetRootParent(), skeleton->GetObjectByName("Bip01"));
    EXPECT_EQ(before->GetBones()[0], bones[0]) << "the loaded skin is left as it was";
    // Here a mesh without a skin gives false, whereas RebindSkinToScene returns true for it.
    EXPECT_FALSE(RebindSkinToSkeleton(FindGeometryByName("mesh", m_root), skeleton)) << "no skin";
    EXPECT_FALSE(RebindSkinToSkeleton(nullptr, skeleton));
}
