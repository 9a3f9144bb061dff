/*
 * Finds objects in engine scene graphs by name, class or visibility, and moves, hides, detaches or
 * reskins what it finds. Most downward walks recurse through one helper that skips empty child
 * slots, and a class test at each child decides whether it is taken or descended into. Moves
 * between two models look the object up in the source, rebind skins by bone name where needed, and
 * attach it under a destination node chosen by name. The vector overloads append the same
 * geometries as the list ones. Nothing is remembered between calls, and results are plain pointers
 * that last only as long as something else holds the objects.
 */
#include "client/render/SceneUtil.h"

#include "client/streaming/ModelRootNode.h"
#include "client/util/Assert.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiFixedString.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/portal/NiPortal.h"
#include "engine/portal/NiRoomGroup.h"
#include "engine/system/NiSystem.h"

#include <string>
#include <type_traits>

namespace
{
// A null root or name gives null instead of reaching the engine, so callers can chain lookups and
// cast the result without checks of their own.
NiAVObject* SceneUtilFind(NiAVObject* root, const char* name)
{
    if (!root || !name)
        return nullptr;
    const NiFixedString kName(name);
    return root->GetObjectByName(kName);
}

// Calls f for each non-empty child slot of a node, in slot order.
template <class F>
void SceneUtilForEachChild(NiNode* node, F&& f)
{
    // The slot count is read once, so f must not shrink the child array; a slot that is emptied
    // during the walk is skipped by the null test.
    const unsigned int count = node->GetArrayCount();
    for (unsigned int i = 0; i < count; i++)
    {
        if (NiAVObject* child = node->GetAt(i))
            f(child);
    }
}

// Hands every object of class T below the node to add, in the order of the tree; the node itself
// is never handed. Whether any was.
template <class T, class Add>
bool SceneUtilCollectChildrenTo(NiNode* node, Add& add)
{
    if (!node)
        return false;
    // In the recursion below the call stands left of the ||, so a subtree is still walked after
    // something was already added. Swapping the operands would stop the collection at the first
    // hit.
    bool added = false;
    SceneUtilForEachChild(node, [&](NiAVObject* child) {
        // A match ends the descent on its branch: anything below an object of class T is not
        // looked at.
        if (NiIsKindOf(T, child))
        {
            add(static_cast<T*>(child));
            added = true;
        }
        else if (NiNode* childNode = NiDynamicCast(NiNode, child))
            added = SceneUtilCollectChildrenTo<T>(childNode, add) || added;
    });
    return added;
}

// Appends every object of class T below the node; the node itself is never appended.
template <class T>
bool SceneUtilCollectChildren(NiNode* node, CObjectList& list)
{
    // Named rather than passed in place, because the walk takes its callback by non-const
    // reference, which cannot bind to a temporary.
    auto add = [&list](T* child) { list.AddTail(child); };
    return SceneUtilCollectChildrenTo<T>(node, add);
}

// Unlike the collecting walks, this tests the object itself as well as everything below it.
template <class T>
bool SceneUtilContains(NiAVObject* object)
{
    if (!object)
        return false;
    if (NiIsKindOf(T, object))
        return true;
    NiNode* node = NiDynamicCast(NiNode, object);
    if (!node)
        return false;
    bool found = false;
    // Here the short circuit is wanted: once found is true the remaining children are still
    // visited, but no longer searched.
    SceneUtilForEachChild(node, [&](NiAVObject* child) { found = found || SceneUtilContains<T>(child); });
    return found;
}

// The nearest ancestor of a kind of node. Most ancestors are plain nodes (a model's bones and
// groups), which are of no kind below the node's: their class is told at one look, and only the
// others walk their class records.
template <class T>
T* SceneUtilFindAncestor(NiAVObject* object)
{
    // The shortcut below passes over plain NiNode ancestors. With T as NiNode itself it would skip
    // valid matches, so that case must not compile.
    static_assert(std::is_base_of_v<NiNode, T> && !std::is_same_v<NiNode, T>);
    // The search starts at the parent, so an object that is itself a T is never its own answer.
    for (NiAVObject* up = object ? object->GetParent() : nullptr; up; up = up->GetParent())
    {
        if (up->IsExactKindOf(&NiNode::ms_RTTI))
            continue;
        if (T* found = NiDynamicCast(T, up))
            return found;
    }
    return nullptr;
}

// Gives an empty string for a null object or a null name, so the result can always be printed with
// %s.
const char* SceneUtilName(const NiAVObject* object)
{
    const char* name = object ? static_cast<const char*>(object->GetName()) : nullptr;
    return name ? name : "";
}

// Attaches the object under the destination node named like its parent in the source, or
// under the destination root after the report of the caller's choice.
void SceneUtilAttachLikeParent(NiAVObject* object, const char* parentName, NiAVObject* pDestModel,
                               void (*reportMiss)(const char* parentName, const char* objectName))
{
    // Two lookups can fail here: there is no object of that name, or the object found is not a
    // node and cannot take children. Both lead to the report and the root.
    NiNode* target = NiDynamicCast(NiNode, SceneUtilFind(pDestModel, parentName));
    if (!target)
    {
        reportMiss(parentName, SceneUtilName(object));
        // If the destination root is not a node either, target stays null and the object keeps its
        // old parent.
        target = NiDynamicCast(NiNode, pDestModel);
    }
    // No detach is made first; the move relies on AttachChild to take the object away from its
    // former parent.
    if (target)
        target->AttachChild(object, false);
}

void SceneUtilReportMoveMiss(const char* parentName, const char* meshName)
{
    char text[512];
    NiSafeSprintf(text, sizeof(text), "MoveObject() parentName(%s) meshName(%s)", parentName, meshName);
    KASSERT_TEXT(false, text);
}

void SceneUtilReportSkinMiss(const char* parentName, const char* objectName)
{
    char text[512];
    NiSafeSprintf(text, sizeof(text), "parent name(%s)를 찾을수 없습니다. skinObjName(%s)", parentName, objectName);
    KASSERT_TEXT(false, text);
}

// Has the two unused parameters only to fit the reportMiss signature.
void SceneUtilReportSkinMiss2(const char*, const char*)
{
    KASSERT_TEXT(false, "");
}

// Shared body of the two AttachSkinObjectByName functions, which differ only in the report they
// pass in. The name may belong to one geometry or to a node, in which case every geometry below it
// is rebound and the node is moved as a whole.
NiAVObject* SceneUtilAttachSkinObject(NiAVObject* pSrcModel, NiAVObject* pDestModel, const char* name,
                                      void (*reportMiss)(const char*, const char*))
{
    CObjectList list;
    NiAVObject* object = FindGeometriesByName(name, pSrcModel, list);
    // Null means that the name is missing, or that it names something without any geometry at or
    // below it; the destination is then untouched.
    if (!object)
        return nullptr;
    // Rebinding comes before the attach, so bone names are looked up while the moved subtree is
    // not yet part of the destination. Afterwards a node that came along with it could answer to a
    // bone's name. GetNext also advances the iterator, which is why the loop has no step.
    for (NiTListIterator pos = list.GetHeadPos(); pos;)
        RebindSkinToScene(NiDynamicCast(NiGeometry, list.GetNext(pos)), pDestModel);
    const NiFixedString parentName = object->GetParent() ? object->GetParent()->GetName() : NiFixedString();
    SceneUtilAttachLikeParent(object, parentName, pDestModel, reportMiss);
    return object;
}
} // namespace

