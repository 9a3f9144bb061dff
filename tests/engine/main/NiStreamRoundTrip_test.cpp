// Every streamable class of the library survives save and load: one table of
// sample objects, each saved with NiStream to memory, loaded back and
// compared with the engine's own equality test.
#include "NifTestSupport.h"

#include <set>
#include <string>

#include "engine/main/NiAdditionalGeometryData.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiAVObjectPalette.h"
#include "engine/main/NiParticles.h"
#include "engine/main/NiParticlesData.h"
#include "engine/particle/NiPSysAppearanceModifiers.h"
#include "engine/particle/NiPSysColliders.h"
#include "engine/particle/NiPSysEmitter.h"
#include "engine/particle/NiPSysEmitterCtlr.h"
#include "engine/particle/NiPSysFieldModifiers.h"
#include "engine/particle/NiPSysForceModifiers.h"
#include "engine/particle/NiPSysLifeCycleModifiers.h"
#include "engine/particle/NiPSysModifierCtlr.h"
#include "engine/particle/NiPSysMeshEmitter.h"
#include "engine/particle/NiPSysUpdateCtlr.h"
#include "engine/particle/NiParticleSystem.h"
#include "engine/portal/NiRoomGroup.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/animation/NiBSplineInterpolator.h"
#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendValueInterpolators.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiExtraDataController.h"
#include "engine/animation/NiGeomMorpherController.h"
#include "engine/animation/NiAnimationKey.h"
#include "engine/animation/NiKeyData.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPropertyControllers.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiBinaryExtraData.h"
#include "engine/main/NiBooleanExtraData.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiColorExtraData.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiDitherProperty.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiFloatExtraData.h"
#include "engine/main/NiFloatsExtraData.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiIntegersExtraData.h"
#include "engine/main/NiLines.h"
#include "engine/main/NiLinesData.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiRendererSpecificProperty.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiShadeProperty.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiPersistentSrcTextureRendererData.h"
#include "engine/main/NiScreenTexture.h"
#include "engine/main/NiSourceCubeMap.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiSpotLight.h"
#include "engine/main/NiSpecularProperty.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiSCMExtraData.h"
#include "engine/main/NiScreenElements.h"
#include "engine/main/NiScreenGeometry.h"
#include "engine/main/NiScreenPolygon.h"
#include "engine/main/NiScreenSpaceCamera.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/main/NiStringsExtraData.h"
#include "engine/main/NiSwitchStringExtraData.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeDynamicData.h"
#include "engine/main/NiTriStrips.h"
#include "engine/main/NiTriStripsData.h"
#include "engine/main/NiVectorExtraData.h"
#include "engine/main/NiVertWeightsExtraData.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiWireframeProperty.h"
#include "engine/main/NiZBufferProperty.h"

#include "engine/main/NiAlphaAccumulator.h"
#include "engine/main/NiBSPNode.h"
#include "engine/main/NiBillboardNode.h"
#include "engine/main/NiLODNode.h"
#include "engine/main/NiRangeLODData.h"
#include "engine/main/NiScreenLODData.h"
#include "engine/main/NiSortAdjustNode.h"
#include "engine/main/NiSwitchNode.h"
#include "engine/main/NiTextureEffect.h"

#include "engine/system/NiMemStream.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// One row of the sample table. GoogleTest copies rows as test parameters, so the name is copied as
// a bare pointer and must be a string literal or something that lives just as long. The factory
// must return the object that holds the rest of its graph: its local smart pointers end when it
// returns, and whatever nothing else holds goes with them.
struct Sample
{
    // The name does two more jobs. The clone tests pick their rows by this text, and the suite
    // turns it into the case name by replacing characters other than letters and digits with
    // underscores. Two names must therefore still differ after that replacement.
    const char* m_pcName;
    // Builds a new object at each call, so the round-trip test and the clone tests can use the
    // same row without seeing each other's changes. It runs inside a test body and not while the
    // table is initialised, so class registration can come first.
    std::function<NiObjectPtr()> m_kMake;
};

// Unit square in the z = 0 plane, with corners 0 to 3 running counter-clockwise seen from positive
// z. The index lists below depend on this order: triangles 0 1 2 and 0 2 3 meet along the diagonal
// from corner 0 to corner 2, while a strip has to run 0 1 3 2. Each call allocates a new array, so
// two shapes made from it start with separate vertices.
NiPoint3* Quad()
{
    return NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
}

// The smart pointer keeps the new node alive until the caller attaches it to a parent or returns
// it. A null name is accepted too; the node tree sample passes one to get a nameless node.
NiNodePtr MakeNode(const char* pcName)
{
    NiNodePtr spNode = new NiNode;
    spNode->SetName(pcName);
    return spNode;
}

// A quad skinned to one bone, which is attached to the root; the shape is not attached yet.
NiTriShapePtr SkinnedQuadUnder(NiNode* pkRoot)
{
    // The bone takes child slot 0 of the root. A caller that attaches the returned shape to an
    // otherwise empty root therefore finds the shape in slot 1, which the partition test at the
    // end relies on.
    NiNodePtr spBone = MakeNode("bone");
    pkRoot->AttachChild(spBone);
    NiSkinData::BoneRecord* pk = new NiSkinData::BoneRecord[1];
    // The vertex count must equal the length of the weight array on the next line. Here the bone
    // moves vertex 2 alone, with full weight; the other three corners of the quad have no entry.
    pk[0].m_usVerts = 1;
    pk[0].m_pkBoneVertData = NewArray<NiSkinData::VertexWeight>({{2, 1.0f}});
    NiTriShapePtr spShape =
        new NiTriShape(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 1, NewArray<unsigned short>({0, 1, 2}));
    // The bone array holds plain pointers. The local smart pointer to the bone ends with this
    // function, and the bone lives on because it was attached to the root first. The caller has to
    // keep the root for as long as the skin is in use.
    spShape->SetSkinInstance(new NiSkinInstance(
        new NiSkinData(1, pk, NiTransform()), pkRoot, new NiAVObject* [1] { spBone }));
    return spShape;
}

// Wraps a bounding volume in the smallest graph that can be saved: a named node with collision
// data on it. The volume may be null, which one of the samples uses to save collision data without
// a volume.
NiObjectPtr CollisionNode(NiBoundingVolume* pkBV)
{
    NiNodePtr spNode = MakeNode("collider");
    // The constructor ties the data to the node, so there is no separate attach call. The refusal
    // test for collision objects asserts this link: after the same construction the node's
    // GetCollisionObject returns the new data.
    NiCollisionData* pkData = new NiCollisionData(spNode);
    pkData->SetCollisionMode(NiCollisionData::USE_ABV);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    pkData->SetModelABV(pkBV);
    return NiObjectPtr(spNode);
}

// Sample for a property class whose state is set through one flags word. The word is written as a
// whole instead of through named setters, so the given bits are what must come back, and the name
// checks the part inherited from the named-object base. T needs SetFlags and SetName and a
// conversion to NiObjectPtr.
template <typename T>
NiObjectPtr FlagProperty(uint16_t usFlags)
{
    NiPointer<T> sp = new T;
    sp->SetFlags(usFlags);
    sp->SetName("prop");
    return NiObjectPtr(sp);
}

