#include "client/render/CollisionRenderServices.h"

#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionGroup.h"
#include "engine/main/NiNode.h"

void RemoveCollisionObjects(NiNode* node)
{
    if (!node)
        return;
    node->SetCollisionObject(nullptr);
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
    {
        NiAVObject* child = node->GetAt(i);
        if (child)
            child->SetCollisionObject(nullptr);
        RemoveCollisionObjects(NiDynamicCast(NiNode, child));
    }
}

NiNode* CreateCollisionWire(NiNode* node, const NiColor& color, float scale, const char* name)
{
    NiCollisionData* data = node ? NiDynamicCast(NiCollisionData, node->GetCollisionObject()) : nullptr;
    if (!data || !data->GetModelABV())
        return nullptr;
    NiNode* wire = CreateDebugGeometry(data->GetModelABV(), color, scale, node);
    if (!wire)
        return nullptr;
    wire->SetName(name ? name : "");
    RemoveCollisionObjects(wire);
    node->AttachChild(wire);
    return wire;
}

namespace
{
void CollisionWireModelCollect(NiAVObject* object, const NiColor& color, float scale, NiNode*& wire, const char* name)
{
    if (!object)
        return;
    NiCollisionData* data = NiDynamicCast(NiCollisionData, object->GetCollisionObject());
    if (data && data->GetModelABV())
    {
        if (NiNode* volume = CreateDebugGeometry(data->GetModelABV(), color, scale, object))
        {
            RemoveCollisionObjects(volume);
            if (!wire)
            {
                wire = new NiNode;
                wire->SetName(name ? name : "");
            }
            wire->AttachChild(volume);
        }
    }
    if (NiNode* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
            CollisionWireModelCollect(node->GetAt(i), color, scale, wire, name);
}
} // namespace

NiNode* CreateCollisionWireModel(NiAVObject* object, const NiColor& color, float scale, const char* name)
{
    // The new node is the caller's to hold.
    NiNode* wire = nullptr;
    CollisionWireModelCollect(object, color, scale, wire, name);
    return wire;
}