// Only the one object that the name lookup returns is considered: if that is a node, the result is
// null, even when a geometry of the same name exists elsewhere.
NiGeometry* FindGeometryByName(const char* name, NiAVObject* root)
{
    return NiDynamicCast(NiGeometry, SceneUtilFind(root, name));
}

// Returns the object that bears the name, not the first geometry. For a node with three geometries
// below it, the three are appended and the node is returned.
NiAVObject* FindGeometriesByName(const char* name, NiAVObject* root, CObjectList& list)
{
    NiAVObject* object = SceneUtilFind(root, name);
    if (NiIsKindOf(NiGeometry, object))
    {
        list.AddTail(object);
        return object;
    }
    // A node without geometries counts as not found, so a non-null result means that at least one
    // entry was appended.
    if (NiNode* node = NiDynamicCast(NiNode, object))
        return CollectChildGeometries(node, list) ? node : nullptr;
    return nullptr;
}

// Tests the object before its children, so the match nearest the top of a branch wins over those
// below it.
NiAVObject* FindObjectByNamePart(NiAVObject* object, const char* text)
{
    if (!object)
        return nullptr;
    if (object->GetName().Contains(text))
        return object;
    NiNode* node = NiDynamicCast(NiNode, object);
    if (!node)
        return nullptr;
    NiAVObject* found = nullptr;
    SceneUtilForEachChild(node, [&](NiAVObject* child) {
        // The first match in slot order is kept; later siblings are passed over without being
        // searched.
        if (!found)
            found = FindObjectByNamePart(child, text);
    });
    return found;
}