// Fills both tables of one data object: sixteen floats and sixteen compact 16-bit values whose
// signs alternate. Sixteen is just enough for the widest user here, the colour splines, which need
// 4 control points times 4 components. Full and compact interpolators can thus share one object,
// each reading its own table.
NiBSplineDataPtr SplineData()
{
    const float afPoints[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const int16_t asPoints[] = {1, -2, 3, -4, 5, -6, 7, -8, 9, -10, 11, -12, 13, -14, 15, -16};
    NiBSplineDataPtr sp = new NiBSplineData;
    sp->SetControlPoints(afPoints, 16);
    sp->SetCompactControlPoints(asPoints, 16);
    return sp;
}

// Four control points, the count by which the spline samples lay out their tables: 4 values for a
// float, 12 for a point, 16 for a colour. Raising it without lengthening the tables in SplineData
// would let the colour splines reach past the end.
NiBSplineBasisDataPtr SplineBasis()
{
    NiBSplineBasisDataPtr sp = new NiBSplineBasisData;
    sp->SetQuantity(4);
    return sp;
}

// Each row becomes one case of the round-trip suite, and the two clone tests walk the same table
// and select rows by name. A new class is covered by adding a row. Renaming a row changes its case
// name and can drop it from a clone test, which the counters at the end of those tests watch for.
const Sample g_akSamples[] = {
    {"Triangle shape",
     [] {
         NiTriShapePtr sp = new NiTriShape(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 2,
                                           NewArray<unsigned short>({0, 1, 2, 0, 2, 3}));
         sp->SetName("shape");
         sp->AttachProperty(new NiAlphaProperty);
         sp->SetDefaultMaterialNeedsUpdateFlag(false);
         return NiObjectPtr(sp);
     }},
    {"Triangle strips",
     [] {
         // One strip of four indices gives 4 - 2 = 2 triangles, so the triangle count, the strip
         // count, the length list and the index list have to agree. The order 0 1 3 2 zigzags over
         // the quad: the triangles are 0 1 3 and 1 3 2.
         return NiObjectPtr(new NiTriStrips(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 2, 1,
                                            NewArray<unsigned short>({4}), NewArray<unsigned short>({0, 1, 3, 2})));
     }},
    {"Lines", [] { return NiObjectPtr(new NiLines(4, Quad(), nullptr, nullptr, 0, 0, nullptr)); }},
    {"Node with shapes sharing data",
     [] {
         NiNodePtr spRoot = MakeNode("root");
         // Both shapes are built over the same data object, so the save reaches it by two ways.
         // That sharing survives as one object is checked by pointer in
         // SharedObjectsAndNamesAreWrittenOnce, there with extra data.
         NiTriShapeDataPtr spData = new NiTriShapeData(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 2,
                                                       NewArray<unsigned short>({0, 1, 2, 0, 2, 3}));
         spRoot->AttachChild(new NiTriShape(spData));
         spRoot->AttachChild(new NiTriShape(spData));
         return NiObjectPtr(spRoot);
     }},
    {"Camera",
     [] {
         NiCameraPtr sp = new NiCamera;
         sp->SetName("camera");
         // The sides are deliberately unequal in size: -2 against 1 and 0.5 against -0.75. A
         // symmetric frustum could hide a load that swaps two of them or loses a sign. The
         // viewport below has four different values for the same reason.
         sp->SetFrustumDirect(NiFrustum(-2, 1, 0.5f, -0.75f, 0.5f, 900, true));
         sp->SetViewport(NiRect<float>(0.25f, 0.75f, 0.9f, 0.1f));
         sp->SetLODAdjust(1.5f);
         return NiObjectPtr(sp);
     }},
    {"Skin data",
     [] {
         NiSkinData::BoneRecord* pk = new NiSkinData::BoneRecord[1];
         // Two weights on one bone: vertex 0 by a quarter and vertex 3 fully. The count must match
         // the array that follows. The bone's own transform moves by (1, 2, 3) and doubles the
         // size, while the root transform moves by (-1, 0, 0), so the two cannot be exchanged
         // unnoticed.
         pk[0].m_usVerts = 2;
         pk[0].m_pkBoneVertData = NewArray<NiSkinData::VertexWeight>({{0, 0.25f}, {3, 1.0f}});
         pk[0].m_kSkinToBone.m_Translate = NiPoint3(1, 2, 3);
         pk[0].m_kSkinToBone.m_fScale = 2.0f;
         pk[0].m_kBound.SetCenterAndRadius(NiPoint3(0, 1, 0), 4.0f);
         NiTransform kRoot;
         kRoot.m_Translate = NiPoint3(-1, 0, 0);
         return NiObjectPtr(new NiSkinData(1, pk, kRoot));
     }},
    {"Empty skin partition", [] { return NiObjectPtr(new NiSkinPartition); }},
    {"Node with a skinned shape",
     [] {
         NiNodePtr spRoot = MakeNode("root");
         NiTriShapePtr spShape = SkinnedQuadUnder(spRoot);
         NiSkinPartitionPtr spPartition = new NiSkinPartition;
         // The partitions are computed from the shape's geometry and the skin's weights, so both
         // must exist before this call. The result is a separate object and becomes part of the
         // saved graph through SetSkinPartition on the next line.
         spPartition->MakePartitions(NiDynamicCast(NiTriBasedGeomData, spShape->GetModelData()),
                                     spShape->GetSkinInstance()->GetSkinData(), 4, 4, true);
         spShape->GetSkinInstance()->SetSkinPartition(spPartition);
         spRoot->AttachChild(spShape);
         return NiObjectPtr(spRoot);
     }},
    {"Ambient light",
     [] {
         NiAmbientLightPtr sp = new NiAmbientLight;
         sp->SetDimmer(0.5f);
         sp->SetAmbientColor(NiColor(0.2f, 0.3f, 0.4f));
         sp->SetSwitch(false);
         return NiObjectPtr(sp);
     }},
    {"Directional light",
     [] {
         NiDirectionalLightPtr sp = new NiDirectionalLight;
         sp->SetDiffuseColor(NiColor(1, 0.5f, 0.25f));
         return NiObjectPtr(sp);
     }},
    {"Point light",
     [] {
         NiPointLightPtr sp = new NiPointLight;
         sp->SetConstantAttenuation(0.5f);
         sp->SetQuadraticAttenuation(0.01f);
         sp->SetSpecularColor(NiColor(0, 0, 1));
         return NiObjectPtr(sp);
     }},
    {"Spot light",
     [] {
         NiSpotLightPtr sp = new NiSpotLight;
         sp->SetSpotAngle(40.0f);
         sp->SetInnerSpotAngle(20.0f);
         sp->SetSpotExponent(2.0f);
         return NiObjectPtr(sp);
     }},
    {"Node with a light and an unaffected child",
     [] {
         NiNodePtr spRoot = MakeNode("root");
         NiNodePtr spChild = MakeNode("shadowed");
         spRoot->AttachChild(spChild);
         NiPointLightPtr spLight = new NiPointLight;
         spRoot->AttachChild(spLight);
         spRoot->AttachEffect(spLight);
         // This link runs sideways in the graph: the light names a sibling, not a child or a
         // parent. On loading it can be restored only once both objects exist, whichever of them
         // was read first.
         spLight->AttachUnaffectedNode(spChild);
         return NiObjectPtr(spRoot);
     }},
    // Sorting, group nodes with child selection and texture effects.
    {"Alpha accumulator", [] { return NiObjectPtr(new NiAlphaAccumulator); }},
    {"Sort-adjust node",
     [] {
         NiSortAdjustNodePtr sp = new NiSortAdjustNode;
         sp->SetSortingMode(NiSortAdjustNode::SORTING_OFF);
         sp->AttachChild(MakeNode("below"));
         return NiObjectPtr(sp);
     }},
    {"Billboard node",
     [] {
         NiBillboardNodePtr sp = new NiBillboardNode;
         sp->SetMode(NiBillboardNode::ALWAYS_FACE_CENTER);
         sp->AttachChild(MakeNode("card"));
         return NiObjectPtr(sp);
     }},
    {"Switch node",
     [] {
         NiSwitchNodePtr sp = new NiSwitchNode;
         sp->AttachChild(MakeNode("off"));
         sp->AttachChild(MakeNode("on"));
         // Index 1 is the second child, the node named "on". The children are attached first so
         // that the index names a filled slot.
         sp->SetIndex(1);
         sp->SetUpdateOnlyActiveChild(false);
         return NiObjectPtr(sp);
     }},
    {"LOD node with ranges",
     [] {
         NiLODNodePtr sp = new NiLODNode;
         sp->AttachChild(MakeNode("fine"));
         sp->AttachChild(MakeNode("coarse"));
         NiRangeLODDataPtr spData = new NiRangeLODData;
         spData->SetCenter(NiPoint3(1, 2, 3));
         // The count comes before the entries, since the indexes 0 and 1 used below must lie under
         // it. The two ranges meet at 25, and there is one for each of the two children.
         spData->SetNumRanges(2);
         spData->SetRange(0, 0.0f, 25.0f);
         spData->SetRange(1, 25.0f, 400.0f);
         sp->SetLODData(spData);
         return NiObjectPtr(sp);
     }},
    {"LOD node with screen sizes",
     [] {
         NiLODNodePtr sp = new NiLODNode;
         sp->AttachChild(MakeNode("fine"));
         NiScreenLODDataPtr spData = new NiScreenLODData;
         spData->SetBound(NiBound(NiPoint3(0, 1, 0), 3.0f));
         // Three proportions stand against a single child here, unlike the range sample, where
         // both counts are two. They fall from 0.5 to 0.05, each one different, so a lost or
         // reordered entry shows up in the comparison.
         spData->SetNumProportions(3);
         spData->SetProportion(0, 0.5f);
         spData->SetProportion(1, 0.2f);
         spData->SetProportion(2, 0.05f);
         sp->SetLODData(spData);
         return NiObjectPtr(sp);
     }},
    {"LOD node without data", [] { return NiObjectPtr(new NiLODNode); }},
    {"BSP node",
     [] {
         NiBSPNodePtr sp = new NiBSPNode;
         sp->SetModelPlane(NiPlane(NiPoint3(0, 0, 1), -2.5f));
         sp->AttachChild(MakeNode("above"));
         sp->AttachChild(MakeNode("below"));
         return NiObjectPtr(sp);
     }},
    {"Texture effect",
     [] {
         NiTextureEffectPtr sp = new NiTextureEffect;
         // Together with the translation on the next line this maps coordinates from -1..1 to 0..1
         // in x and y: -1 * 0.5 + 0.5 = 0 and 1 * 0.5 + 0.5 = 1. The z axis keeps a factor of 1,
         // so the matrix is neither the identity nor a uniform scale.
         sp->SetModelProjectionMatrix(NiMatrix3(0.5f, 0, 0, 0, 0.5f, 0, 0, 0, 1));
         sp->SetModelProjectionTranslation(NiPoint3(0.5f, 0.5f, 0));
         sp->SetTextureFilter(2);
         sp->SetTextureClamp(0);
         sp->SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
         sp->SetTextureCoordGen(NiTextureEffect::WORLD_PERSPECTIVE);
         sp->SetClippingPlaneEnable(true);
         sp->SetModelClippingPlane(NiPlane(NiPoint3(0, 1, 0), 4.0f));
         return NiObjectPtr(sp);
     }},
    {"Node with a texture effect",
     [] {
         NiNodePtr spRoot = MakeNode("root");
         NiTextureEffectPtr spEffect = new NiTextureEffect;
         spEffect->SetTextureType(NiTextureEffect::ENVIRONMENT_MAP);
         spEffect->SetTextureCoordGen(NiTextureEffect::SPHERE_MAP);
         spRoot->AttachChild(spEffect);
         spRoot->AttachEffect(spEffect);
         return NiObjectPtr(spRoot);
     }},
    {"Alpha property",
     [] {
         NiAlphaPropertyPtr sp = new NiAlphaProperty;
         sp->SetAlphaBlending(true);
         sp->SetTestMode(NiAlphaProperty::TEST_GREATER);
         sp->SetTestRef(128);
         return NiObjectPtr(sp);
     }},
    {"Dither property", [] { return FlagProperty<NiDitherProperty>(1); }},
    {"Shade property", [] { return FlagProperty<NiShadeProperty>(0); }},
    {"Specular property", [] { return FlagProperty<NiSpecularProperty>(1); }},
    {"Wireframe property", [] { return FlagProperty<NiWireframeProperty>(1); }},
    {"Depth property", [] { return FlagProperty<NiZBufferProperty>(0x0011); }},
    {"Vertex colour property", [] { return FlagProperty<NiVertexColorProperty>(0x0020); }},
    {"Fog property",
     [] {
         NiFogPropertyPtr sp = new NiFogProperty;
         sp->SetFog(true);
         sp->SetFogFunction(NiFogProperty::FOG_RANGE_SQ);
         sp->SetDepth(0.25f);
         sp->SetFogColor(NiColor(0.1f, 0.2f, 0.3f));
         return NiObjectPtr(sp);
     }},
    {"Stencil property",
     [] {
         NiStencilPropertyPtr sp = new NiStencilProperty;
         sp->SetFlags(0x2A5B);
         sp->SetStencilReference(9);
         sp->SetStencilMask(0x0F);
         return NiObjectPtr(sp);
     }},
    {"Material property",
     [] {
         NiMaterialPropertyPtr sp = new NiMaterialProperty;
         // The four colours differ from one another, so that a load that reads them in the wrong
         // order makes the objects unequal. With equal colours such a mistake would pass.
         sp->SetAmbientColor(NiColor(0.1f, 0.2f, 0.3f));
         sp->SetDiffuseColor(NiColor(0.4f, 0.5f, 0.6f));
         sp->SetSpecularColor(NiColor(1, 1, 1));
         sp->SetEmittance(NiColor(0.7f, 0, 0));
         sp->SetShineness(12.0f);
         sp->SetAlpha(0.75f);
         return NiObjectPtr(sp);
     }},
    {"Renderer-specific property", [] { return NiObjectPtr(new NiRendererSpecificProperty); }},
    {"Triangle shape data",
     [] {
         // The arrays have to match the counts: four normals and four colours for four vertices,
         // and eight texture coordinates because there are two sets of four. The second set is the
         // first one doubled, so mixing up the sets is noticed. The last colour is half
         // transparent, which brings the alpha channel into play.
         NiTriShapeDataPtr sp =
             new NiTriShapeData(4, Quad(), NewArray<NiPoint3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}),
                                NewArray<NiColorA>({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}}),
                                NewArray<NiPoint2>({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {2, 0}, {2, 2}, {0, 2}}), 2,
                                0, 2, NewArray<unsigned short>({0, 1, 2, 0, 2, 3}));
         sp->SetKeepFlags(0x11);
         sp->SetCompressFlags(3);
         sp->SetConsistency(NiGeometryData::STATIC);
         // One group for each of the four vertices. Groups 0 and 3 name each other, and groups 1
         // and 2 are empty, with a zero count and a null list. The outer array comes from
         // NiMemAlloc as raw memory, so each of the four entries must be assigned before it is
         // handed over; an unset one would carry a random count and pointer.
         NiTriShapeData::SharedNormalGroup* pk =
             static_cast<NiTriShapeData::SharedNormalGroup*>(NiMemAlloc(4 * sizeof(NiTriShapeData::SharedNormalGroup)));
         pk[0] = {1, NewArray<unsigned short>({3})};
         pk[1] = pk[2] = {0, nullptr};
         pk[3] = {1, NewArray<unsigned short>({0})};
         sp->SetSharedNormals(pk, 4);
         return NiObjectPtr(sp);
     }},
    {"Triangle shape data with tangents",
     [] {
         // Twelve vectors are three for each of the four vertices, passed in the argument that
         // takes just four normals in the sample above. Since x runs from 0 to 11, no two vectors
         // are equal, and a block that is dropped or shifted on loading cannot go unseen. An array
         // of four here would be read past its end.
         NiPoint3* pk = static_cast<NiPoint3*>(NiMemAlloc(12 * sizeof(NiPoint3)));
         for (int i = 0; i < 12; i++)
             pk[i] = NiPoint3(static_cast<float>(i), 0, 1);
         return NiObjectPtr(
             new NiTriShapeData(4, Quad(), pk, nullptr, nullptr, 0, 0x1000, 1, NewArray<unsigned short>({0, 1, 2})));
     }},
    {"Empty triangle shape data", [] { return NiObjectPtr(NiTriShapeData::CreateObject()); }},
    {"Dynamic triangle shape data",
     [] {
         return NiObjectPtr(new NiTriShapeDynamicData(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 2,
                                                      NewArray<unsigned short>({0, 1, 2, 0, 2, 3}), 3, 1));
     }},
    {"Triangle strips data",
     [] {
         // Two strips of different length: the first takes indices 0 1 2 and the second 0 1 2 3,
         // seven in all. Their triangles are 3 - 2 = 1 and 4 - 2 = 2, which makes the total of 3
         // given as the triangle count. Unequal lengths show whether the length list is really
         // used.
         return NiObjectPtr(new NiTriStripsData(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 3, 2,
                                                NewArray<unsigned short>({3, 4}),
                                                NewArray<unsigned short>({0, 1, 2, 0, 1, 2, 3})));
     }},
    {"Empty triangle strips data", [] { return NiObjectPtr(NiTriStripsData::CreateObject()); }},
    {"Lines data",
     [] {
         // One byte for each of the four vertices. The last one differs from the rest, so a list
         // that is cut short or filled with a single value does not compare equal.
         return NiObjectPtr(new NiLinesData(4, Quad(), nullptr, nullptr, 0, 0, NewArray<uint8_t>({1, 1, 1, 0})));
     }},
    {"Plain extra data", [] { return NiObjectPtr(new NiExtraData(NiFixedString("tag"))); }},
    {"Integer", [] { return NiObjectPtr(new NiIntegerExtraData(-123456)); }},
    {"Float", [] { return NiObjectPtr(new NiFloatExtraData(2.5f)); }},
    {"Boolean", [] { return NiObjectPtr(new NiBooleanExtraData(true)); }},
    {"Color", [] { return NiObjectPtr(new NiColorExtraData(0.1f, 0.2f, 0.3f, 0.4f)); }},
    {"Vector", [] { return NiObjectPtr(new NiVectorExtraData(1, -2, 3, -4)); }},
    {"String", [] { return NiObjectPtr(new NiStringExtraData(NiFixedString("value text"))); }},
    {"Binary", [] { return NiObjectPtr(new NiBinaryExtraData(5, "\x01\x00\xff\x10\x7f")); }},
    {"Empty binary", [] { return NiObjectPtr(new NiBinaryExtraData); }},
    {"Integers",
     [] {
         // A negative number and the largest 32-bit signed value: the sign and the full width of
         // each entry have to survive.
         const int32_t ai[] = {1, -2, 0x7fffffff};
         return NiObjectPtr(new NiIntegersExtraData(3, ai));
     }},
    {"Floats",
     [] {
         // The magnitudes reach from 1e-30 to 1e30, with a negative and a zero among them. Passing
         // the values through a fixed-point form or rounded text would flatten the small one to
         // zero.
         const float af[] = {0.5f, -1e-30f, 1e30f, 0.0f};
         return NiObjectPtr(new NiFloatsExtraData(4, af));
     }},
    {"Strings",
     [] {
         // The second string has two bytes above 127, which must pass through unchanged, without
         // any conversion of the character set. The space after them also ends the hexadecimal
         // escape; a letter from a to f or a digit in its place would be taken as part of the
         // escape.
         const char* apc[] = {"one", "\xb0\xa1 two", "three"};
         return NiObjectPtr(new NiStringsExtraData(3, apc));
     }},
    {"Switch strings",
     [] {
         const char* apc[] = {"off", "on"};
         return NiObjectPtr(new NiSwitchStringExtraData(2, apc, 1));
     }},
    {"Vertex weights", [] { return NiObjectPtr(new NiVertWeightsExtraData); }},
    {"Palette",
     [] {
         // Eight different byte values, so that a swap of colour channels or of the two entries
         // changes the palette.
         NiPalette::PaletteEntry akEntries[2] = {{1, 2, 3, 4}, {250, 251, 252, 253}};
         return NiObjectPtr(new NiPalette(true, 2, akEntries));
     }},
    {"Pixel data with mipmaps",
     [] {
         NiPixelData* pkData = new NiPixelData(8, 4, NiPixelFormat::RGBA32, 0);
         // The loop runs over the total size, so the smaller levels are filled as well as the
         // first one. The cast keeps the low eight bits, for example i = 20 gives 260 and stores
         // 4. As 13 is odd, the pattern repeats only after 256 bytes.
         for (size_t i = 0; i < pkData->GetTotalSizeInBytes(); i++)
             pkData->GetPixels()[i] = static_cast<uint8_t>(i * 13);
         return NiObjectPtr(pkData);
     }},
    {"Palettized cube map",
     [] {
         // A cube map is one pixel object with six faces: 4 x 4 pixels at one byte each make 16
         // bytes a face and 96 in all. Filling them with 0 to 95 gives each face its own content,
         // so exchanged faces are noticed. The palette is a second object, linked from this one.
         NiPixelData* pkData = new NiPixelData(4, 4, NiPixelFormat::PAL8, 1, 6);
         for (size_t i = 0; i < pkData->GetTotalSizeInBytes(); i++)
             pkData->GetPixels()[i] = static_cast<uint8_t>(i);
         NiPalette::PaletteEntry akEntries[1] = {{9, 8, 7, 255}};
         pkData->SetPalette(new NiPalette(false, 1, akEntries));
         return NiObjectPtr(pkData);
     }},
    {"Compressed pixel data", [] { return NiObjectPtr(new NiPixelData(5, 3, NiPixelFormat::DXT5, 0)); }},
    {"Node tree",
     [] {
         NiNodePtr spRoot = MakeNode("root");
         NiNodePtr spChild = MakeNode("child");
         spChild->SetTranslate(1.0f, 2.0f, 3.0f);
         spChild->SetScale(0.5f);
         spChild->SetAppCulled(true);
         NiMatrix3 kRot;
         kRot.MakeZRotation(0.25f);
         spChild->SetRotate(kRot);
         spRoot->AttachChild(spChild);
         // The child sits in slot 0 and this node in slot 3, so the array has a gap in its middle.
         // Saving just the filled slots in a row would move this node to slot 1. It is also the
         // one object of the tree without a name.
         spRoot->SetAt(3, MakeNode(nullptr)); // slots 1 and 2 stay empty
         spChild->AttachChild(MakeNode("leaf"));
         return NiObjectPtr(spRoot);
     }},
    {"Node with extra data",
     [] {
         NiNodePtr spNode = MakeNode("tagged");
         // The first entry gets its name as it is added, the other two are added without one. Both
         // ways have to yield a list that is restored with the same entries.
         spNode->AddExtraData(NiFixedString("count"), new NiIntegerExtraData(7));
         spNode->AddExtraData(new NiStringExtraData(NiFixedString("unnamed")));
         spNode->AddExtraData(new NiFloatExtraData(1.5f));
         return NiObjectPtr(spNode);
     }},
    {"Node with controllers",
     [] {
         NiNodePtr spNode = MakeNode("animated");
         TestTimeController* pkA = new TestTimeController;
         // SetTarget hangs the controller on the node's chain, and the chain then holds it. The
         // plain pointer from new is therefore enough, but a controller without this call would be
         // neither saved nor freed. The second controller joins the same chain with other
         // settings, so the link between the two is saved as well.
         pkA->SetTarget(spNode);
         pkA->SetFrequency(2.0f);
         pkA->SetCycleType(NiTimeController::LOOP);
         pkA->SetBeginKeyTime(0.0f);
         pkA->SetEndKeyTime(4.0f);
         TestTimeController* pkB = new TestTimeController;
         pkB->SetTarget(spNode);
         pkB->SetPhase(0.5f);
         pkB->SetPlayBackwards(true);
         return NiObjectPtr(spNode);
     }},
    {"Node with collision object",
     [] {
         NiNodePtr spNode = MakeNode("solid");
         // The result of new is not kept: the constructor ties the object to the node, which holds
         // it from then on.
         new TestCollisionObject(spNode);
         spNode->AttachChild(MakeNode("inner"));
         return NiObjectPtr(spNode);
     }},
    {"Node with properties",
     [] {
         NiNodePtr spNode = MakeNode("lit");
         // One property on both a parent and its child. The save meets it twice, on two levels of
         // the tree, and the other property beside it belongs to the parent alone.
         NiPropertyPtr spShared = new TestProperty(NiProperty::ZBUFFER);
         spNode->AttachProperty(new TestProperty(NiProperty::ALPHA));
         spNode->AttachProperty(spShared);
         NiNodePtr spChild = MakeNode("child");
         spChild->AttachProperty(spShared);
         spNode->AttachChild(spChild);
         return NiObjectPtr(spNode);
     }},
    {"Node with effects",
     [] {
         // Effects are held by the scene as children; nodes only point at them.
         NiNodePtr spNode = MakeNode("room");
         NiPointer<TestDynamicEffect> spLight = new TestDynamicEffect;
         spLight->SetName("light");
         spNode->AttachChild(spLight);
         spNode->AttachEffect(spLight);
         NiPointer<TestDynamicEffect> spOther = new TestDynamicEffect;
         spNode->AttachChild(spOther);
         spNode->AttachEffect(spOther);
         return NiObjectPtr(spNode);
     }},
    // Texturing: maps, shader maps and the textures they share.
    {"Texturing property",
     [] {
         NiTexturingPropertyPtr sp = new NiTexturingProperty;
         // This one texture is used by the base map, the bump map and the shader map, three links
         // from different map classes to the same object. Its pixels are in memory, so no file is
         // needed for it.
         NiSourceTexturePtr spTexture = NiSourceTexture::Create(new NiPixelData(4, 2, NiPixelFormat::RGB24));
         sp->SetBaseMap(new NiTexturingProperty::Map(
             spTexture, 1, NiTexturingProperty::CLAMP_S_WRAP_T, NiTexturingProperty::FILTER_TRILERP,
             new NiTextureTransform(NiPoint2(0.5f, 0), 0.25f, NiPoint2(2, 2), NiPoint2(0.5f, 0.5f), 1)));
         NiTexturingProperty::BumpMap* pkBump = new NiTexturingProperty::BumpMap;
         pkBump->SetLumaScale(3.0f);
         pkBump->SetBumpMat(1, 2, 3, 4);
         pkBump->SetTexture(spTexture);
         sp->SetBumpMap(pkBump);
         // This map gets an offset but no texture, so it brings a map with an empty texture link
         // into the saved property.
         NiTexturingProperty::ParallaxMap* pkParallax = new NiTexturingProperty::ParallaxMap;
         pkParallax->SetOffset(0.125f);
         sp->SetParallaxMap(pkParallax);
         // Index 1 is filled while index 0 stays unset, and the same goes for the shader map
         // below. The position of a map within its list is therefore part of what has to be
         // restored, not just the map itself.
         sp->SetDecalMap(1, new NiTexturingProperty::Map(NiSourceTexture::Create(NiFixedString("decal.tga")), 0));
         sp->SetShaderMap(1, new NiTexturingProperty::ShaderMap(spTexture, 2, NiTexturingProperty::WRAP_S_CLAMP_T,
                                                                NiTexturingProperty::FILTER_NEAREST, 17));
         sp->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
         return NiObjectPtr(sp);
     }},
    {"Default texturing property", [] { return NiObjectPtr(new NiTexturingProperty); }},
    {"Screen texture",
     [] {
         NiScreenTexturePtr sp = new NiScreenTexture(NiSourceTexture::Create(NiFixedString("overlay.tga")));
         // The first rectangle starts at a negative position, which must keep its sign, and has a
         // colour of its own. The second leaves the colour argument to its default.
         sp->AddNewScreenRect(-4, 12, 320, 240, 1, 2, NiColorA(0.5f, 1, 1, 0.25f));
         sp->AddNewScreenRect(0, 0, 16, 16, 0, 0);
         return NiObjectPtr(sp);
     }},
    {"Persistent texture data",
     [] {
         NiPersistentSrcTextureRendererDataPtr sp = new NiPersistentSrcTextureRendererData;
         // The 20 bytes are the sum of the two levels set below, at 4 bytes a pixel. Level 0 is 2
         // x 2 pixels, 16 bytes from offset 0, and level 1 is 1 x 1 pixel, 4 bytes from offset 16.
         // If a level is added or resized, the total and the later offsets must change with it.
         sp->AllocateData(2, 1, 20);
         sp->SetPixelFormat(NiPixelFormat::RGBA32);
         sp->SetPixelStride(4);
         sp->SetLevel(0, 2, 2, 0);
         sp->SetLevel(1, 1, 1, 16);
         sp->SetTargetPlatform(NiPersistentSrcTextureRendererData::NI_DX9);
         for (unsigned int i = 0; i < 20; i++)
             sp->GetPixels()[i] = static_cast<uint8_t>(i * 7);
         return NiObjectPtr(sp);
     }},
    {"Source texture with persistent data",
     [] {
         NiSourceTexturePtr sp =
             NiSourceTexture::Create(NiFixedString("baked.dds"), NiTexture::ms_kDefaultPrefs, false, true);
         NiPersistentSrcTextureRendererDataPtr spData = new NiPersistentSrcTextureRendererData;
         // The smallest block possible: one level of a single pixel, with 4 bytes from offset 0.
         // It is linked from a texture that also has a file name, so the two kinds of source are
         // saved together.
         spData->AllocateData(1, 1, 4);
         spData->SetLevel(0, 1, 1, 0);
         sp->SetPersistentRendererData(spData);
         return NiObjectPtr(sp);
     }},
    {"Source cube map",
     [] {
         NiSourceCubeMapPtr sp = NiSourceCubeMap::Create(NiFixedString("sky.dds"), nullptr);
         // Six faces of 4 x 4 pixels with one level each, as a cube map needs. The pixels are
         // handed over directly, in addition to the file name given above.
         sp->SetSourcePixelData(new NiPixelData(4, 4, NiPixelFormat::RGB24, 1, 6));
         return NiObjectPtr(sp);
     }},
    {"Shared child object",
     [] {
         // One extra data object hung on two nodes is written once.
         NiNodePtr spRoot = MakeNode("root");
         NiExtraDataPtr spShared = new NiIntegerExtraData(42);
         spRoot->AddExtraData(NiFixedString("shared"), spShared);
         NiNodePtr spChild = MakeNode("child");
         spChild->AddExtraData(spShared);
         spRoot->AttachChild(spChild);
         return NiObjectPtr(spRoot);
     }},
    // Object palettes, additional geometry data, particle data, rooms and portals.
    {"Empty object palette", [] { return NiObjectPtr(new NiDefaultAVObjectPalette); }},
    {"Additional geometry data",
     [] {
         NiAdditionalGeometryDataPtr sp = new NiAdditionalGeometryData;
         sp->SetDataStreamCount(3);
         // Streams 0 and 1 are interleaved in block 0. Each takes 12 bytes of a 24-byte step, the
         // first from offset 0 and the second from offset 12. Four vertices times 24 gives the 96
         // bytes allocated below. Stream 2 lies in block 2 and needs 4 times 4 = 16 bytes. The
         // blocks must be added in an order that gives them these indexes.
         sp->SetDataStream(0, 0, 0, NiAdditionalGeometryData::AGD_NITYPE_FLOAT3, 4, 12, 24);
         sp->SetDataStream(1, 0, 12, NiAdditionalGeometryData::AGD_NITYPE_FLOAT3, 4, 12, 24);
         sp->SetDataStream(2, 2, 0, NiAdditionalGeometryData::AGD_NITYPE_UBYTE4, 4, 4, 4);
         sp->GetDataStreamRecord(2)->m_ucFlags = 5;
         uint8_t* pucA = static_cast<uint8_t*>(NiMemAlloc(96));
         for (int i = 0; i < 96; i++)
             pucA[i] = static_cast<uint8_t>(i);
         // The bytes 200 to 215 do not occur in the first block, which holds 0 to 95, so blocks
         // exchanged on loading would be noticed.
         uint8_t* pucB = static_cast<uint8_t*>(NiMemAlloc(16));
         for (int i = 0; i < 16; i++)
             pucB[i] = static_cast<uint8_t>(200 + i);
         sp->AddDataBlock(96, pucA);
         // This block serves just to take index 1. It is removed again on the next line, so that
         // the last block lands at index 2, where stream 2 expects it. Its bytes are not filled,
         // because they are gone before the object is saved.
         sp->AddDataBlock(8, static_cast<uint8_t*>(NiMemAlloc(8)));
         sp->RemoveDataBlock(1, false); // an empty slot between two blocks
         sp->AddDataBlock(16, pucB);
         return NiObjectPtr(sp);
     }},
    {"Triangle shape data with additional data",
     [] {
         NiTriShapeDataPtr sp = new NiTriShapeData(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 2,
                                                   NewArray<unsigned short>({0, 1, 2, 0, 2, 3}));
         NiAdditionalGeometryDataPtr spExtra = new NiAdditionalGeometryData;
         spExtra->SetDataStreamCount(1);
         // Four vertices with one 4-byte float each need 16 bytes, the size of the block added
         // next. The additional data is an object of its own, reached through the geometry data
         // and saved along with it.
         spExtra->SetDataStream(0, 0, 0, NiAdditionalGeometryData::AGD_NITYPE_FLOAT1, 4, 4, 4);
         spExtra->AddDataBlock(16, NewArray<uint8_t>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
         sp->SetAdditionalGeometryData(spExtra);
         return NiObjectPtr(sp);
     }},
    {"Particle data",
     [] {
         NiParticlesDataPtr sp = new NiParticlesData(
             4, Quad(), nullptr, NewArray<NiColorA>({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}}),
             NewArray<NiQuaternion>({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.5f, 0.5f, 0.5f, 0.5f}}),
             NewArray<float>({0.5f, 1, 1.5f, 2}), NewArray<NiPoint3>({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}}));
         // One radius and one size are changed through the accessors after construction, so the
         // arrays as they now stand must be saved, not what the constructor was given. The third
         // radius, for example, goes from 1.5 to 3.
         sp->GetRadii()[2] = 3.0f;
         sp->GetSizes()[1] = 0.25f;
         // Three particles are active out of four allocated, so the active count and the array
         // length are two numbers and must come back as such.
         sp->SetActiveVertexCount(3);
         return NiObjectPtr(sp);
     }},
    {"Particle data without rotations",
     [] { return NiObjectPtr(new NiParticlesData(4, Quad(), nullptr, nullptr, nullptr, nullptr, nullptr)); }},
    {"Particles",
     [] {
         NiParticlesPtr sp =
             new NiParticles(new NiParticlesData(4, Quad(), nullptr, nullptr, nullptr, nullptr, nullptr));
         sp->SetName("sparks");
         return NiObjectPtr(sp);
     }},
    {"Room group with rooms and portals",
     [] {
         NiRoomGroupPtr spGroup = new NiRoomGroup;
         spGroup->SetName("rooms");
         // The plain pointers stay valid after the loop because each room is attached to the
         // group, which holds it. They are needed again below, where the door joins the two rooms.
         NiRoom* apkRooms[2];
         for (int i = 0; i < 2; i++)
         {
             NiRoom* pkRoom = new NiRoom;
             pkRoom->SetName(i ? "b" : "a");
             // The two walls bound a room along x, with the normals pointing inwards. Room 0 gets
             // the planes x = 0 and x = 10, room 1 gets x = 10 and x = 20, so the rooms touch at x
             // = 10. The door is placed on that plane.
             pkRoom->AddWall(NiPlane(NiPoint3(1, 0, 0), static_cast<float>(i * 10)));
             pkRoom->AddWall(NiPlane(NiPoint3(-1, 0, 0), static_cast<float>(-10 - i * 10)));
             NiNode* pkFixture = new NiNode;
             pkFixture->SetName(i ? "fixture b" : "fixture a");
             pkRoom->AttachChild(pkFixture);
             // A fixture is a child of the room and also stands in its fixture list, so the node
             // is reached twice. The null added next puts an empty entry into the list, which must
             // neither stop the save nor shift the other entries.
             pkRoom->AttachFixture(pkFixture);
             pkRoom->AttachFixture(nullptr);
             spGroup->AttachChild(pkRoom);
             spGroup->AddRoom(pkRoom);
             apkRooms[i] = pkRoom;
         }
         // A square opening in the shared plane x = 10, leading into room 1. One portal then gets
         // three links: child of room 0, outgoing portal of room 0 and incoming portal of room 1.
         // The loaded graph has to point all of them at one object.
         NiPortal* pkDoor = new NiPortal(4, NewArray<NiPoint3>({{10, -1, -1}, {10, -1, 1}, {10, 1, 1}, {10, 1, -1}}),
                                         apkRooms[1], true);
         apkRooms[0]->AttachChild(pkDoor);
         apkRooms[0]->AttachPortal(pkDoor);
         apkRooms[1]->AttachInPortal(pkDoor);
         NiNode* pkShell = new NiNode;
         pkShell->SetName("shell");
         // The shell is attached as a child before it is named as the shell, the same double link
         // that the rooms have. The child link is what surely holds it when the local pointer is
         // gone.
         spGroup->AttachChild(pkShell);
         spGroup->SetShell(pkShell);
         return NiObjectPtr(spGroup);
     }},
    // Collision data with each kind of volume (equality compares the volume kinds; the
    // collision tests compare the volumes field by field).
    {"Collision data with a sphere",
     [] {
         return CollisionNode(new NiSphereBV(2, {1, 2, 3}));
     }},
    {"Collision data with a box",
     [] {
         return CollisionNode(new NiBoxBV({1, 2, 3}, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}));
     }},
    {"Collision data with a capsule",
     [] {
         return CollisionNode(new NiCapsuleBV(0.5f, 4, {0, 0, 4}, {0, 0, 1}));
     }},
    {"Collision data with a half-space",
     [] {
         return CollisionNode(new NiHalfSpaceBV({0, 0, 0}, {0, 0, 1}));
     }},
    {"Collision data with a union",
     [] {
         // A union contains other volumes, so it is saved and loaded recursively. Its two members
         // are of different kinds, which means the kind of each member has to be stored as well.
         NiUnionBV* pkUnion = new NiUnionBV;
         pkUnion->AddBoundingVolume(new NiSphereBV(1, {0, 0, 1}));
         pkUnion->AddBoundingVolume(new NiHalfSpaceBV({0, 0, 0}, {0, 0, 1}));
         return CollisionNode(pkUnion);
     }},
    {"Collision data without a volume", [] { return CollisionNode(nullptr); }},
    // Screen-space classes.
    {"Screen elements data",
     [] {
         NiScreenElementsDataPtr sp = new NiScreenElementsData(true, true, 1, 4, 2, 4, 4, 2, 2);
         for (int i = 0; i < 2; i++)
         {
             // Insert returns the handle by which the three calls after it address the new
             // element, so they have to follow it in the same pass. The first element starts at x
             // = 0 and the second at x = 0.1.
             int iHandle = sp->Insert(4);
             sp->SetRectangle(iHandle, 0.1f * i, 0.2f, 0.25f, 0.5f);
             sp->SetColors(iHandle, NiColorA(1, 0.5f, 0.25f, 1));
             sp->SetTextures(iHandle, 0, 0, 0, 0.5f, 1);
         }
         // The bound depends on the rectangles, so it is computed after the last one has been
         // placed. A call before the loop would leave it without them.
         sp->UpdateBound();
         return NiObjectPtr(sp);
     }},
    {"Screen elements",
     [] {
         NiScreenElementsDataPtr spData = new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
         int iHandle = spData->Insert(4);
         spData->SetRectangle(iHandle, 0, 0, 1, 1);
         spData->UpdateBound();
         NiScreenElementsPtr sp = new NiScreenElements(spData);
         sp->SetName("overlay");
         return NiObjectPtr(sp);
     }},
    {"Screen geometry data", [] { return NiObjectPtr(NiScreenGeometryData::CreateObject()); }},
    {"Screen geometry",
     [] {
         NiScreenGeometryPtr sp = new NiScreenGeometry(new NiScreenGeometryData);
         sp->SetName("old overlay");
         return NiObjectPtr(sp);
     }},
    {"Screen polygon", [] { return NiObjectPtr(new NiScreenPolygon); }},
    {"Text keys",
     [] {
         NiTextKey akKeys[] = {{0.0f, "start"}, {0.4f, "sound: step"}, {1.2f, "end"}};
         NiTextKeyExtraDataPtr sp = new NiTextKeyExtraData(akKeys, 3);
         sp->SetName("keys");
         return NiObjectPtr(sp);
     }},
    {"Empty text keys", [] { return NiObjectPtr(new NiTextKeyExtraData); }},
    {"Float key data",
     [] {
         NiFloatDataPtr sp = new NiFloatData;
         // NewKeys allocates for a pair of value type and interpolation and returns a general key
         // pointer. The cast must name the struct that belongs to this very pair, here float with
         // TCB. With another struct the step from key to key would be wrong, and the cast would
         // not report it. The same rule holds for the key samples below.
         auto* pk = static_cast<NiAnimationKey::KeyFloatTCB*>(
             NiAnimationKey::NewKeys(NiAnimationKey::KEY_FLOAT, NiAnimationKey::INTERP_TCB, 3));
         // Each key starts with time and value, here (0, 0), (1, 1) and (2, 4), followed by the
         // three shape parameters. The last two numbers are derived values; they are set to zero
         // and filled in by the call after the loop.
         for (unsigned int i = 0; i < 3; i++)
             pk[i] = {{static_cast<float>(i), static_cast<float>(i * i)}, 0.5f, 0.0f, -0.25f, 0.0f, 0.0f};
         // The derived tangents of a TCB key depend on its neighbours, so they are computed after
         // all three keys have their values and before the array is handed over. Changing a key
         // afterwards would leave them out of date.
         NiAnimationKey::FillDerivedValues(NiAnimationKey::KEY_FLOAT, NiAnimationKey::INTERP_TCB, pk, 3);
         sp->SetKeys(pk, 3, NiAnimationKey::INTERP_TCB);
         return NiObjectPtr(sp);
     }},
    {"Empty float key data", [] { return NiObjectPtr(new NiFloatData); }},
    {"Float interpolator with keys",
     [] {
         auto* pk = static_cast<NiAnimationKey::KeyFloat*>(
             NiAnimationKey::NewKeys(NiAnimationKey::KEY_FLOAT, NiAnimationKey::INTERP_LINEAR, 2));
         pk[0] = {0, 1};
         pk[1] = {1, 3};
         NiFloatDataPtr spData = new NiFloatData;
         spData->SetKeys(pk, 2, NiAnimationKey::INTERP_LINEAR);
         return NiObjectPtr(new NiFloatInterpolator(spData));
     }},
    {"Bool interpolator", [] { return NiObjectPtr(new NiBoolInterpolator(true)); }},
    {"Float blend of two inputs",
     [] {
         NiBlendFloatInterpolatorPtr sp = new NiBlendFloatInterpolator(false, 0.1f, 2);
         // Two inputs of equal priority with weights 0.25 and 0.75, which blend to 4 * 0.25 + 8 *
         // 0.75 = 7.
         sp->AddInterpInfo(new NiFloatInterpolator(4.0f), 0.25f, 1, 1.0f);
         sp->AddInterpInfo(new NiFloatInterpolator(8.0f), 0.75f, 1, 1.0f);
         // The result is thrown away. The update is run for what it leaves in the interpolator, so
         // that one that has already worked is saved, not just one that was set up.
         float f = 0;
         sp->Update(0.5f, nullptr, f);
         return NiObjectPtr(sp);
     }},
    {"Manager-controlled transform blend", [] { return NiObjectPtr(new NiBlendTransformInterpolator(true, 0, 4)); }},
    {"Bool blend", [] { return NiObjectPtr(new NiBlendBoolInterpolator(false, 0, 2)); }},
    {"Point blend",
     [] {
         NiBlendPoint3InterpolatorPtr sp = new NiBlendPoint3Interpolator(false, 0, 2);
         // One of the two input slots is filled, so the blend is saved with a free slot beside a
         // used one.
         sp->AddInterpInfo(new NiPoint3Interpolator(NiPoint3(1, 2, 3)), 1.0f);
         return NiObjectPtr(sp);
     }},
    {"Colour blend", [] { return NiObjectPtr(new NiBlendColorInterpolator(true, 0, 1)); }},
    {"Rotation blend", [] { return NiObjectPtr(new NiBlendQuaternionInterpolator(true, 0, 1)); }},
    {"Accumulating transform blend",
     [] {
         NiBlendAccumTransformInterpolatorPtr sp = new NiBlendAccumTransformInterpolator(false, 0, 2);
         sp->AddInterpInfo(new NiTransformInterpolator(NiQuatTransform(NiPoint3(1, 0, 0), NiQuaternion(1, 0, 0, 0), 1)),
                           1.0f);
         // The value is not used here either; the update brings the interpolator into the state of
         // having been evaluated before it is saved.
         NiQuatTransform kValue;
         sp->Update(0.0f, nullptr, kValue);
         return NiObjectPtr(sp);
     }},
    {"B-spline transform interpolator",
     [] {
         // The table has two parts. The first 12 numbers are four positions of three values, with
         // x going 0, 1, 2, 3. The other 16 are four rotations of four values, each (1, 0, 0, 0).
         // Together that is the 28 passed to SetControlPoints.
         const float afPoints[] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
         NiBSplineDataPtr spData = new NiBSplineData;
         spData->SetControlPoints(afPoints, 28);
         NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData;
         spBasis->SetQuantity(4);
         // The numbers 0 and 12 are where the position part and the rotation part of the table
         // begin. 0xFFFF lies far outside the 28 values, so it is no position in the table: scale
         // has no control points. Its value of 1.5 is given by the pose set below.
         NiBSplineTransformInterpolatorPtr sp = new NiBSplineTransformInterpolator(spData, 0, 12, 0xFFFF, spBasis);
         sp->SetTimeRange(0, 2);
         NiQuatTransform kPose;
         kPose.SetScale(1.5f);
         sp->SetPoseValue(kPose);
         return NiObjectPtr(sp);
     }},
    {"Compact B-spline transform interpolator",
     [] {
         // Scale begins at index 2 and uses the last four values, -100, 32767, -32767 and 5. The
         // two largest magnitudes of the compact form are thus within the part in use, and the two
         // values before it check that the start index is restored.
         const int16_t asPoints[] = {0, 100, -100, 32767, -32767, 5};
         NiBSplineDataPtr spData = new NiBSplineData;
         spData->SetCompactControlPoints(asPoints, 6);
         NiBSplineBasisDataPtr spBasis = new NiBSplineBasisData;
         spBasis->SetQuantity(4);
         NiBSplineCompTransformInterpolatorPtr sp =
             new NiBSplineCompTransformInterpolator(spData, 0xFFFF, 0xFFFF, 2, spBasis);
         sp->SetTimeRange(0.5f, 1.5f);
         sp->SetCompactRange(NiBSplineTransformInterpolator::SCALE, 1, 0.25f);
         return NiObjectPtr(sp);
     }},
    {"B-spline floats, full and compact, over shared data",
     [] {
         NiBSplineDataPtr spData = SplineData();
         NiBSplineBasisDataPtr spBasis = SplineBasis();
         NiBlendFloatInterpolatorPtr sp = new NiBlendFloatInterpolator(false, 0, 2);
         // Both interpolators read the same data object but different tables. The float one starts
         // at 2 and uses the values 2 to 5 of the full table, the compact one uses 0 to 3 of the
         // 16-bit table. They share the basis object too, so the graph has two objects that are
         // each reached twice.
         NiBSplineFloatInterpolatorPtr spFloat = new NiBSplineFloatInterpolator(spData, 2, spBasis);
         spFloat->SetPoseValue(0.5f);
         spFloat->SetTimeRange(0, 1);
         sp->AddInterpInfo(spFloat, 1);
         NiBSplineCompFloatInterpolatorPtr spCompact = new NiBSplineCompFloatInterpolator(spData, 0, spBasis);
         spCompact->SetCompactRange(0, 2);
         sp->AddInterpInfo(spCompact, 1);
         return NiObjectPtr(sp);
     }},
    {"B-spline points, full and compact",
     [] {
         NiBSplineDataPtr spData = SplineData();
         NiBlendPoint3InterpolatorPtr sp = new NiBlendPoint3Interpolator(false, 0, 2);
         // Starting at 1, four points of three values use the entries 1 to 12 of the sixteen. In
         // contrast to the float sample each interpolator has a basis of its own, while the data
         // is still shared.
         sp->AddInterpInfo(new NiBSplinePoint3Interpolator(spData, 1, SplineBasis()), 1);
         NiBSplineCompPoint3InterpolatorPtr spCompact = new NiBSplineCompPoint3Interpolator(spData, 0, SplineBasis());
         spCompact->SetCompactRange(-1, 3);
         sp->AddInterpInfo(spCompact, 1);
         return NiObjectPtr(sp);
     }},
    {"B-spline colours, full and compact",
     [] {
         NiBSplineDataPtr spData = SplineData();
         NiBlendColorInterpolatorPtr sp = new NiBlendColorInterpolator(false, 0, 2);
         // Four colours of four values take up the whole table of sixteen, so both interpolators
         // have to start at 0.
         sp->AddInterpInfo(new NiBSplineColorInterpolator(spData, 0, SplineBasis()), 1);
         NiBSplineCompColorInterpolatorPtr spCompact = new NiBSplineCompColorInterpolator(spData, 0, SplineBasis());
         spCompact->SetCompactRange(0.5f, 0.5f);
         sp->AddInterpInfo(spCompact, 1);
         return NiObjectPtr(sp);
     }},
    {"Transform interpolator",
     [] {
         NiTransformDataPtr spData = new NiTransformData;
         auto* pk = static_cast<NiAnimationKey::KeyRot*>(
             NiAnimationKey::NewKeys(NiAnimationKey::KEY_ROTATION, NiAnimationKey::INTERP_LINEAR, 2));
         pk[0] = {0, NiQuaternion(1, 0, 0, 0)};
         // The rotation has unit length: 0.8 squared plus 0.6 squared is 1. Other numbers would
         // have to keep to that, since an engine may normalise a rotation and the copy would then
         // differ.
         pk[1] = {1, NiQuaternion(0.8f, 0.6f, 0, 0)};
         spData->SetRotKeys(pk, 2, NiAnimationKey::INTERP_LINEAR);
         NiTransformInterpolatorPtr sp = new NiTransformInterpolator(spData);
         // The data has rotation keys but no position keys, and the position is given by the pose
         // instead. The interpolator therefore has to save both its link to the keys and its own
         // pose.
         NiQuatTransform kPose;
         kPose.SetTranslate(NiPoint3(0, 1, 0));
         sp->SetPoseValue(kPose);
         return NiObjectPtr(sp);
     }},
    // Paths, morphing, look-at and the transform, property, light, visibility and extra-data
    // controllers.
    {"Path interpolator at constant speed",
     [] {
         auto* pkPath = static_cast<NiAnimationKey::KeyPos*>(
             NiAnimationKey::NewKeys(NiAnimationKey::KEY_POSITION, NiAnimationKey::INTERP_LINEAR, 3));
         // The two pieces of the path take the same time but differ in length: from (0, 0, 0) to
         // (3, 4, 0) is 5, and on to (3, 4, 12) is 12. Half of the time is therefore 5/17 of the
         // way, so arc lengths have an effect; on evenly spaced points they would change nothing.
         pkPath[0] = {0, NiPoint3(0, 0, 0)};
         pkPath[1] = {0.5f, NiPoint3(3, 4, 0)};
         pkPath[2] = {1, NiPoint3(3, 4, 12)};
         NiPosDataPtr spPath = new NiPosData;
         spPath->SetKeys(pkPath, 3, NiAnimationKey::INTERP_LINEAR);
         auto* pkPct = static_cast<NiAnimationKey::KeyFloat*>(
             NiAnimationKey::NewKeys(NiAnimationKey::KEY_FLOAT, NiAnimationKey::INTERP_LINEAR, 2));
         // The second curve tells how far along the path the object is: from 0 at time 0 to 1 at
         // time 2. Its times are separate from the path keys, which run from 0 to 1.
         pkPct[0] = {0, 0};
         pkPct[1] = {2, 1};
         NiFloatDataPtr spPct = new NiFloatData;
         spPct->SetKeys(pkPct, 2, NiAnimationKey::INTERP_LINEAR);
         NiPathInterpolatorPtr sp = new NiPathInterpolator(spPath, spPct);
         sp->SetFlags(0x01 | 0x02 | 0x08 | 0x10 | 0x20);
         // The lengths are measured from the path, so this call comes after the path data and the
         // flags have been set.
         sp->RefreshArcLengths();
         sp->SetBankDir(-1);
         sp->SetMaxBankAngle(0.3f);
         sp->SetSmoothing(0.1f);
         sp->SetFollowAxis(1);
         return NiObjectPtr(sp);
     }},
    {"Path interpolator without data", [] { return NiObjectPtr(new NiPathInterpolator); }},
    {"Morph data",
     [] {
         NiMorphDataPtr sp = new NiMorphData;
         // Two targets of three vertices each. The counts are set first because the names and
         // vertices below are written into the storage they define.
         sp->SetNumTargets(2, 3);
         sp->SetRelativeTargets(true);
         sp->GetTarget(0)->m_kName = "base";
         sp->GetTarget(1)->m_kName = "smile";
         // This is the last vertex of the last target, which makes it the first to be lost if a
         // loop over targets or vertices stops too early.
         sp->GetTargetVerts(1)[2] = NiPoint3(0.5f, -1, 2);
         return NiObjectPtr(sp);
     }},
    {"Shape with a geometry morpher",
     [] {
         NiTriShapePtr spShape =
             new NiTriShape(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 1, NewArray<unsigned short>({0, 1, 2}));
         NiMorphDataPtr spData = new NiMorphData;
         // Four vertices a target, the same number as in the quad that the controller is set on.
         // The vertex counts of morph data and shape have to agree.
         spData->SetNumTargets(2, 4);
         spData->GetTarget(0)->m_kName = "a";
         spData->GetTarget(1)->m_kName = "b";
         NiGeomMorpherControllerPtr sp = new NiGeomMorpherController(spData);
         sp->SetMorpherFlags(1);
         sp->SetAlwaysUpdate(true);
         // The two targets are set up in different ways: target 1 gets an interpolator and target
         // 0 a plain weight. Both kinds of entry are thus in one saved list.
         sp->SetInterpolator(new NiFloatInterpolator(0.25f), 1);
         sp->SetWeight(0, 0.5f);
         // From here the shape's chain holds the controller, and the controller holds the morph
         // data. That is why the shape is returned: it is the top of the graph.
         sp->SetTarget(spShape);
         return NiObjectPtr(spShape);
     }},
    {"Scene with a look-at transform controller",
     [] {
         NiNodePtr spRoot = MakeNode("root");
         NiNodePtr spEye = MakeNode("eye");
         NiNodePtr spBall = MakeNode("ball");
         spBall->SetTranslate(0.0f, 10.0f, 0.0f);
         spRoot->AttachChild(spEye);
         spRoot->AttachChild(spBall);
         // The look-at names the ball, a sibling of the node it turns, so the link crosses the
         // tree. The root is returned because it holds both nodes; the eye alone would not keep
         // the ball alive once the local pointers are gone.
         NiLookAtInterpolatorPtr spLookAt = new NiLookAtInterpolator(spBall, NiLookAtInterpolator::Z, true);
         spLookAt->SetTranslateInterpolator(new NiPoint3Interpolator(NiPoint3(1, 0, 0)));
         spLookAt->SetRollInterpolator(new NiFloatInterpolator(0.5f));
         spLookAt->SetScaleInterpolator(new NiFloatInterpolator(2.0f));
         NiTransformControllerPtr spController = new NiTransformController;
         spController->SetInterpolator(spLookAt);
         spController->SetTarget(spEye);
         return NiObjectPtr(spRoot);
     }},
    {"Node with the old path, look-at and roll controllers",
     [] {
         NiNodePtr spRoot = MakeNode("root");
         NiNodePtr spMover = MakeNode("mover");
         spRoot->AttachChild(spMover);
         auto* pkPath = static_cast<NiAnimationKey::KeyPos*>(
             NiAnimationKey::NewKeys(NiAnimationKey::KEY_POSITION, NiAnimationKey::INTERP_LINEAR, 2));
         pkPath[0] = {0, NiPoint3(0, 0, 0)};
         pkPath[1] = {1, NiPoint3(0, 5, 0)};
         NiPosDataPtr spPath = new NiPosData;
         spPath->SetKeys(pkPath, 2, NiAnimationKey::INTERP_LINEAR);
         auto* pkPct = static_cast<NiAnimationKey::KeyFloat*>(
             NiAnimationKey::NewKeys(NiAnimationKey::KEY_FLOAT, NiAnimationKey::INTERP_LINEAR, 2));
         pkPct[0] = {0, 0};
         pkPct[1] = {1, 1};
         NiFloatDataPtr spPct = new NiFloatData;
         spPct->SetKeys(pkPct, 2, NiAnimationKey::INTERP_LINEAR);
         NiPathControllerPtr spPathCtlr = new NiPathController;
         // The arc lengths come from this path, so it has to be in place before RefreshArcLengths
         // is called below. The constant-speed flag is set before that call as well.
         spPathCtlr->SetPathData(spPath);
         spPathCtlr->SetPctData(spPct);
         spPathCtlr->GetCurve().SetFlag(NiPathCurve::CONSTANT_SPEED, true);
         spPathCtlr->GetCurve().m_iBankDir = -1;
         spPathCtlr->RefreshArcLengths();
         spPathCtlr->SetTarget(spMover);
         NiLookAtControllerPtr spLookAt = new NiLookAtController;
         // The look-at target is the root, an ancestor of the node the controller sits on. The
         // link leads back up to an object whose children are still being read when the file is
         // loaded.
         spLookAt->SetLookAt(spRoot);
         spLookAt->SetLookAtFlags(0x5);
         spLookAt->SetTarget(spMover);
         NiRollControllerPtr spRoll = new NiRollController;
         // The same float data already drives the path controller. Two controllers of different
         // classes on one chain thus lead to a single data object.
         spRoll->SetFloatData(spPct);
         spRoll->SetTarget(spMover);
         return NiObjectPtr(spRoot);
     }},
    {"Node with property, light and visibility controllers",
     [] {
         NiNodePtr spRoot = MakeNode("lit");
         NiMaterialPropertyPtr spMaterial = new NiMaterialProperty;
         spRoot->AttachProperty(spMaterial);
         NiMaterialColorControllerPtr spColor = new NiMaterialColorController;
         spColor->SetField(NiMaterialColorController::SELF_ILLUM);
         spColor->SetInterpolator(new NiPoint3Interpolator(NiPoint3(0.5f, 0.25f, 1)));
         // The controllers in this sample sit on objects of different kinds: on the material, on
         // the texturing property, on the light and on the root node. Each kind has a chain of its
         // own, and the targets must be attached to the tree to be part of the file.
         spColor->SetTarget(spMaterial);
         NiAlphaControllerPtr spAlpha = new NiAlphaController;
         spAlpha->SetInterpolator(new NiFloatInterpolator(0.5f));
         spAlpha->SetTarget(spMaterial);
         NiTexturingPropertyPtr spTexturing = new NiTexturingProperty;
         spTexturing->SetBaseMap(new NiTexturingProperty::Map(NiSourceTexture::Create(NiFixedString("a.tga")), 0));
         spRoot->AttachProperty(spTexturing);
         // The constructor takes the target property and the map, so there is no SetTarget call
         // for this controller. The base map has to be set before, because GetBaseMap is evaluated
         // here.
         NiTextureTransformControllerPtr spTransform = new NiTextureTransformController(
             spTexturing, spTexturing->GetBaseMap(), NiTextureTransformController::TT_SCALE_V);
         spTransform->SetInterpolator(new NiFloatInterpolator(2.0f));
         NiFlipControllerPtr spFlip = new NiFlipController;
         spFlip->SetAffectedMap(0);
         // The two textures are found by the save only through this controller; the property's own
         // base map uses a third one. Their order in the list matters as well, since it is the
         // order of flipping.
         spFlip->AddTexture(NiSourceTexture::Create(NiFixedString("b.tga")));
         spFlip->AddTexture(NiSourceTexture::Create(NiFixedString("c.tga")));
         spFlip->SetTarget(spTexturing);
         NiPointLightPtr spLight = new NiPointLight;
         spRoot->AttachChild(spLight);
         NiLightColorControllerPtr spLightColor = new NiLightColorController;
         spLightColor->SetAmbient(true);
         spLightColor->SetTarget(spLight);
         NiLightDimmerControllerPtr spDimmer = new NiLightDimmerController;
         spDimmer->SetInterpolator(new NiFloatInterpolator(0.75f));
         spDimmer->SetTarget(spLight);
         auto* pkBool = static_cast<NiAnimationKey::KeyBool*>(
             NiAnimationKey::NewKeys(NiAnimationKey::KEY_BOOL, NiAnimationKey::INTERP_STEP, 2));
         pkBool[0] = {0, true};
         pkBool[1] = {1, false};
         NiBoolDataPtr spBool = new NiBoolData;
         spBool->SetKeys(pkBool, 2, NiAnimationKey::INTERP_STEP);
         NiVisControllerPtr spVis = new NiVisController;
         spVis->SetInterpolator(new NiBoolTimelineInterpolator(spBool));
         spVis->SetTarget(spRoot);
         return NiObjectPtr(spRoot);
     }},
    {"Node with extra-data controllers",
     [] {
         NiNodePtr spNode = MakeNode("glowing");
         const float af[4] = {1, 2, 3, 4};
         // The controllers below find their extra data by name, so the names given here and there
         // must be equal. The extra data is added before any controller is given the node as its
         // target.
         spNode->AddExtraData(NiFixedString("Glow"), new NiFloatsExtraData(4, af));
         spNode->AddExtraData(NiFixedString("Fade"), new NiFloatExtraData(0.5f));
         spNode->AddExtraData(NiFixedString("Tint"), new NiColorExtraData(0.1f, 0.2f, 0.3f, 0.4f));
         NiFloatExtraDataControllerPtr spFade = new NiFloatExtraDataController(NiFixedString("Fade"));
         spFade->SetInterpolator(new NiFloatInterpolator(0.25f));
         spFade->SetTarget(spNode);
         // Index 1 picks the second of the four floats. No interpolator is set, here and on the
         // tint controller below, so controllers with an empty interpolator link are part of the
         // sample.
         NiFloatsExtraDataControllerPtr spOne = new NiFloatsExtraDataController(NiFixedString("Glow"), 1);
         spOne->SetTarget(spNode);
         // A point has three values, so from index 1 it covers the floats 1, 2 and 3, the last of
         // the four. A start index of 2 would reach past the end of the array.
         NiFloatsExtraDataPoint3ControllerPtr spThree = new NiFloatsExtraDataPoint3Controller(NiFixedString("Glow"), 1);
         spThree->SetInterpolator(new NiPoint3Interpolator(NiPoint3(1, 1, 1)));
         spThree->SetTarget(spNode);
         NiColorExtraDataControllerPtr spTint = new NiColorExtraDataController(NiFixedString("Tint"));
         spTint->SetTarget(spNode);
         return NiObjectPtr(spNode);
     }},
    {"Point interpolator", [] { return NiObjectPtr(new NiPoint3Interpolator(NiPoint3(1, 2, 3))); }},
    {"Colour interpolator", [] { return NiObjectPtr(new NiColorInterpolator(NiColorA(0.1f, 0.2f, 0.3f, 1))); }},
    {"Rotation interpolator", [] { return NiObjectPtr(new NiQuaternionInterpolator(NiQuaternion(0.8f, 0, 0.6f, 0))); }},
    {"Position key data",
     [] {
         NiPosDataPtr sp = new NiPosData;
         auto* pk = static_cast<NiAnimationKey::KeyPosBezier*>(
             NiAnimationKey::NewKeys(NiAnimationKey::KEY_POSITION, NiAnimationKey::INTERP_BEZIER, 2));
         // After time and position come the two tangents of the key. The empty braces are derived
         // values, which FillDerivedValues works out once both keys are complete.
         pk[0] = {{0, NiPoint3(0, 0, 0)}, NiPoint3(1, 0, 0), NiPoint3(1, 1, 0), {}, {}};
         pk[1] = {{1, NiPoint3(2, 1, 0)}, NiPoint3(0, 1, 0), NiPoint3(0, 0, 1), {}, {}};
         NiAnimationKey::FillDerivedValues(NiAnimationKey::KEY_POSITION, NiAnimationKey::INTERP_BEZIER, pk, 2);
         sp->SetKeys(pk, 2, NiAnimationKey::INTERP_BEZIER);
         return NiObjectPtr(sp);
     }},
    {"Rotation key data",
     [] {
         NiRotDataPtr sp = new NiRotData;
         auto* pk = static_cast<NiAnimationKey::KeyRotTCB*>(
             NiAnimationKey::NewKeys(NiAnimationKey::KEY_ROTATION, NiAnimationKey::INTERP_TCB, 2));
         // The three zeros are the shape parameters and the empty braces are derived rotations,
         // left to the call below. That call needs both keys, since a rotation key is shaped by
         // its neighbour.
         pk[0] = {{0, NiQuaternion(1, 0, 0, 0)}, 0, 0, 0, {}, {}};
         pk[1] = {{1, NiQuaternion(0.8f, 0, 0.6f, 0)}, 0, 0, 0, {}, {}};
         NiAnimationKey::FillDerivedValues(NiAnimationKey::KEY_ROTATION, NiAnimationKey::INTERP_TCB, pk, 2);
         sp->SetKeys(pk, 2, NiAnimationKey::INTERP_TCB);
         return NiObjectPtr(sp);
     }},
    {"Colour key data",
     [] {
         NiColorDataPtr sp = new NiColorData;
         auto* pk = static_cast<NiAnimationKey::KeyColor*>(
             NiAnimationKey::NewKeys(NiAnimationKey::KEY_COLOR, NiAnimationKey::INTERP_LINEAR, 2));
         pk[0] = {0, NiColorA(1, 0, 0, 1)};
         pk[1] = {2, NiColorA(0, 0, 1, 0.5f)};
         sp->SetKeys(pk, 2, NiAnimationKey::INTERP_LINEAR);
         return NiObjectPtr(sp);
     }},
    {"Bool key data",
     [] {
         NiBoolDataPtr sp = new NiBoolData;
         auto* pk = static_cast<NiAnimationKey::KeyBool*>(
             NiAnimationKey::NewKeys(NiAnimationKey::KEY_BOOL, NiAnimationKey::INTERP_STEP, 2));
         pk[0] = {0, true};
         pk[1] = {0.5f, false};
         sp->SetKeys(pk, 2, NiAnimationKey::INTERP_STEP);
         return NiObjectPtr(sp);
     }},
    {"Transform key data",
     [] {
         NiTransformDataPtr sp = new NiTransformData;
         // Position and scale have keys and rotation has none, so an empty channel lies among
         // filled ones. The scale channel has a single key and another interpolation than the
         // positions, which means count and interpolation are stored for each channel separately.
         auto* pkPos = static_cast<NiAnimationKey::KeyPos*>(
             NiAnimationKey::NewKeys(NiAnimationKey::KEY_POSITION, NiAnimationKey::INTERP_LINEAR, 2));
         pkPos[0] = {0, NiPoint3(0, 0, 0)};
         pkPos[1] = {1, NiPoint3(0, 3, 0)};
         sp->SetPosKeys(pkPos, 2, NiAnimationKey::INTERP_LINEAR);
         auto* pkScale = static_cast<NiAnimationKey::KeyFloat*>(
             NiAnimationKey::NewKeys(NiAnimationKey::KEY_FLOAT, NiAnimationKey::INTERP_STEP, 1));
         pkScale[0] = {0, 2};
         sp->SetScaleKeys(pkScale, 1, NiAnimationKey::INTERP_STEP);
         return NiObjectPtr(sp);
     }},
    {"String palette",
     [] {
         NiStringPalettePtr sp = new NiStringPalette;
         sp->AddString("Bip01");
         // The second string begins with the whole of the first. A palette that looked for a
         // string as a mere part of its buffer would confuse the two.
         sp->AddString("Bip01 Spine");
         return NiObjectPtr(sp);
     }},
    {"Node with a bone level-of-detail controller",
     [] {
         NiNodePtr spRoot = MakeNode("root");
         NiNodePtr spBone = MakeNode("bone");
         spRoot->AttachChild(spBone);
         // The same skin as in SkinnedQuadUnder, built by hand here because the skin instance
         // itself is needed below, along with the shape, to register the skin with the controller.
         NiSkinData::BoneRecord* pk = new NiSkinData::BoneRecord[1];
         pk[0].m_usVerts = 1;
         pk[0].m_pkBoneVertData = NewArray<NiSkinData::VertexWeight>({{2, 1.0f}});
         NiTriShapePtr spShape =
             new NiTriShape(4, Quad(), nullptr, nullptr, nullptr, 0, 0, 1, NewArray<unsigned short>({0, 1, 2}));
         spShape->SetName("skin");
         NiSkinInstancePtr spSkin = new NiSkinInstance(
             new NiSkinData(1, pk, NiTransform()), spRoot, new NiAVObject* [1] { spBone });
         spShape->SetSkinInstance(spSkin);
         spRoot->AttachChild(spShape);
         NiBoneLODControllerPtr spLOD = new NiBoneLODController;
         // The number of levels is set before anything is assigned to one, since AddBone and
         // AddSkin address a level by index. The bone and the skin both go to level 0, which
         // leaves level 1 empty.
         spLOD->SetNumberOfBoneLODs(2);
         spLOD->AddBone(0, spBone);
         spLOD->AddSkin(0, spShape, spSkin);
         spLOD->AddShape(spShape);
         spLOD->SetTarget(spRoot);
         spLOD->SetBoneLOD(0);
         return NiObjectPtr(spRoot);
     }},
    {"Skeleton with a multi-target transform controller",
     [] {
         NiNodePtr spRoot = MakeNode("root");
         NiNodePtr spHip = MakeNode("hip");
         spRoot->AttachChild(spHip);
         spRoot->AttachChild(MakeNode("knee"));
         // Room for three targets, of which two are filled. The last stays empty, so the capacity
         // has to be restored apart from the targets in use.
         NiMultiTargetTransformControllerPtr sp = new NiMultiTargetTransformController(3);
         sp->AddInterpolatorTarget(spHip);
         // The knee was attached without a local pointer, so it is fetched from slot 1, behind the
         // hip in slot 0. The cast is needed because GetAt returns a more general pointer than
         // this call takes.
         sp->AddInterpolatorTarget(static_cast<NiAVObject*>(spRoot->GetAt(1)));
         sp->SetTarget(spRoot);
         return NiObjectPtr(spRoot);
     }},
    {"Controller sequence of a KF file",
     [] {
         // This sequence has no manager and no scene. It knows the objects it is meant for by the
         // names in its tags, so what has to survive is text and not links to nodes.
         NiControllerSequencePtr sp = new NiControllerSequence(NiFixedString("walk"), 2, 4);
         NiTextKey akKeys[] = {{0.0f, "start"}, {0.5f, "morph:l"}, {1.0f, "end"}};
         sp->SetTextKeys(new NiTextKeyExtraData(akKeys, 3));
         sp->SetCycleType(NiTimeController::CLAMP);
         sp->SetFrequency(1.5f);
         sp->SetBeginKeyTime(0.0f);
         sp->SetEndKeyTime(1.0f);
         sp->SetAccumRootName(NiFixedString("Bip01"));
         sp->SetExtraValue(7);
         sp->AddInterpolator(
             new NiTransformInterpolator(NiQuatTransform(NiPoint3(1, 0, 0), NiQuaternion(1, 0, 0, 0), 1)),
             NiControllerSequence::IDTag(NiFixedString("Bip01"), NiFixedString(),
                                         NiFixedString("NiTransformController"), NiFixedString(), NiFixedString()));
         // The second tag also names a property class, because an alpha controller sits on a
         // material and not on the node. The first tag leaves that field empty, so both forms of a
         // tag are saved.
         sp->AddInterpolator(new NiFloatInterpolator(0.5f),
                             NiControllerSequence::IDTag(NiFixedString("face"), NiFixedString("NiMaterialProperty"),
                                                         NiFixedString("NiAlphaController"), NiFixedString(),
                                                         NiFixedString()));
         return NiObjectPtr(sp);
     }},
    {"Model with a controller manager and a bound sequence",
     [] {
         NiNodePtr spRoot = MakeNode("root");
         spRoot->AttachChild(MakeNode("hip"));
         // The manager is built directly on the root, which already has the hip node below it. The
         // tag of the sequence names "hip", and the node must be in the tree when that name is
         // looked up.
         NiControllerManagerPtr spManager = new NiControllerManager(spRoot, true);
         NiControllerSequencePtr sp = new NiControllerSequence(NiFixedString("idle"), 1, 1);
         sp->SetBeginKeyTime(0.0f);
         sp->SetEndKeyTime(2.0f);
         sp->AddInterpolator(
             new NiTransformInterpolator(NiQuatTransform(NiPoint3(0, 1, 0), NiQuaternion(1, 0, 0, 0), 1)),
             NiControllerSequence::IDTag(NiFixedString("hip"), NiFixedString(), NiFixedString("NiTransformController"),
                                         NiFixedString(), NiFixedString()));
         // The sequence is complete, with its time range and its interpolator, before the manager
         // takes it over. From then on the root holds the manager and the manager the sequence, so
         // returning the root is enough.
         spManager->AddSequence(sp);
         return NiObjectPtr(spRoot);
     }},
    {"Particle data with colours and rotations",
     [] {
         NiPSysDataPtr sp = new NiPSysData(4, true, true);
         sp->AddParticle();
         // The first particle is added and resolved, so it is one of the active ones and its
         // velocity, life span, tag and rotation speed can be set. The second is added at the end
         // and not resolved, so the data is saved with an addition still pending.
         sp->ResolveAddedParticles();
         sp->GetParticleInfo()[0].m_kVelocity = NiPoint3(1, 2, 3);
         sp->GetParticleInfo()[0].m_fLifeSpan = 2.5f;
         sp->GetParticleInfo()[0].m_usTag = 9;
         sp->GetRotationSpeeds()[0] = 0.5f;
         sp->AddParticle();
         return NiObjectPtr(sp);
     }},
    {"Mesh particle data with pools",
     [] {
         NiMeshPSysDataPtr sp = new NiMeshPSysData(3, false, true, 2, 2, true);
         // The node that collects the meshes belongs to the data object. Naming it gives it
         // content that the comparison can tell from a newly made node.
         sp->GetParticleMeshes()->SetName("meshes");
         return NiObjectPtr(sp);
     }},
    {"Particle system with life-cycle modifiers and its controllers",
     [] {
         NiParticleSystemPtr sp = new NiParticleSystem(new NiPSysData(6, true, false), false);
         sp->SetName("sparks");
         NiPSysSpawnModifier* pkSpawn = new NiPSysSpawnModifier("spawn", 2, 0.5f, 1, 3, 0.25f, 0.5f, 1.5f, 0.1f);
         // The age modifier points to the spawn modifier, which is added after it. The link thus
         // leads to an object further down the same list. The two controllers set up at the end
         // are not kept in variables, since SetTarget puts them on the system's chain.
         sp->AddModifier(new NiPSysAgeDeathModifier("age", true, pkSpawn));
         sp->AddModifier(pkSpawn);
         sp->AddModifier(new NiPSysPositionModifier("move"));
         sp->AddModifier(new NiPSysBoundUpdateModifier("bound", 2));
         (new NiPSysResetOnLoopCtlr)->SetTarget(sp);
         (new NiPSysUpdateCtlr)->SetTarget(sp);
         return NiObjectPtr(sp);
     }},
    {"Particle system with box, sphere and cylinder emitters",
     [] {
         NiNodePtr spRoot = MakeNode("effect");
         NiNodePtr spEmitterObj = MakeNode("emitter object");
         NiParticleSystemPtr sp = new NiParticleSystem(new NiPSysData(8, true, false), true);
         spRoot->AttachChild(spEmitterObj);
         spRoot->AttachChild(sp);
         // The emitters follow the separate emitter node, a sibling of the particle system. For
         // that reason the common root is returned: the system alone would not keep that node
         // alive. The cylinder emitter below names no object, so an empty link is saved too.
         sp->AddModifier(new NiPSysBoxEmitter("box", spEmitterObj, 1, 2, 3, 5, 1, 0.5f, 0.1f, 1, 0.2f,
                                              NiColorA(1, 0.5f, 0.25f, 0.75f), 2, 3, 0.5f, 0.25f));
         NiPSysSphereEmitter* pkSphere = new NiPSysSphereEmitter;
         pkSphere->SetName("sphere");
         pkSphere->SetEmitterRadius(4);
         pkSphere->SetEmitterObj(spEmitterObj);
         sp->AddModifier(pkSphere);
         NiPSysCylinderEmitter* pkCylinder = new NiPSysCylinderEmitter;
         pkCylinder->SetName("cylinder");
         pkCylinder->SetEmitterRadius(1.5f);
         pkCylinder->SetEmitterHeight(6);
         sp->AddModifier(pkCylinder);
         return NiObjectPtr(spRoot);
     }},
    {"Particle system with a mesh emitter on two meshes",
     [] {
         NiNodePtr spRoot = MakeNode("effect");
         NiTriShapePtr spMesh = new NiTriShape(3, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr,
                                               nullptr, nullptr, 0, 0, 1, NewArray<unsigned short>({0, 1, 2}));
         spMesh->SetName("body");
         spRoot->AttachChild(spMesh);
         NiParticleSystemPtr sp = new NiParticleSystem(new NiPSysData(8, false, false), true);
         spRoot->AttachChild(sp);
         NiPSysMeshEmitter* pkEmitter = new NiPSysMeshEmitter;
         pkEmitter->SetName("mesh emitter");
         pkEmitter->SetEmissionType(NiPSysMeshEmitter::NI_EMIT_FROM_FACE_SURFACE);
         pkEmitter->SetInitVelocityType(NiPSysMeshEmitter::NI_VELOCITY_USE_DIRECTION);
         pkEmitter->SetEmissionAxis(NiPoint3(0, 1, 0));
         pkEmitter->AddEmitterMesh(spMesh);
         // The same mesh is added a second time on purpose. The list of emitter meshes must come
         // back with two entries that lead to one object, so neither the save nor the load may
         // drop repeated entries.
         pkEmitter->AddEmitterMesh(spMesh);
         sp->AddModifier(pkEmitter);
         return NiObjectPtr(spRoot);
     }},
    {"Particle system with grow/fade, colour and rotation modifiers",
     [] {
         // Both flags are on, as in the sample of particle data with colours and rotations,
         // because this system has a modifier for the colours and one for the rotations.
         NiParticleSystemPtr sp = new NiParticleSystem(new NiPSysData(4, true, true), false);
         sp->AddModifier(new NiPSysGrowFadeModifier("grow fade", 0.5f, 0, 1.0f, 1));
         NiPSysColorModifier* pkColor = new NiPSysColorModifier;
         pkColor->SetName("colour");
         // The colour keys are an object of their own that is reached only through the modifier, a
         // link that starts two steps below the particle system.
         NiColorDataPtr spKeys = new NiColorData;
         auto* pkKeys = static_cast<NiAnimationKey::KeyColor*>(
             NiAnimationKey::NewKeys(NiAnimationKey::KEY_COLOR, NiAnimationKey::INTERP_LINEAR, 2));
         pkKeys[0].m_fTime = 0.0f;
         pkKeys[0].m_kColor = NiColorA(1, 1, 0, 1);
         pkKeys[1].m_fTime = 1.0f;
         pkKeys[1].m_kColor = NiColorA(1, 0, 0, 0);
         spKeys->SetKeys(pkKeys, 2, NiAnimationKey::INTERP_LINEAR);
         pkColor->SetColorData(spKeys);
         sp->AddModifier(pkColor);
         sp->AddModifier(new NiPSysRotationModifier("spin", 2, 0.5f, true, 0.25f, 0.1f, false, NiPoint3(0, 0, 1)));
         return NiObjectPtr(sp);
     }},
    {"Particle system with gravity, drag and bomb forces on scene objects",
     [] {
         NiNodePtr spRoot = MakeNode("effect");
         NiNodePtr spObject = MakeNode("force object");
         spRoot->AttachChild(spObject);
         NiParticleSystemPtr sp = new NiParticleSystem(new NiPSysData(4, false, false), false);
         spRoot->AttachChild(sp);
         sp->AddModifier(new NiPSysGravityModifier("gravity", spObject, NiPoint3(0, 0, -1), 0.5f, 2.0f,
                                                   NiPSysGravityModifier::FORCE_SPHERICAL, 0.25f, 1.5f));
         NiPSysDragModifier* pkDrag = new NiPSysDragModifier;
         pkDrag->SetName("drag");
         pkDrag->SetForceObject(spObject);
         pkDrag->SetRange(1, 3);
         sp->AddModifier(pkDrag);
         // Gravity and drag above are tied to the force object, while the bomb names none. Set and
         // empty object links therefore stand side by side in one modifier list.
         NiPSysBombModifier* pkBomb = new NiPSysBombModifier;
         pkBomb->SetName("bomb");
         pkBomb->SetDeltaV(4);
         pkBomb->SetDecayType(NiPSysBombModifier::LINEAR);
         pkBomb->SetSymmType(NiPSysBombModifier::CYLINDRICAL);
         sp->AddModifier(pkBomb);
         return NiObjectPtr(spRoot);
     }},
    {"Particle system with the six fields on one field object",
     [] {
         NiNodePtr spRoot = MakeNode("effect");
         NiNodePtr spObject = MakeNode("field object");
         spRoot->AttachChild(spObject);
         NiParticleSystemPtr sp = new NiParticleSystem(new NiPSysData(4, false, false), false);
         spRoot->AttachChild(sp);
         // The order of this array matters twice: the names below are matched to it by index, and
         // the casts after the loop rely on vortex at 1, turbulence at 2 and air at 5. These casts
         // are not checked at run time, so moving an entry without changing them would write into
         // an object of the wrong class.
         NiPSysFieldModifier* apk[] = {new NiPSysGravityFieldModifier,    new NiPSysVortexFieldModifier,
                                       new NiPSysTurbulenceFieldModifier, new NiPSysRadialFieldModifier,
                                       new NiPSysDragFieldModifier,       new NiPSysAirFieldModifier};
         const char* apcNames[] = {"gravity", "vortex", "turbulence", "radial", "drag", "air"};
         for (int i = 0; i < 6; i++)
         {
             apk[i]->SetName(apcNames[i]);
             apk[i]->SetFieldObj(spObject);
             // The magnitudes run from 1 to 6, and the distance limit is on for the fields 0, 2
             // and 4 and off for the others. Fields that share the same base members can thus
             // still be told apart when they are compared.
             apk[i]->SetMagnitude(static_cast<float>(i + 1));
             apk[i]->SetAttenuation(0.5f);
             apk[i]->SetUseMaxDistance(i % 2 == 0);
             apk[i]->SetMaxDistance(10.0f);
             sp->AddModifier(apk[i]);
         }
         static_cast<NiPSysVortexFieldModifier*>(apk[1])->SetDirection(NiPoint3(0, 0, 1));
         static_cast<NiPSysTurbulenceFieldModifier*>(apk[2])->SetFrequency(4);
         static_cast<NiPSysAirFieldModifier*>(apk[5])->SetDirection(NiPoint3(0, 2, 0));
         static_cast<NiPSysAirFieldModifier*>(apk[5])->SetSpread(0.5f);
         return NiObjectPtr(spRoot);
     }},
    {"Particle system with a planar and a spherical collider spawning on collision",
     [] {
         NiNodePtr spRoot = MakeNode("effect");
         NiNodePtr spObject = MakeNode("collider object");
         spRoot->AttachChild(spObject);
         NiParticleSystemPtr sp = new NiParticleSystem(new NiPSysData(4, false, false), false);
         spRoot->AttachChild(sp);
         NiPSysSpawnModifier* pkSpawn = new NiPSysSpawnModifier("spawn", 1, 1.0f, 1, 2, 0, 0, 1, 0);
         sp->AddModifier(pkSpawn);
         NiPSysColliderManager* pkManager = new NiPSysColliderManager("colliders");
         // The first collider spawns through the modifier added above and the second has none, so
         // a set and an empty link are covered. The spawn modifier is in the system's own list,
         // and the collider merely points to it. Both colliders name the same scene object.
         pkManager->AddCollider(new NiPSysPlanarCollider(0.5f, true, false, pkSpawn, spObject, 4, 2, NiPoint3(1, 0, 0),
                                                         NiPoint3(0, 0, 1)));
         pkManager->AddCollider(new NiPSysSphericalCollider(0.25f, false, true, nullptr, spObject, 3));
         sp->AddModifier(pkManager);
         return NiObjectPtr(spRoot);
     }},
    {"Particle system with modifier controllers",
     [] {
         NiParticleSystemPtr sp = new NiParticleSystem(new NiPSysData(4, false, false), false);
         sp->AddModifier(
             new NiPSysBoxEmitter("box", nullptr, 1, 1, 1, 2, 0, 0, 0, 0, 0, NiColorA(1, 1, 1, 1), 1, 1, 0, 0));
         sp->AddModifier(new NiPSysPositionModifier("move"));
         // The controller names its modifier by text, not by pointer. The modifiers "box" and
         // "move" are therefore added before the controllers are given the system as target, and
         // the names must match to the letter.
         NiPSysEmitterLifeSpanCtlr* pkLife = new NiPSysEmitterLifeSpanCtlr("box");
         pkLife->SetInterpolator(new NiFloatInterpolator(2.5f));
         pkLife->SetTarget(sp);
         NiPSysModifierActiveCtlr* pkActive = new NiPSysModifierActiveCtlr("move");
         pkActive->SetInterpolator(new NiBoolInterpolator(true));
         pkActive->SetTarget(sp);
         (new NiPSysUpdateCtlr)->SetTarget(sp);
         return NiObjectPtr(sp);
     }},
    {"Particle system with an emitter controller over keys",
     [] {
         NiParticleSystemPtr sp = new NiParticleSystem(new NiPSysData(8, false, false), false);
         sp->AddModifier(
             new NiPSysBoxEmitter("box", nullptr, 1, 1, 1, 2, 0, 0, 0, 0, 0, NiColorA(1, 1, 1, 1), 1, 1, 0, 0));
         NiPSysEmitterCtlr* pkCtlr = new NiPSysEmitterCtlr("box");
         // The emitter controller has two interpolators, told apart by the index: slot 0 takes a
         // float, the rate of emission, and slot 1 takes a bool that turns it on and off. Here the
         // bool goes from true to false at time 1.
         pkCtlr->SetInterpolator(new NiFloatInterpolator(12.0f), 0);
         auto* pkKeys = static_cast<NiAnimationKey::KeyBool*>(
             NiAnimationKey::NewKeys(NiAnimationKey::KEY_BOOL, NiAnimationKey::INTERP_STEP, 2));
         pkKeys[0] = {0.0f, true};
         pkKeys[1] = {1.0f, false};
         NiBoolInterpolator* pkActive = new NiBoolInterpolator;
         pkActive->SetKeys(pkKeys, 2, NiAnimationKey::INTERP_STEP);
         pkCtlr->SetInterpolator(pkActive, 1);
         pkCtlr->SetTarget(sp);
         (new NiPSysUpdateCtlr)->SetTarget(sp);
         return NiObjectPtr(sp);
     }},
    {"Emitter controller data of old files",
     [] {
         NiPSysEmitterCtlrDataPtr sp = new NiPSysEmitterCtlrData;
         auto* pkRate = static_cast<NiAnimationKey::KeyFloat*>(
             NiAnimationKey::NewKeys(NiAnimationKey::KEY_FLOAT, NiAnimationKey::INTERP_LINEAR, 2));
         pkRate[0].m_fTime = 0.0f;
         pkRate[0].m_fValue = 5.0f;
         pkRate[1].m_fTime = 1.0f;
         pkRate[1].m_fValue = 0.0f;
         // The keys are stored inside this object and not in a separate key data object, so it
         // saves them itself. The array is filled before it is handed over.
         sp->GetBirthRateKeys().Set(NiAnimationKey::KEY_FLOAT, pkRate, 2, NiAnimationKey::INTERP_LINEAR, true);
         return NiObjectPtr(sp);
     }},
    {"Mesh particle system with template meshes",
     [] {
         NiMeshParticleSystemPtr sp = new NiMeshParticleSystem(4, true, true, true, 4, 2, false);
         NiPSysMeshUpdateModifier* pkMesh = new NiPSysMeshUpdateModifier("meshes");
         // Two different nodes in two slots, so that the order of the template meshes is part of
         // the comparison.
         pkMesh->SetMeshAt(0, MakeNode("first"));
         pkMesh->SetMeshAt(1, MakeNode("second"));
         sp->AddModifier(pkMesh);
         (new NiPSysUpdateCtlr)->SetTarget(sp);
         return NiObjectPtr(sp);
     }},
    {"Screen-space camera",
     [] {
         NiScreenSpaceCameraPtr sp = new NiScreenSpaceCamera;
         sp->SetName("screen");
         return NiObjectPtr(sp);
     }},
};

