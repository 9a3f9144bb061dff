// Wire-frame shapes of bounding volumes for display.
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiCollisionGroup.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiWireframeProperty.h"

#include <cmath>
#include <vector>

namespace
{
// Copies both lists into NiMemAlloc blocks and hands them to the new NiTriShape; nothing here
// frees them. Three indices make one triangle, so 36 give 12. The counts are cast to unsigned
// short, so callers must stay within 65535 vertices.
NiTriShape* MakeShape(const std::vector<NiPoint3>& kVertices, const std::vector<unsigned short>& kIndices)
{
    NiPoint3* pkVertex = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * kVertices.size()));
    for (size_t i = 0; i < kVertices.size(); i++)
        pkVertex[i] = kVertices[i];
    unsigned short* pusList = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * kIndices.size()));
    for (size_t i = 0; i < kIndices.size(); i++)
        pusList[i] = kIndices[i];
    return new NiTriShape(static_cast<unsigned short>(kVertices.size()), pkVertex, nullptr, nullptr, nullptr, 0, 0,
                          static_cast<unsigned short>(kIndices.size() / 3), pusList);
}

// Normalizes a copy. CapsuleShape compares the result with NiPoint3::ZERO, so it depends on a zero
// vector staying zero here.
NiPoint3 Unit(const NiPoint3& k)
{
    NiPoint3 kUnit = k;
    kUnit.Unitize();
    return kUnit;
}

// Swaps two components and negates one, so the dot product with kN cancels: -xy + xy = 0.
// Branching on the largest component keeps the result from vanishing: for (0, 0, 1) the first form
// would be all zero, while the second gives (0, 1, 0). kN must not be zero.
NiPoint3 Perpendicular(const NiPoint3& kN)
{
    NiPoint3 kU;
    if (std::fabs(kN.x) >= std::fabs(kN.y) && std::fabs(kN.x) >= std::fabs(kN.z))
        kU = NiPoint3(-kN.y, kN.x, 0.0f);
    else
        kU = NiPoint3(0.0f, kN.z, -kN.y);
    kU.Unitize();
    return kU;
}

