/*
 * Turns a node toward the camera at cull time and takes its subtree along. The update passes store
 * the time and widen the bound to fit any orientation; OnVisible later calls RotateToCamera, which
 * rebuilds the world transform from the parent, replaces its rotation and updates the children
 * with the stored time. TurnedRotation computes that rotation by mode, with FaceCenterFrame for
 * the modes that aim at the camera's position. An update pass has to come before culling for the
 * stored time to be current.
 */
#include "engine/main/NiBillboardNode.h"

#include "engine/main/NiCamera.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cmath>
#include <cstring>

NiImplementRTTI(NiBillboardNode, NiNode);
NiImplementCreateObject(NiBillboardNode);

NiBillboardNode::NiBillboardNode() : NiNode(0), m_usBillboardFlags(DEFAULT_FLAGS), m_fSavedTime(0.0f)
{}

NiBillboardNode::~NiBillboardNode()
{}

bool NiBillboardNode::FaceCenterFrame(const NiCamera* pkCamera, const NiPoint3& kPosition, NiPoint3& kA, NiPoint3& kB,
                                      NiPoint3& kC)
{
    NiPoint3 kDir = pkCamera->GetWorldLocation() - kPosition;
    // The limit is on the squared distance, so a camera nearer than about 0.032 units is refused
    // and the three axes are left unwritten.
    if (kDir.Dot(kDir) < 0.001f)
        return false;
    kDir.Unitize();

    kA = -pkCamera->GetWorldDirection();
    kB = pkCamera->GetWorldUpVector();
    kC = pkCamera->GetWorldRightVector();

    const float fDot = kA.Dot(kDir);
    // Nearly parallel directions give a cross product too short for a reliable axis, so the
    // camera's own frame is returned as it is.
    if (fDot >= 0.999999f)
        return true;

    const NiPoint3 kAxis = kDir.UnitCross(kA);
    float fAngle;
    // Rounding can push the dot product of two unit vectors past 1 or -1, where acos returns NaN.
    if (fDot <= -1.0f)
        fAngle = 3.1415927f;
    else if (fDot >= 1.0f)
        fAngle = 0.0f;
    else
        fAngle = std::acos(fDot);
    NiMatrix3 kTurn;
    kTurn.MakeRotation(fAngle, kAxis);
    kA = kDir;
    kB = kTurn * kB;
    kC = kTurn * kC;
    return true;
}

namespace
{
bool NiBillboardSameBits(const NiMatrix3& kA, const NiMatrix3& kB)
{
    return std::memcmp(&kA, &kB, sizeof(NiMatrix3)) == 0;
}

// The turn of the two camera-facing modes reads only the node's world rotation and the camera's:
// the rotation made last on the thread is kept with the two it was made from and its mode. The
// nodes culled one after another in a frame (the names above the walkers, each only moved) turn
// from the same rotation toward the same camera.
struct NiBillboardKeptTurn
{
    NiMatrix3 m_kFrom;
    NiMatrix3 m_kCamera;
    NiMatrix3 m_kTurned;
    // No face mode has the value -1, so a thread's first lookup misses.
    int m_iMode = -1;
};
thread_local NiBillboardKeptTurn g_kNiBillboardKeptTurn;
} // namespace