// Takes its parameter by value from the table. GoogleTest builds a new fixture for each row, and
// no state passes from one case to the next apart from the registered classes.
class StreamRoundTrip : public testing::TestWithParam<Sample>
{
protected:
    // Runs once, before the first case. Some rows contain classes that exist for the tests only,
    // such as the test controller and the test property. The loader can create an object only if
    // its class is known, so without this call loading those rows would fail.
    static void SetUpTestSuite() { RegisterTestStreamables(); }
};

// The source is written to a memory buffer by one stream and read back by another, so nothing can
// be carried over inside a stream object. After that a deep copy is compared with the same source.
TEST_P(StreamRoundTrip, SaveLoadIsEqual)
{
    NiObjectPtr spSource = GetParam().m_kMake();
    ASSERT_TRUE(spSource);
    // An object that is not even equal to itself would make the later comparisons worthless, so
    // this is checked before any saving.
    ASSERT_TRUE(spSource->IsEqual(spSource));

    NiStream kSave;
    kSave.InsertObject(spSource);
    char* pcBuffer = nullptr;
    int iSize = 0;
    // Save allocates the buffer and returns it through the first argument together with its size.
    // The test owns it and frees it with NiMemFree.
    ASSERT_TRUE(kSave.Save(pcBuffer, iSize));
    ASSERT_GT(iSize, 0);

    NiStream kLoad;
    // The result is kept in a variable so that the buffer can be freed before the assertion, which
    // leaves the function when it fails. It also means that the loaded objects are compared after
    // the buffer is gone, so they cannot depend on its bytes.
    bool bLoaded = kLoad.Load(pcBuffer, iSize);
    NiMemFree(pcBuffer);
    ASSERT_TRUE(bLoaded) << kLoad.GetLastErrorMessage();
    EXPECT_EQ(kLoad.GetLastError(), 0u);
    // One object was inserted, so one must come back, however many objects hang below it. The
    // count is that of the inserted objects, not of everything in the file.
    ASSERT_EQ(kLoad.GetObjectCount(), 1u);
    NiObject* pkLoaded = kLoad.GetObjectAt(0);
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_NE(pkLoaded, static_cast<NiObject*>(spSource));
    // Compared by class name first, because a load that returns a base class could still agree in
    // the fields that both classes have.
    EXPECT_STREQ(pkLoaded->GetRTTI()->GetName(), spSource->GetRTTI()->GetName());
    EXPECT_TRUE(spSource->IsEqual(pkLoaded));
    // Checked in both directions because IsEqual is called on the object to the left, and each
    // side decides what it compares.
    EXPECT_TRUE(pkLoaded->IsEqual(spSource));

    // The deep copy goes through the same path.
    NiObjectPtr spCopy = spSource->CreateDeepCopy();
    ASSERT_TRUE(spCopy);
    EXPECT_TRUE(spSource->IsEqual(spCopy));
}