// The first filled slot counts, not slot zero: with slots null, null, B the result is B. A node
// with no children gives null.
NiAVObject* GetFirstChild(NiNode* parent)
{
    KASSERT(parent);
    if (!parent)
        return nullptr;
    NiAVObject* first = nullptr;
    SceneUtilForEachChild(parent, [&](NiAVObject* child) {
        if (!first)
            first = child;
    });
    return first;
}

// Looks only at ancestors, so passing a model root itself yields the next model root above it, or
// null.
CModelRootNode* FindModelRootNode(NiAVObject* object)
{
    return SceneUtilFindAncestor<CModelRootNode>(object);
}

NiRoomGroup* FindRoomGroup(NiAVObject* object)
{
    return SceneUtilFindAncestor<NiRoomGroup>(object);
}

// Takes the object itself when it is a geometry, whereas CollectChildGeometries starts below its
// node. Hidden geometries are included, and null appends nothing.
void CollectGeometries(NiAVObject* object, CObjectList& list)
{
    if (NiIsKindOf(NiGeometry, object))
        list.AddTail(object);
    else if (NiNode* node = NiDynamicCast(NiNode, object))
        SceneUtilForEachChild(node, [&](NiAVObject* child) { CollectGeometries(child, list); });
}

bool CollectChildGeometries(NiNode* node, CObjectList& list)
{
    return SceneUtilCollectChildren<NiGeometry>(node, list);
}

bool CollectVisibleGeometries(NiAVObject* object, CObjectList& list)
{
    // The test runs again at each level of the recursion, so a culled node cuts off its whole
    // subtree: a geometry that is not culled itself is left out when a group above it is.
    if (!object || object->GetAppCulled())
        return false;
    if (NiIsKindOf(NiGeometry, object))
    {
        list.AddTail(object);
        return true;
    }
    NiNode* node = NiDynamicCast(NiNode, object);
    if (!node)
        return false;
    bool added = false;
    SceneUtilForEachChild(node, [&](NiAVObject* child) { added = CollectVisibleGeometries(child, list) || added; });
    return added;
}

bool CollectPortalsByName(NiNode* node, const char* text, CObjectList& list)
{
    if (!node)
        return false;
    bool added = false;
    SceneUtilForEachChild(node, [&](NiAVObject* child) {
        // A portal whose name does not contain the text is dropped without being descended into;
        // only other nodes are searched further.
        if (NiIsKindOf(NiPortal, child))
        {
            if (child->GetName().Contains(text))
            {
                list.AddTail(child);
                added = true;
            }
        }
        else if (NiNode* childNode = NiDynamicCast(NiNode, child))
            added = CollectPortalsByName(childNode, text, list) || added;
    });
    return added;
}

bool CollectCameras(NiNode* node, CObjectList& list)
{
    return SceneUtilCollectChildren<NiCamera>(node, list);
}

bool ContainsRoomGroup(NiAVObject* object)
{
    return SceneUtilContains<NiRoomGroup>(object);
}

bool ContainsPortal(NiAVObject* object)
{
    return SceneUtilContains<NiPortal>(object);
}

// True if the node or anything below it has a collision object. Nodes are checked on entry to the
// recursion, other children directly in the walk.
bool HasCollisionObjectRecursive(NiNode* pNode)
{
    KASSERT(pNode);
    if (!pNode)
        return false;
    if (pNode->GetCollisionObject())
        return true;
    bool found = false;
    SceneUtilForEachChild(pNode, [&](NiAVObject* child) {
        // After a hit the remaining children cost only this test.
        if (found)
            return;
        if (NiNode* childNode = NiDynamicCast(NiNode, child))
            found = HasCollisionObjectRecursive(childNode);
        else
            found = child->GetCollisionObject() != nullptr;
    });
    return found;
}

// A geometry counts if it has a skin instance and neither it nor any node between it and pParent
// is culled. Ancestors above pParent are not looked at, so the answer is relative to the object
// passed in.
bool HasVisibleSkinnedGeometry(NiAVObject* pParent)
{
    KASSERT(pParent);
    if (!pParent || pParent->GetAppCulled())
        return false;
    if (NiGeometry* geometry = NiDynamicCast(NiGeometry, pParent))
        return geometry->GetSkinInstance() != nullptr;
    NiNode* node = NiDynamicCast(NiNode, pParent);
    if (!node)
        return false;
    bool found = false;
    SceneUtilForEachChild(node, [&](NiAVObject* child) {
        if (!found && !child->GetAppCulled())
            found = HasVisibleSkinnedGeometry(child);
    });
    return found;
}

