#pragma once
// Scene utilities for lights, fog, depth buffering, properties and texture maps: copying and
// blending light colours (brightness above 1 goes into the dimmer), switching fog or depth
// buffering off on parts of a graph, and replacing properties and dark or glow maps. Null
// arguments are reported and change nothing.
class NiAVObject;
class NiDirectionalLight;
class NiNode;
class NiFogProperty;
class NiGeometry;
class NiLight;
class NiProperty;
class NiTexture;

float GetFogParameter(NiFogProperty* fogProperty);
// The first object of the subtree whose name contains the text draws, with everything below
// it, without fog.
void DisableFogOnNamedObject(NiAVObject* object, const char* text);
// Depth test and write off on every z-buffer property of the subtree (none is added).
void DisableZBufferRecursive(NiAVObject* object);

// The model root is lit by its character light alone: the light affects the root, whose
// effects are refreshed.
void SetCharacterLight(NiNode* modelRoot, NiDirectionalLight* light);

void CopyLightAmbientOnly(const NiLight* source, NiLight* target);
void CopyLight(const NiLight* source, NiLight* target);
void CopyLightScaled(const NiLight* source, NiLight* target, float t);
void CopyLightAmbient(const NiLight* source, NiLight* target);
// target = (1 - t) light1 + t light2, colours premultiplied by the dimmers, then divided by the
// largest channel (at least 1), which becomes the dimmer; the direction is light 2's.
void BlendDirectionalLights(const NiLight* pDirLight1, const NiLight* pDirLight2, float t, NiLight* pDirLight3);
void BlendAmbientLights(const NiLight* pAmbientLight1, const NiLight* pAmbientLight2, float t, NiLight* pAmbientLight3);

// The geometry's property of the same type gives way to the one given (not pushed down).
void ReplaceProperty(NiGeometry* pGeom, NiProperty* pProperty);
void ReplacePropertyRecursive(NiAVObject* pParent, NiProperty* pProperty);
void SetDarkMapRecursive(NiAVObject* object, NiTexture* texture);
void SetGlowMapRecursive(NiAVObject* object, NiTexture* texture);