// The sequences, their manager and the skeleton's transform controller are cloned with
// their models (one actor manager per character): an exact clone equals its source.
TEST(StreamRoundTripClone, AnimationModelsCloneEqual)
{
    // These texts must match the names in the table exactly. A row that is renamed there is no
    // longer found here, which the count at the end turns into a failure.
    const std::set<std::string> kNames = {"Skeleton with a multi-target transform controller",
                                          "Controller sequence of a KF file",
                                          "Model with a controller manager and a bound sequence"};
    unsigned int uiChecked = 0;
    for (const Sample& k : g_akSamples)
    {
        if (!kNames.count(k.m_pcName))
            continue;
        SCOPED_TRACE(k.m_pcName);
        // A new source for each row, separate from the one the round-trip case builds. No
        // registration is needed, since cloning does not go through a stream.
        NiObjectPtr spSource = k.m_kMake();
        ASSERT_TRUE(spSource);
        // An exact copy keeps the names, which the equality test compares.
        NiCloningProcess kCloning;
        kCloning.m_eCopyType = NiCloningProcess::COPY_EXACT;
        NiObjectPtr spClone = spSource->Clone(kCloning);
        ASSERT_TRUE(spClone);
        EXPECT_NE(static_cast<NiObject*>(spClone), static_cast<NiObject*>(spSource));
        EXPECT_TRUE(spSource->IsEqual(spClone));
        uiChecked++;
    }
    // Without this check a name missing from the table would simply be skipped, and the test would
    // pass with less work done.
    EXPECT_EQ(uiChecked, kNames.size());
}