// A non-null result says that the mesh was found. It does not prove a move, since a destination
// root that is not a node cannot take it.
NiAVObject* MoveObject(NiAVObject* pSrcModel, NiAVObject* pDestModel, const char* meshName)
{
    KASSERT(pSrcModel);
    if (!pSrcModel)
        return nullptr;
    // The mesh is looked up before the destination is checked, so a name missing from the source
    // returns quietly, without the assert on pDestModel.
    NiAVObject* mesh = SceneUtilFind(pSrcModel, meshName);
    // The source root itself has no parent to be named after and is not moved.
    if (!mesh || !mesh->GetParent())
        return nullptr;
    KASSERT(pDestModel);
    if (!pDestModel)
        return nullptr;
    const NiFixedString parentName = mesh->GetParent()->GetName();
    SceneUtilAttachLikeParent(mesh, parentName, pDestModel, &SceneUtilReportMoveMiss);
    return mesh;
}

// Differs from MoveObject in that the caller names the new parent, and the mesh takes over a
// transform from another source object. An empty target name means that nothing is done.
NiAVObject* MoveObject2(NiAVObject* pSrcModel, NiAVObject* pDestModel, const char* meshName, const char* rotateObjName,
                        const char* targetParentName)
{
    if (!targetParentName || !targetParentName[0])
        return nullptr;
    NiAVObject* mesh = SceneUtilFind(pSrcModel, meshName);
    NiAVObject* pRotateObject = SceneUtilFind(pSrcModel, rotateObjName);
    // A missing rotate object is reported but does not stop the move; the mesh then keeps its own
    // transform.
    if (!pRotateObject)
    {
        char text[512];
        NiSafeSprintf(text, sizeof(text), "rotateObjName=%s", rotateObjName ? rotateObjName : "");
        KASSERT_TEXT(pRotateObject, text);
    }
    if (!mesh)
        return nullptr;
    if (pRotateObject)
    {
        // These are local values, copied as they stand: the mesh will sit relative to its new
        // parent as the rotate object sits relative to its own.
        mesh->SetScale(pRotateObject->GetScale());
        mesh->SetRotate(pRotateObject->GetRotate());
        mesh->SetTranslate(pRotateObject->GetTranslate());
    }
    NiNode* target = NiDynamicCast(NiNode, SceneUtilFind(pDestModel, targetParentName));
    if (!target)
    {
        char text[512];
        NiSafeSprintf(text, sizeof(text), "MoveObject2() targetParentName(%s) geomName(%s)", targetParentName,
                      meshName ? meshName : "");
        KASSERT_TEXT(false, text);
        KASSERT(pDestModel);
        // The destination root stands in for the missing parent, as it does in MoveObject.
        target = NiDynamicCast(NiNode, pDestModel);
    }
    if (target)
        target->AttachChild(mesh, false);
    return mesh;
}

// If the graph held the last reference, the object is destroyed during this call, so plain
// pointers to it must not be used afterwards. A root that has no parent is left alone.
void DetachObjectByName(const char* geomName, NiAVObject* root)
{
    if (!root)
        return;
    KASSERT(geomName);
    NiAVObject* object = SceneUtilFind(root, geomName);
    NiNode* parent = object ? object->GetParent() : nullptr;
    if (parent)
        parent->DetachChild(object); // the returned reference goes at once
}

void SwapParents(NiAVObject* a, NiAVObject* b)
{
    if (!a || !b || !a->GetParent() || !b->GetParent())
        return;
    // Both stay referenced while they change parents.
    NiAVObjectPtr spA = a;
    NiAVObjectPtr spB = b;
    // Both parents are read before either attach, because the first attach already changes what
    // b's GetParent returns.
    NiNode* parentA = a->GetParent();
    NiNode* parentB = b->GetParent();
    parentA->AttachChild(b, false);
    parentB->AttachChild(a, false);
}

