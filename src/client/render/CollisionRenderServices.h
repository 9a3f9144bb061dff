#pragma once
// The render layer's collision helpers: stripping collision objects from a tree and the
// wire-frame displays of the collision volumes of a model.
#include "engine/main/NiColor.h"

class NiAVObject;
class NiNode;

// Removes the collision objects of the node and of every node below it.
void RemoveCollisionObjects(NiNode* node);
// A wire-frame of the object's model-space collision volume, named and without collision
// objects of its own, attached under parent (or under the object itself when parent is
// null). Null when the object is not a node, has no collision data with a model volume or,
// with onlyPropagating, its collision data's propagation mode is 0.
NiNode* CreateCollisionVolumeDisplay(NiAVObject* object, const NiColor& color, float size, const char* name,
                                     NiNode* parent, bool onlyPropagating);
// A separate tree of the displays of the object and the nodes below it: one node per level
// that holds a display, carrying that level's local transform, so the tree can stand beside
// the object under the same parent. Null when nothing below the object has a display.
NiNode* CreateCollisionDisplayTree(NiAVObject* object, const NiColor& color, float size, const char* name);
// The displays of the node and of its children, each attached under its own object; true
// when any was made.
bool CreateCollisionVolumeDisplaysInPlace(NiAVObject* object, const NiColor& color, float size, const char* name);
