/*
 * Edits lights and scene graph objects in place, keeping no state of its own between calls. The
 * copying and blending functions read one or two source lights and write a target, several of them
 * through one common setter. Blends work on colour times dimmer and then split the result again,
 * so that no channel goes above 1 through brightness alone. The property and map functions walk
 * down through node children and act on the geometry they reach. Those walks do not push property
 * state down, so a caller that attaches properties through them has to update the graph
 * afterwards.
 */
#include "client/render/LightUtil.h"

#include "client/render/SceneUtil.h"
#include "client/util/Assert.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiLight.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriBasedGeom.h"
#include "engine/main/NiZBufferProperty.h"

#include <algorithm>

float GetFogParameter(NiFogProperty* fogProperty)
{
    KASSERT(fogProperty);
    return 0.0f;
}

void DisableFogOnNamedObject(NiAVObject* object, const char* text)
{
    // The search may find nothing, and then no property is created.
    NiAVObject* found = FindObjectByNamePart(object, text);
    if (!found)
        return;
    NiFogProperty* fog = new NiFogProperty;
    fog->SetFog(false);
    found->AttachProperty(fog);
    // Geometry draws with property state collected from the nodes above it, so the new fog
    // property has no effect below this object until it is pushed down.
    found->UpdateProperties();
}

