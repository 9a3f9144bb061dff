/*
 * Orders the culling of two child subtrees by the side of a splitting plane on which the camera
 * lies. The plane is kept in model space, where it is loaded, saved, cloned and transformed; the
 * world copy is derived from it in UpdateWorldData and read in OnVisible. A changed model plane
 * therefore affects culling only after the next world update.
 */
#include "engine/main/NiBSPNode.h"

#include "engine/main/NiCamera.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiBSPNode, NiNode);
NiImplementCreateObject(NiBSPNode);

NiBSPNode::NiBSPNode() : NiNode(2)
{}

NiBSPNode::~NiBSPNode()
{}

void NiBSPNode::UpdateWorldData()
{
    NiAVObject::UpdateWorldData();
    const NiPoint3 kNormal = m_kWorld.m_Rotate * m_kModelPlane.GetNormal();
    m_kWorldPlane.SetNormal(kNormal);
    // For model points x with n.x = c, the world point is s*R*x + T, so the constant becomes c*s +
    // (R*n).T. With no rotation, n = (1,0,0), c = 2, s = 3 and T = (10,0,0) it is 10 + 6 = 16.
    m_kWorldPlane.SetConstant(kNormal.Dot(m_kWorld.m_Translate) + m_kModelPlane.GetConstant() * m_kWorld.m_fScale);
}

void NiBSPNode::OnVisible(NiCullingProcess& kCuller)
{
    const NiCamera* pkCamera = kCuller.GetCamera();
    int iSide = NiPlane::NO_SIDE;
    if (pkCamera)
    {
        iSide = m_kWorldPlane.WhichSide(pkCamera->GetWorldLocation());
        // On the plane, the view direction taken as a point decides.
        if (iSide == NiPlane::NO_SIDE)
            iSide = m_kWorldPlane.WhichSide(pkCamera->GetWorldDirection());
    }
    NiAVObject* pkFirst = GetAt(0);
    NiAVObject* pkSecond = GetAt(1);
    // Child 0 goes first on the positive side, and also when there is no camera or no side was
    // found; only the negative side swaps the order.
    if (iSide == NiPlane::NEGATIVE_SIDE)
    {
        NiAVObject* pkSwap = pkFirst;
        pkFirst = pkSecond;
        pkSecond = pkSwap;
    }
    if (pkFirst)
        pkFirst->Cull(kCuller);
    if (pkSecond)
        pkSecond->Cull(kCuller);
}

void NiBSPNode::ApplyTransform(const NiMatrix3& kMat, const NiPoint3& kTrn, bool bOnLeft)
{
    NiMatrix3 kN = kMat;
    NiPoint3 kV = kTrn;
    if (bOnLeft)
    {
        const NiMatrix3& kL = m_kLocal.m_Rotate;
        const NiPoint3& kT = m_kLocal.m_Translate;
        const NiMatrix3 kLt = kL.Transpose();
        // Carries the transform from the parent's space into this node's: a point x sits at s*L*x
        // + T there, so moving it by kMat and kTrn and mapping it back gives kN*x + kV.
        kN = kLt * kMat * kL;
        kV = (kLt * (kMat * kT + kTrn - kT)) / m_kLocal.m_fScale;
    }
    // The plane moves with the geometry: normals by the inverse transpose.
    NiMatrix3 kInverse;
    kN.Inverse(kInverse);
    const NiPoint3 kNormal = kInverse.Transpose() * m_kModelPlane.GetNormal();
    m_kModelPlane.SetNormal(kNormal);
    m_kModelPlane.SetConstant(m_kModelPlane.GetConstant() + kNormal.Dot(kV));
    // The children receive the converted pair with true, since it stands to the left of their own
    // local transforms.
    for (NiAVObject* pkChild : m_kChildren.Filled())
        pkChild->ApplyTransform(kN, kV, true);
}

NiImplementCreateClone(NiBSPNode);

void NiBSPNode::CopyMembers(NiBSPNode* pkDest, NiCloningProcess& kCloning)
{
    NiNode::CopyMembers(pkDest, kCloning);
    pkDest->m_kModelPlane = m_kModelPlane;
}

void NiBSPNode::LoadBinary(NiStream& kStream)
{
    NiNode::LoadBinary(kStream);
    float afPlane[4];
    NiStreamLoadBinary(kStream, afPlane, 4);
    m_kModelPlane = NiPlane(NiPoint3(afPlane[0], afPlane[1], afPlane[2]), afPlane[3]);
}

NiImplementBaseStreamLinks(NiBSPNode, NiNode);

void NiBSPNode::SaveBinary(NiStream& kStream)
{
    NiNode::SaveBinary(kStream);
    const NiPoint3& kNormal = m_kModelPlane.GetNormal();
    const float afPlane[4] = {kNormal.x, kNormal.y, kNormal.z, m_kModelPlane.GetConstant()};
    NiStreamSaveBinary(kStream, afPlane, 4);
}

bool NiBSPNode::IsEqual(NiObject* pkObject)
{
    if (!NiNode::IsEqual(pkObject))
        return false;
    return m_kModelPlane == static_cast<NiBSPNode*>(pkObject)->m_kModelPlane;
}

void NiBSPNode::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiNode::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiBSPNode::ms_RTTI.GetName()));
    const NiPlane* apkPlanes[2] = {&m_kModelPlane, &m_kWorldPlane};
    const char* apcLabels[2] = {"m_kModelPlane", "m_kWorldPlane"};
    for (unsigned int i = 0; i < 2; i++)
    {
        char* pcPlane = apkPlanes[i]->GetViewerString(apcLabels[i]);
        pkStrings->Add(NiViewerStringFormat(160, "%s = %s", apcLabels[i], pcPlane ? pcPlane : ""));
        NiMemFree(pcPlane);
    }
}
