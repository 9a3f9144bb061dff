#pragma once
// Scene-graph operations the assembled character models use to take meshes out of loaded part
// files and hang them on a skeleton: moves by parent name or by placement object, detaching by
// name, skin rebinding onto the skeleton's bones, colour-letter texture swaps, visibility and
// the no-fog property.
#include "engine/main/NiAVObject.h"
#include "engine/main/NiNode.h"

#include <vector>

class NiGeometry;

// The mesh of the loaded model, moved under the skeleton node named like its parent in the
// loaded model, or under the root (reported) when the skeleton has none; null when the loaded
// model does not hold the mesh.
NiAVObject* MoveObject(NiAVObject* loadedModel, NiNode* skeletonRoot, const char* meshName);
// The mesh given the local rotation, translation and scale of the loaded model's placement
// object and attached under the named bone (or the root, reported); null for an empty bone name
// or a mesh the model does not hold.
NiAVObject* MoveObject2(NiAVObject* loadedModel, NiNode* skeletonRoot, const char* meshName, const char* rotateName,
                        const char* boneName);
// Detaches the first object below the root bearing the name; false when there is none.
bool DetachObjectByName(NiNode* root, const char* name);
// The object named so below the root and its geometries (itself when it is a geometry, else its
// child geometries); null when there is no such object.
NiAVObject* FindGeometriesByName(NiAVObject* root, const char* name, std::vector<NiGeometry*>* geometries);
// The geometry's skin bound to the skeleton's bones and root parent, looked up by name; false
// (nothing changed) when the geometry has no skin or the skeleton lacks a bone.
bool RebindSkinToSkeleton(NiGeometry* geometry, NiNode* skeletonRoot);
// Every base texture below the mesh whose file name ends in "<baseName><letter>.<ext>" takes the
// letter given instead; the number of textures swapped.
int SwapTextureLetter(NiAVObject* mesh, const char* baseName, char letter);
// Clears (visible) or sets the app-culled flag of the object.
void SetGeometryVisible(NiAVObject* object, bool visible);
// A fog property with fog off, named as given, on the object.
void AttachNoFogProperty(NiAVObject* object, const char* name);
