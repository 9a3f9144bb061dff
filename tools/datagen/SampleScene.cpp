/*
 * Builds one scene of small test objects in memory and saves it as a single NIF file. A static
 * table pairs each object's name with a function that makes it; WriteSampleScene walks the table
 * to build and place the objects, and SampleSceneObjects walks it for the names, so both keep the
 * same order. The make functions combine shared pieces, such as a quad and a checkered base
 * texture, with the map, property or effect to be shown. Textures are computed texel by texel, so
 * no image file is read. The lights and the two-sided drawing are set on the root and reach the
 * objects through it.
 */
#include "datagen/SampleScene.h"

#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiTriStrips.h"
#include "engine/main/NiTriStripsData.h"
#include "engine/main/NiVertexColorProperty.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

namespace datagen
{
namespace
{
// Copies the list into memory from the engine's allocator, which the geometry then takes over. The
// length is not passed on, so the vertex, set and triangle counts given beside these arrays must
// be kept in step with the lists by hand.
template <class T>
T* SceneArray(std::initializer_list<T> values)
{
    T* out = static_cast<T*>(NiMemAlloc(sizeof(T) * values.size()));
    std::copy(values.begin(), values.end(), out);
    return out;
}

// Colours are written in this order in the brace lists below; only SceneTexture reorders them for
// storage.
struct SceneRgba
{
    uint8_t r, g, b, a;
};

// An 8 x 8 texture whose texel (x, y) the function gives, stored in the device's own byte order
// (blue, green, red, alpha), so that no image converter is needed to draw it.
NiSourceTexture* SceneTexture(const std::function<SceneRgba(unsigned, unsigned)>& texel)
{
    NiPixelData* pkPixels = new NiPixelData(8, 8, NiPixelFormat::BGRA32, 1);
    for (unsigned y = 0; y < 8; y++)
        for (unsigned x = 0; x < 8; x++)
        {
            // The function is called once per texel, and its result is swapped to blue, green,
            // red, alpha: {230, 60, 40, 255} is stored as 40, 60, 230, 255.
            const SceneRgba c = texel(x, y);
            const uint8_t aucBgra[4] = {c.b, c.g, c.r, c.a};
            std::memcpy(pkPixels->GetPixelAddress(x, y), aucBgra, 4);
        }
    return NiSourceTexture::Create(pkPixels);
}

// Squares of cell x cell texels, with b in the square at (0, 0). With cell 2, texel (2, 0) gives 1
// + 0, which is odd, so it takes a; texel (2, 2) gives 2 and takes b. The cell must not be zero,
// as it is a divisor.
NiSourceTexture* Checker(SceneRgba a, SceneRgba b, unsigned cell)
{
    return SceneTexture([=](unsigned x, unsigned y) { return ((x / cell + y / cell) & 1) ? a : b; });
}

NiSourceTexture* Solid(SceneRgba c)
{
    return SceneTexture([=](unsigned, unsigned) { return c; });
}

// A quad two units across facing +z, with normals, colours (when asked) and two texture sets.
NiTriShapeData* SceneQuadData(bool colors, float alpha = 1.0f)
{
    // The alpha argument lives only in the vertex colours, so it has no effect when colors is
    // false.
    NiColorA* pkColors =
        colors ? SceneArray<NiColorA>(
                     {{1, 0.2f, 0.2f, alpha}, {0.2f, 1, 0.2f, alpha}, {0.2f, 0.2f, 1, alpha}, {1, 1, 0.2f, alpha}})
               : nullptr;
    // The eight texture coordinates are two sets of four, one set after the other. The second runs
    // from 0 to 2 instead of 0 to 1, so a map that uses it repeats twice each way. In both sets v
    // grows downwards, which puts the first texel row at the top edge. Both triangles are
    // counter-clockwise seen from +z, in line with the normals.
    return new NiTriShapeData(4, SceneArray<NiPoint3>({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}}),
                              SceneArray<NiPoint3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}), pkColors,
                              SceneArray<NiPoint2>({{0, 1}, {1, 1}, {0, 0}, {1, 0}, {0, 2}, {2, 2}, {0, 0}, {2, 0}}), 2,
                              0, 2, SceneArray<unsigned short>({0, 1, 2, 2, 1, 3}));
}

// The set number picks the quad's texture coordinates: 0 for the plain ones, 1 for the doubled
// ones.
NiTexturingProperty::Map* SceneMap(NiTexture* pkTexture, unsigned uiSet = 0)
{
    return new NiTexturingProperty::Map(pkTexture, uiSet);
}

