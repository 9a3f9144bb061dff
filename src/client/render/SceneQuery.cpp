/*
 * Answers questions about a loaded scene tree and readies its geometry for drawing. Two
 * depth-first walks carry most of it: SceneQueryForEachGeometry hands the geometries below an
 * object to a callable, and ForEachControllerChain also visits properties and dynamic effects,
 * handing over the head of each controller chain. The public functions mostly choose what to run
 * at each stop and gather the result through captured references or a returned flag. Neither walk
 * remembers where it has been, so something reachable by two paths is handled twice.
 */
#include "client/render/SceneQuery.h"

#include "client/render/RenderHelpers.h"
#include "client/render/SceneUtil.h"
#include "client/util/Assert.h"
#include "client/util/KeptVector.h"
#include "engine/animation/NiGeomMorpherController.h"
#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiDynamicEffect.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiShaderDeclaration.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiTimeController.h"
#include "engine/main/NiTriBasedGeom.h"
#include "engine/main/NiTriBasedGeomData.h"
#include "engine/main/NiTriStrips.h"
#include "engine/main/NiTriStripsData.h"

#include <algorithm>
#include <map>

namespace
{
// The scratch lists of HasOnlyOwnModelData.
struct SSceneQueryGeometries;
// Both structs stay incomplete: they serve only as template arguments that tell the two kept lists
// apart.
struct SSceneQueryData;

// The most rows of a bone matrix a shader asks the renderer for (4 by 4, or 3 by 4 transposed).
constexpr unsigned int SCENE_QUERY_MOST_BONE_ROWS = 4;

// A geometry ends its branch, a node passes the walk on to its children, and an object of another
// kind is passed over. The callable goes down by reference and is never forwarded as an rvalue, so
// one set of captures serves the whole tree.
template <class F>
void SceneQueryForEachGeometry(NiAVObject* object, F&& f)
{
    if (NiGeometry* geometry = NiDynamicCast(NiGeometry, object))
    {
        f(geometry);
        return;
    }
    NiNode* node = NiDynamicCast(NiNode, object);
    if (!node)
        return;
    const unsigned int count = node->GetArrayCount();
    for (unsigned int i = 0; i < count; i++)
    {
        // Child slots of a node can be empty, hence the test before going down.
        if (NiAVObject* child = node->GetAt(i))
            SceneQueryForEachGeometry(child, f);
    }
}

bool SceneQueryHasMorpher(NiGeometry* geometry)
{
    for (NiTimeController* c = geometry->GetControllers(); c; c = c->GetNext())
    {
        if (NiIsKindOf(NiGeomMorpherController, c))
            return true;
    }
    return false;
}

// Null both for a geometry without a skin and for a skin that has no partition, so callers need
// one test to tell partitioned shapes from the rest.
NiSkinPartition* SceneQueryPartition(NiGeometry* geometry)
{
    NiSkinInstance* skin = geometry->GetSkinInstance();
    return skin ? NiDynamicCast(NiSkinPartition, skin->GetSkinPartition()) : nullptr;
}

// The unnamed float is there to match ControllerChainFunction. Each controller gets its new cycle
// type before its animation type is looked at, and one that runs on application-initialised time
// has the owner's tree started, since such controllers count time from a start.
void SceneQueryLoopChain(NiTimeController* first, NiObjectNET* owner, float)
{
    for (NiTimeController* c = first; c; c = c->GetNext())
    {
        c->SetCycleType(NiTimeController::LOOP);
        if (c->GetAnimType() == NiTimeController::APP_INIT)
            NiTimeController::StartTree(owner);
    }
}

void SceneQueryPhaseChain(NiTimeController* first, NiObjectNET* owner, float phase)
{
    for (NiTimeController* c = first; c; c = c->GetNext())
    {
        c->SetPhase(phase);
        if (c->GetAnimType() == NiTimeController::APP_INIT)
            NiTimeController::StartTree(owner);
    }
}

// Does nothing on purpose: HasControllers needs only the flag the walk returns.
void SceneQueryNothing(NiTimeController*, NiObjectNET*, float)
{}
} // namespace