void NiBillboardNode::RotateToCamera(const NiCamera* pkCamera)
{
    if (!pkCamera)
        return;

    // 1. The world transform as the parent places the node now.
    if (m_pkParent)
        m_kWorld = m_pkParent->GetWorldTransform() * m_kLocal;
    else
        m_kWorld = m_kLocal;

    // 2. The turned world rotation, or the one kept when the camera-facing turn reads the same
    // rotations as the thread's turn before.
    const FaceMode eMode = GetMode();
    if (eMode == ALWAYS_FACE_CAMERA || eMode == RIGID_FACE_CAMERA)
    {
        NiBillboardKeptTurn& kKept = g_kNiBillboardKeptTurn;
        const NiMatrix3& kCamera = pkCamera->GetWorldRotate();
        if (kKept.m_iMode != static_cast<int>(eMode) || !NiBillboardSameBits(kKept.m_kFrom, m_kWorld.m_Rotate) ||
            !NiBillboardSameBits(kKept.m_kCamera, kCamera))
        {
            // The key must be taken before m_kWorld.m_Rotate is overwritten below. The modes
            // aiming at the camera's position are not kept, as their turn also depends on where
            // the node is.
            kKept.m_kFrom = m_kWorld.m_Rotate;
            kKept.m_kCamera = kCamera;
            kKept.m_kTurned = TurnedRotation(pkCamera);
            kKept.m_iMode = static_cast<int>(eMode);
        }
        m_kWorld.m_Rotate = kKept.m_kTurned;
    }
    else
    {
        m_kWorld.m_Rotate = TurnedRotation(pkCamera);
    }

    // 3. The subtree follows.
    const bool bUpdateControllers = GetUpdateControllers();
    for (NiAVObject* pkChild : m_kChildren.Filled())
        pkChild->UpdateDownwardPass(m_fSavedTime, bUpdateControllers);
}

NiMatrix3 NiBillboardNode::TurnedRotation(const NiCamera* pkCamera) const
{
    const NiMatrix3& kW = m_kWorld.m_Rotate;
    const NiPoint3& kTn = m_kWorld.m_Translate;

    // The turn K in the node's own frame.
    NiMatrix3 kK;
    kK.MakeIdentity();
    NiPoint3 kA, kB, kC;
    bool bFacing = false;
    bool bRigid = false;
    switch (GetMode())
    {
    case ALWAYS_FACE_CAMERA:
        kA = -pkCamera->GetWorldDirection();
        kB = pkCamera->GetWorldUpVector();
        kC = pkCamera->GetWorldRightVector();
        bFacing = true;
        break;
    case ALWAYS_FACE_CENTER: bFacing = FaceCenterFrame(pkCamera, kTn, kA, kB, kC); break;
    case RIGID_FACE_CAMERA:
        kA = pkCamera->GetWorldRightVector();
        kB = pkCamera->GetWorldUpVector();
        kC = -pkCamera->GetWorldDirection();
        bRigid = true;
        break;
    // The outputs are passed in reverse so that kA is again the right vector and kC the reversed
    // view direction, as the rigid columns expect.
    case RIGID_FACE_CENTER: bRigid = FaceCenterFrame(pkCamera, kTn, kC, kB, kA); break;
    case ROTATE_ABOUT_UP: {
        // The camera in the node's space. At (3, 9, 4) the length is 5, so fX = 0.6 and fZ = 0.8:
        // the height of 9 plays no part, and the z axis turns about y. A camera straight above or
        // below leaves the identity.
        const NiPoint3 kV = (kW.Transpose() * (pkCamera->GetWorldLocation() - kTn)) / m_kWorld.m_fScale;
        float fX = kV.x;
        float fZ = kV.z;
        const float fLength = std::sqrt(fX * fX + fZ * fZ);
        if (fLength >= 1e-12f)
        {
            fX /= fLength;
            fZ /= fLength;
            kK = NiMatrix3(fZ, 0.0f, fX, 0.0f, 1.0f, 0.0f, -fX, 0.0f, fZ);
        }
        break;
    }
    default: break;
    }

    if (bFacing)
    {
        // Face the camera; roll keeps the node's x axis perpendicular to its previous y axis.
        const NiMatrix3 kWt = kW.Transpose();
        const NiPoint3 kAp = kWt * kA;
        const NiPoint3 kBp = kWt * kB;
        const NiPoint3 kCp = kWt * kC;
        const float fLength = std::sqrt(kBp.y * kBp.y + kCp.y * kCp.y);
        if (fLength <= 1e-6f)
        {
            // The node's y axis lies along the view direction and can't settle the roll; a fixed
            // choice avoids dividing by a length near zero.
            kK.FromColumns(-kCp, -kBp, kAp);
        }
        else
        {
            // With kBp.y = 0.6 and kCp.y = 0.8 the cosine is 0.6 and the sine -0.8: the new x axis
            // gets y = 0.48 - 0.48 = 0 and the new y axis gets 0.36 + 0.64 = 1.
            const float fCos = kBp.y / fLength;
            const float fSin = -kCp.y / fLength;
            kK.FromColumns(kCp * fCos + kBp * fSin, kBp * fCos - kCp * fSin, kAp);
        }
    }
    else if (bRigid)
    {
        // Take the camera's axes.
        const NiMatrix3 kWt = kW.Transpose();
        // kW cancels its transpose in the final product, so the result is the camera frame
        // whatever rotation the parent gave.
        kK.FromColumns(kWt * kA, kWt * kB, kWt * kC);
    }

    // The world rotation turned.
    return kW * kK;
}