// Splits each of the 20 faces of an icosahedron into four, giving 80 triangles. Neighbouring faces
// do not share midpoints, so there are 12 + 60 = 72 vertices.
NiTriShape* SphereShape(const NiPoint3& kCenter, float fRadius, float fScale)
{
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<NiPoint3> kV = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (NiPoint3& k : kV)
        k = Unit(k);
    static const unsigned short s_aFaces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                                   {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                                   {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                                   {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    std::vector<unsigned short> kI;
    for (const auto& aF : s_aFaces)
    {
        unsigned short a = aF[0], b = aF[1], c = aF[2];
        unsigned short ab = static_cast<unsigned short>(kV.size());
        // A chord's midpoint lies inside the sphere, so it is pushed back out to length 1.
        // Vertices are addressed by index since push_back may move the storage.
        kV.push_back(Unit((kV[a] + kV[b]) * 0.5f));
        unsigned short bc = static_cast<unsigned short>(kV.size());
        kV.push_back(Unit((kV[b] + kV[c]) * 0.5f));
        unsigned short ca = static_cast<unsigned short>(kV.size());
        kV.push_back(Unit((kV[c] + kV[a]) * 0.5f));
        kI.insert(kI.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    // Scaling and moving come last because Unit works about the origin. The factor 1.05 draws the
    // sphere slightly too large: radius 10 at scale 1 gives 10.5.
    for (NiPoint3& k : kV)
        k = k * (fRadius * 1.05f * fScale) + kCenter;
    return MakeShape(kV, kI);
}

NiTriShape* BoxShape(const NiOrientedBox& kBox, float fScale)
{
    // Corners 0 to 3 go round the side at the negative third axis, and 4 to 7 repeat them at the
    // positive one. The index list below depends on this order.
    static const float s_afSigns[8][3] = {{1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1},
                                          {1, -1, 1},  {1, 1, 1},  {-1, 1, 1},  {-1, -1, 1}};
    std::vector<NiPoint3> kV;
    for (const auto& aS : s_afSigns)
    {
        NiPoint3 kOffset;
        for (int k = 0; k < 3; k++)
            kOffset += kBox.m_akAxis[k] * (aS[k] * kBox.m_afExtent[k]);
        kV.push_back(kBox.m_kCenter + kOffset * fScale);
    }
    return MakeShape(kV, {3, 2, 1, 3, 1, 0, 0, 1, 5, 0, 5, 4, 4, 5, 6, 4, 6, 7,
                          7, 6, 2, 7, 2, 3, 1, 2, 6, 1, 6, 5, 0, 4, 7, 0, 7, 3});
}

NiTriShape* CapsuleShape(const NiCapsuleBV& kCapsule, float fScale)
{
    const NiPoint3& kO = kCapsule.GetSegment().m_kOrigin;
    const NiPoint3& kD = kCapsule.GetSegment().m_kDirection;
    float k = 1.05f * fScale;
    float fR = kCapsule.GetRadius() * k;
    NiPoint3 kA = Unit(kD);
    // A segment of no length has no axis to build rings on, so a sphere is drawn. The plain radius
    // is passed because SphereShape applies 1.05 and fScale itself.
    if (kA == NiPoint3::ZERO)
        return SphereShape(kO, kCapsule.GetRadius(), fScale);
    NiPoint3 kP0 = kO - (kA * fR + kD) * (k - 1.0f);
    NiPoint3 kP1 = kO + kD * k;
    NiPoint3 kU = Perpendicular(kA);
    NiPoint3 kW = kA.Cross(kU);
    // This is the sine and cosine of 45 degrees: a ring moved fH * fR along the axis, with radius
    // fH * fR, lies at distance fR from the end point and so on the round cap.
    float fH = std::sqrt(0.5f);
    const NiPoint3 akRingCenter[4] = {kP0 - kA * (fH * fR), kP0, kP1, kP1 + kA * (fH * fR)};
    const float afRingRadius[4] = {fH * fR, fR, fR, fH * fR};
    std::vector<NiPoint3> kV;
    for (int iRing = 0; iRing < 4; iRing++)
        for (int j = 0; j < 16; j++)
        {
            float fAngle = 2.0f * 3.14159265f * j / 16.0f;
            kV.push_back(akRingCenter[iRing] + (kU * std::cos(fAngle) + kW * std::sin(fAngle)) * afRingRadius[iRing]);
        }
    unsigned short usPole0 = static_cast<unsigned short>(kV.size());
    kV.push_back(kP0 - kA * fR);
    unsigned short usPole1 = static_cast<unsigned short>(kV.size());
    kV.push_back(kP1 + kA * fR);
    std::vector<unsigned short> kI;
    for (int j = 0; j < 16; j++)
    {
        // Column j of ring r is vertex r * 16 + j, so the rings take 0 to 63 and the poles 64 and
        // 65. The wrap joins column 15 back to column 0.
        unsigned short j1 = static_cast<unsigned short>((j + 1) % 16);
        for (int iRing = 0; iRing < 3; iRing++)
        {
            unsigned short a = static_cast<unsigned short>(iRing * 16 + j),
                           b = static_cast<unsigned short>(iRing * 16 + j1);
            unsigned short c = static_cast<unsigned short>(a + 16), d = static_cast<unsigned short>(b + 16);
            kI.insert(kI.end(), {a, b, d, a, d, c});
        }
        kI.insert(kI.end(), {usPole0, j1, static_cast<unsigned short>(j)});
        kI.insert(kI.end(), {usPole1, static_cast<unsigned short>(48 + j), static_cast<unsigned short>(48 + j1)});
    }
    return MakeShape(kV, kI);
}

NiTriShape* HalfSpaceShape(const NiHalfSpaceBV& kHalfSpace, float fScale, NiAVObject* pkSceneObject)
{
    const NiPoint3& kN = kHalfSpace.GetPlane().GetNormal();
    const NiPoint3& kP = kHalfSpace.GetCenter();
    // A half-space has no size of its own, so the drawing borrows the world bound radius of the
    // scene object, or 1 without one.
    float fR = pkSceneObject ? pkSceneObject->GetWorldBound().GetRadius() : 1.0f;
    NiPoint3 kU = Perpendicular(kN) * fR;
    NiPoint3 kW = kN.Cross(Perpendicular(kN)) * fR;
    // fScale does not resize the square but slides it along the normal: with fR 10 and fScale 0.8
    // it moves by 0.2 * 10 * 0.5 = 1, while the far end of the strips stays at 5.
    NiPoint3 kShift = kN * ((1.0f - fScale) * fR * 0.5f);
    NiPoint3 kTip = kN * (fR * 0.5f);
    std::vector<NiPoint3> kV = {kP + kU + kW + kShift, kP + kU - kW + kShift, kP - kU - kW + kShift,
                                kP - kU + kW + kShift};
    const float afS[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (const NiPoint3& kOffset : {kShift, kTip})
        for (const auto& aS : afS)
            kV.push_back(kP + kW * (0.05f * aS[0]) + kU * (0.05f * aS[1]) + kOffset);
    // Vertices 0 to 3 are the square, 4 to 7 the foot of two crossed strips and 8 to 11 their far
    // end. The strips join diagonal corners, 4 with 6 and 5 with 7.
    return MakeShape(kV, {0, 3, 1, 3, 2, 1, 8, 10, 4, 10, 6, 4, 9, 11, 5, 11, 7, 5});
}

void AttachShapes(NiNode* pkNode, const NiBoundingVolume* pkBV, float fScale, NiAVObject* pkSceneObject)
{
    switch (pkBV->Type())
    {
    case NiBoundingVolume::SPHERE_BV: {
        const NiSphereBV* pkSphere = static_cast<const NiSphereBV*>(pkBV);
        pkNode->AttachChild(SphereShape(pkSphere->GetCenter(), pkSphere->GetRadius(), fScale));
        break;
    }
    case NiBoundingVolume::BOX_BV:
        pkNode->AttachChild(BoxShape(static_cast<const NiBoxBV*>(pkBV)->GetBox(), fScale));
        break;
    case NiBoundingVolume::CAPSULE_BV:
        pkNode->AttachChild(CapsuleShape(*static_cast<const NiCapsuleBV*>(pkBV), fScale));
        break;
    case NiBoundingVolume::HALFSPACE_BV:
        pkNode->AttachChild(HalfSpaceShape(*static_cast<const NiHalfSpaceBV*>(pkBV), fScale, pkSceneObject));
        break;
    case NiBoundingVolume::UNION_BV: {
        const NiUnionBV* pkUnion = static_cast<const NiUnionBV*>(pkBV);
        for (unsigned int i = 0; i < pkUnion->GetSize(); i++)
        {
            const NiBoundingVolume* pkMember = pkUnion->GetBoundingVolume(i);
            // Half-spaces are drawn only when they are the volume passed in, not as members of a
            // union.
            if (pkMember->Type() == NiBoundingVolume::HALFSPACE_BV)
                continue;
            if (pkMember->Type() == NiBoundingVolume::UNION_BV)
            {
                // A nested union gets its own node, while other members hang directly on pkNode.
                NiNode* pkChild = new NiNode;
                AttachShapes(pkChild, pkMember, fScale, pkSceneObject);
                pkNode->AttachChild(pkChild);
            }
            else
            {
                AttachShapes(pkNode, pkMember, fScale, pkSceneObject);
            }
        }
        break;
    }
    default: break;
    }
}
} // namespace

NiNode* CreateDebugGeometry(const NiBoundingVolume* pkBV, const NiColor& kColor, float fScale,
                            NiAVObject* pkSceneObject)
{
    if (!pkBV)
        return nullptr;
    int iType = pkBV->Type();
    // The type is checked before anything is allocated, so an unsupported volume yields null and
    // not an empty node. A type added to AttachShapes has to be added here too.
    if (iType != NiBoundingVolume::SPHERE_BV && iType != NiBoundingVolume::BOX_BV &&
        iType != NiBoundingVolume::CAPSULE_BV && iType != NiBoundingVolume::UNION_BV &&
        iType != NiBoundingVolume::HALFSPACE_BV)
        return nullptr;
    NiNode* pkNode = new NiNode;
    NiCollisionData* pkData = new NiCollisionData(pkNode);
    // With these two modes Skipped passes over the node as a group root, and Propagate does not go
    // down into its shapes.
    pkData->SetCollisionMode(NiCollisionData::NOTEST);
    pkData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    AttachShapes(pkNode, pkBV, fScale, pkSceneObject);

    NiWireframeProperty* pkWire = new NiWireframeProperty;
    pkWire->SetWireframe(true);
    pkNode->AttachProperty(pkWire);
    NiVertexColorProperty* pkVertexColor = new NiVertexColorProperty;
    pkVertexColor->SetFlags(static_cast<uint16_t>(pkVertexColor->GetFlags() & ~0x0038));
    pkNode->AttachProperty(pkVertexColor);
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    // Emittance shows the color without any light in the scene. Properties on the top node are
    // inherited by the shapes below it, those of nested unions included.
    pkMaterial->SetEmittance(kColor);
    pkNode->AttachProperty(pkMaterial);
    return pkNode;
}