bool HasRendererData(NiGeometry* geometry)
{
    return geometry && geometry->GetModelData() && geometry->GetModelData()->GetRendererData();
}

bool AnyGeometryHasRendererData(NiNode* node)
{
    CObjectList list;
    CollectChildGeometries(node, list);
    for (NiTListIterator pos = list.GetHeadPos(); pos;)
    {
        // The cast is unchecked and relies on CollectChildGeometries listing geometries only.
        if (HasRendererData(static_cast<NiGeometry*>(list.GetNext(pos))))
            return true;
    }
    return false;
}

// Compares reference counts with the uses found inside the model. A node is judged by all
// geometries below it, a lone geometry by its own data, and any other object counts as unshared.
bool HasOnlyOwnModelData(NiAVObject* object)
{
    if (NiNode* node = NiDynamicCast(NiNode, object))
    {
        // The caches ask it of every model idle long enough, in any frame: the lists keep their
        // room. Each data is used by as many of the model's geometries as it appears in the
        // sorted list, and must be referenced by no more.
        KeptVector<NiGeometry*, SSceneQueryGeometries> keptGeometries;
        KeptVector<NiGeometryData*, SSceneQueryData> keptData;
        std::vector<NiGeometry*>& geometries = keptGeometries.Items();
        std::vector<NiGeometryData*>& datas = keptData.Items();
        CollectChildGeometries(node, geometries);
        for (NiGeometry* geometry : geometries)
            if (NiGeometryData* data = geometry->GetModelData())
                datas.push_back(data);
        // Sorting by address puts equal pointers side by side, so each data's uses can be counted
        // as one run.
        std::sort(datas.begin(), datas.end());
        for (size_t first = 0; first < datas.size();)
        {
            size_t last = first + 1;
            while (last < datas.size() && datas[last] == datas[first])
                ++last;
            // With three geometries on one data, the run is 3: a reference count of 3 passes,
            // while 4 means a holder outside the model and ends the search.
            if (last - first < datas[first]->GetRefCount())
                return false;
            first = last;
        }
        return true;
    }
    if (NiGeometry* geometry = NiDynamicCast(NiGeometry, object))
    {
        NiGeometryData* data = geometry->GetModelData();
        if (!data)
            return true;
        // clang-format off
        KASSERT(0!=geometry->GetModelData()->GetRefCount());
        // clang-format on
        return data->GetRefCount() <= 1;
    }
    return true;
}

void PrecacheStaticGeometry(NiAVObject* object)
{
    // A return inside the lambda skips one geometry; the walk goes on to the next.
    SceneQueryForEachGeometry(object, [](NiGeometry* geometry) {
        if (!NiIsKindOf(NiTriBasedGeom, geometry) || !geometry->GetModelData())
            return;
        if (SceneQueryPartition(geometry) || SceneQueryHasMorpher(geometry))
            return;
        // The data is marked before the precache call, so the renderer already finds it static.
        // The mark is made even when no renderer exists.
        geometry->GetModelData()->SetConsistency(NiGeometryData::STATIC);
        if (NiRenderer* renderer = NiRenderer::GetRenderer())
            renderer->PrecacheGeometry(geometry, 0, 0);
    });
}