// Changes the existing skin instance in place, so whatever else uses that instance sees the new
// bones too. RebindSkinToSkeleton builds a new one instead.
bool RebindSkinToScene(NiGeometry* geometry, NiAVObject* newRoot)
{
    if (!geometry || !newRoot)
        return false;
    NiSkinInstance* skin = geometry->GetSkinInstance();
    // A geometry without a skin has nothing to rebind and counts as success.
    if (!skin)
        return true;
    NiSkinData* data = skin->GetSkinData();
    const unsigned int bones = data ? data->GetBoneCount() : 0;
    for (unsigned int i = 0; i < bones; i++)
    {
        NiAVObject* bone = skin->GetBones() ? skin->GetBones()[i] : nullptr;
        NiAVObject* found = bone ? newRoot->GetObjectByName(bone->GetName()) : nullptr;
        if (!found)
            return false;
        skin->SetBone(i, found);
    }
    // The root parent is set last, only once every bone has been found under the new root.
    NiAVObject* root = skin->GetRootParent();
    NiAVObject* foundRoot = root ? newRoot->GetObjectByName(root->GetName()) : nullptr;
    if (!foundRoot)
        return false;
    skin->SetRootParent(foundRoot);
    return true;
}

// Each geometry is rebound to the other's model before the two trade parents. Geometries without a
// skin pass through the rebinding unchanged and are simply swapped.
bool SwapGeometriesByName(NiAVObject* rootA, NiAVObject* rootB, const char* nameA, const char* nameB)
{
    NiGeometry* a = FindGeometryByName(nameA, rootA);
    if (!a)
        return false;
    RebindSkinToScene(a, rootB);
    // Looked up before the swap: afterwards the first geometry hangs in this graph too and could
    // answer to the same name.
    NiGeometry* b = FindGeometryByName(nameB, rootB);
    if (!b)
        return false;
    RebindSkinToScene(b, rootA);
    SwapParents(a, b);
    return true;
}

NiAVObject* AttachSkinObjectByName(NiAVObject* pSrcModel, NiAVObject* pDestModel, const char* name)
{
    return SceneUtilAttachSkinObject(pSrcModel, pDestModel, name, &SceneUtilReportSkinMiss);
}

NiAVObject* AttachSkinObjectByName2(NiAVObject* pSrcModel, NiAVObject* pDestModel, const char* name)
{
    return SceneUtilAttachSkinObject(pSrcModel, pDestModel, name, &SceneUtilReportSkinMiss2);
}

// The new place follows the source, not the node being replaced: a source node "hand" under "arm"
// goes below the destination's "arm", wherever the old "hand" was. There is no fallback to the
// destination root.
NiNode* ReplaceNodeByName(NiAVObject* pSrcModel, NiAVObject* pDestModel, const char* name)
{
    NiNode* source = NiDynamicCast(NiNode, SceneUtilFind(pSrcModel, name));
    if (!source)
        return nullptr;
    NiAVObject* old = SceneUtilFind(pDestModel, name);
    NiAVObjectPtr spOld = old; // kept until the call ends
    // The old node leaves the graph before the parent lookup, so the parent's name cannot be
    // matched inside the subtree being replaced.
    if (old && old->GetParent())
        old->GetParent()->DetachChild(old);
    const NiFixedString parentName = source->GetParent() ? source->GetParent()->GetName() : NiFixedString();
    NiNode* target = NiDynamicCast(NiNode, SceneUtilFind(pDestModel, parentName));
    if (!target)
        return nullptr;
    target->AttachChild(source, false);
    return source;
}

// Detaches every node of the name below the object, and the object itself if a parent is given.
// Only nodes are matched, so a geometry of that name stays. With a null parent a matching top node
// is kept and its children are searched.
bool DetachNodeByNameRecursive(NiNode* parent, NiAVObject* object, const char* name)
{
    NiNode* node = NiDynamicCast(NiNode, object);
    if (!node)
        return false;
    if (node->GetName().Equals(name) && name && parent)
    {
        // A detached node's own subtree goes with it and is not searched.
        parent->DetachChild(node);
        return true;
    }
    NiNodePtr spNode = node; // kept while its children are walked
    bool detached = false;
    const unsigned int count = node->GetArrayCount();
    // The walk goes by slot index and tests each slot, so it carries on after the recursion has
    // detached a child of this node.
    for (unsigned int i = 0; i < count; i++)
    {
        if (NiAVObject* child = node->GetAt(i))
            detached = DetachNodeByNameRecursive(node, child, name) || detached;
    }
    return detached;
}

// Sets the flag on geometries only. A geometry made visible here still does not show while a node
// above it is culled.
void SetGeometryVisibleRecursive(NiAVObject* object, bool visible)
{
    if (NiIsKindOf(NiGeometry, object))
        object->SetAppCulled(!visible);
    else if (NiNode* node = NiDynamicCast(NiNode, object))
        SceneUtilForEachChild(node, [&](NiAVObject* child) { SetGeometryVisibleRecursive(child, visible); });
}

