/*
 * Builds six particle effects in code as engine scene graphs and saves each as a NIF, then writes
 * the round spot texture that the point-particle effects share. A table pairs each file name with
 * the function that builds it, and listing, lookup and writing all go through that table. Each
 * builder adds its emitter and forces to a particle system first, then calls Finish for the common
 * modifiers, and last DriveEmitter, which refers to the emitter by name. The builders work at one
 * size, and SampleParticleModel wraps the result in a scaled node before it is handed out or
 * saved.
 */
#include "datagen/SampleParticles.h"

#include "datagen/SampleAnimations.h"
#include "datagen/SampleTextures.h"

#include "engine/animation/NiAnimationKey.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/particle/NiPSysAppearanceModifiers.h"
#include "engine/particle/NiPSysColliders.h"
#include "engine/particle/NiPSysEmitter.h"
#include "engine/particle/NiPSysEmitterCtlr.h"
#include "engine/particle/NiPSysFieldModifiers.h"
#include "engine/particle/NiPSysForceModifiers.h"
#include "engine/particle/NiPSysLifeCycleModifiers.h"
#include "engine/particle/NiPSysMeshEmitter.h"
#include "engine/particle/NiPSysUpdateCtlr.h"
#include "engine/particle/NiParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <utility>

namespace datagen
{
namespace
{
using Keys = NiAnimationKey;

// T is named at every call because nested braces give nothing to deduce it from, and a plain 0, 1,
// 2 would deduce int where the mesh needs unsigned short indices.
template <class T>
T* ParticleArray(std::initializer_list<T> values)
{
    // The memory comes from the engine's allocator because the arrays are handed to engine
    // geometry and skin objects. It is raw memory and no constructor runs, so T must be a plain
    // type that can simply be assigned into it.
    T* p = static_cast<T*>(NiMemAlloc(sizeof(T) * values.size()));
    size_t i = 0;
    for (const T& v : values)
        p[i++] = v;
    return p;
}

// Takes pairs of time and value, in rising time order, and joins them by straight lines. With {0,
// 120} and {0.3, 0} the value at 0.15 s is 60.
NiFloatInterpolator* FloatKeys(std::initializer_list<std::pair<float, float>> keys)
{
    // The key kind and interpolation asked for here must agree with the type of the cast and with
    // the interpolation given to ReplaceKeys, since the array itself is passed on as an untyped
    // run of keys.
    auto* pk = static_cast<Keys::KeyFloat*>(
        Keys::NewKeys(Keys::KEY_FLOAT, Keys::INTERP_LINEAR, static_cast<unsigned int>(keys.size())));
    unsigned int i = 0;
    for (const auto& k : keys)
    {
        pk[i].m_fTime = k.first;
        pk[i].m_fValue = k.second;
        i++;
    }
    NiFloatInterpolator* p = new NiFloatInterpolator;
    p->ReplaceKeys(pk, static_cast<unsigned int>(keys.size()), Keys::INTERP_LINEAR);
    return p;
}

// Takes pairs of time and flag; stepped keys hold their value until the next one. With {0, true}
// and {0.3, false} the flag is true up to 0.3 s and false from then on.
NiBoolInterpolator* BoolKeys(std::initializer_list<std::pair<float, bool>> keys)
{
    auto* pk = static_cast<Keys::KeyBool*>(
        Keys::NewKeys(Keys::KEY_BOOL, Keys::INTERP_STEP, static_cast<unsigned int>(keys.size())));
    unsigned int i = 0;
    for (const auto& k : keys)
        pk[i++] = {k.first, k.second};
    NiBoolInterpolator* p = new NiBoolInterpolator;
    p->SetKeys(pk, static_cast<unsigned int>(keys.size()), Keys::INTERP_STEP);
    return p;
}

// The two keys stand at 0 and 1 because the colour modifier reads them by the share of its life a
// particle has behind it, not by seconds. Half-way from white to (1, 0.2, 0, 0) a particle is (1,
// 0.6, 0.5, 0.5).
NiColorData* FadingColours(const NiColorA& start, const NiColorA& end)
{
    auto* pk = static_cast<Keys::KeyColor*>(Keys::NewKeys(Keys::KEY_COLOR, Keys::INTERP_LINEAR, 2));
    pk[0].m_fTime = 0.0f;
    pk[0].m_kColor = start;
    pk[1].m_fTime = 1.0f;
    pk[1].m_kColor = end;
    NiColorData* p = new NiColorData;
    p->SetKeys(pk, 2, Keys::INTERP_LINEAR);
    return p;
}

// The emitter controller of an effect: its rate and active flag, over the effect's time.
void DriveEmitter(NiParticleSystem* pkSystem, const char* pcEmitter, NiInterpolator* pkRate, NiInterpolator* pkActive,
                  float fEnd)
{
    // The controller finds its emitter by this name, so it must equal the name of an emitter
    // modifier already added to the system.
    NiPSysEmitterCtlr* pk = new NiPSysEmitterCtlr(NiFixedString(pcEmitter));
    // Interpolator 0 is the birth rate in particles per second, and 1 says whether the emitter is
    // active; swapping them would feed each the wrong kind of value.
    pk->SetInterpolator(pkRate, 0);
    pk->SetInterpolator(pkActive, 1);
    pk->SetBeginKeyTime(0.0f);
    pk->SetEndKeyTime(fEnd);
    pk->SetTarget(pkSystem);
}

// The life of every effect: ageing, moving and the bound; the update controller last.
void Finish(NiParticleSystem* pkSystem)
{
    // With false and no spawn modifier a particle that reaches the end of its life just goes, and
    // leaves no others behind.
    pkSystem->AddModifier(new NiPSysAgeDeathModifier(NiFixedString("age"), false, nullptr));
    pkSystem->AddModifier(new NiPSysPositionModifier(NiFixedString("move")));
    pkSystem->AddModifier(new NiPSysBoundUpdateModifier(NiFixedString("bound"), -1));
    (new NiPSysUpdateCtlr)->SetTarget(pkSystem);
}

// The look of point particles: each a soft round spot (the texture, white, so the particle's
// colour is the spot's), giving its colour as light of its own (unlit: the colour keys show as
// keyed), added to what lies behind by its alpha (a spark fades as its alpha falls), hidden by
// nearer geometry but hiding nothing itself.
void DressSparks(NiParticleSystem* pkSystem)
{
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    // Only the bare file name is stored. It comes from the same function that names the file
    // WriteSampleParticles puts in the textures folder, so the two stay in step.
    pkTexturing->SetBaseTexture(NiSourceTexture::Create(NiFixedString(SampleParticleTextureFile())));
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    pkSystem->AttachProperty(pkTexturing);
    NiVertexColorProperty* pkVertexColors = new NiVertexColorProperty;
    pkVertexColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkSystem->AttachProperty(pkVertexColors);
    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    // The result is background + colour x alpha. At alpha 0 a spark leaves the background as it
    // was, and because adding gives the same sum in any order, overlapping sparks need no sorting.
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
    pkSystem->AttachProperty(pkAlpha);
    NiZBufferProperty* pkDepth = new NiZBufferProperty;
    pkDepth->SetZBufferTest(true);
    pkDepth->SetZBufferWrite(false);
    pkSystem->AttachProperty(pkDepth);
}

// The spot: white, opaque at the centre and fading to nothing at the rim.
RgbaImage SparkImage()
{
    RgbaImage image;
    image.width = 32;
    image.height = 32;
    image.rgba.resize(32 * 32 * 4);
    for (unsigned int y = 0; y < 32; y++)
        for (unsigned int x = 0; x < 32; x++)
        {
            // Texel centres are mapped to -1..+1 across the image: x = 0 gives -0.96875 and x = 31
            // gives +0.96875, so the spot is symmetrical about the middle.
            const float u = (static_cast<float>(x) + 0.5f) / 16.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / 16.0f - 1.0f;
            // In the corners the distance from the centre exceeds 1; the clamp keeps the alpha
            // there at 0 instead of letting it go negative.
            const float fRim = std::clamp(1.0f - std::sqrt(u * u + v * v), 0.0f, 1.0f);
            uint8_t* pixel = &image.rgba[(y * 32 + x) * 4];
            // The colour stays white even where the alpha is 0, so that texture filtering mixes no
            // dark fringe into the rim.
            pixel[0] = pixel[1] = pixel[2] = 0xFF;
            // The factor 1.6 with the cap at 1 gives a solid core: the alpha is 255 out to a
            // distance of 0.375, then falls in a straight line, to 204 at 0.5 and 0 at 1.
            pixel[3] = static_cast<uint8_t>(std::lround(std::min(1.0f, fRim * 1.6f) * 255.0f));
        }
    return image;
}

// Returns the effect's root and sets pkEmitterObj to its child node, the place that emitters and
// forces refer to. The root holds that node, so the plain pointer is good only while the root
// lives.
NiNodePtr Root(const char* pcName, NiNode*& pkEmitterObj)
{
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName(pcName);
    pkEmitterObj = new NiNode;
    pkEmitterObj->SetName("emitter");
    spRoot->AttachChild(pkEmitterObj);
    return spRoot;
}

// Sparks of a hit: a burst from a small box, keyed rate, falling, growing and fading, white
// to red.
NiNodePtr MakeHitSparks()
{
    NiNode* pkObj = nullptr;
    NiNodePtr spRoot = Root("hit_normal", pkObj);
    // The rate falls from 120 to 0 over 0.3 s, which makes about 18 sparks, well within the room
    // for 64.
    NiParticleSystem* pk = new NiParticleSystem(new NiPSysData(64, true, false), false);
    spRoot->AttachChild(pk);
    DressSparks(pk);
    // After the radius of 0.1 come the life of 0.6 and its variation of 0.2. The effect's end time
    // depends on them: 0.3 + 0.6 + 0.2 = 1.1 s, inside the 1.2 s given to DriveEmitter. A longer
    // life needs a later end.
    pk->AddModifier(new NiPSysBoxEmitter(NiFixedString("sparks"), pkObj, 0.4f, 0.4f, 0.4f, 4.0f, 2.0f, 0.6f, 0.4f, 0.0f,
                                         3.1415927f, NiColorA(1, 1, 1, 1), 0.1f, 0.6f, 0.2f, 0.05f));
    // This changes the size: up to full in the first 0.05 s and down again in the last 0.3 s. The
    // fading of colour and alpha is separate, done by the colour modifier below.
    pk->AddModifier(new NiPSysGrowFadeModifier(NiFixedString("grow fade"), 0.05f, 0, 0.3f, 0));
    NiPSysColorModifier* pkColor = new NiPSysColorModifier;
    pkColor->SetName("colour");
    pkColor->SetColorData(FadingColours(NiColorA(1, 1, 1, 1), NiColorA(1, 0.2f, 0, 0)));
    pk->AddModifier(pkColor);
    // A planar force pulls along the given axis, here straight down, and the decay of 0 makes it
    // equally strong at any distance from the emitter node.
    pk->AddModifier(new NiPSysGravityModifier(NiFixedString("gravity"), pkObj, NiPoint3(0, 0, -1), 0, 6.0f,
                                              NiPSysGravityModifier::FORCE_PLANAR, 0, 1));
    Finish(pk);
    // The effect lives until the last spark born at 0.3 s has died (life 0.6 +- 0.2 s).
    DriveEmitter(pk, "sparks", FloatKeys({{0.0f, 120.0f}, {0.3f, 0.0f}}), BoolKeys({{0.0f, true}, {0.3f, false}}),
                 1.2f);
    return spRoot;
}

// A glow gathering round the caster: points in a sphere drawn inwards.
NiNodePtr MakeCastGlow()
{
    NiNode* pkObj = nullptr;
    NiNodePtr spRoot = Root("skill_cast", pkObj);
    // At 40 points a second, each living 0.8 s, about 32 are alive at once, so the room for 48 is
    // enough.
    NiParticleSystem* pk = new NiParticleSystem(new NiPSysData(48, true, false), false);
    spRoot->AttachChild(pk);
    DressSparks(pk);
    NiPSysSphereEmitter* pkSphere = new NiPSysSphereEmitter;
    pkSphere->SetName("glow");
    pkSphere->SetEmitterObj(pkObj);
    pkSphere->SetEmitterRadius(1.5f);
    pkSphere->SetSpeed(0.2f);
    pkSphere->SetLifeSpan(0.8f);
    pkSphere->SetInitialColor(NiColorA(0.4f, 0.6f, 1, 1));
    pkSphere->SetInitialRadius(0.15f);
    pk->AddModifier(pkSphere);
    // A spherical force pulls towards the emitter node itself, which is the centre of the sphere
    // the points are born in; the axis does not steer it.
    pk->AddModifier(new NiPSysGravityModifier(NiFixedString("pull"), pkObj, NiPoint3(0, 0, 1), 0, 1.5f,
                                              NiPSysGravityModifier::FORCE_SPHERICAL, 0, 1));
    pk->AddModifier(new NiPSysGrowFadeModifier(NiFixedString("grow fade"), 0.2f, 0, 0.4f, 0));
    Finish(pk);
    // Interpolators made from a single value have no keys: the rate stays at 40 and the emitter
    // active for the whole second.
    DriveEmitter(pk, "glow", new NiFloatInterpolator(40.0f), new NiBoolInterpolator(true), 1.0f);
    return spRoot;
}

// The looping cast: a column from a cylinder swirled by a vortex, reset at every loop.
NiNodePtr MakeCastColumn()
{
    NiNode* pkObj = nullptr;
    NiNodePtr spRoot = Root("skill_cast_loop", pkObj);
    // The last flag of the data makes room for rotations, which the spin modifier below needs; the
    // effects without spin pass false.
    NiParticleSystem* pk = new NiParticleSystem(new NiPSysData(64, true, true), false);
    spRoot->AttachChild(pk);
    DressSparks(pk);
    NiPSysCylinderEmitter* pkCylinder = new NiPSysCylinderEmitter;
    pkCylinder->SetName("column");
    pkCylinder->SetEmitterObj(pkObj);
    pkCylinder->SetEmitterRadius(0.8f);
    pkCylinder->SetEmitterHeight(0.2f);
    pkCylinder->SetSpeed(1.5f);
    pkCylinder->SetLifeSpan(1.2f);
    pkCylinder->SetInitialRadius(0.1f);
    pk->AddModifier(pkCylinder);
    NiPSysVortexFieldModifier* pkVortex = new NiPSysVortexFieldModifier;
    pkVortex->SetName("swirl");
    pkVortex->SetFieldObj(pkObj);
    pkVortex->SetMagnitude(3.0f);
    pkVortex->SetDirection(NiPoint3(0, 0, 1));
    pk->AddModifier(pkVortex);
    pk->AddModifier(
        new NiPSysRotationModifier(NiFixedString("spin"), 3.0f, 1.0f, true, 0.0f, 3.1415927f, true, NiPoint3(0, 0, 1)));
    Finish(pk);
    DriveEmitter(pk, "column", new NiFloatInterpolator(30.0f), new NiBoolInterpolator(true), 2.0f);
    // The reset runs over the same 0 to 2 s as the emitter controller, so that it falls on the
    // loop. Without it, points born late in one loop, living 1.2 s, would carry over into the
    // next.
    NiPSysResetOnLoopCtlr* pkReset = new NiPSysResetOnLoopCtlr;
    pkReset->SetBeginKeyTime(0.0f);
    pkReset->SetEndKeyTime(2.0f);
    pkReset->SetTarget(pk);
    return spRoot;
}

// A critical hit: sparks bouncing off the ground plane.
NiNodePtr MakeCriticalSparks()
{
    NiNode* pkObj = nullptr;
    NiNodePtr spRoot = Root("hit_critical", pkObj);
    NiNode* pkGround = new NiNode;
    pkGround->SetName("ground");
    spRoot->AttachChild(pkGround);
    NiParticleSystem* pk = new NiParticleSystem(new NiPSysData(64, true, false), false);
    spRoot->AttachChild(pk);
    DressSparks(pk);
    // The emitter is raised one unit while the ground node stays at the root's origin, so the
    // sparks have a height to fall from before they meet the plane.
    pkObj->SetTranslate(0, 0, 1.0f);
    pk->AddModifier(new NiPSysBoxEmitter(NiFixedString("sparks"), pkObj, 0.2f, 0.2f, 0.2f, 5.0f, 2.0f, 0.5f, 0.5f, 0.0f,
                                         3.1415927f, NiColorA(1, 0.9f, 0.3f, 1), 0.08f, 0.8f, 0.2f, 0.02f));
    pk->AddModifier(new NiPSysGravityModifier(NiFixedString("gravity"), pkObj, NiPoint3(0, 0, -1), 0, 8.0f,
                                              NiPSysGravityModifier::FORCE_PLANAR, 0, 1));
    NiPSysColliderManager* pkColliders = new NiPSysColliderManager(NiFixedString("ground"));
    // A spark keeps 0.4 of its speed in the bounce, and neither dies nor spawns others on contact.
    // The plane is 8 x 8 units about the ground node; its axes x and y give a normal of x cross y
    // = +z, facing up at the sparks.
    pkColliders->AddCollider(new NiPSysPlanarCollider(0.4f, false, false, nullptr, pkGround, 8.0f, 8.0f,
                                                      NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)));
    pk->AddModifier(pkColliders);
    Finish(pk);
    // The effect lives until the last spark born at 0.2 s has died (life 0.8 +- 0.2 s).
    DriveEmitter(pk, "sparks", FloatKeys({{0.0f, 200.0f}, {0.2f, 0.0f}}), BoolKeys({{0.0f, true}, {0.2f, false}}),
                 1.3f);
    return spRoot;
}

// Light rising from a skinned body: a strip of two bones, the particles from its triangles as
// the bones bend it.
NiNodePtr MakeHealLight()
{
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName("heal_light");
    NiNode* apkBones[2] = {new NiNode, new NiNode};
    apkBones[0]->SetName("Bip01");
    apkBones[1]->SetName("Bip01 Spine");
    spRoot->AttachChild(apkBones[0]);
    apkBones[0]->AttachChild(apkBones[1]);
    // The second bone stands at the height of the strip's upper edge, so turning it bends the
    // strip there.
    apkBones[1]->SetTranslate(0, 0, 1.0f);
    NiSkinData::BoneRecord* pkBones = new NiSkinData::BoneRecord[2];
    pkBones[0].m_usVerts = 2;
    // The lower edge, vertices 0 and 1, follows the first bone alone, and the upper edge, vertices
    // 2 and 3, the second. The weights of each vertex must add up to 1.
    pkBones[0].m_pkBoneVertData = ParticleArray<NiSkinData::VertexWeight>({{0, 1.0f}, {1, 1.0f}});
    pkBones[0].m_kBound.SetCenterAndRadius(NiPoint3(0, 0, 0), 1.0f);
    pkBones[1].m_usVerts = 2;
    pkBones[1].m_pkBoneVertData = ParticleArray<NiSkinData::VertexWeight>({{2, 1.0f}, {3, 1.0f}});
    pkBones[1].m_kBound.SetCenterAndRadius(NiPoint3(0, 0, 0), 1.0f);
    NiTransform kSkinToBone;
    // This undoes the second bone's rest position: a vertex at z = 1 becomes 0 in bone space, and
    // the bone puts it back at 1. The strip therefore keeps its modelled shape while the bones are
    // at rest. If the bone's translation changes, this must change with it.
    kSkinToBone.m_Translate = NiPoint3(0, 0, -1.0f);
    pkBones[1].m_kSkinToBone = kSkinToBone;
    NiSkinData* pkData = new NiSkinData(2, pkBones, NiTransform());
    // The bones must be in the same order as the records in pkBones, since the two arrays are
    // matched by index.
    NiAVObject** ppkBones = new NiAVObject* [2] { apkBones[0], apkBones[1] };
    // Both triangles, 0 1 2 and 1 3 2, are wound so that they face -y, in agreement with the
    // normals.
    NiTriShape* pkShape =
        new NiTriShape(4, ParticleArray<NiPoint3>({{-0.5f, 0, 0}, {0.5f, 0, 0}, {-0.5f, 0, 1}, {0.5f, 0, 1}}),
                       ParticleArray<NiPoint3>({{0, -1, 0}, {0, -1, 0}, {0, -1, 0}, {0, -1, 0}}), nullptr, nullptr, 0,
                       0, 2, ParticleArray<unsigned short>({0, 1, 2, 1, 3, 2}));
    pkShape->SetName("body");
    pkShape->SetSkinInstance(new NiSkinInstance(pkData, spRoot, ppkBones));
    spRoot->AttachChild(pkShape);

    // Here the system is in world space, unlike the other effects: light that has left the body
    // rises on its own and is not dragged along when the body moves.
    NiParticleSystem* pk = new NiParticleSystem(new NiPSysData(64, true, false), true);
    spRoot->AttachChild(pk);
    DressSparks(pk);
    NiPSysMeshEmitter* pkEmitter = new NiPSysMeshEmitter;
    pkEmitter->SetName("body light");
    // Particles start anywhere on the triangles, not just at the four vertices, and leave along
    // the emission axis, straight up, rather than along the surface normal, which points to -y.
    pkEmitter->SetEmissionType(NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE);
    pkEmitter->SetInitVelocityType(NiPSysMeshEmitter::NI_VELOCITY_USE_DIRECTION);
    pkEmitter->SetEmissionAxis(NiPoint3(0, 0, 1));
    pkEmitter->SetSpeed(1.0f);
    pkEmitter->SetLifeSpan(1.0f);
    pkEmitter->SetInitialColor(NiColorA(0.5f, 1, 0.5f, 1));
    pkEmitter->SetInitialRadius(0.1f);
    pkEmitter->AddEmitterMesh(pkShape);
    pk->AddModifier(pkEmitter);
    pk->AddModifier(new NiPSysGrowFadeModifier(NiFixedString("grow fade"), 0.1f, 0, 0.5f, 0));
    Finish(pk);
    DriveEmitter(pk, "body light", new NiFloatInterpolator(30.0f), BoolKeys({{0.0f, true}, {1.5f, false}}), 2.0f);
    return spRoot;
}

// Haste: small meshes instead of points, as the effects build their mesh systems.
NiNodePtr MakeHasteMeshes()
{
    NiNode* pkObj = nullptr;
    NiNodePtr spRoot = Root("buff_haste", pkObj);
    // At 12 wisps a second living at most 1.2 s, about 14 are alive at once, within the room for
    // 24. The particles are drawn as meshes, so the spot texture and its properties are not put on
    // this system.
    NiMeshParticleSystem* pk = new NiMeshParticleSystem(24, true, true, false);
    spRoot->AttachChild(pk);
    pk->AddModifier(new NiPSysBoxEmitter(NiFixedString("wisps"), pkObj, 1.0f, 1.0f, 0.1f, 1.0f, 0.5f, 0, 0.3f, 0,
                                         3.1415927f, NiColorA(1, 1, 0.6f, 1), 0.3f, 1.0f, 0.2f, 0.1f));
    pk->AddModifier(new NiPSysRotationModifier(NiFixedString("spin"), 2.0f, 0.5f, true, 0, 1, true, NiPoint3(0, 0, 1)));
    NiPSysMeshUpdateModifier* pkMeshes = new NiPSysMeshUpdateModifier(NiFixedString("meshes"));
    NiTriShape* pkWisp = new NiTriShape(3, ParticleArray<NiPoint3>({{-0.5f, 0, 0}, {0.5f, 0, 0}, {0, 0, 1}}), nullptr,
                                        nullptr, nullptr, 0, 0, 1, ParticleArray<unsigned short>({0, 1, 2}));
    pkWisp->SetName("wisp");
    // Slot 0 serves generation 0, the particles born from the emitter itself. Nothing here spawns
    // further generations, so one mesh is enough.
    pkMeshes->SetMeshAt(0, pkWisp);
    pk->AddModifier(pkMeshes);
    Finish(pk);
    DriveEmitter(pk, "wisps", new NiFloatInterpolator(12.0f), new NiBoolInterpolator(true), 2.0f);
    return spRoot;
}

// One row of the table: the file's path below models/eff and the function that builds the effect,
// before it is scaled to the actors.
struct SampleEffect
{
    const char* file;
    NiNodePtr (*make)();
};

// A new effect needs just a row here to be listed, found and written. The row order is the order
// of SampleParticleFiles and of writing, and file names must differ because the lookup takes the
// first match.
const SampleEffect kEffects[] = {
    {"effect/hit_normal.nif", MakeHitSparks},       {"effect/skill_cast.nif", MakeCastGlow},
    {"effect/skill_cast_loop.nif", MakeCastColumn}, {"effect/hit_critical.nif", MakeCriticalSparks},
    {"effect/heal_light.nif", MakeHealLight},       {"effect/buff_haste.nif", MakeHasteMeshes},
};
} // namespace