// Particle systems are cloned by the effects (one per shown effect): an exact clone of every
// particle sample equals its source.
TEST(StreamRoundTripClone, ParticleSamplesCloneEqual)
{
    unsigned int uiChecked = 0;
    for (const Sample& k : g_akSamples)
    {
        const std::string kName = k.m_pcName;
        // A search backwards from position 0 can match at the start only, so this is a test for a
        // prefix. "Particle system" finds nine rows and "Mesh particle" two; the two full names
        // make it thirteen. "Particle data without rotations" and "Particles" are not chosen.
        if (kName.rfind("Particle system", 0) != 0 && kName.rfind("Mesh particle", 0) != 0 &&
            kName != "Particle data with colours and rotations" && kName != "Emitter controller data of old files")
            continue;
        SCOPED_TRACE(k.m_pcName);
        NiObjectPtr spSource = k.m_kMake();
        ASSERT_TRUE(spSource);
        NiCloningProcess kCloning;
        kCloning.m_eCopyType = NiCloningProcess::COPY_EXACT;
        NiObjectPtr spClone = spSource->Clone(kCloning);
        ASSERT_TRUE(spClone);
        EXPECT_NE(static_cast<NiObject*>(spClone), static_cast<NiObject*>(spSource));
        EXPECT_TRUE(spSource->IsEqual(spClone));
        uiChecked++;
    }
    // A lower limit, so new particle rows can be added without touching this test. If a change of
    // names made the prefixes miss, the count would fall below ten and the test would fail instead
    // of passing unnoticed.
    EXPECT_GE(uiChecked, 10u) << "the particle samples of the table";
}