// The null check lets SetObjectVisibleByName pass on the result of a failed lookup.
void SetObjectVisible(NiAVObject* object, bool visible)
{
    if (object)
        object->SetAppCulled(!visible);
}

void SetObjectVisibleByName(NiAVObject* root, const char* name, bool visible)
{
    SetObjectVisible(SceneUtilFind(root, name), visible);
}

// Every object flips its own flag rather than taking a common state: a shown parent with a hidden
// child becomes a hidden parent with a shown child. A second call on the unchanged tree restores
// the first state.
void ToggleAppCulledRecursive(NiAVObject* object)
{
    if (!object)
        return;
    object->SetAppCulled(!object->GetAppCulled());
    if (NiNode* node = NiDynamicCast(NiNode, object))
        SceneUtilForEachChild(node, [](NiAVObject* child) { ToggleAppCulledRecursive(child); });
}

void RemoveCollisionObjectsRecursive(NiAVObject* object)
{
    if (!object)
        return;
    object->SetCollisionObject(nullptr);
    if (NiNode* node = NiDynamicCast(NiNode, object))
        SceneUtilForEachChild(node, [](NiAVObject* child) { RemoveCollisionObjectsRecursive(child); });
}

namespace
{
void SceneUtilToGeometries(CObjectList& list, std::vector<NiGeometry*>& geometries)
{
    // Appends in list order without clearing the vector, so earlier contents stay in front.
    for (NiTListIterator pos = list.GetHeadPos(); pos;)
        if (NiGeometry* geometry = NiDynamicCast(NiGeometry, list.GetNext(pos)))
            geometries.push_back(geometry);
}
} // namespace

void CollectGeometries(NiAVObject* object, std::vector<NiGeometry*>& geometries)
{
    CObjectList list;
    CollectGeometries(object, list);
    SceneUtilToGeometries(list, geometries);
}

bool CollectChildGeometries(NiNode* node, std::vector<NiGeometry*>& geometries)
{
    // Into the vector itself: no list node for each (a walker's light sets are given again after
    // every footstep's effect changes its tree).
    auto add = [&geometries](NiGeometry* geometry) { geometries.push_back(geometry); };
    return SceneUtilCollectChildrenTo<NiGeometry>(node, add);
}

NiAVObject* FindGeometriesByName(const char* name, NiAVObject* root, std::vector<NiGeometry*>& geometries)
{
    CObjectList list;
    NiAVObject* object = FindGeometriesByName(name, root, list);
    SceneUtilToGeometries(list, geometries);
    return object;
}

bool RebindSkinToSkeleton(NiGeometry* geometry, NiNode* skeletonRoot)
{
    NiSkinInstance* skin = geometry ? geometry->GetSkinInstance() : nullptr;
    NiSkinData* data = skin ? skin->GetSkinData() : nullptr;
    if (!data || !skeletonRoot)
        return false;
    const unsigned int count = data->GetBoneCount();
    NiAVObject* const* oldBones = skin->GetBones();
    // At least one slot is allocated, even for a skin with no bones.
    auto* bones = new NiAVObject*[count > 0 ? count : 1];
    // All bones are resolved before the geometry is touched. A missing one therefore only needs
    // the array freed, and the old skin stays in use.
    for (unsigned int i = 0; i < count; ++i)
    {
        NiAVObject* old = oldBones ? oldBones[i] : nullptr;
        bones[i] = old ? SceneUtilFind(skeletonRoot, old->GetName()) : nullptr;
        if (!bones[i])
        {
            DebugTrace("RebindSkinToSkeleton() bone(%s) missing", old ? static_cast<const char*>(old->GetName()) : "");
            delete[] bones;
            return false;
        }
    }
    NiAVObject* rootParent = skin->GetRootParent();
    NiAVObject* newRoot = rootParent ? SceneUtilFind(skeletonRoot, rootParent->GetName()) : nullptr;
    if (!newRoot)
        newRoot = skeletonRoot;
    // The new instance shares the skin data with the old one and is given the bone array, which
    // this function no longer frees from here on.
    NiSkinInstancePtr rebound = new NiSkinInstance(data, newRoot, bones);
    // The partition is shared with the old instance too, not rebuilt.
    rebound->SetSkinPartition(skin->GetSkinPartition());
    geometry->SetSkinInstance(rebound);
    return true;
}
