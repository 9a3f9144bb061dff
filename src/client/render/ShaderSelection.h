#pragma once
// The choice of the named shader a geometry is drawn with: one name applied to one geometry,
// or the default and alpha (fade) shaders derived from the geometry's skinning, its vertex data
// and the tags its model file stores as extra data; and the helpers that read those tags.
class NiAVObject;
class NiGeometry;
class NiStringExtraData;

// The named material becomes the geometry's active material (none of that name: the default
// material); geometry lit by texture effects keeps its material.
void SetShaderByName(NiGeometry* geom, const char* shaderName);
// The name of the default shader for the geometry, applied when asked; null without a choice.
const char* SelectDefaultShader(NiGeometry* pGeom, bool ignoreColours, bool apply);
void SetDefaultShaderRecursive(NiAVObject* object, bool ignoreColours);
// The shader name a background geometry is given: null for app-culled geometry and geometry
// tagged "wpnGrd" or "prtSkn", else the "Df_" name of the default selection for its skinning,
// vertex layout and tags (the base name is the family the caller asks for, which the default
// selection derives itself); applied only when asked.
const char* SelectMaterialName(NiGeometry* pGeom, bool ignoreColours, const char* baseName, bool apply);
// The alpha shader (depth-only or plain), or the default one when alpha is not set.
const char* SelectAlphaShader(NiGeometry* pGeom, bool ignoreColours, bool alpha, bool depthOnly, bool apply);
void SetAlphaShaderRecursive(NiAVObject* object, bool ignoreColours, bool alpha, bool depthOnly);

// Whether the geometry's data (or its skin) supplies colours, normals and texture set 0.
void GetVertexDataFlags(const NiGeometry* geometry, bool& colours, bool& normals, bool& texture);
// The first string extra data of the object, else of its parent.
NiStringExtraData* FindStringExtraData(NiAVObject* object);
const char* GetStringExtraDataValue(NiAVObject* object);

// Extra data of game code: each adds under the name unless an entry of that name (for strings:
// a string entry) exists; floats are not set (reported).
void SetFloatExtraData(NiAVObject* object, const char* name, float value);
void AddIntegerExtraData(NiAVObject* object, const char* name, int value);
void AddBooleanExtraData(NiAVObject* object, const char* name);
void SetStringExtraData(NiAVObject* object, const char* name, const char* text);
// The first applied material whose extra-data value is the one given and whose name holds the
// key becomes active; the recursive form does so on every geometry below a node.
void ActivateMaterialByKey(NiGeometry* geometry, unsigned int extraData, const char* serachKey);
void ActivateMaterialByKeyRecursive(NiAVObject* pParent, unsigned int extraData, const char* serachKey);
// Remembers the active material once ("prevMat": the index of its slot); the restore makes it
// active again while that slot still holds a material, and answers whether there was one.
void RememberActiveMaterial(NiGeometry* geometry);
bool RestoreRememberedMaterial(NiGeometry* geometry);
// The same test as HasStringExtraDataTag.
bool HasStringExtraDataTag2(const NiAVObject* object, const char* tag);

// A multi-shader material of the name and implementation becomes the geometry's active one.
void SetMultiShaderMaterial(NiGeometry* geom, const char* name, unsigned int extraData);
// The single-shader material of the name (made when missing) becomes active; reported first, as
// game code is not meant to use it.
void ApplySingleShaderMaterial(NiGeometry* geometry, const char* mtrlName);
void ApplySingleShaderMaterialRecursive(NiAVObject* pParent, const char* mtrlName);
// For the class "NiStandardMaterial": the applied material of that name becomes active, else the
// default selection is made again when the object holds a string extra data of the given name;
// skinned geometry then drops its shader declaration. Other classes are reported.
void ApplyMaterialByExtraData(NiGeometry* pGeom, const char* extraDataName, const char* mtrlName);
void ApplyMaterialByExtraDataRecursive(NiAVObject* pParent, const char* extraDataName, const char* mtrlName);

// The default name of a family for the vertex data, as the selection builds it.
const char* ShaderFamilyName(const char* family, bool normals, bool colours, bool texture);