// CTest and the failure reports name a case by its name, not by its bytes.
void PrintTo(const Sample& k, std::ostream* pkOs)
{
    *pkOs << k.m_pcName;
}

// The table has to be complete above this line, since its rows are copied from here into the
// suite. The factories are copied too, but not yet called.
INSTANTIATE_TEST_SUITE_P(AllClasses, StreamRoundTrip, testing::ValuesIn(g_akSamples),
                         [](const testing::TestParamInfo<Sample>& kInfo) {
                             // GoogleTest allows letters, digits and underscores in a case name
                             // and needs each name to be unique. "B-spline points, full and
                             // compact" becomes "B_spline_points__full_and_compact". Two rows
                             // whose names differ in punctuation alone would end up with the same
                             // name.
                             std::string k = kInfo.param.m_pcName;
                             // The cast to unsigned char matters for characters above 127: where
                             // char is signed they are negative, and isalnum is not defined for
                             // negative values other than EOF.
                             for (char& c : k)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return k;
                         });

// The counterpart to the round-trip suite: its result means something only if IsEqual can also say
// no. The test changes one field deep in a copy, and then compares different values, different
// classes and null.
TEST(StreamSave, EqualityNoticesChangedFields)
{
    NiNodePtr spA = MakeNode("a");
    spA->AttachChild(MakeNode("b"));
    // The deep copy comes back as a general smart pointer, which is first turned into a plain
    // pointer and then into a node pointer. The temporary lives until the end of the statement, so
    // the new smart pointer has taken its reference before the temporary gives up its own.
    NiNodePtr spB = static_cast<NiNode*>(static_cast<NiObject*>(spA->CreateDeepCopy()));
    ASSERT_TRUE(spA->IsEqual(spB));
    // The change is made in the child and not in the node being compared, so the comparison has to
    // descend into the children to notice it.
    static_cast<NiNode*>(spB->GetAt(0))->SetTranslate(0.0f, 0.0f, 1.0f);
    EXPECT_FALSE(spA->IsEqual(spB));

    // These objects live on the stack and are passed by address for comparison only. They must not
    // be given to a smart pointer, which would delete them when its count reaches zero.
    NiIntegerExtraData kOne(1);
    NiIntegerExtraData kTwo(2);
    NiFloatExtraData kFloat(1.0f);
    EXPECT_FALSE(kOne.IsEqual(&kTwo));
    EXPECT_FALSE(kOne.IsEqual(&kFloat));
    EXPECT_FALSE(kOne.IsEqual(nullptr));
}