// Makes a new property on each call, so the maps one object adds to it do not show up on the
// others.
NiTexturingProperty* BaseTexturing()
{
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    pkTexturing->SetBaseMap(SceneMap(Checker({230, 60, 40, 255}, {240, 240, 240, 255}, 2)));
    return pkTexturing;
}

NiAVObject* Named(NiAVObject* pkObject, const char* pcName)
{
    pkObject->SetName(pcName);
    return pkObject;
}

NiAVObject* MakeBase()
{
    NiTriShape* pkShape = new NiTriShape(SceneQuadData(false));
    pkShape->AttachProperty(BaseTexturing());
    return pkShape;
}

// The extra map goes into the same property as the base map, because the texture stages of a shape
// are described by one texturing property.
NiAVObject* MakeWithMap(void (*add)(NiTexturingProperty*))
{
    NiTriShape* pkShape = new NiTriShape(SceneQuadData(false));
    NiTexturingProperty* pkTexturing = BaseTexturing();
    add(pkTexturing);
    pkShape->AttachProperty(pkTexturing);
    return pkShape;
}

void AddDark(NiTexturingProperty* p)
{
    p->SetDarkMap(SceneMap(SceneTexture([](unsigned x, unsigned) {
        // A grey ramp from 64 at x = 0 to 232 at x = 7, so it stays within a byte and darkens the
        // left side most.
        const uint8_t v = static_cast<uint8_t>(64 + 24 * x);
        return SceneRgba{v, v, v, 255};
    })));
}

void AddDetail(NiTexturingProperty* p)
{
    // Uses the doubled coordinate set with squares of one texel, which makes the detail pattern
    // finer than the base checker.
    p->SetDetailMap(SceneMap(Checker({200, 200, 200, 255}, {90, 90, 90, 255}, 1), 1));
}

void AddGloss(NiTexturingProperty* p)
{
    // The same value everywhere, so the map brings no pattern of its own.
    p->SetGlossMap(SceneMap(Solid({255, 255, 255, 255})));
}

void AddGlow(NiTexturingProperty* p)
{
    p->SetGlowMap(SceneMap(SceneTexture([](unsigned x, unsigned y) {
        // The middle 4 x 4 texels glow blue. The rest is black, which adds nothing to the base.
        const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
        return inside ? SceneRgba{40, 80, 255, 255} : SceneRgba{0, 0, 0, 255};
    })));
}

void AddBump(NiTexturingProperty* p)
{
    // A bump map is a type of its own, with luma values and a matrix, so SceneMap cannot make it.
    NiTexturingProperty::BumpMap* pkBump = new NiTexturingProperty::BumpMap;
    pkBump->SetTexture(SceneTexture([](unsigned x, unsigned y) {
        // Red grows with x and green with y, from 128 to 198, so the two offsets change steadily
        // across the quad.
        return SceneRgba{static_cast<uint8_t>(128 + 10 * x), static_cast<uint8_t>(128 + 10 * y), 200, 255};
    }));
    pkBump->SetLumaScale(1.0f);
    pkBump->SetLumaOffset(0.0f);
    // Half the identity: each offset acts on its own coordinate at half strength, without mixing
    // the two.
    pkBump->SetBumpMat(0.5f, 0.0f, 0.0f, 0.5f);
    p->SetBumpMap(pkBump);
}

void AddDecal(NiTexturingProperty* p)
{
    p->SetDecalMap(0, SceneMap(SceneTexture([](unsigned x, unsigned y) {
                       // Diagonal lines where x + y is a multiple of 4, such as (1, 3) and (4, 4).
                       // Elsewhere alpha is 0, so the base map shows through.
                       return (x + y) % 4 == 0 ? SceneRgba{20, 160, 20, 255} : SceneRgba{0, 0, 0, 0};
                   })));
}

// The base texture is opaque, so the transparency comes from the vertex alpha of 0.5: half the
// quad's colour is mixed with half of what is behind it. This needs the vertex colour property
// below, which makes the vertex colours count as the material's ambient and diffuse.
NiAVObject* MakeAlpha()
{
    NiTriShape* pkShape = new NiTriShape(SceneQuadData(true, 0.5f));
    pkShape->AttachProperty(BaseTexturing());
    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    pkShape->AttachProperty(pkAlpha);
    NiVertexColorProperty* pkVertexColor = new NiVertexColorProperty;
    pkVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_AMB_DIFF);
    pkVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    pkShape->AttachProperty(pkVertexColor);
    return pkShape;
}