void DisableZBufferRecursive(NiAVObject* object)
{
    if (!object)
        return;
    // The property itself is changed, not a copy, so an object outside the subtree that shares it
    // is affected too.
    if (NiZBufferProperty* z = NiDynamicCast(NiZBufferProperty, object->GetProperty(NiProperty::ZBUFFER)))
    {
        z->SetBit(false, 0x0001);
        z->SetBit(false, 0x0002);
    }
    // A node's child array can have empty slots; the null test at the top takes care of them.
    if (NiNode* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
            DisableZBufferRecursive(node->GetAt(i));
}

namespace
{
// The light setters in their order: rotation, ambient, diffuse, specular, dimmer.
void LightUtilSet(NiLight* target, const NiMatrix3* rotation, const NiColor& ambient, const NiColor& diffuse,
                  const NiColor& specular, float dimmer)
{
    // A null rotation means that the target keeps its own direction.
    if (rotation)
        target->SetRotate(*rotation);
    target->SetAmbientColor(ambient);
    target->SetDiffuseColor(diffuse);
    target->SetSpecularColor(specular);
    target->SetDimmer(dimmer);
}

NiColor LightUtilBlend(const NiColor& a, float dimmerA, const NiColor& b, float dimmerB, float t)
{
    // Each colour is weighted by its dimmer first, so lights of different brightness mix
    // correctly. With t = 0.25, red 0.8 at dimmer 1 and red 1.0 at dimmer 2 give 0.75 * 0.8 + 0.25
    // * 2.0 = 1.1. The factor t is not clamped, so it should lie between 0 and 1.
    return NiColor((1.0f - t) * a.r * dimmerA + t * b.r * dimmerB, (1.0f - t) * a.g * dimmerA + t * b.g * dimmerB,
                   (1.0f - t) * a.b * dimmerA + t * b.b * dimmerB);
}

NiColor LightUtilScale(const NiColor& c, float k)
{
    return NiColor(c.r * k, c.g * k, c.b * k);
}

float LightUtilLargest(float m, const NiColor& c)
{
    return std::max({m, c.r, c.g, c.b});
}
} // namespace

void SetCharacterLight(NiNode* modelRoot, NiDirectionalLight* light)
{
    if (!modelRoot || !light)
        return;
    // The effects are refreshed after attaching, since the geometry below the root otherwise keeps
    // the set of lights it collected before.
    light->AttachAffectedNode(modelRoot);
    modelRoot->UpdateEffects();
}

void CopyLightAmbientOnly(const NiLight* source, NiLight* target)
{
    if (!source || !target)
        return;
    // Diffuse and specular are set to black so that nothing the target held before goes on
    // shining; its rotation is left as it was.
    const NiColor black(0.0f, 0.0f, 0.0f);
    LightUtilSet(target, nullptr, source->GetAmbientColor(), black, black, source->GetDimmer());
}

void CopyLight(const NiLight* source, NiLight* target)
{
    if (!source || !target)
        return;
    LightUtilSet(target, &source->GetRotate(), source->GetAmbientColor(), source->GetDiffuseColor(),
                 source->GetSpecularColor(), source->GetDimmer());
}

void CopyLightScaled(const NiLight* source, NiLight* target, float t)
{
    if (!source || !target)
        return;
    // At t = 0 this is a full copy and at t = 1 all colours are black. The fade is carried by the
    // colours alone: with t = 0.25 a channel of 0.8 becomes 0.6, while the dimmer is copied
    // unscaled.
    const float k = 1.0f - t;
    LightUtilSet(target, &source->GetRotate(), LightUtilScale(source->GetAmbientColor(), k),
                 LightUtilScale(source->GetDiffuseColor(), k), LightUtilScale(source->GetSpecularColor(), k),
                 source->GetDimmer());
}

void CopyLightAmbient(const NiLight* source, NiLight* target)
{
    if (!source || !target)
        return;
    // Unlike CopyLightAmbientOnly, this leaves the target's diffuse and specular colours in place,
    // and the copied dimmer now scales those as well.
    target->SetAmbientColor(source->GetAmbientColor());
    target->SetDimmer(source->GetDimmer());
}

void BlendDirectionalLights(const NiLight* pDirLight1, const NiLight* pDirLight2, float t, NiLight* pDirLight3)
{
    if (!(pDirLight1 && pDirLight2 && pDirLight3))
    {
        KASSERT(pDirLight1 && pDirLight2 && pDirLight3);
        return;
    }
    const float d1 = pDirLight1->GetDimmer();
    const float d2 = pDirLight2->GetDimmer();
    // All three blends are computed before the target is written, so the target may be one of the
    // two sources.
    const NiColor ambient = LightUtilBlend(pDirLight1->GetAmbientColor(), d1, pDirLight2->GetAmbientColor(), d2, t);
    const NiColor diffuse = LightUtilBlend(pDirLight1->GetDiffuseColor(), d1, pDirLight2->GetDiffuseColor(), d2, t);
    const NiColor specular = LightUtilBlend(pDirLight1->GetSpecularColor(), d1, pDirLight2->GetSpecularColor(), d2, t);
    // A light has one dimmer for all its colours, so one divisor is found over all nine channels.
    // Starting from 1 rules out a division by zero and leaves dim blends unscaled. If the largest
    // channel is 1.1, it is stored as 1.0 with a dimmer of 1.1, and the product is unchanged.
    const float m = LightUtilLargest(LightUtilLargest(LightUtilLargest(1.0f, ambient), diffuse), specular);
    const float k = 1.0f / m;
    // The rotation is not blended: the target takes the second light's direction for any t, even
    // 0.
    LightUtilSet(pDirLight3, &pDirLight2->GetRotate(), LightUtilScale(ambient, k), LightUtilScale(diffuse, k),
                 LightUtilScale(specular, k), m);
}

void BlendAmbientLights(const NiLight* pAmbientLight1, const NiLight* pAmbientLight2, float t, NiLight* pAmbientLight3)
{
    if (!(pAmbientLight1 && pAmbientLight2 && pAmbientLight3))
    {
        KASSERT(pAmbientLight1 && pAmbientLight2 && pAmbientLight3);
        return;
    }
    const NiColor ambient = LightUtilBlend(pAmbientLight1->GetAmbientColor(), pAmbientLight1->GetDimmer(),
                                           pAmbientLight2->GetAmbientColor(), pAmbientLight2->GetDimmer(), t);
    // The divisor comes from the ambient colour alone, as the target's diffuse, specular and
    // rotation are not touched.
    const float m = LightUtilLargest(1.0f, ambient);
    pAmbientLight3->SetAmbientColor(LightUtilScale(ambient, 1.0f / m));
    pAmbientLight3->SetDimmer(m);
}

void ReplaceProperty(NiGeometry* pGeom, NiProperty* pProperty)
{
    KASSERT(pGeom);
    KASSERT(pProperty);
    if (!pGeom || !pProperty)
        return;
    // Held while the old one of its type goes, in case it is that one.
    NiPropertyPtr keep = pProperty;
    // Removal goes by type and comes first, so that the geometry does not end up with two
    // properties of one type.
    pGeom->RemoveProperty(pProperty->Type());
    pGeom->AttachProperty(pProperty);
}

void ReplacePropertyRecursive(NiAVObject* pParent, NiProperty* pProperty)
{
    KASSERT(pProperty);
    KASSERT(pParent);
    if (!pParent || !pProperty)
        return;
    // A geometry as the starting object is handled here, since the loop below looks only at
    // children of a node.
    if (NiGeometry* geometry = NiDynamicCast(NiGeometry, pParent))
    {
        ReplaceProperty(geometry, pProperty);
        return;
    }
    NiNode* node = NiDynamicCast(NiNode, pParent);
    if (!node)
        return;
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
    {
        NiAVObject* child = node->GetAt(i);
        // Every geometry reached gets the same property object, so a later change to it shows on
        // all of them. Children that are neither geometry nor node are passed over.
        if (NiGeometry* geometry = NiDynamicCast(NiGeometry, child))
            ReplaceProperty(geometry, pProperty);
        else if (NiIsKindOf(NiNode, child))
            ReplacePropertyRecursive(child, pProperty);
    }
}

namespace
{
void LightUtilSetMapRecursive(NiAVObject* object, NiTexture* texture, unsigned int slot)
{
    if (!object)
        return;
    if (NiIsKindOf(NiTriBasedGeom, object))
    {
        // An existing texturing property is changed in place and the change reaches whatever
        // shares it; a geometry without one gets a property of its own.
        NiTexturingProperty* texturing = NiDynamicCast(NiTexturingProperty, object->GetProperty(NiProperty::TEXTURING));
        if (!texturing)
        {
            texturing = new NiTexturingProperty;
            object->AttachProperty(texturing);
        }
        // A map already in the slot keeps its filter and wrap settings and only changes its
        // texture. Only an empty slot gets a new map, with wrapping on both axes and bilinear
        // filtering.
        if (NiTexturingProperty::Map* map = texturing->GetMap(slot))
            map->SetTexture(texture);
        else
            texturing->SetMap(slot, new NiTexturingProperty::Map(texture, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                                 NiTexturingProperty::FILTER_BILERP));
        return;
    }
    if (NiNode* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
            LightUtilSetMapRecursive(node->GetAt(i), texture, slot);
}
} // namespace

void SetDarkMapRecursive(NiAVObject* object, NiTexture* texture)
{
    // The dark slot multiplies the base texture, so the map can only darken the surface.
    LightUtilSetMapRecursive(object, texture, NiTexturingProperty::DARK_INDEX);
}

void SetGlowMapRecursive(NiAVObject* object, NiTexture* texture)
{
    // The glow slot is added to the lit colour, so the map stays visible where no light falls.
    LightUtilSetMapRecursive(object, texture, NiTexturingProperty::GLOW_INDEX);
}
