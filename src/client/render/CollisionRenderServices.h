#pragma once
// The render layer's collision helpers: stripping collision objects from a tree and the
// wire-frame display of a node's collision volume.
#include "engine/main/NiColor.h"

class NiAVObject;
class NiNode;

// Removes the collision objects of the node and of every node below it.
void RemoveCollisionObjects(NiNode* node);
// A wire-frame of the node's collision volume, named, attached under the node and without
// collision objects of its own; null when the node has no collision data or is none.
NiNode* CreateCollisionWire(NiNode* node, const NiColor& color, float scale, const char* name);
// A separate wire-frame model of every collision volume of the object and the nodes below it,
// one child per volume, under a new node of the name; the object is left as it is. Null when
// nothing in the object has collision data.
NiNode* CreateCollisionWireModel(NiAVObject* object, const NiColor& color, float scale, const char* name);