void PrepareGeometryForDrawing(NiAVObject* object)
{
    // The cast gives null for a missing renderer as well as for one of another kind, and then
    // nothing is prepared.
    auto* renderer = dynamic_cast<NiDX9Renderer*>(NiRenderer::GetRenderer());
    if (!object || !renderer)
        return;
    SceneQueryForEachGeometry(object, [renderer](NiGeometry* geometry) {
        NiGeometryData* data = geometry->GetModelData();
        if (!NiIsKindOf(NiTriBasedGeom, geometry) || !data)
            return;
        NiSkinInstance* skin = geometry->GetSkinInstance();
        // Plain geometry of changing data no draw has packed yet: the precache chooses its shader
        // and makes its declaration and buffers (filled at the next frame's start), and the whole
        // of it is marked changed, so that a draw before that fills them as a first draw does.
        // Static data is left to its first draw (the precache would let go of the copy it keeps),
        // and so are skinned shapes (their buffers are their partitions', shared between copies).
        if (!skin && data->GetConsistency() == NiGeometryData::MUTABLE && !data->GetRendererData() &&
            renderer->PrecacheGeometry(geometry, 0, 0))
            data->MarkAsChanged(NiGeometryData::DIRTY_MASK);
        if (const NiPropertyState* state = geometry->GetPropertyState())
            if (auto* material = static_cast<NiMaterialProperty*>(state->GetProperty(NiProperty::MATERIAL)))
            {
                // Required as an output by the call but not read here; the call is made so that
                // the record exists.
                bool rebuilt = false;
                (void)NiDX9RenderState::GetMaterialRecord(material, rebuilt);
            }
        if (skin)
        {
            // Room is asked for in bytes: 4 rows times 16 is 64 for each bone, so 50 bones ask for
            // 3200. Starting from size_t keeps the whole product in that type.
            if (const NiSkinData* skinData = skin->GetSkinData())
                (void)skin->ReserveBoneMatrices(size_t(SCENE_QUERY_MOST_BONE_ROWS) * skinData->GetBoneCount() * 16);
            (void)skin->GetSkinToWorldMatrix();
        }
        // Comes after the precache above, which may already have given the geometry a declaration;
        // only a geometry still without one gets it built.
        if (!geometry->GetShaderDecl())
            NiShaderDeclaration::BuildForGeometry(geometry);
        // Read again because the build may just have set it, and tested because it may still be
        // null.
        if (auto* declaration = static_cast<NiD3DShaderDeclaration*>(geometry->GetShaderDecl()))
            (void)declaration->GetD3DDeclaration();
    });
}

unsigned int GetActiveVertexCount(NiGeometry* geometry)
{
    return geometry && geometry->GetModelData() ? geometry->GetModelData()->GetActiveVertexCount() : 0;
}

// Data shared by several geometries is counted once for each of them, as each draws it.
unsigned int GetTotalActiveVertexCount(NiNode* node)
{
    unsigned int total = 0;
    CObjectList list;
    CollectChildGeometries(node, list);
    for (NiTListIterator pos = list.GetHeadPos(); pos;)
        total += GetActiveVertexCount(static_cast<NiGeometry*>(list.GetNext(pos)));
    return total;
}

// Runs the function on the object's own chain first, then on its properties, children and effects.
// A null object gives false, which lets empty child slots be passed in untested.
bool ForEachControllerChain(NiObjectNET* object, ControllerChainFunction function, float argument)
{
    if (!object)
        return false;
    bool found = false;
    if (NiTimeController* first = object->GetControllers())
    {
        // Called once for each chain, not for each controller: the function itself follows
        // GetNext.
        function(first, object, argument);
        found = true;
    }
    NiAVObject* avObject = NiDynamicCast(NiAVObject, object);
    if (!avObject)
        return found;
    const NiPropertyList& properties = avObject->GetPropertyList();
    // The recursive call stands left of the ||; the other way round, the first controller found
    // would short-circuit the rest of the walk.
    for (NiTListIterator pos = properties.GetHeadPos(); pos;)
        found = ForEachControllerChain(properties.GetNext(pos), function, argument) || found;
    if (NiNode* node = NiDynamicCast(NiNode, object))
    {
        const unsigned int count = node->GetArrayCount();
        for (unsigned int i = 0; i < count; i++)
            found = ForEachControllerChain(node->GetAt(i), function, argument) || found;
        const NiDynamicEffectList& effects = node->GetEffectList();
        for (NiTListIterator pos = effects.GetHeadPos(); pos;)
            found = ForEachControllerChain(effects.GetNext(pos), function, argument) || found;
    }
    return found;
}

bool SetAllControllersLoop(NiAVObject* object)
{
    return ForEachControllerChain(object, &SceneQueryLoopChain, 0.0f);
}

bool SetAllControllersPhase(NiAVObject* object, float phase)
{
    return ForEachControllerChain(object, &SceneQueryPhaseChain, phase);
}