// The round-trip suite compares values, which two equal copies would satisfy as well. Here the
// pointers in the loaded graph are compared, so an object that was written twice is found out.
TEST(StreamSave, SharedObjectsAndNamesAreWrittenOnce)
{
    NiNodePtr spRoot = MakeNode("same");
    NiNodePtr spChild = MakeNode("same");
    spRoot->AttachChild(spChild);
    NiExtraDataPtr spShared = new NiIntegerExtraData(3);
    spRoot->AddExtraData(NiFixedString("x"), spShared);
    // Added without giving a name again. The object got the name "x" when it was added to the
    // root, and it is by that name that the test looks for it on both nodes below.
    spChild->AddExtraData(spShared);

    NiStream kSave;
    kSave.InsertObject(spRoot);
    kSave.InsertObject(spChild); // also reachable from the first root
    char* pcBuffer = nullptr;
    int iSize = 0;
    ASSERT_TRUE(kSave.Save(pcBuffer, iSize));

    NiStream kLoad;
    ASSERT_TRUE(kLoad.Load(pcBuffer, iSize)) << kLoad.GetLastErrorMessage();
    NiMemFree(pcBuffer);
    // Both inserted objects count, although the second is also a child of the first. They come
    // back in the order in which they were inserted, so index 0 is the root and index 1 the child.
    ASSERT_EQ(kLoad.GetObjectCount(), 2u);
    NiNode* pkRoot = NiDynamicCast(NiNode, kLoad.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    // The child found through its parent and the second inserted object must be one and the same.
    // The cast two lines below relies on that object being a node, as it was when saved.
    EXPECT_EQ(pkRoot->GetAt(0), kLoad.GetObjectAt(1));
    NiNode* pkChild = static_cast<NiNode*>(kLoad.GetObjectAt(1));
    EXPECT_EQ(pkRoot->GetExtraData(NiFixedString("x")), pkChild->GetExtraData(NiFixedString("x")));
    EXPECT_EQ(pkRoot->GetName(), pkChild->GetName());
}

// A collision object's back pointer to its object holds no reference: a file whose collision
// object names another object than the one holding it (here one no parent holds, freed with the
// stream) is refused; the sound one loads.
TEST(StreamSave, ACollisionObjectNamingAnotherObjectAsItsOwnIsRefused)
{
    // The sound file goes first and must load. It shows that the refusal in the second pass comes
    // from the one link that was changed and not from the rest of the scene.
    for (const bool bDamaged : {false, true})
    {
        NiNodePtr spRoot = MakeNode("root");
        NiNodePtr spHolder = MakeNode("holder");
        NiNodePtr spOther = MakeNode("other");
        spRoot->AttachChild(spHolder);
        NiCollisionData* pkData = new NiCollisionData(spHolder);
        // The qualified name calls the base class version directly, even if a derived class
        // overrides it. It changes the back pointer alone: the assertion that follows checks that
        // the holder still has this collision object.
        if (bDamaged)
            pkData->NiCollisionObject::SetSceneGraphObject(spOther);
        ASSERT_EQ(spHolder->GetCollisionObject(), pkData);
        NiStream kSave;
        kSave.InsertObject(spRoot);
        char* pcBuffer = nullptr;
        int iSize = 0;
        ASSERT_TRUE(kSave.Save(pcBuffer, iSize));
        NiStream kLoad;
        const bool bLoaded = kLoad.Load(pcBuffer, iSize);
        NiMemFree(pcBuffer);
        EXPECT_EQ(bLoaded, !bDamaged) << kLoad.GetLastErrorMessage();
        if (bDamaged)
        {
            // The wording is checked so that a load that fails for some other reason does not
            // count as the expected refusal. Whoever changes the message in the loader has to
            // change it here too.
            EXPECT_NE(std::string(kLoad.GetLastErrorMessage()).find("names another object as its own"),
                      std::string::npos)
                << kLoad.GetLastErrorMessage();
        }
    }
}

// A controller's target is a plain pointer to the object whose chain holds it: a file whose
// controller names another object (here one outside the scene, which dies with the stream) is
// refused; the sound file loads with the controller on its holder.
TEST(StreamSave, AControllerNamingAnotherObjectAsItsTargetIsRefused)
{
    // Gives the test access to the target pointer, which a derived class can write directly.
    // SetTarget would not do, because it also deals with the chain of the object, while the test
    // needs a controller that stays on one chain and names another object. The struct declares no
    // class information of its own, so it is saved as the class it derives from.
    struct TargetNamer : NiTransformController
    {
        void NameTarget(NiObjectNET* pkTarget) { m_pkTarget = pkTarget; }
    };
    for (const bool bDamaged : {false, true})
    {
        SCOPED_TRACE(bDamaged ? "damaged" : "sound");
        NiNodePtr spRoot = MakeNode("root");
        NiNodePtr spHolder = MakeNode("holder");
        NiNodePtr spOther = MakeNode("other");
        spRoot->AttachChild(spHolder);
        NiPointer<TargetNamer> spController = new TargetNamer;
        // Puts the controller on the holder's chain in the normal way. From here on the chain and
        // the target agree, and in the damaged pass only the pointer is changed afterwards.
        spController->SetTarget(spHolder);
        if (bDamaged)
        {
            // The other object is saved (an extra object of the file) but stands in no scene.
            spController->NameTarget(spOther);
        }
        NiStream kSave;
        kSave.InsertObject(spRoot);
        if (bDamaged)
            kSave.InsertObject(spOther);
        char* pcBuffer = nullptr;
        int iSize = 0;
        ASSERT_TRUE(kSave.Save(pcBuffer, iSize));
        // The bytes are written, so the pointer is set back and the live scene is consistent again
        // before it is taken apart at the end of the pass. In the sound pass this changes nothing.
        spController->NameTarget(spHolder);
        NiStream kLoad;
        const bool bLoaded = kLoad.Load(pcBuffer, iSize);
        NiMemFree(pcBuffer);
        EXPECT_EQ(bLoaded, !bDamaged) << kLoad.GetLastErrorMessage();
        if (bDamaged)
        {
            EXPECT_NE(std::string(kLoad.GetLastErrorMessage()).find("names another object than its holder"),
                      std::string::npos)
                << kLoad.GetLastErrorMessage();
        }
        else
        {
            // For the sound file it is not enough that it loads: the controller has to sit on the
            // loaded holder and name that same object, not one from the scene it was saved from.
            NiNode* pkRoot = NiDynamicCast(NiNode, kLoad.GetObjectAt(0));
            ASSERT_NE(pkRoot, nullptr);
            NiAVObject* pkHolder = pkRoot->GetObjectByName("holder");
            ASSERT_NE(pkHolder, nullptr);
            ASSERT_NE(pkHolder->GetControllers(), nullptr);
            EXPECT_EQ(pkHolder->GetControllers()->GetTarget(), pkHolder);
        }
    }
}

// A geometry data's additional data and a skin instance's partition are counted references to
// objects of one class: a file naming another object there (here the root of its own scene, a
// loop of references that nothing would free) is refused; the sound file loads with its link.
TEST(StreamSave, AdditionalDataOrAPartitionOfAnotherClassIsRefused)
{
    // Describes one link to test, so that both can go through the same steps. The first function
    // makes an object of the right class, the second sets the link on a shape and the third reads
    // it back. Setting null is allowed, and the test uses it to undo the link.
    struct Case
    {
        const char* m_pcName;
        std::function<NiObjectPtr()> m_kMakeSound;
        std::function<void(NiTriShape*, NiObject*)> m_kLink;
        std::function<NiObject*(NiTriShape*)> m_kLinked;
    };
    // The two links sit in different places, one on the geometry data and the other on the skin
    // instance. The shape therefore has to have both, which is why a skinned quad is used for each
    // case.
    const Case akCases[] = {
        {"additional geometry data", [] { return NiObjectPtr(new NiAdditionalGeometryData); },
         [](NiTriShape* pk, NiObject* pkTo) { pk->GetModelData()->SetAdditionalGeometryData(pkTo); },
         [](NiTriShape* pk) { return pk->GetModelData()->GetAdditionalGeometryData(); }},
        {"skin partition", [] { return NiObjectPtr(new NiSkinPartition); },
         [](NiTriShape* pk, NiObject* pkTo) { pk->GetSkinInstance()->SetSkinPartition(pkTo); },
         [](NiTriShape* pk) { return pk->GetSkinInstance()->GetSkinPartition(); }},
    };
    for (const Case& kCase : akCases)
        for (const bool bDamaged : {false, true})
        {
            SCOPED_TRACE(std::string(kCase.m_pcName) + (bDamaged ? ", damaged" : ""));
            NiNodePtr spRoot = MakeNode("root");
            NiTriShapePtr spShape = SkinnedQuadUnder(spRoot);
            spRoot->AttachChild(spShape);
            const NiObjectPtr spSound = kCase.m_kMakeSound();
            // In the damaged pass the root is linked from an object below it. Both branches are
            // cast to the same type because the two sides of the conditional are different smart
            // pointers.
            kCase.m_kLink(spShape, bDamaged ? static_cast<NiObject*>(spRoot) : static_cast<NiObject*>(spSound));
            NiStream kSave;
            kSave.InsertObject(spRoot);
            char* pcBuffer = nullptr;
            int iSize = 0;
            ASSERT_TRUE(kSave.Save(pcBuffer, iSize));
            kCase.m_kLink(spShape, nullptr); // the loop made to save it
            NiStream kLoad;
            const bool bLoaded = kLoad.Load(pcBuffer, iSize);
            NiMemFree(pcBuffer);
            EXPECT_EQ(bLoaded, !bDamaged) << kLoad.GetLastErrorMessage();
            if (bDamaged)
            {
                EXPECT_NE(std::string(kLoad.GetLastErrorMessage()).find("wrong class"), std::string::npos)
                    << kLoad.GetLastErrorMessage();
                continue;
            }
            NiNode* pkRoot = NiDynamicCast(NiNode, kLoad.GetObjectAt(0));
            ASSERT_NE(pkRoot, nullptr);
            // Slot 1, because SkinnedQuadUnder has attached the bone to slot 0 before the shape
            // was added.
            NiTriShape* pkShape = NiDynamicCast(NiTriShape, pkRoot->GetAt(1));
            ASSERT_NE(pkShape, nullptr);
            ASSERT_NE(kCase.m_kLinked(pkShape), nullptr);
            // The link has to lead to an object of the right class, not just to any object. The
            // class is taken from the sound object made above, so the check fits both cases.
            EXPECT_TRUE(kCase.m_kLinked(pkShape)->IsKindOf(spSound->GetRTTI()));
        }
}

TEST(StreamSave, NotStreamableObjectsAreLeftOut)
{
    // This test is outside the round-trip fixture and may be run alone through a filter, so it
    // registers the test classes itself. The deep copy has to create test controllers.
    RegisterTestStreamables();
    NiNodePtr spNode = MakeNode("n");
    spNode->AddExtraData(new NiSCMExtraData(NiFixedString("__DUV_SCMData"), 1, 2, 3));
    TestTimeController* pkThird = new TestTimeController;
    pkThird->SetTarget(spNode);
    TestTimeController* pkHidden = new TestTimeController;
    // The middle one of three controllers is marked as not streamable. At the ends of the chain it
    // could be left out by simply stopping short or starting later; in the middle its neighbours
    // have to be joined.
    pkHidden->m_bStreamable = false;
    pkHidden->SetTarget(spNode);
    TestTimeController* pkFirst = new TestTimeController;
    pkFirst->SetTarget(spNode);

    NiObjectPtr spCopy = spNode->CreateDeepCopy();
    NiNode* pkCopy = NiDynamicCast(NiNode, static_cast<NiObject*>(spCopy));
    ASSERT_NE(pkCopy, nullptr);
    // The extra data is dropped as well, and its slot with it: the copy reports a size of zero and
    // has no empty entry.
    EXPECT_EQ(pkCopy->GetExtraDataSize(), 0u);
    ASSERT_NE(pkCopy->GetControllers(), nullptr);
    // The chain links the first controller directly to the third.
    EXPECT_EQ(pkCopy->GetControllers()->GetChainLength(), 2u);
}

TEST(StreamSave, FileRoundTrip)
{
    // TempDir ends with a separator, so the file name can be appended directly. The name is fixed,
    // and another run writes over the file from the last one.
    const std::string kPath = testing::TempDir() + "stream_round_trip.nif";
    NiNodePtr spRoot = MakeNode("on disk");
    spRoot->AttachChild(MakeNode("child"));
    NiStream kSave;
    kSave.InsertObject(spRoot);
    ASSERT_TRUE(kSave.Save(kPath.c_str()));

    NiStream kLoad;
    ASSERT_TRUE(kLoad.Load(kPath.c_str())) << kLoad.GetLastErrorMessage();
    ASSERT_EQ(kLoad.GetObjectCount(), 1u);
    // The same equality as in the memory cases, this time with the bytes going through the file
    // system and with the stream opening the file itself.
    EXPECT_TRUE(spRoot->IsEqual(kLoad.GetObjectAt(0)));

    // A file that cannot be created is a plain false.
    NiStream kNowhere;
    kNowhere.InsertObject(spRoot);
    // The missing folders are not created by Save, so opening the file fails.
    EXPECT_FALSE(kNowhere.Save((testing::TempDir() + "no/such/folder/x.nif").c_str()));
}

// Here the target exists but refuses the data. Save must both return false and leave an error code
// that says why.
TEST(StreamSave, FailedWriteIsReported)
{
    NiNodePtr spNode = MakeNode("n");
    NiStream kSave;
    kSave.InsertObject(spNode);
    // A read-only memory stream takes no bytes.
    char acBuffer[4] = {};
    // Built over a caller's buffer of four bytes, this stream is for reading, so the first write
    // already fails. The size of the buffer plays no part in that.
    NiMemStream kReadOnly(acBuffer, sizeof(acBuffer));
    EXPECT_FALSE(kSave.Save(&kReadOnly));
    // The cast gives both sides of the comparison the same unsigned type as the error code;
    // comparing with the enumerator itself could draw a warning about mixed signs.
    EXPECT_EQ(kSave.GetLastError(), static_cast<unsigned int>(NiStream::FILE_NOT_SAVED));
}
} // namespace
