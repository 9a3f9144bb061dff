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
// Makes, for every tri-based geometry below the object, what its first draw would otherwise make
// in that frame: the renderer's record of the material it draws with, its skin's bone matrices
// (for the most rows a shader asks for) and skin-to-world matrix, its shader declaration (built
// from its materials' inputs, as the first draw builds it) with the device's declaration of it,
// and, for a plain geometry of its own changing data, the renderer's buffers (the precache). A
// model just attached calls it, so that a part drawn long after (a level of detail coming into
// use, a character walking into sight) draws without a heap allocation. What is there already
// stays.
void PrepareGeometryForDrawing(NiAVObject* object);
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