// Every map at once with fog: on a device of few texture units it is drawn in several passes
// and closed by a fog pass.
NiAVObject* MakeMultipassFog()
{
    NiTriShape* pkShape = new NiTriShape(SceneQuadData(false));
    // Base, dark, detail, glow and decal share this one property, so the shape asks for five maps
    // at once.
    NiTexturingProperty* pkTexturing = BaseTexturing();
    AddDark(pkTexturing);
    AddDetail(pkTexturing);
    AddGlow(pkTexturing);
    AddDecal(pkTexturing);
    pkShape->AttachProperty(pkTexturing);
    // The fog belongs to this shape alone; set on the root it would reach the other objects too.
    NiFogProperty* pkFog = new NiFogProperty;
    pkFog->SetFog(true);
    pkFog->SetDepth(0.5f);
    pkFog->SetFogColor(NiColor(0.5f, 0.5f, 0.9f));
    pkShape->AttachProperty(pkFog);
    return pkShape;
}

// Has no texture, so the lighting result can be seen directly. The vertex colours stand in for the
// material's ambient and diffuse colours, which gives red, green, blue and yellow corners, while
// the black emittance still comes from the material.
NiAVObject* MakeLit()
{
    NiTriShape* pkShape = new NiTriShape(SceneQuadData(true));
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetAmbientColor(NiColor(0.3f, 0.3f, 0.3f));
    pkMaterial->SetDiffuseColor(NiColor(0.9f, 0.9f, 0.9f));
    pkMaterial->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
    pkShape->AttachProperty(pkMaterial);
    NiVertexColorProperty* pkVertexColor = new NiVertexColorProperty;
    pkVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_AMB_DIFF);
    pkVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    pkShape->AttachProperty(pkVertexColor);
    return pkShape;
}

// The strips are 0, 1, 3, 4 and 1, 2, 4, 5, sharing vertices 1 and 4 along the middle. A strip of
// four indices makes two triangles, hence the total of 4 triangles in 2 strips; the lengths must
// add up to the number of indices.
NiAVObject* MakeStrips()
{
    // Two strips over a 3 x 2 grid of vertices, the right one a darker checker.
    NiTriStripsData* pkData = new NiTriStripsData(
        6, SceneArray<NiPoint3>({{-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {0, 1, 0}, {1, 1, 0}}),
        SceneArray<NiPoint3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}), nullptr,
        SceneArray<NiPoint2>({{0, 1}, {0.5f, 1}, {1, 1}, {0, 0}, {0.5f, 0}, {1, 0}}), 1, 0, 4, 2,
        SceneArray<unsigned short>({4, 4}), SceneArray<unsigned short>({0, 1, 3, 4, 1, 2, 4, 5}));
    NiTriStrips* pkStrips = new NiTriStrips(pkData);
    pkStrips->AttachProperty(BaseTexturing());
    return pkStrips;
}

// A node holding a quad and a texture effect that reaches only it.
NiAVObject* MakeEffect(NiTextureEffect::TextureType eType, NiTextureEffect::CoordGenType eCoords)
{
    NiNode* pkNode = new NiNode;
    NiTriShape* pkShape = new NiTriShape(SceneQuadData(false));
    pkShape->AttachProperty(BaseTexturing());
    pkNode->AttachChild(pkShape);
    NiTextureEffect* pkEffect = new NiTextureEffect;
    pkEffect->SetEffectTexture(SceneTexture([](unsigned x, unsigned y) {
        const int dx = int(x) - 4, dy = int(y) - 4;
        // A spot that is 255 at (4, 4) and fades with the squared distance: (2, 4) gives 255 - 14
        // * 4 = 199. At (0, 0) the sum is 255 - 448, so the lower bound is needed before the
        // conversion to a byte.
        const uint8_t v = static_cast<uint8_t>(std::max(0, 255 - 14 * (dx * dx + dy * dy)));
        return SceneRgba{v, v, static_cast<uint8_t>(v / 2), 255};
    }));
    pkEffect->SetTextureType(eType);
    pkEffect->SetTextureCoordGen(eCoords);
    NiMatrix3 kProjection;
    kProjection.MakeIdentity();
    // Together with the translation this maps -1..1 onto 0..1: -1 becomes 0, 0 becomes 0.5 and 1
    // becomes 1, which centres the spot.
    pkEffect->SetModelProjectionMatrix(kProjection * 0.5f);
    pkEffect->SetModelProjectionTranslation(NiPoint3(0.5f, 0.5f, 0.0f));
    pkEffect->AttachAffectedNode(pkNode);
    pkNode->AttachEffect(pkEffect);
    // Being a child as well gives the effect a place in the tree, so it moves with its node.
    pkNode->AttachChild(pkEffect);
    return pkNode;
}

