#include "client/render/CollisionRenderServices.h"

#include "client/render/SceneUtil.h"
#include "client/util/Assert.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionGroup.h"
#include "engine/main/NiNode.h"

#include <cmath>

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

NiNode* CreateCollisionVolumeDisplay(NiAVObject* object, const NiColor& color, float size, const char* name,
                                     NiNode* parent, bool onlyPropagating)
{
    if (!object)
        return nullptr;
    NiCollisionData* data = NiDynamicCast(NiCollisionData, object->GetCollisionObject());
    if (!data || !data->GetModelABV())
        return nullptr;
    if (onlyPropagating && data->GetPropagationMode() == 0)
        return nullptr;
    NiNode* node = NiDynamicCast(NiNode, object);
    if (!node)
        return nullptr;
    NiNode* display = CreateDebugGeometry(data->GetModelABV(), color, size, object);
    if (!display)
        return nullptr;
    display->SetName(name ? name : "");
    (parent ? parent : node)->AttachChild(display);
    RemoveCollisionObjectsRecursive(display);
    return display;
}

NiNode* CreateCollisionDisplayTree(NiAVObject* pkObject, const NiColor& color, float size, const char* name)
{
    KASSERT(pkObject);
    if (!pkObject)
        return nullptr;
    NiAVObject* object = pkObject;
    // The new tree is the caller's to hold.
    NiNode* tree = new NiNode;
    bool made = false;
    if (NiNode* node = NiDynamicCast(NiNode, object))
    {
        if (NiNode* display = CreateCollisionVolumeDisplay(object, color, size, name, tree, true))
        {
            display->UpdateProperties();
            made = true;
        }
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
        {
            NiAVObject* child = node->GetAt(i);
            if (!child)
                continue;
            if (NiNode* childTree = CreateCollisionDisplayTree(child, color, size, name))
            {
                tree->AttachChild(childTree);
                made = true;
            }
        }
    }
    if (!made)
    {
        delete tree;
        return nullptr;
    }
    tree->SetTranslate(object->GetTranslate());
    tree->SetRotate(object->GetRotate());
    tree->SetScale(std::fabs(object->GetScale()));
    tree->Update(0.0f, true);
    return tree;
}

bool CreateCollisionVolumeDisplaysInPlace(NiAVObject* object, const NiColor& color, float size, const char* name)
{
    NiNode* node = NiDynamicCast(NiNode, object);
    if (!node)
        return false;
    bool made = false;
    if (NiNode* display = CreateCollisionVolumeDisplay(node, color, size, name, node, false))
    {
        display->UpdateProperties();
        made = true;
    }
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
    {
        if (NiAVObject* child = node->GetAt(i))
            made = CreateCollisionVolumeDisplaysInPlace(child, color, size, name) || made;
    }
    return made;
}