const char* SampleParticleTextureFile()
{
    return "spark.dds";
}

// The list is made from the table at the first call and kept until the program ends, so callers
// may hold on to the reference.
const std::vector<std::string>& SampleParticleFiles()
{
    static const std::vector<std::string> s_files = [] {
        std::vector<std::string> files;
        for (const SampleEffect& effect : kEffects)
            files.push_back(effect.file);
        return files;
    }();
    return s_files;
}

// The match is exact, in case and in slashes: "effect/hit_normal.nif" is found, but the same name
// with "models/eff/" in front is not.
bool IsSampleParticleFile(const std::string& file)
{
    const std::vector<std::string>& files = SampleParticleFiles();
    return std::find(files.begin(), files.end(), file) != files.end();
}

// Builds a fresh scene at each call, so a caller may change what it gets without touching
// another's copy. A name that is not in the table gives null.
NiNodePtr SampleParticleModel(const std::string& file)
{
    for (const SampleEffect& effect : kEffects)
    {
        if (file != effect.file)
            continue;
        // The effects are built at the size of a character two units tall; they hang below a
        // node that brings them to the size the sample actors stand at. The root keeps the
        // effect's name and takes the scale of its table row when the effect is placed.
        NiNodePtr spBuilt = effect.make();
        NiNodePtr spRoot = new NiNode;
        // The name must be copied to the new root before the built node is renamed in the next
        // step; "hit_normal" then names the root and "hit_normal at actor size" its child.
        spRoot->SetName(spBuilt->GetName());
        spBuilt->SetName(NiFixedString((std::string(spBuilt->GetName()) + " at actor size").c_str()));
        spBuilt->SetScale(SAMPLE_ACTOR_SCALE);
        spRoot->AttachChild(spBuilt);
        return spRoot;
    }
    return nullptr;
}

// Returns the effects plus the texture, 7 with the present table. The first failure ends the run
// with -1, and files written before it stay on disk.
int WriteSampleParticles(const std::string& dataFolder)
{
    int written = 0;
    for (const SampleEffect& effect : kEffects)
    {
        const std::filesystem::path path = std::filesystem::path(dataFolder) / "models" / "eff" / effect.file;
        std::error_code error;
        // The error code keeps this call from throwing. It is not looked at, because a folder that
        // could not be made shows itself when the save into it fails.
        std::filesystem::create_directories(path.parent_path(), error);
        NiStream kStream;
        kStream.InsertObject(SampleParticleModel(effect.file));
        if (!kStream.Save(path.string().c_str()))
            return -1;
        written++;
    }
    const std::filesystem::path texture = std::filesystem::path(dataFolder) / "textures" / SampleParticleTextureFile();
    std::error_code error;
    std::filesystem::create_directories(texture.parent_path(), error);
    // A stream that cannot be opened is already in a failed state and ignores the write, so the
    // one test after it covers opening as well.
    std::ofstream out(texture, std::ios::binary);
    out << EncodeDxtDds(SparkImage(), true);
    if (!out)
        return -1;
    return written + 1;
}
} // namespace datagen
