/*
 * Fits separately loaded part models onto a character's skeleton by matching object names. A mesh
 * is moved from its loaded tree to the node of the same name in the skeleton, and a skinned one
 * can then have its bones looked up again there by RebindSkinToSkeleton. The other helpers find or
 * detach parts, swap a texture variant, hide an object or turn its fog off. Missing names are
 * tolerated: the functions fall back to the skeleton root or report failure through their result.
 */
#include "client/render/PartModelUtilities.h"

#include "client/util/Assert.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexturingProperty.h"

#include <cstring>
#include <string>

namespace
{
NiAVObject* PartUtilFind(NiAVObject* root, const char* name)
{
    if (!root || !name || !*name)
        return nullptr;
    return root->GetObjectByName(NiFixedString(name));
}

// Falls back to the skeleton root, after a trace, when the parent is missing or is not a node, so
// the mesh is still attached somewhere. The format must take two strings, the parent name and then
// the mesh name.
NiNode* PartUtilParentNode(NiNode* skeletonRoot, const char* parentName, const char* format, const char* meshName)
{
    if (NiNode* node = NiDynamicCast(NiNode, PartUtilFind(skeletonRoot, parentName)))
        return node;
    DebugTrace(format, parentName ? parentName : "", meshName ? meshName : "");
    return skeletonRoot;
}

void PartUtilSwapTextures(NiAVObject* object, const std::string& base, char letter, int& swapped)
{
    if (!object)
        return;
    if (auto* texturing = static_cast<NiTexturingProperty*>(object->GetProperty(NiProperty::TEXTURING)))
    {
        auto* source = NiDynamicCast(NiSourceTexture, texturing->GetBaseTexture());
        const char* file = source ? static_cast<const char*>(source->GetFilename()) : nullptr;
        if (file)
        {
            std::string name(file);
            const size_t dot = name.rfind('.');
            const size_t at = dot == std::string::npos ? std::string::npos : dot - 1;
            // With base "hand_" and letter 'b', "hand_a.dds" has its dot at 6 and its letter at 5;
            // the five characters before it match, so it becomes "hand_b.dds". Text ahead of the
            // base is ignored. The test dot > base.size() must come before the compare, as it
            // keeps at - base.size() from wrapping below zero.
            if (dot != std::string::npos && dot > base.size() &&
                name.compare(at - base.size(), base.size(), base) == 0 && name[at] != letter)
            {
                name[at] = letter;
                // The property is changed in place, so other objects holding the same property
                // show the new texture too.
                texturing->SetBaseTexture(NiSourceTexture::Create(NiFixedString(name.c_str())));
                ++swapped;
            }
        }
    }
    if (NiNode* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
            PartUtilSwapTextures(node->GetAt(i), base, letter, swapped);
}
} // namespace

NiAVObject* MoveObject(NiAVObject* loadedModel, NiNode* skeletonRoot, const char* meshName)
{
    NiAVObject* mesh = PartUtilFind(loadedModel, meshName);
    if (!mesh || !skeletonRoot)
        return nullptr;
    // The parent may hold the only reference to the mesh, so without this one DetachChild could
    // destroy it before it is attached again.
    NiAVObjectPtr keep = mesh;
    const char* parentName = mesh->GetParent() ? static_cast<const char*>(mesh->GetParent()->GetName()) : nullptr;
    NiNode* target = PartUtilParentNode(skeletonRoot, parentName, "MoveObject() parentName(%s) meshName(%s)", meshName);
    if (mesh->GetParent())
        mesh->GetParent()->DetachChild(mesh);
    target->AttachChild(mesh);
    return mesh;
}

NiAVObject* MoveObject2(NiAVObject* loadedModel, NiNode* skeletonRoot, const char* meshName, const char* rotateName,
                        const char* boneName)
{
    if (!boneName || !*boneName)
        return nullptr;
    NiAVObject* mesh = PartUtilFind(loadedModel, meshName);
    if (!mesh || !skeletonRoot)
        return nullptr;
    NiAVObjectPtr keep = mesh;
    // The placement object's local transform replaces the mesh's own, so the mesh sits relative to
    // the bone as that object describes. If no such object is found, the mesh keeps its transform.
    if (NiAVObject* placement = PartUtilFind(loadedModel, rotateName))
    {
        mesh->SetRotate(placement->GetRotate());
        mesh->SetTranslate(placement->GetTranslate());
        mesh->SetScale(placement->GetScale());
    }
    NiNode* target =
        PartUtilParentNode(skeletonRoot, boneName, "MoveObject2() targetParentName(%s) geomName(%s)", meshName);
    if (mesh->GetParent())
        mesh->GetParent()->DetachChild(mesh);
    target->AttachChild(mesh);
    return mesh;
}

// The root itself is never detached, even when it bears the name. Detaching may destroy the
// object, so pointers to it held elsewhere need their own reference.
bool DetachObjectByName(NiNode* root, const char* name)
{
    NiAVObject* object = PartUtilFind(root, name);
    if (!object || object == root || !object->GetParent())
        return false;
    object->GetParent()->DetachChild(object);
    return true;
}

// Appends to the list without clearing it. For a node only the direct children that are geometries
// are added, not deeper ones; a null list makes this a plain search.
NiAVObject* FindGeometriesByName(NiAVObject* root, const char* name, std::vector<NiGeometry*>* geometries)
{
    NiAVObject* object = PartUtilFind(root, name);
    if (!object || !geometries)
        return object;
    if (auto* geometry = NiDynamicCast(NiGeometry, object))
        geometries->push_back(geometry);
    else if (NiNode* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
            if (auto* child = NiDynamicCast(NiGeometry, node->GetAt(i)))
                geometries->push_back(child);
    return object;
}

// All or nothing: the geometry keeps its old skin instance until each bone has been found by name
// in the new skeleton. The order of the bones must stay as it was, because the shared skin data
// refers to them by index.
bool RebindSkinToSkeleton(NiGeometry* geometry, NiNode* skeletonRoot)
{
    NiSkinInstance* skin = geometry ? geometry->GetSkinInstance() : nullptr;
    NiSkinData* data = skin ? skin->GetSkinData() : nullptr;
    if (!data || !skeletonRoot)
        return false;
    const unsigned int count = data->GetBoneCount();
    NiAVObject* const* oldBones = skin->GetBones();
    auto* bones = new NiAVObject*[count > 0 ? count : 1];
    for (unsigned int i = 0; i < count; ++i)
    {
        NiAVObject* old = oldBones ? oldBones[i] : nullptr;
        bones[i] = old ? PartUtilFind(skeletonRoot, old->GetName()) : nullptr;
        if (!bones[i])
        {
            DebugTrace("RebindSkinToSkeleton() bone(%s) missing", old ? static_cast<const char*>(old->GetName()) : "");
            delete[] bones;
            return false;
        }
    }
    NiAVObject* rootParent = skin->GetRootParent();
    NiAVObject* newRoot = rootParent ? PartUtilFind(skeletonRoot, rootParent->GetName()) : nullptr;
    if (!newRoot)
        newRoot = skeletonRoot;
    // The new skin instance takes over the bones array, which is why only the failure path above
    // deletes it.
    NiSkinInstancePtr rebound = new NiSkinInstance(data, newRoot, bones);
    rebound->SetSkinPartition(skin->GetSkinPartition());
    geometry->SetSkinInstance(rebound);
    return true;
}

int SwapTextureLetter(NiAVObject* mesh, const char* baseName, char letter)
{
    int swapped = 0;
    if (baseName && *baseName)
        PartUtilSwapTextures(mesh, baseName, letter, swapped);
    return swapped;
}

// Culling leaves the object attached, so it can be shown again without a search or a new attach.
void SetGeometryVisible(NiAVObject* object, bool visible)
{
    if (object)
        object->SetAppCulled(!visible);
}

void AttachNoFogProperty(NiAVObject* object, const char* name)
{
    if (!object)
        return;
    // An object carries one property per type, so the old fog goes first. Geometry below picks up
    // the change at the next UpdateProperties, which the caller has to make.
    object->RemoveProperty(NiProperty::FOG);
    NiFogProperty* fog = new NiFogProperty;
    fog->SetFog(false);
    fog->SetName(NiFixedString(name ? name : ""));
    object->AttachProperty(fog);
}