bool HasControllers(NiAVObject* object)
{
    // Visits the whole tree even after a controller is found, so the cost grows with the model.
    return ForEachControllerChain(object, &SceneQueryNothing, 0.0f);
}

// Counts the node itself, its filled slots and everything below. A node holding two geometries, an
// empty slot and a child node with one geometry gives 1 + 2 + 2 = 5.
unsigned int CountObjects(NiNode* node)
{
    if (!node)
        return 0;
    unsigned int count = 1;
    const unsigned int slots = node->GetArrayCount();
    for (unsigned int i = 0; i < slots; i++)
    {
        NiAVObject* child = node->GetAt(i);
        if (!child)
            continue;
        NiNode* childNode = NiDynamicCast(NiNode, child);
        count += childNode ? CountObjects(childNode) : 1;
    }
    return count;
}

// Adds to the counters without clearing them, so a caller can sum several models and must set the
// starting values.
void CollectGeometryStatistics(NiAVObject* object, unsigned int& triangles, unsigned int& vertices,
                               unsigned int& stripIndices, unsigned int& bones, unsigned int& partitions)
{
    SceneQueryForEachGeometry(object, [&](NiGeometry* geometry) {
        if (!NiIsKindOf(NiTriBasedGeom, geometry))
            return;
        NiSkinInstance* skin = geometry->GetSkinInstance();
        if (skin && skin->GetSkinData())
            bones += skin->GetSkinData()->GetBoneCount();
        // A partitioned skin is counted by its partitions in place of the geometry's own data; the
        // return below keeps the shape from being counted twice.
        if (NiSkinPartition* partition = SceneQueryPartition(geometry))
        {
            for (unsigned int i = 0; i < partition->GetPartitionCount(); i++)
            {
                const NiSkinPartition::Partition& part = partition->GetPartitions()[i];
                triangles += part.m_usTriangles;
                vertices += part.m_usVertices;
                // A strip of n triangles takes n + 2 indices, so 10 triangles in 2 strips add 14.
                stripIndices += part.m_usTriangles + 2u * part.m_usStrips;
            }
            partitions += partition->GetPartitionCount();
            return;
        }
        NiTriBasedGeomData* data = NiDynamicCast(NiTriBasedGeomData, geometry->GetModelData());
        if (!data)
            return;
        triangles += data->GetTriangleCount();
        vertices += data->GetVertexCount();
        if (NiTriStripsData* strips = NiDynamicCast(NiTriStripsData, data))
            stripIndices += strips->GetStripIndexCount();
    });
}

// Vertices are read as stored, with no node transform applied, so parts placed by their nodes are
// measured as if they all sat at one origin.
void ComputeModelExtent(NiAVObject* object, NiPoint3& extent)
{
    const float inf = GetInfinity();
    // The box starts inside out, so the first vertex replaces both corners. Vertices at x = -1 and
    // x = 3 then give an extent of 4 on that axis.
    NiPoint3 minimum(inf, inf, inf);
    NiPoint3 maximum(-inf, -inf, -inf);
    SceneQueryForEachGeometry(object, [&](NiGeometry* geometry) {
        NiGeometryData* data = geometry->GetModelData();
        if (!NiIsKindOf(NiTriBasedGeom, geometry) || !data || !data->GetVertices())
            return;
        const NiPoint3* v = data->GetVertices();
        for (unsigned int i = 0; i < data->GetVertexCount(); i++)
        {
            minimum.x = std::min(minimum.x, v[i].x);
            minimum.y = std::min(minimum.y, v[i].y);
            minimum.z = std::min(minimum.z, v[i].z);
            maximum.x = std::max(maximum.x, v[i].x);
            maximum.y = std::max(maximum.y, v[i].y);
            maximum.z = std::max(maximum.z, v[i].z);
        }
    });
    extent = maximum - minimum;
}

void RenderImmediateRecursive(NiAVObject* object, NiRenderer* renderer)
{
    // Draws in child order, with no culling or sorting done here.
    SceneQueryForEachGeometry(object, [renderer](NiGeometry* geometry) { geometry->RenderImmediate(renderer); });
}