void NiBillboardNode::UpdateDownwardPass(float fTime, bool bUpdateControllers)
{
    SetUpdateControllers(true);
    m_fSavedTime = fTime;
    NiNode::UpdateDownwardPass(fTime, bUpdateControllers);
    UpdateWorldBound();
}

void NiBillboardNode::UpdateSelectedDownwardPass(float fTime)
{
    m_fSavedTime = fTime;
    NiNode::UpdateSelectedDownwardPass(fTime);
    UpdateWorldBound();
}

void NiBillboardNode::UpdateRigidDownwardPass(float fTime)
{
    m_fSavedTime = fTime;
    NiNode::UpdateRigidDownwardPass(fTime);
    UpdateWorldBound();
}

void NiBillboardNode::UpdateWorldBound()
{
    if (m_kChildren.GetEffectiveSize() == 0)
        return;
    // A sphere about the node's origin holding the children in every
    // orientation.
    const NiPoint3& kOrigin = m_kWorld.m_Translate;
    const NiPoint3 kOffset = m_kWorldBound.GetCenter() - kOrigin;
    // Children centred 5 from the origin with radius 2 give radius 7. A second call changes
    // nothing, because the centre is then the origin and the offset is zero.
    m_kWorldBound.SetCenterAndRadius(kOrigin, m_kWorldBound.GetRadius() + kOffset.Length());
}

void NiBillboardNode::OnVisible(NiCullingProcess& kCuller)
{
    // Turning has to precede the base call, so that the children are culled by the transforms and
    // bounds set here.
    RotateToCamera(kCuller.GetCamera());
    NiNode::OnVisible(kCuller);
}

// ---------------------------------------------------------------------------

NiImplementCreateClone(NiBillboardNode);

void NiBillboardNode::CopyMembers(NiBillboardNode* pkDest, NiCloningProcess& kCloning)
{
    NiNode::CopyMembers(pkDest, kCloning);
    pkDest->m_usBillboardFlags = m_usBillboardFlags;
}

void NiBillboardNode::LoadBinary(NiStream& kStream)
{
    NiNode::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_usBillboardFlags);
    // Set after reading, so the bit stored in the stream has no effect.
    SetUpdateControllers(true);
}

NiImplementBaseStreamLinks(NiBillboardNode, NiNode);

void NiBillboardNode::SaveBinary(NiStream& kStream)
{
    NiNode::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_usBillboardFlags);
}

bool NiBillboardNode::IsEqual(NiObject* pkObject)
{
    if (!NiNode::IsEqual(pkObject))
        return false;
    return GetMode() == static_cast<NiBillboardNode*>(pkObject)->GetMode();
}

void NiBillboardNode::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiNode::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiBillboardNode::ms_RTTI.GetName()));
    static const char* const s_apcModes[] = {"ALWAYS_FACE_CAMERA", "ROTATE_ABOUT_UP", "RIGID_FACE_CAMERA",
                                             "ALWAYS_FACE_CENTER", "RIGID_FACE_CENTER"};
    const unsigned int uiMode = GetMode();
    // The three mode bits can also hold 5 to 7, which have no entry in the table.
    const char* pcMode = uiMode < 5 ? s_apcModes[uiMode] : "UNKNOWN";
    pkStrings->Add(NiViewerStringFormat(64, "%s = %s", "m_eMode", pcMode));
}
