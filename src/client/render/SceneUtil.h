#pragma once
#include <vector>
// Free functions that game code uses to find, collect, move, detach and hide objects of the
// engine's scene graphs. Names are exact, case-sensitive fixed strings (a null name matches
// nothing); walks visit a node's children in slot order, depth first, skipping empty slots.
// Lists hold plain pointers: the objects stay owned by their graphs.
#include "engine/main/NiTPointerList.h"

class NiAVObject;
class NiCamera;
class NiGeometry;
class NiNode;
class NiRoomGroup;
class CModelRootNode;

typedef NiTPointerList<NiAVObject*> CObjectList;

// Finding.
NiGeometry* FindGeometryByName(const char* name, NiAVObject* root);
NiAVObject* FindGeometriesByName(const char* name, NiAVObject* root, CObjectList& list);
// The same search with the geometries appended as geometries, in the same order.
NiAVObject* FindGeometriesByName(const char* name, NiAVObject* root, std::vector<NiGeometry*>& geometries);
NiAVObject* FindObjectByNamePart(NiAVObject* object, const char* text);
NiAVObject* GetFirstChild(NiNode* parent);
CModelRootNode* FindModelRootNode(NiAVObject* object);
NiRoomGroup* FindRoomGroup(NiAVObject* object);

// Collecting; each returns true when anything was appended at any depth.
void CollectGeometries(NiAVObject* object, CObjectList& list);
bool CollectChildGeometries(NiNode* node, CObjectList& list);
// The same collections as geometries, in the same order.
void CollectGeometries(NiAVObject* object, std::vector<NiGeometry*>& geometries);
bool CollectChildGeometries(NiNode* node, std::vector<NiGeometry*>& geometries);
bool CollectVisibleGeometries(NiAVObject* object, CObjectList& list);
bool CollectPortalsByName(NiNode* node, const char* text, CObjectList& list);
bool CollectCameras(NiNode* node, CObjectList& list);

// Tests.
bool ContainsRoomGroup(NiAVObject* object);
bool ContainsPortal(NiAVObject* object);
bool HasCollisionObjectRecursive(NiNode* pNode);
bool HasVisibleSkinnedGeometry(NiAVObject* pParent);

// Moving, attaching and detaching.
// Moves the named object under the destination node named like its old parent (else under
// the destination root, with a report). Returns the object, or null.
NiAVObject* MoveObject(NiAVObject* pSrcModel, NiAVObject* pDestModel, const char* meshName);
// Moves the named mesh under the named target parent and gives it the local transform of
// the named rotate object of the source.
NiAVObject* MoveObject2(NiAVObject* pSrcModel, NiAVObject* pDestModel, const char* meshName, const char* rotateObjName,
                        const char* targetParentName);
// Detaches the named object from its parent and releases the graph's reference.
void DetachObjectByName(const char* geomName, NiAVObject* root);
void SwapParents(NiAVObject* a, NiAVObject* b);
// Points the geometry's skin bones and skin root at the objects of the same names under the
// new root; false at the first name that is missing (earlier bones stay changed).
bool RebindSkinToScene(NiGeometry* geometry, NiAVObject* newRoot);
bool SwapGeometriesByName(NiAVObject* rootA, NiAVObject* rootB, const char* nameA, const char* nameB);
NiAVObject* AttachSkinObjectByName(NiAVObject* pSrcModel, NiAVObject* pDestModel, const char* name);
NiAVObject* AttachSkinObjectByName2(NiAVObject* pSrcModel, NiAVObject* pDestModel, const char* name);
NiNode* ReplaceNodeByName(NiAVObject* pSrcModel, NiAVObject* pDestModel, const char* name);
bool DetachNodeByNameRecursive(NiNode* parent, NiAVObject* object, const char* name);
// The geometry's skin remade over the skeleton's bones and root parent, looked up by name (the
// root parent falls back to the skeleton root); false (nothing changed) when the geometry has
// no skin or the skeleton lacks a bone. The loaded model's own skin instance is left as it was.
bool RebindSkinToSkeleton(NiGeometry* geometry, NiNode* skeletonRoot);

// Visibility and collision.
void SetGeometryVisibleRecursive(NiAVObject* object, bool visible);
void SetObjectVisible(NiAVObject* object, bool visible);
void SetObjectVisibleByName(NiAVObject* root, const char* name, bool visible);
void ToggleAppCulledRecursive(NiAVObject* object);
void RemoveCollisionObjectsRecursive(NiAVObject* object);
