#pragma once
// Questions about a loaded model and its preparation for drawing: renderer data, shared
// geometry data, vertex counts, static geometry handed to the renderer's precache, and walks
// over every time controller of a model (to make all animations loop or give them a phase).
class NiAVObject;
class NiGeometry;
class NiNode;
class NiObjectNET;
class NiPoint3;
class NiRenderer;
class NiTimeController;

// Called with the first controller of a chain, the object that owns it and the argument.
typedef void (*ControllerChainFunction)(NiTimeController* first, NiObjectNET* owner, float argument);

bool HasRendererData(NiGeometry* geometry);
bool AnyGeometryHasRendererData(NiNode* node);
// False when any geometry data of the model is referenced from outside it (a cache master
// or another copy holds it).
bool HasOnlyOwnModelData(NiAVObject* object);
// Marks the data of plain tri-based geometry static and hands it to the renderer's precache;
// morphing and partition-skinned geometry is left alone.
void PrecacheStaticGeometry(NiAVObject* object);
unsigned int GetActiveVertexCount(NiGeometry* geometry);
unsigned int GetTotalActiveVertexCount(NiNode* node);

// The object, its properties and, for a node, its children and dynamic effects; true when
// any of them had a controller.
bool ForEachControllerChain(NiObjectNET* object, ControllerChainFunction function, float argument);
bool SetAllControllersLoop(NiAVObject* object);
bool SetAllControllersPhase(NiAVObject* object, float phase);
bool HasControllers(NiAVObject* object);

unsigned int CountObjects(NiNode* node);
void CollectGeometryStatistics(NiAVObject* object, unsigned int& triangles, unsigned int& vertices,
                               unsigned int& stripIndices, unsigned int& bones, unsigned int& partitions);
// The size of the model-space box around every vertex of the subtree.
void ComputeModelExtent(NiAVObject* object, NiPoint3& extent);
void RenderImmediateRecursive(NiAVObject* object, NiRenderer* renderer);