// A std::function holds both kinds of entry in the table, plain functions and lambdas that pass a
// map to MakeWithMap.
struct SceneObject
{
    const char* name;
    std::function<NiAVObject*()> make;
};

// The order here decides each object's place in the scene and in the list of names. A new entry
// appears in both without further changes.
const std::vector<SceneObject>& SceneObjects()
{
    static const std::vector<SceneObject> s_objects = {
        {"base", MakeBase},
        {"dark", [] { return MakeWithMap(AddDark); }},
        {"detail", [] { return MakeWithMap(AddDetail); }},
        {"gloss", [] { return MakeWithMap(AddGloss); }},
        {"glow", [] { return MakeWithMap(AddGlow); }},
        {"bump", [] { return MakeWithMap(AddBump); }},
        {"decal", [] { return MakeWithMap(AddDecal); }},
        {"environment", [] { return MakeEffect(NiTextureEffect::ENVIRONMENT_MAP, NiTextureEffect::SPHERE_MAP); }},
        {"projected_light",
         [] { return MakeEffect(NiTextureEffect::PROJECTED_LIGHT, NiTextureEffect::WORLD_PARALLEL); }},
        {"alpha", MakeAlpha},
        {"multipass_fog", MakeMultipassFog},
        {"lit", MakeLit},
        {"strips", MakeStrips},
    };
    return s_objects;
}
} // namespace

const char* SampleSceneFile()
{
    return "models/sample/scene.nif";
}

const std::vector<std::string>& SampleSceneObjects()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> s_names = [] {
        std::vector<std::string> names;
        for (const SceneObject& object : SceneObjects())
            names.push_back(object.name);
        return names;
    }();
    return s_names;
}

bool WriteSampleScene(const std::string& dataFolder)
{
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName("scene");
    // Both faces are drawn, whatever the winding.
    NiStencilProperty* pkStencil = new NiStencilProperty;
    pkStencil->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    spRoot->AttachProperty(pkStencil);
    NiAmbientLight* pkAmbient = new NiAmbientLight;
    // Each light gives one term only: this one has a black diffuse colour and the sun a black
    // ambient colour, so the two do not add to each other's part.
    pkAmbient->SetAmbientColor(NiColor(0.4f, 0.4f, 0.4f));
    pkAmbient->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    pkAmbient->SetDimmer(1.0f);
    NiDirectionalLight* pkSun = new NiDirectionalLight;
    pkSun->SetDiffuseColor(NiColor(1.0f, 0.9f, 0.8f));
    pkSun->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    pkSun->SetDimmer(1.0f);
    // The light shines along its model x axis; turned to shine down -z, onto the quads.
    NiMatrix3 kTurn;
    kTurn.MakeYRotation(-1.5707964f);
    pkSun->SetRotate(kTurn);
    // The casts give both lights one type, which the list needs. Tied to the root, they light the
    // whole scene.
    for (NiLight* pkLight : {static_cast<NiLight*>(pkAmbient), static_cast<NiLight*>(pkSun)})
    {
        pkLight->AttachAffectedNode(spRoot);
        spRoot->AttachEffect(pkLight);
        spRoot->AttachChild(pkLight);
    }
    // Laid out in rows of five, three units apart.
    unsigned int uiIndex = 0;
    for (const SceneObject& object : SceneObjects())
    {
        NiAVObject* pkObject = Named(object.make(), object.name);
        // Column is the index modulo 5, row the whole-number quotient, so the division must happen
        // before the conversion to float. Index 7 has column 2 and row 1 and lands at (0, 0);
        // index 12 lands at (0, -3). Quads two units wide leave a gap of one unit.
        pkObject->SetTranslate(3.0f * float(uiIndex % 5) - 6.0f, 3.0f - 3.0f * float(uiIndex / 5), 0.0f);
        spRoot->AttachChild(pkObject);
        uiIndex++;
    }

    const std::filesystem::path path = std::filesystem::path(dataFolder) / SampleSceneFile();
    std::error_code error;
    // The error is not looked at here; if the folder is missing, the save fails and the function
    // returns false.
    std::filesystem::create_directories(path.parent_path(), error);
    NiStream kStream;
    kStream.InsertObject(spRoot);
    return kStream.Save(path.string().c_str());
}
} // namespace datagen
